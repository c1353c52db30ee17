// PanelListing: the rows a module's entries become (filter, order), the
// totals, the selection, and listing the same place again.
#include "fsmodule/FsCompare.h"
#include "fsmodule/FsModule.h"
#include "kit/TempDir.h"
#include "panels/EntryText.h"
#include "panels/PanelListing.h"
#include "panels/PanelTestKit.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using paneltest::FakeFile;
using paneltest::FakeModule;
using paneltest::File;
using paneltest::Folder;
using paneltest::Up;
using Names = std::vector<std::string>;

// A module's comparison: by size in every mode but 0, equal sizes equal.
int CompareBySize(const FileEntry* a, const FileEntry* b, int mode)
{
    if (mode == 0)
        return 0;
    return a->FileSize() < b->FileSize() ? -1 : (a->FileSize() > b->FileSize() ? 1 : 0);
}

FakeFile Sized(FakeFile file, uint64_t size)
{
    file.size = size;
    return file;
}

FakeFile Hidden(FakeFile file)
{
    file.attributes |= kFileHidden;
    return file;
}

Names RowNames(const PanelListing& listing)
{
    Names names;
    for (PanelEntry entry : listing)
        names.emplace_back(entry.Name());
    return names;
}

class PanelListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ".." in the middle, directories with sizes as after a size count,
        // and two files of the same size.
        module.directories["/d"] = { Sized(File("b.txt"), 20), Sized(Folder("sub2"), 2), Up(),
            Sized(File("a.txt"), 10), Sized(Folder("sub1"), 1), Sized(File("c.txt"), 30),
            Sized(Folder("sub3"), 3), Sized(File("d.txt"), 20) };
        module.current = "/d";
    }

    bool Fetch(bool keepSelection = false)
    {
        return listing.Fetch(module.Record(), module.Instance(), keepSelection);
    }

    void SelectNames(const Names& names)
    {
        for (const std::string& name : names)
            listing.Select(listing.Find(name), true);
    }

    FakeModule module;
    PanelListing listing;
};

// ".." first, directories before files, each group in the module's order
// (turned round when reversed); equal rows keep the order they were listed
// in; mode 0 keeps the module's order.
TEST_F(PanelListingTest, SortsDirectoriesFirstAndKeepsTies)
{
    struct Case {
        VCompareFn compare;
        int mode;
        bool reversed;
        Names rows;
    };
    // clang-format off
    const Case cases[] = {
        { CompareBySize, 6, false, { "..", "sub1", "sub2", "sub3", "a.txt", "b.txt", "d.txt", "c.txt" } },
        { CompareBySize, 6, true,  { "..", "sub3", "sub2", "sub1", "c.txt", "b.txt", "d.txt", "a.txt" } },
        { CompareBySize, 0, false, { "..", "sub2", "sub1", "sub3", "b.txt", "a.txt", "c.txt", "d.txt" } },
        { CompareBySize, 0, true,  { "..", "sub2", "sub1", "sub3", "b.txt", "a.txt", "c.txt", "d.txt" } },
        { FsCompare,     1, false, { "..", "sub1", "sub2", "sub3", "a.txt", "b.txt", "c.txt", "d.txt" } },
        { FsCompare,     1, true,  { "..", "sub3", "sub2", "sub1", "d.txt", "c.txt", "b.txt", "a.txt" } },
        { FsCompare,     6, false, { "..", "sub1", "sub2", "sub3", "a.txt", "b.txt", "d.txt", "c.txt" } },
        { nullptr,       1, false, { "..", "sub1", "sub2", "sub3", "a.txt", "b.txt", "c.txt", "d.txt" } },
    };
    // clang-format on
    for (const Case& c : cases) {
        module.compare = c.compare;
        ASSERT_TRUE(Fetch());
        listing.Arrange({ true, c.mode, c.reversed });
        EXPECT_EQ(RowNames(listing), c.rows)
            << "mode " << c.mode << (c.reversed ? " reversed" : "");
    }
}

