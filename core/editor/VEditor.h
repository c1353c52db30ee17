// The editor window: one text file, edited in a modal window that covers
// the desktop above the key bar. Row 0 is the status line, the rows below
// show the text.
//
// The window turns keys into the model's moves and edits (EditModel),
// paints what the model holds, runs the dialogs (save as, code page, go to
// line, search, replace) and asks before unsaved changes are thrown away.
// VEditFile below is how the rest of the program opens it.
#pragma once

#include "editor/EditHistory.h"
#include "editor/EditModel.h"
#include "vantor/Export.h"
#include "vantor/VWnd.h"

#include <chrono>
#include <string>

class VEditor : public VWnd {
public:
    VEditor();
    ~VEditor() override;

    // Loads the file named by `text` (a missing file starts an empty text)
    // and places the cursor where the user left it; -1, creating no
    // window, when the file cannot be read.
    int Create(const char* text, VRec rect, VWnd* parent, uint32_t flags, uint32_t id) override;
    // Asks about unsaved changes first: -1, staying open, when the user
    // goes back to the text or a save fails.
    int Destroy() override;
    int Paint() override;
    int SetFocus(int activate) override;
    int OnKey(KeyEvent key) override;
    int OnCommand(int code) override;
    // Follows the terminal's size.
    int OnIdle() override;

    const EditModel& Model() const { return m_model; }
    // Whether the file was saved since the editor opened.
    bool SavedOnce() const { return m_savedOnce; }
    // The window takes the desktop above the key bar, also after the
    // terminal changed its size.
    void FollowDesktop(bool follow) { m_followDesktop = follow; }
    // Closes without a question, keeping the history: for when nobody is
    // left to answer.
    void CloseUnasked();

private:
    // Keys.
    bool TypeKey(KeyEvent key);
    bool EditKey(KeyEvent key);
    bool MoveKey(KeyEvent key);
    bool CommandKey(KeyEvent key);
    bool BlockKey(KeyEvent key);
    void TypeCharacter(KeyEvent key);
    void MoveCursor(KeyEvent key, bool vertical, void (*move)(EditModel&, bool ctrl));
    void AfterEdit(EditPos before, int beforeColumn);
    void Copy();
    void Paste();
    void Undo();
    void GoToLine();

    // Commands.
    int Save(const std::string& path);
    int SaveAs();
    void ChooseCodePage();
    void SearchDialog();
    void SearchAgain(bool backward);
    bool Search(bool backward, EditModel::From from);
    void ReplaceDialog();
    void ReplaceMatches();
    void NotFound();
    int AskToSave();

    // Painting.
    void PaintLine(int row, size_t line);
    void PaintStatus();
    void PutText(int x, int row, std::string_view text);

    void LoadPlace();
    void StorePlace();
    void ShowLabels();

    EditModel m_model;
    EditHistory m_history;
    std::string m_search;
    std::string m_replace;
    bool m_caseSensitive = false;
    bool m_backward = false;
    bool m_savedOnce = false;
    bool m_followDesktop = false;
    bool m_hiding = false;
    // A run of typing or of pasted text goes on: one undo step.
    bool m_typing = false;
    bool m_pasting = false;
    bool m_pastedCr = false;
    // A paste arrives as one key per character: the window is drawn at most
    // every few milliseconds meanwhile, and once more when the keys stop.
    bool m_dirty = false;
    std::chrono::steady_clock::time_point m_lastPaint;
    std::string m_labels[3];
};

// Opens the editor on `path` over the desktop (x, y, width and height;
// the desktop above the key bar when width or height is not above 0) and
// waits until it is closed: 2 when the file was saved meanwhile, 0 when it
// was not, -1 when it could not be read and the user gave up.
VEXTERN_C VEXPORT int VEditFile(
    const char* path, int x, int y, int width, int height, int reserved);
