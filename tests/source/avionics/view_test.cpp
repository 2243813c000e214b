// The views: which changes are allowed, the entry and exit work, the
// cameras that keys steer, and the crash and ejection sequences that end
// the flight. The world's render is recorded, not drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "avionics_fixture.h"
#include "hud_fakes.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "library/maths/matrix.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/weapons/rounds.h"

using testing::ExitedWithCode;

namespace {
// Set back to 0 in SetUp and raised once per call to the wrapped renderer, so a test can tell how
// many frames actually reached the world render.
int32_t renders;
// The camera of the most recent render; the position and matrix checks all read this copy rather
// than the view module's own state.
camera3d rendered;
} // namespace

// Receives the calls to the mangled world3d_render symbol that the linker's --wrap option
// redirects here. It counts each call and copies the camera by value, so a test can read the last
// frame's camera after the view code has moved on.
extern "C" void __wrap__Z14world3d_renderPK12obj_position(const camera3d *camera)
{
    renders++;
    rendered = *camera;
}

namespace {
// Each explosion sound in call order; a test that reads it clears it first, because it is never
// reset between tests.
std::vector<std::pair<int32_t, int32_t>> explosions_heard; // (volume, pan)
} // namespace

// Wraps sound_play_explosion(int, int) like the renderer: nothing is played, and the arguments are
// kept for comparison.
extern "C" void __wrap__Z20sound_play_explosionii(int32_t volume, int32_t pan)
{
    explosions_heard.push_back({volume, pan});
}

namespace {

// One second of fixed-point frame time; SetUp's frame_dt_fixed of SECOND / 100 (21474836) matches
// frame_dt 0.01, so 100 frames make one second and 400 frames make the crash's four.
constexpr int32_t SECOND = 0x7fffffff;

// Each test starts in start_view_mode at game time 1000 with the flight running; view and avionics
// state are globals, so tests that change other globals set them back themselves.
class Views : public testing::Test {
protected:
    // The order matters: view_init leaves the mode at VIEW_NONE, so the start view has to be
    // entered afterwards, and that must be accepted for any test to be meaningful.
    void SetUp() override
    {
        avionics_test_start();
        renders = 0;
        view_init();
        flight_running = 1;
        game_time = 1000;
        frame_dt = 0.01;
        frame_dt_fixed = SECOND / 100;
        ASSERT_EQ(view_set_mode(start_view_mode), 1);
    }
    // Releases every key the tests may press, so a key a failed test left held does not steer a
    // camera in the next test.
    void TearDown() override
    {
        for (int32_t scan : {0x0b, 0x0a, 0x2d, 0x2a, 0x36})
            key_post_event((uint8_t)(scan | KEY_RELEASE));
        view_shutdown();
    }
    // One frame: the camera, then the change the camera code asked for.
    static void frame()
    {
        // The camera code only requests a mode change; running the pending change right after it
        // lets a check that follows frame() see the new mode in the same frame.
        view_update_camera();
        view_run_pending_change();
        game_time += 1;
    }
};
} // namespace