TEST_F(PanelListingTest, HiddenEntriesStayOutUnlessShown)
{
    module.directories["/d"] = { File("seen"), Hidden(File(".secret")), Hidden(Folder(".cache")),
        Hidden(Up()), Folder("dir") };
    struct Case {
        bool showHidden;
        Names rows;
    };
    const Case cases[] = {
        { false, { "..", "dir", "seen" } },
        { true, { "..", ".cache", "dir", ".secret", "seen" } },
    };
    module.compare = FsCompare;
    for (const Case& c : cases) {
        ASSERT_TRUE(Fetch());
        listing.Arrange({ c.showHidden, 1, false });
        EXPECT_EQ(RowNames(listing), c.rows) << (c.showHidden ? "shown" : "hidden");
    }
}

// The totals count the rows only: ".." and hidden entries are left out.
TEST_F(PanelListingTest, TotalsCountTheRows)
{
    module.directories["/d"].push_back(Hidden(Sized(File(".big"), 1000)));
    struct Case {
        bool showHidden;
        Names selected;
        PanelListing::Totals totals;
    };
    // clang-format off
    const Case cases[] = {
        { false, {},                  { 3, 4, 86,   0, 0 } },
        { true,  {},                  { 3, 5, 1086, 0, 0 } },
        { false, { "a.txt", "sub3" }, { 3, 4, 86,   2, 13 } },
        { true,  { ".big", "..", },   { 3, 5, 1086, 1, 1000 } },
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_TRUE(Fetch());
        listing.Arrange({ c.showHidden, 1, false });
        SelectNames(c.selected);
        const PanelListing::Totals& totals = listing.GetTotals();
        EXPECT_EQ(totals.directories, c.totals.directories);
        EXPECT_EQ(totals.files, c.totals.files);
        EXPECT_EQ(totals.bytes, c.totals.bytes);
        EXPECT_EQ(totals.selected, c.totals.selected);
        EXPECT_EQ(totals.selectedBytes, c.totals.selectedBytes);
    }
}

// Selecting twice counts once; ".." is never selected; unselecting gives
// the bytes back; arranging again (another order) keeps what is selected.
TEST_F(PanelListingTest, SelectionKeepsTheTotals)
{
    ASSERT_TRUE(Fetch());
    listing.Arrange({ false, 1, false });
    int up = listing.Find("..");
    int c = listing.Find("c.txt");
    EXPECT_FALSE(listing.Select(up, true));
    EXPECT_FALSE(listing.IsSelected(up));
    EXPECT_TRUE(listing.Select(c, true));
    EXPECT_FALSE(listing.Select(c, true));
    EXPECT_TRUE(listing.Select(listing.Find("sub2"), true));
    EXPECT_EQ(listing.GetTotals().selected, 2);
    EXPECT_EQ(listing.GetTotals().selectedBytes, 32u);
    listing.Arrange({ false, 6, true });
    EXPECT_EQ(listing.GetTotals().selected, 2);
    EXPECT_TRUE(listing.IsSelected(listing.Find("c.txt")));
    EXPECT_TRUE(listing.Select(listing.Find("sub2"), false));
    EXPECT_FALSE(listing.Select(listing.Find("sub2"), false));
    EXPECT_EQ(listing.GetTotals().selected, 1);
    EXPECT_EQ(listing.GetTotals().selectedBytes, 30u);
    EXPECT_EQ(listing.SelectedNames(), PanelListing::Names { "c.txt" });
}

