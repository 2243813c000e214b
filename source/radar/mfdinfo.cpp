// The display pages of words and numbers: flight data, the network score
// table ("FRAG PLAN") and the two credits pages.
#include <cstdio>
#include <cstring>

#include "library/graphics/blit.h"
#include "library/graphics/text.h"
#include "source/apnet/apnet.h"
#include "source/avionics/avionics.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/radar/mfd_p.h"

// Starting at exactly 1.0 means the first call does not paint, because the paint test is strictly
// greater than 1.0; the first picture comes on a later call, once frame time has pushed the timer
// past 1.0.
float mfd_frag_timer = 1.0f;
// Holds the reveal timers, counters, shown flags, stage and picture shared by both credits pages.
// mfd_credits_reset zeroes all of it, and mfd_credits_set keeps only the picture pointer.
mfd_credits_record mfd_credits;

namespace {

// Altitudes of the descent warning (world units).
constexpr int32_t LOW_200_FT = 51200, LOW_100_FT = 25600, RADAR_ALTITUDE_LIMIT = 256000;
// 12000 ticks a minute is 200 ticks a second. 256 world units make a foot, so LOW_200_FT is 200 ×
// 256.
constexpr int32_t TICKS_PER_MINUTE = 12000, FEET = 256;
// Endurance ticks = fuel / (flow / 3600) x 200.
constexpr int64_t ENDURANCE_FACTOR = 720000;

// A full turn is 2^32 angle units. A quarter turn, 0x40000000, gives 90, and -0x40000000 gives
// -90. Any int32 angle lands in -180..179.
int32_t degrees(int32_t angle) { return (int32_t)(((int64_t)angle * 360) >> 32); }

// ---- Flight data ----

int32_t line_y = 0;
// Draws at x = -0.9 and the current line_y, which the caller must set first. The text_colour it
// sets stays in force after it returns. snprintf cuts text that does not fit the 48-byte buffer.
void data_line(const char *format, int32_t value, int32_t colour = MFD_LIST)
{
    char text[48];
    std::snprintf(text, sizeof(text), format, value);
    text_colour = colour;
    mfd_text(mfd_unit(-0.9), line_y, text);
}

// With no drone or no current waypoint this returns 0. The descent warning then uses the stricter
// 100 ft threshold.
int32_t waypoint_altitude()
{
    if (user_drone == nullptr || user_drone->current_waypoint == nullptr)
        return 0;
    return user_drone->current_waypoint->altitude;
}

// ---- The score table ----

struct frag_row {
    // A position in net_player_table; the name is read from there when drawing.
    int32_t index;
    // A copy of net_scores taken at sorting time.
    int32_t score;
};

// A slot counts only if its state byte is not 0xFF or 0xFE and it has a flown object.
bool player_present(const net_player &p)
{
    const uint32_t state = (p.flags & NET_PLAYER_INDEX_MASK) >> NET_PLAYER_INDEX_SHIFT;
    return state != 0xFF && state != 0xFE && p.flown != nullptr;
}

// ---- The credits ----

// Our credits: the people who built the program, by role.
constexpr const char *CREDITS1[MFD_CREDITS1_LINES] = {
    "Z44 CREDITS",   "Design",        "The Z44 team",  "Flight model",  "The Z44 team",  "Terrain",
    "The Z44 team",  "Sensors",       "The Z44 team",  "Front end",     "The Z44 team",  "Network",
    "The Z44 team",  "Sample data",   "The datakit",   "Sound",         "The datakit",   "Testing",
    "The Z44 team",  "Thanks",        "Every player",
};
// Names start with two spaces so they sit indented under the heading line before them.
constexpr const char *CREDITS2[MFD_CREDITS2_LINES] = {
    "MORE CREDITS",   "Platform layer",  "  The Z44 team", "Software board", "  The Z44 team",
    "Missions",       "  The Z44 team",  "Campaigns",      "  The Z44 team", "Movies",
    "  The datakit",  "Manual pages",    "  The datakit",  "Built on",       "  Debian tools",
    "Thank you for",  "  flying the Z44",
};
// The two lines of page 12 for the stages 1-19.
constexpr const char *CREDITS_STAGES[19][2] = {
    {"Z44", "Team"},         {"Flight", "Model"},     {"3D", "World"},        {"Ground", "War"},
    {"Air", "War"},          {"Radar", "Displays"},   {"Targeting", "Pod"},   {"Night", "Vision"},
    {"Missions", "Planner"}, {"Campaigns", "Logs"},   {"Two", "Players"},     {"Network", "Games"},
    {"Sound", "Speech"},     {"Music", "Movies"},     {"Sample", "Data"},     {"Tests", "Benches"},
    {"Design", "Notes"},     {"Thank", "You"},        {"The", "End"},
};
} // namespace

