// Damage against an independent reference on scripted seeds: the blast
// radii, armour, the player-versus-player modes, the same-side rule and the
// wingman, explosion volumes, bridges and indestructible objects, the kill
// score and the friendly-fire calls; the player's failures.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/random.h"
#include "round_world.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/apnet/netmsg.h"
#include "source/drone/drone.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/sound/stepev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/damage_p.h"
#include "source/weapons/damworld.h"
#include "source/weapons/winfo.h"

namespace {

struct placed_ground {
    gndobj_entry *entry;
    int32_t at[3];
};

struct damage_log {
    std::map<int32_t, shape_header> shapes;
    std::vector<placed_ground> ground;
    size_t ground_next = 0;
    std::vector<obj_instance *> mobiles;
    size_t mobile_next = 0;
    std::vector<int32_t> radio;
    std::vector<std::string> messages;
    std::vector<std::pair<int32_t, int32_t>> explosion_sounds; // volume, pan
    std::vector<int32_t> explosion_sizes;
    std::vector<int32_t> ends;
    std::vector<int32_t> randoms; // game_random's answers, then 0
    size_t random_next = 0;
    std::vector<std::pair<gndobj_entry *, int32_t>> nearest; // entry, distance in steps
};

damage_log dl;

constexpr int32_t BOMB = 31, GUN = 1, ROCKET = 4;
constexpr int32_t HOUSE = 200, TANK = 34, WALL = 300, BRIDGE = 215, WINGMAN = 1232;

shape_header make_shape(int32_t strength, int32_t armour, int32_t kill_flag, int32_t radius = 1000)
{
    shape_header s{};
    s.strength = strength;
    s.armour = armour;
    s.map_flags = kill_flag;
    s.radius = radius;
    s.x_min = -radius, s.x_max = radius, s.y_min = -radius, s.y_max = radius;
    return s;
}

class Damage : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        dl = damage_log{};
        game_mode = GAME_SINGLE;
        forces_type = 0;
        quickstart_score = 0;
        friendly_fire_count = 0;
        player_invulnerable = 0;
        failure_damage_remembered = 0;
        for (uint8_t &b : failure_flags)
            b = 0;
        user_drone = nullptr;
        // The test weapon: blast radius 1000, damage 200, penetration 1.
        weapon_info[BOMB].blast_radius = 1000;
        weapon_info[BOMB].damage = 200;
        weapon_info[BOMB].penetration = 1;
        dl.shapes[HOUSE] = make_shape(100, 0, 1);
        dl.shapes[TANK] = make_shape(100, 2, 1);
        dl.shapes[WALL] = make_shape(255, 0, 0);
        dl.shapes[BRIDGE] = make_shape(50, 0, 0);
        dl.shapes[WINGMAN] = make_shape(250, 0, 1);
        damage_world = damage_world_default;
        damage_world.shape = [](int32_t type) -> shape_header * {
            auto it = dl.shapes.find(type);
            return it == dl.shapes.end() ? nullptr : &it->second;
        };
        damage_world.gndobj_search = [](const int32_t *c, int32_t radius, int32_t *hit,
                                        int32_t more) -> gndobj_entry * {
            if (!more)
                dl.ground_next = 0;
            while (dl.ground_next < dl.ground.size()) {
                const placed_ground &g = dl.ground[dl.ground_next++];
                if (std::hypot((double)g.at[0] - c[0], (double)g.at[1] - c[1]) <= radius) {
                    for (int32_t i = 0; i < 3; i++)
                        hit[i] = g.at[i];
                    return g.entry;
                }
            }
            return nullptr;
        };
        damage_world.mobobj_search = [](const int32_t *c, int32_t radius, int32_t more) -> obj_instance * {
            if (!more)
                dl.mobile_next = 0;
            while (dl.mobile_next < dl.mobiles.size()) {
                obj_instance *m = dl.mobiles[dl.mobile_next++];
                const obj_position *p = m->position;
                if (std::hypot(std::hypot((double)p->x - c[0], (double)p->z - c[1]), (double)p->altitude - c[2]) <=
                    radius)
                    return m;
            }
            return nullptr;
        };
        damage_world.terrain_height = [](int32_t, int32_t) { return 0; };
        damage_world.feature_type_at = [](int32_t, int32_t) { return 0; };
        damage_world.explosion = [](const int32_t *, int32_t size) { dl.explosion_sizes.push_back(size); };
        damage_world.explosion_moving = [](const int32_t *, int32_t size, const int32_t *, int32_t) {
            dl.explosion_sizes.push_back(size);
        };
        damage_world.crater = [](const int32_t *, int32_t, int32_t) {};
        damage_world.scorch = [](const int32_t *) {};
        damage_world.oriented_mark = [](const int32_t *, const matrix3 *) {};
        damage_world.sound_explosion = [](int32_t v, int32_t p) { dl.explosion_sounds.push_back({v, p}); };
        damage_world.sound_explosions_saturated = []() { return 0; };
        damage_world.sound_radio = [](int32_t s) { dl.radio.push_back(s); };
        damage_world.message_panel_print = [](const char *t, int32_t, int32_t) { dl.messages.push_back(t); };
        damage_world.game_random = []() {
            return dl.random_next < dl.randoms.size() ? dl.randoms[dl.random_next++] : 0;
        };
        damage_world.set_damaged_shape = [](gndobj_entry *) {};
        damage_world.nearest_of_type = [](int32_t, int32_t, int32_t, int32_t *steps) -> gndobj_entry * {
            for (auto &[entry, d] : dl.nearest)
                if ((entry->flags & TARGET_BIT_DESTROYED) == 0) {
                    *steps = d;
                    return entry;
                }
            *steps = 0;
            return nullptr;
        };
        damage_world.objective_check = [](int32_t) {};
        damage_world.flight_end_request = [](int32_t reason) { dl.ends.push_back(reason); };
        damage_world.drone_destroyed = [](drone *d) {
            d->destroyed = 1;
            d->object.state |= TARGET_BIT_DESTROYED;
        };
        damage_world.human_hit = [](drone *, int32_t) {};
    }
    void TearDown() override
    {
        damage_world = damage_world_default;
        user_drone = nullptr;
        game_mode = GAME_SINGLE;
        RoundTest::TearDown();
    }
    // A drone of a side with an object type.
    drone *side_drone(int32_t side, int32_t type, int32_t x = 0, int32_t z = 0, int32_t altitude = 100000)
    {
        drone *d = test_drone(x, z, altitude);
        d->object.shape = type;
        d->object.state = (uint32_t)side << TARGET_SIDE_SHIFT;
        d->network_player = -1;
        return d;
    }
    weapon_round round_from(drone *shooter, int32_t type = BOMB, int32_t seed = 1)
    {
        weapon_round r{};
        r.type = type;
        r.seed = seed;
        r.launcher = shooter != nullptr ? &shooter->own_target : nullptr;
        return r;
    }
};

