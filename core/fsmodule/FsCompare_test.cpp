// Module 0's sort order: each mode's key, the name as the tie-breaker, and
// names compared by upper-cased characters.
#include "fsmodule/FsCompare.h"
#include "fsmodule/FsModule.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The fields of an entry that the sort modes look at.
struct Fields {
    std::string name;
    uint64_t size = 0;
    uint64_t packed = 0;
    int64_t modified = 0;
    int64_t accessed = 0;
    int64_t created = 0;
    const char* description = "";
    const char* secondText = "";
};

FileEntry EntryOf(Fields& fields)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.name = fields.name.data();
    entry.SetFileSize(fields.size);
    entry.SetPackedSize(fields.packed);
    entry.modificationTime = fields.modified;
    entry.accessTime = fields.accessed;
    entry.creationTime = fields.created;
    entry.description = const_cast<char*>(fields.description);
    entry.secondText = const_cast<char*>(fields.secondText);
    return entry;
}

struct Case {
    int mode;
    Fields first;
    Fields second;
    int expected; // the sign of FsCompare(first, second)
};

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(FsCompareTest, EachModeOrdersByItsKeyThenByName)
{
    constexpr int64_t kAfter2038 = int64_t { 1 } << 33;
    constexpr uint64_t kFiveGiB = uint64_t { 5 } << 30;
    // clang-format off
    Case cases[] = {
        // Names: case does not count, whole characters do, bytes break ties.
        { 1, { "apple" }, { "Banana" }, -1 },
        { 1, { "A" }, { "a" }, -1 },
        { 1, { "file" }, { "file2" }, -1 },
        { 1, { "same" }, { "same" }, 0 },
        { 1, { "éclair" }, { "Fig" }, 1 },
        { 1, { "Éclair" }, { "éclair2" }, -1 },
        { 1, { "日本" }, { "日本語" }, -1 },
        { 1, { "z" }, { "\xff" }, -1 },
        { 1, { "back\\slash" }, { "back/slash" }, 1 },
        // Extensions: none first, then the text after the last dot.
        { 2, { "README" }, { "A.TXT" }, -1 },
        { 2, { "A.TXT" }, { "B.TXT" }, -1 },
        { 2, { "b.txt" }, { "a.TXT" }, 1 },
        { 2, { ".bashrc" }, { "a.sh" }, -1 },
        { 2, { "x.tar.gz" }, { "y.zip" }, -1 },
        { 2, { "z.gz" }, { "a.tar.gz" }, 1 },
        // Times: older first, 64-bit, equal times by name.
        { 3, { .name = "b", .modified = 100 }, { .name = "a", .modified = 200 }, -1 },
        { 3, { .name = "a", .modified = kAfter2038 }, { .name = "b", .modified = 1 }, 1 },
        { 3, { .name = "a", .modified = -1 }, { .name = "b", .modified = 0 }, -1 },
        { 3, { .name = "b", .modified = 7 }, { .name = "a", .modified = 7 }, 1 },
        { 4, { .name = "b", .accessed = 1 }, { .name = "a", .accessed = 2 }, -1 },
        { 4, { .name = "b", .modified = 1, .accessed = 5 },
            { .name = "a", .modified = 2, .accessed = 5 }, 1 },
        { 5, { .name = "a", .created = 9 }, { .name = "b", .created = 3 }, 1 },
        // Sizes: 64-bit, smaller first, equal sizes by name.
        { 6, { .name = "a", .size = kFiveGiB }, { .name = "b", .size = 0xFFFFFFFF }, 1 },
        { 6, { .name = "b", .size = 10 }, { .name = "a", .size = 10 }, 1 },
        { 6, { .name = "b", .size = 1, .packed = 9 }, { .name = "a", .size = 2, .packed = 1 }, -1 },
        { 7, { .name = "b", .size = 1, .packed = 9 }, { .name = "a", .size = 2, .packed = 1 }, 1 },
        { 7, { .name = "a", .packed = kFiveGiB }, { .name = "b", .packed = kFiveGiB }, -1 },
        // Texts: compared like names, a missing one as "", then the name.
        { 8, { .name = "a", .description = "Zebra" }, { .name = "b", .description = "apple" }, 1 },
        { 8, { .name = "a", .description = nullptr }, { .name = "b", .description = "x" }, -1 },
        { 8, { .name = "b", .description = "same" }, { .name = "a", .description = "SAME" }, 1 },
        { 9, { .name = "a", .secondText = "2" }, { .name = "b", .secondText = "10" }, 1 },
        { 9, { .name = "a", .description = "z", .secondText = "" },
            { .name = "b", .secondText = nullptr }, -1 },
        // No order at all.
        { 0, { "a" }, { "b" }, 0 },
        { 10, { "a" }, { "b" }, 0 },
        { -1, { "a" }, { "b" }, 0 },
    };
    // clang-format on
    for (Case& c : cases) {
        FileEntry a = EntryOf(c.first);
        FileEntry b = EntryOf(c.second);
        EXPECT_EQ(Sign(FsCompare(&a, &b, c.mode)), c.expected)
            << "mode " << c.mode << ": " << c.first.name << " / " << c.second.name;
        EXPECT_EQ(Sign(FsCompare(&b, &a, c.mode)), -c.expected)
            << "reversed, mode " << c.mode << ": " << c.first.name << " / " << c.second.name;
    }
}

