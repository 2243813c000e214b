// The front-end screens of the main menus: main, quick start, combat, war
// zone, campaign situation, exit, the help pages, promotion and medals, and
// the screens that are built but never shown.
#include "source/menus/screens.h"

#include <cstdio>

#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/memory.h"
#include "library/ui/utext.h"
#include "source/dispkeys.h"
#include "source/initgame.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/notify.h"
#include "source/menus/network.h"
#include "source/menus/topten.h"
#include "source/menus/twoplayer.h"

// Each screen pointer stays null until its build function below runs, and every screen made
// through menu_screen starts hidden. help_pages, promo_screen, medal_screens, tv_scores_screen and
// topten_screen are all filled by promo_screens_build.
ui_object *exit_screen;
ui_object *main_screen;
ui_object *quickstart_screen;
ui_object *combat_screen;
ui_object *warzone_screen;
ui_object *situation_screen;
ui_object *help_pages[HELP_PAGE_COUNT];
ui_object *promo_screen;
ui_object *medal_screens[MEDAL_COUNT];
ui_object *tv_scores_screen;
ui_object *topten_screen;

// warzone_maps gets its buttons in the order of the maps table in warzone_screen_build. The two
// bottom arrays are indexed by slot, so any slot a row does not build keeps its old value.
ui_object *warzone_maps[WARZONE_MAP_COUNT];
ui_object *warzone_bottom[BOTTOM_COUNT];
ui_object *warzone_remote_message;
ui_object *situation_text;
ui_object *situation_load_button;
ui_object *situation_bottom[BOTTOM_COUNT];
ui_object *air_combat_button;
ui_object *gnd_combat_button;
ui_object *invincible_toggle;
ui_object *training_crashes_toggle;
ui_object *training_weapons_toggle;

// One name text and one score text per row, row i at y = TOPTEN_Y + TOPTEN_ROW_STEP * i; row 3,
// for example, sits at y = 150.
ui_object *topten_name_texts[TOPTEN_ROWS];
ui_object *topten_score_texts[TOPTEN_ROWS];
ui_object *topten_last_score;

// Indexed by slot through menu_bottom_row. Each span is 111 wide, and neighbours overlap by a few
// pixels: help ends at 111, while prefs starts at 106.
const bottom_place bottom_places[BOTTOM_COUNT] = {
    {"Small Help Button", 0, 111},    {"Small Prefs Button", 106, 217}, {"Small Log Button", 212, 323},
    {"Small Recog Button", 320, 431}, {"Small Back Button", 425, 536},  {"Small Quit Button", 526, 637},
};

namespace {

// Passed together with __LINE__ to memory_alloc as the source location of the digit block's
// allocation.
const char *const SOURCE_PATH = "\\source\\menus\\screens";

// The default callback for each slot, in bottom_places order. menu_bottom_row uses it when a
// bottom_button's action is null.
const ui_callback bottom_actions[BOTTOM_COUNT] = {notify_help_button, notify_prefs_button, notify_show_logs,
                                                  notify_recog_button, notify_back_button, menu_quit_button};

// The remote label is as wide as this from the display's right edge.
enum : int32_t { REMOTE_MESSAGE_WIDTH = 120, REMOTE_MESSAGE_HEIGHT = 20 };

// The digits of the never-shown TV scores screen: a column of ten 44 x 50
// pictures.
enum : int32_t { TV_DIGIT_WIDTH = 44, TV_DIGIT_HEIGHT = 50, TV_DIGITS = 10, TV_COLUMNS = 4 };
// For each column, the digit picture it shows. Column i's sprite starts at tv_column_digits[i] *
// 44 * 50 bytes into the block.
const int32_t tv_column_digits[TV_COLUMNS] = {0, 1, 9, 7};
// Allocated on the first build only and never freed here, so a second build reuses the pixels
// already loaded.
uint8_t *tv_digit_block;
// Each entry points into tv_digit_block, and the column's bitmap button is given the entry's
// address, so the array lives at file scope.
sprite_header tv_digit_sprites[TV_COLUMNS];

// The top-ten rows.
enum : int32_t { TOPTEN_Y = 90, TOPTEN_ROW_STEP = 20 };

// Lets a font pointer travel in a tag list the same way as any other pointer tag.
intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }

// The big buttons down the right of a screen, each from x1 to the edge.
struct column_button {
    const char *name;
    // The button's vertical span. menu_button_column always gives it x2 = 639, the right edge.
    int32_t y1, y2;
    const char *picture;
    ui_callback action;
};

