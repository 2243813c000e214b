// The planner's task box: the mission's first task and its lead drones, a
// line each; a click picks the task or drone whose route the map edits.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct drone;
struct task;
struct ui_object;

// What each line of the box stands for; cleared at every fill.
enum : int32_t { TASK_LINES = 1000 };
enum : int32_t { TASK_LINE_EMPTY = 0, TASK_LINE_TASK = 1, TASK_LINE_DRONE = 2 };
struct task_line {
    int32_t kind;
    task *owner;
    drone *member;
};
extern task_line task_line_table[TASK_LINES];
// "Task Text", null until built.
extern ui_object *task_text;

// Builds the box (hidden) on the map screen.
void task_box_build(ui_object *map);
// The box resized: the text fills it less a margin.
void task_box_resized(ui_object *box, input_event *event);
// Refills the box from the loaded tasks; with the flag set the line of the
// current task or selected drone is highlighted. A listed drone without an
// object type is fatal.
void umaptask_fill(int32_t highlight);
// A click on "Task Text": the right button only highlights; the left one
// picks the line's task or drone.
void task_text_clicked(ui_object *text, input_event *event);
