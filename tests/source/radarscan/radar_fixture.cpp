// The radar tests' world and recording stand-ins (see radar_fixture.h).
#include "radar_fixture.h"

#include <array>
#include <map>

#include "library/3dvisual/mobobjs.h"
#include "library/graphics/text.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"
#include "source/radar/threat.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/targets.h"

radar_fake fake;
obj_position own_position;

namespace {

constexpr int32_t DRONES = 64;
// A fixed pool that radar_start rebuilds; radar_place_drone takes slots in order through at(), so
// a 65th drone in one flight throws std::out_of_range instead of overrunning.
std::array<drone, DRONES> drones;
int32_t drones_used;
// Ground objects per cell; reserved so that entries never move.
std::map<int32_t, std::vector<gndobj_entry>> ground_lists;

int32_t fake_height(int32_t, int32_t) { return 0; }

// Blocked where the segment crosses the ridge's line below its top.
int32_t fake_los(const int32_t a[3], const int32_t b[3], int32_t)
{
    // With no ridge, every line of sight is clear.
    if (fake.ridge_height == 0)
        return 1;
    const int64_t ax = a[0], bx = b[0], r = fake.ridge_x;
    // A segment with both ends on the same side of the ridge line, or with no east-west extent,
    // never crosses it and stays clear.
    if ((ax - r) * (bx - r) > 0 || ax == bx)
        return 1;
    // The fraction of the way along the segment where x reaches the ridge: for a at x 0, b at x
    // 100 and the ridge at 25, t is 0.25, and the height there is a[2] plus a quarter of the climb
    // to b[2].
    const long double t = (long double)(r - ax) / (long double)(bx - ax);
    const long double altitude = a[2] + t * ((long double)b[2] - a[2]);
    return altitude >= fake.ridge_height ? 1 : 0;
}

int32_t fake_category(int32_t shape)
{
    switch (shape) {
    case SHAPE_FIGHTER:
        return 2;
    case SHAPE_TANK:
        return 1;
    case SHAPE_BUILDING:
        return 4;
    default:
        // The count check comes first, so a shape the test never listed yields 0 and operator[]
        // never adds an entry to the map.
        return fake.shapes.count(shape) ? fake.shapes[shape][0] : 0;
    }
}

int32_t fake_class_value(int32_t shape)
{
    switch (shape) {
    case SHAPE_FIGHTER:
        return 30000;
    case SHAPE_TANK:
        return 50000;
    case SHAPE_BUILDING:
        return 10000;
    default:
        return fake.shapes.count(shape) ? fake.shapes[shape][1] : 0;
    }
}

} // namespace

// The order matters: trig_init comes before matrix_from_angles, and radar_world and the player's
// position are set before radar_initialise, which then runs against this flight's world.
void radar_start(int32_t x, int32_t z, int32_t altitude)
{
    trig_init();
    fake = radar_fake{};
    fake.loaded = {};
    for (obj_instance *&cell : mobobj_cells)
        cell = nullptr;
    for (gndobj_list &l : gndobj_cells)
        l = {nullptr, 0};
    ground_lists.clear();
    for (drone &d : drones)
        d = drone{};
    drones_used = 0;
    radar_world = {fake_height, fake_los, fake_category, fake_class_value};
    own_position = {};
    own_position.x = x;
    own_position.z = z;
    own_position.altitude = altitude;
    // Zero angles put the jet heading north and level.
    matrix_from_angles(0, 0, 0, &own_position.matrix);
    player_position = &own_position;
    user_drone = nullptr;
    cockpit_data = {};
    weapon_current_type = 0;
    control_mode = CONTROL_BOTH;
    frame_dt = 0.025;
    // The same 0.025 s frame as a fraction scaled by 2^31, about 53687091.
    frame_dt_fixed = (int32_t)(0.025 * 2147483648.0);
    avionics_lamps = 0;
    radar_initialise();
    // Set after radar_initialise, so the radar starts switched on whatever that routine leaves.
    radar_on = 1;
}

drone *radar_place_drone(int32_t shape, int32_t side, int32_t drone_class, int32_t x, int32_t z, int32_t altitude,
                         uint32_t heading)
{
    drone *d = &drones.at(drones_used++);
    d->drone_class = drone_class;
    d->position.x = x;
    d->position.z = z;
    d->position.altitude = altitude;
    matrix_from_angles(heading, 0, 0, &d->position.matrix);
    obj_instance &o = d->object;
    o.shape = shape;
    o.position = &d->position;
    o.state = (uint32_t)side << TARGET_SIDE_SHIFT;
    o.owner_kind = OWNER_DRONE;
    o.owner = d;
    // The drone joins the head of the cell list for its starting position only; changing its
    // position later leaves it in that cell.
    const int32_t cell = mobobj_cell_index(x, z);
    o.cell_next = mobobj_cells[cell];
    mobobj_cells[cell] = &o;
    return d;
}

