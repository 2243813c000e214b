// The help viewer of the on-line manual: one 600 x 600 picture a page on an
// 800 x 600 screen, with contents, index and summary buttons and paging by
// page and by chapter (a chapter is a block of 100 page numbers). It is
// built with the other screens; nothing in the front end opens it.
#include "source/menus/help/help.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "library/system/mouse.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "library/ui/upicture.h"
#include "library/ui/uscreen.h"
#include "source/menus/menus.h"

// Runs the manual viewer. help_screen_create builds an 800 x 600 box holding a page picture on the
// left, a button strip on the right and clickable contents lines; it then scans the manual folder
// for page files and shows the contents page. help_page_flags records which page numbers exist,
// and help_move reads it together with help_current_page to step by page, by chapter of 100
// numbers, or to the fixed contents, index and summary pages. The box's display callback,
// help_switch_mode, changes the video mode and the pointer area as the box is shown or hidden.
// Exit runs the registered exit routine, or pops the screen stack when none is set.
uint8_t help_page_flags[HELP_PAGE_NUMBERS];
int32_t help_current_page;
help_exit_routine help_exit_handler;
ui_object *help_screen;

// Each row gives x, width, y, height and a page number within its chapter, in the field order of
// help_contents_line. help_screen_create makes one toggle per row, and the toggle's value is the
// number help_move searches for. Only 44 rows are listed; the last five are value-initialised to
// all zeros, so their toggles have no size and value 0.
const help_contents_line help_contents_lines[HELP_CONTENTS_ROWS] = {
    {78, 245, 31, 13, 3},   {78, 245, 52, 15, 5},   {78, 245, 74, 13, 7},   {78, 245, 95, 16, 7},
    {78, 245, 112, 16, 8},  {78, 245, 129, 16, 10}, {78, 245, 146, 16, 13}, {78, 245, 163, 16, 15},
    {78, 245, 180, 16, 16}, {78, 245, 197, 16, 16}, {78, 245, 231, 13, 19}, {78, 245, 252, 16, 19},
    {78, 245, 269, 16, 21}, {78, 245, 286, 16, 24}, {78, 245, 303, 16, 28}, {78, 245, 336, 16, 29},
    {78, 245, 357, 16, 29}, {78, 245, 374, 16, 39}, {78, 245, 410, 13, 45}, {78, 245, 430, 16, 45},
    {78, 245, 447, 16, 45}, {78, 245, 464, 16, 46}, {78, 245, 481, 16, 47}, {78, 245, 498, 32, 47},
    {328, 245, 31, 13, 49}, {328, 245, 52, 16, 49}, {328, 245, 69, 16, 52}, {328, 245, 86, 16, 54},
    {328, 245, 103, 16, 59}, {328, 245, 138, 13, 63}, {328, 245, 159, 16, 64}, {328, 245, 176, 16, 70},
    {328, 245, 193, 16, 73}, {328, 245, 210, 16, 76}, {328, 245, 245, 13, 77}, {328, 245, 263, 16, 77},
    {328, 245, 280, 16, 78}, {328, 245, 298, 16, 84}, {328, 245, 315, 16, 85}, {328, 245, 351, 13, 87},
    {328, 245, 372, 14, 91}, {328, 245, 393, 14, 94}, {328, 245, 414, 14, 95}, {328, 245, 435, 14, 99},
    // Rows 44-48 are empty.
};

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\help\\help";

// PAGE_LAST is 9999, the highest number a four-digit page name can hold. CHAPTER is the span of
// page numbers that one chapter covers.
enum : int32_t { PAGE_CONTENTS = 102, PAGE_SUMMARY = 101, PAGE_INDEX = 4395, PAGE_LAST = HELP_PAGE_NUMBERS - 1,
                 CHAPTER = 100 };
// The page picture's and the strip's palette codes.
enum : int32_t { PALETTE_PAGE = 6, PALETTE_STRIP = 7 };
// The display modes of the help screen and of the menus.
enum : int32_t { MENU_WIDTH = 640, MENU_HEIGHT = 480, HELP_WIDTH = 800,
                 HELP_HEIGHT = 600 };
// "page" before the number of a page file's name.
enum : int32_t { PAGE_NAME_PREFIX = 4 };

ui_object *page_picture;
ui_object *contents_button, *index_button, *summary_button;
ui_object *back_page_button, *forward_page_button, *back_chapter_button, *forward_chapter_button;
ui_object *contents_lines[HELP_CONTENTS_ROWS];

const char *page_path(int32_t n)
{
    // The static buffer is overwritten on every call, so help_show_page calls this again for each
    // use. Page 102 gives "manual\page0102.lbm".
    static char path[32];
    std::snprintf(path, sizeof path, "manual\\page%04d.lbm", n);
    return path;
}

// Numbers out of range count as missing, so the paging searches can run past either end without
// indexing outside help_page_flags.
bool page_exists(int32_t n) { return n >= 0 && n <= PAGE_LAST && help_page_flags[n] != 0; }

