// Names and numbers of a split: the name proposed for the pieces or the
// joined file, the name of each piece, and the piece size as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace filesplit {

// The entry's name without its last extension: cut at the last dot, when
// that dot comes after the last "/" and "\" (archive.tar.gz gives
// archive.tar, name.000 gives name, a name whose only dot starts it gives "").
std::string DefaultName(std::string_view name);

// Piece `number` of `base`: base.000, base.001, ... (four digits from 1000).
std::string PieceName(std::string_view base, uint32_t number);

// The number of pieces a file of `fileSize` bytes makes: the last one may
// be shorter.
uint64_t PieceCount(uint64_t fileSize, uint64_t pieceSize);

// The piece size as typed: decimal digits, blanks around them allowed.
// Nothing for an empty text, other characters, 0, or a number that does not
// fit in 64 bits.
std::optional<uint64_t> ParsePieceSize(std::string_view text);

// `name` as typed, relative to `directory` unless it starts with "/".
std::string PathIn(std::string_view directory, std::string_view name);

} // namespace filesplit
