// The ground war: each step the AAA guns and SAM launchers of the gameplay
// sectors around the player keep or pick a target of the other side, turn
// toward it and fire with the drone weapon code.
#include "source/warmodel/gndwar.h"

#include <algorithm>
#include <cstdint>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/models/models.h"
#include "source/radar/threat.h"
#include "source/warmodel/warsearch.h"
#include "source/weapons/dfire.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {

// Source identifier passed to fatal_error.
const char GNDWAR_PATH[] = "\\source\\warmodel\\gndwar";

constexpr int32_t WINDOW_BEHIND = 2; // sectors before the player's
constexpr int32_t WINDOW_AHEAD = 2;  // the end, after the player's
// Window ends are clamped to 63 and the loops stop before the end, so sector 63 is never scanned.
constexpr int32_t LAST_SCANNED = GAMEPLAY_SECTORS - 1; // sector 63 has no ground objects
// Targets are searched for only on frames that are multiples of this.
constexpr int32_t SEARCH_FRAMES = 4;

// The slots of a type in a sector, up to the first empty one.
template <typename Visit> void each_in_slots(int32_t sx, int32_t sz, int32_t type, Visit visit)
{
    // Slots after the first empty one are never visited.
    for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++) {
        gameplay_object *o = const_cast<gameplay_object *>(gameplay_slot_object(sx, sz, type, slot));
        if (o == nullptr)
            return;
        visit(o);
    }
}

target_record *player_record()
{
    return user_drone != nullptr ? &user_drone->own_target : nullptr;
}

void run_object(gameplay_object *o)
{
    // An object without its own target record is fatal and is skipped.
    if (o->ground_target == nullptr) {
        fatal_error("Uninitialised gameplay object", GNDWAR_PATH, __LINE__);
        return;
    }
    // Destroyed objects neither choose nor fire.
    if (target_is_destroyed(o->ground_target) != 0)
        return;
    const int32_t weapon = objtype_current_weapon(target_get_type(o->ground_target));
    gndwar_choose_target(o, weapon);
    gndwar_fire(o, weapon);
}

} // namespace

void gndwar_window(int32_t player_sector, int32_t *first, int32_t *end)
{
    *first = std::clamp(player_sector - WINDOW_BEHIND, 0, LAST_SCANNED);
    *end = std::clamp(player_sector + WINDOW_AHEAD, 0, LAST_SCANNED);
}

void gndwar_update()
{
    if (player_position == nullptr)
        return;
    int32_t x0, x1, z0, z1;
    gndwar_window(player_position->x >> GAMEPLAY_SECTOR_SHIFT, &x0, &x1);
    gndwar_window(player_position->z >> GAMEPLAY_SECTOR_SHIFT, &z0, &z1);
    for (int32_t sx = x0; sx < x1; sx++) {
        for (int32_t sz = z0; sz < z1; sz++) {
            // Only the low three bits hold the sector's side. Neutral or other sectors are
            // skipped.
            const int32_t side = gameplay_sector_at(sx, sz)->side_word & 7;
            if (side == GAMEPLAY_SIDE_ALLIED || side == GAMEPLAY_SIDE_ENEMY)
                gndwar_sector(sx, sz);
        }
    }
}

void gndwar_sector(int32_t sector_x, int32_t sector_z)
{
    // SAM launchers run before AAA guns in each sector.
    each_in_slots(sector_x, sector_z, GAMEPLAY_SAM, run_object);
    each_in_slots(sector_x, sector_z, GAMEPLAY_AAA, run_object);
}

