#include "library/system/devices.h"

#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"
#include "library/sound/dsound.h"
#include "library/system/input.h"
#include "library/system/thread.h"

void devices_install()
{
    ddraw_install_requests();
    dsound_install_requests();
    input_init();
    thread_screen_current_hook = screen_current;
    thread_screen_select_hook = screen_select;
    thread_clip_save_hook = screen_clip_save;
    thread_clip_restore_hook = screen_clip_restore;
    thread_view2d_save_hook = view2d_thread_save;
    thread_view2d_restore_hook = view2d_thread_restore;
}
