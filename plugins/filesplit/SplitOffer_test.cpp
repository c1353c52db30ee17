/*
 * Checks OfferFor and SelectedFiles on hand-made listings with no panel. Each case gives its
 * entries, a cursor index, the local flag and the expected offer, and a failing case streams its
 * description with the expectation.
 */
#include "SplitOffer.h"

#include <gtest/gtest.h>

namespace filesplit {
namespace {

FileEntry Entry(const char* name, uint32_t attributes, bool selected = false)
{
    FileEntry entry {};
    // The other fields stay zeroed; of what is set here, only the attributes and the selected flag
    // matter to the functions under test.
    entry.size = sizeof entry;
    entry.name = const_cast<char*>(name);
    entry.attributes = attributes;
    entry.panelFlags = selected ? kFileSelected : 0;
    return entry;
}

TEST(SplitOffer, JoinForSelectedFilesElseSplitForTheCursorFile)
{
    FileEntry up = Entry("..", kFileDirectory);
    FileEntry dir = Entry("docs", kFileDirectory);
    FileEntry selectedDir = Entry("src", kFileDirectory, true);
    FileEntry file = Entry("movie.avi", kFileArchive);
    FileEntry piece = Entry("movie.000", kFileArchive, true);
    struct Case {
        const char* what;
        std::vector<FileEntry*> listing;
        int cursor;
        bool local;
        Offer offer;
    };
    // ".." gives None because it is a directory entry. The empty listing with cursor 0 reaches the
    // cursor >= count check. The last case returns None before the selected piece is looked at.
    const Case cases[] = {
        { "the cursor on a file", { &up, &dir, &file }, 2, true, Offer::Split },
        { "the cursor on a directory", { &up, &dir, &file }, 1, true, Offer::None },
        { "the cursor on ..", { &up, &file }, 0, true, Offer::None },
        { "a selected file", { &up, &file, &piece }, 0, true, Offer::Join },
        { "only a directory selected", { &up, &selectedDir, &file }, 2, true, Offer::Split },
        { "an empty listing", {}, 0, true, Offer::None },
        { "not a local directory", { &file, &piece }, 0, false, Offer::None },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfferFor(c.listing.data(), static_cast<int>(c.listing.size()), c.cursor, c.local),
            c.offer)
            << c.what;
    }
}

TEST(SplitOffer, SelectedFilesKeepTheListingsOrder)
{
    FileEntry b = Entry("b.001", kFileArchive, true);
    FileEntry dir = Entry("dir", kFileDirectory, true);
    FileEntry a = Entry("a.000", kFileArchive, true);
    FileEntry c = Entry("c.002", kFileArchive);
    // dir is selected but is a directory, and c is a file but unselected, so only b and a remain.
    // b comes first as listed, not sorted by name.
    std::vector<FileEntry*> listing { &b, &dir, &c, &a };
    std::vector<const FileEntry*> files = SelectedFiles(listing.data(), 4);
    EXPECT_EQ(files, (std::vector<const FileEntry*> { &b, &a }));
}

} // namespace
} // namespace filesplit