// When made is given, it must hold count entries, and they are filled in table order.
void menu_button_column(ui_object *screen, int32_t x1, const column_button *buttons, int32_t count,
                        ui_object **made = nullptr)
{
    for (int32_t i = 0; i < count; i++) {
        const column_button &b = buttons[i];
        ui_object *button = menu_button(screen, b.name, x1, b.y1, 639, b.y2, b.picture, b.action);
        if (made != nullptr)
            made[i] = button;
    }
}

// Names and pictures are 1-based, so page 0 becomes "Help page 1" with "h1_off.lbm". Every page
// gets the same three buttons in the bottom row.
void help_page_build(int32_t page)
{
    char name[32], picture[32];
    std::snprintf(name, sizeof name, "Help page %d", page + 1);
    std::snprintf(picture, sizeof picture, "h%d_off.lbm", page + 1);
    ui_object *screen = menu_screen(name, picture, nullptr);
    menu_button(screen, "Forward Button", 320, 445, 413, 476, "hl_forwa.bbm", help_forward_button);
    menu_button(screen, "Back Button", 425, 445, 536, 476, "hl_back.bbm", help_back_button);
    menu_button(screen, "Exit Button", 526, 445, 637, 476, "hl_exit.bbm", help_exit_button);
    help_pages[page] = screen;
}

// A promotion or medal screen: a picture and one small "Exit" button at the
// display's bottom-right corner.
ui_object *award_screen_build(const char *name, const char *picture, int32_t value)
{
    // The screen has no display callback, so showing it triggers nothing beyond the picture.
    ui_object *screen = menu_screen(name, picture, nullptr);
    // The button is placed at the clip rectangle's far corner with TAG_KEEP_INSIDE set. TAG_VALUE
    // tells debrief_award_button which award was shown: 1 for promotion and 2 to 4 for the medals.
    object_create(UI_PUSH_BUTTON, screen, "Exit",
                  {TAG_POSITION, display_size.clip.x2, display_size.clip.y2, TAG_SIZE, 41, 15, TAG_KEEP_INSIDE,
                   TAG_FONT, font_tag(menu_font_15), TAG_TEXT, ui_tag_ptr("Exit"), TAG_AT_BACK, 1, TAG_POPUP, 0,
                   TAG_VALUE, value, TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK, ui_tag_ptr(debrief_award_button),
                   TAG_END});
    return screen;
}

void tv_scores_screen_build()
{
    tv_scores_screen = menu_screen("TV Scores Screen", "tv_demo.lbm", notify_tv_display);
    // The area is 176 wide (437 to 613), exactly four 44-pixel digit columns.
    ui_object *area = object_create(UI_BOX, tv_scores_screen, "Sprite area",
                                    {TAG_BOUNDS, 437, 200, 613, 250, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
    // This null check is what makes the allocation and load happen only once.
    if (tv_digit_block == nullptr) {
        // One byte per pixel: 44 * 50 * 10 = 22000 bytes. They are loaded as a single picture 44
        // wide and 500 tall, each digit being a 2200-byte slice.
        const int32_t size = TV_DIGIT_WIDTH * TV_DIGIT_HEIGHT * TV_DIGITS;
        tv_digit_block = static_cast<uint8_t *>(memory_alloc((uint32_t)size, SOURCE_PATH, __LINE__));
        picture_load_into(menu_picture_path("tv_score.bbm"), tv_digit_block, TV_DIGIT_WIDTH,
                          TV_DIGIT_HEIGHT * TV_DIGITS, 0, nullptr);
    }
    for (int32_t i = 0; i < TV_COLUMNS; i++) {
        // For column 2, the digit is 9, so the sprite starts 9 * 2200 = 19800 bytes into the
        // block.
        tv_digit_sprites[i] = {TV_DIGIT_WIDTH, TV_DIGIT_HEIGHT, 0, 0,
                               tv_digit_block + (size_t)tv_column_digits[i] * TV_DIGIT_WIDTH * TV_DIGIT_HEIGHT};
        char name[32];
        std::snprintf(name, sizeof name, "Column %d Sprite", i + 1);
        // Columns sit side by side at x = 44 * i inside the area.
        object_create(UI_BITMAP_BUTTON, area, name,
                      {TAG_POSITION, TV_DIGIT_WIDTH * i, 0, TAG_SIZE, TV_DIGIT_WIDTH, TV_DIGIT_HEIGHT, TAG_PICTURE,
                       ui_tag_ptr(&tv_digit_sprites[i]), TAG_END});
    }
    menu_button(tv_scores_screen, "Small Back Button", 526, 445, 637, 476, "qs_quit.bbm", notify_back_button);
}

// Declared here so exit_screen_build can call it. The definition is at the end of the file.
void credits_fill(ui_object *credits);

} // namespace

// The screen is a hidden full-size picture under menu_root. A display callback is only attached
// when one is given, so screens built with null react to nothing on display.
ui_object *menu_screen(const char *name, const char *picture, ui_callback on_display)
{
    ui_object *screen = object_create(UI_PICTURE, menu_root, name,
                                      {TAG_VISIBLE, 0, TAG_FILL_PARENT, TAG_PICTURE_FILE,
                                       ui_tag_ptr(menu_picture_path(picture)), TAG_END});
    if (on_display != nullptr)
        object_set_attrs(screen, {TAG_EVENT_ONLY, EV_DISPLAY, TAG_CALLBACK, ui_tag_ptr(on_display), TAG_END});
    return screen;
}

// When background is false, TAG_NO_BACKGROUND is 1, so the button shows only its picture. Only
// EV_SELECT reaches the action.
ui_object *menu_button(ui_object *parent, const char *name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       const char *picture, ui_callback action, bool background)
{
    return object_create(UI_PUSH_BUTTON, parent, name,
                         {TAG_BOUNDS, x1, y1, x2, y2, TAG_NO_BACKGROUND, background ? 0 : 1, TAG_EVENT_ONLY,
                          EV_SELECT, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path(picture)), TAG_CALLBACK,
                          ui_tag_ptr(action), TAG_END});
}