// Listing the same place again keeps the selection of the names still
// there, hidden ones too; new names come unselected. Without keeping, the
// listing starts unselected.
TEST_F(PanelListingTest, ListingAgainKeepsTheSelectedNames)
{
    module.directories["/d"].push_back(Hidden(File(".dot", 5)));
    ASSERT_TRUE(Fetch());
    listing.Arrange({ true, 1, false });
    SelectNames({ "a.txt", "sub1", ".dot" });
    listing.Arrange({ false, 1, false });
    std::vector<FakeFile>& files = module.directories["/d"];
    files.erase(files.begin() + 3); // a.txt
    files.push_back(File("gone"));
    files.push_back(File("new"));

    ASSERT_TRUE(Fetch(true));
    listing.Arrange({ false, 1, false });
    EXPECT_EQ(listing.SelectedNames(), (PanelListing::Names { "sub1", ".dot" }));
    EXPECT_EQ(listing.GetTotals().selected, 1) << "only sub1 is a row";
    EXPECT_EQ(listing.GetTotals().bytes, 76u);

    ASSERT_TRUE(Fetch(false));
    listing.Arrange({ false, 1, false });
    EXPECT_TRUE(listing.SelectedNames().empty());
    EXPECT_EQ(module.openListings, 1) << "every listing but the last was given back";
}

// The cursor's name is found again after a listing: the exact name first,
// else the first that differs only in case.
TEST_F(PanelListingTest, FindsANameExactlyThenIgnoringCase)
{
    module.directories["/d"] = { Up(), File("Notes"), File("README"), File("readme") };
    ASSERT_TRUE(Fetch());
    listing.Arrange({ false, 0, false });
    struct Case {
        const char* name;
        int row;
    };
    const Case cases[] = { { "readme", 3 }, { "README", 2 }, { "ReadMe", 2 }, { "NOTES", 1 },
        { "..", 0 }, { "none", -1 }, { "", -1 } };
    for (const Case& c : cases)
        EXPECT_EQ(listing.Find(c.name), c.row) << c.name;
}

// A listing the module refuses leaves nothing held and no rows; what was
// held before went back to the module, as does everything at the end.
TEST_F(PanelListingTest, AFailedListingHoldsNothing)
{
    {
        PanelListing own;
        ASSERT_TRUE(own.Fetch(module.Record(), module.Instance()));
        own.Arrange({ false, 1, false });
        EXPECT_EQ(own.Count(), 8);
        module.failListing = true;
        EXPECT_FALSE(own.Fetch(module.Record(), module.Instance(), true));
        EXPECT_FALSE(own.IsListed());
        EXPECT_EQ(own.Instance(), nullptr);
        EXPECT_EQ(own.Count(), 0);
        EXPECT_EQ(module.openListings, 0);
        module.failListing = false;
        ASSERT_TRUE(own.Fetch(module.Record(), module.Instance()));
        EXPECT_EQ(module.openListings, 1);
    }
    EXPECT_EQ(module.openListings, 0) << "given back when the listing ends";
}

// Module 0's listings of one directory, shared within a sharing scope.
class SharedListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        for (const char* name : { "a", "b", "c" })
            std::ofstream(m_dir.Path(name)) << name;
        FsModuleRegister();
        ASSERT_EQ(PluginsLoad("/nonexistent", 1), 0);
        ASSERT_EQ(PluginGet(0, &m_module), 0);
        for (VInstance& instance : m_instances) {
            instance = FS_VOpenPlugin(kOpQuiet, 0, nullptr);
            ASSERT_NE(instance, nullptr);
            ASSERT_EQ(FS_VSetDirectory(instance, m_dir.Path().c_str(), kOpQuiet), 0);
        }
    }
    void TearDown() override
    {
        for (VInstance instance : m_instances)
            FS_VClosePlugin(instance);
        PluginsFree();
    }

    bool Fetch(PanelListing& listing, int instance, bool keepSelection = false)
    {
        bool listed = listing.Fetch(m_module, m_instances[instance], keepSelection);
        listing.Arrange({ false, 1, false });
        return listed;
    }
    // The rows' names, with "+" after a selected one.
    static Names Rows(const PanelListing& listing)
    {
        Names rows;
        for (int row = 0; row < listing.Count(); ++row)
            rows.push_back(std::string(listing[row].Name()) + (listing.IsSelected(row) ? "+" : ""));
        return rows;
    }

    testkit::TempDir m_dir { "panel-listing" };
    PluginRecord m_module {};
    VInstance m_instances[2] {};
};

