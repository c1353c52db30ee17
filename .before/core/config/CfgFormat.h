// Words of the configuration file format shared by its reader and writer.
#pragma once

#include <string_view>

namespace CfgFormat {
// The first line of every file; the number is the format version.
inline constexpr std::string_view kMagic = "VantorConfig";
inline constexpr int kVersion = 1;

inline constexpr std::string_view kDw = "dw";
inline constexpr std::string_view kQw = "qw";
inline constexpr std::string_view kSz = "sz";
inline constexpr std::string_view kBytes = "bin";
} // namespace CfgFormat
