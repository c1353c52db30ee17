/*
 * Tests EditText. The SplitCase table checks which bytes end lines, which convention is chosen and
 * that saving gives back the same bytes. The same table is fed to a LineSplitter in two reads, cut
 * at every position, and must split as it does when read at once. Other tests cover UTF-16 units,
 * undo groups, and how MarkSaved, Undo, Touch and Resplit move the modified mark.
 */
#include "editor/EditTestKit.h"
#include "editor/EditText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace {

using edittest::LinesOf;
using edittest::TextOf;
using Lines = std::vector<std::string>;

// One split case: the file's bytes, the line texts without their ends, and the convention new
// lines would get.
struct SplitCase {
    const char* name;
    std::string bytes;
    Lines lines;
    LineEnd convention;
};

// The first line end found decides; only its exact bytes end lines after
// that.
// clang-format off
const SplitCase kSplitCases[] = {
    { "CR LF", "a\r\nb", { "a", "b" }, LineEnd::CrLf },
    { "a lone LF in CR LF text is text", "a\r\nb\nc\r\n", { "a", "b\nc", "" }, LineEnd::CrLf },
    { "LF, a CR before a later LF is text", "a\nb\r\nc", { "a", "b\r", "c" }, LineEnd::Lf },
    { "NUL", std::string("a\0b\0", 4), { "a", "b", "" }, LineEnd::Nul },
    { "no line end", "abc", { "abc" }, LineEnd::Lf },
    { "only a final LF", "abc\n", { "abc", "" }, LineEnd::Lf },
    { "only a final CR LF", "abc\r\n", { "abc", "" }, LineEnd::CrLf },
    { "empty", "", { "" }, LineEnd::Lf },
    { "a lone CR is text", "a\rb", { "a\rb" }, LineEnd::Lf },
    { "an LF before the first CR LF", "\n\r\n", { "", "\r", "" }, LineEnd::Lf },
    { "CR CR LF", "a\r\r\nb", { "a\r", "b" }, LineEnd::CrLf },
    { "empty lines", "\r\n\r\n", { "", "", "" }, LineEnd::CrLf },
    { "invalid UTF-8 stays", "\xff\xfe\n\xc3", { "\xff\xfe", "\xc3" }, LineEnd::Lf },
};
// clang-format on

// Every text is saved back as the bytes it came from.
TEST(EditTextTest, LinesSplitAtTheFirstLineEndFoundAndSaveBackUnchanged)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EditText text = TextOf(c.bytes);
        EXPECT_EQ(LinesOf(text), c.lines);
        EXPECT_EQ(text.Convention(), c.convention);
        EXPECT_EQ(text.Bytes(), c.bytes);
        EXPECT_EQ(text.ByteSize(), c.bytes.size());
        EXPECT_FALSE(text.Modified());
    }
}

// A file is split while it is read: wherever a read ends (inside a CR LF,
// before the first line end is known), the lines are those of the whole.
TEST(EditTextTest, ReadInPiecesSplitsAsAtOnce)
{
    std::vector<std::pair<std::string, size_t>> texts;
    for (const SplitCase& c : kSplitCases)
        texts.emplace_back(c.bytes, 1);
    // In UTF-16 units this is a, CR, LF, a unit whose low byte is LF, NUL and b. Only the whole CR
    // LF units end a line.
    texts.emplace_back(std::string("a\0\r\0\n\0\n\x01\0\0b\0", 12), 2);
    for (const auto& [bytes, unit] : texts) {
        Lines whole = LinesOf(TextOf(bytes, unit));
        // Cutting at every byte, including 0 and the full size, covers reads that end inside a CR
        // LF and before any line end is seen.
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " read up to " + std::to_string(cut));
            ByteBlock block = ByteBlock::Allocate(bytes.size());
            std::memcpy(block.Data(), bytes.data(), bytes.size());
            LineSplitter split(unit);
            // Each Feed passes all bytes read so far from the block's start, not only the new
            // ones.
            split.Feed({ block.Data(), cut });
            split.Feed({ block.Data(), bytes.size() });
            EditText text = EditText::FromSplit(std::move(block), bytes.size(), std::move(split));
            EXPECT_EQ(LinesOf(text), whole);
            EXPECT_EQ(text.Bytes(), bytes);
        }
    }
}

TEST(EditTextTest, Utf16LinesEndInWholeUnits)
{
    const std::string bytes("a\0\r\0\n\0\n\x01\0\0b\0", 12);
    EditText text = TextOf(bytes, 2);
    EXPECT_EQ(LinesOf(text), (Lines { std::string("a\0", 2), std::string("\n\x01\0\0b\0", 6) }));
    EXPECT_EQ(text.Convention(), LineEnd::CrLf);
    EXPECT_EQ(text.Bytes(), bytes);

    // Read byte by byte, the first line end found is the zero byte after "a", so the convention
    // becomes NUL while the saved bytes stay the same.
    text.Resplit(1);
    EXPECT_EQ(text.Bytes(), bytes) << "split again, the bytes stay";
    EXPECT_EQ(text.Convention(), LineEnd::Nul);
}

std::vector<EditLine> OneLine(const char* text, LineEnd end = LineEnd::None)
{
    std::vector<EditLine> lines;
    lines.push_back(EditLine::Owned(text, end));
    return lines;
}

TEST(EditTextTest, UndoTakesBackAGroupAndTheSavedStateShows)
{
    EditText text = TextOf("one\ntwo");
    text.Replace(0, 1, OneLine("ONE", LineEnd::Lf), { 0, 3 });
    text.ReplaceLine(0, EditLine::Owned("ONE!", LineEnd::Lf), { 0, 4 });
    EXPECT_TRUE(text.Modified());
    text.BeginGroup();
    text.Replace(0, 2, OneLine("joined"), { 1, 0 });
    EXPECT_EQ(LinesOf(text), (Lines { "joined" }));

    // Undo returns the cursor recorded with the "joined" change.
    EXPECT_EQ(text.Undo(), (EditPos { 1, 0 }));
    EXPECT_EQ(LinesOf(text), (Lines { "ONE!", "two" }));
    // The second Undo takes back both changes of the first group and returns the cursor from the
    // earlier one.
    EXPECT_EQ(text.Undo(), (EditPos { 0, 3 })) << "both changes of the first group";
    EXPECT_EQ(text.Bytes(), "one\ntwo");
    EXPECT_FALSE(text.Modified());
    EXPECT_FALSE(text.CanUndo());
}

TEST(EditTextTest, TheModifiedMarkFollowsTheSavedState)
{
    EditText text = TextOf("abc");
    text.ReplaceLine(0, EditLine::Owned("abcd", LineEnd::None), {});
    text.MarkSaved();
    EXPECT_FALSE(text.Modified());
    // Typing on after a save is a new step, so that undo can stop at the
    // saved text.
    text.ReplaceLine(0, EditLine::Owned("abcde", LineEnd::None), {});
    EXPECT_TRUE(text.Modified());
    text.Undo();
    EXPECT_EQ(text.Text(0), "abcd");
    EXPECT_FALSE(text.Modified());
    text.Undo();
    EXPECT_EQ(text.Text(0), "abc");
    // Undoing past the save reaches state 0, the opened text, which differs from the saved state.
    EXPECT_TRUE(text.Modified()) << "the opened text is not the saved one";

    text.Touch({});
    EXPECT_TRUE(text.Modified());
    // Resplit empties the undo stack, so a modified text can no longer return to its saved state.
    text.Resplit(1);
    EXPECT_TRUE(text.Modified()) << "the saved text is gone from the undo steps";
}

} // namespace
