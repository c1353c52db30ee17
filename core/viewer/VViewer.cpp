/*
 * Runs the viewer window: OnKey refreshes the file window, ActionOf turns a key into an Action,
 * and Perform applies it to the ViewState (top offset, column offset, mode, found-text mark) and
 * redraws. Paint draws the text and status line from the FileWindow for that state. Text-mode
 * moves go through a TextModel from Model, whose codec is rebuilt only when the state's code page
 * changed; Hex moves step by whole rows of ViewMoves::kHexRow bytes. The key bar labels sit in a
 * static so the pointers the bar keeps stay valid.
 */
#include "viewer/VViewer.h"

#include "res/ResText.h"
#include "ui/VKeyBar.h"
#include "vantor/VDesktop.h"
#include "viewer/ViewMoves.h"
#include "viewer/ViewPainter.h"

#include <algorithm>

namespace {

// Columns moved by Left and Right; Ctrl picks the larger step.
constexpr int kSideStep = 8;
constexpr int kCtrlSideStep = 32;

// The key bar keeps only pointers to its labels: ours stay for the
// program's life, so the bar never shows freed text, whoever has the focus.
struct Labels {
    std::string plain;
    std::string shift;
    std::string alt;
};

// A function-local static, built on first use and kept until the program ends; SetFocus refills it
// on each activation.
Labels& KeyLabels()
{
    static Labels labels;
    return labels;
}

// Maps F1 to F12 onto 1 to 12 and any other code onto 0, relying on the function key codes
// following each other: F7 is Key::F1 + 6, giving 7.
int FunctionKey(uint8_t code)
{
    return code >= Key::F1 && code <= Key::F1 + 11 ? code - Key::F1 + 1 : 0;
}

} // namespace

// Perform clears the mark for every action from PageUp to Down, which takes in Home and End, so
// new moves must keep to that range and other actions stay outside it.
enum class VViewer::Action {
    None,
    Close,
    CodePage,
    GoTo,
    PageUp,
    PageDown,
    Home,
    End,
    Up,
    Down,
    Left,
    Right,
    ByteForward,
    ByteBack,
    Wrap,
    Hex,
    SearchDialog,
    SearchBackward,
    SearchForward,
};

VViewer::VViewer(int handle)
    : m_file(handle)
    , m_codec(TextCodec::kUtf8)
{ }

VRec VViewer::DesktopArea()
{
    VRec desktop;
    VDesktop::GetPos(&desktop);
    VKeyBar& bar = VKeyBar::Global();
    bool barShown = bar.IsInTree() && (bar.GetFlags() & kVisible);
    // One row goes to the key bar only while it is in the tree and visible, and the height never
    // drops below 1: a 25-row desktop with the bar shown gives 24 rows.
    return VRec(0, 0, desktop.w, std::max(desktop.h - (barShown ? 1 : 0), 1));
}

TextModel VViewer::Model()
{
    // Rebuilding the codec only on a change keeps it across the many Model calls of one move.
    if (m_codec.CodePage() != m_state.codePage)
        m_codec = TextCodec(m_state.codePage);
    return TextModel(m_file, m_codec, m_state.top);
}

int VViewer::Paint()
{
    m_file.Refresh();
    // Rounds top down to a multiple of kHexRow so the first row starts on a row boundary.
    if (m_state.mode == ViewState::Hex)
        m_state.top -= m_state.top % ViewMoves::kHexRow;
    ViewPainter painter(CellAt(0, 0), Width(), Height(), ViewColours::FromPalette());
    // With no cell buffer nothing is drawn and Paint still returns 0.
    if (CellAt(0, 0) == nullptr)
        return 0;
    painter.PaintText(m_file, m_state);
    painter.PaintStatus(GetText(), m_state, m_file.Size());
    return 0;
}

int VViewer::Destroy()
{
    // Close and VViewFile's call after DoModal may both reach Destroy; once the window has left
    // the tree the later call just returns 0.
    if (!IsInTree())
        return 0;
    return VWnd::Destroy() != 0 ? -1 : 0;
}

int VViewer::SetFocus(int activate)
{
    if (!activate) {
        // Losing the focus hides the window.
        Show(0);
        return VWnd::SetFocus(0);
    }
    VDesktop::SetTitle(GetText());
    Labels& labels = KeyLabels();
    // The strings are reloaded on every activation and the bar gets pointers into the static
    // copies, which outlive this call.
    labels = { ResText(kStrViewerKeyBarPlain), ResText(kStrViewerKeyBarShift),
        ResText(kStrViewerKeyBarAlt) };
    KeyBarSetLabels(labels.plain.c_str(), labels.shift.c_str(), labels.alt.c_str(), nullptr,
        nullptr, nullptr, nullptr);
    return VWnd::SetFocus(1);
}

int VViewer::OnIdle()
{
    // Only a viewer told to fill the desktop follows it, and Move runs only when the width or
    // height differs.
    if (m_fillDesktop && IsInTree()) {
        VRec area = DesktopArea();
        VRec rect;
        GetRect(&rect);
        if (area.w != rect.w || area.h != rect.h)
            Move(area);
    }
    return VWnd::OnIdle();
}

