// "3DDATA\<name>.ROT": the 74 soldier animations, as text key frames.
//
// The figure (the soldier shapes 640, 743, 916-921, 984, 987-989; see
// soldier_figure) has twelve joints, in the depth-first order of its parts:
//   0  the whole figure at the hips: first angle pitch (nose up), second roll
//   1  left thigh   2 left shin   3 left foot   4 left toe
//   5  torso
//   6  right thigh  7 right shin  8 right foot  9 right toe
//   10 head
//   11 arms, holding the weapon (its part 0)
// The legs (1-4, 6-9) turn about the figure's forward axis by the first
// angle (spread) and about its right axis by minus the second; the torso,
// head and arms (5, 10, 11) about the up axis by the first angle (twist)
// and about the right axis by minus the second. Each pivot is where its
// part hangs from its parent (the hip, knee, ankle, toe, waist, neck and
// shoulders). The heavy guns 852 and 966 turn at their mount (joint 1 of
// the gun's crew state) and carry the gun as the mount's part 0.
//
// The poses below are written in plain terms (degrees, millimetres): hip
// forward, knee bent, ankle up, torso leaning forward, head nodding down,
// arms raised; the writer turns them into the file's angles (65536 a turn)
// with the signs above. A file offset unit is 1000 / 840 of a world unit,
// about a millimetre. Every value here is chosen.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datakit/datakit.h"

