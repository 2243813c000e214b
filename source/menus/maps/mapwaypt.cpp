// The planner's waypoint tool: picking, dragging, inserting and deleting the
// waypoints of the selected route; the drawing list the route is drawn from
// (rebuilt after each change, played into the waypoint layer and as the
// quick preview); "Fit"; and the waypoint tool box.
#include "source/menus/maps/mapwaypt.h"

#include <cmath>

#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"
#include "library/graphics/circle.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/missions/mload.h"

waypoint_draw_entry waypoint_draw_list[WAYPOINT_DRAW_SIZE];
int32_t waypoint_draw_count;
// -1 on both means no press is being held back by the dead zone. map_select_waypoint sets them,
// and map_move_waypoint clears them once the pointer leaves the zone.
int32_t waypoint_drag_origin_x = -1, waypoint_drag_origin_z = -1;

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\maps\\mapwaypt";

// OWN_COLOUR draws the edited route and OTHER_COLOUR draws the other routes' section. The list's
// section commands switch between them.
constexpr int32_t OWN_COLOUR = 251, OTHER_COLOUR = 248;
// The layer fills every symbol in the route's colour before its letter is
// drawn there: the letter takes the UI's dark edge colour to stand out.
constexpr int32_t LETTER_ON_FILL_COLOUR = 252;
// How far the pointer may wander from the press, on each axis, before a drag starts moving the
// waypoint. It is multiplied by the scale (world units per pixel) to give world units.
constexpr int32_t DRAG_DEAD_PIXELS = 4;
constexpr int32_t PREVIEW_MIN = 8, PREVIEW_TRIM = 8;
constexpr int32_t WAY_RADIUS = 8;
constexpr int32_t LETTER_DX = -2, LETTER_DY = -3;
constexpr int32_t GAME_LEADER_WINGMAN = 2, GAME_LEADER_WINGMAN_TOO = 6;
// "Fit" takes 150 percent of the scale that would just hold the route, so the route fills about
// two thirds of the display.
constexpr int32_t FIT_PERCENT = 150;

// The shapes in pixels of the map: the triangle of target waypoints (thirds
// of a pixel) and the square of the first.
constexpr double TRIANGLE[3][2] = {{-10.0, -20.0 / 3}, {0.0, 40.0 / 3}, {10.0, -20.0 / 3}};
constexpr double SQUARE[4][2] = {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}};

// Repeats the 8-bit colour index in all four bytes of a word, for the fill routines that take a
// packed colour: 251 gives 0xFBFBFBFB.
uint32_t colour_word(int32_t colour) { return (uint32_t)(colour & 255) * 0x01010101u; }

// Waypoints of these three types are drawn as triangles. Every other waypoint after the first is
// drawn as a circle.
bool target_type(int32_t type)
{
    return type == WAYPOINT_TARGET || type == WAYPOINT_RECON || type == WAYPOINT_MINE_LAY;
}

// A shape corner: pixels turned by minus the map's angle, as world units
// about the waypoint, so the shape keeps its orientation on the screen.
void corner(int32_t x, int32_t y, double px, double py, int32_t out[2])
{
    // The binary angle (a full turn is 2^32) is read as signed and turned into radians in -pi..pi.
    // It is negated so the offset turns against the view.
    const double a = -(double)(int32_t)map_view_angle * M_PI / 2147483648.0;
    const double s = map_view_scale;
    // A 2D rotation of the pixel offset, scaled to world units: at scale 1000 and angle 0, the
    // square's corner (8, 8) lies 8000 units from the waypoint on each axis.
    const double wx = (px * std::cos(a) - py * std::sin(a)) * s, wy = (px * std::sin(a) + py * std::cos(a)) * s;
    out[0] = (int32_t)((double)x + wx);
    out[1] = (int32_t)((double)y + wy);
}

