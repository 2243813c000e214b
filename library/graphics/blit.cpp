/*
 * Copies 8-bit bitmaps either into the screen rows byte for byte or into the frame buffer as
 * 4-byte words looked up from palette_words or blit_colour_words. Most copies go through two row
 * walkers, blit_screen and blit_board, each handed a per-pixel lambda that decides what to write.
 * Every frame-buffer path calls lfb_sync_rows over its rows before writing any of them. Sprites
 * are cut to the clip window by sprite_clip and then walked by sprite_rows. mask_rows builds
 * per-row extents that blit_extents later replays.
 */
#include "library/graphics/blit.h"

#include <cstring>

#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/system/memory.h"

namespace {
// Passed with __LINE__ to memory_alloc when mask_rows allocates its records.
const char BLIT_PATH[] = "\\library\\graphics\\blit";

// The intptr_t cast makes the row offset multiply at pointer width rather than in 32 bits.
inline uint8_t *lfb_row(int32_t y) { return lfb_pixels + (intptr_t)y * lfb_stride; }

// Pixel x starts at byte 4x of the row; memcpy stores the word without needing the address to be
// 4-byte aligned.
inline void lfb_put(uint8_t *row, int32_t x, uint32_t word) { std::memcpy(row + 4 * (intptr_t)x, &word, 4); }

// Runs a per-pixel rule over the rows of a screen area.
template <typename Rule>
void blit_screen(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                 Rule rule)
{
    // Source rows are width + source_extra bytes apart: with width 16 and extra 4, row r starts at
    // source byte 20r.
    for (int32_t r = 0; r < height; r++) {
        uint8_t *d = screen_rows[y + r] + x;
        for (int32_t i = 0; i < width; i++)
            rule(d[i], source[i]);
        source += width + source_extra;
    }
}

// The same over the frame buffer.
template <typename Rule>
void blit_board(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                Rule rule)
{
    // Syncs rows y to y + height - 1 once, before the first write; a height of 0 passes a range
    // that ends above where it starts.
    lfb_sync_rows(y, y + height - 1);
    for (int32_t r = 0; r < height; r++) {
        uint8_t *row = lfb_row(y + r);
        for (int32_t i = 0; i < width; i++)
            rule(row, x + i, source[i]);
        source += width + source_extra;
    }
}

// Where the row's first 0 byte lies (width when none).
int32_t row_head_length(const uint8_t *source, int32_t width)
{
    // Scans until the first 0 byte or the row's end: bytes 5, 7, 0, 9 with width 4 give 2.
    int32_t n = 0;
    while (n < width && source[n] != 0)
        n++;
    return n;
}

// The visible part of a sprite drawn at (x, y) against the clip window.
struct sprite_part {
    int32_t x0, y0;         // screen position of the first pixel drawn
    int32_t skip_x, skip_y; // source columns and rows cut on the left and top
    int32_t width, height;  // pixels drawn per row, rows drawn
};

// Returns false when the sprite is wholly outside the window or has no size. Example: x 10, hot_x
// 3, width 8, window x 9 to 100 gives x0 7, skip_x 2, p.x0 9, right edge 14, so 6 pixels are
// drawn.
bool sprite_clip(int32_t x, int32_t y, const sprite_header *s, sprite_part &p)
{
    const clip_rect c = clip_window;
    int32_t x0 = x - s->hot_x, y0 = y - s->hot_y;
    // A zero or negative size is rejected along with the off-window cases.
    if (x0 > c.x2 || y0 > c.y2 || x0 + s->width - 1 < c.x1 || y0 + s->height - 1 < c.y1 || s->width <= 0 ||
        s->height <= 0)
        return false;
    p.skip_x = x0 < c.x1 ? c.x1 - x0 : 0;
    p.skip_y = y0 < c.y1 ? c.y1 - y0 : 0;
    int32_t right = x0 + s->width - 1 > c.x2 ? c.x2 : x0 + s->width - 1;
    int32_t bottom = y0 + s->height - 1 > c.y2 ? c.y2 : y0 + s->height - 1;
    p.x0 = x0 + p.skip_x;
    p.y0 = y0 + p.skip_y;
    p.width = right - p.x0 + 1;
    p.height = bottom - p.y0 + 1;
    return p.width > 0 && p.height > 0;
}

template <typename Put>
void sprite_rows(const sprite_header *s, const sprite_part &p, Put put)
{
    // Starts skip_y rows down and skip_x columns in; each row then steps by the full sprite width,
    // since only the clipped columns are read.
    const uint8_t *src = s->pixels + (intptr_t)p.skip_y * s->width + p.skip_x;
    for (int32_t r = 0; r < p.height; r++, src += s->width)
        for (int32_t i = 0; i < p.width; i++)
            if (src[i] != 0)
                put(p.x0 + i, p.y0 + r, src[i]);
}
} // namespace

