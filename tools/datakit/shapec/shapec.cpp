// The shape compiler: parse the text into shapes, then lay each shape out.
#include "tools/datakit/shapec/shapec.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace {

using bytes = std::vector<uint8_t>;

// Every parse and layout failure throws this type. shapec_build catches it, adds the source index
// to parse errors, copies the message into the caller's error string and returns an empty vector.
struct compile_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- The shapes as parsed ----

struct vec3d {
    // Vertices hold the whole numbers read from the text in shape units. Normals hold unit vectors
    // after unit().
    double x, y, z;
};

// The vertex index points into shape_source::vertices. u and v stay 0 unless the group's layout
// has L_TEXTURE; then parse_face_vertex limits them to 0..63.
struct face_vertex {
    int32_t vertex;
    int32_t vnormal; // index into the vertex normals, -1 none
    int32_t u, v;
};

// present is set only when the group's layout has L_NORMAL. The index is later written as a single
// byte, which the 256-normal limit in emit_shape keeps in range.
struct normal_ref {
    bool present = false;
    int32_t index = 0; // into the face normals
};

// op must be declared ahead because a stream, a vector of ops, is itself a member of op.
struct op;
using stream = std::vector<op>;

// One statement of a face stream. kind decides which fields count. GROUP uses front through
// vertices. SPLIT uses split_vertices and two subs. IF_STATE uses mask and one sub. EITHER uses
// mask and two subs. SELECT uses mask, shift and one sub per case. CHILD uses only child.
struct op {
    enum kind_t { GROUP, SPLIT, IF_STATE, EITHER, SELECT, CHILD } kind = GROUP;
    // Groups.
    bool front = false;
    // The mode is an index into modes[] and is emitted as the group's first byte, so it matches
    // the table's order.
    int32_t mode = 0;
    int32_t colour = 0, colour2 = 0, texture = 0;
    normal_ref normal;
    std::vector<face_vertex> vertices;
    // Splits, state tests and children.
    std::vector<int32_t> split_vertices;
    // The mask is read with base-0 strtoll, so it may be written in hex. It is emitted as a 32-bit
    // word.
    uint32_t mask = 0;
    // The shift is limited to 0..255 by parse_byte because it is written as one byte.
    int32_t shift = 0;
    int32_t child = 0;
    std::vector<stream> subs;
};

// The offset is in world units, which are shape units times 16: "sub 7 10 0 -2" gives {160, 0,
// -32}. The angles are in degrees for placement_matrix.
struct sub_object {
    int32_t shape;
    int32_t offset[3];
    double heading, pitch, roll;
};

// parse_shape fills this from one "shape … faces … end" block. emit_shape turns it into one record
// and its sections.
struct shape_source {
    int32_t index = -1;
    int32_t kind = 0; // 0 rotating, 1 fixed
    // lod_distance defaults to -1 and is written as is, so it becomes 0xFFFFFFFF when no "lod"
    // line is given.
    int32_t lod_distance = -1, lod_next = 0;
    // flags bits are shadow 1, receive 2, solid 4. map_flags bit 1 is "map symbol". damaged -1 is
    // written as 0xFFFFFFFF.
    int32_t flags = 0, map_flags = 0, damaged = -1, blast = 0;
    // When these are false, emit_shape derives the radius from the farthest vertex and the height
    // from the top of the vertex box.
    bool has_radius = false, has_height = false;
    int32_t radius = 0, height = 0;
    std::vector<std::string> vertex_names;
    std::vector<vec3d> vertices; // shape units
    // Maps a name to its position in vertices. A name declared twice is rejected.
    std::map<std::string, int32_t> vertex_index;
    // On output both lists share one table, vertex normals after face normals. A vertex normal's
    // emitted byte is therefore the face-normal count plus its own index.
    std::vector<vec3d> face_normals, vertex_normals;
    // Declaring a name again points the name at the newer normal. The older entry stays in its
    // list and still counts toward the 256 limit.
    std::map<std::string, int32_t> face_normal_index, vertex_normal_index;
    // Each "*" use gets one normal per vertex, pointing from the origin through the vertex. It is
    // cached so repeated uses of the same vertex share that entry.
    std::map<int32_t, int32_t> origin_normal_of_vertex; // "*" normals
    std::vector<sub_object> subs;
    // Each outline is a flat list of x z pairs, in shape units.
    std::vector<std::vector<int32_t>> outlines;
    stream faces;
    bool has_faces = false;
};

// ---- Render modes ----

enum : uint8_t { L_COLOUR = 1, L_COLOUR2 = 2, L_NORMAL = 4, L_VNORMAL = 8, L_TEXTURE = 16 };

// layout names the operand bytes a group of this mode carries. front_layout is used instead inside
// a "front" group. For the *_trans modes, front_layout drops the colour operands.
struct mode_info {
    const char *name;
    uint8_t layout;       // in a plain group
    uint8_t front_layout; // in a front-only group
};

