// The toolkit's start-up, the "Object Manager" thread and the text cursor.
#include "library/ui/uimanage.h"

#include <atomic>

#include "library/graphics/screen.h"
#include "library/graphics/shot.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/system/exit.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "library/ui/repaint.h"
#include "library/ui/uclose.h"
#include "library/ui/uimouse.h"
#include "library/ui/upicture.h"
#include "library/ui/uscreen.h"

namespace {

constexpr int32_t KEY_SCREEN_SHOT = 4127; // Alt+S
constexpr int32_t CURSOR_FLASH_TICKS = 50;

int32_t screen_shot_key(int32_t, key_handler *)
{
    screen_shot();
    return 1;
}

// The ring's pending count, which the manager waits on.
const std::atomic<int32_t> *ring_pending() { return &input_block.event_count; }

void ring_pending_adjust(int32_t by)
{
    std::lock_guard<std::mutex> hold(input_lock);
    input_block.event_count.fetch_add(by, std::memory_order_relaxed);
}

void queue_cursor_area()
{
    repaint_add_area(ui_text_cursor.x, ui_text_cursor.y, ui_text_cursor.x + 2, ui_text_cursor.y + 15, 0);
}

// The window thread's activation hook: the application came back, so the
// whole display goes on the repaint list. The hook runs on the window
// thread, which must not touch the list that the cooperative threads use:
// it only marks the request, and the object manager queues the area at its
// next turn (the timer's events wake it every 10 ms once active).
std::atomic<int32_t> ui_activation_repaint;

void ui_repaint_on_activation() { ui_activation_repaint.store(1); }

void ui_activation_repaint_apply()
{
    if (ui_activation_repaint.exchange(0))
        repaint_add_area(0, 0, display_size.width, display_size.height, 0);
}

void ui_quit_now()
{
    if (program_exiting)
        return;
    ui_pointer_hide();
    exit_process(0);
}

} // namespace

text_cursor_record ui_text_cursor;
std::atomic<int32_t> ui_root_present;
uint32_t ui_manager_thread_id;
uint32_t ui_update_thread_id;
uint32_t ui_display_thread_id;
uint32_t ui_cursor_thread_id;

void ui_init()
{
    // The scheduler keeps each drawing thread's screen, clip window and 2D
    // view (the planner's layer threads each draw through a view of their
    // own, turned and scaled to the map, and yield mid-layer).
    if (thread_screen_current_hook == nullptr) {
        thread_screen_current_hook = screen_current;
        thread_screen_select_hook = screen_select;
        thread_clip_save_hook = screen_clip_save;
        thread_clip_restore_hook = screen_clip_restore;
    }
    if (thread_view2d_save_hook == nullptr) {
        thread_view2d_save_hook = view2d_thread_save;
        thread_view2d_restore_hook = view2d_thread_restore;
    }
    ui_stock_images_load();
    menu_font = &font_large;
    if (ui_pointer_get_default() == nullptr)
        ui_pointer_set_default(ui_pointer_shape(UI_SHAPE_ARROW));
    key_add_handler(KEY_SCREEN_SHOT, screen_shot_key);
    repaint_all();
    mem_add_low_memory_handler(picture_low_memory);
    window_repaint_all_handler = ui_repaint_on_activation;
    ui_manager_thread_id = thread_create("Object Manager", object_manager_thread, 0, 0);
    ui_update_thread_id = thread_create("Update Screen", update_screen_thread, 0, 0);
    ui_display_thread_id = thread_create("Display Screen", display_screen_thread, 0, 0);
    ui_cursor_thread_id = thread_create("Cursor Flash", cursor_flash_thread, 0, 0);
    exit_register(object_destroy_all);
}

void ui_reset()
{
    // The objects go as at the program's end, without queuing repaints of
    // the places they covered: no update thread is left to draw them, and
    // the areas of a whole front end would fill the queue.
    const int32_t exiting = program_exiting.exchange(1);
    object_destroy_all();
    program_exiting.store(exiting);
    exit_unregister(object_destroy_all);
    repaint_reset();
    ui_stock_images_free();
    exit_unregister(ui_stock_images_free);
    key_remove_handler(KEY_SCREEN_SHOT);
    window_repaint_all_handler = nullptr;
    ui_activation_repaint.store(0);
    screen_stack_count = 0;
    for (ui_object *&screen : screen_stack)
        screen = nullptr;
    ui_text_cursor.x = ui_text_cursor.y = 0;
    ui_text_cursor.wanted = ui_text_cursor.drawn = 0;
    ui_text_cursor.wake.store(0);
    ui_manager_thread_id = ui_update_thread_id = ui_display_thread_id = ui_cursor_thread_id = 0;
}

void ui_route_event(input_event *event)
{
    if (ui_captured == nullptr && event->type == EV_MOUSE_MOVE)
        object_update_pointed(event->x, event->y);
    ui_object *receiver;
    switch (event->type) {
    case EV_KEY:
        if (key_event_handle(event))
            return;
        receiver = ui_focus;
        break;
    case EV_JOY_AX:
    case EV_JOY_AY:
    case EV_JOY_BX:
    case EV_JOY_BY:
    case EV_JOY_FIRE:
        receiver = ui_joystick_owner;
        break;
    default:
        receiver = ui_captured != nullptr ? ui_captured : ui_pointed;
        break;
    }
    object_deliver(receiver, event);
}

void object_manager_thread()
{
    thread_set_period(50);
    exit_register(object_destroy_all);
    thread_wait_flag(ring_pending());
    for (;;) {
        ui_activation_repaint_apply();
        input_event event;
        if (event_get(&event)) {
            // The count stays raised while the event is delivered, so that a
            // callback that yields does not park this thread.
            ring_pending_adjust(1);
            ui_route_event(&event);
            ring_pending_adjust(-1);
            thread_yield_if_due();
        } else {
            ui_pointer_update();
            thread_yield();
        }
    }
}

void cursor_flash_thread()
{
    thread_wait_flag(&ui_text_cursor.wake);
    for (;;) {
        ui_text_cursor.wake = ui_text_cursor.wanted;
        ui_text_cursor.drawn = ui_text_cursor.wanted ? !ui_text_cursor.drawn : 0;
        queue_cursor_area();
        thread_sleep(CURSOR_FLASH_TICKS);
    }
}

void text_cursor_place(int32_t x, int32_t y, int32_t on)
{
    queue_cursor_area();
    ui_text_cursor.x = x;
    ui_text_cursor.y = y;
    ui_text_cursor.wanted = on;
    ui_text_cursor.wake = 1;
}

void text_cursor_set(ui_object *object)
{
    if (object == nullptr) {
        text_cursor_place(0, 0, 0);
        return;
    }
    int32_t width = object->data.text != nullptr ? font_string_width(object->data.text) : 0;
    text_cursor_place(object->x1 + width + ((object->flags & OBJ_INSET) ? 4 : 1), object->y1, 1);
}

void ui_quit() { ui_quit_now(); }
void ui_quit_also() { ui_quit_now(); }
