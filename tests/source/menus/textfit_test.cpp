// Every text the front end draws fits its box in the sample fonts: a walk of
// every object of every screen built at start-up, with the labels as built
// and the filled-in texts in their longest forms (the longest mission title,
// a call sign of the longest length, numbers of the most digits, every value
// of the two-player screen's choices). A text is too wide when a line (or,
// in a word-wrapped text, a word) runs past its object's box or past the box
// of a window it lies in; rows of one list are too close when they lie
// nearer than their font's height.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/graphics/colour.h"
#include "library/graphics/text.h"
#include "library/network/netnode.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/netmsg.h"
#include "source/initgame.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/network.h"

namespace {

struct box {
    int32_t x1, y1, x2, y2;
};

box inside(const box &a, const box &b)
{
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

const font_record *font_of(const ui_object *o)
{
    return o->data.font != nullptr ? o->data.font : menu_font;
}

int32_t width_of(const std::string &text)
{
    return font_string_width(text.c_str());
}

std::vector<std::string> split(const std::string &text, char at)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at))
        parts.push_back(part);
    return parts;
}

bool label_kind(int32_t kind)
{
    return kind == UI_PUSH_BUTTON || kind == UI_TOGGLE || kind == UI_PICTURE_BUTTON || kind == UI_BITMAP_BUTTON;
}

// The texts of one object that do not fit, as "object: text (width > room)".
void check_text(const ui_object *o, const box &seen, const std::string &where, std::vector<std::string> &faults)
{
    if (o->data.text == nullptr || o->data.text[0] == '\0')
        return;
    font_select(font_of(o));
    const bool label = label_kind(o->kind) && !o->data.shadow;
    const int32_t left = label ? std::max(o->x1, seen.x1) : o->x1 + ((o->flags & OBJ_INSET) != 0 ? 3 : 0);
    const int32_t room = seen.x2 - left + 1;
    const bool wrap = (o->flags & OBJ_WRAP) != 0;
    auto fault = [&](const std::string &text, int32_t width) {
        faults.push_back(where + ": \"" + text + "\" " + std::to_string(width) + " > " + std::to_string(room));
    };
    if (!label && left < seen.x1) {
        fault(o->data.text, -1);
        return;
    }
    for (const std::string &line : split(o->data.text, '\n')) {
        if (wrap) {
            for (const std::string &word : split(line, ' '))
                if (width_of(word) > room)
                    fault(word, width_of(word));
        } else if (width_of(line) > room) {
            fault(line, width_of(line));
        }
    }
}

// Rows of one list (siblings of one name side by side) lie at least their
// font's height apart.
void check_rows(const ui_object *parent, const std::string &where, std::vector<std::string> &faults)
{
    for (const ui_object *a = parent->first_child; a != nullptr; a = a->next)
        for (const ui_object *b = a->next; b != nullptr; b = b->next) {
            if (a->kind != UI_TEXT || b->kind != UI_TEXT || std::string(a->name) != b->name)
                continue;
            if (a->x2 < b->x1 || b->x2 < a->x1 || a->y1 == b->y1)
                continue;
            font_select(font_of(a));
            if (std::abs(a->y1 - b->y1) < font_height())
                faults.push_back(where + "/" + a->name + ": rows " + std::to_string(std::abs(a->y1 - b->y1)) +
                                 " px apart in a font " + std::to_string(font_height()) + " px high");
        }
}

// The help screen is shown in its own 800 x 600 mode, beyond the root.
bool own_mode(const ui_object *o) { return std::string(o->name) == "Help Screen"; }

void walk(const ui_object *o, const box &seen, const std::string &where, std::vector<std::string> &faults)
{
    for (const ui_object *c = o->first_child; c != nullptr; c = c->next) {
        if (own_mode(c))
            continue;
        const std::string here = where + "/" + c->name;
        const box mine = inside(seen, {c->x1, c->y1, c->x2, c->y2});
        check_text(c, mine, here, faults);
        walk(c, mine, here, faults);
    }
    check_rows(o, where, faults);
}

std::vector<std::string> overflowing()
{
    std::vector<std::string> faults;
    walk(menu_root, {menu_root->x1, menu_root->y1, menu_root->x2, menu_root->y2}, "", faults);
    return faults;
}

