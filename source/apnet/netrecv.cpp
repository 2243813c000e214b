// The session's receive dispatcher: every packet is checked whole before a
// handler reads it, then handled by its type.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/random.h"
#include "library/network/ipx.h"
#include "library/network/netnode.h"
#include "library/system/input.h"
#include "source/apnet/apser.h"
#include "source/apnet/killpass.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/apnet/netwire.h"
#include "source/apnet/server.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/multidr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/network.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

// The lobby's option words as the last options message gave them; the other
// machine's player number; a link game's end agreed and waiting for the
// other machine's report.
int32_t netlobby_options[NETLOBBY_OPTION_WORDS];
// on_menu_event sets it from the position codes: code 10 gives 1 and code 11 gives 2.
int32_t link_peer_number;
// Consumed by net_stop_if_link_end and on_kill. Each clears it as it stops the flight.
int32_t link_end_pending;

namespace {

// The NET_WEATHER_CHOICES bound limits a settings message's weather to 0-3. NET_ROW_MASK takes a
// player's lobby row from the low byte of his flags.
enum : int32_t {
    NET_PANEL_INFO = 3,
    NET_PANEL_ALERT = 4,
    NET_PANEL_SHORT = 200,
    NET_PANEL_LONG = 400,
    NET_LINE_SIZE = 160,
    NET_WEATHER_CHOICES = 4,
    NET_ROW_MASK = 0xFF
};

// The message being handled: a checked copy, zeros past its length.
struct netrecv_message {
    // Zeroed before the packet is copied in, so a read past a short packet's length finds zeros.
    uint8_t bytes[NET_PACKET_DATA_SIZE];
    int32_t node;
    int32_t type;
    int32_t index;
    // Passed on to server_receive for the server's message types.
    int32_t received;   // ticks
    // Reads a little-endian word at a byte offset, as netwire_get lays it out.
    int32_t get(int32_t offset) const { return netwire_get(bytes, offset); }
    // Points into bytes at offset 4. netrecv_check ends the name at offset 12 for every type
    // except two.
    const char *name() const { return reinterpret_cast<const char *>(bytes + NETMSG_NAME); }
};

// Leaves counted once per player and flight.
int32_t net_leave_seen[NET_PLAYERS_MAX];

bool net_flying() { return flight_running != 0; }
bool net_peer_to_peer() { return net_client_server == 0; }
bool net_not_self(const netrecv_message &m) { return m.index != net_self_index; }

// 516 for the server's states, 24 for the two-player settings, and 488 for any other type. The
// dispatcher drops a packet shorter than its type's length.
int32_t netmsg_length_of(int32_t type)
{
    if (type == NETMSG_SERVER_STATES)
        return NETMSG_SERVER_STATES_SIZE;
    if (type == NETMSG_MENU_SETTINGS)
        return NETMSG_MENU_SETTINGS_SIZE;
    return NETMSG_SIZE;
}

// Types 2..41, minus the four values 11, 14, 15 and 38, which have no rule and no handler.
bool netmsg_type_handled(int32_t type)
{
    return type >= NETMSG_TYPE_MIN && type <= NETMSG_TYPE_MAX && type != 11 && type != 14 && type != 15 &&
           type != 38;
}

// Types whose sender index need not be the packet's node: the lobby's start,
// the server's states and the two-player settings carry none.
bool netmsg_carries_index(int32_t type)
{
    // The three exempt types carry no sender index at offset 16. netrecv_check matches every other
    // type's index against the sending node.
    return type != NETMSG_START_GAME && type != NETMSG_SERVER_STATES && type != NETMSG_MENU_SETTINGS;
}

bool net_world_xz(int32_t x, int32_t z) { return netwire_world_xz(x, z); }

// Where a message can have been sent from: the phase of this machine it is
// taken in, and who may send it.
enum netrecv_phase : int32_t {
    PHASE_ANY,
    PHASE_FRONT_END,   // no flight runs
    PHASE_FLIGHT       // a flight runs
};
enum netrecv_sender : int32_t {
    FROM_ANY_NODE,     // also a node that has not introduced itself
    FROM_GREETED,      // a node whose hello has been heard
    FROM_PLAYER,       // ... and whose player is in the game (slot alive)
    FROM_SERVER        // ... and that is the session's server
};
struct netrecv_rule {
    int32_t type;
    int32_t phase;
    int32_t sender;
};
// Each handled type appears exactly once. A message arriving in the wrong phase, or from the wrong
// kind of sender, is dropped before its handler runs.
constexpr netrecv_rule netrecv_rules[] = {
    {NETMSG_HELLO, PHASE_FRONT_END, FROM_ANY_NODE},
    {NETMSG_COUNT_ANSWER, PHASE_FRONT_END, FROM_ANY_NODE},
    {NETMSG_RECOUNT, PHASE_FRONT_END, FROM_ANY_NODE},
    {NETMSG_RENAME, PHASE_FRONT_END, FROM_ANY_NODE},
    {NETMSG_FRONTEND_STATE, PHASE_FRONT_END, FROM_GREETED},
    {NETMSG_MENU_EVENT, PHASE_FRONT_END, FROM_GREETED},
    {NETMSG_WIND, PHASE_FRONT_END, FROM_SERVER},
    {NETMSG_READY_RESET, PHASE_ANY, FROM_SERVER},
    {NETMSG_RESYNC, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_STATE, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_LAUNCH, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_KILL, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_DRONE_DESTROYED, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_LEAVE, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_QUIT, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_RESPAWN, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_CRASH, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_COLLISION, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_CHAFF, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_FLARE, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_PILOT_PACKET, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_KILLS, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_HITS, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_FLAG_STATE, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_CLIENT_STATE, PHASE_FLIGHT, FROM_PLAYER},
    {NETMSG_SERVER_STATES, PHASE_ANY, FROM_SERVER},
    {NETMSG_SERVER_READY, PHASE_ANY, FROM_SERVER},
    {NETMSG_HOST_END, PHASE_ANY, FROM_SERVER},
    {NETMSG_CLIENT_END, PHASE_ANY, FROM_PLAYER},
    {NETMSG_NEW_SERVER, PHASE_ANY, FROM_SERVER},
    {NETMSG_SERVER_START, PHASE_ANY, FROM_SERVER},
    {NETMSG_SCORES, PHASE_ANY, FROM_SERVER},
    {NETMSG_START_GAME, PHASE_FRONT_END, FROM_SERVER},
    {NETMSG_CLIENT_HELLO, PHASE_ANY, FROM_PLAYER},
    {NETMSG_MENU_SETTINGS, PHASE_FRONT_END, FROM_GREETED},
    {NETMSG_CHAT, PHASE_FLIGHT, FROM_PLAYER},
};

// A linear search. A type without a rule gives null, which drops the message.
const netrecv_rule *netrecv_rule_of(int32_t type)
{
    for (const netrecv_rule &r : netrecv_rules)
        if (r.type == type)
            return &r;
    return nullptr;
}

// A player of the game: his slot holds his own index (not waiting, gone or
// taken out of the world).
bool net_in_game(int32_t index)
{
    // A slot is in the game only when its slot byte equals its own index. For example, index 2
    // with byte 2 is in the game, while byte 0xFF (waiting or gone) never equals a valid index.
    return index >= 0 && index < NET_PLAYERS_MAX &&
           ((net_player_table[index].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT) ==
               static_cast<uint32_t>(index);
}

// PHASE_ANY accepts both the front end and a running flight.
bool netrecv_phase_ok(int32_t phase)
{
    if (phase == PHASE_FRONT_END)
        return !net_flying();
    if (phase == PHASE_FLIGHT)
        return net_flying();
    return true;
}

// A node counts as greeted once on_hello has run for it. FROM_SERVER falls to the default case and
// also needs the node to be net_server_index.
bool netrecv_sender_ok(int32_t sender, int32_t node)
{
    switch (sender) {
    case FROM_ANY_NODE:
        return true;
    case FROM_GREETED:
        return net_node_greeted(node) != 0;
    case FROM_PLAYER:
        return net_node_greeted(node) != 0 && net_in_game(node);
    default:
        return net_node_greeted(node) != 0 && node == net_server_index;
    }
}

// A received name shows each byte other than 32-126 as a '?', so that a
// name that came non-empty stays a name of as many characters.
void netrecv_name_visible(uint8_t *name, int32_t size)
{
    // Each byte is replaced in place, up to the first zero, so the length never changes. For
    // example, "A", 0x01, "B" becomes "A?B".
    for (int32_t i = 0; i < size && name[i] != 0; i++)
        if (name[i] < ' ' || name[i] > '~')
            name[i] = '?';
}

// Bytes other than 32-126 leave a received chat line, as they never enter
// a typed one; the field is zero-filled after what is kept.
void netrecv_printable(uint8_t *text, int32_t size)
{
    // Printable bytes are compacted to the front in place, and the rest of the field is zeroed.
    // For example, "hi", a tab, then "yo" becomes "hiyo" followed by zeros.
    int32_t kept = 0;
    for (int32_t i = 0; i < size && text[i] != 0; i++)
        if (text[i] >= ' ' && text[i] <= '~')
            text[kept++] = text[i];
    for (int32_t i = kept; i < size; i++)
        text[i] = 0;
}

bool netrecv_position_ok(const netrecv_message &m) { return net_position_in_world(m.bytes, NETMSG_POSITION); }

obj_position netrecv_position(const netrecv_message &m, const obj_position &last)
{
    return net_position_read(m.bytes, NETMSG_POSITION, last);
}

// All five option words must be 0 or 1, the only values on_frontend_state then copies into the
// lobby.
bool netrecv_options_ok(const netrecv_message &m)
{
    for (int32_t i = 0; i < NETMSG_OPTIONS_WORDS; i++) {
        int32_t v = m.get(NETMSG_OPTIONS + 4 * i);
        if (v != 0 && v != 1)
            return false;
    }
    return true;
}

bool netrecv_menu_ok(netrecv_message &m)
{
    int32_t code = m.get(NETMSG_MENU_CODE);
    // Codes 1..19 are accepted, except 12, which is never sent.
    if (code < NETMENU_GAME_MODE || code >= NETMENU_LAST || code == NETMENU_NOT_SENT)
        return false;
    // The receiving control must not send the event back.
    netwire_put(m.bytes, NETMSG_MENU_EVENT_AT + 12, -1);
    // Menu events belong to the two-player games; each only while its
    // screen is shown (the menus say which).
    if (game_mode != GAME_HEAD_TO_HEAD && game_mode != GAME_LEADER_WINGMAN && game_mode != GAME_PILOT_GUNNER &&
        game_mode != GAME_LINK_LEADER_WINGMAN)
        return false;
    // A close is accepted while any two-player mode is set. Every other code also needs
    // netmenu_accepts.
    return code == NETMENU_CLOSED || netmenu_accepts(code);
}

bool netrecv_settings_ok(const netrecv_message &m)
{
    int32_t mode = m.get(NETMSG_SETTINGS_MODE);
    int32_t weather = m.get(NETMSG_SETTINGS_WEATHER);
    // The mode must be head-to-head or leader-wingman. Weather must be 0-3, the three byte fields
    // 0 or 1, no flight running, and the two-player screen shown.
    return (mode == GAME_HEAD_TO_HEAD || mode == GAME_LEADER_WINGMAN) && weather >= 0 &&
           weather < NET_WEATHER_CHOICES && m.bytes[NETMSG_SETTINGS_POSITION] <= 1 &&
           m.bytes[NETMSG_SETTINGS_TIME] <= 1 && m.bytes[NETMSG_SETTINGS_CRASH] <= 1 && !net_flying() &&
           twoplayer_screen_shown();
}

// The whole check of a message; false drops it. Normalises what it may:
// names and chat cut and terminated, unknown target kinds to none, the menu
// event's y to -1.
bool netrecv_check(netrecv_message &m)
{
    // The server's states and the two-player settings hold data where a
    // name ends.
    if (m.type != NETMSG_SERVER_STATES && m.type != NETMSG_MENU_SETTINGS) {
        // Bytes 12..15 are zeroed, ending the name before the index word at 16. The name then
        // shows only characters 32-126.
        m.bytes[NETMSG_NAME_END] = 0;
        m.bytes[NETMSG_NAME_END + 1] = m.bytes[NETMSG_NAME_END + 2] = m.bytes[NETMSG_NAME_END + 3] = 0;
        netrecv_name_visible(m.bytes + NETMSG_NAME, NET_NAME_SIZE - 1);
    }
    // A hello from a machine without an index (-1), and the server's states, take the sending node
    // as their index. They pass the index check that follows.
    if ((m.index == -1 && m.type == NETMSG_HELLO) || m.type == NETMSG_SERVER_STATES)
        m.index = m.node;
    if (netmsg_carries_index(m.type) && m.index != m.node)
        return false;
    const netrecv_rule *rule = netrecv_rule_of(m.type);
    if (rule == nullptr || !netrecv_phase_ok(rule->phase) || !netrecv_sender_ok(rule->sender, m.node))
        return false;
    // In state and launch messages, a target kind other than ground or drone becomes none.
    // Handlers then need not test unknown kinds.
    int32_t kind = m.get(NETMSG_TARGET_KIND);
    if ((m.type == NETMSG_STATE || m.type == NETMSG_LAUNCH) && kind != NET_TARGET_GROUND && kind != NET_TARGET_DRONE)
        netwire_put(m.bytes, NETMSG_TARGET_KIND, NET_TARGET_NONE);
    switch (m.type) {
    case NETMSG_HELLO:
        return net_aircraft_valid(m.get(NETMSG_AIRCRAFT));
    case NETMSG_FRONTEND_STATE:
        return netrecv_options_ok(m);
    case NETMSG_MENU_EVENT:
        return netrecv_menu_ok(m);
    case NETMSG_RESYNC:
    case NETMSG_STATE:
        return netrecv_position_ok(m);
    case NETMSG_RESPAWN:
        return netrecv_position_ok(m) && net_aircraft_valid(m.get(NETMSG_AIRCRAFT));
    case NETMSG_LAUNCH:
        // The weapon must index the WEAPON_TYPE_COUNT types. Nothing else in a launch is
        // range-checked here.
        return m.get(NETMSG_WEAPON) >= 0 && m.get(NETMSG_WEAPON) < WEAPON_TYPE_COUNT;
    case NETMSG_KILL: {
        // A victim the sender could have hit: another player of the game
        // (he may be down here already: each shooter reports his own kill).
        int32_t victim = m.get(NETMSG_TARGET);
        // A sender cannot report himself. The victim's slot must be alive, though his drone may
        // already be destroyed.
        return victim != m.index && net_in_game(victim);
    }
    case NETMSG_FLAG_STATE:
        return game_mode == GAME_CAPTURE_FLAG && net_flying();
    case NETMSG_START_GAME:
        // Once: a start while a flight is on its way does nothing.
        return (game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG) && !flight_thread_pending();
    case NETMSG_MENU_SETTINGS:
        return netrecv_settings_ok(m);
    case NETMSG_CHAT:
        // The line's 80 characters, ended after the field.
        m.bytes[NETMSG_CHAT_TEXT + NETMSG_CHAT_SIZE] = 0;
        netrecv_printable(m.bytes + NETMSG_CHAT_TEXT, NETMSG_CHAT_SIZE);
        return true;
    case NETMSG_KILLS:
        // Kill lists travel in the cooperative games, hit lists also in
        // capture the flag.
        return net_peer_to_peer() &&
               (game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_PILOT_GUNNER ||
                game_mode == GAME_LINK_LEADER_WINGMAN) &&
               killpass_list_ok(m.bytes, true);
    case NETMSG_HITS:
        return (game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_PILOT_GUNNER ||
                game_mode == GAME_LINK_LEADER_WINGMAN || game_mode == GAME_CAPTURE_FLAG) &&
               killpass_list_ok(m.bytes, false);
    case NETMSG_CLIENT_STATE:
    case NETMSG_SERVER_STATES:
    case NETMSG_SERVER_READY:
    case NETMSG_HOST_END:
    case NETMSG_CLIENT_END:
    case NETMSG_NEW_SERVER:
    case NETMSG_SERVER_START:
    case NETMSG_SCORES:
    case NETMSG_CLIENT_HELLO:
        // The server and client state messages are checked by server_message_ok, which is given
        // the node.
        return server_message_ok(m.type, m.bytes, m.node);
    default:
        // The remaining types are judged only by their rule: phase, sender and index.
        return true;
    }
}

// Panel and message-window lines.
void net_panel(int32_t colour, int32_t lifetime, const char *format, const char *a = "", const char *b = "")
{
    // The format takes up to two %s arguments, defaulting to empty strings. The result is cut to
    // 160 bytes.
    char line[NET_LINE_SIZE];
    std::snprintf(line, sizeof line, format, a, b);
    message_panel_print(line, colour, lifetime);
}

// One of the texts, chosen by the random generator, while the message
// window's obituaries are on. Each text names two players at most.
void net_obituary(const char *const *texts, int32_t count, const char *a, const char *b = "")
{
    // While obituaries are off, no random number is drawn.
    if (!msgline_info_on)
        return;
    // count must not exceed the number of texts. Each caller passes its own array's size.
    const char *text = texts[random_rand() % count];
    char line[NET_LINE_SIZE];
    std::snprintf(line, sizeof line, text, a, b);
    msgline_add(line);
}

// The panel gets "No players!" when the count is zero, and the count otherwise. The sentence is
// added to the message line only while obituaries are on.
void net_players_left_lines()
{
    char line[NET_LINE_SIZE];
    if (net_player_count == 0) {
        message_panel_print("No players!", NET_PANEL_ALERT, NET_PANEL_LONG);
        return;
    }
    std::snprintf(line, sizeof line, "%d players", net_player_count);
    message_panel_print(line, NET_PANEL_ALERT, NET_PANEL_LONG);
    if (msgline_info_on) {
        std::snprintf(line, sizeof line, "There are %d players left in the game.", net_player_count);
        msgline_add(line);
    }
}

void net_stop_flight() { flight_running = 0; }

// Modes 2 and 6 stop the flight when the link's end is pending.
void net_stop_if_link_end()
{
    // Only in these two modes with an end pending. The flag is cleared as the flight stops.
    if ((game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_LINK_LEADER_WINGMAN) && link_end_pending) {
        link_end_pending = 0;
        net_stop_flight();
    }
}

// The drone the sender flies, which may be null.
drone *net_sender_drone(const netrecv_message &m) { return net_player_table[m.index].flown; }

bool net_drone_alive(const drone *d) { return d != nullptr && !d->destroyed; }

// A drone that is not the player's own living aircraft may be destroyed.
void net_destroy_unless_own(drone *d)
{
    // Null, and this machine's own living drone, are left alone. A destroyed own drone may still
    // be passed on.
    if (d == nullptr || (d == user_drone && !d->destroyed))
        return;
    multidr_drone_killed(d);
}

// Copies NET_NAME_SIZE-1 bytes and ends them with a zero. The source here is the checked name in a
// message.
void net_set_entry_name(int32_t index, const char *name)
{
    net_player &p = net_player_table[index];
    std::memcpy(p.name, name, NET_NAME_SIZE - 1);
    p.name[NET_NAME_SIZE - 1] = 0;
}

void net_set_slot(int32_t index, uint32_t slot)
{
    net_player &p = net_player_table[index];
    // Replaces bits 8..15 and leaves the ready, side and row bits as they were.
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | slot << NET_PLAYER_INDEX_SHIFT;
}

// The slot comes alive: its state byte becomes the player's index (an OR
// into the 0xFF of a waiting slot would leave it reading "gone").
void net_slot_alive(int32_t index)
{
    net_set_slot(index, static_cast<uint32_t>(index));
}

bool net_two_player_mode()
{
    // Modes numbered above capture the flag count as two-player modes here too.
    return game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_PILOT_GUNNER ||
           game_mode > GAME_CAPTURE_FLAG;
}

void on_hello(const netrecv_message &m)
{
    // The node has introduced itself: its other messages count from now.
    net_node_greet(m.node);
    // Ignored in flight. A hello carrying this machine's own index is also ignored, unless this
    // machine has no index yet.
    if (net_flying() || !(net_not_self(m) || net_self_index == -1))
        return;
    net_player &p = net_player_table[m.index];
    net_set_entry_name(m.index, m.name());
    net_slot_alive(m.index);
    p.aircraft_type = m.get(NETMSG_AIRCRAFT);
    // Bit 0 of the side word: the sender's -1 or 1 sets the side flag, and 0 clears it.
    p.flags = (p.flags & ~NET_FLAG_SIDE) | ((m.get(NETMSG_HELLO_SIDE) & 1) != 0 ? static_cast<uint32_t>(NET_FLAG_SIDE) : 0u);
    net_node_set_name(m.node, p.name);
    netlobby_players_refresh();
    // The count answer goes to the newcomer alone. The rename is broadcast, so the newcomer learns
    // this machine's name.
    net_send_count_answer(m.node);
    net_send_rename(net_self_name);
    // Player 0 in death match or capture the flag also sends the lobby options and the wind.
    if (net_self_index == 0 && (game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG)) {
        net_send_frontend_state();
        net_send_wind();
    }
}

// A recount and an answer both poll and recount the other machines. Only an answer redraws the
// banner and the lobby.
void on_count(const netrecv_message &m)
{
    if (net_flying())
        return;
    net_poll();
    net_player_count = net_count_others();
    if (m.type == NETMSG_COUNT_ANSWER) {
        net_connecting_banner();
        netlobby_players_refresh();
    }
}

void on_rename(const netrecv_message &m)
{
    // Ignored in flight, without an index, or when it carries this machine's own index.
    if (net_flying() || m.index == -1 || !net_not_self(m))
        return;
    // A machine is listed by its hello: one whose hello was refused (sent
    // with its index from before it heard this machine) waits for its next.
    if (!net_node_greeted(m.node))
        return;
    net_set_entry_name(m.index, m.name());
    net_slot_alive(m.index);
    net_node_set_name(m.node, net_player_table[m.index].name);
    if (net_two_player_mode()) {
        int32_t others = net_count_others();
        const char *found = "Found one other player";
        // The "one other player" line is added only when it is not already the current message, so
        // repeated renames do not stack it.
        if (others == 1) {
            const char *current = twoplayer_message_current();
            if (current == nullptr || std::strcmp(current, found) != 0)
                twoplayer_message_add(found);
        } else if (others > 1) {
            twoplayer_message_add("Found more than one other player. Select another channel");
        }
    }
    netlobby_players_refresh();
    net_player_count = net_count_others();
}

// Menu events: the control each sub-code reaches on the receiving machine.
const char *net_menu_control(int32_t code)
{
    // Any code not matched here, in practice 18, reaches the take-off button. Code 19 never gets
    // here, because on_menu_event returns for it first.
    if (code == NETMENU_GAME_MODE)
        return "Game mode plus button";
    if (code >= NETMENU_WEATHER_FIRST && code <= NETMENU_WEATHER_LAST)
        return "Weather plus button";
    if (code >= NETMENU_TIME_FIRST && code <= NETMENU_TIME_LAST)
        return "Start time plus button";
    if (code >= NETMENU_CRASH_FIRST && code <= NETMENU_CRASH_LAST)
        return "Difficulty plus button";
    if (code >= NETMENU_POSITION_FIRST && code <= NETMENU_POSITION_LAST)
        return "Position plus button";
    if (code >= NETMENU_WAR_ZONE_FIRST && code <= NETMENU_WAR_ZONE_LAST)
        return "War zone button";
    if (code == NETMENU_MISSION_CLICK || code == NETMENU_MISSION_CHOICE)
        return "Mission list";
    return "Take off button";
}

void on_menu_event(const netrecv_message &m)
{
    if (!net_not_self(m))
        return;
    int32_t code = m.get(NETMSG_MENU_CODE);
    // y is -1 here as well, so the receiving control does not send the event back.
    input_event event{m.get(NETMSG_MENU_EVENT_AT), m.get(NETMSG_MENU_EVENT_AT + 4), m.get(NETMSG_MENU_EVENT_AT + 8),
                      -1, m.get(NETMSG_MENU_EVENT_AT + 16)};
    // Indexed by code minus 2. For example, code 3 stores weather choice 0 and code 2 stores 3.
    static const int32_t weather_before[] = {3, 0, 1, 2};
    // A close stops the session on this machine. With net_active clear, every sender returns at
    // once.
    if (code == NETMENU_CLOSED) {
        net_player_count = 0;
        net_active = 0;
        return;
    }
    if (code == NETMENU_MISSION_CHOICE) {
        // A choice that mission_select_nth refuses is neither remembered nor delivered.
        if (!mission_select_nth(event.x))
            return;
        net_mission_pick = event.x;
    } else if (code == NETMENU_MISSION_CLICK) {
        event.x = net_mission_pick;
    } else if (code >= NETMENU_WEATHER_FIRST && code <= NETMENU_WEATHER_LAST) {
        link_weather_choice = weather_before[code - NETMENU_WEATHER_FIRST];
    } else if (code >= NETMENU_POSITION_FIRST && code <= NETMENU_POSITION_LAST) {
        // The sender's position; the plus button toggles it, so this machine
        // takes the other one.
        link_position = code - NETMENU_POSITION_FIRST;
    }
    // Delivery comes before the peer number is set and the game mode applied.
    netmenu_deliver(net_menu_control(code), code, &event);
    if (code >= NETMENU_POSITION_FIRST && code <= NETMENU_POSITION_LAST)
        link_peer_number = code - NETMENU_POSITION_FIRST + 1;
    if (code == NETMENU_GAME_MODE || (code >= NETMENU_POSITION_FIRST && code <= NETMENU_POSITION_LAST))
        net_apply_game_mode();
}

void on_resync(const netrecv_message &m)
{
    // Peer-to-peer only, from another player, in flight, and once per player until net_resync_seen
    // is cleared.
    if (!net_peer_to_peer() || !net_not_self(m) || !net_flying() || net_resync_seen[m.index] != 0)
        return;
    net_resync_seen[m.index]++;
    net_resyncs_received++;
    net_set_entry_name(m.index, m.name());
    net_slot_alive(m.index);
    net_player &p = net_player_table[m.index];
    // The new block is read over the last position, so rows off unit length keep the old
    // orientation.
    p.position = netrecv_position(m, p.position);
    // Only player 0's seeds set the war and game random generators.
    if (m.index == 0) {
        war_random_set_seed(m.get(NETMSG_WAR_RANDOM));
        game_random_set_seed(m.get(NETMSG_GAME_RANDOM));
    }
}

void on_state(const netrecv_message &m)
{
    if (!net_peer_to_peer() || !net_not_self(m) || !net_flying() || net_state_seen[m.index] != 0)
        return;
    net_player &p = net_player_table[m.index];
    drone *d = p.flown;
    // A player without a drone: nothing to move (the message is dropped).
    if (d == nullptr) {
        net_dropped++;
        return;
    }
    net_state_seen[m.index]++;
    net_states_received++;
    // A state brings a skipped player back into the frame wait.
    net_wait_skipped[m.index] = 0;
    p.position = netrecv_position(m, p.position);
    p.speed = m.get(NETMSG_SPEED);
    // The old target is released and cleared even when the new one is not found. The drone then
    // has none.
    if (d->target != nullptr)
        target_release(d->target);
    d->target = nullptr;
    int32_t kind = m.get(NETMSG_TARGET_KIND);
    if (kind == NET_TARGET_GROUND) {
        int32_t at[3] = {m.get(NETMSG_TARGET), m.get(NETMSG_TARGET + 4), m.get(NETMSG_TARGET + 8)};
        // A ground target is made only for a point within the world that has a ground object
        // there.
        if (net_world_xz(at[0], at[1]))
            if (gndobj_entry *g = gndobj_find_at(at))
                d->target = target_new_ground_object(g, at[0], at[1], at[2]);
    } else if (kind == NET_TARGET_DRONE) {
        if (drone *t = drone_find(m.get(NETMSG_TASK), m.get(NETMSG_TARGET)))
            d->target = drone_target_record(t);
    }
}

void on_launch(const netrecv_message &m)
{
    if (!net_not_self(m) || !net_flying())
        return;
    net_player &p = net_player_table[m.index];
    int32_t kind = m.get(NETMSG_TARGET_KIND);
    int32_t weapon = m.get(NETMSG_WEAPON);
    p.launch_target_kind = kind;
    p.launch_weapon = weapon;
    p.launch_aux = m.get(NETMSG_LAUNCH_AUX);
    // The guns' aim (types 1, 19 and both of the player's guns) and a ground
    // position are three words.
    bool gun = weapon == 1 || weapon == 19 || weapon == WEAPON_GUN || weapon == WEAPON_GUN_POD;
    // Gun types and ground aims take three words. A drone aim stores its number in [0] and its
    // task in [1]. With kind none and no gun, launch_target keeps its earlier words.
    if (gun || kind == NET_TARGET_GROUND) {
        for (int32_t i = 0; i < 3; i++)
            p.launch_target[i] = m.get(NETMSG_TARGET + 4 * i);
    } else if (kind == NET_TARGET_DRONE) {
        p.launch_target[0] = m.get(NETMSG_TARGET);
        p.launch_target[1] = m.get(NETMSG_TASK);
    }
}

void on_kill(const netrecv_message &m)
{
    int32_t victim = m.get(NETMSG_TARGET);
    // The victim is recorded, and the server scores the kill, before the test that skips this
    // machine's own message.
    net_victim_index = victim;
    if (net_is_server())
        server_receive_kill(m.index);
    if (!net_not_self(m) || !net_flying())
        return;
    static const char *const texts[] = {"%s takes %s down.", "%s bit %s's bullet.", "%s receives %s's calling card.",
                                        "%s was shot down by %s."};
    const char *killer = net_player_table[m.index].name;
    const char *dead = net_player_table[victim].name;
    if (msgline_info_on) {
        // Pick 0 names the killer first. Picks 1-3 name the victim first, so for example pick 3
        // gives "<victim> was shot down by <killer>."
        int32_t pick = random_rand() % 4;
        char line[NET_LINE_SIZE];
        if (pick == 0)
            std::snprintf(line, sizeof line, texts[0], killer, dead);
        else
            std::snprintf(line, sizeof line, texts[pick], dead, killer);
        msgline_add(line);
    }
    drone *d = net_player_table[victim].flown;
    // Nothing more happens when the victim's drone is missing or already destroyed.
    if (!net_drone_alive(d))
        return;
    // When the victim is this machine, its own loss is handled, and a pilot-gunner flight stops.
    if (victim == net_self_index) {
        links_player_destroyed();
        if (game_mode == GAME_PILOT_GUNNER)
            net_stop_flight();
        return;
    }
    if (net_client_server)
        net_panel(NET_PANEL_ALERT, NET_PANEL_SHORT, "%s killed", dead);
    // With a link end pending, the flight stops instead of the drone being killed.
    if (game_mode == GAME_LEADER_WINGMAN || game_mode == GAME_LINK_LEADER_WINGMAN) {
        if (link_end_pending) {
            link_end_pending = 0;
            net_stop_flight();
        } else {
            multidr_drone_killed(d);
        }
    } else if (game_mode == GAME_PILOT_GUNNER) {
        net_stop_flight();
    }
}

void on_drone_destroyed(const netrecv_message &m)
{
    if (!net_not_self(m) || !net_flying())
        return;
    if (game_mode == GAME_PILOT_GUNNER)
        net_stop_flight();
    net_stop_if_link_end();
    // The drone numbered 16 of the task the message names, unless it is this machine's own living
    // drone.
    net_destroy_unless_own(drone_find(m.get(NETMSG_TASK), 16));
}

void on_leave(const netrecv_message &m)
{
    if (!net_peer_to_peer() || !net_flying() || !net_not_self(m))
        return;
    // A player leaves once (a pair of players sends two).
    if (net_leave_seen[m.index])
        return;
    net_leave_seen[m.index] = 1;
    // The count never goes below zero.
    if (net_player_count > 0)
        net_player_count--;
    const char *name = net_player_table[m.index].name;
    net_panel(NET_PANEL_ALERT, NET_PANEL_LONG, "%s left", name);
    static const char *const texts[] = {"%s has left the building.", "%s wimped out.", "%s goes crying to momma."};
    net_obituary(texts, 3, name);
    net_players_left_lines();
    if (game_mode == GAME_HEAD_TO_HEAD)
        net_stop_flight();
    net_stop_if_link_end();
    // A pilot-gunner flight stops, and the shared aircraft is left in the world.
    if (game_mode == GAME_PILOT_GUNNER) {
        net_stop_flight();
        return;
    }
    drone *d = net_sender_drone(m);
    if (net_drone_alive(d)) {
        // The sender's living drone leaves the mobile objects and is marked destroyed, without
        // multidr_drone_killed.
        mobobj_remove(&d->object);
        d->destroyed = 1;
    }
}

void on_quit(const netrecv_message &m)
{
    if (!net_flying() || !net_not_self(m))
        return;
    const char *name = net_player_table[m.index].name;
    net_panel(NET_PANEL_ALERT, NET_PANEL_LONG, "%s LEFT", name);
    static const char *const texts[] = {"%s was sick of being fwacked.", "%s pops out of existance."};
    net_obituary(texts, 2, name);
    net_players_left_lines();
    // The slot becomes gone, so net_in_game fails for this node. Its later FROM_PLAYER messages
    // are dropped by the sender check. The count of players is not lowered here.
    net_set_slot(m.index, NET_SLOT_GONE);
    if (game_mode == GAME_PILOT_GUNNER)
        net_stop_flight();
}

void on_respawn(const netrecv_message &m)
{
    if (!net_flying() || !net_not_self(m))
        return;
    if (game_mode == GAME_PILOT_GUNNER)
        net_stop_flight();
    drone *d = net_sender_drone(m);
    if (d == nullptr)
        return;
    // A living drone is killed before it is moved and respawned with the checked aircraft type.
    if (!d->destroyed)
        multidr_drone_killed(d);
    d->position = netrecv_position(m, d->position);
    multidr_drone_respawn(d, m.get(NETMSG_AIRCRAFT));
    const char *name = net_player_table[m.index].name;
    net_panel(NET_PANEL_INFO, NET_PANEL_SHORT, "%s restored", name);
    static const char *const texts[] = {"%s is ALIVE once more.", "%s is unleashed upon the world.",
                                        "%s is looks for blood."};
    net_obituary(texts, 3, name);
}

void on_crash(const netrecv_message &m)
{
    if (!net_flying() || !net_not_self(m))
        return;
    const char *name = net_player_table[m.index].name;
    // Crash panels and obituaries appear only in these three modes.
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_DEATH_MATCH || game_mode == GAME_CAPTURE_FLAG) {
        net_panel(NET_PANEL_INFO, NET_PANEL_SHORT, "%s crashed", name);
        static const char *const texts[] = {"%s was bored with life.", "%s chewed dust.", "%s ate carpet.",
                                            "%s successfully hit the ground with his plane. BRAVO!",
                                            "%s burrows to the centre of the earth."};
        net_obituary(texts, 5, name);
    }
    net_stop_if_link_end();
    // In pilot-gunner the flight ends with the crash reason rather than a plain stop.
    if (game_mode == GAME_PILOT_GUNNER)
        flight_end_request(FLIGHT_END_CRASH);
    net_destroy_unless_own(net_sender_drone(m));
}

void on_collision(const netrecv_message &m)
{
    if (!net_flying() || !net_not_self(m))
        return;
    // The victim is the player who flies the collided drone, if any.
    int32_t victim = net_player_of_drone(m.get(NETMSG_TASK), m.get(NETMSG_TARGET));
    net_victim_index = victim;
    if (victim >= 0 && victim == net_self_index) {
        links_player_destroyed();
        return;
    }
    const char *name = net_player_table[m.index].name;
    const char *other = victim >= 0 ? net_player_table[victim].name : "";
    net_panel(NET_PANEL_INFO, NET_PANEL_SHORT, "%s collided", name);
    static const char *const texts[] = {"%s died due to their dire flying skills.", "%s does the last tango with %s.",
                                        "%s escorts %s to the promised land."};
    // With no victim, only the first text is used, and it names the sender alone. With a victim,
    // any of the three may be picked.
    net_obituary(texts, victim >= 0 ? 3 : 1, name, other);
    net_destroy_unless_own(drone_find(m.get(NETMSG_TASK), m.get(NETMSG_TARGET)));
}

void on_decoy(const netrecv_message &m)
{
    if (!net_not_self(m) || !net_flying())
        return;
    // In pilot-gunner both machines fly one aircraft, so the decoy leaves this machine's drone.
    // Otherwise it leaves the sender's.
    int32_t owner = game_mode == GAME_PILOT_GUNNER ? net_self_index : m.index;
    drone *d = owner >= 0 ? net_player_table[owner].flown : nullptr;
    const char *name = net_player_table[m.index].name;
    if (m.type == NETMSG_CHAFF) {
        if (d != nullptr)
            drone_chaff_launch(d);
        static const char *const text[] = {"%s plays with tinsel."};
        net_obituary(text, 1, name);
    } else {
        if (d != nullptr)
            drone_flare_launch(d);
        static const char *const text[] = {"%s starts a light show."};
        net_obituary(text, 1, name);
    }
}

void on_pilot_packet(const netrecv_message &m)
{
    // Shares net_state_seen with on_state, so a player's pilot packet and state count once between
    // them. Skipped once a flight end reason is set.
    if (!net_peer_to_peer() || !net_flying() || !net_not_self(m) || flight_end_reason != 0 ||
        net_state_seen[m.index] != 0)
        return;
    net_state_seen[m.index]++;
    net_states_received++;
    apser_apply_pilot_packet(m.bytes + NETMSG_PILOT);
}

void on_flag_state(const netrecv_message &m)
{
    net_stop_flight();
    // The sender's lobby row comes from the low byte of his flags. A nonzero side word shows 1.
    int32_t row = static_cast<int32_t>(net_player_table[m.index].flags & NET_ROW_MASK);
    netlobby_show_flag(row, m.get(NETMSG_FLAG_SIDE) != 0 ? 1 : 0);
}

void on_menu_settings(const netrecv_message &m)
{
    net_apply_game_mode();
    link_game_choice = m.get(NETMSG_SETTINGS_MODE);
    // The sender's position byte is flipped: his 0 makes this machine 1, and his 1 makes it 0.
    link_position = 1 - m.bytes[NETMSG_SETTINGS_POSITION];
    link_weather_choice = m.get(NETMSG_SETTINGS_WEATHER);
    link_time_choice = m.bytes[NETMSG_SETTINGS_TIME];
    link_crash_choice = m.bytes[NETMSG_SETTINGS_CRASH];
    if (game_mode == GAME_HEAD_TO_HEAD || game_mode == GAME_LEADER_WINGMAN) {
        // In these two modes the own name and player number follow the position. Position 0 is
        // "Player 1", number 1.
        std::snprintf(net_self_name, sizeof net_self_name, "%s", link_position == 0 ? "Player 1" : "Player 2");
        link_player_number = link_position == 0 ? 1 : 2;
    }
    // The event's other fields are zeros, never another peer's bytes.
    input_event event{EV_SELECT, 0, 0, -1, 0};
    twoplayer_start_from_peer(&event);
}

void on_chat(const netrecv_message &m)
{
    char line[NET_LINE_SIZE];
    // Name and text were ended and made visible by netrecv_check, so both print as at most 8 and
    // 80 characters.
    std::snprintf(line, sizeof line, "> %s : %s", m.name(), reinterpret_cast<const char *>(m.bytes + NETMSG_CHAT_TEXT));
    msgline_add(line);
}

void on_frontend_state(const netrecv_message &m)
{
    int32_t flow = gameflow_get();
    // Applied only on the multiplayer and capture-the-flag screens. netrecv_check has already
    // limited each word to 0 or 1.
    if (!net_flying() && (flow == GAMEFLOW_MULTIPLAYER || flow == GAMEFLOW_CAPTURE_FLAG))
        net_apply_frontend_state(m.bytes);
}

void on_wind(const netrecv_message &m)
{
    mission_wind_speed = m.get(NETMSG_WIND_SPEED);
    mission_wind_direction = m.get(NETMSG_WIND_DIRECTION);
}

void on_ready_reset(const netrecv_message &m)
{
    netlobby_players_refresh();
    // The server's entry is marked ready and the lobby options are disabled.
    net_player_table[m.index].flags |= NET_FLAG_READY;
    netlobby_options_enable(0);
}

void netrecv_handle(const netrecv_message &m)
{
    switch (m.type) {
    case NETMSG_HELLO: on_hello(m); break;
    case NETMSG_COUNT_ANSWER:
    case NETMSG_RECOUNT: on_count(m); break;
    case NETMSG_RENAME: on_rename(m); break;
    case NETMSG_FRONTEND_STATE: on_frontend_state(m); break;
    case NETMSG_MENU_EVENT: on_menu_event(m); break;
    case NETMSG_WIND: on_wind(m); break;
    case NETMSG_READY_RESET: on_ready_reset(m); break;
    case NETMSG_RESYNC: on_resync(m); break;
    case NETMSG_STATE: on_state(m); break;
    case NETMSG_LAUNCH: on_launch(m); break;
    case NETMSG_KILL: on_kill(m); break;
    case NETMSG_DRONE_DESTROYED: on_drone_destroyed(m); break;
    case NETMSG_LEAVE: on_leave(m); break;
    case NETMSG_QUIT: on_quit(m); break;
    case NETMSG_RESPAWN: on_respawn(m); break;
    case NETMSG_CRASH: on_crash(m); break;
    case NETMSG_COLLISION: on_collision(m); break;
    case NETMSG_CHAFF:
    case NETMSG_FLARE: on_decoy(m); break;
    case NETMSG_PILOT_PACKET: on_pilot_packet(m); break;
    case NETMSG_KILLS: killpass_receive_kills(m.bytes); break;
    case NETMSG_HITS: killpass_receive_hits(m.bytes); break;
    case NETMSG_FLAG_STATE: on_flag_state(m); break;
    case NETMSG_START_GAME: netgame_start_from_peer(); break;
    case NETMSG_MENU_SETTINGS: on_menu_settings(m); break;
    case NETMSG_CHAT: on_chat(m); break;
    // The remaining types, the client and server messages, go to server_receive with the node and
    // receive time.
    default: server_receive(m.type, m.bytes, m.node, m.received); break;
    }
}

} // namespace

