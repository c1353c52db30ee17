// Message boxes: a text and a row of standard buttons chosen by bits, their
// captions taken from the language; the box ends with the bit of the button
// pressed (2, Cancel's bit, for Esc).
#pragma once

#include "vantor/Export.h"
#include "vantor/VDlg.h"

class VEXPORT VMsgBox : public VDlg {
public:
    // The buttons: each bit is one button and the value it returns.
    static constexpr uint32_t kOk = 0x0001;
    static constexpr uint32_t kCancel = 0x0002;
    static constexpr uint32_t kRetry = 0x0004;
    static constexpr uint32_t kAbort = 0x0008;
    static constexpr uint32_t kIgnore = 0x0010;
    static constexpr uint32_t kClose = 0x0020;
    static constexpr uint32_t kYes = 0x0040;
    static constexpr uint32_t kNo = 0x0080;
    static constexpr uint32_t kAll = 0x0100;
    static constexpr uint32_t kSkipAll = 0x0200;
    static constexpr uint32_t kContinue = 0x0400;
    static constexpr uint32_t kTryAgain = 0x0800;
    static constexpr uint32_t kSkip = 0x1000;
    static constexpr uint32_t kHelp = 0x2000;

    // The box's flags.
    static constexpr uint32_t kAlert = 0x04; // the message box colours
    static constexpr uint32_t kBeep = 0x10; // a beep when the box is built
    static constexpr uint32_t kCentred = 0x40; // the text is centred

    // A centred rectangle for a box showing `text` above one row of
    // buttons: as wide as its longest line needs (at least 40 columns, at
    // most the screen's width less 4), as high as its lines need once
    // wrapped (at most the screen's height less 2).
    static VRec Fit(const char* text);

    int Paint() override;
    // Any code ends the box with itself.
    int OnCommand(int code) override;

    // Builds the box on `parent` (null: the desktop); a negative x or y is
    // centred. The default button starts with the focus and Enter presses it.
    virtual int CreateBox(VWnd* parent, VRec rect, const char* title, const char* text,
        uint32_t buttons, uint32_t defaultButton, uint32_t flags);

private:
    void AddButtons(uint32_t buttons, uint32_t defaultButton);
    VWnd* InitialFocus(uint32_t defaultButton);
};

// Shows a message box with a shadow and waits for the answer: the bit of
// the button pressed, 2 for Esc, -1 when the box was destroyed. Callable
// from worker threads too.
VEXTERN_C VEXPORT int VMessageBox(VWnd* parent, VRec rect, const char* title, const char* text,
    uint32_t buttons, uint32_t defaultButton, uint32_t flags);
