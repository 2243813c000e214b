// The flight's clock and its end: frame times, time acceleration, the exit
// keys and the exit question, and the end-of-flight request.
#include <cstdint>

#include "library/graphics/blit.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/sound/channel.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/timer.h"
#include "platform/board/board.h"
#include "platform/board/glide.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"

// Ticks of flight so far. game_time_advance adds frame_ticks to it, and it is the divisor of
// average_frame_rate.
int32_t game_time;
int32_t time_accel_frame;
double frame_dt;
// frame_dt as a fraction of a second, scaled so that one second is 2147483647.
int32_t frame_dt_fixed;
double frame_rate;
double average_frame_rate;
int32_t frame_ticks;
int32_t frame_count;
int32_t time_accel;
int32_t flight_running;
int32_t flight_end_reason;
int32_t flight_end_object;
// Frames left before a link game ends. flight_end_countdown sets it only while it is 0.
int32_t end_countdown;
int32_t end_countdown_running;
int32_t exit_question;
int32_t link_delay_frames;
int32_t link_frame_ticks;
int32_t max_visual_range;
int32_t visual_range_counter;
int32_t flight_model_substeps = 1;

namespace {

// The link game's queue of measured tick counts: the first machine steps
// with the count measured one frame earlier (serial) or two (modem).
int32_t link_ticks_queue[2];

void link_ticks_queue_push(int32_t measured)
{
    // Only the first link machine delays its steps. Other machines return at once, leaving
    // link_frame_ticks as it was.
    if (link_player_number != 1)
        return;
    // Example: measured 5, 6, 7 over three frames gives link_frame_ticks of 0, 0, 5 with a delay,
    // and 0, 5, 6 without one.
    if (link_delay_frames == 0) {
        link_frame_ticks = link_ticks_queue[0];
        link_ticks_queue[0] = measured;
    } else {
        link_frame_ticks = link_ticks_queue[1];
        link_ticks_queue[1] = link_ticks_queue[0];
        link_ticks_queue[0] = measured;
    }
}

} // namespace

void frame_time_set(int32_t ticks)
{
    // The tick count passes through float before double, so large counts lose precision there.
    frame_dt = (double)((float)ticks * FRAME_SECONDS_PER_TICK);
    frame_rate = 1.0 / frame_dt;
    // Example: a frame of exactly one second gives 2147483647, and half a second gives about
    // 1073741823.
    frame_dt_fixed = (int32_t)(frame_dt * 2147483647.0);
}

void frame_time_measure()
{
    int32_t measured = ticks_frame_delta();
    if (link_game) {
        link_ticks_queue_push(measured);
        frame_ticks = link_frame_ticks;
    } else {
        frame_ticks = measured;
    }
    // A link peer's zero frame (the start frames) must not divide by zero.
    frame_time_set(frame_ticks > 0 ? frame_ticks : 1);
    // Uses game_time and frame_count from before this frame is counted. For example, 100 frames
    // over 1000 ticks gives 100 * 200 / 1000 = 20 frames a second.
    average_frame_rate = game_time == 0 ? 0.0 : (double)frame_count * 200.0 / (double)game_time;
    frame_count++;
}

void frame_time_zero()
{
    // A zero goes into the link queue so that the delayed counts stay in step with the frames.
    if (link_game)
        link_ticks_queue_push(0);
    // The elapsed ticks are read and dropped, so the next measurement starts from here.
    ticks_frame_delta();
    frame_dt = 0.0;
    frame_dt_fixed = 0;
    game_time = 0;
    average_frame_rate = 0.0;
    frame_rate = FRAME_RATE_START;
    frame_count++;
}

void game_time_advance()
{
    dbrecord_time(frame_ticks);
    // Added as unsigned so that a long run wraps rather than overflowing a signed int.
    game_time = (int32_t)((uint32_t)game_time + (uint32_t)frame_ticks);
}

int32_t frame_split_long()
{
    int32_t substeps = 1;
    // Halves the step until it is below FRAME_SPLIT_FIXED. A step 2.5 times the limit halves twice
    // and returns 4 substeps, each a quarter of the frame.
    while (frame_dt_fixed >= FRAME_SPLIT_FIXED) {
        frame_dt *= 0.5;
        frame_dt_fixed /= 2;
        substeps *= 2;
    }
    return substeps;
}

