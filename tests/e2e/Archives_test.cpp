// Archives through the real program: entering and leaving them, listings,
// extracting a file, a selection and a subtree, adding, deleting, the
// compressed single files, the messages for a missing archiver, for names
// that lead out of the destination and for damaged archives. Archives are
// made on the spot by Debian's archivers; a test whose archiver is not
// installed says so and is skipped.
#include "PanelView.h"
#include "VantorSession.h"
#include "kit/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Spaces, quotes, a leading dash and a non-ASCII letter, in the 12 columns
// the brief view shows.
const std::string kAwkward = "-\"q' \xC3\xBC x.txt";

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

bool Installed(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs an archiver in `directory` with an argument vector.
bool RunIn(const std::string& directory, std::vector<std::string> argv)
{
    pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The helpers are public: the round trip shared by several formats uses
// them from outside a test body.
class Archives : public PanelTest {
public:
    static ::testing::AssertionResult Enter(
        VantorSession& v, const std::string& name, const std::vector<std::string>& listed)
    {
        if (auto found = Seek(v, name); !found)
            return found;
        v.S().Press("Enter");
        return WaitForNames(v, listed);
    }

    // F5 or F6, the destination proposed, and the copy left to finish: the
    // file is there and the local module's progress window gone.
    static ::testing::AssertionResult CopyOut(
        VantorSession& v, const std::string& key, const std::string& file)
    {
        v.S().Press(key);
        if (auto asked = v.S().WaitForText(" to:"); !asked)
            return asked;
        v.S().Press("Enter");
        return v.S().WaitUntil(
            [&] {
                std::string screen = v.S().ScreenText();
                return fs::exists(file) && screen.find("Moving") == std::string::npos
                    && screen.find(" to:") == std::string::npos;
            },
            file + " extracted\n" + v.S().Describe());
    }

    // The panels have the keyboard again: their key bar is shown.
    static ::testing::AssertionResult PanelsBack(VantorSession& v)
    {
        return v.S().WaitUntil(
            [&] {
                return v.S().Row(-1).starts_with("1About") && v.S().Row(0).starts_with("  Left");
            },
            "the panels' key bar");
    }

    static ::testing::AssertionResult Message(VantorSession& v, const std::string& text)
    {
        if (auto shown = v.S().WaitForText(text, Millis(20000)); !shown)
            return shown;
        v.S().Press("Enter");
        return v.S().WaitUntil(
            [&] { return v.S().ScreenText().find(text) == std::string::npos; }, "the message gone");
    }

    // A ZIP holding a.txt, entered with only `programs` on the PATH, and F5
    // on its member accepted.
    static ::testing::AssertionResult CopyOutOfZipWith(
        VantorSession& v, const std::string& programs)
    {
        Write(v.Path("pack/a.txt"), "a");
        fs::create_directories(v.Path("src"));
        if (!RunIn(v.Path("pack"), { "zip", "-q", v.Path("src/p.zip"), "a.txt" }))
            return ::testing::AssertionFailure() << "zip failed";
        v.S().SetEnv("PATH", programs);
        if (auto opened = Open(v); !opened)
            return opened;
        if (auto entered = Enter(v, "p.zip", { "/..", "a.txt" }); !entered)
            return entered;
        if (auto found = Seek(v, "a.txt"); !found)
            return found;
        v.S().Press("F5");
        if (auto asked = v.S().WaitForText(" to:"); !asked)
            return asked;
        v.S().Press("Enter");
        return ::testing::AssertionSuccess();
    }

    // A tree to pack: d/a.txt, d/sub/b.txt and the awkward name.
    static void MakeTree(VantorSession& v, const std::string& under)
    {
        Write(v.Path(under + "/d/a.txt"), "alpha");
        Write(v.Path(under + "/d/sub/b.txt"), "beta");
        Write(v.Path(under + "/" + kAwkward), "awkward");
    }
};

struct Format {
    const char* program; // makes the archive
    const char* unpacker; // extracts
    const char* file;
    std::vector<std::string> make; // arguments after the program, archive first
};

// The tree of MakeTree packed whole ("" stands for the archive's path).
const Format kZip = { "zip", "unzip", "pack.zip", { "", "-q", "-r", "--", "d", kAwkward } };
const Format kArj = { "arj", "arj", "pack.arj", { "a", "-r", "-y", "", "--", "d/*", kAwkward } };

// The first program the format needs that is not installed, else "".
std::string Missing(const Format& format)
{
    for (const char* program : { format.program, format.unpacker }) {
        if (!Installed(program))
            return program;
    }
    return "";
}

// Runs `argv` in `directory` and gives what it printed, "" when it failed.
std::string Output(std::vector<std::string> argv, const std::string& directory = ".")
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "";
    pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// What the archiver prints of one member, with whatever it says around it.
std::string Printed(const Format& format, const std::string& archive, const std::string& member)
{
    if (std::string(format.unpacker) == "arj")
        return Output({ "arj", "p", archive, member });
    return Output({ "unzip", "-p", archive, member });
}

// Makes the archive `format.file` in src from the tree under pack.
::testing::AssertionResult MakeArchive(VantorSession& v, const Format& format)
{
    Archives::MakeTree(v, "pack");
    std::vector<std::string> make = { format.program };
    make.insert(make.end(), format.make.begin(), format.make.end());
    *std::find(make.begin(), make.end(), "") = v.Path("src/" + std::string(format.file));
    fs::create_directories(v.Path("src"));
    if (!RunIn(v.Path("pack"), make))
        return ::testing::AssertionFailure() << format.program << " could not make the archive";
    return ::testing::AssertionSuccess();
}

// Enter, list, a subdirectory and back, extract a file, a selection and a
// subtree and the awkward name, delete a member, add a file and a directory.
void RoundTrip(const Format& format)
{
    VantorSession v;
    ASSERT_TRUE(MakeArchive(v, format));
    Write(v.Path("dst/new.txt"), "new");
    Write(v.Path("dst/newdir/n.txt"), "inner");
    ASSERT_TRUE(Archives::Open(v));
    ASSERT_TRUE(Archives::Enter(v, format.file, { "/..", "/d", kAwkward }));
    ASSERT_TRUE(Archives::Enter(v, "/d", { "/..", "/sub", "a.txt" }));
    ASSERT_TRUE(Archives::Enter(v, "/..", { "/..", "/d", kAwkward }));

    // The awkward name, then a selection of a file and a subtree.
    ASSERT_TRUE(Archives::Seek(v, kAwkward));
    ASSERT_TRUE(Archives::CopyOut(v, "F5", v.Path("dst/" + kAwkward)));
    EXPECT_EQ(Contents(v.Path("dst/" + kAwkward)), "awkward");
    ASSERT_TRUE(Archives::Enter(v, "/d", { "/..", "/sub", "a.txt" }));
    for (const char* name : { "/sub", "a.txt" }) {
        ASSERT_TRUE(Archives::Seek(v, name));
        v.S().Press("Insert");
    }
    ASSERT_TRUE(v.S().WaitForText("in 2 selected"));
    ASSERT_TRUE(Archives::CopyOut(v, "F5", v.Path("dst/sub/b.txt")));
    EXPECT_TRUE(v.S().WaitUntil([&] { return Contents(v.Path("dst/a.txt")) == "alpha"; }, "a.txt"));
    EXPECT_EQ(Contents(v.Path("dst/sub/b.txt")), "beta");

    // Delete a member at the root.
    ASSERT_TRUE(Archives::Enter(v, "/..", { "/..", "/d", kAwkward }));
    ASSERT_TRUE(Archives::Seek(v, kAwkward));
    v.S().Press("F8");
    ASSERT_TRUE(v.S().WaitForText("Do you want to delete"));
    v.S().Press("Enter");
    ASSERT_TRUE(Archives::WaitForNames(v, { "/..", "/d" }));

    // Add a file and a directory from the left panel.
    v.S().Press("Tab");
    for (const char* name : { "/newdir", "new.txt" }) {
        ASSERT_TRUE(Archives::Seek(v, name, kLeftPanel));
        v.S().Press("Insert");
    }
    v.S().Press("F5");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Press("Enter");
    ASSERT_TRUE(Archives::WaitForNames(v, { "/..", "/d", "/newdir", "new.txt" }));
    v.S().Press("Tab");
    ASSERT_TRUE(Archives::Enter(v, "/newdir", { "/..", "n.txt" }));
    EXPECT_TRUE(v.Quit());
}

// The formats whose archivers can change archives here, each test run
// once per format.
class ArchiveFormats : public Archives, public ::testing::WithParamInterface<Format> {
protected:
    void SetUp() override
    {
        if (std::string missing = Missing(GetParam()); !missing.empty())
            GTEST_SKIP() << missing << " is not installed";
    }
};

INSTANTIATE_TEST_SUITE_P(, ArchiveFormats, ::testing::Values(kZip, kArj),
    [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.program); });

TEST_P(ArchiveFormats, RoundTrip) { RoundTrip(GetParam()); }

// F6 out of the archive and into it: what was moved out is whole in the
// destination and gone from the archive, a member the user keeps (the
// destination has its name) stays in the archive, and a file moved in is
// gone from its directory.
void MoveBothWays(const Format& format)
{
    VantorSession v;
    ASSERT_TRUE(MakeArchive(v, format));
    Write(v.Path("dst/" + kAwkward), "the destination's own");
    Write(v.Path("dst/in.txt"), "moved in");
    ASSERT_TRUE(Archives::Open(v));
    ASSERT_TRUE(Archives::Enter(v, format.file, { "/..", "/d", kAwkward }));

    ASSERT_TRUE(Archives::Enter(v, "/d", { "/..", "/sub", "a.txt" }));
    ASSERT_TRUE(Archives::Seek(v, "a.txt"));
    ASSERT_TRUE(Archives::CopyOut(v, "F6", v.Path("dst/a.txt")));
    ASSERT_TRUE(Archives::WaitForNames(v, { "/..", "/sub" }));
    EXPECT_EQ(Contents(v.Path("dst/a.txt")), "alpha");

    // The user keeps the destination's file: the member stays.
    ASSERT_TRUE(Archives::Enter(v, "/..", { "/..", "/d", kAwkward }));
    ASSERT_TRUE(Archives::Seek(v, kAwkward));
    v.S().Press("F6");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Press("Enter");
    ASSERT_TRUE(v.S().WaitForText("Replace it?", Millis(20000)));
    v.S().Type("n");
    EXPECT_TRUE(
        v.S().WaitUntil([&] { return v.S().ScreenText().find("Replace it?") == std::string::npos; },
            "the question answered"));
    EXPECT_TRUE(Archives::WaitForNames(v, { "/..", "/d", kAwkward }));
    EXPECT_EQ(Contents(v.Path("dst/" + kAwkward)), "the destination's own");

    v.S().Press("Tab");
    ASSERT_TRUE(Archives::Seek(v, "in.txt", kLeftPanel));
    v.S().Press("F6");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Press("Enter");
    ASSERT_TRUE(Archives::WaitForNames(v, { "/..", "/d", kAwkward, "in.txt" }));
    EXPECT_FALSE(fs::exists(v.Path("dst/in.txt")));
    EXPECT_NE(Printed(format, v.Path("src/" + std::string(format.file)), "in.txt").find("moved in"),
        std::string::npos);
    EXPECT_TRUE(v.Quit());
}

TEST_P(ArchiveFormats, MovesBothWays) { MoveBothWays(GetParam()); }

// Below the root of a ZIP or ARJ archive nothing can be added: F5 and F6
// say so, and the archive and the file stay as they were.
TEST_F(Archives, AddingBelowTheRootIsRefusedWhereTheFormatCannot)
{
    for (const Format& format : { kZip, kArj }) {
        if (std::string missing = Missing(format); !missing.empty()) {
            std::cout << missing << " is not installed: " << format.file << " not tried\n";
            continue;
        }
        VantorSession v;
        ASSERT_TRUE(MakeArchive(v, format));
        Write(v.Path("dst/new.txt"), "stays");
        std::string archive = v.Path("src/" + std::string(format.file));
        std::string before = Contents(archive);
        ASSERT_TRUE(Open(v));
        ASSERT_TRUE(Enter(v, format.file, { "/..", "/d", kAwkward }));
        ASSERT_TRUE(Enter(v, "/d", { "/..", "/sub", "a.txt" }));
        v.S().Press("Tab");
        for (const char* key : { "F5", "F6" }) {
            ASSERT_TRUE(Seek(v, "new.txt", kLeftPanel)) << format.program;
            v.S().Press(key);
            ASSERT_TRUE(v.S().WaitForText(" to:")) << format.program << " " << key;
            v.S().Press("Enter");
            EXPECT_TRUE(Message(v, "Files can be added only")) << format.program << " " << key;
            EXPECT_EQ(Contents(v.Path("dst/new.txt")), "stays") << format.program << " " << key;
        }
        EXPECT_TRUE(WaitForNames(v, { "/..", "/sub", "a.txt" }));
        EXPECT_EQ(Contents(archive), before) << format.program;
        EXPECT_TRUE(v.Quit());
    }
}

// F3 shows a member, F4 edits it and the saved text goes back into the
// archive, into the member's own directory even where the user could not
// add files there.
TEST_F(Archives, MembersAreViewedAndEditedThroughACopy)
{
    struct Case {
        const char* program;
        const char* archive;
        std::string member; // its path in pack and in the archive
        std::vector<std::string> make; // run in pack
        std::vector<std::string> print; // what the archive now holds, run in src
    };
    const Case cases[] = {
        { "zip", "notes.zip", "notes.txt", { "zip", "-q", "../src/notes.zip", "notes.txt" },
            { "unzip", "-p", "notes.zip", "notes.txt" } },
        { "zip", "notes.zip", "d/notes.txt", { "zip", "-q", "../src/notes.zip", "d/notes.txt" },
            { "unzip", "-p", "notes.zip", "d/notes.txt" } },
        { "arj", "notes.arj", "notes.txt", { "arj", "a", "-y", "../src/notes.arj", "notes.txt" },
            { "arj", "p", "notes.arj", "notes.txt" } },
        { "arj", "notes.arj", "d/notes.txt",
            { "arj", "a", "-y", "../src/notes.arj", "d/notes.txt" },
            { "arj", "p", "notes.arj", "d/notes.txt" } },
        { "gzip", "notes.txt.gz", "notes.txt",
            { "sh", "-c", "gzip -c notes.txt > ../src/notes.txt.gz" },
            { "gzip", "-dc", "notes.txt.gz" } },
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.archive) + " " + c.member;
        if (!Installed(c.program) || (c.program == std::string("zip") && !Installed("unzip"))) {
            std::cout << c.program << " is not installed: " << what << " not tried\n";
            continue;
        }
        VantorSession v;
        Write(v.Path("pack/" + c.member), "first line\n");
        fs::create_directories(v.Path("src"));
        ASSERT_TRUE(RunIn(v.Path("pack"), c.make)) << what;
        ASSERT_TRUE(Open(v));
        bool inDirectory = c.member.find('/') != std::string::npos;
        if (inDirectory) {
            ASSERT_TRUE(Enter(v, c.archive, { "/..", "/d" }));
            ASSERT_TRUE(Enter(v, "/d", { "/..", "notes.txt" }));
        } else {
            ASSERT_TRUE(Enter(v, c.archive, { "/..", "notes.txt" }));
        }
        ASSERT_TRUE(Seek(v, "notes.txt"));
        v.S().Press("F3");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().Row(0).starts_with("View: ") && v.S().Row(1) == "first line"; },
            "the viewer on " + what));
        v.S().Press("Esc");
        ASSERT_TRUE(PanelsBack(v)) << what;

        v.S().Press("F4");
        ASSERT_TRUE(v.S().WaitUntil(
            [&] { return v.S().Row(0).starts_with("Edit: "); }, "the editor on " + what));
        v.S().Type("new ");
        ASSERT_TRUE(v.S().WaitForRow(1, "new first line")) << what;
        v.S().Press("F2");
        v.S().Press("F10");
        ASSERT_TRUE(PanelsBack(v)) << what;
        std::vector<std::string> print = c.print;
        EXPECT_TRUE(v.S().WaitUntil(
            [&] {
                return Output(print, v.Path("src")).find("new first line") != std::string::npos;
            },
            "the edited text in " + what));
        EXPECT_TRUE(WaitForNames(v, { "/..", "notes.txt" })) << what;
        if (inDirectory) {
            EXPECT_TRUE(Enter(v, "/..", { "/..", "/d" })) << "nothing added at the root";
        }
        EXPECT_TRUE(v.Quit());
    }
}

