// The screen stack and its fades.
#include "library/ui/uscreen.h"

#include "library/config/prefs.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/system/thread.h"
#include "library/ui/repaint.h"
#include "library/ui/uimanage.h"

namespace {
const char CONTINUOUS_MOVE_KEY[] = "UI Continuous Move";
// The level for full black, used as the top of the fade scale.
constexpr int32_t FADE_FULL = 0x7fffffff;

palette_effect *screen_fade;

palette_effect *screen_fade_effect()
{
    // Created on first use and then shared by every fade.
    if (screen_fade == nullptr)
        screen_fade = palette_effect_new(0, 0, 0, 256, FADE_FULL, 0, 0, 0);
    return screen_fade;
}

void screen_leave_focus()
{
    // Clears keyboard focus and the text cursor so that no hidden screen keeps them.
    ui_focus = nullptr;
    text_cursor_set(nullptr);
}

// Hides every child of the root but the target.
void screen_hide_others(ui_object *target)
{
    if (ui_root == nullptr)
        return;
    for (ui_object *c = ui_root->first_child; c != nullptr; c = c->next)
        if (c != target)
            object_set_attrs(c, {TAG_VISIBLE, 0, TAG_END});
}

// Drops the stack to the screen's place when it is there, then pushes it
// while there is room.
void screen_stack_push(ui_object *screen)
{
    // Searched from the top. Example: with [A, B, C], going to B truncates to [A] and pushes B
    // again, giving [A, B].
    for (int32_t i = screen_stack_count - 1; i >= 0; i--)
        if (screen_stack[i] == screen) {
            screen_stack_count = i;
            break;
        }
    // On a full stack the screen is shown but not pushed.
    if (screen_stack_count < SCREEN_STACK_SIZE)
        screen_stack[screen_stack_count++] = screen;
}

ui_object *screen_stack_drop()
{
    if (screen_stack_count > 0)
        screen_stack_count--;
    // The new top, or null when the stack became empty; the callers then hide every screen.
    return screen_stack_count > 0 ? screen_stack[screen_stack_count - 1] : nullptr;
}

void screen_show(ui_object *screen)
{
    if (screen != nullptr)
        object_set_attrs(screen, {TAG_VISIBLE, 1, TAG_END});
    // The whole display is repainted, since the screen switch changes all of it.
    repaint_add_area(0, 0, display_size.width, display_size.height, 1);
}

} // namespace

ui_object *screen_stack[SCREEN_STACK_SIZE];
int32_t screen_stack_count;

void screen_stack_goto(ui_object *screen)
{
    screen_leave_focus();
    screen_stack_push(screen);
    screen_hide_others(screen);
    // Others are hidden before the fade, and the target is shown while the display is black, so
    // the user does not see the new screen being drawn.
    screen_fade_out();
    screen_show(screen);
    // The flag is cleared so the wait lasts until the new screen has been handled; only then is
    // the fade lifted.
    thread_idle_flag = 0;
    thread_wait_idle();
    screen_fade_reset();
}

void screen_stack_pop()
{
    screen_leave_focus();
    ui_object *target = screen_stack_drop();
    screen_hide_others(target);
    screen_fade_out();
    screen_show(target);
    thread_idle_flag = 0;
    // Polls the same flag every 20 ms instead of calling thread_wait_idle.
    while (!thread_idle_flag)
        thread_sleep(20);
    screen_fade_reset();
}

void screen_stack_goto_locked(ui_object *screen)
{
    // No other thread runs during the switch, which is why no fade or wait is done here.
    thread_forbid();
    screen_leave_focus();
    screen_stack_push(screen);
    screen_hide_others(screen);
    screen_show(screen);
    thread_permit();
}

void screen_stack_pop_locked()
{
    thread_forbid();
    screen_leave_focus();
    ui_object *target = screen_stack_drop();
    screen_hide_others(target);
    screen_show(target);
    thread_permit();
}

void screen_fade_out()
{
    palette_effect *fade = screen_fade_effect();
    for (int32_t i = 0; i < 10; i++) {
        // Computed in 64 bits so that i × FADE_FULL does not overflow; steps 0 to 9 reach 90 %.
        palette_effect_set_level(fade, (int32_t)((int64_t)i * FADE_FULL / 10), 1);
        display_wait_vblank();
    }
    // Ends exactly at full black whatever the rounding.
    palette_effect_set_level(fade, FADE_FULL, 1);
}

void screen_fade_reset() { palette_effect_set_level(screen_fade_effect(), 0, 1); }

void continuous_move_load()
{
    // Default 1, left as it is when prefs_get_int finds no value.
    repaint_state.continuous_move = 1;
    prefs_get_int(CONTINUOUS_MOVE_KEY, &repaint_state.continuous_move);
    // Written back so the key is present afterwards.
    prefs_set_int(CONTINUOUS_MOVE_KEY, repaint_state.continuous_move);
}

void continuous_move_toggle()
{
    // Flips between 0 and 1 and saves the result at once.
    repaint_state.continuous_move = repaint_state.continuous_move ? 0 : 1;
    prefs_set_int(CONTINUOUS_MOVE_KEY, repaint_state.continuous_move);
}
