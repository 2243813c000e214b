// The debriefing's judges, run in a fixed order over the debrief records:
// flight time, route, waypoint targets, EXTRA objects, kill tally, target
// counts, reconnaissance, prohibited targets, landing place, ejection, loss
// of the aircraft, landing, the pilot's fate and the kill lists.
#include "source/menus/debrief/judge.h"
#include "source/menus/debrief/debrief.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "library/3dvisual/fxfeatur.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/drone/human.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/dynamic.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/objective.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "source/weapons/decoys.h"
#include "source/weapons/impacts.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"

// Set together by debrief_judge. debrief_flight_result drops to failure only through the flight
// judges, and debrief_count_result keeps the result as it stood after the target counts.
int32_t debrief_result, debrief_flight_result, debrief_count_result;
int32_t debrief_lost, debrief_aborted, debrief_enemy_territory, debrief_away_from_base, debrief_front_distance;
int32_t debrief_pilot_fate;
int32_t debrief_casualties, debrief_friendly_kills, debrief_ground_kills, debrief_air_kills, debrief_success_tally,
    debrief_outstanding_tally;
int32_t debrief_flight_ticks;
// The indexes are side, then type, then killer. The sides are 0 allied, 1 enemy and 2 civilian,
// and the killers are KILLER_PLAYER, KILLER_ALLIED and KILLER_ENEMY.
int32_t debrief_kill_table[DEBRIEF_SIDES][DEBRIEF_TYPES][DEBRIEF_KILLERS];
// Filled by debrief_init: each type maps to the type it is listed under, or to itself.
int16_t debrief_type_map[DEBRIEF_TYPES];
// The report. Each debrief_print adds a newline and then its line.
char debrief_text[DEBRIEF_TEXT_SIZE];
// These are applied after every judge has run. When both are set, outstanding wins.
int32_t debrief_force_success, debrief_force_outstanding;

