/*
 * Holds the avionics tests' shared world. It answers the controls' hat read through a
 * linker-wrapped symbol that copies control_hat_fake. It keeps the player's aircraft in one global
 * that player_position points at. It resets the view, cockpit and failure globals to a
 * single-player pilot flight. avionics_test_start enters a fresh temporary folder before it builds
 * the trig tables and finds the data drive.
 */
#include "avionics_fixture.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/weapons/damage.h"
#include "support/tempdir.h"

control_hat_values control_hat_fake;
obj_position test_aircraft;

extern "C" void __wrap__Z15control_get_hatPiS_S_S_(int32_t *left, int32_t *right, int32_t *down, int32_t *up)
{
    *left = control_hat_fake.left;
    *right = control_hat_fake.right;
    *down = control_hat_fake.down;
    *up = control_hat_fake.up;
}

void test_aircraft_at(int32_t x, int32_t z, int32_t altitude, uint32_t heading, uint32_t pitch, uint32_t roll)
{
    test_aircraft.x = x;
    test_aircraft.z = z;
    test_aircraft.altitude = altitude;
    matrix_from_angles(heading, pitch, roll, &test_aircraft.matrix);
    // test_aircraft is global, so the pointer stays valid for the whole test, and later calls move
    // the aircraft in place.
    player_position = &test_aircraft;
}

void avionics_test_start()
{
    debug_init();
    test_enter_temp_dir();
    trig_init();
    // The drive is looked for after entering the temporary folder, so each test's own files come
    // first.
    cd_find_drive("z44.rop");
    control_hat_fake = {};
    game_mode = GAME_SINGLE;
    control_mode = CONTROL_PILOT;
    net_active = 0;
    link_game = 0;
    net_spectator = 0;
    autoland_active = 0;
    designated_target = {};
    cockpit_warnings = 0;
    cockpit_data = {};
    std::memset(failure_flags, 0, sizeof failure_flags);
    avionics_lamps = 0;
    game_time = 0;
    time_accel = 1;
    test_aircraft_at(0x8000000, 0x8000000, 256000);
    player_object = nullptr;
    vcockpit = {};
    vcockpit.rest_y = VCOCKPIT_REST_Y;
    vcockpit.eye[1] = 3456;
    vcockpit.eye[2] = 736;
    view_mode = VIEW_NONE;
}
