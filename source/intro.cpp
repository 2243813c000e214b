// The intro and exit pictures.
#include "source/intro.h"

#include "library/animplay/anim.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"
#include "library/os/file.h"
#include "library/system/input.h"
#include "library/system/mouse.h"
#include "library/system/timer.h"
#include "source/initgame.h"
#include "source/menus/prefscrn.h"

int32_t goodbye_picture;

namespace {

// The fade level that shows the screen fully black. A fade out ends here and a fade in starts from
// it: fade_level_in(0) is 50 × 0x7fffffff / 50 = 0x7fffffff.
constexpr int32_t FADE_BLACK = 0x7fffffff;

// ending_picture_path maps any value other than these to the lumen picture; ending_picture shows
// nothing for GOODBYE_NONE.
enum : int32_t { GOODBYE_NONE = 0, GOODBYE_SUNSET = 2, GOODBYE_SEASHORE = 3 };

// The pictures of the intro and the exit title.
picture_display intro_display;

// Drains every pending event unread, so a press made before a sequence cannot skip it.
void input_discard()
{
    input_event event;
    while (event_get(&event)) {
    }
}

// Every fade step and hold pass steps the shared seed once, so the seeds
// differ from run to run.
void seed_step() { random_rand(); }

// Needs intro_display.fade to have been created by picture_display_open first.
void fade_set(int32_t level) { palette_effect_set_level(intro_display.fade, level, 1); }

// A fade in or out of 50 steps; with skip_allowed a skip ends it at once
// (true returned).
bool fade(bool in, bool skip_allowed)
{
    for (int32_t i = 0; i < FADE_STEPS; i++) {
        if (skip_allowed && intro_skip_pressed())
            return true;
        fade_set(in ? fade_level_in(i) : fade_level_out(i));
        seed_step();
        picture_frame_wait();
    }
    // The loop's last step is still one fiftieth short (in: 1/50 of black, out: 49/50), so the end
    // level is set outright.
    fade_set(in ? 0 : FADE_BLACK);
    return false;
}

// Waits until the tick time reaches the end; true when skipped.
bool hold_until(int32_t end, bool skip_allowed)
{
    // Comparing the difference means an end already in the past returns false at once, with no
    // frame waited.
    while (ticks_now() - end < 0) {
        if (skip_allowed && intro_skip_pressed())
            return true;
        seed_step();
        picture_frame_wait();
    }
    return false;
}

// The front-end display with a black screen of its size selected.
void black_screen_prepare()
{
    gfx_init(graphics_device, VMODE_640X480);
    picture_display_open(intro_display, FADE_BLACK);
    input_discard();
}

// American builds play two logo movies and the others one, then the intro. It ends on the black
// display so intro_play's close has something to free.
void intro_movies()
{
    gfx_init(graphics_device, VMODE_640X480);
    if (product_language == LANGUAGE_AMERICAN) {
        movie_play("anims\\ovalis_f.rpl");
        movie_play("anims\\qm_short.rpl");
    } else {
        movie_play("anims\\qm_logo.rpl");
    }
    movie_play("anims\\intro.rpl");
    black_screen_prepare();
}

void intro_pictures()
{
    black_screen_prepare();
    // The logo's hold is measured from t0, so its fade in counts inside the 800 ticks (4 s).
    const int32_t t0 = ticks_now();
    int32_t title_from = t0;
    if (picture_display_show(intro_display, "menuscrn\\qm.lbm")) {
        const bool skipped = fade(true, true) || hold_until(t0 + INTRO_HOLD_TICKS, true);
        if (!skipped) {
            // The title's hold starts from here, so the logo's fade out and the title's fade in
            // use up part of it. After a skip, or with no logo file, it stays t0.
            title_from = ticks_now();
            fade(false, true);
        }
    }
    // The skipped fade may have stopped mid-level, so the next palette is installed under full
    // black.
    fade_set(FADE_BLACK);
    if (picture_display_show(intro_display, "menuscrn\\title.lbm")) {
        if (!fade(true, true))
            hold_until(title_from + INTRO_HOLD_TICKS, true);
        // Forces full brightness whether the fade in finished, was skipped, or was followed by a
        // skipped hold.
        fade_set(0);
    }
}

const char *ending_picture_path()
{
    switch (goodbye_picture) {
    case GOODBYE_SUNSET:
        return "menuscrn\\sunset.lbm";
    case GOODBYE_SEASHORE:
        return "menuscrn\\seashore.lbm";
    default:
        return "menuscrn\\lumen.lbm";
    }
}

} // namespace

