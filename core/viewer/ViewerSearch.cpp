// VViewer: the search dialog, the searches forwards and backwards, and
// bringing the found text into view.
#include "viewer/RowWalker.h"
#include "viewer/SearchRunner.h"
#include "viewer/VViewer.h"
#include "viewer/ViewMoves.h"
#include "viewer/ViewerDialog.h"

#include <algorithm>

namespace {

constexpr uint32_t kCaseSensitiveBox = 200;
constexpr uint32_t kBackwardBox = 201;
constexpr int kNotFoundWidth = 25;
// The found text stands this many columns before the right edge, and this
// many lines below the top.
constexpr int kMatchFromRight = 20;
constexpr int kLinesAboveMatch = 3;

} // namespace

void VViewer::SearchDialog()
{
    bool ok = dialog_run::Run(
        kDlgSearch, this,
        [&](VDlg& dialog) {
            dialog_run::Propose(dialog, viewer_dialog::kField, m_search.text);
            dialog_run::SetCheckState(dialog, kCaseSensitiveBox, m_search.caseSensitive);
            dialog_run::SetCheckState(dialog, kBackwardBox, m_search.backward);
        },
        [&](VDlg& dialog) {
            m_search.text = dialog.GetItemText(viewer_dialog::kField);
            m_search.caseSensitive = dialog_run::CheckState(dialog, kCaseSensitiveBox) != 0;
            m_search.backward = dialog_run::CheckState(dialog, kBackwardBox) != 0;
        });
    if (ok)
        SearchAgain(m_search.backward);
}

// Forwards from the top, or from just after the start of the found text;
// backwards the text must end before the top, or before the last byte of
// the found text.
void VViewer::SearchAgain(bool backward)
{
    if (m_search.text.empty())
        return;
    TextModel model = Model();
    TextSearch search(m_search.text, m_state.codePage, m_search.caseSensitive, model.Phase());
    bool marked = m_state.matchStart >= 0;
    int unit = model.Unit();
    int handle = m_file.Handle();
    int64_t result = TextSearch::kNotFound;
    if (backward) {
        int64_t end = std::max<int64_t>(marked ? m_state.matchEnd - unit : m_state.top, 0);
        result = SearchRunner::Run(this, m_search.text, end,
            [&](TextSearch::Progress& progress) { return search.Backward(handle, end, progress); });
    } else {
        int64_t from = marked ? m_state.matchStart + unit : m_state.top;
        result = SearchRunner::Run(this, m_search.text, m_file.Size() - from,
            [&](TextSearch::Progress& progress) { return search.Forward(handle, from, progress); });
    }
    m_file.Refresh();
    if (result == TextSearch::kCancelled)
        return;
    if (result < 0) {
        ShowMessage(kStrTextNotFound, kNotFoundWidth);
        m_state.ClearMark();
        return;
    }
    m_state.matchStart = result;
    m_state.matchEnd = result + search.Length() - 1;
    ShowMatch();
}

void VViewer::ShowMatch()
{
    int64_t match = m_state.matchStart;
    m_state.top = match;
    TextModel model = Model();
    if (m_state.mode == ViewState::NoWrap) {
        int64_t lineStart = model.LineStartAtOrBefore(match);
        int column = 0;
        RowWalker(model, lineStart, 0).Row([&](const TextChar& ch, int64_t pos, int at) {
            column = at;
            if (pos >= match)
                return false;
            column = RowWalker::Advance(ch, at);
            return true;
        });
        m_state.top = lineStart;
        m_state.columnOffset = std::max(column - Width() + kMatchFromRight, 0);
    } else if (m_state.mode == ViewState::Wrap) {
        m_state.top = ViewMoves::Up(model, match + model.Unit(), 1, Width());
    }
    LinesUp(kLinesAboveMatch);
}
