/*
 * Paints a blank panel inside a double frame and, when it is destroyed with "SaveSetup" on, writes
 * its size and shown state to the panels section. With a host, activating calls BecomeActive,
 * gives this panel the listed flag and takes it from the partner, focuses the partner before
 * itself, then hands the keyboard to the command line. Without a host, focus and activity fall
 * back to the window's own focus.
 */
#include "panels/VPanel.h"

#include "panels/PanelHost.h"
#include "vantor/CodePage.h"

int VPanel::Paint()
{
    Fill(U' ', ColGet(kPalPanel));
    DrawFrame(kDoubleFrame, ColGet(kPalPanelFrame), ColGet(kPalPanelCursor));
    return 0;
}

int VPanel::Destroy()
{
    PanelHost* host = PanelHost::Get();
    // Only a panel still in the tree saves, and only the right one stores the shared height.
    if (host != nullptr && host->Settings().saveSetup && IsInTree()) {
        CfgHandle section = host->PanelsSection();
        if (IsRightSide()) {
            CfgSetDw(section, "RightPanelWidth", Width());
            CfgSetDw(section, "PanelsHeight", Height());
        } else {
            CfgSetDw(section, "LeftPanelWidth", Width());
        }
        int shown = (GetFlags() & kVisible) ? 1 : 0;
        CfgSetDw(section, IsRightSide() ? "RightPanelShow" : "LeftPanelShow", shown);
    }
    return VWnd::Destroy();
}

int VPanel::SetFocus(int activate)
{
    PanelHost* host = PanelHost::Get();
    // Deactivating, or running without a host, keeps the plain window behaviour.
    if (activate == 0 || host == nullptr)
        return VWnd::SetFocus(activate);
    BecomeActive(*host);
    SetFlags(GetFlags() | kListed);
    if (m_partner != nullptr) {
        m_partner->SetFlags(m_partner->GetFlags() & ~kListed);
        // The partner is raised first so that it redraws with an inactive
        // title and this panel ends up above it.
        if (m_partner->IsInTree() && (m_partner->GetFlags() & kVisible))
            m_partner->VWnd::SetFocus(1);
    }
    VWnd::SetFocus(1);
    host->FocusCommandLine();
    return 0;
}

int VPanel::HasFocus()
{
    if (PanelHost::Get() == nullptr)
        return VWnd::HasFocus();
    // A hidden panel reports no focus even while it is the host's active one.
    return (GetFlags() & kVisible) && IsActive() ? 1 : 0;
}

bool VPanel::IsRightSide() const
{
    VRec rect;
    GetRect(&rect);
    return rect.x != 0;
}

bool VPanel::IsActive()
{
    PanelHost* host = PanelHost::Get();
    if (host == nullptr)
        return VWnd::HasFocus() != 0;
    return host->IsActivePanel(this);
}

const PanelSettings& VPanel::Settings() { return PanelHost::CurrentSettings(); }

void VPanel::BecomeActive(PanelHost& host) { host.SetActivePanel(nullptr); }