// The independent reference of the hit roll and the damage: the seed's next
// step, the blast radius c, the armour's reduced radius h and the armour
// against penetration, in long double.
int32_t reference_damage(uint32_t seed, int64_t c, int32_t armour, int32_t penetration, int32_t damage,
                         int64_t distance)
{
    if (distance > 2 * c)
        return 0;
    int64_t h = armour > 0 ? c / (armour + 1) : c;
    if (distance >= h)
        return 0;
    uint32_t next = seed * 1103515245u + 12345u;
    long double reach = (long double)c * (long double)(next & 0x7fff0000u) / 2147483648.0L;
    if ((long double)distance >= reach)
        return 0;
    long double dmg = armour > penetration ? (int64_t)damage / (armour - penetration + 1) : damage;
    long double fraction = std::floor((long double)(h - distance) * 2147483648.0L / h);
    return (int32_t)std::floor((dmg * fraction + 1073741824.0L) / 2147483648.0L);
}

} // namespace

// The amount against the reference over distances inside and beyond the two
// radii, for armour 0 and armour 2 (penetration 1 halves the damage), with
// the seed the roll draws from. Nothing is rolled beyond twice the radius.
TEST_F(Damage, AmountAgainstTheReference)
{
    weapon_round r = round_from(nullptr);
    const uint32_t seeds[] = {1, 77, 123456789u, 0xdeadbeefu, 42};
    const int64_t distances[] = {0, 10, 200, 333, 499, 500, 900, 1000, 1500, 2000, 2001};
    for (int32_t type : {HOUSE, TANK}) {
        for (uint32_t seed : seeds) {
            for (int64_t d : distances) {
                random_seed = seed;
                int32_t got = damage_amount(type, &r, d);
                int32_t want = reference_damage(seed, 1000, dl.shapes[type].armour, 1, 200, d);
                EXPECT_EQ(got, want) << "type " << type << " seed " << seed << " distance " << d;
                if (d > 2000) {
                    EXPECT_EQ(random_seed, seed) << "rolled beyond twice the radius";
                }
            }
        }
    }
    // At 1.5 radii nothing is done whatever the roll.
    for (uint32_t seed : seeds) {
        random_seed = seed;
        EXPECT_EQ(damage_amount(HOUSE, &r, 1500), 0);
    }
    // Armour equal to the penetration does not reduce the damage.
    dl.shapes[TANK].armour = 1;
    weapon_info[BOMB].penetration = 1;
    random_seed = 0xdeadbeefu;
    EXPECT_EQ(damage_amount(TANK, &r, 10), reference_damage(0xdeadbeefu, 1000, 1, 1, 200, 10));
}

