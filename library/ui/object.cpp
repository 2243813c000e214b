// UI objects: the pool, creation and destruction, delivery, the hit list,
// moving, resizing and the order among siblings.
#include "library/ui/object.h"

#include <cstring>
#include <new>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/repaint.h"
#include "library/ui/uimouse.h"
#include "library/ui/uimanage.h"
#include "library/ui/ukind.h"
#include "library/ui/umenu.h"
#include "library/ui/upicture.h"
#include "library/ui/utext.h"

namespace {
const char OBJECT_PATH[] = "\\library\\ui\\object";

// Returns the first free pool slot, found by a linear scan, marked in use and reset to zero. When
// all UI_OBJECT_COUNT slots are taken it calls fatal_error, and if that returns, the caller gets
// null, which object_create passes back.
ui_object *object_take()
{
    for (int32_t i = 0; i < UI_OBJECT_COUNT; i++)
        if (!ui_object_in_use[i]) {
            ui_object_in_use[i] = 1;
            new (&ui_objects[i]) ui_object();   // all zero
            return &ui_objects[i];
        }
    fatal_error("Allocate Object - too many", OBJECT_PATH, __LINE__);
    return nullptr;
}

// The pointer's place in the pool, for example 5 for &ui_objects[5], or -1 for an address outside
// it; object_destroy uses the -1 to leave the in-use table alone, and object_handle turns it into
// 0.
int32_t object_pool_index(const ui_object *object)
{
    if (object < &ui_objects[0] || object >= &ui_objects[UI_OBJECT_COUNT])
        return -1;
    return (int32_t)(object - &ui_objects[0]);
}

// Records the object's visible rectangle; entries past UI_OBJECT_COUNT are dropped silently, and
// ui_hit_peak keeps the largest count seen.
void hit_list_append(ui_object *object)
{
    if (ui_hit_count >= UI_OBJECT_COUNT)
        return;
    ui_hit_list[ui_hit_count++] = {object->visible_x1, object->visible_y1, object->visible_x2, object->visible_y2,
                                   object};
    if (ui_hit_count > ui_hit_peak)
        ui_hit_peak = ui_hit_count;
}

// Walks a sibling list from the lowest to the top-most, rebuilding the
// previous links on the way.
void hit_list_walk(ui_object *first, clip_rect clip, bool parent_shown)
{
    // The child list only links downwards, so this pass sets previous on each sibling, letting the
    // second loop start at the bottom-most one and append parents before their children, which
    // gives a bottom-first hit list.
    ui_object *last = nullptr;
    for (ui_object *o = first; o != nullptr; o = o->next) {
        o->previous = last;
        last = o;
    }
    for (ui_object *o = last; o != nullptr; o = o->previous) {
        // Inclusive overlap test: bounds x 10..20 against a clip of x 20..40 still meet, and then
        // the visible span is x 20..20.
        bool meets = o->x1 <= clip.x2 && o->x2 >= clip.x1 && o->y1 <= clip.y2 && o->y2 >= clip.y1;
        // A hidden or cut-off object takes its whole subtree with it, because the children are
        // walked with parent_shown false and so are all marked not shown.
        if (!(o->flags & OBJ_VISIBLE) || !parent_shown || !meets) {
            o->shown = 0;
            hit_list_walk(o->first_child, clip, false);
            continue;
        }
        o->shown = 1;
        // The visible rectangle is the intersection of the bounds with the clip, and it becomes
        // the clip for the children, so each child is cut to all of its ancestors and to the
        // display.
        o->visible_x1 = o->x1 > clip.x1 ? o->x1 : clip.x1;
        o->visible_y1 = o->y1 > clip.y1 ? o->y1 : clip.y1;
        o->visible_x2 = o->x2 < clip.x2 ? o->x2 : clip.x2;
        o->visible_y2 = o->y2 < clip.y2 ? o->y2 : clip.y2;
        hit_list_append(o);
        hit_list_walk(o->first_child, {o->visible_x1, o->visible_y1, o->visible_x2, o->visible_y2}, true);
    }
}

// Moves the bounds and visible bounds of the whole subtree by the same delta, so children keep
// their place relative to the object without a hit-list rebuild.
void object_shift(ui_object *object, int32_t dx, int32_t dy)
{
    object->x1 += dx;
    object->y1 += dy;
    object->x2 += dx;
    object->y2 += dy;
    object->visible_x1 += dx;
    object->visible_y1 += dy;
    object->visible_x2 += dx;
    object->visible_y2 += dy;
    for (ui_object *c = object->first_child; c != nullptr; c = c->next)
        object_shift(c, dx, dy);
}

// Finds the link that points at the object and splices it out; if the object is not found, the
// list stays as it was. The root is left untouched, and previous links are not repaired here
// because each hit-list build rebuilds them.
void object_unlink(ui_object *object)
{
    ui_object *parent = object->parent;
    if (parent == nullptr)
        return;
    ui_object **link = &parent->first_child;
    while (*link != nullptr && *link != object)
        link = &(*link)->next;
    if (*link == object)
        *link = object->next;
    object->next = nullptr;
}

// Inserts the object into its parent's child list after the given sibling
// (null: at the head).
void object_link_after(ui_object *object, ui_object *after)
{
    // The object's parent must be set, and after must be one of its current children.
    ui_object *parent = object->parent;
    if (after == nullptr) {
        object->next = parent->first_child;
        parent->first_child = object;
    } else {
        object->next = after->next;
        after->next = object;
    }
}

// The last sibling of the leading run that stays in front, or null.
ui_object *last_leading_in_front(ui_object *first)
{
    // For siblings A and B in front followed by C, this returns B; when the first sibling is not
    // in front it returns null, which object_link_after treats as the head.
    ui_object *last = nullptr;
    for (ui_object *o = first; o != nullptr && (o->flags & OBJ_IN_FRONT); o = o->next)
        last = o;
    return last;
}

// The sibling just before the first one that matches, or the last sibling
// when none matches (so that inserting after it puts the object at the end).
template <typename Match> ui_object *before_first(ui_object *first, Match match, bool *found)
{
    // For siblings A, B and C, where B is the first match, this returns A; if A matches it returns
    // null, meaning the head.
    ui_object *before = nullptr;
    *found = false;
    for (ui_object *o = first; o != nullptr; o = o->next) {
        if (match(o)) {
            *found = true;
            return before;
        }
        before = o;
    }
    return before;
}

// Counts siblings above the object, so 0 is top-most; the parent must be set.
int32_t sibling_position(const ui_object *object)
{
    int32_t n = 0;
    for (const ui_object *o = object->parent->first_child; o != nullptr && o != object; o = o->next)
        n++;
    return n;
}

// Through object_to_top this recurses up the chain, so raising an object raises each of its
// ancestors among their own siblings.
void object_raise_parent(ui_object *object)
{
    if (object->parent != nullptr)
        object_to_top(object->parent);
}

// Frees the owned BODY, CMAP and file-name copies and nulls the pointers so the object holds none
// afterwards.
void picture_kind_free_copies(ui_object *object)
{
    ui_kind_data &d = object->data;
    memory_free(d.body, OBJECT_PATH, __LINE__);
    memory_free(d.palette, OBJECT_PATH, __LINE__);
    memory_free(d.file_name, OBJECT_PATH, __LINE__);
    d.body = nullptr;
    d.palette = nullptr;
    d.file_name = nullptr;
}

} // namespace

