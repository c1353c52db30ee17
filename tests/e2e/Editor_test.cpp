// The editor through the real program: F4 and Shift+F4 open it, keys edit,
// F2 and F3 save, Esc asks about unsaved changes; the files on disk are
// compared byte for byte, whatever their line ends. Saving keeps the old
// file when the disk is full or the file may not be written, and keeps the
// file's mode.
#include "ConfigFile.h"
#include "VantorSession.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// An 80 x 25 screen: the status line on row 0, where "*" in column 52
// marks a changed text.
constexpr int kModifiedColumn = 52;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Editor : public ::testing::Test {
protected:
    // Shift+F4 with the name typed over the one proposed.
    static ::testing::AssertionResult OpenByName(VantorSession& v, const std::string& name)
    {
        v.S().Press("Shift+F4");
        if (auto asked = v.S().WaitForText("Edit the file:"); !asked)
            return asked;
        v.S().Type(name);
        v.S().Press("Enter");
        return WaitForEditor(v, name);
    }

    static ::testing::AssertionResult WaitForEditor(VantorSession& v, const std::string& name)
    {
        return v.S().WaitUntil(
            [&] {
                std::string status = v.S().Row(0);
                return status.starts_with("Edit: ") && status.find(name) != std::string::npos;
            },
            "the editor on " + name);
    }

    static bool Modified(VantorSession& v) { return v.At(0, kModifiedColumn) == "*"; }

    static ::testing::AssertionResult WaitForStatus(VantorSession& v, const std::string& text)
    {
        return v.S().WaitUntil(
            [&] { return v.S().Row(0).find(text) != std::string::npos; }, "status " + text);
    }

    // F2, then the modified mark goes.
    static ::testing::AssertionResult Save(VantorSession& v)
    {
        if (auto changed = v.S().WaitUntil([&] { return Modified(v); }, "a changed text"); !changed)
            return changed;
        v.S().Press("F2");
        return v.S().WaitUntil([&] { return !Modified(v); }, "the text saved");
    }

    // F10 on a saved text: back to the panels.
    static ::testing::AssertionResult Close(VantorSession& v)
    {
        v.S().Press("F10");
        return v.WaitForPrompt(v.Work());
    }

    // Keys, then the text on screen row `row` shows `text`.
    static ::testing::AssertionResult Keys(VantorSession& v,
        std::initializer_list<std::string_view> keys, int row, const std::string& text)
    {
        for (std::string_view key : keys)
            v.S().Press(key);
        return v.S().WaitForRow(row, text);
    }
};

struct FileCase {
    const char* name;
    std::string before;
    int line; // the line typed at (counted from 1), at its end
    std::string after;
};

// One line changed; every other byte, line end and invalid byte stays.
TEST_F(Editor, SavingWritesBackEveryLineNotEditedByteForByte)
{
    // clang-format off
    const FileCase cases[] = {
        { "crlf", "one\r\ntwo\r\nthree\r\n", 2, "one\r\ntwoX\r\nthree\r\n" },
        { "lf", "one\ntwo\nthree", 2, "one\ntwoX\nthree" },
        { "nul", std::string("one\0two\0", 8), 1, std::string("oneX\0two\0", 9) },
        { "mixed", "one\r\ntwo\nstill\r\nend", 2, "one\r\ntwo\nstillX\r\nend" },
        { "no final line end", "only line", 1, "only lineX" },
        { "invalid bytes", "\xff\xfe bad\n\xc3(\nlast\n", 3, "\xff\xfe bad\n\xc3(\nlastX\n" },
    };
    // clang-format on
    VantorSession v;
    for (const FileCase& c : cases)
        v.MakeFile(c.name, c.before);
    ASSERT_TRUE(v.Start());
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenByName(v, c.name));
        for (int line = 1; line < c.line; ++line)
            v.S().Press("Down");
        v.S().Press("End");
        v.S().Type("X");
        ASSERT_TRUE(Save(v));
        EXPECT_EQ(Contents(v.Path(c.name)), c.after);
        ASSERT_TRUE(Close(v));
    }
    EXPECT_TRUE(v.Quit());
}

