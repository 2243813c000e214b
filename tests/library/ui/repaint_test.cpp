// The repaint queue: areas stay disjoint and cover exactly what was queued,
// cut to the display; and the queue's rules of order and merging.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "library/debug/fatal.h"
#include "library/ui/repaint.h"
#include "ui_fixture.h"

namespace {

struct area {
    int32_t x1, y1, x2, y2;
    // Compares all four edges, so the tests can compare whole queue contents.
    bool operator==(const area &o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// Lists the pending areas in queue order, from head to tail.
std::vector<area> pending()
{
    std::vector<area> out;
    for (const repaint_area *a = repaint_state.head; a != nullptr; a = a->next)
        out.push_back({a->x1, a->y1, a->x2, a->y2});
    return out;
}

// A small display, so that coverage can be checked pixel by pixel.
constexpr int32_t W = 64, H = 48;

void small_display()
{
    // Sets the display to 64 × 48 and clips to all of it.
    display_set_size(W, H);
    display_clip_full();
}

} // namespace

TEST(RepaintQueue, RandomAreasStayDisjointAndCoverTheirUnionCutToTheDisplay)
{
    small_display();
    // A fixed seed makes every round the same on every run.
    std::mt19937 random(12345);
    // Coordinates run from −20 to 80, past both edges of the 64 × 48 display, so clipping gets
    // exercised. One add in four, on average, is a priority add.
    std::uniform_int_distribution<int32_t> coordinate(-20, 80), size(0, 30), small(0, 1), inside(0, 47), coin(0, 3);
    int merges = 0;
    for (int round = 0; round < 200; round++) {
        // Each round starts from an empty queue.
        repaint_clear_all_areas();
        std::vector<uint8_t> expected(W * H, 0);
        // Odd rounds: many small areas, enough to pass the merge limit.
        const bool many = round % 2 == 1;
        const int count = many ? 40 + round % 60 : 1 + round % 30;
        for (int n = 0; n < count; n++) {
            int32_t x1 = many ? inside(random) : coordinate(random), y1 = many ? inside(random) : coordinate(random);
            int32_t x2 = x1 + (many ? small(random) : size(random)), y2 = y1 + (many ? small(random) : size(random));
            // This is read before the add. If more than the limit were already pending, this add
            // collapses the queue into one bounding box, and the model below does the same.
            const bool merged = repaint_state.pending > REPAINT_MERGE_LIMIT;
            repaint_add_area(x1, y1, x2, y2, coin(random) == 0);
            // What the queue must cover: the union so far, or its bounding
            // box once more than 64 areas were pending.
            for (int32_t y = y1 < 0 ? 0 : y1; y <= y2 && y < H; y++)
                for (int32_t x = x1 < 0 ? 0 : x1; x <= x2 && x < W; x++)
                    expected[y * W + x] = 1;
            // The bounding box is taken over everything expected so far, including the area just
            // added.
            if (merged) {
                merges++;
                int32_t bx1 = W, by1 = H, bx2 = -1, by2 = -1;
                for (int32_t y = 0; y < H; y++)
                    for (int32_t x = 0; x < W; x++)
                        if (expected[y * W + x]) {
                            bx1 = std::min(bx1, x), by1 = std::min(by1, y);
                            bx2 = std::max(bx2, x), by2 = std::max(by2, y);
                        }
                for (int32_t y = by1; y <= by2; y++)
                    for (int32_t x = bx1; x <= bx2; x++)
                        expected[y * W + x] = 1;
            }
        }
        // Counts how often each pixel is covered; any count above one means two pending areas
        // overlap.
        std::vector<uint8_t> covered(W * H, 0);
        for (const area &a : pending()) {
            ASSERT_LE(a.x1, a.x2);
            ASSERT_LE(a.y1, a.y2);
            ASSERT_GE(a.x1, 0);
            ASSERT_GE(a.y1, 0);
            ASSERT_LT(a.x2, W);
            ASSERT_LT(a.y2, H);
            for (int32_t y = a.y1; y <= a.y2; y++)
                for (int32_t x = a.x1; x <= a.x2; x++)
                    ASSERT_EQ(covered[y * W + x]++, 0) << "areas overlap at " << x << "," << y;
        }
        // Exact equality proves the queue covers no more and no less than the model.
        ASSERT_EQ(covered, expected) << "round " << round;
        EXPECT_EQ(repaint_state.pending, (int32_t)pending().size());
        // Every pending area is still outstanding, since nothing was repainted.
        EXPECT_EQ(repaint_state.outstanding, repaint_state.pending);
    }
    EXPECT_GT(merges, 0);
}

TEST(RepaintQueue, SameAreaTwiceIsOneArea)
{
    small_display();
    repaint_add_area(5, 5, 20, 20, 0);
    repaint_add_area(5, 5, 20, 20, 0);
    // The second identical add and the contained priority add both change nothing.
    repaint_add_area(8, 8, 10, 10, 1); // inside a pending one: nothing, even with priority
    EXPECT_EQ(pending(), (std::vector<area>{{5, 5, 20, 20}}));
}

TEST(RepaintQueue, AnOverlappingAreaAddsOnlyTheUncoveredPieces)
{
    small_display();
    repaint_add_area(10, 10, 20, 20, 0);
    repaint_add_area(5, 5, 25, 25, 0);
    // Above, below, then left and right within the pending area's rows.
    EXPECT_EQ(pending(), (std::vector<area>{{10, 10, 20, 20}, {5, 5, 25, 9}, {5, 21, 25, 25}, {5, 10, 9, 20},
                                            {21, 10, 25, 20}}));
}

TEST(RepaintQueue, APriorityAreaGoesFirstAndTheOthersAreCutAgainstIt)
{
    small_display();
    repaint_add_area(0, 0, 9, 9, 0);
    repaint_add_area(20, 0, 29, 9, 0);
    // The priority area goes to the head. The area 0..9 × 0..9 minus 5..24 × 0..4 leaves the piece
    // below (0..9 × 5..9) and the piece to its left (0..4 × 0..4); the right-hand area is cut the
    // same way.
    repaint_add_area(5, 0, 24, 4, 1);
    EXPECT_EQ(pending(), (std::vector<area>{{5, 0, 24, 4}, {0, 5, 9, 9}, {0, 0, 4, 4}, {20, 5, 29, 9},
                                            {25, 0, 29, 4}}));
    // The two cut areas now make four pieces, plus the priority area: five in all.
    EXPECT_EQ(repaint_state.outstanding, 5);
}

TEST(RepaintQueue, The65thPendingAreaMergesThemAllIntoOne)
{
    small_display();
    // Pixels 0..63 fill row 0, and i = 64 lands at (0, 1), so 65 single-pixel areas are pending.
    for (int32_t i = 0; i < 65; i++)
        repaint_add_area(i % 64, i / 64, i % 64, i / 64, 0);
    EXPECT_EQ(repaint_state.pending, 65);
    repaint_add_area(10, 30, 12, 40, 0);
    // With 65 pending, the next add merges everything into the bounding box: columns 0..63, rows
    // 0..40.
    EXPECT_EQ(pending(), (std::vector<area>{{0, 0, 63, 40}}));
    EXPECT_EQ(repaint_state.outstanding, 1);
}

TEST(RepaintQueue, AnAreaOutsideTheDisplayIsIgnoredAndOthersAreCut)
{
    small_display();
    repaint_add_area(W, 0, W + 10, 10, 0);
    // Areas lying wholly outside are dropped, even with priority.
    repaint_add_area(-5, -5, -1, 3, 1);
    EXPECT_TRUE(pending().empty());
    repaint_add_area(-5, 40, 100, 100, 0);
    // −5..100 × 40..100 is cut to 0..63 × 40..47.
    EXPECT_EQ(pending(), (std::vector<area>{{0, 40, W - 1, H - 1}}));
}

TEST(RepaintQueue, ObjectsQueueTheirVisibleBoundsWhenShownBeforeOrAfter)
{
    ui_test_display_size();
    ui_object *root = object_create(UI_BOX, nullptr, "Root", {TAG_BOUNDS, 0, 0, 639, 479, TAG_END});
    ui_object *box = object_create(UI_BOX, root, "Box", {TAG_BOUNDS, 10, 10, 50, 50, TAG_END});
    repaint_clear_all_areas();
    // A move by (0, 0) queues nothing.
    object_set_attrs(box, {TAG_POSITION, 10, 10, TAG_END});
    EXPECT_TRUE(pending().empty());
    object_set_attrs(box, {TAG_POSITION, 100, 10, TAG_END});
    // A move queues the new place first, then the old one.
    EXPECT_EQ(pending(), (std::vector<area>{{100, 10, 140, 50}, {10, 10, 50, 50}}));
    repaint_clear_all_areas();
    // Hiding queues where it was; showing queues where it is.
    object_set_attrs(box, {TAG_VISIBLE, 0, TAG_END});
    EXPECT_EQ(pending(), (std::vector<area>{{100, 10, 140, 50}}));
    repaint_clear_all_areas();
    object_set_attrs(box, {TAG_VISIBLE, 1, TAG_END});
    EXPECT_EQ(pending(), (std::vector<area>{{100, 10, 140, 50}}));
}

TEST(RepaintQueueDeath, FreeingARecordNotInUseIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            small_display();
            repaint_add_area(0, 0, 5, 5, 0);
            repaint_state.areas[0].in_use = 0;
            repaint_clear_all_areas();
        },
        testing::ExitedWithCode(10), UI_FATAL("Cannot Free Repaint Area", "repaint"));
}
