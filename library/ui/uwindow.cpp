// Windows and the plain kinds.
#include "library/ui/uwindow.h"

#include "library/graphics/blit.h"
#include "library/graphics/screen.h"
#include "library/ui/clip.h"
#include "library/ui/repaint.h"
#include "library/ui/uimouse.h"
#include "library/ui/umenu.h"

namespace {

// The shared interaction state of a window drag: the click's offset from
// the window's corner and the pointer shape found at the press.
int32_t drag_offset_x, drag_offset_y;
// The pointer shape in place when the drag began, put back on release.
pointer_shape *drag_saved_shape;

// Codes of the pop-up menu's items; window_popup_choice receives them in event->code.
enum : int32_t { WINDOW_TO_TOP = 1, WINDOW_TO_BACK = 2, WINDOW_CLOSE = 3 };

void window_popup_choice(ui_object *menu, input_event *event)
{
    // Acts on the window that opened the menu; events other than EV_SELECT are ignored.
    ui_object *w = popup_menu_opener(menu);
    if (w == nullptr || event->type != EV_SELECT)
        return;
    if (event->code == WINDOW_TO_TOP)
        object_to_top(w);
    else if (event->code == WINDOW_TO_BACK)
        object_to_back(w);
    else if (event->code == WINDOW_CLOSE)
        object_set_attrs(w, {TAG_VISIBLE, 0, TAG_END});
}

// Moves the window so that its corner keeps the click's offset from the pointer.
void window_follow(ui_object *w, int32_t x, int32_t y)
{
    // object_move takes positions relative to the parent. A click at (50,40) on a window at
    // (30,20) stores the offset (20,20); a pointer at (100,90) under a parent at (10,5) then moves
    // the window to (70,65) in the parent.
    int32_t base_x = w->parent != nullptr ? w->parent->x1 : 0, base_y = w->parent != nullptr ? w->parent->y1 : 0;
    object_move(w, x - drag_offset_x - base_x, y - drag_offset_y - base_y);
}

bool window_handle(ui_object *w, input_event *event)
{
    const bool dragging = (w->flags & OBJ_DRAGGING) != 0;
    // A press on a movable window starts the drag: it captures the pointer, confines it to the
    // parent (or lifts any confinement when there is none) and shows the move shape. Type 0 leaves
    // the event matching none of the types tested here.
    if (event->type == EV_MOUSE_CLICK && event->code == 1 && (w->flags & OBJ_MOVABLE)) {
        w->flags |= OBJ_DRAGGING;
        drag_offset_x = event->x - w->x1;
        drag_offset_y = event->y - w->y1;
        ui_captured = w;
        if (w->parent != nullptr)
            ui_pointer_confine(w->parent->x1, w->parent->y1, w->parent->x2, w->parent->y2);
        else
            ui_pointer_unconfine();
        drag_saved_shape = ui_pointer_get_shape();
        ui_pointer_set_shape(ui_pointer_shape(UI_SHAPE_MOVE));
        event->type = 0;
        return true;
    }
    if (event->type == EV_MOUSE_MOVE && dragging) {
        // With continuous move the window follows each move. Otherwise only a rubber band at the
        // new position moves, and the window jumps there on release.
        if (repaint_state.continuous_move) {
            rubber_band_erase();
            window_follow(w, event->x, event->y);
        } else {
            int32_t x1 = event->x - drag_offset_x, y1 = event->y - drag_offset_y;
            rubber_band_draw(x1, y1, x1 + w->x2 - w->x1, y1 + w->y2 - w->y1);
        }
        return true;
    }
    if (event->type == EV_MOUSE_CLICK && event->code == 0 && dragging) {
        // The window takes its final place first. Then the capture, the drag flag, the band, the
        // confinement and the pointer shape are all undone.
        window_follow(w, event->x, event->y);
        ui_captured = nullptr;
        w->flags &= ~OBJ_DRAGGING;
        rubber_band_erase();
        ui_pointer_unconfine();
        ui_pointer_set_shape(drag_saved_shape);
        return true;
    }
    // The menu appears only on OBJ_POPUP windows, and it offers Close only when OBJ_HAS_CLOSE_BOX
    // is set.
    if (event->type == EV_MOUSE_CLICK && event->code == 2 && (w->flags & OBJ_POPUP)) {
        if (w->flags & OBJ_HAS_CLOSE_BOX)
            popup_menu(w, event->x, event->y,
                       {TAG_MENU_ITEM, WINDOW_TO_TOP, ui_tag_ptr("To Top"), TAG_MENU_ITEM, WINDOW_TO_BACK,
                        ui_tag_ptr("To Back"), TAG_MENU_LINE, TAG_MENU_ITEM, WINDOW_CLOSE, ui_tag_ptr("Close"),
                        TAG_CALLBACK, ui_tag_ptr(window_popup_choice), TAG_END});
        else
            popup_menu(w, event->x, event->y,
                       {TAG_MENU_ITEM, WINDOW_TO_TOP, ui_tag_ptr("To Top"), TAG_MENU_ITEM, WINDOW_TO_BACK,
                        ui_tag_ptr("To Back"), TAG_CALLBACK, ui_tag_ptr(window_popup_choice), TAG_END});
        event->type = 0;
        return true;
    }
    // false tells window_event that the event was not handled, so no redraw follows.
    return false;
}

} // namespace