// The lowest existing page from a up to limit, or -1.
int32_t first_from(int32_t a, int32_t limit)
{
    // A negative start is raised to 0. Example: first_from(200, 299) returns 203 when 203 is the
    // lowest flagged page from 200 to 299.
    for (int32_t p = a < 0 ? 0 : a; p <= limit; p++)
        if (page_exists(p))
            return p;
    return -1;
}

void show_if_found(int32_t page)
{
    if (page >= 0)
        help_show_page(page);
}

ui_object *strip_button(ui_object *strip, const char *name, int32_t x, int32_t y, int32_t w, int32_t h,
                        const char *picture)
{
    // Every strip button sends EV_SELECT to help_move, which tells the buttons apart by comparing
    // the object with the stored pointers.
    return object_create(UI_PUSH_BUTTON, strip, name,
                         {TAG_POSITION, x, y, TAG_SIZE, w, h, TAG_AT_BACK, 1, TAG_PICTURE_FILE,
                          ui_tag_ptr(menu_picture_path(picture)), TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK,
                          ui_tag_ptr(help_move), TAG_END});
}

void exit_help(ui_object *, input_event *)
{
    if (help_exit_handler != nullptr)
        help_exit_handler();
    else
        screen_stack_pop();
}

} // namespace

int32_t help_page_number(const char *file_name)
{
    // The decimal number after "page"; anything else in the name ends it.
    if (std::strlen(file_name) <= PAGE_NAME_PREFIX)
        return -1;
    const char *digits = file_name + PAGE_NAME_PREFIX;
    int32_t n = 0, count = 0;
    // For "page0102.lbm" the digits 0, 1, 0, 2 give 102, and the '.' ends the loop.
    // "page12345.lbm" returns -1 when the fifth digit is reached. A name with no digit after the
    // first four characters also returns -1.
    for (; digits[count] >= '0' && digits[count] <= '9'; count++) {
        if (count >= 4)
            return -1; // five digits or more: not a page
        n = n * 10 + (digits[count] - '0');
    }
    return count == 0 ? -1 : n;
}

void help_scan_pages()
{
    // The flags are cleared first, so a rescan drops any page whose file is gone. Numbers outside
    // 0-9999 set no flag.
    std::memset(help_page_flags, 0, sizeof help_page_flags);
    dir_entry *list = dir_list("manual", "page*.lbm");
    for (dir_entry *e = list; e != nullptr; e = dir_list_next(e)) {
        const int32_t n = help_page_number(dir_list_name(e));
        if (n >= 0 && n <= PAGE_LAST)
            help_page_flags[n] = 1;
    }
    dir_list_free(list);
}

void help_screen_create()
{
    help_exit_handler = nullptr;
    // The box starts hidden. Its only callback is the display event, which help_switch_mode uses
    // to change the video mode.
    help_screen = object_create(UI_BOX, menu_root, "Help Screen",
                                {TAG_BOUNDS, 0, 0, HELP_WIDTH - 1, HELP_HEIGHT - 1, TAG_VISIBLE, 0, TAG_EVENT_ONLY,
                                 EV_DISPLAY, TAG_CALLBACK, ui_tag_ptr(help_switch_mode), TAG_END});
    page_picture = object_create(UI_PICTURE, help_screen, "Help Picture",
                                 {TAG_BOUNDS, 0, 0, 599, 599, TAG_PICKABLE, 0, TAG_IN_FRONT, 1, TAG_PALETTE_CODE,
                                  PALETTE_PAGE, TAG_END});
    ui_object *strip = object_create(UI_PICTURE, help_screen, "Help Picture",
                                     {TAG_BOUNDS, 600, 0, 799, 599, TAG_PICTURE_FILE,
                                      ui_tag_ptr(menu_picture_path("istripe.lbm")), TAG_AT_BACK, 1,
                                      TAG_PALETTE_CODE, PALETTE_STRIP, TAG_END});
    contents_button = strip_button(strip, "Contents Button", 35, 422, 132, 16, "icontent.bbm");
    index_button = strip_button(strip, "Index Button", 35, 442, 132, 16, "iindex.bbm");
    summary_button = strip_button(strip, "Summary Button", 35, 462, 132, 16, "icontrol.bbm");
    back_page_button = strip_button(strip, "Back Page Button", 31, 382, 31, 31, "backpage.bbm");
    forward_page_button = strip_button(strip, "Forward Page Button", 68, 382, 31, 31, "forpage.bbm");
    back_chapter_button = strip_button(strip, "Back Chapter Button", 104, 382, 31, 31, "backchap.bbm");
    forward_chapter_button = strip_button(strip, "Forward Chapter Button", 142, 382, 31, 31, "forchap.bbm");
    object_create(UI_PUSH_BUTTON, help_screen, "Exit Help",
                  {TAG_POSITION, 739, 579, TAG_SIZE, 60, 20, TAG_FONT, ui_tag_ptr(menu_font_15), TAG_TEXT,
                   ui_tag_ptr("Exit"), TAG_POPUP, 0, TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(exit_help),
                   TAG_END});
    // The toggles are stored in contents_lines so that help_show_page can show them on the
    // contents page only, and help_move can recognise a click on one.
    for (int32_t i = 0; i < HELP_CONTENTS_ROWS; i++) {
        const help_contents_line &row = help_contents_lines[i];
        contents_lines[i] = object_create(UI_TOGGLE, help_screen, "contents page line",
                                          {TAG_POSITION, row.x, row.y, TAG_SIZE, row.width, row.height, TAG_FONT,
                                           ui_tag_ptr(menu_font_15), TAG_NO_BACKGROUND, 1, TAG_VALUE, row.page,
                                           TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(help_move), TAG_END});
    }
    // The flags must be filled before any help_move, because every search there reads only the
    // flags. help_show_page itself checks only for the file.
    help_scan_pages();
    help_show_page(PAGE_CONTENTS);
}

