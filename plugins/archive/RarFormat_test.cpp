// The RAR readers against real archives of RAR 1.5 to 5 and the header
// dumps made of them by another tool.
#include "RarFormat.h"
#include "ReaderTestKit.h"

namespace {

using readertest::Describe;
using readertest::List;
using readertest::Load;
using Lines = std::vector<std::string>;

// The value after "key=" on a dump's line, up to the next blank (to the
// line's end for the name and the date).
std::string Field(const std::string& line, const std::string& key, bool toEnd = false)
{
    size_t at = line.find(key + "=");
    // The key must start the line or follow a blank, so "dec=" is not found inside a longer key
    // ending in "dec".
    if (at == std::string::npos || (at > 0 && line[at - 1] != ' '))
        return "";
    at += key.size() + 1;
    // With no blank after the value, find gives npos and npos - at is still huge, so substr runs
    // to the line's end.
    return line.substr(at, toEnd ? std::string::npos : line.find(' ', at) - at);
}

// The members a dump lists, in our own description: a dump gives the
// name, the unpacked and packed sizes, the date and a "D" for a directory.
Lines DumpedMembers(const std::string& name)
{
    std::ifstream in(testkit::SourcePath(std::string(PLUGIN_TESTDATA "/exp/") + name + ".exp"));
    Lines lines;
    std::string line, member, dec, cmp, date;
    bool directory = false;
    // Emits the pending member, if any. A trailing slash from the dump is dropped and added back
    // only when the "is" field marked a directory, so the form matches Describe.
    auto flush = [&]() {
        if (member.empty())
            return;
        if (member.back() == '/')
            member.pop_back();
        lines.push_back(member + (directory ? "/" : "") + " " + dec + " " + cmp + " " + date);
        member.clear();
    };
    while (std::getline(in, line)) {
        // A FILE: or R5_FILE: line opens the next member's record, so the one gathered so far is
        // flushed before it.
        if (line.rfind("FILE:", 0) == 0 || line.rfind("R5_FILE:", 0) == 0) {
            flush();
            // The second character of the "is" value marks a directory.
            directory = Field(line, "is").substr(1, 1) == "D";
        }
        // The sizes are taken only from lines that carry "dec" and stay in place until the next
        // such line.
        if (!Field(line, "dec").empty()) {
            dec = Field(line, "dec");
            cmp = Field(line, "cmp");
        }
        std::string stamp = Field(line, "date_time", true);
        if (!stamp.empty())
            date = stamp;
        // Seven is the length of "  name=". The name runs to the line's end, so blanks inside it
        // survive.
        size_t at = line.find("  name=");
        if (at != std::string::npos)
            member = line.substr(at + 7);
    }
    // The last member has no following FILE: line to flush it.
    flush();
    return lines;
}

class RarFormatTest : public readertest::UtcTest { };

TEST_F(RarFormatTest, ListsWhatTheDumpsShow)
{
    for (const char* name :
        { "rar15-comment.rar", "rar202-comment-nopsw.rar", "rar2-unix-owner.rar",
            "rar3-readonly-win.rar", "rar3-solid.rar", "rar3-subdirs.rar", "unicode.rar",
            "ctime1.rar", "rar5-readonly-unix.rar", "rar5-subdirs.rar", "rar5-times.rar" }) {
        ArchiveListing listing = List(RarFormat(), Load(name));
        Lines expected = DumpedMembers(name);
        // An empty dump would make the comparison below pass trivially, so each dump must list
        // something.
        EXPECT_FALSE(expected.empty()) << name;
        EXPECT_EQ(Describe(listing), expected) << name;
        EXPECT_EQ(listing.end, WalkEnd::kComplete) << name;
    }
}

TEST_F(RarFormatTest, RecognisesEachVariantAndTheArchivesStart)
{
    struct Case {
        const char* file;
        int variant;
    };
    for (Case c : { Case { "rar15-comment.rar", RarFormat::kRar15 },
             Case { "rar5-times.rar", RarFormat::kRar5 } }) {
        std::vector<uint8_t> bytes = Load(c.file);
        MemorySource plain(bytes);
        ASSERT_TRUE(RarFormat().Recognise(plain)) << c.file;
        EXPECT_EQ(RarFormat().Recognise(plain)->variant, c.variant) << c.file;
        // A self-extracting program in front of the archive.
        std::vector<uint8_t> withProgram(5000 + bytes.size(), 'M');
        std::copy(bytes.begin(), bytes.end(), withProgram.begin() + 5000);
        MemorySource sfx(withProgram);
        ASSERT_TRUE(RarFormat().Recognise(sfx)) << c.file;
        EXPECT_EQ(RarFormat().Recognise(sfx)->offset, 5000u);
        // The walk from the shifted offset must list exactly what the plain archive lists.
        EXPECT_EQ(
            Describe(ReadArchive(RarFormat(), sfx)), Describe(ReadArchive(RarFormat(), plain)));
    }
    // These six bytes are one short of the 1.5 marker, so the length check rejects them before any
    // search.
    std::vector<uint8_t> six = { 'R', 'a', 'r', '!', 0x1A, 0x07 };
    MemorySource tooShort(six);
    EXPECT_FALSE(RarFormat().Recognise(tooShort));
}

// A member split over volumes is listed once, in the volume it starts in.
TEST_F(RarFormatTest, VolumesListEachMemberWhereItStarts)
{
    EXPECT_EQ(Describe(List(RarFormat(), Load("rar3-vols.vol1.rar"))),
        (Lines { "vols/bigfile.txt 205000 102310 2016-05-24 11:42:37" }));
    // The second volume only continues the big file, so it lists nothing.
    EXPECT_TRUE(List(RarFormat(), Load("rar3-vols.vol2.rar")).members.empty());
    EXPECT_EQ(Describe(List(RarFormat(), Load("rar5-vols.vol1.rar"))),
        (Lines { "vols/bigfile.txt 205000 98489 2016-05-24 08:42:37" }));
    ArchiveListing last = List(RarFormat(), Load("rar5-vols.vol3.rar"));
    ASSERT_EQ(last.members.size(), 1u);
    // The small file starts in the third volume and is listed there.
    EXPECT_EQ(last.members[0].name, "vols/smallfile.txt");
}

TEST_F(RarFormatTest, EncryptedHeadersEndTheListingAndSaySo)
{
    ArchiveListing listing = List(RarFormat(), Load("rar5-hpsw.rar"));
    EXPECT_TRUE(listing.members.empty());
    // With encrypted headers nothing can be listed, and the end state reports encryption rather
    // than damage.
    EXPECT_EQ(listing.end, WalkEnd::kEncrypted);
}

TEST_F(RarFormatTest, NamesKeepTheirUnicodeAndDosNamesTheirCoding)
{
    ArchiveListing unicode = List(RarFormat(), Load("rar3-subdirs.rar"));
    ASSERT_GE(unicode.members.size(), 3u);
    EXPECT_EQ(unicode.members[2].name, "sub/üȵĩöḋè/file.txt");
    EXPECT_EQ(unicode.members[2].storedName, "sub/üȵĩöḋè/file.txt");
    // The Unicode name is decoded into both name and storedName, and its coding is kBytes rather
    // than a DOS code page.
    EXPECT_EQ(unicode.members[2].coding, NameCoding::kBytes);
    ArchiveListing dos = List(RarFormat(), Load("rar15-comment.rar"));
    ASSERT_FALSE(dos.members.empty());
    EXPECT_EQ(dos.members[0].coding, NameCoding::kDos);
}

} // namespace
