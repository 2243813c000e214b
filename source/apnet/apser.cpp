// The two-player link games over the serial link: the flight's set-up, one
// packet a frame each way, the lists and chat line after it, and the end of
// the flight agreed between the two machines.
#include "source/apnet/apser.h"

#include <cmath>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/system/key.h"
#include "library/system/secure.h"
#include "source/apnet/apnet.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/multidr.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/fire.h"
#include "source/weapons/rounds.h"
#include "source/weapons/targets.h"

uint8_t link_game;
// 0 while undecided, 1 when this machine outlasted the other, -1 when it lost; it is only changed
// while 0, so the first outcome of a head-to-head flight stands until link_players_setup clears
// it.
int32_t link_die_flag;
// Keeps the "PLAYER n - DEAD" text to one showing per flight in the linked modes other than
// head-to-head.
int32_t link_dead_shown;
// The pending launch, chaff and flare flags are set by the link_queue functions and cleared once
// apser_build_packet has put them into a packet.
int32_t link_launch_pending;
int32_t link_chaff_pending;
int32_t link_flare_pending;
weapon_round link_launch_round;
// A landing rating for the next pilot packet, which sends it once and clears it.
int32_t link_landing_value;
int32_t link_scores[2];

namespace {

const char *const APSER_PATH = "\\source\\apnet\\apser";

enum : int32_t {
    APSER_PANEL_ALERT = 4,
    APSER_DEAD_TICKS = 6000,
    // The gunner's speed value from the pilot's airspeed byte.
    APSER_SPEED_SCALE = 432,
    LANDING_RATING_FIRST = 1,
    LANDING_RATING_LAST = 6
};
// With APSER_SPEED_SCALE this turns the pilot's one-byte airspeed into the gunner's flight-model
// speed.
constexpr double APSER_KPH_PER_KNOT_SCALE = 3.6 / 840.0;

// The other player's entry and drone.
net_player &apser_other() { return net_player_table[1 - (net_self_index == 1 ? 1 : 0)]; }

drone *apser_other_drone()
{
    // The other player is slot 1 when this machine is slot 0, and slot 0 otherwise. A missing
    // drone is reported through fatal_error; the packet code uses the result without a check of
    // its own.
    drone *d = apser_other().flown;
    if (d == nullptr)
        fatal_error("NULL drone", APSER_PATH, __LINE__);
    return d;
}

bool apser_head_to_head() { return game_mode == GAME_HEAD_TO_HEAD; }

// Reached for any mode that is neither a linked mode nor pilot-gunner; single play and the network
// modes get their own text, and any other value is reported by number.
void apser_game_mode_fatal()
{
    if (game_mode == GAME_SINGLE)
        fatal_error("GAME_SINGLE is not a two player mode.", APSER_PATH, __LINE__);
    if (game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)
        fatal_error("GAME_MULTI_PLAYER is not a two player mode.", APSER_PATH, __LINE__);
    fatal_error("Unknown game mode (%d).", APSER_PATH, __LINE__, game_mode);
}

// The modes that exchange the full packet; pilot-gunner has its own packet, and every other mode
// is fatal here.
bool apser_linked_mode() { return game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_LINK_LEADER_WINGMAN; }

// A failed receive ends the flight at once: 257 the link timed out, 258
// the carrier is gone.
void apser_link_failed(int32_t result)
{
    if (result == SECURE_NONE)
        flight_end_request(FLIGHT_END_LINK_FAILED);
    else if (result == SECURE_CARRIER_LOST)
        flight_end_request(FLIGHT_END_LINK_RECEIVE);
    else
        fatal_error("FREAKY, MAN", APSER_PATH, __LINE__);
    // Unlike the countdown endings, a failed link clears flight_running in the same frame.
    flight_running = 0;
}

// The layout is 48 bytes: x, z and altitude, then the nine matrix words row by row from offset+12,
// so m[1][2] lands at offset+32; apser_get_position reads the same layout.
void apser_put_position(uint8_t *bytes, int32_t offset, const obj_position &p)
{
    netwire_put(bytes, offset, p.x);
    netwire_put(bytes, offset + 4, p.z);
    netwire_put(bytes, offset + 8, p.altitude);
    for (int32_t r = 0; r < 3; r++)
        for (int32_t c = 0; c < 3; c++)
            netwire_put(bytes, offset + 12 + 4 * (3 * r + c), p.matrix.m[r][c]);
}

// A received position over the last: x, z and altitude only when x and z lie
// in the world, the orientation only when its rows are near unit length.
void apser_get_position(const uint8_t *bytes, int32_t offset, obj_position *p)
{
    int32_t x = netwire_get(bytes, offset), z = netwire_get(bytes, offset + 4);
    if (netwire_world_xz(x, z)) {
        p->x = x;
        p->z = z;
        p->altitude = netwire_get(bytes, offset + 8);
    }
    netwire_rows(bytes, offset, p->matrix.m);
}

// The drone a target names, or null.
drone *apser_drone_of(const target_record &t)
{
    // Only a mobile target with an object can name a drone, and then only when the instance's
    // owner is a drone.
    if (t.kind != TARGET_MOBILE || t.object == nullptr)
        return nullptr;
    obj_instance *o = static_cast<obj_instance *>(t.object);
    return o->owner_kind == OWNER_DRONE ? static_cast<drone *>(o->owner) : nullptr;
}

// Launches of these weapon types carry three viewpoint words instead of a target point.
bool apser_viewpoint_weapon(int32_t type) { return type == 1 || type == 19 || type == 21 || type == 22; }

// The packet's kind word: a ground point, a drone, or none (a designated
// object that is no drone travels as none).
int32_t apser_target_kind(drone **d)
{
    *d = nullptr;
    // A ground point takes precedence; a drone is sent by task and drone number, the pair the
    // receiver looks it up by.
    if (designated_target.kind == TARGET_GROUND)
        return NET_TARGET_GROUND;
    if ((*d = apser_drone_of(designated_target)) != nullptr)
        return NET_TARGET_DRONE;
    return NET_TARGET_NONE;
}

// A drone with no task goes as task 0.
int32_t apser_task_of(const drone *d) { return d->task_of != nullptr ? d->task_of->number : 0; }

// The own die flag from the own end reason (head-to-head).
void apser_settle_die_flag()
{
    // A flag already set is kept, so an outcome taken from the other machine's report is not
    // overwritten.
    if (link_die_flag != 0)
        return;
    // The other player gone means this machine won (1); its own collision, crash, shot-down,
    // shared loss, overspeed or ditching means it lost (-1); other reasons decide nothing.
    switch (flight_end_reason) {
    case FLIGHT_END_OPPONENT_GONE:
        link_die_flag = 1;
        break;
    case FLIGHT_END_COLLISION:
    case FLIGHT_END_CRASH:
    case FLIGHT_END_SHOT_DOWN:
    case FLIGHT_END_SHARED_DESTROYED:
    case FLIGHT_END_OVERSPEED:
    case FLIGHT_END_DITCHED:
        link_die_flag = -1;
        break;
    default:
        break;
    }
}

// Taking clears the number, so each radio message rides in one packet only.
int32_t apser_radio_take()
{
    int32_t n = radio_pending;
    radio_pending = 0;
    return n;
}

// The order is packet, then the kill and ground-hit lists whose counts the packet carries, then
// the chat line only when the packet flags it; apser_receive_packet reads in the same order, so
// both must change together.
void apser_send_packet()
{
    uint8_t packet[APSER_PACKET_SIZE];
    apser_build_packet(packet);
    packet[APSER_KILLS] = static_cast<uint8_t>(killpass_serial_kills());
    packet[APSER_HITS] = static_cast<uint8_t>(killpass_serial_gobs());
    secure_send(packet, APSER_PACKET_SIZE);
    apser_send_lists();
    if (packet[APSER_CHAT] == APSER_CHAT_FLAG) {
        // The zero-filled buffer takes at most APSER_CHAT_SIZE less one bytes, so the line always
        // goes with a closing zero.
        char line[APSER_CHAT_SIZE] = {};
        std::memcpy(line, msgline_previous, APSER_CHAT_SIZE - 1);
        secure_send(line, APSER_CHAT_SIZE);
        msgline_link_chat = 0;
    }
}

// One packet of the frame, or the flight ends on the link's failure.
bool apser_take(void *buffer, int32_t length)
{
    // Anything but SECURE_PACKET ends the flight through apser_link_failed, and the caller is told
    // to stop reading this frame.
    int32_t result = rx_secure(buffer, length, 0);
    if (result != SECURE_PACKET)
        apser_link_failed(result);
    return result == SECURE_PACKET;
}

bool apser_take_lists(int32_t kills, int32_t gobs)
{
    int32_t result = apser_receive_lists(kills, gobs);
    if (result != SECURE_PACKET)
        apser_link_failed(result);
    return result == SECURE_PACKET;
}

void apser_receive_packet()
{
    uint8_t packet[APSER_PACKET_SIZE];
    if (!apser_take(packet, APSER_PACKET_SIZE))
        return;
    apser_apply_packet(packet);
    // The chat line is read only when the lists came through and the chat byte is non-zero.
    if (!apser_take_lists(packet[APSER_KILLS], packet[APSER_HITS]) || packet[APSER_CHAT] == 0)
        return;
    // One byte longer than the read, so msgline_add gets a terminated string even when the other
    // side filled all APSER_CHAT_SIZE bytes.
    char line[APSER_CHAT_SIZE + 1] = {};
    if (apser_take(line, APSER_CHAT_SIZE))
        msgline_add(line);
}

// The pilot-gunner packet has no chat line; kills and ground hits follow it as in the linked
// modes.
void apser_send_pilot_packet()
{
    uint8_t packet[APSER_PILOT_SIZE];
    apser_build_pilot_packet(packet);
    packet[PILOT_KILLS] = static_cast<uint8_t>(killpass_serial_kills());
    packet[PILOT_HITS] = static_cast<uint8_t>(killpass_serial_gobs());
    secure_send(packet, APSER_PILOT_SIZE);
    apser_send_lists();
}

void apser_receive_pilot_packet()
{
    uint8_t packet[APSER_PILOT_SIZE];
    if (!apser_take(packet, APSER_PILOT_SIZE))
        return;
    apser_apply_pilot_packet(packet);
    // A failed list read has already ended the flight inside apser_take_lists.
    apser_take_lists(packet[PILOT_KILLS], packet[PILOT_HITS]);
}

// The other player's drone takes the target the packet names.
void apser_apply_target(drone *d, const uint8_t *packet, int32_t kind)
{
    // The old target is released first; the drone is left with none when the point lies outside
    // the world or names no ground object, or when no drone matches.
    if (d->target != nullptr)
        target_release(d->target);
    d->target = nullptr;
    if (kind == NET_TARGET_GROUND) {
        int32_t at[3] = {netwire_get(packet, APSER_TARGET), netwire_get(packet, APSER_TARGET + 4),
                         netwire_get(packet, APSER_TARGET + 8)};
        if (netwire_world_xz(at[0], at[1]))
            if (gndobj_entry *g = gndobj_find_at(at))
                d->target = target_new_ground_object(g, at[0], at[1], at[2]);
    } else if (kind == NET_TARGET_DRONE) {
        // Task number, then drone number, as apser_build_packet writes them.
        if (drone *t = drone_find(netwire_get(packet, APSER_TARGET), netwire_get(packet, APSER_TARGET + 4)))
            d->target = drone_target_record(t);
    }
}

void apser_apply_launch(net_player &p, const uint8_t *packet)
{
    int32_t kind = netwire_get(packet, APSER_TARGET_KIND);
    // An unknown kind word counts as none, so it picks no target branch.
    if (kind < NET_TARGET_NONE || kind > NET_TARGET_DRONE)
        kind = NET_TARGET_NONE;
    int32_t weapon = netwire_get(packet, APSER_WEAPON);
    p.launch_target_kind = kind;
    p.launch_weapon = weapon;
    p.launch_aux = netwire_get(packet, APSER_LAUNCH_AUX);
    if (apser_viewpoint_weapon(weapon)) {
        for (int32_t i = 0; i < 3; i++)
            p.launch_target[i] = netwire_get(packet, APSER_VIEWPOINT + 4 * i);
    } else if (kind == NET_TARGET_GROUND) {
        for (int32_t i = 0; i < 3; i++)
            p.launch_target[i] = netwire_get(packet, APSER_TARGET + 4 * i);
    } else if (kind == NET_TARGET_DRONE) {
        // Kept as drone number then task number, the reverse of the packet's order.
        p.launch_target[0] = netwire_get(packet, APSER_TARGET + 4);
        p.launch_target[1] = netwire_get(packet, APSER_TARGET);
    }
}

// The pilot takes the gunner's target.
void apser_take_gunner_target(const uint8_t *packet)
{
    // The relative and position words are taken as sent; object and block are cleared first so
    // that a failed lookup leaves TARGET_NONE without a stale pointer.
    target_record &t = designated_target;
    int32_t kind = netwire_get(packet, PILOT_TARGET_KIND);
    for (int32_t i = 0; i < 3; i++) {
        t.relative[i] = netwire_get(packet, PILOT_TARGET_WORDS + 4 * i);
        t.position[i] = netwire_get(packet, PILOT_TARGET_WORDS + 12 + 4 * i);
    }
    t.object = nullptr;
    t.block = nullptr;
    if (kind == NET_TARGET_DRONE) {
        // Both are little-endian 16-bit values sign-extended from apser_put_short's two bytes:
        // bytes 0x05 0x00 give 5, and 0xFF 0xFF give -1.
        int32_t number = static_cast<int16_t>(packet[PILOT_DRONE] | packet[PILOT_DRONE + 1] << 8);
        int32_t task_id = static_cast<int16_t>(packet[PILOT_TASK] | packet[PILOT_TASK + 1] << 8);
        if (drone *d = drone_find(task_id, number)) {
            t.object = &d->object;
            t.block = &d->position;
            t.kind = TARGET_MOBILE;
            return;
        }
    } else if (kind == NET_TARGET_GROUND && netwire_world_xz(t.position[0], t.position[1])) {
        if (gndobj_entry *g = gndobj_find_at(t.position)) {
            t.object = g;
            t.kind = TARGET_GROUND;
            return;
        }
    }
    t.kind = TARGET_NONE;
}

// The gunner takes the pilot's flight.
void apser_take_pilot_flight(const uint8_t *packet)
{
    // The angles are always taken; the position only while no end reason is set and the own drone
    // is intact, with the object taken out of the mobile-object list around the move and the
    // orientation rebuilt from the angles.
    player_heading = netwire_get(packet, PILOT_HEADING);
    player_pitch = netwire_get(packet, PILOT_PITCH);
    player_roll = netwire_get(packet, PILOT_ROLL);
    if (flight_end_reason == 0 && user_drone != nullptr && !user_drone->destroyed && player_object != nullptr &&
        player_position != nullptr) {
        mobobj_remove(player_object);
        int32_t x = netwire_get(packet, PILOT_POSITION), z = netwire_get(packet, PILOT_POSITION + 4);
        if (netwire_world_xz(x, z)) {
            player_position->x = x;
            player_position->z = z;
            player_position->altitude = netwire_get(packet, PILOT_POSITION + 8);
        }
        matrix_from_angles(static_cast<uint32_t>(player_heading), static_cast<uint32_t>(player_pitch),
                           static_cast<uint32_t>(player_roll), &player_position->matrix);
        mobobj_insert(player_object);
    }
    player_climb_rate = netwire_get(packet, PILOT_CLIMB);
    player_airspeed_copy = netwire_get(packet, PILOT_AIRSPEED_EXACT);
    // Fuel and mass count are unsigned 16-bit, 0 to 65535, unlike the signed drone numbers.
    player_fuel = packet[PILOT_FUEL] | packet[PILOT_FUEL + 1] << 8;
    player_mass_count = packet[PILOT_MASS_COUNT] | packet[PILOT_MASS_COUNT + 1] << 8;
    flight_model.model_flags = packet[PILOT_MODEL_FLAGS];
    flight_model.engine.state_bits = packet[PILOT_ENGINE_BITS];
    double *controls[PILOT_CONTROL_COUNT] = {
        &flight_model.controls.power,    &flight_model.controls.roll,    &flight_model.controls.pitch,
        &flight_model.controls.yaw,      &flight_model.controls.throttle, &flight_model.controls.reheat,
        &flight_model.controls.aileron,  &flight_model.controls.stabilator};
    // Each control arrives as a byte rounded by apser_round_byte on the pilot's side, so the
    // gunner sees whole values only.
    for (int32_t i = 0; i < PILOT_CONTROL_COUNT; i++)
        *controls[i] = packet[PILOT_CONTROLS + i];
    player_airspeed = packet[PILOT_AIRSPEED];
    // Byte 100 gives 100 * 432 * 3.6 / 840, about 185.14.
    flight_model.air.vt = player_airspeed * static_cast<double>(APSER_SPEED_SCALE) * APSER_KPH_PER_KNOT_SCALE;
    player_landed = (packet[PILOT_FLAGS] & PILOT_FLAG_ON_GROUND) != 0 ? 1 : 0;
    // Landing ratings run 1-6; anything else is no landing.
    if (packet[PILOT_LANDING] >= LANDING_RATING_FIRST && packet[PILOT_LANDING] <= LANDING_RATING_LAST &&
        player_position != nullptr)
        dbrecord_landing(packet[PILOT_LANDING], player_position->x, player_position->z);
    // The gunner's frame ticks follow the pilot's, low byte only.
    link_frame_ticks = packet[PILOT_TICKS];
}

void apser_put_short(uint8_t *packet, int32_t offset, int32_t value)
{
    // Low byte first; bits above 16 are dropped.
    packet[offset] = static_cast<uint8_t>(value);
    packet[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Rounds half away from zero, so 2.5 becomes 3, then keeps the low byte.
uint8_t apser_round_byte(double value) { return static_cast<uint8_t>(static_cast<int64_t>(std::lround(value))); }

} // namespace

void apser_set_packet_value(int32_t value) { link_landing_value = value; }

// Resets the link state for a two-player linked flight: names, slots and the flags' index byte.
// Slot 0 is player 1; net_self_index is 1 only when link_player_number is 2, and one other player
// is counted.
void link_players_setup()
{
    link_launch_pending = link_chaff_pending = link_flare_pending = 0;
    link_die_flag = 0;
    net_reset_players();
    multidr_clear();
    net_player_count = 1;
    // NET_NAME_SIZE is 9, so the copy takes the eight characters and their zero.
    std::memcpy(net_player_table[0].name, "Player 1", NET_NAME_SIZE);
    std::memcpy(net_player_table[1].name, "Player 2", NET_NAME_SIZE);
    for (uint32_t i = 0; i < 2; i++)
        net_player_table[i].flags = (net_player_table[i].flags & ~NET_PLAYER_INDEX_MASK) | i << NET_PLAYER_INDEX_SHIFT;
    net_self_index = link_player_number == 2 ? 1 : 0;
    link_dead_shown = 0;
}

void apser_setup()
{
    if (apser_linked_mode())
        link_players_setup();
    else if (game_mode == GAME_PILOT_GUNNER)
        net_reset_players();
    else
        apser_game_mode_fatal();
    killpass_clear();
}

void apser_send()
{
    if (apser_linked_mode())
        apser_send_packet();
    else if (game_mode == GAME_PILOT_GUNNER)
        apser_send_pilot_packet();
    else
        apser_game_mode_fatal();
}

void apser_receive()
{
    // Once the link has failed no more reads are tried; apser_send has no such check.
    if (flight_end_reason == FLIGHT_END_LINK_FAILED || flight_end_reason == FLIGHT_END_LINK_RECEIVE)
        return;
    if (apser_linked_mode())
        apser_receive_packet();
    else if (game_mode == GAME_PILOT_GUNNER)
        apser_receive_pilot_packet();
    else
        apser_game_mode_fatal();
}

void apser_build_packet(uint8_t packet[APSER_PACKET_SIZE])
{
    // Zeroing sends unused fields, such as the target words with no target or the launch words
    // with no launch, as 0.
    std::memset(packet, 0, APSER_PACKET_SIZE);
    if (player_position != nullptr)
        apser_put_position(packet, APSER_POSITION, *player_position);
    netwire_put(packet, APSER_SPEED, player_airspeed);
    packet[APSER_TICKS] = static_cast<uint8_t>(frame_ticks);
    drone *target = nullptr;
    int32_t kind = apser_target_kind(&target);
    netwire_put(packet, APSER_TARGET_KIND, kind);
    if (kind == NET_TARGET_GROUND) {
        for (int32_t i = 0; i < 3; i++)
            netwire_put(packet, APSER_TARGET + 4 * i, designated_target.position[i]);
    } else if (kind == NET_TARGET_DRONE) {
        netwire_put(packet, APSER_TARGET, apser_task_of(target));
        netwire_put(packet, APSER_TARGET + 4, target->number);
    }
    uint8_t flags = 0;
    if (end_countdown_running)
        flags |= APSER_FLAG_COUNTDOWN;
    packet[APSER_RADIO] = static_cast<uint8_t>(apser_radio_take());
    if (link_launch_pending) {
        flags |= APSER_FLAG_LAUNCH;
        netwire_put(packet, APSER_WEAPON, link_launch_round.type);
        netwire_put(packet, APSER_LAUNCH_AUX, link_launch_round.seed);
        // Row 1 of the launch viewpoint matrix fills the three viewpoint words the receiver keeps
        // for these weapon types.
        if (apser_viewpoint_weapon(weapon_current_type))
            if (const obj_position *v = weapon_launch_viewpoint(21))
                for (int32_t c = 0; c < 3; c++)
                    netwire_put(packet, APSER_VIEWPOINT + 4 * c, v->matrix.m[1][c]);
        link_launch_pending = 0;
    }
    if (link_chaff_pending)
        flags |= APSER_FLAG_CHAFF;
    if (link_flare_pending)
        flags |= APSER_FLAG_FLARE;
    // Cleared each packet, so several chaff or flare launches between two packets go as a single
    // flag.
    link_chaff_pending = link_flare_pending = 0;
    packet[APSER_REASON] = static_cast<uint8_t>(flight_end_reason);
    // The die flag is settled from this machine's own end reason before that reason leaves in the
    // packet.
    if (apser_head_to_head())
        apser_settle_die_flag();
    if (flight_end_reason != 0)
        flags |= APSER_FLAG_ENDING;
    packet[APSER_CHAT] = msgline_link_chat ? APSER_CHAT_FLAG : 0;
    // This machine saw the other's drone destroyed: the flag tells the other machine to end as
    // destroyed too, and in head-to-head this machine ends with the opponent gone.
    if (apser_other_drone()->destroyed) {
        flags |= APSER_FLAG_OTHER_DEAD;
        if (apser_head_to_head())
            flight_end_request(FLIGHT_END_OPPONENT_GONE);
    }
    packet[APSER_FLAGS] = flags;
}

void apser_apply_packet(const uint8_t packet[APSER_PACKET_SIZE])
{
    net_player &p = apser_other();
    apser_get_position(packet, APSER_POSITION, &p.position);
    p.speed = netwire_get(packet, APSER_SPEED);
    // Slot 1 takes its frame ticks from slot 0, never the other way round.
    if (net_self_index == 1)
        link_frame_ticks = packet[APSER_TICKS];
    drone *d = apser_other_drone();
    int32_t kind = netwire_get(packet, APSER_TARGET_KIND);
    apser_apply_target(d, packet, kind);
    uint8_t flags = packet[APSER_FLAGS];
    if (flags & APSER_FLAG_LAUNCH)
        apser_apply_launch(p, packet);
    if (flags & APSER_FLAG_CHAFF)
        drone_chaff_launch(d);
    if (flags & APSER_FLAG_FLARE)
        drone_flare_launch(d);
    radio_show(packet[APSER_RADIO]);
    // The peer's end reason is mapped by link_peer_reason on every packet, ending flag or not.
    link_peer_reason(packet[APSER_REASON]);
    // Head-to-head ends this flight; the other linked modes show the dead text once and do not end
    // the flight here. Either way the other drone is destroyed here, which does nothing if it
    // already is.
    if (flags & APSER_FLAG_ENDING) {
        if (apser_head_to_head()) {
            flight_end_request(FLIGHT_END_OPPONENT_GONE);
        } else if (!link_dead_shown) {
            message_panel_print(net_self_index == 0 ? "PLAYER 2 - DEAD" : "PLAYER 1 - DEAD", APSER_PANEL_ALERT,
                                APSER_DEAD_TICKS);
            link_dead_shown = 1;
        }
        link_kill_other();
    }
    // The other machine saw this machine's drone destroyed, so it is marked destroyed here and the
    // flight ends as shared destroyed.
    if (flags & APSER_FLAG_OTHER_DEAD) {
        if (user_drone != nullptr)
            user_drone->destroyed = 1;
        flight_end_request(FLIGHT_END_SHARED_DESTROYED);
    }
    if (flags & APSER_FLAG_COUNTDOWN)
        end_countdown = 1;
}

void link_peer_reason(int32_t reason)
{
    // The other machine's end reason becomes this machine's: a quit or peer end is taken with a
    // countdown, a link failure stops at once, the other's own loss destroys its drone here and in
    // head-to-head makes this machine the winner, and its "opponent gone" means this machine lost.
    switch (reason) {
    case FLIGHT_END_PLAYER:
    case FLIGHT_END_PEER_ENDED:
        flight_end_request(reason);
        flight_end_countdown(reason);
        break;
    case FLIGHT_END_LINK_FAILED:
    case FLIGHT_END_PEER_LINK_FAILED:
    case FLIGHT_END_LINK_RECEIVE:
        flight_end_request(reason);
        flight_running = 0;
        break;
    case FLIGHT_END_COLLISION:
    case FLIGHT_END_CRASH:
    case FLIGHT_END_SHOT_DOWN:
    case FLIGHT_END_SHARED_DESTROYED:
    case FLIGHT_END_OVERSPEED:
    case FLIGHT_END_DITCHED:
        if (apser_head_to_head()) {
            flight_end_request(FLIGHT_END_OPPONENT_GONE);
            flight_end_countdown(FLIGHT_END_OPPONENT_GONE);
            if (link_die_flag == 0)
                link_die_flag = 1;
        }
        link_kill_other();
        break;
    case FLIGHT_END_OPPONENT_GONE:
        flight_end_request(FLIGHT_END_SHARED_DESTROYED);
        // The countdown is skipped in head-to-head while the crash view shows.
        if (!apser_head_to_head() || view_mode != VIEW_CRASH)
            flight_end_countdown(FLIGHT_END_SHARED_DESTROYED);
        if (apser_head_to_head() && link_die_flag == 0)
            link_die_flag = -1;
        break;
    default:
        // 0, and a reason this system does not know, change nothing.
        break;
    }
}

void link_kill_other()
{
    drone *d = apser_other_drone();
    // An already destroyed drone is left alone, so repeated ending packets damage it once.
    if (!d->destroyed)
        damage_mobile(&d->object, nullptr);
}

int32_t link_result_word() { return link_die_flag; }

// The round is copied, and a second launch queued before the next packet replaces the first.
void link_queue_launch(const weapon_round *round)
{
    link_launch_round = *round;
    link_launch_pending = 1;
}

void link_queue_chaff() { link_chaff_pending = 1; }

void link_queue_flare() { link_flare_pending = 1; }

void apser_build_pilot_packet(uint8_t packet[APSER_PILOT_SIZE])
{
    // The pilot sends the flight, the gunner the designated target; both send the countdown flag,
    // radio, end reason and queued keys.
    std::memset(packet, 0, APSER_PILOT_SIZE);
    uint8_t flags = 0;
    if (control_mode == CONTROL_PILOT) {
        netwire_put(packet, PILOT_HEADING, player_heading);
        netwire_put(packet, PILOT_PITCH, player_pitch);
        netwire_put(packet, PILOT_ROLL, player_roll);
        netwire_put(packet, PILOT_AIRSPEED_EXACT, static_cast<int32_t>(std::lround(player_airspeed_copy)));
        netwire_put(packet, PILOT_CLIMB, player_climb_rate);
        apser_put_short(packet, PILOT_FUEL, player_fuel);
        apser_put_short(packet, PILOT_MASS_COUNT, player_mass_count);
        packet[PILOT_MODEL_FLAGS] = flight_model.model_flags;
        const double controls[PILOT_CONTROL_COUNT] = {
            flight_model.controls.power,    flight_model.controls.roll,     flight_model.controls.pitch,
            flight_model.controls.yaw,      flight_model.controls.throttle, flight_model.controls.reheat,
            flight_model.controls.aileron,  flight_model.controls.stabilator};
        for (int32_t i = 0; i < PILOT_CONTROL_COUNT; i++)
            packet[PILOT_CONTROLS + i] = apser_round_byte(controls[i]);
        packet[PILOT_ENGINE_BITS] = flight_model.engine.state_bits;
        // Only the low byte of the airspeed goes; the gunner scales it back into the flight
        // model's speed.
        packet[PILOT_AIRSPEED] = static_cast<uint8_t>(player_airspeed);
        packet[PILOT_TICKS] = static_cast<uint8_t>(frame_ticks);
        packet[PILOT_LANDING] = static_cast<uint8_t>(link_landing_value);
        // Sent once and cleared, so each landing is recorded once on the gunner's side.
        link_landing_value = 0;
        if (player_position != nullptr)
            apser_put_position(packet, PILOT_POSITION, *player_position);
        if (player_on_ground)
            flags |= PILOT_FLAG_ON_GROUND;
    } else if (control_mode == CONTROL_GUNNER) {
        const target_record &t = designated_target;
        for (int32_t i = 0; i < 3; i++) {
            netwire_put(packet, PILOT_TARGET_WORDS + 4 * i, t.relative[i]);
            netwire_put(packet, PILOT_TARGET_WORDS + 12 + 4 * i, t.position[i]);
        }
        drone *d = nullptr;
        int32_t kind = apser_target_kind(&d);
        netwire_put(packet, PILOT_TARGET_KIND, kind);
        // A ground target also sets this word to 1; the pilot side reads only the kind.
        netwire_put(packet, PILOT_TARGET_GROUND, kind == NET_TARGET_GROUND ? 1 : 0);
        if (kind == NET_TARGET_DRONE) {
            apser_put_short(packet, PILOT_DRONE, d->number);
            apser_put_short(packet, PILOT_TASK, apser_task_of(d));
        }
    } else if (control_mode == CONTROL_BOTH) {
        fatal_error("CONTROL_BOTH not valid in GAME_PILOT_GUNNER.", APSER_PATH, __LINE__);
    } else {
        fatal_error("Unknown control mode (%d).", APSER_PATH, __LINE__, control_mode);
    }
    if (end_countdown_running)
        flags |= APSER_FLAG_COUNTDOWN;
    packet[PILOT_FLAGS] = flags;
    packet[PILOT_RADIO] = static_cast<uint8_t>(apser_radio_take());
    packet[PILOT_REASON] = static_cast<uint8_t>(flight_end_reason);
    int32_t codes[APSER_KEYS_MAX];
    int32_t count = netkeys_list(codes);
    // Codes beyond APSER_KEYS_MAX are dropped; each goes as two bytes, low first, and the list is
    // reset after packing.
    if (count > APSER_KEYS_MAX)
        count = APSER_KEYS_MAX;
    packet[PILOT_KEY_COUNT] = static_cast<uint8_t>(count);
    for (int32_t i = 0; i < count; i++)
        apser_put_short(packet, PILOT_KEYS + 2 * i, codes[i]);
    netkeys_reset();
}

void apser_apply_pilot_packet(const uint8_t packet[APSER_PILOT_SIZE])
{
    // The pilot takes the gunner's target and the gunner the pilot's flight; the radio, countdown,
    // end reason and keys apply in either role.
    if (control_mode == CONTROL_PILOT)
        apser_take_gunner_target(packet);
    else if (control_mode == CONTROL_GUNNER)
        apser_take_pilot_flight(packet);
    radio_show(packet[PILOT_RADIO]);
    if (packet[PILOT_FLAGS] & APSER_FLAG_COUNTDOWN)
        end_countdown = 1;
    // The peer's end reason is passed on as it came, without link_peer_reason's mapping.
    flight_end_request(packet[PILOT_REASON]);
    netkeys_dispatch_peer(packet + PILOT_KEYS, packet[PILOT_KEY_COUNT]);
}