// Draws a closed polygon of N corners around a world point. Unfilled, it draws outline lines
// joining each corner to the next and the last to the first; filled, it draws one flat fill
// through the polygon filler.
template <size_t N> void shape(int32_t x, int32_t y, const double (&pts)[N][2], int32_t colour, bool fill)
{
    int32_t c[N][2];
    for (size_t i = 0; i < N; i++)
        corner(x, y, pts[i][0], pts[i][1], c[i]);
    if (!fill) {
        for (size_t i = 0; i < N; i++)
            draw_line(c[i][0], c[i][1], c[(i + 1) % N][0], c[(i + 1) % N][1], colour);
        return;
    }
    // The filler takes a chain of vertices linked through next, with the last next null.
    clip_vertex v[N] = {};
    for (size_t i = 0; i < N; i++) {
        v[i].x = c[i][0];
        v[i].depth = c[i][1];
        v[i].next = i + 1 < N ? &v[i + 1] : nullptr;
    }
    poly2d_draw_flat(v, colour_word(colour));
}

// A leg of the quick preview: left out under 7 pixels, otherwise cut by 8
// pixels at each end so that it stops short of the waypoints' symbols.
void preview_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    int32_t a[2], b[2];
    // The cut is measured in screen pixels. The trimmed ends go back to world units because
    // draw_line draws through the 2D view.
    view2d_world_to_screen(x1, y1, &a[0], &a[1]);
    view2d_world_to_screen(x2, y2, &b[0], &b[1]);
    const double dx = (double)b[0] - a[0], dy = (double)b[1] - a[1], length = std::sqrt(dx * dx + dy * dy);
    // A 6-pixel leg is not drawn. A 20-pixel leg is drawn as the 4 pixels from 8 to 12.
    if (length + 1 < PREVIEW_MIN)
        return;
    const double ux = dx / length * PREVIEW_TRIM, uy = dy / length * PREVIEW_TRIM;
    int32_t w1[2], w2[2];
    view2d_screen_to_world((int32_t)std::lround(a[0] + ux), (int32_t)std::lround(a[1] + uy), &w1[0], &w1[1]);
    view2d_screen_to_world((int32_t)std::lround(b[0] - ux), (int32_t)std::lround(b[1] - uy), &w2[0], &w2[1]);
    draw_line(w1[0], w1[1], w2[0], w2[1], colour);
}

// Writes a fresh END after each added command, so the list is always ended. Once 3071 commands are
// held, further ones are dropped silently.
void append(int32_t command, int32_t x, int32_t y)
{
    // The last entry stays the end mark.
    if (waypoint_draw_count >= WAYPOINT_DRAW_SIZE - 1)
        return;
    waypoint_draw_list[waypoint_draw_count++] = {command, x, y};
    waypoint_draw_list[waypoint_draw_count] = {WAYPOINT_DRAW_END, 0, 0};
}

// Whose route the planner edits: in the leader-and-wingman games this
// machine's aircraft of the first task, otherwise the selected drone.
drone *route_owner()
{
    // In these modes, a machine whose link_player_number is not 1 edits the second drone of the
    // first task. With no second drone the result is null and no own route is built.
    if (game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_LEADER_WINGMAN_TOO) {
        if (task_list == nullptr || task_list->first_drone == nullptr)
            return nullptr;
        return link_player_number == 1 ? task_list->first_drone : task_list->first_drone->next;
    }
    return selected_drone;
}

// A waypoint on the very point of an earlier one of its route (the landing
// back at the take-off point) leaves its letter out: two letters printed
// over each other read as neither ("A" over "E" reads as a "B").
bool letter_covered(const waypoint *first, const waypoint *w)
{
    // Only waypoints before w are checked, so the first waypoint always keeps its letter. Each
    // check walks the route from its start.
    for (const waypoint *e = first; e != w; e = e->next)
        if (e->x == w->x && e->z == w->z)
            return true;
    return false;
}

void show(ui_object *o, int32_t on)
{
    // Does nothing when the box is not built.
    if (o != nullptr)
        object_set_visible(o, on);
}

} // namespace

// Leaves the list empty, holding only its END entry.
void waypoint_draw_clear()
{
    waypoint_draw_count = 0;
    waypoint_draw_list[0] = {WAYPOINT_DRAW_END, 0, 0};
}

