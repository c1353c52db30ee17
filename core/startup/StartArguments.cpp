// The command line of vantor, and the start directories it names.
#include "startup/StartArguments.h"

#include "fsmodule/FsPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Limit on directory words: a third one stops reading with an error, and the two already read stay
// in the result.
constexpr size_t kMaxDirectories = 2;

// Only exact words match, so "-help" is caught later as an unknown option.
bool IsHelp(std::string_view word) { return word == "-h" || word == "--help" || word == "-?"; }

// Checked only while switches are still read, so after "--" a word such as "-q" becomes a
// directory name, and a directory literally named "/q" can only be given there.
bool IsQuiet(std::string_view word) { return word == "-q" || word == "/q"; }

// stat follows symbolic links, so a link and its target compare equal by device and inode; false
// when either path cannot be stat'ed.
bool SameFile(const char* first, const char* second)
{
    struct stat a { };
    struct stat b { };
    return stat(first, &a) == 0 && stat(second, &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// Also follows links: a link to a directory counts, a dangling link fails stat and gives false.
bool IsDirectory(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why `path` cannot be opened as a directory.
std::string NoDirectory(const std::string& given)
{
    struct stat info { };
    // A failing stat gives its own errno message, for a missing path or a dangling link. A path
    // that stat reaches was already rejected by IsDirectory, so ENOTDIR is reported.
    if (stat(given.c_str(), &info) != 0)
        return given + ": " + std::strerror(errno);
    return given + ": " + std::strerror(ENOTDIR);
}

} // namespace

StartArguments ReadStartArguments(int argc, char** argv)
{
    StartArguments result;
    bool switches = true;
    // argv[0] is the program name and is skipped. The branches are tried in order: quiet, help,
    // "--", unknown switch, too many directories, directory. So for "a --help -x" help returns
    // before "-x" is seen.
    for (int i = 1; i < argc; ++i) {
        std::string_view word = argv[i];
        if (switches && IsQuiet(word)) {
            result.quiet = true;
        } else if (switches && IsHelp(word)) {
            result.action = StartArguments::Action::Help;
            return result;
        } else if (switches && word == "--") {
            switches = false;
        } else if (switches && word.size() > 1 && word[0] == '-') {
            result.action = StartArguments::Action::Error;
            result.problem = "unknown option " + std::string(word);
            return result;
        } else if (result.directories.size() == kMaxDirectories) {
            result.action = StartArguments::Action::Error;
            result.problem = "at most two directories, one for each panel";
            return result;
        } else {
            result.directories.emplace_back(word);
        }
    }
    return result;
}

const char* StartHelp()
{
    return " ? Command line arguments:\n"
           "\tvantor [-q] [DIR [DIR2]]\n"
           "\t-q\t\tdo not print initialization messages\n"
           "\t-h, --help\tthis help\n"
           "\tDIR\t\topen the active panel in DIR (else in the current directory)\n"
           "\tDIR DIR2\topen the left panel in DIR and the right panel in DIR2\n";
}

std::string LogicalCurrentDirectory()
{
    char physical[PATH_MAX];
    if (getcwd(physical, sizeof physical) == nullptr)
        return {};
    const char* pwd = std::getenv("PWD");
    // $PWD is taken only if it is absolute, comes back unchanged from FsPath::Normal, and stat
    // finds it to be the same file as ".". Otherwise getcwd's link-free name is used.
    if (pwd != nullptr && pwd[0] == '/' && FsPath::Normal(pwd) == pwd && SameFile(".", pwd))
        return pwd;
    return physical;
}

std::string StartDirectory(const std::string& given, const std::string& cwd, std::string& problem)
{
    if (given.empty()) {
        problem = "an empty directory name";
        return {};
    }
    // The lexical route needs an absolute base. For example, "link/inner/.." from root gives
    // root/link, where realpath would give root/real.
    if (!cwd.empty() || given[0] == '/') {
        std::string logical = FsPath::Normal(FsPath::Join(cwd, given));
        if (IsDirectory(logical))
            return logical;
    }
    // realpath resolves relative to the process's own current directory and follows every link.
    char physical[PATH_MAX];
    if (realpath(given.c_str(), physical) != nullptr && IsDirectory(physical))
        return physical;
    problem = NoDirectory(given);
    return {};
}