std::string listed(const std::vector<std::string> &faults)
{
    std::string out;
    for (const std::string &f : faults)
        out += f + "\n";
    return out;
}

TEST(TextFit, EveryLabelFitsItsBox)
{
    frontend_start();
    const std::vector<std::string> faults = overflowing();
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

// Every object under a screen whose name ends so, depth first.
void each_named(ui_object *under, const std::string &ending, std::vector<ui_object *> &out)
{
    for (ui_object *c = under->first_child; c != nullptr; c = c->next) {
        const std::string name = c->name;
        if (name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            out.push_back(c);
        each_named(c, ending, out);
    }
}

void expect_all_fit(const char *when)
{
    const std::vector<std::string> faults = overflowing();
    EXPECT_TRUE(faults.empty()) << when << ":\n" << listed(faults);
}

TEST(TextFit, TheFilledInTextsInTheirLongestFormsFit)
{
    frontend_start();

    // The mission list with every sample mission's title.
    if (mission_list_head == nullptr) // an earlier test of the process read it
        mission_list_load();
    mission_filter_clear();
    mission_select_fill();
    expect_all_fit("every mission title");

    // The log screen with the longest rank and status, a call sign as long
    // as the rename takes (30 letters), numbers of five digits and every war
    // zone won. Pilots of earlier tests of the process go first.
    while (pilot_list != nullptr)
        log_delete(pilot_list);
    pilot_log *pilot = log_new();
    ASSERT_NE(pilot, nullptr);
    log_set_call_sign(pilot, "Maverick Goose Iceman Viper Ja");
    log_set_rank(pilot, 2); // "2nd Lieutenant" (the log promotes by the counts)
    log_set_status(pilot, 5); // "Missing In Action"
    pilot->total_time = pilot->combat_time = 99 * TICKS_PER_HOUR + 59 * TICKS_PER_MINUTE + 59 * (TICKS_PER_MINUTE / 60);
    for (int32_t *n : {&pilot->missions_flown, &pilot->missions_outstanding, &pilot->missions_successful,
                       &pilot->missions_failed, &pilot->air_kills, &pilot->ground_kills, &pilot->friendly_kills,
                       &pilot->aircraft_lost})
        *n = 99999;
    for (int32_t zone = 1; zone <= 3; zone++)
        log_set_zone_won(pilot, zone);
    log_set_campaign_zone(pilot, 3);
    log_set_campaign_level(pilot, 10);
    log_select_current(pilot);
    for (int32_t status : {5, 6, 9}) {
        log_set_status(pilot, status);
        logscrn_show_details();
        expect_all_fit(log_status_name(pilot));
    }
    // The log screen as shown, its golden frame (golden/log.png).
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    screen_stack_goto(log_screen);
    frontend_settle();
    expect_all_fit("the log screen shown");
    frontend_expect_golden("log");

    // The met box with its widest values.
    mission_wind_speed = 999;
    mission_wind_direction = 359 * (int32_t)WIND_UNITS_PER_DEGREE;
    for (int32_t weather = 0; weather < 4; weather++) {
        mission_weather = weather;
        met_box_refresh();
        expect_all_fit("met box");
    }

    // The lobby's rows with names of the widest eight letters, ready, in
    // flight (the server-ready flag) and waiting, the state beside the name.
    for (int32_t i = 0; i < 4; i++) {
        net_nodes[i].in_use = 1;
        net_player &p = net_player_table[i];
        std::snprintf(p.name, sizeof p.name, "%s", "MWMWMWMW");
        p.flags = static_cast<uint32_t>(i) << NET_PLAYER_INDEX_SHIFT |
                  (i == 1 ? NET_FLAG_READY : i == 2 ? NET_FLAG_SERVER_READY : 0u);
    }
    netlobby_players_refresh();
    expect_all_fit("the lobby's rows");
    for (int32_t i = 3; i >= 0; i--)
        net_drop_node(i);
    for (net_node &n : net_nodes)
        n = {};

    // The two-player screen through every value of each of its choices.
    std::vector<ui_object *> steps;
    each_named(frontend_find(menu_root, "Two Player Screen"), " plus", steps);
    EXPECT_GE(steps.size(), 5u);
    for (ui_object *step : steps)
        for (int32_t i = 0; i < 12; i++) {
            object_send(step, EV_SELECT, 0, 0, 0);
            expect_all_fit(step->name);
        }
}

} // namespace
