// The shape-building kit: shape text and solids.
#include "tools/datakit/shape_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <tuple>

namespace shape_kit {

namespace {

// Double-precision copy of a pt, so the products in the cross, dot and Newell sums are taken in
// floating point rather than in int32_t.
struct v3 {
    double x, y, z;
};

v3 to_v3(pt p) { return {(double)p.x, (double)p.y, (double)p.z}; }
v3 minus(v3 a, v3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
v3 cross(v3 a, v3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(v3 a, v3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(v3 a) { return std::sqrt(dot(a, a)); }

// The right-hand normal of a ring (Newell's sums): it points toward the
// side from which the ring runs counter-clockwise.
v3 newell(const std::vector<pt> &ring)
{
    // Each edge a→b adds to every component, and the ring wraps through (i + 1) % size. The length
    // comes out as twice the area of a planar ring. Example: (0,0,0), (1,0,0), (0,1,0) gives n =
    // (0, 0, 1), counter-clockwise seen from +z. An empty ring gives the zero vector.
    v3 n{0, 0, 0};
    for (size_t i = 0; i < ring.size(); i++) {
        v3 a = to_v3(ring[i]), b = to_v3(ring[(i + 1) % ring.size()]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// The plain average of the points, not the area centroid; for a convex ring it lies inside the
// ring, which is all the facing tests need.
v3 centroid(const std::vector<pt> &ring)
{
    v3 c{0, 0, 0};
    for (pt p : ring) {
        c.x += p.x;
        c.y += p.y;
        c.z += p.z;
    }
    double n = (double)ring.size();
    return {c.x / n, c.y / n, c.z / n};
}

// Exact integer equality, used to drop repeated points after rounding.
bool same(pt a, pt b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Every look maker below goes through here; -1 marks a colour or texture operand the mode does not
// use.
look make(const char *mode, int32_t c1, int32_t c2, int32_t t, bool normal, bool vnormals)
{
    look l;
    l.mode = mode;
    l.c1 = c1;
    l.c2 = c2;
    l.texture = t;
    l.normal = normal;
    l.vnormals = vnormals;
    return l;
}

// Rotates a ring so that its first three points make the widest corner: the
// compiler takes the face normal and the renderer the facing from them.
void widest_first(std::vector<pt> &ring)
{
    // best_area starts at -1, so corner 0 is taken even when every corner is degenerate, and ties
    // keep the earliest corner. Example: (0,0), (1,0), (2,0), (2,2) has corner areas 0, 2, 4, 2,
    // so the ring is rotated to start at (2,0).
    size_t best = 0;
    double best_area = -1;
    for (size_t i = 0; i < ring.size(); i++) {
        v3 a = to_v3(ring[i]), b = to_v3(ring[(i + 1) % ring.size()]), c = to_v3(ring[(i + 2) % ring.size()]);
        double area = length(cross(minus(b, a), minus(c, a)));
        if (area > best_area) {
            best_area = area;
            best = i;
        }
    }
    // A rotation keeps the winding that ring_face has just set.
    std::rotate(ring.begin(), ring.begin() + (long)best, ring.end());
}

} // namespace

// Modes named lit_ or gouraud set normal; only the gouraud modes also set vnormals; the glass
// modes take no colour at all.
look flat(int32_t c) { return make("flat", c, -1, -1, false, false); }
look flat2(int32_t c1, int32_t c2) { return make("flat2", c1, c2, -1, false, false); }
look lit(int32_t c) { return make("lit_flat", c, -1, -1, true, false); }
look lit2(int32_t c1, int32_t c2) { return make("lit_flat2", c1, c2, -1, true, false); }
look stipple2(int32_t c) { return make("stipple2", c, -1, -1, false, false); }
look stipple4(int32_t c) { return make("stipple4", c, -1, -1, false, false); }
look lit_stipple2(int32_t c) { return make("lit_stipple2", c, -1, -1, true, false); }
look lit_stipple4(int32_t c) { return make("lit_stipple4", c, -1, -1, true, false); }
look glass() { return make("translucent", -1, -1, -1, false, false); }
look glass_soft() { return make("translucent_soft", -1, -1, -1, false, false); }
look points(int32_t c) { return make("points", c, -1, -1, false, false); }
look lines(int32_t c) { return make("lines", c, -1, -1, false, false); }
look lit_points(int32_t c) { return make("lit_points", c, -1, -1, true, false); }
look lit_lines(int32_t c) { return make("lit_lines", c, -1, -1, true, false); }
look tex(int32_t c1, int32_t c2, int32_t t) { return make("textured", c1, c2, t, false, false); }
look tex_trans(int32_t c1, int32_t c2, int32_t t) { return make("textured_trans", c1, c2, t, false, false); }
look lit_tex(int32_t c1, int32_t c2, int32_t t) { return make("lit_textured", c1, c2, t, true, false); }
look lit_tex_trans(int32_t c1, int32_t c2, int32_t t) { return make("lit_textured_trans", c1, c2, t, true, false); }
look gouraud(int32_t c) { return make("gouraud", c, -1, -1, true, true); }
look gouraud2(int32_t c1, int32_t c2) { return make("gouraud2", c1, c2, -1, true, true); }
look gouraud_tex(int32_t c1, int32_t c2, int32_t t) { return make("gouraud_textured", c1, c2, t, true, true); }
look gouraud_tex_trans(int32_t c1, int32_t c2, int32_t t)
{
    return make("gouraud_textured_trans", c1, c2, t, true, true);
}

// The y component is zeroed, so normals point straight out from the line through c parallel to y.
// c is captured by value.
vertex_normal_rule radial_y(pt c)
{
    return [c](pt p, double out[3]) {
        out[0] = p.x - c.x;
        out[1] = 0;
        out[2] = p.z - c.z;
    };
}

// Same as radial_y with z zeroed, for shapes standing along z.
vertex_normal_rule radial_z(pt c)
{
    return [c](pt p, double out[3]) {
        out[0] = p.x - c.x;
        out[1] = p.y - c.y;
        out[2] = 0;
    };
}

// Full direction from c. A vertex at c gives the zero vector, which vnormal turns into (0, 0, 1).
vertex_normal_rule radial(pt c)
{
    return [c](pt p, double out[3]) {
        out[0] = p.x - c.x;
        out[1] = p.y - c.y;
        out[2] = p.z - c.z;
    };
}

shape_text::shape_text(int32_t index, bool fixed_axis) : index_(index), fixed_(fixed_axis) {}

// Head lines are printed after the "shape" line in the order added; returning *this lets calls be
// chained.
shape_text &shape_text::attr(const std::string &line)
{
    head_.push_back(line);
    return *this;
}

// Replaces any earlier transform and touches only points given later; vertices already stored stay
// where they are. An empty function turns moving off, since moved tests it.
void shape_text::transform(std::function<pt(pt)> f) { transform_ = std::move(f); }

std::string shape_text::vertex(pt p) { return vertex_placed(moved(p)); }

// p must already be moved. Fixed-axis rounding happens before the lookup, so points that round to
// the same place share one vertex. Names are "v" plus the position in vertices_, which is the
// order text() prints them in.
std::string shape_text::vertex_placed(pt p)
{
    if (fixed_) {
        // Fixed-axis vertices lie on multiples of 4 shape units (64 world units).
        auto round4 = [](int32_t v) { return (int32_t)std::lround(v / 4.0) * 4; };
        p = {round4(p.x), round4(p.y), round4(p.z)};
    }
    auto key = std::make_tuple(p.x, p.y, p.z);
    auto it = vertex_of_.find(key);
    if (it != vertex_of_.end())
        return "v" + std::to_string(it->second);
    int32_t index = (int32_t)vertices_.size();
    vertices_.push_back(p);
    vertex_of_[key] = index;
    return "v" + std::to_string(index);
}

// Always appends and skips the fixed-axis rounding. emplace leaves an existing key alone, so
// vertex() at the same point keeps returning the earlier vertex.
std::string shape_text::vertex_at_index(pt p)
{
    p = moved(p);
    int32_t index = (int32_t)vertices_.size();
    vertices_.push_back(p);
    vertex_of_.emplace(std::make_tuple(p.x, p.y, p.z), index);
    return "v" + std::to_string(index);
}

// Normals are made unit length and quantised to thousandths, and directions equal after rounding
// share one name. A zero vector becomes (0, 0, 1). Example: (3, 0, 4) → (0.6, 0, 0.8) → key (600,
// 0, 800) → "vnormal n0 600 0 800" if it is the first.
std::string shape_text::vnormal(const double n[3])
{
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    double u[3] = {0, 0, 1};
    if (len > 0)
        for (int a = 0; a < 3; a++)
            u[a] = n[a] / len;
    auto key = std::make_tuple((int32_t)std::lround(u[0] * 1000), (int32_t)std::lround(u[1] * 1000),
                               (int32_t)std::lround(u[2] * 1000));
    auto it = vnormal_of_.find(key);
    if (it != vnormal_of_.end())
        return it->second;
    std::string name = "n" + std::to_string(vnormal_lines_.size());
    std::ostringstream line;
    line << "vnormal " << name << " " << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key);
    vnormal_lines_.push_back(line.str());
    vnormal_of_[key] = name;
    return name;
}

void shape_text::ring_face(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule, bool front)
{
    // Points of the face as the vertices will stand (fixed-axis rounding).
    std::vector<pt> points;
    // vertex() applies the transform and rounding; the stored point is then read back by parsing
    // the index out of the name ("v12" → 12). Consecutive points that rounded together are kept
    // once.
    for (pt p : ring) {
        std::string name = vertex(p);
        pt q = vertices_[(size_t)std::atoi(name.c_str() + 1)];
        if (points.empty() || !same(points.back(), q))
            points.push_back(q);
    }
    // Also drops closing points equal to the start, as a ring given closed would have.
    while (points.size() > 1 && same(points.front(), points.back()))
        points.pop_back();
    // A ring that collapsed to fewer than three points emits no face, though its vertices already
    // joined the vertex list.
    if (points.size() < 3)
        return;
    // inside is given in unmoved coordinates like the ring, so it is moved here to match points.
    v3 outward = minus(centroid(points), to_v3(moved(inside)));
    v3 n = newell(points);
    // Clockwise from outside means the right-hand normal points inward.
    if (dot(n, outward) > 0)
        std::reverse(points.begin(), points.end());
    widest_first(points);

    // Texels over the ring's extent in its plane.
    v3 normal = newell(points);
    // The axis of the largest normal component is dropped and texels spread over the other two;
    // ties prefer x, then y. drop 0 maps u, v to y, z; drop 1 to x, z; drop 2 to x, y.
    int drop = std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z)
                   ? 0
                   : (std::fabs(normal.y) >= std::fabs(normal.z) ? 1 : 2);
    int ua = drop == 0 ? 1 : 0, va = drop == 2 ? 1 : 2;
    auto coord = [](pt p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); };
    int32_t umin = coord(points[0], ua), umax = umin, vmin = coord(points[0], va), vmax = vmin;
    for (pt p : points) {
        umin = std::min(umin, coord(p, ua));
        umax = std::max(umax, coord(p, ua));
        vmin = std::min(vmin, coord(p, va));
        vmax = std::max(vmax, coord(p, va));
    }
    // points are already moved, so vertex_placed is used; vertex() would move them a second time.
    std::vector<std::string> names;
    for (pt p : points) {
        std::string name = vertex_placed(p);
        if (l.vnormals) {
            if (rule) {
                double d[3];
                rule(p, d);
                name += "/" + vnormal(d);
            } else {
                name += "/*";
            }
        }
        // u and v run 0 to 63 over the ring's extent, with v flipped so the largest coordinate
        // maps to 0. Example: u extent 100 to 200, a point at 150 → 63 × 50 / 100 = 31.5 → 32. A
        // zero extent gives 0.
        if (l.texture >= 0) {
            int32_t u = umax == umin ? 0 : (int32_t)std::lround(63.0 * (coord(p, ua) - umin) / (umax - umin));
            int32_t v = vmax == vmin ? 0 : (int32_t)std::lround(63.0 * (vmax - coord(p, va)) / (vmax - vmin));
            name += "@" + std::to_string(u) + "," + std::to_string(v);
        }
        names.push_back(name);
    }
    face_names(l, names, front);
}

void shape_text::face(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule)
{
    ring_face(l, std::move(ring), inside, rule, false);
}

void shape_text::detail(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule)
{
    ring_face(l, std::move(ring), inside, rule, true);
}

// The line is "[front] mode [c1] [c2] [up|auto] [tN] :" followed by the names.
void shape_text::face_names(const look &l, const std::vector<std::string> &names, bool front)
{
    // Front groups of the three transparent textured modes carry no colours.
    bool colourless = front && (l.mode == "textured_trans" || l.mode == "lit_textured_trans" ||
                                l.mode == "gouraud_textured_trans");
    std::ostringstream line;
    if (front)
        line << "front ";
    line << l.mode;
    if (l.c1 >= 0 && !colourless)
        line << " " << l.c1;
    if (l.c2 >= 0 && !colourless)
        line << " " << l.c2;
    // One or two names (points, lines) cannot give a face normal, so they use "up". The flag makes
    // text() emit the shared "normal up 0 0 1" line exactly once.
    if (l.normal) {
        // Lit points and lines take the light of a face turned up.
        if (names.size() < 3) {
            up_normal_ = true;
            line << " up";
        } else {
            line << " auto";
        }
    }
    if (l.texture >= 0)
        line << " t" << l.texture;
    line << " :";
    for (const std::string &n : names)
        line << " " << n;
    faces_.push_back(line.str());
}

// Written as given, with no vertex handling; it keeps its place among the face lines.
void shape_text::stream(const std::string &line) { faces_.push_back(line); }

// Uses the same read-back and facing steps as ring_face, but keeps repeated points and has no
// minimum size. vertex_placed only looks up the vertices just created.
void shape_text::split(std::vector<pt> ring, pt inside)
{
    std::vector<pt> points;
    for (pt p : ring)
        points.push_back(vertices_[(size_t)std::atoi(vertex(p).c_str() + 1)]);
    v3 outward = minus(centroid(points), to_v3(moved(inside)));
    if (dot(newell(points), outward) > 0)
        std::reverse(points.begin(), points.end());
    widest_first(points);
    std::ostringstream line;
    line << "split";
    for (pt p : points)
        line << " " << vertex_placed(p);
    faces_.push_back(line.str());
}

// Only the offset is moved; the three angles are written unchanged.
void shape_text::sub(int32_t shape, pt offset, double heading, double pitch, double roll)
{
    offset = moved(offset);
    std::ostringstream line;
    line << "sub " << shape << " " << offset.x << " " << offset.y << " " << offset.z << " " << heading << " " << pitch
         << " " << roll;
    subs_.push_back(line.str());
}

void shape_text::outline(const std::vector<int32_t> &xz)
{
    std::ostringstream line;
    line << "outline";
    for (int32_t v : xz)
        line << " " << v;
    outlines_.push_back(line.str());
}

// Section order: shape line, head, vertices, the up normal, vertex normals, subs, outlines, then
// the indented face stream.
std::string shape_text::text() const
{
    std::ostringstream out;
    out << "shape " << index_ << (fixed_ ? " fixed" : " rotating") << "\n";
    for (const std::string &h : head_)
        out << h << "\n";
    for (size_t i = 0; i < vertices_.size(); i++)
        out << "vertex v" << i << " " << vertices_[i].x << " " << vertices_[i].y << " " << vertices_[i].z << "\n";
    if (up_normal_)
        out << "normal up 0 0 1\n";
    for (const std::string &n : vnormal_lines_)
        out << n << "\n";
    for (const std::string &s : subs_)
        out << s << "\n";
    for (const std::string &o : outlines_)
        out << o << "\n";
    out << "faces\n";
    for (const std::string &f : faces_)
        out << "  " << f << "\n";
    out << "end\n";
    return out.str();
}

// ---- Solids ----

void box(shape_text &s, pt lo, pt hi, const look &top, const look &sides, bool bottom)
{
    // Integer division gives a centre inside the box, which is all face() needs to orient each
    // side; the rings are listed in no particular winding.
    pt c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    s.face(top, {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, c);
    s.face(sides, {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}, c);
    s.face(sides, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}, c);
    s.face(sides, {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}, c);
    s.face(sides, {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}}, c);
    if (bottom)
        s.face(sides, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}}, c);
}

// The bottom is never emitted. Each side pairs base corners i, i+1 with the inset top corners
// above them.
void frustum(shape_text &s, pt lo, pt hi, int32_t inset_x, int32_t inset_y, const look &top, const look &sides)
{
    pt c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    pt b[4] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
    pt t[4] = {{lo.x + inset_x, lo.y + inset_y, hi.z},
               {hi.x - inset_x, lo.y + inset_y, hi.z},
               {hi.x - inset_x, hi.y - inset_y, hi.z},
               {lo.x + inset_x, hi.y - inset_y, hi.z}};
    s.face(top, {t[0], t[1], t[2], t[3]}, c);
    for (int i = 0; i < 4; i++)
        s.face(sides, {b[i], b[(i + 1) % 4], t[(i + 1) % 4], t[i]}, c);
}

// The centre of a cross-section (x, z pairs).
std::pair<double, double> section_centre(const std::vector<std::pair<int32_t, int32_t>> &section)
{
    // Mean of the pairs; callers pass a non-empty section.
    double cx = 0, cz = 0;
    for (auto &p : section) {
        cx += p.first;
        cz += p.second;
    }
    return {cx / (double)section.size(), cz / (double)section.size()};
}

// Corners sit at half steps measured from +z toward +x, so a side, not a corner, faces +z.
// Example: n = 4, rx = rz = 100 → (71, 71), (71, -71), (-71, -71), (-71, 71).
std::vector<std::pair<int32_t, int32_t>> ring_section(int32_t n, int32_t rx, int32_t rz, int32_t cx, int32_t cz)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t i = 0; i < n; i++) {
        double a = 2 * 3.14159265358979323846 * (i + 0.5) / n;
        out.push_back({cx + (int32_t)std::lround(rx * std::sin(a)), cz + (int32_t)std::lround(rz * std::cos(a))});
    }
    return out;
}

