// The payload files "menuscrn\pylon.dat" and "menuscrn\wpn.dat": token
// files that begin with ":PylonFile" or ":WpnFile", give their records by
// tags (":PylonId n" opens pylon n, ":WpnId n" weapon record n; a number
// follows its tag, a text stands between '<' and '>') and end with
// ":EndFile". No text or comment may hold a ':', which starts a tag.
//
// Everything below is chosen for the sample data: the pylons' places on the
// payload screen, what each carries (pods only where the aircraft has a pod
// slot, weapons only where it has a station), the weight limits, the
// weights (the pods' as the aircraft's pod table weighs them) and the texts.
#include <sstream>
#include <string>

#include "tools/datakit/datakit.h"

namespace {

constexpr int32_t WEAPON_IDS = 26; // 0-25; 26 is "none"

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
// the centreline.
const pylon_row pylon_rows[11] = {
    {60, 250, 6, 500, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {130, 262, 7, 3000, {0, 1, 1, 1, 1, 3, 3, 2, 1, 3, 3, 1, 1, 1, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}},
    {190, 272, 8, 5000, {0, 0, 0, 1, 1, 3, 3, 4, 1, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 1, 0, 0, 1, 0, 0}},
    {250, 282, 9, 6000, {0, 0, 0, 0, 0, 0, 0, 4, 0, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 0, 0, 0, 0, 0, 1}},
    {290, 300, 10, 1000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    {580, 250, 1, 500, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {510, 262, 2, 3000, {0, 1, 1, 1, 1, 3, 3, 2, 1, 3, 3, 1, 1, 1, 1, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0}},
    {450, 272, 3, 5000, {0, 0, 0, 1, 1, 3, 3, 4, 1, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 1, 0, 0, 1, 0, 0}},
    {390, 282, 4, 6000, {0, 0, 0, 0, 0, 0, 0, 4, 0, 6, 6, 2, 3, 3, 1, 1, 1, 1, 3, 3, 0, 0, 0, 0, 0, 1}},
    {350, 300, 5, 1000, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
    {320, 320, 0, 4500, {1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
};

// Rack position codes (0-8) of 1 to 6 weapons on one pylon.
const int32_t rack_positions[21] = {4, 3, 5, 3, 4, 5, 0, 2, 6, 8, 0, 2, 4, 6, 8, 0, 1, 2, 6, 7, 8};

struct wpn_row {
    int32_t weight; // lb
    const char *description; // under 40 characters
    const char *short_text;
    int32_t salvo;
};

const wpn_row wpn_rows[WEAPON_IDS + 1] = {
    {1900, "GPU-5 30mm gun pod", "Gun Pod", 1},
    {190, "AIM-9L Sidewinder infra-red missile", "AIM-9L", 1},
    {335, "AIM-120 AMRAAM radar-guided missile", "AMRAAM", 1},
    {430, "LAU-3A rocket pod, M151 high explosive", "LAU-3A HE", 1},
    {430, "LAU-3A rocket pod, M247 anti-tank", "LAU-3A AT", 1},
    {470, "AGM-65A Maverick, TV guided", "Maverick TV", 1},
    {670, "AGM-65D Maverick, infra-red guided", "Maverick IR", 1},
    {440, "BLU-107 Durandal runway cratering bomb", "Durandal", 2},
    {800, "AGM-88A HARM anti-radiation missile", "HARM", 1},
    {500, "Mk 82 500 lb general purpose bomb", "Mk 82", 2},
    {560, "Mk 82 Snakeye 500 lb retarded bomb", "Mk 82 R", 2},
    {590, "GBU-12 Paveway 500 lb laser bomb", "GBU-12", 1},
    {1000, "Mk 83 1000 lb general purpose bomb", "Mk 83", 2},
    {1030, "Mk 83 1000 lb retarded bomb", "Mk 83 R", 2},
    {1090, "GBU-16 Paveway 1000 lb laser bomb", "GBU-16", 1},
    {2000, "Mk 84 2000 lb general purpose bomb", "Mk 84", 1},
    {2050, "Mk 84 2000 lb retarded bomb", "Mk 84 R", 1},
    {2090, "GBU-10 Paveway 2000 lb laser bomb", "GBU-10", 1},
    {950, "CBU-87 combined effects cluster bomb", "CBU-87", 1},
    {710, "CBU-89 Gator mine dispenser", "CBU-89", 1},
    {573, "ALQ-131 jamming pod", "ECM Pod", 1},
    {430, "Targeting pod, left half", "Target Pod L", 1},
    {430, "Targeting pod, right half", "Target Pod R", 1},
    {880, "Reconnaissance camera pod", "Recon Pod", 1},
    {2104, "Centreline fuel tank", "Centre Tank", 1},
    {2590, "Wing fuel tanks, one each side", "Wing Tanks", 1},
    {0, "No weapon", "None", 0},
};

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
    for (int32_t i = 0; i < 11; i++) {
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
        const wpn_row &w = wpn_rows[i];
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
    for (const wpn_row &w : wpn_rows)
        if (std::string(w.description).size() >= 40)
            datakit_fail(std::string("payload: a description of 40 characters or more: ") + w.description);
    datakit_write_text(cd_root, "menuscrn\\pylon.dat", pylon_file());
    datakit_write_text(cd_root, "menuscrn\\wpn.dat", wpn_file());
}
