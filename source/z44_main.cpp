// The simulator's start-up. The flight program is not built yet: this
// brings the library up, says so and ends the program.
#include <cstdio>

#include "library/config/libinit.h"
#include "library/system/exit.h"
#include "library/system/window.h"

int z44_main(int, char **)
{
    library_init("z44.rop");
    std::puts("z44: the flight program is not built yet.");
    std::fflush(stdout);
    exit_process(0);
}
