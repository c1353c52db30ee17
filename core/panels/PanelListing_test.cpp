// PanelListing: the rows a module's entries become (filter, order), the
// totals, the selection, and listing the same place again.
#include "fsmodule/FsCompare.h"
#include "panels/EntryText.h"
#include "panels/PanelListing.h"
#include "panels/PanelTestKit.h"

#include <gtest/gtest.h>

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
    for (const FileEntry* entry : listing)
        names.emplace_back(EntryName(*entry));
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

} // namespace
