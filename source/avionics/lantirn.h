// The targeting pod: a stabilised, zoomable picture of the ground on the
// pod page of a display, automatic tracking of ground targets or a line of
// sight the pilot slews, and the laser spot the laser-guided bombs follow;
// and the Maverick seeker's page.
#pragma once
#include <cstdint>

#include "source/weapons/targets.h"

struct key_handler;
struct matrix3;

// The pod's state for a flight (lantirn_reset zeroes it).
extern int32_t lantirn_auto;                  // 1 tracking ("LTG AUTO"), 0 manual ("LTG MAN")
extern int32_t lantirn_azimuth, lantirn_elevation; // line of sight relative to the aircraft (binary angles)
extern int32_t lantirn_slew_azimuth, lantirn_slew_elevation; // pending slews made while the spot is held
extern int32_t lantirn_spot_valid, lantirn_spot_x, lantirn_spot_z; // the laser spot (its height from the terrain)
extern int32_t lantirn_spot_hold;             // the spot moves with the slews
extern int32_t lantirn_designating;           // the designate key cast the line of sight
extern int32_t lantirn_key_flag;              // set by the designate key
extern int32_t lantirn_rates[4];              // slew counters: right, left, up, down (0-30)
extern int32_t lantirn_step_request;          // LANTIRN_STEP_*: set by the target keys before an acquisition
extern int32_t lantirn_alt_was_held;          // Alt was held in the last pod frame
extern target_record lantirn_target;          // the pod target: kind 0 none, 1 ground object, 2 mobile
extern const void *lantirn_watched_object;    // the object of the player's target the target view last saw
enum : int32_t { LANTIRN_STEP_NONE = 0, LANTIRN_STEP_NEXT = 1, LANTIRN_STEP_PREVIOUS = 2 };
enum : int32_t { LANTIRN_RATE_RIGHT = 0, LANTIRN_RATE_LEFT = 1, LANTIRN_RATE_UP = 2, LANTIRN_RATE_DOWN = 3,
                 LANTIRN_RATE_MAX = 30 };

// The pod's zoom factor, 1-64.
extern int32_t lantirn_zoom;
enum : int32_t { LANTIRN_ZOOM_MIN = 1, LANTIRN_ZOOM_MAX = 64 };
// The point the pod or Maverick camera looks at: x, z and the ground height.
extern int32_t lantirn_aim_point[3];

// Limits (world units and binary angles).
constexpr int32_t LANTIRN_CEILING = 6400000;      // 25,000 ft: no designation at or above
constexpr int32_t LANTIRN_RAY_FLOOR = 6912000;    // 27,000 ft: the ray does not march above
constexpr int32_t LANTIRN_RANGE = 15554560;       // 10 nm
constexpr int32_t LANTIRN_FIELD = 0x20000000;     // 45 degrees
constexpr int32_t LANTIRN_RAY_STEP = 25600;       // 100 ft
constexpr int32_t LANTIRN_ONE_DEGREE = 11930465;
constexpr int32_t LANTIRN_ELEVATION_MIN = (int32_t)0xC0B60B61; // -89 degrees
constexpr int32_t LANTIRN_UNITS_PER_NM = 1555456;

// Flight start: the state above zeroed.
void lantirn_reset();
// Alt+Space designates.
void lantirn_register_keys();
enum : int32_t { LANTIRN_KEY_DESIGNATE = 0x1039 };
int32_t lantirn_key_designate(int32_t code, key_handler *node);
// Once a frame: outside the cockpit view by the avionics step, and by the
// pod page when it is painted.
void lantirn_update();
// Picks the pod target and designates it.
void lantirn_acquire();
// The radar's mode key on the pod page: automatic tracking on or off.
void lantirn_set_auto(int32_t flag);
int32_t lantirn_get_auto();
int32_t lantirn_get_designating();
// In manual mode the spot moves with the slews (flag 1) or stays.
void lantirn_hold_spot(int32_t flag);
// The spot goes.
void lantirn_drop_spot();
// The spot of the pod's laser: 0 with the spot in x, z and altitude (the pod
// spot while a display shows the pod page, else a designated ground target
// when a pod is fitted); -1 when there is none or the laser has failed.
int32_t lantirn_laser_spot(int32_t *x, int32_t *z, int32_t *altitude);
// The distance along the direction's forward row from the start to the
// first contact with the terrain, at most the range (world units). The
// size is how far past the aircraft a failed first sample must lie before
// the march backs off a step.
int32_t lantirn_line_of_sight(int32_t range, const int32_t start[3], const matrix3 *direction, int32_t size);
// The pod page and the Maverick page (display rectangle).
void lantirn_draw_page(int32_t x, int32_t y, int32_t width, int32_t height);
void maverick_draw_page(int32_t x, int32_t y, int32_t width, int32_t height);
