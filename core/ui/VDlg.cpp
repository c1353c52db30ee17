// VDlg: building a dialog from its description, painting, the controls.
#include "vantor/VDlg.h"

#include "ui/ControlKit.h"
#include "ui/Framework.h"
#include "ui/V3State.h"
#include "ui/VButton.h"
#include "ui/VCheckbox.h"
#include "ui/VColor.h"
#include "ui/VEdit.h"
#include "ui/VProgressBar.h"
#include "ui/VStatic.h"
#include "vantor/CodePage.h"
#include "vantor/VDesktop.h"

#include <strings.h>
#include <utility>

namespace {

// The two command codes that OnCommand hands to EndModal. Enter on the default button sends 1 and
// Esc sends 2, and DoModal then returns that code.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// An item of a class the dialog does not know (a list or combo box): an
// inert blank area in the dialog's colours, so that the dialog still opens.
class BlankControl final : public VWnd {
public:
    // Fills every cell with a space in the dialog palette colour, so the unknown item shows as
    // part of the dialog background.
    int Paint() override
    {
        Fill(U' ', ColGet(kPalDialog));
        return 0;
    }
};

// One factory is instantiated per control class, so kClasses can hold plain function pointers.
template<typename Control> std::unique_ptr<VWnd> Make() { return std::make_unique<Control>(); }

// A template class name paired with the factory for it.
struct ControlClass {
    const char* name;
    std::unique_ptr<VWnd> (*make)();
};

// Names are compared without regard to case, so "COLOR" and "button" in a template also match.
// "3state" has its own entry, so it never falls to the checkbox factory.
constexpr ControlClass kClasses[] = {
    { "static", Make<VStatic> },
    { "button", Make<VButton> },
    { "3state", Make<V3State> },
    { "checkbox", Make<VCheckbox> },
    { "progressbar", Make<VProgressBar> },
    { "color", Make<VColor> },
    { "edit", Make<VEdit> },
};

// A null className skips every entry, and so does a name not in the table, such as "ListBox". Both
// get a BlankControl, so the result is never null.
std::unique_ptr<VWnd> MakeControl(const char* className)
{
    for (const ControlClass& known : kClasses) {
        if (className != nullptr && strcasecmp(className, known.name) == 0)
            return known.make();
    }
    return std::make_unique<BlankControl>();
}

// Lets the unique_ptr in Create release the loaded description through ResFreeDlg on every return
// path, including when CreateFromTemplate fails.
struct DlgFree {
    void operator()(ResDlg* description) const { ResFreeDlg(description); }
};

} // namespace

VDlg::VDlg() = default;

// The qualified call runs this class's Destroy, so the window leaves the tree and the owned
// controls are deleted.
VDlg::~VDlg() { VDlg::Destroy(); }

// Paints only the background and the double frame; the controls are children and paint themselves.
int VDlg::Paint()
{
    const uint8_t* palette = ColGetPalette();
    Fill(U' ', palette[kPalDialog]);
    DrawFrame(kDoubleFrame, palette[kPalDialogFrame], 0);
    return 0;
}

// m_initialFocus is cleared first so a later SetFocus cannot reach a control about to be deleted.
// Hiding and VWnd::Destroy run only while the dialog is in the tree, so a second call just clears
// and returns 0. The control objects are deleted only after VWnd::Destroy has run on the dialog.
int VDlg::Destroy()
{
    FrameworkLock guard(Fw().lock);
    m_initialFocus = nullptr;
    if (IsInTree()) {
        Show(0);
        VWnd::Destroy();
    }
    m_controls.clear();
    return 0;
}

// The first activation gives the focus to the initial control, which
// brings the dialog up with it.
int VDlg::SetFocus(int activate)
{
    // std::exchange consumes m_initialFocus even when the redirect does not happen, so only the
    // first activation is redirected. The parent check skips a control that is no longer this
    // dialog's child.
    FrameworkLock guard(Fw().lock);
    if (activate && m_initialFocus != nullptr) {
        VWnd* first = std::exchange(m_initialFocus, nullptr);
        if (!HasFocus() && first->GetParent() == this)
            return first->SetFocus(1);
    }
    return VWnd::SetFocus(activate);
}

int VDlg::OnCommand(int code)
{
    // Every other code, such as a checkbox or button id, returns 0 here without ending the run. A
    // derived class still sees those codes first.
    if (code == kOk || code == kCancel)
        EndModal(code);
    return 0;
}

int VDlg::Create(int number, VWnd* parent, ResModule module)
{
    // A module of 0 means the current language module. A number the module does not have, or a
    // value that is not a module, gives a null description and -1.
    std::unique_ptr<ResDlg, DlgFree> description(
        ResLoadDlg(module != 0 ? module : ResGetLanguage(), number));
    if (description == nullptr)
        return -1;
    return CreateFromTemplate(description.get(), parent);
}

