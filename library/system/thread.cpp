// Cooperative threads and the scheduler. Each slot is a system thread with a
// binary semaphore as its run baton. The baton is handed on directly: the
// thread that gives up its turn makes the scheduling decision itself, posts
// the baton of the chosen thread and waits for its own, so no scheduler
// thread needs to spin between them.
#include "library/system/thread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

#include "library/debug/fatal.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/clock.h"

thread_slot thread_table[THREAD_SLOTS];
std::atomic<int32_t> thread_current{-1};
int32_t thread_used_count = 1;
int32_t thread_forbid_count;
int32_t thread_switch_request;
int32_t thread_last_switch;
int32_t thread_slice = THREAD_DEFAULT_SLICE;
std::atomic<int32_t> thread_idle_flag;
screen_record *thread_last_saved_screen;
std::atomic<int32_t> thread_stop;

screen_record *(*thread_screen_current_hook)();
void (*thread_screen_select_hook)(screen_record *);
void (*thread_view2d_save_hook)(int32_t[THREAD_VIEW2D_WORDS]);
void (*thread_view2d_restore_hook)(const int32_t[THREAD_VIEW2D_WORDS]);
void (*thread_clip_save_hook)(int32_t[4]);
void (*thread_clip_restore_hook)(const int32_t[4]);

