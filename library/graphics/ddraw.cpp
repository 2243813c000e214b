// The display requests. The handlers run on the window thread and are the
// only code that sets modes, palettes and copies frames; the pointer routines
// lock the surface from the calling thread.
#include "library/graphics/ddraw.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "library/debug/fatal.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/system/mouse.h"
#include "library/system/window.h"
#include "platform/display/surface.h"

namespace {
// The module path that fatal_error receives with each message raised from this file.
const char DDRAW_PATH[] = "\\library\\graphics\\ddraw";

// A mode's display size and bits per pixel, as passed to surface_set_mode.
struct ddraw_mode {
    int32_t width, height, depth;
};
// Indexed by mode number; mode 3 is known only to the window thread.
const ddraw_mode ddraw_modes[5] = {{320, 240, 8}, {640, 480, 8}, {800, 600, 8}, {640, 480, 16}, {320, 200, 8}};

// The window's debugging build (a captioned window instead of the full-screen
// display) is off in this build: the windowed branches reduce to "nothing".
constexpr int32_t display_windowed = 0;

// Window-thread state.
int32_t ddraw_object;          // the display device, from request 17 to request 19
// Cleared before each mode switch and on release, so lock requests refuse to draw until a mode set
// succeeds.
int32_t ddraw_primary;         // the surfaces of the current mode exist
// Reset on release, so the next device gets the whole palette sent on its first successful mode
// set.
int32_t ddraw_palette_created; // the palette is made once per device
// The palette copy kept between requests: writes update it and then send a range from it, and the
// read request refreshes all 256 entries from the surface.
uint8_t ddraw_palette_entries[256][3]; // the entries last sent
// Filled per mode number by request 21; entry 3 stays 0 because the enumeration never checks mode
// 3.
int32_t ddraw_mode_available[5];
// Makes request 21 enumerate the backend's modes once; only ddraw_reset clears it.
int32_t ddraw_modes_enumerated;

// Where each slot's save-under was taken: position, size and buffer row width.
struct pointer_area {
    // x0, y0 is the top-left display pixel; row is the stride of the save buffer (the full image
    // width), while width is one less.
    int32_t x0, y0, width, height, row;
    // Set only by a save; a restore of a slot that was never saved does nothing.
    bool valid;
};
// One per slot, so the mouse pointer (slot 1) and the display thread's (slot 0) are saved and
// restored independently.
pointer_area pointer_saved[2];

// The main window becomes the display-sized full-screen window when a mode is
// set; the SDL window keeps its own size and scales the display into it.
void ddraw_window_popup() { window_set_popup(); }

// The pointer goes to the middle of the display after a mode change.
void ddraw_pointer_centre() { pointer_set_position(display_size.width / 2, display_size.height / 2); }

// Each request passes its argument block as an array of intptr_t through the lparam word; handlers
// read inputs from it and write results back into it.
intptr_t *request_block(intptr_t lparam) { return reinterpret_cast<intptr_t *>(lparam); }

// Results from 1 to SURFACE_ERR_WAS_STILL_DRAWING index the message table and end in fatal_error;
// 0 and anything above that range pass silently.
void ddraw_lock_failed(int result)
{
    static const char *const messages[] = {
        nullptr,
        "Unable to lock video memory - invalid object",
        "Unable to lock video memory - surface lost",
        "Unable to lock video memory - out of memory",
        "Unable to lock video memory - invalid params",
        "Unable to lock video memory - surface busy",
        "Unable to lock video memory - was still drawing",
    };
    if (result > 0 && result <= SURFACE_ERR_WAS_STILL_DRAWING)
        fatal_error("%s", DDRAW_PATH, __LINE__, messages[result]);
}

// Copies the current screen into a locked surface of the display's size.
void ddraw_copy_screen(uint8_t *surface, int32_t pitch)
{
    const gfx_context_state &s = gfx_context;
    // With no screen yet the surface is left as it was.
    if (s.screen == nullptr || s.pixels == nullptr)
        return;
    const int32_t display_w = display_size.width, display_h = display_size.height;
    // When the screen covers the display exactly, each row copies the width rounded down to a
    // multiple of four bytes; a 320-pixel row copies all 320.
    if (s.display_sized && s.width == display_w && s.height == display_h) {
        const size_t bytes = (size_t)(s.width & ~3);
        for (int32_t y = 0; y < s.height; y++)
            std::memcpy(surface + (size_t)y * pitch, s.pixels + (size_t)y * s.row_pitch, bytes);
        return;
    }
    // Otherwise only the rows where the screen overlaps the display clip window are copied, then
    // bounded again to the surface's own rows.
    int32_t y_from = s.display_y > display_size.clip.y1 ? s.display_y : display_size.clip.y1;
    int32_t y_to = s.display_y + s.height - 1 < display_size.clip.y2 ? s.display_y + s.height - 1
                                                                      : display_size.clip.y2;
    if (y_from < 0)
        y_from = 0;
    if (y_to > display_h - 1)
        y_to = display_h - 1;
    // Only the columns the screen covers: the rest of the display keeps its pixels.
    int32_t x_from = s.display_x > 0 ? s.display_x : 0;
    int32_t x_to = s.display_x + s.width - 1 < display_w - 1 ? s.display_x + s.width - 1 : display_w - 1;
    if (x_from > x_to)
        return;
    for (int32_t y = y_from; y <= y_to; y++) {
        // src is moved back by display_x so src + x is display column x; e.g. a 240-wide screen at
        // display_x 40 on a 320 display fills columns 40..279 from screen columns 0..239.
        const uint8_t *src = s.pixels + (intptr_t)(y - s.display_y) * s.row_pitch - s.display_x;
        std::memcpy(surface + (size_t)y * pitch + x_from, src + x_from, (size_t)(x_to - x_from + 1));
    }
}

void ddraw_send_entries(int32_t first, int32_t count)
{
    // Only while the frame player has set palette_wait_vblank and surface_flip_done reports true
    // does the write wait for the vertical blank.
    if (palette_wait_vblank && surface_flip_done())
        surface_wait_vblank();
    // Clamps the range to the palette: first 250 with count 10 sends 6 entries, 250..255; a count
    // of 0 or less sends nothing.
    if (first < 0)
        first = 0;
    if (count > 256 - first)
        count = 256 - first;
    if (count > 0)
        surface_set_palette(first, count, ddraw_palette_entries[first]);
}

// Stores count entries from first, dropping any beyond the palette.
void ddraw_store_entries(const uint8_t *rgb, int32_t first, int32_t count, int scale)
{
    // Scale 4 turns a 6-bit component into 8 bits: 63 becomes 252.
    for (int32_t i = 0; i < count; i++) {
        int32_t e = first + i;
        if (e < 0 || e > 255)
            continue;
        for (int c = 0; c < 3; c++)
            ddraw_palette_entries[e][c] = (uint8_t)(rgb[i * 3 + c] * scale);
    }
}

// ---- Request handlers (window thread) ----

intptr_t ddraw_request_set_mode(intptr_t lparam)
{
    // Mode numbers outside 0..4, or any request before request 17 opened the device, are ignored;
    // the sender gets no result either way.
    int32_t mode = (int32_t)request_block(lparam)[0];
    if (mode < 0 || mode > 4 || !ddraw_object)
        return 0;
    const ddraw_mode &m = ddraw_modes[mode];
    // Cleared first so that a refused switch leaves lock requests doing nothing instead of drawing
    // into a surface of the old size.
    ddraw_primary = 0;
    if (!surface_set_mode(m.width, m.height, m.depth, page_flip != 0))
        return 0;
    // Display size and the full clip window follow the mode only after the surface has accepted
    // it.
    display_set_size(m.width, m.height);
    display_clip_full();
    ddraw_primary = 1;
    // Until this first successful mode set on a device, every palette request is dropped because
    // they all test ddraw_palette_created.
    if (!ddraw_palette_created) {
        ddraw_palette_created = 1;
        surface_set_palette(0, 256, ddraw_palette_entries[0]);
    }
    int32_t pitch = surface_pitch();
    // Row offsets for the XOR plotters: row i starts at i * pitch, so with pitch 640 row 2 is at
    // 1280; rows past the mode's height get 0.
    for (int32_t i = 0; i < DISPLAY_MAX_ROWS; i++)
        display_row_offsets[i] = i < m.height ? i * pitch : 0;
    return 0;
}

// A palette-set request's block: the RGB triples, the first entry and the
// count; each component is multiplied by scale (1 for 8-bit components, 4
// for 6-bit ones) before the entries go to the surface.
intptr_t ddraw_set_palette_from_block(intptr_t lparam, int scale)
{
    intptr_t *b = request_block(lparam);
    // Without a device and a sent palette the entries are not even stored, so they are lost rather
    // than sent later.
    if (!ddraw_object || !ddraw_palette_created)
        return 0;
    // The block holds the RGB pointer in b[0], the first entry in b[1] and the count in b[2].
    ddraw_store_entries(reinterpret_cast<const uint8_t *>(b[0]), (int32_t)b[1], (int32_t)b[2], scale);
    ddraw_send_entries((int32_t)b[1], (int32_t)b[2]);
    return 0;
}

intptr_t ddraw_request_palette_rgb8(intptr_t lparam)
{
    return ddraw_set_palette_from_block(lparam, 1);
}

intptr_t ddraw_request_palette_rgb6(intptr_t lparam)
{
    return ddraw_set_palette_from_block(lparam, 4);
}

// b[0] points at a count byte followed by that many runs, each a first-entry byte, a count byte
// and count triples of 6-bit components.
intptr_t ddraw_request_palette_runs(intptr_t lparam)
{
    intptr_t *b = request_block(lparam);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(b[0]);
    int32_t runs = *p++;
    int32_t lowest = 256, end = 0;
    for (int32_t r = 0; r < runs; r++) {
        int32_t first = p[0], count = p[1];
        p += 2;
        // Runs are walked even without a device, so the position written back still lands past the
        // data.
        if (ddraw_object && ddraw_palette_created)
            ddraw_store_entries(p, first, count, 4);
        p += count * 3;
        if (first < lowest)
            lowest = first;
        // The send covers the lowest first entry up to the end of the last run: runs (2,3) then
        // (10,4) send entries 2..13, resending 5..9 from the stored copy.
        end = first + count;
    }
    if (ddraw_object && ddraw_palette_created && end > lowest)
        ddraw_send_entries(lowest, end - lowest);
    // Hands the position after the last run back to the sender through the block.
    b[0] = reinterpret_cast<intptr_t>(p);
    return 0;
}

intptr_t ddraw_request_palette_read(intptr_t lparam)
{
    intptr_t *b = request_block(lparam);
    if (!ddraw_object || !ddraw_palette_created)
        return 0;
    uint8_t *out = reinterpret_cast<uint8_t *>(b[0]);
    int32_t first = (int32_t)b[1], count = (int32_t)b[2];
    // The whole palette is read back from the surface first, so the reply shows what the surface
    // holds; requested entries outside 0..255 leave their output triples unwritten.
    surface_get_palette(0, 256, ddraw_palette_entries[0]);
    for (int32_t i = 0; i < count; i++)
        if (first + i >= 0 && first + i < 256)
            std::memcpy(out + i * 3, ddraw_palette_entries[first + i], 3);
    return 0;
}

intptr_t ddraw_request_lock(intptr_t lparam)
{
    intptr_t *b = request_block(lparam);
    // The reply is 0 until the frame is copied, and display_wait_lock asks again on 0.
    if (b != nullptr)
        b[0] = 0;
    if (!ddraw_object || !ddraw_primary)
        return 0;
    // A lost surface gets one restore attempt; if it is still lost the request reports failure.
    if (surface_lost() && (surface_restore(), surface_lost()))
        return 0;
    // Page-flip modes draw into the back buffer, which the present request shows; other modes
    // write the visible surface directly.
    const int which = page_flip ? SURFACE_BACK : SURFACE_VISIBLE;
    uint8_t *pixels;
    int32_t pitch;
    int result = surface_lock(which, &pixels, &pitch);
    if (result != SURFACE_OK) {
        ddraw_lock_failed(result);
        return 0;
    }
    ddraw_copy_screen(pixels, pitch);
    // Copy and unlock both happen here on the window thread, so a reply of 1 means the frame is
    // already on the surface.
    surface_unlock(which, true);
    if (b != nullptr)
        b[0] = 1;
    return 0;
}

intptr_t ddraw_request_present(intptr_t)
{
    // Without page flipping the lock request already wrote the visible surface, so there is
    // nothing to flip.
    if (!ddraw_object || !page_flip)
        return 0;
    surface_flip();
    return 0;
}

intptr_t ddraw_request_vblank(intptr_t)
{
    // display_windowed is the constant 0, so this always waits.
    if (!display_windowed)
        surface_wait_vblank();
    return 0;
}

intptr_t ddraw_request_xor(intptr_t lparam, ddraw_line_plotter plotter)
{
    intptr_t *b = request_block(lparam);
    if (display_windowed)
        return 0;
    uint8_t *pixels;
    int32_t pitch;
    if (surface_lock(SURFACE_VISIBLE, &pixels, &pitch) != SURFACE_OK)
        return 0;
    // The plotters address pixels through display_surface_pixels plus display_row_offsets, so the
    // pointer is set just before plotting while the surface is locked.
    display_surface_pixels = pixels;
    // The block holds x1, y1, x2, y2 in that order.
    plotter((int32_t)b[0], (int32_t)b[1], (int32_t)b[2], (int32_t)b[3]);
    surface_unlock(SURFACE_VISIBLE, true);
    return 0;
}

intptr_t ddraw_request_xor_line(intptr_t lparam)
{
    return ddraw_request_xor(lparam, line_plot_xor2);
}

intptr_t ddraw_request_xor_line_pattern(intptr_t lparam)
{
    return ddraw_request_xor(lparam, line_plot_xor2_pattern);
}

intptr_t ddraw_request_create(intptr_t lparam)
{
    intptr_t *b = request_block(lparam);
    // The reply is 1 when the surface opened, else 0; every other handler tests ddraw_object
    // before touching the surface.
    ddraw_object = surface_open() ? 1 : 0;
    if (b != nullptr)
        b[0] = ddraw_object;
    return 0;
}

intptr_t ddraw_request_release(intptr_t)
{
    if (!ddraw_object)
        return 0;
    // The primary and palette flags go with the device, so a new device needs a mode set and a
    // full palette send again.
    ddraw_primary = 0;
    surface_close();
    ddraw_palette_created = 0;
    ddraw_object = 0;
    return 0;
}

intptr_t ddraw_request_modes(intptr_t lparam)
{
    intptr_t *b = request_block(lparam);
    // Later calls skip the enumeration and only answer.
    if (!ddraw_modes_enumerated) {
        ddraw_modes_enumerated = 1;
        // display_windowed is 0, so the first enumeration turns exclusive use on.
        ddraw_exclusive = !display_windowed;
        std::memset(ddraw_mode_available, 0, sizeof ddraw_mode_available);
        // Any depth makes the size available.
        for (int i = 0; i < surface_mode_count(); i++) {
            surface_mode_info m = surface_mode_at(i);
            // Mode 3 is never matched here, so set_video_mode can never find it available.
            for (int mode : {0, 1, 2, 4})
                if (m.width == ddraw_modes[mode].width && m.height == ddraw_modes[mode].height)
                    ddraw_mode_available[mode] = 1;
        }
    }
    // Always answers 1; what the sender needs is left in ddraw_mode_available.
    if (b != nullptr)
        b[0] = 1;
    return 0;
}

// ---- The pointer on a surface ----

enum pointer_op { POINTER_SAVE, POINTER_RESTORE, POINTER_DRAW };

// The pointer's area for an operation: the image less its last row and column.
bool pointer_area_now(const ddraw_pointer_image &img, pointer_area &a)
{
    // Empty images, a missing pixel pointer and images larger than the save buffer are refused, so
    // pointer_apply never indexes past POINTER_SAVE_BYTES.
    if (img.width <= 0 || img.height <= 0 || img.pixels == nullptr ||
        (int64_t)img.width * img.height > POINTER_SAVE_BYTES)
        return false;
    // The hot spot sits at the pointer position: a pointer at (100,50) with hot spot (4,4) starts
    // its area at (96,46).
    a = {img.x - img.hot_x, img.y - img.hot_y, img.width - 1, img.height - 1, img.width, true};
    return true;
}

// Runs an operation over the area, pixel by pixel inside the clip.
void pointer_apply(pointer_op op, const pointer_area &a, const uint8_t *image, uint8_t *buffer, uint8_t *target,
                   int32_t pitch, const clip_rect &clip)
{
    // Save copies surface pixels into the buffer, restore writes them back, and draw copies only
    // nonzero image pixels, leaving 0 as transparent; buffer and image share the index r * row +
    // c.
    for (int32_t r = 0; r < a.height; r++) {
        int32_t y = a.y0 + r;
        if (y < clip.y1 || y > clip.y2)
            continue;
        for (int32_t c = 0; c < a.width; c++) {
            int32_t x = a.x0 + c;
            if (x < clip.x1 || x > clip.x2)
                continue;
            uint8_t &pixel = target[(intptr_t)y * pitch + x];
            int32_t i = r * a.row + c;
            if (op == POINTER_SAVE)
                buffer[i] = pixel;
            else if (op == POINTER_RESTORE)
                pixel = buffer[i];
            else if (image[i] != 0)
                pixel = image[i];
        }
    }
}

bool pointer_outside(const pointer_area &a, const clip_rect &clip)
{
    // True when the area lies wholly outside the clip or is empty, so callers skip locking the
    // surface.
    return a.x0 > clip.x2 || a.y0 > clip.y2 || a.x0 + a.width - 1 < clip.x1 || a.y0 + a.height - 1 < clip.y1 ||
           a.width <= 0 || a.height <= 0;
}

// The pointer's area for an operation on a slot: the saved area to restore,
// else the area of the current pointer image (read into img), which a save
// remembers. False when there is nothing to do.
bool pointer_area_for(pointer_op op, int32_t slot, ddraw_pointer_image &img, pointer_area &a)
{
    // A restore uses the saved area, not the current image, so the pixels go back where they were
    // taken even after the pointer moved.
    if (op == POINTER_RESTORE) {
        a = pointer_saved[slot];
        return a.valid;
    }
    // With no source installed, or no current pointer, nothing is saved or drawn.
    if (ddraw_pointer_source == nullptr || !ddraw_pointer_source(&img) || !pointer_area_now(img, a))
        return false;
    // Only a save records the area; a draw leaves what a later restore will put back unchanged.
    if (op == POINTER_SAVE)
        pointer_saved[slot] = a;
    return true;
}

// A clip window cut to a picture of width x height.
clip_rect clip_within(clip_rect clip, int32_t width, int32_t height)
{
    // E.g. a clip of (-5,-5)-(700,500) cut to 640 x 480 becomes (0,0)-(639,479).
    if (clip.x2 > width - 1)
        clip.x2 = width - 1;
    if (clip.y2 > height - 1)
        clip.y2 = height - 1;
    if (clip.x1 < 0)
        clip.x1 = 0;
    if (clip.y1 < 0)
        clip.y1 = 0;
    return clip;
}

void pointer_surface(pointer_op op, int32_t slot)
{
    // Slots other than 0 and 1 are ignored.
    if (display_windowed || slot < 0 || slot > 1)
        return;
    ddraw_pointer_image img{};
    pointer_area a;
    if (!pointer_area_for(op, slot, img, a))
        return;
    const clip_rect clip = display_size.clip;
    if (pointer_outside(a, clip))
        return;
    if (surface_lost() && (surface_restore(), surface_lost()))
        return;
    // Slot 0 with page flipping works on the back buffer, so the pointer appears with the next
    // flip; slot 1 always uses the visible surface.
    const int which = (slot == 0 && page_flip) ? SURFACE_BACK : SURFACE_VISIBLE;
    uint8_t *pixels;
    int32_t pitch;
    if (surface_lock(which, &pixels, &pitch) != SURFACE_OK)
        return;
    // The display clip is cut to the locked surface's size so writes stay inside it even if the
    // clip is larger.
    const clip_rect inside = clip_within(clip, surface_width(), surface_height());
    pointer_apply(op, a, img.pixels, gfx_context.pointer_save[slot], pixels, pitch, inside);
    // The second argument is false only for a save, which reads the surface without writing it.
    surface_unlock(which, op != POINTER_SAVE);
}

void pointer_screen(pointer_op op)
{
    ddraw_pointer_image img{};
    pointer_area a;
    if (!pointer_area_for(op, 0, img, a))
        return;
    // The clip is the display's, but the pixels are the screen buffer's, indexed with
    // gfx_context.width as the row pitch.
    if (gfx_context.screen == nullptr || pointer_outside(a, display_size.clip))
        return;
    const clip_rect inside = clip_within(display_size.clip, gfx_context.width, gfx_context.height);
    pointer_apply(op, a, img.pixels, gfx_context.pointer_save[0], gfx_context.pixels, gfx_context.width, inside);
}

} // namespace

