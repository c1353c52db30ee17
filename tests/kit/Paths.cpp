#include "Paths.h"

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

} // namespace testkit