// A mode's position here is the number written into the output. Reordering or inserting an entry
// changes the meaning of every compiled group. L_VNORMAL adds a byte per vertex, not a group
// operand.
const mode_info modes[] = {
    {"points", L_COLOUR, L_COLOUR},
    {"lines", L_COLOUR, L_COLOUR},
    {"flat", L_COLOUR, L_COLOUR},
    {"flat2", L_COLOUR | L_COLOUR2, L_COLOUR | L_COLOUR2},
    {"stipple2", L_COLOUR, L_COLOUR},
    {"stipple4", L_COLOUR, L_COLOUR},
    {"translucent", 0, 0},
    {"textured", L_COLOUR | L_COLOUR2 | L_TEXTURE, L_COLOUR | L_COLOUR2 | L_TEXTURE},
    {"textured_trans", L_COLOUR | L_COLOUR2 | L_TEXTURE, L_TEXTURE},
    {"lit_points", L_COLOUR | L_NORMAL, L_COLOUR | L_NORMAL},
    {"lit_lines", L_COLOUR | L_NORMAL, L_COLOUR | L_NORMAL},
    {"lit_flat", L_COLOUR | L_NORMAL, L_COLOUR | L_NORMAL},
    {"lit_flat2", L_COLOUR | L_COLOUR2 | L_NORMAL, L_COLOUR | L_COLOUR2 | L_NORMAL},
    {"lit_stipple2", L_COLOUR | L_NORMAL, L_COLOUR | L_NORMAL},
    {"lit_stipple4", L_COLOUR | L_NORMAL, L_COLOUR | L_NORMAL},
    {"lit_textured", L_COLOUR | L_COLOUR2 | L_NORMAL | L_TEXTURE, L_COLOUR | L_COLOUR2 | L_NORMAL | L_TEXTURE},
    {"lit_textured_trans", L_COLOUR | L_COLOUR2 | L_NORMAL | L_TEXTURE, L_NORMAL | L_TEXTURE},
    {"gouraud", L_COLOUR | L_NORMAL | L_VNORMAL, L_COLOUR | L_NORMAL | L_VNORMAL},
    {"gouraud2", L_COLOUR | L_COLOUR2 | L_NORMAL | L_VNORMAL, L_COLOUR | L_COLOUR2 | L_NORMAL | L_VNORMAL},
    {"gouraud_textured", L_COLOUR | L_COLOUR2 | L_NORMAL | L_VNORMAL | L_TEXTURE,
     L_COLOUR | L_COLOUR2 | L_NORMAL | L_VNORMAL | L_TEXTURE},
    {"gouraud_textured_trans", L_COLOUR | L_COLOUR2 | L_NORMAL | L_VNORMAL | L_TEXTURE,
     L_NORMAL | L_VNORMAL | L_TEXTURE},
    {"translucent_soft", 0, 0},
};
// The table holds 22 modes, numbered 0..21.
constexpr int32_t MODE_COUNT = (int32_t)(sizeof modes / sizeof modes[0]);

// A linear search by exact name. The -1 result is reported by parse_group as an unknown statement,
// because any first word that is not a keyword is tried as a mode.
int32_t mode_by_name(const std::string &name)
{
    for (int32_t m = 0; m < MODE_COUNT; m++)
        if (name == modes[m].name)
            return m;
    return -1;
}

// ---- Reading the text ----

struct line_reader {
    // Holds the tokens of each non-empty line, with everything from '#' onward removed. numbers
    // keeps each line's position in the text, so errors cite the real line even though blank and
    // comment-only lines are dropped.
    std::vector<std::vector<std::string>> lines;
    std::vector<int32_t> numbers;
    // The next unread line. The parsers advance it themselves, and parse_stream advances it before
    // recursing into nested statements.
    size_t at = 0;

    explicit line_reader(const std::string &text)
    {
        std::istringstream in(text);
        std::string line;
        int32_t number = 0;
        while (std::getline(in, line)) {
            number++;
            size_t hash = line.find('#');
            if (hash != std::string::npos)
                line.erase(hash);
            std::istringstream words(line);
            std::vector<std::string> tokens;
            std::string word;
            while (words >> word)
                tokens.push_back(word);
            if (!tokens.empty()) {
                lines.push_back(tokens);
                numbers.push_back(number);
            }
        }
    }
    bool done() const { return at >= lines.size(); }
    // The caller must check done() first; there is no bounds check here.
    const std::vector<std::string> &peek() const { return lines[at]; }
    // Past the end, this gives the last statement's line, or 0 for text with no statements. Errors
    // such as "needs its 'end'" then point at the last line read.
    int32_t line_number() const { return at < numbers.size() ? numbers[at] : (numbers.empty() ? 0 : numbers.back()); }
    // [[noreturn]] lets the parsers call fail in branches where a value would otherwise have to be
    // returned.
    [[noreturn]] void fail(const std::string &what) const
    {
        throw compile_error("line " + std::to_string(line_number()) + ": " + what);
    }
};

// Base 0 accepts "0x1F" and reads a leading 0 as octal, so "010" is 8 and "08" fails. The empty
// check matters because strtoll stops at the terminator of an empty word, which would otherwise
// pass.
long long parse_integer(const line_reader &r, const std::string &word)
{
    char *end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0')
        r.fail("not a whole number: " + word);
    return value;
}

// The same whole-word rule as parse_integer. An empty word or trailing characters such as "1.5x"
// fail.
double parse_real(const line_reader &r, const std::string &word)
{
    char *end = nullptr;
    double value = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != '\0')
        r.fail("not a number: " + word);
    return value;
}

// The value must fit a single output byte: "0xff" passes, "256" fails.
int32_t parse_byte(const line_reader &r, const std::string &word, const char *what)
{
    long long value = parse_integer(r, word);
    if (value < 0 || value > 255)
        r.fail(std::string(what) + " outside 0..255: " + word);
    return (int32_t)value;
}

// count includes the keyword itself, so need_words(r, w, 5) for "vertex" means a name and three
// coordinates. w is never empty because line_reader keeps only lines with tokens.
void need_words(const line_reader &r, const std::vector<std::string> &w, size_t count)
{
    if (w.size() != count)
        r.fail("'" + w[0] + "' takes " + std::to_string(count - 1) + " values");
}

// A zero vector has no direction, so it fails. This covers a named normal of 0 0 0 and a "*"
// normal on a vertex at the origin.
vec3d unit(const line_reader &r, vec3d v)
{
    double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0)
        r.fail("a normal of no length");
    return {v.x / length, v.y / length, v.z / length};
}

