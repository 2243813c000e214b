// The radar's world scan and its contact lists: candidates round the
// player's aircraft every radar tick (0.25 s), the air contacts inside the
// scan volume and the ground contacts inside the map's sector, each list
// sorted by target priority; the grouping of air contacts that would
// overlap on the picture.
#include "source/radar/tarscan.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/terrlos.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/models/models.h"
#include "source/radar/radar_p.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

// Finds what the radar can see each radar tick and orders it. tarscan_update walks the world
// sectors round the player's aircraft and fills the candidate arrays with ground objects and
// mobiles that have terrain line of sight; air mobiles in the own and adjacent sectors also go to
// a near-air array with a priority. airradar_update and gndradar_update then turn candidates
// inside range and inside the scan volume or map sector into contact records and link them into
// radar_air_list and radar_ground_list in descending priority. Linking never checks whether a
// record is already in a list, so the lists must be emptied between ticks. radar_air_group then
// merges air contacts that would overlap on the picture and fills radar_air_visible, the array the
// drawing code indexes.
radar_ground_candidate radar_ground_candidates[RADAR_GROUND_CANDIDATES];
radar_scan_candidate radar_scan_candidates[RADAR_SCAN_CANDIDATES];
radar_near_air_candidate radar_near_air_candidates[RADAR_NEAR_AIR_CANDIDATES];
int32_t radar_ground_candidate_count, radar_scan_candidate_count, radar_near_air_count;
radar_air_contact radar_air_contacts[RADAR_AIR_CONTACTS];
int32_t radar_air_contact_count;
target_record radar_ground_contacts[RADAR_GROUND_CONTACTS];
int32_t radar_ground_contact_count;
radar_air_list_record radar_air_list;
radar_ground_list_record radar_ground_list;
// Pointers into radar_air_contacts, filled by radar_air_group in list order with hidden contacts
// left out.
radar_air_contact *radar_air_visible[RADAR_AIR_CONTACTS];
int32_t radar_air_visible_count;

