// The threat warning receiver: enemy emitters and the aircraft and guns
// that take the player as their target are filed by bearing into 20 display
// slots (an outer ring of 12 sectors and an inner ring of 8), each slot a
// priority-sorted list. Every half second of game time the threats are
// re-binned, their visibility judged, the threat lamps lit and the radio
// calls made; while the AGM-88 is selected the receiver owns the
// designation and steps it through the emitters it can see.
#include "source/radar/threat_p.h"

#include <cstdlib>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/trig.h"
#include "library/system/memory.h"
#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar_p.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"

// Threat lamp bits: an update sets the air or surface threat bit when it sees a threat of that
// kind, and clears each bit when it sees none of that kind.
int32_t avionics_lamps;
// Set to 0 along with the selection, and again on each update while the anti-radiation weapon is
// not selected.
int32_t arm_threat_targeting;
// A stepping request from outside; the anti-radiation step reads it once per update and always
// leaves it at TARGET_STEP_NONE.
int32_t threat_step_request;
// The 20 slots, allocated by threat_warning_init and released by threat_warning_free; the slot
// routines and the update check it and do nothing while it is null.
threat_slot *threat_slots;
// The visible entries of all slots, highest priority first, rebuilt from scratch by each update;
// the anti-radiation selection steps through it by index.
threat_list_node threat_list[THREAT_LIST_MAX];
int32_t threat_list_count;
// Starts with no target and slot -1, the same value selection_reset restores.
threat_selection_state threat_selection = {nullptr, -1, 0, 0};
// The radio timer grows by the game time between updates and saturates at INT32_MAX;
// threat_last_update is the game time of the previous update.
int32_t threat_radio_timer, threat_last_update;
// Storage that the slot entries point into: each collection pass overwrites these arrays from
// index 0, so an entry filed earlier then refers to whatever record now sits at its index.
target_record threat_emitter_records[THREAT_EMITTER_RECORDS];
target_record threat_aew_records[THREAT_AEW_RECORDS];
int32_t threat_emitter_count, threat_aew_count;

namespace {

// Source tag passed with the line number to memory_alloc and memory_free.
const char THREAT_PATH[] = "\\source\\radar\\threat";

// Nautical miles (and a half) in world units.
constexpr int32_t nm(int32_t miles) { return miles * RADAR_NM; }
// Two and a half nautical miles, multiplied before halving so the half mile survives integer
// division.
constexpr int32_t NM_2_5 = RADAR_NM * 5 / 2;

// The sectors' limits as binary angles, as the receiver's table holds
// them (15, 68, 158 and 165 degrees are rounded up, 23 and 113 down; 45 and
// 135 are exact, 75 and 105 rounded up).
constexpr int32_t DEG_15 = 178956971, DEG_23 = 274400688, DEG_45 = 0x20000000, DEG_68 = 811271601,
                  DEG_75 = 894784854, DEG_105 = 1252698795, DEG_113 = 1348142512, DEG_135 = 0x60000000,
                  DEG_158 = 1885013425, DEG_165 = 1968526678;

} // namespace

// Each row is a shape type, its threat class, the inner distance (within it a threat files into
// the inner ring) and the range beyond which it is unseen; the type -1 row ends the table, and
// lookups stop at the first matching type. Radar rows have inner 0, so they file into the outer
// ring at any distance above zero.
const threat_emitter_row threat_emitter_table[] = {
    {231, THREAT_CLASS_AIRCRAFT, nm(25), nm(50)}, {228, THREAT_CLASS_AIRCRAFT, nm(6), nm(20)},
    {234, THREAT_CLASS_AIRCRAFT, nm(25), nm(50)}, {1056, THREAT_CLASS_AIRCRAFT, nm(6), nm(30)},
    {1066, THREAT_CLASS_AIRCRAFT, nm(6), nm(30)}, {77, THREAT_CLASS_RADAR, 0, nm(30)},
    {526, THREAT_CLASS_RADAR, 0, nm(30)},         {514, THREAT_CLASS_SHIP, nm(5), nm(15)},
    {489, THREAT_CLASS_SHIP, nm(25), nm(50)},     {316, THREAT_CLASS_SHIP, nm(5), nm(15)},
    {99, THREAT_CLASS_AAA, NM_2_5, nm(8)},        {100, THREAT_CLASS_AAA, NM_2_5, nm(8)},
    {211, THREAT_CLASS_AAA, NM_2_5, nm(8)},       {469, THREAT_CLASS_SAM, nm(5), nm(15)},
    {87, THREAT_CLASS_SAM, nm(5), nm(15)},        {328, THREAT_CLASS_RADAR, 0, nm(30)},
    {46, THREAT_CLASS_RADAR, 0, nm(60)},          {111, THREAT_CLASS_RADAR, 0, nm(60)},
    {84, THREAT_CLASS_SAM, nm(8), nm(20)},        {1085, THREAT_CLASS_AEW, 0, nm(100)},
    {1145, THREAT_CLASS_AEW, 0, nm(100)},         {577, THREAT_CLASS_AIRCRAFT, nm(40), nm(80)},
    {225, THREAT_CLASS_AIRCRAFT, nm(25), nm(50)}, {453, THREAT_CLASS_AIRCRAFT, nm(25), nm(50)},
    {320, THREAT_CLASS_SHIP, nm(25), nm(50)},     {450, THREAT_CLASS_AAA, nm(2), nm(8)},
    {64, THREAT_CLASS_AIRCRAFT, nm(10), nm(20)},  {-1, THREAT_CLASS_NONE, 0, 0}};