TEST_F(Editor, TheStatusLineShowsTheLineEndConvention)
{
    VantorSession v;
    v.MakeFile("dos", "a\r\nb");
    v.MakeFile("unix", "a\nb");
    v.MakeFile("zero", std::string("a\0b", 3));
    v.MakeFile("none", "a");
    ASSERT_TRUE(v.Start());
    for (auto [name, mark] : { std::pair { "dos", "D" }, std::pair { "unix", "U" },
             std::pair { "zero", "Z" }, std::pair { "none", "U" } }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenByName(v, name));
        EXPECT_EQ(v.At(0, 53), mark);
        ASSERT_TRUE(Close(v));
    }
    EXPECT_TRUE(v.Quit());
}

// F4 on the file under the cursor; the typing keys, line keys, the block
// with Shift and the clipboard, and undo, down to the bytes saved.
TEST_F(Editor, F4EditsTheFileUnderTheCursorWithEveryKindOfKey)
{
    VantorSession v;
    v.MakeFile("text.txt", "alpha\nbeta\ngamma\ndelta\n");
    ASSERT_TRUE(v.Start());
    v.S().Press("End");
    v.S().Press("F4");
    ASSERT_TRUE(WaitForEditor(v, "text.txt"));
    ASSERT_TRUE(Keys(v, { "End", "Backspace", "Left", "Delete" }, 1, "alp"));
    v.S().Type("h日é");
    ASSERT_TRUE(v.S().WaitForRow(1, "alph日é"));
    ASSERT_TRUE(Keys(v, { "Backspace", "Backspace" }, 1, "alph"));
    ASSERT_TRUE(Keys(v, { "Enter" }, 2, ""));
    ASSERT_TRUE(Keys(v, { "Backspace" }, 2, "beta"));
    ASSERT_TRUE(Keys(v, { "Down", "Ctrl+Y" }, 2, "gamma"));
    // Two lines marked, cut, and pasted twice at the end.
    ASSERT_TRUE(Keys(v, { "Home", "Shift+Down", "Shift+Down", "Ctrl+X" }, 2, ""));
    ASSERT_TRUE(Keys(v, { "Ctrl+V" }, 3, "delta"));
    ASSERT_TRUE(Keys(v, { "Ctrl+V" }, 5, "delta"));
    // A word copied with Ctrl+C and pasted at the start.
    ASSERT_TRUE(
        Keys(v, { "Ctrl+PgUp", "Ctrl+Shift+Right", "Ctrl+C", "Home", "Ctrl+V" }, 1, "alphalph"));
    ASSERT_TRUE(Save(v));
    EXPECT_EQ(Contents(v.Path("text.txt")), "alphalph\ngamma\ndelta\ngamma\ndelta\n");
    // Undo goes back step by step, past the save, to the text as opened.
    for (int step = 0; step < 12; ++step)
        v.S().Press("Ctrl+Z");
    ASSERT_TRUE(v.S().WaitForRow(1, "alpha"));
    ASSERT_TRUE(v.S().WaitForRow(4, "delta"));
    EXPECT_TRUE(Modified(v));
    ASSERT_TRUE(Save(v));
    EXPECT_EQ(Contents(v.Path("text.txt")), "alpha\nbeta\ngamma\ndelta\n");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// An edit association runs its command instead of the editor; a name it
// does not match opens the editor.
TEST_F(Editor, AnEditAssociationRunsInsteadOfTheEditor)
{
    VantorSession v;
    WriteSettings(v.S().ConfigDir(),
        "VantorConfig 1\n[Associations]\nnumEditAssoc = dw:1\n"
        "EditMask0 = sz:\"*.TXT\"\nEditCmd0 = sz:\"touch associated\"\n");
    v.MakeFile("a.txt", "text\n");
    v.MakeFile("b.dat", "data\n");
    ASSERT_TRUE(v.Start());
    v.S().Press("Home");
    v.S().Press("Down");
    v.S().Press("F4");
    ASSERT_TRUE(v.S().WaitUntil([&] { return fs::exists(v.Path("associated")); }, "the command"));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(OpenByName(v, "b.dat"));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// Text pasted through the terminal (bracketed paste; the terminal sends
// its line ends as CR) breaks lines; the paste is one undo step.
TEST_F(Editor, APasteBreaksLinesAndIsTakenBackAtOnce)
{
    VantorSession v;
    v.MakeFile("f", "[]\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "f"));
    v.S().Press("Right");
    std::string many(2000, 'z');
    v.S().Paste("one\ntwo\nthree\n" + many);
    ASSERT_TRUE(WaitForStatus(v, "L:    4/5"));
    ASSERT_TRUE(WaitForStatus(v, "C:2001"));
    ASSERT_TRUE(Save(v));
    EXPECT_EQ(Contents(v.Path("f")), "[one\ntwo\nthree\n" + many + "]\n");
    v.S().Press("Ctrl+Z");
    ASSERT_TRUE(v.S().WaitForRow(1, "[]"));
    ASSERT_TRUE(WaitForStatus(v, "L:    1/2"));
    ASSERT_TRUE(Save(v));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// In UTF-8 the cursor, deletions and overwrite work on whole characters
// and columns count display width; an invalid byte on another line stays.
TEST_F(Editor, Utf8TextEditsByWholeCharacters)
{
    VantorSession v;
    v.MakeFile("f", "日本語 café\n\xff bad\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "f"));
    ASSERT_TRUE(Keys(v, { "Right" }, 1, "日本語 café"));
    ASSERT_TRUE(WaitForStatus(v, "C:   3"));
    ASSERT_TRUE(Keys(v, { "Delete" }, 1, "日語 café"));
    ASSERT_TRUE(Keys(v, { "End", "Backspace" }, 1, "日語 caf"));
    ASSERT_TRUE(WaitForStatus(v, "C:   9"));
    ASSERT_TRUE(Keys(v, { "Ctrl+Left", "Ctrl+Left" }, 1, "日語 caf"));
    ASSERT_TRUE(WaitForStatus(v, "C:   1"));
    v.S().Press("Insert");
    v.S().Type("xé");
    ASSERT_TRUE(v.S().WaitForRow(1, "xé caf"));
    v.S().Press("Insert");
    ASSERT_TRUE(Save(v));
    EXPECT_EQ(Contents(v.Path("f")), "xé caf\n\xff bad\n");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

struct CloseCase {
    const char* name;
    const char* answer;
    bool closed;
    std::string onDisk;
};

TEST_F(Editor, EscOnAChangedTextAsksWhatToDo)
{
    const CloseCase cases[] = {
        { "yes", "Enter", true, "xold" },
        { "no", "n", true, "old" },
        { "continue", "t", false, "old" },
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        VantorSession v;
        v.MakeFile("f", "old");
        ASSERT_TRUE(v.Start());
        ASSERT_TRUE(OpenByName(v, "f"));
        v.S().Type("x");
        ASSERT_TRUE(v.S().WaitForRow(1, "xold"));
        v.S().Press("Esc");
        ASSERT_TRUE(v.S().WaitForText("The text has changed. Save it?"));
        v.S().Press(c.answer);
        if (c.closed) {
            ASSERT_TRUE(v.WaitForPrompt(v.Work()));
        } else {
            ASSERT_TRUE(v.S().WaitUntil(
                [&] { return v.S().ScreenText().find("Save it?") == std::string::npos; },
                "the question gone"));
            EXPECT_TRUE(Modified(v));
        }
        EXPECT_EQ(Contents(v.Path("f")), c.onDisk);
    }
}

TEST_F(Editor, SaveAsWritesANewFileAndLeavesTheOldOne)
{
    VantorSession v;
    v.MakeFile("old.txt", "text\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "old.txt"));
    v.S().Type("new ");
    v.S().Press("F3");
    ASSERT_TRUE(v.S().WaitForText("Save the text as:"));
    v.S().Type("copy.txt");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForStatus(v, "copy.txt"));
    EXPECT_FALSE(Modified(v));
    EXPECT_EQ(Contents(v.Path("copy.txt")), "new text\n");
    EXPECT_EQ(Contents(v.Path("old.txt")), "text\n");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Editor, ANewNameOpensAnEmptyTextThatTheFirstSaveCreates)
{
    VantorSession v;
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "fresh.txt"));
    EXPECT_FALSE(fs::exists(v.Path("fresh.txt")));
    v.S().Type("first line");
    v.S().Press("Enter");
    ASSERT_TRUE(Save(v));
    EXPECT_EQ(Contents(v.Path("fresh.txt")), "first line\n");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Editor, OpeningAFileAgainPutsTheCursorWhereItWasLeft)
{
    VantorSession v;
    v.MakeFile("f", "1\n2\nthird line\n4\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "f"));
    for (const char* key : { "Down", "Down", "Right", "Right", "Right", "Right" })
        v.S().Press(key);
    ASSERT_TRUE(WaitForStatus(v, "L:    3/5"));
    ASSERT_TRUE(WaitForStatus(v, "C:   5"));
    ASSERT_TRUE(Close(v));
    ASSERT_TRUE(OpenByName(v, "f"));
    EXPECT_TRUE(WaitForStatus(v, "L:    3/5"));
    EXPECT_TRUE(WaitForStatus(v, "C:   5"));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

struct ReplaceCase {
    const char* name;
    std::vector<const char*> answers;
    std::string after;
    bool notFound = false; // the search ran out while still asking
};

TEST_F(Editor, F6ReplacesWhatTheAnswersAllow)
{
    const ReplaceCase cases[] = {
        { "yes to each", { "y", "y", "y" }, "x b b b\n", true },
        { "all", { "a" }, "x b b b\n" },
        { "skip then all", { "s", "a" }, "x a b b\n" },
        { "yes then cancel", { "y", "Esc" }, "x b a a\n" },
    };
    VantorSession v;
    for (const ReplaceCase& c : cases)
        v.MakeFile(c.name, "x a a a\n");
    ASSERT_TRUE(v.Start());
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenByName(v, c.name));
        v.S().Press("F6");
        ASSERT_TRUE(v.S().WaitForText("Replace with:"));
        v.S().Type("a");
        v.S().Press("Tab");
        v.S().Type("b");
        v.S().Press("Enter");
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // The i-th question stands on the i-th "a": its column tells a
            // new question from the one just answered, still on the screen.
            std::string column = "C:   " + std::to_string(3 + 2 * i);
            ASSERT_TRUE(v.S().WaitUntil(
                [&] {
                    return v.S().ScreenText().find("Replace this text?") != std::string::npos
                        && v.S().Row(0).find(column) != std::string::npos;
                },
                "the question at " + column));
            v.S().Press(c.answers[i]);
        }
        if (c.notFound) {
            ASSERT_TRUE(v.S().WaitForText("Text not found."));
            v.S().Press("Enter");
        }
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().ScreenText().find("Replace this") == std::string::npos; },
            "no more questions"));
        ASSERT_TRUE(Save(v));
        EXPECT_EQ(Contents(v.Path(c.name)), c.after);
        ASSERT_TRUE(Close(v));
    }
    EXPECT_TRUE(v.Quit());
}

