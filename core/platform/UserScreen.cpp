// The user screen: libvterm fed with program output, read as console cells.
#include "platform/UserScreen.h"

#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int kDefaultForeground = 7;
constexpr int kDefaultBackground = 0;
constexpr int kBright = 8;
constexpr int kMaxSide = 32767;
// libvterm reads and writes out of bounds on very small screens (a wide
// character on one column; output on up to five rows): the screen it keeps
// is never smaller than this, and a smaller picture is cut from it.
constexpr int kMinWidth = 20;
constexpr int kMinHeight = 8;

struct Rgb {
    int r, g, b;
};

// The colours a terminal shows for the 16 indexed ones (xterm's), in the
// terminal's order: red is 1, blue 4.
constexpr std::array<Rgb, 16> kAnsiColours = { {
    { 0, 0, 0 },
    { 205, 0, 0 },
    { 0, 205, 0 },
    { 205, 205, 0 },
    { 0, 0, 238 },
    { 205, 0, 205 },
    { 0, 205, 205 },
    { 229, 229, 229 },
    { 127, 127, 127 },
    { 255, 0, 0 },
    { 0, 255, 0 },
    { 255, 255, 0 },
    { 92, 92, 255 },
    { 255, 0, 255 },
    { 0, 255, 255 },
    { 255, 255, 255 },
} };

// The terminal numbers red 1 and blue 4; the attribute byte has them the
// other way round.
int AnsiToCga(int index) { return (index & 0b1010) | ((index & 1) << 2) | ((index & 4) >> 2); }

// The colour of an index of the 256-colour palette above 15: a 6x6x6 cube,
// then 24 greys.
Rgb PaletteColour(int index)
{
    if (index >= 232) {
        int grey = 8 + 10 * (index - 232);
        return { grey, grey, grey };
    }
    auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    int cube = index - 16;
    return { level(cube / 36), level(cube / 6 % 6), level(cube % 6) };
}

int NearestAnsi(Rgb colour)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < static_cast<int>(kAnsiColours.size()); ++i) {
        const Rgb& c = kAnsiColours[i];
        int distance = (c.r - colour.r) * (c.r - colour.r) + (c.g - colour.g) * (c.g - colour.g)
            + (c.b - colour.b) * (c.b - colour.b);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// One of the 16 attribute colours; `base` is set when the colour is the
// default one or among the first eight, which bold brightens.
int CgaColour(const VTermColor& colour, bool isDefault, int defaultColour, bool* base)
{
    *base = isDefault || (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < kBright);
    if (isDefault)
        return defaultColour;
    if (VTERM_COLOR_IS_RGB(&colour))
        return AnsiToCga(NearestAnsi({ colour.rgb.red, colour.rgb.green, colour.rgb.blue }));
    int index = colour.indexed.idx;
    return AnsiToCga(index < 16 ? index : NearestAnsi(PaletteColour(index)));
}

uint8_t Attribute(const VTermScreenCell& cell)
{
    bool baseForeground = false;
    bool baseBackground = false;
    int fg = CgaColour(
        cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg), kDefaultForeground, &baseForeground);
    int bg = CgaColour(
        cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg), kDefaultBackground, &baseBackground);
    if (cell.attrs.bold && baseForeground)
        fg |= kBright;
    if (cell.attrs.reverse)
        std::swap(fg, bg);
    return static_cast<uint8_t>(bg << 4 | fg);
}

Cell ToCell(const VTermScreenCell& source)
{
    Cell cell;
    cell.attr = Attribute(source);
    if (source.chars[0] == UserScreen::kWideTail) {
        cell.wide = 2;
        return cell;
    }
    cell.ch = UserScreen::Shown(source);
    if (cell.ch == U' ')
        return cell;
    for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && source.chars[i] != 0; ++i) {
        if (char32_t composed = Text::Compose(cell.ch, source.chars[i]))
            cell.ch = composed;
    }
    cell.wide = source.width == 2 ? 1 : 0;
    return cell;
}

} // namespace

struct UserScreenCallbacks {
    static int Property(VTermProp prop, VTermValue* value, void* user)
    {
        if (prop == VTERM_PROP_ALTSCREEN)
            static_cast<UserScreen*>(user)->m_altScreen = value->boolean;
        return 1;
    }