// In the player-versus-player modes a gun does 0 or 1 and everything else
// 12-35 anywhere within twice the radius; an enemy shooter's damage is
// scaled by the skill table.
TEST_F(Damage, DeathMatchAndEnemySkill)
{
    for (int32_t mode : {GAME_HEAD_TO_HEAD, GAME_DEATH_MATCH, GAME_CAPTURE_FLAG}) {
        game_mode = mode;
        weapon_info[GUN].blast_radius = 1000;
        for (int32_t seed = 1; seed < 60; seed++) {
            weapon_round bomb = round_from(nullptr, BOMB, seed);
            int32_t v = damage_amount(HOUSE, &bomb, 1999);
            EXPECT_GE(v, 12);
            EXPECT_LE(v, 35);
            weapon_round gun = round_from(nullptr, GUN, seed);
            int32_t g = damage_amount(HOUSE, &gun, 0);
            EXPECT_TRUE(g == 0 || g == 1);
        }
    }
    game_mode = GAME_SINGLE;
    drone *enemy = side_drone(SIDE_ENEMY, TANK);
    weapon_round r = round_from(enemy);
    for (int32_t skill : {-2, 0, 9}) {
        forces_type = skill;
        random_seed = 1;
        int32_t plain = reference_damage(1, 1000, 0, 1, 200, 100);
        EXPECT_EQ(damage_amount(HOUSE, &r, 100), (int32_t)((int64_t)plain * skill_damage_pct() / 100));
    }
}

// An enemy's round never damages an enemy object; the player's rounds damage
// his own side's; a friendly wingman hit by an enemy takes a half or a third.
TEST_F(Damage, SameSideAndWingman)
{
    dl.shapes[HOUSE].strength = 250;
    drone *enemy = side_drone(SIDE_ENEMY, TANK);
    drone *other_enemy = side_drone(SIDE_ENEMY, HOUSE, 0, 0, 100000);
    weapon_round r = round_from(enemy);
    int32_t centre[3] = {0, 0, 100000};
    random_seed = 1;
    damage_mobile_hit(&other_enemy->object, &r, centre);
    EXPECT_EQ(other_enemy->damage, 0);

    drone *player = side_drone(SIDE_ALLIED, TANK, 5000000, 5000000);
    user_drone = player;
    drone *ally = side_drone(SIDE_ALLIED, HOUSE);
    weapon_round mine = round_from(player);
    random_seed = 1;
    int32_t want = reference_damage(1, 1000, 0, 1, 200, 0);
    ASSERT_GT(want, 0);
    damage_mobile_hit(&ally->object, &mine, centre);
    EXPECT_EQ(ally->damage, want);

    drone *wingman = side_drone(SIDE_ALLIED, WINGMAN);
    int32_t plain = reference_damage(1, 1000, 0, 1, 200, 0) * skill_damage_pct() / 100;
    for (int32_t seed = 1; seed < 40; seed++) {
        wingman->damage = 0;
        weapon_round hostile = round_from(enemy, BOMB, seed);
        random_seed = 1;
        damage_mobile_hit(&wingman->object, &hostile, centre);
        EXPECT_TRUE(wingman->damage == plain / 2 || wingman->damage == plain / 3) << (int)wingman->damage;
    }
}

