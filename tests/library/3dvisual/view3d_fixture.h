// Shared set-up of the 3D renderer tests: the maths tables, a camera, a
// viewport on a small 8-bit screen, and view-space vertices.
#pragma once
#include <cstdint>
#include <vector>

#include "library/3dvisual/view.h"
#include "library/graphics/draw_fixture.h"
#include "library/maths/matrix.h"

// The sine and arcsine tables the camera and the sun read, built in a folder
// of the test's own.
inline void view3d_test_tables() { draw_test_tables(); }

// A camera at a place looking along +z (right +x, up +altitude), or along
// the orientation of heading, pitch and roll.
inline camera3d test_camera(int32_t x, int32_t z, int32_t altitude)
{
    camera3d c{};
    c.x = x;
    c.z = z;
    c.altitude = altitude;
    matrix_identity(&c.matrix);
    return c;
}
inline camera3d test_camera(int32_t x, int32_t z, int32_t altitude, uint32_t heading, uint32_t pitch, uint32_t roll)
{
    camera3d c = test_camera(x, z, altitude);
    matrix_from_angles(heading, pitch, roll, &c.matrix);
    return c;
}

// A view-space vertex (x, depth, unscaled height).
inline clip_vertex view_vertex(int32_t x, int32_t depth, int32_t height)
{
    clip_vertex v{};
    v.x = x;
    v.depth = depth;
    v.height = height;
    return v;
}

inline std::vector<clip_vertex> view_polygon(std::initializer_list<clip_vertex> points)
{
    std::vector<clip_vertex> v(points);
    link_vertices(v);
    return v;
}

inline std::vector<const clip_vertex *> list_of(const clip_vertex *first)
{
    std::vector<const clip_vertex *> out;
    for (const clip_vertex *v = first; v != nullptr; v = v->next)
        out.push_back(v);
    return out;
}
