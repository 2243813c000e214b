// The flight's frame loop and clock: the frame time, the time acceleration,
// the exit keys with the in-flight exit question, and the end of a flight.
#pragma once
#include <cstdint>

struct key_handler;

// The flight time in ticks of 1/200 s; each simulation step adds its ticks.
// It restarts with each flight.
extern int32_t game_time;
// The time acceleration of the current frame: 1, 2, 4 or 8.
extern int32_t time_accel_frame;
// The duration of the current simulation step in seconds.
extern double frame_dt;
// The duration of the current step as a 1.31 fraction of a second.
extern int32_t frame_dt_fixed;
// 1 / frame_dt of the last measured frame; 5.0 in the start frames.
extern double frame_rate;
// frame_count x 200 / game_time (0 while game_time is 0).
extern double average_frame_rate;
// The ticks used for the current frame.
extern int32_t frame_ticks;
// Frames since the loop started.
extern int32_t frame_count;
// The time acceleration the keys chose: 1, 2, 4 or 8.
extern int32_t time_accel;
// The frame loop runs while this is non-zero.
extern int32_t flight_running;
// 0 while the flight goes on, else the first accepted end reason 1-12.
extern int32_t flight_end_reason;
// The type of the object that killed or hit the player, for the debriefing.
extern int32_t flight_end_object;
// Frames left before flight_running is cleared in link games; 0 none.
extern int32_t end_countdown;
// 1 from the first frame of the countdown on (the link packets carry it).
extern int32_t end_countdown_running;
// Set to show the in-flight exit question at the end of the frame.
extern int32_t exit_question;
// 2 on a modem link, else 0.
extern int32_t link_delay_frames;
// The tick count a link game uses for this frame.
extern int32_t link_frame_ticks;
// visual_range at the start of the loop: the upper bound of the adaptation.
extern int32_t max_visual_range;
// The visual-range adaptation's counter: slow frames count up, fast down.
extern int32_t visual_range_counter;
// Sub-steps of the flight model in this simulation step (long frames split).
extern int32_t flight_model_substeps;

// Reasons for the end of a flight.
enum : int32_t {
    FLIGHT_END_PLAYER = 1,
    FLIGHT_END_COLLISION = 2,
    FLIGHT_END_CRASH = 3,
    FLIGHT_END_SHOT_DOWN = 4,
    FLIGHT_END_LINK_FAILED = 5,
    FLIGHT_END_PEER_LINK_FAILED = 6,
    FLIGHT_END_LINK_RECEIVE = 7,
    FLIGHT_END_PEER_ENDED = 8,
    FLIGHT_END_OPPONENT_GONE = 9,
    FLIGHT_END_SHARED_DESTROYED = 10,
    FLIGHT_END_OVERSPEED = 11,
    FLIGHT_END_DITCHED = 12,
    FLIGHT_END_REASON_LAST = 12
};

// The frame clock: ticks of a frame become seconds with this single-precision
// factor, so a frame of 100 ticks gives a fixed duration just below half a
// second.
constexpr float FRAME_SECONDS_PER_TICK = 0.005f;
// The start frames run with zero time: 3, and link_delay_frames more.
enum : int32_t { FRAME_START_FRAMES = 3 };
// A step of half a second or more is split for the flight model.
enum : int32_t { FRAME_SPLIT_FIXED = 0x40000000 };
// The frame rate of the start frames.
constexpr double FRAME_RATE_START = 5.0;
// The visual-range adaptation: below 3 frames a second three slow frames in a
// row lower the range (never below 4); above 8 seven fast frames in a row
// raise it (never above max_visual_range).
constexpr double VISUAL_RANGE_SLOW_RATE = 3.0;
constexpr double VISUAL_RANGE_FAST_RATE = 8.0;
enum : int32_t { VISUAL_RANGE_SLOW_COUNT = 2, VISUAL_RANGE_FAST_COUNT = -6, VISUAL_RANGE_FLOOR = 4 };

// The flight loop's keys.
enum : int32_t {
    KEY_CODE_ESC = 0x01,
    KEY_CODE_TAB = 0x0f,
    KEY_CODE_SHIFT_TAB = 0x400f,
    KEY_CODE_CTRL_TAB = 0x200f,
    KEY_CODE_ALT_X = 0x102d,
    KEY_CODE_CTRL_Q = 0x2010,
    SCAN_Y = 21,
    SCAN_N = 49,
    SCAN_SPACE = 57
};
// Where the exit picture (the panning cockpit's, 252 x 100) goes on the back
// buffer.
enum : int32_t { EXIT_PICTURE_X = 98, EXIT_PICTURE_Y = 194, EXIT_PICTURE_WIDTH = 252, EXIT_PICTURE_HEIGHT = 100 };
// The ground controller's take-off call.
enum : int32_t { SAMPLE_TAKEOFF_CALL = 49 };

// Runs the flight's frames until flight_running is 0: the loop's start, its
// frames and its end.
void fxgloop_run();
void fxgloop_start();
void fxgloop_frame();
void fxgloop_end();
// Requests the end of the flight; ignored while a reason is pending and for
// reasons outside 1-12.
void flight_end_request(int32_t reason);
// Clears flight_end_reason and flight_end_object.
void flight_end_reset();
// Starts the link game's end countdown (link_delay_frames + 2 frames) unless
// one runs; the reason is not used.
void flight_end_countdown(int32_t reason = 0);
// The frame time of a measured frame and of a start frame.
void frame_time_measure();
void frame_time_zero();
// One simulation step's advance of game_time by frame_ticks.
void game_time_advance();
// Sets frame_dt and frame_dt_fixed (and frame_rate) for a tick count.
void frame_time_set(int32_t ticks);
// Long frames: halves frame_dt and frame_dt_fixed until the duration is
// below half a second; returns the number of flight-model sub-steps.
int32_t frame_split_long();
// One frame of the visual-range adaptation to frame_rate.
void visual_range_adapt();
// Binds the exit keys and the time-acceleration keys.
void fxgloop_keys_register();
int32_t exit_key(int32_t code, key_handler *node);
int32_t time_accel_key(int32_t code, key_handler *node);
// The exit question: shows the picture and waits for Y or N.
void fxgloop_exit_screen();
// Locks the board's back buffer for 2D drawing (32-bit pixels, the 2D
// layer's frame-buffer address and stride set); false when it cannot.
bool back_buffer_lock();
// The same for the frame's 3D view and cockpit, whose 2D writers each wait
// for the rows they write: the frame's clear and the drawing queued before
// go on meanwhile.
bool back_buffer_lock_rows();
void back_buffer_unlock();
// Takes every pending input event and drops it.
void input_discard_pending();
// Waits for the next key event from the input ring (time passes on the
// program's clock meanwhile) and returns its code.
int32_t input_wait_key();


