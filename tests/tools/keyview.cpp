// keyview: takes the console and shows each key event it delivers as a line
// "value=0x01610041 ch=U+0001 Ctrl+A", the newest on row 1 under the title.
// Ends on F10 or after "q" typed three times in a row. With --crash-key, F9
// makes it crash, to show that the crash report gives the terminal back.
//
// End-to-end tests run it in a pseudo-terminal to check the whole path from
// terminal bytes to key events.
#include "platform/ConsoleCore.h"
#include "platform/KernelCore.h"
#include "vantor/Console.h"
#include "vantor/Kernel.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kTitleAttr = 0x1F;
constexpr uint8_t kLineAttr = 0x07;
constexpr int kQuitPresses = 3;
constexpr size_t kMaxLines = 500;

struct KeyName {
    uint8_t code;
    const char* name;
};
// clang-format off
constexpr KeyName kNames[] = {
    {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"},        {Key::Enter, "Enter"},     {Key::Esc, "Esc"},
    {Key::Space, "Space"},         {Key::Apostrophe, "'"},   {Key::Comma, ","},         {Key::Minus, "-"},
    {Key::Period, "."},            {Key::Slash, "/"},        {Key::Semicolon, ";"},     {Key::Equals, "="},
    {Key::LeftBracket, "["},       {Key::Backslash, "\\"},   {Key::RightBracket, "]"},  {Key::Grave, "`"},
    {Key::Shift, "Shift"},         {Key::Ctrl, "Ctrl"},      {Key::RightCtrl, "RCtrl"}, {Key::Alt, "Alt"},
    {Key::RightAlt, "RAlt"},       {Key::PgUp, "PgUp"},      {Key::PgDn, "PgDn"},       {Key::Home, "Home"},
    {Key::End, "End"},             {Key::Insert, "Ins"},     {Key::Delete, "Del"},      {Key::Left, "Left"},
    {Key::Up, "Up"},               {Key::Down, "Down"},      {Key::Right, "Right"},     {Key::PadMultiply, "Pad*"},
    {Key::PadPlus, "Pad+"},        {Key::PadMinus, "Pad-"},  {Key::PadDivide, "Pad/"},  {Key::Other, "Char"},
};
// clang-format on

std::string CodeName(uint8_t code)
{
    if (code >= Key::LetterA && code < Key::LetterA + 26)
        return std::string(1, static_cast<char>(code - 32));
    if (code >= '0' && code <= '9')
        return std::string(1, static_cast<char>(code));
    if (code >= Key::Pad0 && code < Key::Pad0 + 10)
        return "Pad" + std::to_string(code - Key::Pad0);
    if (code >= Key::F1 && code < Key::F1 + 12)
        return "F" + std::to_string(code - Key::F1 + 1);
    for (const KeyName& key : kNames) {
        if (key.code == code)
            return key.name;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    return hex;
}

// "Ctrl+Alt+Shift+F1", with RCtrl/RAlt for the right keys, " up" for a
// release and " pasted" for pasted text.
std::string Describe(const KeyEvent& event)
{
    char head[48];
    std::snprintf(
        head, sizeof head, "value=0x%08X ch=U+%04X ", event.value, static_cast<unsigned>(event.ch));
    std::string text = head;
    uint8_t code = event.Code();
    bool modifierKey = code >= Key::Shift && code <= Key::RightAlt;
    if (!modifierKey) {
        text += event.value & KeyEvent::kRightCtrl ? "RCtrl+"
            : event.value & KeyEvent::kLeftCtrl    ? "Ctrl+"
                                                   : "";
        text += event.value & KeyEvent::kRightAlt ? "RAlt+"
            : event.value & KeyEvent::kLeftAlt    ? "Alt+"
                                                  : "";
        text += event.value & KeyEvent::kShift ? "Shift+" : "";
    }
    text += CodeName(code);
    if (!event.IsDown())
        text += " up";
    if (event.value & KeyEvent::kPasted)
        text += " pasted";
    return text;
}

class KeyView {
public:
    // Shows `event`; false when it asks to end.
    bool OnKey(const KeyEvent& event)
    {
        m_lines.push_front(Describe(event));
        if (m_lines.size() > kMaxLines)
            m_lines.pop_back();
        if (event.IsDown() && event.Code() == Key::F1 + 9)
            return false;
        if (event.IsDown() && event.Code() != Key::Shift)
            m_quitCount = event.ch == U'q' ? m_quitCount + 1 : 0;
        return m_quitCount < kQuitPresses;
    }

    void Resize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }

    void Draw() const
    {
        DrawLine(0, "keyview: press keys; F10 or q q q ends", kTitleAttr);
        for (int y = 1; y < m_height; ++y)
            DrawLine(y, y - 1 < static_cast<int>(m_lines.size()) ? m_lines[y - 1] : "", kLineAttr);
        ConSetCursorPos(0, m_height - 1);
        ConFlush();
    }

private:
    void DrawLine(int y, const std::string& text, uint8_t attr) const
    {
        std::vector<Cell> cells(static_cast<size_t>(m_width), Cell { U' ', attr });
        for (size_t i = 0; i < text.size() && i < cells.size(); ++i)
            cells[i].ch = static_cast<unsigned char>(text[i]);
        ConWrite(0, y, cells.data(), m_width);
    }

    std::deque<std::string> m_lines;
    int m_width = 0;
    int m_height = 0;
    int m_quitCount = 0;
};

} // namespace

// A real fault, also in sanitizer builds, whose own check would end the
// program before the crash report could run.
[[noreturn]] __attribute__((no_sanitize("undefined"))) void Crash()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    __builtin_trap();
}

int main(int argc, char** argv)
{
    bool crashKey = argc > 1 && std::string(argv[1]) == "--crash-key";
    KeSetCrashHook(ConEmergencyRestore);
    KeSetExceptionFilter();
    int16_t width = 0;
    int16_t height = 0;
    if (ConInit(&width, &height) != 0) {
        std::fprintf(stderr, "keyview: standard input and output must be a terminal\n");
        return 1;
    }
    ConSetTitle("keyview");
    KeyView view;
    view.Resize(width, height);
    view.Draw();
    bool running = true;
    while (running) {
        ConWait(-1);
        if (ConCheckResize(&width, &height) == 1)
            view.Resize(width, height);
        KeyEvent event;
        int result = 0;
        while (running && (result = ConInput(&event)) == 0) {
            if (crashKey && event.IsDown() && event.Code() == Key::F1 + 8)
                Crash();
            running = view.OnKey(event);
        }
        running = running && result >= 0;
        view.Draw();
    }
    ConDone();
    return 0;
}
