// The stand-ins the linker puts in place of the missions' calls into parts
// that are not built yet (--wrap, tests/CMakeLists.txt), and the recorders
// of the station setters, the g limit and the world loads.
#include "missions_fixture.h"

#include "library/3dvisual/scene.h"
#include "source/menus/missions/misslist.h"

struct pilot_log;

namespace {
// Coordinates from 0 to MAP_LIMIT inclusive count as on the map; the grid wraps below treat
// anything else as off it.
constexpr int32_t MAP_LIMIT = 0x0fffffff;

// Both coordinates must lie in [0, MAP_LIMIT]; a negative value fails here, so the sector shifts
// below only ever see non-negative numbers.
bool on_map(int32_t x, int32_t z)
{
    return x >= 0 && x <= MAP_LIMIT && z >= 0 && z <= MAP_LIMIT;
}

// Appends one entry to fakes.calls in call order, so recorded() and the tests compare both the
// order of calls and their values.
void record(const char *what, std::vector<int32_t> values)
{
    fakes.calls.push_back({what, std::move(values)});
}

// The select screen's filter, as the front end keeps it.
bool filter_hides(const mission *m)
{
    // A filter zone of 0 hides nothing by zone; any other value hides every mission of a different
    // war_zone.
    const fake_campaign &c = fakes.campaign;
    if (c.filter_zone != 0 && c.filter_zone != m->war_zone)
        return true;
    // Flow 0 shows every mission; flows 2, 3 and 8 show only that game flow; flow 4 also needs the
    // campaign level to match, so with filter_level 2 a flow-4 mission at level 3 is hidden; any
    // other flow value hides every mission.
    switch (c.filter_flow) {
    case 0:
        return false;
    case 2:
    case 3:
    case 8:
        return m->game_flow != c.filter_flow;
    case 4:
        return m->game_flow != 4 || m->campaign_level != c.filter_level;
    default:
        return true;
    }
}

// Tests m itself first, then walks next until a mission the filter shows; it returns null when
// none is left, and mission_first and mission_next both rely on this.
mission *shown_from(mission *m)
{
    while (m != nullptr && filter_hides(m))
        m = m->next;
    return m;
}
} // namespace