int VDlg::CreateFromTemplate(const ResDlg* description, VWnd* parent)
{
    if (description == nullptr)
        return -1;
    FrameworkLock guard(Fw().lock);
    VRec rect(description->x, description->y, description->w, description->h);
    if (CreateDialogWindow(description->title, rect, parent, description->flags) != 0)
        return -1;
    VWnd* first = nullptr;
    // A null items array creates no controls, whatever count says. An item whose control fails to
    // create is skipped and cannot become the initial focus, so the first focusable item that was
    // created gets it.
    for (int i = 0; description->items != nullptr && i < description->count; ++i) {
        const ResDlgItem& item = description->items[i];
        VWnd* control = AddControl(MakeControl(item.className), item.text,
            VRec(item.x, item.y, item.w, item.h), item.flags, item.id);
        if (first == nullptr && control != nullptr && (item.flags & kFocusable))
            first = control;
    }
    SetInitialFocus(first);
    return 0;
}

int VDlg::CreateDialogWindow(const char* title, VRec rect, VWnd* parent, uint32_t flags)
{
    FrameworkLock guard(Fw().lock);
    // Without a parent the dialog goes on the desktop. It fails when neither exists or when this
    // dialog is already built, so a dialog must be destroyed before it is created again.
    VWnd* host = parent != nullptr ? parent : Fw().desktop.get();
    if (host == nullptr || IsInTree())
        return -1;
    m_controls.clear();
    m_initialFocus = nullptr;
    VRec area;
    host->GetRect(&area);
    // The centring choice per axis is recorded here so that FitInParent can centre again later on
    // the same axes.
    m_centredX = rect.x < 0;
    m_centredY = rect.y < 0;
    return VWnd::Create(title, Centred(rect, area), host, flags, 0);
}

// The rectangle centred in `area` along the axes the dialog was made
// centred on.
VRec VDlg::Centred(VRec rect, VRec area) const
{
    // Coordinates are relative to the area's origin, and integer division rounds down. A 30x9
    // dialog on a 40x16 area gets x = 5 and y = 3. A dialog wider than the area gets a negative x.
    if (m_centredX)
        rect.x = static_cast<int16_t>((area.w - rect.w) / 2);
    if (m_centredY)
        rect.y = static_cast<int16_t>((area.h - rect.h) / 2);
    return rect;
}

// Does nothing without a parent. Otherwise it centres again against the parent's current size,
// then MovedInto keeps the rectangle within the parent's width and height.
void VDlg::FitInParent()
{
    FrameworkLock guard(Fw().lock);
    VWnd* parent = GetParent();
    if (parent == nullptr)
        return;
    VRec area;
    VRec rect;
    parent->GetRect(&area);
    GetRect(&rect);
    Move(Centred(rect, area).MovedInto(area.w, area.h));
}

VWnd* VDlg::AddControl(
    std::unique_ptr<VWnd> control, const char* text, VRec rect, uint32_t flags, uint32_t id)
{
    // The control must be non-null. If its Create fails, the unique_ptr is dropped here, the
    // control is deleted, and nullptr is returned.
    if (control->Create(text, rect, this, flags, id) != 0)
        return nullptr;
    // The dialog owns the control from here on. The returned pointer stays valid until Destroy
    // clears m_controls.
    m_controls.push_back(std::move(control));
    return m_controls.back().get();
}

VWnd* VDlg::GetDlgItem(uint32_t id)
{
    FrameworkLock guard(Fw().lock);
    // Searches the window's children, not m_controls, and returns the first match. Several items
    // sharing id 0, such as static texts, yield only the first. After Destroy there are no
    // children, so every lookup gives null.
    for (int i = 0; i < ChildCount(); ++i) {
        if (Child(i)->GetId() == id)
            return Child(i);
    }
    return nullptr;
}

const char* VDlg::GetItemText(uint32_t id)
{
    VWnd* item = GetDlgItem(id);
    return item != nullptr ? item->GetText() : nullptr;
}

int VDlg::SetItemText(uint32_t id, const char* text)
{
    VWnd* item = GetDlgItem(id);
    return item != nullptr ? item->SetText(text) : -1;
}

// Only an edit field gets the cursor placed after its last character and everything marked. The
// position counts characters, not bytes. With null or empty text the count is 0, SetSelection
// turns end -1 into -1, start 0 is past it, and the selection is cleared.
int VDlg::ProposeItemText(uint32_t id, const char* text)
{
    if (SetItemText(id, text) != 0)
        return -1;
    if (auto* field = dynamic_cast<VEdit*>(GetDlgItem(id))) {
        field->SetCursorIndex(ControlKit::CharIndex(text != nullptr ? text : "").Count());
        field->SetSelection(0, -1);
    }
    return 0;
}
