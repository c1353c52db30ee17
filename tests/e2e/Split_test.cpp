// Splitting a file into numbered pieces and joining pieces again, through
// the real program: the commands-menu item (F11), the dialogs, the pieces
// and the joined file on disk, the message for each failure, the progress
// window and Esc.
#include "PanelView.h"
#include "VantorSession.h"
#include "kit/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr uintmax_t kDefaultPiece = 1457664;

class Split : public ::testing::Test {
protected:
    // The program in its work directory, the right panel active, its cursor
    // on `cursor`.
    static ::testing::AssertionResult Open(VantorSession& v, const std::string& cursor)
    {
        if (auto started = v.Start(); !started)
            return started;
        return PanelView(v, PanelView::kRight).Seek(cursor);
    }

    // The program under prlimit: no file it writes may grow past `bytes`,
    // as on a full disk; the right panel active, its cursor on `cursor`.
    static ::testing::AssertionResult StartLimited(
        VantorSession& v, const std::string& bytes, const std::string& cursor)
    {
        const char* prlimit = "/usr/bin/prlimit";
        if (access(prlimit, X_OK) != 0)
            return ::testing::AssertionFailure() << "needs " << prlimit;
        PanelView right(v, PanelView::kRight);
        if (auto started
            = v.S().StartProgram(prlimit, { "--fsize=" + bytes, TermSession::VantorPath(), "-q" });
            !started)
            return started;
        if (auto prompt = v.WaitForPrompt(v.Work()); !prompt)
            return prompt;
        if (auto listed = right.WaitForNames({ "/..", cursor }); !listed)
            return listed;
        return right.Seek(cursor);
    }

    // F11 and the item, then the dialog it opens.
    static ::testing::AssertionResult Choose(
        VantorSession& v, const std::string& item, const std::string& dialog)
    {
        v.S().Press("F11");
        if (auto menu = v.S().WaitForText(item); !menu)
            return menu;
        v.S().Press("Enter");
        return v.S().WaitForText(dialog);
    }

    // The commands menu's items from this plug-in, read once the menu shows.
    static std::string Offered(VantorSession& v)
    {
        v.S().Press("F11");
        if (!v.S().WaitForText("Plug-in commands"))
            return "no menu";
        std::string screen = v.S().ScreenText();
        v.S().Press("Escape");
        // The next key must not reach the menu.
        if (!v.S().WaitUntil(
                [&] { return v.S().ScreenText().find("Plug-in commands") == std::string::npos; },
                "the menu closed"))
            return "the menu stays";
        for (const char* item : { "Split file", "Join files" }) {
            if (screen.find(item) != std::string::npos)
                return item;
        }
        return "";
    }
};

TEST_F(Split, PiecesOfTheDefaultSizeJoinBackByteForByte)
{
    VantorSession v;
    const std::string bytes = testkit::VaryingBytes(3000000);
    v.MakeFile("movie.avi", bytes);
    ASSERT_TRUE(Open(v, "movie.avi"));
    ASSERT_TRUE(Choose(v, "Split file", "New file name (w/o extension)"));
    // The name without its extension, the size in bytes of a floppy disk.
    EXPECT_TRUE(v.S().WaitForText("movie "));
    EXPECT_TRUE(v.S().WaitForText("1457664"));
    v.S().Press("Enter");
    PanelView right(v, PanelView::kRight);
    ASSERT_TRUE(right.WaitForNames({ "/..", "movie.000", "movie.001", "movie.002", "movie.avi" }));
    EXPECT_TRUE(PanelView(v, PanelView::kLeft).WaitForNames(right.Names()))
        << "the other panel is read again too";
    EXPECT_EQ(fs::file_size(v.Path("movie.000")), kDefaultPiece);
    EXPECT_EQ(fs::file_size(v.Path("movie.001")), kDefaultPiece);
    EXPECT_EQ(fs::file_size(v.Path("movie.002")), 84672u);

    // The pieces selected in the panel's order (by name): Join, under a
    // name typed over the proposed one.
    ASSERT_TRUE(right.Select({ "movie.000", "movie.001", "movie.002" }));
    ASSERT_TRUE(Choose(v, "Join files", "Name of new file:"));
    v.S().Type("whole.avi");
    v.S().Press("Enter");
    ASSERT_TRUE(right.WaitForNames(
        { "/..", "movie.000", "movie.001", "movie.002", "movie.avi", "whole.avi" }));
    EXPECT_EQ(testkit::ReadWholeFile(v.Path("whole.avi")), bytes);
    EXPECT_TRUE(v.Quit());
}