ui_object ui_objects[UI_OBJECT_COUNT];
int32_t ui_object_in_use[UI_OBJECT_COUNT];
ui_object *ui_root;
ui_object *ui_focus;
ui_object *ui_joystick_owner;
ui_object *ui_captured;
ui_object *ui_pointed;
int32_t ui_hit_list_stale;
ui_hit_entry ui_hit_list[UI_OBJECT_COUNT];
int32_t ui_hit_count;
int32_t ui_hit_peak;

// Menu items count here for freeing the text, but object_create does not give them the shadow and
// text-colour defaults that the other four kinds get.
int32_t object_is_text_kind(int32_t kind)
{
    return kind == UI_TOGGLE || kind == UI_MENU_ITEM || kind == UI_PUSH_BUTTON || kind == UI_PICTURE_BUTTON ||
           kind == UI_TEXT;
}

int32_t object_is_picture_kind(int32_t kind)
{
    return kind == UI_TOGGLE || kind == UI_PUSH_BUTTON || kind == UI_PICTURE_BUTTON || kind == UI_PICTURE;
}

ui_object *object_create(int32_t kind, ui_object *parent, const char *name, const intptr_t *tags)
{
    ui_object *o = object_take();
    if (o == nullptr)
        return nullptr;
    o->check = UI_CHECK_WORD;
    o->kind = kind;
    o->parent = parent;
    // A new child goes to the head of the list, which is the top. Every object created without a
    // parent replaces ui_root.
    if (parent != nullptr) {
        o->next = parent->first_child;
        parent->first_child = o;
    } else {
        ui_root = o;
        ui_root_present = 1;
    }
    if (name != nullptr) {
        // Names longer than 31 characters are cut so that the terminator always fits.
        std::strncpy(o->name, name, UI_NAME_SIZE - 1);
        o->name[UI_NAME_SIZE - 1] = '\0';
    }
    o->picture = nullptr;
    o->event_mask = 0xffffffffu;
    o->callback = nullptr;
    o->flags = OBJ_VISIBLE | OBJ_MOVABLE | OBJ_KIND_HANDLER | OBJ_PICKABLE | OBJ_CREATED;
    if (parent != nullptr)
        o->flags |= parent->flags & OBJ_DIM_ON_DRAG;
    o->x1 = o->y1 = o->x2 = o->y2 = -1;
    o->shown = 1;
    o->state = 0;
    // Each byte of the pattern is 0xF9, which is UI_COLOUR_FACE; the text colour below fills each
    // byte with UI_COLOUR_BRIGHT.
    o->colour = 0xF9F9F9F9u;
    o->data.text = nullptr;
    o->data.font = nullptr;
    o->pointer = nullptr;
    if (kind == UI_TOGGLE || kind == UI_PUSH_BUTTON || kind == UI_PICTURE_BUTTON || kind == UI_TEXT) {
        o->data.shadow = 0;
        o->data.text_colour = 0xFBFBFBFBu;
    }
    if (kind == UI_MENU)
        menu_reset_position();
    // Tags are applied after the defaults so that they override them; bounds stay at -1 unless a
    // tag sets them.
    if (tags != nullptr)
        object_set_attrs(o, tags);
    ui_hit_list_stale = 1;
    // Places the object again now that the tags may have set IN_FRONT or AT_BACK, since the head
    // insertion above ignored those flags.
    object_to_top(o);
    object_invalidate(o, 0);
    object_check_tree();
    return o;
}

