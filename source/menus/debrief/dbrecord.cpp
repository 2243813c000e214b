// The debriefing's journal: blocks of 1000 records chained both ways. An
// append scans the last block for its first empty slot; a time record that
// follows a time record in the same block is added into it.
#include "source/menus/debrief/dbrecord.h"

#include <cstdlib>
#include <cstring>

#include "library/3dvisual/gndobjs.h"
#include "library/graphics/line.h"
#include "library/system/memory.h"
#include "source/drone/drone.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/objective.h"
#include "source/weapons/targets.h"

// Both are null while the journal is empty. The last block is the only one that appends look at.
dbrecord_block *dbrecord_first_block;
dbrecord_block *dbrecord_last_block;
int32_t dbrecord_count;
// Counts only the records that passed the 128000-unit step test in dbrecord_position.
int32_t dbrecord_position_count;
// The last position that was actually recorded. Each new position is measured against it.
int32_t dbrecord_last_x, dbrecord_last_z;

namespace {

const char DBRECORD_PATH[] = "\\source\\menus\\debrief\\dbrecord";

// The flown track's colour on the map.
enum : int32_t { FLIGHT_PATH_COLOUR = 245 };

// The block is zero-filled, so every slot has type 0 and reads as DBRECORD_EMPTY until it is
// written.
dbrecord_block *block_new()
{
    auto *b = static_cast<dbrecord_block *>(memory_alloc(sizeof(dbrecord_block), DBRECORD_PATH, __LINE__));
    std::memset(b, 0, sizeof *b);
    return b;
}

// A ground object's first 32-bit word: its shape and in-cell x.
int32_t first_word(const gndobj_entry *g)
{
    uint32_t w;
    std::memcpy(&w, g, sizeof w);
    return (int32_t)w;
}

// The record starts zeroed, so value, killer and severity stay 0 for kills. A null shooter with
// DBRECORD_CAUSE_NONE is read by killer_class as an allied kill.
void add_kill(int32_t type, void *subject, gndobj_entry *shooting_object, drone *shooting_drone, int32_t extra,
              int32_t cause)
{
    dbrecord r{};
    r.type = type;
    r.extra = extra;
    r.cause = cause;
    r.shooter_object = shooting_object;
    r.shooter_drone = shooting_drone;
    r.data = subject;
    dbrecord_add(r);
}

} // namespace

// Slots are filled in order and never emptied, so the first empty slot in the last block follows
// its last record. A time record whose slot would follow another time record is added into that
// record instead. For example, slot 4 holds TIME 3 and slot 5 is empty; appending TIME 2 makes
// slot 4 hold 5, leaves slot 5 empty and does not change dbrecord_count. A record of type
// DBRECORD_EMPTY would read as an empty slot, and the next append would overwrite it.
dbrecord *dbrecord_add(const dbrecord &record)
{
    if (dbrecord_first_block == nullptr) {
        dbrecord_block *b = block_new();
        b->slots[0] = record;
        dbrecord_first_block = dbrecord_last_block = b;
        dbrecord_count++;
        return &b->slots[0];
    }
    dbrecord_block *last = dbrecord_last_block;
    for (int32_t i = 0; i < DBRECORD_BLOCK_SLOTS; i++) {
        dbrecord *slot = &last->slots[i];
        if (slot->type != DBRECORD_EMPTY)
            continue;
        // The merge is only checked within the last block. A time record that lands in slot 0 of a
        // new block stays separate even when the previous block ends with one.
        if (i > 0 && record.type == DBRECORD_TIME && last->slots[i - 1].type == DBRECORD_TIME) {
            dbrecord *before = &last->slots[i - 1];
            // The sum is done in unsigned arithmetic, so it wraps instead of overflowing a signed
            // value.
            before->value = (int32_t)((uint32_t)before->value + (uint32_t)record.value);
            return before;
        }
        *slot = record;
        dbrecord_count++;
        return slot;
    }
    // Every slot of the last block is used, so a new block is linked after it and the record goes
    // into its slot 0.
    dbrecord_block *b = block_new();
    b->prev = last;
    last->next = b;
    b->slots[0] = record;
    dbrecord_last_block = b;
    dbrecord_count++;
    return &b->slots[0];
}

const dbrecord *dbrecord_first()
{
    for (const dbrecord_block *b = dbrecord_first_block; b != nullptr; b = b->next)
        for (const dbrecord &r : b->slots)
            if (r.type != DBRECORD_EMPTY)
                return &r;
    return nullptr;
}

// First finds the block whose slot array holds the given pointer, comparing addresses block by
// block. It then returns the next non-empty slot, moving into later blocks as needed. A pointer
// that lies in no block gives null. Each call walks the chain from the first block, so its cost
// grows with the number of blocks.
const dbrecord *dbrecord_next(const dbrecord *record)
{
    const dbrecord_block *b = dbrecord_first_block;
    while (b != nullptr && !(record >= b->slots && record < b->slots + DBRECORD_BLOCK_SLOTS))
        b = b->next;
    if (b == nullptr)
        return nullptr;
    const dbrecord *r = record + 1;
    while (b != nullptr) {
        for (; r < b->slots + DBRECORD_BLOCK_SLOTS; r++)
            if (r->type != DBRECORD_EMPTY)
                return r;
        b = b->next;
        if (b != nullptr)
            r = b->slots;
    }
    return nullptr;
}