    static const VTermScreenCallbacks* Screen()
    {
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks result {};
            result.settermprop = &Property;
            return result;
        }();
        return &callbacks;
    }
};

void UserScreen::Deleter::operator()(VTerm* vt) const { vterm_free(vt); }

UserScreen::UserScreen(int width, int height)
    : m_width(std::clamp(width, kMinWidth, kMaxSide))
    , m_height(std::clamp(height, kMinHeight, kMaxSide))
{
    Open();
}

UserScreen::~UserScreen() = default;

void UserScreen::Open()
{
    m_vt.reset(vterm_new(m_height, m_width));
    vterm_set_utf8(m_vt.get(), 1);
    m_screen = vterm_obtain_screen(m_vt.get());
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_set_callbacks(m_screen, UserScreenCallbacks::Screen(), this);
    vterm_screen_reset(m_screen, 1);
    m_altScreen = false;
}

// libvterm's own resize leaves its screen broken when rows with content go
// away, and the next output then crashes it. A new screen of the new size
// gets the picture drawn into it instead: the text, its looks and the
// cursor, cut at the right and, when the cursor's row would fall off, at the
// top, as a terminal does. What only the running program's state held (its
// modes, the screen under the alternate one) is not kept.
void UserScreen::Resize(int width, int height)
{
    width = std::clamp(width, kMinWidth, kMaxSide);
    height = std::clamp(height, kMinHeight, kMaxSide);
    if (width == m_width && height == m_height)
        return;
    int x = 0;
    int y = 0;
    Cursor(&x, &y);
    std::string picture = Paint(std::max(0, y - height + 1), width, height);
    bool altScreen = m_altScreen;
    m_width = width;
    m_height = height;
    Open();
    if (altScreen)
        Write("\x1b[?1049h");
    Write(picture);
}

void UserScreen::Write(std::string_view bytes)
{
    vterm_input_write(m_vt.get(), bytes.data(), bytes.size());
}

void UserScreen::Feed(std::string_view bytes)
{
    bytes = m_guard.Filter(bytes, m_filtered);
    if (!bytes.empty())
        Write(bytes);
}

void UserScreen::EndProgram()
{
    if (m_altScreen)
        Feed("\x1b[?1049l");
    Feed("\x1b[0m\x1b[?25h\x1b[?7h");
}

char32_t UserScreen::Shown(const VTermScreenCell& cell)
{
    char32_t ch = cell.chars[0];
    if (ch == 0 || ch == kWideTail)
        return U' ';
    ch = Text::Visible(ch);
    return Text::Width(ch) == (cell.width == 2 ? 2 : 1) ? ch : U' ';
}

VTermScreenCell UserScreen::CellAt(int x, int y) const
{
    VTermScreenCell cell {};
    vterm_screen_get_cell(m_screen, VTermPos { y, x }, &cell);
    if (cell.chars[0] != kWideTail || x == 0)
        return cell;
    VTermScreenCell left {};
    vterm_screen_get_cell(m_screen, VTermPos { y, x - 1 }, &left);
    if (left.width == 2 && Shown(left) != U' ')
        return cell;
    left.chars[0] = ' ';
    left.chars[1] = 0;
    left.width = 1;
    return left;
}

std::vector<Cell> UserScreen::Picture(int width, int height) const
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<Cell> cells(static_cast<size_t>(width) * height);
    int columns = std::min(width, m_width);
    for (int y = 0; y < std::min(height, m_height); ++y) {
        Cell* row = cells.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < columns; ++x) {
            row[x] = ToCell(CellAt(x, y));
            // libvterm keeps no colours for the right half.
            if (row[x].wide == 2 && x > 0)
                row[x].attr = row[x - 1].attr;
        }
        // A wide character cut in half by a narrower picture is not shown.
        if (columns > 0 && row[columns - 1].wide == 1)
            row[columns - 1] = Cell {};
    }
    return cells;
}

void UserScreen::Cursor(int* x, int* y) const
{
    VTermPos pos {};
    vterm_state_get_cursorpos(vterm_obtain_state(m_vt.get()), &pos);
    *x = pos.col;
    *y = pos.row;
}
