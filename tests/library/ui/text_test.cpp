// Text objects: owned texts, sections of text files, line breaking,
// selection and drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "support/tempdir.h"
#include "support/text_file.h"
#include "ui_fixture.h"

namespace {

ui_object *make_root()
{
    ui_test_display_size();
    // Unlike the object tests' root, this one selects no font, because make_text passes the font
    // in its tags.
    return object_create(UI_BOX, nullptr, "Root", {TAG_BOUNDS, 0, 0, 639, 479, TAG_END});
}

// The small font: 4 pixels per character, lines of 6.
ui_object *make_text(ui_object *root, int32_t width, const char *text)
{
    return object_create(UI_TEXT, root, "T",
                         {TAG_BOUNDS, 10, 10, 10 + width, 100, TAG_FONT, ui_tag_ptr(&font_small), TAG_TEXT,
                          ui_tag_ptr(text), TAG_END});
}

std::vector<std::string> lines_of(ui_object *t)
{
    // Lays the text out first. Line i then runs from its start to the start of line i + 1, or to
    // the end of the string for the last line, where the next start is nullptr.
    object_layout_text(t);
    std::vector<std::string> out;
    for (int32_t i = 0; i < t->data.line_count; i++) {
        const char *start = text_line_start(t, i);
        const char *next = text_line_start(t, i + 1);
        std::string line = next != nullptr ? std::string(start, next) : std::string(start);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Uses CR-LF line ends; #MAINTAIN begins with #MAIN, and #END's section ends the file without a
// line end.
const char SECTIONS[] = "intro\r\n#MAIN\r\nfirst\r\nsecond\r\n#MAINTAIN\r\nother\r\n#END\r\nlast";

} // namespace

TEST(UiText, SameTextTwiceQueuesOneRepaintAndAppendingStartsAText)
{
    ui_object *root = make_root();
    ui_object *t = make_text(root, 200, nullptr);
    // A nullptr text leaves the text empty, and the first append starts a new one.
    EXPECT_EQ(t->data.text, nullptr);
    object_append_text(t, "Hello");
    EXPECT_STREQ(t->data.text, "Hello");
    object_append_text(t, ", world");
    EXPECT_STREQ(t->data.text, "Hello, world");
    repaint_clear_all_areas();
    object_set_text(t, "Hello, world");
    // Setting the same text again queues no repaint; a different text queues one area.
    EXPECT_EQ(repaint_state.pending, 0);
    object_set_text(t, "Other");
    EXPECT_EQ(repaint_state.pending, 1);
    // An empty string leaves no text at all.
    object_set_text(t, "");
    EXPECT_EQ(t->data.text, nullptr);
}

TEST(UiText, WordWrapBreaksAfterTheLastSpaceThatFits)
{
    ui_object *root = make_root();
    // "aaa bbb " is 32 pixels and fits in x1 + 35; the third word does not.
    ui_object *t = make_text(root, 35, "aaa bbb ccc");
    object_set_attrs(t, {TAG_WRAP, 1, TAG_END});
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"aaa bbb ", "ccc"}));
    // Without wrap only newlines break; a word longer than the width breaks
    // before the character that overflows.
    object_set_attrs(t, {TAG_WRAP, 0, TAG_TEXT, ui_tag_ptr("aaa bbb ccc\nd"), TAG_END});
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"aaa bbb ccc", "d"}));
    object_set_attrs(t, {TAG_WRAP, 1, TAG_TEXT, ui_tag_ptr("abcdefghijkl"), TAG_END});
    // Eight characters take 8 × 4 = 32 pixels, which fits in 35; a ninth would end at 36, so the
    // break comes before "i".
    EXPECT_EQ(lines_of(t), (std::vector<std::string>{"abcdefgh", "ijkl"}));
}

