// Soldier groups: the soldier states, the group walk, deaths.
#include "source/drone/human.h"

#include <cstring>

#include "library/system/memory.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/human_p.h"
#include "source/drone/manmanip.h"
#include "source/fxgloop.h"

int32_t human_death_counter;

namespace {
const char HUMAN_PATH[] = "\\source\\drone\\human";
constexpr int32_t FIDGETS = 6;

human_state *state_alloc(drone *d)
{
    // A state made for an earlier type goes first: setting the type again
    // (the loader, then a formation's row 0) would otherwise leak it.
    if (d->soldier != nullptr)
        human_state_free(d->soldier);
    d->soldier = nullptr;
    auto *s = static_cast<human_state *>(memory_alloc(sizeof(human_state), HUMAN_PATH, __LINE__));
    if (s != nullptr)
        std::memset(s, 0, sizeof *s);
    d->soldier = s;
    return s;
}

// The figure's sub-objects in depth-first order: the first eleven are its
// joints 1-11; the eleventh (the arms) holds the carried weapon as part 0.
void walk_joints(obj_instance *node, human_state *s, int32_t *found, obj_instance **arms)
{
    for (int32_t i = 0; i < node->child_count; i++) {
        obj_instance *child = node->children[i];
        // A null child or one without a local position is skipped, and so is its subtree. Once
        // eleven joints are found, every remaining child is skipped.
        if (child == nullptr || child->local == nullptr || *found >= HUMAN_JOINTS)
            continue;
        s->joints[*found] = child->local;
        // The sub-object that completes the eleventh joint becomes the arms. A figure with fewer
        // joints leaves arms null and gets no weapon.
        if (++*found == HUMAN_JOINTS)
            *arms = child;
        walk_joints(child, s, found, arms);
    }
}

bool weapon_shown_when_made(int32_t type)
{
    // A type for which this returns false still takes its weapon, but starts with it detached.
    return type != 916 && type != 919 && type != 987;
}

bool carries_weapon(int32_t type)
{
    // A type for which this returns false never gets HUMAN_HAS_WEAPON or a weapon holder, whatever
    // its arms hold.
    return type != 640 && type != 743 && type != 984;
}
} // namespace

void human_weapon_detach(human_state *s)
{
    // A second detach returns here, so the saved tree is not overwritten by the null now in the
    // slot.
    if (s->weapon_holder == nullptr || (s->flags & HUMAN_WEAPON_DETACHED) != 0)
        return;
    // While detached, the weapon's tree lives in weapon_saved and is owned by the state; the
    // figure's slot stays null.
    s->weapon_saved = s->weapon_holder->children[s->weapon_index];
    s->weapon_holder->children[s->weapon_index] = nullptr;
    s->flags |= HUMAN_WEAPON_DETACHED;
}

void human_weapon_attach(human_state *s)
{
    // This only undoes a detach; on an attached weapon it changes nothing.
    if (s->weapon_holder == nullptr || (s->flags & HUMAN_WEAPON_DETACHED) == 0)
        return;
    s->weapon_holder->children[s->weapon_index] = s->weapon_saved;
    s->weapon_saved = nullptr;
    s->flags &= ~HUMAN_WEAPON_DETACHED;
}

void human_state_free(human_state *state)
{
    // Freeing null does nothing.
    if (state == nullptr)
        return;
    // A detached weapon is no longer in the figure's tree: it goes here.
    if ((state->flags & HUMAN_WEAPON_DETACHED) != 0 && state->weapon_saved != nullptr)
        obj3d_free_instance(state->weapon_saved);
    memory_free(state, HUMAN_PATH, __LINE__);
}

