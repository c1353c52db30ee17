// VFilePanel: the information area: the selection and totals lines, the
// sort letter and the description of the cursor's entry.
#include "panels/EntryText.h"
#include "panels/PanelHost.h"
#include "panels/PanelText.h"
#include "panels/VFilePanel.h"
#include "platform/FsCore.h"
#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/CodePage.h"
#include "vantor/Fs.h"
#include "vantor/Util.h"

#include <algorithm>

namespace {

constexpr char kSortLetters[] = "nxmacspdo";
constexpr uint8_t kLeftPointer = 0x11;
constexpr int kSizeWidth = 9;
// A link's text is a path: at most PATH_MAX bytes.
constexpr int kTargetSize = 4096;

// The sort letter, upper case for a descending order; mode 0 has none.
char32_t SortLetter(int mode, bool reversed)
{
    if (mode < 1 || mode > 9)
        return U' ';
    char letter = kSortLetters[mode - 1];
    return static_cast<char32_t>(reversed ? letter - 'a' + 'A' : letter);
}

} // namespace

int VFilePanel::Paint()
{
    VTablePanel::Paint();
    if (m_infoRows == 0 || !m_listing.IsListed())
        return 0;
    const PanelListing::Totals& totals = m_listing.GetTotals();
    if (totals.selected > 0) {
        std::string text = FormatCounts(ResText(kStrSelectedLine), { totals.selected });
        DrawSummary(
            Height() - m_infoRows - 2, totals.selectedBytes, text, ColGet(kPalPanelSelectedCursor));
    }
    const PanelSettings& settings = Settings();
    if (settings.showInfo) {
        std::string text
            = FormatCounts(ResText(kStrTotalsLine), { totals.directories, totals.files });
        DrawSummary(Height() - 1, totals.bytes, text, ColGet(kPalPanelFrame));
    }
    if (settings.showSort && Width() >= 3 && Height() >= 2)
        DrawSortLetter();
    if (Width() <= 2 || RowCount() == 0)
        return 0;
    if (m_search.Running())
        DrawQuickSearch();
    else
        DescribeCursorEntry();
    return 0;
}

// The size, then the text, centred on row `y` between the frame's sides.
void VFilePanel::DrawSummary(int y, uint64_t bytes, const std::string& text, uint8_t attr)
{
    int textWidth = Text::Width(ResText(kStrSelectedLine));
    int numberWidth = Width() - textWidth - 18 < 0 ? 4 : Width() - textWidth - 14;
    std::string line(static_cast<size_t>(numberWidth), ' ');
    int length = FormatNumber(line.data(), numberWidth, bytes, kNumberSeparators);
    line.resize(static_cast<size_t>(std::max(length, 0)));
    line += text;
    Text::Fit fit = Text::FitStart(line, Width() - 2);
    int start = std::max((Width() - 2) / 2 - fit.columns / 2, 1);
    PutText(start, y, std::string_view(line).substr(0, fit.bytes), Width() - 1 - start, attr);
}

void VFilePanel::DrawSortLetter()
{
    int y = TitlesRow() != 0 ? 1 : 0;
    FillCells(1, y, 1, ColGet(kPalPanelSelected));
    PutChar(1, y, SortLetter(m_sortMode, m_reversed));
}

// The entry's name; for a symbolic link also where it leads.
std::string VFilePanel::DescribedName(PanelEntry entry) const
{
    std::string name(EntryName(entry));
    if (LinkOf(entry, ListsLocalFiles()) == LinkKind::None)
        return name;
    char target[kTargetSize];
    if (FsReadLink(PathOf(name).c_str(), target, sizeof target) < 0)
        return name;
    return name + " \u2192 " + target;
}

// The name, the size (or a marker) and the modification date and time of
// the cursor's entry, each shown when the panel is wide enough.
void VFilePanel::DescribeCursorEntry()
{
    PanelEntry entry = CursorEntry();
    if (!entry)
        return;
    int w = Width();
    int y = Height() - 2;
    uint8_t attr = ColGet(kPalPanel);
    std::string described = DescribedName(entry);
    std::string_view name = described;
    if (w > 28 && Text::Width(name) > w - 28) {
        PutChar(1, y, Text::Cp437(kLeftPointer));
        PutText(2, y, name.substr(name.size() - Text::FitEnd(name, w - 29).bytes), w - 29, attr);
    } else if (w > 28) {
        PutText(1, y, name, w - 28, attr);
    }
    if (w > 26 && IsDirectoryEntry(entry) && entry.FileSize() == 0) {
        DrawMarker(IsParentEntry(entry), w - 25, y, kSizeWidth, attr);
    } else if (w > 26) {
        std::string size(kSizeWidth, ' ');
        if (FormatNumber(
                size.data(), kSizeWidth, entry.FileSize(), kNumberSeparators | kNumberRightAlign)
            > 0)
            PutText(w - 25, y, size, kSizeWidth, attr);
    }
    std::tm local;
    if (!ToLocalTime(entry.ModificationTime(), &local, ListsLocalFiles()))
        return;
    if (w > 18)
        PutText(w - 16, y, " " + DateText(local) + " ", 10, attr);
    if (w > 8)
        PutText(w - 7, y, " " + TimeText(local), 6, attr);
}