void window_event(ui_object *w, input_event *event)
{
    if (window_handle(w, event) && w->check == UI_CHECK_WORD)
        object_invalidate(w, 1);
}

void window_draw(ui_object *w)
{
    if (w->flags & OBJ_NO_BACKGROUND)
        return;
    // Dimming replaces the fill only while a window with OBJ_DIM_ON_DRAG is being dragged.
    if ((w->flags & OBJ_DIM_ON_DRAG) && (w->flags & OBJ_DRAGGING))
        clip_dim(w->x1, w->y1, w->x2, w->y2);
    else
        clip_fill(w->x1, w->y1, w->x2, w->y2, w->colour);
    if (w->state)
        bevel_sunken(w->x1, w->y1, w->x2, w->y2);
    else
        bevel_raised(w->x1, w->y1, w->x2, w->y2);
}

void box_draw(ui_object *o)
{
    if (!(o->flags & OBJ_NO_BACKGROUND))
        clip_fill(o->x1, o->y1, o->x2, o->y2, o->colour);
}

void frame_draw(ui_object *o)
{
    // Draws in colour 0 a line one row below the top edge and a line down the left edge.
    clip_hline(o->x1, o->x2, o->y1 + 1, 0);
    clip_vline(o->x1, o->y1, o->y2, 0);
}

void panel_draw(ui_object *o)
{
    // The picture is read as a screen record. Without one, or without pixels, the box is filled
    // with colour 0. The blit size comes from the picture, not from the object.
    const screen_record *s = static_cast<const screen_record *>(o->picture);
    if (s == nullptr || s->pixels == nullptr) {
        clip_fill(o->x1, o->y1, o->x2, o->y2, 0);
        return;
    }
    clip_blit(o->x1, o->y1, o->x1 + s->width - 1, o->y1 + s->height - 1, s->pixels, s->row_extra);
}

void bitmap_button_event(ui_object *o, input_event *event)
{
    // EV_SELECT goes out only for a release whose point hits this very button.
    if (event->type == EV_MOUSE_CLICK && event->code == 0 && object_at_point(event->x, event->y) == o)
        object_send(o, EV_SELECT, 0, event->x, event->y);
}

void bitmap_button_draw(ui_object *o)
{
    const sprite_header *sprite = static_cast<const sprite_header *>(o->picture);
    if (sprite != nullptr && sprite->pixels != nullptr)
        sprite_draw(o->x1, o->y1, sprite);
}