namespace {

const char JUDGE_PATH[] = "\\source\\menus\\debrief\\judge";

enum : int32_t { WAYPOINT_KIND_TARGET = 4, FEATURE_RUNWAY = 6, FEATURE_RIVER = 1, FEATURE_LAKE = 2, FEATURE_SEA = 3 };
enum : int32_t { OBJECT_RUNWAY_HIT = 11, TASK_DEFENCE_SUPPRESSION = 4, ENEMY_SIDE = 2 };
// Victim sides of the flags' bits 1-2.
enum : int32_t { VICTIM_ALLIED = 1, VICTIM_ENEMY = 2, VICTIM_CIVILIAN = 3 };
enum : int32_t { KILLER_PLAYER = 0, KILLER_ALLIED = 1, KILLER_ENEMY = 2 };

// Enemy types in this list count as air kills, and all other enemy types count as ground kills.
const int32_t air_types[] = {3,   34,  64,  103, 222, 225, 228, 231, 234, 237,  307,  453,  504,
                             507, 577, 606, 607, 686, 932, 990, 1038, 1056, 1066, 1085, 1145, 1232};

struct merge_row {
    int16_t listed;
    int16_t first, last; // a run of types
};
// The types listed under another type (runs of consecutive types).
const merge_row merges[] = {
    {0, 13, 13},      {0, 19, 19},      {0, 25, 25},      {0, 28, 28},      {0, 102, 102},    {0, 141, 141},
    {0, 144, 144},    {11, 41, 41},     {11, 62, 62},     {11, 195, 195},   {11, 197, 197},   {11, 257, 257},
    {16, 350, 370},   {16, 374, 383},   {64, 103, 103},   {99, 100, 101},   {111, 46, 46},    {153, 154, 155},
    {156, 157, 168},  {156, 185, 188},  {216, 426, 426},  {243, 472, 472},  {267, 264, 264},  {267, 476, 476},
    {273, 38, 38},    {408, 412, 412},  {442, 482, 483},  {447, 334, 334},  {473, 312, 312},  {480, 215, 215},
    {480, 341, 341},  {480, 440, 440},  {480, 443, 443},  {480, 481, 481},  {640, 916, 918},  {678, 679, 679},
    {680, 681, 682},  {680, 696, 696},  {680, 708, 708},  {680, 710, 710},  {680, 712, 712},  {680, 714, 714},
    {680, 716, 716},  {680, 718, 718},  {680, 720, 720},  {686, 687, 695},  {743, 919, 921},  {769, 772, 772},
    {769, 775, 775},  {769, 778, 778},  {797, 798, 806},  {807, 808, 816},  {807, 819, 828},  {829, 874, 874},
    {829, 879, 879},  {833, 834, 834},  {833, 838, 838},  {833, 841, 841},  {844, 847, 847},  {844, 849, 849},
    {880, 881, 889},  {932, 935, 935},  {932, 938, 938},  {932, 941, 941},  {932, 944, 944},  {932, 947, 947},
    {932, 949, 949},  {932, 952, 952},  {932, 955, 955},  {932, 958, 958},  {932, 961, 961},  {932, 964, 964},
    {984, 987, 989},
};

bool is_air_type(int32_t type)
{
    for (int32_t t : air_types)
        if (t == type)
            return true;
    return false;
}

bool valid_type(int32_t type) { return type >= 0 && type < DEBRIEF_TYPES; }
// Types mapped to 0, and type 0 itself, are not listed. Their player kills count as no casualty,
// and their counts end up in row 0, which judge_kill_lists skips.
bool listed(int32_t type) { return valid_type(type) && debrief_type_map[type] != 0; }

// The type is the low 16 bits of the first word saved in the record. It is not read from the
// object, whose state may have changed since.
int32_t gndobj_type(const dbrecord &r) { return (int32_t)((uint32_t)r.extra & 0xffff); }

// Returns the side field of a flags word. The victim values 1 to 3 and the killer values 1 and 2
// are compared against it.
int32_t side_of(uint32_t flags) { return (int32_t)((flags & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT); }
int32_t drone_side(const drone *d) { return side_of(d->object.state); }

// After fail_flight this is false. That is why the judges that call it print their failure line at
// most once.
bool results_above_failure() { return debrief_result > DEBRIEF_FAILURE; }

void fail_flight()
{
    debrief_result = DEBRIEF_FAILURE;
    debrief_flight_result = DEBRIEF_FAILURE;
}

const char *name_or_empty(const char *name) { return name != nullptr ? name : ""; }

// The killer class of a kill record.
int32_t killer_class(const dbrecord &r)
{
    if (r.cause == DBRECORD_CAUSE_PLAYER)
        return KILLER_PLAYER;
    if (r.cause == DBRECORD_CAUSE_ALLIED || r.cause == DBRECORD_CAUSE_ENEMY)
        return r.cause;
    int32_t side;
    if (r.shooter_drone != nullptr) {
        if (r.shooter_drone == user_drone)
            return KILLER_PLAYER;
        side = drone_side(r.shooter_drone);
    } else if (r.shooter_object != nullptr) {
        side = side_of(r.shooter_object->flags);
    } else {
        return KILLER_ALLIED;
    }
    if (side == VICTIM_ALLIED || side == VICTIM_ENEMY)
        return side;
    fatal_error("Object destroyed by neutral forces!!", JUDGE_PATH, __LINE__);
    return KILLER_ALLIED;
}

int32_t count_of_records(int32_t type)
{
    int32_t n = 0;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        n += r->type == type ? 1 : 0;
    return n;
}

// The merged time records are summed with unsigned wrapping.
void judge_flight_time()
{
    debrief_flight_ticks = 0;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        if (r->type == DBRECORD_TIME)
            debrief_flight_ticks = (int32_t)((uint32_t)debrief_flight_ticks + (uint32_t)r->value);
}

// The planner shows the player's route from its first waypoint.
void judge_route()
{
    if (waypoint *route = debrief_world.route())
        waypoint_select(waypoint_first(route));
}

void judge_waypoint_targets()
{
    // A runway-target route is judged instead by the runway check in judge_target_counts.
    if (debrief_world.route_has_runway_target())
        return;
    int32_t found = 0, destroyed = 0;
    for (waypoint *wp = debrief_world.route(); wp != nullptr; wp = waypoint_next(wp)) {
        if (waypoint_type(wp) != WAYPOINT_KIND_TARGET)
            continue;
        // A target waypoint counts only when a ground object is found near it, and that object's
        // destroyed bit decides. The line is printed only when at least one was found and all of
        // them were destroyed.
        const gndobj_entry *g = debrief_world.nearest_object(waypoint_x(wp), waypoint_y(wp));
        if (g == nullptr)
            continue;
        found++;
        if ((g->flags & TARGET_BIT_DESTROYED) != 0) {
            destroyed++;
            debrief_success_tally++;
        }
    }
    if (found > 0 && destroyed == found)
        debrief_print("All waypoint targets were destroyed.");
}

// Each gameplay object of a type whose nearest ground object is destroyed.
template <class F>
void each_destroyed_gameplay_object(int32_t type, F &&then)
{
    for (int32_t sx = 0; sx < GAMEPLAY_SECTORS; sx++)
        for (int32_t sz = 0; sz < GAMEPLAY_SECTORS; sz++)
            for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++) {
                const gameplay_object *o = gameplay_slot_object(sx, sz, type, slot);
                if (o == nullptr)
                    continue;
                const gndobj_entry *g = debrief_world.nearest_object(o->x, o->z);
                if (g != nullptr && (g->flags & TARGET_BIT_DESTROYED) != 0)
                    then();
            }
}

// A civilian victim: listed under its side; the player's kill of a listed
// type is a casualty.
void tally_civilian(int32_t type, int32_t killer)
{
    debrief_kill_table[2][type][killer]++;
    if (killer == KILLER_PLAYER && listed(type))
        debrief_casualties++;
}

void tally_drone(const dbrecord &r, int32_t killer)
{
    const drone *d = static_cast<const drone *>(r.data);
    if (d == nullptr)
        return;
    // The drone's shape is its type. Types outside the table are skipped entirely, so they add to
    // no count.
    const int32_t type = d->object.shape;
    if (!valid_type(type))
        return; // a victim of no listed type is not counted
    switch (drone_side(d)) {
    case VICTIM_ALLIED:
        debrief_kill_table[0][type][killer]++;
        // Killing an allied drone of a listed type counts both as a friendly kill and as a
        // casualty.
        if (killer == KILLER_PLAYER && listed(type)) {
            debrief_friendly_kills++;
            debrief_casualties++;
        }
        break;
    case VICTIM_ENEMY:
        if (killer == KILLER_PLAYER) {
            if (is_air_type(type))
                debrief_air_kills++;
            else
                debrief_ground_kills++;
        }
        debrief_kill_table[1][type][killer]++;
        break;
    case VICTIM_CIVILIAN:
        tally_civilian(type, killer);
        break;
    default:
        break;
    }
}

bool is_enemy_defence(int32_t type)
{
    // The names are compared rather than the types, so every type with the same long name as the
    // enemy's AAA or SAM type counts as a defence.
    const char *name = debrief_world.long_name(type);
    const char *aaa = debrief_world.long_name(debrief_world.enemy_aaa_type());
    const char *sam = debrief_world.long_name(debrief_world.enemy_sam_type());
    return name != nullptr && ((aaa != nullptr && std::strcmp(name, aaa) == 0) ||
                               (sam != nullptr && std::strcmp(name, sam) == 0));
}

void tally_object(const dbrecord &r, int32_t killer)
{
    const gndobj_entry *g = static_cast<const gndobj_entry *>(r.data);
    const int32_t type = gndobj_type(r);
    if (g == nullptr || !valid_type(type))
        return;
    switch (side_of(g->flags)) {
    case VICTIM_ALLIED:
        if (killer == KILLER_PLAYER && listed(type)) {
            debrief_casualties++;
            debrief_friendly_kills++;
        }
        break;
    case VICTIM_ENEMY:
        debrief_kill_table[1][type][killer]++;
        if (killer != KILLER_PLAYER)
            break;
        debrief_ground_kills++;
        // The player's kill of an enemy defence counts toward success on a defence-suppression
        // task and toward outstanding on any other task.
        if (is_enemy_defence(type)) {
            if (debrief_world.player_task_type() == TASK_DEFENCE_SUPPRESSION)
                debrief_success_tally++;
            else
                debrief_outstanding_tally++;
        }
        break;
    case VICTIM_CIVILIAN:
        tally_civilian(type, killer);
        break;
    default:
        break;
    }
}

void judge_kill_tally()
{
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r)) {
        if (r->type == DBRECORD_DRONE_DESTROYED)
            tally_drone(*r, killer_class(*r));
        else if (r->type == DBRECORD_OBJECT_DESTROYED)
            tally_object(*r, killer_class(*r));
    }
    // After tallying, each type's counts move into the type it is listed under, and its own row is
    // zeroed. For example, a kill of type 355 ends up under 16.
    for (int32_t t = 0; t < DEBRIEF_TYPES; t++) {
        const int32_t m = debrief_type_map[t];
        if (m == t)
            continue;
        for (auto &side : debrief_kill_table)
            for (int32_t k = 0; k < DEBRIEF_KILLERS; k++) {
                side[m][k] += side[t][k];
                side[t][k] = 0;
            }
    }
}

