// The radar page's pictures: the air picture with aspect symbols, range
// labels and the designation's ticks, the ground map with a symbol per
// contact, the frozen map's own track, and the small symbols they use. All
// drawing is in the world coordinates of the 2D view the radar page set up.
#include "source/radar/radardraw.h"

#include <cstdio>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar_p.h"

// Draws the radar page's air and ground pictures from the contact arrays the scan fills.
// airradar_draw and gndradar_draw each look for the designated object among the contacts, draw
// every other contact first and the designated one last so it lies on top, and record which one it
// was in radar_air_designated_index or radar_ground_designated. Each symbol is drawn by moving the
// 2D view's centre to the contact and drawing about (0, 0), so every draw relies on the centre
// being back at (0, 0) afterwards. gndradar_draw_returns walks the frozen map's trail ring from
// its oldest node and draws every other segment, giving a dashed track. The index stays -1 until
// airradar_draw finds the designated object among the visible contacts.
int32_t radar_air_designated_index = -1;
// Null until gndradar_draw meets the designated object in the ground contact array; it then points
// into that array.
target_record *radar_ground_designated;

namespace {

// Contacts past the tenth are grey plus signs unless designated.
enum : int32_t { CONTACTS_SHOWN = 10 };
// A quarter turn, 90 degrees, in binary angle units; airradar_draw_contact compares aspect
// magnitudes with it.
constexpr uint32_t QUARTER_TURN = 0x40000000u;
// Shape categories 1 to 3 draw as plus signs and 4 as a diamond on the ground map;
// GROUND_RANGE_FULL is the range in nm at which ground symbols take their full size.
enum : int32_t { CATEGORY_PLUS_LAST = 3, CATEGORY_DIAMOND = 4, GROUND_RANGE_FULL = 10 };

// Saturates to the int32 range, so oversized products stay at the edge instead of wrapping.
int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

// n x s in the view's 32-bit world coordinates.
int32_t times(int64_t n, int32_t s) { return clamp32(n * s); }

void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) { draw_line(x1, y1, x2, y2, colour); }

// The y coordinates go in each vertex's depth field, and the vertices are chained through next,
// the last one left null by the zero initialisation.
void fill3(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t colour)
{
    clip_vertex v[3] = {};
    v[0].x = x1;
    v[0].depth = y1;
    v[1].x = x2;
    v[1].depth = y2;
    v[2].x = x3;
    v[2].depth = y3;
    v[0].next = &v[1];
    v[1].next = &v[2];
    poly2d_draw_flat(v, colour_word_solid((uint32_t)colour));
}

// Draws about (x, y) and puts the centre back.
template <typename Draw> void at_centre(int32_t x, int32_t y, Draw draw)
{
    view2d_set_centre(x, y);
    draw();
    // Resetting to (0, 0) rather than to an earlier centre means a draw placed inside another
    // at_centre call would lose the outer centre.
    view2d_set_centre(0, 0);
}

int32_t contact_side(const radar_air_contact *c)
{
    // A contact with no object counts as side 0, which air_colour draws grey.
    const obj_instance *i = static_cast<const obj_instance *>(c->target.object);
    return i != nullptr ? (int32_t)((i->state & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT) : 0;
}

// The target's heading from its forward axis.
int32_t contact_heading(const radar_air_contact *c)
{
    const obj_position *p = c->target.block;
    // The heading comes from the x and y parts of the forward axis row; a contact with no position
    // block counts as heading 0.
    return p != nullptr ? (int32_t)atan2_angle(p->matrix.m[1][0], p->matrix.m[1][1]) : 0;
}

int32_t air_colour(int32_t side)
{
    switch (side) {
    case SIDE_ALLIED:
        return RADAR_COLOUR_FRIENDLY;
    case SIDE_ENEMY:
        // Enemy contacts take another palette entry only while night vision is in the requested
        // state.
        return night_vision_word == NIGHT_VISION_REQUESTED ? RADAR_COLOUR_ENEMY_NIGHT : RADAR_COLOUR_ENEMY;
    default:
        return RADAR_COLOUR_GREY;
    }
}

void label(int32_t x, int32_t y, int64_t units)
{
    char text[16];
    // Whole nautical miles, truncated: 3,110,912 units gives "2"; 16 bytes hold any int32.
    std::snprintf(text, sizeof text, "%d", clamp32(units / RADAR_NM));
    view2d_set_text_pos(x, y);
    font_draw_string(text);
}

} // namespace