void waypoint_draw_move(int32_t x, int32_t y) { append(WAYPOINT_DRAW_MOVE, x, y); }
void waypoint_draw_line(int32_t x, int32_t y) { append(WAYPOINT_DRAW_LINE, x, y); }
void waypoint_draw_target_outline(int32_t x, int32_t y) { append(WAYPOINT_DRAW_TARGET_OUTLINE, x, y); }
void waypoint_draw_way_outline(int32_t x, int32_t y) { append(WAYPOINT_DRAW_WAY_OUTLINE, x, y); }
void waypoint_draw_first_outline(int32_t x, int32_t y) { append(WAYPOINT_DRAW_FIRST_OUTLINE, x, y); }
void waypoint_draw_target_fill(int32_t x, int32_t y) { append(WAYPOINT_DRAW_TARGET_FILL, x, y); }
void waypoint_draw_way_fill(int32_t x, int32_t y) { append(WAYPOINT_DRAW_WAY_FILL, x, y); }
void waypoint_draw_first_fill(int32_t x, int32_t y) { append(WAYPOINT_DRAW_FIRST_FILL, x, y); }
// Only the low byte of the character is kept, in x; y stays 0.
void waypoint_draw_letter(int32_t character) { append(WAYPOINT_DRAW_LETTER, character & 255, 0); }
void waypoint_draw_own_section() { append(WAYPOINT_DRAW_OWN_SECTION, 0, 0); }
void waypoint_draw_other_section() { append(WAYPOINT_DRAW_OTHER_SECTION, 0, 0); }

void map_rebuild_waypoints()
{
    waypoint_draw_clear();
    drone *owner = route_owner();
    // The other-routes mark comes first, so entries before the own section fall under the Other
    // Routes key; none are added here.
    waypoint_draw_other_section();
    if (current_task != nullptr && owner != nullptr && owner->first_waypoint != nullptr) {
        // The own section holds the legs (one move, then a line per later waypoint), then every
        // fill, then every outline with its letter. The fills follow the legs so the symbols cover
        // the legs' ends, and the outlines follow all fills so no neighbouring fill hides them.
        waypoint_draw_own_section();
        const waypoint *first = owner->first_waypoint;
        waypoint_draw_move(first->x, first->z);
        for (const waypoint *w = first->next; w != nullptr; w = w->next)
            waypoint_draw_line(w->x, w->z);
        for (const waypoint *w = first; w != nullptr; w = w->next) {
            if (w == first)
                waypoint_draw_first_fill(w->x, w->z);
            else if (target_type(w->type))
                waypoint_draw_target_fill(w->x, w->z);
            else
                waypoint_draw_way_fill(w->x, w->z);
        }
        for (const waypoint *w = first; w != nullptr; w = w->next) {
            if (w == first)
                waypoint_draw_first_outline(w->x, w->z);
            else if (target_type(w->type))
                waypoint_draw_target_outline(w->x, w->z);
            else
                waypoint_draw_way_outline(w->x, w->z);
            // Each letter comes right after its outline, so it takes that outline's point as the
            // current point.
            if (!letter_covered(first, w))
                waypoint_draw_letter(w->letter);
        }
    }
    // The rebuilt list shows only once the map is redrawn.
    map_redraw();
}

