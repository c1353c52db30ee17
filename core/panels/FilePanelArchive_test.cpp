// VFilePanel with a module that opens files (the test archive plug-in):
// entering and leaving, copying out and in, running, viewing and editing
// members through temporary copies, and writing a changed nested archive
// back into the one that holds it.
#include "kit/Paths.h"
#include "panels/OperationsTestKit.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using paneltest::DialogScript;
using paneltest::FKey;
using paneltest::RowNames;
using Members = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

// A member whose name ends in "/" is a directory.
std::string ArchiveText(const Members& members)
{
    std::string text = "VTA1\n";
    for (const auto& [name, data] : members) {
        if (name.back() == '/')
            text += "D " + name.substr(0, name.size() - 1) + "\n";
        else
            text += "F " + std::to_string(data.size()) + " " + name + "\n" + data;
    }
    return text;
}

class FilePanelArchiveTest : public paneltest::LocalPanelsTest {
protected:
    const char* PluginsDirectory() const override
    {
        static const std::string directory = testkit::BuildPath(PANELS_TEST_PLUGINS);
        return directory.c_str();
    }

    void MakeArchive(const std::string& name, const Members& members)
    {
        MakeFile(name, ArchiveText(members));
    }
    // The members of an archive, directories ending in "/".
    Members Read(const std::string& name) const
    {
        std::istringstream in(Contents(name));
        std::string line;
        Members members;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            char kind = 0;
            size_t size = 0;
            std::string path;
            fields >> kind;
            if (kind == 'F')
                fields >> size;
            fields.get();
            std::getline(fields, path);
            std::string data(size, '\0');
            in.read(data.data(), static_cast<std::streamsize>(size));
            members[kind == 'D' ? path + "/" : path] = data;
        }
        return members;
    }

    void SetUp() override
    {
        LocalPanelsTest::SetUp();
        MakeArchive(
            "left/pack.vta", { { "doc.txt", "hello" }, { "sub/", "" }, { "sub/in.txt", "in" } });
    }
};

TEST_F(FilePanelArchiveTest, EnterOpensAnArchiveAndDotDotAtItsRootLeavesIt)
{
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        EXPECT_EQ(left.OnKey(uitest::Press(Key::Enter)), 0);
        EXPECT_EQ(left.LevelDepth(), 1);
        EXPECT_STREQ(left.GetText(), "pack.vta:/");
        EXPECT_EQ(RowNames(left), (Names { "..", "sub", "doc.txt" }));
        Seek(left, "sub");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(RowNames(left), (Names { "..", "in.txt" }));
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(CursorName(left), "sub");
        Seek(left, "..");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 0);
        EXPECT_EQ(CursorName(left), "pack.vta");
        EXPECT_STREQ(left.GetText(), Path("left").c_str());
    });
    EXPECT_TRUE(host.ran.empty());
}

// F5 inside the archive copies a member out to the local partner; F5 in
// the partner puts a file into the archive's current directory.
TEST_F(FilePanelArchiveTest, CopyingOutOfAndIntoAnArchive)
{
    MakeFile("right/new.txt", "fresh");
    script.replies = { DialogScript::Enter(), DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "doc.txt");
        left.OnKey(FKey(5));
        EXPECT_EQ(Contents("right/doc.txt"), "hello");
        right.SetFocus(1);
        Seek(right, "new.txt");
        right.OnKey(FKey(5));
        EXPECT_EQ(RowNames(left), (Names { "..", "sub", "doc.txt", "new.txt" }));
    });
    EXPECT_EQ(Read("left/pack.vta")["new.txt"], "fresh");
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].texts, "Copy 1 item to:|" + Path("right") + "/doc.txt|~OK|~Cancel");
    EXPECT_EQ(script.seen[1].texts, "Copy 1 item to:|/|~OK|~Cancel")
        << "into an archive only its directory is proposed";
}

