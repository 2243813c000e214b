// Drones of remote players: which drone each player gets and on which side,
// the unused leads hidden, the received state copied each step, what each
// remote launch fires, kills and respawns, and what the player's own
// launches send.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "library/3dvisual/gndobjs.h"
#include "library/network/netnode.h"
#include "source/apnet/apnet.h"
#include "source/apnet/netmsg.h"
#include "source/drone/multidr.h"
#include "source/drone/objtype.h"
#include "source/menus/missions/warzone.h"
#include "source/radar/radar.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// The largest int32, the length of a unit component in the aims and matrices below; allocation
// sets m[0][0] to it.
constexpr int32_t UNIT = 0x7FFFFFFF;

// One call of the remote drones' neighbours.
struct multidr_call {
    std::string what;            // "leave", "enter", "ballistic", "guided", "drop", "launched", "flare", ...
    const void *object = nullptr; // the drone or instance concerned
    std::vector<int32_t> values;  // weapon, position, drop, side, seed ...
    // Set only by launch_guided, from its designator and target arguments, and compared by
    // address.
    const void *designator = nullptr;
    const void *target = nullptr;
};

// Every recording routine appends here; SetUp clears it and calls_of reads it in call order.
std::vector<multidr_call> calls;
// A ring of 64 rounds handed out by fake_round; the largest burst expected, 35 drops, fits before
// any slot is reused.
weapon_round fake_rounds[64];
int32_t rounds_made;
// Returned by ground_object_at while ground_object_there is true; ground_target returns
// fake_ground_target for any object, so a ground target is recognised by address.
gndobj_entry fake_ground_object;
target_record fake_ground_target;
// launch_viewpoint returns this for every index; OwnLaunchesSent fills its row 1 as the guns' aim.
obj_position fake_viewpoint;
bool ground_object_there;

// Copies, in call order, the records whose name matches exactly, so index 0 is the first such
// call.
std::vector<multidr_call> calls_of(const std::string &what)
{
    std::vector<multidr_call> out;
    for (const multidr_call &c : calls)
        if (c.what == what)
            out.push_back(c);
    return out;
}

// The side held in the object's state bits, read after shifting the masked field down.
int32_t side_of(const obj_instance *o)
{
    return static_cast<int32_t>((o->state & DRONE_OBJECT_SIDE_MASK) >> DRONE_OBJECT_SIDE_SHIFT);
}

// Each round is zeroed first, so nothing of an earlier round carries over; the seed starts at
// 12345, yet RemoteFirePerWeaponRow expects the seed reported by "launched" to be the tag.
weapon_round *fake_round(int32_t type)
{
    weapon_round *r = &fake_rounds[rounds_made++ % 64];
    *r = weapon_round{};
    r->type = type;
    r->seed = 12345;
    return r;
}

// Replaces every routine of multidr_world with one that records its call; the lambdas capture
// nothing and work only through the globals above. TearDown puts multidr_world_default back.
void install_recording_routines()
{
    // The war routines return the instance they get and record its side at that moment;
    // SideByGameMode compares the leave and enter sides.
    multidr_world.war_leave = [](obj_instance *o) {
        calls.push_back({"leave", o, {side_of(o)}});
        return o;
    };
    multidr_world.war_enter = [](obj_instance *o) {
        calls.push_back({"enter", o, {side_of(o)}});
        return o;
    };
    multidr_world.ship_launch = [](drone *d) { calls.push_back({"ship launch", d}); };
    // Each launch routine records the weapon type and launch point and returns a fresh fake round;
    // every round made is expected to reach "launched".
    multidr_world.launch_ballistic = [](int32_t type, const obj_position *from, target_record *, drone *d) {
        calls.push_back({"ballistic", d, {type, from->x, from->z, from->altitude}});
        return fake_round(type);
    };
    multidr_world.launch_guided = [](int32_t type, const obj_position *from, target_record *, target_record *des,
                                     const target_record *target, drone *d) {
        calls.push_back({"guided", d, {type, from->x, from->z, from->altitude}, des, target});
        return fake_round(type);
    };
    multidr_world.launch_drop = [](int32_t type, const obj_position *from, target_record *, int32_t drop, drone *d) {
        calls.push_back({"drop", d, {type, from->x, from->z, from->altitude, drop}});
        return fake_round(type);
    };
    multidr_world.launched = [](weapon_round *r) {
        calls.push_back({"launched", r, {r->type, r->seed}});
        return r;
    };
    multidr_world.flare_launch = [](drone *d) { calls.push_back({"flare", d}); };
    multidr_world.chaff_launch = [](drone *d) { calls.push_back({"chaff", d}); };
    // Records the point even when no object is there, so TargetsOfARequest can count lookups.
    multidr_world.ground_object_at = [](const int32_t p[3]) -> gndobj_entry * {
        calls.push_back({"ground at", nullptr, {p[0], p[1], p[2]}});
        return ground_object_there ? &fake_ground_object : nullptr;
    };
    multidr_world.ground_target = [](gndobj_entry *, int32_t, int32_t, int32_t) { return &fake_ground_target; };
    multidr_world.target_release = [](target_record *t) { calls.push_back({"release", t}); };
    multidr_world.drone_target = [](drone *d) { return &d->own_target; };
    multidr_world.launch_viewpoint = [](int32_t) -> const obj_position * { return &fake_viewpoint; };
    // Records weapon, tag, the three aim values and the kind in that order, the layout
    // OwnLaunchesSent compares.
    multidr_world.send_launch = [](int32_t weapon, int32_t tag, const int32_t aim[3], int32_t kind) {
        calls.push_back({"send launch", nullptr, {weapon, tag, aim[0], aim[1], aim[2], kind}});
    };
    multidr_world.send_chaff = [] { calls.push_back({"send chaff"}); };
    multidr_world.send_flare = [] { calls.push_back({"send flare"}); };
    multidr_world.send_kill = [](int32_t index) { calls.push_back({"send kill", nullptr, {index}}); };
    multidr_world.queue_launch = [](const weapon_round *r) { calls.push_back({"queue launch", r}); };
    multidr_world.queue_chaff = [] { calls.push_back({"queue chaff"}); };
    multidr_world.queue_flare = [] { calls.push_back({"queue flare"}); };
}

