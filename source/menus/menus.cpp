// The front-end screen tree: the build order and the root.
#include "source/menus/menus.h"

#include <cstdio>

#include "library/3dvisual/mapview.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/mouse.h"
#include "library/ui/object.h"
#include "source/apnet/links.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/help/help.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/network.h"
#include "source/menus/prefscrn.h"
#include "source/menus/recog.h"
#include "source/menus/twoplayer.h"

ui_object *menu_root;
// Hidden and filling the root; it is built after the other screens.
ui_object *menu_blank_screen;

namespace {

enum : int32_t { PICTURE_PATH_SIZE = 64 };

// One static buffer, overwritten by each call to menu_picture_path.
char picture_path[PICTURE_PATH_SIZE];

} // namespace

const char *menu_picture_path(const char *name)
{
    // Names longer than the buffer allows are cut to 63 characters.
    std::snprintf(picture_path, sizeof picture_path, "menuscrn\\%s", name);
    return picture_path;
}

void menus_build_screens()
{
    mapview_relief = 1;
    // The fonts come before any object, since labels measure their text when they are created.
    fonts_build();
    const clip_rect &clip = display_size.clip;
    // The root covers the display's clip rectangle, and every screen below is built as its child.
    menu_root = object_create(UI_BOX, nullptr, "Root Object", {TAG_BOUNDS, clip.x1, clip.y1, clip.x2, clip.y2, TAG_END});
    exit_screen_build();
    main_screen_build();
    topten_screen_build();
    warzone_screen_build();
    combat_screen_build();
    mission_select_create();
    map_screen_create();
    situation_screen_build();
    training_toggles_build();
    recog_screen_build();
    prefs_screens_build();
    logscrn_create();
    help_screen_create();
    promo_screens_build();
    netlobby_build();
    // Movies play over this empty screen.
    menu_blank_screen = object_create(UI_PICTURE, menu_root, "",
                                 {TAG_VISIBLE, 0, TAG_FILL_PARENT, TAG_PICTURE_FILE, ui_tag_ptr(""), TAG_EVENT_ONLY,
                                  EV_DISPLAY, TAG_END});
    twoplayer_screen_build();
    radio_load_messages();
}

void menus_build_all()
{
    // The screens must exist before the logs, debriefing and preference texts fill them.
    menus_build_screens();
    log_load_all();
    debrief_init();
    prefs_refresh_texts();
    pointer_set_shape(pointer_default_shape);
    menu_font = menu_font_15;
}
