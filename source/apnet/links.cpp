// The links between machines at the flight's fixed points: the start of the
// link, one send and one receive a frame, the end of the flight, the
// player's respawn, the capture-the-flag win and the front-end presses the
// other machine repeats. Each dispatches on the connection and game mode.
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "library/network/netnode.h"
#include "library/system/input.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "source/apnet/apser.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/apnet/modem.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/server.h"
#include "source/avionics/msgpanel.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/drone/multidr.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/dynamic.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/notify.h"
#include "source/menus/takeoff.h"
#include "source/menus/twoplayer.h"
#include "source/models/models.h"
#include "source/models/touchdown.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/targets.h"

int32_t game_mode;
int32_t connection_type;
int32_t control_mode;
int32_t link_player_number;
// No carrier check has failed.
int32_t link_frontend_carrier = 1;
int32_t net_spectator;
int32_t respawn_last_waypoint;

namespace {

// Passed to fatal_error as the place of the stop.
const char *const LINKS_PATH = "\\source\\apnet\\links";

enum : int32_t {
    RESPAWN_POINTS = 7,             // the player's own drone
    RESPAWN_FLAG_POINTS = 16,       // capture the flag: the third task's first drone
    RESPAWN_FLAG_TASK = 2,          // the third task of the list
    RESPAWN_ALTITUDE = 2560000,     // 10,000 ft
    FLAGS_TO_WIN = 16,
    FLAG_SLOTS = 4,
    SECTOR_SIDE_BITS = 7,
    // Sub-codes 1 to 11 belong to the two-player screen and are never sent on a link game; 13 to
    // 19 are the modem's carrier-checked range.
    LINK_SUB_CODE_LINK_LAST = 11,   // 1-11: the two-player screen's own choices
    LINK_SUB_CODE_GAME_MODE = 1,
    LINK_SUB_CODE_MAP = 12,
    LINK_SUB_CODE_ZONE_FIRST = 13,
    LINK_SUB_CODE_MISSION_CLICK = 16,
    LINK_SUB_CODE_MISSION_LINE = 17,
    LINK_SUB_CODE_TAKEOFF = 18,
    LINK_SUB_CODE_CARRIER_LAST = 19,
    LINK_MISSION_BYTE_BASE = 50,    // a mission line travels as line + 50
    LINK_SCREENS_OVER = 3,          // the war-zone screen and two mission screens
    EVENT_FROM_PEER = -1
};

// The front-end event memory: the last sub-code sent, the last mission line
// sent.
int32_t frontend_last_sub_code;
// Lets a second press on the same mission line be skipped.
int32_t frontend_last_x;

void links_check_connection()
{
    // Any value outside none to network stops the program here, before it is dispatched.
    if (connection_type < CONNECTION_NONE || connection_type > CONNECTION_NETWORK)
        fatal_error("connection mode unknown", LINKS_PATH, __LINE__);
}

// The remote players' drones, except in pilot and gunner (one aircraft).
void links_allocate_drones()
{
    if (game_mode != GAME_PILOT_GUNNER)
        multidr_allocate();
}

void links_start_network()
{
    // The score report and the list of leaves are reset for every network flight. In client-server
    // play the server is reset and given a fresh silence deadline, then the host and the clients
    // each wait for the other side; a peer-to-peer game meets at a barrier instead. The drones are
    // allocated last in both cases.
    server_scores_report_register();
    net_leaves_clear();
    if (net_client_server) {
        server_reset();
        server_deadline = ticks_now() + SERVER_SILENT_TICKS;
        // Without the network the flight goes on alone.
        if (net_active) {
            if (net_self_index == net_server_index)
                server_host_wait();
            else
                server_client_wait();
        }
    } else {
        net_start_barrier();
    }
    links_allocate_drones();
}

void links_send_client_server()
{
    // Capture the flag passes its ground hits even in client-server play.
    if (game_mode == GAME_CAPTURE_FLAG)
        net_send_hits();
    if (net_is_server()) {
        net_poll();
        net_deliver();
    } else if (server_ready_seen && server_states_seen) {
        client_send_state();
        server_states_seen = 0;
    }
}

void links_send_network()
{
    // Leader and wingman send kills, hits and state. Pilot and gunner send the pilot packet in
    // place of a state, then the lists. Every other mode sends only its state.
    switch (game_mode) {
    case GAME_LEADER_WINGMAN:
    case GAME_LINK_LEADER_WINGMAN:
        net_send_kills();
        net_send_hits();
        net_send_state();
        break;
    case GAME_PILOT_GUNNER: {
        uint8_t packet[NETMSG_PILOT_SIZE] = {};
        apser_build_pilot_packet(packet);
        net_send_pilot_packet(packet);
        net_send_kills();
        net_send_hits();
        break;
    }
    default:
        net_send_state();
        break;
    }
}

// A client waits for the server's states; a server silent for 2000 ticks is
// passed over for the next player.
void links_receive_client()
{
    // Before the server is ready a client does not wait at all.
    if (!server_ready_seen)
        return;
    int32_t started = ticks_now();
    while (!server_states_seen) {
        // When the deadline passes, the next player becomes the server with a new deadline, and
        // the frame goes on without states; server_wait_ticks keeps its old value.
        if (ticks_now() - server_deadline > 0) {
            server_deadline = ticks_now() + SERVER_SILENT_TICKS;
            net_server_index = server_next_index(net_server_index);
            return;
        }
        net_poll_and_deliver();
    }
    // The time this frame spent waiting for the server's states.
    server_wait_ticks = ticks_now() - started;
}

void links_receive_client_server()
{
    if (!net_active)
        return;
    // The server gathers the clients' states and then sends the states to everyone.
    if (net_is_server()) {
        net_poll();
        net_deliver();
        server_send_states_all();
    } else {
        links_receive_client();
    }
}

// The drone the player collided with: the collided object's owner when it
// is one of the drones.
const drone *links_collision_drone()
{
    // Compares the collided object's address with each pool drone; a collision with anything else
    // gives nullptr.
    const void *owner = flight_model.collision_object;
    for (const drone &d : drone_pool)
        if (owner == &d)
            return &d;
    return nullptr;
}

void links_cannot_restart()
{
    fatal_error("Sorry, can't restart the user.", LINKS_PATH, __LINE__);
}

// The drone whose waypoints the respawn draws from, and how many it draws
// among.
drone *links_respawn_drone(int32_t *points)
{
    // Outside capture the flag the respawn draws among 7 waypoints of the player's own drone.
    if (gameflow_get() != GAMEFLOW_CAPTURE_FLAG) {
        *points = RESPAWN_POINTS;
        return user_drone;
    }
    *points = RESPAWN_FLAG_POINTS;
    task *t = task_list;
    // Steps two links to the third task; a shorter list gives nullptr, and the caller then stops
    // the program.
    for (int32_t i = 0; i < RESPAWN_FLAG_TASK && t != nullptr; i++)
        t = t->next;
    return t != nullptr ? t->first_drone : nullptr;
}

void links_reset_user()
{
    message_panel_init();
    apweapon_recount();
    control_init();
    flight_end_reset();
    // The flight models are reset only when there is a player position to reset.
    if (player_position != nullptr)
        models_reset();
    failure_flags_clear();
    if (user_drone != nullptr) {
        // Clearing the damage lets a respawned drone start whole.
        user_drone->damage = 0;
        user_drone->damage_judged = 0;
    }
}

// A front-end press other than those the rules keep at home.
bool links_frontend_passes(int32_t sub_code, const input_event *event)
{
    // A single-player game or no connection passes nothing.
    if (connection_type == CONNECTION_NONE || game_mode == GAME_SINGLE)
        return false;
    // On a link game the two-player screen's own choices 1 to 11 stay on this machine.
    if (link_game && sub_code >= LINK_SUB_CODE_GAME_MODE && sub_code <= LINK_SUB_CODE_LINK_LAST)
        return false;
    bool repeatable = sub_code == LINK_SUB_CODE_GAME_MODE || sub_code == LINK_SUB_CODE_MAP ||
                      sub_code == LINK_SUB_CODE_MISSION_LINE;
    // The same sub-code twice in a row is dropped unless it is the game mode, the map or a mission
    // line.
    if (sub_code == frontend_last_sub_code && !repeatable)
        return false;
    // A mission line is dropped when it is the same line as the last one sent.
    if (sub_code == LINK_SUB_CODE_MISSION_LINE && event->x == frontend_last_x)
        return false;
    // An event already marked as coming from the peer is not sent back.
    return event->y != EVENT_FROM_PEER;
}

} // namespace

