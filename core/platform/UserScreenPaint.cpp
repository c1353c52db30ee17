// The user screen drawn again on a terminal, with the programs' own colours
// and attributes rather than the 16 of the attribute byte.
#include "platform/Text.h"
#include "platform/UserScreen.h"

#include <algorithm>
#include <string>

namespace {

// Resets the colours before erasing, so the cleared screen takes the default background rather
// than whatever colours the terminal had.
constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kColoursOff = "\x1b[0m";

// Appends nothing for a default colour, because the sequence already starts from a reset. Indexed
// colours 8 to 15 use the bright codes: foreground 12 gives 30 + 60 + 4 = 94. Indexes above 15 use
// ";38;5;n" and RGB uses ";38;2;r;g;b" (48 for background).
void AppendColour(std::string& sgr, const VTermColor& colour, bool foreground)
{
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return;
    int base = foreground ? 30 : 40;
    if (VTERM_COLOR_IS_RGB(&colour)) {
        sgr += ";" + std::to_string(base + 8) + ";2;" + std::to_string(colour.rgb.red) + ";"
            + std::to_string(colour.rgb.green) + ";" + std::to_string(colour.rgb.blue);
        return;
    }
    int index = colour.indexed.idx;
    if (index < 8)
        sgr += ";" + std::to_string(base + index);
    else if (index < 16)
        sgr += ";" + std::to_string(base + 60 + index - 8);
    else
        sgr += ";" + std::to_string(base + 8) + ";5;" + std::to_string(index);
}

// The whole look of a cell as one SGR sequence, starting from a reset.
std::string Sgr(const VTermScreenCell& cell)
{
    // A cell with no attributes and default colours yields exactly "\x1b[0m", which DrawnWidth
    // compares against kColoursOff.
    std::string sgr = "\x1b[0";
    const VTermScreenCellAttrs& attrs = cell.attrs;
    const std::pair<bool, const char*> flags[] = { { attrs.bold != 0, ";1" },
        { attrs.italic != 0, ";3" }, { attrs.underline != 0, ";4" }, { attrs.blink != 0, ";5" },
        { attrs.reverse != 0, ";7" }, { attrs.strike != 0, ";9" } };
    for (const auto& [on, code] : flags) {
        if (on)
            sgr += code;
    }
    AppendColour(sgr, cell.fg, true);
    AppendColour(sgr, cell.bg, false);
    return sgr + "m";
}

std::string MoveTo(int x, int y)
{
    // Converts 0-based cells to the terminal's 1-based positions: (0, 0) becomes "\x1b[1;1H".
    return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

void AppendChars(std::string& bytes, const VTermScreenCell& cell)
{
    char utf8[4];
    char32_t shown = UserScreen::Shown(cell);
    // Combining marks are written only after a shown character, never after a blank.
    bytes.append(utf8, static_cast<size_t>(Text::Encode(shown, utf8)));
    for (int i = 1; shown != U' ' && i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        bytes.append(utf8, static_cast<size_t>(Text::Encode(cell.chars[i], utf8)));
}

} // namespace

int UserScreen::DrawnWidth(int y, int width) const
{
    // What a terminal cleared with the default colours shows already.
    auto shownByClear = [](const VTermScreenCell& cell) {
        return Shown(cell) == U' ' && Sgr(cell) == kColoursOff;
    };
    // Trims trailing cells the clear already shows; a row of such cells gives 0, and no bytes are
    // written for it.
    while (width > 0 && shownByClear(CellAt(width - 1, y)))
        --width;
    return width;
}

std::string UserScreen::PaintBytes() const { return Paint(0, m_width, m_height); }

std::string UserScreen::Paint(int top, int width, int height) const
{
    std::string bytes(kClear);
    // Matches the reset in kClear, so cells with the default look need no sequence.
    std::string sgr = "\x1b[0m";
    // `top` shifts the rows for Resize, which cuts the top when the cursor's row would fall off.
    for (int y = 0; y < height && top + y < m_height; ++y) {
        int drawn = DrawnWidth(top + y, std::min(width, m_width));
        if (drawn > 0)
            bytes += MoveTo(0, y);
        for (int x = 0; x < drawn; ++x) {
            VTermScreenCell cell = CellAt(x, top + y);
            // The left half already moved the terminal two columns.
            if (cell.chars[0] == UserScreen::kWideTail)
                continue;
            // A wide character cut in half by the right edge is not drawn.
            if (cell.width == 2 && x + 1 == width)
                break;
            if (std::string look = Sgr(cell); look != sgr) {
                bytes += look;
                sgr = std::move(look);
            }
            AppendChars(bytes, cell);
        }
    }
    int x = 0;
    int y = 0;
    Cursor(&x, &y);
    // Clamps the cursor to the last column and shifts it up by `top`. With the cursor on row 11
    // and a height of 8, top is 4, so the cursor lands on row 7.
    return bytes.append(kColoursOff).append(MoveTo(std::min(x, width - 1), y - top));
}