TEST_F(Split, TheMenuOffersJoinForSelectedFilesSplitForTheCursorFileElseNothing)
{
    VantorSession v;
    v.MakeDir("docs");
    v.MakeFile("a.txt", "a");
    v.MakeFile("b.txt", "b");
    ASSERT_TRUE(Open(v, "a.txt"));
    PanelView right(v, PanelView::kRight);
    EXPECT_EQ(Offered(v), "Split file");
    ASSERT_TRUE(right.Seek("/docs"));
    EXPECT_EQ(Offered(v), "");
    ASSERT_TRUE(right.Seek("/.."));
    EXPECT_EQ(Offered(v), "");
    ASSERT_TRUE(right.Select({ "b.txt" }));
    ASSERT_TRUE(right.Seek("/docs"));
    EXPECT_EQ(Offered(v), "Join files");
    EXPECT_TRUE(v.Quit());
}

TEST_F(Split, NothingIsOfferedInsideAnArchive)
{
    VantorSession v;
    v.MakeFile("a.txt", "a");
    ASSERT_EQ(system(("cd '" + v.Work() + "' && zip -q pack.zip a.txt").c_str()), 0);
    ASSERT_TRUE(Open(v, "pack.zip"));
    v.S().Press("Enter");
    PanelView right(v, PanelView::kRight);
    ASSERT_TRUE(right.WaitForNames({ "/..", "a.txt" }));
    ASSERT_TRUE(right.Seek("a.txt"));
    EXPECT_EQ(Offered(v), "");
    EXPECT_TRUE(v.Quit());
}

// Each way a split or join can go wrong ends in a message that says what
// happened; no file is left half written and no file that was there is
// touched.
TEST_F(Split, EveryFailureSaysWhatHappenedAndLeavesTheFilesAsTheyWere)
{
    struct Case {
        const char* what;
        std::vector<std::string> select; // empty: split the cursor file
        const char* name; // typed over the proposed name; null: kept, "": cleared
        const char* size; // typed over the piece size; null: kept
        std::string message;
        bool asksAgain; // the dialog comes back for a better entry
    };
    const Case cases[] = {
        { "a piece size of 0", {}, nullptr, "0", "The piece size must be a whole number", true },
        { "a piece size that is no number", {}, nullptr, "12k",
            "The piece size must be a whole number", true },
        { "no name", {}, "", nullptr, "Enter a name for the new file", true },
        { "a file smaller than a piece", {}, nullptr, "3000000", "is smaller than one piece",
            true },
        { "a piece's name is taken", {}, "taken", nullptr, "taken.001\" exists already", false },
        { "the joined file exists", { "data.bin", "taken.001" }, "taken", nullptr,
            "taken\" exists already", false },
        { "the joined file cannot be made", { "data.bin" }, "no/where", nullptr,
            "No such file or directory", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorSession v;
        const std::string data = testkit::VaryingBytes(2000000);
        v.MakeFile("data.bin", data);
        v.MakeFile("taken", "mine");
        v.MakeFile("taken.001", "mine too");
        ASSERT_TRUE(Open(v, "data.bin"));
        PanelView right(v, PanelView::kRight);
        const std::vector<std::string> before = right.Names();
        const char* dialog = c.select.empty() ? "New file name" : "Name of new file:";
        if (!c.select.empty()) {
            ASSERT_TRUE(right.Select(c.select));
        }
        ASSERT_TRUE(Choose(v, c.select.empty() ? "Split file" : "Join files", dialog));
        if (c.name != nullptr && *c.name == '\0')
            v.S().Press("Delete");
        else if (c.name != nullptr)
            v.S().Type(c.name);
        if (c.size != nullptr) {
            v.S().Press("Tab");
            v.S().Type(c.size);
        }
        v.S().Press("Enter");
        ASSERT_TRUE(v.S().WaitForText(c.message));
        v.S().Press("Enter");
        // The message goes; a wrong entry brings the dialog back, which Esc
        // leaves.
        ASSERT_TRUE(v.S().WaitUntil(
            [&] {
                std::string screen = v.S().ScreenText();
                return screen.find(c.message) == std::string::npos
                    && (screen.find(dialog) != std::string::npos) == c.asksAgain;
            },
            "the message gone"));
        if (c.asksAgain)
            v.S().Press("Escape");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().ScreenText().find(dialog) == std::string::npos; }, "no dialog"));
        EXPECT_EQ(right.Names(), before);
        EXPECT_EQ(testkit::ReadWholeFile(v.Path("data.bin")), data);
        EXPECT_EQ(testkit::ReadWholeFile(v.Path("taken")), "mine");
        EXPECT_EQ(testkit::ReadWholeFile(v.Path("taken.001")), "mine too");
        EXPECT_TRUE(v.Quit());
    }
}

