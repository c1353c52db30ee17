// The editor window on an off-screen terminal: what it paints, its keys,
// the dialogs of search, replace, go to line and code page, saving and the
// question before unsaved changes are lost.
#include "editor/VEditor.h"
#include "kit/TempDir.h"
#include "platform/FsTestSupport.h"
#include "ui/ControlsTestKit.h"

namespace {

using namespace uitest;

// A width of 60 clears the status line's minimum of 50. It leaves 60 − 42 = 18 columns for the
// path, so the temporary directory's path is shown with a leading "..".
constexpr int kWidth = 60;
constexpr int kHeight = 12;

KeyEvent Ctrl(char letter)
{
    // Sends the left Ctrl bit with the letter's key code.
    return Press(static_cast<uint8_t>(Key::LetterA + (letter - 'a')), KeyEvent::kLeftCtrl);
}
KeyEvent Fn(int number, uint32_t mods = 0)
{
    // Fn(7) is Key::F1 + 6, the key the editor maps to search. Fn(2) is save.
    return Press(static_cast<uint8_t>(Key::F1 + number - 1), mods);
}
KeyEvent Shifted(uint8_t code) { return Press(code, KeyEvent::kShift); }

class EditorTest : public ControlTest {
protected:
    std::string Path(const std::string& name) const { return m_dir.Path(name); }

    // Opens the editor on `name` over the whole terminal, queues `answers`
    // for the dialogs it will ask, runs `body` and closes it unasked.
    void Edit(const std::string& name, const std::vector<KeyEvent>& answers,
        const std::function<void(VEditor&)>& body)
    {
        RunDesktop([&] {
            // The desktop ends its loops when nothing but one window is left.
            TestWindow panels(nullptr);
            // Another window stays open beside the editor so the desktop keeps running while the
            // editor works.
            panels.Create("", VRec(0, 0, kWidth, kHeight), nullptr, VWnd::kVisible, 0);
            VEditor editor;
            ASSERT_EQ(editor.Create(Path(name).c_str(), VRec(0, 0, kWidth, kHeight), nullptr,
                          VWnd::kListed, 0),
                0);
            editor.SetFocus(1);
            // Answers are queued on the screen before `body` runs, so each dialog that `body`
            // opens reads them in order.
            for (KeyEvent key : answers)
                screen.Key(key.value, key.ch);
            body(editor);
            // The picture is taken while the editor is still open, so `text`, `attrs` and `cursor`
            // show it.
            Snapshot();
            // Closes without the unsaved-changes question, even when the text is modified.
            editor.CloseUnasked();
        });
    }

    // Calls OnKey directly, bypassing the screen's queue, so the queued answers are left for the
    // dialogs.
    static void Keys(VEditor& editor, const std::vector<KeyEvent>& keys)
    {
        for (KeyEvent key : keys)
            editor.OnKey(key);
    }
    static void Type(VEditor& editor, std::string_view text) { TypeText(editor, text); }

    // Keeps the picture of the first box that waits for an answer, and
    // answers it.
    void AnswerOnce(std::string* picture, KeyEvent answer)
    {
        // Later boxes are not recorded or answered.
        if (!picture->empty())
            return;
        *picture = screen.Text();
        screen.Key(answer.value, answer.ch);
    }

    // Keys that type `text` into a dialog's field.
    static std::vector<KeyEvent> Typing(std::string_view text)
    {
        std::vector<KeyEvent> keys;
        for (char c : text)
            keys.push_back(Typed(static_cast<unsigned char>(c)));
        return keys;
    }

