/*
 * String and number helpers for the splitter: the proposed name, numbered piece names, the piece
 * count, parsing the typed piece size, and resolving a typed name against a directory.
 */
#include "PieceNames.h"

#include <cstdio>

namespace filesplit {

std::string DefaultName(std::string_view name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(name);
    size_t separator = name.find_last_of("/\\");
    // A separator after the dot means the dot belongs to a directory name, as in "dir.d\file", so
    // nothing is cut.
    if (separator != std::string_view::npos && separator > dot)
        return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string PieceName(std::string_view base, uint32_t number)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%03u", number);
    return std::string(base) + suffix;
}

uint64_t PieceCount(uint64_t fileSize, uint64_t pieceSize)
{
    // The count rounds up: 10 bytes in pieces of 3 give 3 + 1 = 4. A piece size of 0 gives 0
    // pieces instead of dividing by zero.
    return pieceSize == 0 ? 0 : fileSize / pieceSize + (fileSize % pieceSize != 0);
}

std::optional<uint64_t> ParsePieceSize(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text.substr(first, last - first + 1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // The check comes before the multiply, so value * 10 + digit can never wrap.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // "000" parses to 0 here and is refused.
    if (value == 0)
        return std::nullopt;
    return value;
}

std::string PathIn(std::string_view directory, std::string_view name)
{
    if (name.starts_with('/') || directory.empty())
        return std::string(name);
    std::string path(directory);
    if (path.back() != '/')
        path += '/';
    return path + std::string(name);
}

} // namespace filesplit