// The index of a normal of a list, adding it when it is new.
int32_t add_normal(std::vector<vec3d> &list, vec3d n)
{
    // Components within 1e-9 count as the same normal. Repeated "auto" or "*" normals then share
    // one entry, which helps keep the table under the 256 limit.
    for (size_t i = 0; i < list.size(); i++)
        if (std::fabs(list[i].x - n.x) < 1e-9 && std::fabs(list[i].y - n.y) < 1e-9 && std::fabs(list[i].z - n.z) < 1e-9)
            return (int32_t)i;
    list.push_back(n);
    return (int32_t)list.size() - 1;
}

// The lookup covers only vertices read so far, so a vertex must be declared before any group or
// split names it.
int32_t vertex_of(shape_source &s, const line_reader &r, const std::string &name)
{
    auto it = s.vertex_index.find(name);
    if (it == s.vertex_index.end())
        r.fail("no vertex " + name);
    return it->second;
}

// The outward normal of a face whose vertices run clockwise seen from
// outside: (v2 - v0) x (v1 - v0) of its first three vertices.
vec3d face_normal(const shape_source &s, const line_reader &r, const std::vector<int32_t> &list)
{
    if (list.size() < 3)
        r.fail("an auto normal needs three vertices");
    // Only the first three vertices are used. Example: a (0,0,0), b (0,1,0), c (1,0,0) gives e1
    // (1,0,0) and e2 (0,1,0), whose cross product is (0,0,1). Collinear first vertices give a zero
    // vector and fail in unit().
    const vec3d &a = s.vertices[(size_t)list[0]], &b = s.vertices[(size_t)list[1]], &c = s.vertices[(size_t)list[2]];
    vec3d e1{c.x - a.x, c.y - a.y, c.z - a.z}, e2{b.x - a.x, b.y - a.y, b.z - a.z};
    return unit(r, {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x});
}

// One vertex of a group: name[/normal][@u,v].
face_vertex parse_face_vertex(shape_source &s, const line_reader &r, std::string word, bool vnormal, bool texels)
{
    face_vertex fv{0, -1, 0, 0};
    // The "@u,v" part is cut off first, then "/normal", so the full form is name/normal@u,v and
    // whatever is left is the vertex name.
    size_t at = word.find('@');
    std::string uv;
    if (at != std::string::npos) {
        uv = word.substr(at + 1);
        word.erase(at);
    }
    size_t slash = word.find('/');
    std::string normal;
    if (slash != std::string::npos) {
        normal = word.substr(slash + 1);
        word.erase(slash);
    }
    fv.vertex = vertex_of(s, r, word);
    if (vnormal) {
        if (normal.empty())
            r.fail("vertex " + word + " needs its vertex normal (name/normal)");
        // "*" uses the vertex's own direction. A vertex at (3,0,4) gets the normal (0.6, 0, 0.8).
        if (normal == "*") {
            auto found = s.origin_normal_of_vertex.find(fv.vertex);
            if (found == s.origin_normal_of_vertex.end()) {
                vec3d p = s.vertices[(size_t)fv.vertex];
                int32_t index = add_normal(s.vertex_normals, unit(r, p));
                found = s.origin_normal_of_vertex.emplace(fv.vertex, index).first;
            }
            fv.vnormal = found->second;
        } else {
            auto it = s.vertex_normal_index.find(normal);
            if (it == s.vertex_normal_index.end())
                r.fail("no vertex normal " + normal);
            fv.vnormal = it->second;
        }
    } else if (!normal.empty()) {
        // Modes without L_VNORMAL reject a "/normal" part, so a mistaken mode is caught rather
        // than ignored.
        r.fail("this mode takes no vertex normals");
    }
    if (texels) {
        // Splits at the first comma: "@12,40" gives u 12 and v 40. A second comma makes the v word
        // fail in parse_integer.
        size_t comma = uv.find(',');
        if (comma == std::string::npos)
            r.fail("vertex " + word + " needs its texels (name@u,v)");
        long long u = parse_integer(r, uv.substr(0, comma)), v = parse_integer(r, uv.substr(comma + 1));
        // Texels must lie within 0..63.
        if (u < 0 || u > 63 || v < 0 || v > 63)
            r.fail("texels outside 0..63");
        fv.u = (int32_t)u;
        fv.v = (int32_t)v;
    } else if (!uv.empty()) {
        r.fail("this mode takes no texels");
    }
    return fv;
}

