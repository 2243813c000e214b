// The vehicle recognition screen: the aircraft, ground vehicles and ships
// of the game one at a time as a turning model with its name.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The three lists of object types, each ended by -1.
extern const int32_t recog_aircraft[];
extern const int32_t recog_vehicles[];
extern const int32_t recog_ships[];
// The list shown and the position in it.
extern const int32_t *recog_list;
extern int32_t recog_index;
// The model's heading (2^32 a turn), kept across models and openings.
extern uint32_t recog_heading;
// The "Vehicle Visual" thread's id while it should run, else 0.
extern uint32_t recog_thread;
// The sub-object slots a model may choose shapes for, and the shapes chosen
// for the model shown (0: the shape's own).
enum : int32_t { RECOG_PARTS = 20 };
extern int32_t recog_parts[RECOG_PARTS];
// The camera of the model: behind, above and looking down at it.
struct obj_position;
extern obj_position recog_camera;

void recog_screen_build();
// The "Vehicle Recognition Screen", or null until it is built.
extern ui_object *recog_screen;
// Shows another model; returns its viewing distance (world units, at
// least 1).
int32_t recog_select_object(int32_t key);
// The screen shown (the world loads, the thread starts) or hidden.
void recog_screen_display(ui_object *object, input_event *event);
void recog_view_thread();
// The name shown for a type: its long name up to its first "(".
void recog_display_name(int32_t key, char *out, int32_t size);
