// The threat display of the cockpit and the missile warning: a symbol for
// each slot that holds a visible threat or, in the inner ring, a missile
// homing on the player; a bar over a slot that holds more than one; a box
// round the selected emitter or the most urgent threat. The missiles filed
// during a frame are kept in one list per inner sector, soonest first.
#include <cstddef>
#include <cstdint>

#include "library/graphics/line.h"
#include "library/maths/trig.h"
#include "source/avionics/avionics.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/threat_p.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// One list per inner sector, indexed by slot minus THREAT_INNER_FIRST. A list's entries array
// fills in filing order, while head to tail threads the same entries by time to impact.
threat_missile_list missile_warning_list[THREAT_INNER_SECTORS];
// Counted in game seconds (frame_dt times time_accel), so under time acceleration the lamp's hold
// passes faster in real time.
float threat_class4_timer;

namespace {

// The symbols' half-size (1.6 in 16.16) and colours.
enum : int32_t { SYMBOL_SIZE = 104857, SYMBOL_COLOUR = 217, MARK_COLOUR = 221 };
// The class-4 lamp is held this long after the last class-4 symbol; the
// timer stops counting at the second figure.
constexpr float CLASS4_HOLD = 2.0f, CLASS4_STOP = 4.0f;

// A symbol's lines in units of its half-size: x1, y1, x2, y2.
struct symbol_line {
    // Each coordinate is -1, 0 or 1, so every symbol fits the square of plus or minus s about its
    // centre.
    int8_t x1, y1, x2, y2;
};
struct symbol_shape {
    const symbol_line *lines;
    int32_t count;
};
constexpr symbol_line RADAR[] = {{-1, -1, 1, -1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {-1, 0, 0, 1}, {0, 1, 1, 0}};
constexpr symbol_line AAA[] = {{-1, -1, 1, -1}, {0, -1, 0, 1}, {0, -1, -1, 1}, {0, -1, 1, 1}};
constexpr symbol_line SAM[] = {{-1, -1, 1, -1}, {0, -1, -1, 1}, {0, -1, 1, 1}};
constexpr symbol_line AIRCRAFT[] = {{-1, -1, 0, 1}, {-1, -1, 0, 0}, {0, 1, 1, -1}, {0, 0, 1, -1}};
constexpr symbol_line AEW[] = {{0, -1, 1, 0}, {-1, 0, 0, -1}, {-1, 0, 0, 1}, {0, 1, 1, 0}};
constexpr symbol_line SHIP[] = {{-1, 0, 0, 1}, {0, 1, 1, 0}, {-1, -1, 0, 0}, {0, 0, 1, -1}};
constexpr symbol_line RADAR_MISSILE[] = {{0, -1, 1, 1}, {-1, 1, 1, 1}, {-1, 1, 0, -1}};
constexpr symbol_line IR_MISSILE[] = {{0, -1, 1, 1}, {-1, 1, 0, -1}};
// The count is taken from the array's length, so adding a line to a shape table needs no count
// edited by hand.
template <size_t N> constexpr symbol_shape shape(const symbol_line (&l)[N]) { return {l, (int32_t)N}; }
// Indexed by symbol minus 1: the classes 1-6, then the radar missile (7) and the IR missile (8),
// matching THREAT_CLASS_* and THREAT_SYMBOL_*.
constexpr symbol_shape SYMBOL_SHAPES[THREAT_SYMBOLS] = {shape(RADAR), shape(AAA),           shape(SAM),
                                                        shape(AIRCRAFT), shape(AEW),        shape(SHIP),
                                                        shape(RADAR_MISSILE), shape(IR_MISSILE)};

void lines_about(const symbol_shape &sh, int32_t x, int32_t y, int32_t s, int32_t colour)
{
    for (int32_t k = 0; k < sh.count; k++) {
        const symbol_line &l = sh.lines[k];
        // s is in 16.16 like x and y, so each unit becomes one half-size. For example, the first
        // RADAR line about (0, 0) runs from (-104857, -104857) to (104857, -104857).
        draw_line(x + l.x1 * s, y + l.y1 * s, x + l.x2 * s, y + l.y2 * s, colour);
    }
}

using symbol_routine = void (*)(int32_t x, int32_t y, int32_t s, int32_t colour);
// Drawing goes through the exported threat_symbol_N routines rather than calling lines_about
// directly, so each symbol has one entry point.
const symbol_routine SYMBOL_ROUTINES[THREAT_SYMBOLS] = {threat_symbol_1, threat_symbol_2, threat_symbol_3,
                                                        threat_symbol_4, threat_symbol_5, threat_symbol_6,
                                                        threat_symbol_7, threat_symbol_8};

void symbol_draw(int32_t symbol, int32_t x, int32_t y)
{
    // Symbol 0 (an empty slot) and THREAT_CLASS_NONE (-1) fall outside 1-8 and draw nothing.
    if (symbol >= 1 && symbol <= THREAT_SYMBOLS)
        SYMBOL_ROUTINES[symbol - 1](x, y, SYMBOL_SIZE, SYMBOL_COLOUR);
}

int32_t missile_symbol(int32_t weapon_type)
{
    // Only a valid type with infrared guidance gets the IR symbol. Unknown types fall through to
    // the radar missile.
    if (weapon_type_valid(weapon_type) && weapon_info[weapon_type].guidance == GUIDANCE_INFRARED)
        return THREAT_SYMBOL_IR_MISSILE;
    // Radar guidance, and any other (chosen: shown as a radar missile).
    return THREAT_SYMBOL_RADAR_MISSILE;
}

// The first visible entry of a slot, or null.
const threat_entry *first_visible(const threat_slot &s)
{
    // The active list is sorted highest priority first, so this returns the slot's most urgent
    // visible entry and skips hidden ones ahead of it.
    for (const threat_entry *e = s.head; e != nullptr; e = e->next)
        if (e->visible)
            return e;
    return nullptr;
}

} // namespace

void threat_symbol_1(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[0], x, y, s, c); }
void threat_symbol_2(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[1], x, y, s, c); }
void threat_symbol_3(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[2], x, y, s, c); }
void threat_symbol_4(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[3], x, y, s, c); }
void threat_symbol_5(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[4], x, y, s, c); }
void threat_symbol_6(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[5], x, y, s, c); }
void threat_symbol_7(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[6], x, y, s, c); }
void threat_symbol_8(int32_t x, int32_t y, int32_t s, int32_t c) { lines_about(SYMBOL_SHAPES[7], x, y, s, c); }