// Table-driven: each row reaches its starting mode, applies its own setup, then tries the target
// mode and checks both the return value and the mode left behind.
TEST_F(Views, ChangeRules)
{
    obj_position elsewhere = test_aircraft;
    obj_instance other{};
    other.position = &elsewhere;
    weapon_round round{};
    // allowed is both the value view_set_mode must return and whether view_mode must end at to
    // rather than stay at from.
    struct rule {
        const char *what;
        std::function<void()> setup;
        int32_t from, to, allowed;
    };
    // Repeating a mode is refused except for the fly-by and fixed rows, which expect 1; the crash
    // rows show that only a finished crash in a network death match may be left.
    const rule rules[] = {
        {"cockpit again", [] {}, VIEW_COCKPIT, VIEW_COCKPIT, 0},
        {"cockpit as gunner", [] { control_mode = CONTROL_GUNNER; }, VIEW_CHASE, VIEW_COCKPIT, 0},
        {"cockpit under autoland", [] { autoland_active = 1; }, VIEW_CHASE, VIEW_COCKPIT, 0},
        {"chase", [] {}, VIEW_COCKPIT, VIEW_CHASE, 1},
        {"chase again", [] {}, VIEW_CHASE, VIEW_CHASE, 0},
        {"object without one", [] {}, VIEW_COCKPIT, VIEW_OBJECT, 0},
        {"object", [&] { view_set_watched_object(&other); }, VIEW_COCKPIT, VIEW_OBJECT, 1},
        {"free camera", [] {}, VIEW_COCKPIT, VIEW_FREE, 1},
        {"free camera under autoland's ban", [] { view_external_allowed = 0; }, VIEW_COCKPIT, VIEW_FREE, 0},
        {"parked camera", [] {}, VIEW_COCKPIT, VIEW_PARKED, 1},
        {"parked again", [] {}, VIEW_PARKED, VIEW_PARKED, 0},
        {"weapon without a round", [] {}, VIEW_COCKPIT, VIEW_WEAPON, 0},
        {"weapon", [&] { round.type = 1; view_set_followed_weapon(&round); }, VIEW_COCKPIT, VIEW_WEAPON, 1},
        {"target look without a target", [] {}, VIEW_COCKPIT, VIEW_TARGET_LOOK, 0},
        {"target look at a point", [] { designated_target.kind = TARGET_POINT; }, VIEW_COCKPIT, VIEW_TARGET_LOOK, 1},
        {"target view at a point", [] { designated_target.kind = TARGET_POINT; }, VIEW_COCKPIT, VIEW_TARGET, 0},
        {"target view at a mobile", [&] { designated_target.kind = TARGET_MOBILE; designated_target.object = &other; },
         VIEW_COCKPIT, VIEW_TARGET, 1},
        {"fly-by again", [] {}, VIEW_FLYBY, VIEW_FLYBY, 1},
        {"fixed again", [] {}, VIEW_FIXED, VIEW_FIXED, 1},
        {"the unused mode", [] {}, VIEW_COCKPIT, VIEW_UNUSED, 0},
        {"shoulder", [] {}, VIEW_COCKPIT, VIEW_SHOULDER_LEFT, 1},
        {"spectator", [] { net_spectator = 1; }, VIEW_COCKPIT, VIEW_CHASE, 0},
        {"out of a crash", [] {}, VIEW_CRASH, VIEW_CHASE, 0},
        {"out of a finished crash, single player", [] { view_state.crash.timer = SECOND; }, VIEW_CRASH, VIEW_CHASE, 0},
        {"out of a finished crash, network",
         [] { view_state.crash.timer = SECOND; net_active = 1; game_mode = GAME_DEATH_MATCH; }, VIEW_CRASH,
         VIEW_CHASE, 1},
        {"out of an ejection", [] {}, VIEW_EJECT, VIEW_COCKPIT, 0},
    };
    // Every row restarts avionics and view state, so one row's changed globals cannot decide the
    // next row.
    for (const rule &r : rules) {
        avionics_test_start();
        view_init();
        view_set_watched_object(nullptr);
        round = {};
        // The weapon view is refused without a live round, so a round is followed and given a type
        // only when the row starts there.
        if (r.from == VIEW_WEAPON)
            view_set_followed_weapon(&round), round.type = 1;
        // A watched object is present while entering any start mode, then both it and the round
        // are cleared, so only the row's setup decides what the target mode can follow.
        view_set_watched_object(&other);
        ASSERT_EQ(view_set_mode(r.from), 1) << r.what;
        view_set_watched_object(nullptr);
        view_set_followed_weapon(nullptr);
        r.setup();
        // Taken after setup, so a refused change must leave exactly the mode the row started in.
        const int32_t before = view_mode;
        EXPECT_EQ(view_set_mode(r.to), r.allowed) << r.what;
        EXPECT_EQ(view_mode, r.allowed ? r.to : before) << r.what;
        // The cockpit art flag and the show-hidden view flag must follow the final mode whether
        // the change was allowed or refused.
        EXPECT_EQ(view_cockpit_art, view_mode == VIEW_COCKPIT) << r.what;
        EXPECT_EQ((game_view_settings.flags & VIEW_SHOW_HIDDEN) != 0, view_mode != VIEW_COCKPIT) << r.what;
    }
}

// Mode 15 lies outside the mode table: the process must exit with code 10, and the message must
// carry the module path with backslashes and a line number (each backslash is doubled once for C++
// and once for the regex).
TEST_F(Views, AModeOutsideTheTableIsFatal)
{
    EXPECT_EXIT(view_set_mode(15), ExitedWithCode(10), "Unknown view mode\\. \\(\\\\source\\\\avionics\\\\view:[0-9]+\\)");
}

