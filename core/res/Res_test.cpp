// Strings, dialogs and menus loaded from language files, and the handles
// and files the loaders are given.
#include "kit/OtherUser.h"
#include "kit/Paths.h"
#include "kit/TempDir.h"
#include "platform/KeError.h"
#include "res/ResCore.h"
#include "res/ResRegistry.h"
#include "vantor/Res.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deleters that let unique_ptr free loaded records even when an ASSERT leaves the test early.
struct StringFree {
    void operator()(char* text) const { ResFreeString(text); }
};
struct DlgFree {
    void operator()(ResDlg* dlg) const { ResFreeDlg(dlg); }
};
struct MenuFree {
    void operator()(ResMenu* menu) const { ResFreeMenu(menu); }
};
using StringPtr = std::unique_ptr<char, StringFree>;
using DlgPtr = std::unique_ptr<ResDlg, DlgFree>;
using MenuPtr = std::unique_ptr<ResMenu, MenuFree>;

// Treats null as "(null)" so expectations can name missing texts.
std::string Str(const char* text) { return text ? text : "(null)"; }

// A language file given as text, freed after the test.
class LanguageText : public testing::Test {
protected:
    // Runs also when Load failed; m_module is then 0, which ResFreeLanguage refuses with -1.
    void TearDown() override { ResFreeLanguage(m_module); }

    ResModule Load(std::string_view text)
    {
        // "test.lng" is the name that load errors would carry.
        m_module = ResLoadLanguageText("test.lng", text);
        EXPECT_NE(m_module, 0) << ResLoadError();
        return m_module;
    }

    ResModule m_module = 0;
};

struct CutCase {
    const char* name;
    std::string text;
    size_t length; // bytes that come back
};

// The limit is 1023 bytes, and a UTF-8 character that would not end inside it is dropped whole.
// For example, 1022 'a' plus the 2-byte é ends at byte 1024, so 1022 bytes come back; with 1021
// 'a' the é ends at byte 1023 and stays, and only the 'b' goes. AllWide is 500 three-byte
// characters, of which 341 fill exactly 1023 bytes.
const CutCase kCutCases[] = {
    { "LongAscii", std::string(1500, 'a'), 1023 },
    { "ExactlyFits", std::string(1023, 'a'), 1023 },
    { "TwoByteAcrossLimit", std::string(1022, 'a') + "\xC3\xA9", 1022 },
    { "TwoByteEndsAtLimit", std::string(1021, 'a') + "\xC3\xA9" + "b", 1023 },
    { "ThreeByteAcrossLimit", std::string(1021, 'a') + "\xE6\x96\x87", 1021 },
    { "FourByteAcrossLimit", std::string(1020, 'a') + "\xF0\x9F\x98\x80", 1020 },
    { "AllWide",
        [] {
            std::string text;
            for (int i = 0; i < 500; ++i)
                text += "\xE6\x96\x87";
            return text;
        }(),
        1023 },
};

class StringCut : public LanguageText, public testing::WithParamInterface<CutCase> { };

TEST_P(StringCut, StopsAt1023BytesOnACharacterBoundary)
{
    const CutCase& cut = GetParam();
    // Wraps the case text in a one-entry strings section under id 7.
    Load("strings\n  7 \"" + cut.text + "\"\nend\n");
    StringPtr text(ResLoadString(m_module, 7));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text.get()), cut.text.substr(0, cut.length));
}