// F7 and its repeats forwards and backwards, F5 with a line, a percentage
// and a hexadecimal line, F8 with a code page kept for the next time.
TEST_F(Editor, SearchGoToLineAndCodePage)
{
    VantorSession v;
    v.MakeFile("f", "alpha\nbeta needle\ngamma\nNEEDLE delta\n\xef\xf0\xe8\n");
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "f"));
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText("Search for:"));
    v.S().Type("needle");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForStatus(v, "L:    2/6"));
    ASSERT_TRUE(WaitForStatus(v, "C:   6"));
    v.S().Press("Shift+F7");
    ASSERT_TRUE(WaitForStatus(v, "L:    4/6"));
    v.S().Press("Shift+F7");
    ASSERT_TRUE(v.S().WaitForText("Text not found."));
    v.S().Press("Enter");
    v.S().Press("Alt+F7");
    ASSERT_TRUE(WaitForStatus(v, "L:    2/6"));

    for (auto [typed, status] : { std::pair { "3", "L:    3/6" }, std::pair { "100%", "L:    6/6" },
             std::pair { "1h", "L:    1/6" } }) {
        v.S().Press("F5");
        ASSERT_TRUE(v.S().WaitForText("Line, hexadecimal line"));
        v.S().Type(typed);
        v.S().Press("Enter");
        ASSERT_TRUE(WaitForStatus(v, status));
    }
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Code page:"));
    v.S().Type("12345");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("Code page not available."));
    v.S().Press("Enter");
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Code page:"));
    v.S().Type("1251");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForStatus(v, "CP:1251"));
    ASSERT_TRUE(v.S().WaitForRow(5, "при"));
    ASSERT_TRUE(Close(v));
    ASSERT_TRUE(OpenByName(v, "f"));
    EXPECT_TRUE(WaitForStatus(v, "CP:1251"));
    EXPECT_TRUE(v.S().WaitForRow(5, "при"));
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