void visual_range_adapt()
{
    int32_t &range = game_view_settings.visual_range;
    // A counter with hysteresis: slow frames count it up and fast ones count it down. The range
    // moves by one, and the counter resets to 0, only when VISUAL_RANGE_SLOW_COUNT or
    // VISUAL_RANGE_FAST_COUNT is reached.
    if (frame_rate < VISUAL_RANGE_SLOW_RATE) {
        if (visual_range_counter >= VISUAL_RANGE_SLOW_COUNT) {
            // At the floor the counter is not reset, so it stays at its limit while frames remain
            // slow.
            if (range > VISUAL_RANGE_FLOOR) {
                range--;
                poly_set_depth_range(range);
                visual_range_counter = 0;
            }
        } else {
            visual_range_counter++;
        }
    } else if (frame_rate > VISUAL_RANGE_FAST_RATE) {
        if (visual_range_counter <= VISUAL_RANGE_FAST_COUNT) {
            if (range < max_visual_range) {
                range++;
                poly_set_depth_range(range);
                visual_range_counter = 0;
            }
        } else {
            visual_range_counter--;
        }
    } else if (visual_range_counter > 0) {
        visual_range_counter--;
    } else if (visual_range_counter < 0) {
        visual_range_counter++;
    }
}

// The end of the flight.

namespace {

// Reasons that stop the loop at the end of this frame (a link game counts
// down first).
void end_now_or_countdown(int32_t reason)
{
    // A link game ends after a countdown; a single machine stops the loop at once.
    if (link_game)
        flight_end_countdown(reason);
    else
        flight_running = 0;
}

} // namespace

void flight_end_request(int32_t reason)
{
    // The first accepted reason wins. Later requests, and reasons outside 1 to
    // FLIGHT_END_REASON_LAST, are ignored.
    if (flight_end_reason != 0 || reason < 1 || reason > FLIGHT_END_REASON_LAST)
        return;
    switch (reason) {
    case FLIGHT_END_COLLISION:
    case FLIGHT_END_CRASH:
    case FLIGHT_END_DITCHED:
        // These crash reasons are dropped while the player is invulnerable or crashes are off. An
        // accepted one switches to the crash view and leaves flight_running set.
        if (player_invulnerable || no_crash)
            return;
        flight_end_reason = reason;
        view_set_mode(VIEW_CRASH);
        return;
    case FLIGHT_END_SHOT_DOWN:
    case FLIGHT_END_OVERSPEED:
        // A shot-down or overspeed end is dropped only for an invulnerable player.
        if (player_invulnerable)
            return;
        flight_end_reason = reason;
        view_set_mode(VIEW_CRASH);
        return;
    case FLIGHT_END_SHARED_DESTROYED:
        flight_end_reason = reason;
        view_set_mode(VIEW_CRASH);
        return;
    case FLIGHT_END_LINK_FAILED:
    case FLIGHT_END_PEER_LINK_FAILED:
    case FLIGHT_END_LINK_RECEIVE:
        // Link failures stop the loop at once and, in a link game, also start the countdown.
        flight_running = 0;
        flight_end_reason = reason;
        if (link_game)
            flight_end_countdown(reason);
        return;
    default: // 1, 8, 9
        flight_end_reason = reason;
        end_now_or_countdown(reason);
        return;
    }
}

void flight_end_reset()
{
    // The countdown is not reset here.
    flight_end_reason = 0;
    flight_end_object = 0;
}

void flight_end_countdown(int32_t)
{
    // The reason is unused, and a countdown already running is not restarted. Example:
    // link_delay_frames of 1 gives 3 frames.
    if (end_countdown == 0)
        end_countdown = link_delay_frames + 2;
}

// The keys.

int32_t time_accel_key(int32_t code, key_handler *)
{
    // Outside single play, any of these keys resets acceleration to 1.
    if (game_mode != GAME_SINGLE) {
        time_accel = 1;
        return 1;
    }
    switch (code) {
    case KEY_CODE_ESC:
        time_accel = 1;
        break;
    case KEY_CODE_TAB:
        // Tab steps through 1, 2, 4, 8 and back to 1; Ctrl+Tab halves down to 1; Shift+Tab jumps
        // to 8.
        time_accel = time_accel >= 8 ? 1 : time_accel * 2;
        break;
    case KEY_CODE_SHIFT_TAB:
        time_accel = 8;
        break;
    case KEY_CODE_CTRL_TAB:
        time_accel = time_accel > 1 ? time_accel / 2 : 1;
        break;
    default:
        break;
    }
    return 1;
}

