// Screens: 8-bit drawing targets, the current screen with its clip window,
// the display size and mode, and the end-of-frame step.
//
// Every 2D primitive draws into the current screen, addressed through
// screen_rows (row y = pixels + y * row pitch) and clipped by clip_window.
// While gfx_glide_mode is set the primitives that support both targets write
// 32-bit palette words into the 3D board's frame buffer instead, at
// lfb_pixels + y * lfb_stride + 4 * x.
#pragma once
#include <cstdint>

// One drawing target. Field order and widths are the system's own.
struct screen_record {
    int32_t width;      // pixels per row
    int32_t height;     // rows
    int32_t row_extra;  // bytes between the end of a row and the next row
    int32_t display_x;  // display column of column 0 when presented
    int32_t display_y;  // display row of row 0 when presented
    uint8_t *pixels;    // row 0, one palette index per pixel
    int32_t flags;      // SCREEN_OWNS_PIXELS, SCREEN_DISPLAY_SIZED
};

enum : int32_t {
    SCREEN_OWNS_PIXELS = 1,   // the pixels are freed with the record
    SCREEN_DISPLAY_SIZED = 2, // exactly the display's size: presented by a straight copy
};

constexpr int SCREEN_POOL_SIZE = 100;

// A rectangle of pixels, inclusive on all four sides.
struct clip_rect {
    int32_t x1, y1, x2, y2;
};

struct palette_effect;

constexpr int POINTER_SAVE_BYTES = 1024;

// The 2D drawing context. The scheduler keeps the current screen and the clip
// window of each drawing thread and restores them when it runs again.
struct gfx_context_state {
    screen_record *screen; // current screen, or null
    int32_t width, height, row_extra, display_x, display_y;
    int32_t row_pitch;     // width + row extra
    uint8_t *pixels;
    clip_rect clip_window;
    int32_t half_width, half_height;
    int32_t display_sized;      // bit 1 of the current screen's flags
    int32_t display_lock_count; // raised while the display is locked for presenting
    uint8_t *pointer_save[2];   // the pointer's save-under buffers, slots 0 and 1
    int32_t palette_dirty;      // the palette changed since the last update
    palette_effect *palette_effects; // the effect list, ascending by order key
};
extern gfx_context_state gfx_context;

// The clip window of the current screen; clipped primitives read it directly.
inline clip_rect &clip_window = gfx_context.clip_window;

// One row pointer per row of the current screen, rebuilt by screen_select.
extern uint8_t **screen_rows;

// The display's size, halves and clip window (inclusive).
struct display_size_state {
    int32_t width, height;
    int32_t half_width, half_height;
    clip_rect clip;
};
extern display_size_state display_size;

// Display modes as vmode_set and set_video_mode number them.
enum : int32_t {
    VMODE_320X240 = 0,
    VMODE_640X480 = 1,
    VMODE_800X600 = 2,
    VMODE_640X480X16 = 3, // refused by set_video_mode
    VMODE_320X200 = 4,
    VMODE_TEXT = 3,       // what the exit paths hand to vmode_text_stub
};

extern int32_t page_flip;      // modes 0 and 4 draw into a back buffer that is flipped
extern int32_t screen_page;    // 0..3, advanced once per presented frame
extern int32_t gfx_glide_mode; // non-zero: 2D drawing goes to the board's frame buffer
extern uint8_t *lfb_pixels;    // pixel (0, 0) of the locked frame buffer
extern int32_t lfb_stride;     // bytes between frame-buffer rows
extern int32_t poly_count;     // polygons drawn since the last end of frame

// Called by the frame-buffer writers before they write through lfb_pixels:
// the 3D board draws on threads of its own, and a write must land after the
// board drawing asked for before it (the disc under an outline, say).
void lfb_sync();
// The same for a writer that writes only rows first..last (inclusive): the
// board drawing of other rows goes on meanwhile.
void lfb_sync_rows(int32_t first, int32_t last);

// Writes an 8-bit picture into the frame buffer at (x, y) through a table
// of colour words, a 0 byte left out when transparent, after the board
// drawing of its rows: queued with that drawing when the board can take it
// (false otherwise, and the caller writes it itself after lfb_sync_rows).
bool lfb_queue_picture(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_stride, const uint32_t *words, bool transparent);

// Entry i holds byte i in each of its four bytes: a solid fill pattern.
extern uint32_t gfx_byte_words[256];

// The screen pool.
screen_record *screen_create(int32_t width, int32_t height);
screen_record *screen_wrap(int32_t width, int32_t height, int32_t row_extra, uint8_t *pixels);
void screen_free(screen_record *screen);
// How many records of the pool are taken.
int32_t screen_pool_in_use();

// The current screen and its clip window. screen_select(null) leaves no
// current screen and changes nothing else.
void screen_select(screen_record *screen);
screen_record *screen_current();
void screen_set_position(int32_t display_x, int32_t display_y);
void screen_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void screen_get_clip(clip_rect *out);
// The clip window as four words x1, y1, x2, y2: what the scheduler keeps per
// thread (its save and restore hooks).
void screen_clip_save(int32_t clip[4]);
void screen_clip_restore(const int32_t clip[4]);
void screen_clip_full();
void screen_clear(uint32_t pattern);
void screen_fill_clip(uint32_t pattern);

// Presenting.
void screen_lock_display();
void screen_flip();
void screen_frame_end();

// The display mode.
int32_t gfx_init(int32_t display_kind, int32_t mode);
void gfx_set_display_kind(int32_t kind);
int32_t gfx_display_kind();
int32_t vmode_set(int32_t mode);
int32_t vmode_get();
void display_set_size(int32_t width, int32_t height);
void display_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void display_clip_full();

// Test processes only (the program opens the display once): every screen of
// the pool given back and the drawing context, the display's size and mode,
// the palettes, the display device and its mode list as a new process finds
// them.
void gfx_reset();