// Filled by callers; only the _words copies read it.
uint32_t blit_colour_words[256];

void blit_copy(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra)
{
    // Without this return a negative width would be cast to a huge size_t for memcpy; a height of
    // 0 or less just skips the loop.
    if (width <= 0)
        return;
    for (int32_t r = 0; r < height; r++) {
        std::memcpy(screen_rows[y + r] + x, source, (size_t)width);
        source += width + source_extra;
    }
}

void blit_copy_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra)
{
    // The row stride passed is width + source_extra; when the queue call returns true, nothing is
    // written here.
    if (lfb_queue_picture(x, y, width, height, source, width + source_extra, palette_words, false))
        return;
    blit_board(x, y, width, height, source, source_extra,
               [](uint8_t *row, int32_t px, uint8_t s) { lfb_put(row, px, palette_words[s]); });
}

void blit_transparent(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                      int32_t source_extra)
{
    blit_screen(x, y, width, height, source, source_extra, [](uint8_t &d, uint8_t s) {
        if (s)
            d = s;
    });
}

void blit_transparent_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                          int32_t source_extra)
{
    // Same as the opaque form, but the last argument is true.
    if (lfb_queue_picture(x, y, width, height, source, width + source_extra, palette_words, true))
        return;
    blit_board(x, y, width, height, source, source_extra, [](uint8_t *row, int32_t px, uint8_t s) {
        if (s)
            lfb_put(row, px, palette_words[s]);
    });
}

void blit_row_head(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra)
{
    for (int32_t r = 0; r < height; r++) {
        // Only bytes before the row's first 0 are copied; a row that starts with 0 writes nothing.
        int32_t n = row_head_length(source, width);
        if (n > 0)
            std::memcpy(screen_rows[y + r] + x, source, (size_t)n);
        source += width + source_extra;
    }
}

void blit_row_head_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra)
{
    lfb_sync_rows(y, y + height - 1);
    for (int32_t r = 0; r < height; r++) {
        int32_t n = row_head_length(source, width);
        uint8_t *row = lfb_row(y + r);
        for (int32_t i = 0; i < n; i++)
            lfb_put(row, x + i, palette_words[source[i]]);
        source += width + source_extra;
    }
}

void blit_row_tail(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra)
{
    for (int32_t r = 0; r < height; r++) {
        uint8_t *d = screen_rows[y + r] + x;
        // Walks right to left and stops at the first 0 or at the left end: bytes 0, 3, 0, 6 write
        // only the 6.
        for (int32_t i = width - 1; i >= 0 && source[i] != 0; i--)
            d[i] = source[i];
        source += width + source_extra;
    }
}

void blit_row_tail_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra)
{
    lfb_sync_rows(y, y + height - 1);
    for (int32_t r = 0; r < height; r++) {
        uint8_t *row = lfb_row(y + r);
        // Same rightmost run as blit_row_tail, written as palette words.
        for (int32_t i = width - 1; i >= 0 && source[i] != 0; i--)
            lfb_put(row, x + i, palette_words[source[i]]);
        source += width + source_extra;
    }
}

void blit_remap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                const uint8_t *table)
{
    // Every pixel is replaced, including source 0, which writes table[0].
    blit_screen(x, y, width, height, source, source_extra, [table](uint8_t &d, uint8_t s) { d = table[s]; });
}

void blit_shadow(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                 const uint8_t *table)
{
    // A 0 source turns the existing target byte d into table[d] instead of leaving it unchanged.
    blit_screen(x, y, width, height, source, source_extra,
                [table](uint8_t &d, uint8_t s) { d = s ? s : table[d]; });
}

