#include "platform/Console.h"

#include "platform/Terminal.h"
#include "platform/UserConsole.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// How long ConDone waits for the answer to the keyboard query, so that it
// does not end up in the shell as typed text.
constexpr int kReplyWaitMs = 100;
constexpr size_t kReadChunk = 4096;
// Reads per ConInput: a huge paste is taken in parts, so that the events
// waiting stay few.
constexpr int kMaxReads = 16;

// Kitty keyboard flags 31: disambiguate, report event types (releases),
// alternate keys (the US-layout key), all keys as escape codes (bare
// modifiers), associated text.
constexpr std::string_view kKittyPush = "\x1b[>31u";
constexpr std::string_view kKittyPop = "\x1b[<u";
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
// modifyOtherKeys 2: every modified key comes as an escape sequence, so
// Ctrl+Enter, Ctrl+Tab and Ctrl+[ arrive as themselves.
constexpr std::string_view kModifyOtherKeysOn = "\x1b[>4;2m";
constexpr std::string_view kModifyOtherKeysOff = "\x1b[>4m";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// Without autowrap the last column of the last row can be written safely.
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";
constexpr std::string_view kTitlePush = "\x1b[22;2t";
constexpr std::string_view kTitlePop = "\x1b[23;2t";
// Grey on black, the colours of a blank cell (attribute 0x07).
constexpr std::string_view kClearBlank = "\x1b[0;37;40m\x1b[H\x1b[2J";
constexpr std::string_view kClear = "\x1b[H\x1b[2J";
constexpr std::string_view kColoursOff = "\x1b[0m";
constexpr std::string_view kShowCursor = "\x1b[?25h";

uint64_t NowMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

} // namespace

// A program that ends through exit() while the console is taken still gets
// its terminal back.
Console::~Console()
{
    std::lock_guard lock(m_mutex);
    if (m_started)
        DoneLocked();
}

int Console::Init(int16_t* width, int16_t* height)
{
    std::lock_guard lock(m_mutex);
    if (m_started || !Terminal::Available())
        return -1;
    if (!m_capsLoaded) {
        m_caps = TerminalCaps::ForTerm(std::getenv("TERM"));
        m_capsLoaded = true;
    }
    Terminal::Size(&m_width, &m_height);
    UserConsole::Taken(m_width, m_height);
    m_decoder = KeyDecoder(m_caps.family, Terminal::EraseByte());
    m_inputFailed = false;
    m_queryPending = m_caps.keyboardModes && m_keyboard == Keyboard::Unknown;
    m_keyboardModeOn = m_caps.keyboardModes && m_keyboard != Keyboard::Unknown;
    KeepSignalBytes();
    if (!Terminal::Take())
        return -1;
    m_started = true;
    m_mainShown = false;
    Terminal::Write(InitBytes(m_queryPending));
    m_screen = ScreenEncoder(m_caps, m_width, m_height);
    FitSavedScreen();
    PaintSavedScreen();
    FlushLocked();
    if (width != nullptr)
        *width = static_cast<int16_t>(m_width);
    if (height != nullptr)
        *height = static_cast<int16_t>(m_height);
    return 0;
}

// What sets the terminal up: first with the keyboard query when it is
// still to be asked, and after a stop without it.
std::string Console::InitBytes(bool query) const
{
    std::string bytes;
    if (m_caps.titles)
        bytes += kTitlePush;
    // The kitty flags belong to the screen they were set on: set them on
    // the alternate one.
    bytes += m_caps.altScreenOn;
    if (query)
        bytes += kKeyboardQuery;
    else if (m_keyboardModeOn)
        bytes += m_keyboard == Keyboard::Kitty ? kKittyPush : kModifyOtherKeysOn;
    bytes += kAutowrapOff;
    bytes += m_caps.keypadOn;
    bytes += kPasteOn;
    bytes += kClearBlank;
    return bytes;
}

std::string Console::RestoreBytes() const
{
    std::string bytes;
    if (m_keyboardModeOn)
        bytes += m_keyboard == Keyboard::Kitty ? kKittyPop : kModifyOtherKeysOff;
    bytes += kPasteOff;
    bytes += m_caps.keypadOff;
    bytes += kAutowrapOn;
    bytes += kColoursOff;
    bytes += m_caps.cursorDefault;
    bytes += kShowCursor;
    // Without an alternate screen, at least leave no picture behind.
    bytes += m_caps.altScreenOff.empty() ? std::string(kClear) : m_caps.altScreenOff;
    if (m_caps.titles)
        bytes += kTitlePop;
    return bytes;
}