// The explosion's loudness by distance and size; size 0 is heard at the
// quietest level.
TEST_F(Damage, ExplosionVolume)
{
    struct {
        double distance;
        int32_t size, volume;
    } cases[] = {{0, 1000, 63},      {4499, 1000, 63},   {4500, 1000, 63},  {6000, 1000, 63},
                 {30000, 1000, 59},  {150000, 1000, 39}, {383999, 1000, 10}, {384000, 1000, 10},
                 {1.0e9, 1000, 10},  {0, 0, 10},         {1.0e6, 0, 10}};
    for (const auto &c : cases)
        EXPECT_EQ(damage_explosion_volume(c.distance, c.size), c.volume) << c.distance << " " << c.size;
}

// A destroyed bridge segment takes the others of its type within 500 ft; one
// 501 ft away stays, and no nearest-search result far away (in steps of
// 256 units) ever falls.
TEST_F(Damage, BridgeSegmentsFallWithin500Feet)
{
    drone *player = side_drone(SIDE_ALLIED, TANK, 5000000, 5000000);
    user_drone = player;
    gndobj_entry span{}, near{}, edge{}, far{};
    span.shape = near.shape = edge.shape = far.shape = BRIDGE;
    dl.nearest = {{&near, 400}, {&edge, 500}, {&far, 501}};
    weapon_round r = round_from(player);
    int32_t at[3] = {0, 0, 0};
    damage_ground_object(&span, at, &r);
    EXPECT_TRUE(span.flags & TARGET_BIT_DESTROYED);
    EXPECT_TRUE(near.flags & TARGET_BIT_DESTROYED);
    EXPECT_TRUE(edge.flags & TARGET_BIT_DESTROYED);
    EXPECT_FALSE(far.flags & TARGET_BIT_DESTROYED) << "25,600 ft... or 501 steps away must stand";
}

// An indestructible object stays whole under a direct hit, a blast and the
// player's collision (no fatal error).
TEST_F(Damage, IndestructibleStaysWhole)
{
    weapon_info[BOMB].damage = 100000;
    drone *player = side_drone(SIDE_ALLIED, TANK, 5000000, 5000000);
    user_drone = player;
    gndobj_entry wall{};
    wall.shape = WALL;
    weapon_round r = round_from(player);
    int32_t at[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed < 20; seed++) {
        random_seed = seed;
        damage_ground_hit(&wall, at, &r, at);
    }
    EXPECT_FALSE(wall.flags & TARGET_BIT_DESTROYED);
    damage_ground_object(&wall, at, nullptr);
    EXPECT_FALSE(wall.flags & TARGET_BIT_DESTROYED);
    dl.ground = {{&wall, {0, 0, 0}}};
    damage_blast(at, &r);
    EXPECT_FALSE(wall.flags & TARGET_BIT_DESTROYED);
}

// A blast reaches ground objects within twice and mobiles within five times
// the blast radius; each destroyed one credits the player (267 at skill -2,
// 1001 at skill 9).
TEST_F(Damage, BlastRadiiAndScore)
{
    weapon_info[BOMB].damage = 100000;
    weapon_info[BOMB].blast_radius = 100000;
    drone *player = side_drone(SIDE_ALLIED, TANK, 50000000, 50000000);
    user_drone = player;
    struct {
        int32_t skill, score;
    } cases[] = {{-2, 267}, {9, 1001}, {0, 401}};
    for (const auto &c : cases) {
        forces_type = c.skill;
        quickstart_score = 0;
        gndobj_entry house{};
        house.shape = HOUSE;
        house.flags = SIDE_ENEMY << TARGET_SIDE_SHIFT;
        dl.ground = {{&house, {100, 0, 0}}};
        weapon_round r = round_from(player);
        int32_t at[3] = {0, 0, 0};
        random_seed = 1;
        damage_blast(at, &r);
        EXPECT_TRUE(house.flags & TARGET_BIT_DESTROYED);
        EXPECT_EQ(quickstart_score, c.score) << "skill " << c.skill;
    }
    // The mobile search reaches five radii; the ground search two.
    forces_type = 0;
    gndobj_entry far_house{};
    far_house.shape = HOUSE;
    dl.ground = {{&far_house, {300000, 0, 0}}};
    drone *tank = side_drone(SIDE_ENEMY, HOUSE, 300000, 0, 0);
    dl.mobiles = {&tank->object};
    weapon_info[BOMB].blast_radius = 100000;
    int32_t at[3] = {0, 0, 0};
    weapon_round r = round_from(player);
    // The roll lets a hit through only within h; at 3 radii nothing lands,
    // but the search must have been asked for 5 radii.
    static int32_t asked_radius;
    damage_world.mobobj_search = [](const int32_t *, int32_t radius, int32_t) -> obj_instance * {
        asked_radius = radius;
        return nullptr;
    };
    damage_blast(at, &r);
    EXPECT_EQ(asked_radius, 500000);
    EXPECT_FALSE(far_house.flags & TARGET_BIT_DESTROYED);
}

