// A small 8-bit screen with a one-pixel sentinel border around it, selected
// as the current screen, for exact pixel tests of the drawing primitives.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "library/graphics/polyvert.h"
#include "library/graphics/screen.h"

constexpr uint8_t SENTINEL = 0xEE;

struct sentinel_screen {
    int32_t width, height;
    std::vector<uint8_t> buffer; // (width + 2) x (height + 2)
    screen_record *record;

    sentinel_screen(int32_t w, int32_t h, uint8_t fill = 0)
        : width(w), height(h), buffer((size_t)(w + 2) * (size_t)(h + 2), SENTINEL)
    {
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                buffer[index(x, y)] = fill;
        record = screen_wrap(w, h, 2, buffer.data() + (w + 2) + 1);
        screen_select(record);
    }
    ~sentinel_screen() { screen_free(record); }
    sentinel_screen(const sentinel_screen &) = delete;
    sentinel_screen &operator=(const sentinel_screen &) = delete;

    size_t index(int32_t x, int32_t y) const { return (size_t)(y + 1) * (size_t)(width + 2) + (size_t)(x + 1); }
    uint8_t &at(int32_t x, int32_t y) { return buffer[index(x, y)]; }

    // Whether every border byte is still the sentinel.
    bool border_intact() const
    {
        for (int32_t y = -1; y <= height; y++)
            for (int32_t x = -1; x <= width; x++)
                if ((x < 0 || y < 0 || x >= width || y >= height) && buffer[index(x, y)] != SENTINEL)
                    return false;
        return true;
    }

    // The pixels that are not the given value.
    std::set<std::pair<int32_t, int32_t>> pixels_not(uint8_t value)
    {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                if (at(x, y) != value)
                    out.insert({x, y});
        return out;
    }

    void fill(uint8_t value)
    {
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                at(x, y) = value;
    }
};

using pixel_set = std::set<std::pair<int32_t, int32_t>>;

// Links the records of an array into a list and returns its first.
inline clip_vertex *link_vertices(std::vector<clip_vertex> &v)
{
    for (size_t i = 0; i < v.size(); i++)
        v[i].next = i + 1 < v.size() ? &v[i + 1] : nullptr;
    return v.empty() ? nullptr : &v[0];
}

// A vertex at a screen point.
inline clip_vertex screen_vertex(int32_t sx, int32_t sy)
{
    clip_vertex v{};
    v.sx = sx;
    v.sy = sy;
    return v;
}
