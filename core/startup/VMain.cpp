// VMain: everything from the first line of output to the last.
//
// Until the desktop owns the screen, each start-up step reports itself as a
// plain line, flushed before the step runs, so a hang or crash shows where.
#include "startup/VMain.h"

#include "app/ConfigNotices.h"
#include "app/VPrompt.h"
#include "config/CfgCore.h"
#include "fsmodule/FsModule.h"
#include "platform/ConsoleCore.h"
#include "platform/KernelCore.h"
#include "platform/Terminal.h"
#include "platform/Text.h"
#include "res/ResCore.h"
#include "res/ResIds.h"
#include "startup/StartArguments.h"
#include "ui/UiHooks.h"
#include "vantor/Cfg.h"
#include "vantor/Console.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/Plugin.h"
#include "vantor/Res.h"
#include "vantor/Util.h"
#include "vantor/VDesktop.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* kVersion = "0_27b";
constexpr const char* kConfigName = "vantor.ini";
constexpr const char* kDefaultLanguage = "LangEnglish.lng";
constexpr int kPathSize = 512;

char g_programDir[kPathSize];
int g_quiet = 0;
CfgHandle g_mainCfg = nullptr;
bool g_desktopStarted = false;

// Lines name paths, which may hold any byte: none may act on the terminal.
void Print(FILE* stream, const std::string& line)
{
    std::string shown;
    Text::AppendVisible(shown, line, true);
    std::fputs(shown.c_str(), stream);
    std::fflush(stream);
}

// Prints a start-up line unless quiet; flushed so it stands before the step runs.
void Say(const char* format, const char* arg = nullptr)
{
    if (g_quiet)
        return;
    char line[2 * kPathSize];
    std::snprintf(line, sizeof line, format, arg);
    Print(stdout, line);
}

// Exit status of a command line that cannot be followed, as shells and
// other tools use it.
constexpr int kUsageError = 2;

void PrintHelp(FILE* stream)
{
    std::fputs(StartHelp(), stream);
    std::fflush(stream);
}

void ReportUsageError(const std::string& problem)
{
    std::fprintf(stderr, " ! %s\n", problem.c_str());
    PrintHelp(stderr);
}

// The directories the panels start in, made absolute: the one given for the
// active panel (the current directory when none is), or one for each side.
// False, with `problem` set, when one of them is no directory.
bool ResolveStartDirectories(
    const StartArguments& arguments, std::vector<std::string>& dirs, std::string& problem)
{
    std::string cwd = LogicalCurrentDirectory();
    if (arguments.directories.empty()) {
        if (!cwd.empty())
            dirs.push_back(cwd);
        return true;
    }
    for (const std::string& given : arguments.directories) {
        dirs.push_back(StartDirectory(given, cwd, problem));
        if (dirs.back().empty())
            return false;
    }
    return true;
}

// The launcher's directory, made absolute; the current directory is kept.
void FindProgramDir(const char* launcher)
{
    char cwd[kPathSize] = "";
    FsGetCwd(cwd, sizeof cwd);
    std::snprintf(g_programDir, sizeof g_programDir, "%s", launcher ? launcher : "");
    char* slash = std::strrchr(g_programDir, '/');
    if (slash == g_programDir)
        slash[1] = '\0';
    else if (slash != nullptr)
        *slash = '\0';
    if (slash == nullptr || FsSetCwd(g_programDir) != 0) {
        std::snprintf(g_programDir, sizeof g_programDir, "%s", cwd);
        return;
    }
    if (FsGetCwd(g_programDir, sizeof g_programDir) != 0)
        std::snprintf(g_programDir, sizeof g_programDir, "%s", cwd);
    FsSetCwd(cwd);
}

// Program directory, a slash, then `name` into a 512-byte buffer.
void ProgramPath(char* out, const char* name)
{
    std::snprintf(out, kPathSize, "%s", g_programDir);
    AddEndSlash(out);
    size_t used = std::strlen(out);
    std::snprintf(out + used, kPathSize - used, "%s", name);
}

// A crash gives the terminal back before its report prints; beeps ring the
// terminal's bell. A file that would grow past the user's size limit
// (ulimit -f) fails to be written and is reported, instead of the signal
// ending the program in the middle of a copy; children get the signal's
// default back when they start.
void InstallPlatformHooks()
{
    KeSetCrashHook(ConEmergencyRestore);
    KeSetBellHook(ConBell);
    KeSetExceptionFilter();
    std::signal(SIGXFSZ, SIG_IGN);
}

// Notices that no message box showed: the desktop never came up, or they
// came from the last save, after it was gone.
void ReportConfigNotices()
{
    while (const char* notice = CfgTakeNotice())
        Print(stderr, std::string(" ! ") + notice + "\n");
}

void OpenConfiguration()
{
    char path[kPathSize];
    ProgramPath(path, kConfigName);
    Say(" * Initializing configuration subsystem: ");
    int failed = CfgInit(path);
    Say("%s\n", failed ? "failed" : "ok");
    g_mainCfg = CfgOpen("Main");
    if (g_mainCfg == nullptr)
        Say("Failed to access configuration - defaults will be used.\n");
}

