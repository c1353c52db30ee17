/*
 * Recognises gzip and bzip2 files by their first bytes, reads what a gzip header and trailer tell
 * about the single member, and derives the name that member is shown under. Recognition and header
 * reading each read from offset 0 on their own, so they can be called in any order. MemberName
 * works only on strings and uses the tar extensions of the format it is given.
 */
#include "CompressedHeader.h"

#include "ByteCursor.h"

#include <strings.h>
#include <vector>

// clang-format off
const CompressedFormat kGzipFormat = { "GZIP:", "gzip", "gzip", ".gz", { "tgz", "taz", nullptr } };
const CompressedFormat kBzip2Format = { "BZIP:", "bzip2", "bzip2", ".bz2", { "tbz", "tbz2", "taz" } };
// clang-format on

namespace {

constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
// The stored name is read at most this far, so a name with no terminating zero still gives a
// bounded string.
constexpr size_t kMaxName = 511;

bool StartsWith(ByteSource& source, std::string_view bytes)
{
    std::string head(bytes.size(), '\0');
    // A source shorter than the wanted bytes fails ReadExact, so an empty file is never
    // recognised.
    return source.ReadExact(0, head.data(), head.size()) && head == bytes;
}

bool EqualsIgnoringCase(std::string_view a, const char* b)
{
    // Lengths are compared first, so a mere prefix never counts as equal. "TAZ" matches "taz".
    return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

std::string LastPart(std::string_view path)
{
    size_t slash = path.rfind('/');
    // "../../etc/passwd" gives "passwd", and a path without a slash is returned whole.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// gzip knows only the deflate method; a third byte of 8 keeps other files
// that happen to begin with the two magic bytes out.
bool IsGzip(ByteSource& source) { return StartsWith(source, "\x1F\x8B\x08"); }

// "BZh" and the block size digit: plain text that begins with "BZ" is not
// a bzip2 file.
bool IsBzip2(ByteSource& source)
{
    uint8_t head[4];
    return source.ReadExact(0, head, sizeof head) && head[0] == 'B' && head[1] == 'Z'
        && head[2] == 'h' && head[3] >= '1' && head[3] <= '9';
}

std::optional<CompressedMember> ReadGzipHeader(ByteSource& source)
{
    // 10 fixed bytes, a 2-byte extra length, the largest extra field, the capped name and its
    // zero: enough for every field read below.
    std::vector<uint8_t> head(10 + 2 + 65535 + kMaxName + 1);
    head.resize(source.ReadAt(0, head.data(), head.size()));
    ByteCursor cursor(head);
    cursor.Skip(3);
    uint8_t flags = cursor.U8();
    uint32_t time = cursor.U32();
    cursor.Skip(2);
    if (!cursor.Ok())
        return std::nullopt;
    CompressedMember member;
    member.modificationTime = time;
    if (flags & kFlagExtra)
        cursor.Skip(cursor.U16());
    if ((flags & kFlagName) && cursor.Ok()) {
        std::string rest = cursor.Bytes(std::min(cursor.Left(), kMaxName));
        // The name ends at its first zero, or after the 511 bytes read when it has none.
        member.storedName = rest.substr(0, rest.find('\0'));
    }
    uint64_t size = source.Size();
    uint8_t trailer[4];
    // 18 is the 10-byte header plus the 8-byte trailer. The last four bytes hold the unpacked size
    // modulo 2^32.
    if (size >= 18 && source.ReadExact(size - 4, trailer, sizeof trailer)) {
        member.size = Le32(trailer);
        member.sizeKnown = true;
    }
    return member;
}

std::string MemberName(
    const CompressedFormat& format, std::string_view fileName, std::string_view storedName)
{
    std::string stored = LastPart(storedName);
    if (!stored.empty() && stored != "." && stored != "..")
        return stored;
    std::string name = LastPart(fileName);
    size_t dot = name.rfind('.');
    // A dot at position 0, as in ".gz", leaves the name whole rather than empty.
    if (dot == std::string::npos || dot == 0)
        return name;
    std::string_view extension = std::string_view(name).substr(dot + 1);
    for (const char* tar : format.tarExtensions) {
        if (tar != nullptr && EqualsIgnoringCase(extension, tar))
            return name.substr(0, dot) + ".tar";
    }
    // Any other final extension is removed, not only the format's suffix.
    return name.substr(0, dot);
}