bool net_aircraft_valid(int32_t type)
{
    // 0 stands for no aircraft. Any other value must be the key of a row in object_type_table.
    if (type == 0)
        return true;
    for (const object_type_row &row : object_type_table)
        if (row.key == type)
            return true;
    return false;
}

// Only x and z are checked; altitude and the matrix are not.
bool net_position_in_world(const uint8_t *message, int32_t offset)
{
    return net_world_xz(netwire_get(message, offset), netwire_get(message, offset + 4));
}

obj_position net_position_read(const uint8_t *message, int32_t offset, const obj_position &last)
{
    // Starts from the last position, so its other fields survive. The rows are read by
    // netwire_rows over the copied matrix.
    obj_position p = last;
    p.x = netwire_get(message, offset);
    p.z = netwire_get(message, offset + 4);
    p.altitude = netwire_get(message, offset + 8);
    netwire_rows(message, offset, p.matrix.m);
    return p;
}

void net_leaves_clear()
{
    std::memset(net_leave_seen, 0, sizeof net_leave_seen);
}

int32_t netrecv_admits(const uint8_t *data, int32_t length)
{
    // In flight the table of players is closed; in the front end a machine
    // joins with its hello.
    return !net_flying() && data != nullptr && length >= NETMSG_SIZE && netwire_get(data, NETMSG_TYPE) == NETMSG_HELLO
               ? 1
               : 0;
}