// Within a scope the second listing of the directory holds the first one's
// entries; outside one, or for another directory, each reads its own.
TEST_F(SharedListingTest, OneDirectoryIsReadOnceWithinAScope)
{
    PanelListing left, right, other;
    {
        PanelListing::SharingScope scope;
        ASSERT_TRUE(Fetch(left, 0));
        ASSERT_TRUE(Fetch(right, 1));
        EXPECT_EQ(left[0], right[0]) << "the same entries";
        EXPECT_TRUE(left.IsShared());
        ASSERT_EQ(FS_VSetDirectory(m_instances[1], "..", kOpQuiet), 0);
        ASSERT_TRUE(Fetch(other, 1));
        EXPECT_NE(Rows(other), Rows(left)) << "another directory is its own";
    }
    ASSERT_EQ(FS_VSetDirectory(m_instances[1], m_dir.Path().c_str(), kOpQuiet), 0);
    std::ofstream(m_dir.Path("d")) << "d";
    ASSERT_TRUE(Fetch(right, 1));
    EXPECT_EQ(Rows(right), (Names { "..", "a", "b", "c", "d" })) << "outside a scope: the disk";
    EXPECT_EQ(Rows(left), (Names { "..", "a", "b", "c" }));
    EXPECT_FALSE(left.IsShared());
    EXPECT_FALSE(right.IsShared());
}

// What one listing writes (its selection, a counted size) never shows in
// the other, the entries outlive the listing that read them, and a listing
// that keeps its selection within a scope leaves the next one unselected.
TEST_F(SharedListingTest, WritesGoToTheWritersOwnEntries)
{
    PanelListing left;
    auto right = std::make_unique<PanelListing>();
    {
        PanelListing::SharingScope scope;
        ASSERT_TRUE(Fetch(left, 0));
        ASSERT_TRUE(Fetch(*right, 1));
    }
    EXPECT_TRUE(left.Select(left.Find("b"), true));
    EXPECT_EQ(Rows(left), (Names { "..", "a", "b+", "c" }));
    EXPECT_EQ(Rows(*right), (Names { "..", "a", "b", "c" }));
    EXPECT_EQ(right->GetTotals().selected, 0);
    ASSERT_TRUE(right->Unshare());
    (*right)[1].SetFileSize(77);
    EXPECT_EQ(left[1].FileSize(), 1u);
    EXPECT_EQ(right->Find("c"), 3);

    {
        PanelListing::SharingScope scope;
        ASSERT_TRUE(Fetch(left, 0, true));
        ASSERT_TRUE(Fetch(*right, 1, false));
        EXPECT_EQ(Rows(left), (Names { "..", "a", "b+", "c" }));
        EXPECT_EQ(Rows(*right), (Names { "..", "a", "b", "c" }));
    }
    right.reset();
    EXPECT_EQ(Rows(left), (Names { "..", "a", "b+", "c" })) << "the names stay with the left";
}

// Listings of the same shared entries in the same order hold one list of
// rows; another order, or entries made a listing's own, get their own.
TEST_F(SharedListingTest, OneOrderOfSharedEntriesIsMadeOnce)
{
    PanelListing left, right;
    {
        PanelListing::SharingScope scope;
        ASSERT_TRUE(Fetch(left, 0));
        ASSERT_TRUE(Fetch(right, 1));
    }
    EXPECT_EQ(left.Rows(), right.Rows());
    right.Arrange({ false, 1, true });
    EXPECT_NE(left.Rows(), right.Rows());
    EXPECT_EQ(Rows(right), (Names { "..", "c", "b", "a" }));
    EXPECT_EQ(Rows(left), (Names { "..", "a", "b", "c" }));
    right.Arrange({ false, 1, false });
    EXPECT_TRUE(right.Select(right.Find("a"), true));
    EXPECT_NE(left.Rows(), right.Rows());
    EXPECT_EQ(Rows(right), (Names { "..", "a+", "b", "c" }));
    EXPECT_EQ(Rows(left), (Names { "..", "a", "b", "c" }));
    left.Arrange({ false, 1, true });
    right.Arrange({ false, 1, true });
    EXPECT_EQ(Rows(right), (Names { "..", "c", "b", "a+" }));
    EXPECT_EQ(Rows(left), (Names { "..", "c", "b", "a" }));
}

