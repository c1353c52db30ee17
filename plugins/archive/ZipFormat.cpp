// The central directory lies just before the end record, which is found by
// searching back from the end of the file (a comment of up to 65,535 bytes
// may follow it). The directory is located from the end record's position
// rather than from its stored offset, so that archives with a program in
// front of them list too.
#include "ZipFormat.h"

#include "ByteCursor.h"
#include "Crc32.h"
#include "DosTime.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr uint32_t kEntrySignature = 0x02014B50;
constexpr size_t kEndSize = 22;
constexpr size_t kLocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kEntrySize = 46;
constexpr size_t kSearch = kEndSize + 65535;

constexpr uint16_t kFlagEncrypted = 0x0001;
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kExtraZip64 = 0x0001;
constexpr uint16_t kExtraTimestamp = 0x5455;
constexpr uint16_t kExtraUnicodePath = 0x7075;
constexpr uint8_t kHostUnix = 3;
constexpr uint32_t kUnixTypeMask = 0170000;
constexpr uint32_t kUnixDirectory = 0040000;
constexpr uint32_t kDosDirectory = 0x10;

// Where the central directory is and how many entries it announces.
struct Directory {
    uint64_t start = 0;
    uint64_t size = 0;
    uint64_t entries = 0;
};

// Systems that write "\" between names and names in a DOS code page: DOS,
// OS/2, Windows NT and VFAT.
bool IsDosHost(uint8_t host) { return host == 0 || host == 6 || host == 11 || host == 14; }

// A ZIP64 end record announced by the locator before the end record. The
// record normally stands right before the locator; its stored offset is
// tried too.
bool ReadZip64End(ByteSource& source, uint64_t endAt, Directory& directory)
{
    uint8_t locator[kLocatorSize];
    if (endAt < kLocatorSize + kZip64EndSize
        || !source.ReadExact(endAt - kLocatorSize, locator, sizeof locator)
        || Le32(locator) != kZip64LocatorSignature)
        return false;
    uint64_t candidates[] = { endAt - kLocatorSize - kZip64EndSize, Le64(locator + 8) };
    for (uint64_t at : candidates) {
        uint8_t record[kZip64EndSize];
        if (!source.ReadExact(at, record, sizeof record) || Le32(record) != kZip64EndSignature)
            continue;
        directory.entries = Le64(record + 32);
        directory.size = Le64(record + 40);
        if (directory.size > at)
            return false;
        directory.start = at - directory.size;
        return true;
    }
    return false;
}

std::optional<Directory> FindDirectory(ByteSource& source, uint64_t endAt)
{
    uint8_t end[kEndSize];
    if (!source.ReadExact(endAt, end, sizeof end))
        return std::nullopt;
    Directory directory;
    directory.entries = Le16(end + 10);
    directory.size = Le32(end + 12);
    bool saturated = directory.entries == 0xFFFF || directory.size == 0xFFFFFFFF
        || Le32(end + 16) == 0xFFFFFFFF;
    if (saturated && ReadZip64End(source, endAt, directory))
        return directory;
    if (directory.size > endAt)
        return std::nullopt;
    directory.start = endAt - directory.size;
    // A count that ran over its 16 bits without ZIP64 records means nothing.
    if (directory.entries == 0xFFFF)
        directory.entries = UINT64_MAX;
    return directory;
}

struct ExtraFields {
    std::optional<std::string> unicodeName;
    std::optional<int64_t> modificationTime;
};

// The ZIP64 sizes replace only the fields that are all ones, in order.
void ReadZip64(ByteCursor field, uint64_t& size, uint64_t& packed)
{
    if (size == 0xFFFFFFFF)
        size = field.U64();
    if (packed == 0xFFFFFFFF)
        packed = field.U64();
}

ExtraFields ReadExtra(
    std::span<const uint8_t> extra, const std::string& storedName, uint64_t& size, uint64_t& packed)
{
    ExtraFields fields;
    ByteCursor cursor(extra);
    while (cursor.Left() >= 4) {
        uint16_t tag = cursor.U16();
        uint16_t length = cursor.U16();
        if (length > cursor.Left())
            break;
        ByteCursor field(extra.subspan(cursor.Position(), length));
        cursor.Skip(length);
        if (tag == kExtraZip64) {
            ReadZip64(field, size, packed);
        } else if (tag == kExtraTimestamp) {
            uint8_t present = field.U8();
            uint32_t time = field.U32();
            if ((present & 1) && field.Ok())
                fields.modificationTime = time;
        } else if (tag == kExtraUnicodePath) {
            uint8_t version = field.U8();
            uint32_t crc = field.U32();
            if (field.Ok() && version == 1 && crc == Crc32(storedName.data(), storedName.size()))
                fields.unicodeName = field.Bytes(field.Left());
        }
    }
    return fields;
}

