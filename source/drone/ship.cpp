// Ships and carrier decks: a ship whose shape has empty places becomes a
// carrier with one deck slot per place; aircraft park in the slots, launch
// from them and land back; the player may start on a deck or land on one.
#include "source/drone/ship.h"

#include <cstddef>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/matrix.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/ship_p.h"
#include "source/models/models.h"
#include "source/models/touchdown.h"
#include <utility>

// A fixed pool of records. Records 0..carrier_count-1 are the registered ones, in registration
// order, and a drone's carrier field indexes this pool. A record whose carrier is null has been
// removed but still counts, so the indices of later records never shift.
carrier_record carrier_table[CARRIERS_MAX];
// Only ship_register raises this and only ship_reset sets it back to 0; removing a carrier leaves
// it unchanged.
int32_t carrier_count;
// The player's own deck placement. The player's object.local points here rather than into
// slot_placements, so deck_empty, which clears only pointers into the slot placements, leaves it
// alone.
obj_position ship_player_placement;

namespace {
// The file name that fatal_error reports with the line number.
const char SHIP_PATH[] = "\\source\\drone\\ship";

// The object type that always seats the player in slot 7.
constexpr int32_t LHA_TARAWA = 130;
// Takes effect only on a carrier with more than seven slots, since ship_start_user requires it to
// be below slot_count.
constexpr uint8_t PLAYER_LHA_SLOT = 7;

// Copies a sub-object's offset (as x, z, altitude) and its rotation into out, and returns the
// sub-object's shape; returns -1 when the shape or the child does not exist. ship_register accepts
// a place only when this returns 0, so an empty place must be a sub-object of shape 0.
int32_t shape_placeholder(int32_t shape, int32_t child, obj_position *out)
{
    const shape_header *h = obj3d_shape(shape);
    if (h == nullptr || child >= obj3d_sub_object_count(h))
        return -1;
    const shape_sub_object *s = obj3d_sub_object(h, child);
    out->x = s->offset[0];
    out->z = s->offset[1];
    out->altitude = s->offset[2];
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++)
            out->matrix.m[i][j] = s->matrix[i][j];
    return s->shape;
}

// The shape's height, or 0 when the shape is missing. Added to the carrier's altitude, it gives
// the deck height.
int32_t shape_height(int32_t shape)
{
    const shape_header *h = obj3d_shape(shape);
    return h != nullptr ? h->height : 0;
}

// Null both for a carrier index out of range and for a carrier record that has been removed, so
// callers treat the two cases the same way.
carrier_record *carrier_of(const drone *d)
{
    if (d == nullptr || d->carrier >= CARRIERS_MAX)
        return nullptr;
    carrier_record *c = &carrier_table[d->carrier];
    return c->carrier != nullptr ? c : nullptr;
}

// The carrier slot's child entry in the carrier's object, or null.
obj_instance **deck_child(carrier_record *c, int32_t slot)
{
    // The result points into the carrier's children array; writing through it hangs an object on
    // the carrier or takes it off.
    if (slot < 0 || slot >= c->slot_count || c->slot_index[slot] == DRONE_BYTE_NONE)
        return nullptr;
    obj_instance &o = c->carrier->object;
    int32_t index = c->slot_index[slot];
    return index < o.child_count ? &o.children[index] : nullptr;
}

// The placement of a world position and heading in the carrier's frame.
void placement_in_carrier(const drone *carrier, const obj_position &at, int32_t heading, obj_position *out)
{
    const obj_position &c = carrier->position;
    // The differences are taken as uint32, so they wrap modulo 2^32 instead of overflowing as
    // signed values; e.g. 10 - 20 comes back as -10.
    int32_t d[3] = {(int32_t)((uint32_t)at.x - (uint32_t)c.x), (int32_t)((uint32_t)at.z - (uint32_t)c.z),
                    (int32_t)((uint32_t)at.altitude - (uint32_t)c.altitude)};
    int32_t p[3];
    // The carrier's matrix turns the world offset into the carrier's frame;
    // ship_slot_world_position goes the other way with the transposed apply.
    matrix_apply(&c.matrix, d, p);
    out->x = p[0];
    out->z = p[1];
    out->altitude = p[2];
    // Only the heading relative to the carrier is kept; pitch and roll in the slot are 0.
    matrix_from_angles((uint32_t)heading - (uint32_t)carrier->heading, 0, 0, &out->matrix);
}