// The language file's path: the stored "Language" value, or the default,
// which is then stored so that later runs find it.
void LanguagePath(char* path)
{
    ProgramPath(path, "");
    size_t used = std::strlen(path);
    if (CfgQuerySz(g_mainCfg, "Language", path + used, kPathSize - used) == 0 && path[used] != '\0')
        return;
    Say(" - Language settings not found. Setting to 'English'\n");
    ProgramPath(path, kDefaultLanguage);
    CfgSetSz(g_mainCfg, "Language", kDefaultLanguage);
}

// Loads the language file at `path` and its name (string 1); both must
// exist. On failure `problem` says why, naming the file.
ResModule TryLanguage(const char* path, char** name, std::string& problem)
{
    ResModule module = ResLoadLanguage(path);
    if (module == 0) {
        problem = ResLoadError();
        return 0;
    }
    *name = ResLoadString(module, kStrLanguageName);
    if (*name == nullptr) {
        problem = std::string(path) + ": the file has no string 1 (the language's name)";
        ResFreeLanguage(module);
        return 0;
    }
    return module;
}

void ReportLanguageProblem(const std::string& problem)
{
    if (!g_quiet && !problem.empty())
        Print(stderr, " ! " + problem + "\n");
}

bool AttachLanguage()
{
    char path[kPathSize];
    LanguagePath(path);
    Say(" * Loading language module %s: ", path);
    char* name = nullptr;
    std::string problem;
    ResModule module = TryLanguage(path, &name, problem);
    if (module == 0) {
        Say("failed\n");
        ReportLanguageProblem(problem);
        Say(" * Trying to load default language: ");
        ProgramPath(path, kDefaultLanguage);
        module = TryLanguage(path, &name, problem);
    }
    if (module == 0) {
        Say("failed\n");
        ReportLanguageProblem(problem);
        Say(" ! Can't because. Exiting...\n");
        return false;
    }
    ResSetLanguage(module);
    Say("language '%s' attached\n", name);
    ResFreeString(name);
    return true;
}

// The desktop's start function: the plug-ins' lines appear on the plain
// terminal, then the controller loads the settings and builds the windows.
int MainInit()
{
    g_desktopStarted = true;
    VDesktop::SetTitle(nullptr);
    VDesktop::Suspend();
    Say("ok\n");
    char plugins[kPathSize];
    ProgramPath(plugins, "Plugins");
    PluginsLoad(plugins, g_quiet);
    Say(" * Welcome to Vantor!\n");
    std::printf("\n");
    std::fflush(stdout);
    VDesktop::Resume();
    VPrompt::Instance().SetProgramDir(g_programDir);
    VPrompt::Instance().Create();
    // Told where the screen cannot cover it.
    ShowConfigNotices();
    return 0;
}

// The desktop's stop function, after the user confirmed the exit: the
// controller stores the settings, takes its windows down and unloads the
// modules.
int MainDone() { return ThePrompt != nullptr ? ThePrompt->Destroy() : 0; }

// False when the desktop could not take the terminal at all.
bool RunDesktop()
{
    Say(" * Creating desktop: ");
    UiInstallHooks();
    FsModuleRegister();
    FsModuleInstallHooks();
    if (VDesktop::Create(MainInit, MainDone) == 0 || g_desktopStarted)
        return true;
    Say("failed\n");
    std::fprintf(
        stderr, " ! Vantor needs a terminal: its standard input and output must be one.\n");
    return false;
}

void CloseConfiguration()
{
    CfgClose(g_mainCfg);
    g_mainCfg = nullptr;
    CfgShutdown();
    ReportConfigNotices();
}

} // namespace

const char* MainProgramDir() { return g_programDir; }

int MainQuiet() { return g_quiet; }

int VMain(int argc, char** argv)
{
    std::printf(" * Starting Vantor, v%s\n", kVersion);
    std::fflush(stdout);
    StartArguments arguments = ReadStartArguments(argc, argv);
    if (arguments.action == StartArguments::Action::Help) {
        PrintHelp(stdout);
        return 0;
    }
    std::vector<std::string> startDirs;
    if (arguments.action == StartArguments::Action::Error
        || !ResolveStartDirectories(arguments, startDirs, arguments.problem)) {
        ReportUsageError(arguments.problem);
        return kUsageError;
    }
    g_quiet = arguments.quiet ? 1 : 0;
    InstallPlatformHooks();
    VSrand(static_cast<unsigned>(std::time(nullptr)));
    FindProgramDir(argc > 0 ? argv[0] : nullptr);
    OpenConfiguration();
    if (!AttachLanguage()) {
        CloseConfiguration();
        return 1;
    }
    VPrompt::Instance().SetStartDirectories(std::move(startDirs));
    bool ran = RunDesktop();
    VPrompt::Instance().ReleasePanels();
    // A desktop closed without its stop function still unloads the modules.
    PluginsFree();
    ResFreeLanguage(ResGetLanguage());
    ResSetLanguage(0);
    CloseConfiguration();
    std::printf(" * Thank you for using Vantor\n");
    std::fflush(stdout);
    // Closed on SIGHUP or SIGTERM: once all is stored, end by that signal,
    // as whoever sent it expects.
    if (int signal = Terminal::CloseSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return ran ? 0 : 1;
}