gndobj_entry *radar_place_ground(int32_t shape, int32_t side, int32_t x, int32_t z)
{
    // Cells are numbered column by column: cx * GNDOBJ_CELLS + cz.
    const int32_t cx = x >> GNDOBJ_CELL_SHIFT, cz = z >> GNDOBJ_CELL_SHIFT, cell = cx * GNDOBJ_CELLS + cz;
    std::vector<gndobj_entry> &list = ground_lists[cell];
    // The first entry of a cell reserves room for 600, so up to 600 entries per cell keep the
    // addresses already returned and stored in gndobj_cells.
    if (list.capacity() == 0)
        list.reserve(600);
    gndobj_entry e{};
    e.shape = (uint16_t)shape;
    // The offset inside the cell is stored in steps of 256 units: 512 units east of the cell's
    // edge gives x 2.
    e.x = (uint16_t)((x - (cx << GNDOBJ_CELL_SHIFT)) / 256);
    e.z = (uint16_t)((z - (cz << GNDOBJ_CELL_SHIFT)) / 256);
    e.flags = (uint16_t)(side << TARGET_SIDE_SHIFT);
    list.push_back(e);
    // The cell's pointer and count are refreshed after every push, so the radar sees each entry
    // placed so far.
    gndobj_cells[cell] = {list.data(), (int32_t)list.size()};
    return &list.back();
}

// Feet become world units at FEET (256) per foot.
int32_t east_of_own(int32_t feet) { return own_position.x + feet * FEET; }
int32_t north_of_own(int32_t feet) { return own_position.z + feet * FEET; }

void radar_tick()
{
    // The lists are emptied before the scan so each tick builds its picture afresh; the target
    // scan runs before the current mode's picture.
    radar_lists_empty();
    tarscan_update(player_position);
    if (radar_ground_mode)
        gndradar_update(player_position);
    else
        airradar_update();
}

// ---- The recording stand-ins ----
extern "C" {
// The linker's symbol wrapping sends calls to these mangled names here; a __real_ name reaches the
// routine being wrapped.
void __wrap__Z19message_panel_printPKcii(const char *text, int32_t, int32_t) { fake.messages.push_back(text); }
void __wrap__Z24sound_play_cockpit_clickv() { fake.clicks++; }
void __wrap__Z18mfd_radar_to_frontv() { fake.to_front++; }
void __wrap__Z14mfd_fix_activev() { fake.fix_active++; }
int32_t __wrap__Z14mfd_get_activev() { return fake.active; }
int32_t __wrap__Z17mfd_get_left_pagev() { return fake.left_page; }
int32_t __wrap__Z18mfd_get_right_pagev() { return fake.right_page; }
int32_t __wrap__Z14pod_ecm_fittedv() { return fake.ecm_pod; }
int32_t __wrap__Z20pod_targeting_fittedv() { return fake.targeting_pod; }
// The filter is recorded, then the first loaded type equal to it becomes current; with no match
// the current type stays and 0 is returned.
int32_t __wrap__Z18weapon_select_nexti(int32_t filter)
{
    fake.select_calls.push_back(filter);
    for (int32_t type : fake.loaded)
        if (type == filter) {
            weapon_current_type = type;
            return 1;
        }
    return 0;
}
// Flips between air and ground, sets the radar's modes to match and drops the designation.
int32_t __wrap__Z22air_ground_mode_toggleiP11key_handler(int32_t, key_handler *)
{
    fake.mode_toggles++;
    weapon_air_mode = weapon_air_mode ? 0 : 1;
    radar_air_mode = weapon_air_mode;
    radar_ground_mode = weapon_air_mode ? 0 : 1;
    designated_target.kind = TARGET_NONE;
    return 1;
}
// The mask keeps the index within keys_down's 128 entries.
int32_t __wrap__Z11key_is_downi(int32_t scan) { return fake.keys_down[scan & 0x7f] ? 1 : 0; }
void __wrap__Z17control_get_stickPiS_(int32_t *pitch, int32_t *roll)
{
    *pitch = fake.stick_pitch;
    *roll = fake.stick_roll;
}
void __wrap__Z25models_get_world_velocityPi(int32_t out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = fake.velocity[i];
}
void __wrap__Z22sound_play_threat_tonei(int32_t sample) { fake.threat_tones.push_back(sample); }
void __wrap__Z17threat_call_clockPK13target_record(const target_record *threat)
{
    fake.clock_calls.push_back({game_time, threat});
}
void __real__Z9draw_lineiiiii(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void __wrap__Z9draw_lineiiiii(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    if (fake.recording_lines)
        fake.lines.push_back({x1, y1, x2, y2, colour});
    else
        __real__Z9draw_lineiiiii(x1, y1, x2, y2, colour);
}
void __real__Z19view2d_set_text_posii(int32_t x, int32_t y);
// The anchor is always recorded before passing through, so each recorded text carries the last
// position set.
void __wrap__Z19view2d_set_text_posii(int32_t x, int32_t y)
{
    fake.anchor_x = x;
    fake.anchor_y = y;
    __real__Z19view2d_set_text_posii(x, y);
}
void __real__Z16font_draw_stringPKc(const char *text);
// While recording, the text is stored with text_colour instead of drawn.
void __wrap__Z16font_draw_stringPKc(const char *text)
{
    if (fake.recording_lines)
        fake.texts.push_back({fake.anchor_x, fake.anchor_y, text, text_colour});
    else
        __real__Z16font_draw_stringPKc(text);
}
}
