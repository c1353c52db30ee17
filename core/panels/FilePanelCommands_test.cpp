// VFilePanel over module 0: making directories, deleting with the
// confirmations and their settings, attributes, and comparing with the
// partner.
#include "panels/OperationsTestKit.h"

#include <gtest/gtest.h>

namespace {

using paneltest::CtrlLetter;
using paneltest::DialogScript;
using paneltest::FKey;
using paneltest::RowNames;
using Names = std::vector<std::string>;

// Adds IsWritable to the local-panel fixture; every test here works on real files under the left
// and right directories.
class FilePanelCommandsTest : public paneltest::LocalPanelsTest {
protected:
    // Checks only the owner's write bit; a name that stat cannot reach counts as not writable.
    bool IsWritable(const std::string& name) const
    {
        struct stat info { };
        return stat(Path(name).c_str(), &info) == 0 && (info.st_mode & S_IWUSR);
    }
};

TEST_F(FilePanelCommandsTest, F7MakesADirectoryAndTheCursorLandsOnIt)
{
    MakeFile("left/z.txt");
    // Replies are used one per dialog, in order: "new" and the nested path are typed in, and Esc
    // cancels the third F7.
    script.replies = { DialogScript::Field("new"), DialogScript::Field("made/on/the/way"),
        DialogScript::Esc() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "z.txt");
        left.OnKey(FKey(7));
        EXPECT_EQ(CursorName(left), "new");
        left.OnKey(FKey(7));
        // Every missing level of the typed path is made, and the cursor lands on its first
        // component, the only one this directory lists.
        EXPECT_EQ(CursorName(left), "made");
        left.OnKey(FKey(7));
        EXPECT_EQ(CursorName(left), "made") << "cancelled";
    });
    EXPECT_TRUE(std::filesystem::is_directory(Path("left/new")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("left/made/on/the/way")));
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[0].title, "Make directory");
}

// One entry, under the cursor or the only one selected, is asked about by
// name.
TEST_F(FilePanelCommandsTest, F8DeletesOneEntryAfterAskingByName)
{
    MakeFile("left/a.txt");
    MakeFile("left/b.txt");
    MakeFile("left/keep.txt");
    // The second F8 names b.txt, not keep.txt under the cursor: a single selected entry wins over
    // the cursor. The Esc to the third question keeps keep.txt.
    script.replies = { DialogScript::Enter(), DialogScript::Enter(), DialogScript::Esc() };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(FKey(8));
        Select(left, { "b.txt" });
        Seek(left, "keep.txt");
        left.OnKey(FKey(8));
        left.OnKey(FKey(8));
        EXPECT_EQ(RowNames(left), (Names { "..", "keep.txt" }));
    });
    ASSERT_EQ(script.seen.size(), 3u);
    EXPECT_EQ(script.seen[0].title, "Delete");
    EXPECT_EQ(script.seen[0].texts, "Do you want to delete|a.txt|~Delete|~Cancel");
    EXPECT_EQ(script.seen[1].texts, "Do you want to delete|b.txt|~Delete|~Cancel");
    EXPECT_EQ(script.seen[2].texts, "Do you want to delete|keep.txt|~Delete|~Cancel");
}

// Several entries: their number, then a second question; No to either
// keeps them.
TEST_F(FilePanelCommandsTest, F8DeletesASelectionAfterTwoQuestions)
{
    MakeFile("left/a.txt");
    MakeDir("left/dir");
    MakeFile("left/dir/inside");
    // Enter then 'n' answers the two questions of the first F8 and keeps both entries; the last
    // two Enters let the second F8 delete them.
    script.replies = { DialogScript::Enter(), DialogScript::Type('n'), DialogScript::Enter(),
        DialogScript::Enter() };
    // With DeleteDirs off, module 0 does not ask again about the non-empty "dir".
    host.settings.deleteDirs = 0;
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        host.settings.selectFolders = 1;
        left.OnKey(uitest::Press(Key::PadMultiply));
        // Marks gives one character per row, "+" for selected; ".." is never marked.
        EXPECT_EQ(Marks(left), "-++");
        left.OnKey(FKey(8));
        EXPECT_EQ(RowNames(left), (Names { "..", "dir", "a.txt" }));
        left.OnKey(FKey(8));
        EXPECT_EQ(RowNames(left), (Names { ".." }));
    });
    ASSERT_EQ(script.seen.size(), 4u);
    EXPECT_EQ(script.seen[0].texts, "Do you want to delete|2 selected entries?|~Delete|~Cancel");
    // Only the start of the second question is fixed here.
    EXPECT_EQ(script.seen[1].texts.substr(0, 27), "The selected files and fold");
}