void prism_y(shape_text &s, const std::vector<std::pair<int32_t, int32_t>> &section, int32_t y0, int32_t y1,
             double tail_scale, int32_t tail_dz, const look &sides, const look &ends, const vertex_normal_rule &rule)
{
    // The y1 end is scaled about the section centre, then raised by tail_dz; inside takes half
    // that rise to stay between the two ends.
    auto [cx, cz] = section_centre(section);
    std::vector<pt> a, b;
    for (auto &p : section) {
        a.push_back({p.first, y0, p.second});
        b.push_back({(int32_t)std::lround(cx + (p.first - cx) * tail_scale), y1,
                     (int32_t)std::lround(cz + (p.second - cz) * tail_scale) + tail_dz});
    }
    pt inside{(int32_t)std::lround(cx), (y0 + y1) / 2, (int32_t)std::lround(cz) + tail_dz / 2};
    size_t n = section.size();
    for (size_t i = 0; i < n; i++) {
        size_t j = (i + 1) % n;
        std::vector<pt> quad = {a[i], a[j], b[j], b[i]};
        s.face(sides, quad, inside, rule);
    }
    // The end caps get no vertex-normal rule.
    s.face(ends, a, inside);
    s.face(ends, b, inside);
}

// inside lies a quarter of the way from the base toward the tip's y, over the base centre. No base
// face is emitted.
void cone_y(shape_text &s, const std::vector<std::pair<int32_t, int32_t>> &section, int32_t y0, pt tip,
            const look &sides, const vertex_normal_rule &rule)
{
    auto [cx, cz] = section_centre(section);
    pt inside{(int32_t)std::lround(cx), (y0 * 3 + tip.y) / 4, (int32_t)std::lround(cz)};
    size_t n = section.size();
    for (size_t i = 0; i < n; i++) {
        size_t j = (i + 1) % n;
        s.face(sides, {{section[i].first, y0, section[i].second}, {section[j].first, y0, section[j].second}, tip},
               inside, rule);
    }
}