// Takes the object off its slot's child only when that child is this object, so a drone already
// hung there is left in place. slot_drones keeps its entry.
void leave_deck_place(drone *d)
{
    carrier_record *c = carrier_of(d);
    if (c == nullptr || d->deck_slot >= c->slot_count)
        return;
    obj_instance **child = deck_child(c, d->deck_slot);
    if (child != nullptr && *child == &d->object)
        *child = nullptr;
}

// Records the drone as the slot's occupant before deciding whether to hang its object on the
// carrier.
void reattach(drone *d)
{
    carrier_record *c = carrier_of(d);
    if (c == nullptr || d->deck_slot >= c->slot_count)
        return;
    c->slot_drones[d->deck_slot] = d;
    // The player's aircraft is placed by the flight model, never hung on
    // the carrier's tree.
    if ((d->flags & DRONE_FLAG_ON_DECK) != 0 && d != user_drone) {
        if (obj_instance **child = deck_child(c, d->deck_slot))
            *child = &d->object;
    }
}
// Parked drones leave the deck (bit 11 cleared, no carrier) and the slots
// take the shape's placements again.
void deck_empty(carrier_record &c)
{
    for (int32_t s = 0; s < c.slot_count; s++) {
        if (obj_instance **child = deck_child(&c, s))
            *child = nullptr;
        if (drone *d = c.slot_drones[s]) {
            d->flags &= ~(uint32_t)DRONE_FLAG_ON_DECK;
            d->carrier = d->deck_slot = DRONE_BYTE_NONE;
            // Cleared only when it points into this slot, so the player's pointer to
            // ship_player_placement survives.
            if (d->object.local == &c.slot_placements[s])
                d->object.local = nullptr;
        }
        c.slot_drones[s] = nullptr;
        // Restores the shape's placement, undoing any overwrite by ship_land; the return value is
        // not checked here.
        ship_world.placeholder(c.carrier->object.shape, c.slot_index[s], &c.slot_placements[s]);
    }
    // Every slot counts as free again, which matches ship_park taking slots from free_slots - 1
    // downward.
    c.free_slots = c.slot_count;
}
} // namespace

// The two shape lookups behind every slot placement and deck height; replacing them changes where
// all carriers place their slots.
ship_world_routines ship_world = {shape_placeholder, shape_height};

void ship_reset()
{
    // This must run while carrier_count still counts the registered carriers. If the count were
    // cleared first, ship_decks_empty would see no carriers, and parked drones would keep the
    // on-deck bit and their carrier indices.
    ship_decks_empty();
    carrier_count = 0;
    for (carrier_record &c : carrier_table)
        c = carrier_record{};
    // Value-initialisation leaves slot indices at 0, which is a valid child index, so each is set
    // to DRONE_BYTE_NONE to mark it unassigned.
    for (carrier_record &c : carrier_table)
        for (uint8_t &i : c.slot_index)
            i = DRONE_BYTE_NONE;
}

// Each null child of the ship's object is an empty place and becomes a slot, up to CARRIER_SLOTS.
// Example: children {A, null, B, null} map slot 0 to child 1 and slot 1 to child 3, giving
// slot_count 2. A ship with no empty place gets no record; carrier_count does not advance, so the
// record is reused.
void ship_register(drone *ship)
{
    if (carrier_count >= CARRIERS_MAX || ship->object.child_count == 0 || ship->object.children == nullptr)
        return;
    carrier_record &c = carrier_table[carrier_count];
    c = carrier_record{};
    for (uint8_t &i : c.slot_index)
        i = DRONE_BYTE_NONE;
    c.carrier = ship;
    int32_t found = 0;
    for (int32_t i = 0; i < ship->object.child_count && found < CARRIER_SLOTS; i++) {
        if (ship->object.children[i] != nullptr)
            continue;
        obj_position placement{};
        if (ship_world.placeholder(ship->object.shape, i, &placement) != 0) {
            fatal_error("Ship sub object indicies incorrect", SHIP_PATH, __LINE__);
            return;
        }
        c.slot_index[found] = (uint8_t)i;
        c.slot_placements[found] = placement;
        found++;
    }
    if (found == 0) {
        c.carrier = nullptr;
        return;
    }
    c.free_slots = c.slot_count = (uint8_t)found;
    // The ship stores its own record index, which carrier_of and ship_nearest_landing_point read.
    ship->carrier = (uint8_t)carrier_count;
    carrier_count++;
}

