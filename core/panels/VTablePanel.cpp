// VTablePanel: the table's contents and the cursor keys.
#include "panels/VTablePanel.h"

#include <algorithm>

namespace {

// Keypad digits without a character act as the keys printed on them
// (0 and 5 have none of these).
constexpr uint8_t kKeypadKeys[10] = { 0, Key::End, Key::Down, Key::PgDn, Key::Left, 0, Key::Right,
    Key::Home, Key::Up, Key::PgUp };

bool IsKeypadDigit(uint8_t code) { return code >= Key::Pad0 && code <= Key::Pad0 + 9; }

// Alt or Ctrl, or Shift while Num Lock is off (with Num Lock on, Shift
// turns the keypad's digits into cursor keys).
bool IsModified(KeyEvent key)
{
    uint32_t mods = key.Mods();
    bool numLock = key.value & KeyEvent::kNumLock;
    return (mods & (KeyEvent::kAlt | KeyEvent::kCtrl)) || ((mods & KeyEvent::kShift) && !numLock);
}

} // namespace

int VTablePanel::GetCurPos() const { return m_cursor; }

std::string_view VTablePanel::CellText(int row, int field) const
{
    const TableCell& cell = CellOf(row, field);
    return std::string_view(m_cellText).substr(cell.text.offset, cell.text.length);
}

void VTablePanel::ClearTable()
{
    m_cells.clear();
    m_cellText.clear();
    m_rowColours.clear();
    m_rowSelected.clear();
}

void VTablePanel::SetLayout(int panelColumns, std::vector<Field> fields, int firstFieldMinimum)
{
    m_panelColumns = std::max(panelColumns, 1);
    m_fields = std::move(fields);
    m_firstFieldMinimum = firstFieldMinimum;
}

void VTablePanel::ReserveRows(int rows)
{
    m_cells.reserve(static_cast<size_t>(rows) * m_fields.size());
    m_rowColours.reserve(rows);
    m_rowSelected.reserve(rows);
}

void VTablePanel::AddRow(uint8_t colour, bool selected)
{
    m_rowColours.push_back(colour);
    m_rowSelected.push_back(selected ? 1 : 0);
}

void VTablePanel::AddTextCell(std::string_view text)
{
    TableCell cell {};
    cell.text.offset = static_cast<uint32_t>(m_cellText.size());
    cell.text.length = static_cast<uint32_t>(text.size());
    m_cellText.append(text);
    m_cells.push_back(cell);
}

void VTablePanel::AddNumberCell(uint64_t value)
{
    TableCell cell {};
    cell.number = value;
    m_cells.push_back(cell);
}

int VTablePanel::OnKey(KeyEvent key)
{
    uint8_t code = key.Code();
    if (IsKeypadDigit(code)) {
        if (key.ch != 0)
            return 1;
        code = kKeypadKeys[code - Key::Pad0] != 0 ? kKeypadKeys[code - Key::Pad0] : code;
    }
    bool sideways = code == Key::Left || code == Key::Right;
    bool used = sideways ? MoveSideways(code, key.Mods()) : MoveVertically(code, IsModified(key));
    if (!used)
        return 1;
    m_cursor = std::max(m_cursor, 0);
    Redraw();
    return 0;
}

bool VTablePanel::MoveVertically(uint8_t code, bool modified)
{
    if (modified)
        return false;
    int last = RowCount() - 1;
    int page = PageRows();
    switch (code) {
    case Key::End: m_cursor = last; break;
    case Key::Down: m_cursor = std::min(m_cursor + 1, std::max(last, 0)); break;
    case Key::PgDn: m_cursor = std::min(m_cursor + page - 1, last); break;
    case Key::Home: m_cursor = 0; break;
    case Key::Up: m_cursor = std::max(m_cursor - 1, 0); break;
    case Key::PgUp: m_cursor = std::max(m_cursor - page + 1, 0); break;
    default: return false;
    }
    return true;
}

// Alt or Shift scroll the names; Ctrl leaves the key to others.
bool VTablePanel::MoveSideways(uint8_t code, uint32_t mods)
{
    if (mods & (KeyEvent::kAlt | KeyEvent::kShift)) {
        m_nameScroll = std::max(m_nameScroll + (code == Key::Left ? -1 : 1), 0);
        return true;
    }
    if (mods & KeyEvent::kCtrl)
        return false;
    if (code == Key::Left)
        MoveLeft();
    else
        MoveRight();
    return true;
}

// One panel column back; from the first shown column the page follows.
void VTablePanel::MoveLeft()
{
    int rows = RowsPerColumn();
    if (m_cursor <= rows) {
        m_cursor = 0;
        return;
    }
    if (m_cursor < m_top + rows)
        m_top -= rows;
    m_cursor -= rows;
}

// One panel column on; past the last shown column the page follows.
void VTablePanel::MoveRight()
{
    int rows = RowsPerColumn();
    if (m_cursor + rows >= RowCount()) {
        m_cursor = std::max(RowCount() - 1, 0);
        return;
    }
    m_cursor += rows;
    if (m_cursor >= m_top + PageRows())
        m_top += rows;
}
