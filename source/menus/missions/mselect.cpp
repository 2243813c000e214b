// The mission select screen's pieces that every screen's bottom row uses.
#include "source/menus/missions/mselect.h"

#include "library/ui/uscreen.h"
#include "source/menus/menus.h"
#include "source/menus/speech.h"

void menu_quit_button(ui_object *, input_event *)
{
    if (exit_screen != nullptr)
        screen_stack_goto(exit_screen);
    music_stop_unless_theme();
}
