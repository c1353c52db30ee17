// An ARJ archive is a main header followed by one header per member, each
// a basic header (id 0x60 0xEA, size, fields, name, comment), its CRC-32
// and a chain of extended headers, then the member's data. A basic header
// of size 0 ends the archive.
#include "ArjFormat.h"

#include "ByteCursor.h"
#include "Crc32.h"
#include "DosTime.h"
#include "Signature.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kSearch = 65536;
// ARJ never writes a larger basic header.
constexpr uint16_t kMaxBasicHeader = 2600;
// The fields a listing reads, from "first header size" to the original size.
constexpr size_t kFixedFields = 20;

// Header fields, counted from the basic header's start (after id and size).
constexpr size_t kFirstSize = 0;
constexpr size_t kHost = 3;
constexpr size_t kFlags = 4;
constexpr size_t kFileType = 6;
constexpr size_t kStamp = 8;
constexpr size_t kPacked = 12;
constexpr size_t kUnpacked = 16;

constexpr uint8_t kFlagGarbled = 0x01; // encrypted
constexpr uint8_t kFlagPathSlashes = 0x10; // "\" in the name were turned into "/"
constexpr uint8_t kTypeDirectory = 3;
constexpr uint8_t kTypeVolumeLabel = 4;
constexpr uint8_t kTypeMain = 2;
constexpr uint8_t kHostUnix = 2;

// DOS, OS/2, Windows 95 and Windows NT keep "\" between names.
bool IsDosHost(uint8_t host) { return host == 0 || host == 5 || host == 10 || host == 11; }

bool LooksLikeMain(const uint8_t* at, size_t left)
{
    return left >= 11 && at[0] == 0x60 && at[1] == 0xEA && at[3] < 11 && at[7] < 16
        && at[10] == kTypeMain;
}

struct Header {
    std::vector<uint8_t> basic; // the basic header itself
    uint64_t next = 0; // where the member's data starts
};

// The basic header at `position`, its CRC checked, and the extended
// headers after it skipped. False at the end of the archive or on damage;
// `end` tells which.
bool ReadHeader(ByteSource& source, uint64_t position, Header& header, bool& end)
{
    uint8_t start[4];
    end = false;
    if (!source.ReadExact(position, start, sizeof start) || start[0] != 0x60 || start[1] != 0xEA)
        return false;
    uint16_t size = Le16(start + 2);
    if (size == 0) {
        end = true;
        return false;
    }
    header.basic.resize(size + 4u);
    if (size < kFixedFields || size > kMaxBasicHeader
        || !source.ReadExact(position + 4, header.basic.data(), header.basic.size())
        || Crc32(header.basic.data(), size) != Le32(header.basic.data() + size))
        return false;
    uint64_t at = position + 4 + size + 4;
    // Extended headers: a size, that many bytes and a CRC-32, until a size 0.
    for (int chain = 0;; ++chain) {
        uint8_t sizeField[2];
        if (chain > 64 || !source.ReadExact(at, sizeField, 2))
            return false;
        at += 2;
        uint16_t extended = Le16(sizeField);
        if (extended == 0)
            break;
        at += extended + 4u;
    }
    header.basic.resize(size);
    header.next = at;
    return true;
}

std::string ZeroTerminated(const std::vector<uint8_t>& bytes, size_t from)
{
    if (from >= bytes.size())
        return {};
    auto begin = bytes.begin() + static_cast<ptrdiff_t>(from);
    auto zero = std::find(begin, bytes.end(), 0);
    return std::string(begin, zero);
}

ArchiveMember MemberOf(const std::vector<uint8_t>& basic)
{
    ArchiveMember member;
    uint8_t host = basic[kHost];
    uint8_t flags = basic[kFlags];
    member.storedName = ZeroTerminated(basic, basic[kFirstSize]);
    bool dos = IsDosHost(host) && (flags & kFlagPathSlashes) == 0;
    member.coding = IsDosHost(host) ? NameCoding::kDos : NameCoding::kBytes;
    member.name = dos ? DosPathToSlashes(member.storedName) : member.storedName;
    while (!member.name.empty() && member.name.back() == '/')
        member.name.pop_back();
    member.packedSize = Le32(basic.data() + kPacked);
    member.size = Le32(basic.data() + kUnpacked);
    // ARJ for Unix keeps the time as seconds since 1970, not as DOS words.
    uint32_t stamp = Le32(basic.data() + kStamp);
    member.modificationTime = host == kHostUnix ? stamp : DosTimeToUnix(stamp);
    member.directory = basic[kFileType] == kTypeDirectory;
    member.encrypted = (flags & kFlagGarbled) != 0;
    return member;
}

} // namespace

std::optional<Recognition> ArjFormat::Recognise(ByteSource& source) const
{
    std::vector<uint8_t> bytes = ReadPrefix(source, kSearch);
    if (bytes.size() < 11)
        return std::nullopt;
    std::optional<uint64_t> found = FindFirst(bytes, bytes.size() - 10, "\x60", LooksLikeMain);
    if (!found)
        return std::nullopt;
    return Recognition { *found, 0 };
}

ArchiveListing ArjFormat::Walk(ByteSource& source, const Recognition& start) const
{
    ArchiveListing listing;
    Header header;
    bool end = false;
    if (!ReadHeader(source, start.offset, header, end)) {
        listing.end = WalkEnd::kDamaged;
        return listing;
    }
    uint64_t position = header.next;
    while (ReadHeader(source, position, header, end)) {
        ArchiveMember member = MemberOf(header.basic);
        position = header.next + member.packedSize;
        if (header.basic[kFileType] != kTypeVolumeLabel)
            listing.members.push_back(std::move(member));
    }
    listing.end = end ? WalkEnd::kComplete : WalkEnd::kDamaged;
    return listing;
}
