// VFilePanel::VCopyDlg: the copy and move dialogs (115 and 117). The
// destination field proposes the partner's directory; F5 and F6 cut it down
// to its last component, for a copy under another name beside the original.
#pragma once

#include "panels/VFilePanel.h"
#include "vantor/VDlg.h"

class VFilePanel::VCopyDlg : public VDlg {
public:
    static constexpr uint32_t kCountText = 203;
    static constexpr uint32_t kDestination = 1007;

    int OnKey(KeyEvent key) override;
};