ui_object *object_create(int32_t kind, ui_object *parent, const char *name, std::initializer_list<intptr_t> tags)
{
    // An empty list becomes null, so no tags are applied; a non-empty list must end with TAG_END
    // itself.
    return object_create(kind, parent, name, tags.size() ? tags.begin() : nullptr);
}

void object_set_attrs(ui_object *object, std::initializer_list<intptr_t> tags)
{
    if (tags.size())
        object_set_attrs(object, tags.begin());
}

// Pool place plus 1, so ui_objects[0] gives 1, and null or an address outside the pool gives 0.
int32_t object_handle(const ui_object *object)
{
    return object == nullptr ? 0 : (int32_t)(object_pool_index(object) + 1);
}

ui_object *object_from_handle(int32_t handle)
{
    // Rejects 0, values beyond the pool and free slots. A slot that has been reused yields the
    // object now in it.
    if (handle < 1 || handle > UI_OBJECT_COUNT || !ui_object_in_use[handle - 1])
        return nullptr;
    return &ui_objects[handle - 1];
}

void object_check_tree_from(ui_object *object)
{
    // Checks only each object's first child's parent link, then recurses into that child's list
    // and walks on through the siblings.
    for (ui_object *o = object; o != nullptr; o = o->next) {
        if (o->first_child != nullptr) {
            if (o->first_child->parent != o) {
                fatal_error("Object's Child's Parent is not Object", OBJECT_PATH, __LINE__);
                return;
            }
            object_check_tree_from(o->first_child);
        }
    }
}

void object_check_tree()
{
    if (ui_root != nullptr)
        object_check_tree_from(ui_root);
}

