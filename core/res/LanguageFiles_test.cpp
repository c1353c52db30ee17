// Every language file in lang/ against what the program loads from it: the
// strings, dialogs and menus it names, and the menu bar's command numbers
// and structure.
#include "kit/DialogFit.h"
#include "kit/Paths.h"
#include "res/Commands.h"
#include "res/ResCore.h"
#include "res/ResIds.h"
#include "vantor/Res.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <set>

namespace {

// Menu flag bit of a separator; Values and ForEachCommand skip such items because their value
// sends nothing.
constexpr uint32_t kSeparator = 0x800;
// Resource numbers go up to this.
constexpr int kLastNumber = 65535;

// Every Lang*.lng in the source tree's lang directory, in directory order. It runs when the
// instances are made, so a new file is tested without being listed anywhere.
std::vector<std::string> LanguageFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(testkit::SourcePath("lang"))) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("Lang") && name.ends_with(".lng"))
            files.push_back(entry.path().string());
    }
    return files;
}

class LanguageFile : public testing::TestWithParam<std::string> {
protected:
    // Each test loads the file and its menu bar afresh; a failed load stops the test and prints
    // ResLoadError's reason.
    void SetUp() override
    {
        m_module = ResLoadLanguage(GetParam().c_str());
        ASSERT_NE(m_module, 0) << ResLoadError();
        m_menu = ResLoadMenu(m_module, kMenuBar);
        ASSERT_NE(m_menu, nullptr);
    }
    void TearDown() override
    {
        ResFreeMenu(m_menu);
        ResFreeLanguage(m_module);
    }

    // Searches one level only; a null menu gives null, so a missing submenu reads as not found.
    static const ResMenuItem* Find(const ResMenu* menu, uint32_t value)
    {
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (menu->items[i].value == value)
                return &menu->items[i];
        }
        return nullptr;
    }

    // The values of the non-separator items of one level; the contents of their submenus are not
    // included.
    static std::set<uint32_t> Values(const ResMenu* menu)
    {
        std::set<uint32_t> values;
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            if (!(menu->items[i].flags & kSeparator))
                values.insert(menu->items[i].value);
        }
        return values;
    }

    // Every item that sends a command, at any depth.
    static void ForEachCommand(const ResMenu* menu, const std::function<void(uint32_t)>& visit)
    {
        for (int i = 0; i < menu->count; ++i) {
            const ResMenuItem& item = menu->items[i];
            if (item.submenu != nullptr)
                ForEachCommand(item.submenu, visit);
            else if (!(item.flags & kSeparator))
                visit(item.value);
        }
    }

    ResModule m_module = 0;
    ResMenu* m_menu = nullptr;
};

// Inclusive at both ends: Range(5, 14) holds ten values.
std::set<uint32_t> Range(uint32_t first, uint32_t last)
{
    std::set<uint32_t> values;
    for (uint32_t v = first; v <= last; ++v)
        values.insert(v);
    return values;
}

TEST_P(LanguageFile, DefinesEveryStringDialogAndMenuTheProgramLoads)
{
    // A run {1101, 47} checks 1101 up to 1147. ResLoadString also returns null for an empty text,
    // so an empty string fails like a missing one.
    for (ResStringRun run : kRequiredStrings) {
        for (int id = run.first; id < run.first + run.count; ++id) {
            char* text = ResLoadString(m_module, id);
            EXPECT_NE(text, nullptr) << "string " << id;
            ResFreeString(text);
        }
    }
    for (int id : kRequiredDialogs) {
        ResDlg* dialog = ResLoadDlg(m_module, id);
        EXPECT_NE(dialog, nullptr) << "dialog " << id;
        ResFreeDlg(dialog);
    }
    for (int id : kRequiredMenus) {
        ResMenu* menu = ResLoadMenu(m_module, id);
        EXPECT_NE(menu, nullptr) << "menu " << id;
        ResFreeMenu(menu);
    }
}

// The panels mark their modes in these submenus, so they must be where the
// panels look for them.
TEST_P(LanguageFile, PanelMenusHoldTheViewAndSortSubmenus)
{
    struct Side {
        uint32_t panel, view, sort, viewFirst, sortFirst, reverse;
    };
    // The left side uses the Left commands, while the right side uses kCmdSort and kCmdReverse
    // with no suffix.
    for (Side side : { Side { kMenuItemLeftPanel, kMenuItemLeftView, kMenuItemLeftSort,
                           kCmdViewModeLeft, kCmdSortLeft, kCmdReverseLeft },
             Side { kMenuItemRightPanel, kMenuItemRightView, kMenuItemRightSort, kCmdViewModeRight,
                 kCmdSort, kCmdReverse } }) {
        const ResMenuItem* panel = Find(m_menu, side.panel);
        ASSERT_NE(panel, nullptr) << side.panel;
        ASSERT_NE(panel->submenu, nullptr);
        const ResMenuItem* view = Find(panel->submenu, side.view);
        const ResMenuItem* sort = Find(panel->submenu, side.sort);
        ASSERT_TRUE(view && view->submenu && sort && sort->submenu) << side.panel;
        // Exactly ten view modes, no more and no fewer.
        EXPECT_EQ(Values(view->submenu), Range(side.viewFirst, side.viewFirst + 9));
        std::set<uint32_t> sorts = Range(side.sortFirst, side.sortFirst + 9);
        // Ten sort modes plus the reverse toggle: eleven values in all.
        sorts.insert(side.reverse);
        EXPECT_EQ(Values(sort->submenu), sorts);
    }
}

