// The flight thread: it holds the processor for the whole flight, brings
// every simulation subsystem to its start state in a fixed order, runs the
// frame loop, shuts the flight down and hands over to the debriefing, the
// top-ten table or the network score screens.
#include "source/menus/takeoff.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/scene.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"
#include "library/system/key.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/repaint.h"
#include "library/ui/uscreen.h"
#include "platform/host/runhash.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/gforce.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/daytime.h"
#include "source/dispkeys.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/ship.h"
#include "source/drone/human.h"
#include "source/drone/manmanip.h"
#include "source/drone/movement.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/initgame.h"
#include "source/keypoll.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/objective.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/mload.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/menus.h"
#include "source/menus/topten.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/models/engine.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/sound/music.h"
#include "source/sound/sampblk.h"
#include "source/sound/soundev.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/battle.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/decoys.h"
#include "source/weapons/impacts.h"

int32_t flight_active;
screen_record *flight_screen;

namespace {

const char TAKEOFF_PATH[] = "\\source\\menus\\takeoff";

enum : int32_t { FLIGHT_SCREEN_WIDTH = 640, FLIGHT_SCREEN_HEIGHT = 480 };
// The front end's display: kind 0, mode 1.
enum : int32_t { FRONTEND_DISPLAY_KIND = 0, FRONTEND_DISPLAY_MODE = 1, TEXT_MODE_STUB = 3 };
// The map view's base colour on the front-end map.
enum : int32_t { FRONTEND_MAP_BASE_COLOUR = 99 };
// Target waypoints, and the runway surface of the map features.
enum : int32_t { WAYPOINT_KIND_TARGET = 4, FEATURE_RUNWAY = 6 };
// The failure flags' flight-start masks.
constexpr uint32_t FAILURE_WORD_KEEP = 0x100000;
constexpr uint8_t FAILURE_BYTE4_KEEP = 0xc0;
constexpr uint16_t COCKPIT_WARNINGS_KEEP = 0xf800;
constexpr uint32_t WARNING_FLAGS_KEEP = 0xff000000u;
// The skill table's rows.
enum : int32_t { FORCES_TYPE_LOWEST = -2, FORCES_TYPE_HIGHEST = 9 };

struct saved_flags {
    int32_t weapons_unlimited, player_invulnerable, infinite_fuel;
};

bool quick_flight(int32_t flow)
{
    return flow == GAMEFLOW_QUICK_START || flow == GAMEFLOW_MULTIPLAYER || flow == GAMEFLOW_CAPTURE_FLAG;
}

void pilot_log_flight(int32_t flow)
{
    if (quick_flight(flow))
        return;
    int32_t campaign = flow == GAMEFLOW_CAMPAIGN ? 1 : 0;
    log_add_mission(current_pilot, current_war_zone, campaign, mission_number);
    if (campaign)
        log_add_campaign_mission(current_pilot, mission_number);
}

void links_start_if_linked()
{
    if (connection_type == CONNECTION_SERIAL || connection_type == CONNECTION_MODEM ||
        (connection_type == CONNECTION_NETWORK && game_mode >= 1 && game_mode <= 6))
        links_start();
}

// The flight's world load, which draws the cloud layer's height. In a link
// or network game that draw comes from the seed every machine of the game
// sets in every frame, so that the layer stands at one height on all of
// them whatever their front ends drew before (a player in the cloud on his
// own screen is in it on the other's, whose infra-red rounds read the
// layer). The machine's own sequence still moves on by the one draw the
// load takes, so that every later draw (the respawn's waypoint among them)
// is the one it was. A flight alone draws its layer from its own sequence.
void flight_world_load()
{
    if (connection_type == CONNECTION_NONE) {
        world3d_load(&game_world_setup);
        return;
    }
    const uint32_t own_seed = random_seed;
    random_srand(LINKS_SHARED_SEED);
    world3d_load(&game_world_setup);
    random_srand(own_seed);
    random_rand();
}

void handover_single(int32_t flow)
{
    // A hashed run reports how the flight ended (the program's tests read it).
    run_hash_say("single-player flight ended: reason %d", static_cast<int>(flight_end_reason));
    if (quick_flight(flow)) {
        music_resume();
        debrief_restore_objects();
        if (quickstart_mode == QUICKSTART_SCORED) {
            topten_insert_score(quickstart_score);
            topten_draw();
        }
        return;
    }
    debrief_evaluate();
}

void handover_multiplayer()
{
    // A hashed run reports how the game ended (two machines' runs compare it).
    run_hash_say("multiplayer flight ended: reason %d, game mode %d", static_cast<int>(flight_end_reason),
                 static_cast<int>(game_mode));
    netgame_store_scores();
    bool network_lobby = game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG;
    if (connection_type == CONNECTION_NETWORK && !network_lobby) {
        modem_messages_clear();
        twoplayer_network_connect();
    }
    server_reset();
    net_set_compaction(1);
    music_resume();
    netgame_after_flight();
    net_reset_players();
    if (game_mode == GAME_CAPTURE_FLAG) {
        netlobby_state_after_flight();
        net_frontend_state_sync();
        netlobby_options_show();
    }
    if (game_mode == GAME_HEAD_TO_HEAD)
        link_lost_reset();
    if (flight_end_reason == FLIGHT_END_LINK_FAILED || flight_end_reason == FLIGHT_END_PEER_LINK_FAILED ||
        flight_end_reason == FLIGHT_END_LINK_RECEIVE)
        twoplayer_connection_screen_show();
    twoplayer_connection_screen_ready();
}

void handover(int32_t flow)
{
    switch (game_mode) {
    case GAME_SINGLE:
        handover_single(flow);
        break;
    case 1:
    case 2:
    case 3:
        handover_multiplayer();
        break;
    case 4:
    case 5:
    case 7:
        netlobby_options_enable(1);
        handover_multiplayer();
        break;
    default:
        fatal_error("Can't debrief an unknown game mode", TAKEOFF_PATH, __LINE__);
    }
}

void frontend_display_back()
{
    if (!gfx_init(FRONTEND_DISPLAY_KIND, FRONTEND_DISPLAY_MODE)) {
        vmode_text_stub(TEXT_MODE_STUB);
        fatal_error("Graphics mode not available\n", TAKEOFF_PATH, __LINE__);
    }
    pointer_unconfine();
    repaint_add_area(0, 0, display_size.width - 1, display_size.height - 1, 0);
}

int32_t forces_type_preference()
{
    int32_t value = forces_type;
    prefs_get_int("Forces Type", &value);
    if (value < FORCES_TYPE_LOWEST)
        return FORCES_TYPE_LOWEST;
    if (value > FORCES_TYPE_HIGHEST)
        return FORCES_TYPE_HIGHEST;
    return value;
}

} // namespace

