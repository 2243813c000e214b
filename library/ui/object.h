// UI objects: every front-end screen is a tree of fixed records from a pool
// of 1536, each of one of 18 kinds, built from zero-ended attribute tag lists.
// The object manager (uimanage) hands input events to them; the repaint
// (repaint) draws them into the 800x600 back screen with their kind's draw
// handler (ukind).
//
// Coordinates are display pixels, inclusive on all four sides. A tag list is
// a sequence of intptr_t words (so that texts, routines and objects travel in
// it): a tag, then its arguments, and the tag 0 at the end.
#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "library/system/input.h"

struct font_record;
struct screen_record;
struct pointer_shape;
struct ui_object;

enum : int32_t {
    UI_BOX = 0,
    UI_FRAME = 1,
    UI_WINDOW = 2,
    UI_TOGGLE = 3,
    UI_CLOSE_BOX = 4,
    UI_PANEL = 5,
    UI_MENU = 6,
    UI_MENU_LINE = 7,
    UI_MENU_ITEM = 8,
    UI_PUSH_BUTTON = 9,
    UI_PICTURE_BUTTON = 10,
    UI_RESIZE_BOX = 11,
    UI_TEXT = 12,
    UI_VSCROLL = 13,
    UI_HSCROLL = 14,
    UI_SPIN = 15,
    UI_PICTURE = 16,
    UI_BITMAP_BUTTON = 17,
    UI_KIND_COUNT = 18
};

// Flag bits of ui_object::flags.
enum : uint32_t {
    OBJ_VISIBLE = 1u << 0,
    OBJ_HAS_CLOSE_BOX = 1u << 1,
    OBJ_HAS_RESIZE_BOX = 1u << 2,
    OBJ_MOVABLE = 1u << 3,
    OBJ_SELECT_LINES = 1u << 4,
    OBJ_POPUP = 1u << 5,
    OBJ_KIND_HANDLER = 1u << 6,
    OBJ_CALLBACK_DRAW = 1u << 7,
    OBJ_RESIZED = 1u << 8,
    OBJ_AT_BACK = 1u << 11,
    OBJ_IN_FRONT = 1u << 12,
    OBJ_NO_BACKGROUND = 1u << 14,
    OBJ_PICKABLE = 1u << 15,
    OBJ_ARROW = 1u << 16,
    OBJ_INSET = 1u << 17,
    OBJ_CREATED = 1u << 18, // set at creation, read by nothing
    OBJ_LINES_VALID = 1u << 19,
    OBJ_WRAP = 1u << 20,
    OBJ_DESTROY_PENDING = 1u << 21,
    OBJ_NO_BEVEL = 1u << 22,
    OBJ_DIM_ON_DRAG = 1u << 23,
    OBJ_DRAGGING = 1u << 24
};

