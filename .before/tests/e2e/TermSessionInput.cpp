// The session's input side: keys, text and pastes, written as the terminal
// takes them.
#include "TermSession.h"
#include "Utf8.h"

#include <algorithm>
#include <poll.h>

namespace e2e {

// Writes until everything is taken, the terminal is gone or the deadline passes, draining output
// between writes; true unless bytes are left over.
bool TermSession::FlushInput(Millis timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_toProgram.empty()) {
        ssize_t written = m_process.WriteSome(m_toProgram);
        if (written < 0) {
            // Counted as done: no reader remains to wait for.
            m_toProgram.clear(); // the terminal is gone; so is its reader
            return true;
        }
        m_toProgram.erase(0, static_cast<size_t>(written));
        // The deadline is checked only after a write, so at least one attempt is always made.
        if (m_toProgram.empty() || std::chrono::steady_clock::now() >= deadline)
            break;
        // The program reads its input only when its output can go on.
        pollfd pty { m_process.Fd(), POLLOUT | POLLIN, 0 };
        // Waits at most one slice; output read here goes through Consume, which lets a program
        // blocked on writing go on reading.
        if (poll(&pty, 1, static_cast<int>(kWaitSlice.count())) > 0 && (pty.revents & POLLIN)) {
            std::string chunk;
            m_outputEnded = !m_process.ReadAvailable(chunk);
            Consume(chunk);
        }
    }
    return m_toProgram.empty();
}

void TermSession::SendBytes(std::string_view bytes)
{
    if (!m_started) {
        ADD_FAILURE() << "Input before the program was started";
        return;
    }
    m_toProgram.append(bytes);
    // On timeout the unsent rest is dropped so it does not prefix the next input.
    if (!FlushInput(Scaled(kDefaultWait))) {
        ADD_FAILURE() << "The program did not read its input for " << Scaled(kDefaultWait).count()
                      << " ms\n"
                      << Describe();
        m_toProgram.clear();
    }
}

bool TermSession::KittyActive() const
{
    // Kitty encoding needs both the kitty keyboard option and a nonzero flag set pushed by the
    // program; otherwise keys go out as xterm bytes.
    return m_options.keyboard == Keyboard::Kitty && m_modes.KittyFlags() != 0;
}

void TermSession::SendStroke(const TermKey& key)
{
    CursorKeys cursorKeys = m_modes.CursorKeyMode();
    Keypad keypad = m_modes.KeypadMode();
    SendBytes(KittyActive() ? KittyStroke(key, m_modes.KittyFlags(), cursorKeys, keypad)
                            : XtermBytes(key, cursorKeys, keypad));
}

void TermSession::SendKey(std::string_view name, std::optional<KeyAction> action)
{
    std::optional<TermKey> key = ParseKey(name);
    if (!key) {
        ADD_FAILURE() << "No key is named " << ::testing::PrintToString(std::string(name));
        return;
    }
    // Handles output already waiting, without blocking, so a mode switch the program just made is
    // seen.
    Pump(Millis(0)); // the modes the program has set by now decide the encoding
    if (!action) {
        SendStroke(*key);
        return;
    }
    CursorKeys cursorKeys = m_modes.CursorKeyMode();
    Keypad keypad = m_modes.KeypadMode();
    // xterm has no release encoding, so KeyUp sends nothing when kitty is not active.
    if (KittyActive())
        SendBytes(KittyBytes(*key, *action, m_modes.KittyFlags(), cursorKeys, keypad));
    else if (action != KeyAction::Release)
        SendBytes(XtermBytes(*key, cursorKeys, keypad));
}

void TermSession::Press(std::string_view key) { SendKey(key, std::nullopt); }

void TermSession::KeyDown(std::string_view key) { SendKey(key, KeyAction::Press); }

void TermSession::KeyRepeat(std::string_view key) { SendKey(key, KeyAction::Repeat); }

void TermSession::KeyUp(std::string_view key) { SendKey(key, KeyAction::Release); }

void TermSession::Type(std::string_view text)
{
    Pump(Millis(0));
    while (!text.empty()) {
        Utf8Char next = DecodeUtf8(text);
        // Each decoded character is sent as its own keystroke, using the key KeyForChar maps it
        // to.
        if (next.valid)
            SendStroke(KeyForChar(next.ch));
        else
            SendBytes(text.substr(0, 1)); // not UTF-8: sent as it is
        // An invalid byte has length 1, so the loop always advances.
        text.remove_prefix(next.length);
    }
}

void TermSession::Paste(std::string_view text)
{
    Pump(Millis(0));
    // Terminals paste line ends as the Enter key's byte.
    std::string pasted(text);
    // "a\nb" goes out as "a\rb".
    std::replace(pasted.begin(), pasted.end(), '\n', '\r');
    // Brackets only when the program has turned on mode 2004.
    if (m_modes.BracketedPaste())
        pasted = "\x1b[200~" + pasted + "\x1b[201~";
    SendBytes(pasted);
}

} // namespace e2e