// w[0] is the mode name, or "front" followed by the mode name. The operands sit between the mode
// and ':', and the vertices follow the ':'.
op parse_group(shape_source &s, const line_reader &r, const std::vector<std::string> &w, bool front)
{
    size_t i = front ? 1 : 0;
    if (i >= w.size())
        r.fail("a front group needs its mode");
    op g;
    g.kind = op::GROUP;
    g.front = front;
    g.mode = mode_by_name(w[i]);
    if (g.mode < 0)
        r.fail("unknown statement " + w[i]);
    uint8_t layout = front ? modes[g.mode].front_layout : modes[g.mode].layout;
    size_t colon = i + 1;
    while (colon < w.size() && w[colon] != ":")
        colon++;
    if (colon == w.size())
        r.fail("a face group needs ':' before its vertices");
    std::vector<std::string> operands(w.begin() + (long)i + 1, w.begin() + (long)colon);
    // Counts the operand words the layout needs. L_VNORMAL is not counted because it is given per
    // vertex. Plain lit_textured wants 4 (colour, colour2, normal, texture); front textured_trans
    // wants only the texture.
    size_t want = ((layout & L_COLOUR) != 0) + ((layout & L_COLOUR2) != 0) + ((layout & L_NORMAL) != 0) +
                  ((layout & L_TEXTURE) != 0);
    if (operands.size() != want)
        r.fail(std::string(modes[g.mode].name) + " takes " + std::to_string(want) + " operands here");
    size_t o = 0;
    if (layout & L_COLOUR)
        g.colour = parse_byte(r, operands[o++], "colour");
    if (layout & L_COLOUR2)
        g.colour2 = parse_byte(r, operands[o++], "colour");
    std::string normal_word;
    if (layout & L_NORMAL)
        normal_word = operands[o++];
    // The texture number may carry a leading 't', so "t5" and "5" name the same texture.
    if (layout & L_TEXTURE) {
        std::string t = operands[o++];
        if (!t.empty() && t[0] == 't')
            t.erase(0, 1);
        g.texture = parse_byte(r, t, "texture");
    }
    for (size_t v = colon + 1; v < w.size(); v++)
        g.vertices.push_back(parse_face_vertex(s, r, w[v], (layout & L_VNORMAL) != 0, (layout & L_TEXTURE) != 0));
    // The count must fit the vertex-count byte that emit_group writes.
    if (g.vertices.empty() || g.vertices.size() > 255)
        r.fail("a face group takes 1 to 255 vertices");
    if (layout & L_NORMAL) {
        g.normal.present = true;
        // "auto" computes the normal from this group's own vertices and adds it with add_normal,
        // so identical auto normals share one entry.
        if (normal_word == "auto") {
            std::vector<int32_t> list;
            for (const face_vertex &fv : g.vertices)
                list.push_back(fv.vertex);
            g.normal.index = add_normal(s.face_normals, face_normal(s, r, list));
        } else {
            auto it = s.face_normal_index.find(normal_word);
            if (it == s.face_normal_index.end())
                r.fail("no face normal " + normal_word);
            g.normal.index = it->second;
        }
    }
    return g;
}

// Parses statements up to one of the closing words; returns the word met.
std::string parse_stream(shape_source &s, line_reader &r, stream &out, const std::vector<std::string> &closers)
{
    // Reaching the end of the lines without a closer falls through to the failure below.
    while (!r.done()) {
        const std::vector<std::string> w = r.peek();
        // Closers are checked before anything else, so "else", "case" and "end" are never taken as
        // mode names at the point where they close a stream.
        for (const std::string &c : closers)
            if (w[0] == c) {
                if (w.size() != 1)
                    r.fail("'" + c + "' stands alone");
                // The closer is consumed here, so the caller continues on the line after it.
                r.at++;
                return c;
            }
        // The statement line is consumed before nested streams are parsed, so each recursive call
        // starts on the body's first line.
        r.at++;
        op o;
        if (w[0] == "split") {
            o.kind = op::SPLIT;
            for (size_t i = 1; i < w.size(); i++)
                o.split_vertices.push_back(vertex_of(s, r, w[i]));
            if (o.split_vertices.empty() || o.split_vertices.size() > 255)
                r.fail("a split polygon takes 1 to 255 vertices");
            // The vertices listed after "split" take up to one byte each. The body before "else"
            // is subs[0] and the body before "end" is subs[1].
            o.subs.resize(2);
            if (parse_stream(s, r, o.subs[0], {"else"}) != "else" || parse_stream(s, r, o.subs[1], {"end"}) != "end")
                r.fail("a split needs 'else' and 'end'");
        } else if (w[0] == "ifstate") {
            need_words(r, w, 2);
            o.kind = op::IF_STATE;
            o.mask = (uint32_t)parse_integer(r, w[1]);
            o.subs.resize(1);
            if (parse_stream(s, r, o.subs[0], {"end"}) != "end")
                r.fail("'ifstate' needs its 'end'");
        } else if (w[0] == "either") {
            need_words(r, w, 2);
            o.kind = op::EITHER;
            o.mask = (uint32_t)parse_integer(r, w[1]);
            o.subs.resize(2);
            if (parse_stream(s, r, o.subs[0], {"else"}) != "else" || parse_stream(s, r, o.subs[1], {"end"}) != "end")
                r.fail("'either' needs 'else' and 'end'");
        } else if (w[0] == "select") {
            need_words(r, w, 3);
            o.kind = op::SELECT;
            o.mask = (uint32_t)parse_integer(r, w[1]);
            o.shift = parse_byte(r, w[2], "shift");
            // The first "case" must follow "select" directly, and it is consumed here, so no
            // statements can stand outside a case.
            if (r.done() || r.peek()[0] != "case")
                r.fail("'select' is followed by its cases");
            r.at++;
            std::string closer;
            // Each "case" opens one more sub-stream, and "end" closes the select. "select 0x30 4 /
            // case / A / case / B / end" gives two subs.
            do {
                o.subs.emplace_back();
                closer = parse_stream(s, r, o.subs.back(), {"case", "end"});
            } while (closer == "case");
            // The case count is written as a single byte.
            if (closer != "end" || o.subs.size() > 255)
                r.fail("'select' takes up to 255 cases and its 'end'");
        } else if (w[0] == "child") {
            need_words(r, w, 2);
            o.kind = op::CHILD;
            o.child = parse_byte(r, w[1], "child");
        } else if (w[0] == "front") {
            // "front" groups emit opcode 1 with a length byte. Any other word is tried as a plain
            // group and fails there if it is not a mode name.
            o = parse_group(s, r, w, true);
        } else {
            o = parse_group(s, r, w, false);
        }
        out.push_back(std::move(o));
    }
    r.fail("the face stream needs its 'end'");
}

