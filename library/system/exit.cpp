// The exit list.
#include "library/system/exit.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "library/system/memory.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/host/runhash.h"
#include "platform/net/lockstep.h"

std::atomic<int32_t> program_exiting;
void (*exit_process_hook)(int32_t code);

namespace {

const char *const EXIT_PATH = "\\library\\system\\exit";

struct exit_node {
    exit_callback callback;
    exit_node *next;
};

exit_node *exit_list;
// Cleared on the first register, so atexit is hooked only once per process.
int32_t exit_hooked = 1;
// The list's first node is the empty callback, which therefore runs last.
bool exit_first_push = true;

void exit_empty_callback()
{
}

// The whole list is detached before it runs, so callbacks registered during the run form a new
// list that the outer loop takes next. Each node is freed before its callback is called, so a
// callback that unregisters itself finds nothing left to free.
void exit_run_list()
{
    while (exit_list != nullptr) {
        exit_node *node = exit_list;
        exit_list = nullptr;
        while (node != nullptr) {
            exit_node *next = node->next;
            exit_callback callback = node->callback;
            memory_free(node, EXIT_PATH, 0);
            callback();
            node = next;
        }
    }
}

void exit_push(exit_callback callback)
{
    auto *node = static_cast<exit_node *>(memory_alloc(sizeof(exit_node), EXIT_PATH, 42));
    if (node == nullptr)
        return;
    node->callback = callback;
    node->next = exit_list;
    exit_list = node;
}

void exit_from_library()
{
    exit_run();
}

} // namespace

void exit_register(exit_callback callback)
{
    if (exit_hooked) {
        exit_hooked = 0;
        atexit(exit_from_library);
    }
    if (exit_first_push) {
        exit_first_push = false;
        exit_push(exit_empty_callback);
    }
    exit_push(callback);
}

void exit_unregister(exit_callback callback)
{
    // Walking by the link pointer removes matches at the head and in the middle alike, and
    // continues past each removal so every node of the callback goes.
    exit_node **link = &exit_list;
    while (*link != nullptr) {
        exit_node *node = *link;
        if (node->callback == callback) {
            *link = node->next;
            memory_free(node, EXIT_PATH, 0);
        } else {
            link = &node->next;
        }
    }
}

void exit_run()
{
    // The exchange lets only the first caller run the list, even across threads; the atexit hook
    // after an earlier exit_run returns here.
    if (program_exiting.exchange(1, std::memory_order_relaxed) != 0)
        return;
    exit_run_list();
}

void exit_run_again()
{
    exit_run_list();
}

void exit_reset()
{
    while (exit_list != nullptr) {
        exit_node *node = exit_list;
        exit_list = node->next;
        memory_free(node, EXIT_PATH, 0);
    }
    // The empty callback that runs last goes in again at the next register.
    exit_first_push = true;
    program_exiting.store(0, std::memory_order_relaxed);
    exit_process_hook = nullptr;
}

void exit_process(int32_t code)
{
    if (exit_process_hook != nullptr)
        exit_process_hook(code);
    exit_run();
    // The other processes of a lockstep group go on without this one.
    lockstep_leave();
    // The devices are released only after the exit list, so callbacks still find sound and display
    // in place.
    window_request(REQ_SOUND_DEVICE_RELEASE, 0);
    window_request(REQ_DISPLAY_RELEASE, 0);
    run_hash_finish(ticks_now());
    fflush(nullptr);
    // _exit skips the atexit hook and static destructors, and flushes nothing, which is why the
    // streams are flushed first.
    _exit(code);
}