// The first friendly kill is silent; the next four call 204, 203, 205, 206
// with their texts; the sixth starts again with 204.
TEST_F(Damage, FriendlyFireOverSevenKills)
{
    weapon_info[BOMB].damage = 100000;
    drone *player = side_drone(SIDE_ALLIED, TANK, 50000000, 50000000);
    user_drone = player;
    std::vector<int32_t> calls;
    for (int32_t k = 0; k < 7; k++) {
        drone *ally = side_drone(SIDE_ALLIED, HOUSE);
        ally->drone_class = DRONE_CLASS_TANK;
        weapon_round r = round_from(player);
        int32_t centre[3] = {0, 0, 100000};
        dl.radio.clear();
        random_seed = 1;
        damage_mobile_hit(&ally->object, &r, centre);
        ASSERT_TRUE(ally->destroyed) << k;
        calls.push_back(dl.radio.empty() ? 0 : dl.radio[0]);
    }
    EXPECT_EQ(calls, (std::vector<int32_t>{0, 204, 203, 205, 206, 204, 203}));
    EXPECT_EQ(dl.messages, (std::vector<std::string>{"HIT ALLIED TGT", "CEASE FIRE", "HOLD YOUR FIRE",
                                                     "FRIENDLY FIRE", "HIT ALLIED TGT", "CEASE FIRE"}));
}

// The player's own aircraft: a fatal hit ends the flight with reason 4 and
// clears both damage bytes; while invulnerable nothing happens.
TEST_F(Damage, PlayerShotDown)
{
    weapon_info[BOMB].damage = 100000;
    drone *enemy = side_drone(SIDE_ENEMY, TANK);
    drone *player = side_drone(SIDE_ALLIED, HOUSE);
    user_drone = player;
    weapon_round r = round_from(enemy);
    int32_t centre[3] = {0, 0, 100000};
    player_invulnerable = 1;
    random_seed = 1;
    damage_mobile_hit(&player->object, &r, centre);
    EXPECT_TRUE(dl.ends.empty());
    player_invulnerable = 0;
    random_seed = 1;
    damage_mobile_hit(&player->object, &r, centre);
    EXPECT_EQ(dl.ends, (std::vector<int32_t>{FLIGHT_END_SHOT_DOWN}));
    EXPECT_EQ(player->damage, 0);
    EXPECT_EQ(player->damage_judged, 0);
}

TEST_F(Damage, AShotDownPlayerSendsNoKillReport)
{
    // The server of a death match destroyed by player 1's round (every
    // machine repeats the other players' rounds): the kill is reported by
    // the killer's machine alone, so the server neither scores its own
    // death nor tells the others that player 1 was shot down.
    drone *killer = side_drone(SIDE_ENEMY, TANK);
    killer->network_player = 1;
    drone *player = side_drone(SIDE_ALLIED, HOUSE);
    player->network_player = 0;
    user_drone = player;
    game_mode = GAME_DEATH_MATCH;
    net_active = 1;
    net_client_server = 1;
    net_self_index = 0;
    net_server_index = 0;
    for (int32_t &score : net_scores)
        score = 0;
    weapon_round r = round_from(killer);
    damage_mobile(&player->object, &r);
    EXPECT_EQ(dl.ends, (std::vector<int32_t>{FLIGHT_END_SHOT_DOWN}));
    EXPECT_EQ(net_scores[0], 0);
    EXPECT_EQ(net_scores[1], 0);
    net_active = 0;
    net_client_server = 0;
    net_self_index = -1;
}

