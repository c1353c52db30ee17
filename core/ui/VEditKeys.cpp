// VEdit: keys, typing and the clipboard.
#include "platform/Text.h"
#include "ui/ControlKit.h"
#include "ui/Framework.h"
#include "ui/OverwriteMode.h"
#include "ui/VEdit.h"
#include "vantor/Util.h"

#include <algorithm>
#include <cstring>

using ControlKit::CharIndex;

namespace {

// The keypad's keys with Num Lock off.
constexpr uint8_t kPadEnd = 0x91;
constexpr uint8_t kPadLeft = 0x94;
constexpr uint8_t kPadRight = 0x96;
constexpr uint8_t kPadHome = 0x97;
constexpr uint8_t kPadDelete = 0x9D;

// Controls become blanks, so a pasted line break never ends up inside a
// one-line field. Bytes that are not valid UTF-8 are kept as they are.
std::string BlankControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        Text::Char c = Text::Decode(text.substr(at));
        if (c.valid && ControlKit::IsControl(c.ch))
            out += ' ';
        else
            out.append(text.substr(at, c.size));
        at += c.size;
    }
    return out;
}

} // namespace

int VEdit::OnKey(KeyEvent key)
{
    bool typed = key.IsTyped();
    Action action = typed ? Action::None : ActionOf(key.Code());
    if ((GetFlags() & kReadOnly) || (key.value & KeyEvent::kAlt)
        || (!typed && action == Action::None))
        return ControlKit::PassToOwner(*this, key);
    if (typed && (key.value & KeyEvent::kCtrl))
        return 0;
    FrameworkLock guard(Fw().lock);
    std::string text = GetText();
    Normalise(CharIndex(text));
    if (typed)
        Type(key.ch, text);
    else
        HandleAction(action, key, text);
    Commit(text);
    return 0;
}

VEdit::Action VEdit::ActionOf(uint8_t code)
{
    switch (code) {
    case Key::Backspace: return Action::Backspace;
    case Key::Home:
    case kPadHome: return Action::Home;
    case Key::End:
    case kPadEnd: return Action::End;
    case Key::Insert:
    case Key::Pad0: return Action::Insert;
    case Key::Delete:
    case kPadDelete: return Action::Delete;
    case Key::Left:
    case kPadLeft: return Action::Left;
    case Key::Right:
    case kPadRight: return Action::Right;
    default: return Action::None;
    }
}

// Deleting, copying and pasting end the key; cursor moves (and a Backspace
// that had nothing to delete) then mark or unmark as Shift says.
void VEdit::HandleAction(Action action, KeyEvent key, std::string& text)
{
    bool shift = key.value & KeyEvent::kShift;
    bool ctrl = key.value & KeyEvent::kCtrl;
    int count = CharIndex(text).Count();
    int before = m_cursor;
    switch (action) {
    case Action::Backspace:
        if (RemoveSelection(text))
            return;
        if (m_cursor > 0) {
            Replace(text, m_cursor - 1, m_cursor, {});
            --m_cursor;
            return;
        }
        break;
    case Action::Home: m_cursor = 0; break;
    case Action::End: m_cursor = count; break;
    case Action::Insert:
        if (ctrl)
            return Copy(text);
        if (shift)
            return Paste(text);
        ToggleOverwriteMode();
        break;
    case Action::Delete:
        if (shift && HasSelection())
            return Cut(text);
        if (RemoveSelection(text))
            return;
        if (m_cursor < count)
            Replace(text, m_cursor, m_cursor + 1, {});
        break;
    case Action::Left:
    case Action::Right: MoveCursor(text, action == Action::Right, ctrl); break;
    case Action::None: return;
    }
    UpdateSelection(before, m_cursor, shift);
}