// Turned on by the first mode enumeration and flipped by ddraw_toggle_exclusive.
int32_t ddraw_exclusive;
int32_t palette_wait_vblank;
// Meaningful only while request 12 or 13 holds the surface locked.
uint8_t *display_surface_pixels;
int32_t display_row_offsets[DISPLAY_MAX_ROWS];
bool (*ddraw_pointer_source)(ddraw_pointer_image *out);

// Request 10 (REQ_SURFACE_UNLOCK) is bound to the present handler, which flips the pages.
void ddraw_install_requests()
{
    window_set_request_handler(REQ_SET_MODE, ddraw_request_set_mode);
    window_set_request_handler(REQ_PALETTE_SET_RGB8, ddraw_request_palette_rgb8);
    window_set_request_handler(REQ_PALETTE_SET_RGB6, ddraw_request_palette_rgb6);
    window_set_request_handler(REQ_PALETTE_SET_RUNS, ddraw_request_palette_runs);
    window_set_request_handler(REQ_PALETTE_READ, ddraw_request_palette_read);
    window_set_request_handler(REQ_SURFACE_LOCK, ddraw_request_lock);
    window_set_request_handler(REQ_SURFACE_UNLOCK, ddraw_request_present);
    window_set_request_handler(REQ_WAIT_VBLANK, ddraw_request_vblank);
    window_set_request_handler(REQ_XOR_LINE, ddraw_request_xor_line);
    window_set_request_handler(REQ_XOR_LINE_PATTERN, ddraw_request_xor_line_pattern);
    window_set_request_handler(REQ_DISPLAY_CREATE, ddraw_request_create);
    window_set_request_handler(REQ_DISPLAY_RELEASE, ddraw_request_release);
    window_set_request_handler(REQ_DISPLAY_MODES, ddraw_request_modes);
}