// The picture name joins prefix and word, for example "qs" and "help" give "qs_help.bbm". A name
// longer than the 16-byte buffer is cut short by snprintf. A null name or action falls back to the
// slot's entry in bottom_places or bottom_actions. If row is given, it must have BOTTOM_COUNT
// entries.
void menu_bottom_row(ui_object *parent, const char *prefix, const bottom_button *buttons, int32_t count,
                     ui_object **row)
{
    for (int32_t i = 0; i < count; i++) {
        const bottom_button &b = buttons[i];
        const bottom_place &place = bottom_places[b.slot];
        char picture[16];
        std::snprintf(picture, sizeof picture, "%s_%s.bbm", prefix, b.word);
        ui_object *button = menu_button(parent, b.name != nullptr ? b.name : place.name, place.x1, BOTTOM_Y1,
                                        place.x2, BOTTOM_Y2, picture,
                                        b.action != nullptr ? b.action : bottom_actions[b.slot]);
        if (row != nullptr)
            row[b.slot] = button;
    }
}

// All six slots take their default names and actions. This row's log picture word is "logs",
// whereas the main screen uses "log".
void menu_bottom_row_with_back(ui_object *parent, const char *prefix, ui_object **row)
{
    static const bottom_button buttons[BOTTOM_COUNT] = {
        {BOTTOM_HELP, "help", nullptr, nullptr},   {BOTTOM_PREFS, "prefs", nullptr, nullptr},
        {BOTTOM_LOG, "logs", nullptr, nullptr},    {BOTTOM_RECOG, "recog", nullptr, nullptr},
        {BOTTOM_BACK, "back", nullptr, nullptr},   {BOTTOM_QUIT, "quit", nullptr, nullptr},
    };
    menu_bottom_row(parent, prefix, buttons, BOTTOM_COUNT, row);
}

// The width comes from display_size, so it must be known before this runs. On a 640-wide display,
// the label spans x 520 to 640 and y 0 to 20. It starts hidden and takes no picks.
ui_object *menu_remote_message(ui_object *parent)
{
    const int32_t w = display_size.width;
    return object_create(UI_TOGGLE, parent, "Remote Controlled message",
                         {TAG_BOUNDS, w - REMOTE_MESSAGE_WIDTH, 0, w, REMOTE_MESSAGE_HEIGHT, TAG_FONT,
                          font_tag(menu_font_15), TAG_TEXT, ui_tag_ptr("Remote Controlled"), TAG_PICKABLE, 0,
                          TAG_VISIBLE, 0, TAG_END});
}