INSTANTIATE_TEST_SUITE_P(Res, StringCut, testing::ValuesIn(kCutCases),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST_F(LanguageText, MissingOrEmptyStringsAreNull)
{
    Load("strings\n  1 \"English\"\n  3 \"\"\nend\n");
    // 0, -1, 2 and 65536 have no entry and 3 is empty; each gives null and sets an error.
    for (int id : { 0, -1, 2, 3, 65536 }) {
        // Cleared each round so the check sees only this load's error.
        KeSetError(0);
        EXPECT_EQ(ResLoadString(m_module, id), nullptr) << id;
        EXPECT_NE(KeGetError(), 0) << id;
    }
    StringPtr name(ResLoadString(m_module, 1));
    EXPECT_EQ(Str(name.get()), "English");
    // A successful load resets the error to 0.
    EXPECT_EQ(KeGetError(), 0);
}

TEST_F(LanguageText, StringsKeepEscapesAndTildes)
{
    // The file text holds backslash escapes for tab, quote, backslash and newline; they come back
    // decoded, while ~ and # stay as written.
    Load("strings\n  5 \"~Yes\\tY \\\"#\\\" a\\\\b\\nline\"\nend\n");
    StringPtr text(ResLoadString(m_module, 5));
    EXPECT_EQ(Str(text.get()), "~Yes\tY \"#\" a\\b\nline");
}

TEST_F(LanguageText, DialogKeepsRectanglesIdsFlagsClassesAndTexts)
{
    // Header: id, x, y, w, h and title. Each item: class, flags, x, y, w, h, id and an optional
    // text. A class is either a name kept as written or a number: 131 turns into ListBox and 0x82
    // into Static, while 200 gives no class; an empty or missing text gives null.
    Load(R"(
dialog 104  -1 -2 50 12  "About"
    Static   0x41        2  1 46  1  0      "Vantor\t0_27b"
    131      0x03        2  3 20  5  300
    Button   0x87       20 10  8  1  1      "~OK"
    3state   0           1  1  1  1  65535  ""
    200      0x80000000 -3 -4  0  0  7      "x"
    0x82     1           0  0  1  1  8
end
)");
    DlgPtr dlg(ResLoadDlg(m_module, 104));
    ASSERT_NE(dlg, nullptr);
    // The header has no flags or class, so they stay 0 and null.
    EXPECT_EQ(dlg->flags, 0u);
    EXPECT_EQ(dlg->x, -1);
    EXPECT_EQ(dlg->y, -2);
    EXPECT_EQ(dlg->w, 50);
    EXPECT_EQ(dlg->h, 12);
    EXPECT_EQ(dlg->className, nullptr);
    EXPECT_EQ(Str(dlg->title), "About");
    ASSERT_EQ(dlg->count, 6);

    struct Expected {
        uint32_t flags;
        int32_t x, y, w, h;
        uint32_t id;
        std::string className, text;
    } const expected[] = {
        { 0x41, 2, 1, 46, 1, 0, "Static", "Vantor\t0_27b" },
        { 0x03, 2, 3, 20, 5, 300, "ListBox", "(null)" },
        { 0x87, 20, 10, 8, 1, 1, "Button", "~OK" },
        { 0, 1, 1, 1, 1, 65535, "3state", "(null)" },
        { 0x80000000, -3, -4, 0, 0, 7, "(null)", "x" },
        { 1, 0, 0, 1, 1, 8, "Static", "(null)" },
    };
    for (int i = 0; i < dlg->count; ++i) {
        const ResDlgItem& item = dlg->items[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(item.flags, want.flags);
        EXPECT_EQ(item.x, want.x);
        EXPECT_EQ(item.y, want.y);
        EXPECT_EQ(item.w, want.w);
        EXPECT_EQ(item.h, want.h);
        EXPECT_EQ(item.id, want.id);
        EXPECT_EQ(Str(item.className), want.className);
        EXPECT_EQ(Str(item.text), want.text);
    }
}

TEST_F(LanguageText, StandardClassNumbersBecomeNames)
{
    // 128 to 133 map in order to the six standard names; 127 and 134 fall outside and give no
    // class.
    Load("dialog 1 0 0 9 9\n 128 0 0 0 1 1 1\n 129 0 0 0 1 1 2\n 130 0 0 0 1 1 3\n"
         " 131 0 0 0 1 1 4\n 132 0 0 0 1 1 5\n 133 0 0 0 1 1 6\n 127 0 0 0 1 1 7\n"
         " 134 0 0 0 1 1 8\nend\n");
    DlgPtr dlg(ResLoadDlg(m_module, 1));
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->count, 8);
    const char* names[]
        = { "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox", "(null)", "(null)" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Str(dlg->items[i].className), names[i]) << i;
}

TEST_F(LanguageText, EmptyDialogHasNoTitleAndNoItems)
{
    Load("dialog 9 0 0 10 5 \"\"\nend\n");
    DlgPtr dlg(ResLoadDlg(m_module, 9));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->title, nullptr);
    EXPECT_EQ(dlg->count, 0);
    EXPECT_EQ(dlg->items, nullptr);
    // Ids 10 and 0 have no dialog in the file.
    EXPECT_EQ(ResLoadDlg(m_module, 10), nullptr);
    EXPECT_EQ(ResLoadDlg(m_module, 0), nullptr);
}

