// Wingman and group commands.
#include "source/drone/wingman.h"

#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/system/key.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/waypoint.h"
#include "source/sound/soundev.h"
#include "source/sound/speechq.h"

namespace {
const char WINGMAN_PATH[] = "\\source\\drone\\wingman";
// Values of the drone's air_phase during which follow drops the order.
constexpr int32_t AIR_PHASE_TAKE_OFF = 2, AIR_PHASE_APPROACH = 3;
// Passed to message_panel_print with each command's text.
constexpr int32_t ORDER_PRIORITY = 3, ORDER_LIFETIME = 1000;

enum class order { home, follow, attack, resume };

struct command {
    int32_t code;
    order what;
    bool group;
    int32_t sample;
    const char *text;
};

// One row per key code: the order, whether it goes to the whole group, the reply sample and the
// panel text.
const command commands[] = {
    {WINGMAN_KEY_HOME, order::home, false, 149, "WM: Going Home"},
    {WINGMAN_KEY_FOLLOW, order::follow, false, 147, "WM: Follow you"},
    {WINGMAN_KEY_ATTACK, order::attack, false, 148, "WM: Attack Tgt"},
    {WINGMAN_KEY_RESUME, order::resume, false, 150, "WM: Resume Pth"},
    {GROUP_KEY_HOME, order::home, true, 153, "GRP:Going Home"},
    {GROUP_KEY_FOLLOW, order::follow, true, 151, "GRP:Follow you"},
    {GROUP_KEY_ATTACK, order::attack, true, 152, "GRP:Attack Tgt"},
    {GROUP_KEY_RESUME, order::resume, true, 154, "GRP:Resume Path"},
};

void clear_target(drone *d)
{
    // The world's target state is cleared before the drone's own pointer.
    drone_world.drone_clear_target(d);
    d->target = nullptr;
}

// The current waypoint moves to wp only forward along the route.
void move_on_to(drone *d, waypoint *wp)
{
    // Example: with a current arrival of 800, a wp arriving at 1200 is taken and one at 400 is
    // not. An unknown arrival of -1 never beats a known one, but any known arrival beats a current
    // -1.
    if (wp != nullptr && (d->current_waypoint == nullptr || wp->arrival > d->current_waypoint->arrival))
        d->current_waypoint = wp;
}

void going_home(drone *d)
{
    // A drone already heading home keeps its route and its remembered previous waypoint.
    if (d->flags & DRONE_FLAG_GOING_HOME)
        return;
    clear_target(d);
    // Saved for resume, which restarts the route from here.
    d->previous_waypoint = d->current_waypoint;
    // The first approach waypoint of the path wins. If it lies behind the current one by arrival,
    // the current waypoint stays.
    if (waypoint *approach = waypoint_find_type(d->first_waypoint, WAYPOINT_APPROACH)) {
        move_on_to(d, approach);
    } else {
        waypoint *last = d->first_waypoint != nullptr ? waypoint_last(d->first_waypoint) : nullptr;
        waypoint *z = last;
        // Walks back from the tail past waypoints at or below altitude 0 to the last airborne one,
        // then heads for the waypoint before it.
        while (z != nullptr && z->altitude <= 0)
            z = z->prev;
        // With no airborne waypoint at all, the drone jumps straight to the last waypoint, even
        // backward.
        if (z == nullptr) {
            if (last != nullptr)
                d->current_waypoint = last;
        } else {
            // The first waypoint as the last airborne one has none before
            // it: the current waypoint stays.
            move_on_to(d, z->prev);
        }
    }
    d->flags &= ~(uint32_t)(DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME);
    d->flags |= DRONE_FLAG_GOING_HOME;
}

void follow(drone *d)
{
    // During these phases the order is dropped, and the drone keeps its target, route and flags.
    if (d->air_phase == AIR_PHASE_TAKE_OFF || d->air_phase == AIR_PHASE_APPROACH)
        return;
    clear_target(d);
    // The current waypoint is kept and only the flags change. resume later starts from
    // previous_waypoint.
    d->previous_waypoint = d->current_waypoint;
    d->flags |= DRONE_FLAG_FOLLOW_LEAD;
    d->flags &= ~(uint32_t)DRONE_FLAG_GOING_HOME;
}

// 0 when the player has no target to give.
int32_t attack(drone *d)
{
    target_record *t = user_drone != nullptr ? user_drone->target : nullptr;
    if (t == nullptr || t->kind == TARGET_NONE)
        return 0;
    // A drone handed its own target, or itself as the target, is left unchanged, but the order
    // still counts as given.
    if (t == &d->own_target || (t->kind == TARGET_MOBILE && t->object == &d->object))
        return 1;
    // The drone points at the player's target record rather than holding a copy. The follow flag
    // is left as it was.
    d->target = t;
    d->flags &= ~(uint32_t)DRONE_FLAG_GOING_HOME;
    return 1;
}

void resume(drone *d)
{
    // Without a saved previous waypoint nothing changes, and the target stays.
    if (d->previous_waypoint == nullptr)
        return;
    clear_target(d);
    d->flags &= ~(uint32_t)(DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME);
    waypoint *n = nearest_leader_waypoint(d);
    // Walks the drone's own route from the saved waypoint. At the first target waypoint it resumes
    // one before it, or at it when it has no predecessor.
    for (waypoint *wp = d->previous_waypoint; wp != nullptr && wp != n; wp = wp->next) {
        if (wp->type == WAYPOINT_TARGET) {
            d->current_waypoint = wp->prev != nullptr ? wp->prev : wp;
            return;
        }
    }
    // Without a player's route there is nothing to resume along: the
    // current waypoint stays.
    if (n != nullptr)
        d->current_waypoint = n;
}

// 0 stops a group order.
int32_t give(order what, drone *d)
{
    switch (what) {
    case order::home:
        going_home(d);
        return 1;
    case order::follow:
        follow(d);
        return 1;
    case order::attack:
        return attack(d);
    case order::resume:
        resume(d);
        return 1;
    }
    // Reached only for a value outside the four orders.
    return 1;
}
} // namespace

