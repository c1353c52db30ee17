/*
 * Builds, writes and reads a session's settings file under the given configuration home; writing
 * first creates its directory, and binary mode keeps the text unchanged both ways.
 */
#include "ConfigFile.h"

#include <fstream>
#include <sstream>

namespace e2e {

std::filesystem::path SettingsPath(const std::string& configHome)
{
    return std::filesystem::path(configHome) / "vantor" / "vantor.ini";
}

void WriteSettings(const std::string& configHome, std::string_view text)
{
    std::filesystem::path path = SettingsPath(configHome);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadSettings(const std::string& configHome)
{
    std::ostringstream text;
    // A missing file inserts nothing and only sets failbit on text, so an empty string comes back.
    text << std::ifstream(SettingsPath(configHome), std::ios::binary).rdbuf();
    return text.str();
}

} // namespace e2e
