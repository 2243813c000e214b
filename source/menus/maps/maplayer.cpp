// The planner map's layers. A request sets a layer's word to 2; its thread
// sets it to 1 while drawing and back to 0 when done, unless a newer request
// came in meanwhile (the ground then draws again, the overlay abandons its
// pass). The map object's drawing composes ground and overlay, then the
// waypoints, into the map picture; while the waypoint layer is not ready the
// route is drawn straight onto the screen as a quick preview.
#include "source/menus/maps/maplayer.h"

#include <cmath>
#include <algorithm>
#include <cstring>

#include "library/3dvisual/mapview.h"
#include "library/graphics/blit.h"
#include "library/graphics/circle.h"
#include "library/graphics/line.h"
#include "library/graphics/palette.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/system/thread.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "source/avionics/ilsbeacn.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/missions/mload.h"

// Requesters store 2 and each thread stores 1 as it starts. Only compare-exchanges move a thread's
// 1 onward: finish takes it to 0, and the waypoint thread takes it back to 2. So a 2 stored once
// drawing has started is never lost.
std::atomic<int32_t> map_ground_state, map_overlay_state, map_waypoint_state;
// Each flag is raised by finish when its layer completes and exchanged back to 0 by
// map_draw_event. That function recomposes only from the flags it takes, and it raises the
// waypoint flag itself after a ground or overlay recompose.
std::atomic<int32_t> map_ground_done, map_overlay_done, map_waypoint_done;
// The yield flag lets the ground thread give way once before a requested draw. The fresh flag says
// the picture was rebuilt from the compose bitmap since map_redraw last copied compose back over
// it.
std::atomic<int32_t> map_ground_yield_first, map_picture_fresh;

