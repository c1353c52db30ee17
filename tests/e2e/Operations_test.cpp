// The file operations through the real program: make directory, delete,
// copy and move to the other panel, to a new name and to a mask, the
// questions before replacing, selection by the gray keys, quick search,
// folder sizes, the same commands from the menu bar, moves between file
// systems, and the faults a copy meets on the way.
#include "PanelView.h"
#include "VantorSession.h"
#include "kit/TempDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct stat Stat(const std::string& path)
{
    struct stat info { };
    lstat(path.c_str(), &info);
    return info;
}

// A directory on the tmpfs of /dev/shm, removed with its contents.
class ShmDirectory : public testkit::TempDir {
public:
    ShmDirectory()
        : TempDir("/dev/shm", "ops", 0755)
    { }
};

class Operations : public PanelTest {
protected:
    // A file under the work directory, its directories made first.
    static void Put(VantorSession& v, const std::string& name, const std::string& text = "")
    {
        Write(v.Path(name), text);
    }

    static bool Shows(VantorSession& v, const std::string& text)
    {
        return v.S().ScreenText().find(text) != std::string::npos;
    }

    // The out-of-space box about `file` is up: its title, the row above the
    // message, names the file.
    static bool NoSpaceBoxAbout(VantorSession& v, const std::string& file)
    {
        ScreenPicture screen = v.S().Snapshot();
        for (int row = 1; row < screen.rows; ++row) {
            if (screen.Row(row).find("no space left") != std::string::npos
                && screen.Row(row - 1).find(file) != std::string::npos)
                return true;
        }
        return false;
    }

    // The program runs with the faults of fixtures/faults.cpp preloaded;
    // `faults` names them and their values.
    static void Preload(VantorSession& v, std::map<std::string, std::string> faults)
    {
        v.S().SetEnv("LD_PRELOAD", testkit::BuildPath(FAULTS_PATH));
        // A sanitizer's runtime must come first otherwise.
        const char* asan = getenv("ASAN_OPTIONS");
        v.S().SetEnv(
            "ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
        for (auto& [name, value] : faults)
            v.S().SetEnv(name, value);
    }

    // The names in `directory` that start like a copy's temporary name.
    static std::vector<std::string> Temporaries(const std::string& directory)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(directory)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(".vantor"))
                found.push_back(name);
        }
        return found;
    }

    // A dialog showing `question` has come up; `typed` goes into its field
    // (replacing what is proposed there) when given, then Enter.
    static ::testing::AssertionResult Confirm(
        VantorSession& v, const std::string& question, const std::string& typed = "")
    {
        if (auto asked = v.S().WaitForText(question); !asked)
            return asked;
        if (!typed.empty())
            v.S().Type(typed);
        v.S().Press("Enter");
        return ::testing::AssertionSuccess();
    }

    // No dialog or progress window is left on the screen.
    static ::testing::AssertionResult WaitForQuiet(VantorSession& v)
    {
        return v.S().WaitUntil(
            [&] {
                for (const char* text : { " to:", "Copying", "Moving", "Replace it?",
                         "Do you want to delete", "Deleting" }) {
                    if (Shows(v, text))
                        return false;
                }
                return true;
            },
            "no dialog left");
    }
};