TEST_F(LanguageText, PopupItemsHoldNestedListsAndFlag0x10)
{
    // A submenu item gets flag 0x10 added to its own flags and a nested list; a separator becomes
    // flag 0x800 with no text; a menu title is optional.
    Load(R"(
menu 1
    submenu 1001 "~Left"
        item 1120 "~Brief" 0x4000
        separator
        submenu 1106 "~Sort" 0x2000
            item 1040 "~Name\tCtrl+F3"
        end
    end
    item 0xFFFFFFFF ""
    item 1014 "~Quit\tF10" 0x2000
end
menu 2 "Pop-up"
end
)");
    MenuPtr menu(ResLoadMenu(m_module, 1));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title, nullptr);
    ASSERT_EQ(menu->count, 3);

    const ResMenuItem& left = menu->items[0];
    EXPECT_EQ(left.value, 1001u);
    EXPECT_EQ(left.flags, 0x10u);
    EXPECT_EQ(Str(left.text), "~Left");
    ASSERT_NE(left.submenu, nullptr);
    ASSERT_EQ(left.submenu->count, 3);
    const ResMenuItem* items = left.submenu->items;
    EXPECT_EQ(items[0].value, 1120u);
    EXPECT_EQ(items[0].flags, 0x4000u);
    EXPECT_EQ(items[0].submenu, nullptr);
    EXPECT_EQ(items[1].flags, 0x800u);
    EXPECT_EQ(items[1].text, nullptr);
    // 0x2000 given in the file plus 0x10 for the submenu is 0x2010.
    EXPECT_EQ(items[2].flags, 0x2010u);
    ASSERT_NE(items[2].submenu, nullptr);
    ASSERT_EQ(items[2].submenu->count, 1);
    EXPECT_EQ(items[2].submenu->items[0].value, 1040u);
    EXPECT_EQ(Str(items[2].submenu->items[0].text), "~Name\tCtrl+F3");

    // The largest 32-bit value is kept as an item value, and the empty text becomes null.
    EXPECT_EQ(menu->items[1].value, 0xFFFFFFFFu);
    EXPECT_EQ(menu->items[1].text, nullptr);
    EXPECT_EQ(menu->items[2].flags, 0x2000u);
    EXPECT_EQ(menu->items[2].submenu, nullptr);

    MenuPtr popup(ResLoadMenu(m_module, 2));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Str(popup->title), "Pop-up");
    EXPECT_EQ(popup->count, 0);
    EXPECT_EQ(ResLoadMenu(m_module, 3), nullptr);
}

TEST(ResHandles, HandlesWithoutResourcesGiveNull)
{
    ResModule module = ResLoadLanguageText("a.lng", "strings\n 1 \"A\"\nend\n");
    ASSERT_NE(module, 0);
    // Freed at once, so its handle is known to be stale.
    ASSERT_EQ(ResFreeLanguage(module), 0);
    // A freed handle, one never given out, and the two "no handle" values.
    for (ResModule bad : { module, module + 1000, ResModule(0), ResModule(-1) }) {
        KeSetError(0);
        EXPECT_EQ(ResLoadString(bad, 1), nullptr) << bad;
        EXPECT_EQ(KeGetError(), KeErr::InvalidHandle) << bad;
        EXPECT_EQ(ResLoadDlg(bad, 1), nullptr) << bad;
        EXPECT_EQ(ResLoadMenu(bad, 1), nullptr) << bad;
    }
    // Freeing twice, or freeing 0, returns -1.
    EXPECT_EQ(ResFreeLanguage(module), -1);
    EXPECT_EQ(ResFreeLanguage(0), -1);
}

TEST(ResHandles, FreeingTheCurrentLanguageLeavesNone)
{
    ResModule first = ResLoadLanguageText("a.lng", "strings\n 1 \"A\"\nend\n");
    ResModule second = ResLoadLanguageText("b.lng", "strings\n 1 \"B\"\nend\n");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, first);
    // ResSetLanguage returns the handle it made current.
    EXPECT_EQ(ResSetLanguage(first), first);
    EXPECT_EQ(ResGetLanguage(), first);
    // Freeing another language leaves the current one in place.
    ResFreeLanguage(second);
    EXPECT_EQ(ResGetLanguage(), first);
    StringPtr name(ResLoadString(ResGetLanguage(), 1));
    EXPECT_EQ(Str(name.get()), "A");
    ResFreeLanguage(first);
    // Freeing the current language resets it to 0.
    EXPECT_EQ(ResGetLanguage(), 0);
}

