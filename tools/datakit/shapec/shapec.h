// The shape compiler: shapes written as readable text become the shape
// database file "3DOBJS.BIN" (slot table, shape records, sub-object lists,
// bounds, vertex and normal lists, light tables, map outlines and face
// streams). Written from the file format alone, apart from the game's reader.
//
// The text, one statement a line ("#" starts a comment):
//
//   shape 606 rotating            a shape and its kind: rotating or fixed
//   lod 40000 1150                beyond this distance (world units) shape 1150 is drawn
//   flags shadow receive solid    record flags (casts a shadow, receives shadows, solid)
//   map symbol                    drawn as a map symbol
//   damaged 710                   the damaged shape (default -1: removed)
//   blast 6400                    the secondary blast radius (world units)
//   radius 2000 / height 900      override the values taken from the vertices
//   vertex nose 0 400 20          a named vertex: x right, y forward, z up, in
//                                 shape units of 1/16 ft (16 world units); a
//                                 fixed-axis vertex must be a multiple of 4
//   normal top 0 0 1              a named face normal (any length; made unit)
//   vnormal tip 0 1 0             a named vertex normal (Gouraud modes)
//   sub 1096 0 -40 -30 [h p r]    a sub-object: shape (0 = from the caller's list),
//                                 offset in shape units, heading, pitch, roll in degrees
//   outline x z x z ...           one polygon of the map outline (units of 16 world units)
//   faces                         the face stream, up to "end":
//     flat 40 : a b c             a face group: mode, operands, ":" and the vertices,
//                                 listed clockwise as seen from outside
//     lit_flat 40 auto : a b c    normal operand: a name, or auto (the face's own)
//     textured 40 41 t8 : a@0,0 b@63,0 c@63,63      texture entry and texels
//     gouraud 40 auto : a/na b/* c/nc               vertex normals (* = from the origin)
//     front flat 40 : a b c       a group drawn only after a front face
//     split a b c / else / end    a split polygon and its two sub-streams
//     ifstate 0x1 / end           drawn when the state bits meet the mask
//     either 0x1 / else / end     one of two sub-streams by the state bits
//     select 3 4 / case / ... / end   the table of sub-streams by (state >> 4) & 3
//     child 3                     child instance 3
//   end
//
// Render modes by name: points lines flat flat2 stipple2 stipple4 translucent
// textured textured_trans lit_points lit_lines lit_flat lit_flat2
// lit_stipple2 lit_stipple4 lit_textured lit_textured_trans gouraud gouraud2
// gouraud_textured gouraud_textured_trans translucent_soft; their operands in
// this order where the mode has them: colour, colour 2, normal, texture (front
// groups of textured_trans, lit_textured_trans and gouraud_textured_trans have
// no colours).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds the file of the given number of slots from shape sources. On a
// mistake in a source the result is empty and *error says what and where.
std::vector<uint8_t> shapec_build(const std::vector<std::string> &sources, int32_t slots, std::string *error);