TEST_F(Operations, F7MakesADirectoryAndTheCursorLandsOnIt)
{
    VantorSession v;
    Put(v, "src/a.txt");
    Put(v, "src/z.txt");
    v.MakeDir("src/b");
    v.MakeDir("src/z");
    ASSERT_TRUE(Open(v));
    v.S().Press("F7");
    ASSERT_TRUE(v.S().WaitForText("Create the directory:"));
    v.S().Type("middle");
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/b", "/middle", "/z", "a.txt", "z.txt" }));
    EXPECT_TRUE(WaitForCursor(v, "/middle"));
    EXPECT_TRUE(fs::is_directory(v.Path("src/middle")));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Operations, F8DeletesOneEntryAndASelectionAfterAsking)
{
    VantorSession v;
    for (const char* name : { "src/one.txt", "src/two.txt", "src/three.txt", "src/keep.txt" })
        Put(v, name, "x");
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(WaitForNames(v, { "/..", "keep.txt", "one.txt", "three.txt", "two.txt" }));

    // One entry: the question names it; Cancel keeps it.
    ASSERT_TRUE(Seek(v, "one.txt"));
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Do you want to delete"));
    EXPECT_TRUE(Shows(v, "one.txt"));
    v.S().Press("Esc");
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_TRUE(fs::exists(v.Path("src/one.txt")));
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Do you want to delete"));
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "keep.txt", "three.txt", "two.txt" }));
    EXPECT_FALSE(fs::exists(v.Path("src/one.txt")));

    // A selection: the count, then the warning that it is for good.
    ASSERT_TRUE(Select(v, { "three.txt", "two.txt" }));
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("selected entries?"));
    EXPECT_TRUE(Shows(v, "2"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("deleted for good"));
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "keep.txt" }));
    EXPECT_FALSE(fs::exists(v.Path("src/two.txt")));
    EXPECT_FALSE(fs::exists(v.Path("src/three.txt")));
    EXPECT_TRUE(fs::exists(v.Path("src/keep.txt")));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Operations, F5CopiesAndF6MovesAFileAndATreeToTheOtherPanel)
{
    VantorSession v;
    Put(v, "src/copied.txt", "copy me");
    Put(v, "src/moved.txt", "move me");
    v.MakeDir("src/ctree/inner");
    Put(v, "src/ctree/inner/deep.txt", "deep");
    v.MakeDir("src/mtree/inner");
    Put(v, "src/mtree/inner/deep.txt", "deeper");
    ASSERT_TRUE(Open(v));
    // The partner shows each copy when it is done; the originals stay.
    struct Step {
        const char* name;
        std::vector<std::string> partner;
    };
    for (const Step& step : { Step { "copied.txt", { "/..", "copied.txt" } },
             Step { "/ctree", { "/..", "/ctree", "copied.txt" } } }) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(Seek(v, step.name));
        v.S().Press("F5");
        ASSERT_TRUE(Confirm(v, "Copy"));
        ASSERT_TRUE(WaitForNames(v, step.partner, kLeftPanel));
        ASSERT_TRUE(WaitForQuiet(v));
    }
    EXPECT_EQ(Contents(v.Path("dst/copied.txt")), "copy me");
    EXPECT_EQ(Contents(v.Path("dst/ctree/inner/deep.txt")), "deep");
    EXPECT_EQ(Contents(v.Path("src/ctree/inner/deep.txt")), "deep");

    for (const Step& step : { Step { "moved.txt", { "/..", "/ctree", "/mtree", "copied.txt" } },
             Step { "/mtree", { "/..", "/ctree", "copied.txt" } } }) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(Seek(v, step.name));
        v.S().Press("F6");
        ASSERT_TRUE(Confirm(v, "Move"));
        ASSERT_TRUE(WaitForNames(v, step.partner));
        ASSERT_TRUE(WaitForQuiet(v));
    }
    EXPECT_TRUE(
        WaitForNames(v, { "/..", "/ctree", "/mtree", "copied.txt", "moved.txt" }, kLeftPanel));
    EXPECT_EQ(Contents(v.Path("dst/moved.txt")), "move me");
    EXPECT_EQ(Contents(v.Path("dst/mtree/inner/deep.txt")), "deeper");
    EXPECT_FALSE(fs::exists(v.Path("src/mtree")));
    EXPECT_TRUE(v.Quit());
}

// Two files and a tree copied onto the same names: every existing file is
// asked about while the progress window shows, and each answer does what
// it says.
TEST_F(Operations, ASecondCopyAsksBeforeReplacingAndEachAnswerCounts)
{
    struct Case {
        const char* name;
        std::vector<const char*> answers;
        std::vector<bool> replaced; // tree/c.txt, a.txt, b.txt: the order asked in
    };
    // clang-format off
    const Case cases[] = {
        { "yes, no, yes", { "y", "n", "y" }, { true, false, true } },
        { "no, yes, no", { "n", "y", "n" }, { false, true, false } },
        { "all", { "a" }, { true, true, true } },
        { "skip all", { "l" }, { false, false, false } },
        { "yes, then cancel", { "y", "c" }, { true, false, false } },
    };
    // clang-format on
    const char* files[] = { "tree/c.txt", "a.txt", "b.txt" };
    VantorSession v;
    for (const char* file : files)
        Write(v.Path(std::string("src/") + file), "new");
    ASSERT_TRUE(Open(v));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : files)
            Write(v.Path(std::string("dst/") + file), "old");
        ASSERT_TRUE(Select(v, { "/tree", "a.txt", "b.txt" }));
        v.S().Press("F5");
        ASSERT_TRUE(Confirm(v, "Copy"));
        for (size_t i = 0; i < c.answers.size(); ++i) {
            std::string target = v.Path(std::string("dst/") + files[i]);
            ASSERT_TRUE(v.S().WaitUntil([&] { return Shows(v, target) && Shows(v, "Replace it?"); },
                "asked about " + target));
            EXPECT_TRUE(Shows(v, "Copying"));
            v.S().Type(c.answers[i]);
        }
        ASSERT_TRUE(WaitForQuiet(v));
        for (size_t i = 0; i < c.replaced.size(); ++i) {
            EXPECT_EQ(
                Contents(v.Path(std::string("dst/") + files[i])), c.replaced[i] ? "new" : "old")
                << files[i];
        }
        // What was not replaced is still the only copy in the source.
        for (const char* file : files)
            EXPECT_EQ(Contents(v.Path(std::string("src/") + file)), "new") << file;
    }
    EXPECT_TRUE(v.Quit());
}

