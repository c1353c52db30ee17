/*
 * Joins the build and source roots, fixed for this object at build time, with a relative part and
 * "/". It lists the source tree's language files by the same name test the program uses.
 */
#include "Paths.h"

#include <filesystem>

namespace testkit {

std::string BuildDir() { return VANTOR_PROGRAM_DIR; }

std::string SourceDir() { return VANTOR_SOURCE_DIR; }

std::string BuildPath(std::string_view relative)
{
    return BuildDir() + "/" + std::string(relative);
}

std::string SourcePath(std::string_view relative)
{
    return SourceDir() + "/" + std::string(relative);
}

bool IsLanguageFileName(std::string_view name)
{
    // "Lang.lng" matches as well.
    return name.starts_with("Lang") && name.ends_with(".lng");
}

std::vector<std::string> SourceLanguageFiles()
{
    std::vector<std::string> files;
    // The order follows the directory and is unspecified; a missing lang directory throws
    // std::filesystem::filesystem_error.
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("lang"))) {
        if (IsLanguageFileName(entry.path().filename().string()))
            files.push_back(entry.path().string());
    }
    return files;
}

} // namespace testkit
