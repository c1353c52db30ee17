// Whole files read and written in one call, for tests.
#pragma once

#include <cstddef>
#include <string>

namespace testkit {

// The file's bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Replaces the file's contents; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// `size` bytes that differ from place to place (the same ones every time),
// so that a block copied out of order or shifted shows.
std::string VaryingBytes(size_t size);

} // namespace testkit
