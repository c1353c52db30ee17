/*
 * Drives EditModel the way the window does: Key records the cursor and screen column, opens an
 * action, runs one edit or move, and calls FollowUp with what it recorded. The tables check the
 * cursor and text through Shown, where "|" marks the cursor, covering moves by whole characters
 * and words, edits, block marking with Extend, and paging with a 10-row window. Other tests cover
 * line ends, pasting, undo groups, edits on a million lines and sideways scrolling.
 */
#include "editor/EditModel.h"
#include "editor/EditTestKit.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using edittest::LinesOf;
using edittest::ModelAt;
using edittest::ModelOf;
using edittest::Shown;
using Rule = EditModel::BlockRule;

// A key as the window runs it: its action, then the follow-up step.
void Key(EditModel& model, const std::function<void(EditModel&)>& action, Rule rule = Rule::Unmark,
    bool vertical = false)
{
    // The position and column from before the action let FollowUp extend a block from where the
    // cursor stood and keep the column on vertical moves.
    EditPos before = model.Cursor();
    int column = model.CursorColumn();
    model.BeginAction();
    action(model);
    // `vertical` is true only for Up, Down and page keys, which are the moves that should land in
    // the remembered column.
    model.FollowUp(before, column, vertical, rule);
}

struct MoveCase {
    const char* name;
    std::string before;
    std::function<void(EditModel&)> move;
    std::string after;
    bool vertical = false;
};

// Cursor moves go by whole characters (a character with its combining
// marks, an invalid byte alone) and keep the screen column up and down.
TEST(EditModelTest, TheCursorMovesByWholeCharacters)
{
    // A `true` argument makes Left and Right move by words, as the word cases show.
    auto left = [](EditModel& m) { m.Left(false); };
    auto right = [](EditModel& m) { m.Right(false); };
    auto wordLeft = [](EditModel& m) { m.Left(true); };
    auto wordRight = [](EditModel& m) { m.Right(true); };
    auto up = [](EditModel& m) { m.Up(); };
    auto down = [](EditModel& m) { m.Down(); };
    // clang-format off
    const MoveCase cases[] = {
        { "right over an accented letter", "|é!", right, "é|!" },
        { "right over a wide character", "|日本", right, "日|本" },
        { "left over a letter and its mark", "ae\xcc\x81|x", left, "a|e\xcc\x81x" },
        { "left over an invalid byte", "a\xff|b", left, "a|\xff" "b" },
        { "right at a line's end goes down", "ab|\ncd", right, "ab\n|cd" },
        { "left at a line's start goes up", "ab\n|cd", left, "ab|\ncd" },
        { "left at the very start stays", "|ab", left, "|ab" },
        { "right at the very end stays", "ab|", right, "ab|" },
        { "word right", "|über alles", wordRight, "über |alles" },
        { "word left from inside a word", "abc déf|g", wordLeft, "abc |défg" },
        { "word left twice", "abc |def", wordLeft, "|abc def" },
        { "word right at a line's end", "ab|\n  cd", wordRight, "ab\n  |cd" },
        { "CJK letters are word characters", "|日本 x", wordRight, "日本 |x" },
        { "down keeps the column over a tab", "ab|cdefghij\n\tx", down, "abcdefghij\n\t|x", true },
        { "up keeps the column over wide characters", "日本語\nabcd|e", up, "日本|語\nabcde", true },
        { "down cuts to a short line", "abcdef|\nab", down, "abcdef\nab|", true },
        { "up lands past a wide character it would split", "日本\na|b", up, "日|本\nab", true },
    };
    // clang-format on
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = ModelAt(c.before);
        // Wide characters take two columns: in "日本語\nabcd|e" column 4 lies after two of them, byte
        // 6. In "日本\na|b" column 1 falls inside 日, so the cursor lands after it at byte 3.
        Key(model, c.move, Rule::Unmark, c.vertical);
        EXPECT_EQ(Shown(model), c.after);
    }
}

// `modified` defaults to true, and even the two cases that change no byte keep that expectation.
struct EditCase {
    const char* name;
    std::string before;
    std::function<void(EditModel&)> edit;
    std::string after;
    bool modified = true;
};

