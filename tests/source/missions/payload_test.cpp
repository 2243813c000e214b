// The payload: its application to the weapon stations (the station calls
// of every pylon type), the weight check in flight, the payload files'
// readers and the sample files against the pylon tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "missions_fixture.h"
#include "source/menus/missions/payload.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

// Clears weapon, count and actual weight on every pylon, but leaves salvo, weight_limit, capacity
// and mirror as the sample file set them.
void empty_pylons()
{
    for (pylon &p : pylons) {
        p.weapon = PAYLOAD_NONE;
        p.count = 0;
        p.actual_weight = 0;
    }
}

// Actual weight is count times the weapon's unit weight; for example, 4 of weapon 9 weigh 4 ×
// wpns[9].weight. Salvo defaults to 1.
void load_pylon(int32_t p, int32_t weapon, int32_t count, int32_t salvo = 1)
{
    pylons[p].weapon = weapon;
    pylons[p].count = count;
    pylons[p].salvo = salvo;
    pylons[p].actual_weight = count * wpns[weapon].weight;
}

// The station calls after the gun's (station 9, pylon type 0, weapon 21).
std::vector<recorded_call> station_calls()
{
    // "g limit" records are left out so that only pylon, pylon kind, weapon and pod calls are
    // compared.
    std::vector<recorded_call> calls;
    for (const recorded_call &c : fakes.calls)
        if (c.what != "g limit")
            calls.push_back(c);
    const std::vector<recorded_call> gun = {{"pylon", {STATION_GUN, 0}}, {"weapon", {STATION_GUN, 21, 1, 1}}};
    EXPECT_GE(calls.size(), 2u);
    // If the first two calls are the gun's, they are removed; otherwise a failure is added and the
    // list comes back whole, so the comparison that follows shows what came instead.
    if (calls.size() >= 2 && std::vector<recorded_call>(calls.begin(), calls.begin() + 2) == gun)
        calls.erase(calls.begin(), calls.begin() + 2);
    else
        ADD_FAILURE() << "the gun is fitted first";
    return calls;
}

// One load on a single pylon: pylon index, weapon id, count and salvo, plus the calls expected
// after the gun's.
struct apply_case {
    std::string name;
    int32_t pylon, weapon, count, salvo;
    std::vector<recorded_call> calls;
};

class PayloadApply : public MissionTest, public testing::WithParamInterface<apply_case> {};

TEST_P(PayloadApply, CallsTheStationSetters)
{
    const apply_case &c = GetParam();
    empty_pylons();
    load_pylon(c.pylon, c.weapon, c.count, c.salvo);
    // Cleared after the pylons are set, so only apweapon_init's calls are compared.
    fakes.calls.clear();
    apweapon_init();
    EXPECT_EQ(station_calls(), c.calls);
}

// n identical weapon calls, each carrying n as its count; for example, weapons(4, 30, 2, 3) gives
// three {4, 30, 2, 3}.
std::vector<recorded_call> weapons(int32_t station, int32_t type, int32_t salvo, int32_t n)
{
    return std::vector<recorded_call>((size_t)n, recorded_call{"weapon", {station, type, salvo, n}});
}