TEST_F(Views, ShoulderViewsLastWhileTheKeyIsHeldOrShiftWasDown)
{
    // The key goes down before the handler runs, so the next frame sees it held and keeps the
    // view; its release at the second frame returns the cockpit.
    key_post_event(0x0b);
    view_key_shoulder_right(0x0b, nullptr);
    ASSERT_EQ(view_mode, VIEW_SHOULDER_RIGHT);
    frame();
    EXPECT_EQ(view_mode, VIEW_SHOULDER_RIGHT);
    // The camera stands ahead of the aircraft, to its right, looking back.
    EXPECT_EQ(rendered.z, test_aircraft.z + 3225);
    // These offsets assume the orientation test_aircraft gets from the fixture; another heading
    // would spread the 3225 forward offset over both x and z.
    EXPECT_EQ(rendered.x, test_aircraft.x + 150);
    EXPECT_EQ(rendered.altitude, test_aircraft.altitude + 750);
    EXPECT_LT(rendered.matrix.m[1][1], 0) << "looks back";
    key_post_event(0x0b | KEY_RELEASE);
    frame();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(previous_view_mode, VIEW_COCKPIT) << "a shoulder view never becomes the previous view";
    // Pressed with Shift, the view stays after the key is up.
    view_key_shoulder_left(0x0a | KEY_SHIFT, nullptr);
    frame();
    frame();
    EXPECT_EQ(view_mode, VIEW_SHOULDER_LEFT);
}

TEST_F(Views, FreeCameraPresetsWrap)
{
    // Preset 16 gives offset -11000; the next-preset key then wraps to preset 0, whose offset of
    // 3000 appears directly as the rendered z offset, with the camera 1000 up.
    view_free_camera_preset(16);
    EXPECT_EQ(view_mode, VIEW_FREE);
    EXPECT_EQ(view_state.free_offset[1], -11000);
    view_key_next_preset(0, nullptr);
    EXPECT_EQ(view_state.preset, 0);
    EXPECT_EQ(view_state.free_offset[1], 3000);
    frame();
    EXPECT_EQ(rendered.z, test_aircraft.z + 3000);
    EXPECT_EQ(rendered.altitude, test_aircraft.altitude + 1000);
    // On the ground the preset stays.
    test_aircraft.altitude = 1000;
    view_free_camera_preset(5);
    EXPECT_EQ(view_state.preset, 0);
}

TEST_F(Views, ParkedCameraDriftIsAVelocity)
{
    ASSERT_EQ(view_set_mode(VIEW_PARKED), 1);
    frame();
    const int32_t x0 = rendered.x;
    // Holding X for one frame sets a drift of 250 that outlives the release: two further frames
    // move the camera about 500 with no key down.
    key_post_event(0x2d); // X
    frame();
    key_post_event(0x2d | KEY_RELEASE);
    EXPECT_EQ(view_state.drift[0], 250);
    const int32_t x1 = rendered.x;
    frame();
    frame();
    EXPECT_NEAR(rendered.x - x1, 500, 2) << "keeps moving 250 a frame";
    EXPECT_GE(x1, x0);
    // Right Shift clears the drift, so after one frame the camera stands still.
    key_post_event(0x36); // Right Shift
    frame();
    key_post_event(0x36 | KEY_RELEASE);
    EXPECT_EQ(view_state.drift[0], 0);
    const int32_t x2 = rendered.x;
    frame();
    EXPECT_EQ(rendered.x, x2);
}

