/*
 * Keeps a fixed pool of screen records and the shared 2D drawing state. Selecting a screen copies
 * its size, position and pixels into gfx_context, sets a full clip window and points each entry of
 * screen_rows at the start of that row. Primitives then draw through screen_rows and clip_window
 * until another screen is selected. screen_frame_end presents the frame, updates the palette and
 * advances the page counter. gfx_init sets the mode and fills the byte-word table, and gfx_reset
 * returns all of this state to its starting values.
 */
#include "library/graphics/screen.h"

#include <algorithm>
#include <iterator>

#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/setmblk.h"
#include "library/graphics/view.h"
#include "library/system/memory.h"
#include "platform/board/board.h"

namespace {
const char SCREEN_PATH[] = "\\library\\graphics\\screen";

// Record i is taken while screen_in_use[i] is non-zero; records are handed out and given back by
// slot, never moved.
screen_record screen_pool[SCREEN_POOL_SIZE];
int32_t screen_in_use[SCREEN_POOL_SIZE];

// The row-pointer table grows to the tallest screen selected.
int32_t screen_rows_capacity;

// Stored by gfx_init, gfx_set_display_kind and vmode_set, and only read back through their
// getters.
int32_t display_kind;
int32_t display_mode;

// Hands out the lowest free slot. When all SCREEN_POOL_SIZE (100) records are taken, the error is
// fatal.
screen_record *screen_take()
{
    for (int i = 0; i < SCREEN_POOL_SIZE; i++) {
        if (!screen_in_use[i]) {
            screen_in_use[i] = 1;
            return &screen_pool[i];
        }
    }
    fatal_error("Not Enough Screens", SCREEN_PATH, __LINE__);
    return nullptr;
}

// The table only grows: selecting 480 rows and then 240 keeps the 480-entry table. The new table
// is allocated before the old one is freed, and no entries are copied, because screen_select
// rewrites every row it uses.
void screen_rows_reserve(int32_t rows)
{
    if (rows <= screen_rows_capacity)
        return;
    auto **table = static_cast<uint8_t **>(memory_alloc((uint32_t)rows * sizeof(uint8_t *), SCREEN_PATH, __LINE__));
    memory_free(screen_rows, SCREEN_PATH, __LINE__);
    screen_rows = table;
    screen_rows_capacity = rows;
}
} // namespace

// The pointer's two save-under buffers: one 32x32 image each.
uint8_t pointer_save_buffers[2][POINTER_SAVE_BYTES];

namespace {
// The save-under pointers are the only non-zero starting fields; gfx_reset calls this again so
// they survive a reset.
constexpr gfx_context_state gfx_context_initial()
{
    gfx_context_state s{};
    s.pointer_save[0] = pointer_save_buffers[0];
    s.pointer_save[1] = pointer_save_buffers[1];
    return s;
}
} // namespace

constinit gfx_context_state gfx_context = gfx_context_initial();
uint8_t **screen_rows;
display_size_state display_size;
int32_t page_flip;
int32_t screen_page;
int32_t gfx_glide_mode;
uint8_t *lfb_pixels;
int32_t lfb_stride;
int32_t poly_count;
uint32_t gfx_byte_words[256];

void lfb_sync() { board_finish(); }
void lfb_sync_rows(int32_t first, int32_t last) { board_finish_rows(first, last); }

bool lfb_queue_picture(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_stride, const uint32_t *words, bool transparent)
{
    return board_queue_picture(lfb_pixels, lfb_stride, x, y, width, height, source, source_stride, words,
                               transparent);
}

screen_record *screen_create(int32_t width, int32_t height)
{
    screen_record *s = screen_take();
    s->width = width;
    s->height = height;
    s->row_extra = 0;
    s->display_x = 0;
    s->display_y = 0;
    // A negative width or height counts as 0, so the allocation is 0 bytes.
    uint32_t bytes = (uint32_t)(width > 0 ? width : 0) * (uint32_t)(height > 0 ? height : 0);
    s->pixels = static_cast<uint8_t *>(memory_alloc(bytes, SCREEN_PATH, __LINE__));
    s->flags = SCREEN_OWNS_PIXELS;
    // The flag is decided against display_size at creation only; a later display_set_size does not
    // change it.
    if (width == display_size.width && height == display_size.height)
        s->flags |= SCREEN_DISPLAY_SIZED;
    return s;
}

// With flags 0, the caller's pixels are never freed here and never treated as display-sized.
screen_record *screen_wrap(int32_t width, int32_t height, int32_t row_extra, uint8_t *pixels)
{
    screen_record *s = screen_take();
    s->width = width;
    s->height = height;
    s->row_extra = row_extra;
    s->display_x = 0;
    s->display_y = 0;
    s->pixels = pixels;
    s->flags = 0;
    return s;
}

// The record is found by its address, and a pointer not from the pool is fatal. If it is the
// current screen, only gfx_context.screen is cleared.
void screen_free(screen_record *screen)
{
    int slot = -1;
    for (int i = 0; i < SCREEN_POOL_SIZE; i++)
        if (&screen_pool[i] == screen)
            slot = i;
    if (slot < 0) {
        fatal_error("Too many Screens", SCREEN_PATH, __LINE__);
        return;
    }
    if (gfx_context.screen == screen)
        gfx_context.screen = nullptr;
    if (screen->flags & SCREEN_OWNS_PIXELS)
        memory_free(screen->pixels, SCREEN_PATH, __LINE__);
    screen->pixels = nullptr;
    screen_in_use[slot] = 0;
}

