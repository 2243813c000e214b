// Orientation matrices: nine 1.31 values, row major. For an orientation built
// from heading, pitch and roll, row 0 is the right axis, row 1 the forward
// axis and row 2 the up axis, each in world components (x, y, z with z up).
// Every entry that is a product or a sum of products is rounded once
// (fixed.h). An output may be the same matrix or vector as an input.
#pragma once
#include <cstdint>

struct matrix3 {
    int32_t m[3][3];
};

// 0x7FFFFFFF on the diagonal, 0 elsewhere.
void matrix_identity(matrix3 *m);

// out[i] = row i of m . v (world to body components).
void matrix_apply(const matrix3 *m, const int32_t v[3], int32_t out[3]);
// out[i] = column i of m . v (body to world).
void matrix_apply_transposed(const matrix3 *m, const int32_t v[3], int32_t out[3]);

// out = a x b.
void matrix_multiply(const matrix3 *a, const matrix3 *b, matrix3 *out);
// dst = the transpose of src.
void matrix_transpose(matrix3 *dst, const matrix3 *src);

// The orientation of heading h, pitch p and roll r (binary angles).
void matrix_from_angles(uint32_t h, uint32_t p, uint32_t r, matrix3 *out);

// Rotations about the third (z) and the first (x) axis.
void matrix_rotation_z(uint32_t a, matrix3 *out);
void matrix_rotation_x(uint32_t a, matrix3 *out);

// rotation_z(b) x rotation_x(a).
void matrix_from_angles_zx(uint32_t a, uint32_t b, matrix3 *out);
// rotation_x(b) x rotation_z(a).
void matrix_from_angles_xz(uint32_t a, uint32_t b, matrix3 *out);
// Rotation about the second (y) axis by b x rotation_x(a).
void matrix_from_angles_yx(uint32_t a, uint32_t b, matrix3 *out);

// m = (the matrix of the angles, rotation_x(a), rotation_z(a)) x m.
void matrix_premul_angles(matrix3 *m, uint32_t h, uint32_t p, uint32_t r);
void matrix_premul_x(matrix3 *m, uint32_t a);
void matrix_premul_z(matrix3 *m, uint32_t a);

// The orientation looking along the 1.31 unit vector v, without roll.
void matrix_from_direction(const int32_t v[3], matrix3 *out);
// The orientation whose forward row is v, its right axis level.
void matrix_from_forward(const int32_t v[3], matrix3 *out);
// Rotation by a about the 1.31 unit axis u.
void matrix_from_axis_angle(const int32_t u[3], uint32_t a, matrix3 *out);
