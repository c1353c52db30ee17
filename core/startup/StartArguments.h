// The command line of vantor: switches, and the directories the panels
// open in.
#pragma once

#include <string>
#include <vector>

struct StartArguments {
    enum class Action { Run, Help, Error };
    Action action = Action::Run;
    bool quiet = false;
    // At most two, as given: one for the active panel, two for the left and
    // the right panel.
    std::vector<std::string> directories;
    // For an error: what is wrong, in one line.
    std::string problem;
};

// Reads argv[1] on. "-q" (or "/q") is quiet, "-h", "--help" and "-?" ask for
// the help, "--" ends the switches; any other word beginning with "-" is an
// error, every other word a directory.
StartArguments ReadStartArguments(int argc, char** argv);

// The help, a line a switch.
const char* StartHelp();

// The current directory as the shell names it: $PWD when it is absolute,
// has no "." or ".." step and leads to the current directory (so that a
// directory entered through a symbolic link keeps the link's path), else
// the kernel's name for it. Empty when neither can be told.
std::string LogicalCurrentDirectory();

// `given` made absolute from `cwd` the way the shell's cd does (".." takes
// away the step before it, not the link's target's parent), falling back on
// the kernel's reading when that names no directory. Empty with `problem`
// set when `given` is no directory that can be opened.
std::string StartDirectory(const std::string& given, const std::string& cwd, std::string& problem);