// An edited member that cannot go back (here: no program changes RAR
// archives) is kept, and the user is told where.
TEST_F(Archives, AnEditThatCannotGoBackIsKept)
{
    if (Installed("rar"))
        GTEST_SKIP() << "rar is installed: the edit would go back";
    if (!Installed("unrar-free") && !Installed("unrar") && !Installed("7z"))
        GTEST_SKIP() << "no RAR extractor (unrar-free, unrar, 7z) is installed";
    VantorSession v;
    fs::create_directories(v.Path("src"));
    fs::copy_file(testkit::SourcePath("plugins/archive/testdata/corpus/rar5-subdirs.rar"),
        v.Path("src/r5.rar"));
    std::string before = Contents(v.Path("src/r5.rar"));
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Enter(v, "r5.rar", { "/..", "/sub" }));
    v.Run("cd /sub/dir1");
    ASSERT_TRUE(WaitForNames(v, { "/..", "file1.txt" }));
    ASSERT_TRUE(Seek(v, "file1.txt"));
    v.S().Press("F4");
    ASSERT_TRUE(v.S().WaitUntil(
        [&] { return v.S().Row(0).starts_with("Edit: "); }, "the editor on file1.txt"));
    v.S().Type("kept ");
    ASSERT_TRUE(v.S().WaitForRow(1, "kept file1"));
    v.S().Press("F2");
    v.S().Press("F10");
    EXPECT_TRUE(Message(v, "The program \"rar\" is needed"));
    ASSERT_TRUE(v.S().WaitForText("could not be put back"));
    std::string kept;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(v.S().RuntimeDir(), error)) {
        if (entry.path().filename() == "file1.txt")
            kept = entry.path().string();
    }
    EXPECT_EQ(Contents(kept), "kept file1\n") << "the edited copy at " << kept;
    EXPECT_NE(v.S().ScreenText().find(fs::path(kept).parent_path().filename().string()),
        std::string::npos)
        << "the box names where the copy is\n"
        << v.S().Describe();
    v.S().Press("Enter");
    EXPECT_TRUE(PanelsBack(v));
    EXPECT_EQ(Contents(v.Path("src/r5.rar")), before);
    EXPECT_TRUE(v.Quit());
}

