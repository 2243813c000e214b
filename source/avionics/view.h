// Views and cameras: the current view mode and the rules of changing it,
// the entry and exit work of each mode, the camera of every frame with the
// sound listener that goes with it, and the crash and ejection sequences
// that end a flight.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"
#include "source/weapons/targets.h"

struct key_handler;
struct obj_instance;
struct palette_effect;
struct weapon_round;

enum : int32_t {
    VIEW_COCKPIT = 0,
    VIEW_CHASE = 1,
    VIEW_OBJECT = 2,
    VIEW_FREE = 3,
    VIEW_PARKED = 4,
    VIEW_WEAPON = 5,
    VIEW_TARGET_LOOK = 6,
    VIEW_FLYBY = 7,
    VIEW_EJECT = 8,
    VIEW_FIXED = 9,
    VIEW_TARGET = 10,
    VIEW_CRASH = 11,
    VIEW_UNUSED = 12,
    VIEW_SHOULDER_RIGHT = 13,
    VIEW_SHOULDER_LEFT = 14,
    VIEW_NONE = 15,
    VIEW_MODES = 16,
    VIEW_CAMERA_PRESETS = 17
};

// The current view, 0-15.
extern int32_t view_mode;
extern int32_t previous_view_mode;
// The mode the flight starts in (0 for a pilot; the link code sets a
// gunner's).
extern int32_t start_view_mode;
// The table values of the current mode: the panel is drawn; the stick and
// F1-F4 may turn the camera.
extern int32_t view_cockpit_art;
extern int32_t view_look_allowed;
// Free and parked cameras allowed (autoland clears it while it flies).
extern int32_t view_external_allowed;
// Set by the camera code: the frame loop returns to previous_view_mode after
// rendering (view_run_pending_change).
extern int32_t view_change_pending;
// The outside views may zoom closer to the aircraft ("/zoom").
extern int32_t outside_view_close_zoom;

extern const int32_t view_mode_cockpit_table[VIEW_MODES];
extern const int32_t view_mode_look_table[VIEW_MODES];
extern const int32_t view_camera_presets[VIEW_CAMERA_PRESETS][3];

// The chase camera's offsets: heading and pitch (binary angles) and zoom
// (1.31, 0..1).
struct view_chase_record {
    int32_t heading, pitch, zoom;
};

struct view_crash_record {
    int32_t point[3];
    int32_t heading, pitch;
    int32_t timer;     // 1.31 fraction of the 4 s; 0x7fffffff at the end
    int32_t airborne;
};

struct view_eject_record {
    obj_position seat;
    int32_t speed;        // knots at the ejection
    int32_t velocity[3];  // the aircraft's direction at the ejection (1.31)
    float factor;         // thrust factor 0..0.8
    int32_t start_time;
    int32_t phase;        // 0 flying, 1 black-out, 2 red-out
    float fade;
    int32_t airborne;     // the aircraft was airborne at the ejection
    int32_t wreck_done;   // the abandoned aircraft has hit the ground
    int32_t finished;     // the fade has passed 1.0
};

// Everything view_init resets, in one record.
struct view_state_record {
    int32_t daylight;                  // the night-vision word at the last change
    int32_t entering;                  // set by every entry
    obj_instance *watched_object;
    weapon_round *followed_weapon;
    weapon_round *weapon_round_followed; // view_weapon_round
    target_record target_look;         // the copies of the designated target (6, 10)
    target_record target_view;
    int32_t target_timer;              // ticks left after the target was seen destroyed, or 0
    int32_t target_lost;
    int32_t free_offset[3];            // right, forward, up of the aircraft
    int32_t preset;
    obj_position parked;               // also the fly-by camera
    int32_t parked_heading, parked_pitch;
    int32_t drift[3];                  // parked camera, units per frame
    int32_t direction_heading, direction_pitch; // the Ctrl keys' parked direction
    int32_t fixed_point[3];            // view 9 (and autoland's cameras)
    view_chase_record chase;
    view_crash_record crash;
    view_eject_record eject;
    int32_t shoulder_shift;            // a Shift key was down at the shoulder key's press
    obj_instance *camera_object;       // what the listener follows (the aircraft by default)
    int32_t colour255_saved;           // the chase key saved colour 255
    uint8_t colour255[3];
    camera3d camera;                   // the camera of the last frame
    int32_t rendered;                  // the last frame rendered a 3D view
};
extern view_state_record view_state;
extern palette_effect *view_crash_fade;

// Changes the view: 1 when changed, 0 when refused (nothing changes then).
int32_t view_set_mode(int32_t mode);
int32_t view_get_mode();
// Whether the mode may be entered now (copies the designated target for
// the target views).
int32_t view_can_enter(int32_t mode);

// Flight start, flight end (view_reset_watched forgets the watched object).
void view_init();
void view_shutdown();
void view_reset_watched();

// Once per frame inside the back-buffer lock: places the camera, renders,
// hands the listener to the sound module, and runs the crash and ejection.
void view_update_camera();
// After rendering: the change the camera code asked for.
void view_run_pending_change();

// The object view follows this object from now on; view_watch_object
// enters the object view.
void view_set_watched_object(obj_instance *object);
void view_watch_object();
obj_instance *view_get_watched_object();
// The world position (x, z, altitude) of the watched object, or null.
const int32_t *view_watched_object_position();
// The last released round.
void view_set_followed_weapon(weapon_round *round);
// A drone or round that goes away: no view follows, watches or tracks it
// any more (the object view then changes to the fly-by view).
void view_forget_object(obj_instance *object);

// Enters the crash view (the end-of-flight request calls it).
void view_enter_crash();
// Enters the free camera at preset index mod 17 (only above 20 ft).
void view_free_camera_preset(int32_t index);

void view_register_keys();
int32_t view_key_cockpit(int32_t code, key_handler *node);
int32_t view_key_chase(int32_t code, key_handler *node);
// Shift+T, Shift+O, F7, F8, F11, F10 and F9: the view of the key.
int32_t view_key_mode(int32_t code, key_handler *node);
int32_t view_key_eject(int32_t code, key_handler *node);
int32_t view_key_next_preset(int32_t code, key_handler *node);
int32_t view_key_shoulder_right(int32_t code, key_handler *node);
int32_t view_key_shoulder_left(int32_t code, key_handler *node);

// Parts of the views shared by their files (viewcam.cpp, viewend.cpp).
// The player's aircraft: its position record (never null while a flight
// runs) and its 3D object (or null).
const obj_position *view_aircraft();
// The chase camera of an object: offsets stepped by the look input, then
// the camera d back from the object by its shape.
void view_chase_camera(const obj_position *object, int32_t shape, camera3d *camera);
// How far back the chase camera stands from an object of this shape at a
// zoom (1.31, 0..1).
int32_t view_chase_distance(int32_t shape, int32_t zoom);
// The camera that looks from a point at another.
void view_look_at(const int32_t from[3], const int32_t to[3], camera3d *camera);
// Crash and ejection: entry and one frame; each returns with the camera
// placed.
void view_crash_start();
void view_crash_frame(camera3d *camera);
void view_eject_start();
void view_eject_frame(camera3d *camera);
// The end of a crash or an ejection: spectator, respawn or the end of the
// flight by the game.
void view_sequence_end(int32_t from_eject);
// Whether the crash or the ejection has run to its end.
int32_t view_sequence_finished();
