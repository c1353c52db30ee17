// uidemo: the window framework without the file manager, for end-to-end
// tests and for trying the framework by hand.
//
// A main window reports the last thing that happened on its "Last:" line:
// F2 opens a dialog built from a template, F3 a message box, F4 the colour
// dialog, F5 a new listed window (F12 lists them, Ctrl+Tab cycles), F6 runs
// a child program with the terminal handed over and F7 an interactive shell
// (each after a "demo>command" line, as the command line prints), Ctrl+O
// shows the desktop's background (what they printed) until a key, F9 opens
// the menu bar, F10 asks whether to quit.
#include "platform/ConsoleCore.h"
#include "platform/Text.h"
#include "res/ResCore.h"
#include "ui/Desktop.h"
#include "ui/UiHooks.h"
#include "ui/VCheckbox.h"
#include "ui/VColorDlg.h"
#include "ui/VKeyBar.h"
#include "ui/VMenu.h"
#include "vantor/CodePage.h"
#include "vantor/Console.h"
#include "vantor/Kernel.h"
#include "vantor/Res.h"
#include "vantor/VDesktop.h"
#include "vantor/VDlg.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDialog = 200;
constexpr int kNameId = 10;
constexpr int kCityId = 11;
constexpr int kRememberId = 12;

ResModule g_demoRes = 0;

// A framed window that says what it is; keys it has no use for go to the
// main window, so the demo's keys work whichever window is in front.
class DemoWindow : public VWnd {
public:
    int Paint() override
    {
        const uint8_t* palette = ColGetPalette();
        Fill(U' ', palette[17]);
        DrawFrame(2, palette[18], palette[21]);
        return 0;
    }

    int OnKey(KeyEvent key) override { return GetOwner()->OnKey(key); }
};

// Covers the screen with a copy of the desktop's own picture, the background
// the other windows hide, until a key is pressed.
class BackgroundWindow : public VWnd {
public:
    int Paint() override
    {
        const VWnd* desktop = GetParent();
        for (int y = 0; y < Height(); ++y)
            std::copy_n(desktop->CellAt(0, y), Width(), CellAt(0, y));
        return 0;
    }

    int OnKey(KeyEvent key) override
    {
        if (key.IsDown())
            EndModal(0);
        return 0;
    }
};

class MainWindow : public VWnd {
public:
    int Paint() override
    {
        const uint8_t* palette = ColGetPalette();
        Fill(U' ', palette[17]);
        DrawFrame(2, palette[18], palette[21]);
        Print(2, 2, "F2 dialog  F3 message box  F4 colour  F5 new window", palette[17]);
        Print(2, 3, "F6 child program  F7 shell  Ctrl+O background", palette[17]);
        Print(2, 4, "F9 menu  F12 windows  F10 quit", palette[17]);
        Print(2, 5, "Last: " + m_last, palette[24]);
        return 0;
    }

    int OnKey(KeyEvent key) override
    {
        if (key.Code() == Key::LetterA + ('o' - 'a') && (key.Mods() & KeyEvent::kCtrl))
            return ShowBackground();
        if (key.Mods() != 0)
            return VWnd::OnKey(key);
        switch (key.Code()) {
        case Key::F1 + 1: return OnCommand(101);
        case Key::F1 + 2: return OnCommand(102);
        case Key::F1 + 3: return OnCommand(103);
        case Key::F1 + 4: return OnCommand(201);
        case Key::F1 + 5: return OnCommand(202);
        case Key::F1 + 6: return RunChild("PS1='demo$ ' exec /bin/sh -i");
        case Key::F1 + 8: m_bar->SetFocus(1); return 0;
        case Key::F1 + 9: return OnCommand(104);
        default: return VWnd::OnKey(key);
        }
    }

    int OnCommand(int code) override
    {
        m_bar->Close();
        switch (code) {
        case 101: RunDialog(); break;
        case 102: AskQuestion(); break;
        case 103: ChooseColour(); break;
        case 104: VDesktop::Quit(0); return 0;
        case 201: NewWindow(); break;
        case 202: RunChild("printf 'child program ran\\n'"); break;
        default: Report("menu command " + std::to_string(code)); break;
        }
        return 0;
    }

    void Build(int width, int height)
    {
        m_bar = std::make_unique<VMenu>();
        m_bar->CreateFromResource(1, VRec(0, 0, width, 1), nullptr, VWnd::kVisible, g_demoRes);
        m_bar->SetOwner(this);
        Create("Demo", VRec(0, 1, width, height - 2), nullptr, kListed, 0);
        SetFocus(1);
    }

    void Layout(int width, int height)
    {
        m_bar->Move(VRec(0, 0, width, 1));
        Move(VRec(0, 1, width, height - 2));
    }