void Console::KeepSignalBytes() const
{
    Terminal::SetRestore(RestoreBytes());
    Terminal::SetRetake(InitBytes(false));
}

int Console::Done()
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    DoneLocked();
    return 0;
}

void Console::DoneLocked()
{
    FlushLocked();
    AwaitKeyboardReply();
    Terminal::Release();
    m_started = false;
}

// Cuts or pads the saved screen to the terminal's size.
void Console::FitSavedScreen()
{
    if (m_savedWidth == m_width && m_savedHeight == m_height)
        return;
    std::vector<Cell> fitted(static_cast<size_t>(m_width) * m_height);
    for (int y = 0; y < std::min(m_height, m_savedHeight); ++y) {
        const Cell* row = m_saved.data() + static_cast<size_t>(y) * m_savedWidth;
        std::copy(row, row + std::min(m_width, m_savedWidth),
            fitted.begin() + static_cast<long>(y) * m_width);
    }
    m_saved.swap(fitted);
    m_savedWidth = m_width;
    m_savedHeight = m_height;
}

// The picture behind the desktop: what the user console keeps when its
// capture is on, else the saved screen.
const std::vector<Cell>& Console::Background()
{
    if (UserConsole::Picture(m_width, m_height, &m_userPicture))
        return m_userPicture;
    return m_saved;
}

// Shows the background on the cleared terminal, so that the terminal holds
// what the desktop starts from.
void Console::PaintSavedScreen()
{
    const Cell blank;
    const std::vector<Cell>& background = Background();
    for (int y = 0; y < m_height; ++y) {
        const Cell* row = background.data() + static_cast<size_t>(y) * m_width;
        int x = 0;
        while (x < m_width) {
            int start = x;
            bool paint = !m_caps.backgroundErase || !(row[x] == blank);
            while (x < m_width && (!m_caps.backgroundErase || !(row[x] == blank)) == paint)
                ++x;
            if (paint)
                m_screen.Write(start, y, row + start, x - start);
        }
    }
}

void Console::FlushLocked()
{
    std::string bytes = m_screen.Take();
    if (!bytes.empty() && !m_mainShown)
        Terminal::Write(bytes);
}

void Console::ReadInput()
{
    char buffer[kReadChunk];
    for (int i = 0; i < kMaxReads; ++i) {
        long n = Terminal::Read(buffer, sizeof buffer);
        if (n < 0)
            m_inputFailed = true;
        if (n <= 0)
            return;
        m_decoder.Feed(std::string_view(buffer, static_cast<size_t>(n)), NowMs());
        if (static_cast<size_t>(n) < sizeof buffer)
            return;
    }
}

// Once the terminal answered the keyboard query (its device attributes
// come last), switches on the kitty protocol or modifyOtherKeys.
void Console::TakeKeyboardReply(bool enable)
{
    if (!m_queryPending || !m_decoder.DeviceAttributesReplied())
        return;
    m_queryPending = false;
    m_keyboard = m_decoder.KittyReplied() ? Keyboard::Kitty : Keyboard::Legacy;
    m_decoder.ClearReplies();
    if (!enable)
        return;
    m_keyboardModeOn = true;
    // The restore bytes first: a signal between the two lines then switches
    // off a mode that is not on yet, which is harmless.
    KeepSignalBytes();
    Terminal::Write(m_keyboard == Keyboard::Kitty ? kKittyPush : kModifyOtherKeysOn);
}

void Console::AwaitKeyboardReply()
{
    uint64_t deadline = NowMs() + kReplyWaitMs;
    for (uint64_t now = NowMs(); m_queryPending && !m_inputFailed && now < deadline;
         now = NowMs()) {
        Terminal::Wait(static_cast<int>(deadline - now));
        ReadInput();
        TakeKeyboardReply(false);
    }
}

