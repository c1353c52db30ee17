// The console over the terminal: the state behind the Con* functions, on
// top of the key decoder, the screen encoder and the terminal.
//
// The terminal is taken by Init and given back by Done, by the end signals
// (see Terminal) and through ConEmergencyRestore by the crash report. While
// taken, the keyboard is read raw: Ctrl+C and Ctrl+Z are keys. A stop from
// outside gives it back for as long as the process is stopped; CheckResize
// then reports a new screen, so that everything is drawn again. Every
// operation takes the console's lock.
#pragma once

#include "platform/KeyDecoder.h"
#include "platform/ScreenEncoder.h"
#include "platform/TerminalCaps.h"
#include "vantor/Console.h"

#include <mutex>
#include <string>
#include <vector>

class Console {
public:
    ~Console();

    int Init(int16_t* width, int16_t* height);
    int Done();
    int Input(KeyEvent* event);
    int Write(int x, int y, const Cell* cells, int count);
    int SetCursorPos(int x, int y);
    int SetCursorSize(int percent);
    int SetTitle(const char* title);
    int GetSize(int16_t* width, int16_t* height);
    const Cell* SavedScreen();
    void SetSavedScreen(const Cell* cells, int width, int height);
    int Flush();
    int Wait(int timeoutMs);
    int CheckResize(int16_t* width, int16_t* height);
    int SetClipboard(const char* text, size_t length);
    int Bell();
    int ShowMainScreen(bool on);
    bool MainScreenShown();

private:
    // What the terminal answered to the keyboard query.
    enum class Keyboard { Unknown, Kitty, Legacy };

    void DoneLocked();
    std::string InitBytes(bool query) const;
    std::string RestoreBytes() const;
    // Hands the terminal the bytes its signal handlers write.
    void KeepSignalBytes() const;
    void FitSavedScreen();
    const std::vector<Cell>& Background();
    void PaintSavedScreen();
    void FlushLocked();
    void ReadInput();
    void TakeKeyboardReply(bool enable);
    void AwaitKeyboardReply();

    std::mutex m_mutex;
    bool m_started = false;
    bool m_capsLoaded = false;
    TerminalCaps m_caps;
    ScreenEncoder m_screen { TerminalCaps {}, 1, 1 };
    KeyDecoder m_decoder;
    // Kept across ConDone: the same terminal answers the same.
    Keyboard m_keyboard = Keyboard::Unknown;
    bool m_queryPending = false;
    bool m_keyboardModeOn = false;
    bool m_inputFailed = false;
    int m_width = 0;
    int m_height = 0;
    std::vector<Cell> m_saved;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    std::string m_title; // shown again after a stop
    // The terminal shows its main screen; what is drawn meanwhile is
    // dropped, and the alternate screen is drawn anew on the way back.
    bool m_mainShown = false;
    // The user console's picture, when its capture is on.
    std::vector<Cell> m_userPicture;
};
