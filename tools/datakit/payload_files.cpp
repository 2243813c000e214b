// The payload files "menuscrn\pylon.dat" and "menuscrn\wpn.dat": token
// files that begin with ":PylonFile" or ":WpnFile", give their records by
// tags (":PylonId n" opens pylon n, ":WpnId n" weapon record n; a number
// follows its tag, a text stands between '<' and '>') and end with
// ":EndFile". No text or comment may hold a ':', which starts a tag.
//
// Everything below is chosen for the sample data: the pylons' places on the
// payload screen, what each carries (pods only where the aircraft has a pod
// slot, weapons only where it has a station), the weight limits and the
// pods' texts.
#include <cmath>
#include <sstream>
#include <string>

#include "source/menus/missions/payload.h"
#include "source/weapons/winfo_table.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/payload_kit.h"

namespace {

constexpr int32_t WEAPON_IDS = PAYLOAD_NONE; // 0-25; 26 is "none"
constexpr int32_t PYLONS = 11;
constexpr size_t WPN_TEXT_MAX = 39;

struct pylon_row {
    int32_t x, y;        // where the payload screen draws its weapons
    int32_t mirror;      // PylonId of the mirror, 0 none
    int32_t weight_limit; // lb
    int32_t capacity[WEAPON_IDS];
};

// Ids:  gun pod, AIM-9L, AMRAAM, 2 rocket pods, 2 Mavericks, Durandal, HARM,
//       Mk 82 x3, Mk 83 x3, Mk 84 x3, CBU-87, CBU-89,
//       ECM, left and right targeting pods, recon pod, centre tank, wing tanks.
// Pylons 0 and 5 are the wing tips, 1 and 6 the outer, 2 and 7 the middle
// and 3 and 8 the inner wing pylons, 4 and 9 the belly pod stations and 10
// the centreline. Each hangs its stores at its hardpoint on the payload
// screen (the centre of the hardpoint's highlight there).
const pylon_row pylon_rows[PYLONS] = {
    {47, 261, 6, 500, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {84, 271, 7, 3000, {0, 1, 1, 1, 1, 3, 3, 2, 1, 3, 3, 1, 1, 1, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}},
    {123, 265, 8, 5000, {0, 0, 0, 1, 1, 3, 3, 4, 1, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 1, 0, 0, 1, 0, 0}},
    {173, 263, 9, 6000, {0, 0, 0, 0, 0, 0, 0, 4, 0, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 0, 0, 0, 0, 0, 1}},
    {243, 215, 10, 1000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {424, 299, 1, 500, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {394, 298, 2, 3000, {0, 1, 1, 1, 1, 3, 3, 2, 1, 3, 3, 1, 1, 1, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}},
    {360, 287, 3, 5000, {0, 0, 0, 1, 1, 3, 3, 4, 1, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 1, 0, 0, 1, 0, 0}},
    {315, 277, 4, 6000, {0, 0, 0, 0, 0, 0, 0, 4, 0, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 0, 0, 0, 0, 0, 1}},
    {285, 222, 5, 1000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    {245, 285, 0, 4500, {1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
};

// Rack position codes (0-8) of 1 to 6 weapons on one pylon.
const int32_t rack_positions[21] = {4, 3, 5, 3, 4, 5, 0, 2, 6, 8, 0, 2, 4, 6, 8, 0, 1, 2, 6, 7, 8};

// The payload weapons 0-19 are rows of the weapon table: their weights and
// names come from it (a store weighs what its release takes off the
// aircraft: the weapon's weight for each round it holds), the description
// adds what kind of weapon it is and how it is guided. The pods 20-25 weigh
// what the aircraft's pod table weighs them.
struct pod_row {
    int32_t weight; // lb
    const char *description; // under 40 characters
    const char *short_text;
};

const pod_row pod_rows[WEAPON_IDS - PAYLOAD_FIRST_POD] = {
    {573, "ALQ-131 jamming pod", "ECM Pod"},
    {430, "Targeting pod, left half", "Target Pod L"},
    {430, "Targeting pod, right half", "Target Pod R"},
    {880, "Reconnaissance camera pod", "Recon Pod"},
    {2104, "Centreline fuel tank", "Centre Tank"},
    {2590, "Wing fuel tanks, one each side", "Wing Tanks"},
};

// How many go at one press (chosen): the unguided Mk 82 and Mk 83 bombs
// (plain and retarded) and the runway bombs two at a time, the rest one.
constexpr int32_t salvo_by_id[PAYLOAD_FIRST_POD] = {1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 2, 1, 2, 2, 1, 1, 1, 1, 1, 1};

const char *launch_words(int32_t launch_class)
{
    switch (launch_class) {
    case 3: return "air-to-air missile";
    case 4: return "air-to-ground";
    case 6: return "bomb";
    case 8: return "gun pod";
    default: return "store";
    }
}

const char *guidance_words(int32_t guidance)
{
    switch (guidance) {
    case 1: return ", laser guided";
    case 2: return ", radar guided";
    case 3: return ", infra-red";
    default: return "";
    }
}

} // namespace

wpn_record wpn_record_of(int32_t id)
{
    if (id < 0 || id > WEAPON_IDS)
        datakit_fail("payload: no payload weapon id " + std::to_string(id));
    if (id == WEAPON_IDS)
        return {0, "No weapon", "None", 0};
    if (id >= PAYLOAD_FIRST_POD) {
        const pod_row &p = pod_rows[id - PAYLOAD_FIRST_POD];
        return {p.weight, p.description, p.short_text, 1};
    }
    const int32_t type = payload_winfo_by_wpn[id];
    const winfo_source &w = weapon_source_table[type];
    const std::string name = weapon_name_table[type];
    const int32_t weight = (int32_t)std::lround(w.weight * (double)w.rounds_per_store);
    return {weight, name + " " + launch_words(w.launch_class) + guidance_words(w.guidance), name, salvo_by_id[id]};
}

int32_t pylon_capacity(int32_t pylon, int32_t id)
{
    if (pylon < 0 || pylon >= PYLONS || id < 0 || id >= WEAPON_IDS)
        return 0;
    return pylon_rows[pylon].capacity[id];
}

namespace {

int32_t most_of(const pylon_row &p)
{
    int32_t most = 0;
    for (int32_t c : p.capacity)
        most = c > most ? c : most;
    return most;
}

std::string pylon_file()
{
    std::ostringstream out;
    out << ":PylonFile\n:Comment the eleven pylons of the Z44 (sample data)\n";
    for (int32_t i = 0; i < PYLONS; i++) {
        const pylon_row &p = pylon_rows[i];
        out << ":PylonId " << i + 1 << "\n";
        out << "  :PylonWpnsQty 0\n";
        out << "  :PylonX " << p.x << "\n  :PylonY " << p.y << "\n";
        out << "  :PylonMaxWpns " << most_of(p) << "\n";
        out << "  :PylonReflection " << p.mirror << "\n";
        out << "  :PylonWpnSet";
        for (int32_t c : p.capacity)
            out << " " << c;
        out << "\n  :PylonWgtLmt " << p.weight_limit << "\n";
        out << "  :PylonActWgt 0\n  :PylonSalvoSize 1\n";
    }
    out << ":MultiWpnsPosns";
    for (int32_t code : rack_positions)
        out << " " << code;
    out << "\n:EndFile\n";
    return out.str();
}

std::string wpn_file()
{
    std::ostringstream out;
    out << ":WpnFile\n:Comment the payload weapons, ids 0-25 and 26 for none (sample data)\n";
    for (int32_t i = 0; i <= WEAPON_IDS; i++) {
        const wpn_record w = wpn_record_of(i);
        out << ":WpnId " << i << "\n";
        out << "  :WpnWeight " << w.weight << "\n";
        out << "  :WpnDescription <" << w.description << ">\n";
        out << "  :WpnShortDesc <" << w.short_text << ">\n";
        out << "  :WpnSalvoSize " << w.salvo << "\n";
    }
    out << ":EndFile\n";
    return out.str();
}

} // namespace

DATAKIT_WRITER(payload_files)
{
    for (int32_t i = 0; i <= WEAPON_IDS; i++) {
        const wpn_record w = wpn_record_of(i);
        for (const std::string &text : {w.description, w.short_text})
            if (text.size() > WPN_TEXT_MAX || text.find_first_of(":<>") != std::string::npos)
                datakit_fail("payload: a text the reader cannot take whole: " + text);
    }
    datakit_write_text(cd_root, "menuscrn\\pylon.dat", pylon_file());
    datakit_write_text(cd_root, "menuscrn\\wpn.dat", wpn_file());
}