void object_destroy(ui_object *object)
{
    if (object == nullptr)
        return;
    // Cleared before EV_DESTROY is delivered, because object_deliver destroys any object whose
    // flag is still pending once its handlers finish.
    object->flags &= ~OBJ_DESTROY_PENDING;
    object_send(object, EV_DESTROY, 0, 0, 0);
    // Global references are dropped first so that nothing goes on pointing at a slot about to be
    // zeroed.
    if (ui_pointed == object)
        ui_pointed = nullptr;
    if (ui_focus == object)
        ui_focus = nullptr;
    if (ui_joystick_owner == object)
        ui_joystick_owner = nullptr;
    if (ui_captured == object)
        ui_captured = nullptr;
    // Invalidated while still linked, so that the area it covered is repainted.
    object_invalidate(object, 0);
    // Each child unlinks itself while being destroyed, so first_child moves on until the list is
    // empty.
    while (object->first_child != nullptr)
        object_destroy(object->first_child);
    if (object->thread_id != 0)
        kill_thread(object->thread_id);
    if (object->parent != nullptr)
        object_unlink(object);
    else if (ui_root == object) {
        ui_root = nullptr;
        ui_root_present = 0;
    }
    if (object_is_text_kind(object->kind))
        object_free_text(object);
    if (object_is_picture_kind(object->kind)) {
        // The picture screen of a picture read from its file is the object's own.
        if (object->data.file_name != nullptr)
            object_free_picture(object);
        picture_kind_free_copies(object);
    }
    // Zeroing also clears the check word, which is what object_deliver tests before a deferred
    // destroy.
    int32_t index = object_pool_index(object);
    if (index >= 0) {
        new (object) ui_object();   // all zero
        ui_object_in_use[index] = 0;
    }
    ui_hit_list_stale = 1;
}

void object_destroy_all()
{
    if (ui_root != nullptr)
        object_destroy(ui_root);
}

// ---- Delivery ----

void object_deliver(ui_object *object, input_event *event)
{
    if (object == nullptr)
        return;
    // A left click (code 1) raises the object, unless its parent's value is UI_NO_RAISE_VALUE, and
    // gives its thread a high boost; other events give an ordinary boost.
    if (event->type == EV_MOUSE_CLICK && event->code == 1) {
        if (object->parent == nullptr || object->parent->value != UI_NO_RAISE_VALUE)
            object_to_top(object);
        if (object->thread_id != 0)
            thread_boost_high(object->thread_id);
    } else if (object->thread_id != 0) {
        thread_boost(object->thread_id);
    }
    // The kind handler runs first and the callback after it; the callback is skipped once a
    // destroy is pending, and only event types 0..31 whose bit is set in event_mask reach it.
    if (object->flags & OBJ_KIND_HANDLER) {
        const ui_kind_handlers *k = ui_kind_of(object);
        if (k != nullptr && k->event != nullptr)
            k->event(object, event);
    }
    if (object->callback != nullptr && !(object->flags & OBJ_DESTROY_PENDING) &&
        event->type >= 0 && event->type < 32 && (object->event_mask & (1u << event->type)))
        object->callback(object, event);
    // A destroy requested during the handlers runs here, after both of them; the check word keeps
    // an object that was already destroyed and zeroed from being destroyed again.
    if (object->check == UI_CHECK_WORD && (object->flags & OBJ_DESTROY_PENDING))
        object_destroy(object);
}

void object_send(ui_object *object, int32_t type, int32_t code, int32_t x, int32_t y)
{
    input_event event = {type, code, x, y, ticks_now()};
    object_deliver(object, &event);
}

// ---- The hit list ----

void object_build_hit_list()
{
    // Clears the stale mark before the walk; the root is walked as a list of one, cut to the
    // display's clip window.
    ui_hit_count = 0;
    ui_hit_list_stale = 0;
    if (ui_root != nullptr) {
        ui_root->previous = nullptr;
        hit_list_walk(ui_root, display_size.clip, true);
    }
}

void object_build_hit_list_if_stale()
{
    if (ui_hit_list_stale)
        object_build_hit_list();
}

ui_object *object_at_point(int32_t x, int32_t y)
{
    object_build_hit_list_if_stale();
    // Scans from the end, which is the top-most entry. An object that is not pickable lets the
    // point fall through to whatever lies below it.
    for (int32_t i = ui_hit_count - 1; i >= 0; i--) {
        const ui_hit_entry &e = ui_hit_list[i];
        if ((e.object->flags & OBJ_PICKABLE) && x >= e.x1 && x <= e.x2 && y >= e.y1 && y <= e.y2)
            return e.object;
    }
    return nullptr;
}

