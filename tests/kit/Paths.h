// Where the source tree and the build tree are.
//
// Only this library's own object knows the two places, so the objects of
// every test compile alike in every checkout (and a shared compiler cache
// serves them all). Tests name built helpers by their path inside the build
// tree (the build files define them so) and find them with BuildPath.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testkit {

// The build tree, which is also the program directory: launcher, core
// library, language files and Plugins/ side by side.
std::string BuildDir();
std::string SourceDir();
std::string BuildPath(std::string_view relative);
std::string SourcePath(std::string_view relative);

// Whether a file name is a language file's (Lang*.lng), as the program
// looks for them in its directory.
bool IsLanguageFileName(std::string_view name);
// The language files of the source tree (lang/Lang*.lng), full paths.
std::vector<std::string> SourceLanguageFiles();

} // namespace testkit
