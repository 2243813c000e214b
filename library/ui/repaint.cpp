// The repaint queue, the "Update Screen" and "Display Screen" threads, and
// the XOR overlays on the display.
#include "library/ui/repaint.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/graphics/colour.h"
#include "library/graphics/screen.h"
#include "library/system/exit.h"
#include "library/system/key.h"
#include "library/system/thread.h"
#include "library/ui/clip.h"
#include "library/ui/uimanage.h"
#include "library/ui/uimouse.h"
#include "library/ui/ukind.h"
#include "library/ui/uscreen.h"

namespace {
const char REPAINT_PATH[] = "\\library\\ui\\repaint";
constexpr int32_t KEY_CONTINUOUS_MOVE = 4146; // Alt+M

// Takes the first free slot of the fixed pool in repaint_state.areas, marks it in use and unlinks
// it. When every slot is in use it reports a fatal error, and the null return makes area_append
// drop the area if fatal_error comes back.
repaint_area *area_take()
{
    for (repaint_area &a : repaint_state.areas)
        if (!a.in_use) {
            a.in_use = 1;
            a.next = nullptr;
            return &a;
        }
    fatal_error("Cannot Allocate Repaint Area", REPAINT_PATH, __LINE__);
    return nullptr;
}

// Frees one slot without unlinking it from the queue, so the caller must already have moved head,
// tail or the neighbour's next past it. Passing null or a slot that is already free is reported as
// a fatal error.
void area_free(repaint_area *area)
{
    if (area == nullptr || !area->in_use) {
        fatal_error("Cannot Free Repaint Area", REPAINT_PATH, __LINE__);
        return;
    }
    area->in_use = 0;
    area->next = nullptr;
}

// Links a new area at the tail of the first-in-first-out queue. It raises pending, the count of
// queued areas, and outstanding, the word the update thread waits on, which drops only when an
// area has been fully redrawn.
void area_append(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    repaint_area *a = area_take();
    if (a == nullptr)
        return;
    *a = {nullptr, 1, x1, y1, x2, y2};
    if (repaint_state.tail != nullptr)
        repaint_state.tail->next = a;
    else
        repaint_state.head = a;
    repaint_state.tail = a;
    repaint_state.pending++;
    repaint_state.outstanding = repaint_state.outstanding + 1;
}

// Appends what of the area no pending area covers, in pieces: the part
// above the first pending area it overlaps, the part below, then within
// that area's rows the parts left and right of it; each piece again by the
// same rule.
void area_subtract(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Finds the first pending area that overlaps the new one; two areas miss when one lies wholly
    // left, right, above or below the other (edges are inclusive).
    const repaint_area *p = repaint_state.head;
    while (p != nullptr && (p->x1 > x2 || p->x2 < x1 || p->y1 > y2 || p->y2 < y1))
        p = p->next;
    if (p == nullptr) {
        area_append(x1, y1, x2, y2);
        return;
    }
    const int32_t px1 = p->x1, py1 = p->y1, px2 = p->x2, py2 = p->y2;
    // Example: pending (10,10)-(20,20) and new (0,15)-(30,25). The row test appends (0,21)-(30,25)
    // below it, the middle rows 15..20 give (0,15)-(9,20) on the left and (21,15)-(30,20) on the
    // right, and the part already covered, (10..20,15..20), is dropped.
    if (y1 < py1)
        area_subtract(x1, y1, x2, py1 - 1);
    if (y2 > py2)
        area_subtract(x1, py2 + 1, x2, y2);
    int32_t my1 = y1 > py1 ? y1 : py1, my2 = y2 < py2 ? y2 : py2;
    if (x1 < px1)
        area_subtract(x1, my1, px1 - 1, my2);
    if (x2 > px2)
        area_subtract(px2 + 1, my1, x2, my2);
}

// Every edge of the band and the lines in use, XORed on the display.
void band_edges(const int32_t b[4])
{
    display_xor_line(b[0], b[1], b[2], b[1]);
    if (b[3] > b[1])
        display_xor_line(b[0], b[3], b[2], b[3]);
    // The sides leave out the corners, which the top and bottom drew.
    if (b[3] - b[1] >= 2) {
        display_xor_line(b[0], b[1] + 1, b[0], b[3] - 1);
        if (b[2] > b[0])
            display_xor_line(b[2], b[1] + 1, b[2], b[3] - 1);
    }
}

// One XOR line on the display; in_use is 1 while it is drawn.
struct xor_line_slot {
    int32_t x1, y1, x2, y2;
    int32_t in_use;
};

// The overlays currently XORed on the display: the band's sorted corners with band_on, the line
// slots, and line_count, the number of slots in use, which xor_line_set and xor_line_erase keep in
// step.
struct xor_overlay_record {
    int32_t band[4];
    int32_t band_on;
    xor_line_slot lines[XOR_LINE_SLOTS];
    int32_t line_count;
};
xor_overlay_record xor_overlay;

// XORs every drawn overlay once. The first call takes them all off the display and a second call
// puts them back, which is how repaint_present brackets its copy.
void xor_overlay_toggle_all()
{
    if (xor_overlay.band_on)
        band_edges(xor_overlay.band);
    for (const xor_line_slot &l : xor_overlay.lines)
        if (l.in_use)
            display_xor_line(l.x1, l.y1, l.x2, l.y2);
}

bool xor_overlay_any()
{
    return xor_overlay.band_on || xor_overlay.line_count > 0;
}

// Exit callback of the update thread: frees every queued area and the back screen. The pointer is
// nulled so that repaint_present and a repeated call skip the screen.
void repaint_exit()
{
    repaint_clear_all_areas();
    if (repaint_state.back_screen != nullptr)
        screen_free(repaint_state.back_screen);
    repaint_state.back_screen = nullptr;
}

int32_t continuous_move_key(int32_t, key_handler *)
{
    continuous_move_toggle();
    return 1;
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

repaint_state_record repaint_state;

// Example of the merge below: with more than REPAINT_MERGE_LIMIT areas pending, (0,0)-(10,10),
// (100,100)-(110,110) and a new (50,50)-(60,60) collapse into one area (0,0)-(110,110), freeing
// every slot but one.
void repaint_add_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t priority)
{
    // Areas queued while the program exits are dropped.
    if (program_exiting)
        return;
    const clip_rect &d = display_size.clip;
    // An area wholly outside the display clip, or with x1 > x2 or y1 > y2, queues nothing; the
    // rest is cut to the clip.
    if (x1 > d.x2 || x2 < d.x1 || y1 > d.y2 || y2 < d.y1 || x1 > x2 || y1 > y2)
        return;
    x1 = x1 > d.x1 ? x1 : d.x1;
    y1 = y1 > d.y1 ? y1 : d.y1;
    x2 = x2 < d.x2 ? x2 : d.x2;
    y2 = y2 < d.y2 ? y2 : d.y2;

    if (repaint_state.pending > REPAINT_MERGE_LIMIT) {
        for (repaint_area *a = repaint_state.head; a != nullptr;) {
            repaint_area *next = a->next;
            x1 = a->x1 < x1 ? a->x1 : x1;
            y1 = a->y1 < y1 ? a->y1 : y1;
            x2 = a->x2 > x2 ? a->x2 : x2;
            y2 = a->y2 > y2 ? a->y2 : y2;
            area_free(a);
            repaint_state.pending--;
            repaint_state.outstanding = repaint_state.outstanding - 1;
            a = next;
        }
        repaint_state.head = repaint_state.tail = nullptr;
    }

    // An area that one pending area already contains adds nothing.
    for (const repaint_area *a = repaint_state.head; a != nullptr; a = a->next)
        if (a->x1 <= x1 && a->y1 <= y1 && a->x2 >= x2 && a->y2 >= y2)
            return;

    // Without priority only the parts no pending area covers are appended at the tail.
    if (!priority) {
        area_subtract(x1, y1, x2, y2);
        return;
    }
    // With priority the old queue is detached, the new area becomes the head, and each old area is
    // added back minus what the new area and the old areas re-added before it cover. The detached
    // areas' count is taken off outstanding because area_subtract counts each re-added piece
    // again.
    repaint_area *old = repaint_state.head;
    int32_t removed = repaint_state.pending;
    repaint_state.head = repaint_state.tail = nullptr;
    repaint_state.pending = 0;
    area_append(x1, y1, x2, y2);
    repaint_state.outstanding = repaint_state.outstanding - removed;
    while (old != nullptr) {
        repaint_area *next = old->next;
        int32_t ox1 = old->x1, oy1 = old->y1, ox2 = old->x2, oy2 = old->y2;
        area_free(old);
        area_subtract(ox1, oy1, ox2, oy2);
        old = next;
    }
}

void repaint_clear_all_areas()
{
    for (repaint_area *a = repaint_state.head; a != nullptr;) {
        repaint_area *next = a->next;
        area_free(a);
        a = next;
    }
    repaint_state.head = repaint_state.tail = nullptr;
    repaint_state.pending = 0;
    repaint_state.outstanding = 0;
}

// shown is read before the hit list is rebuilt, so an object that has just stopped being shown
// still queues its area and what lay under it is redrawn. The bounds are read after the rebuild.
void object_invalidate(ui_object *object, int32_t priority)
{
    if (program_exiting || object == nullptr)
        return;
    int32_t was_shown = object->shown;
    object_build_hit_list_if_stale();
    if (object->shown || was_shown)
        repaint_add_area(object->visible_x1, object->visible_y1, object->visible_x2, object->visible_y2, priority);
}

// repaint_exit runs first, while its slots and back screen are still known, and then it is
// unregistered so the exit path does not run it again.
void repaint_reset()
{
    repaint_exit();
    exit_unregister(repaint_exit);
    key_remove_handler(KEY_CONTINUOUS_MOVE);
    repaint_state.display_active = 0;
    repaint_state.redisplay = 0;
    repaint_state.peak = 0;
    for (int32_t &edge : repaint_state.dirty)
        edge = 0;
    for (int32_t &edge : repaint_state.previous_dirty)
        edge = 0;
    repaint_state.continuous_move = 0;
    // An area a retired thread held between taking and queuing it is in no
    // list: every slot is free again.
    for (repaint_area &a : repaint_state.areas)
        a = repaint_area{};
    xor_overlay = xor_overlay_record{};
}

// The 800x600 request is cut to the display clip by repaint_add_area.
void repaint_all()
{
    repaint_state.display_active = 1;
    repaint_add_area(0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT, 1);
}

void repaint_all_clear() { repaint_state.display_active = 0; }

// A kind with no draw handler draws nothing.
void object_draw(ui_object *object)
{
    const ui_kind_handlers *k = ui_kind_of(object);
    if (k != nullptr && k->draw != nullptr)
        k->draw(object);
}

// ---- The update thread ----

void repaint_redraw_one()
{
    // The hit list is rebuilt first so the objects drawn are the current ones. The head area is
    // popped and pending drops at once, but outstanding drops only after the area is drawn, so the
    // update thread's wait word stays set while it works.
    object_build_hit_list_if_stale();
    if (repaint_state.pending > repaint_state.peak)
        repaint_state.peak = repaint_state.pending;
    repaint_area *a = repaint_state.head;
    if (a == nullptr)
        return;
    const int32_t x1 = a->x1, y1 = a->y1, x2 = a->x2, y2 = a->y2;
    repaint_state.head = a->next;
    if (repaint_state.head == nullptr)
        repaint_state.tail = nullptr;
    area_free(a);
    repaint_state.pending--;

    // Clearing display_active stops the display thread from presenting a half-drawn back screen
    // while this thread yields between objects; the saved value is restored at the end.
    int32_t active = repaint_state.display_active;
    repaint_state.display_active = 0;
    // Each hit-list entry is drawn clipped to where it meets the area, so later entries paint over
    // earlier ones. The yield after each entry is why a destroyed object can appear in the list.
    for (int32_t i = 0; i < ui_hit_count; i++) {
        ui_hit_entry e = ui_hit_list[i];
        // An object destroyed while this thread yielded is left out.
        if (e.object == nullptr || e.object->check != UI_CHECK_WORD)
            continue;
        int32_t cx1 = e.x1 > x1 ? e.x1 : x1, cy1 = e.y1 > y1 ? e.y1 : y1;
        int32_t cx2 = e.x2 < x2 ? e.x2 : x2, cy2 = e.y2 < y2 ? e.y2 : y2;
        if (cx1 <= cx2 && cy1 <= cy2) {
            screen_set_clip(cx1, cy1, cx2, cy2);
            if (e.object->flags & OBJ_CALLBACK_DRAW)
                object_send(e.object, EV_DRAW, 0, 0, 0);
            else
                object_draw(e.object);
        }
        ui_pointer_update();
        thread_yield_if_due();
    }
    screen_clip_full();

    // The text cursor is drawn again as a vertical line over the redrawn objects.
    if (ui_text_cursor.drawn)
        clip_vline(ui_text_cursor.x + 1, ui_text_cursor.y + 3, ui_text_cursor.y + 11, 251);

    // The area is clamped to the display and merged into dirty while a presentation is still owed.
    // For example, dirty rows 10..20 and a redrawn area at rows 100..120 give rows 10..120. Once
    // the display thread has cleared redisplay, dirty starts again from this area.
    int32_t dx1 = clamp(x1, 0, display_size.width), dy1 = clamp(y1, 0, display_size.height);
    int32_t dx2 = clamp(x2, 0, display_size.width), dy2 = clamp(y2, 0, display_size.height);
    int32_t *d = repaint_state.dirty;
    if (repaint_state.redisplay) {
        d[0] = dx1 < d[0] ? dx1 : d[0];
        d[1] = dy1 < d[1] ? dy1 : d[1];
        d[2] = dx2 > d[2] ? dx2 : d[2];
        d[3] = dy2 > d[3] ? dy2 : d[3];
    } else {
        d[0] = dx1;
        d[1] = dy1;
        d[2] = dx2;
        d[3] = dy2;
    }
    repaint_state.redisplay = 1;
    repaint_state.display_active = active;
    repaint_state.outstanding = repaint_state.outstanding - 1;
}

void update_screen_thread()
{
    // The four counters are exposed to the debug monitor by name.
    monitor_watch("Repaint Count", 0, &repaint_state.pending);
    monitor_watch("Update Required", 0, &repaint_state.outstanding);
    monitor_watch("Display Screen Active", 0, &repaint_state.display_active);
    monitor_watch("Redisplay Screen Semaphore", 0, &repaint_state.redisplay);
    thread_wait_flag_once(&ui_root_present);
    continuous_move_load();
    key_add_handler(KEY_CONTINUOUS_MOVE, continuous_move_key);
    thread_set_period(1);

    // The whole screen is queued with priority before the back screen exists; nothing is drawn
    // until the loop below runs.
    repaint_add_area(0, 0, BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT, 1);
    repaint_state.back_screen = screen_create(BACK_SCREEN_WIDTH, BACK_SCREEN_HEIGHT);
    // The back screen is cleared to colour 0 at one byte per pixel, and it is selected so that
    // every object draw goes into it.
    std::memset(repaint_state.back_screen->pixels, 0, (size_t)BACK_SCREEN_WIDTH * BACK_SCREEN_HEIGHT);
    exit_register(repaint_exit);
    screen_select(repaint_state.back_screen);

    // After the first wait the loop yields briefly while areas remain and gives up its turn fully
    // when the queue is empty.
    thread_wait_flag(&repaint_state.outstanding);
    for (;;) {
        repaint_redraw_one();
        if (repaint_state.pending > 0)
            thread_yield_if_due();
        else
            thread_yield();
    }
}

// ---- The display thread ----

void repaint_present()
{
    // The rows copied are the union of this batch's dirty rows and the previous presentation's.
    // For example, previous rows 10..20 and dirty rows 100..120 copy rows 10..120 at the full
    // 800-pixel width, through a screen that wraps those back-screen rows and is placed at the
    // display's left edge and row first.
    screen_record *back = repaint_state.back_screen;
    if (back == nullptr)
        return;
    int32_t *d = repaint_state.dirty, *p = repaint_state.previous_dirty;
    int32_t first = p[1] < d[1] ? p[1] : d[1];
    int32_t last = p[3] > d[3] ? p[3] : d[3];
    if (first < 0)
        first = 0;
    if (last > BACK_SCREEN_HEIGHT - 1)
        last = BACK_SCREEN_HEIGHT - 1;
    screen_record *wrapped = nullptr;
    if (last >= first) {
        wrapped = screen_wrap(BACK_SCREEN_WIDTH, last - first + 1, 0,
                              back->pixels + (size_t)first * BACK_SCREEN_WIDTH);
        screen_select(wrapped);
        screen_set_position(display_size.clip.x1, first);
    }
    // The pointer and the XOR overlays are taken off before the copy and put back after it. Pixels
    // the copy leaves alone are XORed twice and come back unchanged, and copied pixels end up with
    // one fresh XOR on top.
    int32_t count = ui_pointer_off();
    bool overlay = xor_overlay_any();
    if (overlay)
        xor_overlay_toggle_all();
    if (wrapped != nullptr)
        screen_lock_display();
    gfx_context.display_lock_count++;
    screen_frame_end();
    ui_palette_install();
    if (overlay)
        xor_overlay_toggle_all();
    ui_pointer_on(count);
    // This batch becomes the previous area, and clearing redisplay makes the next redraw start
    // dirty afresh.
    std::memcpy(p, d, sizeof repaint_state.dirty);
    repaint_state.redisplay = 0;
    gfx_context.display_lock_count--;
    // The back screen is selected again so the update thread keeps drawing into it.
    screen_select(back);
    if (wrapped != nullptr)
        screen_free(wrapped);
}

void display_screen_thread()
{
    thread_wait_flag_once(&ui_root_present);
    thread_set_period(10);
    if (repaint_state.back_screen != nullptr)
        screen_select(repaint_state.back_screen);
    const clip_rect &c = display_size.clip;
    // previous_dirty starts as the whole display clip, so the first presentation copies every row.
    repaint_state.previous_dirty[0] = c.x1;
    repaint_state.previous_dirty[1] = c.y1;
    repaint_state.previous_dirty[2] = c.x2;
    repaint_state.previous_dirty[3] = c.y2;
    for (;;) {
        // Each batch waits on redisplay. While the display is inactive the thread waits for
        // display_active instead, which repaint_all sets.
        thread_wait_flag_once(&repaint_state.redisplay);
        if (repaint_state.display_active) {
            if (!program_exiting)
                repaint_present();
            thread_yield();
        } else {
            thread_wait_flag_once(&repaint_state.display_active);
        }
    }
}

// ---- XOR overlays ----

void rubber_band_draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // The pointer is hidden so its pixels are not XORed. The old band is erased by XORing it
    // again, and the corners are sorted: draw(50,40,10,20) stores (10,20,50,40).
    int32_t count = ui_pointer_off();
    if (xor_overlay.band_on)
        band_edges(xor_overlay.band);
    xor_overlay.band[0] = x1 < x2 ? x1 : x2;
    xor_overlay.band[1] = y1 < y2 ? y1 : y2;
    xor_overlay.band[2] = x1 < x2 ? x2 : x1;
    xor_overlay.band[3] = y1 < y2 ? y2 : y1;
    band_edges(xor_overlay.band);
    xor_overlay.band_on = 1;
    ui_pointer_on(count);
}