// A move onto existing names asks as well; what is skipped stays where it
// was, what is replaced leaves the source.
TEST_F(Operations, AMoveOntoExistingNamesMovesOnlyWhatTheUserLets)
{
    VantorSession v;
    Put(v, "src/a.txt", "new a");
    Put(v, "src/b.txt", "new b");
    Put(v, "dst/a.txt", "old a");
    Put(v, "dst/b.txt", "old b");
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Select(v, { "a.txt", "b.txt" }));
    v.S().Press("F6");
    ASSERT_TRUE(Confirm(v, "Move"));
    for (const char* file : { "a.txt", "b.txt" }) {
        std::string target = v.Path(std::string("dst/") + file);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return Shows(v, target) && Shows(v, "Replace it?"); }, "asked about " + target));
        EXPECT_TRUE(Shows(v, "Moving"));
        v.S().Type(file[0] == 'a' ? "y" : "n");
    }
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(v.Path("dst/a.txt")), "new a");
    EXPECT_FALSE(fs::exists(v.Path("src/a.txt")));
    EXPECT_EQ(Contents(v.Path("dst/b.txt")), "old b");
    EXPECT_EQ(Contents(v.Path("src/b.txt")), "new b");
    EXPECT_TRUE(WaitForNames(v, { "/..", "b.txt" }));
    EXPECT_TRUE(v.Quit());
}