// A compressed file lists its one file; F5 unpacks it, a file put into the
// panel replaces the contents.
TEST_F(Archives, CompressedFilesHoldOneFile)
{
    for (const char* program : { "gzip", "bzip2" }) {
        if (!Installed(program))
            GTEST_SKIP() << program << " is not installed";
        VantorSession v;
        std::string suffix = program[0] == 'g' ? ".gz" : ".bz2";
        Write(v.Path("src/n.txt"), "some notes");
        ASSERT_TRUE(RunIn(v.Path("src"), { program, "n.txt" }));
        Write(v.Path("dst/other.txt"), "other text");
        ASSERT_TRUE(Open(v));
        ASSERT_TRUE(Enter(v, "n.txt" + suffix, { "/..", "n.txt" }));
        ASSERT_TRUE(Seek(v, "n.txt"));
        ASSERT_TRUE(CopyOut(v, "F5", v.Path("dst/n.txt")));
        EXPECT_TRUE(v.S().WaitUntil(
            [&] { return Contents(v.Path("dst/n.txt")) == "some notes"; }, "notes"));
        EXPECT_TRUE(fs::exists(v.Path("src/n.txt" + suffix))) << "the compressed file stays";
        v.S().Press("Tab");
        ASSERT_TRUE(WaitForNames(v, { "/..", "n.txt", "other.txt" }, kLeftPanel));
        ASSERT_TRUE(Seek(v, "other.txt", kLeftPanel));
        v.S().Press("F5");
        ASSERT_TRUE(v.S().WaitForText(" to:"));
        v.S().Press("Enter");
        std::string unpacked = v.Path("unpacked.txt");
        EXPECT_TRUE(v.S().WaitUntil(
            [&] {
                RunIn(v.Path("src"),
                    { "sh", "-c",
                        std::string(program) + " -dc n.txt" + suffix + " > " + unpacked });
                return Contents(unpacked) == "other text";
            },
            "the compressed file holds the other text"));
        v.S().Press("Tab");
        EXPECT_TRUE(v.Quit());
    }
}

