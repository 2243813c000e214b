// The campaign's mission choice and the destroyed-objects list.
#include "source/menus/missions/campaign.h"

#include "library/3dvisual/gndobjs.h"
#include "library/maths/vector.h"
#include "source/gameplay/dynamic.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"

destroy_list_record destroy_list;

namespace {
// Logged states of a campaign mission.
enum : int32_t { STATE_UNTRIED = 0, STATE_FAILED_FIRST = 1, STATE_FAILED = 2 };
// Campaign levels 0 and 11 end the campaign: 0 is lost and 11 is won.
enum : int32_t { LEVEL_LOST = 0, LEVEL_WON = 11 };

// Ground objects whose destroyed shape is fixed rather than their shape's
// damaged shape.
constexpr int32_t DESTROYED_SHAPES[][2] = {{680, 710}, {712, 720}};
constexpr uint16_t GNDOBJ_DESTROYED = 0x0001;

// The choice's random step: the seed as stored, one step of the formula.
int32_t campaign_pick(int32_t seed, int32_t kept)
{
    // One linear-congruential step of the stored seed, keeping bits 16 to 30. The seed is not
    // advanced here, so the same seed always gives the same index. For example, seed 0 steps to
    // 12345, whose top bits are 0, so the first kept mission is chosen.
    const uint32_t step = (uint32_t)seed * 1103515245u + 12345u;
    return (int32_t)((step >> 16) & 0x7fff) % kept;
}
// dx^2 + dy^2 in 64 bits; a sum beyond them (points far off the map) is
// held at the largest value.
uint64_t squared_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int64_t dx = (int64_t)x1 - x2, dy = (int64_t)y1 - y2;
    const uint64_t ux = (uint64_t)(dx < 0 ? -dx : dx), uy = (uint64_t)(dy < 0 ? -dy : dy);
    const uint64_t sum = ux * ux + uy * uy;
    // ux and uy are below 2^32, so each square fits in 64 bits; only the sum can wrap, and a
    // wrapped sum is smaller than ux².
    return sum < ux * ux ? UINT64_MAX : sum;
}
} // namespace

int32_t campaign_choose_mission(mission **chosen)
{
    *chosen = nullptr;
    const pilot_log *pilot = current_pilot;
    // No pilot, or a zone of 0, means there is no campaign to play.
    const int32_t zone = pilot != nullptr ? log_get_campaign_zone(pilot) : 0;
    if (zone == 0)
        return CAMPAIGN_NO_ZONE;
    const int32_t level = log_get_campaign_level(pilot);
    if (level == LEVEL_LOST)
        return CAMPAIGN_LOST;
    if (level == LEVEL_WON)
        return CAMPAIGN_WON;
    // A pilot with no lives left has lost, even at a playable level.
    if (log_get_campaign_lives(pilot) == 0)
        return CAMPAIGN_LOST;

    mission_filter_set_zone(zone);
    mission_filter_flow4();
    mission_filter_set_level(level);
    mission *candidates[CAMPAIGN_CANDIDATES_MAX];
    int32_t count = 0;
    // The filters just set narrow the mission walk; the first eight matches are taken and the rest
    // are ignored.
    for (mission *m = mission_first(); m != nullptr && count < CAMPAIGN_CANDIDATES_MAX; m = mission_next(m))
        candidates[count++] = m;

    // Untried first, else failed, else all, each in list order.
    mission *kept[CAMPAIGN_CANDIDATES_MAX];
    int32_t kept_count = 0;
    // The passes stop at the first one that keeps anything. For example, with A failed and B
    // untried, pass 0 keeps only B. Pass 2 keeps every candidate, so only an empty level gets past
    // it.
    for (int32_t pass = 0; pass < 3 && kept_count == 0; pass++) {
        for (int32_t i = 0; i < count; i++) {
            const int32_t state = log_mission_state(pilot, candidates[i]->number);
            const bool untried = state == STATE_UNTRIED;
            const bool failed = state == STATE_FAILED_FIRST || state == STATE_FAILED;
            if ((pass == 0 && untried) || (pass == 1 && failed) || pass == 2)
                kept[kept_count++] = candidates[i];
        }
    }
    // A level without missions has nothing to pick.
    if (kept_count == 0)
        return CAMPAIGN_NO_MISSION;
    // The index is below kept_count because of the modulo.
    mission *m = kept[campaign_pick(log_get_campaign_seed(pilot), kept_count)];
    *chosen = m;
    mission_selected_set(m);
    return m->number;
}

void destroy_list_clear()
{
    destroy_list.count = 0;
}

void destroy_list_add(int32_t x, int32_t y)
{
    // Positions after the 128th are dropped without notice.
    if (destroy_list.count >= DESTROY_LIST_MAX)
        return;
    destroy_list.x[destroy_list.count] = x;
    destroy_list.y[destroy_list.count] = y;
    destroy_list.count++;
}

void destroy_list_remove_nearest(int32_t x, int32_t y)
{
    int32_t nearest = -1;
    uint32_t best = 0;
    for (int32_t i = 0; i < destroy_list.count; i++) {
        // Integer square roots are compared, so two points whose distances share a root tie, and
        // the strict less-than keeps the earlier one.
        const uint32_t d = isqrt64(squared_distance(destroy_list.x[i], destroy_list.y[i], x, y));
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0)
        return;
    // The later entries shift down one place, so the list keeps its order.
    for (int32_t i = nearest; i + 1 < destroy_list.count; i++) {
        destroy_list.x[i] = destroy_list.x[i + 1];
        destroy_list.y[i] = destroy_list.y[i + 1];
    }
    destroy_list.count--;
}

int32_t destroy_list_get(int32_t i, int32_t *x, int32_t *y)
{
    if (i < 0 || i >= destroy_list.count)
        return 0;
    *x = destroy_list.x[i];
    *y = destroy_list.y[i];
    return 1;
}

void destroy_list_apply()
{
    for (int32_t i = 0; i < destroy_list.count; i++) {
        gndobj_entry *entry = ground_object_nearest(destroy_list.x[i], destroy_list.y[i]);
        if (entry == nullptr)
            continue;
        // The destroyed flag is set on every matched object. The shape then comes from the fixed
        // pairs, where 680 becomes 710 and 712 becomes 720, or else from the object's damaged
        // shape.
        entry->flags |= GNDOBJ_DESTROYED;
        bool fixed = false;
        for (const auto &shapes : DESTROYED_SHAPES) {
            if (entry->shape == shapes[0]) {
                entry->shape = (uint16_t)shapes[1];
                fixed = true;
                break;
            }
        }
        if (!fixed)
            gndobj_set_damaged_shape(entry);
    }
}
