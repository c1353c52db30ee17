// The program's settings file of a session (vantor.ini under the session's
// configuration home): written before a start, read after a run. Every
// end-to-end test that prepares or inspects the file goes through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace e2e {

std::filesystem::path SettingsPath(const std::string& configHome);

// Writes `text` as the whole file (its first line is normally
// "VantorConfig 1"), making its directory.
void WriteSettings(const std::string& configHome, std::string_view text);

// The whole file; empty when there is none.
std::string ReadSettings(const std::string& configHome);

} // namespace e2e