// Whether a drone record names the drone (with the player as the shooter
// when asked).
bool named_by_record(const drone *d, bool by_player)
{
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        if (r->type == DBRECORD_DRONE_DESTROYED && r->data == d && (!by_player || killer_class(*r) == KILLER_PLAYER))
            return true;
    return false;
}

// A victim carrying the failure flag counts as a casualty. The success flag adds to the success
// tally, but when success_needs_record is set a destroyed record must name the victim. The
// outstanding flag always needs a record showing the player as the shooter.
void count_kill_flags(uint32_t flags, const drone *victim, bool success_needs_record)
{
    if ((flags & DRONE_FLAG_KILL_FAILURE) != 0)
        debrief_casualties++;
    if ((flags & DRONE_FLAG_KILL_SUCCESS) != 0 && (!success_needs_record || named_by_record(victim, false)))
        debrief_success_tally++;
    if ((flags & DRONE_FLAG_KILL_OUTSTANDING) != 0 && named_by_record(victim, true))
        debrief_outstanding_tally++;
}

// Too few mines always fails. With success_line set, enough mines makes the result a success;
// without it, enough mines only adds the line. capital picks a sentence that stands alone or one
// that continues the line before it.
void mines_line(bool capital, bool success_line)
{
    if (mines_good < mine_waypoint_count) {
        debrief_result = DEBRIEF_FAILURE;
        debrief_print(capital ? "Not enough mines successfully layed." : "but not enough mines successfully layed.");
    } else {
        if (success_line)
            debrief_result = DEBRIEF_SUCCESS;
        debrief_print(capital ? "Enough mines successfully layed." : "and enough mines successfully layed.");
    }
}