// One central directory entry at the cursor; false when it does not fit
// or is not one.
bool ReadEntry(ByteCursor& cursor, std::span<const uint8_t> bytes, ArchiveMember& member)
{
    size_t start = cursor.Position();
    if (cursor.U32() != kEntrySignature)
        return false;
    uint8_t host = static_cast<uint8_t>(cursor.U16() >> 8);
    cursor.Skip(2);
    uint16_t flags = cursor.U16();
    cursor.Skip(2);
    uint32_t stamp = cursor.U32();
    cursor.Skip(4);
    uint64_t packed = cursor.U32();
    uint64_t size = cursor.U32();
    uint16_t nameLength = cursor.U16();
    uint16_t extraLength = cursor.U16();
    uint16_t commentLength = cursor.U16();
    cursor.Skip(4);
    uint32_t external = cursor.U32();
    cursor.Skip(4);
    member.storedName = cursor.Bytes(nameLength);
    size_t extraAt = cursor.Position();
    cursor.Skip(extraLength);
    cursor.Skip(commentLength);
    if (!cursor.Ok() || cursor.Position() - start < kEntrySize)
        return false;
    ExtraFields extra
        = ReadExtra(bytes.subspan(extraAt, extraLength), member.storedName, size, packed);
    bool dos = IsDosHost(host);
    if (extra.unicodeName)
        member.name = *extra.unicodeName;
    else
        member.name = member.storedName;
    member.coding
        = (flags & kFlagUtf8) || extra.unicodeName || !dos ? NameCoding::kBytes : NameCoding::kDos;
    if (dos)
        member.name = DosPathToSlashes(member.name);
    member.directory = !member.name.empty() && member.name.back() == '/';
    while (!member.name.empty() && member.name.back() == '/')
        member.name.pop_back();
    if (host == kHostUnix)
        member.directory |= ((external >> 16) & kUnixTypeMask) == kUnixDirectory;
    else if (dos)
        member.directory |= (external & kDosDirectory) != 0;
    member.size = size;
    member.packedSize = packed;
    member.modificationTime = extra.modificationTime.value_or(DosTimeToUnix(stamp));
    member.encrypted = (flags & kFlagEncrypted) != 0;
    return true;
}

} // namespace

std::optional<Recognition> ZipFormat::Recognise(ByteSource& source) const
{
    uint64_t size = source.Size();
    if (size < kEndSize)
        return std::nullopt;
    uint64_t from = size > kSearch ? size - kSearch : 0;
    std::vector<uint8_t> tail(static_cast<size_t>(size - from));
    tail.resize(source.ReadAt(from, tail.data(), tail.size()));
    for (size_t i = tail.size() >= kEndSize ? tail.size() - kEndSize + 1 : 0; i-- > 0;) {
        if (Le32(tail.data() + i) == kEndSignature)
            return Recognition { from + i, 0 };
    }
    return std::nullopt;
}

// The directory is read in pieces, so that a huge or hostile size never
// asks for more memory than one piece.
ArchiveListing ZipFormat::Walk(ByteSource& source, const Recognition& start) const
{
    ArchiveListing listing;
    std::optional<Directory> directory = FindDirectory(source, start.offset);
    if (!directory) {
        listing.end = WalkEnd::kDamaged;
        return listing;
    }
    constexpr size_t kPiece = 1 << 20;
    constexpr size_t kLargestEntry = kEntrySize + 3 * 65535;
    std::vector<uint8_t> buffer;
    uint64_t position = directory->start;
    uint64_t end = directory->start + directory->size;
    uint64_t found = 0;
    while (found < directory->entries && position < end) {
        size_t want
            = static_cast<size_t>(std::min<uint64_t>(end - position, kPiece + kLargestEntry));
        buffer.resize(want);
        buffer.resize(source.ReadAt(position, buffer.data(), want));
        ByteCursor cursor(buffer);
        size_t consumed = 0;
        while (found < directory->entries && consumed < buffer.size()
            && (consumed < kPiece || position + buffer.size() == end)) {
            ArchiveMember member;
            if (!ReadEntry(cursor, buffer, member)) {
                listing.end = WalkEnd::kDamaged;
                return listing;
            }
            consumed = cursor.Position();
            listing.members.push_back(std::move(member));
            ++found;
        }
        if (consumed == 0)
            break;
        position += consumed;
    }
    bool complete
        = found == directory->entries || (directory->entries == UINT64_MAX && position == end);
    listing.end = complete ? WalkEnd::kComplete : WalkEnd::kDamaged;
    return listing;
}
