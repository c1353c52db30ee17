// The walks over the headers of RAR 1.3-1.4 (the old format) and of RAR
// 1.5 to 4 (the block format).
#include "ByteCursor.h"
#include "Crc32.h"
#include "DosTime.h"
#include "RarFormat.h"
#include "RarUnicodeName.h"

#include <vector>

namespace {

// Block types of the block format.
constexpr uint8_t kMainBlock = 0x73;
constexpr uint8_t kFileBlock = 0x74;
constexpr uint8_t kEndBlock = 0x7B;

// Main header flag: every further header is encrypted.
constexpr uint16_t kMainEncryptedHeaders = 0x0080;

// File header flags.
constexpr uint16_t kFileContinued = 0x0001; // started in the previous volume
constexpr uint16_t kFileEncrypted = 0x0004;
constexpr uint16_t kFileDictionaryMask = 0x00E0; // all three bits: a directory
constexpr uint16_t kFileLarge = 0x0100; // 64-bit sizes
constexpr uint16_t kFileUnicode = 0x0200;
constexpr uint16_t kFileSalt = 0x0400;
constexpr uint16_t kFileExtendedTime = 0x1000;
constexpr uint16_t kLongBlock = 0x8000; // a 32-bit data size follows the header

constexpr int kHostUnix = 3;
constexpr uint32_t kDosDirectory = 0x10;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixDirectory = 0040000;

bool ReadBlock(ByteSource& source, uint64_t at, size_t size, std::vector<uint8_t>& block)
{
    block.resize(size);
    return source.ReadExact(at, block.data(), size);
}

// The end of a walk: complete when it stopped exactly at the file's end.
WalkEnd EndAt(ByteSource& source, uint64_t position)
{
    return position == source.Size() ? WalkEnd::kComplete : WalkEnd::kDamaged;
}

bool IsRar15Directory(uint16_t flags, int host, uint32_t attributes)
{
    if ((flags & kFileDictionaryMask) == kFileDictionaryMask)
        return true;
    if (host == kHostUnix)
        return (attributes & kUnixTypeMask) == kUnixDirectory;
    return (attributes & kDosDirectory) != 0;
}

// RAR keeps "\" between names whatever system made the archive, and its
// programs on Linux take and show them with "/".
void SetName(ArchiveMember& member, const std::string& stored, NameCoding coding)
{
    member.storedName = DosPathToSlashes(stored);
    member.coding = coding;
    member.name = member.storedName;
    while (!member.name.empty() && member.name.back() == '/')
        member.name.pop_back();
}

// A header is checked against the low half of its CRC-32, so that a walk
// that went astray stops instead of listing garbage. RAR 1.5 left a file
// comment in the header out of the sum: the sum then ends with the name.
bool HeaderCrcMatches(const std::vector<uint8_t>& block, size_t nameEnd)
{
    uint16_t stored = Le16(block.data());
    return (Crc32(block.data() + 2, block.size() - 2) & 0xFFFF) == stored
        || (Crc32(block.data() + 2, nameEnd - 2) & 0xFFFF) == stored;
}

// The extended times after the name: only the modification time is read,
// whose whole seconds may be one more than the DOS time's even ones.
int64_t ExtendedModificationTime(ByteCursor& cursor, int64_t dosTime)
{
    uint16_t flags = cursor.U16();
    unsigned modification = flags >> 12;
    return cursor.Ok() && (modification & 0x8) && (modification & 0x4) ? dosTime + 1 : dosTime;
}

// One file header of the block format, `block` holding the whole header.
// False when it does not hold together.
bool ParseRar15File(const std::vector<uint8_t>& block, ArchiveMember& member, uint64_t& dataSize)
{
    ByteCursor cursor(block);
    cursor.Skip(3);
    uint16_t flags = cursor.U16();
    cursor.Skip(2);
    uint64_t packed = cursor.U32();
    uint64_t unpacked = cursor.U32();
    int host = cursor.U8();
    cursor.Skip(4);
    uint32_t stamp = cursor.U32();
    cursor.Skip(2);
    uint16_t nameSize = cursor.U16();
    uint32_t attributes = cursor.U32();
    if (flags & kFileLarge) {
        packed |= static_cast<uint64_t>(cursor.U32()) << 32;
        unpacked |= static_cast<uint64_t>(cursor.U32()) << 32;
    }
    std::string field = cursor.Bytes(nameSize);
    if (!cursor.Ok() || !HeaderCrcMatches(block, cursor.Position()))
        return false;
    member.modificationTime = DosTimeToUnix(stamp);
    if (flags & kFileSalt)
        cursor.Skip(8);
    if (flags & kFileExtendedTime)
        member.modificationTime = ExtendedModificationTime(cursor, member.modificationTime);
    dataSize = packed;
    if (flags & kFileUnicode) {
        SetName(member, DecodeRarUnicodeName(field), NameCoding::kBytes);
    } else {
        size_t zero = field.find('\0');
        SetName(member, field.substr(0, zero),
            host == kHostUnix ? NameCoding::kBytes : NameCoding::kDos);
    }
    member.size = unpacked;
    member.packedSize = packed;
    member.directory = IsRar15Directory(flags, host, attributes);
    member.encrypted = (flags & kFileEncrypted) != 0;
    return true;
}

} // namespace