// Releases while the device flag is still set, then resets the backend; the rest returns to zero
// so the next test starts with no device, mode list or pointer.
void ddraw_reset()
{
    ddraw_request_release(0);
    surface_reset();
    ddraw_primary = 0;
    std::memset(ddraw_palette_entries, 0, sizeof ddraw_palette_entries);
    std::memset(ddraw_mode_available, 0, sizeof ddraw_mode_available);
    ddraw_modes_enumerated = 0;
    pointer_saved[0] = pointer_saved[1] = pointer_area{};
    ddraw_exclusive = 0;
    palette_wait_vblank = 0;
    display_surface_pixels = nullptr;
    std::memset(display_row_offsets, 0, sizeof display_row_offsets);
    ddraw_pointer_source = nullptr;
}

// ---- Senders (drawing threads) ----

int32_t set_video_mode(int32_t mode)
{
    // Without a device the call returns 0 before asking the window thread anything.
    if (!ddraw_object)
        return 0;
    intptr_t result[1] = {0};
    // Request 21 fills ddraw_mode_available on its first call; its reply is not checked.
    window_request(REQ_DISPLAY_MODES, reinterpret_cast<intptr_t>(result));
    switch (mode) {
    // The low-resolution modes use page flipping and an unavailable one just returns 0; the larger
    // modes draw to the visible surface and a missing one is fatal.
    case VMODE_320X240:
    case VMODE_320X200:
        // page_flip is set before the check, so it stays set even when the call returns 0.
        page_flip = 1;
        if (!ddraw_mode_available[mode])
            return 0;
        break;
    case VMODE_640X480:
    case VMODE_800X600:
        page_flip = 0;
        if (!ddraw_mode_available[mode]) {
            fatal_error("Video mode not supported", DDRAW_PATH, __LINE__);
            return 0;
        }
        break;
    default:
        // Mode 3 and any other number end here.
        fatal_error("Video mode unknown", DDRAW_PATH, __LINE__);
        return 0;
    }
    intptr_t block[1] = {mode};
    window_request(REQ_SET_MODE, reinterpret_cast<intptr_t>(block));
    if (!display_windowed)
        ddraw_window_popup();
    // Runs after the mode set, so it uses the new display size.
    ddraw_pointer_centre();
    return 1;
}

