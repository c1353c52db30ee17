/*
 * Checks EditModel::Find against a table of cases. Each case builds a model from bytes, searches
 * from a From position with the given case and direction flags, and on a match expects the cursor
 * at the match's start and a block over the match's bytes. A further test searches code page 1251
 * text with a UTF-8 needle. ReplaceAll drives the find-then-insert loop and checks that every
 * match is replaced exactly once and that a single Undo takes all of them back.
 */
#include "editor/EditModel.h"
#include "editor/EditTestKit.h"

#include <gtest/gtest.h>

namespace {

using edittest::ModelAt;
using edittest::ModelOf;
using From = EditModel::From;

// One search and its expected outcome; `at` and `length` are read only when `found` is true, and a
// `length` of 0 means no block is expected.
struct FindCase {
    const char* name;
    std::string text;
    std::string needle;
    bool caseSensitive;
    bool backward;
    // The start position is signed, so a backward search can start at -1, before a line's first
    // byte, which leads the search on to the line above.
    From from;
    bool found;
    EditPos at;
    size_t length = 0;
};

TEST(EditModelFindTest, FindsTheFirstMatchFromWhereItStarts)
{
    // clang-format off
    const FindCase cases[] = {
        { "forwards", "xab ab", "ab", true, false, { 0, 1 }, true, { 0, 1 }, 2 },
        { "forwards past a match", "xab ab", "ab", true, false, { 0, 2 }, true, { 0, 4 }, 2 },
        { "on a later line", "ab\nxx\nab", "ab", true, false, { 0, 1 }, true, { 2, 0 }, 2 },
        { "case ignored", "xAb", "aB", false, false, { 0, 0 }, true, { 0, 1 }, 2 },
        { "case that matters", "xAb", "aB", true, false, { 0, 0 }, false, {} },
        { "accented letters fold", "été", "ÉT", false, false, { 0, 0 }, true, { 0, 0 }, 3 },
        { "backwards", "ab ab x", "ab", true, true, { 0, 5 }, true, { 0, 3 }, 2 },
        { "backwards from position 0 goes to the line above", "ab\nab", "ab", true, true,
            { 1, -1 }, true, { 0, 0 }, 2 },
        { "backwards never wraps", "xx\nab", "ab", true, true, { 0, 1 }, false, {} },
        { "forwards never wraps", "ab\nxx", "ab", true, false, { 1, 0 }, false, {} },
        { "an empty text matches at once", "abc", "", true, false, { 0, 1 }, true, { 0, 1 }, 0 },
        { "past a line's end goes on below", "ab\ncd", "c", true, false, { 0, 3 }, true,
            { 1, 0 }, 1 },
    };
    // clang-format on
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = ModelOf(c.text);
        bool found = model.Find(c.needle, c.caseSensitive, c.backward, c.from);
        EXPECT_EQ(found, c.found);
        // A wrong `found` has already been reported, and with no match there is no cursor or block
        // to check.
        if (!c.found || !found)
            continue;
        EXPECT_EQ(model.Cursor(), c.at);
        // An empty needle matches without marking anything, so a block is expected only for a
        // nonzero length.
        EXPECT_EQ(model.HasBlock(), c.length > 0);
        if (c.length > 0) {
            // Length is in bytes, not characters: "ÉT" matched in "été" gives 3, because é is two
            // UTF-8 bytes and t is one.
            EXPECT_EQ(model.BlockEnd().pos - model.BlockBegin().pos, c.length);
        }
    }
}

// In a single-byte code page the search compares characters and marks the
// file's bytes.
TEST(EditModelFindTest, FindsInAnotherCodePage)
{
    // "привет" in code page 1251.
    EditModel model = ModelOf("x \xef\xf0\xe8\xe2\xe5\xf2", 1251);
    // In 1251 each letter is one byte, so four letters matched from byte 2 end at byte 6, while
    // BlockText returns the UTF-8 form.
    ASSERT_TRUE(model.Find("ПРИВ", false, false, { 0, 0 }));
    EXPECT_EQ(model.Cursor(), (EditPos { 0, 2 }));
    EXPECT_EQ(model.BlockEnd(), (EditPos { 0, 6 }));
    EXPECT_EQ(model.BlockText(), "прив");
}

// Replacing runs as the window does it: find, insert over the match, and
// find again from where the next match may start.
int ReplaceAll(EditModel& model, const std::string& needle, const std::string& with, bool backward)
{
    int replaced = 0;
    EditPos cursor = model.Cursor();
    // The first search starts one position past the cursor in the search direction; "x|\naaa"
    // starts at {0, 2}, beyond the line's end, so the search goes on below.
    From from { cursor.line, static_cast<long long>(cursor.pos) + (backward ? -1 : 1) };
    // A single BeginAction before the loop puts every insertion into one undo group, so one Undo
    // reverts them all.
    model.BeginAction();
    // The count caps the loop at 100 replacements.
    while (model.Find(needle, true, backward, from) && replaced < 100) {
        EditPos start = model.Cursor();
        model.InsertText(with);
        ++replaced;
        // A backward search restarts before the replaced match's start, and a forward search
        // restarts at the end of the inserted text. Either way the search never sees the new text,
        // so "aaa" becomes "bababa" and not an endless run of "a".
        from = backward ? From { start.line, static_cast<long long>(start.pos) - 1 }
                        : From { model.Cursor().line, static_cast<long long>(model.Cursor().pos) };
    }
    return replaced;
}

TEST(EditModelFindTest, ReplacingEveryMatchReplacesEachOnceInEitherDirection)
{
    // Three matches on the second line, all found from the first line.
    EditModel forwards = ModelAt("x|\naaa");
    EXPECT_EQ(ReplaceAll(forwards, "a", "b", false), 3);
    EXPECT_EQ(forwards.Text().Bytes(), "x\nbbb");

    EditModel backwards = ModelAt("aaa|");
    EXPECT_EQ(ReplaceAll(backwards, "a", "ba", true), 3);
    EXPECT_EQ(backwards.Text().Bytes(), "bababa");

    EXPECT_TRUE(backwards.Undo()) << "one step for all of them";
    EXPECT_EQ(backwards.Text().Bytes(), "aaa");
}

} // namespace
