// The block operations of the 2D layer run for every cockpit instrument,
// display page and UI repaint: full-screen fills and copies, frame-buffer
// copies through the palette words, and text.
#include <benchmark/benchmark.h>

#include <vector>

#include "library/graphics/blit.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/graphics/setmblk.h"
#include "library/graphics/text.h"

namespace {

// Creates the 640x480 screen once, on the first call, and selects it again on every call, so each
// benchmark draws into this screen whatever was selected before it.
screen_record *bench_screen()
{
    static screen_record *s = screen_create(640, 480);
    screen_select(s);
    return s;
}

void BM_rect_fill_screen(benchmark::State &state)
{
    bench_screen();
    for (auto _ : state) {
        // The rectangle starts at 1,1 and spans 638 by 478, leaving a one-pixel border; the items
        // counted below match that area, and ClobberMemory keeps the writes from being dropped.
        rect_fill(0x0b0a0b0a, 1, 1, 638, 478);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 638 * 478);
}
BENCHMARK(BM_rect_fill_screen);

void BM_blit_copy_screen(benchmark::State &state)
{
    bench_screen();
    std::vector<uint8_t> src(640 * 480, 7);
    for (auto _ : state) {
        blit_copy(0, 0, 640, 480, src.data(), 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_blit_copy_screen);

void BM_blit_transparent_lfb(benchmark::State &state)
{
    // A frame buffer of 4 bytes a pixel, 640 wide and 480 high, whose address and stride the copy
    // takes from lfb_pixels and lfb_stride.
    std::vector<uint8_t> board(640 * 4 * 480);
    lfb_pixels = board.data();
    lfb_stride = 640 * 4;
    std::vector<uint8_t> src(320 * 200);
    // Every fifth source byte (i % 5 == 0) is zero and the rest are nonzero; the 320x200 block at
    // 100,100 ends at 420,300, inside the buffer.
    for (size_t i = 0; i < src.size(); i++)
        src[i] = (uint8_t)(i % 5 ? i : 0);
    for (auto _ : state) {
        blit_transparent_lfb(100, 100, 320, 200, src.data(), 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_blit_transparent_lfb);

void BM_font_draw_string(benchmark::State &state)
{
    bench_screen();
    font_select(&font_large);
    for (auto _ : state) {
        // The cursor is reset before each draw so every iteration starts at 10,10; the 38 items
        // are the string's 38 characters.
        text_cursor = {10, 10};
        font_draw_string("ALTITUDE 12500  SPEED 450  HEADING 270");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 38);
}
BENCHMARK(BM_font_draw_string);

} // namespace