void VEdit::MoveCursor(const std::string& text, bool forward, bool byWord)
{
    CharIndex chars(text);
    int count = chars.Count();
    if (!byWord) {
        m_cursor = std::clamp(m_cursor + (forward ? 1 : -1), 0, count);
    } else if (forward) {
        while (m_cursor < count && chars.IsWord(m_cursor))
            ++m_cursor;
        while (m_cursor < count && !chars.IsWord(m_cursor))
            ++m_cursor;
    } else {
        while (m_cursor > 0 && !chars.IsWord(m_cursor - 1))
            --m_cursor;
        while (m_cursor > 0 && chars.IsWord(m_cursor - 1))
            --m_cursor;
    }
}

// Shift extends the marked range from the old cursor position to the new
// one: a new range ends one before the later position; a range that began
// at the old position moves its start, any other its end.
void VEdit::UpdateSelection(int before, int after, bool extend)
{
    if (!extend) {
        ClearSelection();
        return;
    }
    if (before == after)
        return;
    if (!HasSelection()) {
        m_selStart = std::min(before, after);
        m_selEnd = std::max(before, after) - 1;
    } else if (m_selStart == before) {
        m_selStart = after;
    } else {
        m_selEnd = after - 1;
    }
    if (m_selStart > m_selEnd)
        ClearSelection();
}

// In overwrite mode the character replaces the one at the cursor; otherwise,
// and always over a marked range, it is inserted. An edit a fixed-length
// field cannot hold changes nothing.
void VEdit::Type(char32_t ch, std::string& text)
{
    char utf8[4];
    int size = Text::Encode(ControlKit::IsControl(ch) ? U' ' : ch, utf8);
    if (size == 0)
        return;
    Marks saved = SaveMarks();
    std::string draft = text;
    bool overwrite = OverwriteMode() && !HasSelection();
    if (!overwrite)
        RemoveSelection(draft);
    int replaced = overwrite && m_cursor < CharIndex(draft).Count() ? 1 : 0;
    size_t end = Replace(draft, m_cursor, m_cursor + replaced, std::string_view(utf8, size));
    if (!Holds(draft)) {
        RestoreMarks(saved);
        return;
    }
    text = std::move(draft);
    // A combining mark joins the character before it.
    m_cursor = CharIndex(text).IndexAt(end);
}

bool VEdit::RemoveSelection(std::string& text)
{
    if (!HasSelection())
        return false;
    Replace(text, m_selStart, m_selEnd + 1, {});
    m_cursor = std::min(m_cursor, m_selStart);
    ClearSelection();
    return true;
}

size_t VEdit::Replace(std::string& text, int from, int to, std::string_view with)
{
    CharIndex chars(text);
    size_t start = chars.Start(std::clamp(from, 0, chars.Count()));
    size_t end = chars.Start(std::clamp(to, 0, chars.Count()));
    text.replace(start, end > start ? end - start : 0, with);
    return start + with.size();
}

void VEdit::Copy(const std::string& text) const
{
    if (!HasSelection() || (GetFlags() & kPassword))
        return;
    CharIndex chars(text);
    size_t start = chars.Start(m_selStart);
    ClipBrdPut(text.data() + start, static_cast<int>(chars.Start(m_selEnd + 1) - start));
}

// The clipboard's text replaces the marked range and the cursor goes after
// it; the pasted text is not marked.
void VEdit::Paste(std::string& text)
{
    std::string clip = BlankControls(ControlKit::ClipboardText());
    if (clip.empty())
        return;
    Marks saved = SaveMarks();
    std::string draft = text;
    RemoveSelection(draft);
    size_t end = Replace(draft, m_cursor, m_cursor, clip);
    if (!Holds(draft)) {
        RestoreMarks(saved);
        return;
    }
    text = std::move(draft);
    m_cursor = CharIndex(text).IndexAt(end);
}

void VEdit::Cut(std::string& text)
{
    Copy(text);
    RemoveSelection(text);
}

void VEdit::RestoreMarks(Marks marks)
{
    m_cursor = marks.cursor;
    m_selStart = marks.selStart;
    m_selEnd = marks.selEnd;
}

void VEdit::Commit(const std::string& text)
{
    if (text != GetText())
        SetText(text.c_str());
    else
        Redraw();
}