// Corners use the same half-step angles as ring_section, in x and y. With r1 = 0 each side is a
// triangle to (cx, cy, z1) and no top is emitted. There is never a bottom face.
void cylinder_z(shape_text &s, int32_t cx, int32_t cy, int32_t r0, int32_t r1, int32_t z0, int32_t z1, int32_t n,
                const look &sides, const look &top, const vertex_normal_rule &rule)
{
    std::vector<pt> bottom, upper;
    for (int32_t i = 0; i < n; i++) {
        double a = 2 * 3.14159265358979323846 * (i + 0.5) / n;
        bottom.push_back({cx + (int32_t)std::lround(r0 * std::sin(a)), cy + (int32_t)std::lround(r0 * std::cos(a)), z0});
        upper.push_back({cx + (int32_t)std::lround(r1 * std::sin(a)), cy + (int32_t)std::lround(r1 * std::cos(a)), z1});
    }
    pt inside{cx, cy, (z0 + z1) / 2};
    for (int32_t i = 0; i < n; i++) {
        size_t a = (size_t)i, b = (size_t)((i + 1) % n);
        if (r1 == 0)
            s.face(sides, {bottom[a], bottom[b], {cx, cy, z1}}, inside, rule);
        else
            s.face(sides, {bottom[a], bottom[b], upper[b], upper[a]}, inside, rule);
    }
    if (r1 > 0)
        s.face(top, upper, inside);
}

