// VEditor: keys. A typed character goes into the text; other keys are
// looked up in small tables by kind: commands, block and clipboard keys,
// edits and cursor moves.
#include "editor/VEditor.h"
#include "res/Commands.h"
#include "ui/ControlKit.h"
#include "ui/OverwriteMode.h"
#include "vantor/Util.h"

namespace {

constexpr uint32_t kAlt = KeyEvent::kAlt;
constexpr uint32_t kCtrl = KeyEvent::kCtrl;
constexpr uint32_t kShift = KeyEvent::kShift;

// The keypad's keys with Num Lock off.
constexpr uint8_t kPadEnd = Key::Pad0 + 1;
constexpr uint8_t kPadDown = Key::Pad0 + 2;
constexpr uint8_t kPadPgDn = Key::Pad0 + 3;
constexpr uint8_t kPadLeft = Key::Pad0 + 4;
constexpr uint8_t kPadRight = Key::Pad0 + 6;
constexpr uint8_t kPadHome = Key::Pad0 + 7;
constexpr uint8_t kPadUp = Key::Pad0 + 8;
constexpr uint8_t kPadPgUp = Key::Pad0 + 9;
constexpr uint8_t kPadDelete = 0x9D;

// How often a paste in progress is drawn.
constexpr std::chrono::milliseconds kPastePaintGap { 40 };

// Counts from Key::LetterA, so the lowercase letters must map to consecutive codes: Letter('c') is
// LetterA + 2 and Letter('z') is LetterA + 25.
constexpr uint8_t Letter(char c) { return static_cast<uint8_t>(Key::LetterA + (c - 'a')); }

// True if any bit of `mods` is set, so Held(key, kAlt | kCtrl) holds when either Alt or Ctrl is
// down.
bool Held(KeyEvent key, uint32_t mods) { return (key.value & mods) != 0; }

// Every code from Key::Shift through Key::RightAlt counts as a modifier.
bool IsModifier(uint8_t code) { return code >= Key::Shift && code <= Key::RightAlt; }

// The code of a key, the keypad's keys as the keys they stand for.
uint8_t Plain(uint8_t code)
{
    // Folding the keypad onto the plain keys lets each handler's switch name one case per key.
    // Key::Pad0 + 5 and every other code come back unchanged.
    switch (code) {
    case kPadEnd: return Key::End;
    case kPadDown: return Key::Down;
    case kPadPgDn: return Key::PgDn;
    case kPadLeft: return Key::Left;
    case kPadRight: return Key::Right;
    case kPadHome: return Key::Home;
    case kPadUp: return Key::Up;
    case kPadPgUp: return Key::PgUp;
    case kPadDelete: return Key::Delete;
    case Key::Pad0: return Key::Insert;
    default: return code;
    }
}

} // namespace

// Every key returns 0. A key that is not a typed character goes through the handlers in a fixed
// order. The first handler that claims it ends the search, and a key that none claims is dropped.
int VEditor::OnKey(KeyEvent key)
{
    // Modifiers alone (a terminal with the kitty protocol reports them)
    // change nothing, not even a run of typing.
    if (!key.IsDown() || IsModifier(key.Code()))
        return 0;
    // Both run flags are cleared before dispatch, so any key that is not a character ends a run of
    // typing or pasting. The next character then opens a new undo action in TypeCharacter.
    bool typing = m_typing;
    bool pasting = m_pasting;
    m_typing = m_pasting = false;
    // A tab always counts as typed. Other typed characters count only without Alt or Ctrl, unless
    // they come from a paste. So Ctrl+C reaches BlockKey, but a pasted character is inserted
    // whatever bits it carries.
    bool typed = key.CharByte() == '\t'
        || (key.IsTyped() && (!Held(key, kAlt | kCtrl) || Held(key, KeyEvent::kPasted)));
    if (typed) {
        // A run carries on only with the same kind of key. Typing after typing, or pasted after
        // pasted, keeps the flag. Switching kinds leaves both flags false, so TypeCharacter starts
        // a new undo action.
        m_typing = typing && !Held(key, KeyEvent::kPasted);
        m_pasting = pasting && Held(key, KeyEvent::kPasted);
        TypeCharacter(key);
        return 0;
    }
    // A pending pasted CR is forgotten, so an LF arriving after any other key breaks the line
    // again.
    m_pastedCr = false;
    // The order matters. Shift+Delete and Ctrl/Shift+Insert are claimed by BlockKey before EditKey
    // sees Delete or Insert.
    CommandKey(key) || BlockKey(key) || EditKey(key) || MoveKey(key);
    return 0;
}

