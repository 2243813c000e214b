// The preferences screens and the preference values they show.
#pragma once
#include <cstdint>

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

// The "Preferences Screen", or null until it is built.
struct ui_object;
extern ui_object *prefs_screen;