// Entries selected in a panel over module 0 reach another module as records
// of its own interface: each chosen file and tree, and nothing else.
TEST_F(FilePanelArchiveTest, SelectedLocalEntriesGoIntoAnArchive)
{
    MakeFile("right/one.txt", "1");
    MakeFile("right/two.txt", "22");
    MakeFile("right/three.txt", "333");
    std::filesystem::create_directories(Path("right/tree"));
    MakeFile("right/tree/in.txt", "in");
    script.replies = { DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        right.SetFocus(1);
        for (const char* name : { "one.txt", "three.txt", "tree" }) {
            Seek(right, name);
            right.OnKey(uitest::Press(Key::Insert));
        }
        right.OnKey(FKey(5));
    });
    EXPECT_EQ(Read("left/pack.vta"),
        (Members { { "doc.txt", "hello" }, { "one.txt", "1" }, { "sub/", "" },
            { "sub/in.txt", "in" }, { "three.txt", "333" }, { "tree/", "" },
            { "tree/in.txt", "in" } }));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].texts, "Copy 3 items to:|/|~OK|~Cancel");
}

// Between two archives the members travel through a temporary directory;
// a move deletes them from the first once the second holds them.
TEST_F(FilePanelArchiveTest, MovingBetweenTwoArchives)
{
    MakeArchive("right/other.vta", { { "old", "o" } });
    script.replies = { DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(right, "other.vta");
        right.OnKey(uitest::Press(Key::Enter));
        left.SetFocus(1);
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Select(left, { "sub", "doc.txt" });
        left.OnKey(FKey(6));
        EXPECT_EQ(RowNames(left), (Names { ".." }));
        EXPECT_EQ(RowNames(right), (Names { "..", "sub", "doc.txt", "old" }));
    });
    EXPECT_EQ(Read("right/other.vta"),
        (Members {
            { "doc.txt", "hello" }, { "old", "o" }, { "sub/", "" }, { "sub/in.txt", "in" } }));
    EXPECT_EQ(Read("left/pack.vta"), Members {});
    EXPECT_TRUE(TemporaryLeftovers().empty());
}

// Enter on a member no module opens runs a temporary copy of it, made the
// current directory while it runs and removed afterwards.
TEST_F(FilePanelArchiveTest, EnterOnAMemberRunsATemporaryCopy)
{
    std::string seenCopy;
    host.onRun = [&] {
        char cwd[4096] = "";
        seenCopy
            = Contents(std::string(getcwd(cwd, sizeof cwd)).substr(m_root.size() + 1) + "/doc.txt");
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "doc.txt");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 1);
    });
    EXPECT_EQ(host.ran, (std::vector<std::string> { "doc.txt" }));
    EXPECT_EQ(seenCopy, "hello");
    EXPECT_TRUE(TemporaryLeftovers().empty());
}

// A file that looks like an archive but is none runs like any other.
TEST_F(FilePanelArchiveTest, AFileNoModuleOpensRuns)
{
    MakeFile("left/broken.vta", "VTA0\n");
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "broken.vta");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 0);
    });
    EXPECT_EQ(host.ran, (std::vector<std::string> { "broken.vta" }));
}

// F4 on a member edits a copy; a saved copy goes back into the archive. A
// viewed copy never does.
TEST_F(FilePanelArchiveTest, AnEditedMemberGoesBack)
{
    host.onEdit = [](const char* file) {
        std::ofstream(file) << "edited";
        return 2;
    };
    host.onView = [](const char* file) {
        std::ofstream(file) << "viewer wrote";
        return 0;
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "doc.txt");
        left.OnKey(FKey(4));
        Seek(left, "doc.txt");
        left.OnKey(FKey(3));
    });
    EXPECT_EQ(Read("left/pack.vta")["doc.txt"], "edited");
    ASSERT_EQ(host.edited.size(), 1u);
    EXPECT_EQ(host.edited[0].substr(0, Path("run/vantor/").size()), Path("run/vantor/"));
    EXPECT_TRUE(TemporaryLeftovers().empty());
}

// An archive inside an archive is entered from a temporary copy; what
// changed in it is written back into the outer one when it is left.
TEST_F(FilePanelArchiveTest, AChangedNestedArchiveIsWrittenBack)
{
    MakeArchive("left/pack.vta", { { "inner.vta", ArchiveText({ { "a.txt", "A" } }) } });
    MakeFile("right/added.txt", "added");
    script.replies = { DialogScript::Field("made"), DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "inner.vta");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 2);
        EXPECT_EQ(TemporaryLeftovers().size(), 1u);
        left.OnKey(FKey(7));
        right.SetFocus(1);
        Seek(right, "added.txt");
        right.OnKey(FKey(6));
        left.SetFocus(1);
        Seek(left, "..");
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 1);
        EXPECT_EQ(CursorName(left), "inner.vta");
    });
    EXPECT_TRUE(TemporaryLeftovers().empty());
    EXPECT_FALSE(Exists("right/added.txt"));
    std::string inner = Read("left/pack.vta")["inner.vta"];
    MakeFile("check.vta", inner);
    EXPECT_EQ(Read("check.vta"),
        (Members { { "a.txt", "A" }, { "added.txt", "added" }, { "made/", "" } }));
}