void blit_mask_fill(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                    int32_t source_extra)
{
    blit_screen(x, y, width, height, source, source_extra, [](uint8_t &d, uint8_t s) {
        // The rule only writes where the source byte is 0.
        if (s == 0)
            d = 251;
    });
}

void blit_remap_shadow(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra, const uint8_t *shadow_table, const uint8_t *colour_table)
{
    // Combines blit_remap and blit_shadow: non-zero bytes go through the colour table, and 0 bytes
    // shade the target.
    blit_screen(x, y, width, height, source, source_extra,
                [=](uint8_t &d, uint8_t s) { d = s ? colour_table[s] : shadow_table[d]; });
}

void blit_copy_lfb_words(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                         int32_t source_extra)
{
    // Unlike blit_copy_lfb, this never tries lfb_queue_picture and looks colours up in
    // blit_colour_words.
    blit_board(x, y, width, height, source, source_extra,
               [](uint8_t *row, int32_t px, uint8_t s) { lfb_put(row, px, blit_colour_words[s]); });
}

void blit_transparent_lfb_words(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                                int32_t source_extra)
{
    blit_board(x, y, width, height, source, source_extra, [](uint8_t *row, int32_t px, uint8_t s) {
        if (s)
            lfb_put(row, px, blit_colour_words[s]);
    });
}

void sprite_draw(int32_t x, int32_t y, const sprite_header *sprite)
{
    sprite_part p;
    // Nothing is drawn when clipping leaves no pixels; 0 source pixels are skipped inside
    // sprite_rows.
    if (sprite_clip(x, y, sprite, p))
        sprite_rows(sprite, p, [](int32_t px, int32_t py, uint8_t s) { screen_rows[py][px] = s; });
}

void sprite_draw_lfb(int32_t x, int32_t y, const sprite_header *sprite)
{
    sprite_part p;
    if (!sprite_clip(x, y, sprite, p))
        return;
    // Only the clipped rows p.y0 to p.y0 + p.height - 1 are synced.
    lfb_sync_rows(p.y0, p.y0 + p.height - 1);
    sprite_rows(sprite, p, [](int32_t px, int32_t py, uint8_t s) { lfb_put(lfb_row(py), px, palette_words[s]); });
}

void sprite_draw_remapped(int32_t x, int32_t y, const sprite_header *sprite, const uint8_t *table)
{
    sprite_part p;
    if (sprite_clip(x, y, sprite, p))
        sprite_rows(sprite, p, [table](int32_t px, int32_t py, uint8_t s) { screen_rows[py][px] = table[s]; });
}

row_extent *mask_rows(int32_t row_length, int32_t rows, const uint8_t *bitmap, row_extent *records)
{
    // With no records given, room for rows records is allocated; a negative row count asks for 0
    // bytes.
    if (records == nullptr)
        records = static_cast<row_extent *>(
            memory_alloc((uint32_t)(rows > 0 ? rows : 0) * sizeof(row_extent), BLIT_PATH, __LINE__));
    for (int32_t r = 0; r < rows; r++) {
        const uint8_t *row = bitmap + (intptr_t)r * row_length;
        int32_t first = 0, last = row_length - 1;
        // A row of only zeros ends with first at row_length and last at -1, so the test below
        // finds it empty.
        while (first < row_length && row[first] == 0)
            first++;
        while (last >= 0 && row[last] == 0)
            last--;
        if (last < first)
            records[r] = {nullptr, 0, 0};
        else
            records[r] = {row + first, first, last - first + 1};
    }
    return records;
}

void blit_extents(int32_t x, int32_t y, const row_extent *extents, int32_t rows)
{
    for (int32_t r = 0; r < rows; r++) {
        const row_extent &e = extents[r];
        if (e.first == nullptr)
            continue;
        // Starts at the extent's offset in the row; zeros inside the extent leave the target
        // unchanged.
        uint8_t *d = screen_rows[y + r] + x + e.offset;
        for (int32_t i = 0; i < e.count; i++)
            if (e.first[i] != 0)
                d[i] = e.first[i];
    }
}
