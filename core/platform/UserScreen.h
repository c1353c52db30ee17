// The user screen: the picture that the output of child programs (and the
// lines the program prints between them) leaves on a terminal, kept by
// libvterm.
//
// It is fed the bytes the real terminal gets and answers nothing back: the
// real terminal answers the programs' queries. Picture() reads it as console
// cells, the desktop's background; PaintBytes() draws it again, with the
// programs' own colours, on a terminal whose screen shows something else.
#pragma once

#include "platform/UserScreenGuard.h"
#include "vantor/Console.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <vterm.h>

class UserScreen {
public:
    // libvterm's mark for the right half of a wide character.
    static constexpr uint32_t kWideTail = static_cast<uint32_t>(-1);
    // The character a cell shows: a blank for an empty cell, a combining
    // mark with nothing to go on, and a character whose width is not the
    // cell's (the left half of a wide character whose right half was
    // written over); U+FFFD for a value that is no character.
    static char32_t Shown(const VTermScreenCell& cell);

    UserScreen(int width, int height);
    ~UserScreen();
    UserScreen(const UserScreen&) = delete;
    UserScreen& operator=(const UserScreen&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Resize(int width, int height);
    void Feed(std::string_view bytes);
    // What the console does to the terminal when it takes it back from a
    // program: main screen, default colours, visible cursor. A program that
    // died on the alternate screen leaves the main screen as the picture.
    void EndProgram();

    // `width` x `height` cells row by row, cut or padded with blanks. Colours
    // become attribute bytes: the default ones 0x07, the 16 indexed ones by
    // their number (bold makes the first eight bright), any other the
    // nearest of the 16; reverse swaps them. Combining marks are composed
    // where one character means the same, else dropped.
    std::vector<Cell> Picture(int width, int height) const;
    void Cursor(int* x, int* y) const;
    // Bytes that clear a terminal and draw the picture on it, ending with
    // the default colours and the cursor where the programs left it.
    std::string PaintBytes() const;

private:
    friend struct UserScreenCallbacks;

    struct Deleter {
        void operator()(VTerm* vt) const;
    };

    // The cell at (x, y); the right half of a wide character that is not
    // shown is a blank with the left half's looks.
    VTermScreenCell CellAt(int x, int y) const;
    // The first `width` columns of row `y` up to their last cell that a
    // cleared terminal does not show already.
    int DrawnWidth(int y, int width) const;
    // PaintBytes() for `height` rows from row `top`, `width` columns wide.
    std::string Paint(int top, int width, int height) const;
    // A new libvterm screen of this size, as it is after a reset.
    void Open();
    // Bytes straight to libvterm, past the guard.
    void Write(std::string_view bytes);

    std::unique_ptr<VTerm, Deleter> m_vt;
    VTermScreen* m_screen = nullptr;
    int m_width;
    int m_height;
    bool m_altScreen = false;
    UserScreenGuard m_guard;
    std::string m_filtered;
};
