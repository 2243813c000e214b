// The built screens against the menu pictures: every picture a screen or a
// button of the front end names is in the sample data at the size of its
// object, and the datakit's layout puts each button where the screen has it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "library/ui/object.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"
#include "tools/datakit/menu_layout.h"

namespace {

struct picture_size {
    int32_t width = 0, height = 0;
};

picture_size size_of(const std::string &path)
{
    iff_picture_copy copy{};
    if (!picture_read_iff(path.c_str(), &copy))
        return {};
    return {copy.width, copy.height};
}

std::string base_name(const char *path)
{
    const std::string p = path;
    return p.substr(p.find_last_of('\\') + 1);
}

void check_tree(ui_object *o, std::set<std::string> &seen)
{
    for (ui_object *c = o->first_child; c != nullptr; c = c->next) {
        if (c->data.file_name != nullptr && c->data.file_name[0] != '\0') {
            const std::string file = base_name(c->data.file_name);
            seen.insert(file);
            const picture_size got = size_of(c->data.file_name);
            EXPECT_EQ(got.width, c->x2 - c->x1 + 1) << c->name << ": " << c->data.file_name;
            EXPECT_EQ(got.height, c->y2 - c->y1 + 1) << c->name << ": " << c->data.file_name;
            if (c->kind != UI_PICTURE) {
                const menu_layout::item *i = menu_layout::find_button(file);
                ASSERT_NE(i, nullptr) << c->name << ": " << file << " is not in the datakit's layout";
                // The layout places a button on its picture (a screen at
                // 0, 0, or the manual's strip at 600, 0).
                const ui_object *on = c->parent;
                while (on != nullptr && on->kind != UI_PICTURE)
                    on = on->parent;
                const int32_t dx = on != nullptr ? on->x1 : 0, dy = on != nullptr ? on->y1 : 0;
                EXPECT_EQ(i->place.x1, c->x1 - dx) << file;
                EXPECT_EQ(i->place.y1, c->y1 - dy) << file;
                EXPECT_EQ(i->place.x2, c->x2 - dx) << file;
                EXPECT_EQ(i->place.y2, c->y2 - dy) << file;
            }
        }
        check_tree(c, seen);
    }
}

TEST(MenuPictures, EveryBuiltPictureFitsItsObjectAndTheLayout)
{
    frontend_start();
    std::set<std::string> seen;
    check_tree(menu_root, seen);
    // The screens built, at least.
    for (const char *file : {"pref3_of.lbm", "vis_3dfx.lbm", "spred_of.lbm", "rec_off.lbm", "cyprus.lbm",
                             "istripe.lbm", "pr_joyp.bbm", "vr_next.bbm", "mp_commi.bbm", "backchap.bbm",
                             "sp_r5pl.bbm", "main_off.lbm", "qs_off.lbm", "comb_off.lbm", "wz_off.lbm", "c_isr_of.lbm",
                             "exit_off.lbm", "h4_off.lbm", "honor.lbm", "tv_demo.lbm", "topten.lbm", "mn_anim.bbm",
                             "qs_invin.bbm", "ex_quit.bbm", "hl_forwa.bbm", "mi_commi.bbm", "wz_cypru.bbm"})
        EXPECT_EQ(seen.count(file), 1u) << file;
}

// The layout's screen of a picture, or null.
const menu_layout::screen *layout_screen(const std::string &file)
{
    for (const std::string &g : menu_layout::group_names())
        for (const menu_layout::screen &s : menu_layout::group(g))
            if (!s.file.empty() && s.file == file)
                return &s;
    return nullptr;
}

bool overlaps(const ui_object *o, const menu_layout::rect &r)
{
    return o->x1 <= r.x2 && o->x2 >= r.x1 && o->y1 <= r.y2 && o->y2 >= r.y1;
}

// Whether any object under a screen (shown or not), the picture itself
// left out, lies over the rectangle.
bool covered(const ui_object *under, const ui_object *picture, const menu_layout::rect &r)
{
    for (const ui_object *c = under->first_child; c != nullptr; c = c->next)
        if ((c != picture && overlaps(c, r)) || covered(c, picture, r))
            return true;
    return false;
}

void check_panels(const ui_object *o, std::vector<std::string> &empty, int32_t &checked)
{
    for (const ui_object *c = o->first_child; c != nullptr; c = c->next) {
        check_panels(c, empty, checked);
        if (c->kind != UI_PICTURE || c->data.file_name == nullptr)
            continue;
        const menu_layout::screen *s = layout_screen(base_name(c->data.file_name));
        if (s == nullptr)
            continue;
        std::vector<uint8_t> pixels((size_t)s->width * s->height);
        picture_load_into(c->data.file_name, pixels.data(), s->width, s->height, 0, nullptr);
        for (const menu_layout::item &i : s->items) {
            if (i.kind != menu_layout::item_kind::panel || !i.area.empty())
                continue;
            checked++;
            // The panel's inside, within its frame.
            const menu_layout::rect inside = {i.place.x1 + 1, i.place.y1 + 1, i.place.x2 - 1, i.place.y2 - 1};
            const uint8_t fill = pixels[(size_t)inside.y1 * s->width + inside.x1];
            bool drawn = false;
            for (int y = inside.y1; y <= inside.y2 && !drawn; y++) {
                const uint8_t *row = pixels.data() + (size_t)y * s->width;
                for (int x = inside.x1; x <= inside.x2 && !drawn; x++)
                    drawn = row[x] != fill;
            }
            const menu_layout::rect on_screen = {inside.x1 + c->x1, inside.y1 + c->y1, inside.x2 + c->x1,
                                                 inside.y2 + c->y1};
            // A screen's objects are its children; a window's backdrop
            // picture has the window's other objects beside it.
            const ui_object *holder = c->parent != menu_root ? c->parent : c;
            if (!drawn && !covered(holder, c, on_screen))
                empty.push_back(s->file + " at " + std::to_string(i.place.x1) + ", " + std::to_string(i.place.y1));
        }
    }
}

// A panel of a screen's picture frames what the screen shows there: the
// picture's own drawing, or an object of the screen (a text, a list, a
// sprite). An empty frame with nothing ever in it reads as a screen that
// failed to draw.
TEST(MenuPictures, NoPanelOfABuiltScreenStaysEmpty)
{
    frontend_start();
    std::vector<std::string> empty;
    int32_t checked = 0;
    check_panels(menu_root, empty, checked);
    EXPECT_GT(checked, 10);
    EXPECT_EQ(empty, std::vector<std::string>{});
}

TEST(MenuPictures, TheWarZoneAndTrainingDressesFitTheSameButtons)
{
    frontend_start();
    const char *const words[BOTTOM_COUNT] = {"help", "prefs", "logs", "recog", "back", "quit"};
    for (const char *prefix : {"mi", "mk", "mc", "tr", "mp"}) {
        for (int32_t i = 0; i < BOTTOM_COUNT; i++) {
            const std::string file = std::string(prefix) + "_" + words[i] + ".bbm";
            const menu_layout::item *item = menu_layout::find_button(file);
            ASSERT_NE(item, nullptr) << file;
            EXPECT_EQ(item->place.x1, situation_bottom[i]->x1) << file;
            EXPECT_EQ(item->place.x2, situation_bottom[i]->x2) << file;
            EXPECT_EQ(item->place.y1, situation_bottom[i]->y1) << file;
            const picture_size got = size_of("menuscrn\\" + file);
            EXPECT_EQ(got.width, situation_bottom[i]->x2 - situation_bottom[i]->x1 + 1) << file;
        }
        const picture_size commit = size_of(std::string("menuscrn\\") + prefix + "_commi.bbm");
        EXPECT_EQ(commit.width, situation_load_button->x2 - situation_load_button->x1 + 1) << prefix;
        EXPECT_EQ(commit.height, situation_load_button->y2 - situation_load_button->y1 + 1) << prefix;
    }
    for (const char *screen : {"m_is_off.lbm", "m_ko_off.lbm", "m_cy_off.lbm", "training.lbm", "c_kor_of.lbm",
                               "c_cyp_of.lbm", "tr_nocr1.bbm", "tr_free1.bbm"})
        EXPECT_NE(size_of(std::string("menuscrn\\") + screen).width, 0) << screen;
}

} // namespace