TEST(EditModelTest, EditsWorkOnWholeCharacters)
{
    // Returns a lambda that captures the character and overwrite flag by value, so each case keeps
    // its own.
    auto type = [](char32_t ch, bool overwrite = false) {
        return [=](EditModel& m) { m.Type(ch, overwrite); };
    };
    auto backspace = [](EditModel& m) { m.Backspace(); };
    auto del = [](EditModel& m) { m.Delete(); };
    auto enter = [](EditModel& m) { m.Enter(); };
    auto deleteLine = [](EditModel& m) { m.DeleteLine(); };
    // clang-format off
    const EditCase cases[] = {
        { "typing inserts UTF-8", "a|b", type(U'日'), "a日|b" },
        { "overwrite replaces a whole character", "a|日b", type(U'x', true), "ax|b" },
        { "overwrite at a line's end inserts", "ab|", type(U'c', true), "abc|" },
        { "backspace removes a CJK character", "日本|", backspace, "日|" },
        { "backspace removes a letter with its mark", "e\xcc\x81|", backspace, "|" },
        { "del removes an invalid byte alone", "|\xff\xfe", del, "|\xfe" },
        { "backspace at a line's start joins", "ab\n|cd", backspace, "ab|cd" },
        { "del at a line's end joins", "ab|\ncd", del, "ab|cd" },
        { "backspace at the very start changes nothing", "|ab", backspace, "|ab", true },
        { "del at the very end changes nothing", "ab|", del, "ab|", true },
        { "enter splits the line", "ab|cd", enter, "ab\n|cd" },
        { "enter at the end of the last line", "ab|", enter, "ab\n|" },
        { "ctrl+y removes a line", "ab\nc|d\nef", deleteLine, "ab\n|ef" },
        { "ctrl+y empties the last line", "ab\nc|d", deleteLine, "ab\n|" },
    };
    // clang-format on
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = ModelAt(c.before);
        Key(model, c.edit);
        EXPECT_EQ(Shown(model), c.after);
        EXPECT_EQ(model.Text().Modified(), c.modified);
    }
}

// Each line keeps its own line end; a new break gets the text's
// convention and the line split keeps the end it had.
TEST(EditModelTest, LineEndsStayWithTheirLines)
{
    EditModel model = ModelOf("first\r\nlast");
    // "last" has no line end. Enter at its end gives it the text's CR LF, and the new empty line
    // takes the missing end, so the saved text still ends with a break.
    model.Place({ 1, 4 }, 0);
    model.Enter();
    // Splitting "first" at byte 2 gives "fi" the convention's CR LF, and "rst" keeps the CR LF the
    // line had.
    model.Place({ 0, 2 }, 0);
    model.Enter();
    EXPECT_EQ(model.Text().Bytes(), "fi\r\nrst\r\nlast\r\n");

    // This text's convention is NUL. Backspace empties "a", and Enter splits the empty line into
    // two lines that both end in NUL, which gives "\0\0b".
    EditModel nul = ModelOf(std::string("a\0b", 3));
    nul.Place({ 0, 1 }, 0);
    nul.Backspace();
    nul.Enter();
    EXPECT_EQ(nul.Text().Bytes(), std::string("\0\0b", 3));
}

struct BlockCase {
    const char* name;
    std::string start;
    std::vector<std::function<void(EditModel&)>> keys;
    EditPos begin;
    // Both ends default to {0, 0}, so cases that expect no block leave both empty.
    EditPos end; // equal to begin: no block
};

TEST(EditModelTest, ShiftWithMovesMarksTheBlockFromWhereTheCursorStood)
{
    auto left = [](EditModel& m) { m.Left(false); };
    auto right = [](EditModel& m) { m.Right(false); };
    auto wordLeft = [](EditModel& m) { m.Left(true); };
    auto down = [](EditModel& m) { m.Down(); };
    auto up = [](EditModel& m) { m.Up(); };
    // clang-format off
    const BlockCase cases[] = {
        { "three right from 2", "ab|cdefg", { right, right, right }, { 0, 2 }, { 0, 5 } },
        { "and back again unmarks", "ab|cdefg", { right, right, right, left, left, left }, {}, {} },
        { "one more left marks byte 1", "ab|cdefg",
            { right, right, right, left, left, left, left }, { 0, 1 }, { 0, 2 } },
        { "the moving end passes the fixed one", " abc  |x", { wordLeft }, { 0, 1 }, { 0, 6 } },
        { "across lines", "ab|c\ndef", { down }, { 0, 2 }, { 1, 2 } },
        { "down and up again", "ab|c\ndef", { down, up }, {}, {} },
        { "a wide character is marked whole", "a|日b", { right }, { 0, 1 }, { 0, 4 } },
    };
    // clang-format on
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = ModelAt(c.start);
        for (const auto& key : c.keys)
            Key(model, key, Rule::Extend, true);
        EXPECT_EQ(model.HasBlock(), c.begin != c.end);
        if (c.begin != c.end) {
            EXPECT_EQ(model.BlockBegin(), c.begin);
            EXPECT_EQ(model.BlockEnd(), c.end);
        }
    }
}

