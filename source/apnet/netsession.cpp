// The network session's life cycle: start (name, the receive thread, the
// player table), end, the own name, and the two barriers of peer-to-peer
// flights: the start barrier and the wait for every player's state.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/network/netnode.h"
#include "library/system/exit.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/avionics/msgpanel.h"
#include "source/fxgloop.h"

int32_t net_thread_started;
int32_t net_wait_skipped[NET_PLAYERS_MAX];

namespace {

const char *const NETSESSION_PATH = "\\source\\apnet\\netsession";
const char *const NET_NAME_KEY = "Network Name";
const char *const NET_NO_NAME = "NO NAME";

enum : int32_t {
    NET_THREAD_STACK = 32000,
    NET_THREAD_PERIOD = 10000,
    NET_START_RESEND_TICKS = 2000,   // 10 s between start resyncs
    NET_START_SENDS_MAX = 7,
    NET_WAIT_FIRST_TICKS = 200,      // 1 s before the first resend
    NET_WAIT_RESEND_TICKS = 400,     // 2 s between resends
    NET_WAIT_RESENDS_MAX = 4,
    NET_PANEL_ALERT = 4,
    NET_PANEL_FAILED_TICKS = 100,
    NET_PEER_CHECK_START = 21,
    NET_PEER_CHECK_WAIT = 19
};

// Reads 1 while no flight runs: the receive thread's wait word.
std::atomic<int32_t> net_thread_word{1};
bool net_end_registered;

void net_require_peer_to_peer(int32_t where)
{
    if (net_client_server)
        fatal_error("client server games when should be peer-peer (%d)", NETSESSION_PATH, __LINE__, where);
}

// A deadline counts as passed once the tick count is beyond it.
bool net_deadline_passed(int32_t deadline) { return ticks_now() - deadline > 0; }

// Players the frame wait still expects: the others, less those skipped
// after a failed wait whose state has not come since.
int32_t net_wait_expected()
{
    int32_t skipped = 0;
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
        if (net_wait_skipped[i] && !net_state_seen[i])
            skipped++;
    return net_player_count - skipped;
}

// The first 8 printable characters (32-126) of a name: the one every
// machine shows and the preferences keep.
void net_name_printable(char out[NET_NAME_SIZE], const char *text)
{
    size_t n = 0;
    for (; text != nullptr && *text != '\0' && n < NET_NAME_SIZE - 1; text++)
        if (*text >= ' ' && *text <= '~')
            out[n++] = *text;
    out[n] = '\0';
}

void net_name_from(const char *text)
{
    char name[NET_NAME_SIZE];
    net_name_printable(name, text);
    if (name[0] == '\0')
        std::snprintf(net_self_name, sizeof net_self_name, "%s", NET_NO_NAME);
    else
        std::snprintf(net_self_name, sizeof net_self_name, "%s", name);
}

// The own node has moved, so the nodes have moved under the player table: a
// slot listed for a node whose hello has not been heard here (this
// machine's old slot among them) waits for that hello.
void net_unlist_unheard()
{
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        net_player &p = net_player_table[i];
        uint32_t slot = (p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
        if (i != net_self_index && slot == static_cast<uint32_t>(i) && !net_node_greeted(i))
            p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | NET_SLOT_GONE << NET_PLAYER_INDEX_SHIFT;
    }
}

} // namespace

void net_poll_and_deliver()
{
    int32_t before = net_datagrams_received;
    net_poll();
    net_deliver();
    if (net_datagrams_received == before)
        ticks_pause();
}

void net_session_start()
{
    if (net_active) {
        if (!net_thread_started) {
            thread_create("Check Network", net_check_thread, NET_THREAD_STACK, 0);
            net_thread_started = 1;
        }
        char name[NET_NAME_SIZE] = {};
        if (prefs_get_string(NET_NAME_KEY, name, sizeof name))
            net_name_from(name);
        else
            net_name_from(nullptr);
        net_self_index = -1;
        std::memset(net_resync_seen, 0, sizeof net_resync_seen);
        std::memset(net_state_seen, 0, sizeof net_state_seen);
        std::memset(net_wait_skipped, 0, sizeof net_wait_skipped);
        net_resyncs_received = net_states_received = 0;
        for (net_player &p : net_player_table)
            p.flags &= ~(NET_FLAG_READY | NET_FLAG_SERVER_READY);
        net_leaves_clear();
        // A machine takes part once it has said hello in this session; an
        // unknown address gets a node only with its hello.
        net_nodes_forget_greetings();
        net_set_admission(netrecv_admits);
        // Each player's entry moves with his node when the table compacts.
        net_set_nodes_follower(net_players_follow_nodes);
    }
    net_reset_players();
    // Once: a list entry per start would end the session again and again.
    if (!net_end_registered) {
        exit_register(net_session_end);
        net_end_registered = true;
    }
}