void exit_screen_build()
{
    exit_screen = menu_screen("Exit Screen", "exit_off.lbm", nullptr);
    // These two buttons pass true, so unlike the other menu buttons they keep a background.
    menu_button(exit_screen, "Quit Game", 525, 445, 636, 476, "ex_quit.bbm", quit_button, true);
    menu_button(exit_screen, "Don't Quit Game", 420, 445, 531, 476, "ex_back.bbm", notify_pop_button, true);
    ui_object *credits = object_create(UI_TEXT, exit_screen, "Credits",
                                       {TAG_POSITION, 110, 15, TAG_SIZE, 500, 420, TAG_FONT, font_tag(&font_large),
                                        TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_END});
    // The credits text is created empty and filled right away.
    credits_fill(credits);
}

void main_screen_build()
{
    // The display keys are registered before any object of the main screen is made.
    display_keys_register();
    main_screen = menu_screen("Main Screen", "main_off.lbm", notify_main_display);
    static const column_button column[] = {
        {"Quick Button", 37, 108, "mn_qstrt.bbm", notify_quick_button},
        {"Combat Button", 180, 251, "mn_comba.bbm", notify_combat_button},
        {"Training Button", 323, 394, "mn_train.bbm", notify_training_button},
    };
    // Only the main screen's column starts at x 400 with these three buttons. The back slot of its
    // bottom row is swapped for the animation button.
    menu_button_column(main_screen, 400, column, 3);
    static const bottom_button row[] = {
        {BOTTOM_HELP, "help", nullptr, nullptr},
        {BOTTOM_PREFS, "prefs", nullptr, nullptr},
        {BOTTOM_LOG, "log", nullptr, nullptr},
        {BOTTOM_RECOG, "recog", nullptr, nullptr},
        {BOTTOM_BACK, "anim", "Small Anims Button", animation_button},
        {BOTTOM_QUIT, "quit", nullptr, nullptr},
    };
    menu_bottom_row(main_screen, "mn", row, BOTTOM_COUNT);
}

void topten_screen_build()
{
    // Despite the function's name, this builds the quick start screen. The top-ten rows it adds
    // are placed on that screen, not on topten_screen.
    quickstart_screen = menu_screen("Quick Start Screen", "qs_off.lbm", notify_quickstart_display);
    static const column_button zones[] = {
        {"Quick Start Warzone 1", 36, 107, "qs_wz1.bbm", quickstart_warzone1},
        {"Quick Start Warzone 2", 132, 203, "qs_wz2.bbm", quickstart_warzone2},
        {"Quick Start Warzone 3", 229, 300, "qs_wz3.bbm", quickstart_warzone3},
    };
    menu_button_column(quickstart_screen, 400, zones, 3);
    ui_object *area = object_create(UI_BOX, quickstart_screen, "Quickstart game type area",
                                    {TAG_BOUNDS, 365, 370, 591, 401, TAG_PICKABLE, 0, TAG_NO_BACKGROUND, 1, TAG_END});
    air_combat_button = object_create(UI_PICTURE_BUTTON, area, "Air combat button",
                                      {TAG_BOUNDS, 0, 0, 111, 31, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY,
                                       EV_MOUSE_CLICK, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("qs_airco.bbm")),
                                       TAG_CALLBACK, ui_tag_ptr(notify_quickstart_kind), TAG_END});
    gnd_combat_button = object_create(UI_PICTURE_BUTTON, area, "Gnd combat button",
                                      {TAG_BOUNDS, 115, 0, 226, 31, TAG_NO_BACKGROUND, 1, TAG_EVENT_ONLY,
                                       EV_MOUSE_CLICK, TAG_PICTURE_FILE, ui_tag_ptr(menu_picture_path("qs_groun.bbm")),
                                       TAG_CALLBACK, ui_tag_ptr(notify_quickstart_kind), TAG_END});
    // Air starts selected and ground unselected. quickstart_type_set keeps the stored quick start
    // type in step with the two buttons.
    object_set_attrs(gnd_combat_button, {TAG_STATE, 0, TAG_END});
    object_set_attrs(air_combat_button, {TAG_STATE, 1, TAG_END});
    quickstart_type_set(QUICKSTART_AIR);
    menu_bottom_row_with_back(quickstart_screen, "qs");

    // Name boxes span x 65 to 350, sit at the back and receive keys through topten_key_handler.
    for (int32_t i = 0; i < TOPTEN_ROWS; i++)
        topten_name_texts[i] =
            object_create(UI_TEXT, quickstart_screen, "List of Top Ten names",
                          {TAG_POSITION, 65, TOPTEN_Y + TOPTEN_ROW_STEP * i, TAG_SIZE, 285, 20, TAG_FONT,
                           font_tag(menu_font_19), TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_AT_BACK, 1,
                           TAG_SELECT_LINES, 1, TAG_INSET, 1, TAG_EVENT_ONLY, EV_KEY, TAG_CALLBACK,
                           ui_tag_ptr(topten_key_handler), TAG_END});
    // Score boxes span x 285 to 345, over the right end of the name boxes. They are drawn in front
    // and cannot be picked.
    for (int32_t i = 0; i < TOPTEN_ROWS; i++)
        topten_score_texts[i] =
            object_create(UI_TEXT, quickstart_screen, "List of Top Ten scores",
                          {TAG_POSITION, 285, TOPTEN_Y + TOPTEN_ROW_STEP * i, TAG_SIZE, 60, 20, TAG_FONT,
                           font_tag(menu_font_19), TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_IN_FRONT, 1, TAG_PICKABLE,
                           0, TAG_END});
    topten_last_score = object_create(UI_TEXT, quickstart_screen, "Last score",
                                      {TAG_POSITION, 191, 362, TAG_SIZE, 60, 20, TAG_FONT, font_tag(menu_font_19),
                                       TAG_FIRST_LINE, 0, TAG_SHADOW, 1, TAG_INSET, 1, TAG_IN_FRONT, 1,
                                       TAG_PICKABLE, 0, TAG_END});
    // The toggle starts in state 0 and is shown from the first display.
    invincible_toggle = object_create(UI_TOGGLE, quickstart_screen, "Invincible button on",
                                      {TAG_BOUNDS, 425, 330, 536, 361, TAG_NO_BACKGROUND, 1, TAG_VISIBLE, 1,
                                       TAG_STATE, 0, TAG_EVENT_ONLY, EV_SELECT, TAG_PICTURE_FILE,
                                       ui_tag_ptr(menu_picture_path("qs_invin.bbm")), TAG_CALLBACK,
                                       ui_tag_ptr(notify_invincible_toggle), TAG_END});
}

