// The built screens against the menu pictures: every picture a screen or a
// button of the front end names is in the sample data at the size of its
// object, and the datakit's layout puts each button where the screen has it.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
                EXPECT_EQ(i->place.x1, c->x1) << file;
                EXPECT_EQ(i->place.y1, c->y1) << file;
                EXPECT_EQ(i->place.x2, c->x2) << file;
                EXPECT_EQ(i->place.y2, c->y2) << file;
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
    // The screens of this part, at least.
    for (const char *file : {"main_off.lbm", "qs_off.lbm", "comb_off.lbm", "wz_off.lbm", "c_isr_of.lbm",
                             "exit_off.lbm", "h4_off.lbm", "honor.lbm", "tv_demo.lbm", "topten.lbm", "mn_anim.bbm",
                             "qs_invin.bbm", "ex_quit.bbm", "hl_forwa.bbm", "mi_commi.bbm", "wz_cypru.bbm"})
        EXPECT_EQ(seen.count(file), 1u) << file;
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