void judge_target_counts()
{
    for (task *t = task_first(); t != nullptr; t = task_next(t))
        for (drone *d = task_first_drone(t); d != nullptr; d = d->next) {
            // A leading drone's success needs a destroyed record, but its members' successes do
            // not. The members are judged by the leader's flags.
            if (d->destroyed)
                count_kill_flags(d->flags, d, true);
            for (drone *m = d->first_member; m != nullptr; m = m->next)
                if (m->destroyed)
                    count_kill_flags(d->flags, m, false);
        }
    const int32_t success = mission_success_count, outstanding = mission_outstanding_count;
    // The branches are tried in order. Casualties above the mission's allowance fail at once.
    // Otherwise enough success targets give success, or outstanding when the two tallies together
    // reach the outstanding count. For example, with success 3 and outstanding 5, tallies of 3 and
    // 1 give success, and 3 and 2 give outstanding.
    if (debrief_casualties > mission_failure_count) {
        debrief_print("Allied or civilian casualties too high.");
        debrief_result = DEBRIEF_FAILURE;
    } else if (success > 0 && debrief_success_tally >= success) {
        if (debrief_outstanding_tally + debrief_success_tally < outstanding) {
            debrief_result = DEBRIEF_SUCCESS;
            debrief_print("Enough targets for success.");
        } else {
            debrief_result = DEBRIEF_OUTSTANDING;
            debrief_print("Outstanding number of targets.");
        }
        if (mine_waypoint_count > 0)
            mines_line(false, false);
    } else if (success == 0 && debrief_outstanding_tally > 0 &&
               debrief_outstanding_tally + debrief_success_tally >= outstanding) {
        debrief_result = DEBRIEF_OUTSTANDING;
        debrief_print("Outstanding number of targets destroyed.");
        if (mine_waypoint_count > 0)
            mines_line(true, false);
    } else if (success > 0) {
        // The result stays the failure set at the start of debrief_judge.
        debrief_print("Insufficient targets destroyed.");
    } else {
        if (mission_humans_loaded_count > 0) {
            debrief_result = humans_picked_up >= mission_humans_loaded_count ? DEBRIEF_SUCCESS : DEBRIEF_FAILURE;
            debrief_print(" ");
        } else if (mission_humans_deployed_count > 0) {
            debrief_result = humans_dropped_off >= mission_humans_deployed_count ? DEBRIEF_SUCCESS : DEBRIEF_FAILURE;
            debrief_print(" ");
        }
        if (mine_waypoint_count > 0)
            mines_line(true, true);
        const int32_t reason = flight_end_reason;
        const bool loss = reason == FLIGHT_END_COLLISION || reason == FLIGHT_END_CRASH ||
                          reason == FLIGHT_END_SHOT_DOWN || reason == FLIGHT_END_OVERSPEED ||
                          reason == FLIGHT_END_DITCHED;
        const bool landed = count_of_records(DBRECORD_LANDING) > 0;
        // A mission with no targets, passengers or mines succeeds on good flying. The flight must
        // have landed, or ended for a reason other than the player's own, without losing the
        // aircraft.
        if (mine_waypoint_count == 0 && mission_humans_loaded_count <= 0 && mission_humans_deployed_count <= 0 &&
            (landed || (reason != 0 && reason != FLIGHT_END_PLAYER)) && !loss) {
            debrief_result = DEBRIEF_SUCCESS;
            debrief_print("Good flying.");
        }
        if (debrief_world.route_has_runway_target()) {
            if (runway_destroyed) {
                debrief_result = DEBRIEF_SUCCESS;
                debrief_print("Runway destroyed.");
            } else {
                debrief_print("Runway was not destroyed.");
            }
        }
    }
    // Kept before the later judges change the result. show_result uses it to tell a target failure
    // from a flight failure.
    debrief_count_result = debrief_result;
}