// The timer starts at its stop value, so the first frame without an aircraft symbol clears the
// class-4 lamp at once instead of holding it.
void threat_display_reset()
{
    threat_missiles_clear();
    threat_class4_timer = CLASS4_STOP;
}

// Only the counts and links are reset. Old entries stay in the arrays and are overwritten as new
// missiles are filed.
void threat_missiles_clear()
{
    for (threat_missile_list &l : missile_warning_list) {
        l.count = 0;
        l.head = l.tail = nullptr;
    }
}

void threat_missile_launch(weapon_round *round, int32_t time)
{
    if (round == nullptr || player_position == nullptr)
        return;
    // The display's y is ahead, so world z pairs with dy. The differences are taken in 64 bits and
    // then clamped, so distant positions cannot overflow int32.
    const int64_t dx = (int64_t)round->position.x - player_position->x;
    const int64_t dy = (int64_t)round->position.z - player_position->z;
    const int64_t dz = (int64_t)round->position.altitude - player_position->altitude;
    auto clamp = [](int64_t v) { return (int32_t)(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
    // Binary angles wrap in uint32, so subtracting the heading gives the bearing relative to the
    // nose for any heading.
    const int32_t bearing = (int32_t)(atan2_angle(clamp(dx), clamp(dy)) - (uint32_t)cockpit_data.heading);
    threat_missile_list &l = missile_warning_list[threat_inner_sector(bearing) - THREAT_INNER_FIRST];
    // A full sector drops the new missile, even one sooner than those already held.
    if (l.count >= THREAT_MISSILES_PER_SECTOR)
        return;
    threat_missile &m = l.entries[l.count++];
    m = {time, missile_symbol(round->type), clamp(dx), clamp(dy), clamp(dz), nullptr};
    threat_missile *before = nullptr, *at = l.head;
    // The walk passes only strictly earlier times, so a new missile goes ahead of any equal time.
    // Filing 5 into 3, 5, 9 gives 3, new 5, old 5, 9.
    while (at != nullptr && at->time < time) {
        before = at;
        at = at->next;
    }
    m.next = at;
    if (before != nullptr)
        before->next = &m;
    else
        l.head = &m;
    // The tail moves only when the missile was inserted at the end.
    if (at == nullptr)
        l.tail = &m;
}

int32_t threat_missile_soonest()
{
    int32_t soonest = THREAT_NO_MISSILE;
    bool any = false;
    for (const threat_missile_list &l : missile_warning_list) {
        if (l.count == 0 || l.head == nullptr)
            continue;
        // Each head is its sector's soonest, so the least head is the overall soonest. The first
        // non-empty sector's head is taken even if it exceeds 12000.
        if (!any || l.head->time < soonest)
            soonest = l.head->time;
        any = true;
    }
    return soonest;
}

void threat_display_draw()
{
    // The missile lamps are rebuilt on every draw from the lists. The class-4 lamp is instead held
    // by the timer at the end.
    avionics_lamps &= ~(AVIONICS_LAMP_IR_MISSILE | AVIONICS_LAMP_RADAR_MISSILE);
    const bool arm = weapon_current_type == THREAT_ARM_WEAPON;
    arm_threat_targeting = arm ? 1 : 0;
    const bool selected = threat_selection.target != nullptr;
    // A selection fixes the box on its own slot. Otherwise the loop moves the box to the soonest
    // missile or, failing any, to the highest-priority visible threat.
    int32_t box = selected ? threat_selection.slot : -1;
    bool missile_seen = false, class4 = false;
    int32_t soonest = 0, best_priority = 0;
    // Outside a flight the block is null and nothing is drawn, but the lamp and timer steps below
    // still run.
    for (int32_t s = 0; s < THREAT_SLOTS && threat_slots != nullptr; s++) {
        const threat_slot &slot = threat_slots[s];
        int32_t symbol = 0, count = 0;
        const threat_missile_list *missiles = s >= THREAT_INNER_FIRST ? &missile_warning_list[s - THREAT_INNER_FIRST] : nullptr;
        const bool own_selection = selected && s == threat_selection.slot;
        // In an inner slot a missile outranks the filed threats. The selected slot shows the
        // selection instead of its missiles.
        if (missiles != nullptr && missiles->count > 0 && missiles->head != nullptr && !own_selection) {
            symbol = missiles->head->symbol;
            avionics_lamps |= symbol == THREAT_SYMBOL_RADAR_MISSILE ? AVIONICS_LAMP_RADAR_MISSILE : AVIONICS_LAMP_IR_MISSILE;
            count = missiles->count;
            // The first missile seen always takes the box, overriding a threat boxed in an earlier
            // outer slot. After that, threats can no longer take it.
            if (!selected && (!missile_seen || missiles->head->time < soonest)) {
                soonest = missiles->head->time;
                box = s;
            }
            missile_seen = true;
        } else if (const threat_entry *v = first_visible(slot)) {
            symbol = slot.head->threat_class;
            count = slot.count;
            // A threat must have priority above 0 to be boxed. With the anti-radiation missile
            // selected, threats are boxed only through the selection.
            if (!missile_seen && !arm && v->priority > best_priority) {
                best_priority = v->priority;
                box = s;
            }
        }
        // The selected slot shows the selection's class even when its entries are hidden or the
        // slot is empty.
        if (own_selection)
            symbol = threat_selection.threat_class;
        if (symbol == 0)
            continue;
        symbol_draw(symbol, slot.x, slot.y);
        class4 = class4 || symbol == THREAT_CLASS_AIRCRAFT;
        // The bar under the symbol counts all missiles or all entries of the slot, hidden entries
        // included.
        if (count > 1)
            draw_line(slot.x - SYMBOL_SIZE, slot.y + SYMBOL_SIZE, slot.x + SYMBOL_SIZE, slot.y + SYMBOL_SIZE, MARK_COLOUR);
    }
    // The box is two vertical lines, one at each side of the symbol.
    if (box >= 0 && box < THREAT_SLOTS && threat_slots != nullptr) {
        const int32_t x = threat_slots[box].x, y = threat_slots[box].y;
        draw_line(x - SYMBOL_SIZE, y - SYMBOL_SIZE, x - SYMBOL_SIZE, y + SYMBOL_SIZE, MARK_COLOUR);
        draw_line(x + SYMBOL_SIZE, y - SYMBOL_SIZE, x + SYMBOL_SIZE, y + SYMBOL_SIZE, MARK_COLOUR);
    }
    // Returning here skips the timer step, so the timer stays at 0 for as long as any aircraft
    // symbol is drawn.
    if (class4) {
        avionics_lamps |= AVIONICS_LAMP_AIR_THREAT;
        threat_class4_timer = 0.0f;
        return;
    }
    // For example, with steps of 0.5 s the timer reads 2.5 on the fifth frame without aircraft,
    // and the lamp goes out then.
    if (threat_class4_timer < CLASS4_STOP)
        threat_class4_timer += (float)(frame_dt * time_accel);
    if (threat_class4_timer > CLASS4_HOLD)
        avionics_lamps &= ~AVIONICS_LAMP_AIR_THREAT;
}