TEST_F(Views, FlybyStartsSixtyFeetBehindTheCockpitOrWhereTheChaseCameraWas)
{
    // A heading of 0x40000000, a quarter turn, points the aircraft along x, so the 60 ft set-back
    // (60 × 256 = 15360) shows only in x and z stays put.
    test_aircraft_at(0x8000000, 0x8000000, 256000, 0x40000000);
    ASSERT_EQ(view_set_mode(VIEW_FLYBY), 1);
    frame();
    EXPECT_NEAR(rendered.x, test_aircraft.x - 15360, 2);
    EXPECT_NEAR(rendered.z, test_aircraft.z, 2);
    EXPECT_NEAR(rendered.matrix.m[1][0], 0x7fffffff, 0x100000) << "looks along the aircraft's heading";

    // The second entry into fly-by must start exactly at the chase camera's last position instead
    // of behind the cockpit.
    ASSERT_EQ(view_set_mode(VIEW_CHASE), 1);
    frame();
    const camera3d chase = rendered;
    ASSERT_EQ(view_set_mode(VIEW_FLYBY), 1);
    frame();
    EXPECT_EQ(rendered.x, chase.x);
    EXPECT_EQ(rendered.z, chase.z);
    EXPECT_EQ(rendered.altitude, chase.altitude);
}