void palette_send_request(const uint8_t *rgb, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        int32_t e = first + i;
        // palette_words keeps each entry as 0xRRGGBB, e.g. (255,128,0) becomes 0xFF8000; entries
        // outside 0..255 are skipped.
        if (e >= 0 && e < 256)
            palette_words[e] = (uint32_t)rgb[i * 3] << 16 | (uint32_t)rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
    }
    intptr_t block[3] = {reinterpret_cast<intptr_t>(rgb), first, count};
    window_request(REQ_PALETTE_SET_RGB8, reinterpret_cast<intptr_t>(block));
}

void palette_send_vga(const uint8_t *rgb6, int32_t first, int32_t count)
{
    // The components are 6-bit; the handler multiplies them by 4.
    intptr_t block[3] = {reinterpret_cast<intptr_t>(rgb6), first, count};
    window_request(REQ_PALETTE_SET_RGB6, reinterpret_cast<intptr_t>(block));
}

const uint8_t *palette_send_runs(const uint8_t *runs)
{
    intptr_t block[1] = {reinterpret_cast<intptr_t>(runs)};
    window_request(REQ_PALETTE_SET_RUNS, reinterpret_cast<intptr_t>(block));
    // The handler replaced block[0] with the position after the last run.
    return reinterpret_cast<const uint8_t *>(block[0]);
}

