/*
 * Recognises a RAR archive by finding the first of three markers in the first megabyte of the
 * source, then hands the listing to the walker of the variant that marker names. Recognise reads
 * that prefix once and tries a marker only at bytes equal to 'R'. The marker found at that offset
 * decides the variant. Walk only dispatches on the variant and offset stored in the Recognition.
 */
#include "RarFormat.h"

#include "Signature.h"

#include <cstring>

namespace {

constexpr uint8_t kOldMarker[] = { 'R', 'E', '~', '^' };
constexpr uint8_t kMarker15[] = { 'R', 'a', 'r', '!', 0x1A, 0x07, 0x00 };
constexpr uint8_t kMarker5[] = { 'R', 'a', 'r', '!', 0x1A, 0x07, 0x01, 0x00 };
// A self-extracting program in front of the archive is at most this long:
// older ones are small, those of RAR 5 larger.
constexpr size_t kOldSearch = 65536;
// 1 << 20 is 1,048,576 bytes, which is both the prefix read and the search range for a RAR 5
// marker.
constexpr size_t kRar5Search = 1 << 20;

bool Starts(const uint8_t* at, size_t left, const uint8_t* marker, size_t length)
{
    // The length check comes first, so memcmp never reads past the end of the buffer near its end.
    return left >= length && std::memcmp(at, marker, length) == 0;
}

} // namespace

std::optional<Recognition> RarFormat::Recognise(ByteSource& source) const
{
    std::vector<uint8_t> bytes = ReadPrefix(source, kRar5Search);
    // A file shorter than seven bytes is rejected here, even one holding only the four-byte old
    // marker.
    if (bytes.size() < sizeof kMarker15)
        return std::nullopt;
    std::optional<uint64_t> found
        = FindFirst(bytes, bytes.size(), "R", [](const uint8_t* at, size_t left) {
              return Starts(at, left, kMarker5, sizeof kMarker5)
                  || Starts(at, left, kMarker15, sizeof kMarker15)
                  || Starts(at, left, kOldMarker, sizeof kOldMarker);
          });
    if (!found)
        return std::nullopt;
    const uint8_t* at = bytes.data() + *found;
    size_t left = bytes.size() - *found;
    // A RAR 5 marker is accepted anywhere in the megabyte.
    if (Starts(at, left, kMarker5, sizeof kMarker5))
        return Recognition { *found, kRar5 };
    // The older markers count only below 64 KiB. A 1.5 marker at offset 70000 gives no
    // recognition, and no later RAR 5 marker is searched for, because the search stopped at the
    // first match.
    if (*found >= kOldSearch)
        return std::nullopt;
    // The match was not the RAR 5 marker, so it is either the old or the 1.5 marker.
    return Recognition { *found, Starts(at, left, kOldMarker, sizeof kOldMarker) ? kOld : kRar15 };
}

ArchiveListing RarFormat::Walk(ByteSource& source, const Recognition& start) const
{
    switch (start.variant) {
    case kOld: return WalkOldRar(source, start.offset);
    case kRar15: return WalkRar15(source, start.offset);
    // This takes kRar5 and any other variant value.
    default: return WalkRar5(source, start.offset);
    }
}