TEST_F(FilePanelArchiveTest, AnUnchangedNestedArchiveLeavesNothingBehind)
{
    std::string inner = ArchiveText({ { "a.txt", "A" } });
    MakeArchive("left/pack.vta", { { "inner.vta", inner } });
    std::string before = Contents("left/pack.vta");
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "inner.vta");
        left.OnKey(uitest::Press(Key::Enter));
        left.OnKey(uitest::Press(Key::Home));
        left.OnKey(uitest::Press(Key::Enter));
        left.OnKey(uitest::Press(Key::Home));
        left.OnKey(uitest::Press(Key::Enter));
        EXPECT_EQ(left.LevelDepth(), 0);
    });
    EXPECT_EQ(Contents("left/pack.vta"), before);
    EXPECT_TRUE(TemporaryLeftovers().empty());
}

// When the outer archive refuses the changed copy, the copy stays where it
// is and the user is told where.
TEST_F(FilePanelArchiveTest, ACopyThatCannotGoBackIsKept)
{
    MakeArchive("left/pack.vta", { { "inner.vta", ArchiveText({ { "a.txt", "A" } }) } });
    std::string before = Contents("left/pack.vta");
    script.replies = { DialogScript::Field("made"), DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "inner.vta");
        left.OnKey(uitest::Press(Key::Enter));
        left.OnKey(FKey(7));
        setenv("VANTOR_TEST_REFUSE_PUT", "1", 1);
        left.OnKey(uitest::Press(Key::Home));
        left.OnKey(uitest::Press(Key::Enter));
        unsetenv("VANTOR_TEST_REFUSE_PUT");
        EXPECT_EQ(left.LevelDepth(), 1);
    });
    EXPECT_EQ(Contents("left/pack.vta"), before);
    std::vector<std::string> left = TemporaryLeftovers();
    ASSERT_EQ(left.size(), 1u);
    std::string kept = "run/vantor/" + left[0] + "/inner.vta";
    EXPECT_EQ(Read(kept)["made/"], "");
    ASSERT_EQ(script.seen.size(), 2u);
    std::string title = script.seen[1].title;
    EXPECT_EQ(title.substr(title.size() - left[0].size() - 10), left[0] + "/inner.vta")
        << "the box names the copy";
}

// Without a temporary directory a member cannot be entered or run: nothing
// happens, and the panel goes on.
TEST_F(FilePanelArchiveTest, WithoutATemporaryDirectoryNothingHappens)
{
    MakeArchive("left/pack.vta", { { "inner.vta", ArchiveText({}) }, { "doc.txt", "d" } });
    std::filesystem::remove_all(Path("run"));
    MakeFile("run", "a file where the directory should be");
    const char* tmpdir = getenv("TMPDIR");
    std::string savedTmpdir = tmpdir != nullptr ? tmpdir : "";
    setenv("TMPDIR", Path("run").c_str(), 1);
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "pack.vta");
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "inner.vta");
        EXPECT_EQ(left.EnterFile(), -1);
        left.OnKey(uitest::Press(Key::Enter));
        Seek(left, "doc.txt");
        left.OnKey(uitest::Press(Key::Enter));
        left.OnKey(FKey(3));
        EXPECT_EQ(left.LevelDepth(), 1);
        EXPECT_EQ(RowNames(left), (Names { "..", "doc.txt", "inner.vta" }));
    });
    if (tmpdir != nullptr)
        setenv("TMPDIR", savedTmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(host.ran.empty());
    EXPECT_TRUE(host.viewed.empty());
}

TEST_F(FilePanelArchiveTest, OpeningAMissingModuleChangesNothing)
{
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        EXPECT_EQ(left.OpenModule(7, 0, 0), -1);
        EXPECT_STREQ(left.GetDirectory(), Path("left").c_str());
    });
}

} // namespace
