// The kit the sample shapes are made with: a writer of shape text for the
// shape compiler (tools/datakit/shapec) and a few solids (boxes, prisms,
// cylinders, cones, plates) that put their faces into it.
//
// Coordinates are shape units of 1/16 ft: x right, y forward, z up. A face
// is given as a convex ring of points in either order together with a point
// inside the solid (or on the side it must not face); the kit orders the ring
// clockwise as seen from outside, which is how the renderer tells front from
// back.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace shape_kit {

struct pt {
    int32_t x, y, z;
};

// How a face is drawn: a render mode of the shape text and its operands.
struct look {
    std::string mode;     // "lit_flat", "textured", ... (see tools/datakit/shapec/shapec.h)
    int32_t c1 = -1;      // colour operands, -1 where the mode has none
    int32_t c2 = -1;
    int32_t texture = -1; // texture entry (2, 8, 14, ...), -1 none
    bool normal = false;  // the mode takes a face normal (the face's own is used)
    bool vnormals = false; // the mode takes a vertex normal per vertex
};

look flat(int32_t c);
look flat2(int32_t c1, int32_t c2);
look lit(int32_t c);
look lit2(int32_t c1, int32_t c2);
look stipple2(int32_t c);
look stipple4(int32_t c);
look lit_stipple2(int32_t c);
look lit_stipple4(int32_t c);
look glass();
look glass_soft();
look points(int32_t c);
look lines(int32_t c);
look lit_points(int32_t c);
look lit_lines(int32_t c);
look tex(int32_t c1, int32_t c2, int32_t t);
look tex_trans(int32_t c1, int32_t c2, int32_t t);
look lit_tex(int32_t c1, int32_t c2, int32_t t);
look lit_tex_trans(int32_t c1, int32_t c2, int32_t t);
look gouraud(int32_t c);
look gouraud2(int32_t c1, int32_t c2);
look gouraud_tex(int32_t c1, int32_t c2, int32_t t);
look gouraud_tex_trans(int32_t c1, int32_t c2, int32_t t);

// Where the vertex normals of a Gouraud face point: from a vertex, the
// direction to take (the kit names and shares the normals).
using vertex_normal_rule = std::function<void(pt p, double out[3])>;
// Away from the line through c along the y axis (a body of revolution
// along the length), or along the z axis (a tower), or away from a point.
vertex_normal_rule radial_y(pt c);
vertex_normal_rule radial_z(pt c);
vertex_normal_rule radial(pt c);

class shape_text {
public:
    shape_text(int32_t index, bool fixed_axis = false);

    int32_t index() const { return index_; }
    bool fixed_axis() const { return fixed_; }
    int32_t vertex_count() const { return (int32_t)vertices_.size(); }

    // A line of the shape's head: "lod 512000 540", "flags shadow solid", ...
    shape_text &attr(const std::string &line);

    // Points given from now on (vertices, the points inside solids, split
    // rings and sub-object offsets) are moved by f first: a part made in one
    // pose and stored in another. Vertex normal rules see moved points.
    void transform(std::function<pt(pt)> f);

    // The name of the vertex at p (one vertex per point).
    std::string vertex(pt p);
    // A vertex of its own at p even where another stands (the glow shape
    // needs its vertices at fixed places of the list).
    std::string vertex_at_index(pt p);

    // A face: a convex ring, ordered to face away from 'inside'. Texels are
    // spread over the ring's extent in its plane.
    void face(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule = nullptr);
    // The same drawn only after a front face (a detail on it).
    void detail(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule = nullptr);
    // A face of named vertices in the order given (points, lines, or a ring
    // already ordered).
    void face_names(const look &l, const std::vector<std::string> &names, bool front = false);

    // A statement of the stream as it stands: "split ...", "ifstate 1",
    // "else", "end", "case", "child 3".
    void stream(const std::string &line);
    // "split" over a ring ordered to face away from 'inside'.
    void split(std::vector<pt> ring, pt inside);

    void sub(int32_t shape, pt offset, double heading = 0, double pitch = 0, double roll = 0);
    // A map outline polygon, x z pairs in units of 16 world units.
    void outline(const std::vector<int32_t> &xz);

    std::string text() const;

private:
    void ring_face(const look &l, std::vector<pt> ring, pt inside, const vertex_normal_rule &rule, bool front);
    pt moved(pt p) const { return transform_ ? transform_(p) : p; }
    // The vertex of a point already moved.
    std::string vertex_placed(pt p);
    std::string vnormal(const double n[3]);

    int32_t index_;
    bool fixed_;
    bool up_normal_ = false;
    std::function<pt(pt)> transform_;
    std::vector<std::string> head_;
    std::vector<pt> vertices_;
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> vertex_of_;
    std::vector<std::string> vnormal_lines_;
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> vnormal_of_;
    std::vector<std::string> subs_;
    std::vector<std::string> outlines_;
    std::vector<std::string> faces_;
};

// ---- Solids ----

// A box from lo to hi: top, four sides, and the bottom when asked.
void box(shape_text &s, pt lo, pt hi, const look &top, const look &sides, bool bottom = false);
// A box whose top is smaller (a truncated pyramid): the top from lo_top to
// hi_top at height hi.z.
void frustum(shape_text &s, pt lo, pt hi, int32_t inset_x, int32_t inset_y, const look &top, const look &sides);
// A prism along y: the cross-section (x, z pairs, convex) at y0, scaled by
// tail_scale at y1 (1 = straight), closed at both ends.
void prism_y(shape_text &s, const std::vector<std::pair<int32_t, int32_t>> &section, int32_t y0, int32_t y1,
             double tail_scale, int32_t tail_dz, const look &sides, const look &ends,
             const vertex_normal_rule &rule = nullptr);
// A cone or pyramid along y from the section at y0 to a point at y1 (x, z of
// the point).
void cone_y(shape_text &s, const std::vector<std::pair<int32_t, int32_t>> &section, int32_t y0, pt tip,
            const look &sides, const vertex_normal_rule &rule = nullptr);
// A regular section of n corners and radius r around (cx, cz).
std::vector<std::pair<int32_t, int32_t>> ring_section(int32_t n, int32_t rx, int32_t rz, int32_t cx = 0,
                                                      int32_t cz = 0);
// An upright cylinder of n sides at (cx, cy) from z0 to z1 with radius r0 at
// the bottom and r1 at the top (r1 0: a cone).
void cylinder_z(shape_text &s, int32_t cx, int32_t cy, int32_t r0, int32_t r1, int32_t z0, int32_t z1, int32_t n,
                const look &sides, const look &top, const vertex_normal_rule &rule = nullptr);
// A flat plate (both sides) of a convex ring at its points, facing up and
// down: wings, fins, rotor discs.
void plate(shape_text &s, const std::vector<pt> &ring, const look &upper, const look &lower);
// A thin plate seen from one side only, facing away from 'inside'.
void panel(shape_text &s, const std::vector<pt> &ring, pt inside, const look &l);

} // namespace shape_kit
