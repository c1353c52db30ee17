// The colour dialog: a foreground and a background chooser and a sample of
// text in the chosen colours. It ends with the chosen attribute
// (background << 4 | foreground), or -1 when cancelled.
#pragma once

#include "res/ResIds.h"
#include "vantor/Export.h"
#include "vantor/VDlg.h"

class VColor;

class VColorDlg : public VDlg {
public:
    static constexpr DialogId kDialog = kDlgColour;
    static constexpr uint32_t kForeground = 1149;
    static constexpr uint32_t kBackground = 1150;

    int Paint() override;
    // OK ends with the attribute, Cancel with -1; a chooser's move redraws
    // the sample.
    int OnCommand(int code) override;

    // Builds the dialog of the current language with `attr` chosen; -1 when
    // the language has no colour dialog.
    virtual int CreateColor(uint8_t attr, VWnd* parent);

private:
    VColor* Chooser(uint32_t id);
    // The attribute chosen, or -1 when a chooser is missing.
    int Chosen();
};