namespace {

struct pose {
    int32_t drop_mm = 0;     // the figure lowered (negative raises it)
    int32_t turn = 0;        // the whole figure turned about the vertical
    int32_t pitch = 0, roll = 0;
    int32_t l_hip = 0, l_knee = 0, l_ankle = 0;
    int32_t r_hip = 0, r_knee = 0, r_ankle = 0;
    int32_t spread = 0;      // both legs apart, each side
    int32_t twist = 0, lean = 0;
    int32_t head_turn = 0, nod = 0;
    int32_t arms_turn = 0, arms_up = 0;
};

// Named key poses.
const pose STAND = {};
const pose BREATHE = {.lean = 2, .nod = 2};
const pose KNEEL = {.drop_mm = 450, .l_hip = 90, .l_knee = 90, .r_hip = -10, .r_knee = 120, .r_ankle = 30, .lean = 10};
const pose KNEEL_AIM_LEVEL = {.drop_mm = 450, .l_hip = 90, .l_knee = 90, .r_hip = -10, .r_knee = 120, .r_ankle = 30,
                              .lean = 10, .arms_up = 20};
const pose KNEEL_AIM_UP = {.drop_mm = 450, .pitch = 20, .l_hip = 90, .l_knee = 90, .r_hip = -10, .r_knee = 120,
                           .r_ankle = 30, .lean = -30, .nod = -45, .arms_up = 110};
const pose SHOOT_LEVEL = {.l_hip = 15, .r_hip = -10, .spread = 8, .twist = 20, .arms_up = 20};
const pose SHOOT_UP = {.pitch = 15, .l_hip = 15, .r_hip = -10, .spread = 8, .twist = 20, .lean = -30, .nod = -45,
                       .arms_up = 110};
const pose PRONE = {.drop_mm = 800, .pitch = -90, .l_hip = -5, .r_hip = -5, .nod = -60, .arms_up = 60};
const pose DIVE_MID = {.drop_mm = 400, .pitch = -45, .l_hip = 40, .l_knee = 30, .r_hip = -20, .r_knee = 10, .arms_up = 70};
const pose STEP_UP = {.drop_mm = -300, .l_hip = 70, .l_knee = 80, .lean = 20, .arms_up = 40};
const pose CREW_LEVEL = {.drop_mm = 200, .l_hip = 20, .l_knee = 30, .r_hip = 20, .r_knee = 30, .lean = 25, .arms_up = 10};
const pose CREW_UP = {.drop_mm = 350, .l_hip = 35, .l_knee = 60, .r_hip = 35, .r_knee = 60, .lean = -15, .nod = -30,
                      .arms_up = 55};
const pose LIE_BACK = {.drop_mm = 850, .pitch = 90, .l_hip = 10, .l_knee = 20, .r_hip = 5, .r_knee = 5, .nod = 20, .arms_up = -30};
const pose LIE_FRONT = {.drop_mm = 850, .pitch = -90, .l_hip = 5, .r_hip = 10, .r_knee = 15, .nod = -20, .arms_up = 80};
const pose LIE_SIDE_L = {.drop_mm = 800, .roll = -90, .l_hip = 30, .l_knee = 60, .r_hip = 10, .r_knee = 20, .arms_up = 30};
const pose LIE_SIDE_R = {.drop_mm = 800, .roll = 90, .l_hip = 10, .l_knee = 20, .r_hip = 30, .r_knee = 60, .arms_up = 30};
const pose HIT_BACK = {.drop_mm = 150, .pitch = 20, .l_knee = 30, .r_knee = 30, .lean = -30, .nod = -30, .arms_up = 50};
const pose HIT_FRONT = {.drop_mm = 300, .pitch = -25, .l_hip = 40, .l_knee = 60, .r_hip = 30, .r_knee = 60, .lean = 40, .nod = 30};
const pose HIT_LEFT = {.drop_mm = 200, .roll = -25, .l_knee = 40, .r_knee = 10, .twist = -30, .arms_up = 40};
const pose HIT_RIGHT = {.drop_mm = 200, .roll = 25, .l_knee = 10, .r_knee = 40, .twist = 30, .arms_up = 40};

pose turned(pose p, int32_t turn)
{
    p.turn = turn;
    return p;
}

// Arms carried for a set: plain and "m_" rifles at the hip, "r_" a
// launcher on the shoulder, "s_" a launcher held high.
int32_t carry_arms(char set)
{
    return set == 'r' ? 60 : set == 's' ? 45 : set == 'm' ? 5 : 0;
}

pose carry(pose p, char set)
{
    p.arms_up += carry_arms(set);
    return p;
}

// A gait: four key frames, a closed loop (left contact, passing, right
// contact, passing). Hip swing and knee bend grow with speed.
struct gait {
    int32_t stride_mm; // one cycle (two steps) at the gait's speed
    int32_t swing, knee, bounce_mm, lean;
};
const gait GAITS[5] = {
    {1400, 22, 35, 15, 3},   // walk, about 1.2 m/s
    {1900, 28, 55, 25, 6},   // walk-jog, 2.7 m/s
    {2300, 34, 75, 35, 10},  // jog, 4 m/s
    {2700, 38, 90, 40, 13},  // jog-run, 5.4 m/s
    {3100, 42, 105, 45, 16}, // run, 6.6 m/s
};

std::vector<pose> gait_frames(const gait &g, char set)
{
    pose a = {.drop_mm = g.bounce_mm, .l_hip = g.swing, .l_knee = 5, .l_ankle = 10, .r_hip = -g.swing / 2,
              .r_knee = g.knee / 3, .twist = -5, .lean = g.lean, .arms_turn = 5};
    pose b = {.l_hip = 0, .l_knee = 10, .r_hip = g.swing / 2, .r_knee = g.knee, .lean = g.lean};
    pose c = {.drop_mm = g.bounce_mm, .l_hip = -g.swing / 2, .l_knee = g.knee / 3, .r_hip = g.swing, .r_knee = 5,
              .r_ankle = 10, .twist = 5, .lean = g.lean, .arms_turn = -5};
    pose d = {.l_hip = g.swing / 2, .l_knee = g.knee, .r_hip = 0, .r_knee = 10, .lean = g.lean};
    return {carry(a, set), carry(b, set), carry(c, set), carry(d, set)};
}

struct anim {
    std::string name;
    char mode;          // 'L' loops, 'I' plays once
    int32_t duration;   // ticks (ms); gaits 1000 a cycle
    int32_t stride;     // mm a cycle, gaits only
    std::vector<pose> frames;
};

int32_t angle(int32_t degrees)
{
    return (int32_t)std::lround(degrees * 65536.0 / 360.0);
}

std::string rot_text(const anim &a)
{
    std::string out = "H";
    out += a.mode;
    for (long long n : {(long long)a.frames.size(), (long long)a.duration, (long long)a.stride})
        out.append(" ").append(std::to_string(n));
    out += "\n";
    for (const pose &p : a.frames) {
        // Offsets: along, then vertical (the figure lowered is negative).
        int32_t v[27] = {};
        v[0] = 0;
        v[1] = -p.drop_mm;
        v[2] = angle(p.turn);
        int32_t first[12] = {angle(p.pitch), angle(p.spread), 0, 0, 0, angle(p.twist), angle(-p.spread), 0, 0, 0,
                             angle(p.head_turn), angle(p.arms_turn)};
        int32_t second[12] = {angle(p.roll),  angle(-p.l_hip), angle(p.l_knee), angle(-p.l_ankle),
                              0,              angle(p.lean),   angle(-p.r_hip), angle(p.r_knee),
                              angle(-p.r_ankle), 0,            angle(p.nod),    angle(-p.arms_up)};
        out.append(std::to_string(v[0])).append(" ").append(std::to_string(v[1])).append(" ").append(std::to_string(v[2]));
        for (int32_t j = 0; j < 12; j++)
            out.append(" ").append(std::to_string(first[j])).append(" ").append(std::to_string(second[j]));
        out += "\n";
    }
    return out;
}

std::vector<anim> all_anims()
{
    std::vector<anim> out;
    auto add = [&](const std::string &name, char mode, int32_t duration, std::vector<pose> frames, int32_t stride = 0) {
        out.push_back({name, mode, duration, stride, std::move(frames)});
    };
    // Stands, then the gaits of a set: plain, "m_", "r_", "s_".
    const char *gait_names[5] = {"walk", "walk_jog", "jog", "jog_run", "run"};
    const char *short_gaits[5] = {"w", "wj", "j", "jr", "r"};
    add("default", 'L', 2000, {STAND, BREATHE});
    for (int32_t k = 0; k < 5; k++)
        add(gait_names[k], 'L', 1000, gait_frames(GAITS[k], ' '), GAITS[k].stride_mm);
    for (int32_t k = 0; k < 5; k++)
        add(std::string("m_") + short_gaits[k], 'L', 1000, gait_frames(GAITS[k], 'm'), GAITS[k].stride_mm);
    for (char set : {'r', 's'}) {
        std::string p(1, set);
        add(p + "_d", 'L', 2000, {carry(STAND, set), carry(BREATHE, set)});
        for (int32_t k = 0; k < 5; k++)
            add(p + "_" + short_gaits[k], 'L', 1000, gait_frames(GAITS[k], set), GAITS[k].stride_mm);
    }
    // Deaths: hit, sag, fall, lie still; the "_t" ones twist as they go.
    struct death { const char *name; pose hit, lie; int32_t turn, duration; };
    const death deaths[8] = {
        {"die_n", HIT_BACK, LIE_BACK, 0, 1800},     {"die_n_t", HIT_BACK, LIE_FRONT, 180, 2600},
        {"die_e", HIT_LEFT, LIE_SIDE_L, 0, 2000},   {"die_e_t", HIT_LEFT, LIE_BACK, 90, 2400},
        {"die_s", HIT_FRONT, LIE_FRONT, 0, 1600},   {"die_s_t", HIT_FRONT, LIE_SIDE_R, -90, 2800},
        {"die_w", HIT_RIGHT, LIE_SIDE_R, 0, 2000},  {"die_w_t", HIT_RIGHT, LIE_BACK, -90, 2200},
    };
    for (const death &d : deaths) {
        pose sag = d.hit;
        sag.drop_mm = (d.hit.drop_mm + d.lie.drop_mm) / 2;
        sag.pitch = d.lie.pitch / 2;
        sag.roll = d.lie.roll / 2;
        add(d.name, 'I', d.duration,
            {STAND, turned(d.hit, d.turn / 3), turned(sag, d.turn * 2 / 3), turned(d.lie, d.turn), turned(d.lie, d.turn)});
    }
    // Kneeling and standing to shoot: in, aim (level to straight up over the
    // aiming clock 0..10000), out.
    auto stance = [&](const std::string &in, const std::string &up, const std::string &outn, char set, const pose &low,
                      const pose &level, const pose &high, int32_t ms) {
        add(in, 'I', ms, {carry(STAND, set), carry(low, set), level});
        if (!up.empty())
            add(up, 'I', 10000, {level, high});
        add(outn, 'I', ms, {level, carry(low, set), carry(STAND, set)});
    };
    pose half_kneel = KNEEL;
    half_kneel.drop_mm = 200;
    pose half_shoot = SHOOT_LEVEL;
    half_shoot.arms_up = 10;
    stance("ikneel", "kneelup", "okneel", ' ', half_kneel, KNEEL_AIM_LEVEL, KNEEL_AIM_UP, 700);
    stance("r_ik", "r_ku", "r_ok", 'r', half_kneel, KNEEL_AIM_LEVEL, KNEEL_AIM_UP, 800);
    stance("ishoot", "shootup", "oshoot", ' ', half_shoot, SHOOT_LEVEL, SHOOT_UP, 500);
    stance("r_is", "r_su", "r_os", 'r', half_shoot, SHOOT_LEVEL, SHOOT_UP, 600);
    stance("s_is", "s_su", "s_os", 's', half_shoot, SHOOT_LEVEL, SHOOT_UP, 600);
    add("idive", 'I', 800, {STAND, DIVE_MID, PRONE});
    add("odive", 'I', 1200, {PRONE, DIVE_MID, STAND});
    add("get_in", 'I', 1000, {STAND, STEP_UP, STAND});
    add("get_out", 'I', 1000, {STAND, STEP_UP, STAND});
    // The heavy guns' crew: level to 45 degrees over 0..1000.
    add("dshk", 'I', 1000, {CREW_LEVEL, CREW_UP});
    add("hmg", 'I', 1000, {CREW_LEVEL, CREW_UP});
    add("casualty", 'L', 4000, {LIE_BACK, LIE_BACK});
    // Waves: an arm up and to and fro.
    for (char set : {' ', 'r', 's'}) {
        std::string name = set == ' ' ? "wave" : std::string(1, set) + "_wave";
        pose up = {.arms_turn = 30, .arms_up = 140}, across = {.arms_turn = -30, .arms_up = 150};
        add(name, 'I', 2000 + (set == ' ' ? 0 : 400), {carry(STAND, set), up, across, up, across, carry(STAND, set)});
    }
    // Fidgets: a plain, an "r_" and an "s_" version of each.
    struct fidget { const char *plain, *r, *s; pose mid; int32_t ms; };
    const fidget fidgets[6] = {
        {"gun", "r_g", "s_g", {.nod = 30, .arms_turn = 20, .arms_up = 30}, 2500},
        {"scratch", "r_s", "s_s", {.head_turn = 20, .nod = 15, .arms_turn = -25, .arms_up = 100}, 1800},
        {"look", "r_l", "s_l", {.twist = 15, .head_turn = 70}, 3000},
        {"hip", "r_h", "s_h", {.l_knee = 15, .r_hip = -5, .twist = -10, .arms_up = -10}, 2200},
        {"nuts", "r_n", "s_n", {.drop_mm = 40, .l_knee = 10, .r_knee = 10, .lean = 15, .nod = 30, .arms_up = -40}, 1500},
        {"swing", "r_sw", "s_sw", {.twist = 35, .head_turn = -20, .arms_turn = 40}, 2000},
    };
    for (const fidget &f : fidgets) {
        const char *names[3] = {f.plain, f.r, f.s};
        const char sets[3] = {' ', 'r', 's'};
        for (int32_t k = 0; k < 3; k++)
            add(names[k], 'I', f.ms, {carry(STAND, sets[k]), carry(f.mid, sets[k]), carry(STAND, sets[k])});
    }
    return out;
}
} // namespace

DATAKIT_WRITER(write_soldier_anims)
{
    std::vector<anim> anims = all_anims();
    if (anims.size() != 74)
        datakit_fail("soldier animations: " + std::to_string(anims.size()) + " made, 74 wanted");
    for (const anim &a : anims)
        datakit_write_text(cd_root, "3DDATA\\" + a.name + ".ROT", rot_text(a));
}
