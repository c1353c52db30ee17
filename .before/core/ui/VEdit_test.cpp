// Edit fields: typing and deleting whole characters, the overwrite mode,
// marking, word moves, scrolling by display columns, the clipboard.
#include "ui/ControlsTestKit.h"
#include "ui/VEdit.h"
#include "vantor/Util.h"

#include <functional>

namespace {

using namespace uitest;

constexpr uint32_t kShift = KeyEvent::kShift;
constexpr uint32_t kCtrl = KeyEvent::kLeftCtrl;

class EditTest : public ControlTest {
protected:
    // Runs `body` with a focused field of w × h at (1, 1) on the owner.
    void WithField(int w, int h, uint32_t flags, const std::function<void(VEdit&)>& body)
    {
        RunDesktop([&] {
            owner.Create("", VRec(0, 0, 20, 6), nullptr, VWnd::kVisible, 0);
            VEdit field;
            field.Create("", VRec(1, 1, w, h), &owner, VWnd::kVisible | flags, 5);
            field.SetFocus(1);
            body(field);
        });
    }

    // Row `y` of a field of width w as the terminal shows it.
    std::string Shown(int w, int y = 0) const { return CellText(console, 1, 1 + y, w); }

    static std::string Clipboard()
    {
        // The buffer starts zeroed, so the string ends within its 256 bytes.
        char buffer[256] = {};
        ClipBrdGet(buffer, sizeof buffer);
        return buffer;
    }

    static void Key(VEdit& field, uint8_t code, uint32_t mods = 0, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            field.OnKey(Press(code, mods));
    }

    static std::pair<int, int> Selection(VEdit& field)
    {
        std::pair<int, int> marked;
        field.GetSelection(&marked.first, &marked.second);
        return marked;
    }