// Replaces only the index field of the flags, keeping the other bits such as NET_FLAG_SIDE;
// NET_SLOT_GONE marks an empty entry.
void set_slot(int32_t index, uint32_t slot)
{
    net_player &p = net_player_table[index];
    p.flags = (p.flags & ~NET_PLAYER_INDEX_MASK) | slot << NET_PLAYER_INDEX_SHIFT;
}

class RemoteDrones : public DroneTest {
protected:
    // Resets every global the remote code reads, marks all entries gone and picks death match with
    // the local player at index 0. Tests that loop over cases call SetUp and TearDown themselves
    // for fresh state per case.
    void SetUp() override
    {
        DroneTest::SetUp();
        objtype_init();
        current_war_zone = WAR_ZONE_ISRAEL;
        install_recording_routines();
        calls.clear();
        rounds_made = 0;
        ground_object_there = true;
        fake_viewpoint = obj_position{};
        designated_target = target_record{};
        link_game = 0;
        net_type = NET_TYPE_NONE;
        multidr_refused = 0;
        std::memset(net_scores, 0, sizeof net_scores);
        for (int32_t i = 0; i < NET_PLAYERS_MAX; i++)
            set_slot(i, NET_SLOT_GONE);
        game_mode = GAME_DEATH_MATCH;
        net_self_index = 0;
        first = second = nullptr;
    }
    void TearDown() override
    {
        // Restores the default routines so the recording lambdas never outlive the fixture.
        multidr_world = multidr_world_default;
        designated_target = target_record{};
        link_game = 0;
        net_type = NET_TYPE_NONE;
        multidr_refused = 0;
        std::memset(net_scores, 0, sizeof net_scores);
        DroneTest::TearDown();
    }
    // The two tasks of a network mission, four leads each.
    void two_tasks()
    {
        // Both tasks start allied, each with leads numbered 0 to 3; allocation changes sides from
        // there.
        first = task_with(TASK_UNKNOWN, SIDE_ALLIED, 4);
        second = task_with(TASK_UNKNOWN, SIDE_ALLIED, 4);
    }
    // Linear search by number; null when the task has no such lead, as for number 9.
    drone *lead(task *t, int32_t number)
    {
        for (drone *d = t->first_drone; d != nullptr; d = d->next)
            if (d->number == number)
                return d;
        return nullptr;
    }
    // A player with a drone at a place of the world, flying a request.
    drone *remote(int32_t index, int32_t weapon)
    {
        if (first == nullptr)
            two_tasks();
        drone *d = lead(first, index);
        d->network_player = index;
        d->position = obj_position{0x01000000, 0x02000000, 25600, {}};
        net_player &p = net_player_table[index];
        set_slot(index, static_cast<uint32_t>(index));
        p.flown = d;
        p.launch_weapon = weapon;
        // -7 kept to 31 bits is 0x7FFFFFF9, the tag RemoteFirePerWeaponRow expects on every
        // launched round.
        p.launch_aux = -7;
        return d;
    }
    task *first = nullptr;
    task *second = nullptr;
};

