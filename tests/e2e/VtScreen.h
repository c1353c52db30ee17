// The picture a terminal shows for a stream of output bytes, kept by libvterm.
//
// Colours are reported as the 16 colour indexes of a text-mode attribute
// byte (CGA order: 1 blue, 2 green, 4 red, +8 bright), so that a cell can be
// compared with the attribute the program drew it with.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

struct ScreenCell {
    static constexpr int kDefaultColour = -1; // the terminal's own colour (SGR 39/49)
    static constexpr int kOtherColour = -2; // a 256-colour or RGB colour

    std::string text = " "; // the character, combining marks included, as UTF-8
    int width = 1; // 2 for the left half of a wide character
    int fg = kDefaultColour;
    int bg = kDefaultColour;
    bool bold = false;
    bool reverse = false;

    // The text-mode attribute byte (bg << 4 | fg), or -1 when a colour is
    // not one of the 16.
    int Attr() const { return fg >= 0 && bg >= 0 ? (bg << 4) | fg : -1; }
};

struct CursorPos {
    int row = 0;
    int col = 0;
    bool operator==(const CursorPos&) const = default;
};

// The whole picture at one moment: a copy that later output cannot change,
// so that several reads of it never see two different frames.
struct ScreenPicture {
    int rows = 0;
    int cols = 0;
    std::vector<ScreenCell> cells; // row by row
    CursorPos cursor;
    bool cursorVisible = true;
    bool altScreen = false;
    std::string title;

    // A blank cell outside the screen.
    ScreenCell Cell(int row, int col) const;
    // One row without trailing blanks; a negative row counts from the bottom.
    std::string Row(int row) const;
    // Rows joined with "\n", trailing blanks of each row and blank rows at
    // the end left out.
    std::string Text() const;
    // The screen as a failure shows it: a line on the cursor, the screen and
    // the title ending with `note`, then the rows numbered in a frame.
    std::string Dump(std::string_view note) const;
};

class VtScreen {
public:
    VtScreen(int rows, int cols);
    ~VtScreen();
    VtScreen(const VtScreen&) = delete;
    VtScreen& operator=(const VtScreen&) = delete;

    void Feed(std::string_view bytes);
    // What the terminal answered to queries (device attributes, cursor
    // position reports) since the last call.
    std::string TakeReplies();
    void Resize(int rows, int cols);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }
    ScreenPicture Picture() const;
    // As ScreenPicture reads them.
    std::string Text() const { return Picture().Text(); }
    std::string Row(int row) const { return Picture().Row(row); }
    ScreenCell Cell(int row, int col) const;
    CursorPos Cursor() const;
    bool CursorVisible() const { return m_cursorVisible; }
    bool AltScreen() const { return m_altScreen; }
    const std::string& Title() const { return m_title; }
    std::string Dump(std::string_view note) const { return Picture().Dump(note); }

private:
    friend struct VtCallbacks;

    struct Deleter {
        void operator()(VTerm* vt) const;
    };

    std::unique_ptr<VTerm, Deleter> m_vt;
    VTermScreen* m_screen = nullptr;
    int m_rows;
    int m_cols;
    std::string m_replies;
    bool m_cursorVisible = true;
    bool m_altScreen = false;
    std::string m_title;
};

} // namespace e2e