int32_t net_player_of_drone(int32_t task_number, int32_t drone_number)
{
    // The first entry whose flown drone matches both numbers, or -1.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        const drone *d = net_player_table[i].flown;
        if (d != nullptr && d->number == drone_number && d->task_of != nullptr && d->task_of->number == task_number)
            return i;
    }
    return -1;
}

void net_apply_frontend_state(const uint8_t *message)
{
    // Copies the five words without checking them. On the receive path they were already limited
    // to 0 or 1.
    for (int32_t i = 0; i < NETMSG_OPTIONS_WORDS; i++)
        netlobby_options[i] = netwire_get(message, NETMSG_OPTIONS + 4 * i);
    netlobby_options_show();
}

void apnet_receive_dispatch(net_packet *packet)
{
    if (packet == nullptr)
        return;
    netrecv_message m;
    int32_t length = packet->length;
    // The length must lie between the smallest datagram and the buffer size, and the node must
    // index the player table. Anything else only adds to net_dropped.
    if (length < IPX_DATAGRAM_MIN || length > NET_PACKET_DATA_SIZE || packet->node < 0 || packet->node >= NET_PLAYERS_MAX) {
        net_dropped++;
        return;
    }
    // Zeroing before the copy makes every byte past the packet's length read as zero.
    std::memset(m.bytes, 0, sizeof m.bytes);
    std::memcpy(m.bytes, packet->data, static_cast<size_t>(length));
    m.node = packet->node;
    m.received = packet->receive_time;
    m.type = m.get(NETMSG_TYPE);
    m.index = m.get(NETMSG_INDEX);
    // An unhandled type, a packet shorter than its type's length, or a failed check drops the
    // message and counts it.
    if (!netmsg_type_handled(m.type) || length < netmsg_length_of(m.type) || !netrecv_check(m)) {
        net_dropped++;
        return;
    }
    // Set only for accepted messages, just before the handler reads it.
    net_sender_index = m.index;
    netrecv_handle(m);
}