// The fade is made only once; a reopen only sets its level. The new or reused screen is selected
// and cleared to colour 0.
void picture_display_open(picture_display &display, int32_t fade_level)
{
    if (display.fade == nullptr)
        display.fade = palette_effect_new(0, 0, 0, 256, fade_level, 0, 0, 0);
    palette_effect_set_level(display.fade, fade_level, 1);
    if (display.screen == nullptr)
        display.screen = screen_create(display_size.width, display_size.height);
    screen_select(display.screen);
    screen_clear(0);
}

void picture_display_close(picture_display &display)
{
    if (display.screen != nullptr) {
        // The screen is deselected before it is freed, so the current screen never points at freed
        // memory.
        if (screen_current() == display.screen)
            screen_select(nullptr);
        screen_free(display.screen);
    }
    // The fields are reset so a later open creates both parts again.
    display.screen = nullptr;
    if (display.fade != nullptr)
        palette_effect_free(display.fade);
    display.fade = nullptr;
}

bool picture_display_show(picture_display &display, const char *path)
{
    if (display.screen == nullptr || !file_exists(path))
        return false;
    // 256 colours of 3 bytes each, zeroed beforehand.
    uint8_t palette[768] = {0};
    picture_load_into(path, display.screen->pixels, display.screen->width, display.screen->height, 0, palette);
    screen_select(display.screen);
    screen_flip();
    // The palette goes in after the flip while the fade level stays where it is. At FADE_BLACK the
    // picture remains hidden until a fade brings it up.
    palette_set_entries(palette, 0, 256, 1);
    return true;
}

void picture_frame_wait()
{
    display_wait_vblank();
    ticks_step(FRAME_WAIT_TICKS);
}

// The 64-bit product avoids overflow: 50 × 0x7fffffff does not fit in 32 bits. Step 25 gives
// 1073741823, about half black.
int32_t fade_level_in(int32_t step) { return (int32_t)((int64_t)(FADE_STEPS - step) * FADE_BLACK / FADE_STEPS); }

int32_t fade_level_out(int32_t step) { return (int32_t)((int64_t)step * FADE_BLACK / FADE_STEPS); }

int32_t intro_skip_pressed()
{
    input_event event;
    while (event_get(&event)) {
        // Any non-matching event read before a match is lost, not requeued.
        if ((event.type == EV_KEY && event.code == INTRO_SKIP_KEY) || event.type == EV_MOUSE_CLICK) {
            input_discard();
            return 1;
        }
    }
    return 0;
}

void intro_play()
{
    input_discard();
    if (pref_animations)
        intro_movies();
    else
        intro_pictures();
    // Both paths end with the display open, and it is freed here.
    picture_display_close(intro_display);
}

void exit_title()
{
    pointer_set_shape(pointer_wait_shape);
    // Opened at level 0, so the title appears at full brightness and then fades out without a
    // skip.
    picture_display_open(intro_display, 0);
    pointer_hide();
    picture_display_show(intro_display, "menuscrn\\title.lbm");
    fade(false, false);
    if (product_language != LANGUAGE_AMERICAN && pref_animations)
        movie_play("anims\\9_fin.rpl");
    ending_picture();
    picture_display_close(intro_display);
}

void ending_picture()
{
    if (goodbye_picture == GOODBYE_NONE)
        return;
    black_screen_prepare();
    // The start is taken before the picture loads, so the 50-frame fade in falls inside the
    // 1000-tick hold. A missing picture still holds on black. 50 more frames follow.
    const int32_t start = ticks_now();
    if (picture_display_show(intro_display, ending_picture_path()))
        fade(true, false);
    hold_until(start + ENDING_HOLD_TICKS, false);
    for (int32_t i = 0; i < ENDING_VBLANKS; i++)
        picture_frame_wait();
}
