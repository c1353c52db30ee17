// VPrompt: the colour schemes menu; choosing, adding and removing the named
// schemes, each a section holding a palette and a highlighting table.
#include "app/AppSettings.h"
#include "app/Highlights.h"
#include "app/VPrompt.h"
#include "app/VSchemesMenu.h"
#include "vantor/VDesktop.h"

#include <algorithm>
#include <strings.h>

namespace {

std::string NameKey(int i) { return "CScheme" + std::to_string(i); }

} // namespace

void VPrompt::EditSchemes()
{
    int count = std::clamp(m_mainSection.Dw("numCSchemes", 1), 1, kMaxStoredItems);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = m_mainSection.Sz(NameKey(i).c_str(), "Colors", kSchemeNameBytes);
        names.push_back(name.empty() ? "Colors" : name);
    }
    VSchemesMenu menu(names, m_schemeName);
    int chosen = menu.Run();
    if (menu.Changed()) {
        for (size_t i = 0; i < names.size(); ++i)
            m_mainSection.SetSz(NameKey(static_cast<int>(i)).c_str(), names[i]);
        m_mainSection.SetDw("numCSchemes", static_cast<int>(names.size()));
        m_mainSection.SetSz("Scheme", m_schemeName);
    }
    if (chosen >= 0 && chosen < static_cast<int>(names.size())) {
        SwitchScheme(names[chosen]);
        return;
    }
    if (chosen != VSchemesMenu::kNewScheme)
        return;
    // A name already listed (section names ignore case) is that scheme.
    for (const std::string& name : names) {
        if (strcasecmp(name.c_str(), menu.NewName().c_str()) == 0)
            return SwitchScheme(name);
    }
    // The new scheme starts as a copy of the colours in use.
    m_schemeName = menu.NewName();
    m_schemeSection.Open(m_schemeName);
    m_mainSection.SetSz(NameKey(static_cast<int>(names.size())).c_str(), m_schemeName);
    m_mainSection.SetDw("numCSchemes", static_cast<int>(names.size()) + 1);
    StorePalette(m_schemeSection.Handle());
    StoreHighlights(m_schemeSection.Handle(), m_settings.highlights);
}

// The scheme left keeps the colours and rules it had, edits included, so
// coming back to it finds them.
void VPrompt::SwitchScheme(const std::string& name)
{
    StorePalette(m_schemeSection.Handle());
    StoreHighlights(m_schemeSection.Handle(), m_settings.highlights);
    m_schemeName = name;
    m_schemeSection.Open(name);
    LoadPalette(m_schemeSection.Handle());
    m_settings.highlights = LoadHighlights(m_schemeSection.Handle());
    VDesktop::RedrawAll();
    RereadPanels();
}