extern "C" {

// The gameplay sector grid.
void __wrap__Z22gameplay_clear_sectorsv()
{
    // Every sector goes back to neutral and every object is dropped; clears counts the calls so a
    // test can tell how many clears a load made.
    for (auto &column : fakes.grid.side)
        for (int32_t &s : column)
            s = GAMEPLAY_SIDE_NEUTRAL;
    fakes.grid.objects.clear();
    fakes.grid.clears++;
}

// The sector index is the coordinate shifted right by GAMEPLAY_SECTOR_SHIFT; an off-map point
// answers 0 without touching the array.
int32_t __wrap__Z16gameplay_side_atii(int32_t x, int32_t z)
{
    return on_map(x, z) ? fakes.grid.side[x >> GAMEPLAY_SECTOR_SHIFT][z >> GAMEPLAY_SECTOR_SHIFT] : 0;
}

void __wrap__Z17gameplay_set_sideiii(int32_t side, int32_t x, int32_t z)
{
    // Only the low three bits of side are kept, and an off-map write is ignored.
    if (on_map(x, z))
        fakes.grid.side[x >> GAMEPLAY_SECTOR_SHIFT][z >> GAMEPLAY_SECTOR_SHIFT] = side & 7;
}

void __wrap__Z19gameplay_add_objectiii(int32_t type, int32_t x, int32_t z)
{
    // Off-map points and types outside GAMEPLAY_AAA..GAMEPLAY_EXTRA add nothing.
    if (!on_map(x, z) || type < GAMEPLAY_AAA || type > GAMEPLAY_EXTRA)
        return;
    const int32_t sx = x >> GAMEPLAY_SECTOR_SHIFT, sz = z >> GAMEPLAY_SECTOR_SHIFT;
    // Takes the first empty slot of this type in the sector, up to gameplay_type_slots[type]; when
    // every slot is taken, the object is dropped without any report.
    for (int32_t slot = 0; slot < gameplay_type_slots[type]; slot++) {
        auto key = std::make_tuple(sx, sz, type, slot);
        if (fakes.grid.objects.count(key) == 0) {
            gameplay_object o{};
            o.type = type;
            // Clearing the low 8 bits rounds the position down to a multiple of 256; for example,
            // 0x1234 becomes 0x1200.
            o.x = x & ~0xff;
            o.z = z & ~0xff;
            fakes.grid.objects[key] = o;
            return;
        }
    }
}

const gameplay_object *__wrap__Z20gameplay_slot_objectiiii(int32_t sx, int32_t sz, int32_t type, int32_t slot)
{
    auto found = fakes.grid.objects.find(std::make_tuple(sx, sz, type, slot));
    // An empty slot answers null.
    return found == fakes.grid.objects.end() ? nullptr : &found->second;
}

// The pilot's campaign.
int32_t __wrap__Z21log_get_campaign_zonePK9pilot_log(const pilot_log *) { return fakes.campaign.zone; }
int32_t __wrap__Z22log_get_campaign_levelPK9pilot_log(const pilot_log *) { return fakes.campaign.level; }
int32_t __wrap__Z22log_get_campaign_livesPK9pilot_log(const pilot_log *) { return fakes.campaign.lives; }
int32_t __wrap__Z21log_get_campaign_seedPK9pilot_log(const pilot_log *) { return fakes.campaign.seed; }
int32_t __wrap__Z17log_mission_statePK9pilot_logi(const pilot_log *, int32_t number)
{
    auto found = fakes.campaign.states.find(number);
    // A mission with no logged state reports 0.
    return found == fakes.campaign.states.end() ? 0 : found->second;
}

// The mission list filter.
void __wrap__Z20mission_filter_clearv() { fakes.campaign.filter_zone = fakes.campaign.filter_flow = 0; }
void __wrap__Z23mission_filter_set_zonei(int32_t zone) { fakes.campaign.filter_zone = zone; }
void __wrap__Z20mission_filter_flow4v() { fakes.campaign.filter_flow = 4; }
// filter_level is set only here, and mission_filter_clear leaves it alone; it matters only while
// filter_flow is 4.
void __wrap__Z24mission_filter_set_leveli(int32_t level) { fakes.campaign.filter_level = level; }
mission *__wrap__Z13mission_firstv() { return shown_from(mission_list_head); }
// m must not be null, because its next is read before the filter applies.
mission *__wrap__Z12mission_nextP7mission(mission *m) { return shown_from(m->next); }
void __wrap__Z20mission_selected_setP7mission(mission *m) { fakes.campaign.selected = m; }

// The ground objects the destroyed list finds.
gndobj_entry *__wrap__Z21ground_object_nearestii(int32_t x, int32_t z)
{
    // The query is recorded before it is answered, even when no answer is queued.
    record("nearest", {x, z});
    // With an empty queue the answer is null.
    if (fakes.nearest.empty())
        return nullptr;
    // Queued answers are given front first, one per call.
    gndobj_entry *e = fakes.nearest.front();
    fakes.nearest.erase(fakes.nearest.begin());
    return e;
}

void __wrap__Z24gndobj_set_damaged_shapeP12gndobj_entry(gndobj_entry *e)
{
    // The shape is recorded before it is zeroed, so the test sees the shape the entry had.
    record("damaged shape", {e->shape});
    e->shape = 0;
}

// Recorded on the way to the real setters.
void __real__Z9pylon_setii(int32_t, int32_t);
void __real__Z14pylon_kind_setii(int32_t, int32_t);
void __real__Z18station_weapon_setiiii(int32_t, int32_t, int32_t, int32_t);
void __real__Z15sensor_slot_setii(int32_t, int32_t);

// Each of these wraps records first and then calls the linker's __real_ symbol, so the real setter
// still runs and the recorded order matches the call order.
void __wrap__Z9pylon_setii(int32_t station, int32_t type)
{
    record("pylon", {station, type});
    __real__Z9pylon_setii(station, type);
}

void __wrap__Z14pylon_kind_setii(int32_t station, int32_t type)
{
    record("pylon kind", {station, type});
    __real__Z14pylon_kind_setii(station, type);
}

void __wrap__Z18station_weapon_setiiii(int32_t station, int32_t type, int32_t ripple, int32_t count)
{
    record("weapon", {station, type, ripple, count});
    __real__Z18station_weapon_setiiii(station, type, ripple, count);
}

void __wrap__Z15sensor_slot_setii(int32_t slot, int32_t kind)
{
    record("pod", {slot, kind});
    __real__Z15sensor_slot_setii(slot, kind);
}

void __wrap__Z18model1_set_g_limiti(int32_t limit)
{
    // Only recorded: no real g limit setter is called.
    record("g limit", {limit});
}

// The world loads of the war-zone selection.
void __wrap__Z12world3d_loadPK13world3d_setup(const world3d_setup *setup)
{
    // Only the setup's flags are kept; nothing is loaded.
    record("world load", {setup->flags});
}

void __wrap__Z23terrain_reload_texturesPK13world3d_setup(const world3d_setup *)
{
    record("textures", {});
}

void __wrap__Z26terrain_compute_max_heightv()
{
    record("max height", {});
}

void __wrap__Z22ils_build_beacon_tablev()
{
    record("beacons", {});
}

} // extern "C"