void links_start()
{
    // On a serial or modem link the drones are allocated at once, and head-to-head places the
    // player at a random waypoint from the start.
    links_check_connection();
    switch (connection_type) {
    case CONNECTION_SERIAL:
    case CONNECTION_MODEM:
        links_allocate_drones();
        if (game_mode == GAME_HEAD_TO_HEAD)
            links_respawn_user();
        break;
    case CONNECTION_NETWORK:
        links_start_network();
        break;
    default:
        break;
    }
}

void links_send()
{
    // A running client-server game neither checks the connection nor reseeds the random numbers
    // here.
    if (net_client_server && net_active) {
        links_send_client_server();
        return;
    }
    links_check_connection();
    if (connection_type == CONNECTION_SERIAL || connection_type == CONNECTION_MODEM)
        apser_send();
    else if (connection_type == CONNECTION_NETWORK)
        links_send_network();
    // Every machine of a link or network game draws the same random numbers
    // in every frame. A flight alone keeps its sequence running.
    if (connection_type != CONNECTION_NONE)
        random_srand(LINKS_SHARED_SEED);
}

void links_receive()
{
    // This tests net_client_server alone; the client-server receive then returns itself when the
    // network is not active.
    if (net_client_server) {
        links_receive_client_server();
        return;
    }
    links_check_connection();
    if (connection_type == CONNECTION_SERIAL || connection_type == CONNECTION_MODEM)
        apser_receive();
    else if (connection_type == CONNECTION_NETWORK)
        net_wait_all();
}