// Attribute tags (see object_set_attrs for their arguments and effects).
enum : intptr_t {
    TAG_END = 0,
    TAG_BOUNDS = 1,            // x1, y1, x2, y2 relative to the parent
    TAG_BOUNDS_CUT = 2,        // as 1, then cut to the parent's bounds
    TAG_POSITION = 3,          // x, y
    TAG_CENTRE = 4,            // x, y
    TAG_SIZE = 5,              // width, height
    TAG_FILL_PARENT_INSET = 6, // none
    TAG_FILL_PARENT = 7,       // none
    TAG_LAYOUT = 8,            // none
    TAG_KEEP_INSIDE = 9,       // none
    TAG_RANGE = 10,            // kind words 1, 2 (scroll bar minimum, maximum)
    TAG_SCROLL = 11,           // kind words 3, 4 (scroll bar position, visible amount)
    TAG_LINK_SCROLL = 12,      // scroll bar object
    TAG_STATE = 13,            // state
    TAG_COLOUR = 14,           // colour pattern
    TAG_VALUE = 15,            // user value
    TAG_TO_TOP = 16,           // none
    TAG_PICKABLE = 17,         // b
    TAG_IN_FRONT = 18,         // b
    TAG_AT_BACK = 19,          // b
    TAG_VISIBLE = 20,          // b
    TAG_MOVABLE = 21,          // b
    TAG_SELECT_LINES = 22,     // b
    TAG_SELECT_BITMAP = 23,    // b
    TAG_NO_BACKGROUND = 24,    // b
    TAG_PALETTE_CODE = 25,     // code
    TAG_ARROW = 26,            // b
    TAG_INSET = 27,            // b
    TAG_POPUP = 28,            // b
    TAG_KIND_HANDLER = 29,     // b
    TAG_THREAD = 30,           // thread id
    TAG_WAKE = 31,             // none
    TAG_WAKE_ALSO = 32,        // none
    TAG_CALLBACK = 33,         // routine
    TAG_EVENT_ONLY = 34,       // event type
    TAG_EVENT_ADD = 35,        // event type
    TAG_EVENT_REMOVE = 36,     // event type
    TAG_CALLBACK_DRAW = 37,    // b
    TAG_POINTER = 38,          // pointer shape
    TAG_PICTURE = 39,          // picture screen (a sprite header for bitmap buttons)
    TAG_FONT = 40,             // font record
    TAG_TEXT = 41,             // text
    TAG_TEXT_APPEND = 42,      // text
    TAG_TEXT_FILE = 43,        // path
    TAG_TEXT_FILE_INDEX = 44,  // path, key
    TAG_FIRST_LINE = 45,       // line
    TAG_SELECT = 46,           // selection size or selected line
    TAG_WRAP = 47,             // b
    TAG_TEXT_COLOUR = 48,      // colour
    TAG_LINE_SELECTED = 49,    // line, b
    TAG_SHADOW = 50,           // b
    TAG_MENU_LINE = 51,        // none
    TAG_MENU_ITEM = 52,        // value, text
    TAG_CLOSE_BOX = 53,        // none
    TAG_RESIZE_BOX = 54,       // none
    TAG_SPIN_STEP = 55,        // step
    TAG_SPIN_VALUE = 56,       // pointer to the caller's int32_t
    TAG_SPIN_MIN = 57,         // minimum
    TAG_SPIN_MAX = 58,         // maximum
    TAG_PICTURE_FILE = 59,     // path
    TAG_PICTURE_ALSO = 60,     // picture screen
    TAG_INVALID = 61,          // fatal
    TAG_PICTURE_WINDOW = 62,   // b
    TAG_PICTURE_FIRST_ROW = 63, // row
    TAG_PICTURE_ROWS = 64,     // rows (0: down to the bottom)
    TAG_NO_BEVEL = 65,         // none
    TAG_DIM_ON_DRAG = 66,      // none
    TAG_LAST = 66
};

// A word of a tag list from an address (texts, routines, objects, fonts).
template <typename T> inline intptr_t ui_tag_ptr(T *p) { return reinterpret_cast<intptr_t>(p); }

// The application's handler of an object's events.
using ui_callback = void (*)(ui_object *object, input_event *event);

constexpr int32_t UI_OBJECT_COUNT = 1536;
constexpr int32_t UI_CHECK_WORD = 0xBD17;
constexpr int32_t UI_NAME_SIZE = 32;
constexpr int32_t UI_NO_RAISE_VALUE = 99999; // children of such an object are not raised when clicked

// Per-kind data. The text-bearing kinds (toggle, menu item, push and picture
// buttons, text) use the text fields; scroll bars and steppers the four kind
// words (scroll bars: minimum, maximum, position, visible amount; steppers:
// step, -, minimum, maximum) and the stepper its value pointer; the
// picture-bearing kinds (toggle, push and picture buttons, picture) the
// picture fields.
struct ui_kind_data {
    char *text;                // owned copy, or null
    const font_record *font;   // null: the current font
    int32_t first_line;        // first shown line
    uint32_t *line_starts;     // owned: offset in the text of each line's start
    int32_t line_count;
    int32_t select;            // selection size (bitmap bytes) or selected line
    uint8_t *select_bits;      // owned; bit 7 - n mod 8 of byte n / 8 flags line n
    uint32_t text_colour;      // low byte used
    int32_t shadow;

    int32_t words[4];          // the kind words 1..4
    int32_t *spin_value;       // the caller's value of a stepper

    int32_t picture_width;
    int32_t picture_odd_width;
    int32_t picture_height;
    uint32_t body_length;
    int32_t picture_window;    // tag 62
    int32_t picture_first_row; // tag 63
    int32_t picture_rows;      // tag 64; 0: down to the object's bottom
    int32_t compression;
    uint8_t *body;             // owned copy of the BODY chunk
    uint8_t *palette;          // owned copy of the CMAP chunk
    uint32_t palette_length;
    char *file_name;           // owned copy
};

