// The ZIP, ARJ and ACE readers against real archives: names, sizes,
// dates, directories, the ZIP name flags and ZIP64 sizes.
#include "AceFormat.h"
#include "ArjFormat.h"
#include "Crc32.h"
#include "ReaderTestKit.h"
#include "ZipFormat.h"

namespace {

using readertest::Describe;
using readertest::List;
using readertest::Load;
using Lines = std::vector<std::string>;

class OtherFormatsTest : public readertest::UtcTest { };

TEST_F(OtherFormatsTest, ListsRealArchives)
{
    struct Case {
        const ArchiveFormat& format;
        const char* file;
        Lines members;
    };
    ZipFormat zip;
    ArjFormat arj;
    AceFormat ace;
    // clang-format off
    Case cases[] = {
        { zip, "patool-t.zip", { "t/ 0 0 2010-02-19 08:49:56", "t/t.txt 2 2 2010-02-19 08:48:58" } },
        { zip, "patool-p.zip", { "t/ 0 0 2010-02-19 08:49:56", "t/t.txt 2 14 2010-02-19 08:48:58" } },
        { arj, "patool-t.arj", { "t/t.txt 2 2 2010-02-19 06:48:58" } },
        { arj, "patool-p.arj", { "t/t.txt 2 9 2010-02-19 06:48:58" } },
        { ace, "patool-t.ace", { "t/ 0 0 2012-08-04 13:44:36", "t/t.txt 2 2 2012-08-04 13:46:52" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        ArchiveListing listing = List(c.format, Load(c.file));
        EXPECT_EQ(Describe(listing), c.members) << c.file;
        // kComplete requires the walk to end exactly at the end of the archive.
        EXPECT_EQ(listing.end, WalkEnd::kComplete) << c.file;
    }
}

// Made by Debian's zip and arj with "d/a.txt", "d/sub/b.txt" and a
// non-ASCII name; the ZIP with ZIP64 records throughout (zip -fz).
TEST_F(OtherFormatsTest, ListsWhatDebiansArchiversWrite)
{
    for (const char* file : { "zip64-subdirs.zip", "subdirs.arj" }) {
        const ArchiveFormat& format = file[0] == 'z'
            ? static_cast<const ArchiveFormat&>(ZipFormat())
            : static_cast<const ArchiveFormat&>(ArjFormat());
        ArchiveListing listing = List(format, Load(file));
        std::vector<std::string> names;
        for (const ArchiveMember& member : listing.members)
            names.push_back(member.name + (member.directory ? "/" : ""));
        // Sorting makes the check independent of the order the archiver stored entries in.
        std::sort(names.begin(), names.end());
        Lines files = { "d/a.txt", "d/sub/b.txt", "d/ü ñ.txt" };
        Lines withDirectories = { "d/", "d/a.txt", "d/sub/", "d/sub/b.txt", "d/ü ñ.txt" };
        // The listing may or may not include separate directory entries, so both sets are
        // accepted. The non-ASCII name must come out in UTF-8.
        EXPECT_TRUE(names == files || names == withDirectories) << file << ": " << names.size();
        EXPECT_EQ(listing.end, WalkEnd::kComplete) << file;
    }
}

// A small ZIP built here: one entry, an end record and what a test adds.
struct ZipBuilder {
    std::vector<uint8_t> bytes;
    // Every number is written little-endian.
    void U16(uint16_t v) { bytes.insert(bytes.end(), { uint8_t(v), uint8_t(v >> 8) }); }
    void U32(uint32_t v) { U16(uint16_t(v)), U16(uint16_t(v >> 16)); }
    void U64(uint64_t v) { U32(uint32_t(v)), U32(uint32_t(v >> 32)); }
    void Text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }

    void Entry(const std::string& name, uint16_t madeBy, uint16_t flags, uint32_t packed,
        uint32_t size, const std::string& extra)
    {
        // Writes a central directory record only, with no local header or data. The fields follow
        // the ZIP order: made by, version needed, flags, method, DOS time, CRC, both sizes, three
        // lengths, disk, two attribute words and the local header offset.
        U32(0x02014B50);
        U16(madeBy);
        U16(20);
        U16(flags);
        U16(0);
        // The high word 0x3C8E has a year field of 30 (2010), month 4 and day 14. The low word 0
        // is midnight.
        U32(0x3C8E0000); // 2010-04-14 00:00
        U32(0);
        U32(packed);
        U32(size);
        U16(uint16_t(name.size()));
        U16(uint16_t(extra.size()));
        U16(0);
        U16(0);
        U16(0);
        U32(0);
        U32(0);
        Text(name);
        Text(extra);
    }
    void End(uint16_t entries, uint32_t directorySize, const std::string& comment = "")
    {
        // End of central directory record: two disk numbers of 0, the entry count twice, the
        // directory size, a directory offset of 0 and the comment length.
        U32(0x06054B50);
        U32(0);
        U16(entries);
        U16(entries);
        U32(directorySize);
        U32(0);
        U16(uint16_t(comment.size()));
        Text(comment);
    }
    static std::string Field(uint16_t tag, const std::string& data)
    {
        // An extra field is a 16-bit tag and a 16-bit data length, then the data.
        std::string field
            = { char(tag), char(tag >> 8), char(data.size()), char(data.size() >> 8) };
        return field + data;
    }
};

std::string Le(uint64_t value, int width)
{
    std::string bytes;
    for (int i = 0; i < width; ++i)
        bytes += char(value >> (8 * i));
    return bytes;
}

TEST_F(OtherFormatsTest, ZipSizesAreSixtyFourBitAndNamesFollowTheirFlags)
{
    // Info-ZIP Unicode path field: version 1, the CRC-32 of the stored name, then the name in
    // UTF-8.
    std::string unicode = "\x01" + Le(Crc32("caf\x82", 4), 4) + "café";
    ZipBuilder zip;
    zip.Text("preceding program");
    // Sizes of 0xFFFFFFFF send the reader to the ZIP64 field (tag 1). That field holds the
    // unpacked size and then the packed size, 8 bytes each.
    zip.Entry("big.bin", 0x031E, 0, 0xFFFFFFFF, 0xFFFFFFFF,
        ZipBuilder::Field(1, Le(5000000000, 8) + Le(3000000000, 8)));
    // 3000000000 exceeds INT32_MAX, so this checks that 32-bit sizes are read as unsigned.
    zip.Entry("unsigned.bin", 0x031E, 0, 3000000000u, 3000000000u, "");
    // Made by 0x0014 has host 0 (MS-DOS). Its backslashes become slashes in the name, but not in
    // storedName. The high byte 3 of 0x031E means Unix.
    zip.Entry("DOS\\PATH.TXT", 0x0014, 0, 1, 1, "");
    zip.Entry("caf\x82", 0x0014, 0, 1, 1, ZipBuilder::Field(0x7075, unicode));
    // Flag 0x0800 marks the name as UTF-8.
    zip.Entry("flagged é", 0x0014, 0x0800, 1, 1, "");
    // Extended timestamp field (0x5455): flags byte 1 says a modification time follows, as 4 bytes
    // of Unix time.
    zip.Entry("timed", 0x031E, 0, 1, 1, ZipBuilder::Field(0x5455, "\x01" + Le(1700000000, 4)));
    // "preceding program" is 17 bytes long, so this is the directory's own length. The recorded
    // offset of 0 is then 17 less than the directory's real start, so the listing works only if
    // the directory is located by its size back from the end record.
    size_t directorySize = zip.bytes.size() - 17;
    // The 100-byte comment means the end record's signature has to be found before the comment,
    // not at a fixed distance from the file's end.
    zip.End(6, uint32_t(directorySize), std::string(100, 'c'));
    ArchiveListing listing = List(ZipFormat(), zip.bytes);
    ASSERT_EQ(listing.members.size(), 6u);
    EXPECT_EQ(listing.members[0].size, 5000000000u);
    EXPECT_EQ(listing.members[0].packedSize, 3000000000u);
    EXPECT_EQ(listing.members[1].size, 3000000000u);
    EXPECT_EQ(listing.members[2].name, "DOS/PATH.TXT");
    EXPECT_EQ(listing.members[2].storedName, "DOS\\PATH.TXT");
    EXPECT_EQ(listing.members[2].coding, NameCoding::kDos);
    EXPECT_EQ(listing.members[3].name, "café");
    EXPECT_EQ(listing.members[3].coding, NameCoding::kBytes);
    EXPECT_EQ(listing.members[3].storedName, "caf\x82") << "the archiver gets the stored bytes";
    EXPECT_EQ(listing.members[4].coding, NameCoding::kBytes);
    EXPECT_EQ(listing.members[5].modificationTime, 1700000000);
    EXPECT_EQ(listing.end, WalkEnd::kComplete);
}

TEST_F(OtherFormatsTest, ShortFilesAreNeverTakenForArchives)
{
    ZipBuilder end;
    end.End(0, 0);
    // One byte shorter than the smallest 22-byte end record.
    std::vector<uint8_t> twentyOne(end.bytes.begin() + 1, end.bytes.end());
    MemorySource zip(twentyOne);
    EXPECT_FALSE(ZipFormat().Recognise(zip));
    std::vector<uint8_t> ace = Load("patool-t.ace");
    std::vector<uint8_t> thirteen(ace.begin(), ace.begin() + 13);
    MemorySource shortAce(thirteen);
    EXPECT_FALSE(AceFormat().Recognise(shortAce));
    std::vector<uint8_t> arj = Load("patool-t.arj");
    std::vector<uint8_t> ten(arj.begin(), arj.begin() + 10);
    MemorySource shortArj(ten);
    EXPECT_FALSE(ArjFormat().Recognise(shortArj));
}

} // namespace