namespace {

// Places on the display (16.16).
enum : int32_t { P128 = 838860, P112 = 734003, P64 = 419430, P48 = 314572 };

// A slot's place and its bearing sector (low exclusive, high inclusive).
// The two rear slots (6 and 16) take what no other sector of their ring
// does: their limits never hold a bearing.
struct slot_row {
    // x and y are the 16.16 display place that slot_reset copies into the slot; low and high bound
    // the relative bearing in binary angle units.
    int32_t x, y, low, high;
};
// The first 12 rows form the outer ring and the last 8 the inner, each ring starting with the nose
// sector and going round in increasing bearing.
const slot_row SLOT_TABLE[THREAT_SLOTS] = {
    {0, P128, -DEG_15, DEG_15},      {P64, P112, DEG_15, DEG_45},     {P112, P64, DEG_45, DEG_75},
    {P128, 0, DEG_75, DEG_105},      {P112, -P64, DEG_105, DEG_135},  {P64, -P112, DEG_135, DEG_165},
    {0, -P128, DEG_165, -DEG_165},   {-P64, -P112, -DEG_165, -DEG_135}, {-P112, -P64, -DEG_135, -DEG_105},
    {-P128, 0, -DEG_105, -DEG_75},   {-P112, P64, -DEG_75, -DEG_45},  {-P64, P112, -DEG_45, -DEG_15},
    {0, P64, -DEG_23, DEG_23},       {P48, P48, DEG_23, DEG_68},      {P64, 0, DEG_68, DEG_113},
    {P48, -P48, DEG_113, DEG_158},   {0, -P64, DEG_158, -DEG_158},    {-P48, -P48, -DEG_158, -DEG_113},
    {-P64, 0, -DEG_113, -DEG_68},    {-P48, P48, -DEG_68, -DEG_23}};
// Where a bearing goes when no sector of its ring claims it; the rows whose low limit exceeds
// their high make these the rear sectors.
constexpr int32_t OUTER_REAR = 6, INNER_REAR = 16;

// The first slot from first to last whose sector holds the bearing, else rear. Example: 45 degrees
// (0x20000000) is above DEG_15, so it misses slot 0, and it lands in slot 1 because the high limit
// is inclusive; 170 degrees matches no outer row and falls to slot 6, as does INT32_MIN.
int32_t ring_slot(int32_t bearing, int32_t first, int32_t last, int32_t rear)
{
    for (int32_t s = first; s <= last; s++)
        if (SLOT_TABLE[s].low < bearing && bearing <= SLOT_TABLE[s].high)
            return s;
    return rear;
}

// Only ground, mobile and point records count; null and every other kind are refused.
bool record_usable(const target_record *r)
{
    return r != nullptr && (r->kind == TARGET_GROUND || r->kind == TARGET_MOBILE || r->kind == TARGET_POINT);
}

// Type 0 for an unusable record; the emitter table has no row for 0, so any lookup on it fails.
int32_t record_type(const target_record *r) { return record_usable(r) ? target_get_type(r) : 0; }

int32_t side_of(uint32_t bits) { return (int32_t)((bits & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT); }

// Only a mobile record whose instance is owned by a drone yields one; every other record gives
// null.
drone *record_drone(const target_record *r)
{
    if (r->kind != TARGET_MOBILE || r->object == nullptr)
        return nullptr;
    const obj_instance *i = static_cast<const obj_instance *>(r->object);
    return i->owner_kind == OWNER_DRONE ? static_cast<drone *>(i->owner) : nullptr;
}

// The threat relative to the own aircraft, in 64 bits.
void relative(const target_record *r, int64_t out[3])
{
    int32_t at[3];
    radar_target_position(r, at);
    out[0] = (int64_t)at[0] - player_position->x;
    out[1] = (int64_t)at[1] - player_position->z;
    out[2] = (int64_t)at[2] - player_position->altitude;
}

// The largest component plus a quarter of the lesser horizontal one and a
// quarter of the lesser of the greater horizontal one and the height.
int64_t approx_distance(const int64_t v[3])
{
    const int64_t x = std::llabs(v[0]), y = std::llabs(v[1]), z = std::llabs(v[2]);
    const int64_t hi = x > y ? x : y, lo = x > y ? y : x;
    const int64_t largest = hi > z ? hi : z;
    return largest + lo / 4 + (hi < z ? hi : z) / 4;
}

// Saturates rather than wraps, so atan2_angle still sees the right quadrant for huge offsets.
int32_t clamp32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

// The bearing relative to the own heading.
int32_t bearing_of(const int64_t v[3])
{
    // The world bearing less the heading; the unsigned subtraction wraps modulo a full turn, so
    // the signed result is relative to the heading.
    return (int32_t)(atan2_angle(clamp32(v[0]), clamp32(v[1])) - (uint32_t)cockpit_data.heading);
}

// The slot takes its place from its table row; all entries are cleared and chained in index order
// as the free list, with no live entries and no marker.
void slot_reset(threat_slot &s, int32_t index)
{
    s.x = SLOT_TABLE[index].x;
    s.y = SLOT_TABLE[index].y;
    s.marker = nullptr;
    s.head = nullptr;
    for (int32_t k = 0; k < THREAT_SLOT_ENTRIES; k++) {
        s.entries[k] = {};
        s.entries[k].next = k + 1 < THREAT_SLOT_ENTRIES ? &s.entries[k + 1] : nullptr;
    }
    s.free_head = &s.entries[0];
    s.free_tail = &s.entries[THREAT_SLOT_ENTRIES - 1];
    s.count = 0;
}

// Called by both init and free, so no selection or pending request outlives a reset.
void selection_reset()
{
    threat_selection = {nullptr, -1, 0, 0};
    threat_step_request = TARGET_STEP_NONE;
    arm_threat_targeting = 0;
}

// Only AAA, SAM and aircraft threats sound a lock tone; 0 means no tone.
int32_t lock_tone(int32_t cls)
{
    switch (cls) {
    case THREAT_CLASS_AAA:
        return THREAT_TONE_AAA;
    case THREAT_CLASS_SAM:
        return THREAT_TONE_SAM;
    case THREAT_CLASS_AIRCRAFT:
        return THREAT_TONE_AIRCRAFT;
    default:
        return 0;
    }
}

} // namespace

// Negative types and types absent from the table are THREAT_CLASS_NONE; found by a linear walk to
// the -1 row.
int32_t threat_class(int32_t type)
{
    if (type < 0)
        return THREAT_CLASS_NONE;
    for (const threat_emitter_row *row = threat_emitter_table; row->type != -1; row++)
        if (row->type == type)
            return row->threat_class;
    return THREAT_CLASS_NONE;
}

// Early-warning types count as radar here, so the emitter collection takes them too.
bool threat_is_radar_type(int32_t type)
{
    const int32_t c = threat_class(type);
    return c == THREAT_CLASS_RADAR || c == THREAT_CLASS_AEW;
}

// Returns the row index, or -1 with *inner and *range left unwritten; an unusable record looks up
// type 0 and fails.
int32_t threat_table_lookup(const target_record *record, int32_t *inner, int32_t *range)
{
    const int32_t type = record_type(record);
    for (int32_t k = 0; threat_emitter_table[k].type != -1; k++) {
        if (threat_emitter_table[k].type != type)
            continue;
        *inner = threat_emitter_table[k].inner;
        *range = threat_emitter_table[k].range;
        return k;
    }
    return -1;
}

int32_t threat_outer_slot(int32_t bearing) { return ring_slot(bearing, 0, THREAT_OUTER_SLOTS - 1, OUTER_REAR); }

int32_t threat_inner_sector(int32_t bearing) { return ring_slot(bearing, THREAT_INNER_FIRST, THREAT_SLOTS - 1, INNER_REAR); }

// The slot the record belongs in now, or -1. An unknown type is also taken out of whatever slot
// holds it; with no player position the filing is left untouched. Example: with an inner distance
// of 2.5 nm, a gun an approximate 3 nm away files into the outer ring and one 2 nm away into the
// inner ring.
int32_t threat_bin(target_record *record)
{
    int32_t inner, range;
    if (threat_table_lookup(record, &inner, &range) < 0) {
        threat_remove_anywhere(record);
        return -1;
    }
    if (player_position == nullptr)
        return -1;
    int64_t v[3];
    relative(record, v);
    const int32_t bearing = bearing_of(v);
    return approx_distance(v) > inner ? threat_outer_slot(bearing) : threat_inner_sector(bearing);
}

// 1 when the approximate distance is within the row's range and the target is either of air class
// or far enough above or below the horizon; 0 with no player or an unknown type.
int32_t threat_visible(target_record *record)
{
    int32_t inner, range;
    if (player_position == nullptr || threat_table_lookup(record, &inner, &range) < 0)
        return 0;
    int64_t v[3];
    relative(record, v);
    if (approx_distance(v) > range)
        return 0;
    if (target_get_class(record) == TARGET_CLASS_AIR)
        return 1;
    // At least 0.0175 of the horizontal distance above or below: about a
    // degree off the horizon.
    const int64_t horizontal = radar_length(v[0], v[1], 0);
    // Example: at 10000 units of horizontal distance, a height difference of 175 just passes
    // (1750000 against 1750000) and 174 fails.
    return std::llabs(v[2]) * 10000 >= horizontal * 175 ? 1 : 0;
}

// Files the record into the slot: 0 on success, -1 when the slot, the record or the player is
// missing, when the count already exceeds THREAT_SLOT_REFUSE_ABOVE, or when no free entry is left.
// It does not search other slots; threat_update_one checks threat_find_slot first.
int32_t threat_slot_add(int32_t slot, target_record *record)
{
    if (threat_slots == nullptr || slot < 0 || slot >= THREAT_SLOTS || !record_usable(record) ||
        player_position == nullptr)
        return -1;
    threat_slot &s = threat_slots[slot];
    if (s.count > THREAT_SLOT_REFUSE_ABOVE || s.free_head == nullptr)
        return -1;
    // The entry comes off the head of the free list; emptying the free list clears its tail too,
    // so threat_slot_remove restarts the list from the head.
    threat_entry *e = s.free_head;
    s.free_head = e->next;
    if (s.free_head == nullptr)
        s.free_tail = nullptr;
    target_get_class(record);
    e->target = record;
    // Class, visibility and priority are set at filing; afterwards the update refreshes only
    // visibility.
    e->visible = threat_visible(record);
    e->threat_class = threat_class(record_type(record));
    e->priority = tgtlist_priority(record, player_position->x, player_position->z, player_position->altitude);
    // Every filing of an AAA, SAM or aircraft threat sounds its tone, a move between slots
    // included.
    if (const int32_t tone = lock_tone(e->threat_class))
        sound_play_threat_tone(tone);
    // The walk passes every entry of equal or higher priority, so an equal newcomer goes after the
    // older ones: with priorities 5, 3, 3 a new 3 takes fourth place.
    threat_entry *before = nullptr, *at = s.head;
    while (at != nullptr && at->priority >= e->priority) {
        before = at;
        at = at->next;
    }
    e->prev = before;
    e->next = at;
    if (before != nullptr)
        before->next = e;
    else
        s.head = e;
    if (at != nullptr)
        at->prev = e;
    // The marker points at the first entry filed into an empty slot.
    if (s.count == 0)
        s.marker = e;
    s.count++;
    return 0;
}

// Unlinks the first entry that holds the record and appends it to the tail of the free list, so
// freed entries are reused last; an empty slot or an absent record leaves the slot unchanged.
void threat_slot_remove(int32_t slot, target_record *record)
{
    if (threat_slots == nullptr || slot < 0 || slot >= THREAT_SLOTS)
        return;
    threat_slot &s = threat_slots[slot];
    if (s.count == 0)
        return;
    threat_entry *e = s.head;
    while (e != nullptr && e->target != record)
        e = e->next;
    if (e == nullptr)
        return;
    if (e->prev != nullptr)
        e->prev->next = e->next;
    else
        s.head = e->next;
    if (e->next != nullptr)
        e->next->prev = e->prev;
    e->prev = e->next = nullptr;
    e->target = nullptr;
    if (s.free_tail != nullptr)
        s.free_tail->next = e;
    else
        s.free_head = e;
    s.free_tail = e;
    if (--s.count == 0)
        s.marker = nullptr;
}

// The lowest-numbered slot holding the record, or -1, found by walking every slot's live list.
int32_t threat_find_slot(const target_record *record)
{
    if (threat_slots == nullptr)
        return -1;
    for (int32_t s = 0; s < THREAT_SLOTS; s++)
        for (const threat_entry *e = threat_slots[s].head; e != nullptr; e = e->next)
            if (e->target == record)
                return s;
    return -1;
}

void threat_remove_anywhere(target_record *record)
{
    const int32_t s = threat_find_slot(record);
    if (s >= 0)
        threat_slot_remove(s, record);
}

// A new record is added where it bins; a filed one moves only when it bins elsewhere; a -1 bin
// leaves it alone, since threat_bin has already removed unknown types.
void threat_update_one(target_record *target)
{
    if (threat_slots == nullptr || !record_usable(target))
        return;
    const int32_t old = threat_find_slot(target);
    const int32_t now = threat_bin(target);
    if (old < 0) {
        if (now >= 0)
            threat_slot_add(now, target);
        return;
    }
    if (now == old || now < 0)
        return;
    // A slot that refuses the threat leaves it where it was.
    if (threat_slot_add(now, target) == 0)
        threat_slot_remove(old, target);
}

// Allocates the slots only the first time, then resets all 20 slots, the list, the selection, the
// radio timer and the collected records; the next update measures its elapsed time from the
// current game time.
void threat_warning_init()
{
    if (threat_slots == nullptr)
        threat_slots = static_cast<threat_slot *>(memory_alloc(sizeof(threat_slot) * THREAT_SLOTS, THREAT_PATH, __LINE__));
    for (int32_t s = 0; s < THREAT_SLOTS; s++)
        slot_reset(threat_slots[s], s);
    threat_list_count = 0;
    selection_reset();
    threat_radio_timer = 0;
    threat_last_update = game_time;
    threat_emitter_count = threat_aew_count = 0;
    threat_display_reset();
}

// With the slots null, the update and the slot routines return early until init runs again.
void threat_warning_free()
{
    if (threat_slots != nullptr)
        memory_free(threat_slots, THREAT_PATH, __LINE__);
    threat_slots = nullptr;
    threat_list_count = 0;
    selection_reset();
    threat_display_reset();
}

void threat_list_empty() { threat_list_count = 0; }

namespace {

// Whether the first pass already made a record for this object, compared by pointer.
bool collected(const void *object)
{
    for (int32_t k = 0; k < threat_emitter_count; k++)
        if (threat_emitter_records[k].object == object)
            return true;
    return false;
}

// A snapshot of the instance's current x, z and altitude; the caller must make sure the position
// exists, as enemy_mobile does.
target_record mobile_record(obj_instance *i)
{
    target_record r{};
    r.kind = TARGET_MOBILE;
    r.object = i;
    r.position[0] = i->position->x;
    r.position[1] = i->position->z;
    r.position[2] = i->position->altitude;
    return r;
}

bool enemy_mobile(const obj_instance *i)
{
    return !(i->state & TARGET_BIT_DESTROYED) && side_of(i->state) == SIDE_ENEMY && i->position != nullptr;
}

// Makes a ground record for each live enemy object of a radar type in this layer's cell, until the
// emitter records are full; shape 0 is skipped.
void collect_ground(int32_t layer, int32_t column, int32_t row)
{
    const gndobj_list list = gndobj_layer_list(layer, column, row);
    for (int32_t k = 0; k < list.count && threat_emitter_count < THREAT_EMITTER_RECORDS; k++) {
        gndobj_entry *e = &list.entries[k];
        if (e->shape == 0 || (e->flags & TARGET_BIT_DESTROYED) || side_of(e->flags) != SIDE_ENEMY ||
            !threat_is_radar_type(e->shape))
            continue;
        // The record stands where the object does: its cell's corner moved
        // by its place in the cell, on the ground there.
        target_record &r = threat_emitter_records[threat_emitter_count++];
        r = {};
        r.kind = TARGET_GROUND;
        r.object = e;
        r.position[0] = gndobj_world_x(column, *e);
        r.position[1] = gndobj_world_z(row, *e);
        r.position[2] = terrain_height(r.position[0], r.position[1]);
    }
}

} // namespace

// The first pass visits every cell. Its instance walk shares one budget of
// THREAT_COLLECT_EXAMINED; once the budget is spent, later cells' instances are skipped, but their
// ground objects are still collected. Mobile records stop at THREAT_MOBILE_RECORDS_MAX.
void threat_emitters_collect()
{
    threat_emitter_count = threat_aew_count = 0;
    int32_t examined = 0;
    for (int32_t column = 0; column < MOBOBJ_CELLS; column++) {
        for (int32_t row = 0; row < MOBOBJ_CELLS; row++) {
            for (obj_instance *i = mobobj_cells[column * MOBOBJ_CELLS + row]; i != nullptr; i = i->cell_next) {
                if (examined >= THREAT_COLLECT_EXAMINED)
                    break;
                examined++;
                if (enemy_mobile(i) && threat_is_radar_type(i->shape) &&
                    threat_emitter_count < THREAT_MOBILE_RECORDS_MAX)
                    threat_emitter_records[threat_emitter_count++] = mobile_record(i);
            }
            collect_ground(GNDOBJ_STATIC, column, row);
            collect_ground(GNDOBJ_MISSION, column, row);
        }
    }
    // The early-warning aircraft the first pass has not taken already.
    examined = 0;
    // Early-warning types are radar types, so the first pass has already taken them; this pass,
    // with a fresh budget, takes only those the first pass's limits left out.
    for (int32_t cell = 0; cell < MOBOBJ_CELLS * MOBOBJ_CELLS && threat_aew_count < THREAT_AEW_RECORDS; cell++) {
        for (obj_instance *i = mobobj_cells[cell]; i != nullptr && threat_aew_count < THREAT_AEW_RECORDS;
             i = i->cell_next) {
            if (examined++ >= THREAT_COLLECT_EXAMINED)
                break;
            if (enemy_mobile(i) && threat_class(i->shape) == THREAT_CLASS_AEW && !collected(i))
                threat_aew_records[threat_aew_count++] = mobile_record(i);
        }
    }
    // Every collected record is re-filed, emitters first and then the early-warning ones.
    for (int32_t k = 0; k < threat_emitter_count; k++)
        threat_update_one(&threat_emitter_records[k]);
    for (int32_t k = 0; k < threat_aew_count; k++)
        threat_update_one(&threat_aew_records[k]);
}

namespace {

// The outcome of judge and rebin: left in its slot, taken out, or moved to another slot.
enum judgement { KEPT, REMOVED, MOVED };

// Bins afresh; -1 means threat_bin found no row and has already removed the record. A same-slot
// result or a refusing destination keeps the record in place; otherwise it is added to the new
// slot before it leaves the old one.
judgement rebin(int32_t slot, target_record *r)
{
    const int32_t now = threat_bin(r);
    if (now < 0)
        return REMOVED;
    if (now == slot || threat_slot_add(now, r) != 0)
        return KEPT;
    threat_slot_remove(slot, r);
    return MOVED;
}

// True when the drone's target is a mobile record with an object whose type is THREAT_PLAYER_TYPE.
bool targets_player(const drone *d)
{
    const target_record *t = d->target;
    return t != nullptr && t->kind == TARGET_MOBILE && t->object != nullptr &&
           target_get_type(t) == THREAT_PLAYER_TYPE;
}

// Whether the entry stays, goes or moves to another slot; an attacker that
// no longer aims at the player stays filed but unseen.
judgement judge(int32_t slot, threat_entry *e)
{
    target_record *r = e->target;
    // Unusable and destroyed records leave their slot.
    if (!record_usable(r) || target_is_destroyed(r)) {
        threat_slot_remove(slot, r);
        return REMOVED;
    }
    const drone *d = record_drone(r);
    // So do threats whose drone has a task of type THREAT_TASK_FORTIFICATIONS.
    if (d != nullptr && d->task_of != nullptr && d->task_of->type == THREAT_TASK_FORTIFICATIONS) {
        threat_slot_remove(slot, r);
        return REMOVED;
    }
    // Points, and ground objects of types other than radar, stay where they were filed without
    // re-binning.
    if (r->kind == TARGET_POINT || (r->kind == TARGET_GROUND && !threat_is_radar_type(record_type(r))))
        return KEPT;
    // A mobile of a type other than radar with no drone owner stays put; one with a drone owner
    // re-bins only while targets_player holds.
    if (r->kind == TARGET_MOBILE && !threat_is_radar_type(record_type(r))) {
        if (d == nullptr)
            return KEPT;
        if (!targets_player(d)) {
            e->visible = 0;
            return KEPT;
        }
    }
    return rebin(slot, r);
}

// Inserts before the first entry of equal or lower priority, so among equals the newest comes
// first. When the list is full, the last entry drops off, and a newcomer that would land past the
// end is not inserted.
void threat_list_insert(int32_t slot, threat_entry *e)
{
    int32_t at = 0;
    while (at < threat_list_count && threat_list[at].entry->priority > e->priority)
        at++;
    if (at >= THREAT_LIST_MAX)
        return;
    const int32_t last = threat_list_count < THREAT_LIST_MAX ? threat_list_count : THREAT_LIST_MAX - 1;
    for (int32_t k = last; k > at; k--)
        threat_list[k] = threat_list[k - 1];
    threat_list[at] = {slot, e};
    if (threat_list_count < THREAT_LIST_MAX)
        threat_list_count++;
}

// The record's index in the current list, or -1 once it is no longer visible there.
int32_t list_index_of(const target_record *t)
{
    for (int32_t k = 0; k < threat_list_count; k++)
        if (threat_list[k].entry->target == t)
            return k;
    return -1;
}

// An out-of-range index clears the target and the slot but leaves the remembered class.
void select_node(int32_t k)
{
    if (k < 0 || k >= threat_list_count) {
        threat_selection.target = nullptr;
        threat_selection.slot = -1;
        return;
    }
    threat_selection.target = threat_list[k].entry->target;
    threat_selection.slot = threat_list[k].slot;
    threat_selection.threat_class = threat_list[k].entry->threat_class;
}

// An enemy ground or mobile record of any type in the emitter table, not only the radar types.
bool enemy_emitter(const target_record *r)
{
    if (r->kind != TARGET_GROUND && r->kind != TARGET_MOBILE)
        return false;
    return target_get_side(r) == SIDE_ENEMY && threat_class(record_type(r)) != THREAT_CLASS_NONE;
}

// True for an unusable or unknown record, and for one that threat_visible now rejects.
bool lost_from_view(target_record *r)
{
    int32_t inner, range;
    if (!record_usable(r) || threat_table_lookup(r, &inner, &range) < 0)
        return true;
    return threat_visible(r) == 0;
}

// Turns the need for a new selection into a step. The outside request is only raised from none to
// next, so an explicit previous survives. Stepping is wanted when the weapon has just been
// selected, when nothing is designated, when the selection is unusable, destroyed or out of view,
// and when the designation is destroyed or not an enemy emitter; in that last case the designation
// is also cleared.
void anti_radiation_step()
{
    const bool arm = weapon_current_type == THREAT_ARM_WEAPON;
    int32_t request = threat_step_request;
    auto want = [&request] {
        if (request == TARGET_STEP_NONE)
            request = TARGET_STEP_NEXT;
    };
    if (arm && threat_selection.last_weapon != THREAT_ARM_WEAPON)
        want();
    threat_selection.last_weapon = weapon_current_type;
    if (designated_target.kind == TARGET_NONE)
        want();
    target_record *sel = threat_selection.target;
    if (sel != nullptr && (!record_usable(sel) || target_is_destroyed(sel)))
        want();
    if (arm && designated_target.kind != TARGET_NONE &&
        (target_is_destroyed(&designated_target) || !enemy_emitter(&designated_target))) {
        designated_target.kind = TARGET_NONE;
        want();
    }
    if (sel != nullptr && lost_from_view(sel))
        want();
    // Next wraps from the last entry to 0 and previous from 0 to the last; a selection missing
    // from the list restarts at 0 going forward and at the last entry going back.
    if (request != TARGET_STEP_NONE) {
        if (threat_list_count == 0) {
            select_node(-1);
        } else if (sel == nullptr) {
            select_node(0);
        } else {
            const int32_t k = list_index_of(sel);
            if (request == TARGET_STEP_PREVIOUS)
                select_node(k <= 0 ? threat_list_count - 1 : k - 1);
            else
                select_node(k < 0 || k == threat_list_count - 1 ? 0 : k + 1);
        }
    }
    sel = threat_selection.target;
    // Without the weapon the selection is dropped each update, but the designation itself is left
    // as it is.
    if (!arm) {
        select_node(-1);
        arm_threat_targeting = 0;
    } else if (sel != nullptr) {
        // With a designation held and no step requested, the selection is refreshed from its list
        // entry (or moved to the first entry), and the designation is not replaced.
        if (designated_target.kind != TARGET_NONE && request == TARGET_STEP_NONE) {
            const int32_t k = list_index_of(sel);
            select_node(k >= 0 ? k : 0);
        } else if (record_usable(sel) && !target_is_destroyed(sel)) {
            // The emitter records already stand where their objects do.
            designated_target = *sel;
            const int32_t k = list_index_of(sel);
            if (k >= 0)
                threat_selection.slot = threat_list[k].slot;
        } else {
            // A stale selection drops the designation and falls back to the first list entry.
            designated_target.kind = TARGET_NONE;
            select_node(0);
        }
    }
    // The request is consumed whatever happened, so one request steps at most once.
    threat_step_request = TARGET_STEP_NONE;
}

} // namespace

// Each call advances the radio timer, refreshes and judges every filed threat, lights or clears
// the lamps, rebuilds the visible list, and then runs the anti-radiation step, which reads that
// new list.
void threat_warning_update()
{
    if (threat_slots == nullptr || player_position == nullptr)
        return;
    // The game time since the previous call; a negative span adds nothing to the timer.
    const int64_t since = (int64_t)game_time - threat_last_update;
    threat_last_update = game_time;
    const int64_t timer = (int64_t)threat_radio_timer + (since > 0 ? since : 0);
    threat_radio_timer = timer > INT32_MAX ? INT32_MAX : (int32_t)timer;
    bool air = false, surface = false;
    for (int32_t s = 0; s < THREAT_SLOTS; s++) {
        for (threat_entry *e = threat_slots[s].head; e != nullptr;) {
            threat_entry *next = e->next;
            target_record *r = e->target;
            // Visibility is refreshed before judging, so judge can still hide a drone-owned threat
            // that is not aiming at the player.
            const int32_t visible = threat_visible(r);
            e->visible = visible;
            const judgement j = judge(s, e);
            // A moved threat counts by the visibility just computed; a removed one never counts.
            const bool seen = j == MOVED ? visible != 0 : j == KEPT && e->visible != 0;
            if (seen && target_get_class(r) == TARGET_CLASS_AIR) {
                air = true;
                avionics_lamps |= AVIONICS_LAMP_AIR_THREAT;
                // The call resets the timer, so there is at most one clock call per
                // THREAT_RADIO_CALL_TICKS of game time.
                if (threat_radio_timer > THREAT_RADIO_CALL_TICKS) {
                    threat_radio_timer = 0;
                    threat_call_clock(r);
                }
            } else if (seen) {
                surface = true;
                // Low over the ground, the surface lamp is switched off even while a surface
                // threat is seen.
                if (cockpit_data.height_above_ground > THREAT_LOW_AIRBORNE)
                    avionics_lamps |= AVIONICS_LAMP_SURFACE_THREAT;
                else
                    avionics_lamps &= ~AVIONICS_LAMP_SURFACE_THREAT;
            }
            // A removal or a move ends this slot's walk for this update.
            if (j != KEPT)
                break;
            e = next;
        }
    }
    // The list is rebuilt from every slot's visible entries after all moves are done.
    threat_list_count = 0;
    for (int32_t s = 0; s < THREAT_SLOTS; s++)
        for (threat_entry *e = threat_slots[s].head; e != nullptr; e = e->next)
            if (e->visible)
                threat_list_insert(s, e);
    anti_radiation_step();
    if (!air)
        avionics_lamps &= ~AVIONICS_LAMP_AIR_THREAT;
    if (!surface)
        avionics_lamps &= ~AVIONICS_LAMP_SURFACE_THREAT;
}
