// VFilePanel over module 0: copying and moving to the partner, to a typed
// name or mask, and in place (Shift+F5, Shift+F6), with the dialog that
// asks where to.
#include "panels/OperationsTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::DialogScript;
using paneltest::FKey;
using paneltest::RowNames;
using Names = std::vector<std::string>;

constexpr uint32_t kShift = KeyEvent::kShift;

class FilePanelCopyTest : public paneltest::LocalPanelsTest { };

TEST_F(FilePanelCopyTest, F5ProposesThePartnersDirectoryWithTheNameAndCopiesThere)
{
    MakeFile("left/a.txt", "alpha");
    script.replies = { DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "a.txt");
        EXPECT_EQ(left.OnKey(FKey(5)), 0);
        EXPECT_EQ(RowNames(right), (Names { "..", "a.txt" })) << "the partner was read again";
    });
    EXPECT_EQ(Contents("right/a.txt"), "alpha");
    EXPECT_EQ(Contents("left/a.txt"), "alpha");
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].title, "Copy");
    EXPECT_EQ(script.seen[0].texts, "Copy 1 item to:|" + Path("right") + "/a.txt|~OK|~Cancel");
}

// With a selection only the directory is proposed: accepting it puts the
// entries into the partner's module.
TEST_F(FilePanelCopyTest, F6MovesASelectedTreeAndFileIntoThePartner)
{
    MakeDir("left/tree/inner");
    MakeFile("left/tree/inner/deep.txt", "deep");
    MakeFile("left/b.txt", "bee");
    MakeFile("left/stays.txt");
    script.replies = { DialogScript::Enter() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Select(left, { "tree", "b.txt" });
        left.OnKey(FKey(6));
        EXPECT_EQ(RowNames(left), (Names { "..", "stays.txt" }));
        EXPECT_EQ(RowNames(right), (Names { "..", "tree", "b.txt" }));
    });
    EXPECT_EQ(Contents("right/tree/inner/deep.txt"), "deep");
    EXPECT_EQ(Contents("right/b.txt"), "bee");
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].title, "Rename or move");
    EXPECT_EQ(script.seen[0].texts, "Move 2 items to:|" + Path("right") + "/|~OK|~Cancel");
}

TEST_F(FilePanelCopyTest, ATypedMaskRenamesTheCopies)
{
    MakeFile("left/a.txt", "A");
    MakeFile("left/b.txt", "B");
    script.replies = { DialogScript::Field(Path("right") + "/*.bak") };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Select(left, { "a.txt", "b.txt" });
        left.OnKey(FKey(5));
    });
    EXPECT_EQ(Contents("right/a.bak"), "A");
    EXPECT_EQ(Contents("right/b.bak"), "B");
    EXPECT_FALSE(Exists("right/a.txt"));
}

// Shift+F6 proposes the bare name: a new one renames in place.
TEST_F(FilePanelCopyTest, ShiftF6RenamesInPlace)
{
    MakeFile("left/old.txt", "text");
    script.replies = { DialogScript::Field("new.txt") };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "old.txt");
        left.OnKey(FKey(6, kShift));
        EXPECT_EQ(RowNames(left), (Names { "..", "new.txt" }));
        EXPECT_EQ(RowNames(right), (Names { ".." }));
    });
    EXPECT_EQ(Contents("left/new.txt"), "text");
    EXPECT_FALSE(Exists("left/old.txt"));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].texts, "Move 1 item to:|old.txt|~OK|~Cancel");
}

// Shift+F5 with the name left as it is, or emptied, copies nothing.
TEST_F(FilePanelCopyTest, ShiftF5CopiesBesideTheOriginal)
{
    MakeFile("left/a.txt", "A");
    script.replies = { DialogScript::Field("copy of a.txt"), DialogScript::Field("") };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(FKey(5, kShift));
        Seek(left, "a.txt");
        left.OnKey(FKey(5, kShift));
        EXPECT_EQ(RowNames(left), (Names { "..", "a.txt", "copy of a.txt" }));
    });
    EXPECT_EQ(Contents("left/copy of a.txt"), "A");
    EXPECT_FALSE(Exists("right/a.txt"));
}

// In the dialog F5 cuts the destination to its last component, for a copy
// beside the original under another name.
TEST_F(FilePanelCopyTest, F5InTheDialogKeepsOnlyTheName)
{
    MakeFile("left/a.txt", "A");
    script.replies = { DialogScript::Enter() };
    script.onDialog = [](VDlg& dialog) {
        dialog.OnKey(FKey(5));
        EXPECT_STREQ(dialog.GetItemText(1007), "a.txt");
        dialog.SetItemText(1007, "b.txt");
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(FKey(5));
    });
    EXPECT_EQ(Contents("left/b.txt"), "A");
    EXPECT_FALSE(Exists("right/a.txt"));
}

TEST_F(FilePanelCopyTest, NothingOnDotDotOrWhenCancelled)
{
    MakeFile("left/a.txt");
    script.replies = { DialogScript::Esc() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        left.OnKey(uitest::Press(Key::Home));
        left.OnKey(FKey(5));
        EXPECT_TRUE(script.seen.empty()) << "no dialog on \"..\"";
        Seek(left, "a.txt");
        left.OnKey(FKey(5));
    });
    EXPECT_EQ(script.seen.size(), 1u);
    EXPECT_FALSE(Exists("right/a.txt"));
}

// A hidden partner is no destination: F5 proposes only the name.
TEST_F(FilePanelCopyTest, AHiddenPartnerIsNoDestination)
{
    MakeFile("left/a.txt");
    script.replies = { DialogScript::Esc() };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        right.Show(0);
        Seek(left, "a.txt");
        left.OnKey(FKey(5));
    });
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].texts, "Copy 1 item to:|a.txt|~OK|~Cancel");
}

// Copying onto a file of the same name asks; the answer decides.
TEST_F(FilePanelCopyTest, ASecondCopyAsksBeforeReplacing)
{
    MakeFile("left/a.txt", "new");
    MakeFile("right/a.txt", "old");
    script.replies = { DialogScript::Enter(), DialogScript::Type('n'), DialogScript::Enter(),
        DialogScript::Type('y') };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(FKey(5));
        EXPECT_EQ(Contents("right/a.txt"), "old");
        left.OnKey(FKey(5));
    });
    EXPECT_EQ(Contents("right/a.txt"), "new");
    ASSERT_EQ(script.seen.size(), 4u);
    EXPECT_NE(script.seen[1].texts.find("Replace it?"), std::string::npos) << script.seen[1];
}

// The proposed name of a directory in the partner is the partner itself: a
// second copy of the tree asks about its files instead of nesting a copy.
TEST_F(FilePanelCopyTest, ASecondCopyOfATreeAsksInsteadOfNestingIt)
{
    MakeDir("left/tree/inner");
    MakeFile("left/tree/inner/deep.txt", "new");
    script.replies = { DialogScript::Enter(), DialogScript::Enter(), DialogScript::Type('y') };
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Seek(left, "tree");
        left.OnKey(FKey(5));
        EXPECT_EQ(RowNames(right), (Names { "..", "tree" }));
        MakeFile("right/tree/inner/deep.txt", "old");
        left.OnKey(FKey(5));
    });
    EXPECT_EQ(Contents("right/tree/inner/deep.txt"), "new");
    EXPECT_FALSE(Exists("right/tree/tree"));
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[1].texts, "Copy 1 item to:|" + Path("right") + "/tree|~OK|~Cancel");
    EXPECT_NE(script.seen[2].texts.find("Replace it?"), std::string::npos) << script.seen[2];
}

} // namespace