// Reads one shape from "shape" to the end of its faces.
shape_source parse_shape(line_reader &r)
{
    // The header must be exactly "shape <index> rotating|fixed". The kind is known before any
    // vertex, so the vertex range checks can use it.
    shape_source s;
    const std::vector<std::string> head = r.peek();
    if (head[0] != "shape" || head.size() != 3)
        r.fail("expected 'shape <index> rotating|fixed'");
    s.index = (int32_t)parse_integer(r, head[1]);
    if (head[2] == "rotating")
        s.kind = 0;
    else if (head[2] == "fixed")
        s.kind = 1;
    else
        r.fail("a shape is rotating or fixed");
    r.at++;
    // Header statements may come in any order, but vertices and normals must come before "faces",
    // because groups look them up as they are parsed.
    while (!r.done()) {
        const std::vector<std::string> w = r.peek();
        r.at++;
        const std::string &k = w[0];
        if (k == "lod") {
            need_words(r, w, 3);
            s.lod_distance = (int32_t)parse_integer(r, w[1]);
            s.lod_next = (int32_t)parse_integer(r, w[2]);
        } else if (k == "flags") {
            // Flags are OR-ed in, so several "flags" lines add up.
            for (size_t i = 1; i < w.size(); i++) {
                if (w[i] == "shadow")
                    s.flags |= 1;
                else if (w[i] == "receive")
                    s.flags |= 2;
                else if (w[i] == "solid")
                    s.flags |= 4;
                else
                    r.fail("unknown flag " + w[i]);
            }
        } else if (k == "map") {
            need_words(r, w, 2);
            if (w[1] != "symbol")
                r.fail("'map symbol'");
            s.map_flags |= 1;
        } else if (k == "damaged") {
            need_words(r, w, 2);
            s.damaged = (int32_t)parse_integer(r, w[1]);
        } else if (k == "blast") {
            need_words(r, w, 2);
            s.blast = (int32_t)parse_integer(r, w[1]);
        } else if (k == "radius") {
            need_words(r, w, 2);
            s.radius = (int32_t)parse_integer(r, w[1]);
            s.has_radius = true;
        } else if (k == "height") {
            need_words(r, w, 2);
            s.height = (int32_t)parse_integer(r, w[1]);
            s.has_height = true;
        } else if (k == "vertex") {
            need_words(r, w, 5);
            if (s.vertex_index.count(w[1]))
                r.fail("vertex " + w[1] + " named twice");
            // Vertex coordinates are whole numbers, in shape units.
            vec3d p{(double)parse_integer(r, w[2]), (double)parse_integer(r, w[3]), (double)parse_integer(r, w[4])};
            // A rotating shape's coordinates must fit the int16 that put_point writes. A fixed
            // shape's coordinates, times 16, must stay in reach of fixed_bytes: 8192 gives 131072
            // world units, which encodes as coarse 64, fine 32.
            double limit = s.kind == 0 ? 32767 : 8192;
            if (std::fabs(p.x) > limit || std::fabs(p.y) > limit || std::fabs(p.z) > limit)
                r.fail("vertex " + w[1] + " beyond the reach of the kind");
            // Multiples of 4 shape units are multiples of 64 world units, the fine step of
            // fixed_bytes. A vertex at x 6 fails.
            if (s.kind == 1 && (std::fmod(p.x, 4) != 0 || std::fmod(p.y, 4) != 0 || std::fmod(p.z, 4) != 0))
                r.fail("a fixed-axis vertex lies on multiples of 4 shape units");
            s.vertex_index[w[1]] = (int32_t)s.vertices.size();
            s.vertex_names.push_back(w[1]);
            s.vertices.push_back(p);
        } else if (k == "normal" || k == "vnormal") {
            need_words(r, w, 5);
            // The components are normalised here, so "normal up 0 0 2" is stored as (0,0,1).
            vec3d n = unit(r, {parse_real(r, w[2]), parse_real(r, w[3]), parse_real(r, w[4])});
            if (k == "normal") {
                s.face_normal_index[w[1]] = (int32_t)s.face_normals.size();
                s.face_normals.push_back(n);
            } else {
                s.vertex_normal_index[w[1]] = (int32_t)s.vertex_normals.size();
                s.vertex_normals.push_back(n);
            }
        } else if (k == "sub") {
            if (w.size() < 5 || w.size() > 8)
                r.fail("'sub <shape> <x> <y> <z> [heading [pitch [roll]]]'");
            // The offset is scaled by 16 into world units. Heading, pitch and roll are optional
            // and default to 0.
            sub_object o{(int32_t)parse_integer(r, w[1]),
                         {(int32_t)parse_integer(r, w[2]) * 16, (int32_t)parse_integer(r, w[3]) * 16,
                          (int32_t)parse_integer(r, w[4]) * 16},
                         w.size() > 5 ? parse_real(r, w[5]) : 0.0,
                         w.size() > 6 ? parse_real(r, w[6]) : 0.0,
                         w.size() > 7 ? parse_real(r, w[7]) : 0.0};
            s.subs.push_back(o);
        } else if (k == "outline") {
            // Needs at least one pair and an even number of values: "outline 0 0 10 0 10 10" is
            // three points.
            if (w.size() < 3 || (w.size() - 1) % 2 != 0)
                r.fail("'outline' takes x z pairs");
            std::vector<int32_t> points;
            for (size_t i = 1; i < w.size(); i++)
                points.push_back((int32_t)parse_integer(r, w[i]));
            s.outlines.push_back(points);
        } else if (k == "faces") {
            need_words(r, w, 1);
            if (parse_stream(s, r, s.faces, {"end"}) != "end")
                r.fail("the face stream needs its 'end'");
            s.has_faces = true;
            return s;
        } else {
            r.fail("unknown statement " + k);
        }
    }
    // Reached when the text ends before a "faces" statement.
    r.fail("shape " + std::to_string(s.index) + " needs its faces");
}

// ---- Laying a shape out ----

