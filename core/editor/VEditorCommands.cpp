// VEditor: the commands and their dialogs: save as, code page, go to line,
// search and replace.
#include "editor/VEditor.h"
#include "res/Commands.h"
#include "res/ResText.h"
#include "ui/DialogRun.h"
#include "vantor/VMsgBox.h"
#include "viewer/GoToText.h"

#include <climits>
#include <string>

namespace {

// Controls of the dialogs.
constexpr uint32_t kCaseBox = 200;
// Control ids shared by the dialogs; the replace dialog keeps its search text in kPathField.
constexpr uint32_t kBackwardBox = 201;
constexpr uint32_t kValueField = 202;
constexpr uint32_t kPathField = 1007;
constexpr uint32_t kReplaceField = 1102;

// The message-box buttons as ints, to compare with what VMessageBox returns.
constexpr int kYes = static_cast<int>(VMsgBox::kYes);
constexpr int kAll = static_cast<int>(VMsgBox::kAll);
constexpr int kSkip = static_cast<int>(VMsgBox::kSkip);
constexpr int kCancel = static_cast<int>(VMsgBox::kCancel);

constexpr VRec kNotFoundRect(-1, -1, 25, 5);
constexpr VRec kUnknownCodePageRect(-1, -1, 35, 5);
constexpr VRec kReplaceQuestionRect(-1, -1, 50, 5);

// Shows a resource text in a box with an empty title and returns the button chosen.
int Message(VWnd* parent, VRec rect, StringId text, uint32_t buttons, uint32_t defaultButton,
    uint32_t flags = VMsgBox::kAlert)
{
    std::string message = ResText(text);
    return VMessageBox(parent, rect, "", message.c_str(), buttons, defaultButton, flags);
}

// A name typed without a directory lands beside the file being edited.
std::string BesideFile(const std::string& name, const std::string& file)
{
    // A name that is not absolute is joined to the file's directory: "b.txt" beside "/src/a.txt"
    // gives "/src/b.txt"; a file path without a slash leaves the name as typed.
    size_t slash = file.rfind('/');
    if (name.empty() || name[0] == '/' || slash == std::string::npos)
        return name;
    return file.substr(0, slash + 1) + name;
}

// The line the go-to dialog asks for, counted from 1: a line number, in
// decimal or hexadecimal, or a percentage of the text.
long long LineNumber(const GoToTarget& target, size_t lines)
{
    if (target.kind == GoToTarget::Line)
        return target.value;
    return static_cast<long long>(lines - 1) * target.value / 100 + 1;
}

} // namespace

int VEditor::OnCommand(int code)
{
    // Handled commands return 0; all others go to VWnd.
    switch (code) {
    case kCmdExit: Destroy(); break;
    case kCmdEditorSave: Save(GetText()); break;
    case kCmdEditorSaveAs: SaveAs(); break;
    case kCmdEditorCodePage: ChooseCodePage(); break;
    case kCmdEditorSearch: SearchDialog(); break;
    case kCmdEditorSearchBack:
    // Both keys share one handler; only SearchBack searches backwards.
    case kCmdEditorSearchNext: SearchAgain(code == kCmdEditorSearchBack); break;
    case kCmdEditorReplace: ReplaceDialog(); break;
    default: return VWnd::OnCommand(code);
    }
    return 0;
}

int VEditor::SaveAs()
{
    std::string path;
    // Cancelling the dialog or leaving the name empty saves nothing and returns -1.
    if (!dialog_run::Run(
            kDlgSaveAs, this, [&](VDlg& d) { dialog_run::Propose(d, kPathField, GetText()); },
            [&](VDlg& d) { path = d.GetItemText(kPathField); })
        || path.empty())
        return -1;
    return Save(BesideFile(path, GetText()));
}

void VEditor::ChooseCodePage()
{
    std::string value;
    if (!dialog_run::Run(
            kDlgCodePage, this,
            [&](VDlg& d) {
                dialog_run::Propose(d, kValueField, std::to_string(m_model.Codec().CodePage()));
            },
            [&](VDlg& d) { value = d.GetItemText(kValueField); }))
        return;
    ParsedNumber number = ParsedNumber::Read(value, 10);
    // Text that is not a positive decimal fitting an int turns into 0, which EditCodePageKnown
    // then judges like any other value.
    int codePage = number.ok && number.value > 0 && number.value <= INT_MAX
        ? static_cast<int>(number.value)
        : 0;
    if (!EditCodePageKnown(codePage))
        Message(this, kUnknownCodePageRect, kStrCodePageUnknown, VMsgBox::kOk, VMsgBox::kOk);
    else
        m_model.SetCodePage(codePage);
    Redraw();
}

