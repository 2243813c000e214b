// Views and cameras.
#pragma once
#include <cstdint>

struct obj_instance;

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
    VIEW_MODES = 16
};

// The current view, 0-15.
extern int32_t view_mode;

// The world position (x, z, altitude) of the object the object view follows,
// or null when it follows none.
const int32_t *view_watched_object_position();
// The object the object view follows, or null.
obj_instance *view_get_watched_object();
// The object view follows this object from now on.
void view_set_watched_object(obj_instance *object);
// Enters the object view.
void view_watch_object();
// An object that goes away: the views stop following or watching it.
void view_forget_object(obj_instance *object);