std::vector<recorded_call> join(std::vector<recorded_call> a, const std::vector<recorded_call> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Read from the rows: pylon 5 maps to station 8, 6 to station 6, 7 to station 4 and 8 to station
// 2. Multi-store types 5-7 add "pylon kind" {station, 4} first. For example, 3 of weapon 9 with
// salvo 2 on pylon 7 give pylon kind {4, 4}, pylon {4, 5}, then three weapon {4, 30, 2, 3}. A
// count of 0 and mirror pylon 2 give no call.
INSTANTIATE_TEST_SUITE_P(
    PylonTypes, PayloadApply,
    testing::Values(
        apply_case{"Type0SidewinderOnPylon5", 5, 1, 1, 1, join({{"pylon", {8, 0}}}, weapons(8, 23, 1, 1))},
        apply_case{"Type0AmraamOnPylon5", 5, 2, 1, 1, join({{"pylon", {8, 0}}}, weapons(8, 24, 1, 1))},
        apply_case{"Type1SidewinderElsewhere", 6, 1, 1, 1, join({{"pylon", {6, 1}}}, weapons(6, 23, 1, 1))},
        apply_case{"Type2Amraam", 6, 2, 1, 1, join({{"pylon", {6, 2}}}, weapons(6, 24, 1, 1))},
        apply_case{"Type3GunPod", 7, 0, 1, 1, join({{"pylon", {4, 3}}}, weapons(4, 22, 1, 1))},
        apply_case{"Type4OneBomb", 8, 15, 1, 1, join({{"pylon", {2, 4}}}, weapons(2, 32, 1, 1))},
        apply_case{"Type5ThreeBombs", 7, 9, 3, 2,
                   join({{"pylon kind", {4, 4}}, {"pylon", {4, 5}}}, weapons(4, 30, 2, 3))},
        apply_case{"Type6FourBombs", 7, 9, 4, 1,
                   join({{"pylon kind", {4, 4}}, {"pylon", {4, 6}}}, weapons(4, 30, 1, 4))},
        apply_case{"Type6SixBombs", 8, 10, 6, 1,
                   join({{"pylon kind", {2, 4}}, {"pylon", {2, 6}}}, weapons(2, 33, 1, 6))},
        apply_case{"Type7TwoMavericks", 7, 5, 2, 1,
                   join({{"pylon kind", {4, 4}}, {"pylon", {4, 7}}}, weapons(4, 27, 1, 2))},
        apply_case{"Type7ThreeInfraRedMavericks", 8, 6, 3, 1,
                   join({{"pylon kind", {2, 4}}, {"pylon", {2, 7}}}, weapons(2, 28, 1, 3))},
        apply_case{"NoneLoadedIsNoCall", 7, 9, 0, 1, {}},
        apply_case{"EcmPodFillsItsSensorSlot", 10, 20, 1, 1, {{"pod", {0, 1}}}},
        apply_case{"TargetingPodOnPylon9", 9, 22, 1, 1, {{"pod", {2, 2}}}},
        apply_case{"MirrorPylonsAreNotAppliedThemselves", 2, 9, 4, 1, {}}),
    case_name());

TEST_F(MissionTest, SevenWeaponsOnAPylonAreFatal)
{
    // Seven stores are one more than the pylon tables allow; payload_apply exits with code 10 and
    // names pylon 7.
    empty_pylons();
    load_pylon(7, 9, 7);
    EXPECT_EXIT(
        {
            debug_init();
            payload_apply();
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Error - Illegal number of weapons on pylon : 7 \\(");
}

// The g limit follows what is left on the pylons: over the limit at
// take-off, under it once the station is empty.
TEST_F(MissionTest, WeightCheckFollowsTheRoundsLeft)
{
    empty_pylons();
    load_pylon(7, 9, 4);
    // The limit is set one unit below the load, so the aircraft is overweight at take-off.
    pylons[7].weight_limit = pylons[7].actual_weight - 1;
    apweapon_init();
    apweapon_recount(); // the flight start's rounds
    fakes.calls.clear();
    EXPECT_EQ(payload_overweight(), 1);
    // While overweight, the check returns 0 and records a g limit of 5.
    EXPECT_EQ(payload_check_weights(), 0);
    EXPECT_EQ(recorded("g limit"), (std::vector<recorded_call>{{"g limit", {5}}}));

    // The station this pylon feeds, looked up through payload_station_by_pylon.
    weapon_station &s = weapon_stations[payload_station_by_pylon[7]];
    ASSERT_NE(s.slots, nullptr);
    // With unit weight w, the three rounds left weigh 3w, which is under the limit of 4w − 1 for
    // any w ≥ 1, so the check passes and records 9.
    s.slots[0].rounds = 0; // three of four left: under the limit
    fakes.calls.clear();
    EXPECT_EQ(payload_check_weights(), 1);
    EXPECT_EQ(recorded("g limit"), (std::vector<recorded_call>{{"g limit", {9}}}));

    // A count of 0 weighs nothing (and divides by nothing).
    pylons[7].count = 0;
    // With count 0 and limit 0 the check still passes.
    pylons[7].weight_limit = 0;
    EXPECT_EQ(payload_check_weights(), 1);
}

TEST_F(MissionTest, PodWeighsWhileFitted)
{
    empty_pylons();
    // A pod weighs only while its sensor slot holds it: setting pod_kind to POD_NONE takes the
    // weight off, and the same limit is then met.
    load_pylon(10, 20, 1);
    pylons[10].weight_limit = pylons[10].actual_weight - 1;
    apweapon_init();
    apweapon_recount();
    EXPECT_EQ(payload_check_weights(), 0);
    sensor_slots[payload_sensor_by_pylon[10]].pod_kind = POD_NONE;
    EXPECT_EQ(payload_check_weights(), 1);
}

TEST_F(MissionTest, AllUpWeightAndKinds)
{
    empty_pylons();
    // With every pylon empty, payload_auw gives 25992; two of weapon 9 add exactly twice its unit
    // weight.
    EXPECT_EQ(payload_auw(), 25992);
    load_pylon(3, 9, 2);
    EXPECT_EQ(payload_auw(), 25992 + 2 * wpns[9].weight);
    // Of ids 8, 9, 19 and 20 exactly two are bombs; of ids 19, 20, 25 and 26 exactly two are pods.
    EXPECT_EQ(payload_is_bomb(8) + payload_is_bomb(9) + payload_is_bomb(19) + payload_is_bomb(20), 2);
    EXPECT_EQ(payload_is_pod(19) + payload_is_pod(20) + payload_is_pod(25) + payload_is_pod(26), 2);
    EXPECT_EQ(wpn_weight_first(), wpns[0].weight);
    // Type 26 (none) is allowed up to the pylon's weight limit.
    EXPECT_EQ(payload_capacity(3, PAYLOAD_NONE), pylons[3].weight_limit);
}

// The sample files fit the pylon tables: pods only where there is a pod
// slot, other weapons only where there is a station, mirrors n and n + 5
// alike, and texts of the screen's size.
TEST_F(MissionTest, SamplePayloadFilesFitThePylonTables)
{
    // Each weapon a pylon can carry must have a sensor slot (for a pod) or a station (otherwise)
    // on that pylon, and no pylon carries more than 6 of it.
    for (int32_t p = 0; p < PYLON_COUNT; p++) {
        for (int32_t w = 0; w < PAYLOAD_WEAPON_COUNT; w++) {
            if (pylons[p].capacity[w] == 0)
                continue;
            const int32_t fitting = payload_is_pod(w) ? payload_sensor_by_pylon[p] : payload_station_by_pylon[p];
            EXPECT_GE(fitting, 0) << "pylon " << p << " weapon " << w;
            EXPECT_LE(pylons[p].capacity[w], 6);
        }
    }
    // Mirror holds the other pylon's one-based index: pylon 0 holds 6 (pylon 5) and pylon 5 holds
    // 1 (pylon 0). Pods are left out of the capacity comparison.
    for (int32_t p = 0; p < 5; p++) {
        EXPECT_EQ(pylons[p].mirror, p + 6);
        EXPECT_EQ(pylons[p + 5].mirror, p + 1);
        for (int32_t w = 0; w < PAYLOAD_WEAPON_COUNT; w++)
            if (!payload_is_pod(w)) {
                EXPECT_EQ(pylons[p].capacity[w], pylons[p + 5].capacity[w]) << p << " " << w;
            }
    }
    EXPECT_EQ(pylons[4].capacity[21], 1);
    EXPECT_EQ(pylons[9].capacity[22], 1);
    EXPECT_EQ(pylons[10].capacity[24], 1);
    EXPECT_EQ(pylons[3].capacity[25], 1);
    EXPECT_EQ(pylons[8].capacity[25], 1);
    // line1 is never null, and line1 plus line2 stays under 40 characters for every id up to
    // PAYLOAD_NONE.
    for (int32_t w = 0; w <= PAYLOAD_NONE; w++) {
        ASSERT_NE(wpns[w].line1, nullptr) << w;
        EXPECT_LT(std::string(wpns[w].line1).size() + (wpns[w].line2 ? std::string(wpns[w].line2).size() : 0), 40u);
    }
}

TEST_F(MissionTest, DescriptionSplitsAtTwentyCharacters)
{
    // Id 3 has exactly 20 characters, so line2 is an empty string rather than null. Id 4 has 19,
    // so it has no line2. Id 5 has 45, so line1 takes 20, line2 takes the next 19 and the rest is
    // dropped.
    write("w.dat", ":WpnFile\n:WpnId 3 :WpnDescription <ABCDEFGHIJKLMNOPQRST>\n:WpnId 4\n"
                   ":WpnDescription <ABCDEFGHIJKLMNOPQRS> :WpnShortDesc <Short> :WpnSalvoSize 2\n"
                   ":WpnId 5 :WpnDescription <ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRS>\n:EndFile");
    wpn_load_from("w.dat");
    EXPECT_STREQ(wpns[3].line1, "ABCDEFGHIJKLMNOPQRST");
    ASSERT_NE(wpns[3].line2, nullptr);
    EXPECT_STREQ(wpns[3].line2, "");
    EXPECT_STREQ(wpns[4].line1, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(wpns[4].line2, nullptr);
    EXPECT_STREQ(wpns[4].short_text, "Short");
    EXPECT_EQ(wpns[4].salvo, 2);
    EXPECT_STREQ(wpns[5].line2, "UVWXYZABCDEFGHIJKLM") << "a text keeps 39 characters";
}

TEST_F(MissionTest, PylonFileFillsThePylons)
{
    // PylonId 2 fills pylons[1]. The 26 PylonWpnSet numbers fill capacity 0-25. The text after
    // :EndFile is never read, since PylonId 99 would otherwise be fatal.
    write("p.dat", ":PylonFile :Comment two pylons\n:PylonId 2 :PylonWpnsQty 3 :PylonX -40 :PylonY 7 :PylonMaxWpns 6\n"
                   ":PylonReflection 7 :PylonWpnSet 1 2 3 4 5 6 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1\n"
                   ":PylonWgtLmt 3000 :PylonActWgt 12 :PylonSalvoSize 2\n"
                   ":MultiWpnsPosns 4 1 2 0 1 2 0 1 2 3 0 1 2 3 4 0 1 2 3 4 5\n:EndFile :PylonId 99");
    // The weapon is set beforehand to show that the loader resets it to PAYLOAD_NONE.
    pylons[1].weapon = 3;
    pylon_load_from("p.dat");
    const pylon &p = pylons[1];
    EXPECT_EQ(p.weapon, PAYLOAD_NONE);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.x, -40);
    EXPECT_EQ(p.y, 7);
    EXPECT_EQ(p.picture_count, 6);
    EXPECT_EQ(p.mirror, 7);
    EXPECT_EQ(p.capacity[5], 6);
    EXPECT_EQ(p.capacity[25], 1);
    EXPECT_EQ(p.weight_limit, 3000);
    EXPECT_EQ(p.actual_weight, 12);
    EXPECT_EQ(p.salvo, 2);
    EXPECT_EQ(payload_multi_positions[1][0], 4);
    EXPECT_EQ(payload_multi_positions[6][5], 5);
}

TEST_F(MissionTest, BadPayloadFilesAreFatalWithTheirName)
{
    // Each bad file paired with the fatal message it must produce, written under menuscrn so the
    // message shows only the file's base name.
    struct {
        bool pylon;
        std::string text, message;
    } cases[] = {
        {true, ":WpnFile\n:EndFile", "x.dat is not a pylon data file"},
        {false, ":PylonFile\n:EndFile", "x.dat is not a weapon data file"},
        {true, "", "x.dat is not a pylon data file"},
        {true, ":PylonFile :PylonId 1 :Bogus 3 :EndFile", "Unknown pylon tag type :Bogus"},
        {false, ":WpnFile :WpnId 1 :pylonid :EndFile", "Unknown wpn tag type :pylonid"},
        {true, ":PylonFile :PylonId 1 :PylonFile :EndFile", "tag type :PylonFile is not valid for payload data"},
        {false, ":WpnFile :WpnFile :EndFile", "tag type :WpnFile is not valid for payload data"},
        {true, ":PylonFile :PylonId 12 :EndFile", "x.dat: :PylonId 12 is not 1-11"},
        {true, ":PylonFile :PylonId 0 :EndFile", "x.dat: :PylonId 0 is not 1-11"},
        {true, ":PylonFile :PylonX 4 :EndFile", "x.dat: :PylonX comes before :PylonId"},
        {true, ":PylonFile :PylonId 1 :PylonWpnsQty 7 :EndFile", "x.dat: :PylonWpnsQty 7 is not 0-6"},
        {true, ":PylonFile :PylonId 1 :PylonWpnSet 1 1 1 -1", "x.dat: :PylonWpnSet -1 is not 0-6"},
        {true, ":PylonFile :PylonId 1 :PylonWpnSet 1 1 1", "x.dat: :PylonWpnSet lacks a number"},
        {true, ":PylonFile :PylonId 1 :PylonX 99999999999 :EndFile", "x.dat: a number of :PylonX leaves 32 bits"},
        {true, ":PylonFile :PylonId 1 :MultiWpnsPosns 9", "x.dat: :MultiWpnsPosns 9 is not 0-8"},
        {true, ":PylonFile :PylonId 1 :PylonX 3", "x.dat ends without :EndFile"},
        // A pylon cannot carry more than its picture slots.
        {true, ":PylonFile :PylonId 4 :PylonMaxWpns 2 :PylonWpnSet 0 0 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 :EndFile",
         "x.dat: pylon 4 carries 3 of weapon 2 but has :PylonMaxWpns 2"},
        {false, ":WpnFile :WpnId 27 :EndFile", "x.dat: :WpnId 27 is not 0-26"},
        {false, ":WpnFile :WpnId 4 :WpnWeight 5 :WpnId 5 :WpnId 4 :WpnWeight 9 :EndFile", "x.dat: :WpnId 4 is given twice"},
        {false, ":WpnFile :WpnWeight 5 :EndFile", "x.dat: :WpnWeight comes before :WpnId"},
        {false, ":WpnFile :WpnId 2 :WpnDescription <no end :EndFile", "x.dat: the text of :WpnDescription lacks its '>'"},
        {false, ":WpnFile :WpnId 2 :WpnShortDesc no text", "x.dat: :WpnShortDesc lacks its text"},
    };
    for (const auto &c : cases) {
        write("menuscrn\\x.dat", c.text);
        std::string pattern;
        // Regex metacharacters in the message are escaped, so EXPECT_EXIT matches the text
        // literally against the child's stderr.
        for (char ch : c.message) {
            if (std::string("()*+?.[]{}|^$\\").find(ch) != std::string::npos)
                pattern += '\\';
            pattern += ch;
        }
        // Each case runs in a child process, which initialises the debug output itself before
        // loading.
        EXPECT_EXIT(
            {
                debug_init();
                if (c.pylon)
                    pylon_load_from("menuscrn\\x.dat");
                else
                    wpn_load_from("menuscrn\\x.dat");
            },
            ExitedWithCode(10), "FATAL \\*\\*\\* " + pattern + " \\(")
            << c.text;
    }
}

} // namespace

namespace {

// A pylon of 5-10 (the ones the payload is applied from) that carries the
// most of a weapon id, and that most.
std::pair<int32_t, int32_t> fullest_pylon(int32_t id)
{
    // Starts at {-1, 0}, so a weapon no pylon carries comes back as -1. The strict comparison
    // keeps the lowest-numbered pylon on a tie.
    std::pair<int32_t, int32_t> best{-1, 0};
    for (int32_t p = 5; p < PYLON_COUNT; p++)
        if (pylons[p].capacity[id] > best.second)
            best = {p, pylons[p].capacity[id]};
    return best;
}

} // namespace

// The sample payload file weighs and names the stores 0-19 as the weapon
// table does: a store weighs what its release takes off the aircraft, the
// weapon's weight for each of its rounds.
TEST_F(MissionTest, SampleStoresAreWeighedAndNamedByTheWeaponTable)
{
    // Every id below PAYLOAD_FIRST_POD must weigh its weapon_info weight times rounds_per_store,
    // rounded to the nearest unit; for example, 85.4 × 2 = 170.8 gives 171.
    for (int32_t id = 0; id < PAYLOAD_FIRST_POD; id++) {
        const int32_t type = payload_winfo_by_wpn[id];
        const winfo_row &w = weapon_info[type];
        EXPECT_EQ(wpns[id].weight, (int32_t)std::lround(w.weight * (double)w.rounds_per_store)) << "id " << id;
        ASSERT_NE(wpns[id].short_text, nullptr) << id;
        EXPECT_STREQ(wpns[id].short_text, weapon_names[type]) << "id " << id;
    }
    // The two Maverick ids must carry these exact short names.
    EXPECT_STREQ(wpns[PAYLOAD_MAVERICK_TV].short_text, "AGM-65E");
    EXPECT_STREQ(wpns[PAYLOAD_MAVERICK_IR].short_text, "AGM-65G");
}

// Every store of a full load fired, one release at a time: the stores mass
// comes back to the empty aircraft's (the gun pod, a pod, stays aboard; the
// jet's own gun carries no store).
TEST_F(MissionTest, FiringEveryStoreLeavesNoStoresMass)
{
    // The flag is saved, the test runs with it at 0, and the flag is restored at the end.
    const int32_t saved_unlimited = weapons_unlimited;
    weapons_unlimited = 0;
    // Ids from the one after the gun pod up to the first pod, so the gun pod and the pods are not
    // fired.
    for (int32_t id = PAYLOAD_GUN_POD + 1; id < PAYLOAD_FIRST_POD; id++) {
        const auto [p, most] = fullest_pylon(id);
        ASSERT_GE(p, 0) << "no pylon carries id " << id;
        empty_pylons();
        load_pylon(p, id, most);
        // Mirror is one-based and 0 means none; the mirror pylon gets the same load so the whole
        // symmetric load is fired.
        if (pylons[p].mirror != 0)
            load_pylon(pylons[p].mirror - 1, id, most);
        apweapon_init();
        apweapon_recount(); // the flight start's rounds
        // After the flight start's recount, the stores mass must equal the payload's total weight.
        EXPECT_FLOAT_EQ(stores_mass_get(), (float)payload_total_weight()) << "id " << id;
        int32_t released = 0;
        // Every round of every slot holding this weapon is removed once, and released counts the
        // removals.
        for (const weapon_station &s : weapon_stations) {
            if (s.slots == nullptr)
                continue;
            for (int32_t slot = 0; slot < pylon_type_table[s.pylon_type].capacity; slot++) {
                if (s.slots[slot].weapon_type != payload_winfo_by_wpn[id])
                    continue; // the jet's own gun is no store
                for (int32_t r = 0; r < s.slots[slot].rounds; r++, released++)
                    stores_mass_remove(s.slots[slot].weapon_type);
            }
        }
        EXPECT_GT(released, 0) << "id " << id;
        // Once everything is released, the remaining stores mass must be within 0.01 of zero.
        EXPECT_NEAR(stores_mass_get(), 0.0f, 0.01f) << "id " << id << ", " << released << " rounds";
    }
    weapons_unlimited = saved_unlimited;
}