namespace {

// The small pictures the screens load into blocks of their own, each at the
// size its screen loads it.
TEST(MenuPictures, TheLoadedBlocksPicturesHaveTheirSizes)
{
    frontend_start();
    struct row {
        const char *file;
        int32_t width, height;
    };
    const row rows[] = {
        {"coolie-b.bbm", 16, 8},  {"coolie-t.bbm", 16, 8},  {"coolie-l.bbm", 8, 16},  {"coolie-r.bbm", 8, 16},
        {"coolie-c.bbm", 8, 8},   {"throt-hz.bbm", 16, 8},  {"throt-vt.bbm", 8, 18},  {"vr_backd.lbm", 399, 399},
        {"istripe.lbm", 200, 600}, {"select.bbm", 35, 70},
    };
    for (const row &r : rows) {
        const picture_size got = size_of(std::string("menuscrn\\") + r.file);
        EXPECT_EQ(got.width, r.width) << r.file;
        EXPECT_EQ(got.height, r.height) << r.file;
    }
    // The payload planner's 25 store pictures and the highlight fill its
    // block of 77,768 bytes.
    int32_t bytes = 0;
    for (const char *file : {"gepod.bbm", "aim-9l.bbm", "amraam.bbm", "lau-3a.bbm", "mav_tv.bbm", "mav_ir.bbm",
                             "durandal.bbm", "harm.bbm", "mk_82.bbm", "mk_82ret.bbm", "mk_82pv.bbm", "mk_83.bbm",
                             "mk_83ret.bbm", "mk_83pv.bbm", "mk_84.bbm", "mk_84ret.bbm", "mk_84pv.bbm", "cbu-87.bbm",
                             "cbu-89.bbm", "alq-131.bbm", "lant_l.bbm", "lant_r.bbm", "orpheus.bbm", "fuel_1.bbm",
                             "fuel_2.bbm", "select.bbm"}) {
        const picture_size got = size_of(std::string("menuscrn\\") + file);
        EXPECT_GT(got.width, 0) << file;
        bytes += got.width * got.height;
    }
    EXPECT_EQ(bytes, 77768);
    // The manual's pages are 600 x 600.
    for (const char *page : {"manual\\page0102.lbm", "manual\\page0101.lbm", "manual\\page4395.lbm"}) {
        const picture_size got = size_of(page);
        EXPECT_EQ(got.width, 600) << page;
        EXPECT_EQ(got.height, 600) << page;
    }
}

} // namespace
