// Every reader on damaged archives: cut at every length, bytes changed
// anywhere, headers that point at themselves. A walk always ends, never
// reads outside the data (the sanitizer build checks), and lists what it
// read before the damage.
#include "AceFormat.h"
#include "ArjFormat.h"
#include "RarFormat.h"
#include "ReaderTestKit.h"
#include "ZipFormat.h"

namespace {

using readertest::List;
using readertest::Load;

struct Case {
    const ArchiveFormat& format;
    const char* file;
};

const RarFormat kRar;
const ArjFormat kArj;
const AceFormat kAce;
const ZipFormat kZip;

const Case kCases[] = {
    { kRar, "rar3-subdirs.rar" },
    { kRar, "rar5-subdirs.rar" },
    { kRar, "rar15-comment.rar" },
    { kArj, "subdirs.arj" },
    { kAce, "patool-t.ace" },
    { kZip, "zip64-subdirs.zip" },
};

bool IsPrefix(const ArchiveListing& part, const ArchiveListing& whole)
{
    if (part.members.size() > whole.members.size())
        return false;
    for (size_t i = 0; i < part.members.size(); ++i) {
        if (part.members[i].name != whole.members[i].name)
            return false;
    }
    return true;
}

class DamageTest : public readertest::UtcTest { };

// A cut archive lists the members whose headers lie before the cut (ZIP's
// directory is at the end, so a cut ZIP lists nothing).
TEST_F(DamageTest, ACutArchiveListsWhatCameBeforeTheCut)
{
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = Load(c.file);
        ArchiveListing whole = List(c.format, bytes);
        ASSERT_EQ(whole.end, WalkEnd::kComplete) << c.file;
        size_t listedSomewhere = 0;
        for (size_t length = 0; length < bytes.size(); ++length) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
            ArchiveListing part = List(c.format, cut);
            EXPECT_TRUE(IsPrefix(part, whole)) << c.file << " cut at " << length;
            listedSomewhere = std::max(listedSomewhere, part.members.size());
        }
        if (&c.format != &kZip) {
            EXPECT_GT(listedSomewhere, 0u) << c.file;
        }
    }
}

TEST_F(DamageTest, ChangedBytesNeverBreakAWalk)
{
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes = Load(c.file);
        for (size_t at = 0; at < bytes.size(); ++at) {
            for (uint8_t value : { 0x00, 0x7F, 0xFF }) {
                std::vector<uint8_t> changed = bytes;
                changed[at] = value;
                ArchiveListing listing = List(c.format, changed);
                EXPECT_LE(listing.members.size(), 64u) << c.file << " at " << at;
            }
        }
    }
}

// A ZIP whose directory names itself as its only entry again and again,
// and an ARJ header whose sizes are all zero: both end at once.
TEST_F(DamageTest, HeadersThatPointAtThemselvesEndTheWalk)
{
    std::vector<uint8_t> zip
        = { 'P', 'K', 5, 6, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    ArchiveListing zipListing = List(kZip, zip);
    EXPECT_TRUE(zipListing.members.empty());
    std::vector<uint8_t> arj = Load("patool-t.arj");
    std::vector<uint8_t> looping(arj.begin(), arj.begin() + 60);
    looping.resize(4000, 0);
    EXPECT_TRUE(List(kArj, looping).members.size() <= 1);
    std::vector<uint8_t> rar5 = Load("rar5-times.rar");
    rar5.resize(8);
    rar5.insert(rar5.end(), { 0, 0, 0, 0, 0 });
    EXPECT_EQ(List(kRar, rar5).end, WalkEnd::kDamaged);
}

} // namespace
