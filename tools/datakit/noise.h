// Deterministic noise for the datakit's procedural art: an integer hash and
// smooth value noise on a lattice, repeating when given a period.
#pragma once
#include <cmath>
#include <cstdint>

namespace datakit_noise {

inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// 0 <= unit < 1 from the hash's upper 24 bits.
inline double unit(uint32_t h) { return (h >> 8) / 16777216.0; }

// Smooth value noise at (x, y) on a lattice `cell` apart, 0..1; with a
// period (in lattice cells, above 0) the lattice repeats, so the noise tiles.
inline double value_noise(double x, double y, double cell, uint32_t seed, int period = 0)
{
    const double fx = x / cell, fy = y / cell;
    const int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto wrap = [&](int v) { return period > 0 ? (uint32_t)(((v % period) + period) % period) : (uint32_t)v; };
    auto at = [&](int a, int b) { return unit(hash3(wrap(a), wrap(b), seed)); };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

} // namespace datakit_noise