void judge_reconnaissance()
{
    if (recon_waypoint_count <= 0)
        return;
    if (recon_sent_count < recon_waypoint_count) {
        debrief_result = DEBRIEF_FAILURE;
        debrief_print(recon_sent_count == 0 ? "You failed to send any reconnaissance data."
                                            : "You failed to send all required reconnaissance data.");
        return;
    }
    // Sending all the reconnaissance turns any result into success but keeps an outstanding one.
    if (debrief_result != DEBRIEF_OUTSTANDING)
        debrief_result = DEBRIEF_SUCCESS;
    debrief_print("Reconnaissance data was sent successfully.");
}

void judge_prohibited_targets()
{
    // Only the first destroyed prohibited target prints the line, because fail_flight makes
    // results_above_failure false from then on.
    each_destroyed_gameplay_object(GAMEPLAY_KEEP, [] {
        if (!results_above_failure())
            return;
        debrief_print("However, you destroyed a prohibited target.");
        fail_flight();
    });
}

const dbrecord *last_landing()
{
    const dbrecord *last = nullptr;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        if (r->type == DBRECORD_LANDING)
            last = r;
    return last;
}

void judge_landing_place()
{
    const dbrecord *l = last_landing();
    if (l == nullptr)
        return;
    const int32_t side = debrief_world.sector_side_at(l->value, l->killer);
    // Only a landing on a runway in an allied or neutral sector counts as back at base. Only the
    // last landing counts.
    debrief_away_from_base = !(debrief_world.feature_type_at(l->value, l->killer) == FEATURE_RUNWAY &&
                               (side == GAMEPLAY_SIDE_ALLIED || side == GAMEPLAY_SIDE_NEUTRAL));
    if (side != GAMEPLAY_SIDE_ENEMY)
        return;
    // Landing in an enemy sector fails the flight and marks it aborted and in enemy territory. The
    // distance to the front that is kept here is used by territory_fate.
    if (results_above_failure())
        fail_flight();
    debrief_aborted = 1;
    debrief_enemy_territory = 1;
    debrief_front_distance = debrief_world.front_distance_at(l->value, l->killer);
}

void judge_ejection()
{
    if (!debrief_world.player_ejected())
        return;
    // Ejecting fails the result but not debrief_flight_result.
    debrief_result = DEBRIEF_FAILURE;
    debrief_print("\nPilot Ejected.");
    const int32_t r = random_rand() % 100;
    // With r from 0 to 99 in enemy territory, 0 to 39 leaves the pilot unharmed (40%), 40 to 49
    // injured (10%), 50 to 69 missing (20%), 70 to 96 a prisoner (27%) and 97 to 99 killed (3%).
    // At home the split is 80% unharmed, 17% injured and 3% killed.
    if (debrief_enemy_territory)
        debrief_pilot_fate = r < 40 ? FATE_NONE : r < 50 ? FATE_INJURED : r < 70 ? FATE_MISSING : r < 97 ? FATE_PRISONER : FATE_KILLED;
    else
        debrief_pilot_fate = r < 80 ? FATE_NONE : r < 97 ? FATE_INJURED : FATE_KILLED;
}

void territory_fate()
{
    if (!debrief_enemy_territory)
        return;
    // One step from the front, an unharmed pilot becomes a prisoner or escapes, decided by the
    // random number's lowest bit. Three or more steps away always means a prisoner, and this
    // replaces any earlier fate. At distance 2 the fate is left as it is.
    if (debrief_front_distance == 1) {
        const int32_t r = random_rand();
        if (debrief_pilot_fate == FATE_NONE)
            debrief_pilot_fate = (r & 1) != 0 ? FATE_PRISONER : FATE_ESCAPED;
    } else if (debrief_front_distance >= 3) {
        debrief_pilot_fate = FATE_PRISONER;
    }
}