// Ours, as the credits texts are.
const char *const mfd_crew_names[MFD_CREW_COUNT] = {
    "ada",  "boris", "carla", "dmitri", "elena", "felix", "greta", "hugo",
    "ines", "jonas", "kira",  "luca",   "mira",  "nils",  "olga",  "piet",
};

namespace {

// The timer counts ticks at 200 a second, so a step falls after just over 20 ticks, about a tenth
// of a second. Seven steps reveal one line. Rows stand 7 pixels apart.
constexpr int32_t CREDITS_STEP_TICKS = 20, CREDITS_COUNTS_PER_LINE = 7, CREDITS_ROW = 7;

// Advances a page's reveal and returns the lines shown.
int32_t credits_reveal(int32_t page, int32_t lines)
{
    mfd_credits_record &c = mfd_credits;
    // The tick count is truncated toward zero on each call.
    c.timer[page] += (int32_t)(frame_dt * 200.0);
    // When the timer passes the step, it restarts at 0 and drops any excess. The counter then
    // moves on, but never past seven counts for each line.
    if (c.timer[page] > CREDITS_STEP_TICKS) {
        c.timer[page] = 0;
        if (c.counter[page] < lines * CREDITS_COUNTS_PER_LINE)
            c.counter[page]++;
    }
    // Whole lines only: a counter of 15 shows 2 lines.
    const int32_t shown = c.counter[page] / CREDITS_COUNTS_PER_LINE;
    return shown < lines ? shown : lines;
}

int32_t credits_row(int32_t i)
{
    // Row 0 sits at the top, MFD_SIZE. Row 10 would land on 70 and is drawn at 69 instead.
    const int32_t y = MFD_SIZE - CREDITS_ROW * i;
    return y == 70 ? 69 : y;
}

void credits_frame(const mfd_rect &rect, int32_t page)
{
    mfd_pixel_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    font_select(&font_small);
    text_colour = MFD_LIST;
    // Marks the page as drawn. This happens even when the page shows nothing beyond the cleared
    // background.
    mfd_credits.shown[page] = 1;
}

} // namespace

// Worked example: fuel 1000 and flow 3600 give t = 1000 × 720000 / 3600 = 200000 ticks. That is 16
// whole minutes, and the remainder of 8000 ticks × 60 / 12000 gives 40 seconds, so the text reads
// "16:40". A time of a minute or less is shown in the warning colour.
mfd_endurance_text mfd_endurance(int32_t fuel, int32_t flow)
{
    mfd_endurance_text e{};
    // Zero or negative flow cannot be divided by. Under 1 unit of fuel reads "00:00"; otherwise
    // the time reads "--:--".
    if (flow <= 0) {
        std::snprintf(e.text, sizeof(e.text), "%s", fuel < 1 ? "00:00" : "--:--");
        e.colour = MFD_WARNING;
        return e;
    }
    // 64-bit because fuel × 720000 leaves the int32 range once fuel passes about 2982.
    const int64_t t = (int64_t)fuel * ENDURANCE_FACTOR / flow;
    // Only negative fuel gets here, since flow is positive.
    if (t < 0) {
        std::snprintf(e.text, sizeof(e.text), "00:00");
        e.colour = MFD_WARNING;
        return e;
    }
    // %02 is a minimum width, so 100 minutes or more prints three or more digits.
    std::snprintf(e.text, sizeof(e.text), "%02lld:%02lld", (long long)(t / TICKS_PER_MINUTE),
                  (long long)((t % TICKS_PER_MINUTE) * 60 / TICKS_PER_MINUTE));
    e.colour = t > TICKS_PER_MINUTE ? MFD_LIST : MFD_WARNING;
    return e;
}