    void TearDown()
    {
        for (auto& window : m_windows)
            window->Destroy();
        m_windows.clear();
        m_bar->Destroy();
        Destroy();
    }

private:
    void Print(int x, int y, const std::string& text, uint8_t attr)
    {
        if (Cell* row = CellAt(x, y))
            Text::LayCells(text, attr, row, Width() - 1 - x);
    }

    void Report(const std::string& what)
    {
        m_last = what;
        Redraw();
    }

    void RunDialog()
    {
        VDlg dialog;
        if (dialog.Create(kDialog, nullptr, g_demoRes) != 0) {
            Report("no dialog");
            return;
        }
        int result = dialog.DoModal();
        auto* remember = static_cast<VCheckbox*>(dialog.GetDlgItem(kRememberId));
        Report("dialog " + std::to_string(result) + " name=" + dialog.GetItemText(kNameId)
            + " city=" + dialog.GetItemText(kCityId)
            + " remember=" + std::to_string(remember->GetState()));
        dialog.Destroy();
    }

    void AskQuestion()
    {
        // 0x800: like the program's own questions, the box blocks window switching.
        int answer = VMessageBox(
            nullptr, VRec(-1, -1, 40, 6), "Question", "Keep going?", 0x40 | 0x80, 0x40, 0x800);
        Report("message box " + std::to_string(answer));
    }

    void ChooseColour()
    {
        VColorDlg dialog;
        dialog.CreateColor(0x1E, nullptr);
        int colour = dialog.DoModal();
        dialog.Destroy();
        char text[32];
        std::snprintf(text, sizeof text, "colour %d (0x%02X)", colour, colour & 0xFF);
        Report(text);
    }

    void NewWindow()
    {
        VRec desk;
        VDesktop::GetPos(&desk);
        int n = static_cast<int>(m_windows.size()) + 1;
        auto window = std::make_unique<DemoWindow>();
        std::string title = "Window " + std::to_string(n);
        window->Create(title.c_str(), VRec(4 + 2 * n, 3 + n, desk.w / 2, desk.h / 3), nullptr,
            kListed | kShadow, 0);
        window->SetOwner(this);
        window->SetFocus(1);
        m_windows.push_back(std::move(window));
        Report("opened " + title);
    }

    int RunChild(const char* command)
    {
        VDesktop::Suspend();
        std::string line = std::string("demo>") + command + "\n";
        ConUserPrint(line.data(), line.size());
        int status = KeExec(command);
        ConUserPrint("\n\n", 2);
        VDesktop::Resume();
        Report("child " + std::to_string(status));
        return 0;
    }

    int ShowBackground()
    {
        VRec desk;
        VDesktop::GetPos(&desk);
        BackgroundWindow window;
        window.Create("", desk, nullptr, kVisible, 0);
        window.DoModal();
        window.Destroy();
        return 0;
    }

    std::unique_ptr<VMenu> m_bar;
    std::vector<std::unique_ptr<DemoWindow>> m_windows;
    std::string m_last = "nothing yet";
};

MainWindow g_main;

const char* const kLabels[] = { "Help\nDialog\nBox\nColour\nWindow\nChild\nShell\n\nMenu\nQuit",
    "\n\n\nSHIFT3", "ALT1\nALT2", "CTRL1", "AltSft", "CtlSft", "CtlAlt" };

int Start()
{
    VRec desk;
    VDesktop::GetPos(&desk);
    VKeyBar& keyBar = VKeyBar::Global();
    keyBar.Create("", VRec(-1, desk.h - 1, desk.w + 1, 1), nullptr, 0, 0);
    keyBar.Show(1);
    KeyBarSetLabels(
        kLabels[0], kLabels[1], kLabels[2], kLabels[3], kLabels[4], kLabels[5], kLabels[6]);
    g_main.Build(desk.w, desk.h);
    desktop::Hooks().layout = [](int width, int height) { g_main.Layout(width, height); };
    return 0;
}

int End()
{
    g_main.TearDown();
    return 0;
}

} // namespace

int main()
{
    ResModule english = ResLoadLanguage(VANTOR_PROGRAM_DIR "/LangEnglish.lng");
    g_demoRes = ResLoadLanguage(VANTOR_SOURCE_DIR "/tests/tools/uidemo.lng");
    if (english == 0 || g_demoRes == 0) {
        std::fprintf(stderr, "uidemo: %s\n", ResLoadError());
        return 1;
    }
    ResSetLanguage(english);
    KeSetExceptionFilter();
    UiInstallHooks();
    int result = VDesktop::Create(Start, End);
    ResFreeLanguage(g_demoRes);
    ResFreeLanguage(english);
    if (result != 0) {
        std::fprintf(stderr, "uidemo: standard input and output must be a terminal\n");
        return 1;
    }
    return 0;
}