// cx and cy carry the current point from entry to entry. Nothing is drawn until a section command
// enables drawing by its map key, so entries before the first section mark are skipped.
void map_waypoint_redraw(int32_t to_layer)
{
    int32_t cx = 0, cy = 0, colour = OWN_COLOUR;
    bool enabled = false;
    for (int32_t i = 0; i < WAYPOINT_DRAW_SIZE; i++) {
        const waypoint_draw_entry &e = waypoint_draw_list[i];
        switch (e.command) {
        case WAYPOINT_DRAW_END:
            return;
        case WAYPOINT_DRAW_MOVE:
            break;
        case WAYPOINT_DRAW_LINE:
            if (enabled) {
                // The layer draws whole legs, while the preview trims them through preview_line.
                if (to_layer)
                    draw_line(cx, cy, e.x, e.y, colour);
                else
                    preview_line(cx, cy, e.x, e.y, colour);
            }
            break;
        case WAYPOINT_DRAW_TARGET_OUTLINE:
        case WAYPOINT_DRAW_TARGET_FILL:
            // The preview skips fills and draws only the outline.
            if (enabled && (to_layer || e.command == WAYPOINT_DRAW_TARGET_OUTLINE))
                shape(e.x, e.y, TRIANGLE, colour, e.command == WAYPOINT_DRAW_TARGET_FILL);
            break;
        case WAYPOINT_DRAW_FIRST_OUTLINE:
        case WAYPOINT_DRAW_FIRST_FILL:
            if (enabled && (to_layer || e.command == WAYPOINT_DRAW_FIRST_OUTLINE))
                shape(e.x, e.y, SQUARE, colour, e.command == WAYPOINT_DRAW_FIRST_FILL);
            break;
        case WAYPOINT_DRAW_WAY_OUTLINE:
            // The radius is always 8 pixels on screen: 8 times the world units per pixel.
            if (enabled)
                view2d_draw_circle(e.x, e.y, WAY_RADIUS * map_view_scale, colour);
            break;
        case WAYPOINT_DRAW_WAY_FILL:
            if (enabled && to_layer)
                view2d_draw_disc(e.x, e.y, WAY_RADIUS * map_view_scale, colour_word(colour));
            break;
        case WAYPOINT_DRAW_LETTER:
            if (enabled) {
                int32_t sx, sy;
                view2d_world_to_screen(cx, cy, &sx, &sy);
                // In the layer, the letter sits on its symbol's fill and takes
                // LETTER_ON_FILL_COLOUR. The preview has no fill, so the letter takes the route's
                // colour. Either way it is offset by LETTER_DX, LETTER_DY from the symbol's point.
                glyph_draw_5x9(e.x & 255, sx + LETTER_DX, sy + LETTER_DY, to_layer ? LETTER_ON_FILL_COLOUR : colour);
            }
            break;
        case WAYPOINT_DRAW_OWN_SECTION:
            // Each section mark turns drawing on or off by its own map key and sets the colour for
            // the entries that follow.
            enabled = map_key_on(MAP_KEY_WAYPOINTS) != 0;
            colour = OWN_COLOUR;
            break;
        case WAYPOINT_DRAW_OTHER_SECTION:
            enabled = map_key_on(MAP_KEY_OTHER_ROUTES) != 0;
            colour = OTHER_COLOUR;
            break;
        default:
            // Any command outside the enum is fatal.
            fatal_error("Unknown Waypoint Redraw Command", SOURCE_PATH, __LINE__);
            return;
        }
        // Every point command moves the current point (a letter then stands
        // beside the symbol drawn before it).
        if (e.command != WAYPOINT_DRAW_LETTER && e.command != WAYPOINT_DRAW_OWN_SECTION &&
            e.command != WAYPOINT_DRAW_OTHER_SECTION) {
            cx = e.x;
            cy = e.y;
        }
    }
}

// Only MOVE and LINE points are measured, and these carry every waypoint of the own route. The
// list's x is world x and its y is world z.
void map_fit_route()
{
    // With no points these start values stand, and the view fits the whole world, 0 ..
    // MAP_WORLD_MAX.
    int64_t min_x = 0, min_y = 0, max_x = MAP_WORLD_MAX, max_y = MAP_WORLD_MAX;
    bool any = false;
    for (int32_t i = 0; i < WAYPOINT_DRAW_SIZE && waypoint_draw_list[i].command != WAYPOINT_DRAW_END; i++) {
        const waypoint_draw_entry &e = waypoint_draw_list[i];
        if (e.command != WAYPOINT_DRAW_MOVE && e.command != WAYPOINT_DRAW_LINE)
            continue;
        if (!any) {
            min_x = max_x = e.x;
            min_y = max_y = e.y;
            any = true;
        }
        min_x = std::min<int64_t>(min_x, e.x);
        max_x = std::max<int64_t>(max_x, e.x);
        min_y = std::min<int64_t>(min_y, e.y);
        max_y = std::max<int64_t>(max_y, e.y);
    }
    // World units per pixel to span the extent, plus half again: a span of 640000 units over 640
    // pixels gives 1000, then 1500. The larger axis wins, so both axes fit.
    const int64_t sx = (max_x - min_x) / display_size.width * FIT_PERCENT / 100;
    const int64_t sy = (max_y - min_y) / display_size.height * FIT_PERCENT / 100;
    const int64_t scale = std::max(sx, sy);
    // The fit replaces the zoom history. The scale is capped at MAP_SCALE_REQUEST_MAX and the
    // angle reset to 0, then map_view_set clamps the view.
    map_zoom_stack_clear();
    map_view_set((int32_t)((min_x + max_x) / 2), (int32_t)((min_y + max_y) / 2),
                 (int32_t)std::min<int64_t>(scale, MAP_SCALE_REQUEST_MAX), 0);
}

