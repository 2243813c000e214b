// Menus and pop-up menus.
#include "library/ui/umenu.h"

#include "library/graphics/text.h"
#include "library/ui/clip.h"
#include "library/ui/repaint.h"

// Where the next child goes in the menu being filled; menu_reset_position must be called before
// filling a new menu, since each add only moves it down.
int32_t menu_next_position = 2;

void menu_reset_position() { menu_next_position = 2; }

void menu_add_line(ui_object *menu)
{
    // A line is 3 pixels tall and not pickable, so the pointer finds the menu rather than the
    // line; the 4-pixel step leaves a 1-pixel gap.
    ui_object *line = object_create(UI_MENU_LINE, menu, "MenuLine",
                                    {TAG_POSITION, 2, menu_next_position, TAG_SIZE, 200, 3, TAG_PICKABLE, 0, TAG_END});
    menu_next_position += 4;
    // Lowering each new child to the back keeps the child list in the order of adding, which
    // menu_layout relies on.
    object_to_back(line);
}

void menu_add_item(ui_object *menu, int32_t value, const char *text)
{
    ui_object *item = object_create(UI_MENU_ITEM, menu, "MenuItem",
                                    {TAG_POSITION, 2, menu_next_position, TAG_SIZE, 200, 11, TAG_TEXT,
                                     ui_tag_ptr(text), TAG_PICKABLE, 0, TAG_VALUE, value, TAG_END});
    // 11 pixels of item plus a 1-pixel gap; menu_layout later replaces these positions with its
    // own.
    menu_next_position += 12;
    object_to_back(item);
}

void menu_open_at(ui_object *menu, int32_t x, int32_t y)
{
    // Centring and keeping inside come before the click, so the highlight is computed against the
    // menu's final place.
    object_set_attrs(menu, {TAG_LAYOUT, TAG_CENTRE, x, y, TAG_KEEP_INSIDE, TAG_END});
    // A code-2 click only sets highlights in menu_event; it neither selects nor closes, because
    // those happen only on code 0.
    input_event click = {EV_MOUSE_CLICK, 2, x, y, 0};
    object_deliver(menu, &click);
}

ui_object *object_screen_of(ui_object *object)
{
    // Climbs until the parent is ui_root or missing; a null object gives null, and the root gives
    // itself.
    while (object != nullptr && object->parent != nullptr && object->parent != ui_root)
        object = object->parent;
    return object;
}

ui_object *popup_menu(ui_object *opener, int32_t x, int32_t y, const intptr_t *tags)
{
    // The opener's handle goes into the menu's value so that popup_menu_opener can find the opener
    // later; only EV_SELECT reaches the callback.
    ui_object *menu = object_create(UI_MENU, object_screen_of(opener), "Menu",
                                    {TAG_IN_FRONT, 1, TAG_EVENT_ONLY, EV_SELECT, TAG_VALUE, object_handle(opener),
                                     TAG_END});
    // Caller tags are applied after creation, so they can add items, lines and a callback and
    // override the defaults above.
    if (tags != nullptr)
        object_set_attrs(menu, tags);
    menu_open_at(menu, x, y);
    // Set after opening so that later pointer events go to the menu until it is released.
    ui_captured = menu;
    return menu;
}

ui_object *popup_menu(ui_object *opener, int32_t x, int32_t y, std::initializer_list<intptr_t> tags)
{
    // An empty list becomes null, so no extra attributes are set.
    return popup_menu(opener, x, y, tags.size() ? tags.begin() : nullptr);
}

ui_object *popup_menu_opener(const ui_object *menu) { return object_from_handle(menu->value); }

// ---- Kind handlers ----

