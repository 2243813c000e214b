#include "library/system/thread.h"

volatile int32_t thread_stop;