// Gear states 1 to 3 select the landing list; any other state selects the cruise list. Lines step
// down 0.2 of the unit. Fuel follows at -0.4 in the landing list and at -0.2 in the cruise list,
// and heading comes 0.2 below fuel.
void mfd_draw_flight_data(const mfd_rect &rect, int32_t)
{
    mfd_unit_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    const cockpit_data_record &d = cockpit_data;
    const int32_t header_colour = mfd_night() ? MFD_TEXT : MFD_OWN_ROW;
    line_y = mfd_unit(0.6);
    // Negative indicated airspeed shows as 0.
    data_line("Airspeed (I):  %d", d.equivalent_airspeed < 0 ? 0 : d.equivalent_airspeed);
    const int32_t gear = userdr_gear_state();
    const int32_t radar_altitude = d.height_above_ground;
    if (gear >= 1 && gear <= 3) {
        text_colour = header_colour;
        mfd_text(mfd_unit(-0.9), mfd_unit(0.9), "FLT - Landing");
        line_y = mfd_unit(0.4);
        data_line("Altitude (R):  %d", radar_altitude / FEET);
        line_y = mfd_unit(0.2);
        data_line("AOA:           %d", degrees(d.angle_of_attack));
        line_y = 0;
        data_line("VV:            %d", d.climb_rate / FEET);
        line_y = mfd_unit(-0.2);
        data_line("RPM:           %d", d.engine);
        line_y = mfd_unit(-0.4);
    } else {
        text_colour = header_colour;
        mfd_text(mfd_unit(-0.9), mfd_unit(0.9), "FLT - Cruise");
        line_y = mfd_unit(0.4);
        data_line("Airspeed (T):  %d", d.true_airspeed);
        line_y = mfd_unit(0.2);
        const int32_t wp = waypoint_altitude();
        // The warning needs a descent. It fires at or below 200 ft when the waypoint is higher
        // than 200 ft, or at or below 100 ft otherwise. Example: radar 180 ft with the waypoint at
        // 150 ft does not warn, because a low waypoint needs 100 ft.
        const bool low = d.climb_rate < 0 && ((radar_altitude <= LOW_200_FT && wp > LOW_200_FT) ||
                                              (radar_altitude <= LOW_100_FT && wp <= LOW_200_FT));
        const int32_t colour = low ? MFD_WARNING : MFD_LIST;
        // Above 256000 units (1000 ft) the line shows barometric altitude, labelled (B), instead
        // of radar altitude.
        if (radar_altitude <= RADAR_ALTITUDE_LIMIT)
            data_line("Altitude (R):  %d", radar_altitude / FEET, colour);
        else
            data_line("Altitude (B):  %d", d.altitude / FEET, colour);
        line_y = 0;
        // Endurance is text with its own colour, so it cannot go through data_line, which formats
        // a single integer.
        const mfd_endurance_text e = mfd_endurance(d.fuel, d.fuel_flow);
        char text[48];
        std::snprintf(text, sizeof(text), "Endurance:     %s", e.text);
        text_colour = e.colour;
        mfd_text(mfd_unit(-0.9), line_y, text);
        line_y = mfd_unit(-0.2);
    }
    data_line("Fuel:          %d", d.fuel);
    line_y -= mfd_unit(0.2);
    // Negative results wrap once, so -90 becomes 270.
    int32_t heading = degrees(d.heading);
    if (heading < 0)
        heading += 360;
    if (heading >= 360)
        heading -= 360;
    data_line("Heading:       %d", heading);
}

