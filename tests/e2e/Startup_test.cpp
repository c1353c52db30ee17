// Start-up and shutdown of vantor: its lines, switches, program directory,
// language file and configuration, as a user sees them in a terminal.
#include "ConfigFile.h"
#include "TermSession.h"
#include "kit/ProgramCopy.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Every run prints this first, help and error runs included; the help test compares the whole
// output to it exactly, so it must match the program's text byte for byte.
const std::string kBanner = " * Starting Vantor, v0_27b\n";
// Printed alone after the banner for a help switch, and after the error line for a wrong argument;
// the tabs and line order count because the help test compares with equality.
const std::string kHelp = " ? Command line arguments:\n"
                          "\tvantor [-q] [DIR [DIR2]]\n"
                          "\t-q\t\tdo not print initialization messages\n"
                          "\t-h, --help\tthis help\n"
                          "\tDIR\t\topen the active panel in DIR (else in the current directory)\n"
                          "\tDIR DIR2\topen the left panel in DIR and the right panel in DIR2\n";
const std::string kConfigOk = " * Initializing configuration subsystem: ok\n";
const std::string kConfigFailed = " * Initializing configuration subsystem: failed\n";
// Printed only while the configuration holds no language yet; the first-run test expects it once,
// then checks that the second run leaves it out.
const std::string kLanguageNotSet = " - Language settings not found. Setting to 'English'\n";
const std::string kDefaultFailed = " * Trying to load default language: failed\n";
// The closing line of every fatal exit; ReportsProblemWith skips it so that it never passes for
// the line that names the faulty file.
const std::string kGivingUp = " ! Can't because. Exiting...\n";
const std::string kFarewell = " * Thank you for using Vantor\n";
const std::string kLanguageFile = "LangEnglish.lng";

// Resolved through fs::canonical, so symbolic links and relative parts are gone; loading lines
// built from it are compared as exact text against what the program prints.
std::string BuildDir() { return fs::canonical(testkit::BuildDir()).string(); }

// For example, directory "/p", the language file and "failed" give " * Loading language module
// /p/LangEnglish.lng: failed\n".
std::string LoadingLine(
    const std::string& programDir, const std::string& file, const std::string& result)
{
    return " * Loading language module " + programDir + "/" + file + ": " + result + "\n";
}

