// UI objects: creation under a parent, tag lists, destruction, the order
// among siblings and the hit list, without the toolkit's threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "ui_fixture.h"

using testing::ExitedWithCode;

namespace {

// Lists the children in list order; the tests below read the first name as the top-most sibling.
std::vector<std::string> child_names(const ui_object *parent)
{
    std::vector<std::string> names;
    for (const ui_object *c = parent->first_child; c != nullptr; c = c->next)
        names.push_back(c->name);
    return names;
}

// The display's size, the small font, and a root filling the display.
ui_object *make_root()
{
    ui_test_display_size();
    font_select(&font_small);
    // A root created with no parent is the one that ui_root then names.
    return object_create(UI_BOX, nullptr, "Root", {TAG_BOUNDS, 0, 0, 639, 479, TAG_END});
}

} // namespace

TEST(UiObject, CreationDefaults)
{
    ui_object *root = make_root();
    // The name is cut to its first 31 characters.
    ui_object *o = object_create(UI_TEXT, root, "A name longer than thirty-one characters", {TAG_END});
    EXPECT_EQ(ui_root, root);
    EXPECT_EQ(o->check, UI_CHECK_WORD);
    EXPECT_EQ(std::string(o->name), "A name longer than thirty-one c");
    EXPECT_EQ(o->flags, OBJ_VISIBLE | OBJ_MOVABLE | OBJ_KIND_HANDLER | OBJ_PICKABLE | OBJ_CREATED);
    EXPECT_EQ(o->event_mask, 0xffffffffu);
    EXPECT_EQ(o->colour, 0xF9F9F9F9u);
    EXPECT_EQ(o->data.text_colour, 0xFBFBFBFBu);
    // Without bounds tags, the edges default to −1.
    EXPECT_EQ(o->x1, -1);
    EXPECT_EQ(o->y2, -1);
    // Bit 23 comes from the parent.
    object_set_attrs(root, {TAG_DIM_ON_DRAG, TAG_END});
    // The child's parent, o, was created before the root got the flag, so the child gets none. The
    // flag is taken from the direct parent at creation.
    ui_object *child = object_create(UI_BOX, o, "Child", {TAG_END});
    EXPECT_EQ(child->flags & OBJ_DIM_ON_DRAG, 0u);
    // Created under the root after the flag was set, this child has it.
    ui_object *dimmed = object_create(UI_BOX, root, "Dimmed", {TAG_END});
    EXPECT_NE(dimmed->flags & OBJ_DIM_ON_DRAG, 0u);
}

TEST(UiObject, NewChildIsTopMostUnlessSiblingsStayInFrontOrItStaysAtBack)
{
    ui_object *root = make_root();
    object_create(UI_BOX, root, "A", {TAG_END});
    // In-front siblings stay above later children, and at-back ones stay below them. A plain new
    // child goes just under the in-front group, which is why B ends up above A.
    object_create(UI_BOX, root, "Front", {TAG_IN_FRONT, 1, TAG_END});
    object_create(UI_BOX, root, "Back", {TAG_AT_BACK, 1, TAG_END});
    object_create(UI_BOX, root, "B", {TAG_END});
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"Front", "B", "A", "Back"}));
    ui_object *c = object_create(UI_BOX, root, "C", {TAG_END});
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"Front", "C", "B", "A", "Back"}));
    // object_to_back puts C just above the at-back sibling, not below it; object_to_top puts it
    // back just under Front.
    object_to_back(c);
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"Front", "B", "A", "C", "Back"}));
    object_to_top(c);
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"Front", "C", "B", "A", "Back"}));
}

TEST(UiObject, RaisingAChildRaisesItsParentFirst)
{
    ui_object *root = make_root();
    ui_object *w1 = object_create(UI_WINDOW, root, "W1", {TAG_END});
    ui_object *inner = object_create(UI_BOX, w1, "Inner", {TAG_END});
    object_create(UI_WINDOW, root, "W2", {TAG_END});
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"W2", "W1"}));
    // Raising the inner box first raises its window, W1, above W2 among the root's children.
    object_to_top(inner);
    EXPECT_EQ(child_names(root), (std::vector<std::string>{"W1", "W2"}));
}