void ship_decks_empty()
{
    for (int32_t n = 0; n < carrier_count; n++)
        if (carrier_table[n].carrier != nullptr)
            deck_empty(carrier_table[n]);
}

// Removing a carrier empties its deck and kills its record. Removing any other drone clears every
// slot that names it on every carrier, while the drone's own carrier and slot fields stay as they
// are.
void ship_drone_removed(drone *d)
{
    for (int32_t n = 0; n < carrier_count; n++) {
        carrier_record &c = carrier_table[n];
        if (c.carrier == nullptr)
            continue;
        if (c.carrier == d) {
            deck_empty(c);
            c.carrier = nullptr;
            continue;
        }
        for (int32_t s = 0; s < c.slot_count; s++) {
            if (c.slot_drones[s] != d)
                continue;
            obj_instance **child = deck_child(&c, s);
            if (child != nullptr && *child == &d->object)
                *child = nullptr;
            c.slot_drones[s] = nullptr;
        }
    }
}

// Takes the first live carrier with room, and its slot free_slots - 1, so slots fill from the
// highest down. With 3 slots, the first parked drone gets slot 2, then 1, then 0. Returns 1 when
// parked and 0 when no carrier has room.
int32_t ship_park(drone *d)
{
    for (int32_t n = 0; n < carrier_count; n++) {
        carrier_record &c = carrier_table[n];
        if (c.free_slots == 0 || c.carrier == nullptr)
            continue;
        int32_t slot = c.free_slots - 1;
        int32_t index = c.slot_index[slot];
        if (index == DRONE_BYTE_NONE) {
            fatal_error("Carrier can't count - null index for slot", SHIP_PATH, __LINE__);
            return 0;
        }
        if (index >= c.carrier->object.child_count) {
            fatal_error("Carrier can't count - sub object index invalid", SHIP_PATH, __LINE__);
            return 0;
        }
        c.slot_drones[slot] = d;
        c.carrier->object.children[index] = &d->object;
        c.free_slots--;
        d->carrier = (uint8_t)n;
        d->deck_slot = (uint8_t)slot;
        d->flags |= DRONE_FLAG_ON_DECK;
        // From here the object is drawn relative to the carrier, through the slot's placement.
        d->object.local = &c.slot_placements[slot];
        return 1;
    }
    return 0;
}

// The aircraft leaves with the carrier's speed and attitude. Its carrier index and slot stay set,
// so it still belongs to the carrier and ship_land can bring it back to the same slot.
void ship_launch(drone *d)
{
    carrier_record *c = carrier_of(d);
    if (c == nullptr)
        return;
    const drone *ship = c->carrier;
    d->speed = ship->speed;
    d->heading = ship->heading;
    d->pitch = ship->pitch;
    d->roll = ship->roll;
    d->flags &= ~(uint32_t)DRONE_FLAG_ON_DECK;
    if (d->current_waypoint != nullptr) {
        int32_t at[3], wp[3];
        movement_position_of(d, at);
        movement_waypoint_point(d->current_waypoint, wp);
        // The waypoint distance is measured afresh from the deck position, on the first two
        // coordinates only.
        d->waypoint_distance = approx_dist2(wp[0] - at[0], wp[1] - at[1]);
    }
    movement_orient(d);
    obj_instance **child = deck_child(c, d->deck_slot);
    if (child != nullptr && *child == &d->object)
        *child = nullptr;
    // The object may still be in the grid when it landed on a carrier that
    // was destroyed: it never goes in twice.
    if ((d->position.x != 0 || d->position.z != 0) && d->object.grid_cell == 0)
        drone_world.mobobj_insert(&d->object);
}

// Sets the on-deck bit even when no usable carrier or slot exists. Expects d->carrier and
// d->deck_slot to be chosen already. The object leaves the world grid because it is now drawn as a
// child of the carrier.
void ship_land(drone *d)
{
    d->flags |= DRONE_FLAG_ON_DECK;
    carrier_record *c = carrier_of(d);
    if (c == nullptr || c->carrier->destroyed != 0 || d->deck_slot >= c->slot_count)
        return;
    obj_instance **child = deck_child(c, d->deck_slot);
    if (child == nullptr)
        return;
    if (d->object.grid_cell != 0)
        drone_world.mobobj_remove(&d->object);
    *child = &d->object;
    c->slot_drones[d->deck_slot] = d;
    obj_position &slot = c->slot_placements[d->deck_slot];
    // The slot's placement is rewritten from where the aircraft touched down, so it stays where it
    // stopped until deck_empty restores the shape's placement.
    placement_in_carrier(c->carrier, d->position, d->heading, &slot);
    d->object.local = &slot;
}