TEST(EditModelTest, BlockWithBytesFourAndFiveMarkedGrowsLeftByWords)
{
    EditModel model = ModelAt(" abc  |y");
    // The cursor at byte 6 sits on the block's end, so byte 4 is the fixed end. A word left moves
    // the cursor to byte 1 and passes it, which leaves the block at 1 to 4.
    model.Mark({ 0, 4 }, { 0, 6 });
    Key(
        model, [](EditModel& m) { m.Left(true); }, Rule::Extend);
    EXPECT_EQ(model.BlockBegin(), (EditPos { 0, 1 }));
    EXPECT_EQ(model.BlockEnd(), (EditPos { 0, 4 }));
}

TEST(EditModelTest, ABlockAcrossLinesIsCopiedDeletedAndPastedBack)
{
    EditModel model = ModelOf("one\r\ntwo\r\nthree\r\nfour");
    model.Mark({ 0, 1 }, { 2, 3 });
    // BlockText joins lines with LF even though this text uses CR LF.
    EXPECT_EQ(model.BlockText(), "ne\ntwo\nthr");
    model.DeleteBlock();
    // "o" from the first line joins "ee" from the third; the cursor goes to where the block began.
    EXPECT_EQ(model.Text().Bytes(), "oee\r\nfour");
    EXPECT_EQ(model.Cursor(), (EditPos { 0, 1 }));
    // Pasting LF breaks back into a CR LF text gives the new lines the convention's CR LF,
    // restoring the bytes exactly; the cursor ends after "thr" at {2, 3}.
    model.InsertText("ne\ntwo\nthr");
    EXPECT_EQ(model.Text().Bytes(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(model.Cursor(), (EditPos { 2, 3 }));
}

// Two lines pasted into the middle of a line: the head with the first,
// the second before the tail, which keeps its line's end.
TEST(EditModelTest, PastingBreaksLinesAtEveryKindOfLineBreak)
{
    // CR LF, LF and a lone CR all break pasted text, though a lone CR inside a file is kept as
    // text. "abcd" has no line end, so its convention is LF.
    for (const char* clip : { "X\r\nY", "X\nY", "X\rY" }) {
        SCOPED_TRACE(clip);
        EditModel model = ModelOf("abcd");
        model.Place({ 0, 2 }, 0);
        model.InsertText(clip);
        EXPECT_EQ(model.Text().Bytes(), "abX\nYcd");
        EXPECT_EQ(model.Cursor(), (EditPos { 1, 1 }));
    }
}

TEST(EditModelTest, UndoTakesBackARunOfTypingAsOneStep)
{
    EditModel model = ModelAt("ab|");
    model.BeginAction();
    // The loop also reaches the string's terminating zero, which the check skips.
    for (char32_t ch : U"xyz")
        if (ch != 0)
            model.Type(ch, false);
    // Enter runs through Key, which opens its own action, and the typed "q" opens a third; that
    // gives three undo steps.
    Key(model, [](EditModel& m) { m.Enter(); });
    model.BeginAction();
    model.Type(U'q', false);
    EXPECT_EQ(Shown(model), "abxyz\nq|");

    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(Shown(model), "abxyz\n|");
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(Shown(model), "abxyz|");
    EXPECT_TRUE(model.Undo());
    EXPECT_EQ(Shown(model), "ab|");
    // After every group is undone, the text is back in its opened state and counts as unmodified.
    EXPECT_FALSE(model.Text().Modified());
    EXPECT_FALSE(model.Undo());
}

TEST(EditModelTest, UndoBringsBackDeletedLinesAndBlocks)
{
    EditModel model = ModelOf("one\ntwo\nthree");
    model.Place({ 1, 1 }, 0);
    // DeleteLine at {1, 1} removes "two", which leaves "one" and "three" for the block to cut into
    // "oree".
    Key(model, [](EditModel& m) { m.DeleteLine(); });
    model.Mark({ 0, 1 }, { 1, 2 });
    Key(model, [](EditModel& m) { m.DeleteBlock(); });
    EXPECT_EQ(LinesOf(model.Text()), (std::vector<std::string> { "oree" }));
    model.Undo();
    model.Undo();
    EXPECT_EQ(model.Text().Bytes(), "one\ntwo\nthree");
    // The second Undo restores the cursor to where DeleteLine found it.
    EXPECT_EQ(model.Cursor(), (EditPos { 1, 1 }));
    EXPECT_FALSE(model.Text().Modified());
}

// Edits in a text of a million lines touch only the lines they change.
TEST(EditModelTest, EditsInAMillionLinesStayCheap)
{
    // A million "line\n" make 1,000,001 lines, the last of them empty.
    std::string bytes;
    for (int i = 0; i < 1'000'000; ++i)
        bytes += "line\n";
    EditModel model = ModelOf(bytes);
    model.Place({ 500'000, 2 }, 0);
    // Each pair opens its own action, which makes 2000 separate undo steps near the middle. The
    // test checks only line counts, so the cost of these edits shows only in running time.
    for (int i = 0; i < 2000; ++i) {
        model.BeginAction();
        model.Enter();
        model.Backspace();
    }
    model.Mark({ 10, 0 }, { 999'990, 0 });
    model.DeleteBlock();
    EXPECT_EQ(model.Text().LineCount(), 21u);
    model.Undo();
    EXPECT_EQ(model.Text().LineCount(), 1'000'001u);
}

struct PageCase {
    const char* name;
    size_t line;
    size_t top;
    std::function<void(EditModel&)> key;
    size_t cursorLine;
    size_t newTop;
};

// A window of 10 text rows over 100 lines: a page is 9 lines.
TEST(EditModelTest, PagesAndTheWindowFollowTheCursor)
{
    // clang-format off
    const PageCase cases[] = {
        { "page down", 0, 0, [](EditModel& m) { m.PageDown(); }, 9, 9 },
        { "page up near the start", 5, 3, [](EditModel& m) { m.PageUp(); }, 0, 0 },
        { "page down near the end", 95, 90, [](EditModel& m) { m.PageDown(); }, 99, 99 },
        { "ctrl+page down", 3, 0, [](EditModel& m) { m.TextEnd(); }, 99, 90 },
        { "ctrl+end", 23, 20, [](EditModel& m) { m.WindowBottom(); }, 29, 20 },
        { "ctrl+home", 27, 20, [](EditModel& m) { m.WindowTop(); }, 20, 20 },
        { "go to line 0", 50, 45, [](EditModel& m) { m.GoToLine(0); }, 0, 0 },
        { "go to a line past the end", 5, 0, [](EditModel& m) { m.GoToLine(500); }, 99, 90 },
        { "down below the last row", 9, 0, [](EditModel& m) { m.Down(); }, 10, 1 },
    };
    // clang-format on
    std::string bytes;
    for (int i = 0; i < 99; ++i)
        bytes += "line\n";
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditModel model = ModelOf(bytes);
        // The second argument is the first line shown. Moving Down from row 9 with top 0 goes
        // below the window, so top becomes 1.
        model.Place({ c.line, 0 }, c.top);
        Key(model, c.key, Rule::Unmark, true);
        EXPECT_EQ(model.Cursor().line, c.cursorLine);
        EXPECT_EQ(model.Top(), c.newTop);
    }
}

TEST(EditModelTest, TheWindowScrollsSidewaysToShowTheCursor)
{
    EditModel model = ModelOf(std::string(100, 'x'));
    // A window 20 columns wide: End puts the cursor at column 100, and an offset of 81 shows
    // columns 81 to 100, the cursor in the last one.
    model.SetView(20, 5);
    Key(model, [](EditModel& m) { m.End(); });
    EXPECT_EQ(model.ColumnOffset(), 81);
    Key(model, [](EditModel& m) { m.Home(); });
    EXPECT_EQ(model.ColumnOffset(), 0);
}

} // namespace