// A menu item whose number the controller does not route would do nothing.
TEST_P(LanguageFile, EveryMenuItemSendsACommandTheControllerRoutes)
{
    // insert's second is false for a number already seen, which marks an item that duplicates
    // another.
    std::set<uint32_t> used;
    ForEachCommand(m_menu, [&](uint32_t value) {
        EXPECT_NE(FindCommand(static_cast<int>(value)), nullptr) << value;
        EXPECT_TRUE(used.insert(value).second) << value << " appears twice";
    });
    // Each palette entry's command must appear somewhere in the menu bar.
    for (const ColourCommand& colour : kColourCommands)
        EXPECT_TRUE(used.count(colour.command)) << "no item edits palette entry " << colour.entry;
}

// Every dialog of every language fits: texts within their controls,
// controls within the frame and apart.
TEST_P(LanguageFile, EveryDialogsTextsFitTheirControls)
{
    // Every number is tried, not only the required dialogs, so a dialog that just one translation
    // holds is checked too.
    for (int id = 1; id <= kLastNumber; ++id) {
        ResDlg* dialog = ResLoadDlg(m_module, id);
        if (dialog == nullptr)
            continue;
        for (const std::string& problem : testkit::DialogFitProblems(*dialog))
            ADD_FAILURE() << "dialog " << id << ": " << problem;
        ResFreeDlg(dialog);
    }
}

// The key bar gives each label six columns.
TEST_P(LanguageFile, KeyBarLabelsFitTheirPlaces)
{
    constexpr int kLabelColumns = 6;
    for (int id : { kStrKeyBarPlain, kStrKeyBarCtrl, kStrKeyBarAlt, kStrKeyBarShift,
             kStrKeyBarAltShift, kStrKeyBarCtrlShift, kStrKeyBarCtrlAlt, kStrViewerKeyBarPlain,
             kStrViewerKeyBarShift, kStrViewerKeyBarAlt, kStrEditorKeyBarPlain,
             kStrEditorKeyBarShift, kStrEditorKeyBarAlt }) {
        char* labels = ResLoadString(m_module, id);
        std::string text = labels != nullptr ? labels : "";
        ResFreeString(labels);
        // start <= size lets the last label, even an empty one, be checked. For "ab\ncd" the
        // labels are ab (0 to 2) and cd (3 to 5), then start becomes 6 and the loop ends. find
        // gives npos after the last break, which min turns into the end of the text.
        for (size_t start = 0; start <= text.size();) {
            size_t end = std::min(text.find('\n', start), text.size());
            std::string label = text.substr(start, end - start);
            EXPECT_LE(testkit::DisplayWidth(label), kLabelColumns)
                << "string " << id << ": " << label;
            start = end + 1;
        }
    }
}

// Instances are named after the file's stem, such as LangEnglish.
INSTANTIATE_TEST_SUITE_P(Lang, LanguageFile, testing::ValuesIn(LanguageFiles()),
    [](const testing::TestParamInfo<std::string>& info) {
        return std::filesystem::path(info.param).stem().string();
    });

// A translation holds what the English file holds: the same string, dialog
// and menu numbers, dialogs with the same controls in the same order, menus
// with the same items, the same printf conversions in every string and a
// hot key wherever English marks one. Only texts and layouts differ.
class Translation : public testing::TestWithParam<std::string> {
protected:
    using Module = std::unique_ptr<void, void (*)(void*)>;

    // The deleter frees the language when the Module is destroyed, so each test releases both
    // files however it ends.
    static Module Load(const std::string& path)
    {
        return Module(reinterpret_cast<void*>(ResLoadLanguage(path.c_str())),
            [](void* module) { ResFreeLanguage(reinterpret_cast<ResModule>(module)); });
    }
    static ResModule Handle(const Module& module)
    {
        return reinterpret_cast<ResModule>(module.get());
    }

    // A missing or empty string gives "".
    static std::string String(const Module& module, int id)
    {
        char* text = ResLoadString(Handle(module), id);
        std::string copy = text != nullptr ? text : "";
        ResFreeString(text);
        return copy;
    }