void net_check_thread()
{
    net_set_receive_callback(apnet_receive_dispatch);
    thread_set_no_graphics();
    thread_set_period(NET_THREAD_PERIOD);
    thread_wait_flag(&net_thread_word);
    for (;;) {
        net_thread_word.store(flight_running ? 0 : 1);
        if (net_active) {
            net_poll(net_thread_word.load());
            net_deliver();
        }
        thread_yield();
    }
}

void net_set_name(const char *text)
{
    if (!net_active)
        return;
    net_connecting_banner();
    netlobby_players_refresh();
    if (net_self_index == -1)
        return;
    // The text may be the own name itself.
    char copy[NET_NAME_SIZE] = {};
    if (text != nullptr)
        net_name_printable(copy, text);
    if (text == nullptr)
        net_name_from(nullptr);
    else
        std::snprintf(net_self_name, sizeof net_self_name, "%s", copy);
    net_player &p = net_player_table[net_self_index];
    std::memcpy(p.name, net_self_name, NET_NAME_SIZE);
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | static_cast<uint32_t>(net_self_index) << NET_PLAYER_INDEX_SHIFT;
    net_node_set_name(net_self_index, net_self_name);
    netlobby_players_refresh();
    prefs_set_string(NET_NAME_KEY, net_self_name);
}

void net_connecting_banner()
{
    int32_t self = net_find_self_node();
    if (self != net_self_index) {
        // Only a real slot is reset; -1 names none.
        if (net_self_index >= 0 && net_self_index < NET_PLAYERS_MAX) {
            net_player &old = net_player_table[net_self_index];
            net_name_connecting(old.name);
            old.aircraft_type = 0;
        }
        net_self_index = self;
        net_unlist_unheard();
    }
    if (net_self_index >= 0)
        net_player_table[net_self_index].aircraft_type = net_aircraft_type(net_player_table[net_self_index].aircraft_type);
}

void net_session_end()
{
    if (net_active) {
        net_session_quit();
        int32_t self = net_find_self_node();
        for (int32_t i = NET_NODES_MAX - 1; i >= 0; i--)
            if (i != self && net_node_in_use(i))
                net_drop_node(i);
        net_active = 0;
    }
    net_close_transport(net_channel + NET_SOCKET_BASE);
    net_close();
}

void net_start_barrier()
{
    net_require_peer_to_peer(NET_PEER_CHECK_START);
    if (!net_active)
        return;
    int32_t deadline = 0;
    int32_t sends = 0;
    bool first = true;
    while (net_resyncs_received < net_player_count) {
        net_poll_and_deliver();
        if (first || net_deadline_passed(deadline)) {
            first = false;
            net_send_resync();
            deadline = ticks_now() + NET_START_RESEND_TICKS;
            if (++sends == NET_START_SENDS_MAX) {
                // Nobody answered: the flight goes on alone.
                net_active = 0;
                net_player_count = 0;
                break;
            }
        }
    }
    net_resyncs_received = 0;
}

void net_wait_all()
{
    net_require_peer_to_peer(NET_PEER_CHECK_WAIT);
    if (!net_active)
        return;
    int32_t deadline = ticks_now() + NET_WAIT_FIRST_TICKS;
    int32_t resends = 0;
    while (net_states_received < net_wait_expected()) {
        net_poll_and_deliver();
        if (net_deadline_passed(deadline)) {
            deadline = ticks_now() + NET_WAIT_RESEND_TICKS;
            resends++;
            net_send_resync();
            if (resends > NET_WAIT_RESENDS_MAX) {
                message_panel_print("Network Failed", NET_PANEL_ALERT, NET_PANEL_FAILED_TICKS);
                message_panel_print("Re-Syncing", NET_PANEL_ALERT, NET_PANEL_FAILED_TICKS);
                // Whoever stayed silent is not waited for again until his
                // next state.
                for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
                    if (i != net_self_index && !net_state_seen[i] &&
                        (net_player_table[i].flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT ==
                            static_cast<uint32_t>(i))
                        net_wait_skipped[i] = 1;
                break;
            }
        }
    }
    std::memset(net_state_seen, 0, sizeof net_state_seen);
    net_states_received = 0;
}
