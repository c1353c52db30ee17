// An ACE archive is a chain of blocks: a CRC-16, the size of the rest of
// the header, a type, flags and the type's fields; blocks whose flags say
// so carry data of a 32-bit size after the header. The main header holds
// the signature "**ACE**" seven bytes in.
#include "AceFormat.h"

#include "ByteCursor.h"
#include "DosTime.h"
#include "Signature.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kSearch = 65536;
constexpr uint8_t kSignature[] = { '*', '*', 'A', 'C', 'E', '*', '*' };
constexpr size_t kSignatureAt = 7;

constexpr uint8_t kTypeFile = 1;
constexpr uint16_t kFlagAddSize = 0x0001; // a 32-bit data size follows the flags
constexpr uint16_t kFlagContinued = 0x1000; // started in the previous volume
constexpr uint16_t kFlagPassword = 0x4000;
constexpr uint32_t kDosDirectory = 0x10;
// Main header: where the host system is kept.
constexpr size_t kHostAt = 12;
constexpr uint8_t kHostUnix = 3;

struct Block {
    std::vector<uint8_t> header; // everything after the size field
    uint64_t next = 0;
};

bool ReadBlock(ByteSource& source, uint64_t position, Block& block)
{
    uint8_t start[4];
    if (!source.ReadExact(position, start, sizeof start))
        return false;
    uint16_t size = Le16(start + 2);
    block.header.resize(size);
    if (size < 3 || !source.ReadExact(position + 4, block.header.data(), size))
        return false;
    uint16_t flags = Le16(block.header.data() + 1);
    uint64_t data = 0;
    if (flags & kFlagAddSize) {
        if (size < 7)
            return false;
        data = Le32(block.header.data() + 3);
    }
    block.next = position + 4 + size + data;
    return true;
}

bool ParseFile(const std::vector<uint8_t>& header, bool dosNames, ArchiveMember& member)
{
    ByteCursor cursor(header);
    cursor.Skip(1);
    uint16_t flags = cursor.U16();
    member.packedSize = cursor.U32();
    member.size = cursor.U32();
    member.modificationTime = DosTimeToUnix(cursor.U32());
    uint32_t attributes = cursor.U32();
    cursor.Skip(4 + 4 + 2);
    uint16_t nameSize = cursor.U16();
    member.storedName = cursor.Bytes(nameSize);
    if (!cursor.Ok())
        return false;
    member.coding = dosNames ? NameCoding::kDos : NameCoding::kBytes;
    member.name = dosNames ? DosPathToSlashes(member.storedName) : member.storedName;
    while (!member.name.empty() && member.name.back() == '/')
        member.name.pop_back();
    member.directory = (attributes & kDosDirectory) != 0;
    member.encrypted = (flags & kFlagPassword) != 0;
    return true;
}

} // namespace

std::optional<Recognition> AceFormat::Recognise(ByteSource& source) const
{
    std::vector<uint8_t> bytes = ReadPrefix(source, kSearch);
    if (bytes.size() < 14)
        return std::nullopt;
    std::optional<uint64_t> found = FindFirst(
        bytes, bytes.size(), "*", [](const uint8_t* at, size_t left) {
            return left >= sizeof kSignature && std::memcmp(at, kSignature, sizeof kSignature) == 0;
        });
    if (!found || *found < kSignatureAt)
        return std::nullopt;
    return Recognition { *found - kSignatureAt, 0 };
}

ArchiveListing AceFormat::Walk(ByteSource& source, const Recognition& start) const
{
    ArchiveListing listing;
    Block block;
    if (!ReadBlock(source, start.offset, block)) {
        listing.end = WalkEnd::kDamaged;
        return listing;
    }
    bool dosNames = block.header.size() <= kHostAt || block.header[kHostAt] != kHostUnix;
    uint64_t position = block.next;
    while (position < source.Size()) {
        if (!ReadBlock(source, position, block)) {
            listing.end = WalkEnd::kDamaged;
            return listing;
        }
        ArchiveMember member;
        if (block.header[0] == kTypeFile) {
            if (!ParseFile(block.header, dosNames, member)) {
                listing.end = WalkEnd::kDamaged;
                return listing;
            }
            if ((Le16(block.header.data() + 1) & kFlagContinued) == 0)
                listing.members.push_back(std::move(member));
        }
        position = block.next;
    }
    listing.end = position == source.Size() ? WalkEnd::kComplete : WalkEnd::kDamaged;
    return listing;
}