// Converts through the current 2D view to screen pixels, and shows only the own section's legs.
void map_route_xor_preview()
{
    // Slots 0 and 1 are left for the two legs of a dragged waypoint in map_move_waypoint.
    int32_t cx = 0, cy = 0, slot = 2;
    bool own = false;
    for (int32_t i = 0; i < WAYPOINT_DRAW_SIZE; i++) {
        const waypoint_draw_entry &e = waypoint_draw_list[i];
        if (e.command == WAYPOINT_DRAW_END)
            return;
        if (e.command == WAYPOINT_DRAW_OWN_SECTION || e.command == WAYPOINT_DRAW_OTHER_SECTION)
            own = e.command == WAYPOINT_DRAW_OWN_SECTION;
        if (e.command == WAYPOINT_DRAW_LINE && own) {
            int32_t a[2], b[2];
            view2d_world_to_screen(cx, cy, &a[0], &a[1]);
            view2d_world_to_screen(e.x, e.y, &b[0], &b[1]);
            xor_line_set(slot++, a[0], a[1], b[0], b[1]);
        }
        // Unlike map_waypoint_redraw, only MOVE and LINE move the current point here, since only
        // legs are drawn.
        if (e.command == WAYPOINT_DRAW_MOVE || e.command == WAYPOINT_DRAW_LINE) {
            cx = e.x;
            cy = e.y;
        }
    }
}

void map_waypoint_notify(input_event *event, int32_t x, int32_t z)
{
    switch (event->type) {
    case EV_MOUSE_MOVE:
        // The mission is marked changed on each move, even when the dead zone or an end waypoint
        // leaves the route as it was.
        mission_mark_changed();
        map_move_waypoint(x, z);
        break;
    case EV_MOUSE_CLICK:
        // A nonzero code picks the waypoint under the point, and a zero code ends the drag.
        if (event->code != 0)
            map_select_waypoint(x, z);
        else
            map_release_waypoint();
        break;
    case EV_MOUSE_DBL_CLICK:
        map_waypoint_refresh();
        break;
    default:
        fatal_error("Invalid EVENT for Notify Map Waypoint", SOURCE_PATH, __LINE__);
    }
}

void map_select_waypoint(int32_t x, int32_t z)
{
    // A press away from every waypoint changes nothing, not even the drag origin.
    waypoint *w = waypoint_at_map_pos(x, z);
    if (w == nullptr)
        return;
    // The press point starts the dead zone that map_move_waypoint checks.
    waypoint_drag_origin_x = x;
    waypoint_drag_origin_z = z;
    waypoint_select(w);
    waypoint_reletter();
    map_waypoint_refresh();
}

void map_move_waypoint(int32_t x, int32_t z)
{
    waypoint *w = selected_waypoint;
    if (w == nullptr) {
        map_waypoint_refresh();
        return;
    }
    // A waypoint missing a neighbour on either side (the first or last of its route) is never
    // moved.
    if (w->prev == nullptr || w->next == nullptr)
        return;
    if (waypoint_drag_origin_x >= 0) {
        // Both axes must stay within 4 pixels' worth of world units to stay in the zone, for
        // example 4000 units at scale 1000. The test is done in 64 bits.
        const int64_t dead = (int64_t)DRAG_DEAD_PIXELS * map_view_scale;
        if (std::llabs((int64_t)x - waypoint_drag_origin_x) <= dead &&
            std::llabs((int64_t)z - waypoint_drag_origin_z) <= dead) {
            map_waypoint_refresh();
            return;
        }
        // Once the pointer leaves the zone the origin is dropped, so the waypoint follows the
        // pointer from then on, even back near the press.
        waypoint_drag_origin_x = waypoint_drag_origin_z = -1;
    }
    waypoint_set_x(w, x);
    // waypoint_set_y takes the map's z. waypoint_set_z, used on release, sets the altitude.
    waypoint_set_y(w, z);
    // With continuous move, the whole route is rebuilt on each move. Otherwise only the two legs
    // at the waypoint are shown, as XOR lines in slots 0 and 1, until the release rebuilds the
    // route.
    if (repaint_state.continuous_move) {
        xor_lines_erase_all();
        map_rebuild_waypoints();
    } else {
        int32_t at[2], prev[2], next[2];
        // The map transform is set up first so the conversions below go through the map's current
        // view.
        map_transform_setup();
        view2d_world_to_screen(w->x, w->z, &at[0], &at[1]);
        view2d_world_to_screen(w->prev->x, w->prev->z, &prev[0], &prev[1]);
        view2d_world_to_screen(w->next->x, w->next->z, &next[0], &next[1]);
        xor_line_set(0, at[0], at[1], prev[0], prev[1]);
        xor_line_set(1, at[0], at[1], next[0], next[1]);
    }
    map_waypoint_refresh();
}

