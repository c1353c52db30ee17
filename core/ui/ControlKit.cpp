// The helpers the controls share.
#include "ui/ControlKit.h"

#include "platform/Text.h"
#include "vantor/Util.h"
#include "vantor/VWnd.h"

#include <algorithm>
#include <cstring>
#include <utf8proc.h>

namespace ControlKit {

namespace {

constexpr char kTilde = '~';

// Invalid bytes are never marks, and neither are zero-width control characters, so a stray byte or
// a control always starts a character of its own.
bool IsMark(const Text::Char& c) { return c.valid && Text::Width(c.ch) == 0 && !IsControl(c.ch); }

} // namespace

// Decodes the scalar at `at`, then swallows each mark that follows. For "e\xCC\x81x" from 0, 'e'
// ends at 1 and the 2-byte mark U+0301 moves the end to 3, where 'x' stops the loop. Each substr
// throws if its offset passes the text's end.
size_t CharEnd(std::string_view text, size_t at)
{
    size_t end = at + Text::Decode(text.substr(at)).size;
    while (end < text.size() && IsMark(Text::Decode(text.substr(end))))
        end += Text::Decode(text.substr(end)).size;
    return end;
}

// Only the first scalar's width counts; marks after it add no columns.
int CharWidth(std::string_view ch)
{
    Text::Char first = Text::Decode(ch);
    if (first.size == 0 || Text::Width(first.ch) == 0)
        return 0;
    return Text::Width(first.ch);
}

// The final text.size() entry is a sentinel, so Start(Count()) is the text's end and Char(i) can
// use Start(i + 1) - Start(i). An empty text has one entry and a Count() of 0.
CharIndex::CharIndex(std::string_view text)
    : m_text(text)
{
    for (size_t at = 0; at < text.size(); at = CharEnd(text, at))
        m_starts.push_back(at);
    m_starts.push_back(text.size());
}

std::string_view CharIndex::Char(int index) const
{
    return m_text.substr(Start(index), Start(index + 1) - Start(index));
}

// An offset inside a character maps to the next one. With starts {0, 3, 4, 5, 6}, offset 2 gives
// index 1. Offset 99 gives end, at 5, which is clamped to Count(), 4.
int CharIndex::IndexAt(size_t offset) const
{
    auto found = std::lower_bound(m_starts.begin(), m_starts.end(), offset);
    return std::min(static_cast<int>(found - m_starts.begin()), Count());
}

bool CharIndex::IsWord(int index) const
{
    Text::Char first = Text::Decode(Char(index));
    return IsWordChar(first.ch, first.valid);
}

// ASCII takes the fast path. Above it, the utf8proc general category must be a letter (Lu, Ll, Lt,
// Lm, Lo) or a number (Nd, Nl, No), so punctuation, symbols and spaces end a word.
bool IsWordChar(char32_t ch, bool valid)
{
    if (!valid)
        return true;
    if (ch < 0x80)
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(ch))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO: return true;
    default: return false;
    }
}

