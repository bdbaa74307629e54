// Points and rectangles in pixels, laid out like the platform's (left, top, right, bottom).
#pragma once

#include <cstdint>

namespace vantrel {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;

    std::int32_t Width() const { return right - left; }
    // Right and bottom edges are outside, as on the platforms.
    bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

}  // namespace vantrel
