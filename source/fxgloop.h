// The flight's frame loop and clock.
#pragma once
#include <cstdint>

// The flight time in ticks of 1/200 s; each simulation step adds its ticks.
// It restarts with each flight.
extern int32_t game_time;
// The time acceleration of the current frame: 1, 2, 4 or 8.
extern int32_t time_accel_frame;
// The duration of the current simulation step in seconds.
extern double frame_dt;
// The duration of the current step as a 1.31 fraction of a second.
extern int32_t frame_dt_fixed;
// The ticks used for the current frame.
extern int32_t frame_ticks;
// The time acceleration the keys chose: 1, 2, 4 or 8.
extern int32_t time_accel;
// The frame loop runs while this is non-zero.
extern int32_t flight_running;
// 0 while the flight goes on, else the first accepted end reason 1-12.
extern int32_t flight_end_reason;
// The type of the object that killed or hit the player, for the debriefing.
extern int32_t flight_end_object;
// Set to show the in-flight exit question at the end of the frame.
extern int32_t exit_question;

// Reasons for the end of a flight.
enum : int32_t {
    FLIGHT_END_PLAYER = 1,
    FLIGHT_END_COLLISION = 2,
    FLIGHT_END_CRASH = 3,
    FLIGHT_END_SHOT_DOWN = 4,
    FLIGHT_END_OVERSPEED = 11,
    FLIGHT_END_DITCHED = 12
};

// Requests the end of the flight; ignored while a reason is pending.
void flight_end_request(int32_t reason);

// The end of a link game: waits for the link latency plus 2 frames before
// the flight ends.
void flight_end_countdown();