void warzone_screen_build()
{
    warzone_screen = menu_screen("Game Screen", "wz_off.lbm", nullptr);
    static const column_button maps[WARZONE_MAP_COUNT] = {
        {"Europe Map", 36, 107, "wz_israe.bbm", map_select_warzone1},
        {"Korea Map", 132, 203, "wz_korea.bbm", map_select_warzone2},
        {"Cyprus Map", 229, 300, "wz_cypru.bbm", map_select_warzone3},
    };
    // The three map buttons are stored in warzone_maps for later use.
    menu_button_column(warzone_screen, 400, maps, WARZONE_MAP_COUNT, warzone_maps);
    // On top of EV_SELECT, each map's callback is also given the pointer entering and leaving the
    // button.
    for (ui_object *map : warzone_maps)
        object_set_attrs(map, {TAG_EVENT_ADD, EV_ENTER, TAG_EVENT_ADD, EV_LEAVE, TAG_END});
    warzone_remote_message = menu_remote_message(warzone_screen);
    menu_bottom_row_with_back(warzone_screen, "wz", warzone_bottom);
}

void combat_screen_build()
{
    combat_screen = menu_screen("Combat Screen", "comb_off.lbm", notify_combat_display);
    // This column starts at x 390 rather than 400, and has a fourth button at 324 to 395.
    static const column_button buttons[4] = {
        {"Single Missions Button", 36, 107, "cb_singl.bbm", notify_single_missions_button},
        {"Campaign Button", 132, 203, "cb_campa.bbm", notify_campaign_button},
        {"Network Button", 229, 300, "cb_netwo.bbm", netlobby_enter},
        {"Two player Button", 324, 395, "cb_twopl.bbm", twoplayer_enter},
    };
    ui_object *made[4];
    menu_button_column(combat_screen, 390, buttons, 4, made);
    // The first three carry the menu font.
    for (int32_t i = 0; i < 3; i++)
        object_set_attrs(made[i], {TAG_FONT, font_tag(menu_font_15), TAG_END});
    menu_bottom_row_with_back(combat_screen, "cb");
}

