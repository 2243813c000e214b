// The flight's frame loop: each frame measures its time, polls the keys,
// adapts the visual range, runs one simulation step per time-acceleration
// step, renders the 3D view and the cockpit into the board's back buffer and
// swaps.
#include <cstdint>

#include "library/3dvisual/scene.h"
#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"
#include "library/system/joystick.h"
#include "library/system/key.h"
#include "library/system/timer.h"
#include "platform/board/glide.h"
#include "platform/host/runhash.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/msgline.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/gforce.h"
#include "source/avionics/ils.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/avionics/viewlook.h"
#include "source/control.h"
#include "source/daytime.h"
#include "source/dispkeys.h"
#include "source/drone/drone.h"
#include "source/drone/human.h"
#include "source/drone/movement.h"
#include "source/drone/multidr.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/keypoll.h"
#include "source/models/models.h"
#include "source/sound/soundev.h"
#include "source/sound/sound.h"
#include "source/sound/speechq.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"
#include "source/weather.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/decoys.h"
#include "source/weapons/select.h"

namespace {

const char FXGLOOP_PATH[] = "\\source\\fxgloop";

// The watch kinds of the debug monitor.
enum : int32_t { WATCH_INTEGER = 2 };
// The board's frame: its size and the colour of the frame border.
enum : int32_t { FRAME_WIDTH = 640, FRAME_HEIGHT = 480 };
constexpr uint32_t FRAME_BORDER_COLOUR = 0;
// The afterburner loop starts at this volume with every flight.
enum : int32_t { AFTERBURNER_START_VOLUME = 1 };
// The fire button: bit 0x10 in button mode 0, the field (bits 4-7) 1 or 2
// in modes 1 and 2.
enum : uint32_t { JOY_FIRE_BIT = 0x10, JOY_FIELD_SHIFT = 4, JOY_FIELD_MASK = 0xf };

struct loop_state {
    view_settings saved_view;
    int32_t started;        // the start frames are done
    int32_t start_frames;   // start frames run so far
    int32_t takeoff_called; // the ground controller's call played
};
loop_state loop;

// True while the message line takes the keys or the ejected lamp is lit; simulation_step then
// skips control_read.
int32_t player_out_of_controls()
{
    return msgline_typing || (cockpit_warnings & COCKPIT_LAMP_EJECTED) != 0;
}

// Clears fire_key_latch only when no fire input is held. The space bar counts in every control
// type; a non-keyboard device also counts its button. For example, with joy_buttons 0x20 mode 0
// sees bit 0x10 clear and clears the latch, while modes 1 and 2 read field 2 and keep it.
void fire_latch_update()
{
    if (key_is_down(SCAN_SPACE))
        return;
    if (control_type != CONTROL_KEYBOARD) {
        uint32_t field = (joy_buttons >> JOY_FIELD_SHIFT) & JOY_FIELD_MASK;
        switch (control_button_mode) {
        case 0:
            if (joy_buttons & JOY_FIRE_BIT)
                return;
            break;
        case 1:
        case 2:
            if (field == 1 || field == 2)
                return;
            break;
        default:
            // Any button mode other than 0, 1 or 2 is fatal.
            fatal_error("Unknown joystick button mode.", FXGLOOP_PATH, __LINE__);
        }
    }
    fire_key_latch = 0;
}

void joystick_and_link_send()
{
    // The joystick is polled unless the keyboard is the control type with no throttle axis, no
    // second throttle device and no rudder axis. The link packets go out every frame either way.
    if (!(control_type == CONTROL_KEYBOARD && !control_throttle_axis && !control_throttle_second_device &&
          !control_rudder_axis))
        joy_update();
    links_send();
}

void drones_step()
{
    // Modes 0 and 3 move only the local drones. Modes 1, 4 and 5 update the multiplayer drones,
    // and 5 counts the link flags first. Modes 2 and 6 do both. Holding left shift skips
    // server_timing.
    switch (game_mode) {
    case 0:
    case 3:
        movement_update();
        break;
    case 5:
        links_count_flags();
        [[fallthrough]];
    case 1:
    case 4:
        if (!key_is_down(SCAN_LEFT_SHIFT))
            server_timing();
        multidr_update();
        break;
    case 2:
    case 6:
        if (!key_is_down(SCAN_LEFT_SHIFT))
            server_timing();
        multidr_update();
        movement_update();
        break;
    default:
        fatal_error("unknown game_mode", FXGLOOP_PATH, __LINE__);
    }
    // A pending landing is dropped once the player has landed and game_time has passed the landing
    // time-out.
    if (player_landed && game_time > flight_model.landing_time_out && flight_model.landing_pending)
        flight_model.landing_pending = 0;
}

// Runs autoland or the flight model once per sub-step with the divided duration. It then puts back
// the whole frame's duration, so the steps after it in simulation_step see the full frame.
void flight_model_step(int32_t substeps, double whole_dt, int32_t whole_fixed)
{
    for (int32_t i = 0; i < substeps; i++) {
        if (autoland_active)
            autoland_update();
        else if (!net_spectator && !model_frozen)
            models_update();
    }
    frame_dt = whole_dt;
    frame_dt_fixed = whole_fixed;
}

// game_time, the controls and the drones use the whole duration; only the flight model's sub-steps
// see it divided. For example, a frame_dt of 0.6 with 2 sub-steps gives each models_update 0.3,
// and 0.6 is back afterwards.
void simulation_step(int32_t substeps)
{
    double whole_dt = frame_dt;
    int32_t whole_fixed = frame_dt_fixed;
    game_time_advance();
    if (!player_out_of_controls())
        control_read();
    drones_step();
    frame_dt /= substeps;
    frame_dt_fixed /= substeps;
    flight_model_step(substeps, whole_dt, whole_fixed);
    // A landed player has no weapon selected: no station (-1) and no type.
    if (player_landed) {
        weapon_current_station = -1;
        weapon_current_type = 0;
        weapon_selected = 0;
    }
    viewlook_update();
    step_events_update();
    // The war runs only in modes 0, 2, 3 and 6, the same modes in which drones_step calls
    // movement_update.
    if (game_mode == 0 || game_mode == 2 || game_mode == 3 || game_mode == 6)
        war_update();
    // avionics_update runs with gfx_glide_mode 0, and the mode is set back to 1 for the rest of
    // the step.
    gfx_glide_mode = 0;
    avionics_update();
    gfx_glide_mode = 1;
    userdr_ground_contact();
    message_panel_update();
    world3d_tick_effects(frame_dt_fixed);
}

// The instruments of the current view, or the panning cockpit. On the board
// the G effects and the instruments run too: the instruments draw into the
// cockpit picture before the panning cockpit lays its panels out of it,
// and the badge goes over the panels.
void cockpit_draw()
{
    // Without the board (mode 0) only the G effects and the current view's instruments are drawn.
    if (gfx_glide_mode == 0) {
        gforce_update();
        view_mode_avionics();
        return;
    }
    gforce_update();
    gfx_glide_mode = 0;
    avionics_cockpit_draw();
    gfx_glide_mode = 1;
    vcockpit_draw();
    avionics_every_view();
}

// The camera and the cockpit draw while the rows lock is held, and the unlock comes only if the
// lock succeeded. The exit question comes last, so its picture goes over everything drawn this
// frame.
void render_frame()
{
    viewlook_update();
    palette_update();
    bool locked = back_buffer_lock_rows();
    view_update_camera();
    cockpit_draw();
    if (locked)
        back_buffer_unlock();
    view_run_pending_change();
    debug_frames_overlay();
    msgline_draw();
    if (exit_question)
        fxgloop_exit_screen();
}

// The first waypoint of the player's route on the ground: the ground
// controller calls once the player's wait is over.
void takeoff_call()
{
    // loop.takeoff_called makes the call play at most once per flight; loop_start_body resets it.
    if (loop.takeoff_called || user_drone == nullptr || user_drone->first_waypoint == nullptr)
        return;
    if (waypoint_z(user_drone->first_waypoint) != 0 || game_time <= user_drone->wait_until)
        return;
    loop.takeoff_called = 1;
    sound_play_speech(SAMPLE_TAKEOFF_CALL);
}

// flight_end_countdown sets end_countdown, and each frame takes one off. For example, a countdown
// of 4 clears flight_running on the fourth frame, and fxgloop_run leaves after that frame.
void countdown_step()
{
    if (end_countdown == 0)
        return;
    end_countdown_running = 1;
    end_countdown--;
    if (end_countdown == 0)
        flight_running = 0;
}

void frame_border_and_swap()
{
    // Paints the bottom row and the right column of the 640 x 480 frame with colour 0 as 32-bit
    // pixels, before the swap shows the buffer.
    if (back_buffer_lock()) {
        for (int32_t x = 0; x < FRAME_WIDTH; x++)
            reinterpret_cast<uint32_t *>(lfb_pixels + (FRAME_HEIGHT - 1) * lfb_stride)[x] = FRAME_BORDER_COLOUR;
        for (int32_t y = 0; y < FRAME_HEIGHT; y++)
            reinterpret_cast<uint32_t *>(lfb_pixels + y * lfb_stride)[FRAME_WIDTH - 1] = FRAME_BORDER_COLOUR;
        back_buffer_unlock();
    }
    grBufferSwap(1);
    // poly_count counts per frame, so it restarts after each swap.
    poly_count = 0;
    speech_queue_update();
}

// The simulation's state after each frame goes into the run hash (when one
// is kept), the drones' places and flight phases with it, so that two runs
// of one script compare their flights too.
void hash_frame_state()
{
    if (!run_hash_enabled())
        return;
    run_hash_add_word((uint32_t)game_time);
    run_hash_add_word((uint32_t)frame_count);
    run_hash_add_word((uint32_t)game_random_seed);
    run_hash_add_word(random_seed);
    run_hash_add_word((uint32_t)player_position->x);
    run_hash_add_word((uint32_t)player_position->z);
    run_hash_add_word((uint32_t)player_position->altitude);
    // Only the pool slots in use are hashed, in slot order, so the hash also depends on which slot
    // each drone holds.
    for (int32_t n = 0; n < DRONES_MAX; n++) {
        if (!drone_in_use[n])
            continue;
        const drone &d = drone_pool[n];
        run_hash_add_word((uint32_t)d.position.x);
        run_hash_add_word((uint32_t)d.position.z);
        run_hash_add_word((uint32_t)d.position.altitude);
        run_hash_add_word((uint32_t)d.air_phase);
    }
}

// A frozen frame gets no time step and no simulation. Controls, keys and the link still run, and
// the view and cockpit are redrawn, with the effects ticking by the last frame_dt_fixed.
void frozen_frame()
{
    control_read();
    keypoll_dispatch();
    joystick_and_link_send();
    palette_update();
    world3d_tick_effects(frame_dt_fixed);
    view_update_camera();
    gfx_glide_mode = 0;
    bool locked = back_buffer_lock();
    view_mode_avionics();
    if (locked)
        back_buffer_unlock();
    gfx_glide_mode = 1;
    vcockpit_draw();
    view_run_pending_change();
}

void frame_time_step()
{
    // A scripted run gives each frame its time on the program's clock.
    ticks_step(ticks_script_frame());
    // The start frames run with zero time. After link_delay_frames + 3 of them the loop counts as
    // started, and a link game switches to the short timeout. For example, a modem link has 2 + 3
    // = 5 zero-time frames.
    if (loop.started) {
        frame_time_measure();
        return;
    }
    frame_time_zero();
    loop.start_frames++;
    if (loop.start_frames >= link_delay_frames + FRAME_START_FRAMES) {
        loop.started = 1;
        if (link_game)
            link_short_timeout();
    }
}

void fxgloop_frame_body()
{
    grBufferClear(0, 0, 0);
    key_shift_release_tick();
    // The frozen path skips the simulation, the take-off call, the countdown and the run hash.
    if (debug_freeze) {
        frozen_frame();
        frame_border_and_swap();
        return;
    }
    userdr_set(user_drone);
    frame_time_step();
    daytime_update();
    // palette_dirty is set every frame right after daytime_update, so this palette_update runs
    // with it set.
    palette_dirty = 1;
    palette_update();
    // While typing, keys go to the message line; after ejection no keys are dispatched at all.
    if (msgline_typing)
        msgline_input();
    else if ((cockpit_warnings & COCKPIT_LAMP_EJECTED) == 0)
        keypoll_dispatch();
    fire_latch_update();
    // The key-chosen acceleration is latched for the frame, so a key pressed during the frame
    // cannot change this frame's step count.
    time_accel_frame = time_accel;
    visual_range_adapt();
    // Only the flight model sees the split duration (simulation_step).
    double whole_dt = frame_dt;
    int32_t whole_fixed = frame_dt_fixed;
    // For example, a 120-tick frame (0.6 s) is halved once to 0.3 s. The whole values are then put
    // back, and simulation_step divides them by the returned count.
    flight_model_substeps = frame_split_long();
    frame_dt = whole_dt;
    frame_dt_fixed = whole_fixed;
    joystick_and_link_send();
    // Each acceleration step is a whole simulation step with the full frame time, so at 8
    // game_time advances by eight frames' ticks.
    for (int32_t step = 0; step < time_accel_frame; step++)
        simulation_step(flight_model_substeps);
    render_frame();
    takeoff_call();
    countdown_step();
    frame_border_and_swap();
    // The hash is taken after the swap, from the state this frame left.
    hash_frame_state();
}

void loop_start_body()
{
    palette_flight_flag = 1;
    // Restored by loop_end_body, so view changes made during the flight do not outlast it.
    loop.saved_view = game_view_settings;
    weather_flight_start();
    // The monitor keeps the addresses of these globals and shows them while the loop runs.
    monitor_watch("Global Time", WATCH_INTEGER, &game_time);
    monitor_watch("Acceleration", WATCH_INTEGER, &time_accel_frame);
    end_countdown = 0;
    end_countdown_running = 0;
    game_time = 0;
    frame_count = 0;
    exit_question = 0;
    debug_freeze = 0;
    visual_range_counter = 0;
    loop.started = 0;
    loop.start_frames = 0;
    loop.takeoff_called = 0;
    chatter_opening_done = 0;
    humans_picked_up = humans_dropped_off = 0;
    recon_sent_count = 0;
    vcockpit.tracking = 0;
    msgline_flight_start();
    time_accel = 1;
    autoland_active = 0;
    max_visual_range = game_view_settings.visual_range;
    // On a modem link, two sends prime the link here. loop_end_body makes the same number of
    // apser_receive calls.
    link_delay_frames = (link_game && connection_type == CONNECTION_MODEM) ? 2 : 0;
    if (link_game)
        for (int32_t i = 0; i < link_delay_frames; i++)
            apser_send();
    sound_loop_own_engine();
    sound_afterburner_start();
    sound_afterburner_volume(AFTERBURNER_START_VOLUME);
    speech_queue_clear();
    ils_select_airfield();
    // Clear, swap and clear again leave both buffers black before the board is activated.
    grBufferClear(0, 0, 0);
    grBufferSwap(1);
    grBufferClear(0, 0, 0);
    grSstControl(GR_CONTROL_ACTIVATE);
    gfx_glide_mode = 1;
}

// The board is deactivated first. The end message goes to the server or clients in client-server
// games, else the links end.
void loop_end_body()
{
    grSstControl(GR_CONTROL_DEACTIVATE);
    if (autoland_active)
        autoland_toggle(0);
    if (net_client_server) {
        if (net_is_server())
            server_send_host_end();
        else
            server_send_client_end();
    } else {
        links_flight_end();
    }
    net_spectator = 0;
    if (link_game) {
        for (int32_t i = 0; i < link_delay_frames; i++)
            apser_receive();
        if (game_mode == GAME_HEAD_TO_HEAD) {
            int32_t result = link_result_word();
            // A head-to-head result of 1 scores for side 0 and -1 for side 1; any other value
            // scores nothing.
            if (result == 1)
                link_scores[0]++;
            else if (result == -1)
                link_scores[1]++;
        }
        link_long_timeout();
        link_resync_start();
    }
    sound_engine_frequency(0);
    sound_stop_all();
    game_view_settings = loop.saved_view;
    weather_flight_end();
    gfx_glide_mode = 0;
    palette_flight_flag = 0;
}

} // namespace

void fxgloop_start() { loop_start_body(); }

void fxgloop_frame() { fxgloop_frame_body(); }

void fxgloop_end() { loop_end_body(); }

// flight_running is not set here: the frames run only if the caller left it non-zero. The loop
// stops when countdown_step or other code clears it.
void fxgloop_run()
{
    fxgloop_start();
    while (flight_running)
        fxgloop_frame();
    fxgloop_end();
}
