// VEditor: the commands and their dialogs: save as, code page, go to line,
// search and replace.
#include "editor/VEditor.h"
#include "res/Commands.h"
#include "res/ResText.h"
#include "ui/ControlKit.h"
#include "ui/V3State.h"
#include "ui/VDlg.h"
#include "ui/VEdit.h"
#include "ui/VMsgBox.h"

#include <cstdlib>
#include <string>

namespace {

// The viewer's dialogs and texts, which the editor shares.
// TODO(viewer): its names in res/ResIds.h once they land.
constexpr int kSearchDialog = 100;
constexpr int kCodePageDialog = 101;
constexpr int kGoToDialog = 102;
constexpr auto kNotFound = static_cast<StringId>(112);
constexpr auto kUnknownCodePage = static_cast<StringId>(114);

// Controls of the dialogs.
constexpr uint32_t kCaseBox = 200;
constexpr uint32_t kBackwardBox = 201;
constexpr uint32_t kValueField = 202;
constexpr uint32_t kPathField = 1007;
constexpr uint32_t kReplaceField = 1102;
constexpr int kOk = 1;

constexpr int kYes = static_cast<int>(VMsgBox::kYes);
constexpr int kAll = static_cast<int>(VMsgBox::kAll);
constexpr int kSkip = static_cast<int>(VMsgBox::kSkip);
constexpr int kCancel = static_cast<int>(VMsgBox::kCancel);

constexpr VRec kNotFoundRect(-1, -1, 25, 5);
constexpr VRec kUnknownCodePageRect(-1, -1, 35, 5);
constexpr VRec kStrEditorReplaceQuestionRect(-1, -1, 50, 5);

// Builds dialog `number` on `parent`, lets `prepare` fill it, runs it and
// hands it to `read` when it ended with OK. True for OK.
template<typename Prepare, typename Read>
bool RunDialog(VWnd* parent, int number, Prepare prepare, Read read)
{
    VDlg dialog;
    if (dialog.Create(number, parent, 0) != 0)
        return false;
    prepare(dialog);
    bool ok = dialog.DoModal() == kOk;
    if (ok)
        read(dialog);
    dialog.Destroy();
    return ok;
}

// Fills a field with `text`, all of it marked, so that typing replaces it.
void Propose(VDlg& dialog, uint32_t id, const std::string& text)
{
    dialog.SetItemText(id, text.c_str());
    if (auto* field = dynamic_cast<VEdit*>(dialog.GetDlgItem(id))) {
        field->SetCursorIndex(ControlKit::CharIndex(text).Count());
        field->SetSelection(0, -1);
    }
}

void SetCheck(VDlg& dialog, uint32_t id, bool checked)
{
    if (auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(id)))
        box->SetState(checked ? 1 : 0);
}

bool Checked(VDlg& dialog, uint32_t id)
{
    auto* box = dynamic_cast<V3State*>(dialog.GetDlgItem(id));
    return box != nullptr && box->GetState() == 1;
}

int Message(VWnd* parent, VRec rect, StringId text, uint32_t buttons, uint32_t defaultButton,
    uint32_t flags = VMsgBox::kAlert)
{
    std::string message = ResText(text);
    return VMessageBox(parent, rect, "", message.c_str(), buttons, defaultButton, flags);
}

// A name typed without a directory lands beside the file being edited.
std::string BesideFile(const std::string& name, const std::string& file)
{
    size_t slash = file.rfind('/');
    if (name.empty() || name[0] == '/' || slash == std::string::npos)
        return name;
    return file.substr(0, slash + 1) + name;
}

} // namespace

int VEditor::OnCommand(int code)
{
    switch (code) {
    case kCmdExit: Destroy(); break;
    case kCmdEditorSave: Save(GetText()); break;
    case kCmdEditorSaveAs: SaveAs(); break;
    case kCmdEditorCodePage: ChooseCodePage(); break;
    case kCmdEditorSearch: SearchDialog(); break;
    case kCmdEditorSearchBack:
    case kCmdEditorSearchNext: SearchAgain(code == kCmdEditorSearchBack); break;
    case kCmdEditorReplace: ReplaceDialog(); break;
    default: return VWnd::OnCommand(code);
    }
    return 0;
}

int VEditor::SaveAs()
{
    std::string path;
    if (!RunDialog(
            this, kDlgSaveAs, [&](VDlg& d) { Propose(d, kPathField, GetText()); },
            [&](VDlg& d) { path = d.GetItemText(kPathField); })
        || path.empty())
        return -1;
    return Save(BesideFile(path, GetText()));
}