// A character typed, or one of a pasted text, where a line break breaks
// the line (CR LF counting once).
void VEditor::TypeCharacter(KeyEvent key)
{
    bool pasted = Held(key, KeyEvent::kPasted);
    bool lineBreak = pasted && (key.ch == U'\r' || key.ch == U'\n');
    bool secondHalf = key.ch == U'\n' && m_pastedCr && m_pasting;
    m_pastedCr = pasted && key.ch == U'\r';
    // An undo action begins only when no run is active, so a whole run of typing or a whole paste
    // undoes in one step.
    if (!m_typing && !m_pasting)
        m_model.BeginAction();
    // The position and column from before the edit are what FollowUp is given.
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    if (secondHalf) {
        // The LF of a pasted CR LF: already a line break.
    } else if (lineBreak) {
        m_model.Enter();
    } else {
        m_model.Type(key.ch, OverwriteMode());
    }
    m_typing = !pasted;
    m_pasting = pasted;
    // A character whose CharByte is below 32, such as a tab, unmarks the block. Printable
    // characters keep it.
    m_model.FollowUp(before, column, false,
        key.CharByte() < 32 ? EditModel::BlockRule::Unmark : EditModel::BlockRule::Keep);
    m_dirty = true;
    // Pasted characters redraw only when more than 40 ms have passed since Paint last ran. In
    // between, m_dirty records that a redraw is owed. Typed characters always redraw.
    if (!pasted || std::chrono::steady_clock::now() - m_lastPaint > kPastePaintGap)
        Redraw();
}

// Function keys are offsets from F1, so F1 + 6 is F7. Shift+F7 searches on and Alt+F7 searches
// back; Shift wins when both are held. F6 with any modifier is claimed but does nothing. F10 exits
// whatever modifiers are held.
bool VEditor::CommandKey(KeyEvent key)
{
    bool alt = Held(key, kAlt);
    bool ctrl = Held(key, kCtrl);
    bool shift = Held(key, kShift);
    switch (Plain(key.Code())) {
    // The first Esc only drops a marked block. Only an Esc with no block asks to exit.
    case Key::Esc:
        if (m_model.HasBlock()) {
            m_model.Unmark();
            Redraw();
            return true;
        }
        OnCommand(kCmdExit);
        return true;
    case Key::F1 + 9: OnCommand(kCmdExit); return true;
    case Key::F1 + 1: OnCommand(kCmdEditorSave); return true;
    case Key::F1 + 2: OnCommand(kCmdEditorSaveAs); return true;
    case Key::F1 + 4: GoToLine(); return true;
    case Key::F1 + 5:
        if (!alt && !ctrl && !shift)
            OnCommand(kCmdEditorReplace);
        return true;
    case Key::F1 + 6:
        OnCommand(shift ? kCmdEditorSearchNext : alt ? kCmdEditorSearchBack : kCmdEditorSearch);
        return true;
    case Key::F1 + 7: OnCommand(kCmdEditorCodePage); return true;
    default: break;
    }
    if (alt && key.Code() == Letter('l')) {
        GoToLine();
        return true;
    }
    if (alt && key.Code() == Letter('c')) {
        OnCommand(kCmdEditorCodePage);
        return true;
    }
    return false;
}

// The clipboard and undo.
bool VEditor::BlockKey(KeyEvent key)
{
    bool ctrl = Held(key, kCtrl);
    bool shift = Held(key, kShift);
    uint8_t code = Plain(key.Code());
    // Ctrl+C copies and unmarks, while Ctrl+Insert copies and keeps the block. Plain() lets the
    // keypad's Insert and Delete take part here too.
    if (ctrl && code == Letter('c')) {
        Copy();
        m_model.Unmark();
        Redraw();
    } else if (ctrl && code == Key::Insert) {
        Copy();
    } else if ((ctrl && code == Letter('v')) || (shift && code == Key::Insert)) {
        Paste();
    } else if ((ctrl && code == Letter('x')) || (shift && code == Key::Delete)) {
        // With no block, the cut key is still claimed, so it cannot fall through to EditKey's
        // Delete.
        if (!m_model.HasBlock())
            return true;
        // The copy runs before DeleteBlock, while the block's text still exists.
        Copy();
        EditPos before = m_model.Cursor();
        int column = m_model.CursorColumn();
        m_model.BeginAction();
        m_model.DeleteBlock();
        AfterEdit(before, column);
    } else if (ctrl && code == Letter('z')) {
        Undo();
    } else {
        return false;
    }
    return true;
}