VViewer::Action VViewer::ActionOf(KeyEvent key, int mode)
{
    struct Binding {
        uint8_t code;
        uint8_t keypad; // the keypad key that does the same
        Action action;
    };
    // clang-format off
    static constexpr Binding kMoves[] = {
        { Key::PgUp,  Key::Pad0 + 9, Action::PageUp },
        { Key::PgDn,  Key::Pad0 + 3, Action::PageDown },
        { Key::Home,  Key::Pad0 + 7, Action::Home },
        { Key::End,   Key::Pad0 + 1, Action::End },
        { Key::Up,    Key::Pad0 + 8, Action::Up },
        { Key::Down,  Key::Pad0 + 2, Action::Down },
        { Key::Left,  Key::Pad0 + 4, Action::Left },
        { Key::Right, Key::Pad0 + 6, Action::Right },
    };
    // clang-format on
    uint8_t code = key.Code();
    bool alt = key.Mods() & KeyEvent::kAlt;
    bool shift = key.Mods() & KeyEvent::kShift;
    // Function keys are checked first; for F7, Shift wins over Alt, so Shift+Alt+F7 searches
    // forward.
    switch (FunctionKey(code)) {
    case 2: return Action::Wrap;
    case 3:
    case 10: return Action::Close;
    case 4: return Action::Hex;
    case 5: return Action::GoTo;
    case 7:
        if (shift)
            return Action::SearchForward;
        return alt ? Action::SearchBackward : Action::SearchDialog;
    case 8: return Action::CodePage;
    default: break;
    }
    if (code == Key::Esc)
        return Action::Close;
    if (code == Key::PadPlus)
        return Action::ByteForward;
    if (code == Key::PadMinus)
        return Action::ByteBack;
    if (alt && code == Key::LetterA + ('c' - 'a'))
        return Action::CodePage;
    if (alt && code == Key::LetterA + ('l' - 'a'))
        return Action::GoTo;
    // A key that carries a character byte makes no move; only bare keys reach the move bindings
    // below.
    if (key.CharByte() != 0)
        return Action::None;
    for (const Binding& binding : kMoves) {
        if (code != binding.code && code != binding.keypad)
            continue;
        bool sideways = binding.action == Action::Left || binding.action == Action::Right;
        // Left and Right scroll sideways in NoWrap only; in Wrap or Hex they do nothing.
        return sideways && mode != ViewState::NoWrap ? Action::None : binding.action;
    }
    return Action::None;
}

int VViewer::OnKey(KeyEvent key)
{
    if (!key.IsDown())
        return 0;
    m_file.Refresh();
    Perform(ActionOf(key, m_state.mode), key);
    return 0;
}

void VViewer::Perform(Action action, KeyEvent key)
{
    // A page is the text rows less one, at least 1: 24 text rows move 23 lines, so one line stays
    // in view.
    int page = std::max(TextRows() - 1, 1);
    int side = (key.Mods() & KeyEvent::kCtrl) ? kCtrlSideStep : kSideStep;
    switch (action) {
    case Action::None: return;
    // Close returns straight away, so a destroyed window is never redrawn.
    case Action::Close: Destroy(); return;
    case Action::CodePage: CodePageDialog(); break;
    case Action::GoTo: GoToDialog(); break;
    case Action::SearchDialog: SearchDialog(); break;
    case Action::SearchBackward: SearchAgain(true); break;
    case Action::SearchForward: SearchAgain(false); break;
    case Action::PageUp: LinesUp(page); break;
    case Action::PageDown: LinesDown(page); break;
    case Action::Up: LinesUp(1); break;
    case Action::Down: LinesDown(1); break;
    case Action::Home: m_state.top = 0, m_state.columnOffset = 0; break;
    case Action::End: GoToEnd(); break;
    case Action::Left: m_state.columnOffset = std::max(m_state.columnOffset - side, 0); break;
    case Action::Right: m_state.columnOffset += side; break;
    case Action::ByteForward: ++m_state.top; break;
    // Stepping back a byte stops at offset 0.
    case Action::ByteBack: m_state.top = std::max<int64_t>(m_state.top - 1, 0); break;
    case Action::Wrap:
        // Wrap has no effect in Hex, and leaving Hex always lands in NoWrap whatever mode came
        // before.
        if (m_state.mode != ViewState::Hex)
            m_state.mode = m_state.mode == ViewState::Wrap ? ViewState::NoWrap : ViewState::Wrap;
        break;
    case Action::Hex:
        m_state.mode = m_state.mode == ViewState::Hex ? ViewState::NoWrap : ViewState::Hex;
        break;
    }
    // The moves of the cursor keys drop the mark of the found text.
    if (action >= Action::PageUp && action <= Action::Down)
        m_state.ClearMark();
    // Redraws only while the window is in the tree.
    if (IsInTree())
        Redraw();
}

void VViewer::LinesDown(int n)
{
    // Hex moves only need the file size as a bound; text moves walk lines through the model, with
    // width 0 when not wrapping.
    if (m_state.mode == ViewState::Hex)
        m_state.top = ViewMoves::HexDown(m_state.top, n, m_file.Size());
    else
        m_state.top = ViewMoves::Down(Model(), m_state.top, n, WrapWidth());
}

void VViewer::LinesUp(int n)
{
    // At the top there is nothing above, and no Model is built.
    if (m_state.top <= 0)
        return;
    if (m_state.mode == ViewState::Hex)
        m_state.top = ViewMoves::HexUp(m_state.top, n);
    else
        m_state.top = ViewMoves::Up(Model(), m_state.top, n, WrapWidth());
}

void VViewer::GoToEnd()
{
    m_state.columnOffset = 0;
    // Starts from the file's size, in Hex rounded down to a row start, then moves up a page less
    // one so the last lines fill the screen.
    m_state.top = m_file.Size();
    if (m_state.mode == ViewState::Hex)
        m_state.top = m_state.top / ViewMoves::kHexRow * ViewMoves::kHexRow;
    LinesUp(std::max(TextRows() - 1, 1));
}