void VEditor::ChooseCodePage()
{
    std::string value;
    if (!RunDialog(
            this, kCodePageDialog,
            [&](VDlg& d) { Propose(d, kValueField, std::to_string(m_model.Codec().CodePage())); },
            [&](VDlg& d) { value = d.GetItemText(kValueField); }))
        return;
    int codePage = std::atoi(value.c_str());
    if (!EditCodePageKnown(codePage))
        Message(this, kUnknownCodePageRect, kUnknownCodePage, VMsgBox::kOk, VMsgBox::kOk);
    else
        m_model.SetCodePage(codePage);
    Redraw();
}

void VEditor::GoToLine()
{
    std::string value;
    if (!RunDialog(
            this, kGoToDialog, [](VDlg&) {}, [&](VDlg& d) { value = d.GetItemText(kValueField); }))
        return;
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    m_model.GoToLine(std::atoll(value.c_str()));
    m_model.FollowUp(before, column, true, EditModel::BlockRule::Unmark);
    Redraw();
}

void VEditor::SearchDialog()
{
    if (!RunDialog(
            this, kSearchDialog,
            [&](VDlg& d) {
                Propose(d, kValueField, m_search);
                SetCheck(d, kCaseBox, m_caseSensitive);
                SetCheck(d, kBackwardBox, m_backward);
            },
            [&](VDlg& d) {
                m_search = d.GetItemText(kValueField);
                m_caseSensitive = Checked(d, kCaseBox);
                m_backward = Checked(d, kBackwardBox);
            }))
        return;
    SearchAgain(m_backward);
}

// From the character after the cursor, or (backwards) before it.
void VEditor::SearchAgain(bool backward)
{
    EditPos cursor = m_model.Cursor();
    auto pos = static_cast<long long>(cursor.pos);
    if (!Search(backward, { cursor.line, backward ? pos - 1 : pos + 1 }))
        NotFound();
}

bool VEditor::Search(bool backward, EditModel::From from)
{
    if (!m_model.Find(m_search, m_caseSensitive, backward, from))
        return false;
    Redraw();
    return true;
}

void VEditor::NotFound() { Message(this, kNotFoundRect, kNotFound, VMsgBox::kOk, VMsgBox::kOk); }

void VEditor::ReplaceDialog()
{
    if (!RunDialog(
            this, kDlgReplace,
            [&](VDlg& d) {
                Propose(d, kPathField, m_search);
                Propose(d, kReplaceField, m_replace);
                SetCheck(d, kCaseBox, m_caseSensitive);
                SetCheck(d, kBackwardBox, m_backward);
            },
            [&](VDlg& d) {
                m_search = d.GetItemText(kPathField);
                m_replace = d.GetItemText(kReplaceField);
                m_caseSensitive = Checked(d, kCaseBox);
                m_backward = Checked(d, kBackwardBox);
            }))
        return;
    ReplaceMatches();
}

// Each match is shown and asked about until the user answers All; the
// search goes on past the text just put in, so it never meets it again.
// All of it is one step for undo.
void VEditor::ReplaceMatches()
{
    EditPos cursor = m_model.Cursor();
    auto pos = static_cast<long long>(cursor.pos);
    // An empty text would match again at once, for ever.
    if (m_search.empty() || !Search(m_backward, { cursor.line, m_backward ? pos - 1 : pos + 1 })) {
        NotFound();
        return;
    }
    m_model.BeginAction();
    bool all = false;
    for (;;) {
        EditPos start = m_model.Cursor();
        EditModel::From from { start.line, static_cast<long long>(start.pos) - 1 };
        int answer = all ? kYes
                         : Message(this, kStrEditorReplaceQuestionRect, kStrEditorReplaceQuestion,
                             VMsgBox::kSkip | VMsgBox::kAll | VMsgBox::kYes | VMsgBox::kCancel,
                             VMsgBox::kYes, 0);
        if (answer == kCancel || answer < 0)
            return;
        all = all || answer == kAll;
        if (answer == kSkip) {
            from.pos = static_cast<long long>(start.pos) + (m_backward ? -1 : 1);
        } else {
            m_model.InsertText(m_replace);
            if (!m_backward)
                from = { m_model.Cursor().line, static_cast<long long>(m_model.Cursor().pos) };
        }
        if (!Search(m_backward, from))
            break;
    }
    EditPos last = m_model.Cursor();
    m_model.FollowUp(last, m_model.CursorColumn(), false, EditModel::BlockRule::Keep);
    Redraw();
    if (!all)
        NotFound();
}