namespace {

// The source path passed to fatal_error with an unknown object kind.
const char GNDRADAR_PATH[] = "\\source\\radar\\gndradar";

// Reads a 32-bit field at a byte offset of a shape's record; memcpy allows any alignment, and a
// shape with no record gives 0, which counts as no radar category.
int32_t shape_int(int32_t shape, int32_t offset)
{
    const uint8_t *record = target_world.shape_record(shape);
    if (record == nullptr)
        return 0;
    int32_t v;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}
int32_t record_category(int32_t shape) { return shape_int(shape, SHAPE_REC_CATEGORY); }
int32_t record_class_value(int32_t shape) { return shape_int(shape, SHAPE_REC_PRIORITY); }

// A sector is 2^22 world units, about 2.7 nm; the world is 64 by 64 sectors, and the scan takes 11
// columns either side of the own sector, about 30 nm.
enum : int32_t { SECTOR_SHIFT = 22, SECTORS = 64, SCAN_HALF_COLUMNS = 11, LOS_SHIFT = 3 };
constexpr int32_t ONE = 0x7fffffff; // 1.0 in the priority's fractions
// The scan window's half-height in sector rows: 35, 25 and 15 nm search,
// raid resolution, and everything else.
enum : int32_t { ROWS_35 = 13, ROWS_25 = 10, ROWS_15 = 7, ROWS_RCR = 13, ROWS_OTHER = 4 };
// The ground categories: vehicles, aircraft and ships; buildings.
enum : int32_t { CATEGORY_LAST_MOBILE = 3, CATEGORY_BUILDING = 4 };

// Extracts the side field from a state or flags word; the scan ignores objects of side 0.
int32_t side_of(uint32_t bits) { return (int32_t)((bits & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT); }

int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

// a / b as a 1.31 fraction (0 <= a < b), toward zero.
int32_t fraction(int64_t a, int64_t b)
{
    // a << 31 over b: a = 1, b = 4 gives 0x20000000, a quarter; a >= b saturates at ONE and b <= 0
    // gives 0.
    if (b <= 0)
        return 0;
    const int64_t f = (a << 31) / b;
    return f > ONE ? ONE : (int32_t)f;
}

// The distance term of the priorities: 10000 x (q / 20 statute miles), q
// held at 0.95 of the scale from the scale on.
int32_t nearness(int64_t d)
{
    // From the scale on, q is the fixed cap, so all distant objects get the same distance term.
    const int64_t q = d >= RADAR_PRIORITY_SCALE ? (int64_t)RADAR_PRIORITY_CAP : d;
    return fixed_mul(10000, fraction(q, RADAR_PRIORITY_SCALE));
}

int32_t scan_half_rows()
{
    // Ground-map and ACM windows use 4 rows either side; in TWS the rows, unlike the columns,
    // follow the search range, so 35 nm scans 13 rows either side, 25 nm 10 and any other range 7.
    if (!radar_air_mode)
        return ROWS_OTHER;
    if (radar_mode == RADAR_RCR)
        return ROWS_RCR;
    if (radar_mode != RADAR_TWS)
        return ROWS_OTHER;
    return radar_range_nm == 35 ? ROWS_35 : radar_range_nm == 25 ? ROWS_25 : ROWS_15;
}

drone *owner_drone(const obj_instance *i)
{
    // Null unless the instance is owned by a drone.
    return i->owner_kind == OWNER_DRONE ? static_cast<drone *>(i->owner) : nullptr;
}

void scan_ground_layer(int32_t layer, int32_t column, int32_t row, const int32_t own[3])
{
    // Stops once the ground candidate array is full, which also makes every later sector's call
    // return at once.
    const gndobj_list list = gndobj_layer_list(layer, column, row);
    for (int32_t k = 0; k < list.count; k++) {
        if (radar_ground_candidate_count >= RADAR_GROUND_CANDIDATES)
            return;
        gndobj_entry *e = &list.entries[k];
        // Destroyed objects, side 0 and shapes of no radar category are dropped before the terrain
        // line-of-sight test, which runs from the own position to the object at terrain height.
        if ((e->flags & TARGET_BIT_DESTROYED) || side_of(e->flags) == 0 || radar_world.shape_category(e->shape) == 0)
            continue;
        const int32_t x = gndobj_world_x(column, *e), y = gndobj_world_z(row, *e);
        const int32_t there[3] = {x, y, radar_world.terrain_height(x, y)};
        if (!radar_world.terrain_los(own, there, LOS_SHIFT))
            continue;
        radar_ground_candidates[radar_ground_candidate_count++] = {column, row, x, y, e};
    }
}

void scan_mobiles(int32_t column, int32_t row, int32_t cx, int32_t cy, const int32_t own[3])
{
    // The player's own instance is never a candidate.
    const obj_instance *self = radar_own_instance();
    for (obj_instance *i = mobobj_cells[column * MOBOBJ_CELLS + row]; i != nullptr; i = i->cell_next) {
        if (radar_scan_candidate_count >= RADAR_SCAN_CANDIDATES)
            return;
        if ((i->state & TARGET_BIT_DESTROYED) || side_of(i->state) == 0 || i == self || i->position == nullptr ||
            radar_world.shape_category(i->shape) == 0)
            continue;
        const obj_position &p = *i->position;
        const int32_t there[3] = {p.x, p.z, p.altitude};
        if (!radar_world.terrain_los(own, there, LOS_SHIFT))
            continue;
        const drone *d = owner_drone(i);
        const bool aircraft = d != nullptr &&
                              (d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING);
        // Only drone-owned helicopters and fixed-wing aircraft at or above RADAR_AIRBORNE count as
        // air; an aircraft below it, like every other mobile, is a surface candidate for the
        // ground map.
        const int32_t cls = aircraft && p.altitude >= RADAR_AIRBORNE ? TARGET_CLASS_AIR : TARGET_CLASS_SURFACE;
        radar_scan_candidates[radar_scan_candidate_count++] = {column, row, p.x, p.z, p.altitude, cls, i};
        // Air candidates in the 3 x 3 block of sectors round the own sector also go to the
        // near-air array with their priority, while it has room.
        if (cls == TARGET_CLASS_AIR && std::abs(column - cx) <= 1 && std::abs(row - cy) <= 1 &&
            radar_near_air_count < RADAR_NEAR_AIR_CANDIDATES) {
            radar_near_air_candidate &n = radar_near_air_candidates[radar_near_air_count++];
            n = {column, row, p.x, p.z, p.altitude, 0, TARGET_CLASS_AIR, i};
            n.priority = tgtlist_priority_near_air(&n);
        }
    }
}

// Links the record in front of the first whose priority is not greater.
template <typename Node, typename List> void sorted_link(List &list, Node *item, int32_t priority_of_item,
                                                         int32_t (*priority)(const Node *))
{
    // Walks past every record of greater priority, so the list stays in descending order and a new
    // record goes ahead of existing equals: with 90, 50, 50 a new 50 lands second.
    Node *at = list.head;
    while (at != nullptr && priority(at) > priority_of_item)
        at = at->next;
    item->next = at;
    // With no record of lower or equal priority the item is appended after the tail; an empty list
    // makes it both head and tail.
    item->prev = at != nullptr ? at->prev : list.tail;
    if (item->prev != nullptr)
        item->prev->next = item;
    else
        list.head = item;
    if (at != nullptr)
        at->prev = item;
    else
        list.tail = item;
}

int32_t air_priority(const radar_air_contact *c) { return c->target.priority; }
int32_t ground_priority(const target_record *r) { return r->priority; }

void relative_of(const int32_t p[3], const int32_t own[3], int32_t out[3])
{
    // Unsigned subtraction wraps instead of overflowing signed arithmetic.
    for (int i = 0; i < 3; i++)
        out[i] = (int32_t)((uint32_t)p[i] - (uint32_t)own[i]);
}

// True when the forward axis has no horizontal part, so no heading or bearing can be taken; the
// updates then produce no contacts.
bool forward_axis_level(const obj_position *own) { return own->matrix.m[1][0] == 0 && own->matrix.m[1][1] == 0; }

int32_t signed_angle(int32_t x, int32_t y) { return (int32_t)atan2_angle(x, y); }

// INT32_MIN gives 0x80000000, a half turn.
uint32_t angle_magnitude(int32_t a) { return a < 0 ? 0u - (uint32_t)a : (uint32_t)a; }

// The antenna in short range and raid resolution: toward the designated
// target (short range also sets its scale from the target's distance).
void antenna_track()
{
    const bool designated = designated_target.kind != TARGET_NONE;
    // TWS leaves the antenna where the stick slewed it.
    if (radar_mode == RADAR_TWS)
        return;
    if (!designated) {
        // With nothing designated both offsets go back to zero.
        radar_antenna_az = radar_antenna_el = 0;
        return;
    }
    int32_t own[3], at[3], rel[3], body[3];
    radar_own_point(own);
    radar_target_position(&designated_target, at);
    relative_of(at, own, rel);
    matrix3 attitude;
    // The target offset is turned by the own attitude into body axes, so x and y give the azimuth
    // and z against the horizontal gives the elevation.
    matrix_from_angles((uint32_t)cockpit_data.heading, (uint32_t)cockpit_data.pitch, (uint32_t)cockpit_data.roll,
                       &attitude);
    matrix_apply(&attitude, rel, body);
    const int32_t az = signed_angle(body[0], body[1]);
    auto clamp_angle = [](int32_t a, int32_t limit) { return a > limit ? limit : a < -limit ? -limit : a; };
    // RCR aims in azimuth only, within the scan half-width; the elevation keeps its value.
    if (radar_mode == RADAR_RCR) {
        radar_antenna_az = clamp_angle(az, radar_scan_az);
        return;
    }
    const int64_t nm = radar_length(rel[0], rel[1], rel[2]) / RADAR_NM;
    // Whole nm, truncated: 6 or more picks the 10 nm scale, 3 to 5 the 8 nm and under 3 the 6 nm;
    // 4.9 nm counts as 4 and gives 8.
    radar_set_acm_range(nm >= 6 ? 10 : nm >= 3 ? 8 : 6);
    const int64_t horizontal = radar_length(body[0], body[1], 0);
    radar_antenna_az = clamp_angle(az, radar_slew_az_limit);
    radar_antenna_el = clamp_angle(signed_angle(body[2], clamp32(horizontal)), radar_slew_el_limit);
}

} // namespace

// The terrain and shape lookups the scan and the priorities go through: height, line of sight,
// category and class value.
radar_world_routines radar_world = {terrain_height, terrain_los, record_category, record_class_value};

int64_t radar_length(int64_t dx, int64_t dy, int64_t dz)
{
    // Differences of two int32 coordinates reach 2^32, whose square overflows int64, so the sum is
    // taken in long double; the root is truncated.
    const long double x = (long double)dx, y = (long double)dy, z = (long double)dz;
    return (int64_t)std::sqrt(x * x + y * y + z * z);
}

void radar_target_position(const target_record *record, int32_t out[3])
{
    // A mobile with a position block gives its current position; anything else, including a mobile
    // without a block, gives the position stored in the record.
    if (record->kind == TARGET_MOBILE && record->object != nullptr) {
        const obj_position *p = static_cast<const obj_instance *>(record->object)->position;
        if (p != nullptr) {
            out[0] = p->x;
            out[1] = p->z;
            out[2] = p->altitude;
            return;
        }
    }
    std::memcpy(out, record->position, 3 * sizeof(int32_t));
}

int32_t radar_object_destroyed(const target_record *record)
{
    // Returns the destroyed bit itself, not 1, so callers test for non-zero; no object or another
    // kind gives 0.
    if (record->object == nullptr)
        return 0;
    if (record->kind == TARGET_GROUND)
        return static_cast<const gndobj_entry *>(record->object)->flags & TARGET_BIT_DESTROYED;
    if (record->kind == TARGET_MOBILE)
        return (int32_t)(static_cast<const obj_instance *>(record->object)->state & TARGET_BIT_DESTROYED);
    return 0;
}

int32_t radar_laser_marked(const target_record *record)
{
    // Only ground objects and mobiles with an object can be marked.
    if (record->object == nullptr || (record->kind != TARGET_GROUND && record->kind != TARGET_MOBILE))
        return 0;
    return target_is_lased(record);
}

int32_t radar_guided_ground_weapon()
{
    // 1 while one of these five weapon types is selected; gndradar_object_symbol then shows
    // laser-marked targets in any sub-mode.
    switch (weapon_current_type) {
    case 27:
    case 28:
    case 36:
    case 37:
    case 38:
        return 1;
    default:
        return 0;
    }
}

const obj_instance *radar_own_instance() { return user_drone != nullptr ? &user_drone->object : nullptr; }

void tarscan_update(const obj_position *own)
{
    // The counts are reset first, so a null position leaves all three arrays empty.
    radar_ground_candidate_count = radar_scan_candidate_count = radar_near_air_count = 0;
    if (own == nullptr)
        return;
    // The own sector; columns and rows outside 0 to 63 are skipped, so the window is cut at the
    // world's edge.
    const int32_t cx = own->x >> SECTOR_SHIFT, cy = own->z >> SECTOR_SHIFT;
    const int32_t h = scan_half_rows();
    const int32_t at[3] = {own->x, own->z, own->altitude};
    for (int32_t column = cx - SCAN_HALF_COLUMNS; column <= cx + SCAN_HALF_COLUMNS; column++) {
        if (column < 0 || column >= SECTORS)
            continue;
        for (int32_t row = cy - h; row <= cy + h; row++) {
            if (row < 0 || row >= SECTORS)
                continue;
            // Offset from the aircraft to the sector's corner, wrapped as in relative_of.
            const int32_t rx = (int32_t)(((uint32_t)column << SECTOR_SHIFT) - (uint32_t)own->x);
            const int32_t ry = (int32_t)(((uint32_t)row << SECTOR_SHIFT) - (uint32_t)own->z);
            // Sectors are skipped when the fixed_dot2 of that offset with the forward axis's
            // horizontal part falls below minus one sector width, which drops sectors lying well
            // behind.
            if (fixed_dot2(rx, own->matrix.m[1][0], ry, own->matrix.m[1][1]) < -(1 << SECTOR_SHIFT))
                continue;
            // Static layer, mission layer, then mobiles: once an array fills, later sectors lose
            // out, so which objects are dropped depends on this walk order.
            scan_ground_layer(GNDOBJ_STATIC, column, row, at);
            scan_ground_layer(GNDOBJ_MISSION, column, row, at);
            scan_mobiles(column, row, cx, cy, at);
        }
    }
}

int32_t tgtlist_priority(const target_record *record, int32_t x, int32_t y, int32_t z)
{
    int32_t type, side, p[3];
    // Ground objects use the record's stored position and mobiles their live one; a record with no
    // object, or a mobile with no position block, gives -1 and is never listed.
    if (record->kind == TARGET_GROUND && record->object != nullptr) {
        const gndobj_entry *e = static_cast<const gndobj_entry *>(record->object);
        type = e->shape;
        side = side_of(e->flags);
        std::memcpy(p, record->position, sizeof p);
    } else if (record->kind == TARGET_MOBILE && record->object != nullptr &&
               static_cast<const obj_instance *>(record->object)->position != nullptr) {
        const obj_instance *i = static_cast<const obj_instance *>(record->object);
        type = i->shape;
        side = side_of(i->state);
        p[0] = i->position->x;
        p[1] = i->position->z;
        p[2] = i->position->altitude;
    } else {
        return -1;
    }
    const int64_t dx = (int64_t)p[0] - x, dy = (int64_t)p[1] - y, dz = (int64_t)p[2] - z;
    const int64_t d = radar_length(dx, dy, dz);
    // A shape of no radar category also gives -1.
    if (radar_world.shape_category(type) == 0)
        return -1;
    // Neutral and friendly air contacts get fixed values, 2 for neutral and 1 for any other side
    // that is not enemy, instead of a class-and-distance score.
    if (record->target_class == TARGET_CLASS_AIR) {
        if (side == SIDE_NEUTRAL)
            return 2;
        if (side != SIDE_ENEMY)
            return 1;
    }
    // For surface targets the class value is scaled by how nearly the target lies on the own
    // heading line.
    int32_t base = radar_world.shape_class_value(type);
    if (record->target_class == TARGET_CLASS_SURFACE) {
        const int32_t s = trig_sine((uint32_t)cockpit_data.heading), c = trig_cosine((uint32_t)cockpit_data.heading);
        const int32_t hx = clamp32(dx), hy = clamp32(dy);
        // f is the distance along the heading line and l the distance across it, both unsigned, so
        // a target behind counts like one ahead.
        const int64_t f = std::llabs((int64_t)fixed_dot2(hx, s, hy, c));
        const int64_t l = std::llabs((int64_t)fixed_dot2(hx, c, fixed_neg(hy), s));
        int32_t v = 0;
        // Within 45 degrees of the line (l < f) the factor is ONE less (l / f) / 16 scaled by the
        // capped distance, so at most about a sixteenth is lost and l = 0 keeps the whole value;
        // at 45 degrees or more v stays 0 and the class value drops out.
        if (f != 0 && l < f) {
            const int32_t r = fraction(l, f) / 16;
            const int64_t e = d >= RADAR_HEADING_SCALE ? (int64_t)RADAR_HEADING_CAP : d;
            v = ONE - fixed_mul(r, fraction(e, RADAR_HEADING_SCALE));
        }
        base = fixed_mul(base, v);
    }
    // The result is the gap between the base value and the distance term, taken unsigned: with the
    // base at 0, as for a target abeam, the priority is the distance term alone.
    const int64_t result = (int64_t)base - nearness(d);
    return (int32_t)(result < 0 ? -result : result);
}

int32_t tgtlist_priority_near_air(const radar_near_air_candidate *candidate)
{
    // Near-air candidates are scored by class value and distance only, with no side or heading
    // terms.
    if (candidate->instance == nullptr)
        return -1;
    int32_t own[3];
    radar_own_point(own);
    const int64_t d =
        radar_length((int64_t)candidate->x - own[0], (int64_t)candidate->y - own[1], (int64_t)candidate->z - own[2]);
    const int64_t result = (int64_t)radar_world.shape_class_value(candidate->instance->shape) - nearness(d);
    return (int32_t)(result < 0 ? -result : result);
}

int32_t tgtlist_add_ground(target_record *record)
{
    int32_t own[3];
    radar_own_point(own);
    record->priority = tgtlist_priority(record, own[0], own[1], own[2]);
    // A record scored -1 is not linked; the callers still count it in their arrays.
    if (record->priority == -1)
        return -1;
    sorted_link(radar_ground_list, record, record->priority, ground_priority);
    return record->priority;
}

int32_t tgtlist_add_air(radar_air_contact *contact)
{
    int32_t own[3];
    radar_own_point(own);
    target_record &t = contact->target;
    t.priority = tgtlist_priority(&t, own[0], own[1], own[2]);
    if (t.priority == -1)
        return -1;
    // Grouping flags start clear each tick; radar_air_group sets them again.
    contact->hidden = contact->leader = contact->group = 0;
    if (radar_mode != RADAR_RCR) {
        const int64_t c = radar_length(t.relative[0], t.relative[1], t.relative[2]);
        const int64_t r = radar_range_units, w_scan = radar_scan_width_units;
        // Display x = ax x R / (2 c tan A), in integers; a contact a few
        // units off gives w = 0 and stands on the centre line.
        const int64_t w = r != 0 ? w_scan * c / r : 0;
        int64_t x = 0;
        // e and x give ax x (R / 2) / w in two steps: a contact on the scan's edge, ax = c tan A,
        // lands at x = R / 2, so the scan width spans the picture from -R/2 to R/2.
        if (w != 0 && w_scan != 0) {
            const int64_t e = w_scan * t.sensor[0] / w;
            x = e * (r / 2) / w_scan;
        }
        contact->display_x = clamp32(x);
        // Outside RCR the picture's y is the slant range c, which the range label reuses.
        contact->display_y = clamp32(c);
    } else {
        // In RCR the picture is centred on the designated target: x is the sensor's lateral offset
        // and y the distance from that target.
        int32_t at[3];
        radar_target_position(&designated_target, at);
        contact->display_x = t.sensor[0];
        contact->display_y = clamp32(radar_length((int64_t)t.position[0] - at[0], (int64_t)t.position[1] - at[1],
                                                  (int64_t)t.position[2] - at[2]));
    }
    sorted_link(radar_air_list, contact, t.priority, air_priority);
    return t.priority;
}

void radar_lists_empty()
{
    // Only the heads and tails are cleared; records keep their old next and prev until linked
    // again, so the lists are read only from their heads.
    radar_air_list = {};
    radar_ground_list = {};
}

int32_t airradar_in_scan(int32_t ax, int32_t ay, int32_t az)
{
    const int64_t horizontal = radar_length(ax, ay, 0);
    // Both angles must be strictly inside the half-width and half-height; a contact exactly on the
    // edge is out.
    return angle_magnitude(signed_angle(ax, ay)) < (uint32_t)radar_scan_az &&
           angle_magnitude(signed_angle(az, clamp32(horizontal))) < (uint32_t)radar_scan_el;
}

int32_t gndradar_in_sector(const target_record *record)
{
    // The bearing in the ground-map axes must be strictly within the sector half-angle.
    return angle_magnitude(signed_angle(record->sensor[0], record->sensor[1])) < (uint32_t)radar_ground_half_angle;
}

int32_t gndradar_object_symbol(const target_record *record)
{
    // Points have no symbol.
    if (record->kind == TARGET_POINT)
        return 0;
    // Any other kind, or a record without an object, stops with a fatal error.
    if ((record->kind != TARGET_GROUND && record->kind != TARGET_MOBILE) || record->object == nullptr) {
        fatal_error("unknown object type %d", GNDRADAR_PATH, __LINE__, record->kind);
        return 0;
    }
    const int32_t type = record->kind == TARGET_GROUND ? static_cast<const gndobj_entry *>(record->object)->shape
                                                       : static_cast<const obj_instance *>(record->object)->shape;
    const int32_t category = radar_world.shape_category(type);
    // Categories outside 1 to 4 are never shown.
    if (category < 1 || category > CATEGORY_BUILDING)
        return 0;
    // With a guided ground weapon selected, laser-marked targets show in any sub-mode.
    if (radar_guided_ground_weapon() && radar_laser_marked(record))
        return 1;
    // A frozen map judges by the sub-mode it was frozen in.
    const int32_t submode = radar_ground_submode == GROUND_FRZ ? radar_ground_prev_submode : radar_ground_submode;
    // GVT shows categories 1 to 3 and FTT category 4, buildings; any other sub-mode shows nothing
    // here.
    if (submode == GROUND_GVT)
        return category <= CATEGORY_LAST_MOBILE;
    if (submode == GROUND_FTT)
        return category == CATEGORY_BUILDING;
    return 0;
}

void airradar_axes(matrix3 *axes)
{
    matrix_from_angles((uint32_t)cockpit_data.heading, (uint32_t)cockpit_data.pitch, (uint32_t)cockpit_data.roll,
                       axes);
    // The antenna offsets turn the own-attitude axes, so contact sensor coordinates are measured
    // from the antenna's line.
    matrix_premul_angles(axes, (uint32_t)radar_antenna_az, (uint32_t)radar_antenna_el, 0);
}

// Heading only: the ground map stays level whatever the pitch and roll.
void gndradar_axes_from_heading(matrix3 *axes) { matrix_from_angles((uint32_t)cockpit_data.heading, 0, 0, axes); }

int32_t airradar_update()
{
    // The stick slew runs first, even on ticks that find no position.
    airradar_slew();
    radar_air_contact_count = 0;
    const obj_position *own_position = player_position;
    // No position or a vertical forward axis ends the tick with no air contacts.
    if (own_position == nullptr || forward_axis_level(own_position))
        return 0;
    antenna_track();
    matrix3 axes;
    airradar_axes(&axes);
    int32_t own[3], velocity[3];
    radar_own_point(own);
    // The own velocity less the target's speed along its forward axis gives each contact's closure
    // vector.
    models_get_world_velocity(velocity);
    int32_t designated_at[3];
    radar_target_position(&designated_target, designated_at);
    int32_t count = 0;
    // Contacts fill radar_air_contacts from slot 0; a slot is reused until a contact is kept
    // there, and the loop ends when all slots are used.
    for (int32_t k = 0; k < radar_scan_candidate_count && count < RADAR_AIR_CONTACTS; k++) {
        const radar_scan_candidate &cand = radar_scan_candidates[k];
        if (cand.target_class != TARGET_CLASS_AIR)
            continue;
        const int32_t p[3] = {cand.x, cand.y, cand.z};
        int32_t rel[3];
        relative_of(p, own, rel);
        if (radar_length(rel[0], rel[1], rel[2]) >= radar_range_units)
            continue;
        // Only enemies, unless the all-contacts filter is on.
        if (side_of(cand.instance->state) != SIDE_ENEMY && !radar_show_all)
            continue;
        radar_air_contact &c = radar_air_contacts[count];
        c = {};
        target_record &t = c.target;
        std::memcpy(t.relative, rel, sizeof rel);
        std::memcpy(t.position, p, sizeof p);
        t.kind = TARGET_MOBILE;
        t.target_class = TARGET_CLASS_AIR;
        t.object = cand.instance;
        // scan_mobiles took only instances with a position, so the block is set here.
        t.block = cand.instance->position;
        matrix_apply(&axes, rel, t.sensor);
        const drone *d = owner_drone(cand.instance);
        const int32_t speed = d != nullptr ? drone_get_speed(d) : 0;
        for (int i = 0; i < 3; i++)
            t.closure[i] = (int32_t)((uint32_t)velocity[i] - (uint32_t)fixed_mul(speed, t.block->matrix.m[1][i]));
        bool keep;
        if (radar_mode == RADAR_RCR) {
            if (designated_target.kind != TARGET_NONE) {
                const int64_t from = radar_length((int64_t)p[0] - designated_at[0], (int64_t)p[1] - designated_at[1],
                                                  (int64_t)p[2] - designated_at[2]);
                // RCR keeps contacts within the window's distance of the designated target, ahead
                // of the antenna (sensor y > 0) and within the window laterally.
                keep = from <= radar_rcr_window && t.sensor[1] > 0 &&
                       std::llabs((int64_t)t.sensor[0]) < radar_rcr_window;
            } else {
                // Nothing to resolve: back to search, this contact unlisted.
                radar_mode = RADAR_TWS;
                radar_set_range_params(RADAR_TWS);
                // Later candidates in this tick take the search branch, since radar_mode is now
                // TWS.
                continue;
            }
        } else {
            keep = airradar_in_scan(t.sensor[0], t.sensor[1], t.sensor[2]) != 0;
        }
        if (!keep)
            continue;
        // count advances whatever tgtlist_add_air returned, so an unscored contact keeps its slot
        // but is not in the list.
        tgtlist_add_air(&c);
        count++;
    }
    radar_air_contact_count = count;
    return count;
}

void gndradar_update(const obj_position *own_position)
{
    // A frozen map is not rescanned; its stored contacts are only linked again.
    if (radar_ground_frozen) {
        gndradar_update_frozen();
        return;
    }
    radar_ground_contact_count = 0;
    if (own_position == nullptr || forward_axis_level(own_position))
        return;
    // The axes are stored in radar_ground_axes, which stays as it was while the map is frozen.
    gndradar_axes_from_heading(&radar_ground_axes);
    const int32_t own[3] = {own_position->x, own_position->z, own_position->altitude};
    int32_t count = 0;
    auto consider = [&](const int32_t p[3], int32_t kind, void *object, const obj_position *block) {
        int32_t rel[3];
        relative_of(p, own, rel);
        // Range is checked on the slant vector from the own position.
        if (radar_length(rel[0], rel[1], rel[2]) >= radar_ground_range_units)
            return;
        target_record &r = radar_ground_contacts[count];
        r = {};
        std::memcpy(r.relative, rel, sizeof rel);
        r.position[0] = p[0];
        r.position[1] = p[1];
        // The stored height is the terrain's under the point, for mobiles too.
        r.position[2] = radar_world.terrain_height(p[0], p[1]);
        r.kind = kind;
        r.target_class = TARGET_CLASS_SURFACE;
        r.object = object;
        r.block = block;
        matrix_apply(&radar_ground_axes, rel, r.sensor);
        // A contact the sub-mode does not show, or one outside the sector, leaves its slot to be
        // overwritten.
        if (!gndradar_object_symbol(&r) || !gndradar_in_sector(&r))
            return;
        tgtlist_add_ground(&r);
        count++;
    };
    // Surface mobiles take slots before ground objects, so a full array drops ground objects
    // first.
    for (int32_t k = 0; k < radar_scan_candidate_count && count < RADAR_GROUND_CONTACTS; k++) {
        const radar_scan_candidate &c = radar_scan_candidates[k];
        if (c.target_class != TARGET_CLASS_SURFACE)
            continue;
        const int32_t p[3] = {c.x, c.y, c.z};
        consider(p, TARGET_MOBILE, c.instance, c.instance->position);
    }
    for (int32_t k = 0; k < radar_ground_candidate_count && count < RADAR_GROUND_CONTACTS; k++) {
        const radar_ground_candidate &c = radar_ground_candidates[k];
        // A ground object stands at altitude 0.
        const int32_t p[3] = {c.x, c.y, 0};
        consider(p, TARGET_GROUND, c.object, nullptr);
    }
    radar_ground_contact_count = count;
}

void gndradar_update_frozen()
{
    // Destroyed contacts are not linked again but keep their slots; priorities are recomputed from
    // the current own position, so the order can change while frozen.
    for (int32_t k = 0; k < radar_ground_contact_count; k++)
        if (!radar_object_destroyed(&radar_ground_contacts[k]))
            tgtlist_add_ground(&radar_ground_contacts[k]);
}

int32_t radar_air_group(radar_air_contact *head)
{
    // Two contacts group when both their picture offsets are under 4 x scale: with scale 1000,
    // 3000 apart in x and 1000 in y groups, 4000 in either does not.
    const int64_t g = (int64_t)4 * radar_scale;
    const void *designated = designated_target.kind != TARGET_NONE ? designated_target.object : nullptr;
    int32_t next_group = 1;
    radar_air_contact *pair_first = nullptr, *pair_designated = nullptr;
    for (radar_air_contact *a = head; a != nullptr; a = a->next) {
        for (radar_air_contact *b = a->next; b != nullptr; b = b->next) {
            // Unless the first contact is already a leader, a pair with a hidden contact is
            // skipped, so a hidden contact never starts a group.
            if (!a->leader && (a->hidden || b->hidden))
                continue;
            if (std::llabs((int64_t)b->display_x - a->display_x) >= g ||
                std::llabs((int64_t)b->display_y - a->display_y) >= g)
                continue;
            // The designated contact is never hidden here; only the latest pair it overlaps is
            // remembered for the swap below.
            if (designated != nullptr && b->target.object == designated) {
                pair_first = a;
                pair_designated = b;
                continue;
            }
            b->hidden = 1;
            a->hidden = 0;
            a->leader = 1;
            // Group numbers start at 1; 0 means no group.
            if (a->group == 0)
                a->group = next_group++;
            b->group = a->group;
        }
    }
    // The swap is made only if the remembered partner ended up a leader.
    if (pair_first != nullptr && pair_first->leader) {
        // The designated contact stands for the group in its leader's place.
        pair_designated->hidden = 0;
        pair_designated->leader = 1;
        if (pair_designated->group == 0)
            pair_designated->group = pair_first->group;
        pair_first->hidden = 1;
        pair_first->leader = 0;
        pair_first->group = pair_designated->group;
    }
    int32_t n = 0;
    for (radar_air_contact *c = head; c != nullptr && n < RADAR_AIR_CONTACTS; c = c->next) {
        const bool designated_here = designated != nullptr && c->target.object == designated;
        // ACM also lists the designated contact when it is hidden.
        if (!c->hidden || (radar_mode == RADAR_ACM && designated_here))
            radar_air_visible[n++] = c;
    }
    radar_air_visible_count = n;
    return n;
}

int32_t gndradar_contact_count()
{
    int32_t n = 0;
    // Counted along the priority list, capped at RADAR_GROUND_CONTACTS.
    for (const target_record *r = radar_ground_list.head; r != nullptr && n < RADAR_GROUND_CONTACTS; r = r->next)
        n++;
    return n;
}

target_record *gndradar_contact(int32_t index)
{
    target_record *r = radar_ground_list.head;
    for (int32_t i = 0; r != nullptr && i < index; i++)
        r = r->next;
    // The index-th record in priority order; past the end or a negative index gives null.
    return index >= 0 ? r : nullptr;
}

int32_t gndradar_range()
{
    // The same ground-map range in world units that gndradar_update uses as its cut-off.
    return radar_ground_range_units;
}
