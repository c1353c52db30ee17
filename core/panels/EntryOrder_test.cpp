// The order of a listing: module 0's name and extension orders, which the
// panel sorts with each name folded once, against sorting with module 0's
// comparison itself.
#include "fsmodule/FsCompare.h"
#include "panels/EntryOrder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Module 0's comparison behind another address: the panel's plain sort.
int ThroughPointer(const FileEntry* first, const FileEntry* second, int mode)
{
    // Calls FsCompare but has another address, so SortEntries takes its general stable sort on
    // FileEntry records instead of the folded-name path.
    return FsCompare(first, second, mode);
}

class EntryOrderTest : public testing::Test {
protected:
    void Add(const std::string& name, bool directory)
    {
        m_names.push_back(name);
        m_directories.push_back(directory);
    }

    // The names in the order SortEntries gives with `compare`.
    std::vector<std::string> Sorted(VCompareFn compare, int mode, bool reversed)
    {
        // The listing holds these records' addresses, so the vector is sized once and kept alive
        // until the names are read back.
        std::vector<FileEntry> entries(m_names.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            entries[i].size = sizeof(FileEntry);
            entries[i].name = m_names[i].data();
            entries[i].attributes = m_directories[i] ? kFileDirectory : kFileArchive;
        }
        std::vector<PanelEntry> listing;
        for (FileEntry& entry : entries)
            listing.emplace_back(&entry);
        SortEntries(listing, compare, mode, reversed);
        std::vector<std::string> names;
        for (PanelEntry entry : listing)
            names.push_back(entry.NameText());
        return names;
    }

    void ExpectSameOrders()
    {
        // Only modes 1 and 2 with FsCompare itself go through the folded sort, so these are the
        // orders that can differ.
        for (int mode : { 1, 2 }) {
            for (bool reversed : { false, true }) {
                EXPECT_EQ(Sorted(FsCompare, mode, reversed), Sorted(ThroughPointer, mode, reversed))
                    << "mode " << mode << (reversed ? ", reversed" : "");
            }
        }
    }

private:
    std::vector<std::string> m_names;
    std::vector<bool> m_directories;
};

TEST_F(EntryOrderTest, FoldedNamesSortAsModuleZerosComparison)
{
    // Case pairs, dot files, empty and multi-dot extensions, digits and stray high bytes, so that
    // ties after folding fall through to the raw names.
    const char* names[] = { "b.TXT", "README", ".profile", "A.txt", "a.TXT", "c.log", "Makefile",
        "makefile", "x.tar.gz", "y.GZ", ".", "a.", "\xc4\xb1.txt" /* ı */, "I.txt",
        "\xc5\xbf" /* ſ */, "S", "\xc3\xa9t\xc3\xa9.Txt", "\xc3\x89T\xc3\x89.txt", "\xff.txt",
        "\xc3.txt", "\xe6\x97", "\xe6\x97\xa5\xe6\x9c\xac.\xe8\xaa\x9e" /* 日本.語 */, "~", "1",
        "10", "9", ".bashrc", ".BASHRC", "file.\xff", "file.\xc3\xa9", "FILE.\xc3\x89" };
    for (const char* name : names) {
        Add(name, false);
        // Each name also as a directory, so both sorts must put all directories first.
        Add(std::string(name) + "_dir", true);
    }
    // ".." is added last yet has to come first, reversed or not.
    Add("..", true);
    ExpectSameOrders();
    EXPECT_EQ(Sorted(FsCompare, 1, false).front(), "..");
    EXPECT_EQ(Sorted(FsCompare, 1, true).front(), "..");
}

TEST_F(EntryOrderTest, ManyMixedNamesSortAsModuleZerosComparison)
{
    const std::vector<std::string> pieces = { "a", "A", "b", "B", ".", ".", "txt", "TXT",
        "\xc3\xa4", "\xc3\x84", "\xc4\xb1", "I", "\xff", "\xc3", "\xe6\x97\xa5", "1", "~" };
    // A fixed seed gives the same 3000 names on every run.
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
        std::string name;
        // One to five pieces from a small set, so many names repeat or fold alike and the order of
        // equal rows matters.
        for (int length = 1 + random() % 5; length > 0; --length)
            name += pieces[random() % pieces.size()];
        Add(name, random() % 4 == 0);
    }
    ExpectSameOrders();
}

} // namespace