std::string Attached(const std::string& programDir)
{
    return LoadingLine(programDir, kLanguageFile, "language 'English' attached");
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, std::string_view text)
{
    // Truncates an existing file and creates no directories; the temporary stream is flushed and
    // closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// Runs the program to its end: once its screen is up (the command line
// above the key bar), F10 and Yes end it. Without a program, the session's
// own launcher runs. A `notice` the screen must show first in a box is read
// and closed with Enter.
::testing::AssertionResult RunToEnd(TermSession& s, std::vector<std::string> args = {},
    const std::string& program = "", const std::string& notice = "")
{
    ::testing::AssertionResult result
        = program.empty() ? s.Start(std::move(args)) : s.StartProgram(program, std::move(args));
    if (!result)
        return result;
    // The screen counts as up once the alternate screen is on and the row above the key bar shows
    // the prompt's '>'; on 25 rows that is row 23.
    auto screenUp
        = [&s] { return s.AltScreen() && s.Row(s.Rows() - 2).find('>') != std::string::npos; };
    // Help, argument errors and a missing terminal end the program without any screen, so its exit
    // is waited for as well.
    result = s.WaitUntil([&] { return !s.Running() || screenUp(); }, "the end or the screen");
    // A program that already ended gets no keys; its exit is collected. A failed wait is returned
    // as it is.
    if (!result || !s.Running())
        return result ? s.WaitForExit() : result;
    // A box over the screen takes the keys, so it must be closed with Enter and seen gone before
    // F10 can reach the quit question.
    if (!notice.empty()) {
        if (result = s.WaitForText(notice); !result)
            return result;
        s.Press("Enter");
        result = s.WaitUntil(
            [&] { return s.ScreenText().find(notice) == std::string::npos; }, "the box closed");
        if (!result)
            return result;
    }
    s.Press("F10");
    if (result = s.WaitForText("Do you want to quit"); !result)
        return result;
    // Enter takes the question's default answer, which has to be Yes for the program to end here.
    s.Press("Enter");
    return s.WaitForExit();
}

// The end of the escape sequence at `start`: a control sequence runs to its
// final byte, an operating system command to BEL or ESC \, anything else
// is ESC and one character.
size_t EscapeEnd(const std::string& raw, size_t start)
{
    // The byte after ESC picks the kind; an ESC at the very end of the output gets '\0' and is
    // treated as a two-byte escape.
    char kind = start + 1 < raw.size() ? raw[start + 1] : '\0';
    size_t i = start + 2;
    if (kind == '[') {
        // Parameter and intermediate bytes are skipped up to a final byte in 0x40 to 0x7E;
        // "\x1b[?1049h" at 0 stops at the 'h' at 7 and returns 8.
        while (i < raw.size() && (raw[i] < 0x40 || raw[i] > 0x7E))
            ++i;
        // A sequence cut off at the end of the output ends at the output's end.
        return std::min(i + 1, raw.size());
    }
    if (kind == ']') {
        // An operating system command ends at BEL or at ESC \, whichever comes first.
        while (i < raw.size() && raw[i] != '\a' && raw.compare(i, 2, "\x1b\\") != 0)
            ++i;
        // If no end was found, raw[i] reads the string's terminating '\0' and the result is
        // clamped to the size; "\x1b]0;t\a" stops at 5 and returns 6.
        return std::min(i + (raw[i] == '\a' ? 1 : 2), raw.size());
    }
    // Any other escape is two bytes, such as "\x1b=" returning start + 2.
    return std::min(i, raw.size());
}

// What the program printed on the terminal's main screen: the output
// without what it drew on the alternate screen and without escape sequences.
std::string LineOutput(const std::string& raw)
{
    const std::string enter = "\x1b[?1049h";
    const std::string leave = "\x1b[?1049l";
    std::string text;
    for (size_t i = 0; i < raw.size();) {
        // Everything from entering the alternate screen to leaving it is dropped; if it is never
        // left, the rest of the output is dropped.
        if (raw.compare(i, enter.size(), enter) == 0) {
            size_t end = raw.find(leave, i);
            i = end == std::string::npos ? raw.size() : end + leave.size();
        } else if (raw[i] == '\x1b') {
            i = EscapeEnd(raw, i);
        } else {
            // Carriage returns are dropped so that the terminal's "\r\n" line ends compare equal
            // to "\n".
            if (raw[i] != '\r')
                text += raw[i];
            ++i;
        }
    }
    return text;
}

// `text` holds every part, each after the one before.
::testing::AssertionResult ContainsInOrder(
    const std::string& text, const std::vector<std::string>& parts)
{
    size_t at = 0;
    for (const std::string& part : parts) {
        size_t found = text.find(part, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "missing " << ::testing::PrintToString(part)
                                                 << " after position " << at << " of\n"
                                                 << text;
        // The search goes on past the whole match, so parts never overlap: {"ab", "b"} fails in
        // "ab", as the search for "b" starts at 2.
        at = found + part.size();
    }
    return ::testing::AssertionSuccess();
}

// A line of its own, " ! ...", that mentions `name`: how errors are reported.
bool ReportsProblemWith(const std::string& output, const std::string& name)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // Only lines starting " ! " count, so the name must appear in an error line of its own and
        // not merely somewhere in the output.
        if (line.starts_with(" ! ") && line != " ! Can't because. Exiting..."
            && line.find(name) != std::string::npos)
            return true;
    }
    return false;
}

// The store's format is its own; what counts is section Main holding the
// Language value.
::testing::AssertionResult StoresEnglish(const std::string& configHome)
{
    std::string text = ReadSettings(configHome);
    // Lines are read from section Main onward; any line naming both Language and the file passes,
    // whatever the separator.
    size_t section = text.find("[Main]");
    if (section == std::string::npos)
        return ::testing::AssertionFailure() << "no section Main in\n" << text;
    std::istringstream lines(text.substr(section));
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Language") != std::string::npos
            && line.find(kLanguageFile) != std::string::npos)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no Language = " << kLanguageFile << " in\n" << text;
}