// With the confirmations off nothing is asked; "DeleteDirs" and "DeleteRO"
// on let module 0 ask about a full directory itself.
TEST_F(FilePanelCommandsTest, TheConfirmationSettings)
{
    MakeDir("left/full");
    MakeFile("left/full/inside");
    MakeFile("left/other");
    host.settings.deleteFile = 0;
    host.settings.deleteSelected = 0;
    // The single reply goes to the question module 0 asks about the full directory, not to the
    // panel, whose confirmations are off.
    script.replies = { DialogScript::Type('n') };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "full");
        left.OnKey(FKey(8));
        EXPECT_TRUE(Exists("left/full/inside")) << "module 0 asked and was told No";
        ASSERT_EQ(script.seen.size(), 1u);
        host.settings.deleteDirs = 0;
        Select(left, { "full", "other" });
        left.OnKey(FKey(8));
    });
    // After DeleteDirs is turned off, deleting both entries asks nothing, so the count stays at
    // one.
    EXPECT_EQ(script.seen.size(), 1u);
    EXPECT_FALSE(Exists("left/full"));
    EXPECT_FALSE(Exists("left/other"));
}

TEST_F(FilePanelCommandsTest, ReadOnlyIsSetAndClearedForOneEntry)
{
    MakeFile("left/a.txt");
    script.replies = { DialogScript::Enter(), DialogScript::Enter() };
    bool readOnly = true;
    script.onDialog = [&](VDlg& dialog) {
        // Box 1189 is a three-state box whose state mirrors read-only: 0 clear, 1 set; 1188 reads
        // 1 for a regular file.
        auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(1189));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetState(), readOnly ? 0 : 1);
        box->SetState(readOnly ? 1 : 0);
        EXPECT_EQ(dynamic_cast<V3State*>(dialog.GetDlgItem(1188))->GetState(), 1)
            << "a regular file";
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        Seek(left, "a.txt");
        left.OnKey(CtrlLetter('a'));
        // The box set to 1 made the file read-only both on disk and in the panel's own row
        // attributes.
        EXPECT_FALSE(IsWritable("left/a.txt"));
        EXPECT_EQ(left.CursorEntry().Attributes() & kFileReadOnly, kFileReadOnly);
        readOnly = false;
        left.OnKey(CtrlLetter('a'));
    });
    EXPECT_TRUE(IsWritable("left/a.txt"));
    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[0].title, "Attributes");
    EXPECT_EQ(script.seen[0].texts.substr(0, 20), "Attributes of|a.txt|");
}

// With several entries, a box left in its third state keeps each entry as
// it was; set or cleared, it applies to all.
TEST_F(FilePanelCommandsTest, ReadOnlyOfSeveralEntries)
{
    MakeFile("left/a");
    MakeFile("left/b");
    chmod(Path("left/b").c_str(), 0444);
    // One state per dialog: 2 leaves the mixed box untouched, 0 clears read-only on both entries.
    std::vector<int> states = { 2, 0 };
    script.replies = { DialogScript::Enter(), DialogScript::Enter() };
    script.onDialog = [&](VDlg& dialog) {
        auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(1189));
        ASSERT_NE(box, nullptr);
        // a is writable and b is read-only, so for the two together the box opens in its third
        // state, 2.
        EXPECT_EQ(box->GetState(), 2);
        box->SetState(states.front());
        states.erase(states.begin());
    };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        left.OnKey(uitest::Press(Key::PadMultiply));
        left.OnKey(CtrlLetter('a'));
        EXPECT_TRUE(IsWritable("left/a"));
        EXPECT_FALSE(IsWritable("left/b"));
        // Inverting the selection twice restores both entries as selected for the second Ctrl+A.
        left.OnKey(uitest::Press(Key::PadMultiply));
        left.OnKey(uitest::Press(Key::PadMultiply));
        left.OnKey(CtrlLetter('a'));
    });
    EXPECT_TRUE(IsWritable("left/a"));
    EXPECT_TRUE(IsWritable("left/b"));
}

