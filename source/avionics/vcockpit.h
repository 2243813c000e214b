// The panning virtual cockpit. In the cockpit view the pilot sits inside a
// panorama of 2560 columns whose front half is the 1280 x 580 cockpit
// picture ("COCKPITS\A_1280.LBM", drawn into by the instruments): seven
// panels (canopy bows, side consoles, the instrument panel) around the
// pilot. A 640 x 480 window, moved by keys, by the look keys and hat or by
// tracking a chosen object, picks the part of the panorama that shows; the
// 3D camera turns with it, and the head-up display is drawn on the 3D
// picture before the panels are laid over it.
//
// Pan coordinates: X is the window's middle column (-900..900, 0 straight
// ahead), Y the picture row at the window's top (-640..100; negative looks
// up). The window covers picture columns X + 320 .. X + 959 and rows Y ..
// Y + 479.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct key_handler;
struct obj_instance;
struct screen_record;

enum : int32_t {
    VCOCKPIT_WIDTH = 1280,   // the cockpit picture
    VCOCKPIT_HEIGHT = 580,
    VCOCKPIT_PANORAMA = 2560,
    VCOCKPIT_PANELS = 7,
    VCOCKPIT_WINDOW_WIDTH = 640,
    VCOCKPIT_WINDOW_HEIGHT = 480,
    VCOCKPIT_PAN_X_LIMIT = 900,
    VCOCKPIT_PAN_Y_MIN = -640,
    VCOCKPIT_PAN_Y_MAX = 100,
    VCOCKPIT_REST_Y = -117,  // Y0: the camera's rest row (the eye looks down over the panel)
    VCOCKPIT_RATE_LIMIT = 200,
};

// One panel of the panorama, and its clipped copies in the visible list.
struct vcockpit_panel {
    int32_t x, y, width, height; // panorama columns and rows
    int32_t transparent;         // colour 0 lets the world show through
    int32_t drawn;
    int32_t kind;
};

struct vcockpit_state_record {
    int32_t pan_x, pan_y;         // X, Y
    int32_t rest_x, rest_y;       // X0, Y0
    int32_t rate_x, rate_y;       // look rates, columns and rows per frame
    int32_t redraw;               // lay the panels out again
    int32_t tracking;
    int32_t returning;            // the window runs back to the centre
    obj_instance *tracked;
    int32_t lights_on;
    int32_t light_level;          // fade level of the marks and needles
    int32_t base_heading, base_pitch; // added to the camera's pan angles
    int32_t eye[3];               // right, forward, up of the aircraft
    vcockpit_panel panels[VCOCKPIT_PANELS];
    vcockpit_panel visible[VCOCKPIT_PANELS];
    int32_t visible_count;
    int32_t layout_x, layout_y;   // the pan the visible list was laid out for
};
extern vcockpit_state_record vcockpit;

// The cockpit camera of the frame (vcockpit_camera sets it).
extern camera3d vcockpit_camera3d;
// The 1280 x 580 cockpit picture, which the instruments draw into.
extern screen_record *vcockpit_screen;
// The end-of-mission picture of the in-flight exit screen (252 x 100).
extern uint8_t *vcockpit_end_picture;

// The HUD glass of the cockpit picture (left, top, width, height).
struct cockpit_rect {
    int32_t x, y, width, height;
};
extern const cockpit_rect hud_glass_rect;

// The surface the displays draw on: the cockpit picture, addressed with
// columns 1280 to the right of the picture's (a surface column c is
// picture column c - origin_x), so the two display screens (1675, 330,
// 140, 140) and (2025, 330, 140, 140) sit on the instrument panel.
struct mfd_surface_record {
    screen_record *screen;
    int32_t origin_x, origin_y;
};
extern mfd_surface_record mfd_surface;

// The window's offset into the cockpit picture: (X + 320, Y).
void cockpit_pan_offset(int32_t *x, int32_t *y);

// Flight start: pan, panels, palette, the cockpit picture and the
// end-of-mission picture.
void vcockpit_init();
// Flight end: fades, message panel, cockpit art, pictures.
void vcockpit_shutdown();
// The cockpit colours (224-255) and the five fades, each made once.
void vcockpit_load_palette();
void vcockpit_register_keys();
// The look control, then the cockpit camera from the aircraft's position.
void vcockpit_camera(const obj_position *aircraft, camera3d *camera);
// Once per frame inside the render: palette, head-up display, panels,
// tracking overlay.
void vcockpit_draw();
// The visible list for the current pan.
void vcockpit_layout_panels();
// The vertical limit while looking sideways, after any change of X.
void vcockpit_sideways_limit();

// Key handlers.
int32_t vcockpit_key_pan_left(int32_t code, key_handler *node);
int32_t vcockpit_key_pan_right(int32_t code, key_handler *node);
int32_t vcockpit_key_look_up(int32_t code, key_handler *node);
int32_t vcockpit_key_look_down(int32_t code, key_handler *node);
int32_t vcockpit_key_centre(int32_t code, key_handler *node);
int32_t vcockpit_key_tracking(int32_t code, key_handler *node);
int32_t vcockpit_key_next_object(int32_t code, key_handler *node);
int32_t vcockpit_key_lights(int32_t code, key_handler *node);

// Tracking (vctrack.cpp): one frame of the look control's tracking and
// return to centre, the choice of the next object, and the overlay.
void vcockpit_track_step(double dt);
void vcockpit_track_next();
void vcockpit_track_overlay();
// An object that goes away is tracked no more (tracking moves on to
// another).
void vcockpit_forget_object(const obj_instance *object);