void menu_layout(ui_object *menu)
{
    // The starting width of 8 is the narrowest a menu gets when all children are narrower.
    int32_t width = 8;
    for (ui_object *c = menu->first_child; c != nullptr; c = c->next) {
        // Each child's own layout sets its natural size first: items take their text width, and
        // lines take zero width so they never widen the menu.
        object_layout(c);
        if (c->x2 - c->x1 > width)
            width = c->x2 - c->x1;
    }
    // Items and lines are lowered to the end when added, so the child list
    // holds them in the order they were added: that order runs downwards.
    int32_t y = 2;
    for (ui_object *c = menu->first_child; c != nullptr; c = c->next) {
        int32_t height = c->y2 - c->y1;
        // Every child gets the common width. Example: two items 13 tall give y = 2, 16, 30, and
        // the menu becomes 31 tall.
        object_move(c, 2, y);
        object_resize(c, width, height);
        y += height + 1;
    }
    // 2 pixels of border each side around the widest child, and 1 below the last gap.
    object_resize(menu, width + 4, y + 1);
}

void menu_event(ui_object *menu, input_event *event)
{
    // Recaptures on every event so the menu keeps receiving input until the closing release.
    ui_captured = menu;
    if (event->type != EV_MOUSE_MOVE && event->type != EV_MOUSE_CLICK)
        return;
    // Children are not pickable, so the hit test returns the menu itself whenever the pointer is
    // over it.
    const bool over = object_at_point(event->x, event->y) == menu;
    ui_object *highlighted = nullptr;
    for (ui_object *c = menu->first_child; c != nullptr; c = c->next) {
        // Only items can light up. Their inclusive y ranges do not overlap because layout leaves a
        // 1-pixel gap, so at most one item is lit.
        int32_t state = over && c->kind == UI_MENU_ITEM && event->y >= c->y1 && event->y <= c->y2 ? 1 : 0;
        object_set_attrs(c, {TAG_STATE, state, TAG_END});
        if (state)
            highlighted = c;
    }
    // Only a release (code 0) chooses; moves and other clicks stop after updating the highlight.
    if (event->type != EV_MOUSE_CLICK || event->code != 0)
        return;
    ui_captured = nullptr;
    // Capture has just ended, so the pointed object is recomputed at the release position.
    object_update_pointed(event->x, event->y);
    if (highlighted != nullptr)
        object_send(menu, EV_SELECT, highlighted->value, 0, 0);
    // The menu closes even when nothing is lit; destruction is deferred rather than done inside
    // its own handler.
    menu->flags |= OBJ_DESTROY_PENDING;
}

void menu_draw(ui_object *menu)
{
    clip_fill(menu->x1, menu->y1, menu->x2, menu->y2, menu->colour);
    bevel_raised(menu->x1, menu->y1, menu->x2, menu->y2);
}

void menu_line_layout(ui_object *line)
{
    // Zero width keeps lines from setting the menu's width; menu_layout then stretches them.
    line->x2 = line->x1;
    ui_hit_list_stale = 1;
}

void menu_line_draw(ui_object *line)
{
    // A shadow row above a lit row draws an engraved separator.
    clip_hline(line->x1, line->x2, line->y1 + 1, UI_COLOUR_SHADOW);
    clip_hline(line->x1, line->x2, line->y1 + 2, UI_COLOUR_LIT);
}

void menu_item_layout(ui_object *item)
{
    font_select(menu_font);
    int32_t width = item->data.text != nullptr ? font_string_width(item->data.text) : 0;
    // 2 pixels of padding on each side, matching the text origin at x1 + 2 in menu_item_draw.
    item->x2 = item->x1 + width + 4;
    item->y2 = item->y1 + menu_font->height + 2;
    ui_hit_list_stale = 1;
}

void menu_item_draw(ui_object *item)
{
    if (item->data.text == nullptr)
        return;
    // The state set by menu_event raises the lit item.
    if (item->state)
        bevel_raised(item->x1, item->y1, item->x2, item->y2);
    font_select(menu_font);
    text_colour = UI_COLOUR_BRIGHT;
    text_cursor.x = item->x1 + 2;
    text_cursor.y = item->y1 + 2;
    font_draw_string(item->data.text);
}