// A RAR 5 archive written by rar itself: listed from its headers, and a
// subtree extracted with whichever RAR extractor is installed.
TEST_F(Archives, RarArchivesListAndExtract)
{
    VantorSession v;
    fs::create_directories(v.Path("src"));
    fs::copy_file(testkit::SourcePath("plugins/archive/testdata/corpus/rar5-subdirs.rar"),
        v.Path("src/r5.rar"));
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Enter(v, "r5.rar", { "/..", "/sub" }));
    ASSERT_TRUE(Enter(v, "/sub",
        { "/..", "/dir1", "/dir2", "/empty", "/with space",
            "/\xC3\xBC\xC8\xB5\xC4\xA9\xC3\xB6\xE1\xB8\x8B\xC3\xA8" }));
    if (!Installed("rar") && !Installed("unrar-free") && !Installed("unrar") && !Installed("7z")) {
        EXPECT_TRUE(v.Quit());
        GTEST_SKIP() << "no RAR extractor (rar, unrar-free, unrar, 7z) is installed";
    }
    ASSERT_TRUE(Seek(v, "/dir1"));
    ASSERT_TRUE(CopyOut(v, "F5", v.Path("dst/dir1/file1.txt")));
    EXPECT_TRUE(v.S().WaitUntil(
        [&] { return Contents(v.Path("dst/dir1/file1.txt")) == "file1\n"; }, "file1"));
    EXPECT_TRUE(v.Quit());
}

