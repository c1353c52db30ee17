// VFilePanel: turning the module's entries into the table's rows.
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/PanelText.h"
#include "panels/VFilePanel.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/CodePage.h"
#include "vantor/Util.h"

#include <algorithm>
#include <array>

namespace {

using namespace ViewColumn;
using FieldKind = VTablePanel::FieldKind;

struct ColumnInfo {
    uint32_t bit;
    int widthIndex; // the bit's number, where the view mode keeps its width
    StringId header;
    FieldKind kind;
};

// The columns in the order their fields appear in a row.
constexpr ColumnInfo kColumns[] = {
    { Name, 0, kStrHeaderName, FieldKind::Text },
    { Size, 1, kStrHeaderSize, FieldKind::Number },
    { PackedSize, 9, kStrHeaderPacked, FieldKind::Number },
    { Attributes, 2, kStrHeaderAttributes, FieldKind::Text },
    { Date, 4, kStrHeaderDate, FieldKind::Text },
    { Time, 3, kStrHeaderTime, FieldKind::Text },
    { CreationDate, 6, kStrHeaderCreationDate, FieldKind::Text },
    { CreationTime, 5, kStrHeaderCreationTime, FieldKind::Text },
    { AccessDate, 8, kStrHeaderAccessDate, FieldKind::Text },
    { AccessTime, 7, kStrHeaderAccessTime, FieldKind::Text },
    { PlainName, 11, kStrHeaderPlainName, FieldKind::Text },
    { Description, 10, kStrHeaderDescription, FieldKind::Text },
};

constexpr uint32_t kKnownColumns = 0xFFF;
constexpr int kNameMinimum = 12;
// Link colours on the panel's background: light magenta, light red for a link
// that leads nowhere.
constexpr uint8_t kLinkInk = 0x0D;
constexpr uint8_t kDanglingInk = 0x0C;

// The attribute each highlight condition tests, in the rule's order.
constexpr uint32_t kConditionBits[HighlightEntry::kConditions] = { kFileArchive, kFileReadOnly,
    kFileHidden, kFileDirectory, kFileSystem, kFileCompressed, kFileEncrypted };

// A stored view mode without panel columns or without a known field would
// leave the panel nothing to draw.
bool IsUsable(const ViewMode& mode)
{
    return mode.panelColumns > 0 && (mode.columns & kKnownColumns) != 0;
}

bool ConditionHolds(uint8_t condition, bool set)
{
    if (condition == HighlightEntry::Clear)
        return !set;
    return condition != HighlightEntry::Set || set;
}

const HighlightEntry* FindHighlight(PanelEntry entry, const std::vector<HighlightEntry>& rules)
{
    if (rules.empty())
        return nullptr;
    std::string upper(entry.Name());
    Text::UpperInPlace(upper.data(), upper.size());
    for (const HighlightEntry& rule : rules) {
        bool holds = MatchMask(upper.c_str(), rule.mask.c_str()) != 0;
        for (int i = 0; holds && i < HighlightEntry::kConditions; ++i)
            holds = ConditionHolds(rule.conditions[i], entry.Attributes() & kConditionBits[i]);
        if (holds)
            return &rule;
    }
    return nullptr;
}

// The mark before a name: an ASCII character as it is, any other byte as
// its code page 437 glyph.
std::string MarkText(uint8_t mark)
{
    if (mark == 0)
        return {};
    char utf8[4];
    char32_t glyph = mark < 0x80 ? char32_t { mark } : Text::Cp437(mark);
    return std::string(utf8, Text::Encode(glyph, utf8));
}

uint64_t SizeCell(PanelEntry entry, uint64_t size)
{
    if (entry.IsParent())
        return VTablePanel::kParentMarker;
    if (entry.IsDirectory() && size == 0)
        return VTablePanel::kDirectoryMarker;
    return size;
}

// The local times of one entry, each converted once when a field needs it.
class EntryTimes {
public:
    // `local`: a local file, whose modification time is always known.
    EntryTimes(PanelEntry entry, bool local)
        : m_values { entry.ModificationTime(), entry.CreationTime(), entry.AccessTime() }
        , m_local { local }
    { }
    enum Which { kModification, kCreation, kAccess };

    const std::tm* Get(Which which)
    {
        if (m_state[which] == kUnknown) {
            bool zeroIsATime = m_local && which == kModification;
            bool valid = ToLocalTime(m_values[which], &m_times[which], zeroIsATime);
            m_state[which] = valid ? kValid : kInvalid;
        }
        return m_state[which] == kValid ? &m_times[which] : nullptr;
    }

private:
    enum State : uint8_t { kUnknown, kValid, kInvalid };
    int64_t m_values[3];
    bool m_local;
    std::tm m_times[3] {};
    State m_state[3] = { kUnknown, kUnknown, kUnknown };
};

std::string DateOf(EntryTimes& times, EntryTimes::Which which)
{
    const std::tm* local = times.Get(which);
    return local != nullptr ? DateText(*local) : std::string();
}

std::string TimeOf(EntryTimes& times, EntryTimes::Which which)
{
    const std::tm* local = times.Get(which);
    return local != nullptr ? TimeText(*local) : std::string();
}

// The text of a text column.
std::string ColumnText(PanelEntry entry, uint32_t bit, EntryTimes& times)
{
    switch (bit) {
    case Attributes: return AttributeText(entry.Attributes());
    case Date: return DateOf(times, EntryTimes::kModification);
    case Time: return TimeOf(times, EntryTimes::kModification);
    case CreationDate: return DateOf(times, EntryTimes::kCreation);
    case CreationTime: return TimeOf(times, EntryTimes::kCreation);
    case AccessDate: return DateOf(times, EntryTimes::kAccess);
    case AccessTime: return TimeOf(times, EntryTimes::kAccess);
    default: return {};
    }
}

} // namespace

