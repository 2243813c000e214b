// Library start-up.
#include "library/config/libinit.h"

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/network/ipx.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/joystick.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/uimanage.h"

// Steps of modules that are wired in by assigning them here.
libinit_hook_table libinit_hooks = {
    .ticks_restart = ticks_restart,
    .thread_init = thread_init,
    .mouse_init = mouse_init,
    .joy_init = joy_init,
    .maths_init = maths_init,
    .ui_init = ui_init,
};

namespace {

// Registered with exit_register during start-up; it does nothing when it runs at exit.
void libinit_exit()
{
}

void libinit_empty_step()
{
}

// A module that leaves its hook null drops its own step while the other steps keep their order.
void libinit_step(void (*step)())
{
    if (step != nullptr)
        step();
}

} // namespace

void library_init(const char *cd_marker)
{
    debug_init();
    libinit_step(libinit_hooks.ticks_restart);
    // Called directly rather than through a hook, so the CD root is looked up even when every hook
    // is null.
    cd_find_drive(cd_marker);
    libinit_step(libinit_hooks.thread_init);
    libinit_step(libinit_hooks.mouse_init);
    exit_register(libinit_exit);
    prefs_load("prefs.cfg");
    libinit_step(libinit_hooks.joy_init);
    libinit_empty_step();
    libinit_step(libinit_hooks.maths_init);
    libinit_step(libinit_hooks.ui_init);
    // The network start-up hook, called with 0.
    ipx_noop(0);
}

int32_t libinit_zero()
{
    return 0;
}