namespace {

// The rose's view maps plus and minus ROSE_WINDOW world units; the short arms and the circle lie
// inside that window.
constexpr int32_t ROSE_WINDOW = 51200, ROSE_ARM = 12800, ROSE_RADIUS = 10240;
constexpr uint32_t DEGREE = 11930465; // one degree of binary angle
// Horizontal step between the glyphs of an airfield name, one pixel more than the 5-pixel-wide
// font.
constexpr int32_t NAME_PITCH = 6;
// Degrees each side of the fan's centre, giving 2 * 5 + 1 = 11 arc points.
constexpr int32_t FAN_HALF_DEGREES = 5;
// Red, green and blue of one palette entry, loaded into MAP_TRACK_COLOUR at the start of every map
// draw.
constexpr uint8_t TRACK_RED[3] = {255, 0, 0};

// A palette colour in each byte of a fill word.
uint32_t colour_word(int32_t colour) { return (uint32_t)(colour & 255) * 0x01010101u; }

// Pixel x of each row takes byte x mod 4 of the pattern, lowest byte first, so every row repeats
// the same four bytes in the same phase. The pitch adds row_extra to step over each row's padding.
// A null screen is ignored, so the requests can run before the bitmaps exist.
void fill_screen(screen_record *s, uint32_t pattern)
{
    if (s == nullptr)
        return;
    const int32_t pitch = s->width + s->row_extra;
    for (int32_t y = 0; y < s->height; y++) {
        uint8_t *row = s->pixels + (size_t)y * pitch;
        for (int32_t x = 0; x < s->width; x++)
            row[x] = (uint8_t)(pattern >> (8 * (x & 3)));
    }
}

// Draws into a layer bitmap from the calling thread, then puts back its
// own screen, clip window and 2D view.
template <typename F> void draw_into(screen_record *target, F draw)
{
    screen_record *kept = screen_current();
    clip_rect clip;
    screen_get_clip(&clip);
    view2d_record view;
    view2d_save(&view);
    screen_select(target);
    draw();
    screen_select(kept);
    // When no screen was current there is no clip to put back.
    if (kept != nullptr)
        screen_set_clip(clip.x1, clip.y1, clip.x2, clip.y2);
    view2d_restore(&view);
}

// 1 only when the map object exists and its shown flag is set.
int32_t map_on_screen() { return map_screen != nullptr && map_screen->shown.load() != 0; }

// Waits until the map and the layer's bitmap exist and a request is set;
// from then on the thread runs only while its word is non-zero.
void layer_thread_start(std::atomic<int32_t> &state, screen_record *const &bitmap)
{
    thread_set_period(MAP_LAYER_PERIOD);
    thread_wait_flag(&state);
    // bitmap refers to the global pointer itself, so each pass rereads it and sees the bitmap once
    // umapinit_start_threads has made it.
    while (map_screen == nullptr || bitmap == nullptr)
        thread_sleep(1);
    // Later steps that draw into the current screen, such as screen_clear in the waypoint thread,
    // draw into this bitmap.
    screen_select(bitmap);
}

// A request on a hidden map: sleep a tick at a time until the map shows, so
// the thread never stays runnable (screen changes wait for the idle thread).
void wait_shown() {
    while (!map_on_screen())
        thread_sleep(1);
}

// Declares a layer done when no newer request came in.
int32_t finish(std::atomic<int32_t> &state, std::atomic<int32_t> &done)
{
    // done is raised before the word is tested, so a reader that finds the word idle already sees
    // done set. If a requester stored 2 meanwhile, the exchange fails: done is withdrawn and 0 is
    // returned. The word then stays at 2, and the thread's loop draws the layer again.
    int32_t drawing = MAP_LAYER_DRAWING;
    done = 1;
    if (!state.compare_exchange_strong(drawing, MAP_LAYER_IDLE)) {
        done = 0;
        return 0;
    }
    return 1;
}

// Invalidating the map object makes its draw event run, which composes the finished layers. The
// pointer is refreshed even when the map object is absent.
void repaint_map()
{
    if (map_screen != nullptr)
        object_invalidate(map_screen);
    map_pointer_update();
}

// The smallest difference in whole degrees between two headings, folded to
// 0 .. 180.
int32_t degrees_apart(int32_t a, int32_t b)
{
    // Both binary angles are read unsigned and cut to whole degrees before subtracting. For
    // example, 350 and 10 give 340, which folds to 20.
    int32_t d = (int32_t)((uint32_t)a / DEGREE) - (int32_t)((uint32_t)b / DEGREE);
    d = d < 0 ? -d : d;
    d %= 360;
    return d > 180 ? 360 - d : d;
}

// Snaps a heading in degrees to its quarter: 46..135 to 90, 136..225 to 180, 226..315 to 270, and
// 316..359 or 0..45 to 0. A runway heading of 130 gives a fan centred on 90.
int32_t fan_centre(int32_t heading_degrees)
{
    if (heading_degrees >= 46 && heading_degrees <= 135)
        return 90;
    if (heading_degrees >= 136 && heading_degrees <= 225)
        return 180;
    if (heading_degrees >= 226 && heading_degrees <= 315)
        return 270;
    return 0;
}

// The flags pick the edges: top is the z2 edge, bottom the z1 edge, and sides both verticals. The
// two diagonals are always drawn, so every symbol carries an X.
void square(int32_t x, int32_t z, int32_t half, int32_t colour, bool top, bool bottom, bool sides)
{
    const int32_t x1 = x - half, x2 = x + half, z1 = z - half, z2 = z + half;
    if (top)
        draw_line(x1, z2, x2, z2, colour);
    if (bottom)
        draw_line(x1, z1, x2, z1, colour);
    if (sides) {
        draw_line(x1, z1, x1, z2, colour);
        draw_line(x2, z1, x2, z2, colour);
    }
    draw_line(x1, z1, x2, z2, colour);
    draw_line(x1, z2, x2, z1, colour);
}

// A stippled tint disc. A disc that covers the whole clip window is drawn
// as the smallest disc about the window's middle that still covers it: the
// same pixels, without walking a circle of millions of pixels.
void tint_disc(int32_t x, int32_t z, int64_t radius, int32_t colour)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, z, &sx, &sy);
    // The world radius is turned into pixels by the view's x scale, with the product shifted down
    // 31 bits; 64-bit arithmetic holds the product.
    const int64_t r = ((int64_t)radius * view2d_state.scale_x) >> 31;
    const clip_rect c = clip_window;
    // far2 is the squared distance from the centre to the farthest corner of the clip window; a
    // disc at least that large covers every clipped pixel.
    int64_t far2 = 0;
    for (int32_t cx : {c.x1, c.x2})
        for (int32_t cy : {c.y1, c.y2}) {
            const int64_t dx = cx - sx, dy = cy - sy, d = dx * dx + dy * dy;
            far2 = d > far2 ? d : far2;
        }
    if (r * r >= far2) {
        const int32_t mx = (c.x1 + c.x2) / 2, my = (c.y1 + c.y2) / 2;
        // The replacement disc's radius is half the window's diagonal, measured one pixel past the
        // far edge, plus 2, so it reaches every corner. For a window from 0,0 to 639,479, the
        // middle is 319,239 and sqrt(321² + 241²) = 401, plus 2 gives 403.
        const int32_t half = (int32_t)std::sqrt((double)(c.x2 - mx + 1) * (c.x2 - mx + 1) +
                                                (double)(c.y2 - my + 1) * (c.y2 - my + 1)) + 2;
        draw_disc_quarter(colour_word(colour), half, my, mx);
        return;
    }
    // Radii that do not fit the 32-bit argument are not drawn.
    if (r > 0x3fffffff)
        return;
    draw_disc_quarter(colour_word(colour), (int32_t)r, sy, sx);
}