int32_t exit_key(int32_t code, key_handler *)
{
    switch (game_mode) {
    case 1:
    case 2:
    case 3:
    case 6:
        // In these modes the low 16 bits of the code go to netkeys_check and the flight ends at
        // once. Every other mode only raises exit_question.
        netkeys_check(code & 0xffff);
        flight_end_request(FLIGHT_END_PLAYER);
        break;
    default:
        exit_question = 1;
        break;
    }
    return 1;
}

void fxgloop_keys_register()
{
    key_add_handler(KEY_CODE_ALT_X, exit_key);
    key_add_handler(KEY_CODE_CTRL_Q, exit_key);
    // Esc is bound to the acceleration handler, not to exit_key.
    key_add_handler(KEY_CODE_ESC, time_accel_key);
    key_add_handler(KEY_CODE_TAB, time_accel_key);
    key_add_handler(KEY_CODE_SHIFT_TAB, time_accel_key);
    key_add_handler(KEY_CODE_CTRL_TAB, time_accel_key);
}

namespace {

// The 2D layer's frame-buffer address and stride from a lock taken.
bool back_buffer_locked(FxBool taken, const GrLfbInfo_t &info)
{
    // The globals are written only on a successful lock; otherwise they keep their old values.
    if (!taken)
        return false;
    lfb_pixels = static_cast<uint8_t *>(info.lfbPtr);
    lfb_stride = (int32_t)info.strideInBytes;
    return true;
}

} // namespace

bool back_buffer_lock()
{
    GrLfbInfo_t info{};
    // Glide reads the size field of GrLfbInfo_t, so it is filled in before the lock.
    info.size = sizeof info;
    return back_buffer_locked(
        grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, 0, &info),
        info);
}

bool back_buffer_lock_rows()
{
    GrLfbInfo_t info{};
    info.size = sizeof info;
    return back_buffer_locked(board_lfb_lock_rows(&info), info);
}

// Pairs with a successful back_buffer_lock or back_buffer_lock_rows.
void back_buffer_unlock() { grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER); }

void input_discard_pending()
{
    input_event event;
    // Reads and drops every pending event.
    while (event_get(&event)) {
    }
}

int32_t input_wait_key()
{
    input_event event;
    for (;;) {
        // Events other than key events are consumed and dropped while waiting.
        while (event_get(&event))
            if (event.type == EV_KEY)
                return event.code;
        // A fixed point of the program's clock: a scripted run moves on to
        // its next event.
        ticks_pause();
    }
}

void fxgloop_exit_screen()
{
    // Once an end has been requested, the question is not asked.
    if (flight_end_reason != 0)
        return;
    if (back_buffer_lock()) {
        // The end picture is drawn into the back buffer only when there is one; the swap then
        // shows the buffer.
        if (vcockpit_end_picture != nullptr)
            blit_copy_lfb(EXIT_PICTURE_X, EXIT_PICTURE_Y, EXIT_PICTURE_WIDTH, EXIT_PICTURE_HEIGHT,
                          vcockpit_end_picture, 0);
        back_buffer_unlock();
    }
    grBufferSwap(1);
    palette_update();
    sound_channels_pause();
    // Keys pressed before the question are dropped so they cannot answer it.
    input_discard_pending();
    for (;;) {
        int32_t code = input_wait_key();
        // Releases are skipped, and only the low 7 bits of a press are compared. Y ends the
        // flight, N clears exit_question, and any other key keeps waiting.
        if (code & KEY_RELEASE)
            continue;
        if ((code & 0x7f) == SCAN_Y) {
            flight_end_request(FLIGHT_END_PLAYER);
            break;
        }
        if ((code & 0x7f) == SCAN_N) {
            exit_question = 0;
            break;
        }
    }
    input_discard_pending();
    // The ticks spent waiting are read and dropped, so the next frame's measurement does not
    // include them.
    ticks_frame_delta();
    sound_channels_resume();
}