TEST(UiText, FirstShownLineBeyondTheCountIsResetAtTheNextLayout)
{
    ui_object *root = make_root();
    ui_object *t = make_text(root, 200, "a\nb\nc");
    object_set_attrs(t, {TAG_FIRST_LINE, 2, TAG_END});
    // A first line beyond the count is kept until the next layout.
    EXPECT_EQ(t->data.first_line, 2);
    object_set_text(t, "only");
    object_layout_text(t);
    EXPECT_EQ(t->data.first_line, 0);
    EXPECT_EQ(text_line_start(t, 1), nullptr);
    object_set_text(t, "a\nb\nc\nd");
    object_show_text_offset(t, 5);
    EXPECT_EQ(t->data.first_line, 3);
}

TEST(UiText, SectionsOfATextFile)
{
    test_enter_temp_dir();
    test_write_text("help.txt", SECTIONS);
    ui_object *root = make_root();
    ui_object *t = make_text(root, 200, nullptr);
    object_set_attrs(t, {TAG_TEXT_FILE_INDEX, ui_tag_ptr("help.txt"), ui_tag_ptr("#MAIN"), TAG_END});
    // The section runs from the line after the heading up to the next heading, with the CRs
    // dropped.
    EXPECT_STREQ(t->data.text, "first\nsecond\n");
    object_set_attrs(t, {TAG_TEXT_FILE_INDEX, ui_tag_ptr("help.txt"), ui_tag_ptr("#END"), TAG_END});
    EXPECT_STREQ(t->data.text, "last");
    // A key matches a longer heading that begins with it, when it comes first.
    test_write_text("order.txt", "#MAINTAIN\nlonger\n#MAIN\nexact\n");
    object_set_attrs(t, {TAG_TEXT_FILE_INDEX, ui_tag_ptr("order.txt"), ui_tag_ptr("#MAIN"), TAG_END});
    EXPECT_STREQ(t->data.text, "longer\n");
    // Loading the whole file drops all seven CRs, one for each CR-LF in SECTIONS.
    object_set_attrs(t, {TAG_TEXT_FILE, ui_tag_ptr("help.txt"), TAG_END});
    EXPECT_EQ(std::strchr(t->data.text, '\r'), nullptr);
    EXPECT_EQ(std::strlen(t->data.text), std::strlen(SECTIONS) - 7);
    // A heading as the file's last bytes gives an empty section.
    test_write_text("tail.txt", "x\n#LAST");
    object_set_attrs(t, {TAG_TEXT_FILE_INDEX, ui_tag_ptr("tail.txt"), ui_tag_ptr("#LAST"), TAG_END});
    EXPECT_EQ(t->data.text, nullptr);
}

TEST(UiText, SelectedLinesAreBandedInColour248)
{
    // A 200 × 100 screen, cleared to 0 and selected, receives text_draw's output.
    screen_record *s = screen_create(200, 100);
    std::memset(s->pixels, 0, 200 * 100);
    screen_select(s);
    ui_object *root = make_root();
    ui_object *t = make_text(root, 100, "zero\none\ntwo");
    object_set_attrs(t, {TAG_SELECT_LINES, 1, TAG_SELECT, 0, TAG_TEXT_COLOUR, 0xFBFBFBFB, TAG_END});
    text_draw(t);
    // The band of line 0 is one line height less 5 rows deep; line 1 is not banded.
    EXPECT_EQ(s->pixels[10 * 200 + 100], 248);
    EXPECT_EQ(s->pixels[11 * 200 + 100], 248);
    EXPECT_EQ(s->pixels[12 * 200 + 100], 0);
    EXPECT_EQ(s->pixels[16 * 200 + 100], 0);
    std::memset(s->pixels, 0, 200 * 100);
    object_set_attrs(t, {TAG_SELECT, -1, TAG_END});
    text_draw(t);
    EXPECT_EQ(s->pixels[10 * 200 + 100], 0);
    // With a bitmap: line 1 selected.
    object_set_attrs(t, {TAG_SELECT_BITMAP, 1, TAG_LINE_SELECTED, 1, 1, TAG_END});
    text_draw(t);
    EXPECT_EQ(s->pixels[10 * 200 + 100], 0);
    EXPECT_EQ(s->pixels[16 * 200 + 100], 248);
    // The bitmap grows for a line beyond it.
    object_set_line_selected(t, 200, 1);
    // 200 / 8 + 8 = 33.
    EXPECT_EQ(t->data.select, 200 / 8 + 8);
    EXPECT_TRUE(object_line_selected(t, 200) != 0);
    EXPECT_TRUE(object_line_selected(t, 1) != 0);
    // A line beyond the bitmap reads as unselected.
    EXPECT_FALSE(object_line_selected(t, 5000));
}