    RecordingConsole screen { kWidth, kHeight };
    // English texts let the tests match messages such as "Text not found.".
    LanguageScope language { LanguageScope::English() };
    testkit::TempDir m_dir { "edit-test" };
};

TEST_F(EditorTest, PaintsTheTextTheStatusAndTheBlock)
{
    WriteWholeFile(Path("f"), "abc\tx\n日本語\n\x01\xff");
    Edit("f", {}, [&](VEditor& editor) { Keys(editor, { Shifted(Key::Down) }); });
    // The tab after "abc" runs to column 8, so "x" is the ninth character and 51 blanks fill the
    // 60 columns.
    EXPECT_EQ(Row(text, 1), "abc     x" + std::string(51, ' '));
    EXPECT_EQ(Row(text, 2).substr(0, 9), "日本語");
    EXPECT_EQ(Row(text, 3).substr(0, 6), "☺\uFFFD");
    std::string status = Row(text, 0);
    EXPECT_EQ(status.substr(0, 8), "Edit: ..");
    EXPECT_NE(status.find("CP:65001"), std::string::npos);
    EXPECT_NE(status.find("U L:    2/3"), std::string::npos);
    EXPECT_NE(status.find("C:   1"), std::string::npos);
    // The whole first line and its row are in the block, the second not.
    EXPECT_EQ(AttrRow(attrs, 1, 0, 3), "30 30 30");
    // Column 59 is past the text, but a block spanning lines colors the whole row.
    EXPECT_EQ(AttrRow(attrs, 1, 59, 1), "30");
    EXPECT_EQ(AttrRow(attrs, 2, 0, 1), "1b");
    EXPECT_EQ(AttrRow(attrs, 0, 0, 1), "3f");
    EXPECT_EQ(cursor.x, 0);
    EXPECT_EQ(cursor.y, 2);
}

TEST_F(EditorTest, TypingAndSavingKeepsEveryOtherByte)
{
    const std::string old("one\r\ntwo\nstill two\r\n\xff\xfe\r\nend");
    WriteWholeFile(Path("f"), old);
    Edit("f", {}, [&](VEditor& editor) {
        Keys(editor, { Press(Key::Down), Press(Key::End) });
        Type(editor, "!é");
        Keys(editor, { Fn(2) });
        EXPECT_FALSE(editor.Model().Text().Modified());
        EXPECT_TRUE(editor.SavedOnce());
    });
    std::string expected = old;
    expected.insert(expected.find("\r\n\xff"), "!é");
    EXPECT_EQ(ReadWholeFile(Path("f")), expected);
    // The status shows D and 4 lines, so the lone LF stays inside the second line. End therefore
    // goes after "still two", where "!é" lands.
    EXPECT_NE(Row(text, 0).find("D L:    2/4"), std::string::npos) << Row(text, 0);
}

TEST_F(EditorTest, AMissingFileIsCreatedByTheFirstSave)
{
    Edit("new", {}, [&](VEditor& editor) {
        Type(editor, "hello");
        Keys(editor, { Press(Key::Enter), Fn(2) });
    });
    EXPECT_EQ(ReadWholeFile(Path("new")), "hello\n");
}

struct CloseCase {
    const char* name;
    KeyEvent answer;
    // Whether the editor is still open after the question.
    bool open;
    std::string onDisk;
};

TEST_F(EditorTest, ClosingAChangedTextAsksFirst)
{
    // Each case types "x" at the start, so saving writes "xold".
    const CloseCase cases[] = {
        { "no", Typed('n'), false, "old" },
        { "yes", Press(Key::Enter), false, "xold" },
        { "continue", Typed('t'), true, "old" },
        { "esc", Press(Key::Esc), true, "old" },
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(Path("f"), "old");
        bool open = false;
        Edit("f", { c.answer }, [&](VEditor& editor) {
            Type(editor, "x");
            // With no block marked, Esc asks to exit, and the queued answer replies.
            Keys(editor, { Press(Key::Esc) });
            open = editor.IsInTree();
        });
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(ReadWholeFile(Path("f")), c.onDisk);
    }
}

// Yes with a save that fails keeps the editor and the changes.
TEST_F(EditorTest, AFailedSaveKeepsTheEditorOpen)
{
    WriteWholeFile(Path("f"), "old");
    bool open = false;
    bool modified = false;
    std::string box;
    Edit("f", { Press(Key::Enter) }, [&](VEditor& editor) {
        Type(editor, "x");
        std::filesystem::remove(Path("f"));
        // A directory where the file was makes the save fail.
        std::filesystem::create_directory(Path("f"));
        // The save's error box is answered with Esc and its text kept.
        screen.onWait = [&] { AnswerOnce(&box, Press(Key::Esc)); };
        Keys(editor, { Press(Key::Esc) });
        screen.onWait = nullptr;
        open = editor.IsInTree();
        modified = editor.Model().Text().Modified();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(modified);
    EXPECT_NE(box.find("Permission denied"), std::string::npos) << box;
}

TEST_F(EditorTest, EscUnmarksTheBlockBeforeItCloses)
{
    WriteWholeFile(Path("f"), "abc");
    bool open = false;
    Edit("f", {}, [&](VEditor& editor) {
        Keys(editor, { Shifted(Key::Right), Press(Key::Esc) });
        open = editor.IsInTree();
        EXPECT_FALSE(editor.Model().HasBlock());
    });
    EXPECT_TRUE(open);
}

TEST_F(EditorTest, CopyCutPasteAndUndo)
{
    WriteWholeFile(Path("f"), "one\ntwo\n");
    Edit("f", {}, [&](VEditor& editor) {
        // The marked block is all of "one\n".
        Keys(editor, { Shifted(Key::Down), Ctrl('x') });
        EXPECT_EQ(editor.Model().Text().Bytes(), "two\n");
        Keys(editor, { Press(Key::Down), Ctrl('v'), Ctrl('v') });
        EXPECT_EQ(editor.Model().Text().Bytes(), "two\none\none\n");
        // Two undos remove the two pastes, and the third restores the cut. The text then counts as
        // unmodified again.
        Keys(editor, { Ctrl('z'), Ctrl('z') });
        EXPECT_EQ(editor.Model().Text().Bytes(), "two\n");
        Keys(editor, { Ctrl('z') });
        EXPECT_EQ(editor.Model().Text().Bytes(), "one\ntwo\n");
        EXPECT_FALSE(editor.Model().Text().Modified());
    });
}

// A paste arrives as one key per character: CR, LF and CR LF each break
// the line once, and the whole paste is one step for undo.
TEST_F(EditorTest, APasteBreaksLinesAndIsOneUndoStep)
{
    WriteWholeFile(Path("f"), "[]");
    Edit("f", {}, [&](VEditor& editor) {
        Keys(editor, { Press(Key::Right) });
        for (char32_t ch : std::u32string(U"a\r\nb\nc\rd\te"))
            editor.OnKey(Pasted(ch));
        EXPECT_EQ(editor.Model().Text().Bytes(), "[a\nb\nc\nd\te]");
        EXPECT_EQ(editor.Model().Cursor(), (EditPos { 3, 3 }));
        Keys(editor, { Ctrl('z') });
        EXPECT_EQ(editor.Model().Text().Bytes(), "[]");
    });
}

TEST_F(EditorTest, SearchFindsMarksAndSaysWhenThereIsNoMore)
{
    WriteWholeFile(Path("f"), "a needle\nNEEDLE\n");
    std::vector<KeyEvent> answers = Typing("needle");
    answers.push_back(Press(Key::Enter));
    std::string notFound;
    Edit("f", answers, [&](VEditor& editor) {
        Keys(editor, { Fn(7) });
        EXPECT_EQ(editor.Model().Cursor(), (EditPos { 0, 2 }));
        EXPECT_EQ(editor.Model().BlockText(), "needle");
        Keys(editor, { Fn(7, KeyEvent::kShift) });
        // Searching on finds "NEEDLE", so the search ignores case.
        EXPECT_EQ(editor.Model().Cursor(), (EditPos { 1, 0 }));
        screen.onWait = [&] { AnswerOnce(&notFound, Press(Key::Enter)); };
        Keys(editor, { Fn(7, KeyEvent::kShift) });
        screen.onWait = nullptr;
        // With no further match, the cursor stays where it was.
        EXPECT_EQ(editor.Model().Cursor(), (EditPos { 1, 0 }));
    });
    EXPECT_NE(notFound.find("Text not found."), std::string::npos) << notFound;
}

struct ReplaceCase {
    const char* name;
    std::vector<KeyEvent> answers;
    std::string result;
};

TEST_F(EditorTest, ReplaceAsksAtEachMatch)
{
    const ReplaceCase cases[] = {
        { "yes to each", { Typed('y'), Typed('y'), Typed('y'), Press(Key::Enter) }, " b b b" },
        { "skip, then all", { Typed('s'), Typed('a') }, " a b b" },
        { "cancel at once", { Press(Key::Esc) }, " a a a" },
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWholeFile(Path("f"), " a a a");
        std::vector<KeyEvent> answers = Typing("a");
        answers.push_back(Press(Key::Tab));
        for (KeyEvent key : Typing("b"))
            answers.push_back(key);
        answers.push_back(Press(Key::Enter));
        // The per-match answers follow the two fields "a" and "b".
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        Edit("f", answers, [&](VEditor& editor) {
            Keys(editor, { Fn(6) });
            EXPECT_EQ(editor.Model().Text().Bytes(), c.result);
        });
    }
}

TEST_F(EditorTest, GoToLineAndCodePage)
{
    WriteWholeFile(Path("f"), "1\n2\n3\n\xef\xf0\n");
    std::vector<KeyEvent> answers = Typing("3");
    answers.push_back(Press(Key::Enter));
    answers.push_back(Press(Key::Backspace));
    for (KeyEvent key : Typing("1251"))
        answers.push_back(key);
    answers.push_back(Press(Key::Enter));
    Edit("f", answers, [&](VEditor& editor) {
        Keys(editor, { Fn(5) });
        // The typed "3" takes the cursor to line index 2.
        EXPECT_EQ(editor.Model().Cursor().line, 2u);
        Keys(editor, { Fn(8) });
        EXPECT_EQ(editor.Model().Codec().CodePage(), 1251);
    });
    EXPECT_EQ(Row(text, 4).substr(0, 4), "пр");
}

} // namespace
