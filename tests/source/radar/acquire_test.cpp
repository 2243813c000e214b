// The pod's acquisition over a ground contact list of its own (the radar's
// list calls are linked with --wrap, see tests/CMakeLists.txt): the head
// taken when nothing is designated, the next and previous steps with
// wrapping, an empty list, and the pod target's steps over the marked
// contacts, from the head or the tail when the designation is not listed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/lantirn_p.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"

namespace {

// Positions count 256 units to the foot, so 2,000 ft is 512,000 units.
constexpr int32_t FEET = 256;

// The list that the wrapped radar calls answer from. Each record points into objects, so the
// objects vector must not be resized while the records are in use.
struct contact_list {
    std::vector<gndobj_entry> objects;
    std::vector<target_record> records;
};
contact_list contacts;

// Ground objects ahead of an aircraft flying north, 2,000 ft apart; the
// marked ones carry the laser mark.
void make_contacts(const obj_position &own, std::vector<bool> marked)
{
    // Both vectors are refilled before any pointer is taken, so the records' object pointers stay
    // valid until the next call or the teardown.
    contacts.objects.assign(marked.size(), gndobj_entry{});
    contacts.records.assign(marked.size(), target_record{});
    for (size_t i = 0; i < marked.size(); i++) {
        contacts.objects[i].shape = 1;
        contacts.objects[i].flags = marked[i] ? GNDOBJ_FLAG_LASED : 0;
        target_record &r = contacts.records[i];
        r.kind = TARGET_GROUND;
        r.object = &contacts.objects[i];
        // Contact i lies i × 500 ft east and (10,000 + 2,000 × i) ft north of the aircraft;
        // contact 2, for example, is 1,000 ft east and 14,000 ft north.
        r.position[0] = own.x + (int32_t)i * 500 * FEET;
        r.position[1] = own.z + (10000 + 2000 * (int32_t)i) * FEET;
        r.position[2] = 0;
    }
}

// Returns -1 when nothing is designated or when the designated object is not one of the listed
// ones. Objects are compared rather than whole records, so a copied record still matches its
// contact.
int32_t designated_index()
{
    for (size_t i = 0; i < contacts.records.size(); i++)
        if (designated_target.kind != TARGET_NONE && designated_target.object == contacts.records[i].object)
            return (int32_t)i;
    return -1;
}

// Flat ground and a sight line that is never blocked, so only the list and the laser marks decide
// the choice.
int32_t flat(int32_t, int32_t) { return 0; }
int32_t clear_los(const int32_t *, const int32_t *, int32_t) { return 1; }

class Acquire : public testing::Test {
protected:
    obj_position aircraft{};
    void SetUp() override
    {
        trig_init();
        lantirn_world = {flat, clear_los};
        aircraft = {0x6000000, 0x6000000, 3000 * FEET, {}};
        matrix_from_angles(0, 0, 0, &aircraft.matrix);
        player_position = &aircraft;
        // Every global the acquisition reads is reset here, so each test starts with no
        // designation, no pending automatic choice and no anti-radiation targeting.
        lantirn_reset();
        designated_target = {};
        target_auto_choose = 0;
        target_reselect = 0;
        arm_threat_targeting = 0;
    }
    void TearDown() override
    {
        contacts = {};
        player_position = nullptr;
        designated_target = {};
    }
};

TEST_F(Acquire, NothingDesignatedTakesTheHeadThenStepsWrap)
{
    make_contacts(aircraft, {false, false, false});
    lantirn_acquire();
    EXPECT_EQ(designated_index(), 0);
    EXPECT_EQ(target_auto_choose, 1) << "the choice is pending";
    // The pending flag is cleared so that the rows below see only the effect of the steps.
    target_auto_choose = 0;
    struct row {
        int32_t step, expect;
    };
    // With three contacts, next from 2 wraps to 0 and previous from 0 wraps to 2. A NONE step
    // keeps the current choice. Each call also consumes the step request, setting it back to NONE.
    const row rows[] = {{LANTIRN_STEP_NEXT, 1}, {LANTIRN_STEP_NEXT, 2}, {LANTIRN_STEP_NEXT, 0},
                        {LANTIRN_STEP_PREVIOUS, 2}, {LANTIRN_STEP_PREVIOUS, 1}, {LANTIRN_STEP_NONE, 1}};
    for (const row &r : rows) {
        lantirn_step_request = r.step;
        lantirn_acquire();
        EXPECT_EQ(designated_index(), r.expect) << r.step;
        EXPECT_EQ(lantirn_step_request, LANTIRN_STEP_NONE);
    }
}

TEST_F(Acquire, AnEmptyListClearsTheDesignationAndTheAutomaticSpot)
{
    make_contacts(aircraft, {});
    // A designation and a valid automatic spot are set up first, so the test can show that an
    // empty list drops both.
    designated_target.kind = TARGET_GROUND;
    lantirn_auto = 1;
    lantirn_spot_valid = 1;
    lantirn_acquire();
    EXPECT_EQ(designated_target.kind, TARGET_NONE);
    EXPECT_EQ(lantirn_spot_valid, 0);
}

TEST_F(Acquire, ThePodTargetStepsOverMarkedContactsFromTheEndsWhenTheDesignationIsNotListed)
{
    // Only contacts 1 and 3 are marked, so every step of the pod target lands on one of those two.
    make_contacts(aircraft, {false, true, false, true, false});
    struct row {
        const char *name;
        int32_t designated; // -1: a designation not in the list
        int32_t step, expect;
    };
    const row rows[] = {
        {"next after the first marked", 1, LANTIRN_STEP_NEXT, 3},
        {"next wraps to the head", 3, LANTIRN_STEP_NEXT, 1},
        {"previous", 3, LANTIRN_STEP_PREVIOUS, 1},
        {"previous wraps to the tail", 1, LANTIRN_STEP_PREVIOUS, 3},
        {"unlisted, next: from the head", -1, LANTIRN_STEP_NEXT, 1},
        {"unlisted, previous: from the tail", -1, LANTIRN_STEP_PREVIOUS, 3},
    };
    gndobj_entry elsewhere{};
    elsewhere.shape = 1;
    for (const row &r : rows) {
        // The pod target is put back on contact 1 before each row, so that no row depends on the
        // one before it.
        lantirn_target = contacts.records[1];
        if (r.designated >= 0) {
            designated_target = contacts.records[r.designated];
        } else {
            // A copy of contact 0 whose object is not in the list gives a designation that the
            // list does not hold.
            designated_target = contacts.records[0];
            designated_target.object = &elsewhere;
        }
        lantirn_step_request = r.step;
        lantirn_acquire();
        EXPECT_EQ(designated_index(), r.expect) << r.name;
    }
}

TEST_F(Acquire, APodTargetBehindOrTooFarIsReplacedByTheFirstMarkedContact)
{
    make_contacts(aircraft, {false, false, true});
    // Contact 0 moved 10,000 ft south of the aircraft is behind it; the second case puts it 1,000
    // units beyond the pod's range ahead. Either way the only marked contact, 2, is taken in its
    // place.
    target_record behind = contacts.records[0];
    behind.position[1] = aircraft.z - 10000 * FEET;
    lantirn_target = behind;
    lantirn_acquire();
    EXPECT_EQ(designated_index(), 2);
    target_record far = contacts.records[0];
    far.position[1] = aircraft.z + LANTIRN_RANGE + 1000;
    lantirn_target = far;
    lantirn_acquire();
    EXPECT_EQ(designated_index(), 2);
}

TEST_F(Acquire, AnUnknownPodTargetKindIsFatal)
{
    make_contacts(aircraft, {true});
    // A kind outside the known ones. The fatal path prints the kind and exits with code 10, so it
    // runs in a death-test child after debug_init.
    lantirn_target.kind = 3;
    EXPECT_EXIT(
        {
            debug_init();
            lantirn_acquire();
        },
        testing::ExitedWithCode(10), "unknown object type 3");
}

} // namespace

// The radar's list calls, answered from the test's list.
extern "C" {
// The linker's --wrap sends the radar's calls here by their mangled names. The count and the
// indexed lookup read the test's list, every contact gets symbol 1, and automatic targeting always
// reads as enabled.
int32_t __wrap__Z22gndradar_contact_countv() { return (int32_t)contacts.records.size(); }
target_record *__wrap__Z16gndradar_contacti(int32_t index) { return &contacts.records[(size_t)index]; }
int32_t __wrap__Z22gndradar_object_symbolPK13target_record(const target_record *) { return 1; }
int32_t __wrap__Z19auto_target_enabledv() { return 1; }
}