TEST(UiText, ShadowDrawsColourZeroOnePixelRightAndDown)
{
    screen_record *s = screen_create(200, 100);
    // The screen is filled with 0x55 first, so both the text colour and the shadow's 0 can be
    // counted.
    std::memset(s->pixels, 0x55, 200 * 100);
    screen_select(s);
    ui_object *root = make_root();
    ui_object *t = make_text(root, 100, "|");
    object_set_attrs(t, {TAG_SHADOW, 1, TAG_TEXT_COLOUR, 0xFBFBFBFB, TAG_END});
    text_draw(t);
    int32_t text = 0, shadow = 0;
    for (int32_t i = 0; i < 200 * 100; i++) {
        text += s->pixels[i] == 251;
        shadow += s->pixels[i] == 0;
    }
    EXPECT_GT(text, 0);
    EXPECT_GT(shadow, 0);
    // The band of a selected line is filled in the shadow pass, so it too
    // lies one pixel right and down: x1 + 1 .. x2 + 1 from y1 + 1.
    std::memset(s->pixels, 0x55, 200 * 100);
    object_set_attrs(t, {TAG_TEXT, ui_tag_ptr(" "), TAG_SELECT_LINES, 1, TAG_SELECT, 0, TAG_END});
    text_draw(t);
    // Row 10 and column 10 stay untouched; the band runs from column 11 to 111 starting at row 11.
    EXPECT_EQ(s->pixels[10 * 200 + 50], 0x55);
    EXPECT_EQ(s->pixels[11 * 200 + 10], 0x55);
    EXPECT_EQ(s->pixels[11 * 200 + 11], 248);
    EXPECT_EQ(s->pixels[11 * 200 + 111], 248);
}

TEST(UiTextDeath, AMissingSectionAndAnOverlargeLineAreFatal)
{
    test_enter_temp_dir();
    // A section key missing from the file is fatal, with a message naming both the key and the
    // file.
    EXPECT_EXIT(
        {
            debug_init();
            test_write_text("help.txt", SECTIONS);
            ui_object *t = make_text(make_root(), 200, nullptr);
            object_set_text_from_file_index(t, "help.txt", "#NONE");
        },
        testing::ExitedWithCode(10), UI_FATAL("Index #NONE not found in help.txt", "utext"));
    EXPECT_EXIT(
        {
            debug_init();
            ui_object *t = make_text(make_root(), 200, nullptr);
            object_set_line_selected(t, 8192, 1);
        },
        testing::ExitedWithCode(10), UI_FATAL("Set Object Text Set Line Selected \\([0-9a-f]{8}, 8192, 1\\)", "utext"));
}

// A text file found nowhere is the file layer's open failing, reported with
// the text module's place.
TEST(UiTextDeath, AMissingTextFileCannotBeOpened)
{
    test_enter_temp_dir();
    // The expected message is followed by two places: the text module's place first, then the file
    // module's.
    EXPECT_EXIT(
        {
            debug_init();
            ui_object *t = make_text(make_root(), 200, nullptr);
            object_set_text_from_file_index(t, "uidata\\nowhere.txt", "#HELP");
        },
        testing::ExitedWithCode(10),
        "FATAL \\*\\*\\* Cannot Open file uidata\\\\nowhere\\.txt \\(\\\\library\\\\ui\\\\utext:[0-9]+\\) "
        "\\(\\\\library\\\\os\\\\file:311\\)");
}