void put8(bytes &b, uint32_t v) { b.push_back((uint8_t)v); }
// Writes the low byte first (little-endian).
void put16(bytes &b, uint32_t v)
{
    put8(b, v & 0xff);
    put8(b, (v >> 8) & 0xff);
}
// Writes the low half first: 0x12345678 becomes 78 56 34 12.
void put32(bytes &b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// Overwrites a placeholder reserved earlier, in the same byte order as put16.
void poke16(bytes &b, size_t at, int32_t v)
{
    b[at] = (uint8_t)v;
    b[at + 1] = (uint8_t)(v >> 8);
}
void poke32(bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + (size_t)i] = (uint8_t)(v >> (8 * i));
}
// Pads with zeros to a multiple of 4 before sections whose offsets emit_shape records.
void align4(bytes &b)
{
    while (b.size() % 4 != 0)
        b.push_back(0);
}

// The coarse and fine bytes of a fixed-axis coordinate (world units, a
// multiple of 64): (c - 32) x 4096 + (f - 32) x 64.
void fixed_bytes(int32_t world, uint8_t *coarse, uint8_t *fine)
{
    // Adding 2048 before the floor rounds to the nearest 4096 step, which leaves f in -32..31.
    // Example: 5120 gives c 1 and f 16, so coarse 33 and fine 48, and (33-32)x4096 + (48-32)x64 =
    // 5120.
    int32_t c = (int32_t)std::floor((world + 2048.0) / 4096.0);
    int32_t f = (world - c * 4096) / 64;
    *coarse = (uint8_t)(c + 32);
    *fine = (uint8_t)(f + 32);
}

// A rotating point is three int16 values. A fixed point is three coarse bytes and then three fine
// bytes. Both take 6 bytes. p is in shape units; fixed points are scaled by 16 to world units
// first.
void put_point(bytes &b, int32_t kind, const int32_t p[3])
{
    if (kind == 0) {
        for (int a = 0; a < 3; a++)
            put16(b, (uint32_t)(p[a] & 0xffff));
    } else {
        uint8_t c[3], f[3];
        for (int a = 0; a < 3; a++)
            fixed_bytes(p[a] * 16, &c[a], &f[a]);
        for (int a = 0; a < 3; a++)
            put8(b, c[a]);
        for (int a = 0; a < 3; a++)
            put8(b, f[a]);
    }
}

// Converts to a signed 1.31 fraction. It is clamped to ±2147483647, so 1.0 becomes 0x7FFFFFFF and
// the cast cannot overflow.
int32_t fraction_131(double v)
{
    double scaled = std::round(v * 2147483647.0);
    if (scaled > 2147483647.0)
        scaled = 2147483647.0;
    if (scaled < -2147483647.0)
        scaled = -2147483647.0;
    return (int32_t)scaled;
}

// Rows: the child's right, forward and up axes in the parent's axes, for a
// heading (clockwise from forward seen from above), a pitch (nose up) and a
// roll (right side down), in degrees.
void placement_matrix(const sub_object &o, int32_t m[3][3])
{
    // Axes: x is right, y is forward, z is up. With heading 90 and no pitch or roll, forward is
    // (1,0,0) and right is (0,-1,0).
    const double k = std::numbers::pi / 180.0;
    double sh = std::sin(o.heading * k), ch = std::cos(o.heading * k);
    double sp = std::sin(o.pitch * k), cp = std::cos(o.pitch * k);
    double sr = std::sin(o.roll * k), cr = std::cos(o.roll * k);
    vec3d forward{sh * cp, ch * cp, sp};
    vec3d right0{ch, -sh, 0};
    vec3d up0{-sh * sp, -ch * sp, cp};
    // Roll turns right0 and up0 about the forward axis by the roll angle. Forward is unchanged.
    vec3d right{right0.x * cr - up0.x * sr, right0.y * cr - up0.y * sr, right0.z * cr - up0.z * sr};
    vec3d up{right0.x * sr + up0.x * cr, right0.y * sr + up0.y * cr, right0.z * sr + up0.z * cr};
    const vec3d rows[3] = {right, forward, up};
    for (int i = 0; i < 3; i++) {
        m[i][0] = fraction_131(rows[i].x);
        m[i][1] = fraction_131(rows[i].y);
        m[i][2] = fraction_131(rows[i].z);
    }
}

// Scales a unit component to a signed byte: 0.6 gives 76.2, rounded to 76. The clamp holds it to
// ±127.
int8_t normal_byte(double v)
{
    double b = std::round(v * 127.0);
    return (int8_t)(b > 127 ? 127 : (b < -127 ? -127 : b));
}

// Declared here because emit_sub and emit_stream call each other for nested streams.
void emit_stream(const shape_source &s, const stream &st, bytes &b);

// A sub-stream placed at the end of the output; its int16 offset, counted
// from the byte after the int16 at 'at', is patched in.
void emit_sub(const shape_source &s, const stream &st, bytes &b, size_t at)
{
    // The offset is relative to the byte after the offset word. With the word at 10 and the
    // sub-stream starting at 20, 8 is stored.
    size_t start = b.size();
    int64_t offset = (int64_t)start - (int64_t)(at + 2);
    if (offset > 32767)
        throw compile_error("shape " + std::to_string(s.index) + ": a sub-stream lies beyond the reach of 16 bits");
    poke16(b, at, (int32_t)offset);
    emit_stream(s, st, b);
}

// The end word points past all of the opcode's sub-streams, counted the same way as in emit_sub.
void patch_end(const shape_source &s, bytes &b, size_t at)
{
    int64_t offset = (int64_t)b.size() - (int64_t)(at + 2);
    if (offset > 32767)
        throw compile_error("shape " + std::to_string(s.index) + ": a stream continues beyond the reach of 16 bits");
    poke16(b, at, (int32_t)offset);
}

// The tail every opcode with sub-streams shares: the end word, one offset
// word per sub-stream, the sub-streams themselves, and the end word patched
// to the byte after them.
void emit_subs_and_end(const shape_source &s, const std::vector<stream> &subs, bytes &b)
{
    // With two subs and the end word at a, the offset words sit at a+2 and a+4, and the first
    // sub-stream starts at a+6. The word at a+2 then holds (a+6)-(a+4) = 2.
    size_t at = b.size();
    put16(b, 0);
    for (size_t i = 0; i < subs.size(); i++)
        put16(b, 0);
    for (size_t i = 0; i < subs.size(); i++)
        emit_sub(s, subs[i], b, at + 2 + 2 * i);
    // Patched last, because only now is the end of the last sub-stream known.
    patch_end(s, b, at);
}

