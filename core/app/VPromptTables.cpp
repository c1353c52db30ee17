// VPrompt: the editors of the highlighting and association tables, and the
// palette entries chosen one by one.
#include "app/ColourChoice.h"
#include "app/HighlightMenu.h"
#include "app/VPrompt.h"
#include "panels/VFilePanel.h"
#include "res/Commands.h"
#include "vantor/CodePage.h"
#include "vantor/VDesktop.h"

namespace {

constexpr int kTableMenuWidth = 50;

} // namespace

void VPrompt::EditHighlights()
{
    VHighlightMenu menu(m_settings.highlights);
    menu.Run(kStrHighlightTitle, kTableMenuWidth);
    RereadPanels();
}

void VPrompt::EditAssociations(int code)
{
    std::vector<AssocEntry>& table = code == kCmdViewAssociations ? m_settings.viewAssoc
        : code == kCmdEditAssociations                            ? m_settings.editAssoc
                                                                  : m_settings.fileAssoc;
    StringId title = code == kCmdViewAssociations ? kStrViewAssocTitle
        : code == kCmdEditAssociations            ? kStrEditAssocTitle
                                                  : kStrFileAssocTitle;
    VAssocMenu menu(table);
    menu.Run(title, kTableMenuWidth);
    RereadPanels();
}

// The panels list their directories again, with the new texts or colours.
void VPrompt::RereadPanels()
{
    if (m_active == nullptr)
        return;
    m_active->OnCommand(kCmdReread);
    if (VPanel* partner = m_active->Partner())
        partner->OnCommand(kCmdReread);
}

void VPrompt::ChoosePaletteEntry(int code)
{
    for (const ColourCommand& colour : kColourCommands) {
        if (colour.command != code)
            continue;
        uint8_t* palette = ColGetPalette();
        if (std::optional<uint8_t> chosen = ChooseColour(palette[colour.entry])) {
            palette[colour.entry] = *chosen;
            // The panels' rows keep the colours they were built with.
            RebuildPanelViews();
            VDesktop::RedrawAll();
        }
        return;
    }
}
