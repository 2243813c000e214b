// The preferences screens and the preference values they show.
#pragma once
#include <atomic>
#include <cstdint>

#include "library/system/input.h"

// "Mission Planner": the map screen offers its tool box.
extern int32_t pref_mission_planner;
// "Animations": movies play in the front end (1 unless the key says 0).
extern int32_t pref_animations;
// "Cyclic control", "Collective control", "Tailrotor control": the devices
// of the stick (0 keyboard, 1 joystick, 2-4 named sticks), the throttle
// (0 keyboard, 6 the joystick's fourth axis) and the rudder (0 keyboard,
// 5 pedals on the third axis).
extern int32_t pref_stick_device;
extern int32_t pref_throttle_device;
extern int32_t pref_rudder_device;
// "Control Deadband Size", kept beside the joystick calibration.
extern int32_t pref_control_deadband;

// Builds the "Preferences Screen", the "Visual Preferences Screen" and the
// "Sound Preferences Screen".
void prefs_screens_build();
// Brings the controls of the "Preferences Screen" in line with the values.
void prefs_refresh_texts();
// Applies visual detail preset 0-9 to the game's view settings and the
// smoke of the weapons; any other level changes nothing.
void visual_detail_preset(int32_t level);

// The "Preferences Screen", the "Visual Preferences Screen" and the
// never-shown "Sound Preferences Screen", or null until they are built.
struct ui_object;
extern ui_object *prefs_screen;
extern ui_object *visual_prefs_screen;
extern ui_object *sound_prefs_screen;

// The "Joystick Calibration" thread: it runs while the flag is set and the
// id is its own, one pass every 10 ticks (the ranges widened by the
// readings, the stick, throttle, pedal and hat markers placed); the id is 0
// once it has ended, so a showing starts a thread only when none runs.
extern std::atomic<int32_t> joy_calibration_running;
extern uint32_t joy_calibration_thread_id;
void joy_calibration_thread();
void joy_calibration_pass();
// The Preferences Screen shown (the thread starts) or hidden (the
// calibration and the deadband are stored and the file saved).
void joy_calibration_toggle(ui_object *object, input_event *event);