// Each aircraft type and side flag picks a drone type and one of the two
// tasks; the drone numbered as the player becomes his.
TEST_F(RemoteDrones, AllocationByAircraftTypeAndSideFlag)
{
    struct Case {
        int32_t aircraft;
        bool side_flag;
        int32_t type;
        bool second_task;
    };
    // In these rows 103 with the side flag still gets shape 64 in the second task; the side flag
    // moves 606 and type 0, which becomes 231, to the first task, while 225 always goes to the
    // first and 64, 222 and 607 always to the second.
    const Case cases[] = {
        {64, false, 64, true},   {64, true, 64, true},    {103, true, 64, true},  {222, false, 990, true},
        {607, true, 990, true},  {606, false, 606, true}, {606, true, 606, false}, {0, false, 231, true},
        {0, true, 231, false},   {225, false, 225, false}, {225, true, 225, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "aircraft " << c.aircraft << " side flag " << c.side_flag);
        SetUp();
        two_tasks();
        net_player &p = net_player_table[2];
        set_slot(2, 2);
        p.aircraft_type = c.aircraft;
        p.flags = c.side_flag ? p.flags | NET_FLAG_SIDE : p.flags & ~NET_FLAG_SIDE;
        // An orientation set before allocation is replaced; m[0][0] must then be UNIT.
        p.position.matrix.m[0][0] = 5;
        multidr_allocate();
        task *home = c.second_task ? second : first;
        task *other = c.second_task ? first : second;
        drone *d = lead(home, 2);
        EXPECT_EQ(d->network_player, 2);
        EXPECT_EQ(d->object.shape, c.type);
        EXPECT_EQ(p.flown, d);
        // The key packs the task number in the high half and the lead number in the low half: task
        // n, lead 2 gives n << 16 | 2.
        EXPECT_EQ(p.drone_key, home->number << 16 | 2);
        EXPECT_EQ(lead(other, 2)->network_player, -1);
        EXPECT_EQ(p.position.matrix.m[0][0], UNIT);
        EXPECT_EQ(multidr_player_of(home->number, 2), -1) << "no connection yet";
        net_active = 1;
        // Once net_active is set the same key finds player 2, while the other task's lead 2
        // belongs to nobody.
        EXPECT_EQ(multidr_player_of(home->number, 2), 2);
        EXPECT_EQ(multidr_player_of(other->number, 2), -1);
        TearDown();
    }
}