ArchiveListing WalkRar15(ByteSource& source, uint64_t offset)
{
    ArchiveListing listing;
    std::vector<uint8_t> block;
    uint64_t position = offset;
    uint8_t base[11];
    while (true) {
        size_t got = source.ReadAt(position, base, sizeof base);
        if (got < 7) {
            listing.end = got == 0 ? EndAt(source, position) : WalkEnd::kDamaged;
            return listing;
        }
        uint8_t type = base[2];
        uint16_t flags = Le16(base + 3);
        uint16_t headerSize = Le16(base + 5);
        bool hasData = (flags & kLongBlock) || type == kFileBlock;
        if (headerSize < (hasData ? 11 : 7) || (hasData && got < 11)) {
            listing.end = WalkEnd::kDamaged;
            return listing;
        }
        uint64_t dataSize = hasData ? Le32(base + 7) : 0;
        if (type == kMainBlock && (flags & kMainEncryptedHeaders)) {
            listing.end = WalkEnd::kEncrypted;
            return listing;
        }
        if (type == kEndBlock)
            return listing;
        if (type == kFileBlock) {
            ArchiveMember member;
            if (!ReadBlock(source, position, headerSize, block)
                || !ParseRar15File(block, member, dataSize)) {
                listing.end = WalkEnd::kDamaged;
                return listing;
            }
            if ((flags & kFileContinued) == 0)
                listing.members.push_back(std::move(member));
        }
        position += headerSize + dataSize;
    }
}

ArchiveListing WalkOldRar(ByteSource& source, uint64_t offset)
{
    ArchiveListing listing;
    uint8_t main[7];
    if (!source.ReadExact(offset, main, sizeof main) || Le16(main + 4) < sizeof main) {
        listing.end = WalkEnd::kDamaged;
        return listing;
    }
    uint64_t position = offset + Le16(main + 4);
    std::vector<uint8_t> header;
    constexpr size_t kFixed = 21;
    while (true) {
        uint8_t fixed[kFixed];
        size_t got = source.ReadAt(position, fixed, kFixed);
        if (got < kFixed) {
            listing.end = got == 0 ? EndAt(source, position) : WalkEnd::kDamaged;
            return listing;
        }
        uint16_t headerSize = Le16(fixed + 10);
        uint8_t nameSize = fixed[19];
        if (headerSize < kFixed + nameSize
            || !ReadBlock(source, position + kFixed, nameSize, header)) {
            listing.end = WalkEnd::kDamaged;
            return listing;
        }
        ArchiveMember member;
        std::string name(header.begin(), header.end());
        SetName(member, name.substr(0, name.find('\0')), NameCoding::kDos);
        member.packedSize = Le32(fixed);
        member.size = Le32(fixed + 4);
        member.modificationTime = DosTimeToUnix(Le16(fixed + 12), Le16(fixed + 14));
        member.directory = (fixed[16] & kDosDirectory) != 0;
        member.encrypted = (fixed[17] & kFileEncrypted) != 0;
        position += headerSize + member.packedSize;
        listing.members.push_back(std::move(member));
    }
}
