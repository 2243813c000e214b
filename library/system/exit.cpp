#include "library/system/exit.h"

volatile int32_t program_exiting;