// The side of a remote drone follows the game mode: the war model sees it
// leave with the old side and come back with the new one.
TEST_F(RemoteDrones, SideByGameMode)
{
    struct Case {
        int32_t mode;
        int32_t first_side, second_side;
    };
    // Only capture the flag splits the tasks, side 1 for the first and 2 for the second; leader
    // and wingman puts both on 1, the other modes both on 2.
    const Case cases[] = {
        {GAME_HEAD_TO_HEAD, 2, 2}, {GAME_LEADER_WINGMAN, 1, 1}, {GAME_DEATH_MATCH, 2, 2},
        {GAME_CAPTURE_FLAG, 1, 2}, {GAME_LINK_LEADER_WINGMAN, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        two_tasks();
        game_mode = c.mode;
        set_slot(1, 1);
        // Aircraft 225 goes to the first task and 64 to the second, as in the allocation table.
        net_player_table[1].aircraft_type = 225; // the first task
        set_slot(3, 3);
        net_player_table[3].aircraft_type = 64; // the second task
        multidr_allocate();
        EXPECT_EQ(side_of(&lead(first, 1)->object), c.first_side);
        EXPECT_EQ(side_of(&lead(second, 3)->object), c.second_side);
        std::vector<multidr_call> leaves = calls_of("leave"), enters = calls_of("enter");
        ASSERT_GE(leaves.size(), 2u);
        ASSERT_GE(enters.size(), 2u);
        // The first leave is the first task's lead 1, still on the allied side the tasks were made
        // with; the first enter carries the mode's side.
        EXPECT_EQ(leaves[0].object, &lead(first, 1)->object);
        EXPECT_EQ(leaves[0].values[0], SIDE_ALLIED);
        EXPECT_EQ(enters[0].values[0], c.first_side);
        TearDown();
    }
}

TEST_F(RemoteDrones, PilotAndGunnerAllocatesNothingAndSinglePlayerIsFatal)
{
    two_tasks();
    set_slot(1, 1);
    // Pilot and gunner leaves every lead unassigned; single player must end the process with code
    // 10 and that message, so it runs in a child with debug_init.
    game_mode = GAME_PILOT_GUNNER;
    multidr_allocate();
    EXPECT_EQ(lead(first, 1)->network_player, -1);
    game_mode = GAME_SINGLE;
    EXPECT_EXIT(
        {
            debug_init();
            multidr_allocate();
        },
        ExitedWithCode(10), "GAME SINGLE PLAYER IN ALLOCATE DRONES");
}

// The own entry and empty entries get no drone; a player whose lead is
// missing gets none either; scores are cleared except on a serial link.
TEST_F(RemoteDrones, OwnAndEmptyEntriesSkippedScoresCleared)
{
    two_tasks();
    game_mode = GAME_LEADER_WINGMAN;
    // Entry 0 is the local player, net_self_index 0, so it gets no drone despite its slot and
    // aircraft; entry 9 has a slot, but the tasks only have leads 0 to 3.
    set_slot(0, 0);
    net_player_table[0].aircraft_type = 225;
    set_slot(9, 9); // no lead 9
    net_player_table[9].aircraft_type = 225;
    net_scores[4] = 3;
    // On a serial link the scores survive allocation; the second allocation, with link_game 0,
    // clears them.
    link_game = 1;
    multidr_allocate();
    EXPECT_EQ(lead(first, 0)->network_player, -1);
    EXPECT_EQ(net_player_table[9].flown, nullptr);
    EXPECT_EQ(net_scores[4], 3);
    // Leader and wingman here changes no side, so no war routine is called.
    EXPECT_TRUE(calls_of("leave").empty());
    link_game = 0;
    multidr_allocate();
    EXPECT_EQ(net_scores[4], 0);
    EXPECT_EQ(lead(first, 1)->object.state & DRONE_OBJECT_HIDDEN, 0u) << "leader and wingman hide nothing";
}

// Unused leads vanish in the games of modes 1, 4 and 5, except supply
// pallets and flags, which become enemies.
TEST_F(RemoteDrones, UnusedLeadsHiddenButPalletsAndFlags)
{
    two_tasks();
    // After death-match allocation these three shapes stay shown and turn enemy, while the second
    // task's plain lead 3 is hidden.
    lead(second, 0)->object.shape = MULTIDR_TYPE_PALLET;
    lead(second, 1)->object.shape = MULTIDR_TYPE_FLAG_A;
    lead(second, 2)->object.shape = MULTIDR_TYPE_FLAG_B;
    drone *own = lead(first, 0);
    own->network_player = 0;
    set_slot(1, 1);
    net_player_table[1].aircraft_type = 225;
    multidr_allocate();
    EXPECT_EQ(own->object.state & DRONE_OBJECT_HIDDEN, 0u);
    EXPECT_EQ(lead(first, 1)->object.state & DRONE_OBJECT_HIDDEN, 0u);
    // Leads 2 and 3 have no player, so they are hidden and unlinked from the world, while lead 0,
    // the local player's, and lead 1, player 1's, stay shown.
    for (int32_t n = 2; n < 4; n++) {
        drone *d = lead(first, n);
        EXPECT_NE(d->object.state & DRONE_OBJECT_HIDDEN, 0u) << n;
        EXPECT_GE(world_log.index_of("unlink", &d->object), 0) << n;
    }
    EXPECT_NE(lead(second, 3)->object.state & DRONE_OBJECT_HIDDEN, 0u);
    for (int32_t n = 0; n < 3; n++) {
        drone *d = lead(second, n);
        EXPECT_EQ(d->object.state & DRONE_OBJECT_HIDDEN, 0u) << n;
        EXPECT_EQ(side_of(&d->object), SIDE_ENEMY) << n;
    }
}

// Every weapon type against an independent table of what a remote drone
// does with it.
TEST_F(RemoteDrones, RemoteFirePerWeaponRow)
{
    struct Row {
        std::vector<int32_t> weapons;
        std::string launch; // the routine called, "" for none
        int32_t rounds;
        bool designated;
    };
    // Each row lists the weapons, the routine that makes their rounds and how many rounds one
    // request makes; designated means a guided round gets the firing drone's own target as
    // designator. Weapon 1 fires a burst of four, weapon 11 drops 35.
    const std::vector<Row> rows = {
        {{1, 19, 21, 22}, "ballistic", 4, false},
        {{2, 18, 27, 36, 37, 38}, "guided", 1, true},
        {{3, 6, 9, 10, 23, 24, 28, 41}, "guided", 1, false},
        {{4, 5, 16, 17, 25, 26, 43, 44, 49}, "ballistic", 1, false},
        {{11}, "drop", 35, false},
        {{12, 13, 14, 15, 20, 29, 30, 31, 32, 33, 34, 35, 39, 40, 42, 58, 59}, "drop", 1, false},
        {{7}, "flare", 0, false},
        {{8}, "chaff", 0, false},
    };
    // Every type from 1 to WEAPON_TYPE_LAST runs on fresh fixture state; a type in no row must
    // call nothing, and is refused, raising multidr_refused to 1, only below 84.
    for (int32_t w = 1; w <= WEAPON_TYPE_LAST; w++) {
        SCOPED_TRACE(w);
        SetUp();
        drone *d = remote(1, w);
        net_player &p = net_player_table[1];
        p.launch_target[0] = 0;
        p.launch_target[1] = UNIT; // the guns' aim: north
        p.launch_target[2] = 0;
        const Row *row = nullptr;
        for (const Row &r : rows)
            for (int32_t x : r.weapons)
                if (x == w)
                    row = &r;
        multidr_remote_fire(d);
        EXPECT_EQ(p.launch_weapon, 0) << "the request is cleared";
        std::vector<multidr_call> launched = calls_of("launched");
        if (row == nullptr) {
            bool ignored = w >= 84;
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(multidr_refused, ignored ? 0 : 1);
        } else if (row->launch == "flare" || row->launch == "chaff") {
            ASSERT_EQ(calls_of(row->launch).size(), 1u);
            EXPECT_EQ(calls_of(row->launch)[0].object, d);
        } else {
            std::vector<multidr_call> made = calls_of(row->launch);
            ASSERT_EQ(made.size(), static_cast<size_t>(row->rounds));
            ASSERT_EQ(launched.size(), made.size()) << "every round made is launched";
            // Each launched record carries the round's seed, which must read 0x7FFFFFF9, the aux
            // -7 kept to 31 bits.
            for (const multidr_call &c : launched)
                EXPECT_EQ(c.values[1], 0x7FFFFFF9) << "the tag, 31 bits";
            EXPECT_EQ(made[0].values[0], w);
            EXPECT_EQ(made[0].object, d);
            if (row->launch == "guided")
                EXPECT_EQ(made[0].designator, row->designated ? &d->own_target : nullptr);
            // No other routine may be called: the log holds only the made and the launched
            // records.
            EXPECT_EQ(calls.size(), made.size() + launched.size());
        }
        EXPECT_EQ(multidr_refused, row == nullptr && w < 84 ? 1 : 0);
        TearDown();
    }
}

TEST_F(RemoteDrones, ADecoyDropSinksAtItsCone)
{
    // Same cone on both, only the round class differs: the decoy drop passes its cone 77 as the
    // drop value, the bomb passes 0.
    weapon_info[12].round_class = ROUND_CLASS_DECOY;
    weapon_info[12].cone = 77;
    weapon_info[13].round_class = ROUND_CLASS_BOMB;
    weapon_info[13].cone = 77;
    drone *d = remote(1, 12);
    multidr_remote_fire(d);
    // Firing clears the request, so the second weapon must be set again.
    net_player_table[1].launch_weapon = 13;
    multidr_remote_fire(d);
    std::vector<multidr_call> drops = calls_of("drop");
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].values[4], 77);
    EXPECT_EQ(drops[1].values[4], 0);
}

