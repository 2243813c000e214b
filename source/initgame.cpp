// The simulator's start-up.
#include "source/initgame.h"

#include <cstdio>

#include "library/3dvisual/scene.h"
#include "library/config/libinit.h"
#include "library/config/prefs.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/blit.h"
#include "library/graphics/colour.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/input.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "library/ui/repaint.h"
#include "library/ui/uscreen.h"
#include "platform/board/glide.h"
#include "source/cmndline.h"
#include "source/drone/manmanip.h"
#include "source/drone/objtype.h"
#include "source/intro.h"
#include "source/menus/menus.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/prefscrn.h"
#include "source/menus/topten.h"
#include "source/models/models.h"
#include "source/prefload.h"
#include "source/sound/music.h"
#include "source/sound/sound.h"

// English until something changes it. loading_open reads it to pick the title picture, and
// loading_screen to skip stage pictures.
int32_t product_language = LANGUAGE_ENGLISH;
int32_t graphics_device;
int32_t graphics_mode = VMODE_640X480;
view_settings game_view_settings;
screen_record *loading_screen_record;

view_settings game_view_in_force()
{
    view_settings s = game_view_settings;
    if (s.cloud_mode == CLOUD_CLEAR)
        s.flags &= ~VIEW_CLOUDS;
    // The flags are changed only on this copy, so game_view_settings keeps its clouds switch for a
    // later change of weather.
    s.hidden_instance = player_object;
    return s;
}

// The front end's UI colours, chosen for the menu pictures' blue-grey
// palette: 246 face, 247 pressed face, 248 light edge, 249 button face,
// 250 highlight, 251 text, 252 dark edge.
const uint8_t frontend_ui_colours[7 * 3] = {
    52, 70, 92,    // 246
    40, 56, 76,    // 247
    150, 176, 204, // 248
    72, 96, 124,   // 249
    196, 214, 232, // 250
    255, 255, 255, // 251
    18, 28, 42,    // 252
};

namespace {

// The level loading_open starts the fade from. Level 0 shows the picture's own colours.
constexpr int32_t FADE_BLACK = 0x7fffffff;

// Left Shift held through start-up on the first run skips the preferences.
enum : int32_t { FIRST_RUN_SKIP_SCAN = SCAN_LEFT_SHIFT };

int32_t run_count;
picture_display loading_display;

// The pictures of stages 0 to 3, by stage. Any other stage gets blank.bbm.
const char *const stage_pictures[] = {"ni_sys.bbm", "ni_sound.bbm", "ni_miss.bbm", "ni_mapd.bbm"};

const char *const SOURCE_PATH = "\\source\\initgame";

// The loading fade in: 50 steps towards the title's own colours.
int32_t loading_fade_level(int32_t step) { return FADE_BLACK - (int32_t)((int64_t)step * FADE_BLACK / 50); }

void loading_open()
{
    // If graphics fail to start, nothing opens and loading_screen_record keeps its old value.
    if (!gfx_init(graphics_device, VMODE_640X480))
        return;
    repaint_all_clear();
    picture_display_open(loading_display, FADE_BLACK);
    loading_screen_record = loading_display.screen;
    input_event event;
    // Throws away every queued input event before the title shows.
    while (event_get(&event)) {
    }
    const char *title =
        product_language == LANGUAGE_AMERICAN ? "menuscrn\\tit-us.lbm" : "menuscrn\\newintro.lbm";
    // If the title fails to load, the display stays open without a fade.
    if (!picture_display_show(loading_display, title))
        return;
    screen_flip();
    for (int32_t i = 0; i < 50; i++) {
        palette_effect_set_level(loading_display.fade, loading_fade_level(i), 1);
        picture_frame_wait();
    }
    palette_effect_set_level(loading_display.fade, 0, 1);
}

void loading_close()
{
    picture_display_close(loading_display);
    loading_screen_record = nullptr;
}

void loading_stage_picture(int32_t stage)
{
    // 32 bytes: the longest name here, "menuscrn\ni_sound.bbm", takes 21 with its terminator.
    char path[32];
    std::snprintf(path, sizeof path, "menuscrn\\%s",
                  stage >= 0 && stage <= 3 ? stage_pictures[stage] : "blank.bbm");
    if (!file_exists(path))
        return;
    uint8_t *pixels = nullptr;
    int32_t width = 0, height = 0;
    // A missing file or failed load draws nothing. After a draw, the pixels are freed once the
    // flip has shown them.
    if (!picture_load(path, &pixels, &width, &height, 0, nullptr) || pixels == nullptr)
        return;
    screen_select(loading_screen_record);
    const sprite_header sprite = {width, height, 0, 0, pixels};
    sprite_draw(LOADING_PICTURE_X, LOADING_PICTURE_Y, &sprite);
    screen_flip();
    memory_free(pixels, SOURCE_PATH, __LINE__);
}

// The first screen: on the first run (unless Left Shift is held) the
// preferences open over the main screen.
void first_screen()
{
    // Left Shift is read only on the first run. On that path the run count is stored before the
    // screens open; on the other, after.
    if (run_count == 0 && !key_is_down(FIRST_RUN_SKIP_SCAN)) {
        run_count_bump();
        if (main_screen != nullptr)
            screen_stack_goto_locked(main_screen);
        if (prefs_screen != nullptr)
            screen_stack_goto(prefs_screen);
    } else {
        if (main_screen != nullptr)
            screen_stack_goto(main_screen);
        run_count_bump();
    }
}

} // namespace