TEST(UiObject, PlacingTagsAndRelativeAccessors)
{
    ui_object *root = make_root();
    ui_object *w = object_create(UI_WINDOW, root, "W", {TAG_BOUNDS, 100, 50, 300, 250, TAG_END});
    ui_object *b = object_create(UI_BOX, w, "B", {TAG_POSITION, 10, 20, TAG_SIZE, 30, 40, TAG_END});
    // Positions are relative to the parent: x1 = 100 + 10 = 110, and y2 = 50 + 20 + 40 = 110.
    EXPECT_EQ(b->x1, 110);
    EXPECT_EQ(b->y2, 110);
    EXPECT_EQ(object_left(b), 10);
    // The relative accessors subtract the parent's corner: bottom 20 + 40 = 60, and rel_x of 115
    // is 115 − 110 = 5.
    EXPECT_EQ(object_bottom(b), 60);
    EXPECT_EQ(object_width(b), 30);
    EXPECT_EQ(object_rel_x(b, 115), 5);
    object_set_attrs(b, {TAG_CENTRE, 100, 100, TAG_END});
    // Centring a 30 × 40 box on (100, 100) gives left 100 − 15 = 85 and top 100 − 20 = 80.
    EXPECT_EQ(object_left(b), 85);
    EXPECT_EQ(object_top(b), 80);
    object_set_attrs(b, {TAG_FILL_PARENT_INSET, TAG_END});
    // Fill-parent-inset keeps one pixel inside the parent's 100..300, giving 101..299.
    EXPECT_EQ(b->x1, 101);
    EXPECT_EQ(b->x2, 299);
    // Moving the window moves its children with it.
    object_set_attrs(w, {TAG_POSITION, 0, 0, TAG_END});
    // The window moves by (−100, −50), and so does the box: 101 − 100 = 1 and 249 − 50 = 199.
    EXPECT_EQ(b->x1, 1);
    EXPECT_EQ(b->y2, 199);
    // Kept inside: the least shift that brings the left and top edges in.
    object_set_attrs(b, {TAG_POSITION, -20, 190, TAG_SIZE, 50, 50, TAG_KEEP_INSIDE, TAG_END});
    // After the move the window spans 0..200 on both axes. A 50 × 50 box asked for at (−20, 190)
    // is shifted right to left 0 and up so its bottom sits at 200.
    EXPECT_EQ(object_left(b), 0);
    EXPECT_EQ(object_bottom(b), 200);
    // With the box as the window's only child, the children's height is that box's 50.
    EXPECT_EQ(object_children_height(w), 50);
}