void links_flight_end()
{
    links_check_connection();
    if (connection_type == CONNECTION_NETWORK)
        net_send_leave();
}

void links_send_mission_end()
{
    links_check_connection();
    if (connection_type != CONNECTION_NETWORK)
        return;
    // A collision with a drone reports its number and its task's number (0 without a task). A
    // crash, overspeed or ditching reports a crash, and every other reason sends nothing.
    switch (flight_end_reason) {
    case FLIGHT_END_COLLISION:
        if (const drone *d = links_collision_drone())
            net_send_collision(d->number, d->task_of != nullptr ? d->task_of->number : 0);
        break;
    case FLIGHT_END_CRASH:
    case FLIGHT_END_OVERSPEED:
    case FLIGHT_END_DITCHED:
        net_send_crash();
        break;
    default:
        break;
    }
}

void links_player_destroyed()
{
    // Nothing happens without a user drone or when it is already destroyed.
    if (user_drone == nullptr || user_drone->destroyed)
        return;
    flight_end_request(FLIGHT_END_SHOT_DOWN);
    // Head-to-head, death match and capture the flag leave the drone alive so that it can respawn;
    // the other modes mark it destroyed.
    if (game_mode != GAME_HEAD_TO_HEAD && game_mode != GAME_DEATH_MATCH && game_mode != GAME_CAPTURE_FLAG)
        user_drone->destroyed = 1;
}

void links_respawn_clear() { respawn_last_waypoint = 0; }

void links_respawn_user()
{
    // A flight alone never respawns.
    if (connection_type == CONNECTION_NONE)
        return;
    int32_t points = 0;
    drone *from = links_respawn_drone(&points);
    if (from == nullptr || user_drone == nullptr) {
        links_cannot_restart();
        return;
    }
    int32_t index;
    // The pick is redrawn until it differs from the last one, so with 7 points and the last at 3
    // it lands on 0-2 or 4-6. After a clear, waypoint 0 is the one excluded.
    do
        index = random_rand() % points;
    while (index == respawn_last_waypoint);
    respawn_last_waypoint = index;
    waypoint *w = from->first_waypoint;
    for (int32_t i = 0; i < index && w != nullptr; i++)
        w = w->next;
    // A drone with fewer waypoints than the pick stops the program.
    if (w == nullptr) {
        links_cannot_restart();
        return;
    }
    // The player is moved to the chosen waypoint at the fixed respawn altitude, the respawn is
    // announced, and then the controls, weapons and damage are reset.
    userdr_set(user_drone);
    models_reposition(w->x, w->z, RESPAWN_ALTITUDE);
    net_send_respawn();
    links_reset_user();
}