// A private directory for language files on disk.
class LanguageFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_temp.Path().empty());
        m_dir = m_temp.Path();
    }

    std::string Write(const char* name, std::string_view text)
    {
        std::string path = m_dir + "/" + name;
        // Binary mode writes the bytes unchanged, so line numbers in errors match the text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Loads `path`, expecting a refusal; returns ResLoadError().
    std::string Refusal(const std::string& path)
    {
        EXPECT_EQ(ResLoadLanguage(path.c_str()), 0);
        return ResLoadError();
    }

    testkit::TempDir m_temp { "res-test" };
    std::string m_dir;
};

TEST_F(LanguageFiles, LoadsAFileAndClearsTheLastError)
{
    // A refusal first, so the later success shows that loading clears the previous error.
    Refusal(m_dir + "/missing.lng");
    std::string path = Write("LangTest.lng", "strings\n  1 \"Test\"\nend\n");
    ResModule module = ResLoadLanguage(path.c_str());
    ASSERT_NE(module, 0) << ResLoadError();
    EXPECT_STREQ(ResLoadError(), "");
    StringPtr name(ResLoadString(module, 1));
    EXPECT_EQ(Str(name.get()), "Test");
    EXPECT_EQ(ResFreeLanguage(module), 0);
}

TEST_F(LanguageFiles, RefusalsNameTheFileAndTheCause)
{
    std::string missing = m_dir + "/LangNone.lng";
    // The message is the path plus the system text for the failure, and the error code is
    // KeErr::FileNotFound.
    EXPECT_EQ(Refusal(missing), missing + ": No such file or directory");
    EXPECT_EQ(KeGetError(), KeErr::FileNotFound);

    EXPECT_EQ(Refusal(m_dir), m_dir + ": Is a directory");

    std::string broken = Write("LangBroken.lng", "strings\n  1 \"x\"\n  2 \"y\nend\n");
    EXPECT_EQ(Refusal(broken), broken + ":3: the text is not closed with '\"'");

    std::string fifo = m_dir + "/LangFifo.lng";
    // A FIFO exists but is not a regular file, and is refused as such.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Refusal(fifo), fifo + ": not a regular file");

    std::string huge = Write("LangHuge.lng", "");
    // 17 << 20 bytes is 17 MiB, which the loader refuses as too large.
    std::filesystem::resize_file(huge, 17 << 20);
    EXPECT_EQ(Refusal(huge), huge + ": too large for a language file");

    // A null path is refused with its own message.
    ResModule module = ResLoadLanguage(nullptr);
    EXPECT_EQ(module, 0);
    EXPECT_STREQ(ResLoadError(), "no language file named");
}

// Runs `check` in a child process with the rights of "nobody"; its exit code
// says which expectation failed (0: none).
int RunUnprivileged(int (*check)(const std::string&), const std::string& arg)
{
    // Per the check in the test below, 100 means the child could not drop privileges.
    return testkit::RunAsNobody([&] { return check(arg); });
}

TEST_F(LanguageFiles, UnreadableFileIsRefused)
{
    // Only root can switch the child to nobody.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the loader as an unprivileged user";
    std::string path = Write("LangSecret.lng", "strings\n  1 \"Secret\"\nend\n");
    // 0755 lets nobody reach the directory, while 0600 leaves the file readable by its owner,
    // root, alone.
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    int result = RunUnprivileged(
        [](const std::string& file) {
            if (ResLoadLanguage(file.c_str()) != 0)
                return 1;
            if (std::string(ResLoadError()) != file + ": Permission denied")
                return 2;
            return KeGetError() == KeErr::AccessDenied ? 0 : 3;
        },
        path);
    ASSERT_NE(result, 100) << "cannot drop privileges";
    EXPECT_EQ(result, 0);
}

TEST(EnglishFile, ParsesAndNamesItself)
{
    std::string path = testkit::SourcePath("lang/LangEnglish.lng");
    ResModule module = ResLoadLanguage(path.c_str());
    ASSERT_NE(module, 0) << ResLoadError();
    StringPtr name(ResLoadString(module, 1));
    EXPECT_EQ(Str(name.get()), "English");
    // A few ids that the English file must define.
    for (int id : { 100, 101, 106, 107, 1009, 1010, 1149 })
        EXPECT_NE(StringPtr(ResLoadString(module, id)), nullptr) << id;
    ResFreeLanguage(module);
}

} // namespace
