/*
 * Keeps a ring of input events filled by event_post and by the timer tick and emptied by
 * event_get, with every index change made under input_lock. Equal read and write indices mean
 * empty, and a post that would make them equal is refused, so one slot always stays unused.
 * event_get also turns key codes into characters and collapses runs of mouse moves and of timer
 * ticks into single events. The tick additionally counts, for each of the 128 scan codes, how long
 * a key is held.
 */
#include "library/system/input.h"

#include "library/system/key.h"
#include "library/system/timer.h"

input_block_record input_block;
std::mutex input_lock;

namespace {

// The slot after the read index, or null when the ring is empty.
const input_event *input_peek()
{
    if (input_block.read_index == input_block.write_index)
        return nullptr;
    return &input_block.ring[input_block.read_index];
}

void input_drop()
{
    input_block.read_index++;
    input_block.event_count.fetch_sub(1, std::memory_order_relaxed);
}

void input_merge(input_event *out, const input_event *from)
{
    out->code = from->code;
    out->x = from->x;
    out->y = from->y;
    out->time = from->time;
}

} // namespace

int32_t event_post_locked(const input_event *event)
{
    uint8_t next = (uint8_t)(input_block.write_index + 1);
    // The ring is full when the next write would reach the read index; the event is then dropped
    // and 0 returned.
    if (next == input_block.read_index)
        return 0;
    input_block.ring[input_block.write_index] = *event;
    input_block.write_index = next;
    input_block.event_count.fetch_add(1, std::memory_order_relaxed);
    input_block.event_total++;
    return 1;
}

int32_t event_post(const input_event *event)
{
    std::lock_guard<std::mutex> hold(input_lock);
    return event_post_locked(event);
}

int32_t event_post_masked(const input_event *event)
{
    return event_post(event);
}

// A ring of MOVE(1,1), TIMER, MOVE(5,5), KEY comes out as one MOVE at (5,5), with the tick between
// them dropped; the KEY is left for the next call. A run of ticks becomes one tick carrying the
// latest time.
int32_t event_get(input_event *out)
{
    std::lock_guard<std::mutex> hold(input_lock);
    const input_event *next = input_peek();
    if (next == nullptr)
        return 0;
    *out = *next;
    input_drop();
    if (out->type == EV_KEY)
        out->x = key_to_char(out->code);
    if (out->type == EV_MOUSE_MOVE) {
        while ((next = input_peek()) != nullptr) {
            if (next->type == EV_MOUSE_MOVE)
                input_merge(out, next);
            else if (next->type != EV_TIMER)
                break;
            input_drop();
        }
    }
    if (out->type == EV_TIMER) {
        while ((next = input_peek()) != nullptr && next->type == EV_TIMER) {
            input_merge(out, next);
            input_drop();
        }
    }
    return 1;
}

void input_clear()
{
}

int32_t input_time_now()
{
    // The tick time is twice the 10 ms count plus a half step.
    return (int32_t)((uint32_t)ticks_now() >> 1);
}

void input_timer_tick(int32_t timer_count)
{
    std::lock_guard<std::mutex> hold(input_lock);
    // Held counts rise under the lock before the tick is posted, and they rise even when a full
    // ring drops the tick.
    for (int scan = 0; scan < 128; scan++)
        if (input_block.key_down[scan].load(std::memory_order_relaxed))
            input_block.held_count[scan].fetch_add(1, std::memory_order_relaxed);
    input_event tick = {EV_TIMER, 0, 0, 0, timer_count};
    event_post_locked(&tick);
}

void input_init()
{
    timer_tick_handler = input_timer_tick;
    key_init();
}

// Only the indices are reset; old slot contents stay, but equal indices make the ring read as
// empty.
void input_reset()
{
    std::lock_guard<std::mutex> hold(input_lock);
    for (int scan = 0; scan < 128; scan++) {
        input_block.key_down[scan].store(0, std::memory_order_relaxed);
        input_block.held_count[scan].store(0, std::memory_order_relaxed);
    }
    input_block.event_total = 0;
    input_block.event_count.store(0, std::memory_order_relaxed);
    input_block.write_index = 0;
    input_block.read_index = 0;
}
