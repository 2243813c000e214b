// The front end's screens and buttons, with the rectangles the screens are
// built with. Places chosen for the sample set alone are marked
// "chosen".
#include "tools/datakit/menu_layout.h"

#include <iterator>
#include <map>

#include "tools/datakit/flight_keys.h"
#include "tools/datakit/menu_draw.h"

namespace menu_layout {

// Six slots for the bottom row, each 111 pixels wide and 31 high with inclusive corners.
// Neighbouring slots share a few columns: slot 0 ends at x 111 and slot 1 starts at 106. The
// header documents the slot order as Help, Prefs, Log, Recog, Back, Quit, and bottom() places each
// row's entries by that index.
const rect bottom_places[6] = {{0, 445, 111, 476},   {106, 445, 217, 476}, {212, 445, 323, 476},
                               {320, 445, 431, 476}, {425, 445, 536, 476}, {526, 445, 637, 476}};

namespace {

// A button's place is inclusive on both corners. The default empty area means the button is drawn
// on the screen itself, not into an area picture.
item button(const std::string &file, int x1, int y1, int x2, int y2, const std::string &label,
            const std::string &area = "")
{
    // The initialiser follows item's field order: kind, file, place, label, area.
    return {item_kind::button, file, {x1, y1, x2, y2}, label, area};
}

// A button placed by its top-left corner and a size as the toolkit takes it
// (the object then covers size + 1 pixels each way).
item button_sized(const std::string &file, int x, int y, int w, int h, const std::string &label,
                  const std::string &area = "")
{
    // Turns a corner and size into inclusive corners by adding the size. For example, x 35 with w
    // 132 gives x2 167, which is 133 columns, the "size + 1" of the note above.
    return button(file, x, y, x + w, y + h, label, area);
}

// Areas always have an empty area field, so an area sits on the screen and never inside another
// area.
item area(const std::string &file, int x1, int y1, int x2, int y2, const std::string &label)
{
    // The label becomes the area's caption, and the area's own file is what other items name to be
    // drawn into it.
    return {item_kind::area, file, {x1, y1, x2, y2}, label, ""};
}

// A panel has no file of its own: the writers only mark its rectangle on the screen or area
// picture.
item panel(int x1, int y1, int x2, int y2, const std::string &area = "")
{
    // The area argument, when given, is the area file the panel is drawn into, as the two-player
    // fields and phone book use it.
    return {item_kind::panel, "", {x1, y1, x2, y2}, "", area};
}

// A label is given only a point, stored as a zero-size rectangle, and its text goes in the item's
// label field.
item label(int x, int y, const std::string &text, const std::string &area = "")
{
    // With x1 equal to x2 and y1 equal to y2, any reader of a label's place uses only the top-left
    // point.
    return {item_kind::label, "", {x, y, x, y}, text, area};
}

// Sprites are not placed on a screen. Their place only carries the size, so 44 x 500 becomes 0, 0,
// 43, 499. The label field names the drawing to make, not a visible word.
item sprite(const std::string &file, int w, int h, const std::string &drawing)
{
    // Subtracting one keeps the same inclusive convention as the other items, so width is x2 + 1.
    return {item_kind::sprite, file, {0, 0, w - 1, h - 1}, drawing, ""};
}

// A bottom row: prefix, then the word and label of each of the six places
// (an empty word leaves the place empty).
std::vector<item> bottom(const std::string &prefix, const std::vector<std::pair<std::string, std::string>> &row)
{
    // Collects only the buttons that exist. Slots with an empty word are skipped and produce no
    // item.
    std::vector<item> out;
    // The index into row picks the slot, so a pair keeps its position even when an earlier one is
    // empty. Entries past the sixth are ignored, and a shorter row leaves the later slots empty.
    for (size_t i = 0; i < row.size() && i < 6; i++)
        if (!row[i].first.empty()) {
            // For example, prefix "qs" with pair ("help", "Help") at index 0 gives "qs_help.bbm"
            // at 0, 445, 111, 476.
            const rect &r = bottom_places[i];
            // The file name is prefix, underscore, word and ".bbm", so the words must be short
            // enough for the picture naming the game expects.
            out.push_back(button(prefix + "_" + row[i].first + ".bbm", r.x1, r.y1, r.x2, r.y2, row[i].second));
        }
    // Items come out in slot order, left to right.
    return out;
}

// The row most screens share. The main menu, preferences, recognition and log screens build their
// own rows, swapping in "log", "main" or "anim" words.
std::vector<item> bottom_standard(const std::string &prefix)
{
    // With prefix "cb" this gives cb_help, cb_prefs, cb_logs, cb_recog, cb_back and cb_quit, one
    // per slot.
    return bottom(prefix, {{"help", "Help"}, {"prefs", "Prefs"}, {"logs", "Log"}, {"recog", "Recog"},
                           {"back", "Back"}, {"quit", "Quit"}});
}

// a is taken by value so the caller's list is copied, extended and returned. b's items come after
// a's, which keeps the bottom row last on every screen.
std::vector<item> join(std::vector<item> a, const std::vector<item> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- The main menus ----

std::vector<screen> front_screens()
{
    // Screens are appended in a fixed order; the group keeps it, and button lookups search in this
    // order.
    std::vector<screen> s;
    // The main menu's bottom row uses "log", not "logs", and puts Movies in the fifth slot where
    // other rows have Back, giving mn_log.bbm and mn_anim.bbm.
    s.push_back({"main_off.lbm", "Main Menu",
                 join({button("mn_qstrt.bbm", 400, 37, 639, 108, "Quick Start"),
                       button("mn_comba.bbm", 400, 180, 639, 251, "Combat"),
                       button("mn_train.bbm", 400, 323, 639, 394, "Training")},
                      bottom("mn", {{"help", "Help"}, {"prefs", "Prefs"}, {"log", "Log"}, {"recog", "Recog"},
                                    {"anim", "Movies"}, {"quit", "Quit"}}))});
    // Besides its war-zone buttons, the quick-start screen holds the best-scores list panel and a
    // small last-score panel, each under its label.
    s.push_back({"qs_off.lbm", "Quick Start",
                 join({button("qs_wz1.bbm", 400, 36, 639, 107, "Israel"),
                       button("qs_wz2.bbm", 400, 132, 639, 203, "Korea"),
                       button("qs_wz3.bbm", 400, 229, 639, 300, "Cyprus"),
                       button("qs_airco.bbm", 365, 370, 476, 401, "Air"),
                       button("qs_groun.bbm", 480, 370, 591, 401, "Ground"),
                       button("qs_invin.bbm", 425, 330, 536, 361, "Invincible"),
                       label(65, 66, "Best scores"), panel(60, 86, 352, 292), label(60, 365, "Last score"),
                       panel(186, 358, 256, 384)},
                      bottom_standard("qs"))});
    // Four stacked buttons, each 72 pixels tall inclusive, spaced about 96 apart.
    s.push_back({"comb_off.lbm", "Combat",
                 join({button("cb_singl.bbm", 390, 36, 639, 107, "Single Missions"),
                       button("cb_campa.bbm", 390, 132, 639, 203, "Campaign"),
                       button("cb_netwo.bbm", 390, 229, 639, 300, "Network"),
                       button("cb_twopl.bbm", 390, 324, 639, 395, "Two Player")},
                      bottom_standard("cb"))});
    // Same three war-zone button places as quick start's first three buttons.
    s.push_back({"wz_off.lbm", "War Zone",
                 join({button("wz_israe.bbm", 400, 36, 639, 107, "Israel"),
                       button("wz_korea.bbm", 400, 132, 639, 203, "Korea"),
                       button("wz_cypru.bbm", 400, 229, 639, 300, "Cyprus")},
                      bottom_standard("wz"))});
    // Each row holds the picture, the title and the prefix. The prefix names both the commit
    // button and the bottom row, so "mi" gives mi_commi.bbm and mi_help.bbm.
    const char *const zones[3][3] = {
        {"c_isr_of.lbm", "Campaign: Israel", "mi"}, {"c_kor_of.lbm", "Campaign: Korea", "mk"},
        {"c_cyp_of.lbm", "Campaign: Cyprus", "mc"}};
    // These prefixes are reused by the war-zone mission dresses in the "missions" group. Since
    // "front" sorts first, button_group() reports "front" for buttons such as mi_commi.bbm.
    for (const auto &z : zones)
        s.push_back({z[0], z[1],
                     join({panel(334, 68, 624, 370), button(std::string(z[2]) + "_commi.bbm", 528, 395, 639, 426, "Mission")},
                          bottom_standard(z[2]))});
    // The exit screen has no title band and no standard bottom row. Its two buttons are placed
    // individually near the bottom slots.
    s.push_back({"exit_off.lbm", "",
                 {panel(105, 12, 612, 438), label(12, 452, "Leave the Z44?"), button("ex_quit.bbm", 525, 445, 636, 476, "Quit Game"),
                  button("ex_back.bbm", 420, 445, 531, 476, "Stay")}});
    // Four help pages, with page_titles read at page - 1, so at least four titles must exist. Page
    // 2 gives "h2_off.lbm" and "Help 2 of 4: " followed by the second title.
    for (int page = 1; page <= 4; page++)
        s.push_back({std::string("h").append(std::to_string(page)).append("_off.lbm"),
                     std::string("Help ").append(std::to_string(page)).append(" of 4: ").append(flight_keys::page_titles[page - 1]),
                     {panel(menu_draw::HELP_PANEL.x1, menu_draw::HELP_PANEL.y1, menu_draw::HELP_PANEL.x2, menu_draw::HELP_PANEL.y2),
                      button("hl_forwa.bbm", 320, 445, 413, 476, "Next"),
                      button("hl_back.bbm", 425, 445, 536, 476, "Previous"),
                      button("hl_exit.bbm", 526, 445, 637, 476, "Exit")}});
    // The award screens carry only a picture and a title; no items are drawn on them.
    s.push_back({"prm_lt.lbm", "Promotion", {}});
    s.push_back({"bstar.lbm", "Bronze Star", {}});
    s.push_back({"fcross.lbm", "Flying Cross", {}});
    s.push_back({"honor.lbm", "Medal of Honor", {}});
    // The scores screen reuses qs_quit.bbm's name for its quit button, at the last bottom slot's
    // place.
    s.push_back({"tv_demo.lbm", "Scores", {panel(437, 200, 613, 250), button("qs_quit.bbm", 526, 445, 637, 476, "Quit")}});
    // Nothing shows the top ten screen and nothing lies on it: only its title.
    s.push_back({"topten.lbm", "Top Ten", {}});
    // An empty file and title mark a group holding only sprites. Here it is the single 44 x 500
    // strip drawn as "digits".
    s.push_back({"", "", {sprite("tv_score.bbm", 44, 500, "digits")}});
    // The vector is returned by value and stored once in the static group map.
    return s;
}

// ---- Mission select, in its default, training and war-zone dresses ----

std::vector<screen> mission_screens()
{
    // One screen per dress, in the order of the table below.
    std::vector<screen> s;
    // Each row is picture, title and prefix. The prefix feeds both the commit button and the
    // bottom row.
    const char *const dresses[5][3] = {{"cyprus.lbm", "Missions", "mp"},
                                       {"training.lbm", "Training", "tr"},
                                       {"m_is_off.lbm", "Missions: Israel", "mi"},
                                       {"m_ko_off.lbm", "Missions: Korea", "mk"},
                                       {"m_cy_off.lbm", "Missions: Cyprus", "mc"}};
    // Every dress gets the same missions list and briefing panels at identical places.
    for (const auto &d : dresses) {
        // The commit button sits at the spot used by the campaign screens, so mi_, mk_ and mc_
        // commit buttons match theirs exactly.
        std::vector<item> items = {panel(18, 74, 305, 415), panel(330, 70, 625, 370), label(18, 56, "Missions"),
                                   label(330, 52, "Briefing"),
                                   button(std::string(d[2]) + "_commi.bbm", 528, 395, 639, 426, "Mission")};
        // Only the training dress adds the two option buttons to the left of the commit button.
        if (std::string(d[2]) == "tr") {
            items.push_back(button("tr_nocr1.bbm", 320, 395, 431, 426, "No Crash"));
            items.push_back(button("tr_free1.bbm", 424, 395, 535, 426, "Free Arms"));
        }
        // The dress's own items come first, then its bottom row. For "mp" that row is mp_help.bbm
        // through mp_quit.bbm.
        s.push_back({d[0], d[1], join(items, bottom_standard(d[2]))});
    }
    return s;
}

// ---- Preferences ----

std::vector<screen> prefs_screens()
{
    // Holds the main preferences screen, the visual-detail screen, the sound-card screen and the
    // calibration sprites, in that order.
    std::vector<screen> s;
    // Each setting line pairs a label with its buttons and, for stepped values, a panel showing
    // the value. The bottom row swaps Prefs for Main in slot 1.
    s.push_back({"pref3_of.lbm", "Preferences",
                 join({label(10, 176, "Enemy skill"), button("pr_enemp.bbm", 285, 173, 309, 193, "+"),
                       button("pr_enemm.bbm", 260, 173, 284, 193, "-"), panel(120, 174, 250, 192),
                       label(10, 210, "Movies"), button("pr_anime.bbm", 132, 209, 192, 226, "On"),
                       button("pr_animd.bbm", 240, 209, 303, 226, "Off"),
                       label(10, 243, "Planner"), button("pr_misse.bbm", 152, 242, 212, 259, "On"),
                       button("pr_missd.bbm", 240, 242, 303, 259, "Off"),
                       label(330, 94, "Sound"), button("pr_msndm.bbm", 473, 93, 518, 110, "Tune"),
                       button("pr_msnds.bbm", 551, 92, 606, 109, "Talk"),
                       label(330, 127, "Effects"), button("pr_gsndo.bbm", 470, 126, 497, 143, "No"),
                       button("pr_gsndm.bbm", 514, 126, 570, 143, "Some"),
                       button("pr_gsndf.bbm", 586, 126, 616, 143, "All"),
                       label(330, 176, "Stick"), panel(440, 176, 560, 191),
                       button("pr_joyp.bbm", 603, 173, 627, 193, "+"), button("pr_joym.bbm", 578, 173, 602, 193, "-"),
                       label(330, 209, "Throttle"), panel(440, 209, 560, 224),
                       button("pr_throp.bbm", 603, 207, 627, 227, "+"), button("pr_throm.bbm", 578, 207, 602, 227, "-"),
                       label(330, 243, "Rudder"), panel(440, 243, 560, 258),
                       button("pr_ruddp.bbm", 603, 240, 627, 260, "+"), button("pr_ruddm.bbm", 578, 240, 602, 260, "-"),
                       button("pr_vpref.bbm", 1, 354, 316, 383, "Visual Preferences"),
                       // The calibration field of the stick (chosen frame around the markers' travel).
                       panel(440, 322, 512, 386), panel(536, 318, 614, 396), panel(334, 300, 356, 346),
                       panel(336, 388, 410, 404), label(440, 300, "Stick"), label(536, 300, "Hat")},
                      bottom("pr", {{"help", "Help"}, {"main", "Main"}, {"logs", "Log"}, {"recog", "Recog"},
                                    {"back", "Back"}, {"quit", "Quit"}}))});
    // The visual preferences screen has no controls but its bottom row: its
    // picture says where the detail of the 3D view is set instead ("" leaves
    // a line's gap).
    const std::string keys_page = flight_keys::page_titles[flight_keys::PAGE_AVIONICS];
    // Each entry becomes one label. An empty entry is kept in the array so its index still
    // advances the y position.
    const std::string visual_lines[] = {
        "In flight the keys of the help page \"" + keys_page + "\"",
        "change the visual range, the clouds, the shadows,",
        "the terrain detail and the objects' range and textures.",
        "",
        "When the game starts it reads the detail from prefs.cfg:",
        "    Visual Detail=9",
        "picks a preset from 0 (the least detail) to 9 (the most),",
        "and lines such as Visual Range, Clouds and Shadows refine it."};
    // The heading label sits 40 pixels above the first text line.
    std::vector<item> visual = {label(40, 70, "Visual detail")};
    // Line i is placed at y 110 + 24 i. For example, the fifth line (i 4) lands at 206, while the
    // empty fourth line leaves 182 unused.
    for (size_t i = 0; i < std::size(visual_lines); i++)
        if (!visual_lines[i].empty())
            visual.push_back(label(40, 110 + 24 * (int)i, visual_lines[i]));
    // This screen's bottom row uses prefix "vp" and has Main in slot 1, like preferences.
    s.push_back({"vis_3dfx.lbm", "Visual Preferences",
                 join(visual, bottom("vp", {{"help", "Help"}, {"main", "Main"}, {"logs", "Log"}, {"recog", "Recog"},
                                            {"back", "Back"}, {"quit", "Quit"}}))});
    // The sound card screen nothing leads to (chosen places).
    std::vector<item> sound = {button("sp_accep.bbm", 528, 395, 639, 426, "Accept")};
    // Five setting rows, numbered 1 to 5 in their button file names.
    const char *const rows[5] = {"Sound card", "Address", "Interrupt", "DMA channel", "Volume"};
    for (int i = 0; i < 5; i++) {
        // Rows are 50 apart from y 80. For example, row 3 (i 2) gets y 180: label at 184, value
        // panel 300..420 by 180..200, minus 440..464, plus 465..489.
        const int y = 80 + 50 * i;
        const std::string n = std::to_string(i + 1);
        sound.push_back(label(60, y + 4, rows[i]));
        sound.push_back(panel(300, y, 420, y + 20));
        // The file is "sp_r" plus the row number plus "mi" or "pl", as in sp_r3mi.bbm and
        // sp_r3pl.bbm.
        sound.push_back(button("sp_r" + n + "mi.bbm", 440, y, 464, y + 20, "-"));
        sound.push_back(button("sp_r" + n + "pl.bbm", 465, y, 489, y + 20, "+"));
    }
    // Standard bottom row with prefix "sp".
    s.push_back({"spred_of.lbm", "Sound Card", join(sound, bottom_standard("sp"))});
    // A sprite-only entry for the stick and throttle markers. The sizes set each picture's pixel
    // dimensions, and the labels name the drawing.
    s.push_back({"", "",
                 {sprite("coolie-b.bbm", 16, 8, "down"), sprite("coolie-t.bbm", 16, 8, "up"),
                  sprite("coolie-l.bbm", 8, 16, "left"), sprite("coolie-r.bbm", 8, 16, "right"),
                  sprite("coolie-c.bbm", 8, 8, "dot"), sprite("throt-hz.bbm", 16, 8, "bar"),
                  sprite("throt-vt.bbm", 8, 18, "column")}});
    // Order within the group is preferences, visual, sound card, sprites.
    return s;
}

// ---- Vehicle recognition ----

std::vector<screen> recog_screens()
{
    // One recognition screen plus its 399 x 399 backdrop.
    std::vector<screen> s;
    // The large left panel is where the vehicle view sits, and the category buttons stack on the
    // right like the main menus.
    s.push_back({"rec_off.lbm", "Recognition",
                 join({panel(0, 40, 398, 439), button("vr_aircr.bbm", 400, 36, 639, 107, "Aircraft"),
                       button("vr_vehic.bbm", 400, 132, 639, 203, "Vehicles"),
                       button("vr_ships.bbm", 400, 229, 639, 300, "Ships"),
                       button("vr_prev.bbm", 420, 320, 536, 390, "Previous"),
                       button("vr_next.bbm", 537, 320, 639, 391, "Next")},
                      bottom("vr", {{"help", "Help"}, {"prefs", "Prefs"}, {"logs", "Log"}, {"main", "Main"},
                                    {"back", "Back"}, {"quit", "Quit"}}))});
    // The fourth and fifth fields override screen's default 640 x 480, so this picture is 399 x
    // 399 with no items.
    s.push_back({"vr_backd.lbm", "", {}, 399, 399});
    return s;
}

// ---- Pilot logs ----

std::vector<screen> log_screens()
{
    // The log screen, the medal sprites, then five promotion screens.
    std::vector<screen> s;
    // Holds the pilot list with its scroll buttons, four record panels and the three
    // pilot-management buttons, with Main in slot 2 of its bottom row.
    s.push_back({"logs_off.lbm", "Pilot Log",
                 join({label(20, 70, "Pilots"), panel(20, 90, 270, 200),
                       button("lg_pscru.bbm", 276, 113, 307, 137, "Up"),
                       button("lg_pscrd.bbm", 276, 138, 307, 162, "Dn"), label(60, 248, "Call sign"),
                       panel(60, 268, 140, 428), panel(180, 268, 260, 428), panel(335, 220, 450, 430),
                       panel(462, 220, 617, 430), button("lg_creap.bbm", 320, 102, 639, 133, "Create Pilot"),
                       button("lg_delep.bbm", 320, 134, 639, 165, "Delete Pilot"),
                       button("lg_renap.bbm", 320, 164, 639, 195, "Rename Pilot")},
                      bottom("lg", {{"help", "Help"}, {"prefs", "Prefs"}, {"main", "Main"}, {"recog", "Recog"},
                                    {"back", "Back"}, {"quit", "Quit"}}))});
    // Medal sprites of fixed sizes, drawn as "star", "cross" and "medal".
    s.push_back({"", "",
                 {sprite("bstar.bbm", 29, 29, "star"), sprite("fcross.bbm", 32, 32, "cross"),
                  sprite("honor.bbm", 29, 42, "medal")}});
    // Each promotion screen is a picture and title with no items.
    s.push_back({"promo001.lbm", "Promoted: Lieutenant", {}});
    s.push_back({"promo002.lbm", "Promoted: Captain", {}});
    s.push_back({"promo003.lbm", "Promoted: Major", {}});
    s.push_back({"promo004.lbm", "Promoted: Lt Colonel", {}});
    s.push_back({"promo005.lbm", "Promoted: Colonel", {}});
    return s;
}

// ---- The payload planner ----

// The store pictures in weapon id order, each at its place on the payload
// screen (where the screen shows the weapons a hardpoint can carry) and
// with the short label it carries.
const payload_store store_table[] = {
    {"gepod.bbm", 439, 111, 51, 112, "GUN"},  {"aim-9l.bbm", 321, 400, 34, 71, "9L"},
    {"amraam.bbm", 368, 376, 39, 95, "120"},  {"lau-3a.bbm", 110, 430, 26, 42, "LAU"},
    {"mav_tv.bbm", 489, 8, 33, 68, "TV"},     {"mav_ir.bbm", 435, 8, 33, 67, "IR"},
    {"durandal.bbm", 331, 10, 27, 63, "DUR"}, {"harm.bbm", 370, 9, 41, 107, "HARM"},
    {"mk_82.bbm", 21, 7, 22, 55, "82"},       {"mk_82ret.bbm", 94, 115, 22, 56, "82R"},
    {"mk_82pv.bbm", 251, 7, 34, 81, "82L"},   {"mk_83.bbm", 55, 7, 30, 74, "83"},
    {"mk_83ret.bbm", 54, 106, 32, 77, "83R"}, {"mk_83pv.bbm", 199, 5, 43, 98, "83L"},
    {"mk_84.bbm", 98, 6, 36, 92, "84"},       {"mk_84ret.bbm", 3, 98, 40, 96, "84R"},
    {"mk_84pv.bbm", 139, 7, 53, 113, "84L"},  {"cbu-87.bbm", 54, 415, 26, 56, "87"},
    {"cbu-89.bbm", 6, 413, 26, 56, "89"},     {"alq-131.bbm", 508, 160, 26, 61, "ECM"},
    {"lant_l.bbm", 193, 403, 29, 67, "L"},    {"lant_r.bbm", 245, 413, 24, 59, "R"},
    {"orpheus.bbm", 568, 135, 41, 90, "RCN"}, {"fuel_1.bbm", 588, 12, 50, 95, "TANK"},
    {"fuel_2.bbm", 517, 5, 64, 130, "TANKS"},
};

// Builds the planner screen, the salvo window and one sprite group of every store picture.
std::vector<screen> payload_screens()
{
    // Screens in order: planner, salvo window, store sprites.
    std::vector<screen> s;
    // The weapons' places fill the top of the screen: no title band there,
    // the screen's name stands above the info boxes instead.
    s.push_back({"pay_off.lbm", "",
                 {label(470, 278, "Payload"), panel(462, 302, 628, 415), panel(462, 415, 628, 441),
                  button("accept.bbm", 534, 446, 636, 475, "Accept"), button("clear.bbm", 427, 446, 530, 475, "Clear")}});
    // The salvo rows' columns: the weapon's box at x 30, the pylon's at 175
    // and the salvo's at 326, the first row at y 235.
    s.push_back({"psalv_of.lbm", "Salvo",
                 {panel(26, 200, 420, 320), label(35, 210, "Weapon"), label(178, 210, "Pylon"),
                  label(328, 210, "Salvo"), button("accept1.bbm", 108, 326, 212, 356, "Accept"),
                  button("back1.bbm", 239, 327, 340, 355, "Back"),
                  // Each row's salvo steps (the rows 58 apart): the buttons the
                  // salvo window makes show their pictures only while pressed.
                  button("minus1.bbm", 286, 233, 305, 250, "-"), button("plus1.bbm", 387, 228, 408, 253, "+"),
                  button("minus2.bbm", 286, 291, 305, 308, "-"), button("plus2.bbm", 387, 286, 408, 311, "+")}});
    // An empty file marks the store pictures as a sprite group. Aggregate initialisation leaves
    // width and height at 640 x 480.
    screen pictures{"", "", {}};
    // One sprite per store_table entry in table order, labelled "store:" plus its short label, so
    // the first is "store:GUN" at 51 x 112.
    for (const payload_store &w : store_table)
        pictures.items.push_back(sprite(w.file, w.width, w.height, std::string("store:") + w.label));
    // Appended after all 25 stores, so the highlight is always the last sprite in this group.
    pictures.items.push_back(sprite("select.bbm", 35, 70, "highlight"));
    s.push_back(pictures);
    return s;
}

// ---- Two-player connection ----

std::vector<screen> twoplayer_screens()
{
    // A single two-player screen with buttons and panels inside several area pictures.
    std::vector<screen> s;
    // Rows of minus and plus buttons: 24 x 20 at x 579 and 604 on the
    // screen, 260 and 284 in an area.
    auto row = [](int n, int x, int y, const std::string &in) {
        // Row n's minus spans x to x + 24 and its plus x + 25 to x + 49, both 20 high. For
        // example, row(3, 260, 167, ...) gives 2p_r3mi.bbm at 260..284 and 2p_r3pl.bbm at
        // 285..309.
        const std::string k = std::to_string(n);
        return std::vector<item>{button("2p_r" + k + "mi.bbm", x, y, x + 24, y + 20, "-", in),
                                 button("2p_r" + k + "pl.bbm", x + 25, y, x + 49, y + 20, "+", in)};
    };
    // The areas carry their own pictures. The direct and modem areas share the top-left corner
    // 320, 227 but differ in height, 356 against 391.
    std::vector<item> items = {
        label(330, 70, "Game"),     panel(450, 65, 575, 86),     label(330, 104, "Position"),
        panel(450, 99, 575, 120),
        area("2p_comba.bbm", 320, 127, 639, 226, "Combat game"),
        area("2p_direa.bbm", 320, 227, 639, 356, "Direct connection"),
        area("2p_modea.bbm", 320, 227, 639, 391, "Modem"),
        area("2p_chana.bbm", 0, 160, 319, 191, "Channel"),
        area("2p_booka.bbm", 0, 360, 319, 439, "Phone book"),
        area("2p_setof.bbm", 320, 395, 431, 426, "Set"),
        // Chosen: the set button lies on its area, whose picture is the
        // button's face when up.
        button("2p_seton.bbm", 320, 395, 431, 426, "Set", "2p_setof.bbm"),
        // Chosen: the connection kinds and the dial buttons at the top left.
        button("2p_direc.bbm", 10, 40, 100, 63, "Direct"), button("2p_modem.bbm", 110, 40, 200, 63, "Modem"),
        button("2p_netwo.bbm", 210, 40, 309, 63, "Network"),
        button("2p_dialn.bbm", 10, 80, 150, 103, "Dial"), button("2p_hangu.bbm", 160, 80, 309, 103, "Hang up"),
        panel(10, 202, 305, 343),
        button("2p_commi.bbm", 528, 395, 639, 426, "Start"),
    };
    // Rows 1 and 2 have an empty area, so they are drawn on the screen beside the Game and
    // Position panels.
    items = join(items, row(1, 579, 65, ""));
    items = join(items, row(2, 579, 99, ""));
    // Row 3 belongs to the channel area; rows 4 to 6 to the combat area.
    items = join(items, row(3, 260, 167, "2p_chana.bbm"));
    items = join(items, row(4, 580, 134, "2p_comba.bbm"));
    items = join(items, row(5, 580, 168, "2p_comba.bbm"));
    items = join(items, row(6, 580, 202, "2p_comba.bbm"));
    // Rows 7 to 9 go into the direct-connection area.
    items = join(items, row(7, 580, 234, "2p_direa.bbm"));
    items = join(items, row(8, 580, 268, "2p_direa.bbm"));
    items = join(items, row(9, 580, 302, "2p_direa.bbm"));
    // Rows 8 and 9 appear again inside the modem area with the same file names. find_button() and
    // button_group() return the first of the two, the one in the direct area.
    items = join(items, row(8, 580, 268, "2p_modea.bbm"));
    items = join(items, row(9, 580, 302, "2p_modea.bbm"));
    // The words and text fields of the areas (at their places in the area).
    const struct {
        const char *area;
        int x, y;
        const char *word;
        int field_x, field_w;
    } fields[] = {
        {"2p_comba.bbm", 320, 127, "Weather", 133, 120},   {"2p_comba.bbm", 320, 161, "Time", 133, 120},
        {"2p_comba.bbm", 320, 195, "Crashes", 133, 120},   {"2p_direa.bbm", 320, 227, "Port", 103, 150},
        {"2p_direa.bbm", 320, 261, "IRQ", 103, 150},       {"2p_direa.bbm", 320, 295, "Baud", 103, 150},
        {"2p_direa.bbm", 320, 329, "Modem", 124, 129},     {"2p_modea.bbm", 320, 227, "Number", 103, 150},
        {"2p_modea.bbm", 320, 261, "Dialling", 133, 120},  {"2p_modea.bbm", 320, 295, "Answer", 133, 120},
        {"2p_modea.bbm", 320, 363, "Command", 103, 150},   {"2p_chana.bbm", 0, 160, "Channel", 89, 150},
    };
    // The label goes at (x + 8, y + 9) and the field at x + field_x, from y + 7 to y + 24. Weather
    // gives a label at 328, 136 and a panel at 453..573 by 134..151.
    for (const auto &f : fields) {
        items.push_back(label(f.x + 8, f.y + 9, f.word, f.area));
        items.push_back(panel(f.x + f.field_x, f.y + 7, f.x + f.field_x + f.field_w, f.y + 24, f.area));
    }
    // The phone book's heading and its six entry fields are all drawn into the phone-book area.
    items.push_back(label(8, 362, "Phone book", "2p_booka.bbm"));
    for (int column = 0; column < 2; column++)
        for (int line = 0; line < 3; line++)
            items.push_back(panel(43 + 135 * column, 376 + 16 * line, 43 + 135 * column + 96, 376 + 16 * line + 15,
                                  "2p_booka.bbm"));
    // The standard bottom row is added after all area contents, with prefix "2p".
    s.push_back({"2ply_off.lbm", "Two Player", join(items, bottom_standard("2p"))});
    return s;
}

// ---- The network lobby ----

std::vector<screen> network_screens()
{
    // The lobby screen plus its sprite group.
    std::vector<screen> s;
    // Holds the player list panel, the name field, the paired Limit/Free, On/No, game-type and
    // team buttons, and the Take off button.
    s.push_back({"net_off.lbm", "Network Game",
                 join({panel(10, 70, 305, 415), label(330, 356, "Name"),
                       // The name field: the typed name is its only word.
                       button("dummy.bbm", 447, 354, 577, 372, ""),
                       label(330, 68, "Weapons"), button("nw_weapl.bbm", 463, 67, 517, 86, "Limit"),
                       button("nw_weapi.bbm", 546, 67, 600, 86, "Free"),
                       label(330, 101, "Fuel"), button("nw_fuell.bbm", 463, 100, 517, 119, "Limit"),
                       button("nw_fueli.bbm", 546, 100, 600, 119, "Free"),
                       label(330, 134, "Collisions"), button("nw_colon.bbm", 480, 133, 509, 152, "On"),
                       button("nw_colof.bbm", 561, 133, 590, 152, "No"),
                       label(320, 168, "Game"), button("nw_death.bbm", 367, 167, 451, 186, "Melee"),
                       button("nw_captu.bbm", 489, 167, 613, 186, "Capture Flag"),
                       label(320, 202, "Team"), button("nw_bluet.bbm", 372, 201, 451, 220, "Blue"),
                       button("nw_redt.bbm", 521, 201, 600, 220, "Red"),
                       button("nw_commi.bbm", 528, 395, 639, 426, "Take off")},
                      bottom_standard("nw"))});
    // Team bars, server and plane markers and flags as sprites, each sized by its arguments.
    s.push_back({"", "",
                 {sprite("nw_b-bar.bbm", 289, 22, "blue bar"), sprite("nw_r-bar.bbm", 289, 22, "red bar"),
                  sprite("nw_serve.bbm", 16, 14, "server"), sprite("nw_taken.bbm", 11, 13, "plane"),
                  sprite("nw_r-flg.bbm", 13, 13, "red flag"), sprite("nw_b-flg.bbm", 13, 13, "blue flag")}});
    return s;
}

// ---- The manual's button strip (800 x 600 help screen) ----

std::vector<screen> helpview_screens()
{
    // One strip screen whose picture is narrower and taller than the menus.
    std::vector<screen> s;
    // The strip sits at x 600 of the help screen; its buttons are placed on
    // it by corner and size.
    s.push_back({"istripe.lbm", "Manual",
                 {button_sized("icontent.bbm", 35, 422, 132, 16, "Contents"),
                  button_sized("iindex.bbm", 35, 442, 132, 16, "Index"),
                  button_sized("icontrol.bbm", 35, 462, 132, 16, "Summary"),
                  button_sized("backpage.bbm", 31, 382, 31, 31, "<"),
                  button_sized("forpage.bbm", 68, 382, 31, 31, ">"),
                  button_sized("backchap.bbm", 104, 382, 31, 31, "<<"),
                  button_sized("forchap.bbm", 142, 382, 31, 31, ">>")},
                 200, 600});
    return s;
}

// std::map keeps groups sorted by name: front, helpview, logs, missions, network, payload, prefs,
// recog, twoplayer. Every lookup below walks them in that order.
std::map<std::string, std::vector<screen>> build_groups()
{
    return {{"front", front_screens()},       {"missions", mission_screens()}, {"prefs", prefs_screens()},
            {"recog", recog_screens()},       {"logs", log_screens()},         {"payload", payload_screens()},
            {"twoplayer", twoplayer_screens()}, {"network", network_screens()}, {"helpview", helpview_screens()}};
}

// The function-local static is built on the first call only, so every later call shares one table.
const std::map<std::string, std::vector<screen>> &groups()
{
    // All pointers and references handed out by the functions below point into this object, which
    // lives until the program ends.
    static const std::map<std::string, std::vector<screen>> all = build_groups();
    return all;
}

} // namespace

// An unknown name returns a reference to a static empty vector, so callers can loop over the
// result without checking.
const std::vector<screen> &group(const std::string &name)
{
    static const std::vector<screen> none;
    auto it = groups().find(name);
    return it == groups().end() ? none : it->second;
}

// Names follow the map's sorted order and are collected once.
const std::vector<std::string> &group_names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto &g : groups())
            n.push_back(g.first);
        return n;
    }();
    return names;
}

namespace {

// The first button of that picture (groups by name) and its group.
struct button_place {
    // Both pointers address members of the static group map, so they stay valid after the lookup
    // returns.
    const std::string *group = nullptr;
    const item *button = nullptr;
};

// Searches groups by name, screens in group order, then items in screen order, and returns the
// first button whose file matches. If nothing matches, both pointers stay null.
button_place locate_button(const std::string &file)
{
    for (const auto &g : groups())
        for (const screen &s : g.second)
            for (const item &i : s.items)
                if (i.kind == item_kind::button && i.file == file)
                    return {&g.first, &i};
    // Only button items count; areas, sprites and panels with the same file name are not matched.
    return {};
}

} // namespace

// Returns null when no screen has a button with that file.
const item *find_button(const std::string &file) { return locate_button(file).button; }

// An unmatched file gives a reference to a static empty string rather than null.
const std::string &button_group(const std::string &file)
{
    static const std::string none;
    const button_place p = locate_button(file);
    return p.group != nullptr ? *p.group : none;
}

// The table is copied into a vector once, on the first call, keeping its weapon id order.
const std::vector<payload_store> &payload_stores()
{
    static const std::vector<payload_store> all(std::begin(store_table), std::end(store_table));
    return all;
}

} // namespace menu_layout
