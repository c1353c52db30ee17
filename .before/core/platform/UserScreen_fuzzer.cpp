// The user screen takes whatever a child program prints: any bytes, any
// sizes. Its picture must stay whole, and a repaint must show what it
// painted. (The first repaint may differ where libvterm and the text module
// disagree about a rare character's width; the repaint of a repaint may
// not.)
#include "platform/UserScreen.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the size, so resizes with content happen.
    int width = 1 + data[0] % 90;
    int height = 1 + data[1] % 40;
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    UserScreen screen(width, height);
    size_t half = bytes.size() / 2;
    screen.Feed(bytes.substr(0, half));
    screen.Resize(height, width);
    screen.Feed(bytes.substr(half));
    screen.EndProgram();

    std::vector<Cell> picture = screen.Picture(screen.Width(), screen.Height());
    for (size_t i = 0; i < picture.size(); ++i) {
        int x = static_cast<int>(i % screen.Width());
        // A right half always follows its left half.
        if (picture[i].wide == 2 && (x == 0 || picture[i - 1].wide != 1))
            std::abort();
    }
    UserScreen copy(screen.Width(), screen.Height());
    copy.Feed(screen.PaintBytes());
    UserScreen again(screen.Width(), screen.Height());
    again.Feed(copy.PaintBytes());
    if (again.Picture(again.Width(), again.Height()) != copy.Picture(copy.Width(), copy.Height()))
        std::abort();
    return 0;
}