waypoint *nearest_leader_waypoint(const drone *d)
{
    if (user_drone == nullptr)
        return nullptr;
    waypoint *best = nullptr;
    int32_t best_distance = 0;
    for (waypoint *wp = user_drone->first_waypoint; wp != nullptr; wp = wp->next) {
        // The differences are taken in unsigned arithmetic so that a wrap-around cannot overflow a
        // signed int. The strict < keeps the first of equal distances.
        int32_t dist = approx_dist2((int32_t)((uint32_t)wp->x - (uint32_t)d->position.x),
                                    (int32_t)((uint32_t)wp->z - (uint32_t)d->position.z));
        if (best == nullptr || dist < best_distance) {
            best = wp;
            best_distance = dist;
        }
    }
    return best;
}

int32_t wingman_command_key(int32_t code, key_handler *)
{
    const command *c = nullptr;
    // The loop does not stop at a match; the codes in the table are distinct, so only one row can
    // match.
    for (const command &k : commands)
        if (k.code == code)
            c = &k;
    if (c == nullptr) {
        fatal_error("attempting to pass UNKNOWN message to wingman!", WINGMAN_PATH, __LINE__);
        return 0;
    }
    if (user_drone != nullptr) {
        if (c->group) {
            // A group order goes to each drone after the player's in the list. It stops at the
            // first that returns 0, which with attack means the player has no target, so then no
            // drone gets it.
            for (drone *d = user_drone->next; d != nullptr; d = d->next)
                if (!give(c->what, d))
                    break;
        } else if (user_drone->next != nullptr) {
            // A single order reaches only the drone directly after the player's.
            give(c->what, user_drone->next);
        }
    }
    // The reply goes out even when no drone received the order. Group replies are queued as speech
    // followed by the callsign; single replies play at once.
    if (c->group) {
        speech_queue_add(c->sample);
        speech_queue_add(speech_callsign_sample());
    } else {
        sound_play_radio(c->sample);
    }
    drone_world.message_panel_print(c->text, ORDER_PRIORITY, ORDER_LIFETIME);
    return 1;
}

void wingman_bind_keys()
{
    for (const command &c : commands)
        key_add_handler(c.code, wingman_command_key);
}
