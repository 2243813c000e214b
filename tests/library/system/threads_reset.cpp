// Several tests here start the thread system, which the program starts once:
// every test ends with it reset, so the next one, in any order, may start it
// again.
#include "library/system/thread.h"
#include "support/after_each_test.h"

namespace {
const bool threads_reset_after_each_test = after_each_test<thread_reset>();
} // namespace