void VFilePanel::BuildView()
{
    if (m_cursor == -1)
        m_cursor = 0;
    else if (RowCount() > 0)
        RememberCursorName();
    m_nameScroll = 0;
    m_listing.Arrange({ Settings().showHidden != 0, m_sortMode, m_reversed });
    BuildTable();
    RestoreCursor();
}

const ViewMode& VFilePanel::CurrentViewMode() const
{
    static const std::array<ViewMode, kViewModes> defaults = [] {
        std::array<ViewMode, kViewModes> modes;
        for (int k = 0; k < kViewModes; ++k)
            modes[k] = DefaultViewMode(k);
        return modes;
    }();
    const ViewMode& stored = Settings().viewModes[m_viewMode];
    return IsUsable(stored) ? stored : defaults[m_viewMode];
}

void VFilePanel::RememberCursorName()
{
    if (PanelEntry entry = CursorEntry())
        m_cursorName = std::string(entry.Name());
}

// The rows are the listing's, their cells made when they are drawn: a
// listing of a million entries costs no copy of its names, and a new order
// or a selection rebuilds nothing.
void VFilePanel::BuildTable()
{
    const ViewMode& mode = CurrentViewMode();
    std::vector<Field> fields;
    m_fieldColumns.clear();
    for (const ColumnInfo& column : kColumns) {
        if (mode.columns & column.bit) {
            fields.push_back(
                { mode.widths[column.widthIndex], column.kind, ResText(column.header) });
            m_fieldColumns.push_back(column.bit);
        }
    }
    // A name needs about a dozen cells to be told from the others.
    SetLayout(mode.panelColumns, std::move(fields), (mode.columns & Name) ? kNameMinimum : 0);
}

int VFilePanel::RowCount() const { return m_listing.Count(); }

bool VFilePanel::IsRowSelected(int row) const { return m_listing.IsSelected(row); }

uint8_t VFilePanel::RowColour(int row) const { return LookOf(m_listing[row]).colour; }

// The colour and mark of an entry: the first highlight rule it matches;
// a link shows what it is in every view, with its own mark instead of the
// rule's and its own colour on the panel's background.
VFilePanel::Look VFilePanel::LookOf(PanelEntry entry) const
{
    const PanelSettings& settings = Settings();
    Look look { ColGet(kPalPanel), 0 };
    const HighlightEntry* rule
        = settings.highlight ? FindHighlight(entry, settings.highlights) : nullptr;
    if (rule != nullptr) {
        look.colour = rule->colour != 0 ? rule->colour : look.colour;
        look.mark = rule->prefix;
    }
    LinkKind link = LinkOf(entry, ListsLocalFiles());
    if (link != LinkKind::None) {
        look.mark = static_cast<uint8_t>(LinkMark(link));
        if (settings.highlight)
            look.colour = (ColGet(kPalPanel) & 0xF0)
                | (link == LinkKind::Dangling ? kDanglingInk : kLinkInk);
    }
    return look;
}

std::string_view VFilePanel::CellText(int row, int field) const
{
    PanelEntry entry = m_listing[row];
    uint32_t bit = m_fieldColumns[static_cast<size_t>(field)];
    if (bit == PlainName)
        return entry.Name();
    if (bit == Description)
        return entry.Description();
    if (bit == Name) {
        m_cellText = MarkText(LookOf(entry).mark);
        m_cellText.append(entry.Name());
    } else {
        EntryTimes times(entry, ListsLocalFiles());
        m_cellText = ColumnText(entry, bit, times);
    }
    return m_cellText;
}

uint64_t VFilePanel::CellNumber(int row, int field) const
{
    PanelEntry entry = m_listing[row];
    bool packed = m_fieldColumns[static_cast<size_t>(field)] == PackedSize;
    return SizeCell(entry, packed ? entry.PackedSize() : entry.FileSize());
}

// The cursor goes to the remembered name (the exact name first, else one
// that differs only in case); without it the page starts at the top.
void VFilePanel::RestoreCursor()
{
    int found = m_cursorName ? m_listing.Find(*m_cursorName) : -1;
    if (found >= 0)
        m_cursor = found;
    else
        m_top = 0;
    m_cursorName.reset();
    m_cursor = std::clamp(m_cursor, 0, std::max(RowCount() - 1, 0));
}