// A range ring, left out when it cannot cross the clip window: wholly beside
// it, or enclosing it (a ring of tens of thousands of pixels at the closest
// scales would otherwise be walked point by point).
void ring(int32_t x, int32_t z, int32_t radius, int32_t colour)
{
    int32_t sx, sy;
    view2d_world_to_screen(x, z, &sx, &sy);
    const int64_t r = ((int64_t)radius * view2d_state.scale_x) >> 31;
    const clip_rect c = clip_window;
    // nx, ny is the point of the window nearest the centre. When even that point lies beyond the
    // radius, the ring misses the window entirely.
    const int64_t nx = sx < c.x1 ? c.x1 : sx > c.x2 ? c.x2 : sx, ny = sy < c.y1 ? c.y1 : sy > c.y2 ? c.y2 : sy;
    if ((nx - sx) * (nx - sx) + (ny - sy) * (ny - sy) > r * r)
        return;
    int64_t far2 = 0;
    for (int32_t cx : {c.x1, c.x2})
        for (int32_t cy : {c.y1, c.y2})
            far2 = std::max<int64_t>(far2, (int64_t)(cx - sx) * (cx - sx) + (int64_t)(cy - sy) * (cy - sy));
    // A radius beyond the farthest corner passes round the whole window, so nothing of it would be
    // visible; radii too large for 32 bits are dropped as well.
    if (r * r > far2 || r > 0x3fffffff)
        return;
    circle_draw(colour, (int32_t)r, sy, sx);
}

void cell_tint(int32_t sx, int32_t sy, int32_t side, int32_t colour)
{
    // A sector's corner is its index shifted by GAMEPLAY_SECTOR_SHIFT, and 0x200000 is added to
    // reach the point where the front distance is read and the discs are placed. The side is
    // tested at the corner.
    const int32_t x = (sx << GAMEPLAY_SECTOR_SHIFT) + 0x200000, z = (sy << GAMEPLAY_SECTOR_SHIFT) + 0x200000;
    if (gameplay_side_at(sx << GAMEPLAY_SECTOR_SHIFT, sy << GAMEPLAY_SECTOR_SHIFT) != side)
        return;
    // The radius starts at one step and grows one step per sector of front distance: distance 0
    // gives 2048000, and distance 2 gives 6144000. The product is 64-bit.
    const int64_t radius = (int64_t)(gameplay_front_distance_at(x, z) + 1) * MAP_TINT_STEP;
    // Four discs, each MAP_TINT_OFFSET away in x and in z, widen the tinted area beyond a single
    // disc.
    for (int32_t dx : {-(int32_t)MAP_TINT_OFFSET, (int32_t)MAP_TINT_OFFSET})
        for (int32_t dz : {-(int32_t)MAP_TINT_OFFSET, (int32_t)MAP_TINT_OFFSET})
            tint_disc(x + dx, z + dz, radius, colour);
}

} // namespace

