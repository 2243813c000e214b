// The help viewer of the manual pages: its moves between pages and
// chapters, the contents lines and the page files it finds.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "frontend_fixture.h"
#include "library/ui/uoaccess.h"
#include "source/menus/help/help.h"
#include "source/menus/menus.h"

namespace {

void set_pages(const std::set<int32_t> &pages)
{
    std::memset(help_page_flags, 0, sizeof help_page_flags);
    for (int32_t p : pages)
        help_page_flags[p] = 1;
}

ui_object *nth_named(const char *name, int32_t n)
{
    for (ui_object *c = help_screen->first_child; c != nullptr; c = c->next)
        if (std::strcmp(c->name, name) == 0 && n-- == 0)
            return c;
    return nullptr;
}

// The contents line leading to page value v.
ui_object *contents_line(int32_t v)
{
    for (ui_object *c = help_screen->first_child; c != nullptr; c = c->next)
        if (std::strcmp(c->name, "contents page line") == 0 && object_get_value(c) == v)
            return c;
    return nullptr;
}

void move(const char *button, int32_t from)
{
    help_current_page = from;
    ui_object *b = frontend_find(help_screen, button);
    ASSERT_NE(b, nullptr) << button;
    input_event select = {EV_SELECT, 0, 0, 0, 0};
    help_move(b, &select);
}

TEST(HelpViewer, MovesBetweenPagesAndChapters)
{
    frontend_start();
    set_pages({3, 5, 101, 102, 210, 250, 301, 305, 399, 4395});
    struct row {
        const char *button;
        int32_t from, to;
    };
    const row rows[] = {
        {"Forward Page Button", 5, 101},       {"Forward Page Button", 4395, 4395}, // the last page: nothing
        {"Back Page Button", 101, 5},          {"Back Page Button", 3, 3},          // the first page: nothing
        {"Back Page Button", 300, 250},
        {"Forward Chapter Button", 5, 101},    {"Forward Chapter Button", 250, 301},
        {"Forward Chapter Button", 399, 4395}, {"Forward Chapter Button", 4395, 4395},
        {"Back Chapter Button", 305, 301},     // a later page: its chapter's first
        {"Back Chapter Button", 301, 210},     // the chapter's first: the chapter before's first
        {"Back Chapter Button", 250, 210},     {"Back Chapter Button", 210, 101},
        {"Back Chapter Button", 5, 3},         {"Back Chapter Button", 3, 3},
    };
    for (const row &r : rows) {
        move(r.button, r.from);
        EXPECT_EQ(help_current_page, r.to) << r.button << " from " << r.from;
    }
}

TEST(HelpViewer, ContentsLinesLeadToThePageOfTheirChapterNumber)
{
    frontend_start();
    set_pages({5, 101, 102, 110, 305, 4395});
    struct row {
        int32_t value, to;
    };
    // The first existing page whose number ends in the value; none: no move.
    const row rows[] = {{5, 5}, {10, 110}, {3, 77}, {99, 77}};
    for (const row &r : rows) {
        ui_object *line = contents_line(r.value);
        ASSERT_NE(line, nullptr) << r.value;
        help_current_page = 77;
        input_event select = {EV_SELECT, 0, 0, 0, 0};
        help_move(line, &select);
        EXPECT_EQ(help_current_page, r.to) << r.value;
    }
}

TEST(HelpViewer, TheSampleManualIsFoundAndTheContentsLinesShowOnItsContentsPage)
{
    frontend_start();
    // The sample data's pages: the contents, summary, index and a page for
    // each contents line.
    for (int32_t page : {3, 5, 47, 99, 101, 102, 4395})
        EXPECT_EQ(help_page_flags[page], 1) << page;
    EXPECT_EQ(help_page_flags[4], 0);
    EXPECT_EQ(help_current_page, 102);
    ui_object *line = nth_named("contents page line", 10);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(object_visible_flag(line), 1);
    help_show_page(101);
    EXPECT_EQ(object_visible_flag(line), 0);
    // A page without a file: the number is kept, the picture and lines stay.
    help_show_page(4);
    EXPECT_EQ(help_current_page, 4);
    EXPECT_EQ(object_visible_flag(line), 0);
    help_show_page(102);
    EXPECT_EQ(object_visible_flag(line), 1);
    // Numbers are held to 0-9999.
    help_show_page(12345);
    EXPECT_EQ(help_current_page, 9999);
    help_show_page(-3);
    EXPECT_EQ(help_current_page, 0);
}

TEST(HelpViewer, PageFileNamesGiveOneToFourDigitNumbers)
{
    struct row {
        const char *name;
        int32_t number;
    };
    const row rows[] = {{"page0102.lbm", 102}, {"PAGE4395.LBM", 4395}, {"page7.lbm", 7},
                        {"page12345.lbm", -1}, {"pagex.lbm", -1},      {"page", -1}};
    for (const row &r : rows)
        EXPECT_EQ(help_page_number(r.name), r.number) << r.name;
}

void move_by_another_object()
{
    input_event select = {EV_SELECT, 0, 0, 0, 0};
    help_move(main_screen, &select);
}

TEST(HelpViewerDeathTest, AnotherObjectCannotMove)
{
    frontend_start();
    EXPECT_EXIT(move_by_another_object(), testing::ExitedWithCode(10), "Cannot Help Move");
}

} // namespace