// Ctrl+K selects the files the other panel lacks, in both panels, and
// unselects every other file; directories are left alone.
TEST_F(FilePanelCommandsTest, CompareSelectsWhatThePartnerLacks)
{
    // "right/Same" differs from "same" only by case, so it counts as missing from the left panel.
    for (const char* name :
        { "left/same", "left/only-left", "right/same", "right/only-right", "right/Same" })
        MakeFile(name);
    MakeDir("left/dir");
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Select(left, { "same" });
        left.OnKey(CtrlLetter('k'));
        EXPECT_EQ(RowNames(left), (Names { "..", "dir", "only-left", "same" }));
        // The preselected "same" is unselected because the partner has it; "dir" stays unmarked
        // even though the right panel has no "dir".
        EXPECT_EQ(Marks(left), "--+-");
        EXPECT_EQ(RowNames(right), (Names { "..", "only-right", "Same", "same" }));
        EXPECT_EQ(Marks(right), "-++-") << "names are compared exactly";
    });
}

// Existing selections in both panels are cleared when every file has a partner.
TEST_F(FilePanelCommandsTest, IdenticalDirectoriesCompareToNoSelection)
{
    MakeFile("left/a");
    MakeFile("right/a");
    WithPanels([&](VFilePanel& left, VFilePanel& right) {
        Select(left, { "a" });
        Select(right, { "a" });
        left.OnKey(CtrlLetter('k'));
        EXPECT_EQ(Marks(left), "--");
        EXPECT_EQ(Marks(right), "--");
    });
}

// Gray + and - ask for a mask, kept upper case for the next time;
// directories take part only with "SelectFolders".
TEST_F(FilePanelCommandsTest, SelectAndUnselectByMask)
{
    for (const char* name : { "left/a.txt", "left/B.TXT", "left/c.doc" })
        MakeFile(name);
    MakeDir("left/dir.txt");
    // Replies: "*.txt" for Select, "b*" for Unselect, Enter to accept the proposed mask, then
    // "*.txt" again once directories may take part.
    script.replies = { DialogScript::Field("*.txt"), DialogScript::Field("b*"),
        DialogScript::Enter(), DialogScript::Field("*.txt") };
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        left.OnKey(uitest::Press(Key::PadPlus));
        EXPECT_EQ(RowNames(left), (Names { "..", "dir.txt", "a.txt", "B.TXT", "c.doc" }));
        // "*.txt" also took B.TXT, so the match ignores case; dir.txt stays unmarked while
        // SelectFolders is off.
        EXPECT_EQ(Marks(left), "--++-");
        left.OnKey(uitest::Press(Key::PadMinus));
        EXPECT_EQ(Marks(left), "--+--");
        left.OnKey(uitest::Press(Key::PadPlus));
        // Enter accepted the proposed "B*" from the last Unselect, which reselects B.TXT.
        EXPECT_EQ(Marks(left), "--++-") << "the last mask, proposed again";
        host.settings.selectFolders = 1;
        left.OnKey(uitest::Press(Key::PadPlus));
        // With SelectFolders on, the directory dir.txt is marked too.
        EXPECT_EQ(Marks(left), "-+++-");
    });
    ASSERT_EQ(script.seen.size(), 4u);
    EXPECT_EQ(script.seen[0].title, "Select");
    EXPECT_EQ(script.seen[1].title, "Unselect");
    // The Unselect box proposes "*.TXT", the previous Select mask in upper case.
    EXPECT_EQ(script.seen[1].texts, "Unselect the names matching:|*.TXT|~OK|~Cancel");
    // Select proposes the mask last typed into Unselect, so the two commands share one remembered
    // mask.
    EXPECT_EQ(script.seen[2].texts, "Select the names matching:|B*|~OK|~Cancel");
}

} // namespace