// The 128 added before scaling rounds a little toward the next metre; 839895 world units give 1000
// metres. The product is taken in 64 bits.
int32_t map_world_to_metres(int32_t world) { return (int32_t)(((int64_t)world + 128) * 1000 / 839895); }

// Inverse of map_world_to_metres, truncating toward zero: 1000 metres give 839895 world units.
int32_t map_metres_to_world(int32_t metres) { return (int32_t)((int64_t)metres * 839895 / 1000); }

int32_t map_layers_busy()
{
    return map_ground_state.load() != 0 || map_overlay_state.load() != 0 || map_waypoint_state.load() != 0;
}

void map_redraw_ground()
{
    // The placeholder pattern stays in the ground bitmap until the ground thread draws over it.
    fill_screen(map_ground_screen, MAP_GROUND_FILL);
    // The ground thread yields once before starting this request.
    map_ground_yield_first = 1;
    map_ground_state = MAP_LAYER_REQUESTED;
    map_ground_done = 0;
    map_pointer_update();
}

void map_redraw_overlay()
{
    // The fans, names, grid and rose do not depend on sectors, so they are drawn here on the
    // requesting thread. Each is drawn only if its key toggle is on, and later items lie on top.
    // The per-sector tints and symbols are left to the overlay thread.
    fill_screen(map_overlay_screen, 0);
    if (map_overlay_screen != nullptr)
        draw_into(map_overlay_screen, [] {
            map_transform_setup();
            if (map_key_on(MAP_KEY_ILS))
                map_draw_ils_fans();
            if (map_key_on(MAP_KEY_NAMES))
                map_draw_airfield_names();
            if (map_key_on(MAP_KEY_GRID))
                map_draw_grid();
            if (map_key_on(MAP_KEY_COMPASS))
                map_draw_compass_rose();
        });
    map_overlay_state = MAP_LAYER_REQUESTED;
    map_overlay_done = 0;
    map_pointer_update();
}

void map_redraw()
{
    // Compose holds ground and overlay without waypoints, so copying it over a picture built from
    // it removes the old route. Clearing fresh stops further copies until map_draw_event composes
    // again. Both bitmaps are made at the same size in umapinit_start_threads.
    if (map_picture_fresh.load() && map_picture_screen != nullptr && map_compose_screen != nullptr) {
        std::memcpy(map_picture_screen->pixels, map_compose_screen->pixels,
                    (size_t)map_compose_screen->height * (map_compose_screen->width + map_compose_screen->row_extra));
        map_picture_fresh = 0;
    }
    // The waypoint bitmap is cleared at once. Invalidating the map lets its draw event show the
    // quick preview while this request is pending.
    fill_screen(map_waypoint_screen, 0);
    map_waypoint_state = MAP_LAYER_REQUESTED;
    map_pointer_update();
    if (map_screen != nullptr)
        object_invalidate(map_screen);
}

void map_redraw_all()
{
    // Requests ground, overlay and waypoints in that order, then repaints once.
    map_redraw_ground();
    map_redraw_overlay();
    map_redraw();
    repaint_map();
}

void map_ground_draw_thread()
{
    layer_thread_start(map_ground_state, map_ground_screen);
    for (;;) {
        // While the map is hidden the thread only sleeps, even with a request pending.
        wait_shown();
        if (map_ground_state.load() != 0) {
            map_ground_state = MAP_LAYER_DRAWING;
            mapview_set_origin(&MAPVIEW_PLANNER);
            map_transform_setup();
            // The exchange reads and clears the flag in one step, so one request yields at most
            // once.
            if (map_ground_yield_first.exchange(0))
                thread_yield();
            mapview_draw();
            // The repaint happens only when finish succeeds and neither other layer is mid-draw,
            // so a recompose does not pick up a half-drawn bitmap; the layer that finishes last
            // repaints. If finish fails, the word is still 2 and the next loop draws again.
            if (finish(map_ground_state, map_ground_done) && map_overlay_state.load() != MAP_LAYER_DRAWING &&
                map_waypoint_state.load() != MAP_LAYER_DRAWING)
                repaint_map();
        }
        thread_yield();
    }
}