// Members named "../x" or "/tmp/..." are listed but never written there,
// and a link that leads out of the destination is not extracted.
TEST_F(Archives, NamesThatLeadOutOfTheDestinationAreRefused)
{
    if (!Installed("python3") || !Installed("unzip"))
        GTEST_SKIP() << "python3 or unzip is not installed";
    VantorSession v;
    std::string outside = v.Path("escaped.txt");
    fs::create_directories(v.Path("src"));
    std::string script = "import zipfile, stat\n"
                         "z = zipfile.ZipFile('evil.zip', 'w')\n"
                         "z.writestr('../escaped.txt', 'x')\n"
                         "z.writestr('"
        + outside
        + "', 'x')\n"
          "i = zipfile.ZipInfo('lnk')\n"
          "i.create_system = 3\n"
          "i.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
          "z.writestr(i, '/etc/passwd')\n"
          "z.writestr('ok.txt', 'fine')\n"
          "z.close()\n";
    ASSERT_TRUE(RunIn(v.Path("src"), { "python3", "-c", script }));
    ASSERT_TRUE(Open(v));
    v.S().Press("Home");
    ASSERT_TRUE(Seek(v, "evil.zip"));
    v.S().Press("Enter");
    ASSERT_TRUE(
        v.S().WaitUntil([&] { return Names(v).size() == 5; }, "five rows\n" + v.S().Describe()));
    ASSERT_TRUE(Seek(v, "../escaped.t"));
    v.S().Press("F5");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Press("Enter");
    EXPECT_TRUE(Message(v, "These members were not extracted"));
    ASSERT_TRUE(Seek(v, "lnk"));
    v.S().Press("F5");
    ASSERT_TRUE(v.S().WaitForText(" to:"));
    v.S().Press("Enter");
    EXPECT_TRUE(Message(v, "These links were not extracted"));
    ASSERT_TRUE(Seek(v, "ok.txt"));
    ASSERT_TRUE(CopyOut(v, "F5", v.Path("dst/ok.txt")));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(fs::symlink_status(v.Path("dst/lnk"))));
    EXPECT_FALSE(fs::exists(v.Path("escaped.txt")));
    EXPECT_TRUE(v.Quit());
}