    TestWindow owner { nullptr };
};

TEST_F(EditTest, TypingInsertsWholeCharactersAtTheCursor)
{
    WithField(10, 1, 0, [&](VEdit& field) {
        // The three characters take 1, 2 and 3 UTF-8 bytes, and the cursor index counts
        // characters, so it is 3.
        TypeText(field, "aé中");
        EXPECT_STREQ(field.GetText(), "aé中");
        EXPECT_EQ(field.GetCursorIndex(), 3);
        // Left puts the cursor before 中, so the x goes between é and 中.
        Key(field, Key::Left);
        TypeText(field, "x");
        Key(field, Key::Home);
        TypeText(field, "€");
        EXPECT_STREQ(field.GetText(), "€aéx中");
        EXPECT_EQ(field.GetCursorIndex(), 1);
        // 中 takes two columns, so five characters fill six columns and four blanks pad the field
        // to ten.
        EXPECT_EQ(Shown(10), "€aéx中    ");
        // The cursor at index 1 is field column 1, which is console column 1 + 1.
        EXPECT_EQ(console.cursorX, 2);
        // The cursor is 10 in insert mode and 100 in overwrite mode.
        EXPECT_EQ(console.cursorSize, 10) << "insert mode";
    });
}

TEST_F(EditTest, OverwriteModeIsOneModeForAllFields)
{
    WithField(10, 1, 0, [&](VEdit& field) {
        TypeText(field, "abc");
        Key(field, Key::Home);
        Key(field, Key::Insert);
        TypeText(field, "xy");
        EXPECT_STREQ(field.GetText(), "xyc");
        EXPECT_EQ(console.cursorSize, 100);
        TypeText(field, "zw");
        EXPECT_STREQ(field.GetText(), "xyzw") << "past the end a character is appended";
        VEdit other;
        // This second field was created after Insert was pressed and overwrites too, so the mode
        // is shared by all fields.
        other.Create("abc", VRec(1, 3, 10, 1), &owner, VWnd::kVisible, 6);
        other.SetFocus(1);
        TypeText(other, "1");
        EXPECT_STREQ(other.GetText(), "1bc");
        // Keypad 0 toggles the mode back, as Insert does.
        Key(other, Key::Pad0);
        EXPECT_FALSE(OverwriteMode());
    });
}

TEST_F(EditTest, TypingOverAMarkedRangeReplacesIt)
{
    for (bool overwrite : { false, true }) {
        // The mode outlives each field, so every round sets it explicitly.
        SetOverwriteMode(overwrite);
        WithField(10, 1, 0, [&](VEdit& field) {
            field.SetText("abcdef");
            field.SetSelection(1, 3);
            field.SetCursorIndex(4);
            // Characters 1 to 3 (b, c, d) are replaced whatever the cursor was. The cursor ends
            // after the x, at 2.
            TypeText(field, "x");
            EXPECT_STREQ(field.GetText(), "axef") << "overwrite " << overwrite;
            EXPECT_EQ(field.GetCursorIndex(), 2);
            EXPECT_EQ(Selection(field).first, -1);
        });
    }
}

TEST_F(EditTest, AFixedLengthFieldHoldsAsManyColumnsAsCells)
{
    struct Case {
        int width;
        const char* typed;
        const char* kept;
    };
    // Each case fits in as many columns as the field has cells. Width 4 holds two 中, and width 5
    // has one column too few for a third. "ab中中" at width 5 stops at 2 + 2 = 4 columns.
    const Case cases[] = {
        { 8, "abcdefghij", "abcdefgh" },
        { 4, "中中中", "中中" },
        { 5, "中中中", "中中" },
        { 5, "ab中中", "ab中" },
    };
    for (const Case& c : cases) {
        WithField(c.width, 1, VEdit::kFixedLength, [&](VEdit& field) {
            TypeText(field, c.typed);
            EXPECT_STREQ(field.GetText(), c.kept) << c.typed << " into " << c.width;
        });
    }
    // The cursor stays on the last cell; a paste that does not fit changes
    // nothing.
    WithField(8, 1, VEdit::kFixedLength, [&](VEdit& field) {
        TypeText(field, "abcdefgh");
        // The cursor stays on the eighth character at index 7, which is console column 1 + 7.
        EXPECT_EQ(field.GetCursorIndex(), 7);
        EXPECT_EQ(console.cursorX, 8);
        // With the cursor on h, each Backspace deletes the character before it: g, f, then e.
        Key(field, Key::Backspace, 0, 3);
        EXPECT_STREQ(field.GetText(), "abcdh");
        // Pasting "1234" into the 5 characters left would need 9 cells, one more than 8. "123"
        // makes exactly 8 and goes in before h.
        ClipBrdPut("1234", 4);
        Key(field, Key::Insert, kShift);
        EXPECT_STREQ(field.GetText(), "abcdh");
        ClipBrdPut("123", 3);
        Key(field, Key::Insert, kShift);
        EXPECT_STREQ(field.GetText(), "abcd123h");
    });
}

TEST_F(EditTest, ShiftMarksFromTheOldCursorPosition)
{
    WithField(12, 1, 0, [&](VEdit& field) {
        field.SetText("abcdefgh");
        field.SetCursorIndex(2);
        // Three Shift+Rights from 2 mark characters 2 to 4: the end is inclusive, and the cursor
        // is at 5.
        Key(field, Key::Right, kShift, 3);
        EXPECT_EQ(Selection(field), std::make_pair(2, 4));
        Key(field, Key::Left, kShift);
        EXPECT_EQ(Selection(field), std::make_pair(2, 3));
        // A range that began at the cursor moves its start.
        Key(field, Key::Right);
        EXPECT_EQ(Selection(field).first, -1) << "a move without Shift unmarks";
        Key(field, Key::Left, kShift, 2);
        // Shift+Left from 5 to 3 marks characters 3 and 4.
        EXPECT_EQ(Selection(field), std::make_pair(3, 4));
        Key(field, Key::Right, kShift);
        EXPECT_EQ(Selection(field), std::make_pair(4, 4));
        Key(field, Key::End, kShift);
        EXPECT_EQ(Selection(field).first, -1) << "an empty range is no range";
        Key(field, Key::Home, kShift);
        EXPECT_EQ(Selection(field), std::make_pair(0, 7));
    });
}

TEST_F(EditTest, CtrlArrowsJumpToWordStarts)
{
    struct Case {
        const char* text;
        int from;
        uint8_t key;
        int to;
    };
    const Case cases[] = {
        // From the middle of the second word: its start, then the first's.
        { "abc def", 5, Key::Left, 4 },
        { "abc def", 4, Key::Left, 0 },
        { "abc def", 0, Key::Right, 4 },
        { "abc def", 3, Key::Right, 4 },
        { "abc def", 4, Key::Right, 7 },
        { "мир, дом", 8, Key::Left, 5 },
        { "мир, дом", 0, Key::Right, 5 },
        { "中文 ab", 0, Key::Right, 3 },
        { "a_b", 0, Key::Right, 2 },
        { "abc", 0, Key::Left, 0 },
    };
    for (const Case& c : cases) {
        WithField(12, 1, 0, [&](VEdit& field) {
            field.SetText(c.text);
            field.SetCursorIndex(c.from);
            Key(field, c.key, kCtrl);
            EXPECT_EQ(field.GetCursorIndex(), c.to) << c.text << " from " << c.from;
        });
    }
}

TEST_F(EditTest, BackspaceAndDeleteRemoveACharacterWithItsMarks)
{
    WithField(10, 1, 0, [&](VEdit& field) {
        // The combining acute joins e into one character, so the text is three characters and End
        // gives 3.
        field.SetText("ae\u0301中");
        Key(field, Key::End);
        EXPECT_EQ(field.GetCursorIndex(), 3);
        Key(field, Key::Backspace);
        EXPECT_STREQ(field.GetText(), "ae\u0301");
        Key(field, Key::Home);
        Key(field, Key::Right);
        // Home and Right put the cursor before the e, and Delete removes the e together with its
        // mark.
        Key(field, Key::Delete);
        EXPECT_STREQ(field.GetText(), "a");
        Key(field, Key::Home);
        Key(field, Key::Backspace);
        EXPECT_STREQ(field.GetText(), "a") << "nothing before the cursor";
        Key(field, 0x9D);
        EXPECT_STREQ(field.GetText(), "");
    });
}

TEST_F(EditTest, ScrollsByColumnsToKeepTheCursorInView)
{
    WithField(5, 1, 0, [&](VEdit& field) {
        TypeText(field, "abcdefgh");
        // Eight characters scroll so the cursor after h takes the last cell: the field shows e to
        // h and a blank.
        EXPECT_EQ(Shown(5), "efgh ");
        EXPECT_EQ(console.cursorX, 5);
        Key(field, Key::Home);
        EXPECT_EQ(Shown(5), "abcde");
        EXPECT_EQ(console.cursorX, 1);
    });
    WithField(5, 1, 0, [&](VEdit& field) {
        TypeText(field, "ab中文字");
        // "ab中文字" is eight columns, and the cursor after 字 needs a ninth. Only 文字 and the cursor's
        // blank fit in five.
        EXPECT_EQ(Shown(5), "文字 ") << "a wide character is shown whole or not at all";
        Key(field, Key::Left, 0, 3);
        // After three Lefts the cursor is before 中. 中文 fill four columns, and the fifth cannot
        // hold half of 字, so it stays blank.
        EXPECT_EQ(Shown(5), "中文 ") << "the last cell cannot hold half of 字";
        EXPECT_EQ(console.cursorX, 1);
    });
    // A field of two rows reads them as one run.
    WithField(4, 2, 0, [&](VEdit& field) {
        TypeText(field, "abcdefghij");
        // Two rows of four give eight cells. Ten characters plus the cursor scroll a, b and c out,
        // and the cursor ends on row 2, column 4.
        EXPECT_EQ(Shown(4, 0) + "|" + Shown(4, 1), "defg|hij ");
        EXPECT_EQ(console.cursorX, 4);
        EXPECT_EQ(console.cursorY, 2);
    });
}

TEST_F(EditTest, ClipboardCopyCutAndPaste)
{
    WithField(19, 1, 0, [&](VEdit& field) {
        field.SetText("hello world");
        field.SetSelection(0, 4);
        // Ctrl+Insert copies the marked range 0 to 4, which is "hello".
        Key(field, Key::Insert, kCtrl);
        EXPECT_EQ(Clipboard(), "hello");
        Key(field, Key::End);
        // Shift+Insert pastes at the cursor, which End put at the end of the text.
        Key(field, Key::Insert, kShift);
        EXPECT_STREQ(field.GetText(), "hello worldhello");
        field.SetSelection(5, 10);
        // Shift+Delete cuts characters 5 to 10 into the clipboard.
        Key(field, Key::Delete, kShift);
        EXPECT_STREQ(field.GetText(), "hellohello");
        EXPECT_EQ(Clipboard(), " world");
        // Control characters arrive as blanks, so a paste never breaks a line.
        ClipBrdPut("a\nb\tc", 5);
        // An end of -1 marks up to the last character, so the whole text is replaced.
        field.SetSelection(0, -1);
        Key(field, Key::Insert, kShift);
        EXPECT_STREQ(field.GetText(), "a b c");
        // The cursor ends after the five pasted characters.
        EXPECT_EQ(field.GetCursorIndex(), 5);
    });
}

TEST_F(EditTest, APasswordFieldShowsStarsAndCopiesNothing)
{
    WithField(8, 1, VEdit::kPassword, [&](VEdit& field) {
        ClipBrdPut("before", 6);
        field.SetText("sécret");
        // é is two bytes but one character, so "sécret" shows six stars.
        EXPECT_EQ(Shown(8), "******  ");
        field.SetSelection(0, -1);
        Key(field, Key::Insert, kCtrl);
        Key(field, Key::Delete, kShift);
        EXPECT_STREQ(field.GetText(), "") << "the cut still deletes";
        // The clipboard still holds what it held before the copy and the cut.
        EXPECT_EQ(Clipboard(), "before");
    });
}

TEST_F(EditTest, PastedCharactersAreTypedWithControlsAsBlanks)
{
    WithField(10, 1, 0, [&](VEdit& field) {
        for (char32_t ch : { U'a', U'\r', U'\n', U'é', U'\t' })
            field.OnKey(Pasted(ch));
        // \r, \n and \t each arrive as one blank, and é stays as it is.
        EXPECT_STREQ(field.GetText(), "a  é ");
    });
    // Pasted characters are taken by the field even when they are controls.
    EXPECT_TRUE(owner.keys.empty()) << "no pasted character reaches the dialog";
}

TEST_F(EditTest, KeysTheFieldDoesNotUseGoToTheOwner)
{
    WithField(10, 1, 0, [&](VEdit& field) {
        for (uint8_t code : { Key::Up, Key::Down, Key::Tab, Key::Enter, Key::Esc, Key::PgUp })
            Key(field, code);
        field.OnKey(Typed(U'x', KeyEvent::kLeftAlt));
        // Ctrl+A types a control character: no editing key.
        field.OnKey(KeyEvent { KeyValue(Key::LetterA, kCtrl, 0x01), 0x01 });
        // Six navigation keys, Alt+x and Ctrl+A make eight keys passed on.
        EXPECT_EQ(owner.keys.size(), 8u);
        // A character typed with Ctrl held does nothing at all.
        field.OnKey(Typed(U'a', kCtrl));
        EXPECT_STREQ(field.GetText(), "");
        // The Ctrl-held character is neither inserted nor passed on.
        EXPECT_EQ(owner.keys.size(), 8u);
    });
}

TEST_F(EditTest, AReadOnlyFieldPassesEveryKeyAndHidesItsCursor)
{
    WithField(10, 1, VEdit::kReadOnly, [&](VEdit& field) {
        field.SetText("fixed");
        TypeText(field, "ab");
        Key(field, Key::Backspace);
        EXPECT_STREQ(field.GetText(), "fixed");
        // Both typed characters and the Backspace go to the owner, making three keys.
        EXPECT_EQ(owner.keys.size(), 3u);
        // A cursor size of 0 hides the cursor.
        EXPECT_EQ(console.cursorSize, 0);
    });
}

TEST_F(EditTest, SelectionOperations)
{
    struct Case {
        int start;
        int end;
        std::pair<int, int> marked;
    };
    // The cases show how a range is clamped or refused. An end of -1 means the last index, 5. An
    // end past the text is clamped to 5. A range 0..0 marks one character. A negative start, a
    // start after the end and a start past the last index each give no range.
    const Case cases[] = {
        { 1, -1, { 1, 5 } },
        { 2, 99, { 2, 5 } },
        { 0, 0, { 0, 0 } },
        { -1, 3, { -1, -1 } },
        { 4, 2, { -1, -1 } },
        { 6, -1, { -1, -1 } },
    };
    WithField(10, 1, 0, [&](VEdit& field) {
        field.SetText("abcdef");
        for (const Case& c : cases) {
            field.SetSelection(c.start, c.end);
            EXPECT_EQ(Selection(field), c.marked) << c.start << ", " << c.end;
        }
        // The last case left no range, so there is nothing to delete and the call gives -1.
        EXPECT_EQ(field.DeleteSelection(), -1);
        field.SetSelection(1, 2);
        field.SetCursorIndex(5);
        // Deleting characters 1 to 2 removes b and c. The cursor goes back to 1, wherever it was.
        EXPECT_EQ(field.DeleteSelection(), 0);
        EXPECT_STREQ(field.GetText(), "adef");
        EXPECT_EQ(field.GetCursorIndex(), 1) << "back to where the range began";
        EXPECT_EQ(Selection(field).first, -1);
    });
}

TEST_F(EditTest, MarkedTextIsColouredOnlyWhileFocused)
{
    WithField(8, 1, 0, [&](VEdit& field) {
        field.SetText("abcdef");
        field.SetSelection(1, 2);
        // The field starts at console column 1, so b and c are at columns 2 and 3. They show 03
        // against the 30 of the other cells.
        EXPECT_EQ(AttrRow(console.Attrs(), 1, 1, 8), "30 03 03 30 30 30 30 30");
        TestWindow other(nullptr);
        other.Create("", VRec(0, 5, 1, 1), &owner, VWnd::kVisible, 0);
        other.SetFocus(1);
        // Once another window has the focus, every cell of the field is drawn in 30 again.
        EXPECT_EQ(AttrRow(console.Attrs(), 1, 1, 8), "30 30 30 30 30 30 30 30");
    });
}

} // namespace