// Two passes put every enemy tint and every symbol over all of the allied tints.
// thread_yield_if_due lets the other threads run across the many sectors. The word is read after
// each yield, and a request stored meanwhile ends the pass with 0.
int32_t map_overlay_pass(int32_t second)
{
    for (int32_t y = 0; y < GAMEPLAY_SECTORS; y++)
        for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
            thread_yield_if_due();
            if (map_overlay_state.load() != MAP_LAYER_DRAWING)
                return 0;
            if (!second) {
                if (map_key_on(MAP_KEY_SIDES))
                    map_cell_tint_allied(x, y);
                continue;
            }
            if (map_key_on(MAP_KEY_SIDES))
                map_cell_tint_enemy(x, y);
            map_draw_cell_symbols(x, y);
        }
    return 1;
}

void map_overlay_draw_thread()
{
    layer_thread_start(map_overlay_state, map_overlay_screen);
    for (;;) {
        wait_shown();
        if (map_overlay_state.load() != 0) {
            map_overlay_state = MAP_LAYER_DRAWING;
            map_transform_setup();
            // The passes and finish are chained with &&, so an abandoned pass skips the rest and
            // leaves the word at 2 for the next loop. The fixed overlay parts were already redrawn
            // by map_redraw_overlay.
            if (map_overlay_pass(0) && map_overlay_pass(1) && finish(map_overlay_state, map_overlay_done) &&
                map_ground_state.load() != MAP_LAYER_DRAWING && map_waypoint_state.load() != MAP_LAYER_DRAWING)
                repaint_map();
        }
        thread_yield();
    }
}

void map_waypoint_draw_thread()
{
    layer_thread_start(map_waypoint_state, map_waypoint_screen);
    for (;;) {
        wait_shown();
        if (map_waypoint_state.load() == 0) {
            thread_yield();
            continue;
        }
        map_waypoint_state = MAP_LAYER_DRAWING;
        // Marking the draw and then sleeping lets requests in the next 20 ticks turn the word back
        // to 2, and they are all served by one redraw.
        thread_sleep(MAP_WAYPOINT_SETTLE_TICKS);
        if (map_waypoint_state.load() != MAP_LAYER_DRAWING || map_ground_state.load() == MAP_LAYER_DRAWING ||
            map_overlay_state.load() == MAP_LAYER_DRAWING) {
            // Drawn later: a newer request, or a layer below mid-draw.
            int32_t drawing = MAP_LAYER_DRAWING;
            // The exchange succeeds only while the word is still 1, so a newer 2 is left as it is.
            map_waypoint_state.compare_exchange_strong(drawing, MAP_LAYER_REQUESTED);
            thread_yield();
            continue;
        }
        map_transform_setup();
        // This clears the waypoint bitmap, which layer_thread_start selected for this thread.
        screen_clear(0);
        if (map_key_on(MAP_KEY_WAYPOINTS))
            map_waypoint_redraw(1);
        // The debriefing's flight path is drawn whether or not the waypoint toggle is on.
        debrief_draw_flight_path();
        thread_yield();
        // A request stored during the draw makes finish fail, and the loop draws again without
        // repainting.
        if (finish(map_waypoint_state, map_waypoint_done))
            repaint_map();
    }
}

