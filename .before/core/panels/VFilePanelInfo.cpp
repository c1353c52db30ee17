// VFilePanel: the information area: the selection and totals lines, the
// sort letter and the description of the cursor's entry.
#include "host/FormatNumber.h"
#include "panels/EntryText.h"
#include "panels/PanelColours.h"
#include "panels/PanelHost.h"
#include "panels/PanelText.h"
#include "panels/VFilePanel.h"
#include "platform/Text.h"

#include <algorithm>

namespace {

constexpr int kSelectedString = 1000;
constexpr int kTotalsString = 1001;
// Indexed by sort mode less one: mode 1 gives 'n', and mode 9 gives 'o'.
constexpr char kSortLetters[] = "nxmacspdo";
constexpr uint8_t kRightPointer = 0x10;
constexpr uint8_t kLeftPointer = 0x11;
constexpr int kSizeWidth = 9;

// The sort letter, upper case for a descending order; mode 0 has none.
char32_t SortLetter(int mode, bool reversed)
{
    if (mode < 1 || mode > 9)
        return U' ';
    char letter = kSortLetters[mode - 1];
    // For mode 3 reversed, 'm' shifted by the case difference gives 'M'.
    return static_cast<char32_t>(reversed ? letter - 'a' + 'A' : letter);
}

} // namespace

int VFilePanel::Paint()
{
    VTablePanel::Paint();
    if (m_infoRows == 0 || !m_listed)
        return 0;
    const Totals& totals = m_totals;
    // The selection line sits above the information rows; the totals line sits on the bottom frame
    // row.
    if (totals.selected > 0) {
        std::string text = FormatCounts(PanelString(kSelectedString), { totals.selected });
        DrawSummary(Height() - m_infoRows - 2, totals.selectedBytes, text,
            PanelColour(kPanelSelectedCursor));
    }
    const PanelSettings& settings = Settings();
    if (settings.showInfo) {
        std::string text
            = FormatCounts(PanelString(kTotalsString), { totals.directories, totals.files });
        DrawSummary(Height() - 1, totals.bytes, text, PanelColour(kPanelFrame));
    }
    if (settings.showSort && Width() >= 3 && Height() >= 2)
        DrawSortLetter();
    // The description needs more than the two frame columns and at least one listed row.
    if (Width() <= 2 || RowCount() == 0)
        return 0;
    if (m_search)
        DrawQuickSearch();
    else
        DescribeCursorEntry();
    return 0;
}

// The size, then the text, centred on row `y` between the frame's sides.
void VFilePanel::DrawSummary(int y, uint64_t bytes, const std::string& text, uint8_t attr)
{
    // Both lines size the number from the selection label's width: a 40-column panel with a
    // 20-column label gets 40 - 20 - 14 = 6 columns, and a panel without 18 spare columns gets 4.
    int textWidth = Text::Width(PanelString(kSelectedString));
    int numberWidth = Width() - textWidth - 18 < 0 ? 4 : Width() - textWidth - 14;
    std::string line(static_cast<size_t>(numberWidth), ' ');
    int length = FormatNumber(line.data(), numberWidth, bytes, kNumberSeparators);
    line.resize(static_cast<size_t>(std::max(length, 0)));
    line += text;
    Text::Fit fit = Text::FitStart(line, Width() - 2);
    // The line is centred on the inner width and never starts left of column 1: 20 columns in a
    // 40-wide panel start at 19 - 10 = 9.
    int start = std::max((Width() - 2) / 2 - fit.columns / 2, 1);
    PutText(start, y, std::string_view(line).substr(0, fit.bytes), Width() - 1 - start, attr);
}

void VFilePanel::DrawSortLetter()
{
    int y = TitlesRow() != 0 ? 1 : 0;
    FillCells(1, y, 1, PanelColour(kPanelSelected));
    PutChar(1, y, SortLetter(m_sortMode, m_reversed));
}

// The name, the size (or a marker) and the modification date and time of
// the cursor's entry, each shown when the panel is wide enough.
void VFilePanel::DescribeCursorEntry()
{
    const FileEntry* entry = CursorEntry();
    if (entry == nullptr)
        return;
    int w = Width();
    int y = Height() - 2;
    uint8_t attr = PanelColour(kPanelText);
    std::string_view name = EntryName(*entry);
    // A name wider than its w - 28 columns shows a pointer at column 1, then as much of the name's
    // end as fits in w - 29 columns.
    if (w > 28 && Text::Width(name) > w - 28) {
        PutChar(1, y, Text::Cp437(kLeftPointer));
        PutText(2, y, name.substr(name.size() - Text::FitEnd(name, w - 29).bytes), w - 29, attr);
    } else if (w > 28) {
        PutText(1, y, name, w - 28, attr);
    }
    // A directory with no size gets a marker instead of a number, told whether it is the parent
    // entry.
    if (w > 26 && IsDirectoryEntry(*entry) && entry->FileSize() == 0) {
        DrawMarker(IsParentEntry(*entry), w - 25, y, kSizeWidth, attr);
    } else if (w > 26) {
        std::string size(kSizeWidth, ' ');
        // The size is drawn only when FormatNumber produced some text.
        if (FormatNumber(
                size.data(), kSizeWidth, entry->FileSize(), kNumberSeparators | kNumberRightAlign)
            > 0)
            PutText(w - 25, y, size, kSizeWidth, attr);
    }
    std::tm local;
    // An unknown or impossible time stamp leaves out both the date and the time.
    if (!ToLocalTime(entry->modificationTime, &local))
        return;
    // The date takes ten columns from w - 16 and the time six from w - 7, each with a leading
    // space and each only when the panel is wide enough for it.
    if (w > 18)
        PutText(w - 16, y, " " + DateText(local) + " ", 10, attr);
    if (w > 8)
        PutText(w - 7, y, " " + TimeText(local), 6, attr);
}