struct ui_object {
    int32_t check;          // UI_CHECK_WORD while live
    int32_t kind;           // UI_BOX .. UI_BITMAP_BUTTON
    ui_object *parent;      // null for the root
    ui_object *first_child; // the top-most child; the list runs downwards
    ui_object *previous;    // rebuilt by every hit-list build
    ui_object *next;        // next lower sibling
    int32_t x1, y1, x2, y2; // bounds (absolute, inclusive); -1 until set
    int32_t visible_x1, visible_y1, visible_x2, visible_y2; // bounds cut to the ancestors and the display
    uint32_t event_mask;    // bit n: the callback receives events of type n
    ui_callback callback;
    char name[UI_NAME_SIZE];
    void *picture;          // screen_record of panels, pictures and buttons; sprite_header of bitmap buttons
    uint32_t thread_id;     // woken by events for this object (0 none)
    std::atomic<int32_t> shown; // 1 while in the hit list (a word threads wait on)
    uint32_t flags;         // OBJ_*
    int32_t palette_code;
    int32_t state;
    uint32_t colour;        // four-byte fill pattern
    int32_t value;          // the application's (menu items: their value)
    pointer_shape *pointer; // shown while the pointer is over the object
    ui_kind_data data;
    int32_t extra;          // the application's
};

extern ui_object ui_objects[UI_OBJECT_COUNT];
extern int32_t ui_object_in_use[UI_OBJECT_COUNT];

// The global UI state.
extern ui_object *ui_root;           // the first object created without a parent
extern ui_object *ui_focus;          // receives key events
extern ui_object *ui_joystick_owner; // receives joystick events
extern ui_object *ui_captured;       // receives every pointer event
extern ui_object *ui_pointed;        // under the pointer
extern int32_t ui_hit_list_stale;

// The hit list: one entry per shown object, bottom first.
struct ui_hit_entry {
    int32_t x1, y1, x2, y2;
    ui_object *object;
};
extern ui_hit_entry ui_hit_list[UI_OBJECT_COUNT];
extern int32_t ui_hit_count;
extern int32_t ui_hit_peak; // the largest count reached

// Creation and destruction.
ui_object *object_create(int32_t kind, ui_object *parent, const char *name, const intptr_t *tags);
ui_object *object_create(int32_t kind, ui_object *parent, const char *name, std::initializer_list<intptr_t> tags);
void object_destroy(ui_object *object);
// Applies a tag list (setattr).
void object_set_attrs(ui_object *object, const intptr_t *tags);
void object_set_attrs(ui_object *object, std::initializer_list<intptr_t> tags);
// 1 for the kinds that hold a text: toggle, menu item, push and picture buttons, text.
int32_t object_is_text_kind(int32_t kind);
// 1 for the kinds that hold a picture file: toggle, push and picture buttons, picture.
int32_t object_is_picture_kind(int32_t kind);

// Delivery.
void object_deliver(ui_object *object, input_event *event);
// Delivers an event made by the toolkit: {type, code, x, y, now}.
void object_send(ui_object *object, int32_t type, int32_t code, int32_t x, int32_t y);

// The hit list.
void object_build_hit_list();
void object_build_hit_list_if_stale();
ui_object *object_at_point(int32_t x, int32_t y);
void object_update_pointed(int32_t x, int32_t y);

// Placing and ordering.
void object_move(ui_object *object, int32_t x, int32_t y);
void object_resize(ui_object *object, int32_t width, int32_t height);
void object_to_top(ui_object *object);
void object_to_back(ui_object *object);
void object_set_visible(ui_object *object, int32_t visible);
void object_add_close_box(ui_object *object);
// Tags 65 and 66 as routines of their own.
void object_set_no_bevel(ui_object *object);
void object_set_dim_on_drag(ui_object *object);
void object_add_resize_box(ui_object *object);

// Picture screens of objects.
void object_new_picture(ui_object *object);
void object_free_picture(ui_object *object);
void object_resize_picture(ui_object *object);
// The calling thread waits until the object is shown.
void object_wait_shown(ui_object *object);

// An object as an int32_t user value (a pop-up menu keeps its opener so):
// its pool place plus 1, 0 for none; and back (null for a value that names
// no live object).
int32_t object_handle(const ui_object *object);
ui_object *object_from_handle(int32_t handle);

// Checks the tree from the root: fatal "Object's Child's Parent is not Object".
void object_check_tree();
// Destroys the whole tree from the root (exit callback).
void object_destroy_all();