void map_draw_event()
{
    if (map_picture_screen == nullptr)
        return;
    clip_rect clip;
    screen_get_clip(&clip);
    screen_record *target = screen_current();
    palette_set_entries(TRACK_RED, MAP_TRACK_COLOUR, 1, 1);
    const int32_t w = map_picture_screen->width, h = map_picture_screen->height;
    // Using | rather than || runs both exchanges, so both flags are taken by one recompose.
    // Compose is the ground copied whole with the overlay laid over it. Raising the waypoint flag
    // forces the picture to be rebuilt on top.
    if (map_ground_done.exchange(0) | map_overlay_done.exchange(0)) {
        screen_select(map_compose_screen);
        blit_copy(0, 0, w, h, map_ground_screen->pixels, map_ground_screen->row_extra);
        blit_transparent(0, 0, w, h, map_overlay_screen->pixels, map_overlay_screen->row_extra);
        map_waypoint_done = 1;
    }
    // The picture is compose plus the waypoint layer. fresh tells map_redraw that compose now
    // holds this picture minus its waypoints.
    if (map_waypoint_done.exchange(0)) {
        screen_select(map_picture_screen);
        blit_copy(0, 0, w, h, map_compose_screen->pixels, map_compose_screen->row_extra);
        blit_transparent(0, 0, w, h, map_waypoint_screen->pixels, map_waypoint_screen->row_extra);
        map_picture_fresh = 1;
    }
    screen_select(target);
    if (target == nullptr)
        return;
    screen_set_clip(clip.x1, clip.y1, clip.x2, clip.y2);
    // The repainted area of the picture only: the boxes above it keep theirs.
    const int32_t x1 = clip.x1 < 0 ? 0 : clip.x1, y1 = clip.y1 < 0 ? 0 : clip.y1;
    const int32_t x2 = clip.x2 >= w ? w - 1 : clip.x2, y2 = clip.y2 >= h ? h - 1 : clip.y2;
    // The source starts at row y1, column x1 of the picture, and the last argument is what is
    // skipped after each row. With width 640, no row_extra and a clip of x 100..199, 100 pixels
    // are copied and 540 skipped per row.
    if (x1 <= x2 && y1 <= y2 && x2 < target->width && y2 < target->height)
        blit_copy(x1, y1, x2 - x1 + 1, y2 - y1 + 1,
                  map_picture_screen->pixels + (size_t)y1 * (w + map_picture_screen->row_extra) + x1,
                  w + map_picture_screen->row_extra - (x2 - x1 + 1));
    // While the waypoint layer is pending or drawing, the route is drawn straight onto the screen.
    // The clip is set again after the transform setup so the preview stays inside the repainted
    // area.
    if (map_waypoint_state.load() != 0 && map_key_on(MAP_KEY_WAYPOINTS)) {
        map_transform_setup();
        screen_set_clip(clip.x1, clip.y1, clip.x2, clip.y2);
        map_waypoint_redraw(0);
    }
}

void map_draw_grid()
{
    const auto lines = [](int32_t step) {
        // A 64-bit counter steps up to MAP_WORLD_MAX inclusive without the last addition
        // overflowing 32 bits.
        for (int64_t v = 0; v <= MAP_WORLD_MAX; v += step) {
            draw_line((int32_t)v, 0, (int32_t)v, MAP_WORLD_MAX, MAP_GRID_COLOUR);
            draw_line(0, (int32_t)v, MAP_WORLD_MAX, (int32_t)v, MAP_GRID_COLOUR);
        }
    };
    // The 1 km lines appear only when zoomed in below MAP_GRID_FINE_SCALE; the 10 km lines always
    // follow, drawn over them.
    if (map_view_scale < MAP_GRID_FINE_SCALE)
        lines(MAP_GRID_FINE);
    lines(MAP_GRID_COARSE);
}

