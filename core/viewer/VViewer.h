// VViewer: the viewer's window. It covers the desktop but the key bar and
// shows one file read-only: the status line in its first row, the text in
// NoWrap, Wrap or Hex mode below, with searches, go-to and the code page
// chosen in dialogs. VViewFile opens a file in it, runs it modally and
// keeps the position history.
#pragma once

#include "res/ResIds.h"
#include "vantor/Export.h"
#include "vantor/VWnd.h"
#include "viewer/FileWindow.h"
#include "viewer/TextModel.h"
#include "viewer/ViewState.h"

#include <string>

class VEXPORT VViewer : public VWnd {
public:
    // Reads the file through `handle`, which the caller keeps open for the
    // viewer's life.
    explicit VViewer(int handle);

    int Paint() override;
    int Destroy() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    // Follows the desktop's size when the viewer was made to fill it.
    int OnIdle() override;

    // False when the window's buffer could not be had.
    bool Valid() const { return m_file.Valid(); }
    ViewState& State() { return m_state; }
    const ViewState& State() const { return m_state; }
    // The search text (UTF-8) and flags, kept for the viewer's life.
    struct Search {
        std::string text;
        bool caseSensitive = false;
        bool backward = false;
    };
    Search& SearchSettings() { return m_search; }
    // Keeps the window the desktop's size, less the key bar's row.
    void FillDesktop(bool fill) { m_fillDesktop = fill; }
    // The rectangle that fills the desktop above the key bar.
    static VRec DesktopArea();

    // The moves the keys make, also for the searches and go-to.
    void LinesDown(int n);
    void LinesUp(int n);
    void GoToEnd();

    // The dialogs and the searches (ViewerDialogs.cpp, ViewerSearch.cpp).
    void SearchDialog();
    void SearchAgain(bool backward);
    void GoToDialog();
    void CodePageDialog();

    int TextRows() const { return Height() - 1; }

private:
    enum class Action;
    static Action ActionOf(KeyEvent key, int mode);
    void Perform(Action action, KeyEvent key);
    // The text in the state's code page, its units in the top's phase.
    TextModel Model();
    int WrapWidth() const { return m_state.mode == ViewState::Wrap ? Width() : 0; }
    // Brings the found text into view as the searches leave it.
    void ShowMatch();
    void ShowMessage(StringId text, int width);

    FileWindow m_file;
    TextCodec m_codec;
    ViewState m_state;
    Search m_search;
    bool m_fillDesktop = false;
};

// Views the file at `path` modally in a window at (x, y) of width × height,
// or over the whole desktop less the key bar when width or height is not
// above 0. 0 after the viewer was shown and closed; -1 when the file could
// not be opened and the user gave up. `reserved` is ignored.
VEXTERN_C VEXPORT int VViewFile(
    const char* path, int x, int y, int width, int height, int reserved);