void dbrecord_time(int32_t ticks)
{
    dbrecord r{};
    r.type = DBRECORD_TIME;
    r.value = ticks;
    dbrecord_add(r);
}

void dbrecord_position(int32_t x, int32_t z)
{
    // The differences are taken in 64 bits, so extreme coordinates cannot overflow. A position is
    // dropped only when both x and z moved less than the step. For example, with last (0, 0), the
    // point (100000, 127999) is skipped and (128000, 0) is recorded.
    if (std::llabs((int64_t)x - dbrecord_last_x) < DBRECORD_POSITION_STEP &&
        std::llabs((int64_t)z - dbrecord_last_z) < DBRECORD_POSITION_STEP)
        return;
    dbrecord r{};
    r.type = DBRECORD_POSITION;
    // Positions keep x in value and z in killer. Landings use the same pair, and the flight-path
    // drawing and the landing-place judge read it back.
    r.value = x;
    r.killer = z;
    dbrecord_add(r);
    dbrecord_last_x = x;
    dbrecord_last_z = z;
    dbrecord_position_count++;
}

void dbrecord_landing(int32_t severity, int32_t x, int32_t z)
{
    dbrecord r{};
    r.type = DBRECORD_LANDING;
    r.value = x;
    r.killer = z;
    r.severity = severity;
    dbrecord_add(r);
}

void dbrecord_waypoint_reached(const waypoint *wp)
{
    dbrecord r{};
    r.type = DBRECORD_WAYPOINT;
    // The cast only lets the pointer sit in the untyped data field. The waypoint is not changed
    // here.
    r.data = const_cast<waypoint *>(wp);
    dbrecord_add(r);
}

void dbrecord_drone_killed(drone *d, gndobj_entry *shooting_object, drone *shooting_drone)
{
    add_kill(DBRECORD_DRONE_DESTROYED, d, shooting_object, shooting_drone, 0, DBRECORD_CAUSE_NONE);
    objective_drone_destroyed(d);
}

void dbrecord_drone_destroyed(drone *d, int32_t cause)
{
    add_kill(DBRECORD_DRONE_DESTROYED, d, nullptr, nullptr, 0, cause);
    objective_drone_destroyed(d);
}

void dbrecord_ground_object_killed(gndobj_entry *object, gndobj_entry *shooting_object, drone *shooting_drone)
{
    // The object's first word is read now, before the damage code marks the object destroyed, so
    // the restore can put back its state from before the kill.
    add_kill(DBRECORD_OBJECT_DESTROYED, object, shooting_object, shooting_drone, first_word(object),
             DBRECORD_CAUSE_NONE);
    objective_target_destroyed(object);
}

void dbrecord_ground_object_destroyed(gndobj_entry *object, int32_t cause)
{
    add_kill(DBRECORD_OBJECT_DESTROYED, object, nullptr, nullptr, first_word(object), cause);
    objective_target_destroyed(object);
}

void dbrecord_player_killed_by_drone(drone *killer, int32_t weapon_type)
{
    // For these records extra holds the killing round's weapon type and data holds the killer.
    add_kill(DBRECORD_KILLED_BY_DRONE, killer, nullptr, nullptr, weapon_type, DBRECORD_CAUSE_NONE);
}

void dbrecord_player_killed_by_object(gndobj_entry *object, int32_t weapon_type)
{
    add_kill(DBRECORD_KILLED_BY_OBJECT, object, nullptr, nullptr, weapon_type, DBRECORD_CAUSE_NONE);
}

// The count argument is not used. Each call only makes the objectives count a reconnaissance item
// again.
void dbrecord_recon_sent(int32_t) { objective_count_recon(); }

void debrief_free_records()
{
    dbrecord_block *b = dbrecord_first_block;
    while (b != nullptr) {
        // The next link is read before the block is freed, because the block cannot be read after
        // memory_free.
        dbrecord_block *next = b->next;
        memory_free(b, DBRECORD_PATH, __LINE__);
        b = next;
    }
    dbrecord_first_block = dbrecord_last_block = nullptr;
    dbrecord_count = 0;
    dbrecord_position_count = 0;
}

// Only object-destroyed records with a subject are handled. Each one gets its saved first word
// written back, and the destroyed bit is cleared, so the journal must still hold these records
// when this runs.
void debrief_restore_objects()
{
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r)) {
        if (r->type != DBRECORD_OBJECT_DESTROYED || r->data == nullptr)
            continue;
        auto *g = static_cast<gndobj_entry *>(r->data);
        uint32_t w = (uint32_t)r->extra;
        std::memcpy(g, &w, sizeof w);
        g->flags &= (uint16_t)~TARGET_BIT_DESTROYED;
    }
}

void debrief_draw_flight_path()
{
    const dbrecord *before = nullptr;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r)) {
        if (r->type != DBRECORD_POSITION)
            continue;
        // The first position has no earlier point, so its line runs from the point to itself.
        // Every later position is joined to the position before it in journal order.
        const dbrecord *from = before != nullptr ? before : r;
        before = r;
        draw_line(r->value, r->killer, from->value, from->killer, FLIGHT_PATH_COLOUR);
    }
}