void object_update_pointed(int32_t x, int32_t y)
{
    // While an object has captured the pointer, the pointed object stays fixed.
    if (ui_captured != nullptr)
        return;
    ui_object *now = object_at_point(x, y);
    if (now == ui_pointed)
        return;
    if (ui_pointed != nullptr)
        object_send(ui_pointed, EV_LEAVE, 0, x, y);
    ui_pointed = now;
    if (now != nullptr) {
        object_send(now, EV_ENTER, 0, x, y);
        // The enter handler may have destroyed it.
        if (ui_pointed == now)
            ui_pointer_set_shape(now->pointer);
    } else {
        ui_pointer_set_shape(nullptr);
    }
}

// ---- Placing and ordering ----

void object_move(ui_object *object, int32_t x, int32_t y)
{
    int32_t base_x = object->parent != nullptr ? object->parent->x1 : 0;
    int32_t base_y = object->parent != nullptr ? object->parent->y1 : 0;
    // x and y are relative to the parent's top-left corner. For example, with the parent's x1 at
    // 100 and the object's at 130, moving to x 50 gives dx = 50 + 100 - 130 = 20.
    int32_t dx = x + base_x - object->x1, dy = y + base_y - object->y1;
    if (dx == 0 && dy == 0)
        return;
    // The hit list is rebuilt before and after the shift, so that the old and the new visible
    // rectangles are both queued for repaint.
    object_build_hit_list();
    if (object->shown)
        repaint_add_area(object->visible_x1, object->visible_y1, object->visible_x2, object->visible_y2, 1);
    object_shift(object, dx, dy);
    ui_hit_list_stale = 1;
    object_build_hit_list();
    if (object->shown)
        repaint_add_area(object->visible_x1, object->visible_y1, object->visible_x2, object->visible_y2, 1);
    // The event carries the relative position that was asked for.
    input_event event = {EV_MOVE, 0, x, y, ticks_coarse()};
    object_deliver(object, &event);
}

void object_resize(ui_object *object, int32_t width, int32_t height)
{
    // Width and height are x2 - x1 and y2 - y1, so a width of 99 spans 100 pixels.
    if (object->x2 - object->x1 == width && object->y2 - object->y1 == height)
        return;
    object->flags |= OBJ_RESIZED;
    if (object->shown)
        repaint_add_area(object->x1, object->y1, object->x2, object->y2, 1);
    object->x2 = object->x1 + width;
    object->y2 = object->y1 + height;
    if (object->shown)
        repaint_add_area(object->x1, object->y1, object->x2, object->y2, 1);
    // Resize boxes are kept at width - 15, height - 15 relative to the object, which is where
    // object_add_resize_box puts them.
    for (ui_object *c = object->first_child; c != nullptr; c = c->next)
        if (c->kind == UI_RESIZE_BOX)
            object_move(c, width - 15, height - 15);
    ui_hit_list_stale = 1;
    input_event event = {EV_SIZE, 0, width, height, ticks_coarse()};
    object_deliver(object, &event);
}

void object_to_top(ui_object *object)
{
    if (object->parent == nullptr) {
        ui_hit_list_stale = 1;
        return;
    }
    object_raise_parent(object);
    ui_object *parent = object->parent;
    // The only child needs no reordering; a head child with siblings still goes through the
    // placement below, since its flags may have changed.
    if (parent->first_child == object && object->next == nullptr)
        return;
    int32_t before = sibling_position(object);
    object_unlink(object);
    ui_object *first = parent->first_child;
    ui_object *after;
    // IN_FRONT goes to the head. AT_BACK goes just above the first sibling with AT_BACK, or to the
    // end if none has it. All others go just below the leading run of in-front siblings.
    if (object->flags & OBJ_IN_FRONT) {
        after = nullptr;
    } else if (object->flags & OBJ_AT_BACK) {
        bool found;
        after = before_first(first, [](ui_object *o) { return (o->flags & OBJ_AT_BACK) != 0; }, &found);
    } else {
        after = last_leading_in_front(first);
    }
    object_link_after(object, after);
    // A repaint is requested only when the object's place among its siblings actually changed.
    if (sibling_position(object) != before) {
        ui_hit_list_stale = 1;
        object_invalidate(object, 0);
    }
}