// A burst walks along the aim by the launch speed over the fire interval and
// never starts below the ground; an aim far from unit length fires nothing.
TEST_F(RemoteDrones, GunBurstAlongTheAim)
{
    // With these values the four rounds of weapon 21 start 10000 apart along z, from the drone's
    // own point.
    weapon_info[21].launch_speed = 80000;
    weapon_info[21].fire_interval = 8;
    drone *d = remote(1, 21);
    net_player &p = net_player_table[1];
    p.launch_target[0] = 0;
    p.launch_target[1] = UNIT;
    // The aim runs north and 1/100 of a unit down, so each round 10000 further north starts 100
    // lower: 25600, 25500, then 25400 would be under the ground height of 25450 and is raised to
    // it.
    p.launch_target[2] = -UNIT / 100;
    world_log.ground_height = 25450;
    multidr_remote_fire(d);
    std::vector<multidr_call> shots = calls_of("ballistic");
    ASSERT_EQ(shots.size(), 4u);
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(shots[i].values[1], 0x01000000);
        EXPECT_EQ(shots[i].values[2], 0x02000000 + 10000 * i);
    }
    EXPECT_EQ(shots[0].values[3], 25600);
    EXPECT_EQ(shots[1].values[3], 25600 - 100);
    EXPECT_EQ(shots[2].values[3], 25450) << "held at the ground";
    EXPECT_EQ(shots[3].values[3], 25450);

    struct Aim {
        int32_t v[3];
        bool fires;
    };
    // The length of the aim decides: zero, half and just under 15/16 of a unit fire nothing; just
    // over 15/16 fires, as does INT32_MIN on one axis; all three axes at UNIT or at INT32_MIN,
    // about √3 long, fire nothing. The request is cleared either way.
    const Aim aims[] = {
        {{0, 0, 0}, false},
        {{0, UNIT / 2, 0}, false},
        {{0, UNIT / 16 * 15 - (1 << 20), 0}, false},
        {{0, UNIT / 16 * 15 + (1 << 20), 0}, true},
        {{UNIT, UNIT, UNIT}, false},
        {{INT32_MIN, 0, 0}, true},
        {{INT32_MIN, INT32_MIN, INT32_MIN}, false},
    };
    // A zero fire interval and the largest launch speed must still give four rounds for an
    // accepted aim.
    weapon_info[22].fire_interval = 0;
    weapon_info[22].launch_speed = INT32_MAX;
    for (const Aim &a : aims) {
        SCOPED_TRACE(testing::Message() << a.v[0] << " " << a.v[1] << " " << a.v[2]);
        calls.clear();
        p.launch_weapon = 22;
        std::memcpy(p.launch_target, a.v, sizeof a.v);
        multidr_remote_fire(d);
        EXPECT_EQ(calls_of("ballistic").size(), a.fires ? 4u : 0u);
        EXPECT_EQ(p.launch_weapon, 0);
    }
}