namespace {
// A flight thread has been created and has not ended: a second start (a
// peer's start repeated) must not create another.
int32_t flight_thread_started;
} // namespace

int32_t flight_thread_pending() { return flight_thread_started; }

void flight_thread_start()
{
    if (flight_thread_started)
        return;
    flight_thread_started = 1;
    thread_create("Game Thread", flight_thread, FLIGHT_THREAD_STACK, 0);
}

void flight_thread()
{
    thread_forbid();
    saved_flags saved{weapons_unlimited, player_invulnerable, infinite_fuel};
    flight_active = 1;
    step_events_init();
    apweapon_recount();
    thread_set_period(1);
    music_pause();
    int32_t effects_level = 0;
    if (prefs_get_int("Sound effects level", &effects_level) && effects_level != 0)
        sound_load_minimal();
    int32_t flow = gameflow_get();
    pilot_log_flight(flow);
    pointer_hide();
    key_handlers_push_level();
    debrief_free_records();

    flight_init();
    runway_damage = 0;
    runway_destroyed = user_drone != nullptr && route_has_runway_target(user_drone->first_waypoint) ? 0 : 1;
    player_route_start();
    pal3d_build();
    topten_clear_entry();
    links_start_if_linked();

    fxgloop_run();

    flight_shutdown();
    key_handlers_pop_level();
    frontend_display_back();
    // The keys of the flight's last moments, and those still held, type
    // nothing into the screen that comes back (the top ten's name).
    key_ignore_held();
    input_discard_pending();
    handover(flow);
    map_redraw();
    pal3d_build();
    pointer_show();
    flight_active = 0;
    flight_thread_started = 0;
    thread_permit();
    screen_fade_reset();
    weapons_unlimited = saved.weapons_unlimited;
    player_invulnerable = saved.player_invulnerable;
    infinite_fuel = saved.infinite_fuel;
    forces_type = forces_type_preference();
    pointer_set_shape(pointer_default_shape);
}