// A first call with no buffer asks for the size, and a size of 0 or 1 is taken as no text.
std::string ClipboardText()
{
    std::string text;
    for (;;) {
        int size = ClipBrdGet(nullptr, 0);
        if (size <= 1)
            return {};
        text.assign(static_cast<size_t>(size), '\0');
        // Another thread may have put a longer text meanwhile: read again.
        if (ClipBrdGet(text.data(), size) <= size)
            break;
    }
    // Cuts at the first NUL, so the returned string holds neither the terminator nor anything
    // after it.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Covers C0 (below 0x20), DEL (0x7F) and C1 (0x80 to 0x9F).
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

// A tilde is skipped and the character after it is counted whatever it is, so "~~" counts one
// tilde, giving 1.
int CaptionWidth(std::string_view caption)
{
    int width = 0;
    for (size_t at = 0; at < caption.size();) {
        if (caption[at] == kTilde)
            ++at;
        size_t end = CharEnd(caption, at);
        width += CharWidth(caption.substr(at, end - at));
        at = end;
    }
    return width;
}

// In "~~x" the tilde at 0 marks the tilde at 1, and the search resumes at 2, so 'x' is never
// marked. In "end~", decoding after the last tilde gives size 0, so nothing matches.
bool HasHotKey(std::string_view caption, char32_t typed)
{
    char32_t wanted = Text::Upper(typed);
    size_t at = caption.find(kTilde);
    while (at != std::string_view::npos) {
        Text::Char marked = Text::Decode(caption.substr(at + 1));
        if (marked.size > 0 && Text::Upper(marked.ch) == wanted)
            return true;
        // The marked character may be a tilde itself: it marks nothing.
        at = caption.find(kTilde, at + 1 + marked.size);
    }
    return false;
}

// With position 9, width 2 and 10 columns, the column is 9 and 9 + 2 > 10, so the character starts
// at 10. With no columns the position stays as it is.
int FlowStart(int position, int width, int columns)
{
    if (columns <= 0)
        return position;
    int column = position % columns;
    return column + width > columns ? position - column + columns : position;
}

// Negative sizes clamp to 0, so Cells() is 0 and the flow is Full() from the start.
CellFlow::CellFlow(VWnd& window, int left, int top, int columns, int rows)
    : m_window(window)
    , m_left(left)
    , m_top(top)
    , m_columns(columns > 0 ? columns : 0)
    , m_rows(rows > 0 ? rows : 0)
{ }

// Divides by m_columns; Put and AttrAt reach here only for positions below Cells(), which is 0
// when there are no columns.
Cell* CellFlow::CellOf(int position)
{
    return m_window.CellAt(m_left + position % m_columns, m_top + position / m_columns);
}

// Positions past the run, or where the window gives no cell, read as 0x07.
uint8_t CellFlow::AttrAt(int position)
{
    Cell* cell = position < Cells() ? CellOf(position) : nullptr;
    return cell ? cell->attr : 0x07;
}

// A character that can never fit moves the position to Cells(), so the flow becomes Full() and
// every later Put fails too. The position still advances when the window has no cell there.
bool CellFlow::Put(std::string_view ch, int width, uint8_t attr)
{
    int start = FlowStart(m_position, width, m_columns);
    if (width > m_columns || start + width > Cells()) {
        m_position = Cells();
        return false;
    }
    if (Cell* cell = CellOf(start))
        Text::LayCells(ch, attr, cell, width);
    m_position = start + width;
    return true;
}

// Encodes to at most 4 UTF-8 bytes and always takes one column.
bool CellFlow::PutGlyph(char32_t glyph, uint8_t attr)
{
    char utf8[4];
    int size = Text::Encode(glyph, utf8);
    return Put(std::string_view(utf8, static_cast<size_t>(size)), 1, attr);
}

// `hot` keeps a tilde that was just marked from marking again, so "~~x" shows the tilde in hotAttr
// and 'x' plain. A zero-width character is not laid but still clears the mark.
void LayCaption(std::string_view caption, uint8_t attr, uint8_t hotAttr, CellFlow& flow)
{
    bool hot = false;
    for (size_t at = 0; at < caption.size() && !flow.Full();) {
        if (caption[at] == kTilde && !hot) {
            hot = true;
            ++at;
            continue;
        }
        size_t end = CharEnd(caption, at);
        std::string_view ch = caption.substr(at, end - at);
        if (int width = CharWidth(ch); width > 0)
            flow.Put(ch, width, hot ? hotAttr : attr);
        hot = false;
        at = end;
    }
}

// Without an owner the key is dropped and 0 is returned.
int PassToOwner(VWnd& control, KeyEvent key)
{
    VWnd* owner = control.GetOwner();
    return owner != nullptr ? owner->OnKey(key) : 0;
}

bool IsSpacePress(KeyEvent key) { return key.IsTyped() && key.ch == U' ' && !IsPasted(key); }

// The qualified call runs VWnd's own SetFocus, not an override, which lets an override call this
// helper without recursing; 0 is returned in every case.
int SetFocusRedrawing(VWnd& control, int activate)
{
    control.VWnd::SetFocus(activate);
    if (!activate)
        control.Redraw();
    return 0;
}

} // namespace ControlKit
