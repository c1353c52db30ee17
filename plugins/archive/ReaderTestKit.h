// Shared by the readers' tests: the real archives in testdata/corpus (also
// the fuzzers' seeds), listings in a fixed time zone, and a readable form
// of a member for comparisons.
#pragma once

#include "ArchiveFormat.h"
#include "kit/Paths.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace readertest {

inline std::vector<uint8_t> Load(const std::string& name)
{
    std::ifstream in(
        testkit::SourcePath(std::string(PLUGIN_TESTDATA "/corpus/") + name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// DOS times are local: the tests read them in UTC.
class UtcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

inline ArchiveListing List(const ArchiveFormat& format, const std::vector<uint8_t>& bytes)
{
    MemorySource source(bytes);
    return ReadArchive(format, source);
}

inline std::string Stamp(int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// "name size packed time" and a "/" after a directory's name.
inline std::string Describe(const ArchiveMember& member)
{
    return member.name + (member.directory ? "/" : "") + " " + std::to_string(member.size) + " "
        + std::to_string(member.packedSize) + " " + Stamp(member.modificationTime);
}

inline std::vector<std::string> Describe(const ArchiveListing& listing)
{
    std::vector<std::string> lines;
    for (const ArchiveMember& member : listing.members)
        lines.push_back(Describe(member));
    return lines;
}

} // namespace readertest