TEST_F(Views, ChaseDistanceByShape)
{
    const int32_t half = 0x40000000;
    struct {
        int32_t shape, zoom, d;
    } cases[] = {{103, 0, 12288}, {607, half, 12288 + 20480}, {316, half, 51200 + 2560}, {606, 0, 12800},
                 {918, SECOND, 4096 + 40959}, {1085, 0, 0}, {5, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(view_chase_distance(c.shape, c.zoom), c.d) << c.shape;
    // The close-zoom flag is global and changes shape 606 from 12800 to 2560, so it is cleared
    // again before the next test.
    outside_view_close_zoom = 1;
    EXPECT_EQ(view_chase_distance(606, 0), 2560);
    outside_view_close_zoom = 0;
}

TEST_F(Views, TheCrashEndsTheFlightAfterFourSeconds)
{
    // At altitude 0 the crash counts as being on the ground, so it is not airborne.
    test_aircraft.altitude = 0;
    view_enter_crash();
    ASSERT_EQ(view_mode, VIEW_CRASH);
    EXPECT_FALSE(view_state.crash.airborne);
    // With 1/100 s frames, 399 frames are just under four seconds; three more must reach the
    // timer's full SECOND, stop the flight and bring the fade to full.
    for (int k = 0; k < 399; k++) {
        frame();
        ASSERT_EQ(flight_running, 1) << "frame " << k;
    }
    view_key_cockpit(0, nullptr);
    EXPECT_EQ(view_mode, VIEW_CRASH) << "no view key works meanwhile";
    // -0x15555556 is one twelfth of the 2^32 full turn, which is 30 degrees below level.
    EXPECT_GE(view_state.crash.pitch, -0x15555556) << "a crash on the ground looks down 30 degrees at most";
    for (int k = 0; k < 3; k++)
        frame();
    EXPECT_EQ(view_state.crash.timer, SECOND);
    EXPECT_EQ(flight_running, 0);
    EXPECT_EQ(view_crash_fade->level, SECOND);
}

// A crash above the ground (a dive at 500 knots that hits the hills, a
// shoot-down): the fireball is an air explosion that burns where the camera
// circles, not one that races on with the aircraft's speed out of the view.
TEST_F(Views, AnAirborneCrashBurnsAtTheCrashPoint)
{
    hud_fakes = {};
    hud_fakes.on = 1;
    hud_fakes.velocity[1] = 500 * 432;
    hud_fakes.velocity[2] = -200 * 432;
    explosion_init();
    const int32_t ground = terrain_height(test_aircraft.x, test_aircraft.z);
    // Thirty feet (30 × 256) above the terrain under the aircraft is enough to make the crash
    // airborne.
    test_aircraft.altitude = ground + 30 * 256;
    view_enter_crash();
    ASSERT_EQ(view_mode, VIEW_CRASH);
    EXPECT_TRUE(view_state.crash.airborne);
    // explosion_init emptied the ring, so slot 0 is the crash's own explosion.
    const explosion_record &e = explosion_ring.slots[0];
    ASSERT_EQ(e.type, EXPLOSION_AIR);
    EXPECT_EQ(e.velocity[0], 0);
    EXPECT_EQ(e.velocity[1], 0);
    EXPECT_EQ(e.velocity[2], 0);
    // Ten effect ticks give the explosion time to move; it must not, and it stays at the stored
    // crash point.
    for (int k = 0; k < 10; k++) {
        world3d_tick_effects(SECOND / 100);
        frame();
    }
    EXPECT_EQ(e.x, view_state.crash.point[0]);
    EXPECT_EQ(e.z, view_state.crash.point[1]);
    EXPECT_EQ(e.altitude, ground + e.size) << "held its size above the ground under the crash";
    // The fakes and the explosion ring are globals, so they are reset here for the tests that
    // follow.
    hud_fakes.on = 0;
    explosion_init();
}

TEST_F(Views, AShotDownDeathMatchPlayerFliesAgainOutOfTheFade)
{
    // A network game without a link to respawn through: the sequence's end
    // is the respawn's, and the flight goes on in the starting view with the
    // crash's fade lifted.
    net_active = 1;
    game_mode = GAME_DEATH_MATCH;
    test_aircraft.altitude = 0;
    view_enter_crash();
    ASSERT_EQ(view_mode, VIEW_CRASH);
    // The cap of 402 frames is the single-player crash length; the loop stops early once the
    // respawn has left the crash view.
    for (int k = 0; k < 402 && view_mode == VIEW_CRASH; k++)
        frame();
    EXPECT_EQ(view_mode, start_view_mode);
    EXPECT_EQ(flight_running, 1);
    EXPECT_EQ(view_crash_fade->level, 0);
    net_active = 0;
    game_mode = GAME_SINGLE;
}

TEST_F(Views, TheCrashIsHeardAtFullLoudnessInTheMiddle)
{
    // Wherever the crash is, the player hears it at volume 63, centred.
    explosions_heard.clear();
    test_aircraft.altitude = 0;
    view_enter_crash();
    ASSERT_EQ(view_mode, VIEW_CRASH);
    EXPECT_EQ(explosions_heard, (std::vector<std::pair<int32_t, int32_t>>{{63, 0x8000}}));
}

TEST_F(Views, EjectionRules)
{
    game_mode = GAME_LEADER_WINGMAN;
    // In leader-wingman games the seat is refused: there is no eject view and the ejected lamp
    // stays off.
    view_key_eject(0x2012, nullptr);
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(cockpit_warnings & COCKPIT_LAMP_EJECTED, 0);
    // A crash in progress refuses the seat: the pilot is not left without
    // keys and controls.
    game_mode = GAME_SINGLE;
    view_enter_crash();
    view_key_eject(0x2012, nullptr);
    EXPECT_EQ(view_mode, VIEW_CRASH);
    EXPECT_EQ(cockpit_warnings & COCKPIT_LAMP_EJECTED, 0);
}

TEST_F(Views, TheSeatRisesThenBlacksOutAndTheFlightEnds)
{
    // 300 knots at 1000 ft (256000 / 256) is the condition the seat rises from; the frame loop is
    // capped at 5000 so a sequence that never ends fails instead of hanging.
    cockpit_data.airspeed = 300;
    cockpit_data.height_above_ground = 256000;
    view_key_eject(0x2012, nullptr);
    ASSERT_EQ(view_mode, VIEW_EJECT);
    EXPECT_NE(cockpit_warnings & COCKPIT_LAMP_EJECTED, 0);
    frame();
    EXPECT_GT(rendered.altitude, test_aircraft.altitude) << "the seat goes up";
    int frames = 1;
    while (flight_running && frames < 5000) {
        frame();
        frames++;
    }
    EXPECT_EQ(flight_running, 0);
    // The factor falls below 0.1 after three 200-tick steps; then ten frames
    // of fade.
    EXPECT_NEAR(frames, 600 + 11, 3);
}

TEST_F(Views, AForgottenObjectIsFollowedNoMore)
{
    obj_position at = test_aircraft;
    obj_instance other{};
    other.position = &at;
    view_set_watched_object(&other);
    ASSERT_EQ(view_set_mode(VIEW_OBJECT), 1);
    // Forgetting the watched object clears it and switches the object view to fly-by at once.
    view_forget_object(&other);
    EXPECT_EQ(view_get_watched_object(), nullptr);
    EXPECT_EQ(view_mode, VIEW_FLYBY) << "the object view has nothing left to follow";

    weapon_round round{};
    round.type = 1;
    round.mobile.owner_kind = OWNER_ROUND;
    round.mobile.owner = &round;
    view_set_followed_weapon(&round);
    ASSERT_EQ(view_set_mode(VIEW_WEAPON), 1);
    // For a round, forgetting clears both weapon pointers straight away, but the switch to fly-by
    // waits for the next frame's camera update.
    view_forget_object(&round.mobile);
    EXPECT_EQ(view_state.followed_weapon, nullptr);
    EXPECT_EQ(view_state.weapon_round_followed, nullptr);
    frame();
    EXPECT_EQ(view_mode, VIEW_FLYBY);
    EXPECT_EQ(view_set_mode(VIEW_WEAPON), 0);
}

TEST_F(Views, AfterAnImpactTheFlyByCameraStandsBackAboveTheGround)
{
    // A bomb heading north ends on the ground: the weapon camera stood a few
    // feet behind it; the fly-by camera that follows stands 150 ft back and
    // 40 ft up, looking down at the impact.
    weapon_round round{};
    round.type = 1;
    round.mobile.owner_kind = OWNER_ROUND;
    round.mobile.owner = &round;
    round.position = test_aircraft;
    round.position.z += 200000;
    // The round lies on the terrain 200000 units north of the aircraft, with an identity matrix
    // that points it north.
    round.position.altitude = terrain_height(round.position.x, round.position.z);
    matrix_identity(&round.position.matrix);
    view_set_followed_weapon(&round);
    ASSERT_EQ(view_set_mode(VIEW_WEAPON), 1);
    frame();
    const camera3d last = rendered;
    // A type of 0 ends the round; the next frame switches to fly-by and the frame after it renders
    // the fly-by camera.
    round.type = 0;
    frame();
    ASSERT_EQ(view_mode, VIEW_FLYBY);
    frame();
    EXPECT_GE(rendered.altitude - terrain_height(rendered.x, rendered.z), 10240);
    // 150 ft back is 150 × 256 = 38400 along z; 40 ft up is the 10240 checked just above.
    EXPECT_NEAR(last.z - rendered.z, 38400, 2);
    EXPECT_NEAR(rendered.x, last.x, 2);
    uint32_t heading, pitch, roll;
    matrix_to_angles(&rendered.matrix, &heading, &pitch, &roll);
    EXPECT_LT((int32_t)pitch, 0) << "it looks down at the impact";
    view_set_followed_weapon(nullptr);
}

TEST_F(Views, ADestroyedTargetHandsBackAfterItsTime)
{
    obj_position at = test_aircraft;
    at.z += 500000;
    obj_instance target{};
    target.position = &at;
    designated_target.kind = TARGET_MOBILE;
    designated_target.object = &target;
    ASSERT_EQ(view_set_mode(VIEW_TARGET), 1);
    frame();
    EXPECT_EQ(renders, 1);
    // Destroying the target and clearing the designation must keep the target view for 199 more
    // frames (just under two seconds) and hand back to the cockpit within two further frames.
    target.state |= TARGET_BIT_DESTROYED;
    designated_target = {};
    for (int k = 0; k < 199; k++)
        frame();
    EXPECT_EQ(view_mode, VIEW_TARGET);
    frame();
    frame();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
}

TEST_F(Views, InitAllowsTheOutsideCamerasAgain)
{
    // view_init must lift the ban and leave no mode chosen.
    view_external_allowed = 0;
    view_init();
    EXPECT_EQ(view_external_allowed, 1);
    EXPECT_EQ(view_mode, VIEW_NONE);
}

TEST_F(Views, TheCockpitKeyRestoresOnlyASavedColour)
{
    const uint8_t mine[3] = {1, 2, 3};
    // Colour 255 is set to 1, 2, 3 before any view saved it, so this value tells whether the
    // cockpit key wrote an unsaved colour.
    palette_set_entries(mine, 255, 1, 0);
    ASSERT_EQ(view_set_mode(VIEW_FIXED), 1);
    view_key_cockpit(0, nullptr);
    EXPECT_EQ(palette_shadow[255][0], 1) << "nothing was saved, nothing is written";
    // The chase key saves colour 255 and writes its own red of 236; the cockpit key then restores
    // the saved blue of 3.
    view_key_chase(0, nullptr);
    EXPECT_EQ(palette_shadow[255][0], 236);
    view_key_cockpit(0, nullptr);
    EXPECT_EQ(palette_shadow[255][2], 3);
}

TEST_F(Views, TheChaseColourDarkensWithTheScene)
{
    palette_effect *made = nullptr;
    // The fade is created only when none exists, and only a fade this test made is freed at the
    // end.
    if (pal3d_colour255_fade == nullptr)
        pal3d_colour255_fade = made = palette_effect_new(0, 3000, 255, 1, 0, 0, 0, 0);
    const int32_t darkness = game_view_settings.darkness;
    game_view_settings.darkness = 0x40000000;
    view_key_chase(0, nullptr);
    frame();
    EXPECT_EQ(pal3d_colour255_fade->level, 0x30000000) << "three quarters of the darkness";
    view_key_cockpit(0, nullptr);
    frame();
    EXPECT_EQ(pal3d_colour255_fade->level, 0) << "the cockpit's colour 255 is its own";
    game_view_settings.darkness = darkness;
    if (made != nullptr) {
        palette_effect_free(made);
        pal3d_colour255_fade = nullptr;
    }
}

// Night vision through one flight: the brightening follows the light level
// frame by frame, the free camera's exit takes the look away and the next
// frame brings it back while the request stands; a cleared request removes
// it.
TEST_F(Views, NightVisionFollowsTheLightAndComesBackAfterTheFreeCamera)
{
    night_vision_palettes();
    const view_settings saved = game_view_settings;
    const int32_t full = 0x7fffffff;
    auto brightening = [] { return night_vision_effects[NIGHT_FADE_1]->level; };
    game_view_settings.cloud_mode = CLOUD_CLEAR;
    game_view_settings.darkness = full; // night: light level 0
    night_vision_word = NIGHT_VISION_REQUESTED;
    frame();
    // At darkness full the light level is 0, so the brightening is the whole 0.8333333 share of
    // full.
    EXPECT_EQ(brightening(), (int32_t)(full * 0.8333333));
    EXPECT_EQ(game_view_settings.view_type, VIEW_TYPE_SENSOR);
    // Since full - light equals the darkness, the brightening follows darkness × 0.8333333; the
    // fourth fade follows light / 4, e.g. 536870914 / 4 = 134217728 at three-quarter darkness.
    for (const int32_t darkness : {full / 4 * 3, full / 2, full / 4, 0}) {
        game_view_settings.darkness = darkness; // dawn breaks
        frame();
        const int32_t light = full - darkness;
        EXPECT_EQ(brightening(), (int32_t)((double)(full - light) * 0.8333333)) << darkness;
        EXPECT_EQ(night_vision_effects[NIGHT_FADE_4]->level, light / 4) << darkness;
    }
    game_view_settings.darkness = full / 2;
    ASSERT_EQ(view_set_mode(VIEW_FREE), 1);
    frame();
    EXPECT_EQ(game_view_settings.view_type, VIEW_TYPE_SENSOR) << "the free camera shows it too";
    // Leaving the free camera drops the sensor look and the brightening within the mode change
    // itself, before any frame runs.
    ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
    EXPECT_EQ(game_view_settings.view_type, VIEW_TYPE_NORMAL) << "leaving the free camera removed it";
    EXPECT_EQ(brightening(), 0);
    frame();
    EXPECT_EQ(game_view_settings.view_type, VIEW_TYPE_SENSOR) << "and the next frame brings it back";
    EXPECT_EQ(brightening(), (int32_t)((double)(full - (full - full / 2)) * 0.8333333));
    // Once the request is cleared, the next frame must turn off the sensor look and bring every
    // night-vision effect down to 0.
    night_vision_word = 0;
    frame();
    EXPECT_EQ(game_view_settings.view_type, VIEW_TYPE_NORMAL);
    for (int32_t e = 0; e < NIGHT_VISION_EFFECTS; e++)
        EXPECT_EQ(night_vision_effects[e]->level, 0) << e;
    game_view_settings = saved;
}

TEST_F(Views, KeysChooseTheirViews)
{
    const struct {
        int32_t code, mode;
    } keys[] = {{0x4014, VIEW_FREE}, {0x4018, VIEW_PARKED}, {87, VIEW_FLYBY}, {68, VIEW_FIXED}};
    for (const auto &k : keys) {
        view_key_mode(k.code, nullptr);
        EXPECT_EQ(view_mode, k.mode) << k.code;
    }
    // Key 65 asks for the weapon view, but with no round released the fixed view stays.
    view_key_mode(65, nullptr); // F7 without a released weapon
    EXPECT_EQ(view_mode, VIEW_FIXED);
}