// The target of a request: a ground object at the reported place (made for
// the shot and given back), a drone by task and number, or none.
TEST_F(RemoteDrones, TargetsOfARequest)
{
    drone *d = remote(1, 23);
    drone *victim = lead(second, 3);
    net_player &p = net_player_table[1];
    struct Case {
        int32_t kind;
        int32_t at[3];
        bool ground_there;
        const void *target;
        bool looked_up;
    };
    // A ground target is looked up at the reported point only inside the world: x -1 and z
    // 0x10000000 skip the lookup. A drone target is lead at[0] of task at[1]; number 99 finds
    // none. Kinds NONE, 7 and -1 give no target, yet each still fires one guided round.
    const Case cases[] = {
        {NET_TARGET_GROUND, {5000, 6000, 70}, true, &fake_ground_target, true},
        {NET_TARGET_GROUND, {5000, 6000, 70}, false, nullptr, true},
        {NET_TARGET_GROUND, {-1, 6000, 0}, true, nullptr, false},
        {NET_TARGET_GROUND, {5000, 0x10000000, 0}, true, nullptr, false},
        {NET_TARGET_DRONE, {3, second->number, 0}, true, &victim->own_target, false},
        {NET_TARGET_DRONE, {99, second->number, 0}, true, nullptr, false},
        {NET_TARGET_NONE, {3, second->number, 0}, true, nullptr, false},
        {7, {3, second->number, 0}, true, nullptr, false},
        {-1, {3, second->number, 0}, true, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.at[0] << " " << c.at[1]);
        calls.clear();
        ground_object_there = c.ground_there;
        p.launch_weapon = 23;
        p.launch_target_kind = c.kind;
        std::memcpy(p.launch_target, c.at, sizeof c.at);
        multidr_remote_fire(d);
        std::vector<multidr_call> guided = calls_of("guided");
        ASSERT_EQ(guided.size(), 1u);
        EXPECT_EQ(guided[0].target, c.target);
        EXPECT_EQ(calls_of("ground at").size(), c.looked_up ? 1u : 0u);
        // A ground target made for the shot is released after it; drone targets and misses release
        // nothing.
        std::vector<multidr_call> released = calls_of("release");
        if (c.target == &fake_ground_target) {
            ASSERT_EQ(released.size(), 1u);
            EXPECT_EQ(released[0].object, &fake_ground_target);
        } else {
            EXPECT_TRUE(released.empty());
        }
    }
}

// Each step copies the reports into the drones: speed in knots to units in
// 64 bits held to 32, x and z held in the world; a report at the origin
// moves the drone but fires nothing.
TEST_F(RemoteDrones, UpdateCopiesTheReports)
{
    drone *d = remote(1, 8);
    net_player &p = net_player_table[1];
    struct Case {
        int32_t speed;
        int32_t x, z, altitude;
        int32_t want_speed, want_x, want_z;
        bool fires;
    };
    // 300 knots × 432 = 129600, sign kept; 4971027 × 432 = 2147483664, 17 past INT32_MAX, so it is
    // held there, as are the int32 limits. x and z are held to 0 .. 0x0FFFFFFF. In this table only
    // rows with x and z inside the world and a positive altitude fire the chaff; the others keep
    // the request, launch_weapon still 8.
    const Case cases[] = {
        {300, 1000, 2000, 3000, 129600, 1000, 2000, true},
        {-300, 1000, 2000, 3000, -129600, 1000, 2000, true},
        {INT32_MAX, INT32_MAX, INT32_MIN, 3000, INT32_MAX, 0x0FFFFFFF, 0, false},
        {INT32_MIN, -5, 0x10000000, -3000, INT32_MIN, 0, 0x0FFFFFFF, false},
        {4971027, 1, 1, 1, INT32_MAX, 1, 1, true},
        {100, 0, 0, 0, 43200, 0, 0, false},
        {100, 5, 5, 0, 43200, 5, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.x << " " << c.z);
        calls.clear();
        p.launch_weapon = 8;
        p.speed = c.speed;
        p.position = obj_position{c.x, c.z, c.altitude, {}};
        // A matrix entry set in the report shows the orientation is copied too.
        p.position.matrix.m[2][1] = 1234;
        multidr_update();
        EXPECT_EQ(d->speed, c.want_speed);
        EXPECT_EQ(d->position.x, c.want_x);
        EXPECT_EQ(d->position.z, c.want_z);
        EXPECT_EQ(d->position.altitude, c.altitude);
        EXPECT_EQ(d->position.matrix.m[2][1], 1234);
        EXPECT_EQ(calls_of("chaff").size(), c.fires ? 1u : 0u);
        EXPECT_EQ(p.launch_weapon, c.fires ? 0 : 8);
    }
}

