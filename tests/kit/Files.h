// Whole files read and written in one call, for tests.
#pragma once

#include <string>

namespace testkit {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Replaces the file's contents; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace testkit