TEST(StartupTest, HelpSwitchesPrintTheHelpAndStartNothing)
{
    // Help wins even after -q or a directory that does not exist, and even before the
    // configuration is read.
    const std::vector<std::vector<std::string>> cases = {
        { "-?" },
        { "-h" },
        { "--help" },
        { "-q", "-?" },
        { "somewhere", "--help" },
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        TermSession s;
        ASSERT_TRUE(RunToEnd(s, args));
        EXPECT_EQ(s.OutputText(), kBanner + kHelp);
        EXPECT_EQ(s.ExitCode(), 0);
        EXPECT_TRUE(fs::is_empty(s.ConfigDir())) << "the help comes before the configuration";
    }
}

TEST(StartupTest, UnknownSwitchesAndMissingDirectoriesEndWithTheHelpAndCode2)
{
    struct Case {
        std::vector<std::string> args;
        std::string named; // what the error line names
    };
    // Each case pairs arguments with the text the error line must show: a repeated letter, a slash
    // switch, a plain file, three directories ("two") and an empty argument are all refused.
    const Case cases[] = {
        { { "-Q" }, "-Q" },
        { { "-qq" }, "-qq" },
        { { "--version" }, "--version" },
        { { "-q", "missing" }, "missing" },
        { { "/Q" }, "/Q" },
        { { "notes.txt" }, "notes.txt" },
        { { "a", "b", "c" }, "two" },
        { { "" }, "empty" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        TermSession s;
        fs::path work = s.Path("work");
        for (const char* dir : { "a", "b", "c" })
            fs::create_directories(work / dir);
        WriteFile(work / "notes.txt", "not a directory");
        s.SetCwd(work);
        ASSERT_TRUE(RunToEnd(s, c.args));
        std::string output = s.OutputText();
        // The banner, then an error line naming the argument, then the help; the configuration
        // directory stays empty.
        EXPECT_TRUE(ContainsInOrder(output, { kBanner, " ! ", c.named, "\n", kHelp })) << output;
        EXPECT_EQ(s.ExitCode(), 2);
        EXPECT_TRUE(fs::is_empty(s.ConfigDir())) << "nothing starts";
    }
}

// A repeated -q and the slash form are both accepted, while -qq is refused in the test above.
TEST(StartupTest, QuietStartPrintsOnlyTheBannerAndTheFarewell)
{
    // The only line between is the empty one after the plug-ins.
    for (const std::vector<std::string>& args :
        std::vector<std::vector<std::string>> { { "-q", "-q" }, { "/q" } }) {
        SCOPED_TRACE(::testing::PrintToString(args));
        TermSession s;
        ASSERT_TRUE(RunToEnd(s, args));
        // LineOutput strips the drawn screen, leaving only what went to the main screen.
        EXPECT_EQ(LineOutput(s.Output()), kBanner + "\n" + kFarewell);
        EXPECT_EQ(s.ExitCode(), 0);
    }
}

TEST(StartupTest, FirstRunSetsEnglishAndLaterRunsFindIt)
{
    TermSession first;
    ASSERT_TRUE(RunToEnd(first));
    EXPECT_TRUE(ContainsInOrder(first.OutputText(),
        { kBanner, kConfigOk, kLanguageNotSet, Attached(BuildDir()), kFarewell }));
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_TRUE(first.TerminalRestored());
    ASSERT_TRUE(StoresEnglish(first.ConfigDir()));

    TermSession second;
    // The second run reads the configuration the first one wrote, so it must find English there
    // and never print the not-set line.
    second.SetEnv("XDG_CONFIG_HOME", first.ConfigDir());
    ASSERT_TRUE(RunToEnd(second));
    EXPECT_TRUE(ContainsInOrder(
        second.OutputText(), { kBanner, kConfigOk, Attached(BuildDir()), kFarewell }));
    EXPECT_EQ(second.OutputText().find(kLanguageNotSet), std::string::npos) << second.OutputText();
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(StoresEnglish(first.ConfigDir()));
}

TEST(StartupTest, LauncherReachedThroughALinkFindsItsLanguage)
{
    enum class Via { Symlink, Path };
    for (Via via : { Via::Symlink, Via::Path }) {
        SCOPED_TRACE(via == Via::Symlink ? "through a symbolic link" : "through PATH");
        TermSession s;
        // The program runs from its own copy reached through bin/vantor, and the loading line must
        // name the copy's directory rather than bin.
        std::string programDir = testkit::CopyProgram(s.Path("program"));
        fs::create_directory(s.Path("bin"));
        fs::create_symlink(programDir + "/vantor", s.Path("bin/vantor"));
        std::string program = s.Path("bin/vantor");
        if (via == Via::Path) {
            s.SetEnv("PATH", s.Path("bin") + ":/usr/bin:/bin");
            program = "vantor";
        }
        ASSERT_TRUE(RunToEnd(s, {}, program));
        EXPECT_TRUE(ContainsInOrder(s.OutputText(), { kBanner, Attached(programDir), kFarewell }));
        EXPECT_EQ(s.ExitCode(), 0);
    }
}

TEST(StartupTest, WithoutAUsableLanguageFileItEndsWithCode1)
{
    struct Case {
        const char* what;
        // Each case gets the language file's path in a copy made without languages; "missing"
        // leaves it absent.
        std::function<void(const std::string& file)> damage;
    };
    const Case cases[] = {
        { "missing", [](const std::string&) {} },
        { "not a language file",
            [](const std::string& file) { WriteFile(file, "<html>\n\x01\x02{{{\n"); } },
        { "empty", [](const std::string& file) { WriteFile(file, ""); } },
        { "a directory", [](const std::string& file) { fs::create_directory(file); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TermSession s;
        std::string programDir
            = testkit::CopyProgram(s.Path("program"), testkit::ProgramParts::WithoutLanguages);
        c.damage(programDir + "/" + kLanguageFile);
        ASSERT_TRUE(RunToEnd(s, {}, programDir + "/vantor"));
        std::string output = s.OutputText();
        // Every damage must end the same way: the module fails, the default fails, the program
        // gives up with code 1 and never says farewell.
        EXPECT_TRUE(ContainsInOrder(output,
            { kBanner, kConfigOk, LoadingLine(programDir, kLanguageFile, "failed"), kDefaultFailed,
                kGivingUp }));
        EXPECT_TRUE(ReportsProblemWith(output, kLanguageFile)) << output;
        EXPECT_EQ(output.find(kFarewell), std::string::npos) << output;
        EXPECT_EQ(s.ExitCode(), 1);
    }
}

// A dialog as large as 32000 x 32000 cells would take gigabytes once shown
// (F7's, here): the file is refused at its line, as any other fault is.
TEST(StartupTest, ALanguageFileAskingForMoreThanAScreenIsRefused)
{
    TermSession s;
    std::string programDir
        = testkit::CopyProgram(s.Path("program"), testkit::ProgramParts::WithoutLanguages);
    std::string text = ReadFile(BuildDir() + "/" + kLanguageFile);
    const std::string makeDirectory = "dialog 103  -1 -1 60 7";
    size_t at = text.find(makeDirectory);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, makeDirectory.size(), "dialog 103  -1 -1 32000 32000");
    // The line of the changed dialog is one more than the newlines before it; at on the third line
    // has two before it, giving ":3:".
    long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    WriteFile(programDir + "/" + kLanguageFile, text);
    ASSERT_TRUE(RunToEnd(s, {}, programDir + "/vantor"));
    std::string output = s.OutputText();
    EXPECT_TRUE(ReportsProblemWith(
        output, kLanguageFile + ":" + std::to_string(line) + ": width 32000 is out of range"))
        << output;
    EXPECT_EQ(s.ExitCode(), 1);
}

TEST(StartupTest, StoredLanguageThatIsGoneFallsBackToEnglish)
{
    TermSession first;
    std::string programDir = testkit::CopyProgram(first.Path("program"));
    // The first run stores English in the configuration; the stored name is then swapped for a
    // file that does not exist.
    ASSERT_TRUE(RunToEnd(first, {}, programDir + "/vantor"));
    std::string config = ReadSettings(first.ConfigDir());
    size_t at = config.find(kLanguageFile);
    ASSERT_NE(at, std::string::npos) << config;
    // A name of the same length, so that the store's own framing still holds.
    WriteSettings(first.ConfigDir(), config.replace(at, kLanguageFile.size(), "LangMissing.lng"));

    TermSession second;
    second.SetEnv("XDG_CONFIG_HOME", first.ConfigDir());
    ASSERT_TRUE(RunToEnd(second, {}, programDir + "/vantor"));
    // The stored language fails to load, the default English then loads, and the run ends normally
    // with code 0.
    EXPECT_TRUE(ContainsInOrder(second.OutputText(),
        { kBanner, kConfigOk, LoadingLine(programDir, "LangMissing.lng", "failed"),
            " * Trying to load default language: language 'English' attached\n", kFarewell }));
    EXPECT_EQ(second.ExitCode(), 0);
}

TEST(StartupTest, UnwritableConfigurationRunsOnDefaults)
{
    if (!TermSession::CanRunAsNobody())
        GTEST_SKIP() << "only root can run a program as another user";
    // Run as user nobody, the directory made here with mode 0755 cannot be written, so the
    // configuration cannot be stored.
    TermSession s({ .user = User::Nobody });
    std::string programDir = s.ProgramDir();
    std::string locked = s.Path("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    s.SetEnv("XDG_CONFIG_HOME", locked);
    // A box saying the configuration cannot be used is shown first; the run goes on with defaults
    // and leaves the directory empty.
    ASSERT_TRUE(RunToEnd(s, {}, "", "cannot be used"));
    EXPECT_TRUE(ContainsInOrder(
        s.OutputText(), { kBanner, kConfigFailed, Attached(programDir), kFarewell }));
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_TRUE(fs::is_empty(locked));
}

TEST(StartupTest, DamagedConfigurationIsReportedAndKeptAside)
{
    TermSession s;
    // The length is given because the text starts with a NUL byte, where a plain C string would
    // end; the 18 bytes count up to 0xfe.
    const std::string damaged("\x00\x01garbage [[[ =\n\xff\xfe", 18);
    WriteSettings(s.ConfigDir(), damaged);
    // Told in a box over the screen, which would cover a line.
    ASSERT_TRUE(RunToEnd(s, {}, "", "vantor.ini\" is damaged"));
    std::string output = s.OutputText();
    EXPECT_TRUE(ContainsInOrder(output, { kBanner, Attached(BuildDir()), kFarewell }));
    EXPECT_EQ(s.ExitCode(), 0);
    bool keptAside = false;
    fs::path file = SettingsPath(s.ConfigDir());
    // Any other file in the settings directory holding exactly the damaged bytes counts as the
    // copy kept aside.
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
        keptAside |= entry.path() != file && ReadFile(entry.path()) == damaged;
    EXPECT_TRUE(keptAside) << "the damaged file is kept under another name";
}

TEST(StartupTest, WithoutATerminalItSaysSoAndEndsWithCode1)
{
    TermSession s;
    // Standard input comes from /dev/null through the shell, so the program has no terminal there;
    // it reports that creating its desktop failed, says farewell and ends with code 1.
    ASSERT_TRUE(s.StartProgram("/bin/sh", { "-c", TermSession::VantorPath() + " </dev/null" }));
    ASSERT_TRUE(s.WaitForExit());
    std::string output = s.OutputText();
    EXPECT_TRUE(ContainsInOrder(output, { kBanner, " * Creating desktop: failed\n", kFarewell }));
    EXPECT_NE(output.find("needs a terminal"), std::string::npos) << output;
    EXPECT_EQ(s.ExitCode(), 1);
    EXPECT_TRUE(s.TerminalRestored());
}

} // namespace
} // namespace e2e