TEST_F(Operations, ShiftF6RenamesInPlaceAndAMaskRenamesTheCopies)
{
    VantorSession v;
    Put(v, "src/old.txt", "renamed");
    Put(v, "src/one.c", "1");
    Put(v, "src/two.c", "2");
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "old.txt"));
    v.S().Press("Shift+F6");
    ASSERT_TRUE(v.S().WaitForText("Move"));
    EXPECT_TRUE(Shows(v, "old.txt"));
    ASSERT_TRUE(Confirm(v, "Move", "new.txt"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "new.txt", "one.c", "two.c" }));
    EXPECT_TRUE(WaitForCursor(v, "new.txt"));
    EXPECT_EQ(Contents(v.Path("src/new.txt")), "renamed");
    EXPECT_FALSE(fs::exists(v.Path("src/old.txt")));

    ASSERT_TRUE(Select(v, { "one.c", "two.c" }));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy", v.Path("dst") + "/*.bak"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "one.bak", "two.bak" }, kLeftPanel));
    EXPECT_EQ(Contents(v.Path("dst/one.bak")), "1");
    EXPECT_EQ(Contents(v.Path("dst/two.bak")), "2");
    EXPECT_TRUE(v.Quit());
}

// Gray + selects by a mask, gray - unselects by one, gray * turns the
// selection of the files around; directories are left to the masks.
TEST_F(Operations, GrayKeysSelectByMaskAndInvert)
{
    for (Keyboard keyboard : { Keyboard::Xterm, Keyboard::Kitty }) {
        SCOPED_TRACE(keyboard == Keyboard::Xterm ? "xterm" : "kitty");
        VantorSession v({ .keyboard = keyboard });
        for (const char* name : { "src/a.txt", "src/b.txt", "src/c.log", "src/d.log" })
            Put(v, name, "1234");
        ASSERT_TRUE(Open(v));
        v.S().Press("KP_Add");
        ASSERT_TRUE(Confirm(v, "Select the names matching:", "*.txt,c*"));
        ASSERT_TRUE(WaitForSelected(v, 3));
        v.S().Press("KP_Subtract");
        ASSERT_TRUE(Confirm(v, "Unselect the names matching:", "a*"));
        ASSERT_TRUE(WaitForSelected(v, 2));
        v.S().Press("KP_Multiply");
        ASSERT_TRUE(WaitForSelected(v, 2));
        // a.txt and d.log are the two now: deleting them shows which.
        v.S().Press("F8");
        ASSERT_TRUE(Confirm(v, "selected entries?"));
        ASSERT_TRUE(Confirm(v, "deleted for good"));
        ASSERT_TRUE(WaitForNames(v, { "/..", "b.txt", "c.log" }));
        EXPECT_TRUE(v.Quit());
    }
}

// With Ctrl a gray key takes the cursor row's extension, with Alt its name
// without the extension.
TEST_F(Operations, ModifiedGrayKeysSelectLikeTheCursorRow)
{
    for (Keyboard keyboard : { Keyboard::Xterm, Keyboard::Kitty }) {
        SCOPED_TRACE(keyboard == Keyboard::Xterm ? "xterm" : "kitty");
        VantorSession v({ .keyboard = keyboard });
        for (const char* name : { "src/a.log", "src/a.txt", "src/b.txt", "src/c.log" })
            Put(v, name, "1");
        ASSERT_TRUE(Open(v));
        ASSERT_TRUE(Seek(v, "a.log"));
        v.S().Press("Ctrl+KP_Add");
        ASSERT_TRUE(WaitForSelected(v, 2));
        v.S().Press("Alt+KP_Add");
        ASSERT_TRUE(WaitForSelected(v, 3));
        v.S().Press("Ctrl+KP_Subtract");
        ASSERT_TRUE(WaitForSelected(v, 1));
        // The one left is a.txt, on the row below the cursor.
        EXPECT_EQ(v.Attr(PanelView::kFirstRow + 2, kRightPanel), 0x1E);
        EXPECT_TRUE(v.Quit());
    }
}

TEST_F(Operations, AltAndALetterSearchesTheNames)
{
    VantorSession v;
    for (const char* name : { "src/alpha", "src/beta.c", "src/bravo.h", "src/charlie" })
        Put(v, name);
    ASSERT_TRUE(Open(v));
    v.S().Press("Alt+b");
    ASSERT_TRUE(WaitForCursor(v, "beta.c"));
    // Further letters narrow the search; one that matches nothing is
    // left out.
    v.S().Type("r");
    ASSERT_TRUE(WaitForCursor(v, "bravo.h"));
    v.S().Type("x");
    v.S().Type("a");
    ASSERT_TRUE(WaitForCursor(v, "bravo.h"));
    // A key that is no character ends the search; a letter then goes to
    // the command line.
    v.S().Press("Home");
    ASSERT_TRUE(WaitForCursor(v, "/.."));
    v.S().Type("c");
    EXPECT_TRUE(v.S().WaitForRow(v.PromptRow(), v.ShownPath(v.Path("src")) + ">c"));
    EXPECT_EQ(CursorName(v), "/..");
    v.S().Press("Backspace");
    EXPECT_TRUE(v.Quit());
}

TEST_F(Operations, CtrlQAndF3OnADirectoryShowItsSize)
{
    VantorSession v;
    v.MakeDir("src/first/inner");
    Put(v, "src/first/a", std::string(1000, 'a'));
    Put(v, "src/first/inner/b", std::string(234, 'b'));
    v.MakeDir("src/second");
    Put(v, "src/second/c", std::string(56, 'c'));
    ASSERT_TRUE(Open(v));
    struct Case {
        const char* key;
        const char* name;
        const char* size;
    };
    for (const Case& c : { Case { "Ctrl+Q", "/first", "1,234" }, Case { "F3", "/second", "56" } }) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(Seek(v, c.name));
        v.S().Press(c.key);
        ASSERT_TRUE(v.S().WaitForText("Folder sizes"));
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::string screen = v.S().ScreenText();
                // Enter while the count runs would cancel it: wait for its OK.
                return screen.find("Bytes") != std::string::npos
                    && screen.find(c.size) != std::string::npos
                    && screen.find("OK") != std::string::npos;
            },
            "the size in the dialog, counted"));
        v.S().Press("Enter");
        // The information line shows the size instead of "Folder".
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::string info = v.Text(
                    PanelView::kInfoRow, kRightPanel, kRightPanel + PanelView::kPanelWidth);
                return !Shows(v, "Folder sizes") && info.find(c.size) != std::string::npos;
            },
            "the size on the information line"));
    }
    EXPECT_TRUE(v.Quit());
}

// F9, the Files menu and an item's hot key: the same commands as the keys.
TEST_F(Operations, TheFilesMenuMakesCopiesAndDeletes)
{
    VantorSession v;
    Put(v, "src/file.txt", "text");
    ASSERT_TRUE(Open(v));
    auto choose = [&](const char* hotKey) {
        v.S().Press("F9");
        v.S().Type("f");
        if (auto open = v.S().WaitForText("Make directory"); !open)
            return open;
        v.S().Type(hotKey);
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(choose("m"));
    ASSERT_TRUE(Confirm(v, "Create the directory:", "made"));
    ASSERT_TRUE(WaitForCursor(v, "/made"));
    ASSERT_TRUE(Seek(v, "file.txt"));
    ASSERT_TRUE(choose("c"));
    ASSERT_TRUE(Confirm(v, " to:"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "file.txt" }, kLeftPanel));
    EXPECT_EQ(Contents(v.Path("dst/file.txt")), "text");
    ASSERT_TRUE(choose("d"));
    ASSERT_TRUE(Confirm(v, "Do you want to delete"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "/made" }));
    EXPECT_FALSE(fs::exists(v.Path("src/file.txt")));
    // The menu bar is gone again.
    EXPECT_TRUE(v.S().WaitUntil([&] { return v.ClockShown() && !Shows(v, "Rename or move"); }));
    EXPECT_TRUE(v.Quit());
}

// Between two file systems a move copies and then deletes; within one it
// renames, so the file keeps its inode.
TEST_F(Operations, MovesRenameWithinAFileSystemAndCopyBetweenTwo)
{
    ShmDirectory shm;
    VantorSession v;
    if (shm.Path().empty() || Stat(shm.Path()).st_dev == Stat(v.Work()).st_dev)
        GTEST_SKIP() << "no second file system in /dev/shm";
    Put(v, "src/near.txt", "near");
    Put(v, "src/far.txt", "far");
    Put(v, "src/tree/inner/deep.txt", "deep");
    ino_t inode = Stat(v.Path("src/near.txt")).st_ino;
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "near.txt"));
    v.S().Press("F6");
    ASSERT_TRUE(Confirm(v, "Move"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "near.txt" }, kLeftPanel));
    EXPECT_EQ(Stat(v.Path("dst/near.txt")).st_ino, inode);

    ASSERT_TRUE(ShowInLeft(v, v.Path("dst"), shm.Path()));
    ASSERT_TRUE(Select(v, { "/tree", "far.txt" }));
    v.S().Press("F6");
    ASSERT_TRUE(Confirm(v, "Move"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "/tree", "far.txt" }, kLeftPanel));
    ASSERT_TRUE(WaitForNames(v, { "/.." }));
    EXPECT_EQ(Contents(shm.Path() + "/far.txt"), "far");
    EXPECT_EQ(Contents(shm.Path() + "/tree/inner/deep.txt"), "deep");
    EXPECT_FALSE(fs::exists(v.Path("src/tree")));
    EXPECT_FALSE(fs::exists(v.Path("src/far.txt")));
    EXPECT_TRUE(v.Quit());
}

// A copy into the tree it comes from, and a file onto itself, are refused
// with a message; nothing is made.
TEST_F(Operations, CopiesIntoThemselvesAreRefused)
{
    VantorSession v;
    Put(v, "src/tree/inner/deep.txt", "deep");
    Put(v, "src/file.txt", "text");
    ASSERT_TRUE(Open(v));
    struct Case {
        const char* name;
        std::string destination;
        const char* message;
    };
    const Case cases[] = {
        { "/tree", v.Path("src/tree/inner"), "directory into itself" },
        { "file.txt", v.Path("src/file.txt"), "onto itself" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Seek(v, c.name));
        v.S().Press("F5");
        ASSERT_TRUE(Confirm(v, "Copy", c.destination));
        ASSERT_TRUE(v.S().WaitForText(c.message));
        v.S().Press("Esc");
        ASSERT_TRUE(WaitForQuiet(v));
    }
    EXPECT_FALSE(fs::exists(v.Path("src/tree/inner/tree")));
    EXPECT_FALSE(fs::exists(v.Path("src/tree/inner/inner")));
    EXPECT_EQ(Contents(v.Path("src/file.txt")), "text");
    EXPECT_EQ(Contents(v.Path("src/tree/inner/deep.txt")), "deep");
    EXPECT_TRUE(v.Quit());
}

// A link to its own directory is copied as a link: the copy ends.
TEST_F(Operations, ALinkLoopInACopiedTreeEnds)
{
    VantorSession v;
    Put(v, "src/tree/inner/deep.txt", "deep");
    fs::create_directory_symlink("..", v.Path("src/tree/inner/up"));
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "/tree"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "/tree" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(v.Path("dst/tree/inner/deep.txt")), "deep");
    EXPECT_TRUE(fs::is_symlink(v.Path("dst/tree/inner/up")));
    EXPECT_EQ(fs::read_symlink(v.Path("dst/tree/inner/up")), "..");
    EXPECT_TRUE(v.Quit());
}

// A file that cannot be read is reported; skipped, the rest is copied.
TEST_F(Operations, AnUnreadableFileIsReportedAndTheRestCopied)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "cannot run the program as another user";
    VantorSession v({ .user = User::Nobody });
    Put(v, "src/tree/a.txt", "a");
    Put(v, "src/tree/secret.txt", "secret");
    Put(v, "src/tree/z.txt", "z");
    ASSERT_TRUE(Open(v));
    chmod(v.Path("src/tree/secret.txt").c_str(), 0);
    ASSERT_TRUE(Seek(v, "/tree"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(v.S().WaitForText("Permission denied"));
    EXPECT_TRUE(Shows(v, "secret.txt"));
    v.S().Type("s");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/tree" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(v.Path("dst/tree/a.txt")), "a");
    EXPECT_EQ(Contents(v.Path("dst/tree/z.txt")), "z");
    EXPECT_FALSE(fs::exists(v.Path("dst/tree/secret.txt")));
    EXPECT_TRUE(fs::exists(v.Path("src/tree/secret.txt")));
    EXPECT_TRUE(v.Quit());
}

// Files may not grow past 64 KiB for the program: a bigger copy fails in
// the middle. The error box says so, and neither Skip nor Cancel loses the
// source of a move.
TEST_F(Operations, AWriteThatFailsMidwayLosesNothing)
{
    const char* prlimit = "/usr/bin/prlimit";
    ShmDirectory shm;
    VantorSession v;
    if (access(prlimit, X_OK) != 0 || shm.Path().empty()
        || Stat(shm.Path()).st_dev == Stat(v.Work()).st_dev)
        GTEST_SKIP() << "needs prlimit and a second file system in /dev/shm";
    const std::string big(256 * 1024, 'b');
    Put(v, "src/big1.bin", big);
    Put(v, "src/big2.bin", big);
    Put(v, "src/small.txt", "small");
    v.MakeDir("dst");
    v.S().SetCwd(v.Path("src"));
    ASSERT_TRUE(v.S().StartProgram(prlimit, { "--fsize=65536", TermSession::VantorPath(), "-q" }));
    ASSERT_TRUE(v.WaitForPrompt(v.Path("src")));
    ASSERT_TRUE(ShowInLeft(v, v.Path("src"), shm.Path()));

    // A copy: the box says why; Skip goes on with the next file.
    ASSERT_TRUE(Select(v, { "big1.bin", "small.txt" }));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(v.S().WaitForText("no space left"));
    EXPECT_TRUE(Shows(v, shm.Path() + "/big1.bin")) << "the box names the target that is full";
    v.S().Type("s");
    ASSERT_TRUE(WaitForNames(v, { "/..", "small.txt" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(v.Path("src/big1.bin")), big);

    // A move between file systems: Skip, then Cancel; both sources stay whole.
    // The second file's box may replace the first one's before the screen is
    // read, so each box is told by the file its title names.
    ASSERT_TRUE(Select(v, { "big1.bin", "big2.bin" }));
    v.S().Press("F6");
    ASSERT_TRUE(Confirm(v, "Move"));
    for (auto [file, answer] : { std::pair { "big1.bin", "s" }, std::pair { "big2.bin", "c" } }) {
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return NoSpaceBoxAbout(v, file); }, std::string("the box about ") + file));
        v.S().Type(answer);
    }
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(v.Path("src/big1.bin")), big);
    EXPECT_EQ(Contents(v.Path("src/big2.bin")), big);
    EXPECT_FALSE(fs::exists(shm.Path() + "/big1.bin") && Contents(shm.Path() + "/big1.bin") != big)
        << "a cut copy is left as if it were whole";
    EXPECT_TRUE(v.Quit());
}

// The copy is complete but its permission bits cannot be set (a file system
// that keeps none): it keeps its name, and the box says what failed. No
// answer takes the copy away: Skip and Cancel leave it as it is, a Retry
// that works gives it the source's bits.
TEST_F(Operations, ACompleteCopyKeepsItsNameWhenItsBitsCannotBeSet)
{
    struct Case {
        const char* name;
        const char* answer;
        bool bitsSet;
    };
    const Case cases[]
        = { { "cancel.txt", "c", false }, { "retry.txt", "r", true }, { "skip.txt", "s", false } };
    VantorSession v;
    Preload(v, { { "VANTOR_FAULT_FCHMOD", v.Path("dst") } });
    for (const Case& c : cases) {
        Put(v, std::string("src/") + c.name, c.name);
        chmod(v.Path(std::string("src/") + c.name).c_str(), 0664);
    }
    ASSERT_TRUE(Open(v));
    std::vector<std::string> copied = { "/.." };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Seek(v, c.name));
        v.S().Press("F5");
        ASSERT_TRUE(Confirm(v, "Copy"));
        ASSERT_TRUE(v.S().WaitForText("could not be set"));
        ASSERT_TRUE(v.S().WaitForText("Permission denied"));
        std::string copy = v.Path(std::string("dst/") + c.name);
        EXPECT_EQ(Contents(copy), c.name) << "the copy has its name already";
        v.S().Type(c.answer);
        copied.push_back(c.name);
        ASSERT_TRUE(WaitForNames(v, copied, kLeftPanel));
        ASSERT_TRUE(WaitForQuiet(v));
        EXPECT_EQ(Contents(copy), c.name);
        EXPECT_EQ((Stat(copy).st_mode & 07777) == 0664, c.bitsSet);
        EXPECT_EQ(Temporaries(v.Path("dst")), std::vector<std::string> {});
    }
    EXPECT_TRUE(v.Quit());
}

// Another program cuts a file to half while it is copied or moved: the copy
// says so; a move asks before it deletes such a source, and each answer
// does what it says.
TEST_F(Operations, ASourceThatShrinksIsToldOfAndAMoveAsksBeforeDeletingIt)
{
    ShmDirectory shm;
    VantorSession v;
    if (shm.Path().empty() || Stat(shm.Path()).st_dev == Stat(v.Work()).st_dev)
        GTEST_SKIP() << "needs a second file system in /dev/shm";
    Preload(v, { { "VANTOR_FAULT_SHRINK", "shrink" } });
    const std::string data(200'000, 'd');
    for (const char* name : { "src/shrink-copy", "src/shrink-kept", "src/shrink-gone" })
        Put(v, name, data);
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(ShowInLeft(v, v.Path("dst"), shm.Path()));

    ASSERT_TRUE(Seek(v, "shrink-copy"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(v.S().WaitForText("changed while it was copied"));
    v.S().Press("Enter");
    ASSERT_TRUE(WaitForNames(v, { "/..", "shrink-copy" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Contents(shm.Path() + "/shrink-copy"), data.substr(0, data.size() / 2));

    struct Case {
        const char* name;
        const char* answer;
        bool sourceKept;
    };
    for (const Case& c :
        { Case { "shrink-kept", "n", true }, Case { "shrink-gone", "y", false } }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Seek(v, c.name));
        v.S().Press("F6");
        ASSERT_TRUE(Confirm(v, "Move"));
        ASSERT_TRUE(v.S().WaitForText("changed while it was moved"));
        EXPECT_TRUE(fs::exists(v.Path(std::string("src/") + c.name))) << "asked before deleting";
        v.S().Type(c.answer);
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return !Shows(v, "changed while it was moved") && Shows(v, c.name); },
            "the answer taken"));
        ASSERT_TRUE(WaitForQuiet(v));
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return fs::exists(v.Path(std::string("src/") + c.name)) == c.sourceKept; },
            "the source kept or deleted"));
        EXPECT_EQ(Contents(shm.Path() + "/" + c.name), data.substr(0, data.size() / 2));
    }
    EXPECT_TRUE(v.Quit());
}

// A tree of which several files cannot be read: Skip all in the first box
// skips every further one that fails the same way, and the rest is copied.
TEST_F(Operations, SkipAllSkipsEveryFurtherErrorOfTheSameKind)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "cannot run the program as another user";
    VantorSession v({ .user = User::Nobody });
    for (const char* name : { "a.txt", "secret1", "secret2", "secret3", "z.txt" })
        Put(v, std::string("src/tree/") + name, name);
    ASSERT_TRUE(Open(v));
    for (const char* name : { "secret1", "secret2", "secret3" })
        chmod(v.Path(std::string("src/tree/") + name).c_str(), 0);
    ASSERT_TRUE(Seek(v, "/tree"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(v.S().WaitForText("Permission denied"));
    v.S().Type("l");
    ASSERT_TRUE(WaitForNames(v, { "/..", "/tree" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_FALSE(Shows(v, "Permission denied"));
    EXPECT_EQ(Contents(v.Path("dst/tree/a.txt")), "a.txt");
    EXPECT_EQ(Contents(v.Path("dst/tree/z.txt")), "z.txt");
    EXPECT_FALSE(fs::exists(v.Path("dst/tree/secret2")));
    EXPECT_TRUE(v.Quit());
}

// A program killed in the middle of a copy leaves the copy's temporary file;
// the next copy into that directory removes it.
TEST_F(Operations, WhatAKilledCopyLeftIsRemovedByTheNextCopy)
{
    VantorSession killed;
    Preload(killed, { { "VANTOR_FAULT_STALL", "stalling" } });
    Put(killed, "src/stalling.bin", std::string(100'000, 's'));
    ASSERT_TRUE(Open(killed));
    ASSERT_TRUE(Seek(killed, "stalling.bin"));
    killed.S().Press("F5");
    ASSERT_TRUE(Confirm(killed, "Copy"));
    std::string target = killed.Path("dst");
    ASSERT_TRUE(killed.S().WaitUntil(
        [&] { return !Temporaries(target).empty(); }, "the copy's temporary file"));
    killed.S().Signal(SIGKILL);
    ASSERT_TRUE(killed.S().WaitForExit());
    std::vector<std::string> left = Temporaries(target);
    ASSERT_EQ(left.size(), 1u);
    // Left a while ago, as a crash before the last session would have.
    timespec old[2] = { { 1'000'000'000, 0 }, { 1'000'000'000, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, (target + "/" + left[0]).c_str(), old, 0), 0);

    VantorSession v;
    Put(v, "src/next.txt", "next");
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "next.txt"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy", target + "/"));
    ASSERT_TRUE(v.S().WaitUntil([&] { return fs::exists(target + "/next.txt"); }, "the copy"));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_EQ(Temporaries(target), std::vector<std::string> {});
    EXPECT_TRUE(v.Quit());
}

// F7 in a directory removed from outside is refused with the usual box;
// the removed directory does not come back.
TEST_F(Operations, F7InARemovedDirectoryIsRefused)
{
    VantorSession v;
    v.MakeDir("src/gone");
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "/gone"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.WaitForPrompt(v.Path("src/gone")));
    fs::remove(v.Path("src/gone"));
    v.S().Press("F7");
    ASSERT_TRUE(Confirm(v, "Create the directory:", "new/inner"));
    ASSERT_TRUE(v.S().WaitForText("does not exist"));
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil([&] { return !Shows(v, "does not exist"); }, "the box closed"));
    // The panel's re-read finds its directory gone and asks in turn.
    ASSERT_TRUE(v.S().WaitForText("No such file or directory"));
    v.S().Press("Esc");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return !Shows(v, "No such file or directory"); }, "the listing's box closed"));
    ASSERT_TRUE(WaitForQuiet(v));
    EXPECT_FALSE(fs::exists(v.Path("src/gone")));
    EXPECT_TRUE(v.Quit());
}

// A sparse file is copied with its holes: the copy takes no more room.
TEST_F(Operations, ASparseFileIsCopiedWithItsHoles)
{
    VantorSession v;
    v.MakeDir("src");
    int fd = open(v.Path("src/sparse.img").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "start", 5, 0), 5);
    ASSERT_EQ(pwrite(fd, "end", 3, (64 << 20) - 3), 3);
    close(fd);
    struct stat source = Stat(v.Path("src/sparse.img"));
    if (source.st_blocks * 512 >= source.st_size)
        GTEST_SKIP() << "this file system keeps no holes";
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "sparse.img"));
    v.S().Press("F5");
    ASSERT_TRUE(Confirm(v, "Copy"));
    ASSERT_TRUE(WaitForNames(v, { "/..", "sparse.img" }, kLeftPanel));
    ASSERT_TRUE(WaitForQuiet(v));
    struct stat copy = Stat(v.Path("dst/sparse.img"));
    EXPECT_EQ(copy.st_size, source.st_size);
    EXPECT_LE(copy.st_blocks, source.st_blocks) << "the holes were filled";
    EXPECT_EQ(Contents(v.Path("dst/sparse.img")), Contents(v.Path("src/sparse.img")));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