bool VEditor::EditKey(KeyEvent key)
{
    uint8_t code = Plain(key.Code());
    bool ctrl = Held(key, kCtrl);
    // Captured before the switch, because every branch hands them to FollowUp after the model has
    // changed.
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    switch (code) {
    case Key::Insert:
        // Modified Insert is declined here, since BlockKey has already handled Ctrl+Insert and
        // Shift+Insert.
        if (ctrl || Held(key, kShift))
            return false;
        ToggleOverwriteMode();
        m_model.FollowUp(before, column, false, EditModel::BlockRule::Unmark);
        Redraw();
        return true;
    case Key::Delete:
        m_model.BeginAction();
        // When nothing is deleted, only a redraw follows, so the cursor and block are left as they
        // were.
        if (m_model.Delete())
            AfterEdit(before, column);
        else
            Redraw();
        return true;
    case Key::Backspace:
        m_model.BeginAction();
        m_model.Backspace();
        break;
    case Key::Enter:
        m_model.BeginAction();
        m_model.Enter();
        break;
    default:
        // Without Ctrl, Y arrives as a typed character, and Alt+Y is declined here.
        if (!(ctrl && code == Letter('y')))
            return false;
        m_model.BeginAction();
        m_model.DeleteLine();
        break;
    }
    AfterEdit(before, column);
    return true;
}

// An edit unmarks the block and brings the cursor into view, whatever
// modifier was held with its key.
void VEditor::AfterEdit(EditPos before, int beforeColumn)
{
    m_model.FollowUp(before, beforeColumn, false, EditModel::BlockRule::Unmark);
    Redraw();
}

bool VEditor::MoveKey(KeyEvent key)
{
    // Up, Down and plain PgUp/PgDn pass true for FollowUp's vertical argument. Ctrl+PgUp and
    // Ctrl+PgDn jump to the text's start or end and pass false. Up and Down ignore Ctrl.
    switch (Plain(key.Code())) {
    case Key::Left: MoveCursor(key, false, [](EditModel& m, bool ctrl) { m.Left(ctrl); }); break;
    case Key::Right: MoveCursor(key, false, [](EditModel& m, bool ctrl) { m.Right(ctrl); }); break;
    case Key::Up: MoveCursor(key, true, [](EditModel& m, bool) { m.Up(); }); break;
    case Key::Down: MoveCursor(key, true, [](EditModel& m, bool) { m.Down(); }); break;
    case Key::PgUp:
        MoveCursor(key, !Held(key, kCtrl),
            [](EditModel& m, bool ctrl) { ctrl ? m.TextStart() : m.PageUp(); });
        break;
    case Key::PgDn:
        MoveCursor(key, !Held(key, kCtrl),
            [](EditModel& m, bool ctrl) { ctrl ? m.TextEnd() : m.PageDown(); });
        break;
    case Key::Home:
        MoveCursor(key, false, [](EditModel& m, bool ctrl) { ctrl ? m.WindowTop() : m.Home(); });
        break;
    case Key::End:
        MoveCursor(key, false, [](EditModel& m, bool ctrl) { ctrl ? m.WindowBottom() : m.End(); });
        break;
    default: return false;
    }
    return true;
}

// A move with Shift marks the block from where the cursor stood; with Alt
// the block stays; otherwise it goes.
void VEditor::MoveCursor(KeyEvent key, bool vertical, void (*move)(EditModel&, bool ctrl))
{
    // Read before the move, so that with Shift the block extends from where the cursor stood.
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    move(m_model, Held(key, kCtrl));
    // Shift is checked first, so Shift+Alt extends the block.
    EditModel::BlockRule rule = Held(key, kShift) ? EditModel::BlockRule::Extend
        : Held(key, kAlt)                         ? EditModel::BlockRule::Keep
                                                  : EditModel::BlockRule::Unmark;
    m_model.FollowUp(before, column, vertical, rule);
    Redraw();
}

void VEditor::Copy()
{
    // With no block, the clipboard is left untouched.
    if (!m_model.HasBlock())
        return;
    std::string text = m_model.BlockText();
    ClipBrdPut(text.c_str(), static_cast<int>(text.size()));
}

void VEditor::Paste()
{
    std::string text = ControlKit::ClipboardText();
    // An empty clipboard opens no undo action.
    if (text.empty())
        return;
    EditPos before = m_model.Cursor();
    int column = m_model.CursorColumn();
    // The whole insert is one action, so one Ctrl+Z removes one paste.
    m_model.BeginAction();
    m_model.InsertText(text);
    AfterEdit(before, column);
}

void VEditor::Undo()
{
    // When there is nothing to undo, no redraw happens.
    if (!m_model.Undo())
        return;
    // The position after the undo is given as both before and after.
    m_model.FollowUp(m_model.Cursor(), m_model.CursorColumn(), false, EditModel::BlockRule::Unmark);
    Redraw();
}