void map_release_waypoint()
{
    if (waypoint *w = selected_waypoint) {
        // A waypoint dropped below the ground is lifted to the terrain height at its new point.
        const int32_t ground = terrain_height(w->x, w->z);
        if (w->altitude < ground)
            waypoint_set_z(w, ground);
    }
    // The drag's XOR lines are erased and the route is rebuilt from the waypoints' final places.
    xor_lines_erase_all();
    map_rebuild_waypoints();
    map_waypoint_refresh();
}

void map_waypoint_refresh()
{
    waypoint_info_refresh();
    waypoint_tool_refresh();
}

void map_insert_waypoint()
{
    waypoint *w = selected_waypoint;
    // The new waypoint goes between the selected one and the one before it, so the first waypoint
    // allows no insert.
    if (w != nullptr && w->prev != nullptr) {
        waypoint *before = w->prev;
        const int64_t px = before->x, pz = before->z, sx = w->x, sz = w->z;
        const int32_t altitude = before->altitude;
        // A null result from waypoint_insert changes nothing but the refresh.
        if (waypoint *n = waypoint_insert(before)) {
            waypoint_select(n);
            // The midpoint of the leg: between (100, 200) and (300, 600) it lands at (200, 400).
            // It takes the earlier waypoint's altitude unless the ground there is higher.
            waypoint_set_x(n, (int32_t)((px + sx) / 2));
            waypoint_set_y(n, (int32_t)((pz + sz) / 2));
            waypoint_set_z(n, std::max(altitude, terrain_height(n->x, n->z)));
            waypoint_reletter();
            map_rebuild_waypoints();
            mission_mark_changed();
        }
    }
    map_waypoint_refresh();
}

void map_delete_waypoint()
{
    waypoint *w = selected_waypoint;
    // A waypoint alone in its route is never deleted. The selection moves to the next waypoint, or
    // to the previous one when the deleted waypoint was last.
    if (w != nullptr && (w->next != nullptr || w->prev != nullptr)) {
        waypoint *neighbour = w->next != nullptr ? w->next : w->prev;
        waypoint_remove(w);
        waypoint_select(neighbour);
        waypoint_reletter();
        map_rebuild_waypoints();
        mission_mark_changed();
    }
    map_waypoint_refresh();
}

void waypoint_tool_refresh()
{
    // A selected waypoint belonging to another drone first selects that drone, so the buttons show
    // the waypoint's own route.
    if (selected_waypoint != nullptr && selected_waypoint->owner != selected_drone)
        drone_select(selected_waypoint->owner);
    if (selected_drone == nullptr) {
        waypoint_info_refresh();
        show(waypoint_tool_box, 0);
        return;
    }
    int32_t insert = 0, remove = 0, count = 0;
    const waypoint *w = selected_drone->first_waypoint;
    // One button per waypoint from the start of the route, with buttons past its end hidden; only
    // the selected waypoint's button is set on.
    for (int32_t i = 0; i < WAYPOINT_BUTTON_COUNT; i++) {
        if (w == nullptr) {
            waypoint_button_visible(i, 0);
            continue;
        }
        count++;
        waypoint_button_visible(i, 1);
        waypoint_button_set_letter(i, w->letter);
        waypoint_button_set_state(i, w == selected_waypoint ? 1 : 0);
        if (w == selected_waypoint)
            insert = remove = i > 0 && w->next != nullptr ? 1 : 0;
        w = w->next;
    }
    // With every button in use, no button is left for a new waypoint, so insert is hidden.
    if (count >= WAYPOINT_BUTTON_COUNT)
        insert = 0;
    waypoint_tool_insert_visible(insert);
    waypoint_tool_delete_visible(remove);
    waypoint_info_refresh();
}