// Without the archiver the message names it and its Debian package, and
// nothing is written.
TEST_F(Archives, AMissingArchiverIsNamed)
{
    if (!Installed("zip"))
        GTEST_SKIP() << "zip is not installed";
    VantorSession v;
    fs::create_directories(v.Path("nobin"));
    ASSERT_TRUE(CopyOutOfZipWith(v, v.Path("nobin")));
    ASSERT_TRUE(v.S().WaitForText("The program \"unzip\" is needed"));
    EXPECT_TRUE(Message(v, "Debian package \"unzip\""));
    EXPECT_TRUE(fs::is_empty(v.Path("dst")));
    EXPECT_TRUE(v.Quit());
}

// An archiver that ends well but writes nothing (one too old for the
// archive, say) is reported with the members it left out.
TEST_F(Archives, AMemberTheArchiverLeftOutIsNamed)
{
    if (!Installed("zip"))
        GTEST_SKIP() << "zip is not installed";
    VantorSession v;
    Write(v.Path("fakebin/unzip"), "#!/bin/sh\nexit 0\n");
    fs::permissions(v.Path("fakebin/unzip"), fs::perms::owner_all);
    ASSERT_TRUE(CopyOutOfZipWith(v, v.Path("fakebin")));
    EXPECT_TRUE(Message(v, "\"unzip\" ended without extracting these members:"));
    // The temporary directory beside the destination goes after the box.
    EXPECT_TRUE(v.S().WaitUntil(
        [&] { return fs::is_empty(v.Path("dst")); }, "nothing left in the destination"));
    EXPECT_TRUE(v.Quit());
}

// A cut archive lists what its headers before the cut hold, and says so.
TEST_F(Archives, ADamagedArchiveListsWhatItCan)
{
    VantorSession v;
    fs::create_directories(v.Path("src"));
    std::string bytes
        = Contents(testkit::SourcePath("plugins/archive/testdata/corpus/rar3-subdirs.rar"));
    Write(v.Path("src/cut.rar"), bytes.substr(0, 300));
    ASSERT_TRUE(Open(v));
    ASSERT_TRUE(Seek(v, "cut.rar"));
    v.S().Press("Enter");
    EXPECT_TRUE(Message(v, "This archive is damaged"));
    EXPECT_TRUE(WaitForNames(v, { "/..", "/sub" }));
    EXPECT_TRUE(Enter(v, "/sub",
        { "/..", "/dir1", "/dir2", "/with space",
            "/\xC3\xBC\xC8\xB5\xC4\xA9\xC3\xB6\xE1\xB8\x8B\xC3\xA8" }));
    EXPECT_TRUE(v.Quit());
}

} // namespace
} // namespace e2e