// Writes the mode, the vertex count, then the operand bytes in the fixed order colour, colour2,
// normal, texture. Each vertex follows as its index, an optional normal byte and optional u and v.
void emit_group(const shape_source &s, const op &g, bytes &b)
{
    uint8_t layout = g.front ? modes[g.mode].front_layout : modes[g.mode].layout;
    put8(b, (uint32_t)g.mode);
    put8(b, (uint32_t)g.vertices.size());
    if (layout & L_COLOUR)
        put8(b, (uint32_t)g.colour);
    if (layout & L_COLOUR2)
        put8(b, (uint32_t)g.colour2);
    if (layout & L_NORMAL)
        put8(b, (uint32_t)g.normal.index);
    if (layout & L_TEXTURE)
        put8(b, (uint32_t)g.texture);
    for (const face_vertex &fv : g.vertices) {
        put8(b, (uint32_t)fv.vertex);
        if (layout & L_VNORMAL)
            put8(b, (uint32_t)(s.face_normals.size() + (size_t)fv.vnormal));
        if (layout & L_TEXTURE) {
            put8(b, (uint32_t)fv.u);
            put8(b, (uint32_t)fv.v);
        }
    }
}

// Opcodes: 0 plain group, 1 front group, 2 split, 3 ifstate, 4 either, 5 select, 6 child, 7 end of
// stream.
void emit_stream(const shape_source &s, const stream &st, bytes &b)
{
    for (const op &o : st) {
        switch (o.kind) {
        case op::GROUP:
            if (o.front) {
                put8(b, 1);
                // The length byte is written as 0 first and then set to the number of group bytes
                // after it.
                size_t length_at = b.size();
                put8(b, 0);
                emit_group(s, o, b);
                b[length_at] = (uint8_t)(b.size() - length_at - 1);
            } else {
                put8(b, 0);
                emit_group(s, o, b);
            }
            break;
        case op::SPLIT:
            put8(b, 2);
            put8(b, (uint32_t)o.split_vertices.size());
            for (int32_t v : o.split_vertices)
                put8(b, (uint32_t)v);
            emit_subs_and_end(s, o.subs, b);
            break;
        case op::IF_STATE:
        case op::EITHER:
            put8(b, o.kind == op::IF_STATE ? 3 : 4);
            put32(b, o.mask);
            emit_subs_and_end(s, o.subs, b);
            break;
        case op::SELECT:
            // A select writes its case count, mask and shift, then the shared sub-stream tail.
            put8(b, 5);
            put8(b, (uint32_t)o.subs.size());
            put32(b, o.mask);
            put8(b, (uint32_t)o.shift);
            emit_subs_and_end(s, o.subs, b);
            break;
        case op::CHILD:
            put8(b, 6);
            put8(b, (uint32_t)o.child);
            break;
        }
    }
    // Every stream ends with 7, sub-streams included, so each sub-stream is closed on its own.
    put8(b, 7);
}

