// The built program, and copies of it that another user can run.
//
// The build tree has the program directory's shape: the launcher, the core
// library, the language files and Plugins/ side by side. A clone may sit in
// a directory only its owner can enter (as `mktemp -d` makes them, and many
// home directories are), so a test that runs the program as another user
// runs a copy placed where that user can reach it.
#pragma once

#include <string>

namespace testkit {

enum class ProgramParts {
    Whole, // launcher, core library, language files, Plugins/
    WithoutLanguages, // launcher and core library only
};

// Copies the program directory into `dir` (made, mode 0755, files readable
// by everyone) and returns the copy's real path; empty when a copy failed.
std::string CopyProgram(const std::string& dir, ProgramParts parts = ProgramParts::Whole);

// Copies a file or a tree to `to`, every part readable by everyone (and
// runnable where the original is); false when the copy failed.
bool CopyOpenUp(const std::string& from, const std::string& to);

} // namespace testkit