void VEditor::GoToLine()
{
    std::string value;
    if (!dialog_run::Run(
            kDlgGoTo, this, [](VDlg&) {}, [&](VDlg& d) { value = d.GetItemText(kValueField); }))
        return;
    // The cursor and column before the jump are handed to FollowUp, with the block unmarked.
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    m_model.GoToLine(LineNumber(GoToTarget::Parse(value), m_model.Text().LineCount()));
    m_model.FollowUp(before, column, true, EditModel::BlockRule::Unmark);
    Redraw();
}

void VEditor::SearchDialog()
{
    // The text and check boxes are kept in members, so SearchAgain and the next dialog reuse them;
    // a cancelled dialog leaves them as they were.
    if (!dialog_run::Run(
            kDlgSearch, this,
            [&](VDlg& d) {
                dialog_run::Propose(d, kValueField, m_search);
                dialog_run::SetCheckState(d, kCaseBox, m_caseSensitive);
                dialog_run::SetCheckState(d, kBackwardBox, m_backward);
            },
            [&](VDlg& d) {
                m_search = d.GetItemText(kValueField);
                m_caseSensitive = dialog_run::CheckState(d, kCaseBox) != 0;
                m_backward = dialog_run::CheckState(d, kBackwardBox) != 0;
            }))
        return;
    SearchAgain(m_backward);
}

// From the character after the cursor, or (backwards) before it.
void VEditor::SearchAgain(bool backward)
{
    EditPos cursor = m_model.Cursor();
    // Signed, so a backward search from position 0 starts at -1 instead of wrapping; starting one
    // character off the cursor keeps the match under it from being found again.
    auto pos = static_cast<long long>(cursor.pos);
    if (!Search(backward, { cursor.line, backward ? pos - 1 : pos + 1 }))
        NotFound();
}

bool VEditor::Search(bool backward, EditModel::From from)
{
    // Redraws only on a match; the caller reports a miss.
    if (!m_model.Find(m_search, m_caseSensitive, backward, from))
        return false;
    Redraw();
    return true;
}

void VEditor::NotFound()
{
    Message(this, kNotFoundRect, kStrTextNotFound, VMsgBox::kOk, VMsgBox::kOk);
}

void VEditor::ReplaceDialog()
{
    if (!dialog_run::Run(
            kDlgReplace, this,
            [&](VDlg& d) {
                dialog_run::Propose(d, kPathField, m_search);
                dialog_run::Propose(d, kReplaceField, m_replace);
                dialog_run::SetCheckState(d, kCaseBox, m_caseSensitive);
                dialog_run::SetCheckState(d, kBackwardBox, m_backward);
            },
            [&](VDlg& d) {
                m_search = d.GetItemText(kPathField);
                m_replace = d.GetItemText(kReplaceField);
                m_caseSensitive = dialog_run::CheckState(d, kCaseBox) != 0;
                m_backward = dialog_run::CheckState(d, kBackwardBox) != 0;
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
    // Opens the undo step that every replacement below belongs to.
    m_model.BeginAction();
    bool all = false;
    for (;;) {
        EditPos start = m_model.Cursor();
        // Backwards, the search goes on from just before the current match.
        EditModel::From from { start.line, static_cast<long long>(start.pos) - 1 };
        // After All, no more questions: each further match counts as Yes.
        int answer = all ? kYes
                         : Message(this, kReplaceQuestionRect, kStrEditorReplaceQuestion,
                             VMsgBox::kSkip | VMsgBox::kAll | VMsgBox::kYes | VMsgBox::kCancel,
                             VMsgBox::kYes, 0);
        // Cancel, or a negative answer, ends the replacing at once, before the follow-up and
        // redraw below.
        if (answer == kCancel || answer < 0)
            return;
        all = all || answer == kAll;
        if (answer == kSkip) {
            // Skip moves one character from the match's start in the search direction, so that
            // match is not found again.
            from.pos = static_cast<long long>(start.pos) + (m_backward ? -1 : 1);
        } else {
            m_model.InsertText(m_replace);
            // Forwards, the search goes on from the cursor after the inserted text.
            if (!m_backward)
                from = { m_model.Cursor().line, static_cast<long long>(m_model.Cursor().pos) };
        }
        if (!Search(m_backward, from))
            break;
    }
    EditPos last = m_model.Cursor();
    // The cursor the last search left, with its column, is handed to FollowUp, keeping the block.
    m_model.FollowUp(last, m_model.CursorColumn(), false, EditModel::BlockRule::Keep);
    Redraw();
    // A run that ran out of matches says so, unless All was chosen.
    if (!all)
        NotFound();
}
