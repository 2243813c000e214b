// "STARMAP.BIN" of each war zone: the night sky as seen from the zone's
// latitude on a winter evening (Orion on the meridian, the Plough rising in
// the north-east, Cassiopeia in the north-west), with faint stars scattered
// between the constellations.
//
// Each star is 4 bytes: brightness class 0 (brightest) .. 4, then a
// direction of length 32 as three bytes 0..64 standing for -32..+32: x
// (east), z (north), altitude. Every star stands at least 5 deg above the
// horizon: the stars are plotted over whatever is below them.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"
#include "tools/datakit/zone_layout.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RADIUS = 32.0;
constexpr double LOWEST_ALTITUDE_DEG = 5.0;
// Chosen: the sky's sidereal time (hours) and the zones' latitudes.
constexpr double SIDEREAL_HOURS = 5.6;
// By the zones of zone_layout: Israel, Korea, Cyprus, Nevada.
constexpr double zone_latitudes_deg[zone_layout::ZONE_COUNT] = {31.8, 37.5, 35.0, 37.2};
// Chosen: how many faint stars fill the sky between the constellations.
constexpr int FAINT_STARS = 240;

struct star {
    double ra_hours, dec_deg, magnitude;
};

// The constellations' stars (right ascension, declination, magnitude).
const star bright_stars[] = {
    // Orion
    {5.92, 7.41, 0.5}, {5.24, -8.20, 0.1}, {5.42, 6.35, 1.6}, {5.53, -0.30, 2.2}, {5.60, -1.20, 1.7},
    {5.68, -1.94, 1.8}, {5.80, -9.67, 2.1}, {5.59, 9.93, 3.4},
    // Lepus
    {5.55, -17.82, 2.6}, {5.47, -20.76, 2.8},
    // Canis Major and Canis Minor
    {6.75, -16.72, -1.5}, {6.38, -17.96, 2.0}, {6.98, -28.97, 1.5}, {7.14, -26.39, 1.8}, {7.40, -29.30, 2.4},
    {7.66, 5.22, 0.4}, {7.45, 8.29, 2.9},
    // Gemini
    {7.58, 31.89, 1.6}, {7.76, 28.03, 1.1}, {6.63, 16.40, 1.9}, {6.73, 25.13, 3.0}, {6.38, 22.51, 2.9},
    {6.25, 22.51, 3.3}, {7.34, 21.98, 3.5}, {7.07, 20.57, 3.8},
    // Taurus and the Pleiades
    {4.60, 16.51, 0.9}, {5.44, 28.61, 1.7}, {5.63, 21.14, 3.0}, {4.48, 19.18, 3.5}, {4.33, 15.63, 3.6},
    {3.79, 24.10, 2.9}, {3.82, 24.05, 3.6}, {3.75, 24.11, 3.7}, {3.76, 24.37, 3.9}, {3.77, 23.95, 4.1},
    // Auriga
    {5.28, 46.00, 0.1}, {6.00, 44.95, 1.9}, {5.99, 37.21, 2.6}, {4.95, 33.17, 2.7}, {5.03, 43.82, 3.0},
    // Perseus
    {3.41, 49.86, 1.8}, {3.14, 40.96, 2.1}, {3.90, 31.88, 2.9}, {3.96, 40.01, 2.9}, {3.08, 53.50, 2.9},
    {3.72, 47.79, 3.0},
    // Cassiopeia
    {0.68, 56.54, 2.2}, {0.15, 59.15, 2.3}, {0.95, 60.72, 2.4}, {1.43, 60.24, 2.7}, {1.91, 63.67, 3.4},
    // The Plough (Ursa Major)
    {11.06, 61.75, 1.8}, {11.03, 56.38, 2.4}, {11.90, 53.69, 2.4}, {12.26, 57.03, 3.3}, {12.90, 55.96, 1.8},
    {13.40, 54.93, 2.2}, {13.79, 49.31, 1.9},
    // Ursa Minor
    {2.53, 89.26, 2.0}, {14.85, 74.16, 2.1}, {15.35, 71.83, 3.0}, {17.54, 86.59, 4.4}, {16.77, 82.04, 4.2},
    {15.73, 77.79, 4.3},
    // Leo
    {10.14, 11.97, 1.4}, {11.82, 14.57, 2.1}, {10.33, 19.84, 2.0}, {11.24, 20.52, 2.6}, {11.24, 15.43, 3.3},
    {9.76, 23.77, 3.0}, {10.28, 23.42, 3.4}, {9.88, 26.01, 3.9},
    // Andromeda
    {0.14, 29.09, 2.1}, {1.16, 35.62, 2.1}, {2.06, 42.33, 2.1}, {0.66, 30.86, 3.3},
};

// The brightness class of a magnitude: the brightest stars in 0 and 1.
uint8_t star_class(double magnitude)
{
    if (magnitude < 1.0)
        return 0;
    if (magnitude < 2.0)
        return 1;
    if (magnitude < 3.0)
        return 2;
    if (magnitude < 4.0)
        return 3;
    return 4;
}

uint8_t direction_byte(double component) { return (uint8_t)std::lround(component * RADIUS + RADIUS); }

// Appends the star at altitude and azimuth (radians, azimuth from north
// toward east) when it stands high enough.
void put_star(datakit_bytes &out, uint8_t brightness, double altitude, double azimuth)
{
    if (altitude < LOWEST_ALTITUDE_DEG * PI / 180.0)
        return;
    const double ground = std::cos(altitude);
    out.push_back(brightness);
    out.push_back(direction_byte(ground * std::sin(azimuth)));
    out.push_back(direction_byte(ground * std::cos(azimuth)));
    out.push_back(direction_byte(std::sin(altitude)));
}

// A star's altitude and azimuth from its place in the sky.
void horizontal(const star &s, double latitude, double &altitude, double &azimuth)
{
    const double hour_angle = (SIDEREAL_HOURS - s.ra_hours) * PI / 12.0;
    const double dec = s.dec_deg * PI / 180.0;
    const double sin_alt = std::sin(dec) * std::sin(latitude) + std::cos(dec) * std::cos(latitude) * std::cos(hour_angle);
    altitude = std::asin(sin_alt);
    const double y = -std::cos(dec) * std::sin(hour_angle);
    const double x = std::sin(dec) * std::cos(latitude) - std::cos(dec) * std::sin(latitude) * std::cos(hour_angle);
    azimuth = std::atan2(y, x);
}

datakit_bytes star_map(double latitude_deg)
{
    const double latitude = latitude_deg * PI / 180.0;
    datakit_bytes out;
    for (const star &s : bright_stars) {
        double altitude, azimuth;
        horizontal(s, latitude, altitude, azimuth);
        put_star(out, star_class(s.magnitude), altitude, azimuth);
    }
    // Faint stars spread evenly over the upper sky by a fixed sequence.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (double)(seed >> 8) / 16777216.0;
    };
    for (int k = 0; k < FAINT_STARS; k++) {
        const double altitude = std::asin(next());
        const double azimuth = 2.0 * PI * next();
        const uint8_t brightness = (uint8_t)(3 + (next() < 0.6 ? 1 : 0) - (next() < 0.15 ? 1 : 0));
        put_star(out, brightness, altitude, azimuth);
    }
    return out;
}

} // namespace

DATAKIT_WRITER(write_world_stars)
{
    for (int z = 0; z < zone_layout::ZONE_COUNT; z++)
        datakit_write_file(cd_root, std::string(zone_layout::zones[z].folder) + "\\STARMAP.BIN",
                           star_map(zone_latitudes_deg[z]));
}