// Module 0's listing is held in its own compact records: every field a
// panel shows, and the record handed to modules and plug-ins, must be what
// FS_VFindFiles gives for the same entry.
class LocalRecordTest : public SharedListingTest {
protected:
    void SetUp() override
    {
        SharedListingTest::SetUp();
        std::filesystem::create_directory(m_dir.Path("dir"));
        std::ofstream(m_dir.Path(".hidden")) << "h";
        std::ofstream(m_dir.Path("read-only")) << "r";
        chmod(m_dir.Path("read-only").c_str(), 0444);
        int fd = open(m_dir.Path("sparse").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, (5LL << 30) + 7), 0) << "a size above 4 GiB";
        close(fd);
        timespec times[2] = { { 1200000000, 0 }, { 1000000000, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, m_dir.Path("a").c_str(), times, 0), 0);
        ASSERT_EQ(symlink("a", m_dir.Path("link").c_str()), 0);
        ASSERT_EQ(symlink("gone", m_dir.Path("dangling").c_str()), 0);
        // Looking through a new link sets its access time once (relatime):
        // a first listing does that here, so that the listings compared
        // below read the same times.
        FileEntry* first = nullptr;
        int count = 0;
        ASSERT_EQ(FS_VFindFiles(m_instances[0], &first, &count, kOpQuiet), 0);
        FS_VFindClose(m_instances[0], first, count);
    }
    void TearDown() override
    {
        if (m_records != nullptr)
            FS_VFindClose(m_instances[0], m_records, m_count);
        SharedListingTest::TearDown();
    }

    // FS_VFindFiles's records by name.
    std::map<std::string, FileEntry> Records()
    {
        EXPECT_EQ(FS_VFindFiles(m_instances[0], &m_records, &m_count, kOpQuiet), 0);
        std::map<std::string, FileEntry> byName;
        for (int i = 0; i < m_count; ++i)
            byName[m_records[i].name] = m_records[i];
        return byName;
    }

    static void ExpectSame(const FileEntry& got, const FileEntry& want, const std::string& name)
    {
        EXPECT_EQ(got.size, want.size) << name;
        EXPECT_STREQ(got.name, want.name) << name;
        EXPECT_EQ(got.reserved1, want.reserved1) << name;
        EXPECT_EQ(got.FileSize(), want.FileSize()) << name;
        EXPECT_EQ(got.PackedSize(), want.PackedSize()) << name;
        EXPECT_EQ(got.attributes, want.attributes) << name;
        EXPECT_EQ(got.creationTime, want.creationTime) << name;
        EXPECT_EQ(got.modificationTime, want.modificationTime) << name;
        EXPECT_EQ(got.accessTime, want.accessTime) << name;
        EXPECT_EQ(got.panelFlags, want.panelFlags) << name;
        EXPECT_STREQ(got.description, want.description) << name;
        EXPECT_STREQ(got.secondText, want.secondText) << name;
        EXPECT_EQ(got.extraCount, 0) << name;
    }

    FileEntry* m_records = nullptr;
    int m_count = 0;
};