int32_t screen_pool_in_use()
{
    int32_t count = 0;
    for (int32_t taken : screen_in_use)
        count += taken != 0;
    return count;
}

void screen_select(screen_record *screen)
{
    gfx_context.screen = screen;
    if (screen == nullptr)
        return;
    gfx_context.width = screen->width;
    gfx_context.height = screen->height;
    gfx_context.row_extra = screen->row_extra;
    gfx_context.display_x = screen->display_x;
    gfx_context.display_y = screen->display_y;
    gfx_context.pixels = screen->pixels;
    // Rows are width + row_extra bytes apart: with width 320 and row_extra 64, row 2 starts at
    // pixels + 768.
    gfx_context.row_pitch = screen->width + screen->row_extra;
    gfx_context.display_sized = (screen->flags & SCREEN_DISPLAY_SIZED) ? 1 : 0;
    gfx_context.clip_window = {0, 0, screen->width - 1, screen->height - 1};
    gfx_context.half_width = screen->width / 2;
    gfx_context.half_height = screen->height / 2;
    screen_rows_reserve(screen->height);
    for (int32_t y = 0; y < screen->height; y++)
        screen_rows[y] = screen->pixels + (intptr_t)y * gfx_context.row_pitch;
}

screen_record *screen_current() { return gfx_context.screen; }

// Writes both the context and the record, so selecting this screen again keeps the position.
void screen_set_position(int32_t display_x, int32_t display_y)
{
    gfx_context.display_x = display_x;
    gfx_context.display_y = display_y;
    if (gfx_context.screen != nullptr) {
        gfx_context.screen->display_x = display_x;
        gfx_context.screen->display_y = display_y;
    }
}

void screen_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    gfx_context.clip_window = {x1, y1, x2, y2};
}

void screen_get_clip(clip_rect *out) { *out = gfx_context.clip_window; }

void screen_clip_save(int32_t clip[4])
{
    const clip_rect &c = gfx_context.clip_window;
    clip[0] = c.x1;
    clip[1] = c.y1;
    clip[2] = c.x2;
    clip[3] = c.y2;
}

void screen_clip_restore(const int32_t clip[4]) { gfx_context.clip_window = {clip[0], clip[1], clip[2], clip[3]}; }

void screen_clip_full()
{
    gfx_context.clip_window = {0, 0, gfx_context.width - 1, gfx_context.height - 1};
}

void screen_clear(uint32_t pattern)
{
    // Covers the whole screen regardless of the clip window.
    rect_fill(pattern, 0, 0, gfx_context.width, gfx_context.height);
}

void screen_fill_clip(uint32_t pattern)
{
    const clip_rect &c = gfx_context.clip_window;
    // Clip edges are inclusive: x1 = 10 and x2 = 19 give a width of 10.
    rect_fill(pattern, c.x1, c.y1, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
}

// The lock count is raised only for the length of the wait.
void screen_lock_display()
{
    gfx_context.display_lock_count++;
    display_wait_lock();
    gfx_context.display_lock_count--;
}

void screen_flip()
{
    // Waits for the display before the frame-end step; screen_frame_end alone does not wait.
    display_wait_lock();
    screen_frame_end();
}

void screen_frame_end()
{
    display_present();
    palette_update();
    // screen_page runs 0, 1, 2, 3, 0, and poly_count restarts with each presented frame.
    screen_page++;
    if (screen_page > 3)
        screen_page = 0;
    poly_count = 0;
}

int32_t gfx_init(int32_t kind, int32_t mode)
{
    display_kind = kind;
    int32_t result = vmode_set(mode);
    // The tables are filled only when vmode_set returns non-zero. Entry 0x12 becomes 0x12121212.
    if (result) {
        shade_table_identity();
        for (uint32_t i = 0; i < 256; i++)
            gfx_byte_words[i] = i * 0x01010101u;
        palette_read_back();
    }
    return result;
}

void gfx_set_display_kind(int32_t kind) { display_kind = kind; }
int32_t gfx_display_kind() { return display_kind; }

int32_t vmode_set(int32_t mode)
{
    display_mode = mode;
    return set_video_mode(mode);
}

int32_t vmode_get() { return display_mode; }

void display_set_size(int32_t width, int32_t height)
{
    display_size.width = width;
    display_size.height = height;
    display_size.half_width = width / 2;
    display_size.half_height = height / 2;
}

void display_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    display_size.clip = {x1, y1, x2, y2};
}

void display_clip_full()
{
    display_size.clip = {0, 0, display_size.width - 1, display_size.height - 1};
}

void gfx_reset()
{
    // Screens are freed first, so owned pixels are released and the current screen is cleared
    // before the row table and the context are reset.
    for (screen_record &screen : screen_pool)
        if (screen_in_use[&screen - screen_pool])
            screen_free(&screen);
    memory_free(screen_rows, SCREEN_PATH, __LINE__);
    screen_rows = nullptr;
    screen_rows_capacity = 0;
    gfx_context = gfx_context_initial();
    display_size = {};
    page_flip = 0;
    screen_page = 0;
    gfx_glide_mode = 0;
    lfb_pixels = nullptr;
    lfb_stride = 0;
    poly_count = 0;
    std::fill(std::begin(gfx_byte_words), std::end(gfx_byte_words), 0u);
    display_kind = 0;
    display_mode = 0;
    view2d_state = {};
    poly_set_depth_range(0);
    palette_reset();
    ddraw_reset();
}
