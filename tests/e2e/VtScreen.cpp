// libvterm behind a small reading interface.
#include "VtScreen.h"

#include "Utf8.h"

#include <iomanip>
#include <sstream>
#include <utility>
#include <vterm.h>

namespace e2e {
namespace {

// libvterm marks the right half of a wide character with this value.
constexpr uint32_t kWideTail = static_cast<uint32_t>(-1);

// Default colours map to kDefaultColour, anything not indexed 0 to 15 maps to kOtherColour, and
// the rest swap bits 0 and 2. For example, bright blue, ANSI 12 (0b1100), becomes 8 | 0 | 1 = 9,
// and red 1 becomes 4.
int CgaColour(const VTermColor& colour, bool background)
{
    if (background ? VTERM_COLOR_IS_DEFAULT_BG(&colour) : VTERM_COLOR_IS_DEFAULT_FG(&colour))
        return ScreenCell::kDefaultColour;
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15)
        return ScreenCell::kOtherColour;
    int index = colour.indexed.idx;
    // ANSI numbers red 1 and blue 4; the attribute byte has them the other way.
    return (index & 0b1010) | ((index & 1) << 2) | ((index & 4) >> 2);
}

std::string TrimRight(std::string text)
{
    // When the text is all blanks or empty, find_last_not_of gives npos, and npos + 1 wraps to 0,
    // so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// Static entry points handed to libvterm; each casts its user pointer back to the VtScreen and
// writes its private fields through the friend declaration.
struct VtCallbacks {
    static void Output(const char* bytes, size_t length, void* self)
    {
        // Collected until TakeReplies empties the buffer.
        static_cast<VtScreen*>(self)->m_replies.append(bytes, length);
    }

    static int Property(VTermProp prop, VTermValue* value, void* user)
    {
        auto* self = static_cast<VtScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE)
            self->m_cursorVisible = value->boolean;
        else if (prop == VTERM_PROP_ALTSCREEN)
            self->m_altScreen = value->boolean;
        else if (prop == VTERM_PROP_TITLE)
            self->m_title = value->string != nullptr ? value->string : "";
        return 1;
    }

    static const VTermScreenCallbacks* Screen()
    {
        // Built once and shared by every screen; only settermprop is set, so every other screen
        // callback stays null.
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks result {};
            result.settermprop = &Property;
            return result;
        }();
        return &callbacks;
    }
};

void VtScreen::Deleter::operator()(VTerm* vt) const { vterm_free(vt); }

VtScreen::VtScreen(int rows, int cols)
    : m_vt(vterm_new(rows, cols))
    , m_rows(rows)
    , m_cols(cols)
{
    // Both callbacks keep `this`, which is why a VtScreen cannot be copied.
    vterm_set_utf8(m_vt.get(), 1);
    vterm_output_set_callback(m_vt.get(), &VtCallbacks::Output, this);
    m_screen = vterm_obtain_screen(m_vt.get());
    // Without this, switching to the alternate screen would not be tracked, and m_altScreen would
    // never change.
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_set_callbacks(m_screen, VtCallbacks::Screen(), this);
    // The reset comes after the callbacks are in place, so the properties it sets reach Property.
    vterm_screen_reset(m_screen, 1);
}

VtScreen::~VtScreen() = default;

void VtScreen::Feed(std::string_view bytes)
{
    vterm_input_write(m_vt.get(), bytes.data(), bytes.size());
}

std::string VtScreen::TakeReplies() { return std::exchange(m_replies, {}); }

// The stored size is what Picture and Cell bound their loops and checks by, so it must follow
// vterm_set_size's size.
void VtScreen::Resize(int rows, int cols)
{
    m_rows = rows;
    m_cols = cols;
    vterm_set_size(m_vt.get(), rows, cols);
}

ScreenPicture VtScreen::Picture() const
{
    ScreenPicture picture;
    picture.rows = m_rows;
    picture.cols = m_cols;
    // Row by row, matching the index ScreenPicture::Cell computes.
    picture.cells.reserve(static_cast<size_t>(m_rows) * static_cast<size_t>(m_cols));
    for (int row = 0; row < m_rows; ++row) {
        for (int col = 0; col < m_cols; ++col)
            picture.cells.push_back(Cell(row, col));
    }
    picture.cursor = Cursor();
    picture.cursorVisible = m_cursorVisible;
    picture.altScreen = m_altScreen;
    picture.title = m_title;
    return picture;
}

ScreenCell VtScreen::Cell(int row, int col) const
{
    ScreenCell result;
    VTermScreenCell cell {};
    // A position off the screen, or a failed read, returns the default blank cell: " ", width 1,
    // default colours.
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols
        || vterm_screen_get_cell(m_screen, VTermPos { row, col }, &cell) == 0)
        return result;
    // The right half of a wide character gets empty text and width 0, so it adds nothing to a
    // row's text.
    if (cell.chars[0] == kWideTail) {
        result.text.clear();
        result.width = 0;
    } else if (cell.chars[0] != 0) {
        result.text.clear();
        // Combining marks follow the base character in the same cell, up to libvterm's per-cell
        // limit.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
            result.text += EncodeUtf8(cell.chars[i]);
        result.width = static_cast<unsigned char>(cell.width);
    }
    result.fg = CgaColour(cell.fg, false);
    result.bg = CgaColour(cell.bg, true);
    result.bold = cell.attrs.bold;
    result.reverse = cell.attrs.reverse;
    return result;
}

CursorPos VtScreen::Cursor() const
{
    VTermPos pos {};
    vterm_state_get_cursorpos(vterm_obtain_state(m_vt.get()), &pos);
    return { pos.row, pos.col };
}

ScreenCell ScreenPicture::Cell(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= cols)
        return {};
    // For example, row 2, column 5 on an 80-column screen is cells[165].
    return cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
}

std::string ScreenPicture::Row(int row) const
{
    // For example, row -1 on 25 rows becomes row 24.
    if (row < 0)
        row += rows;
    std::string text;
    for (int col = 0; col < cols;) {
        ScreenCell cell = Cell(row, col);
        text += cell.text;
        // A width-2 cell skips its right half; a width-0 cell still advances one column so the
        // loop ends.
        col += cell.width > 0 ? cell.width : 1;
    }
    return TrimRight(std::move(text));
}

std::string ScreenPicture::Text() const
{
    std::string text;
    for (int row = 0; row < rows; ++row)
        text += Row(row) + '\n';
    // Blank rows at the bottom leave only newlines, which are cut here; an all-blank screen gives
    // "".
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
}

std::string ScreenPicture::Dump(std::string_view note) const
{
    std::ostringstream out;
    out << "Screen " << cols << "x" << rows << ", cursor at row " << cursor.row << " col "
        << cursor.col << (cursorVisible ? "" : " (hidden)")
        << (altScreen ? ", alternate screen" : ", main screen");
    if (!title.empty())
        out << ", title \"" << title << '"';
    out << ", " << note << ":\n";
    // The frame is one dash per column, padded by the four columns the row numbers take.
    std::string rule = "    +" + std::string(static_cast<size_t>(cols), '-') + "+\n";
    out << rule;
    for (int row = 0; row < rows; ++row) {
        // Cell by cell, so the frame's right edge stays in its column.
        out << std::setw(3) << row << " |";
        for (int col = 0; col < cols; ++col)
            out << Cell(row, col).text;
        out << "|\n";
    }
    out << rule;
    return out.str();
}

} // namespace e2e