namespace {

// The failure draws' reference: the C library formula on the failure seed.
struct failure_reference {
    uint32_t seed;
    int32_t draw()
    {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 16) & 0x7fff);
    }
};

class Failures : public Damage {};

} // namespace

// A rise of 5 at enemy skill 0 draws failures in the cases whose first
// draw % 100 is at most 9 (about one in ten); the seed moves by one draw
// otherwise.
TEST_F(Failures, SmallRiseAtSkillZero)
{
    forces_type = 0;
    int32_t drawn = 0;
    for (uint32_t s = 1; s <= 400; s++) {
        failure_random_seed = (int32_t)(s * 7919u);
        failure_damage_remembered = 10;
        failure_reference ref{(uint32_t)failure_random_seed};
        bool draws = ref.draw() % 100 <= 9;
        failure_check(15);
        EXPECT_EQ(failure_damage_remembered, 15);
        if (!draws) {
            EXPECT_EQ((uint32_t)failure_random_seed, ref.seed) << s;
        } else {
            drawn++;
        }
    }
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, 60);
}

// The loop against the reference: damage 40 runs four rounds, the later
// ones skipped when their draw exceeds the rise; each pick's severity and
// band from the same draws; pods not fitted take nothing.
TEST_F(Failures, LoopAndBandsAgainstTheReference)
{
    forces_type = 5;
    const char *band1[8] = {"Air Brake Jammed", "Flaps Jammed", "Afterburner Fail", "Radio Fail", nullptr, nullptr,
                            nullptr /* laser: pod */, nullptr /* recon: pod */};
    const char *band2[10] = {"Gear Jammed", "Gun Fail", nullptr, nullptr /* ECM: pod */, "Oxygen Fail",
                             "Threat Warn Fail", "Radar Fail", "Hud Fail", nullptr, nullptr};
    const char *band3[6] = {nullptr, "Engine Fire", "Pressure Loss", "Surface Damage", "Fuel Leak", "Electric Fail"};
    for (uint32_t s = 1; s <= 200; s++) {
        for (uint8_t &b : failure_flags)
            b = 0;
        dl.messages.clear();
        failure_random_seed = (int32_t)(s * 104729u);
        failure_damage_remembered = 0;
        failure_reference ref{(uint32_t)failure_random_seed};
        const int32_t damage = 40, rise = 40;
        std::vector<std::string> want;
        for (int32_t i = 0; i < damage / 10; i++) {
            int32_t v = ref.draw() % 30;
            if (i > 0 && v > rise)
                continue;
            int32_t sum = 0;
            for (int32_t k = 0; k < 4; k++)
                sum += ref.draw() % 50;
            long double x = (sum - 100) * 0.01L;
            int32_t sev = x < 0 ? (int32_t)std::trunc(rise * (1 + x)) : (int32_t)std::trunc((30 - rise) * x + rise);
            int32_t band = ref.draw() % 10 > 7 ? 3 : sev >= 20 ? 3 : sev >= 12 ? 2 : sev >= 6 ? 1 : 0;
            if (band == 0)
                continue;
            int32_t w = ref.draw();
            const char *text = band == 1 ? band1[w % 8] : band == 2 ? band2[w % 10] : band3[w % 6];
            if (text != nullptr && std::find(want.begin(), want.end(), text) == want.end())
                want.push_back(text);
        }
        failure_check(damage);
        EXPECT_EQ(dl.messages, want) << "seed " << s;
        EXPECT_EQ((uint32_t)failure_random_seed, ref.seed) << "seed " << s;
    }
}

// While invulnerable, or with no rise, nothing is drawn.
TEST_F(Failures, NothingWithoutARise)
{
    failure_random_seed = 99;
    failure_damage_remembered = 30;
    failure_check(30);
    EXPECT_EQ(failure_random_seed, 99);
    player_invulnerable = 1;
    failure_check(80);
    EXPECT_EQ(failure_random_seed, 99);
    EXPECT_EQ(failure_damage_remembered, 30);
}