void radar_symbol_triangle_down(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    // y points up, so the base runs along the top at +s, the apex is at the bottom, and a stem
    // carries on down from the apex to -1.5s (s = 40 gives a stem to -60).
    at_centre(x, y, [&] {
        line(-s, s, s, s, colour);
        line(s, s, 0, -s, colour);
        line(0, -s, -s, s, colour);
        line(0, -s, 0, -clamp32((int64_t)s * 3 / 2), colour);
    });
}

void radar_symbol_triangle_up(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    // Mirror of the downward triangle: base at -s, apex at +s, stem up to +1.5s.
    at_centre(x, y, [&] {
        line(-s, -s, s, -s, colour);
        line(s, -s, 0, s, colour);
        line(0, s, -s, -s, colour);
        line(0, s, 0, clamp32((int64_t)s * 3 / 2), colour);
    });
}

void radar_symbol_fill_down(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    // The downward triangle filled, without a stem.
    at_centre(x, y, [&] { fill3(-s, s, 0, -s, s, s, colour); });
}

void radar_symbol_fill_up(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    at_centre(x, y, [&] { fill3(-s, -s, 0, s, s, -s, colour); });
}

void radar_symbol_plus(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    at_centre(x, y, [&] {
        line(-s, 0, s, 0, colour);
        line(0, -s, 0, s, colour);
    });
}

void radar_symbol_diamond(int32_t x, int32_t y, int32_t s, int32_t colour)
{
    at_centre(x, y, [&] {
        line(-s, 0, 0, s, colour);
        line(0, s, s, 0, colour);
        line(s, 0, 0, -s, colour);
        line(0, -s, -s, 0, colour);
    });
}

void airradar_draw_contact(int32_t designated, int32_t index)
{
    // The small font is selected before the index check, so even an out-of-range call leaves it
    // set.
    font_select(&font_small);
    if (index < 0 || index >= radar_air_visible_count)
        return;
    const radar_air_contact *c = radar_air_visible[index];
    const int32_t x = c->display_x, y = c->display_y, s = radar_scale;
    // Past the tenth visible contact an undesignated contact is a grey plus and gets no range
    // label.
    if (index >= CONTACTS_SHOWN && !designated) {
        text_colour = RADAR_COLOUR_GREY;
        radar_symbol_plus(x, y, s, RADAR_COLOUR_GREY);
        return;
    }
    const int32_t side = contact_side(c);
    const int32_t colour = air_colour(side);
    text_colour = colour;
    // Neutral contacts are plain plus signs, also without a label.
    if (side == SIDE_NEUTRAL) {
        radar_symbol_plus(x, y, s, colour);
        return;
    }
    // Own heading minus the contact's heading, wrapped as a binary angle; a magnitude under a
    // quarter turn means the two headings differ by less than 90 degrees.
    const int32_t aspect = (int32_t)((uint32_t)cockpit_data.heading - (uint32_t)contact_heading(c));
    const uint32_t magnitude = aspect < 0 ? 0u - (uint32_t)aspect : (uint32_t)aspect;
    const bool acm = radar_mode == RADAR_ACM;
    int32_t h;
    if (magnitude < QUARTER_TURN) {
        // In ACM every contact is the outline downward triangle; otherwise a group leader is drawn
        // filled and a hidden non-leader is not drawn at all.
        if (acm)
            radar_symbol_triangle_down(x, y, s, colour);
        else if (c->leader)
            radar_symbol_fill_up(x, y, s, colour);
        else if (!c->hidden)
            radar_symbol_triangle_up(x, y, s, colour);
        // h sets where the right and bottom designation ticks start, in multiples of s.
        h = 2;
    } else {
        if (acm || (!c->leader && !c->hidden))
            radar_symbol_triangle_down(x, y, s, colour);
        else if (c->leader)
            radar_symbol_fill_down(x, y, s, colour);
        h = 3;
    }
    // The left and top ticks run from 2s to 5s out, the right and bottom ones from h*s to (h+3)*s,
    // so with s = 40 and h = 3 the right tick spans 120 to 240.
    if (designated) {
        at_centre(x, y, [&] {
            line(times(-5, s), 0, times(-2, s), 0, RADAR_COLOUR_DESIGNATION);
            line(times(h, s), 0, times(h + 3, s), 0, RADAR_COLOUR_DESIGNATION);
            line(0, times(5, s), 0, times(2, s), RADAR_COLOUR_DESIGNATION);
            line(0, times(-(h + 3), s), 0, times(-h, s), RADAR_COLOUR_DESIGNATION);
        });
    }
    // Outside RCR display_y already holds the slant range set by tgtlist_add_air; in RCR display_y
    // is the distance from the designated target, so the range is taken from the relative vector
    // instead.
    const int64_t range = radar_mode == RADAR_RCR ? radar_length(c->target.relative[0], c->target.relative[1],
                                                                 c->target.relative[2])
                                                  : y;
    // The label sits 2s below the symbol's centre.
    at_centre(x, y, [&] { label(0, times(-2, s), range); });
}

