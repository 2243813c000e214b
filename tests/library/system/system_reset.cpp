// Every test here ends with the system library as a new process finds it,
// so the next one, in any order, starts afresh: no threads, an empty exit
// list and ring, no hooks, and the tick clock at zero.
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/system/mouse.h"
#include "support/after_each_test.h"
#include "support/system_reset.h"

namespace {

void system_test_reset()
{
    system_test_stop_threads();
    system_test_clear();
    mouse_reset();
    cd_reset();
    memory_reset();
}

const bool system_reset_after_each_test = after_each_test<system_test_reset>();

} // namespace
