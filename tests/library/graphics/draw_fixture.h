// A small 8-bit screen with a one-pixel sentinel border around it, selected
// as the current screen, for exact pixel tests of the drawing primitives.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "platform/board/board.h"
#include "platform/board/glide.h"
#include "support/tempdir.h"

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

// The maths tables the 2D view reads (built in a folder of the test's own).
inline void draw_test_tables()
{
    test_enter_temp_dir();
    trig_init();
}

// The standard 2D view of the drawing tests, with its tables: viewport
// 0..100 square over a 101 x 101 screen, window -1000..1000 (0.05 pixels
// per world unit), centre at the window's middle, no rotation.
inline void standard_view()
{
    draw_test_tables();
    view2d_set(0, 0, 101, 101, -1000, -1000, 1000, 1000);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
}

// The software board, open for one test and cleared to a colour; drawing
// goes to it while gfx_glide_mode is set.
struct open_board {
    explicit open_board(uint32_t clear_rgb = 0x000000)
    {
        GrHwConfiguration hw;
        grSstQueryBoards(&hw);
        grGlideInit();
        grSstQueryHardware(&hw);
        grSstSelect(0);
        grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_RGBA, GR_ORIGIN_UPPER_LEFT, 2, 1);
        grBufferClear(clear_rgb << 8, 0, 0xFFFF);
        gfx_glide_mode = 1;
    }
    ~open_board()
    {
        gfx_glide_mode = 0;
        grGlideShutdown();
    }
    open_board(const open_board &) = delete;
    open_board &operator=(const open_board &) = delete;

    // A back-buffer pixel as 0x00RRGGBB.
    static uint32_t pixel(int32_t x, int32_t y)
    {
        GrLfbInfo_t info;
        grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE, &info);
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        const uint32_t *p = static_cast<const uint32_t *>(info.lfbPtr);
        return p[(size_t)y * (info.strideInBytes / 4) + (size_t)x] & 0x00FFFFFF;
    }
};

// Marks every board vertex so that a drawing shows how many it filled.
constexpr float POOL_MARK = -12345.0f;
inline void pool_mark()
{
    for (GrVertex &g : glide_vertex_pool)
        g.x = POOL_MARK;
}
inline int pool_used()
{
    int n = 0;
    while (n < POLY_MAX_VERTICES && glide_vertex_pool[n].x != POOL_MARK)
        n++;
    return n;
}

// The 0x00RRGGBB word of a working-palette entry.
inline uint32_t working_rgb(int colour)
{
    return (uint32_t)palette_working[colour][0] << 16 | (uint32_t)palette_working[colour][1] << 8 |
           palette_working[colour][2];
}