// A file-size limit stands in for a full disk: the save says so and the
// old file stays whole; the text stays changed.
TEST_F(Editor, AFullDiskLeavesTheOldFileWhole)
{
    VantorSession v;
    const std::string old(30000, 'o');
    v.MakeFile("f", old);
    ASSERT_TRUE(
        v.S().StartProgram("prlimit", { "--fsize=20000", TermSession::VantorPath(), "-q" }));
    ASSERT_TRUE(v.WaitForPrompt(v.Work()));
    ASSERT_TRUE(OpenByName(v, "f"));
    v.S().Type("n");
    ASSERT_TRUE(v.S().WaitUntil([&] { return Modified(v); }, "a changed text"));
    v.S().Press("F2");
    ASSERT_TRUE(v.S().WaitForText("There is no space left on the device."));
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().ScreenText().find("no space") == std::string::npos; }, "box gone"));
    EXPECT_TRUE(Modified(v));
    EXPECT_EQ(Contents(v.Path("f")), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(v.Work()), fs::directory_iterator()), 1)
        << "no temporary file left";
}

TEST_F(Editor, AReadOnlyFileCannotBeSavedAndTheBoxSaysWhy)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "cannot run as nobody";
    VantorSession v({ .user = User::Nobody });
    v.MakeFile("f", "old\n");
    chmod(v.Path("f").c_str(), 0444);
    ASSERT_EQ(chown(v.Path("f").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "f"));
    v.S().Type("x");
    ASSERT_TRUE(v.S().WaitUntil([&] { return Modified(v); }, "a changed text"));
    v.S().Press("F2");
    ASSERT_TRUE(v.S().WaitForText("Permission denied."));
    v.S().Press("Esc");
    EXPECT_EQ(Contents(v.Path("f")), "old\n");
}

TEST_F(Editor, SavingKeepsTheFilesMode)
{
    VantorSession v;
    v.MakeFile("script", "#!/bin/sh\n");
    chmod(v.Path("script").c_str(), 0751);
    ASSERT_TRUE(v.Start());
    ASSERT_TRUE(OpenByName(v, "script"));
    v.S().Press("Down");
    v.S().Type("true");
    ASSERT_TRUE(Save(v));
    struct stat info { };
    ASSERT_EQ(stat(v.Path("script").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    EXPECT_EQ(Contents(v.Path("script")), "#!/bin/sh\ntrue");
    ASSERT_TRUE(Close(v));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