int Console::Input(KeyEvent* event)
{
    std::lock_guard lock(m_mutex);
    // Asked to close: every loop ends as if the terminal were gone, so the
    // program closes the way it does then, jobs cancelled and settings stored.
    if (!m_started || event == nullptr || Terminal::CloseSignal() != 0)
        return -1;
    if (m_decoder.Next(event))
        return 0;
    m_decoder.Tick(NowMs());
    if (!m_inputFailed)
        ReadInput();
    TakeKeyboardReply(true);
    if (m_decoder.Next(event))
        return 0;
    return m_inputFailed ? -1 : 1;
}

int Console::Wait(int timeoutMs)
{
    int limit = timeoutMs;
    bool keyDue = false;
    {
        std::lock_guard lock(m_mutex);
        if (!m_started)
            return -1;
        if (m_decoder.HasEvents())
            return 1;
        int due = m_decoder.WaitMs(NowMs());
        keyDue = due >= 0 && (timeoutMs < 0 || due <= timeoutMs);
        if (keyDue)
            limit = due;
    }
    return Terminal::Wait(limit) || keyDue ? 1 : 0;
}

int Console::Write(int x, int y, const Cell* cells, int count)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    m_screen.Write(x, y, cells, count);
    return 0;
}

int Console::SetCursorPos(int x, int y)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    m_screen.SetCursor(x, y);
    return 0;
}

int Console::SetCursorSize(int percent)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    m_screen.SetCursorSize(percent);
    return 0;
}

int Console::SetTitle(const char* title)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    m_title = title != nullptr ? title : "";
    m_screen.SetTitle(m_title);
    return 0;
}

int Console::GetSize(int16_t* width, int16_t* height)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    if (width != nullptr)
        *width = static_cast<int16_t>(m_width);
    if (height != nullptr)
        *height = static_cast<int16_t>(m_height);
    return 0;
}

const Cell* Console::SavedScreen()
{
    std::lock_guard lock(m_mutex);
    return m_started ? Background().data() : nullptr;
}

void Console::SetSavedScreen(const Cell* cells, int width, int height)
{
    std::lock_guard lock(m_mutex);
    if (cells == nullptr || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return;
    m_saved.assign(cells, cells + static_cast<size_t>(width) * height);
    m_savedWidth = width;
    m_savedHeight = height;
    if (m_started)
        FitSavedScreen();
}

int Console::Flush()
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    FlushLocked();
    return 0;
}

int Console::CheckResize(int16_t* width, int16_t* height)
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    if (!Terminal::TakeResize())
        return 0;
    bool continued = Terminal::TakeContinued();
    int newWidth = 0;
    int newHeight = 0;
    Terminal::Size(&newWidth, &newHeight);
    if (continued) {
        // The terminal was set up anew: nothing on it is known any more.
        m_screen = ScreenEncoder(m_caps, m_width, m_height);
        m_screen.SetTitle(m_title);
    } else if (newWidth == m_width && newHeight == m_height) {
        return 0;
    }
    m_width = newWidth;
    m_height = newHeight;
    UserConsole::Resize(m_width, m_height);
    m_screen.Reset(m_width, m_height);
    FitSavedScreen();
    if (width != nullptr)
        *width = static_cast<int16_t>(m_width);
    if (height != nullptr)
        *height = static_cast<int16_t>(m_height);
    return 1;
}

int Console::SetClipboard(const char* text, size_t length)
{
    std::lock_guard lock(m_mutex);
    if (!m_started || (text == nullptr && length > 0))
        return -1;
    return m_screen.SetClipboard(std::string_view(text != nullptr ? text : "", length)) ? 0 : -1;
}

int Console::Bell()
{
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return -1;
    m_screen.Bell();
    return 0;
}

// The main screen holds what commands run on the terminal itself printed.
// Coming back, the alternate screen is cleared and nothing on it is known:
// the caller draws everything anew.
int Console::ShowMainScreen(bool on)
{
    std::lock_guard lock(m_mutex);
    if (!m_started || m_caps.altScreenOff.empty() || on == m_mainShown)
        return -1;
    FlushLocked();
    m_mainShown = on;
    if (on) {
        Terminal::Write(m_caps.altScreenOff);
        return 0;
    }
    Terminal::Write(m_caps.altScreenOn + std::string(kClearBlank));
    m_screen = ScreenEncoder(m_caps, m_width, m_height);
    if (!m_title.empty())
        m_screen.SetTitle(m_title);
    PaintSavedScreen();
    return 0;
}

bool Console::MainScreenShown()
{
    std::lock_guard lock(m_mutex);
    return m_started && m_mainShown;
}