void crash_fate()
{
    if (debrief_pilot_fate != FATE_NONE)
        return;
    int32_t chance = 50;
    if (flight_model.landing_outcome == LANDING_ENGINE_FIRE)
        chance = 98;
    else if (flight_model.landing_outcome == LANDING_GEAR_COLLAPSE)
        chance = 10;
    else if (flight_model.landing_outcome == LANDING_CRASH && flight_model.landing_severity >= 1.0f)
        chance = (int32_t)(40.0f * flight_model.landing_severity);
    // The comparison is <=, so a chance of 50 kills on 51 of the 100 values. A crash with severity
    // 1.5 gives a chance of 60, which kills on 61 values. The second draw injures the pilot on 6
    // of its 10 values. Otherwise a pilot in enemy territory goes missing.
    if (random_rand() % 100 <= chance) {
        debrief_pilot_fate = FATE_KILLED;
        return;
    }
    if (random_rand() % 10 <= 5) {
        debrief_pilot_fate = FATE_INJURED;
        territory_fate();
    } else if (debrief_enemy_territory) {
        debrief_pilot_fate = FATE_MISSING;
    }
}

void lost_killed()
{
    debrief_pilot_fate = FATE_KILLED;
    debrief_lost = 1;
    // A lost aircraft is not counted as an aborted flight, even if an earlier judge marked it
    // aborted.
    debrief_aborted = 0;
}

void destroyed_line()
{
    if (!results_above_failure())
        return;
    debrief_print("Mission Failed - Z44 destroyed.");
    fail_flight();
}

void judge_loss()
{
    switch (flight_end_reason) {
    case FLIGHT_END_COLLISION: {
        destroyed_line();
        const int32_t hit = flight_end_object;
        // Hitting the runway object is treated as a crash landing. The pilot's fate is drawn by
        // crash_fate, and the aircraft is not marked lost here.
        if (hit == OBJECT_RUNWAY_HIT) {
            debrief_print("Z44 crash landed.");
            crash_fate();
            debrief_aborted = 0;
            return;
        }
        if (hit == 0)
            debrief_print("Z44 crashed");
        else if (listed(hit))
            debrief_print("Z44 collided with %s.", name_or_empty(debrief_world.long_name(debrief_type_map[hit])));
        else
            debrief_print("Z44 collided with %s.", name_or_empty(debrief_world.short_name(hit)));
        lost_killed();
        return;
    }
    case FLIGHT_END_CRASH:
        switch (flight_model.landing_outcome) {
        case LANDING_ENGINE_FIRE:
            debrief_print("Mission failed due to damage caused by a severe engine fire.\n");
            break;
        case LANDING_CRASH: {
            debrief_print("Mission failed because you crash landed.\n");
            static const char *const criteria[] = {"-\tDescent rate too high", "-\tVelocity too high",
                                                   "-\tRoll angle too high", "-\tPitch angle too high/low",
                                                   "-\tBeta angle too high"};
            const uint8_t bits = flight_model.landing_fail_bits;
            // Bits 0 to 4 of the fail bits select, in order, the five criteria lines. The final
            // empty print adds a blank line after the list.
            if ((bits & 0x1f) != 0) {
                debrief_print("\nLanding criteria that you failed to meet:");
                for (int32_t b = 0; b < 5; b++)
                    if ((bits & (1 << b)) != 0)
                        debrief_print("%s", criteria[b]);
                debrief_print("%s", "");
            }
            break;
        }
        case LANDING_GEAR_COLLAPSE:
            debrief_print("Mission failed due to landing gear collapse caused by excessive speed.\n");
            break;
        case 5:
            debrief_print("Mission failed because you crash landed.");
            break;
        default:
            break;
        }
        // A crash fails the flight and loses the pilot, whatever the landing outcome was.
        fail_flight();
        lost_killed();
        return;
    case FLIGHT_END_SHOT_DOWN:
        destroyed_line();
        if (flight_end_object != 0)
            debrief_print("Z44 was shot down by %s.", name_or_empty(debrief_world.long_name(flight_end_object)));
        else
            debrief_print("Z44 was shot down");
        lost_killed();
        return;
    case FLIGHT_END_OVERSPEED:
        destroyed_line();
        debrief_print("Z44 disintegrated due to excessive speed.");
        lost_killed();
        return;
    case FLIGHT_END_DITCHED: {
        destroyed_line();
        const int32_t x = user_drone != nullptr ? user_drone->position.x : 0;
        const int32_t z = user_drone != nullptr ? user_drone->position.z : 0;
        // The water feature at the player's position names the place. Ditching on any other
        // feature stops the game with a fatal error.
        switch (debrief_world.feature_type_at(x, z)) {
        case FEATURE_RIVER: debrief_print("Z44 ditched in a river."); break;
        case FEATURE_LAKE: debrief_print("Z44 ditched in a lake."); break;
        case FEATURE_SEA: debrief_print("Z44 ditched in the sea."); break;
        default: fatal_error("Z44 sunk on land!!!", JUDGE_PATH, __LINE__); break;
        }
        lost_killed();
        return;
    }
    default:
        return;
    }
}