namespace {

const char *const THREAD_PATH = "\\library\\system\\thread";
// The source line the "Out of Threads" report carries.
constexpr int THREAD_OUT_OF_THREADS_LINE = 452;

// A decision charges the running thread one period per 512 ticks it ran,
// counting at most this many ticks.
constexpr uint32_t THREAD_CHARGE_LIMIT = 0x1234;
constexpr uint32_t THREAD_DEFAULT_PERIOD = 100;
constexpr uint32_t THREAD_IDLE_PERIOD = 1000000;
constexpr uint32_t THREAD_BACKGROUND_PERIOD = 10000;

// Guards the ids of the table between a creator and the new thread looking
// for its slot; everything else belongs to whoever holds the turn.
pthread_mutex_t thread_table_lock = PTHREAD_MUTEX_INITIALIZER;

uint32_t thread_next_id = 1;
thread_local uint32_t thread_own_id;
// The slot the calling system thread occupies; -1 for the window thread,
// the timer and a thread that has ended.
thread_local int32_t thread_own_slot = -1;

// Each start of the thread system after thread_reset is a new generation; a
// thread of an earlier one that gets its baton leaves for good.
std::atomic<uint32_t> thread_generation;
thread_local uint32_t thread_own_generation;
// System threads of this generation that occupy a slot or are about to
// (thread_init's caller, each thread started): the reset waits until each
// has ended or taken its leave. Fake slots a test writes into the table
// have no thread and are not counted.
std::atomic<int32_t> thread_live_count;
// The reset's wait for them to leave, on the real clock, and its limit: a
// thread held anywhere but at its baton fails the reset rather than hang it.
constexpr long THREAD_RETIRE_PAUSE_US = 100;
constexpr long THREAD_RETIRE_LIMIT_US = 10000000;

// A rest while the application is inactive, on the real clock.
constexpr long THREAD_INACTIVE_PAUSE_US = 100000;
// The idle thread's rest after each turn, on the real clock.
constexpr long THREAD_IDLE_PAUSE_US = 500;

// The running slot. Within the cooperative threads the baton orders every
// change; a thread of its own only compares it with its own slot.
int32_t current() { return thread_current.load(std::memory_order_relaxed); }

uint32_t thread_new_id_locked()
{
    uint32_t id = thread_next_id++;
    if (thread_next_id == 0)
        thread_next_id = 1;
    return id;
}

uint32_t thread_new_id()
{
    pthread_mutex_lock(&thread_table_lock);
    uint32_t id = thread_new_id_locked();
    pthread_mutex_unlock(&thread_table_lock);
    return id;
}

int32_t thread_find(uint32_t id)
{
    if (id == 0)
        return -1;
    for (int32_t i = 0; i < THREAD_SLOTS; i++)
        if (thread_table[i].id == id)
            return i;
    return -1;
}

int32_t thread_find_free()
{
    for (int32_t i = 0; i < THREAD_SLOTS; i++)
        if (thread_table[i].id == 0)
            return i;
    return -1;
}

void thread_recount_used()
{
    int32_t count = 0;
    for (int32_t i = 0; i < THREAD_SLOTS; i++)
        if (thread_table[i].id != 0)
            count = i + 1;
    thread_used_count = count;
}

// A thread of an earlier generation: it says so and waits for good (it may
// be deep in a routine, which is left as it stands rather than unwound).
[[noreturn]] void thread_retire()
{
    thread_own_slot = -1;
    thread_live_count.fetch_sub(1, std::memory_order_release);
    for (;;)
        pause();
}

void baton_wait(thread_slot &slot)
{
    while (sem_wait(&slot.semaphore) != 0 && errno == EINTR) {
    }
    if (thread_own_generation != thread_generation.load(std::memory_order_acquire))
        thread_retire();
}

// True when the caller is the cooperative thread that holds the turn.
bool thread_caller_runs() { return thread_own_slot >= 0 && current() == thread_own_slot; }

// The caller's slot when it is the running cooperative thread; other
// threads (the window thread, a thread before thread_init) have none.
thread_slot *thread_running_slot()
{
    return thread_caller_runs() ? &thread_table[thread_own_slot] : nullptr;
}

bool thread_stopped() { return thread_stop.load(std::memory_order_relaxed) != 0; }

void thread_pause_us(long us)
{
    timespec pause{us / 1000000, (us % 1000000) * 1000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// The scheduler's turn, run by the thread giving up the processor (its
// switch request set): the ended thread's baton goes, the next thread is
// chosen, and, once the application is active, gets the baton.
//
// While the application is inactive every thread is held; on the virtual
// clock the holding is a fixed point, so that the script goes on (and can
// bring the application back).
void thread_schedule()
{
    int32_t outgoing = current();
    bool ended = thread_table[outgoing].id == 0;
    if (ended)
        sem_destroy(&thread_table[outgoing].semaphore);
    task_switch(0);
    thread_switch_request = 0;
    while (app_active.load(std::memory_order_relaxed) == 0 && !thread_stopped()) {
        if (host_clock_is_virtual())
            host_clock_step();
        else
            thread_pause_us(THREAD_INACTIVE_PAUSE_US);
    }
    if (thread_stopped())
        return;
    if (ended && current() == outgoing)
        return;   // nothing is left to run
    sem_post(&thread_table[current()].semaphore);
}

struct thread_start_block {
    uint32_t id;
    uint32_t generation;
    thread_routine routine;
};

void *thread_start(void *argument)
{
    thread_start_block block = *static_cast<thread_start_block *>(argument);
    delete static_cast<thread_start_block *>(argument);
    thread_own_id = block.id;
    thread_own_generation = block.generation;
    thread_entry(block.routine);
    return nullptr;
}

void thread_save_view(int32_t view[THREAD_VIEW2D_WORDS])
{
    if (thread_view2d_save_hook != nullptr)
        thread_view2d_save_hook(view);
}

// Runs only when nothing else can: marks that it ran, flushes every open
// stream, and gives the turn straight back. After each turn it rests half a
// millisecond, so that a program with nothing to do does not keep a
// processor busy; the waiting threads are looked at again after it. On the
// virtual clock its turn is the fixed point where every thread waits: the
// clock steps instead.
void idle_thread()
{
    thread_set_period(THREAD_IDLE_PERIOD);
    thread_set_no_graphics();
    for (;;) {
        thread_idle_flag.store(1, std::memory_order_relaxed);
        std::fflush(nullptr);
        thread_yield();
        if (host_clock_is_virtual())
            host_clock_step();
        else
            thread_pause_us(THREAD_IDLE_PAUSE_US);
    }
}

} // namespace

uint32_t thread_self_id()
{
    if (thread_own_id == 0)
        thread_own_id = thread_new_id();
    return thread_own_id;
}

void thread_init()
{
    if (thread_table[0].id != 0) {
        fatal_error("Cannot Create System Thread", THREAD_PATH, __LINE__);
        return;
    }
    thread_slot &slot = thread_table[0];
    std::memset(&slot, 0, sizeof slot);
    uint32_t id = thread_self_id();
    pthread_mutex_lock(&thread_table_lock);
    slot.handle = (uintptr_t)pthread_self();
    slot.period = THREAD_DEFAULT_PERIOD;
    slot.target_period = THREAD_DEFAULT_PERIOD;
    thread_save_view(slot.saved_view2d);
    std::strcpy(slot.name, "System");
    sem_init(&slot.semaphore, 0, 0);
    slot.id = id;
    pthread_mutex_unlock(&thread_table_lock);
    thread_own_slot = 0;
    thread_own_generation = thread_generation.load(std::memory_order_relaxed);
    thread_live_count.fetch_add(1, std::memory_order_relaxed);
    thread_current.store(0, std::memory_order_relaxed);
    if (thread_used_count < 1)
        thread_used_count = 1;
    thread_create("Idle", idle_thread, 0, 0);
    thread_yield();
}

uint32_t thread_create(const char *name, thread_routine routine, uint32_t, intptr_t)
{
    pthread_mutex_lock(&thread_table_lock);
    int32_t index = thread_find_free();
    if (index < 0) {
        pthread_mutex_unlock(&thread_table_lock);
        fatal_error("Out of Threads", THREAD_PATH, THREAD_OUT_OF_THREADS_LINE);
        return 0;
    }
    uint32_t id = thread_new_id_locked();
    thread_slot &slot = thread_table[index];
    std::memset(&slot, 0, sizeof slot);
    slot.period = THREAD_DEFAULT_PERIOD;
    slot.target_period = THREAD_DEFAULT_PERIOD;
    slot.virtual_time = THREAD_DEFAULT_PERIOD;
    thread_save_view(slot.saved_view2d);
    if (name != nullptr)
        std::strncpy(slot.name, name, sizeof slot.name - 1);
    slot.name[sizeof slot.name - 1] = '\0';
    sem_init(&slot.semaphore, 0, 0);
    slot.id = id;
    if (thread_used_count < index + 1)
        thread_used_count = index + 1;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    thread_start_block *block = new thread_start_block{id, thread_generation.load(std::memory_order_relaxed), routine};
    int failed = pthread_create(&handle, &attributes, thread_start, block);
    pthread_attr_destroy(&attributes);
    if (failed != 0) {
        delete block;
        sem_destroy(&slot.semaphore);
        slot.id = 0;
        thread_recount_used();
        pthread_mutex_unlock(&thread_table_lock);
        fatal_error("Out of Threads", THREAD_PATH, THREAD_OUT_OF_THREADS_LINE);
        return 0;
    }
    slot.handle = (uintptr_t)handle;
    thread_live_count.fetch_add(1, std::memory_order_relaxed);
    pthread_mutex_unlock(&thread_table_lock);
    return id;
}

void thread_entry(thread_routine routine)
{
    uint32_t id = thread_self_id();
    pthread_mutex_lock(&thread_table_lock);
    int32_t index = thread_find(id);
    pthread_mutex_unlock(&thread_table_lock);
    if (index < 0) {
        fatal_error("Oh poo.", THREAD_PATH, __LINE__);
        return;
    }
    thread_own_slot = index;
    baton_wait(thread_table[index]);
    routine();
    thread_end_current();
}

void thread_end_current()
{
    pthread_mutex_lock(&thread_table_lock);
    thread_table[current()].id = 0;
    thread_recount_used();
    pthread_mutex_unlock(&thread_table_lock);
    thread_own_slot = -1;
    thread_switch_request = 1;
    thread_schedule();
    // Last: the scheduler's turn above still reads the table.
    thread_live_count.fetch_sub(1, std::memory_order_release);
}

void thread_exit()
{
    uint32_t id = thread_self_id();
    pthread_mutex_lock(&thread_table_lock);
    int32_t index = thread_find(id);
    if (index >= 0) {
        thread_table[index].id = 0;
        thread_recount_used();
    }
    pthread_mutex_unlock(&thread_table_lock);
    thread_own_slot = -1;
    if (index >= 0 && index == current()) {
        thread_switch_request = 1;
        thread_schedule();
    }
    if (index >= 0)
        thread_live_count.fetch_sub(1, std::memory_order_release);
    pthread_exit(nullptr);
}

void thread_yield()
{
    if (!thread_caller_runs() || thread_forbid_count != 0)
        return;
    int32_t self = thread_own_slot;
    thread_switch_request = 1;
    thread_schedule();
    baton_wait(thread_table[self]);
}

int32_t thread_yield_if_due()
{
    int32_t due = (int32_t)((uint32_t)thread_last_switch + (uint32_t)thread_slice);
    if (ticks_now() > due) {
        thread_yield();
        return 1;
    }
    return 0;
}

void thread_sleep(int32_t ticks)
{
    thread_slot *slot = thread_running_slot();
    if (slot != nullptr)
        slot->wake_time = (int32_t)((uint32_t)ticks_now() + (uint32_t)ticks);
    thread_yield();
}

void thread_wait_flag(const std::atomic<int32_t> *flag)
{
    thread_slot *slot = thread_running_slot();
    if (slot != nullptr)
        slot->wait_flag = flag;
    thread_yield();
}

void thread_wait_flag_once(const std::atomic<int32_t> *flag)
{
    thread_slot *slot = thread_running_slot();
    if (slot == nullptr)
        return;
    const std::atomic<int32_t> *saved = slot->wait_flag;
    slot->wait_flag = flag;
    thread_yield();
    slot->wait_flag = saved;
}

void thread_wait_idle() { thread_wait_flag_once(&thread_idle_flag); }

void thread_forbid() { thread_forbid_count++; }
void thread_permit() { thread_forbid_count--; }

void thread_set_period(uint32_t period)
{
    if (thread_slot *slot = thread_running_slot()) {
        slot->period = period;
        slot->target_period = period;
    }
}

void thread_set_background()
{
    if (thread_slot *slot = thread_running_slot())
        slot->period = THREAD_BACKGROUND_PERIOD;
}

void thread_period_reset()
{
    if (thread_slot *slot = thread_running_slot())
        slot->period = slot->target_period;
}

void thread_period_fast()
{
    if (thread_slot *slot = thread_running_slot())
        slot->period = 1;
}

namespace {
// The slot's wait word lets it run (relaxed: see thread_wait_flag).
bool thread_flag_allows(const thread_slot &slot)
{
    return slot.wait_flag == nullptr || slot.wait_flag->load(std::memory_order_relaxed) != 0;
}

thread_slot *thread_used_by_id(uint32_t id)
{
    if (id == 0)
        return nullptr;
    for (int32_t i = 0; i < thread_used_count && i < THREAD_SLOTS; i++)
        if (thread_table[i].id == id)
            return &thread_table[i];
    return nullptr;
}
} // namespace

void thread_set_period_by_id(uint32_t id, uint32_t period)
{
    if (thread_slot *slot = thread_used_by_id(id)) {
        slot->period = period;
        slot->target_period = period;
    }
}

void thread_slow_by_id(uint32_t id)
{
    if (thread_slot *slot = thread_used_by_id(id))
        slot->period = 1000;
}

void thread_boost(uint32_t id)
{
    if (thread_slot *slot = thread_used_by_id(id))
        slot->period = 10;
}

void thread_boost_high(uint32_t id)
{
    if (thread_slot *slot = thread_used_by_id(id))
        slot->period = 1;
}

void thread_set_no_graphics()
{
    if (thread_slot *slot = thread_running_slot())
        slot->no_graphics = 1;
}

void thread_terminate_all()
{
    // System threads cannot be killed safely from outside: every
    // cooperative thread is held at its baton for good instead, which is
    // the same for a program about to exit.
    thread_stop.store(1, std::memory_order_relaxed);
}

void thread_reset()
{
    // Every other thread waits at its baton or soon will: the caller holds
    // the turn, the scheduler has stopped, or the turn is passed among the
    // others until each has been woken into its leave.
    uint32_t generation = thread_generation.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (thread_own_slot >= 0)
        thread_live_count.fetch_sub(1, std::memory_order_relaxed);
    pthread_mutex_lock(&thread_table_lock);
    for (int32_t i = 0; i < THREAD_SLOTS; i++)
        if (thread_table[i].id != 0 && i != thread_own_slot)
            sem_post(&thread_table[i].semaphore);
    pthread_mutex_unlock(&thread_table_lock);
    for (long waited = 0; thread_live_count.load(std::memory_order_acquire) > 0; waited += THREAD_RETIRE_PAUSE_US) {
        if (waited >= THREAD_RETIRE_LIMIT_US) {
            fatal_error("Threads did not stop", THREAD_PATH, __LINE__);
            return;
        }
        thread_pause_us(THREAD_RETIRE_PAUSE_US);
    }
    for (thread_slot &slot : thread_table)
        if (slot.id != 0)
            sem_destroy(&slot.semaphore);
    std::memset(thread_table, 0, sizeof thread_table);
    thread_own_slot = -1;
    thread_own_generation = generation;
    thread_current.store(-1, std::memory_order_relaxed);
    thread_used_count = 1;
    thread_forbid_count = 0;
    thread_switch_request = 0;
    thread_last_switch = 0;
    thread_slice = THREAD_DEFAULT_SLICE;
    thread_idle_flag.store(0, std::memory_order_relaxed);
    thread_last_saved_screen = nullptr;
    thread_stop.store(0, std::memory_order_relaxed);
}

void kill_thread(uint32_t)
{
    fatal_error("What the f**k is kill_thread", THREAD_PATH, __LINE__);
}

int32_t task_switch(int32_t value)
{
    thread_slot &outgoing = thread_table[current()];
    if (outgoing.no_graphics == 0) {
        outgoing.saved_screen = thread_screen_current_hook != nullptr ? thread_screen_current_hook() : nullptr;
        thread_last_saved_screen = outgoing.saved_screen;
        thread_save_view(outgoing.saved_view2d);
        if (thread_clip_save_hook != nullptr)
            thread_clip_save_hook(outgoing.saved_clip);
    }
    value = task_pick_next(value);
    thread_slot &incoming = thread_table[current()];
    if (incoming.no_graphics == 0) {
        if (incoming.saved_screen != thread_last_saved_screen && thread_screen_select_hook != nullptr)
            thread_screen_select_hook(incoming.saved_screen);
        if (thread_view2d_restore_hook != nullptr)
            thread_view2d_restore_hook(incoming.saved_view2d);
        if (thread_clip_restore_hook != nullptr)
            thread_clip_restore_hook(incoming.saved_clip);
    }
    return value;
}

int32_t task_pick_next(int32_t value)
{
    if (current() >= 0) {
        int32_t now = ticks_now();
        uint32_t elapsed = (uint32_t)now - (uint32_t)thread_last_switch;
        if (elapsed > THREAD_CHARGE_LIMIT)
            elapsed = THREAD_CHARGE_LIMIT;
        thread_last_switch = now;
        thread_slot &running = thread_table[current()];
        running.run_ticks += elapsed;
        running.run_ticks_switches += elapsed + 1;
        running.virtual_time += running.period * (((elapsed + 1) >> 9) + 1);
        running.switch_value = value;
    }

    uint32_t least = 0x7fffffff;
    bool runnable[THREAD_SLOTS] = {};
    for (int32_t i = 0; i < thread_used_count && i < THREAD_SLOTS; i++) {
        thread_slot &slot = thread_table[i];
        if (slot.id == 0)
            continue;
        if (slot.period < slot.target_period)
            slot.period++;
        else if (slot.period > slot.target_period)
            slot.period--;
        runnable[i] = thread_last_switch >= slot.wake_time && thread_flag_allows(slot);
        if (runnable[i] && slot.virtual_time < least)
            least = slot.virtual_time;
    }

    int32_t candidate = -1;
    for (int32_t i = 0; i < thread_used_count && i < THREAD_SLOTS; i++) {
        thread_slot &slot = thread_table[i];
        if (slot.id == 0 || thread_last_switch < slot.wake_time)
            continue;
        if (!thread_flag_allows(slot))
            continue;
        // A word that became non-zero since the first pass.
        if (!runnable[i] && slot.virtual_time < least)
            least = slot.virtual_time;
        slot.virtual_time -= least;
        if (slot.virtual_time == 0)
            candidate = i;
    }

    if (candidate < 0)
        return value;
    thread_current.store(candidate, std::memory_order_relaxed);
    return thread_table[candidate].switch_value;
}