    // The printf conversions of a text, in order ("%d%s").
    static std::string Conversions(const std::string& text)
    {
        // Flags, width, precision and a conversion letter. %% matches too, so a translation must
        // keep literal percent signs as well. "%-5.2f of %d" gives "%-5.2f%d".
        static const std::regex conversion("%[-+ #0]*[0-9]*(\\.[0-9]+)?[a-zA-Z%]");
        std::string found;
        for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
            found += it->str();
        return found;
    }

    // Each item gives its value, its flags, ~ when its text has a hot key, and then its submenu in
    // braces, with a null menu printing {}. Item 5 with flags 0, text "~Open" and no submenu makes
    // "{5/0~{} }". Texts are left out, so only the structure is compared.
    static std::string Describe(const ResMenu* menu)
    {
        std::string shape = "{";
        for (int i = 0; menu != nullptr && i < menu->count; ++i) {
            const ResMenuItem& item = menu->items[i];
            shape += std::to_string(item.value) + "/" + std::to_string(item.flags)
                + (item.text != nullptr && std::string(item.text).find('~') != std::string::npos
                        ? "~"
                        : "")
                + Describe(item.submenu) + " ";
        }
        return shape + "}";
    }

    // Each control gives its class, id, flags and hot key mark, and a null class prints as -.
    // Coordinates and texts are left out, so layouts may differ between languages.
    static std::string Describe(const ResDlg* dialog)
    {
        std::string shape;
        for (int i = 0; dialog != nullptr && i < dialog->count; ++i) {
            const ResDlgItem& item = dialog->items[i];
            shape += std::string(item.className != nullptr ? item.className : "-") + "#"
                + std::to_string(item.id) + "/" + std::to_string(item.flags)
                + (item.text != nullptr && std::string(item.text).find('~') != std::string::npos
                        ? "~"
                        : "")
                + " ";
        }
        return shape;
    }

    void SetUp() override
    {
        // Both files must load before anything is compared.
        ASSERT_TRUE(Handle(m_english)) << ResLoadError();
        ASSERT_TRUE(Handle(m_other)) << ResLoadError();
    }

    // Built for each test; the English file is the reference for every translation.
    Module m_english = Load(testkit::SourcePath("lang/LangEnglish.lng"));
    Module m_other = Load(GetParam());
};

TEST_P(Translation, DefinesTheSameStringsWithTheSameFormatsAndHotKeys)
{
    for (int id = 1; id <= kLastNumber; ++id) {
        std::string english = String(m_english, id);
        std::string other = String(m_other, id);
        EXPECT_EQ(english.empty(), other.empty()) << "string " << id << " \"" << english << "\"";
        // String 1 names the language, so its formats are not compared; after the loop it must
        // differ from English instead.
        if (english.empty() || id == 1)
            continue;
        EXPECT_EQ(Conversions(other), Conversions(english)) << "string " << id << ": " << other;
        // A hot key in English needs one in the translation, and there must be none where English
        // has none.
        EXPECT_EQ(other.find('~') != std::string::npos, english.find('~') != std::string::npos)
            << "string " << id << ": " << other;
    }
    EXPECT_NE(String(m_other, 1), String(m_english, 1)) << "string 1 names the language";
}

TEST_P(Translation, DefinesTheSameDialogsAndMenus)
{
    // Dialogs and menus share one pass over the numbers; each side is freed whether or not it
    // loaded.
    for (int id = 1; id <= kLastNumber; ++id) {
        ResDlg* english = ResLoadDlg(Handle(m_english), id);
        ResDlg* other = ResLoadDlg(Handle(m_other), id);
        EXPECT_EQ(english == nullptr, other == nullptr) << "dialog " << id;
        if (english != nullptr && other != nullptr) {
            EXPECT_EQ(Describe(other), Describe(english)) << "dialog " << id;
        }
        ResFreeDlg(english);
        ResFreeDlg(other);
        ResMenu* englishMenu = ResLoadMenu(Handle(m_english), id);
        ResMenu* otherMenu = ResLoadMenu(Handle(m_other), id);
        EXPECT_EQ(englishMenu == nullptr, otherMenu == nullptr) << "menu " << id;
        if (englishMenu != nullptr && otherMenu != nullptr) {
            EXPECT_EQ(Describe(otherMenu), Describe(englishMenu)) << "menu " << id;
        }
        ResFreeMenu(englishMenu);
        ResFreeMenu(otherMenu);
    }
}

std::vector<std::string> Translations()
{
    // English is left out because it is what every other file is compared with.
    std::vector<std::string> files = LanguageFiles();
    std::erase_if(
        files, [](const std::string& file) { return file.ends_with("/LangEnglish.lng"); });
    return files;
}

INSTANTIATE_TEST_SUITE_P(Lang, Translation, testing::ValuesIn(Translations()),
    [](const testing::TestParamInfo<std::string>& info) {
        return std::filesystem::path(info.param).stem().string();
    });

} // namespace