void palette_get_request(uint8_t *rgb, int32_t first, int32_t count)
{
    intptr_t block[3] = {reinterpret_cast<intptr_t>(rgb), first, count};
    window_request(REQ_PALETTE_READ, reinterpret_cast<intptr_t>(block));
}

void palette_send_forward(const uint8_t *rgb, int32_t first, int32_t count)
{
    intptr_t block[3] = {reinterpret_cast<intptr_t>(rgb), first, count};
    window_request(REQ_PALETTE_SET_RGB8, reinterpret_cast<intptr_t>(block));
}

void palette_get_forward(uint8_t *rgb, int32_t first, int32_t count) { palette_get_request(rgb, first, count); }

// Returns only once a frame has been copied; each failure (no device, no mode, a lost surface)
// waits a second and asks again, so without a device it keeps waiting.
void display_wait_lock()
{
    for (;;) {
        intptr_t block[1] = {0};
        window_request(REQ_SURFACE_LOCK, reinterpret_cast<intptr_t>(block));
        if (block[0] != 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
}

void display_present() { window_request(REQ_SURFACE_UNLOCK, 0); }

void display_wait_vblank() { window_request(REQ_WAIT_VBLANK, 0); }

void xor_line_request(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    intptr_t block[4] = {x1, y1, x2, y2};
    window_request(REQ_XOR_LINE, reinterpret_cast<intptr_t>(block));
}

void xor_line_pattern_request(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    intptr_t block[4] = {x1, y1, x2, y2};
    window_request(REQ_XOR_LINE_PATTERN, reinterpret_cast<intptr_t>(block));
}

void vmode_text_stub(int32_t) {}

// Only flips the flag; nothing in this file acts on its value.
void ddraw_toggle_exclusive() { ddraw_exclusive = !ddraw_exclusive; }

int32_t ddraw_restore_surface() { return surface_restore() ? 1 : 0; }

// Each pointer entry maps to one operation on the surface (first three) or on the current screen
// (last three).
void pointer_save_under(int32_t slot) { pointer_surface(POINTER_SAVE, slot); }
void pointer_restore_under(int32_t slot) { pointer_surface(POINTER_RESTORE, slot); }
void pointer_draw(int32_t slot) { pointer_surface(POINTER_DRAW, slot); }
void pointer_save_under_screen() { pointer_screen(POINTER_SAVE); }
void pointer_restore_under_screen() { pointer_screen(POINTER_RESTORE); }
void pointer_draw_screen() { pointer_screen(POINTER_DRAW); }