void judge_landing()
{
    int32_t worst = 0;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        if (r->type == DBRECORD_LANDING && r->severity > worst)
            worst = r->severity;
    const int32_t reason = flight_end_reason;
    // No landing at all fails the flight. It counts as aborted only when the flight ended with no
    // reason or by the player.
    if (worst == 0) {
        if (results_above_failure()) {
            debrief_print("Mission failed because you did not land.");
            fail_flight();
        }
        if (reason == 0 || reason == FLIGHT_END_PLAYER)
            debrief_aborted = 1;
    } else if (worst >= 5) {
        if (results_above_failure()) {
            debrief_print("Mission failed because you crash landed.");
            fail_flight();
        }
        debrief_lost = 1;
        debrief_pilot_fate = FATE_KILLED;
    } else if (worst >= 3) {
        if (debrief_result == DEBRIEF_OUTSTANDING) {
            debrief_print("Mission not outstanding due to heavy landing.");
            debrief_result = debrief_flight_result = DEBRIEF_SUCCESS;
        }
    } else if (debrief_enemy_territory && reason != FLIGHT_END_CRASH) {
        debrief_print("Misson failed due to landing in enemy territory.");
        fail_flight();
        territory_fate();
    } else if (debrief_away_from_base && reason != FLIGHT_END_COLLISION && reason != FLIGHT_END_CRASH &&
               reason != FLIGHT_END_SHOT_DOWN && reason != FLIGHT_END_OVERSPEED && reason != FLIGHT_END_DITCHED) {
        debrief_print("Mission failed due to not returning to landing point.");
        fail_flight();
    }
}

void judge_fate_text()
{
    static const char *const lines[] = {nullptr,
                                        "%s is missing in action.",
                                        "%s was captured by enemy forces and is now a prisoner of war.",
                                        "%s was injured.",
                                        "%s was killed.",
                                        "%s landed in enemy territory, but fortunately escaped."};
    // The fate value is used as the index into lines, so lines must stay in the order of the fate
    // values from FATE_NONE up to FATE_ESCAPED.
    if (debrief_pilot_fate > FATE_NONE && debrief_pilot_fate <= FATE_ESCAPED)
        debrief_print(lines[debrief_pilot_fate], log_rank_and_name(current_pilot));
}

void judge_kill_lists()
{
    static const char *const side_headings[DEBRIEF_KILLERS][DEBRIEF_SIDES] = {
        {"  Friendly Fire Casualties Caused:", "  Enemy Targets:", "  Civilian Casualties:"},
        {"  Allied Friendly Fire Casualties:", "  Enemy Targets:", "  Civilian Casualties:"},
        {"  Allied Targets:", "  Enemy Friendly Fire Casualties:", "  Civilian Casualties:"}};
    for (int32_t k = 0; k < DEBRIEF_KILLERS; k++) {
        bool killer_heading = false;
        for (int32_t side = 0; side < DEBRIEF_SIDES; side++) {
            bool side_heading = false;
            // Type 0 is skipped, so counts merged into it never appear. The killer and side
            // headings are printed only before the first non-zero count beneath them, so empty
            // groups print nothing.
            for (int32_t type = 1; type < DEBRIEF_TYPES; type++) {
                const int32_t n = debrief_kill_table[side][type][k];
                if (n == 0)
                    continue;
                if (!killer_heading) {
                    const char *sign = log_get_call_sign(current_pilot);
                    if (k == KILLER_PLAYER && (sign == nullptr || sign[0] == 0))
                        debrief_print("\nTargets destroyed by you:");
                    else if (k == KILLER_PLAYER)
                        debrief_print("\nTargets destroyed by %s:", sign);
                    else
                        debrief_print(k == KILLER_ALLIED ? "\nTargets destroyed by other allied forces:"
                                                         : "\nTargets destroyed by enemy forces:");
                    killer_heading = true;
                }
                if (!side_heading) {
                    debrief_print("%s", side_headings[k][side]);
                    side_heading = true;
                }
                debrief_print("  %d x %s", n, name_or_empty(debrief_world.long_name(type)));
            }
        }
    }
}