TEST_F(RemoteDrones, UpdateSkipsTheUserDestroyedAndUnflownDrones)
{
    drone *d = remote(1, 0);
    drone *mine = remote(2, 0);
    user_drone = mine;
    drone *dead = remote(3, 0);
    dead->destroyed = 1;
    // Ten knots each, 4320 for the one drone updated; the player's own and the destroyed drone
    // keep speed 0.
    net_player_table[1].speed = net_player_table[2].speed = net_player_table[3].speed = 10;
    // A lead naming player 99, which has no entry, is skipped.
    lead(second, 1)->network_player = 99;
    multidr_update();
    EXPECT_EQ(d->speed, 4320);
    EXPECT_EQ(mine->speed, 0);
    EXPECT_EQ(dead->speed, 0);
    EXPECT_EQ(lead(second, 1)->speed, 0) << "no player 99";
}

// A player's drone shot down by the local player is destroyed once, with
// debris, and the kill reported; other drones are not the remote code's.
TEST_F(RemoteDrones, KillsAndRespawns)
{
    drone *d = remote(2, 0);
    net_player_table[2].drone_key = first->number << 16 | 2;
    drone *plain = lead(first, 3);
    net_active = 1;
    // A drone without a player is not the remote code's: no routine is called.
    multidr_kill(plain);
    EXPECT_TRUE(calls.empty());
    int32_t live = first->live_count;
    // A second kill of the same drone changes nothing: one kill report for player 2, one set of
    // debris, one drop in the live count.
    multidr_kill(d);
    multidr_kill(d);
    ASSERT_EQ(calls_of("send kill").size(), 1u);
    EXPECT_EQ(calls_of("send kill")[0].values[0], 2);
    EXPECT_EQ(world_log.of("fragments").size(), 1u);
    EXPECT_EQ(d->destroyed, 1);
    EXPECT_EQ(first->live_count, live - 1);
    multidr_drone_killed(d);
    EXPECT_EQ(world_log.of("fragments").size(), 1u) << "debris once";

    struct Case {
        int32_t type;
        std::vector<int32_t> build; // shape, then parts 0 and 15
    };
    // Types map as in allocation: 64 and 103 build 64; 222, 607 and 990 build 990; 606, 0 and 45
    // build 606. The build record holds the shape, then DRONE_PART_LIST_SIZE parts, so values[1]
    // is part 0 and values[16] part 15.
    const Case cases[] = {
        {64, {64, 0, 0}},     {103, {64, 0, 0}},    {222, {990, 1009, 0}}, {607, {990, 1009, 0}},
        {990, {990, 1009, 0}}, {606, {606, 1209, 1034}}, {0, {606, 1209, 1034}}, {45, {606, 1209, 1034}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        world_log.calls.clear();
        // Each respawn starts from a killed drone with nonzero war counters and must bring it back
        // shown, undestroyed, reinserted, with counters cleared and the live count restored.
        multidr_drone_killed(d);
        d->war_counters[0] = d->war_counters[1] = 9;
        multidr_drone_respawn(d, c.type);
        std::vector<drone_call> builds = world_log.of("build");
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].values.size(), 1u + DRONE_PART_LIST_SIZE);
        EXPECT_EQ((std::vector<int32_t>{builds[0].values[0], builds[0].values[1], builds[0].values[16]}), c.build);
        EXPECT_EQ(d->object.shape, c.build[0]);
        EXPECT_EQ(d->destroyed, 0);
        EXPECT_EQ(d->object.state & DRONE_OBJECT_HIDDEN, 0u);
        EXPECT_GE(world_log.index_of("insert", &d->object), 0);
        EXPECT_EQ(d->war_counters[0] + d->war_counters[1], 0);
        EXPECT_EQ(first->live_count, live);
    }
}