// A ring with a zero Newell normal (empty or collinear) emits nothing.
void plate(shape_text &s, const std::vector<pt> &ring, const look &upper, const look &lower)
{
    v3 n = newell(ring);
    double len = length(n);
    if (len == 0)
        return;
    v3 c = centroid(ring);
    // The side the normal points to is "upper" when it leans up (or right,
    // or forward, for a plate standing on end).
    bool up = n.z > 1e-6 * len || (std::fabs(n.z) <= 1e-6 * len && (n.x > 1e-6 * len || (std::fabs(n.x) <= 1e-6 * len && n.y > 0)));
    v3 u{n.x / len, n.y / len, n.z / len};
    if (!up)
        u = {-u.x, -u.y, -u.z};
    // A point just below the upper side and one just above the lower side
    // (rounded to whole units, far enough to tell the sides apart).
    pt below{(int32_t)std::lround(c.x - 64 * u.x), (int32_t)std::lround(c.y - 64 * u.y), (int32_t)std::lround(c.z - 64 * u.z)};
    pt above{(int32_t)std::lround(c.x + 64 * u.x), (int32_t)std::lround(c.y + 64 * u.y), (int32_t)std::lround(c.z + 64 * u.z)};
    s.face(upper, ring, below);
    s.face(lower, ring, above);
}

// Single-sided: only the side facing away from inside is emitted.
void panel(shape_text &s, const std::vector<pt> &ring, pt inside, const look &l) { s.face(l, ring, inside); }

} // namespace shape_kit