void flight_init()
{
    flight_screen = screen_create(FLIGHT_SCREEN_WIDTH, FLIGHT_SCREEN_HEIGHT);
    screen_select(flight_screen);
    flight_running = 1;
    net_apply_game_mode();
    // A mission whose "INFINITE WEAPONS" is non-zero uses nothing up: the
    // option for this flight, which the flight thread puts back at its end.
    if (mission_infinite_weapons != 0)
        weapons_unlimited = 1;
    gameplay_apply_sides();
    destroy_list_apply();
    warning_flags_clear();
    failure_flags_clear();
    radar_initialise();
    message_panel_init();
    avionics_reset();
    target_lock_reset();
    control_init();
    view_init();
    flight_world_load();
    war_initialise();
    // The decks of an earlier flight of the mission empty before movement
    // parks the aircraft again.
    ship_decks_empty();
    movement_start();
    drones_link_cargo();
    debug_watch_register();
    flight_end_reset();
    link_lost_rearm();
    if (link_game)
        apser_setup();
    view_reset_watched();
    userdr_init();
    drones_load_weapons();
    models_initialise();
    view_set_mode(start_view_mode);
    hotkeys_register_all();
    if (!gfx_init(graphics_device, graphics_mode))
        fatal_error("Graphics mode not available.", TAKEOFF_PATH, __LINE__);
    screen_select(flight_screen);
    screen_clear(0);
    screen_flip();
    daytime_init();
    hud_init();
    night_vision_palettes();
    gforce_init();
    lltv_init();
    pal3d_build();
    cockpit_load();
    vcockpit_init();
    world3d_set_frame_hook(links_receive);
    world3d_set_object_hook(human_draw_hook);
    objective_init();
    human_reset();
    mines_reset();
    recon_reset();
    dweapons_reset();
    atarget_reset();
    threat_emitters_collect();
    sound_loop_sample_set(-1);
}

void flight_shutdown()
{
    mapview_relief_base = FRONTEND_MAP_BASE_COLOUR;
    screen_clear(0);
    screen_flip();
    screen_select(nullptr);
    screen_free(flight_screen);
    flight_screen = nullptr;
    world3d_free();
    vcockpit_shutdown();
    night_vision_off();
    gforce_clear();
    lltv_end();
    view_shutdown();
    war_release_all();
    frontend_restore_objects();
}

int32_t route_has_runway_target(waypoint *list)
{
    for (waypoint *wp = list; wp != nullptr; wp = waypoint_next(wp))
        if (waypoint_type(wp) == WAYPOINT_KIND_TARGET &&
            feature_type_at(waypoint_x(wp), waypoint_y(wp)) == FEATURE_RUNWAY)
            return 1;
    return 0;
}

void player_route_start()
{
    battle_cells_init();
    gameplay_mark_ground_objects();
    // Without a task or a route the navigation has nothing to steer to (a
    // pointer into the last mission's route would be stale).
    selected_waypoint = nullptr;
    task *t = task_user();
    if (t == nullptr)
        return;
    drone *d = task_first_drone(t);
    if (d == nullptr)
        return;
    waypoint_select(d->first_waypoint);
    drone_select(d);
    waypoint *first = d->first_waypoint;
    selected_waypoint = first;
    if (first != nullptr && waypoint_next(first) != nullptr)
        selected_waypoint = waypoint_next(first);
}

void failure_flags_clear()
{
    uint32_t word = (uint32_t)failure_flags[0] | (uint32_t)failure_flags[1] << 8 | (uint32_t)failure_flags[2] << 16 |
                    (uint32_t)failure_flags[3] << 24;
    word &= FAILURE_WORD_KEEP;
    for (int32_t i = 0; i < 4; i++)
        failure_flags[i] = (uint8_t)(word >> (8 * i));
    failure_flags[4] &= FAILURE_BYTE4_KEEP;
    failure_word = 0;
    cockpit_warnings &= COCKPIT_WARNINGS_KEEP;
}

void warning_flags_clear() { warning_flags &= WARNING_FLAGS_KEEP; }