void links_count_flags()
{
    int32_t taken = 0;
    // Counts the keep slots of enemy sectors whose nearest ground object is destroyed.
    for (int32_t sx = 0; sx < GAMEPLAY_SECTORS; sx++)
        for (int32_t sz = 0; sz < GAMEPLAY_SECTORS; sz++) {
            if ((gameplay_sector_at(sx, sz)->side_word & SECTOR_SIDE_BITS) != GAMEPLAY_SIDE_ENEMY)
                continue;
            for (int32_t k = 0; k < FLAG_SLOTS; k++) {
                const gameplay_object *o = gameplay_slot_object(sx, sz, GAMEPLAY_KEEP, k);
                if (o == nullptr)
                    continue;
                const gndobj_entry *g = ground_object_nearest(o->x, o->z);
                if (g != nullptr && (g->flags & TARGET_BIT_DESTROYED) != 0)
                    taken++;
            }
        }
    // Only exactly 16 taken wins; 15 or 17 do nothing this time.
    if (taken != FLAGS_TO_WIN)
        return;
    // The side is this player's side bit from the table, or 0 when its index is negative.
    int32_t own_side = net_self_index >= 0 ? (net_player_table[net_self_index].flags & NET_FLAG_SIDE) != 0 : 0;
    net_send_flag_state(own_side);
    // Clearing flight_running ends the flight after the win is sent.
    flight_running = 0;
}

void links_weapon_hook(weapon_round *) {}

void links_send_byte(int32_t sub_code, const input_event *event)
{
    // A mission line sends its line plus 50; every other sub-code sends itself.
    int32_t byte = sub_code == LINK_SUB_CODE_MISSION_LINE ? event->x + LINK_MISSION_BYTE_BASE : sub_code;
    link_button_set(byte);
    // Waits until the link has taken the byte (the pending byte changes), or until the link game
    // ends.
    while (link_game && link_button_pending == byte)
        thread_yield();
    // Takeoff also waits for the exchange to go idle before the flight starts.
    if (sub_code == LINK_SUB_CODE_TAKEOFF)
        while (link_game && !link_exchange_idle())
            thread_yield();
}

void links_frontend_event(int32_t sub_code, input_event *event)
{
    if (event == nullptr)
        return;
    // A mission click without an active pilot log shows the logs notice and sends nothing.
    if (sub_code == LINK_SUB_CODE_MISSION_CLICK && log_get_status(current_pilot) != LOG_STATUS_ACTIVE) {
        notify_show_logs(nullptr, event);
        return;
    }
    if (!links_frontend_passes(sub_code, event))
        return;
    if (sub_code == LINK_SUB_CODE_MISSION_LINE)
        frontend_last_x = event->x;
    // The passed-on event carries the peer mark, so if it comes back through links_frontend_passes
    // it is refused.
    event->y = EVENT_FROM_PEER;
    frontend_last_sub_code = sub_code;
    switch (connection_type) {
    case CONNECTION_SERIAL:
        // On a serial link only player 1 sends presses; player 2's presses stay at home.
        if (link_player_number == 1)
            links_send_byte(sub_code, event);
        break;
    case CONNECTION_MODEM:
        if (link_player_number == 1)
            links_send_byte(sub_code, event);
        // Modem presses from the zone screen to the carrier choice check the carrier first; a lost
        // carrier closes the three screens.
        if (sub_code >= LINK_SUB_CODE_ZONE_FIRST && sub_code <= LINK_SUB_CODE_CARRIER_LAST) {
            link_frontend_carrier = link_carrier_check();
            if (link_frontend_carrier == 0)
                twoplayer_screens_close(LINK_SCREENS_OVER);
        }
        break;
    case CONNECTION_NETWORK:
        net_send_menu_event(sub_code, event);
        break;
    default:
        break;
    }
}
