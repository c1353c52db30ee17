// What a header reader delivers for each member of an archive, and how a
// walk over the headers ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the bytes of a member's name are to be read.
enum class NameCoding {
    // UTF-8, or the bytes a Unix file system held: shown as they are.
    kBytes,
    // The DOS code page of the user's language (archives made on DOS and
    // Windows without a Unicode name).
    kDos,
};

struct ArchiveMember {
    // The path inside the archive with "/" between its parts (a "\" of a
    // DOS or Windows archive already turned into "/"), without a final "/".
    std::string name;
    // The name exactly as the archiver knows it, handed back to it.
    std::string storedName;
    NameCoding coding = NameCoding::kBytes;
    uint64_t size = 0;
    uint64_t packedSize = 0;
    int64_t modificationTime = 0; // seconds since 1970 UTC; 0 unknown
    bool directory = false;
    bool encrypted = false;
};

enum class WalkEnd {
    kComplete, // every header was read
    kDamaged, // the headers end early or stop making sense
    kEncrypted, // the rest of the headers needs a password
};

struct ArchiveListing {
    std::vector<ArchiveMember> members;
    WalkEnd end = WalkEnd::kComplete;
};

// Where the archive's headers start, and which variant of the format it is.
struct Recognition {
    uint64_t offset = 0;
    int variant = 0;
};
