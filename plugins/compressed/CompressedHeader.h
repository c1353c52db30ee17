// The headers of single compressed files: gzip and bzip2. Each holds one
// file, shown under a name derived from the compressed file's own name
// unless a gzip header names it.
#pragma once

#include "ByteSource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CompressedFormat {
    const char* title; // the panel title's prefix
    const char* program; // the compressor that unpacks and packs
    const char* package; // the Debian package that provides it
    const char* suffix; // what the program adds to a name it packs
    const char* tarExtensions[3]; // short names of "tar" files in this format, or null
};

extern const CompressedFormat kGzipFormat;
extern const CompressedFormat kBzip2Format;

struct CompressedMember {
    std::string storedName; // the name the gzip header holds, "" when none
    uint64_t size = 0; // of the unpacked data, modulo 2^32 for gzip
    bool sizeKnown = false;
    int64_t modificationTime = 0; // 0 unknown
};

bool IsGzip(ByteSource& source);
bool IsBzip2(ByteSource& source);
// The header of a gzip file; nothing when it is cut off before its fixed
// fields end.
std::optional<CompressedMember> ReadGzipHeader(ByteSource& source);

// The name the single member is shown under: a stored name reduced to its
// last part (it names no directory here), else the file's own name with
// the compressor's extension taken off ("notes.txt.gz" gives "notes.txt")
// or a short tar extension turned into "tar" ("data.tgz" gives
// "data.tar").
std::string MemberName(
    const CompressedFormat& format, std::string_view fileName, std::string_view storedName);
