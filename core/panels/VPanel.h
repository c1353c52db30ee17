// VPanel: the base of the two panels above the command line. It knows its
// partner (the other panel), draws the double frame, makes itself the
// active panel when it takes the focus, and saves its layout when it goes.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

class PanelHost;
struct PanelSettings;

class VPanel : public VWnd {
public:
    int Paint() override;
    // Saves the layout keys (when "SaveSetup" is on), then the base Destroy.
    int Destroy() override;
    // Activating makes this the controller's active panel; the command line
    // keeps the keyboard focus.
    int SetFocus(int activate) override;
    // Visible and the controller's active panel.
    int HasFocus() override;

    void SetPartner(VPanel* partner) { m_partner = partner; }
    VPanel* Partner() const { return m_partner; }
    // The visibility the panel had when both panels were last switched off.
    bool WasVisible() const { return m_wasVisible; }
    void SetWasVisible(bool visible) { m_wasVisible = visible; }

    // The right panel is the one not at column 0.
    bool IsRightSide() const;
    // The controller's active panel (without a controller: the focused one).
    bool IsActive();

protected:
    // The controller's settings, or the defaults when there is none.
    static const PanelSettings& Settings();
    // Makes this panel the host's active panel; a panel the host cannot
    // work with leaves it without one.
    virtual void BecomeActive(PanelHost& host);

private:
    VPanel* m_partner = nullptr;
    bool m_wasVisible = true;
};