void rubber_band_erase()
{
    if (!xor_overlay.band_on)
        return;
    int32_t count = ui_pointer_off();
    band_edges(xor_overlay.band);
    xor_overlay.band_on = 0;
    ui_pointer_on(count);
}

int32_t rubber_band_on() { return xor_overlay.band_on; }

void rubber_band_get(int32_t out[4]) { std::memcpy(out, xor_overlay.band, sizeof xor_overlay.band); }

// An out-of-range slot is ignored. Reusing a drawn slot first XORs its old line away, and
// line_count rises only when a free slot comes into use.
void xor_line_set(int32_t slot, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (slot < 0 || slot >= XOR_LINE_SLOTS)
        return;
    int32_t count = ui_pointer_off();
    xor_line_slot &l = xor_overlay.lines[slot];
    if (l.in_use)
        display_xor_line(l.x1, l.y1, l.x2, l.y2);
    else
        xor_overlay.line_count++;
    l = {x1, y1, x2, y2, 1};
    display_xor_line(x1, y1, x2, y2);
    ui_pointer_on(count);
}

void xor_line_erase(int32_t slot)
{
    if (slot < 0 || slot >= XOR_LINE_SLOTS || !xor_overlay.lines[slot].in_use)
        return;
    int32_t count = ui_pointer_off();
    xor_line_slot &l = xor_overlay.lines[slot];
    display_xor_line(l.x1, l.y1, l.x2, l.y2);
    l.in_use = 0;
    xor_overlay.line_count--;
    ui_pointer_on(count);
}

// xor_line_erase skips slots that are not in use, so every drawn line is erased and line_count
// returns to 0.
void xor_lines_erase_all()
{
    for (int32_t i = 0; i < XOR_LINE_SLOTS; i++)
        xor_line_erase(i);
}
