// A dialog: a framed window whose controls come from a dialog description
// of a language module (or are added by a subclass).
//
// Keys the focused control does not use come to the dialog: Tab and
// Shift+Tab move between groups of controls (a group starts at a control
// with the tab-stop flag), the arrow keys within a group, a typed character
// presses the control whose caption marks it with "~", Enter presses the
// default control and Esc cancels. The modal loop ends with the id of the
// control pressed: 1 for OK, 2 for Cancel and Esc.
//
// Life: construct, Create, fill the controls, DoModal (any number of
// times), read the controls, Destroy, delete.
#pragma once

#include "vantor/Export.h"
#include "vantor/Res.h"
#include "vantor/VWnd.h"

#include <memory>
#include <vector>

class VEXPORT VDlg : public VWnd {
public:
    // Control flags a dialog reads.
    static constexpr uint32_t kFocusable = 0x02;
    static constexpr uint32_t kDefault = 0x04;
    static constexpr uint32_t kNeverDefault = 0x08;
    static constexpr uint32_t kTabStop = 0x80;

    VDlg();
    ~VDlg() override;

    int Paint() override;
    // Hides the dialog, destroys its window and deletes its controls.
    int Destroy() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    // 1 and 2 end the modal loop with themselves; other codes do nothing.
    int OnCommand(int code) override;

    using VWnd::Create;
    // Builds dialog `number` of the language module (0: the current
    // language) on `parent` (null: the desktop); -1 when the module has no
    // such dialog.
    virtual int Create(int number, VWnd* parent, ResModule module);
    // A negative x or y centres the dialog in its parent. Items of a class
    // the dialog does not know become blank areas.
    virtual int CreateFromTemplate(const ResDlg* description, VWnd* parent);

    // The first child with the id, or null.
    VWnd* GetDlgItem(uint32_t id);
    const char* GetItemText(uint32_t id);
    // 0, or -1 when no child has the id.
    int SetItemText(uint32_t id, const char* text);
    // Puts `text` into control `id`; in an edit field all of it is marked
    // and the cursor stands after it, so that typing replaces it. -1 when
    // no child has the id.
    int ProposeItemText(uint32_t id, const char* text);

    // After the parent changed its size: a dialog made centred is centred
    // again, one placed elsewhere moved in as far as it goes, so that its
    // top left corner always shows.
    void FitInParent() override;

protected:
    // Creates the dialog's own window; a negative x or y is centred.
    int CreateDialogWindow(const char* title, VRec rect, VWnd* parent, uint32_t flags);
    // Creates a control on the dialog, which owns it from now on.
    VWnd* AddControl(
        std::unique_ptr<VWnd> control, const char* text, VRec rect, uint32_t flags, uint32_t id);
    // The control that has the focus when the dialog is first activated.
    void SetInitialFocus(VWnd* control) { m_initialFocus = control; }

private:
    VRec Centred(VRec rect, VRec area) const;
    void FocusByHotKey(char32_t typed);
    void PressDefault();
    void TabToGroup(bool backwards);
    void MoveInGroup(bool backwards);

    std::vector<std::unique_ptr<VWnd>> m_controls;
    VWnd* m_initialFocus = nullptr;
    bool m_centredX = false;
    bool m_centredY = false;
};
