#include "app/UserMenu.h"

#include "app/ConfigSection.h"
#include "app/PromptText.h"

#include <set>

namespace {

// Sub-menus nest in the store through their section names; a deeper
// nesting than any menu needs can only come from a damaged file.
constexpr int kMaxDepth = 32;
constexpr uint32_t kHotKeyBytes = 3;

std::string Key(const char* name, int item) { return name + std::to_string(item); }

std::string CommandKey(int item, int line)
{
    return "Cmd" + std::to_string(item) + ":" + std::to_string(line);
}

// The sections of the sub-menus of one level, in item order. Two sub-menus
// whose labels name the same section (equal, or equal but for case, since
// section names compare that way) would overwrite each other's items, so
// the later one gets a number after its label. Loading and saving name them
// the same way, from the labels and their order alone.
class SubsectionNames {
public:
    explicit SubsectionNames(const std::string& parent)
        : m_parent(parent)
    { }

    std::string Next(const std::string& label)
    {
        std::string name = m_parent + "\\" + label;
        for (int n = 2; !m_used.insert(UpperCased(name)).second; ++n)
            name = m_parent + "\\" + label + " (" + std::to_string(n) + ")";
        return name;
    }

private:
    std::string m_parent;
    std::set<std::string> m_used;
};

UserMenuLevel LoadLevel(const std::string& name, int depth)
{
    ConfigSection section(name);
    UserMenuLevel level;
    int32_t count = ReadCount(section.Handle(), "numItems");
    SubsectionNames subsections(name);
    level.items.resize(count);
    for (int i = 0; i < count; ++i) {
        UserMenuItem& item = level.items[i];
        item.label = section.Sz(Key("Label", i).c_str(), "");
        item.hotKey = section.Sz(Key("Hotkey", i).c_str(), "", kHotKeyBytes);
        for (int line = 0; line < UserMenuItem::kCommands; ++line)
            item.commands[line] = section.Sz(CommandKey(i, line).c_str(), "");
        if (section.Dw(Key("Submenu", i).c_str(), 0) == 0)
            continue;
        std::string subsection = subsections.Next(item.label);
        if (depth < kMaxDepth)
            item.submenu = std::make_unique<UserMenuLevel>(LoadLevel(subsection, depth + 1));
    }
    return level;
}

} // namespace

UserMenuLevel UserMenuLoad(const std::string& section) { return LoadLevel(section, 0); }

void UserMenuSave(const UserMenuLevel& level, const std::string& name)
{
    ConfigSection section(name);
    int count = static_cast<int>(level.items.size());
    section.SetDw("numItems", count);
    SubsectionNames subsections(name);
    for (int i = 0; i < count; ++i) {
        const UserMenuItem& item = level.items[i];
        section.SetSz(Key("Label", i).c_str(), item.label);
        section.SetSz(Key("Hotkey", i).c_str(), item.hotKey);
        for (int line = 0; line < UserMenuItem::kCommands; ++line)
            section.SetSz(CommandKey(i, line).c_str(), item.commands[line]);
        section.SetDw(Key("Submenu", i).c_str(), item.submenu ? 1 : 0);
        if (item.submenu)
            UserMenuSave(*item.submenu, subsections.Next(item.label));
    }
}

void UserMenuFree(UserMenuLevel& level) { level.items.clear(); }