// The key's low half is a signed drone number; names only in a game.
TEST_F(RemoteDrones, PlayerOfAKeyAndNames)
{
    drone *d = remote(3, 0);
    std::strcpy(net_player_table[3].name, "BLUE");
    // The low half 0xFFFF read as signed 16 bits is -1, so the key matches drone number -1 and not
    // 65535.
    net_player_table[3].drone_key = 3 << 16 | 0xFFFF;
    set_slot(6, NET_SLOT_GONE); // an empty entry's key never matches
    net_player_table[6].drone_key = 0;
    // With link_game and net_active both 0 there is no game, so no name.
    EXPECT_EQ(drone_player_name(d), nullptr);
    link_game = 1;
    EXPECT_EQ(multidr_player_of(3, -1), 3);
    EXPECT_EQ(multidr_player_of(3, 0xFFFF), -1);
    EXPECT_EQ(multidr_player_of(0, 0), -1);
    EXPECT_STREQ(drone_player_name(d), "BLUE");
    // A drone with no player has no name even in a game.
    d->network_player = -1;
    EXPECT_EQ(drone_player_name(d), nullptr);
    net_scores[15] = 4;
    // multidr_clear zeroes the scores, entry 15 included.
    multidr_clear();
    EXPECT_EQ(net_scores[15], 0);
}

// The player's launch goes out as message 13 on a network, to the link
// packet in a link game; the aim by target kind, the guns' own aim.
TEST_F(RemoteDrones, OwnLaunchesSent)
{
    two_tasks();
    drone *target_drone = lead(second, 2);
    obj_instance not_a_drone{};
    fake_viewpoint.matrix.m[1][0] = 11;
    fake_viewpoint.matrix.m[1][1] = 22;
    fake_viewpoint.matrix.m[1][2] = 33;
    weapon_round r{};
    r.seed = 4242;
    struct Case {
        int32_t weapon;
        int32_t kind;
        const void *object;
        std::vector<int32_t> sent; // weapon, tag, aim, kind; empty: nothing
    };
    // For guided weapon 23 the aim follows the designated kind: none and point send zeros with
    // kind 0, ground sends its position with kind 1, a drone sends its number and task number with
    // kind 2, and a mobile object that is no drone sends nothing. Guns 21 and 22 always aim along
    // row 1 of the viewpoint matrix, 11, 22, 33, keeping the kind. The tag is the seed, 4242.
    const Case cases[] = {
        {23, TARGET_NONE, nullptr, {23, 4242, 0, 0, 0, 0}},
        {23, TARGET_GROUND, nullptr, {23, 4242, 100, 200, 300, 1}},
        {23, TARGET_MOBILE, &target_drone->object, {23, 4242, 2, second->number, 0, 2}},
        {23, TARGET_MOBILE, &not_a_drone, {}},
        {23, TARGET_POINT, nullptr, {23, 4242, 0, 0, 0, 0}},
        {21, TARGET_NONE, nullptr, {21, 4242, 11, 22, 33, 0}},
        {21, TARGET_GROUND, nullptr, {21, 4242, 11, 22, 33, 1}},
        {22, TARGET_MOBILE, &target_drone->object, {22, 4242, 11, 22, 33, 2}},
    };
    // An active IPX network: launches go out through send_launch.
    net_type = NET_TYPE_IPX;
    net_active = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.weapon << " kind " << c.kind);
        calls.clear();
        r.type = c.weapon;
        designated_target = target_record{};
        designated_target.kind = c.kind;
        designated_target.position[0] = 100;
        designated_target.position[1] = 200;
        designated_target.position[2] = 300;
        designated_target.object = const_cast<void *>(c.object);
        multidr_send_launch(&r);
        std::vector<multidr_call> sent = calls_of("send launch");
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
        } else {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].values, c.sent);
        }
    }
    // On the active network chaff and flare are sent; in a link game with no network all three are
    // queued; with neither nothing goes out.
    calls.clear();
    multidr_send_chaff();
    multidr_send_flare();
    net_active = 0;
    link_game = 1;
    multidr_send_launch(&r);
    multidr_send_chaff();
    multidr_send_flare();
    link_game = 0;
    multidr_send_launch(&r);
    multidr_send_chaff();
    multidr_send_flare();
    std::vector<std::string> order;
    for (const multidr_call &c : calls)
        order.push_back(c.what);
    EXPECT_EQ(order, (std::vector<std::string>{"send chaff", "send flare", "queue launch", "queue chaff",
                                                "queue flare"}));
    // The queued launch is the round itself, compared by address.
    EXPECT_EQ(calls_of("queue launch")[0].object, &r);
}

} // namespace