int32_t run_count_get() { return run_count; }

void run_count_set(int32_t value) { run_count = value; }

void run_count_bump()
{
    // Stops at INT32_MAX. The value is written to the preferences on every call, capped or not.
    if (run_count < INT32_MAX)
        run_count++;
    prefs_set_int("Quick Start Game Runs", run_count);
}

void loading_screen(int32_t stage)
{
    // Stage 0 also falls through, so its own picture is drawn after the title.
    if (stage == 0)
        loading_open();
    // In American English only the title opens and closes; no stage picture is drawn.
    if (product_language == LANGUAGE_AMERICAN && stage != LOADING_STAGE_END)
        return;
    if (stage == LOADING_STAGE_END) {
        loading_close();
        return;
    }
    loading_stage_picture(stage);
}

int32_t quit_exit_status(int32_t code) { return code & 0xff; }

int32_t quit_to_system(int32_t code, key_handler *)
{
    // Music stops first, then the exit list runs, then the process ends with the key code's low
    // byte.
    music_shutdown();
    exit_run();
    exit_process(quit_exit_status(code));
}

int z44_main(int argc, char **argv)
{
    pointer_busy = 1;
    library_init("z44.rop");
    // The environment and command line are read, then the preferences, all before the loading
    // display opens with graphics_device and product_language.
    cmndline_from_env("VORNGS");
    cmndline_parse(argc, argv);
    prefs_load_all();
    loading_screen(0);
    key_add_handler(QUIT_KEY_CTRL_Q, quit_to_system);
    key_add_handler(QUIT_KEY_CTRL_ALT_DEL, quit_to_system);

    loading_screen(1);
    sound_initialise();
    loading_screen(2);
    mission_list_load();
    ui_palette_set_table(frontend_ui_colours);
    loading_screen(3);

    int32_t zone = WAR_ZONE_DEFAULT;
    prefs_get_int("Set Map", &zone);
    // A stored zone outside Israel to Nevada falls back to the default.
    if (zone < WAR_ZONE_ISRAEL || zone > WAR_ZONE_NEVADA)
        zone = WAR_ZONE_DEFAULT;
    pointer_busy = 1;
    set_war_zone(zone);

    // On every tenth run past zero, the count is printed and flushed.
    if (run_count > 0 && run_count % 10 == 0) {
        std::printf("%d\n\n", run_count);
        std::fflush(stdout);
    }
    glide_init();
    grSstControl(GR_CONTROL_DEACTIVATE);

    payload_tables_load();
    topten_load();

    pointer_busy = 1;
    menus_build_all();
    world3d_set_object_hook(human_draw_hook);
    manmanip_load_all();
    objtype_init();

    // The loading display is freed before the intro plays.
    loading_screen(LOADING_STAGE_END);
    intro_play();
    repaint_all();
    first_screen();
    music_play_theme();

    // The pointer is released, unconfined and shown before this thread ends.
    pointer_busy = 0;
    pointer_unconfine();
    pointer_show();
    thread_exit();
}
