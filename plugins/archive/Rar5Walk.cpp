// The walk over the headers of RAR 5 and later: blocks that start with a
// CRC-32 and a variable-length header size, fields in variable-length
// numbers, and an extra area of typed records at the end of a header.
#include "ByteCursor.h"
#include "Crc32.h"
#include "DosTime.h"
#include "RarFormat.h"

#include <vector>

namespace {

constexpr size_t kMarkerSize = 8;
// RAR 5 never writes a header larger than this.
constexpr uint64_t kMaxHeader = 2 * 1024 * 1024;

enum BlockType : uint64_t { kMain = 1, kFile = 2, kService = 3, kEncryption = 4, kEnd = 5 };

// Block flags.
constexpr uint64_t kHasExtra = 0x0001;
constexpr uint64_t kHasData = 0x0002;
constexpr uint64_t kContinued = 0x0008; // data started in the previous volume

// File flags.
constexpr uint64_t kFileDirectory = 0x0001;
constexpr uint64_t kFileUnixTime = 0x0002;
constexpr uint64_t kFileCrc = 0x0004;

// Extra records of a file header.
constexpr uint64_t kExtraEncryption = 1;
constexpr uint64_t kExtraTime = 3;
constexpr uint64_t kTimeUnix = 0x0001;
constexpr uint64_t kTimeModified = 0x0002;

struct Block {
    uint64_t type = 0;
    uint64_t flags = 0;
    uint64_t extraSize = 0;
    uint64_t dataSize = 0;
    std::vector<uint8_t> header; // from the type field to the header's end
};

// Reads the block at `position`; false when it is cut off or damaged.
// `next` is where the following block starts.
bool ReadBlock(ByteSource& source, uint64_t position, Block& block, uint64_t& next)
{
    uint8_t start[4 + 3];
    size_t got = source.ReadAt(position, start, sizeof start);
    ByteCursor sizeField(std::span<const uint8_t>(start + 4, got > 4 ? got - 4 : 0));
    uint64_t headerSize = sizeField.Vint();
    if (got < 5 || !sizeField.Ok() || headerSize == 0 || headerSize > kMaxHeader)
        return false;
    size_t sizeBytes = sizeField.Position();
    std::vector<uint8_t> checked(sizeBytes + headerSize);
    if (!source.ReadExact(position + 4, checked.data(), checked.size())
        || Crc32(checked.data(), checked.size()) != Le32(start))
        return false;
    block.header.assign(checked.begin() + sizeBytes, checked.end());
    ByteCursor cursor(block.header);
    block.type = cursor.Vint();
    block.flags = cursor.Vint();
    block.extraSize = (block.flags & kHasExtra) ? cursor.Vint() : 0;
    block.dataSize = (block.flags & kHasData) ? cursor.Vint() : 0;
    uint64_t end = position + 4 + checked.size();
    if (!cursor.Ok() || block.extraSize > cursor.Left() || block.dataSize > UINT64_MAX - end)
        return false;
    next = end + block.dataSize;
    return true;
}

void ReadTimeRecord(ByteCursor& record, ArchiveMember& member)
{
    uint64_t flags = record.Vint();
    if ((flags & kTimeModified) == 0)
        return;
    int64_t time
        = (flags & kTimeUnix) ? static_cast<int64_t>(record.U32()) : FileTimeToUnix(record.U64());
    if (record.Ok())
        member.modificationTime = time;
}

// The extra area: records of a size, a type and data. A record that does
// not fit ends the area; what it would have said is simply not known.
void ReadExtraArea(std::span<const uint8_t> area, ArchiveMember& member)
{
    ByteCursor cursor(area);
    while (cursor.Ok() && cursor.Left() > 0) {
        uint64_t size = cursor.Vint();
        if (!cursor.Ok() || size == 0 || size > cursor.Left())
            return;
        ByteCursor record(area.subspan(cursor.Position(), static_cast<size_t>(size)));
        cursor.Skip(size);
        uint64_t type = record.Vint();
        if (type == kExtraEncryption)
            member.encrypted = true;
        else if (type == kExtraTime)
            ReadTimeRecord(record, member);
    }
}

bool ParseFile(const Block& block, ArchiveMember& member)
{
    ByteCursor cursor(block.header);
    cursor.Vint();
    cursor.Vint();
    if (block.flags & kHasExtra)
        cursor.Vint();
    if (block.flags & kHasData)
        cursor.Vint();
    uint64_t fileFlags = cursor.Vint();
    member.size = cursor.Vint();
    cursor.Vint(); // attributes
    if (fileFlags & kFileUnixTime)
        member.modificationTime = cursor.U32();
    if (fileFlags & kFileCrc)
        cursor.Skip(4);
    cursor.Vint(); // compression
    cursor.Vint(); // host system: names use "/" whatever made them
    uint64_t nameSize = cursor.Vint();
    if (!cursor.Ok() || block.extraSize > cursor.Left()
        || nameSize > cursor.Left() - block.extraSize)
        return false;
    member.storedName = cursor.Bytes(static_cast<size_t>(nameSize));
    member.name = member.storedName;
    while (!member.name.empty() && member.name.back() == '/')
        member.name.pop_back();
    member.packedSize = block.dataSize;
    member.directory = (fileFlags & kFileDirectory) != 0;
    size_t extraStart = block.header.size() - static_cast<size_t>(block.extraSize);
    ReadExtraArea(std::span<const uint8_t>(block.header).subspan(extraStart), member);
    return true;
}

} // namespace

ArchiveListing WalkRar5(ByteSource& source, uint64_t offset)
{
    ArchiveListing listing;
    uint64_t position = offset + kMarkerSize;
    Block block;
    while (position < source.Size()) {
        uint64_t next = 0;
        if (!ReadBlock(source, position, block, next)) {
            listing.end = WalkEnd::kDamaged;
            return listing;
        }
        if (block.type == kEncryption) {
            listing.end = WalkEnd::kEncrypted;
            return listing;
        }
        if (block.type == kEnd)
            return listing;
        if (block.type == kFile) {
            ArchiveMember member;
            if (!ParseFile(block, member)) {
                listing.end = WalkEnd::kDamaged;
                return listing;
            }
            if ((block.flags & kContinued) == 0)
                listing.members.push_back(std::move(member));
        }
        position = next;
    }
    listing.end = position == source.Size() ? WalkEnd::kComplete : WalkEnd::kDamaged;
    return listing;
}