// The inverse of placement_in_carrier for the slot's offset, with wrapping adds. Returns 0 and
// leaves out untouched when there is no carrier or slot.
int32_t ship_slot_world_position(drone *d, int32_t out[3])
{
    carrier_record *c = carrier_of(d);
    if (c == nullptr || d->deck_slot >= c->slot_count)
        return 0;
    const obj_position &ship = c->carrier->position;
    const obj_position &slot = c->slot_placements[d->deck_slot];
    int32_t local[3] = {slot.x, slot.z, slot.altitude}, w[3];
    matrix_apply_transposed(&ship.matrix, local, w);
    out[0] = (int32_t)((uint32_t)ship.x + (uint32_t)w[0]);
    out[1] = (int32_t)((uint32_t)ship.z + (uint32_t)w[1]);
    out[2] = (int32_t)((uint32_t)ship.altitude + (uint32_t)w[2]);
    return 1;
}

drone *ship_carrier_of_user(drone *d)
{
    carrier_record *c = carrier_of(d);
    return c != nullptr ? c->carrier : nullptr;
}

int32_t ship_carrier_speed(drone *d)
{
    carrier_record *c = carrier_of(d);
    return c != nullptr ? c->carrier->speed : 0;
}

int32_t ship_deck_height(drone *d)
{
    carrier_record *c = carrier_of(d);
    if (c == nullptr)
        return 0;
    // The carrier's altitude plus its shape height, added with wrap-around.
    return (int32_t)((uint32_t)c->carrier->position.altitude + (uint32_t)ship_world.shape_height(c->carrier->object.shape));
}

int32_t ship_is_carrier_object(obj_instance *object)
{
    // Answers 1 only for the object of a drone that still heads a carrier record; a removed
    // carrier answers 0.
    if (object == nullptr || object->owner_kind != OWNER_DRONE || object->owner == nullptr)
        return 0;
    const drone *ship = static_cast<const drone *>(object->owner);
    for (int32_t n = 0; n < carrier_count; n++)
        if (carrier_table[n].carrier == ship)
            return 1;
    return 0;
}

int32_t ship_on_deck(drone *d, obj_instance *object, const int32_t position[3])
{
    if (!ship_is_carrier_object(object))
        return 0;
    drone *ship = static_cast<drone *>(object->owner);
    int32_t deck = (int32_t)((uint32_t)ship->position.altitude + (uint32_t)ship_world.shape_height(ship->object.shape));
    // The drone counts as on deck when either its own altitude or the given position, which may be
    // null, is at or above deck height.
    return d->position.altitude >= deck || (position != nullptr && position[2] >= deck);
}

// Fatal for an object that is not a drone, or not the drone of its carrier record. Only slots
// whose child is empty are searched, measured in the carrier's frame. Because the comparison is a
// strict <, the lowest slot wins a tie. Returns DRONE_BYTE_NONE when every slot is taken.
int32_t ship_nearest_landing_point(drone *d, obj_instance *object)
{
    if (object == nullptr || object->owner_kind != OWNER_DRONE || object->owner == nullptr) {
        fatal_error("Trying to get landing point for non-drone", SHIP_PATH, __LINE__);
        return DRONE_BYTE_NONE;
    }
    drone *ship = static_cast<drone *>(object->owner);
    carrier_record *c = ship->carrier < CARRIERS_MAX ? &carrier_table[ship->carrier] : nullptr;
    if (c == nullptr || c->carrier != ship) {
        fatal_error("Trying to get landing point for non-carrier", SHIP_PATH, __LINE__);
        return DRONE_BYTE_NONE;
    }
    obj_position local;
    placement_in_carrier(ship, d->position, d->heading, &local);
    int32_t best = DRONE_BYTE_NONE, best_distance = 0x7FFFFFFF;
    for (int32_t s = 0; s < c->slot_count; s++) {
        obj_instance **child = deck_child(c, s);
        if (child == nullptr || *child != nullptr)
            continue;
        const obj_position &p = c->slot_placements[s];
        int32_t dist = approx_dist3(p.x - local.x, p.z - local.z, p.altitude - local.altitude);
        if (dist < best_distance) {
            best_distance = dist;
            best = s;
        }
    }
    return best;
}