void map_draw_compass_rose()
{
    view2d_record kept;
    view2d_save(&kept);
    // A square viewport a quarter of the display wide, three quarters across and one side up from
    // the bottom, maps the rose's window and turns with map_view_angle. On a 640 by 480 display it
    // is 160 pixels at x 480, y 320.
    const int32_t side = display_size.width / 4;
    view2d_set(display_size.width * 3 / 4, display_size.height - side, side, side, -ROSE_WINDOW, -ROSE_WINDOW,
               ROSE_WINDOW, ROSE_WINDOW);
    view2d_set_centre(0, 0);
    view2d_set_angle(map_view_angle);
    // This arm runs from -ROSE_ARM out to the window's edge, so one direction stands out; the
    // cross arm is symmetric.
    draw_line(0, -ROSE_ARM, 0, ROSE_WINDOW, MAP_ROSE_COLOUR);
    view2d_draw_circle(0, 0, ROSE_RADIUS, MAP_ROSE_COLOUR);
    draw_line(-ROSE_ARM, 0, ROSE_ARM, 0, MAP_ROSE_COLOUR);
    view2d_restore(&kept);
}

int32_t map_runway_in_use(int32_t airfield)
{
    const airfield_record &a = airfield_table[airfield];
    int32_t best = -1, best_diff = 0;
    // Slots are scanned up to the first empty tag, and ties keep the earlier slot. Headings 90 and
    // 270 with wind 250 differ by 160 and 20, so slot 1 is chosen.
    for (int32_t i = 0; i < AIRFIELD_BEACON_SLOTS && a.beacon[i].tag != 0; i++) {
        const int32_t d = degrees_apart(a.beacon[i].heading, mission_wind_direction);
        if (best < 0 || d < best_diff) {
            best = i;
            best_diff = d;
        }
    }
    return best;
}

void map_draw_ils_fans()
{
    // The loop ends at the first airfield not in use, as well as at the ILS count or the table
    // size.
    for (int32_t i = 0; i < ils_airfield_count() && i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++) {
        const int32_t slot = map_runway_in_use(i);
        if (slot < 0)
            continue;
        const ils_beacon_slot &b = airfield_table[i].beacon[slot];
        // Fans whose beacon lies on enemy ground are not drawn.
        if (gameplay_side_at(b.x, b.z) == GAMEPLAY_SIDE_ENEMY)
            continue;
        const int32_t c = fan_centre((int32_t)((uint32_t)b.heading / DEGREE));
        // Point 0 is the beacon, and points 1..11 form the arc from centre - 5 to centre + 5
        // degrees, each MAP_ILS_FAN_LENGTH from the beacon. The empty initialiser leaves the last
        // point's next null, which ends the list.
        clip_vertex points[2 * FAN_HALF_DEGREES + 2] = {};
        points[0].x = b.x;
        points[0].depth = b.z;
        for (int32_t k = 0; k <= 2 * FAN_HALF_DEGREES; k++) {
            const double radians = (c - FAN_HALF_DEGREES + k) * M_PI / 180.0;
            clip_vertex &p = points[k + 1];
            p.x = (int32_t)((double)b.x - MAP_ILS_FAN_LENGTH * std::sin(radians));
            p.depth = (int32_t)((double)b.z - MAP_ILS_FAN_LENGTH * std::cos(radians));
        }
        for (int32_t k = 0; k + 1 < 2 * FAN_HALF_DEGREES + 2; k++)
            points[k].next = &points[k + 1];
        poly2d_draw_stipple_half(points, colour_word(MAP_ILS_COLOUR));
    }
}

