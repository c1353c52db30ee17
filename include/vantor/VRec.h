// A rectangle on the screen: position and size in cells.
#pragma once

#include "vantor/Export.h"

#include <cstdint>

struct VEXPORT VRec {
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;

    constexpr VRec() = default;
    constexpr VRec(int x0, int y0, int width, int height)
        : x(static_cast<int16_t>(x0))
        , y(static_cast<int16_t>(y0))
        , w(static_cast<int16_t>(width))
        , h(static_cast<int16_t>(height))
    { }

    constexpr int Right() const { return x + w; }
    constexpr int Bottom() const { return y + h; }
    constexpr bool Contains(int px, int py) const
    {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    // The part both rectangles cover; empty (w or h 0) when none.
    constexpr VRec Intersect(const VRec& other) const
    {
        int left = x > other.x ? x : other.x;
        int top = y > other.y ? y : other.y;
        int right = Right() < other.Right() ? Right() : other.Right();
        int bottom = Bottom() < other.Bottom() ? Bottom() : other.Bottom();
        if (right <= left || bottom <= top)
            return VRec(left, top, 0, 0);
        return VRec(left, top, right - left, bottom - top);
    }

    // Moved, not resized, into a room of `width` by `height` cells as far as
    // it goes; the top left corner stays in when the rectangle is too big.
    constexpr VRec MovedInto(int width, int height) const
    {
        int left = x < width - w ? x : width - w;
        int top = y < height - h ? y : height - h;
        return VRec(left > 0 ? left : 0, top > 0 ? top : 0, w, h);
    }

    constexpr bool operator==(const VRec&) const = default;
};