TEST_F(LocalRecordTest, EveryFieldIsWhatTheModuleLists)
{
    std::map<std::string, FileEntry> records = Records();
    PanelListing listing;
    ASSERT_TRUE(listing.Fetch(m_module, m_instances[0]));
    listing.Arrange({ true, 1, false });
    ASSERT_EQ(listing.Count(), m_count);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records["sparse"].FileSize(), (5ULL << 30) + 7);
    EXPECT_EQ(records["a"].modificationTime, 1000000000);
    EXPECT_EQ(records["a"].accessTime, 1200000000);
    EXPECT_TRUE(records["read-only"].attributes & kFileReadOnly);
    EXPECT_TRUE(records[".hidden"].attributes & kFileHidden);
    EXPECT_TRUE(records["link"].reserved1 & kFsEntryLink);
    FileEntry* const* plugInRows = listing.Records();
    for (int row = 0; row < listing.Count(); ++row) {
        PanelEntry entry = listing[row];
        std::string name(entry.Name());
        ASSERT_EQ(records.count(name), 1u) << name;
        const FileEntry& want = records[name];
        EXPECT_EQ(entry.FileSize(), want.FileSize()) << name;
        EXPECT_EQ(entry.PackedSize(), want.PackedSize()) << name;
        EXPECT_EQ(entry.Attributes(), want.attributes) << name;
        EXPECT_EQ(entry.CreationTime(), want.creationTime) << name;
        EXPECT_EQ(entry.ModificationTime(), want.modificationTime) << name;
        EXPECT_EQ(entry.AccessTime(), want.accessTime) << name;
        EXPECT_EQ(entry.ModuleFlags(), want.reserved1) << name;
        EXPECT_STREQ(entry.Description(), want.description) << name;
        EXPECT_STREQ(entry.SecondText(), want.secondText) << name;
        EXPECT_EQ(entry.IsParent(), name == "..") << name;
        ExpectSame(entry.ToRecord(), want, name);
        ExpectSame(*plugInRows[row], want, name);
    }
}

// The rows in every mode, both ways, are in the order FsCompare gives the
// module's records.
TEST_F(LocalRecordTest, EveryOrderIsTheModulesOrder)
{
    std::map<std::string, FileEntry> records = Records();
    PanelListing listing;
    ASSERT_TRUE(listing.Fetch(m_module, m_instances[0]));
    for (int mode = 1; mode <= 9; ++mode) {
        for (bool reversed : { false, true }) {
            std::vector<const FileEntry*> expected;
            for (int i = 0; i < m_count; ++i)
                expected.push_back(&m_records[i]);
            std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) {
                auto rank = [](const FileEntry* e) {
                    return std::string_view(e->name) == ".." ? 0 : (IsDirectoryEntry(*e) ? 1 : 2);
                };
                if (rank(a) != rank(b))
                    return rank(a) < rank(b);
                int order = FsCompare(a, b, mode);
                return reversed ? order > 0 : order < 0;
            });
            listing.Arrange({ true, mode, reversed });
            Names want, got;
            for (const FileEntry* entry : expected)
                want.emplace_back(entry->name);
            for (PanelEntry entry : listing)
                got.emplace_back(entry.Name());
            EXPECT_EQ(got, want) << "mode " << mode << (reversed ? " reversed" : "");
        }
    }
}

// Selection and counted sizes are written into the panel's record and seen
// in the records handed on.
TEST_F(LocalRecordTest, WrittenFieldsReachTheRecordsHandedOn)
{
    PanelListing listing;
    ASSERT_TRUE(listing.Fetch(m_module, m_instances[0]));
    listing.Arrange({ false, 1, false });
    int dir = listing.Find("dir");
    int b = listing.Find("b");
    ASSERT_GE(dir, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(listing.Records()[b]->panelFlags, 0u);
    ASSERT_TRUE(listing.Select(b, true));
    EXPECT_EQ(listing.Records()[b]->panelFlags, kFileSelected) << "made again after a selection";
    listing.SetSize(listing[dir], 6ULL << 30);
    EXPECT_EQ(listing.Records()[dir]->FileSize(), 6ULL << 30) << "made again after a size";
    EXPECT_EQ(listing[b].ToRecord().panelFlags, kFileSelected);
    EXPECT_EQ(listing[dir].ToRecord().FileSize(), 6ULL << 30);
}

} // namespace
