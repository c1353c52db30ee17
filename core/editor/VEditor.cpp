// VEditor: opening, closing, saving and the key bar.
#include "editor/VEditor.h"

#include "editor/EditFile.h"
#include "fsmodule/FsMessages.h"
#include "platform/KeError.h"
#include "res/ResText.h"
#include "ui/Desktop.h"
#include "ui/VKeyBar.h"
#include "vantor/CodePage.h"
#include "vantor/VDesktop.h"
#include "vantor/VMsgBox.h"

namespace {

constexpr int kSaved = 2;

// The close question: save, throw away, or back to the text.
constexpr VRec kQuestionRect(-1, -1, 50, 5);
constexpr uint32_t kBackToText = VMsgBox::kContinue;

} // namespace

VEditor::VEditor() = default;

VEditor::~VEditor() = default;

int VEditor::Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id)
{
    EditText loaded;
    if (text == nullptr || LoadEditText(text, &loaded) == LoadResult::Failed)
        return -1;
    m_model = EditModel(std::move(loaded), UGetConCp());
    EditHistory::LoadSearch(&m_search, &m_replace);
    if (VWnd::Create(text, rect, parent, flags, id) != 0)
        return -1;
    m_model.SetView(Width(), Height() - 1);
    LoadPlace();
    return 0;
}

// The file's record in the history gives the cursor, the top line and the
// code page it had; a file not met before starts at its top.
void VEditor::LoadPlace()
{
    std::optional<EditPlace> place = m_history.Open(GetText());
    if (!place) {
        m_model.Place({}, 0);
        return;
    }
    if (place->codePage != m_model.Codec().CodePage() && EditCodePageKnown(place->codePage))
        m_model.SetCodePage(place->codePage);
    m_model.Place(place->cursor, place->top);
}

void VEditor::StorePlace()
{
    m_history.Store(
        GetText(), EditPlace { m_model.Cursor(), m_model.Top(), m_model.Codec().CodePage() });
    EditHistory::StoreSearch(m_search, m_replace);
}

int VEditor::Destroy()
{
    if (!IsInTree())
        return 0;
    StorePlace();
    if (m_model.Text().Modified() && AskToSave() != 0)
        return -1;
    if (VWnd::Destroy() != 0)
        return -1;
    EndModal(m_savedOnce ? kSaved : 0);
    KeyBarSetLabels(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    return 0;
}

void VEditor::CloseUnasked()
{
    if (!IsInTree())
        return;
    StorePlace();
    VWnd::Destroy();
    KeyBarSetLabels(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// 0 when the editor may close: the text was saved, or the user chose to
// throw the changes away.
int VEditor::AskToSave()
{
    std::string question = ResText(kStrEditorSaveQuestion);
    int answer = VMessageBox(this, kQuestionRect, "", question.c_str(),
        VMsgBox::kYes | VMsgBox::kNo | kBackToText, VMsgBox::kYes, VMsgBox::kAlert);
    if (answer == static_cast<int>(VMsgBox::kYes))
        return Save(GetText());
    return answer == static_cast<int>(VMsgBox::kNo) ? 0 : -1;
}

// Saves until it works or the user gives up (-1); the text stays
// modified then.
int VEditor::Save(const std::string& path)
{
    while (SaveEditText(m_model.Text(), path.c_str()) != 0) {
        FsBox box = FsErrorBox(path, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        int answer = VMessageBox(this, box.rect, box.title.c_str(), box.text.c_str(), box.buttons,
            box.defaultButton, box.flags);
        if (answer != static_cast<int>(VMsgBox::kRetry))
            return -1;
    }
    m_model.MarkSaved();
    m_savedOnce = true;
    SetText(path.c_str());
    VDesktop::SetTitle(path.c_str());
    Redraw();
    return 0;
}

int VEditor::SetFocus(int activate)
{
    if (activate) {
        VDesktop::SetTitle(GetText());
        ShowLabels();
    } else if (!m_hiding && (GetFlags() & kVisible)) {
        // Switching to another window leaves the panels visible. Hiding a
        // focused window moves the focus, which comes back here.
        m_hiding = true;
        Show(0);
        m_hiding = false;
    }
    return VWnd::SetFocus(activate);
}

void VEditor::ShowLabels()
{
    m_labels[0] = ResText(kStrEditorKeyBarPlain);
    m_labels[1] = ResText(kStrEditorKeyBarShift);
    m_labels[2] = ResText(kStrEditorKeyBarAlt);
    KeyBarSetLabels(m_labels[0].c_str(), m_labels[1].c_str(), m_labels[2].c_str(), nullptr, nullptr,
        nullptr, nullptr);
}

int VEditor::OnIdle()
{
    VRec desk;
    VDesktop::GetPos(&desk);
    VWnd* keyBar = desktop::Hooks().keyBar;
    int rows = keyBar != nullptr && (keyBar->GetFlags() & kVisible) ? 1 : 0;
    if (m_followDesktop && (desk.w != Width() || desk.h - rows != Height())) {
        Move(VRec(0, 0, desk.w, static_cast<int16_t>(desk.h - rows)));
        m_model.SetView(Width(), Height() - 1);
        m_dirty = true;
    }
    if (m_dirty)
        Redraw();
    return VWnd::OnIdle();
}
