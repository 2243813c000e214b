// The simulator's start-up. The flight program is not built yet: this says
// so and ends the program.
#include <cstdio>

#include "library/system/exit.h"
#include "library/system/window.h"

int z44_main(int, char **)
{
    std::puts("z44: the flight program is not built yet.");
    std::fflush(stdout);
    exit_process(0);
}