void mfd_draw_frag_plan(const mfd_rect &rect, int32_t)
{
    // The picture changes once a second and stays on the display between.
    const bool paint = mfd_frag_timer > 1.0f;
    if (paint)
        mfd_frag_timer = 0.0f;
    // time_accel scales the interval, so under time acceleration the table repaints more often in
    // real time.
    mfd_frag_timer += (float)(time_accel * frame_dt);
    if (!paint)
        return;
    mfd_pixel_frame(rect);
    mfd_clear(MFD_BACKGROUND);
    text_colour = MFD_LIST;
    font_select(&font_small);
    mfd_text(53, 140, "FRAG PLAN");
    mfd_line(0, 133, 140, 133, MFD_LIST);
    mfd_line(0, 2, 140, 2, MFD_LIST);
    // When the player count reaches the table's capacity, only the title and rules are painted and
    // no rows are drawn.
    if (net_player_count >= NET_PLAYERS_MAX)
        return;
    frag_row rows[NET_PLAYERS_MAX];
    bool listed[NET_PLAYERS_MAX] = {};
    int32_t count = 0;
    // Each pass over a present player picks the unlisted present player with the highest score.
    // The result is a descending order with one row for each present player. Equal scores go to
    // the lower index, because the comparison is strict.
    for (int32_t i = 0; i < NET_PLAYERS_MAX; i++) {
        if (!player_present(net_player_table[i]))
            continue;
        int32_t best = -1;
        for (int32_t j = 0; j < NET_PLAYERS_MAX; j++)
            if (!listed[j] && player_present(net_player_table[j]) &&
                (best < 0 || net_scores[j] > net_scores[best]))
                best = j;
        if (best < 0)
            break;
        listed[best] = true;
        rows[count++] = {best, net_scores[best]};
    }
    for (int32_t r = 0; r < count; r++) {
        // One byte larger and zeroed, so the name is terminated even when the table entry fills
        // all NET_NAME_SIZE bytes.
        char name[NET_NAME_SIZE + 1] = {};
        std::memcpy(name, net_player_table[rows[r].index].name, NET_NAME_SIZE);
        char score[16];
        std::snprintf(score, sizeof(score), "%d", rows[r].score);
        // The player's own row wins over everything. After that the leader gets MFD_TEXT and the
        // rest get MFD_DIM.
        text_colour = rows[r].index == net_self_index ? MFD_OWN_ROW : r == 0 ? MFD_TEXT : MFD_DIM;
        // Rows stand 8 pixels apart from 129 downward: row 0 at 129, row 3 at 105. Names start at
        // x 5, and scores end at x 125.
        mfd_text_pair(name, score, 129 - 8 * r, 5, 125);
    }
}

// Zeroes everything, the picture pointer included.
void mfd_credits_reset() { mfd_credits = {}; }

void mfd_credits_set(int32_t stage)
{
    // The picture pointer is saved because the whole record is zeroed on the next line.
    const uint8_t *picture = mfd_credits.picture;
    mfd_credits = {};
    mfd_credits.picture = picture;
    // The stage is clamped to 0..MFD_CREDITS_LIST.
    mfd_credits.stage = stage < 0 ? 0 : stage > MFD_CREDITS_LIST ? MFD_CREDITS_LIST : stage;
    mfd_credits.state[0] = mfd_credits.state[1] = mfd_credits.stage != 0 ? 1 : 0;
}

void mfd_credits_set_picture(const uint8_t *picture) { mfd_credits.picture = picture; }

// Stages 1 up to MFD_CREDITS_LIST - 1 show only the picture, and nothing if it is unset. Stage
// MFD_CREDITS_LIST reveals the list. Any other stage leaves the page cleared.
void mfd_draw_credits(const mfd_rect &rect, int32_t)
{
    credits_frame(rect, 0);
    const int32_t stage = mfd_credits.stage;
    if (stage >= 1 && stage < MFD_CREDITS_LIST) {
        if (mfd_credits.picture != nullptr)
            blit_copy(rect.x, rect.y, MFD_SIZE, MFD_SIZE, mfd_credits.picture, 0);
        return;
    }
    if (stage != MFD_CREDITS_LIST)
        return;
    const int32_t lines = credits_reveal(0, MFD_CREDITS1_LINES);
    for (int32_t i = 0; i < lines; i++) {
        const char *text = CREDITS1[i];
        if (i == 0) {
            // The heading is centred on x 74 by half its width, without the one-pixel allowance
            // that mfd_text_centred makes.
            mfd_text(74 - font_string_width(text) / 2, credits_row(0), text);
        } else if (i <= 12) {
            mfd_text(5, credits_row(i), text);
        } else {
            int32_t y = MFD_SIZE - CREDITS_ROW * i;
            if (y == 7)
                y = 6;
            mfd_text(70, y + 63, text);
        }
    }
}

void mfd_draw_credits2(const mfd_rect &rect, int32_t)
{
    credits_frame(rect, 1);
    const int32_t stage = mfd_credits.stage;
    if (stage >= 1 && stage < MFD_CREDITS_LIST) {
        // The stage picks its two lines, centred on x 70, at rows 80 and 70.
        mfd_text_centred(70, 80, CREDITS_STAGES[stage - 1][0]);
        mfd_text_centred(70, 70, CREDITS_STAGES[stage - 1][1]);
        return;
    }
    if (stage != MFD_CREDITS_LIST)
        return;
    const int32_t lines = credits_reveal(1, MFD_CREDITS2_LINES);
    for (int32_t i = 0; i < lines; i++) {
        const char *text = CREDITS2[i];
        if (i == 0)
            mfd_text(74 - font_string_width(text) / 2, credits_row(0), text);
        else
            mfd_text(2, credits_row(i), text);
    }
}