TEST(UiObject, StateTwiceDeliversOneEvOnAndMaskedEventsMissTheCallback)
{
    ui_object *root = make_root();
    ui_object *o = object_create(UI_BOX, root, "O", {TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    // Setting the same state twice in one list logs a single event with the new state.
    object_set_attrs(o, {TAG_STATE, 1, TAG_STATE, 1, TAG_END});
    EXPECT_EQ(ui_test_events, (std::vector<std::string>{"O:18:1:0:0"}));
    // Tags apply in order, so the event is masked before the state goes back to 0. The state still
    // changes, but the callback sees nothing.
    object_set_attrs(o, {TAG_EVENT_REMOVE, EV_ON, TAG_STATE, 0, TAG_END});
    EXPECT_EQ(ui_test_events.size(), 1u);
    EXPECT_EQ(o->state, 0);
    EXPECT_FALSE(object_wants_event(o, EV_ON));
    object_set_attrs(o, {TAG_EVENT_ONLY, EV_SELECT, TAG_END});
    // EVENT_ONLY replaces the whole mask with one bit.
    EXPECT_EQ(o->event_mask, 1u << EV_SELECT);
}

TEST(UiObject, TagsWithoutArgumentsAndStepperLimits)
{
    ui_object *root = make_root();
    int32_t value = 3;
    // 65 and 66 take no argument: the word after each is the next tag.
    ui_object *s = object_create(UI_SPIN, root, "S",
                                 {TAG_NO_BEVEL, TAG_DIM_ON_DRAG, TAG_SPIN_STEP, 10, TAG_SPIN_VALUE,
                                  ui_tag_ptr(&value), TAG_SPIN_MAX, 100, TAG_SPIN_MIN, 20, TAG_END});
    EXPECT_NE(s->flags & OBJ_NO_BEVEL, 0u);
    EXPECT_NE(s->flags & OBJ_DIM_ON_DRAG, 0u);
    // The step is kept in the first kind word.
    EXPECT_EQ(s->data.words[0], 10);
    // Even though SPIN_VALUE comes before SPIN_MIN in the list, the value 3 is raised to the
    // minimum of 20.
    EXPECT_EQ(value, 20);
    value = 150;
    // A new maximum clamps the pointed-to value again, taking 150 down to 90.
    object_set_attrs(s, {TAG_SPIN_MAX, 90, TAG_END});
    EXPECT_EQ(value, 90);
}

TEST(UiObject, ScrollWordsClampAndLinkToAText)
{
    ui_object *root = make_root();
    ui_object *bar = object_create(UI_VSCROLL, root, "Bar", {TAG_RANGE, 0, 9, TAG_SCROLL, 15, 3, TAG_END});
    // A scroll position of 15 in the range 0..9 is clamped to 9; the second scroll argument, 3, is
    // read back by object_get_kind_word4.
    EXPECT_EQ(bar->data.words[2], 9);
    EXPECT_EQ(object_get_kind_word4(bar), 3);
    ui_object *text = object_create(UI_TEXT, root, "Text",
                                    {TAG_BOUNDS, 0, 0, 200, 30, TAG_TEXT, ui_tag_ptr("a\nb\nc\nd\ne"),
                                     TAG_FIRST_LINE, 2, TAG_LINK_SCROLL, ui_tag_ptr(bar), TAG_END});
    EXPECT_EQ(text->data.line_count, 5);
    // Linking resets the bar from the text: minimum 0, maximum 5 − 1 = 4 lines, and position equal
    // to the text's first shown line, 2.
    EXPECT_EQ(bar->data.words[0], 0);
    EXPECT_EQ(bar->data.words[1], 4);
    EXPECT_EQ(bar->data.words[2], 2);
    // The current (small) font: lines of 6 pixels, 30 / 6 = 5 fit.
    EXPECT_EQ(bar->data.words[3], 5);
}

TEST(UiObject, DestroyEndsEveryRoleAndFreesTheRecordsOfTheSubtree)
{
    ui_object *root = make_root();
    ui_object *w = object_create(UI_WINDOW, root, "W", {TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_object *child = object_create(UI_TEXT, w, "Child",
                                     {TAG_TEXT, ui_tag_ptr("text"), TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    // Points all four global roles at either the window or its child, so destroying the window has
    // to clear each one.
    ui_focus = child;
    ui_captured = w;
    ui_pointed = child;
    ui_joystick_owner = w;
    object_destroy(w);
    // The parent's destroy event comes before its child's.
    EXPECT_EQ(ui_test_events, (std::vector<std::string>{"W:21:0:0:0", "Child:21:0:0:0"}));
    EXPECT_EQ(ui_focus, nullptr);
    EXPECT_EQ(ui_captured, nullptr);
    EXPECT_EQ(ui_pointed, nullptr);
    EXPECT_EQ(ui_joystick_owner, nullptr);
    EXPECT_EQ(root->first_child, nullptr);
    EXPECT_EQ(w->check, 0);
    EXPECT_EQ(child->check, 0);
    // Counts the pool records still in use; only the root is left.
    int32_t live = 0;
    for (int32_t used : ui_object_in_use)
        live += used;
    EXPECT_EQ(live, 1);
    // Destroying the root also clears ui_root.
    object_destroy(root);
    EXPECT_EQ(ui_root, nullptr);
}

TEST(UiObject, HiddenParentHidesItsSubtreeFromTheHitList)
{
    ui_object *root = make_root();
    ui_object *w = object_create(UI_WINDOW, root, "W", {TAG_BOUNDS, 10, 10, 100, 100, TAG_END});
    ui_object *b = object_create(UI_BOX, w, "B", {TAG_BOUNDS, 10, 10, 50, 50, TAG_END});
    // The hit list returns the deepest object under the point: the box inside its window, then the
    // window, then the root.
    EXPECT_EQ(object_at_point(30, 30), b);
    EXPECT_EQ(object_at_point(80, 80), w);
    EXPECT_EQ(object_at_point(200, 200), root);
    // A box that is not pickable lets the point fall through to its window.
    object_set_attrs(b, {TAG_PICKABLE, 0, TAG_END});
    EXPECT_EQ(object_at_point(30, 30), w);
    object_set_attrs(w, {TAG_VISIBLE, 0, TAG_END});
    EXPECT_EQ(object_at_point(30, 30), root);
    // Hiding the window makes its box not visible as well, even though the box's own visible flag
    // stays set.
    EXPECT_EQ(object_is_visible(b), 0);
    EXPECT_NE(b->flags & OBJ_VISIBLE, 0u);
    // Visible bounds are cut to the parents and the display.
    object_set_attrs(w, {TAG_VISIBLE, 1, TAG_BOUNDS, 600, 400, 700, 500, TAG_END});
    // object_build_hit_list recomputes the visible bounds. The window at 600..700 is cut to the
    // display's last column, 639; the box sits 10..50 below the window's top, at rows 410..450.
    object_build_hit_list();
    EXPECT_EQ(w->visible_x2, 639);
    EXPECT_EQ(b->visible_y1, 410);
    EXPECT_EQ(b->visible_y2, 450);
}

TEST(UiObjectDeath, TagSixtyOneIsFatalAfterTheTagsBeforeIt)
{
    // TAG_VALUE comes before the invalid tag in the list. The child process must exit with code 10
    // and the setattr message.
    EXPECT_EXIT(
        {
            debug_init();
            ui_object *root = make_root();
            ui_object *o = object_create(UI_BOX, root, "O", {TAG_END});
            object_set_attrs(o, {TAG_VALUE, 7, TAG_INVALID, TAG_END});
        },
        ExitedWithCode(10), UI_FATAL("Set Attr Invalid", "setattr"));
    // The plain number 67 in tag position during creation ends with the same message.
    EXPECT_EXIT(
        {
            debug_init();
            ui_object *root = make_root();
            object_create(UI_BOX, root, "O", {TAG_VALUE, 7, 67, TAG_END});
        },
        ExitedWithCode(10), UI_FATAL("Set Attr Invalid", "setattr"));
}

TEST(UiObjectDeath, The1537thLiveObjectIsFatal)
{
    // The root plus UI_OBJECT_COUNT − 1 boxes fill every record, so the next create is fatal. The
    // marker line in the pattern proves the exit came from that last create and not an earlier
    // one.
    EXPECT_EXIT(
        {
            debug_init();
            ui_object *root = make_root();
            for (int i = 1; i < UI_OBJECT_COUNT; i++)
                object_create(UI_BOX, root, "O", nullptr);
            std::fprintf(stderr, "all made\n");
            object_create(UI_BOX, root, "O", nullptr);
        },
        ExitedWithCode(10), "all made\n.*" UI_FATAL("Allocate Object - too many", "object"));
}

#include "library/system/key.h"
#include "library/ui/uimanage.h"

namespace {
// Returning 1 makes the key count as taken, so the focused object never receives it.
int32_t taken_key(int32_t, key_handler *) { return 1; }
} // namespace

TEST(UiRouting, KeysGoToTheFocusUnlessAHandlerTakesThemAndJoystickEventsToTheirOwner)
{
    ui_object *root = make_root();
    ui_object *field = object_create(UI_BOX, root, "Field", {TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_object *stick = object_create(UI_BOX, root, "Stick", {TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_focus = field;
    ui_joystick_owner = stick;
    key_add_handler(0x1E, taken_key); // A
    input_event a = {EV_KEY, 0x1E, 'a', 0, 0}, b = {EV_KEY, 0x30, 'b', 0, 0}, joy = {EV_JOY_FIRE, 1, 0, 0, 0};
    ui_route_event(&a);
    ui_route_event(&b);
    ui_route_event(&joy);
    // Only the untaken key reaches the field, logged as scan code 0x30 = 48 and character 'b' =
    // 98. The joystick event goes to its owner with its value of 1.
    EXPECT_EQ(ui_test_events, (std::vector<std::string>{"Field:1:48:98:0", "Stick:10:1:0:0"}));
}
