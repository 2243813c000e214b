// The debug monitor's entry points: the system has no monitor to show, so
// each entry does nothing and answers what its callers rely on.
#include "library/debug/monitor.h"

int32_t monitor_watch(const char *, int32_t, const void *)
{
    return 1;
}

int32_t monitor_control(int32_t a, int32_t)
{
    return a;
}

int32_t monitor_output(const char *text)
{
    return monitor_watch(text, 0, nullptr);
}