waypoint *world_route() { return objective_route(); }
int32_t world_ejected() { return (cockpit_warnings & COCKPIT_LAMP_EJECTED) != 0 ? 1 : 0; }
const char *world_short_name(int32_t type)
{
    for (const object_type_row &row : object_type_table)
        if (row.key == type)
            return row.short_name;
    return "";
}
int32_t world_enemy_aaa() { return gameplay_aaa_type(ENEMY_SIDE); }
int32_t world_enemy_sam() { return gameplay_sam_type(ENEMY_SIDE); }
int32_t world_task_type()
{
    task *t = task_user();
    return t != nullptr ? task_get_type(t) : 0;
}

} // namespace

// These are positional, so their order must follow the members of debrief_world_routines.
const debrief_world_routines debrief_world_default = {
    world_route,      objective_route_has_runway_target, ground_object_nearest, feature_type_at,
    gameplay_side_at, gameplay_front_distance_at,        world_ejected,         object_type_long_name,
    world_short_name, world_enemy_aaa,                   world_enemy_sam,       world_task_type};
// The judges call the world only through this copy, which is not const and can be given other
// routines.
debrief_world_routines debrief_world = debrief_world_default;

// This must run before any judgement, because listed() and the kill-list merge both read the map.
// Rows are applied in table order, so a type covered by two rows keeps the later one.
void debrief_init()
{
    for (int32_t t = 0; t < DEBRIEF_TYPES; t++)
        debrief_type_map[t] = (int16_t)t;
    for (const merge_row &m : merges)
        for (int32_t t = m.first; t <= m.last; t++)
            debrief_type_map[t] = m.listed;
}

// Lines longer than DEBRIEF_LINE_MAX are cut by vsnprintf. A line that would not fit in the report
// with its newline is dropped whole.
void debrief_print(const char *format, ...)
{
    char line[DEBRIEF_LINE_MAX + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const size_t used = std::strlen(debrief_text);
    const size_t n = std::strlen(line);
    if (used + 1 + n >= DEBRIEF_TEXT_SIZE)
        return;
    debrief_text[used] = '\n';
    std::memcpy(debrief_text + used + 1, line, n + 1);
}

// Every result, flag and tally is reset first, so a judgement never sees an earlier flight's
// values. An empty journal returns 0 with nothing judged. The order matters: the kill tally feeds
// the target counts, the landing place sets the enemy-territory flag before ejection and landing
// read it, and the fate is settled before its text is printed.
int32_t debrief_judge()
{
    debrief_result = debrief_count_result = DEBRIEF_FAILURE;
    debrief_flight_result = DEBRIEF_SUCCESS;
    debrief_text[0] = 0;
    debrief_lost = debrief_aborted = debrief_enemy_territory = debrief_away_from_base = debrief_front_distance = 0;
    debrief_pilot_fate = FATE_NONE;
    debrief_casualties = debrief_friendly_kills = debrief_ground_kills = debrief_air_kills = 0;
    debrief_success_tally = debrief_outstanding_tally = 0;
    debrief_flight_ticks = 0;
    std::memset(debrief_kill_table, 0, sizeof debrief_kill_table);
    if (dbrecord_first() == nullptr)
        return 0;
    judge_flight_time();
    judge_route();
    judge_waypoint_targets();
    // Every EXTRA gameplay object whose nearest ground object is destroyed adds one to the success
    // tally, before the target counts compare it.
    each_destroyed_gameplay_object(GAMEPLAY_EXTRA, [] { debrief_success_tally++; });
    judge_kill_tally();
    judge_target_counts();
    judge_reconnaissance();
    judge_prohibited_targets();
    judge_landing_place();
    judge_ejection();
    judge_loss();
    judge_landing();
    judge_fate_text();
    judge_kill_lists();
    if (debrief_force_success)
        debrief_result = DEBRIEF_SUCCESS;
    if (debrief_force_outstanding)
        debrief_result = DEBRIEF_OUTSTANDING;
    return 1;
}