// The panels sort through module 0's record, reversing by themselves.
TEST(FsCompareTest, APanelSortsByModuleZerosRecord)
{
    std::vector<Fields> fields
        = { { "b.TXT" }, { "README" }, { ".profile" }, { "A.txt" }, { "c.log" } };
    std::vector<FileEntry> entries;
    for (Fields& entry : fields)
        entries.push_back(EntryOf(entry));
    VCompareFn compare = FsModuleRecord()->VCompare;
    ASSERT_NE(compare, nullptr);
    auto sorted = [&](int sign) {
        std::sort(entries.begin(), entries.end(),
            [&](const FileEntry& a, const FileEntry& b) { return sign * compare(&a, &b, 2) < 0; });
        std::vector<std::string> names;
        for (const FileEntry& entry : entries)
            names.emplace_back(entry.name);
        return names;
    };
    EXPECT_EQ(
        sorted(1), (std::vector<std::string> { ".profile", "README", "c.log", "A.txt", "b.TXT" }));
    EXPECT_EQ(
        sorted(-1), (std::vector<std::string> { "b.TXT", "A.txt", "c.log", "README", ".profile" }));
}

TEST(FsCompareTest, MissingEntriesOrNamesDoNotCrash)
{
    FileEntry unnamed {};
    Fields named { "a" };
    FileEntry a = EntryOf(named);
    EXPECT_EQ(FsCompare(nullptr, &a, 1), 0);
    EXPECT_LT(FsCompare(&unnamed, &a, 1), 0) << "no name counts as an empty one";
    EXPECT_LT(FsCompare(&unnamed, &a, 2), 0);
}

// A sort needs a strict order: every pair of different names is ordered,
// the same way whichever comes first, and the order is transitive.
TEST(FsCompareTest, NamesAreInATotalOrder)
{
    const std::vector<std::string> pieces
        = { "a", "A", "b", "B", "ä", "Ä", "ß", "é", "日", "\xff", "\xc3", ".", "1", "~", "ﬀ", "ǅ" };
    std::mt19937 random(7);
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        for (int length = 1 + random() % 4; length > 0; --length)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return FsCompareNames(a.c_str(), b.c_str()) < 0;
    });
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const char* a = names[i].c_str();
        const char* b = names[i + 1].c_str();
        EXPECT_LE(FsCompareNames(a, b), 0) << a << " / " << b;
        EXPECT_EQ(FsCompareNames(a, b) == 0, names[i] == names[i + 1]) << a << " / " << b;
        EXPECT_EQ(FsCompareNames(a, b), -FsCompareNames(b, a)) << a << " / " << b;
    }
    for (size_t i = 0; i + 2 < names.size(); i += 3)
        EXPECT_LE(FsCompareNames(names[i].c_str(), names[i + 2].c_str()), 0);
}

// A sort may fold every name once and compare the folded texts bytewise:
// that must give the order of comparing the names themselves, for
// characters whose capital is ASCII ("ı", "ſ"), capitals of another length,
// invalid or cut-off UTF-8, and names that are prefixes of one another.
TEST(FsCompareTest, FoldedNamesCompareAsTheNames)
{
    const std::vector<std::string> names = { "", "a", "A", "i", "I", "\xc4\xb1" /* ı */, "s",
        "\xc5\xbf" /* ſ */, "ß", "SS", "ä", "Ä", "é", "日本", "日本語", "\xff", "\xfe", "\xc3",
        "\xc3(", "\xe6\x97", "z", "~", "\x7f", ".", ".bashrc", "a.b", "A.B", "ab", "aB", "ﬀ", "FF",
        "ǅ", "Ǆ", "\xf4\x8f\xbf\xbf" /* U+10FFFF */, "\xf0\x9f\x98\x80", "\xef\xbf\xbd" };
    auto folded = [](const std::string& name) {
        std::string text;
        FsAppendFolded(text, name.c_str());
        return text;
    };
    for (const std::string& a : names) {
        for (const std::string& b : names) {
            int byText = Sign(folded(a).compare(folded(b)));
            int expected = Sign(FsCompareNames(a.c_str(), b.c_str()));
            EXPECT_EQ(byText != 0 ? byText : Sign(strcmp(a.c_str(), b.c_str())), expected)
                << a << " / " << b;
        }
    }
    std::string appended = "x";
    FsAppendFolded(appended, "ab");
    EXPECT_EQ(appended, "xAB") << "appends to what is there";
}

} // namespace