// Appends the shape at the end of the file; returns the record's offset.
uint32_t emit_shape(const shape_source &s, bytes &file)
{
    // Vertex indices are written as single bytes, so at most 256 fit.
    if (s.vertices.size() > 256)
        throw compile_error("shape " + std::to_string(s.index) + " has more than 256 vertices");
    // Face and vertex normals share one table of byte indices, so the limit applies to their sum.
    if (s.face_normals.size() + s.vertex_normals.size() > 256)
        throw compile_error("shape " + std::to_string(s.index) + " has more than 256 normals");
    // The record starts on a 4-byte boundary. Its 188 bytes are reserved now and filled at the
    // end, once every section's offset is known.
    align4(file);
    uint32_t record = (uint32_t)file.size();
    file.resize(file.size() + 188, 0);

    // The box of the vertices, in shape units and in world units.
    int32_t low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    // The radius is in world units: each vertex's distance from the origin times 16.
    double radius = 0;
    for (size_t i = 0; i < s.vertices.size(); i++) {
        const double p[3] = {s.vertices[i].x, s.vertices[i].y, s.vertices[i].z};
        for (int a = 0; a < 3; a++) {
            int32_t v = (int32_t)p[a];
            // The first vertex seeds the box. A shape with no vertices keeps a zero box and a zero
            // radius.
            if (i == 0 || v < low[a])
                low[a] = v;
            if (i == 0 || v > high[a])
                high[a] = v;
        }
        radius = std::max(radius, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) * 16.0);
    }
    // Holds the record's words 0..10 and the section offsets. Sections not written keep offset 0.
    uint32_t fields[17] = {};
    fields[0] = (uint32_t)s.kind;
    fields[1] = (uint32_t)s.lod_distance;
    fields[2] = (uint32_t)s.lod_next;
    for (int a = 0; a < 3; a++) {
        // The box is scaled to world units, and negative values are stored in two's complement.
        fields[3 + 2 * a] = (uint32_t)(low[a] * 16);
        fields[4 + 2 * a] = (uint32_t)(high[a] * 16);
    }
    // A vertex at (3,0,4) gives 5 x 16 = 80, rounded up to a whole number.
    fields[9] = (uint32_t)(s.has_radius ? s.radius : (int32_t)std::ceil(radius));
    // The height is the top of the box in world units, never below 0.
    fields[10] = (uint32_t)(s.has_height ? s.height : std::max(0, high[2] * 16));

    // Each entry is 13 words: the shape, three offsets and nine matrix entries, row by row. A
    // count word comes first.
    if (!s.subs.empty()) {
        align4(file);
        fields[11] = (uint32_t)file.size();
        put32(file, (uint32_t)s.subs.size());
        for (const sub_object &o : s.subs) {
            put32(file, (uint32_t)o.shape);
            for (int a = 0; a < 3; a++)
                put32(file, (uint32_t)o.offset[a]);
            int32_t m[3][3];
            placement_matrix(o, m);
            for (auto &row : m)
                for (int32_t e : row)
                    put32(file, (uint32_t)e);
        }
    }
    // The box corners, with bit 0 choosing x, bit 1 y and bit 2 z. Corner 5 is (high x, low y,
    // high z).
    fields[12] = (uint32_t)file.size();
    for (int c = 0; c < 8; c++) {
        const int32_t corner[3] = {(c & 1) ? high[0] : low[0], (c & 2) ? high[1] : low[1], (c & 4) ? high[2] : low[2]};
        put_point(file, s.kind, corner);
    }
    fields[13] = (uint32_t)file.size();
    put16(file, (uint32_t)s.vertices.size());
    for (const vec3d &v : s.vertices) {
        const int32_t p[3] = {(int32_t)v.x, (int32_t)v.y, (int32_t)v.z};
        put_point(file, s.kind, p);
    }
    size_t normal_count = s.face_normals.size() + s.vertex_normals.size();
    // Fixed shapes always get a normals table, even an empty one. It holds the total count, then
    // the face-normal count that splits the table, then three bytes per normal.
    if (normal_count > 0 || s.kind == 1) {
        fields[14] = (uint32_t)file.size();
        put16(file, (uint32_t)normal_count);
        put16(file, (uint32_t)s.face_normals.size());
        for (const auto *list : {&s.face_normals, &s.vertex_normals})
            for (const vec3d &n : *list) {
                put8(file, (uint8_t)normal_byte(n.x));
                put8(file, (uint8_t)normal_byte(n.y));
                put8(file, (uint8_t)normal_byte(n.z));
            }
    }
    // Fixed shapes get one zeroed 32-bit word per normal, aligned to 4.
    if (s.kind == 1) {
        align4(file);
        fields[16] = (uint32_t)file.size();
        for (size_t i = 0; i < normal_count; i++)
            put32(file, 0);
    }
    // The outline count, then for each polygon its point count and its x z values as int16.
    if (!s.outlines.empty()) {
        fields[15] = (uint32_t)file.size();
        put16(file, (uint32_t)s.outlines.size());
        for (const std::vector<int32_t> &poly : s.outlines) {
            put16(file, (uint32_t)(poly.size() / 2));
            for (int32_t v : poly)
                put16(file, (uint32_t)(v & 0xffff));
        }
    }
    // The face stream last: sub-stream offsets are counted within it.
    bytes faces;
    emit_stream(s, s.faces, faces);
    // The face stream is taken after all other sections, so it ends this shape's data.
    uint32_t faces_at = (uint32_t)file.size();
    file.insert(file.end(), faces.begin(), faces.end());

    // Record: words 0..10, the seven offsets, then the simulator's part.
    for (int i = 0; i < 11; i++)
        poke32(file, record + 4 * (size_t)i, fields[i]);
    poke32(file, record + 44, fields[11]);
    poke32(file, record + 48, fields[12]);
    poke32(file, record + 52, fields[13]);
    poke32(file, record + 56, fields[14]);
    poke32(file, record + 60, faces_at);
    poke32(file, record + 64, fields[15]);
    poke32(file, record + 68, fields[16]);
    // Fields that come from the text (flags, blast, damaged, map flags) and fixed values go at set
    // places in the rest of the record. The remaining bytes stay zero.
    poke32(file, record + 152, (uint32_t)s.flags);
    poke32(file, record + 156, 10000);
    poke32(file, record + 164, 255);
    poke32(file, record + 168, 255);
    poke32(file, record + 172, (uint32_t)s.blast);
    poke32(file, record + 176, (uint32_t)s.damaged);
    poke32(file, record + 184, (uint32_t)s.map_flags);
    return record;
}

} // namespace

// Parses every source into one map keyed by shape index, then lays the shapes out in ascending
// index. The file is the slot count, then one word per slot, each a record offset or 0 for an
// empty slot. On failure it returns an empty vector and, if error is non-null, sets the message.
std::vector<uint8_t> shapec_build(const std::vector<std::string> &sources, int32_t slots, std::string *error)
{
    try {
        std::map<int32_t, shape_source> shapes;
        for (size_t i = 0; i < sources.size(); i++) {
            line_reader r(sources[i]);
            try {
                while (!r.done()) {
                    shape_source s = parse_shape(r);
                    // Indices must fall within 0..slots-1, the table's range.
                    if (s.index < 0 || s.index >= slots)
                        r.fail("shape " + std::to_string(s.index) + " outside the " + std::to_string(slots) + " slots");
                    // The map is shared by all sources, so an index repeated in another source is
                    // rejected as well.
                    if (shapes.count(s.index))
                        r.fail("shape " + std::to_string(s.index) + " given twice");
                    shapes.emplace(s.index, std::move(s));
                }
            } catch (const compile_error &e) {
                throw compile_error("source " + std::to_string(i) + ", " + e.what());
            }
        }
        bytes file;
        put32(file, (uint32_t)slots);
        // Every slot starts at 0. Only slots with a shape are patched.
        file.resize(4 + 4 * (size_t)slots, 0);
        for (const auto &[index, s] : shapes) {
            uint32_t record = emit_shape(s, file);
            // The slot word for this index holds the byte offset of its record in the file.
            poke32(file, 4 + 4 * (size_t)index, record);
        }
        return file;
    } catch (const compile_error &e) {
        if (error != nullptr)
            *error = e.what();
        return {};
    }
}
