// VPrompt: drawing the command line: the prompt path (shortened when it is
// long) and ">", then the typed text as every edit field shows it.
#include "app/PromptText.h"
#include "app/VPrompt.h"
#include "platform/Text.h"
#include "vantor/CodePage.h"

#include <algorithm>

int VPrompt::Paint()
{
    if (CellAt(0, 0) == nullptr)
        return 0;
    const uint8_t* palette = ColGetPalette();
    uint8_t attr = palette[kPalPrompt];
    Fill(U' ', attr);
    PromptPathView path = ShortenPromptPath(m_path.data(), Width());
    Text::LayCells(path.text, attr, CellAt(0, 0), std::min(path.columns, Width()));
    if (Cell* arrow = CellAt(path.columns, 0))
        *arrow = Cell { U'>', attr, 0, 0 };
    PaintText(path.columns + 1, attr, palette[kPalPromptMarked]);
    return 0;
}