void human_state_create_soldier(drone *d)
{
    human_state *s = state_alloc(d);
    if (s == nullptr)
        return;
    int32_t found = 0;
    obj_instance *arms = nullptr;
    walk_joints(&d->object, s, &found, &arms);
    // At most eight root children with a local position are kept, together with their built
    // altitude, so a pose's vertical offset can be applied from that height.
    for (int32_t i = 0; i < d->object.child_count && s->top_count < HUMAN_FIGURE_TOPS; i++) {
        obj_instance *top = d->object.children[i];
        if (top == nullptr || top->local == nullptr)
            continue;
        s->tops[s->top_count] = top;
        s->top_altitude[s->top_count++] = top->local->altitude;
    }
    int32_t type = d->object.shape;
    // The new soldier leads itself until human_state_join_formation gives it another leader. Flags
    // are assigned, not or-ed, so the state starts with only HUMAN_HAS_ROUNDS.
    s->idle_timer = s->general_timer = game_time;
    s->anim = 0;
    s->clock = 0;
    s->leader = d;
    s->flags = HUMAN_HAS_ROUNDS;
    // A weapon is taken only if the type carries one and the arms' part 0 exists.
    if (carries_weapon(type) && arms != nullptr && arms->child_count > 0 && arms->children[0] != nullptr) {
        s->flags |= HUMAN_HAS_WEAPON;
        s->weapon_holder = arms;
        s->weapon_index = 0;
        if (!weapon_shown_when_made(type))
            human_weapon_detach(s);
    }
    // Slot is still 0 from the zeroed state, so fidget starts at 0; human_set_start_slot sets both
    // properly later.
    s->fidget = s->slot % FIDGETS;
}

void human_state_create_crew(drone *d)
{
    human_state *s = state_alloc(d);
    if (s == nullptr)
        return;
    // The gun turns at its mount (its first sub-object), which holds the gun
    // itself as its part 0.
    obj_instance *mount = d->object.child_count > 0 ? d->object.children[0] : nullptr;
    // Without a mount, joint 0 stays null and human_gun_mount does nothing.
    if (mount != nullptr && mount->local != nullptr) {
        s->joints[0] = mount->local;
        if (mount->child_count > 0 && mount->children[0] != nullptr) {
            s->weapon_holder = mount;
            s->weapon_index = 0;
            human_weapon_detach(s);
        }
    }
}

void human_state_create_plain(drone *d)
{
    // The zeroed state has no joints, weapon or leader, but human_of now returns it, so the code
    // that takes soldiers treats this drone as one.
    state_alloc(d);
}

void human_state_no_formation(drone *soldier)
{
    if (human_state *s = human_of(soldier))
        s->flags |= HUMAN_NO_FORMATION;
}

void human_state_join_formation(drone *soldier, drone *leader)
{
    if (human_state *s = human_of(soldier)) {
        s->flags &= ~HUMAN_NO_FORMATION;
        s->leader = leader;
    }
}

void human_set_start_slot(drone *soldier, int32_t slot, int32_t in_static)
{
    human_state *s = human_of(soldier);
    if (s == nullptr)
        return;
    // The slot is masked, not range-checked, because HUMAN_SLOTS is a power of two: slot 17
    // becomes 1 and -1 becomes 15. Fidget is slot mod 6, so slot 13 gives 1.
    s->slot = slot & (HUMAN_SLOTS - 1);
    s->fidget = s->slot % FIDGETS;
    if (in_static)
        s->flags |= HUMAN_IN_STATIC;
}

drone *human_group_next(drone *soldier)
{
    if (soldier == nullptr)
        return nullptr;
    // A drone with members starts its walk at its first member. After that, the walk follows next
    // only while next is a soldier with a state that does not lead itself, so it stops at the next
    // group's leader.
    if (soldier->first_member != nullptr)
        return soldier->first_member;
    drone *next = soldier->next;
    if (next != nullptr && next->drone_class == DRONE_CLASS_SOLDIER && next->soldier != nullptr &&
        next->soldier->leader != next)
        return next;
    return nullptr;
}

void human_reset()
{
    human_death_counter = 0;
}

void human_kill(drone *soldier)
{
    human_state *s = human_of(soldier);
    // The destroyed check makes a second kill a no-op. Without it, live_count would drop twice and
    // the death counter would advance again.
    if (s == nullptr || soldier->destroyed)
        return;
    soldier->destroyed = 1;
    soldier->object.state |= DRONE_OBJECT_HIDDEN;
    if (soldier->task_of != nullptr)
        soldier->task_of->live_count--;
    soldier->speed = 0;
    drone_world.drone_clear_target(soldier);
    soldier->target = nullptr;
    s->action = ACTION_DEAD;
    s->body = BODY_DYING;
    // With the counter at 5, anim becomes HUMAN_ANIM_DEATH_FIRST + 5 and the counter moves to 6;
    // after 7 it wraps to 0.
    s->anim = HUMAN_ANIM_DEATH_FIRST + human_death_counter;
    s->clock = 0;
    human_death_counter = (human_death_counter + 1) % 8;
}
