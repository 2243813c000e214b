// The pictures before and after the front end, in the title palette: the
// loading titles "menuscrn\newintro.lbm" and "menuscrn\tit-us.lbm" with
// their 240 x 170 stage pictures, the maker's logo "qm.lbm", the title
// "title.lbm" and the three ending pictures.
#include <cmath>
#include <string>

#include "tools/datakit/datakit.h"
#include "tools/datakit/menu_art.h"

namespace {

namespace art = menu_art;
using art::canvas;

// A sky from night at the top to dawn at the horizon, and the sea below.
canvas dawn(int horizon)
{
    // Each row above the horizon takes a green shade from 0 at the top, climbing toward 31 at the
    // horizon; for horizon 330, row 165 gives 5115 / 330 = 15. Below the horizon the sky shade
    // runs from 4 down to 13 at the bottom row (149 * 10 / 150 = 9). Wherever x + 3y is a multiple
    // of 17, 3 is added, which scatters a speckle over the sea.
    canvas c(640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            c.put(x, y, y < horizon ? art::ramp(art::GREEN, y * 31 / horizon)
                                    : art::ramp(art::SKY, 4 + (y - horizon) * 10 / (480 - horizon) +
                                                              ((x + y * 3) % 17 == 0 ? 3 : 0)));
    return c;
}

// The aircraft's shape from above, nose up, centred at (cx, cy).
void jet(canvas &c, int cx, int cy, int size, uint8_t colour)
{
    for (int y = -size; y <= size; y++) {
        // t runs from 0 at the nose (y = -size) to 1 at the tail. Each later test overrides the
        // earlier ones. The half-width is 8% of size along the body. The wings widen linearly from
        // t 0.35 to 0.75, up to 98%. The tailplane is 35% from 0.85, and the nose tapers below
        // 0.1. With size 60 at t 0.55 the half-width is 60 * (0.08 + 0.9 * 0.5) = 31.8, which
        // becomes 31.
        const double t = (double)(y + size) / (2 * size);
        int half = (int)(size * 0.08);
        if (t > 0.35 && t < 0.75)
            half = (int)(size * (0.08 + 0.9 * (t - 0.35) / 0.4));
        if (t >= 0.85)
            half = (int)(size * 0.35);
        if (t < 0.1)
            half = (int)(size * 0.8 * t);
        for (int x = -half; x <= half; x++)
            c.put(cx + x, cy + y, colour);
    }
}

void title_words(canvas &c, const std::string &line)
{
    const uint8_t gold = art::ramp(art::RED, 28);
    // The title is drawn twice, both copies centred on x 320 by half their width at size 10. The
    // steel copy, 4 pixels further right and 4 lower, stays visible as a shadow under the gold
    // copy drawn on top.
    art::text(c, 320 - art::text_width("Z44", 10) / 2 + 4, 54, "Z44", art::steel(2), 10);
    art::text(c, 320 - art::text_width("Z44", 10) / 2, 50, "Z44", gold, 10);
    art::text_centred(c, {0, 220, 639, 250}, line, art::WHITE, art::steel(2));
}

void write(const std::string &cd_root, const std::string &name, const canvas &c)
{
    art::write_picture(cd_root, "menuscrn\\" + name, c, art::title_palette());
}

canvas stage(const std::string &words)
{
    // A stage picture is a steel field with two frames. Its words are drawn only when there are
    // some, so an empty string leaves the bare frame that "blank.bbm" is written from.
    canvas c(240, 170, art::steel(4));
    c.frame({0, 0, 239, 169}, art::ramp(art::RED, 20));
    c.frame({3, 3, 236, 166}, art::steel(20));
    if (!words.empty())
        art::text_centred(c, {0, 60, 239, 110}, words, art::WHITE);
    return c;
}

} // namespace

DATAKIT_WRITER(menu_titles)
{
    canvas intro = dawn(330);
    title_words(intro, "Combat flight simulator");
    jet(intro, 150, 380, 60, art::steel(2));
    // Each picture goes under "menuscrn\" in the title palette, whatever palette its shades were
    // chosen from.
    write(cd_root, "newintro.lbm", intro);

    canvas us = dawn(330);
    title_words(us, "Combat flight simulator - American edition");
    jet(us, 150, 380, 60, art::steel(2));
    write(cd_root, "tit-us.lbm", us);

    write(cd_root, "ni_sys.bbm", stage("Systems"));
    write(cd_root, "ni_sound.bbm", stage("Sound"));
    write(cd_root, "ni_miss.bbm", stage("Missions"));
    write(cd_root, "ni_mapd.bbm", stage("Map data"));
    write(cd_root, "blank.bbm", stage(""));

    // The logo ring is every point between 104 and 120 pixels from (320, 200), a band 17 pixels
    // wide. The jet is drawn over its centre.
    canvas logo(640, 480, 0);
    for (int y = -120; y <= 120; y++)
        for (int x = -120; x <= 120; x++) {
            const double d = std::sqrt((double)x * x + (double)y * y);
            if (d <= 120 && d >= 104)
                logo.put(320 + x, 200 + y, art::ramp(art::RED, 24));
        }
    jet(logo, 320, 200, 80, art::WHITE);
    art::text_centred(logo, {0, 350, 639, 380}, "Z44 works", art::WHITE);
    write(cd_root, "qm.lbm", logo);

    canvas title = dawn(300);
    title_words(title, "Israel - Korea - Cyprus");
    jet(title, 480, 360, 90, art::steel(1));
    write(cd_root, "title.lbm", title);

    canvas sunset = dawn(360);
    // Only rows from -50 to 0 are drawn, so the disc of radius 50 (2500 = 50 * 50) shows as a half
    // sun resting on the horizon at y 360.
    for (int y = -50; y <= 0; y++)
        for (int x = -50; x <= 50; x++)
            if (x * x + y * y <= 2500)
                sunset.put(320 + x, 360 + y, art::ramp(art::RED, 30));
    write(cd_root, "sunset.lbm", sunset);

    canvas shore = dawn(220);
    // Sand fills each point below the wavy edge 380 + 20 sin(x / 40), whose period is about 251
    // pixels. Its shade starts at 18 and rises by one every 12 rows, reaching 26 at row 479.
    for (int y = 380; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (y > 380 + (int)(20 * std::sin(x / 40.0)))
                shore.put(x, y, art::ramp(art::SAND, 18 + (y - 380) / 12));
    write(cd_root, "seashore.lbm", shore);

    canvas lumen(640, 480, 0);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) {
            // The glow fades by one shade every 14 pixels from the centre and is clamped at 0. A
            // corner, 400 pixels away, gets 31 - 28 = 3.
            const double d = std::sqrt((x - 320.0) * (x - 320.0) + (y - 240.0) * (y - 240.0));
            lumen.put(x, y, art::ramp(art::RED, 31 - (int)(d / 14) > 0 ? 31 - (int)(d / 14) : 0));
        }
    art::text_centred(lumen, {0, 420, 639, 450}, "Goodbye", art::WHITE);
    write(cd_root, "lumen.lbm", lumen);
}
