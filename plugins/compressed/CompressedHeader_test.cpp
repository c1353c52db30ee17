// Recognising gzip and bzip2 files, reading the gzip header, and the name
// the single member is shown under.
#include "CompressedHeader.h"
#include "kit/Paths.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> Load(const std::string& name)
{
    std::ifstream in(
        testkit::SourcePath(std::string(PLUGIN_TESTDATA "/corpus/") + name), std::ios::binary);
    // A missing file gives an empty vector here, and the tests then fail on their expectations.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Bytes(std::string_view text) { return { text.begin(), text.end() }; }

TEST(CompressedHeaderTest, RecognisesOnlyItsOwnFormat)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool gzip, bzip2;
    };
    // "BZ" text lacks the "h" and digit, and the two gzip magic bytes alone lack the deflate
    // method byte, so neither format claims them.
    Case cases[] = {
        { Load("patool-t.txt.gz"), true, false },
        { Load("patool-t.txt.bz2"), false, true },
        { Bytes("BZ is how this text begins"), false, false },
        { Bytes("\x1F\x8B"), false, false },
        { Bytes(""), false, false },
    };
    for (Case& c : cases) {
        MemorySource source(c.bytes);
        EXPECT_EQ(IsGzip(source), c.gzip) << c.bytes.size();
        EXPECT_EQ(IsBzip2(source), c.bzip2) << c.bytes.size();
    }
}

TEST(CompressedHeaderTest, ReadsTheGzipHeader)
{
    std::vector<uint8_t> bytes = Load("patool-t.txt.gz");
    MemorySource source(bytes);
    std::optional<CompressedMember> member = ReadGzipHeader(source);
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->sizeKnown);
    EXPECT_EQ(member->size, 2u);
    // A header with an extra field and a name; the size modulo 2^32.
    std::vector<uint8_t> named = { 0x1F, 0x8B, 8, 0x0C, 1, 0, 0, 0, 0, 3, 2, 0, 'x', 'y' };
    for (char c : std::string("../../etc/passwd"))
        named.push_back(uint8_t(c));
    // A zero ends the name, filler follows, and the last four bytes are the little-endian size the
    // test expects, 5,000,000,000 modulo 2^32.
    named.insert(named.end(), { 0, 1, 2, 3, 4, 5, 6, 0x00, 0xF2, 0x05, 0x2A });
    MemorySource namedSource(named);
    member = ReadGzipHeader(namedSource);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->storedName, "../../etc/passwd");
    EXPECT_EQ(member->size, 5000000000u % (1ull << 32));
    EXPECT_EQ(member->modificationTime, 1);
    // Only the stored name's last part is used, so "../" steps are dropped.
    EXPECT_EQ(MemberName(kGzipFormat, "/a/b.gz", member->storedName), "passwd")
        << "a stored name never leads out of the destination";
    // Four bytes end before the ten-byte fixed fields, so no header is read.
    std::vector<uint8_t> cut = { 0x1F, 0x8B, 8, 0 };
    MemorySource cutSource(cut);
    EXPECT_FALSE(ReadGzipHeader(cutSource));
}

TEST(CompressedHeaderTest, DerivesTheMembersName)
{
    struct Case {
        const CompressedFormat& format;
        const char* file;
        const char* stored;
        const char* shown;
    };
    // clang-format off
    Case cases[] = {
        { kGzipFormat, "/x/data.tgz", "", "data.tar" },
        { kGzipFormat, "/x/backup.TAZ", "", "backup.tar" },
        { kGzipFormat, "/x/notes.txt.gz", "", "notes.txt" },
        { kGzipFormat, "/x/file", "", "file" },
        { kGzipFormat, "/x/.gz", "", ".gz" },
        { kGzipFormat, "/x/file.gz", "inner.txt", "inner.txt" },
        { kGzipFormat, "/x/file.gz", "..", "file" },
        { kBzip2Format, "/x/data.tbz2", "", "data.tar" },
        { kBzip2Format, "/x/data.tbz", "", "data.tar" },
        { kBzip2Format, "/x/notes.txt.bz2", "", "notes.txt" },
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(MemberName(c.format, c.file, c.stored), c.shown) << c.file << " " << c.stored;
}

} // namespace