void help_show_page(int32_t n)
{
    // The number is clamped and stored before the file check. A missing page still becomes the
    // current page while the old picture stays on screen; asking for 12000 stores 9999.
    n = n < 0 ? 0 : n > PAGE_LAST ? PAGE_LAST : n;
    help_current_page = n;
    if (!file_exists(page_path(n)))
        return;
    picture_set_file(page_picture, page_path(n));
    object_invalidate(page_picture);
    for (ui_object *line : contents_lines)
        object_set_visible(line, n == PAGE_CONTENTS);
}

void help_set_exit_handler(help_exit_routine routine) { help_exit_handler = routine; }

void help_move(ui_object *object, input_event *)
{
    const int32_t c = help_current_page;
    // The first number of the current chapter: on page 345 it is 300.
    const int32_t chapter = c - c % CHAPTER;
    const bool screen_shown = help_screen != nullptr && object_visible_flag(help_screen);
    if (object == contents_button || object == index_button || object == summary_button) {
        // Only these three buttons check that the help screen is visible before acting.
        if (screen_shown)
            help_show_page(object == contents_button ? PAGE_CONTENTS
                           : object == index_button  ? PAGE_INDEX
                                                     : PAGE_SUMMARY);
        return;
    }
    if (object == back_page_button) {
        // Searches downward from the page before the current one. On the lowest existing page
        // nothing changes.
        for (int32_t p = c - 1; p >= 0; p--)
            if (page_exists(p)) {
                help_show_page(p);
                break;
            }
        return;
    }
    if (object == forward_page_button) {
        show_if_found(first_from(c + 1, PAGE_LAST));
        return;
    }
    if (object == forward_chapter_button) {
        // From page 345 this shows the lowest existing page from 400 upward, or nothing when there
        // is none.
        show_if_found(first_from(chapter + CHAPTER, PAGE_LAST));
        return;
    }
    if (object == back_chapter_button) {
        // First tries an earlier page in the current chapter, from its start to chapter + 98; from
        // 345, with 300 existing, it shows 300. Already on 300, the found page is not earlier, so
        // it jumps to the lowest existing page from 200 upward. Chapter 0 restarts from 0.
        const int32_t first = first_from(chapter, chapter + CHAPTER - 2);
        if (first >= 0 && first < c)
            help_show_page(first);
        else
            show_if_found(first_from(chapter >= CHAPTER ? chapter - CHAPTER : 0, PAGE_LAST - 1));
        return;
    }
    for (ui_object *line : contents_lines)
        if (object == line) {
            // The toggle's value v is a page number within a chapter. The loop shows the lowest
            // existing page whose last two digits equal v: for v = 3 that is 3, else 103, else
            // 203, and so on.
            const int32_t v = object_get_value(object);
            for (int32_t p = 0; p < PAGE_LAST; p++)
                if (p % CHAPTER == v && page_exists(p)) {
                    help_show_page(p);
                    break;
                }
            return;
        }
    fatal_error("Cannot Help Move", SOURCE_PATH, __LINE__);
}

void help_switch_mode(ui_object *, input_event *event)
{
    // A non-zero code is the box being shown. The video mode is switched first, then the menu root
    // grows and the pointer is confined to the new area, all with the pointer hidden.
    if (event->code != 0) {
        pointer_hide();
        if (!gfx_init(0, VMODE_800X600))
            fatal_error("Graphics mode (800x600) for HELP SCREENS not available\n", SOURCE_PATH, __LINE__);
        object_resize(menu_root, HELP_WIDTH, HELP_HEIGHT);
        pointer_confine(0, 0, HELP_WIDTH - 1, HELP_HEIGHT - 1);
        pointer_show();
        return;
    }
    // When the display is already 640 wide, a hide does nothing, so a hide with no show before it
    // leaves the mode alone.
    if (display_size.width == MENU_WIDTH)
        return;
    pointer_hide();
    // Leaving runs in the reverse order: the root shrinks and the pointer is confined before the
    // mode goes back to 640 x 480.
    object_resize(menu_root, MENU_WIDTH, MENU_HEIGHT);
    pointer_confine(0, 0, MENU_WIDTH - 1, MENU_HEIGHT - 1);
    if (!gfx_init(0, VMODE_640X480))
        fatal_error("Graphics mode (640x480) from HELP SCREENS not available\n", SOURCE_PATH, __LINE__);
    pointer_show();
}