// Files may not grow past 1 MiB for the program, as on a full disk: the
// first piece cannot be written whole. The message says so, and the cut
// piece is gone.
TEST_F(Split, AFullDiskEndsTheSplitWithAMessageAndNoCutPiece)
{
    VantorSession v;
    v.MakeFile("data.bin", testkit::VaryingBytes(3000000));
    ASSERT_TRUE(StartLimited(v, "1048576", "data.bin"));
    ASSERT_TRUE(Choose(v, "Split file", "New file name"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("The disk is full."));
    EXPECT_TRUE(v.S().WaitForText("Writing \"" + v.Path("data.000") + "\" failed."));
    EXPECT_TRUE(v.S().WaitForText("The unfinished file was removed."));
    v.S().Press("Enter");
    EXPECT_TRUE(PanelView(v, PanelView::kRight).WaitForNames({ "/..", "data.bin" }));
    EXPECT_TRUE(v.Quit());
}

// The progress window of a copy shows while a large file is split; Esc
// stops the split and the piece it was writing goes. (The program may not
// write more than 1 GiB, so a split that failed to stop ends soon with
// a message instead of filling the disk.)
TEST_F(Split, EscStopsALongSplitAndRemovesThePieceItWasWriting)
{
    VantorSession v;
    v.MakeFile("huge.img");
    fs::resize_file(v.Path("huge.img"), uintmax_t { 8 } << 30); // no blocks: a hole
    ASSERT_TRUE(StartLimited(v, "1073741824", "huge.img"));
    ASSERT_TRUE(Choose(v, "Split file", "New file name"));
    v.S().Press("Tab");
    v.S().Type("4294967296");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("bytes/s"));
    EXPECT_TRUE(v.S().WaitForText("Time left"));
    EXPECT_TRUE(v.S().WaitForText(v.Path("huge.000")));
    v.S().Press("Escape");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return v.S().ScreenText().find("bytes/s") == std::string::npos; },
            "the window gone"));
    EXPECT_TRUE(PanelView(v, PanelView::kRight).WaitForNames({ "/..", "huge.img" }));
    EXPECT_FALSE(v.S().ScreenText().find("failed") != std::string::npos) << v.S().Describe();
    EXPECT_TRUE(v.Quit());
}

// A file the user may not read, and a directory where the user may not
// write: the message gives the reason.
TEST_F(Split, WhatTheUserMayNotDoIsReportedWithItsReason)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "cannot run the program as another user";
    VantorSession v({ .user = User::Nobody });
    v.MakeFile("secret.bin", testkit::VaryingBytes(2000000));
    v.MakeDir("locked");
    ASSERT_TRUE(Open(v, "secret.bin"));
    chmod(v.Path("secret.bin").c_str(), 0);
    ASSERT_TRUE(Choose(v, "Split file", "New file name"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("cannot be opened."));
    EXPECT_TRUE(v.S().WaitForText("Permission denied."));
    v.S().Press("Enter");
    chmod(v.Path("secret.bin").c_str(), 0644);
    chmod(v.Path("locked").c_str(), 0555);
    ASSERT_TRUE(Choose(v, "Split file", "New file name"));
    v.S().Type("locked/piece");
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("locked/piece.000\" cannot be created."));
    EXPECT_TRUE(v.S().WaitForText("Permission denied."));
    v.S().Press("Enter");
    EXPECT_TRUE(fs::is_empty(v.Path("locked")));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