void ship_swap_slots(drone *a, drone *b)
{
    // The carriers are looked up before the swap, so ca and cb are the old ones, and each
    // carrier's tree is refreshed once. Example: a in carrier 0 slot 2 and b in carrier 1 slot 5
    // end as a in 1/5 and b in 0/2, each with the other's placement pointer.
    carrier_record *ca = carrier_of(a), *cb = carrier_of(b);
    // Both objects leave their deck places first.
    leave_deck_place(a);
    leave_deck_place(b);
    // When both are the same drone, it is only taken off its place and hung again.
    if (a == b) {
        reattach(a);
        return;
    }
    std::swap(a->carrier, b->carrier);
    std::swap(a->deck_slot, b->deck_slot);
    std::swap(a->object.local, b->object.local);
    reattach(a);
    reattach(b);
    if (ca != nullptr)
        drone_world.update_tree(&ca->carrier->object);
    if (cb != nullptr && cb != ca)
        drone_world.update_tree(&cb->carrier->object);
}

// On a carrier whose shape is LHA_TARAWA, outside leader-wingman games, the player moves to slot
// 7, either by swapping with its occupant or by claiming the slot. ship_launch then inserts the
// object in the grid and clears the on-deck bit, which is set again just after.
void ship_start_user()
{
    drone *d = user_drone;
    carrier_record *c = carrier_of(d);
    if (d == nullptr || c == nullptr || d->deck_slot >= c->slot_count)
        return;
    if (game_mode != GAME_LEADER_WINGMAN && c->carrier->object.shape == LHA_TARAWA &&
        PLAYER_LHA_SLOT < c->slot_count && d->deck_slot != PLAYER_LHA_SLOT) {
        drone *other = c->slot_drones[PLAYER_LHA_SLOT];
        if (other != nullptr && other != d) {
            ship_swap_slots(d, other);
        } else {
            if (c->slot_drones[d->deck_slot] == d)
                c->slot_drones[d->deck_slot] = nullptr;
            d->deck_slot = PLAYER_LHA_SLOT;
            c->slot_drones[PLAYER_LHA_SLOT] = d;
        }
    }
    ship_player_placement = c->slot_placements[d->deck_slot];
    d->object.local = &ship_player_placement;
    ship_launch(d);
    d->flags |= DRONE_FLAG_ON_DECK;
    // at starts as the drone's own position, which stays if the slot's world position cannot be
    // found.
    int32_t at[3] = {d->position.x, d->position.z, d->position.altitude};
    ship_slot_world_position(d, at);
    models_place_player(at[0], at[1], at[2]);
}

// A slot whose child is empty can still name another drone in slot_drones, for example one that
// launched from it. In that case the player, parked first if it has no slot, swaps with that
// drone. Otherwise the player releases its old slot and takes the new one.
int32_t ship_park_user(obj_instance *object)
{
    drone *d = user_drone;
    int32_t slot = ship_nearest_landing_point(d, object);
    drone *ship = static_cast<drone *>(object->owner);
    carrier_record &c = carrier_table[ship->carrier];
    if (slot == DRONE_BYTE_NONE) {
        // A full deck: the player belongs to the carrier, its slot stays.
        d->carrier = ship->carrier;
    } else if (d->carrier == ship->carrier && d->deck_slot == slot) {
        ship_swap_slots(d, d);
    } else if (c.slot_drones[slot] != nullptr && c.slot_drones[slot] != d) {
        // ship_park hangs the object on the carrier, and leave_deck_place takes it off again,
        // because the player's aircraft is placed by the flight model.
        if ((d->carrier == DRONE_BYTE_NONE || d->deck_slot == DRONE_BYTE_NONE) && ship_park(d) != 0)
            leave_deck_place(d);
        ship_swap_slots(d, c.slot_drones[slot]);
    } else {
        carrier_record *old = carrier_of(d);
        if (old != nullptr && d->deck_slot < old->slot_count && old->slot_drones[d->deck_slot] == d)
            old->slot_drones[d->deck_slot] = nullptr;
        d->carrier = ship->carrier;
        d->deck_slot = (uint8_t)slot;
        c.slot_drones[slot] = d;
    }
    placement_in_carrier(ship, d->position, d->heading, &ship_player_placement);
    // The altitude in the carrier's frame is set to the shape height, which puts the player on the
    // deck surface that ship_deck_height measures.
    ship_player_placement.altitude = ship_world.shape_height(ship->object.shape);
    d->object.local = &ship_player_placement;
    d->flags |= DRONE_FLAG_ON_DECK;
    return 1;
}
