// Cooperative threads: every thread of the program but the window thread and
// the timer occupies one of 24 slots and runs only while it holds its run
// baton, so exactly one runs at a time and data they share needs no lock
// (handing the baton on orders everything before it). A thread runs until
// it yields, sleeps, waits on a word or ends; the next one is the runnable
// thread of least virtual time, which grows by the thread's period for each
// turn it had.
//
// Words that other threads (the window thread, the timer) also read or
// write are atomic: the running slot, the stop flag, the idle flag and the
// words threads wait on.
#pragma once
#include <atomic>
#include <cstdint>
#include <semaphore.h>

struct screen_record;

enum : int32_t { THREAD_SLOTS = 24, THREAD_VIEW2D_WORDS = 21, THREAD_DEFAULT_SLICE = 5 };

struct thread_slot {
    uint32_t id;                       // 0 marks a free slot
    uintptr_t handle;                  // the system thread
    int32_t switch_value;              // handed through a switch (always 0)
    uint32_t period;                   // the smaller, the more often it runs
    uint32_t target_period;            // period moves one step toward it per decision
    uint32_t virtual_time;
    uint32_t run_ticks;                // ticks charged
    uint32_t run_ticks_switches;       // ticks charged plus one per switch away
    const std::atomic<int32_t> *wait_flag; // runnable only while the word is non-zero
    int32_t wake_time;                 // runnable only once the tick time reaches it
    int32_t no_graphics;               // never draws: no drawing context saved
    screen_record *saved_screen;       // drawing context at the last switch away
    int32_t saved_view2d[THREAD_VIEW2D_WORDS];
    int32_t saved_clip[4];             // x1, y1, x2, y2
    char name[16];                     // always terminated
    sem_t semaphore;                   // the run baton: 0 or 1
};

extern thread_slot thread_table[THREAD_SLOTS];
// The running slot; -1 before thread_init. Written by the thread that hands
// the baton on; read by any thread.
extern std::atomic<int32_t> thread_current;
extern int32_t thread_used_count;       // one more than the highest used slot
extern int32_t thread_forbid_count;     // non-zero forbids switching
extern int32_t thread_switch_request;   // 1 while a switch is wanted
extern int32_t thread_last_switch;      // tick time of the last decision
extern int32_t thread_slice;            // 5 ticks, for thread_yield_if_due
// Set by the idle thread at each of its turns.
extern std::atomic<int32_t> thread_idle_flag;
extern screen_record *thread_last_saved_screen;

// Set by the fatal-error path (on any thread): the scheduler stops
// switching.
extern std::atomic<int32_t> thread_stop;

// The drawing context saved and restored at each switch, installed by the
// screen, 2D view and clip modules. Null hooks save zeros and restore
// nothing. Selecting a screen resets the clip window, so the clip window is
// restored after the screen.
extern screen_record *(*thread_screen_current_hook)();
extern void (*thread_screen_select_hook)(screen_record *screen);
extern void (*thread_view2d_save_hook)(int32_t view[THREAD_VIEW2D_WORDS]);
extern void (*thread_view2d_restore_hook)(const int32_t view[THREAD_VIEW2D_WORDS]);
extern void (*thread_clip_save_hook)(int32_t clip[4]);
extern void (*thread_clip_restore_hook)(const int32_t clip[4]);

using thread_routine = void (*)();

// Starts the thread system; the caller becomes the thread "System" in slot 0
// and the idle thread "Idle" starts. Fatal when started twice.
void thread_init();
// Starts a thread in the first free slot and returns its id; it runs once
// the creator yields. The stack size and argument are not used. Fatal
// "Out of Threads" when all 24 slots are used.
uint32_t thread_create(const char *name, thread_routine routine, uint32_t stack_size, intptr_t argument);
// The start of every cooperative thread: finds its slot, waits for its turn,
// runs the routine and frees the slot when it returns.
void thread_entry(thread_routine routine);
// Frees the running slot and hands the turn on (its thread then ends).
void thread_end_current();
// Ends the calling cooperative thread from anywhere; never returns.
[[noreturn]] void thread_exit();
void thread_yield();
// Yields when the tick time exceeds the last decision by more than a
// slice; 1 when it yielded.
int32_t thread_yield_if_due();
void thread_sleep(int32_t ticks);
// The calling thread runs only while the word is non-zero (null: always),
// from now on or for one wait. A word another system thread sets (the
// input ring's count) is read without its lock: it only says whether the
// thread may run, and what it guards is taken under its own lock.
void thread_wait_flag(const std::atomic<int32_t> *flag);
void thread_wait_flag_once(const std::atomic<int32_t> *flag);
// Returns after the idle thread has set thread_idle_flag.
void thread_wait_idle();
void thread_forbid();
void thread_permit();
void thread_set_period(uint32_t period);
void thread_set_background();
void thread_period_reset();
void thread_period_fast();
void thread_set_period_by_id(uint32_t id, uint32_t period);
void thread_slow_by_id(uint32_t id);
void thread_boost(uint32_t id);
void thread_boost_high(uint32_t id);
void thread_set_no_graphics();
// Stops every cooperative thread for good (only the orderly program end).
void thread_terminate_all();
// Test processes only (the program starts the thread system once): every
// other cooperative thread leaves for good at its baton and the table is
// cleared, so that thread_init may start it again. The caller holds the
// turn or has no slot (the window thread after a scripted run). A thread
// held elsewhere (a clock step of a window loop that has ended: close the
// host first) is fatal "Threads did not stop" after ten seconds.
void thread_reset();
// Not supported: always fatal.
void kill_thread(uint32_t id);

// The scheduler's decision and the switch around it (the running thread's
// turn ends; the next is chosen and its drawing context restored).
int32_t task_switch(int32_t value);
int32_t task_pick_next(int32_t value);

// The id of the calling system thread (never 0).
uint32_t thread_self_id();