void gndwar_choose_target(gameplay_object *o, int32_t weapon)
{
    const winfo_row *w = weapon_type_valid(weapon) ? &weapon_info[weapon] : nullptr;
    // An invalid weapon gives ranges of 0, so any current target at a distance above 0 is dropped.
    const int32_t max_range = w != nullptr ? w->max_range : 0;
    const int32_t min_range = w != nullptr ? w->min_range : 0;
    target_record *previous = o->current_target;
    if (o->current_target != nullptr) {
        int32_t p[3];
        // The unsigned subtraction lets coordinate differences wrap instead of overflowing a
        // signed value.
        if (target_is_destroyed(o->current_target) != 0 || target_get_position(o->current_target, p) == 0)
            o->current_target = nullptr;
        else if (approx_dist3((int32_t)((uint32_t)p[0] - (uint32_t)o->x), (int32_t)((uint32_t)p[1] - (uint32_t)o->z),
                              (int32_t)((uint32_t)p[2] - (uint32_t)o->altitude)) > max_range)
            o->current_target = nullptr;
    }
    // A kept target ends the step. Without one, the search waits for a frame that is a multiple of
    // 4.
    if (o->current_target != nullptr || frame_count % SEARCH_FRAMES != 0)
        return;
    const int32_t own_side = target_get_side(o->ground_target);
    int32_t enemy_side;
    // An object on neither side never searches.
    if (own_side == GAMEPLAY_SIDE_ALLIED)
        enemy_side = GAMEPLAY_SIDE_ENEMY;
    else if (own_side == GAMEPLAY_SIDE_ENEMY)
        enemy_side = GAMEPLAY_SIDE_ALLIED;
    else
        return;
    const int32_t position[3] = {o->x, o->z, o->altitude};
    target_record *found =
        war_search_random_object(position, enemy_side, min_range, std::min<int32_t>(max_range, GNDWAR_SEARCH_LIMIT));
    if (found == nullptr)
        return;
    o->current_target = found;
    // A new target delays the first shot by the own side's reaction delay.
    o->next_fire = game_time + drone_reaction_delay(own_side);
    // The threat display is updated only when the player becomes the target and was not the target
    // at the start of this call.
    if (found == player_record() && found != previous)
        threat_update_one(o->ground_target);
    gndwar_aim(o);
}

void gndwar_aim(gameplay_object *o)
{
    int32_t from[3], to[3];
    if (target_get_position(o->ground_target, from) == 0 || target_get_position(o->current_target, to) == 0)
        return;
    // The heading is the 32-bit angle from the object to its target, worked out from the x and z
    // differences.
    o->heading = (int32_t)atan2_angle((int32_t)((uint32_t)to[0] - (uint32_t)from[0]),
                                      (int32_t)((uint32_t)to[1] - (uint32_t)from[1]));
    if (o->ground_target->kind == TARGET_GROUND && o->ground_target->object != nullptr)
        static_cast<gndobj_entry *>(o->ground_target->object)->heading = (uint16_t)((uint32_t)o->heading >> 16);
}

void gndwar_fire(gameplay_object *o, int32_t weapon)
{
    if (o->current_target == nullptr)
        return;
    // The object keeps turning toward its target even while it waits to fire.
    gndwar_aim(o);
    if (game_time < o->next_fire)
        return;
    const int32_t launch = weapon_type_valid(weapon) ? weapon_info[weapon].launch_class : 0;
    if (launch != LAUNCH_SAM && launch != LAUNCH_AAA) {
        fatal_error("Gameplay object %s doesn't know how to fire %s", GNDWAR_PATH, __LINE__,
                    object_type_long_name(target_get_type(o->ground_target)),
                    weapon_type_valid(weapon) ? weapon_names[weapon] : "nothing");
        return;
    }
    const int32_t result = drone_fire_weapon(o->ground_target, o->current_target, weapon, nullptr, nullptr);
    // Not now keeps both the target and the fire time, so the shot is tried again on the next
    // step.
    if (result == DRONE_FIRE_NOT_NOW)
        return;
    if (result == DRONE_FIRE_BLOCKED) {
        // A blocked shot drops the target, and a new one is searched for on the next search frame.
        o->current_target = nullptr;
        return;
    }
    // The count goes up before the interval is worked out, so the first shot's interval sees 1.
    o->rounds_fired++;
    o->next_fire = game_time + drone_fire_interval(weapon, o->rounds_fired, o->current_target);
}

void gndwar_start()
{
    for (gameplay_object &o : gameplay_objects) {
        o.current_target = nullptr; // a drone's own record, perhaps of a drone gone
        o.next_fire = 0;
        o.rounds_fired = 0;
    }
}
