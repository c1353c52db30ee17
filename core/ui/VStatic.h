// A static text on its parent's background, wrapped at word boundaries.
//
// A text shorter than the control's cells is wrapped so that no word
// touches a row's last column: a word that would is written again from the
// next row on. A word too long for any row, and a word on the last row, is
// broken at the row's end instead, so no text is lost while there is room.
// A text that fills the cells or more is copied as far as it fits, without
// wrapping. "\n" starts a new row. Keys are dropped.
#pragma once

#include "vantor/Export.h"
#include "vantor/VWnd.h"

#include <string_view>

namespace ControlKit {
class CellFlow;
}

class VStatic : public VWnd {
public:
    // The text is centred in the cells, all rows read as one run.
    static constexpr uint32_t kCentred = 0x40;

    int Paint() override;

private:
    void TakeParentColours();
    void Flow(std::string_view text, ControlKit::CellFlow& flow, bool wrapWords);
    void PutWord(std::string_view word, ControlKit::CellFlow& flow, bool wrapWords);
    void PutChars(std::string_view text, ControlKit::CellFlow& flow);
};