void object_to_back(ui_object *object)
{
    if (object->parent == nullptr) {
        ui_hit_list_stale = 1;
        return;
    }
    object_raise_parent(object);
    ui_object *parent = object->parent;
    object_unlink(object);
    ui_object *first = parent->first_child;
    ui_object *after;
    bool found;
    // IN_FRONT goes to the bottom of the leading in-front run. AT_BACK goes to the very end.
    // Others go just above the first sibling that is AT_BACK and not IN_FRONT, or to the end.
    if (object->flags & OBJ_IN_FRONT)
        after = last_leading_in_front(first);
    else if (object->flags & OBJ_AT_BACK)
        after = before_first(first, [](ui_object *) { return false; }, &found);
    else
        after = before_first(
            first, [](ui_object *o) { return (o->flags & OBJ_AT_BACK) && !(o->flags & OBJ_IN_FRONT); }, &found);
    object_link_after(object, after);
    ui_hit_list_stale = 1;
    object_invalidate(object, 0);
}

void object_set_visible(ui_object *object, int32_t visible)
{
    // Only the low bit of visible counts, so 2 hides the object.
    uint32_t bit = (visible & 1) ? (uint32_t)OBJ_VISIBLE : 0u;
    if ((object->flags & OBJ_VISIBLE) == bit)
        return;
    object->flags = (object->flags & ~OBJ_VISIBLE) | bit;
    // The hit list is marked stale first, so that the invalidation sees the
    // object shown after the change as well as before it.
    ui_hit_list_stale = 1;
    object_invalidate(object, 0);
    object_send(object, EV_DISPLAY, bit ? 1 : 0, 0, 0);
    // The object under the pointer may have changed, so enter, leave and the pointer shape are
    // updated.
    object_update_pointed(ui_pointer_x(), ui_pointer_y());
}

void object_add_close_box(ui_object *object)
{
    object->flags |= OBJ_HAS_CLOSE_BOX;
    object_create(UI_CLOSE_BOX, object, "CloseBox",
                  {TAG_POSITION, 0, 0, TAG_SIZE, 15, 15, TAG_IN_FRONT, 1, TAG_END});
}

void object_add_resize_box(ui_object *object)
{
    object->flags |= OBJ_HAS_RESIZE_BOX;
    // The bounds must already be set; with the initial -1 bounds, w and h are 0 and the box lands
    // at -15, -15.
    int32_t w = object->x2 - object->x1, h = object->y2 - object->y1;
    object_create(UI_RESIZE_BOX, object, "ResizeBox",
                  {TAG_POSITION, w - 15, h - 15, TAG_SIZE, 15, 15, TAG_IN_FRONT, 1, TAG_END});
}

// ---- Picture screens ----

void object_new_picture(ui_object *object)
{
    object_free_picture(object);
    // Frees the old screen first; the new one is sized in pixels, x2 - x1 + 1 across.
    object->picture = screen_create(object->x2 - object->x1 + 1, object->y2 - object->y1 + 1);
}

void object_free_picture(ui_object *object)
{
    if (object->picture != nullptr)
        screen_free(static_cast<screen_record *>(object->picture));
    object->picture = nullptr;
}

void object_resize_picture(ui_object *object)
{
    screen_record *old = static_cast<screen_record *>(object->picture);
    // Copies the overlapping top-left rows from the old screen, whose rows are width + row_extra
    // apart, into rows that are width apart, then frees the old screen and makes the new one the
    // current drawing screen.
    screen_record *now = screen_create(object->x2 - object->x1, object->y2 - object->y1);
    if (old != nullptr) {
        int32_t w = old->width < now->width ? old->width : now->width;
        int32_t h = old->height < now->height ? old->height : now->height;
        for (int32_t y = 0; y < h; y++)
            std::memcpy(now->pixels + (size_t)y * now->width,
                        old->pixels + (size_t)y * (old->width + old->row_extra), (size_t)(w > 0 ? w : 0));
        screen_free(old);
    }
    object->picture = now;
    screen_select(now);
}

void object_wait_shown(ui_object *object)
{
    // Waits on the atomic shown word, which hit_list_walk sets to 1 when the object makes it into
    // the hit list.
    thread_wait_flag_once(&object->shown);
}