void map_draw_airfield_names()
{
    for (int32_t i = 0; i < ils_airfield_count() && i < AIRFIELD_TABLE_SIZE && airfield_in_use(i); i++) {
        const int32_t slot = map_runway_in_use(i);
        if (slot < 0)
            continue;
        const airfield_record &a = airfield_table[i];
        if (gameplay_side_at(a.beacon[slot].x, a.beacon[slot].z) == GAMEPLAY_SIDE_ENEMY)
            continue;
        // The name goes above the point, by clearance plus font height, for headings below 136 or
        // above 225, and below it otherwise. Heading 90 moves it 19 pixels up; heading 180 moves
        // it 10 down.
        const int32_t degrees = (int32_t)((uint32_t)a.beacon[slot].heading / DEGREE);
        int32_t sx, sy;
        view2d_world_to_screen(a.x, a.z, &sx, &sy);
        // The name keeps 10 pixels clear of the point, beyond the waypoint
        // symbols (8 pixels round their point) of a route that starts there.
        sy += degrees < 136 || degrees > 225 ? -MAP_NAME_CLEARANCE - MAP_NAME_HEIGHT : MAP_NAME_CLEARANCE;
        // strnlen stops at the field's size when the name has no terminator.
        const int32_t length = (int32_t)strnlen(a.name, sizeof a.name);
        // The left edge sits half the name's width (3 pixels per character at pitch 6) left of the
        // point, then 6 pixels right; a 4-letter name starts 6 pixels left of the point.
        const int32_t x = sx - 3 * length + 6;
        // A shadow one pixel down and right is drawn first in colour MAP_ILS_COLOUR, then the name
        // over it.
        for (int32_t k = 0; k < length; k++)
            glyph_draw_5x9((uint8_t)a.name[k], x + k * NAME_PITCH + 1, sy + 1, MAP_ILS_COLOUR);
        for (int32_t k = 0; k < length; k++)
            glyph_draw_5x9((uint8_t)a.name[k], x + k * NAME_PITCH, sy, MAP_NAME_COLOUR);
    }
}

void map_cell_tint_allied(int32_t sector_x, int32_t sector_y)
{
    cell_tint(sector_x, sector_y, GAMEPLAY_SIDE_ALLIED, MAP_ALLIED_COLOUR);
}

void map_cell_tint_enemy(int32_t sector_x, int32_t sector_y)
{
    cell_tint(sector_x, sector_y, GAMEPLAY_SIDE_ENEMY, MAP_ENEMY_COLOUR);
}

void map_draw_cell_symbols(int32_t sector_x, int32_t sector_y)
{
    // The side is read at the sector's corner; sectors of neither side get no symbols.
    const int32_t side = gameplay_side_at(sector_x << GAMEPLAY_SECTOR_SHIFT, sector_y << GAMEPLAY_SECTOR_SHIFT);
    if (side != GAMEPLAY_SIDE_ALLIED && side != GAMEPLAY_SIDE_ENEMY)
        return;
    const bool allied = side == GAMEPLAY_SIDE_ALLIED;
    const int32_t colour = allied ? MAP_ALLIED_COLOUR : MAP_ENEMY_COLOUR;
    // The AAA and SAM rings follow the toggles of the sector's side, while the squares are drawn
    // regardless of the key.
    const int32_t aaa = map_key_on(allied ? MAP_KEY_ALLIED_AAA : MAP_KEY_ENEMY_AAA);
    const int32_t sam = map_key_on(allied ? MAP_KEY_ALLIED_SAM : MAP_KEY_ENEMY_SAM);
    // Types run from GAMEPLAY_AAA to GAMEPLAY_EXTRA inclusive, each with its own slot count; null
    // slots are skipped.
    for (int32_t type = GAMEPLAY_AAA; type <= GAMEPLAY_EXTRA; type++)
        for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++) {
            const gameplay_object *o = gameplay_slot_object(sector_x, sector_y, type, slot);
            if (o == nullptr)
                continue;
            // Recon gets a large square with an X, laser a small full square, keep an X only, and
            // extra its top and bottom edges with an X.
            switch (type) {
            case GAMEPLAY_AAA:
                if (aaa)
                    ring(o->x, o->z, MAP_AAA_RADIUS, colour);
                break;
            case GAMEPLAY_SAM:
                if (sam)
                    ring(o->x, o->z, MAP_SAM_RADIUS, colour);
                break;
            case GAMEPLAY_RECON:
                square(o->x, o->z, MAP_RECON_HALF, colour, true, true, true);
                break;
            case GAMEPLAY_LASER:
                square(o->x, o->z, MAP_POINT_HALF, colour, true, true, true);
                break;
            case GAMEPLAY_KEEP:
                square(o->x, o->z, MAP_POINT_HALF, colour, false, false, false);
                break;
            case GAMEPLAY_EXTRA:
                square(o->x, o->z, MAP_POINT_HALF, colour, true, true, false);
                break;
            default: // tanks and APCs get no symbol
                break;
            }
        }
}