void airradar_draw()
{
    // A designation of any other kind loses its object pointer, so it can match no air contact.
    if (designated_target.kind != TARGET_GROUND && designated_target.kind != TARGET_MOBILE)
        designated_target.object = nullptr;
    radar_air_designated_index = -1;
    if (radar_air_list.head != nullptr) {
        for (int32_t i = 0; i < radar_air_visible_count; i++) {
            // The designated contact is only noted here and drawn after the loop, with its ticks,
            // on top of the rest.
            if (designated_target.object != nullptr && radar_air_visible[i]->target.object == designated_target.object) {
                radar_air_designated_index = i;
                continue;
            }
            // In ACM only the designated contact is drawn.
            if (radar_mode != RADAR_ACM)
                airradar_draw_contact(0, i);
        }
    }
    if (radar_air_designated_index != -1)
        airradar_draw_contact(1, radar_air_designated_index);
}

void gndradar_draw_contact(const target_record *record, int32_t colour)
{
    // Records without an object, or of a kind other than ground object or mobile, draw nothing.
    if (record->object == nullptr || (record->kind != TARGET_GROUND && record->kind != TARGET_MOBILE))
        return;
    const int32_t shape = record->kind == TARGET_GROUND ? static_cast<const gndobj_entry *>(record->object)->shape
                                                        : static_cast<const obj_instance *>(record->object)->shape;
    const int32_t category = radar_world.shape_category(shape);
    // Symbols shrink at shorter map ranges: 10 / nm in integers divides the size, so 10 nm gives
    // the full size, 5 nm half and 3 nm a third; ranges above 10 nm give 0, taken as 1, and a
    // range of 0 or less is treated as 10.
    const int32_t nm = radar_ground_range_nm > 0 ? radar_ground_range_nm : GROUND_RANGE_FULL;
    const int32_t divisor = GROUND_RANGE_FULL / nm > 0 ? GROUND_RANGE_FULL / nm : 1;
    const int32_t s = radar_ground_symbol_size / divisor;
    // Categories outside 1 to 4 draw no symbol.
    if (category >= 1 && category <= CATEGORY_PLUS_LAST)
        radar_symbol_plus(record->sensor[0], record->sensor[1], s, colour);
    else if (category == CATEGORY_DIAMOND)
        radar_symbol_diamond(record->sensor[0], record->sensor[1], s, colour);
}

void gndradar_draw()
{
    if (designated_target.kind != TARGET_GROUND && designated_target.kind != TARGET_MOBILE)
        designated_target.object = nullptr;
    // Cleared every frame so a designated object no longer in the contact array is not reported.
    radar_ground_designated = nullptr;
    for (int32_t k = 0; k < radar_ground_contact_count; k++) {
        target_record *r = &radar_ground_contacts[k];
        if (r->object == nullptr)
            continue;
        if (designated_target.object != nullptr && r->object == designated_target.object) {
            radar_ground_designated = r;
            continue;
        }
        // On a frozen map destroyed contacts vanish, except the designated one, which is drawn
        // regardless.
        if (radar_ground_frozen && radar_object_destroyed(r))
            continue;
        gndradar_draw_contact(r, RADAR_COLOUR_GROUND);
    }
    if (radar_ground_designated != nullptr)
        gndradar_draw_contact(radar_ground_designated, RADAR_COLOUR_DESIGNATION);
}

void gndradar_draw_returns()
{
    // The ring is read from the oldest node up to the write node; both must be set.
    const radar_trail_node *write = radar_trail_write;
    const radar_trail_node *node = radar_trail_oldest;
    if (node == nullptr || write == nullptr)
        return;
    // Each pass draws one segment and then skips past a node pair, one dash per two nodes; 150
    // passes cover the whole ring.
    for (int32_t drawn = 0; drawn < RADAR_TRAIL_NODES; drawn += 2) {
        // Stops before drawing a segment that would reach the write node; drawn > 0 lets the walk
        // start when the oldest node is the write node, as in a full ring.
        if ((drawn > 0 && node == write) || node->next == write)
            return;
        line(node->x, node->y, node->next->x, node->next->y, RADAR_COLOUR_TRAIL);
        node = node->next->next;
    }
}