void situation_screen_build()
{
    // No display callback is attached; situation_text and situation_load_button are kept for other
    // code to fill and use.
    situation_screen = menu_screen("Situation Screen", "c_isr_of.lbm", nullptr);
    situation_text = object_create(UI_TEXT, situation_screen, "Situation Text",
                                   {TAG_BOUNDS, 334, 68, 624, 370, TAG_FONT, font_tag(menu_font_15), TAG_WRAP, 1,
                                    TAG_SELECT, 0, TAG_SHADOW, 1, TAG_END});
    situation_load_button = menu_button(situation_screen, "Load Mission", 528, 395, 639, 426, "mi_commi.bbm",
                                        mission_start);
    object_set_attrs(situation_load_button, {TAG_FONT, font_tag(menu_font_15), TAG_END});
    menu_bottom_row_with_back(situation_screen, "mi", situation_bottom);
}

void training_toggles_build()
{
    // The toggles live on the mission select screen; without it there is
    // nothing to put them on.
    if (mselect_screen == nullptr)
        return;
    training_crashes_toggle = object_create(UI_TOGGLE, mselect_screen, "training crashes button on",
                                            {TAG_BOUNDS, 320, 395, 431, 426, TAG_NO_BACKGROUND, 1, TAG_VISIBLE, 1,
                                             TAG_EVENT_ONLY, EV_SELECT, TAG_PICTURE_FILE,
                                             ui_tag_ptr(menu_picture_path("tr_nocr1.bbm")), TAG_CALLBACK,
                                             ui_tag_ptr(notify_training_crashes_toggle), TAG_END});
    training_weapons_toggle = object_create(UI_TOGGLE, mselect_screen, "Training weapons button on",
                                            {TAG_BOUNDS, 424, 395, 535, 426, TAG_NO_BACKGROUND, 1, TAG_VISIBLE, 1,
                                             TAG_EVENT_ONLY, EV_SELECT, TAG_PICTURE_FILE,
                                             ui_tag_ptr(menu_picture_path("tr_free1.bbm")), TAG_CALLBACK,
                                             ui_tag_ptr(notify_training_weapons_toggle), TAG_END});
}

void promo_screens_build()
{
    // The help pages are built here along with the award screens.
    for (int32_t page = 0; page < HELP_PAGE_COUNT; page++)
        help_page_build(page);
    promo_screen = award_screen_build("Promo Screen", "prm_lt.lbm", 1);
    static const char *const medals[MEDAL_COUNT][2] = {
        {"Medal 1 Screen", "bstar.lbm"}, {"Medal 2 Screen", "fcross.lbm"}, {"Medal 3 Screen", "honor.lbm"}};
    for (int32_t i = 0; i < MEDAL_COUNT; i++)
        medal_screens[i] = award_screen_build(medals[i][0], medals[i][1], i + 2);
    tv_scores_screen_build();
    // The top ten screen's only content is its picture and its display callback.
    topten_screen = menu_screen("Top Ten Screen", "topten.lbm", topten_screen_display);
}

namespace {

// The credits page: its title, then each role's heading and names.
struct credits_role {
    // The Italian heading is used only when the language is Italian; every other language gets the
    // English heading.
    const char *heading;
    const char *heading_italian;
    const char *names;
};
// Each entry becomes two lines of the credits text: the heading, then the names indented by four
// spaces.
const credits_role credits_roles[] = {
    {"Flight model and simulation", "Modello di volo e simulazione", "The Z44 team"},
    {"3D world and renderer", "Mondo 3D e grafica", "The Z44 team"},
    {"Front end and missions", "Interfaccia e missioni", "The Z44 team"},
    {"Weapons, drones and war model", "Armi, droni e guerra", "The Z44 team"},
    {"Sound and music", "Suoni e musica", "Synthesised by the sample data kit"},
    {"Pictures and sample data", "Immagini e dati", "Generated by the sample data kit"},
    {"Testing", "Collaudo", "Headless runs on the program's own clock"},
};

// The title line and a closing line differ for the American edition. A line longer than the
// 100-byte buffer is cut short by snprintf.
void credits_fill(ui_object *credits)
{
    object_append_text(credits, product_language == LANGUAGE_AMERICAN ? "Z44 - American edition\n"
                                                                      : "Z44 - combat flight simulator\n");
    object_append_text(credits, "\n");
    for (const credits_role &role : credits_roles) {
        char line[100];
        std::snprintf(line, sizeof line, "%s\n",
                      product_language == LANGUAGE_ITALIAN ? role.heading_italian : role.heading);
        object_append_text(credits, line);
        std::snprintf(line, sizeof line, "    %s\n", role.names);
        object_append_text(credits, line);
    }
    if (product_language == LANGUAGE_AMERICAN)
        object_append_text(credits, "\nThanks for flying the Z44.\n");
}

} // namespace
