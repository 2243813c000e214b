// Golden values of the fixed-point arithmetic, matrices, vectors and
// distances.
#include <gtest/gtest.h>

#include <vector>

#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "support/tempdir.h"

namespace {

// Fixture for the tests that use trig, the matrix builders or the segment distances: each such
// test first enters a temporary directory and then calls maths_init, in that order, before its
// body. Tests declared with plain TEST skip both steps.
class Maths : public testing::Test {
  protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        maths_init();
    }
};

// Each row gives a, b and the expected fixed_mul, a Q31 product rounded at bit 30. For example,
// 0x40000000 squared is 2^60, and shifting it down by 31 gives 0x20000000, a quarter, with bit 30
// clear so nothing is added.
TEST(Fixed, ProductsRoundHalvesUp)
{
    struct {
        int32_t a, b, product;
    } rows[] = {
        {0x40000000, 0x40000000, 0x20000000},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFE},
        {0x7FFFFFFF, 0, 0},
        {1, 0x40000000, 1},             // exactly a half: up
        {-1, 0x40000000, 0},            // minus a half: up as well
        {-1, 0x3FFFFFFF, 0},
        {-1, 0x40000001, -1},
        {(int32_t)0x80000001, 0x7FFFFFFF, (int32_t)0x80000002},
        {(int32_t)0x80000000, (int32_t)0x80000000, (int32_t)0x80000000},  // +1.0 does not fit: wraps
    };
    for (const auto &row : rows)
        EXPECT_EQ(fixed_mul(row.a, row.b), row.product) << std::hex << row.a << " " << row.b;
}

TEST(Fixed, DotProductRoundsOnce)
{
    // Each product is a half; rounded apart they would give 2, together 1.
    int32_t a[3] = {1, 1, 0};
    int32_t b[3] = {0x40000000, 0x40000000, 0};
    // Together the sum is 2^31, which shifts down to 1 with bit 30 clear. Each product alone is
    // 2^30, which shifts down to 0 and rounds up to 1, giving the 2 on the next line.
    EXPECT_EQ(fixed_dot3(a, b), 1);
    EXPECT_EQ(fixed_mul(1, 0x40000000) + fixed_mul(1, 0x40000000), 2);
    EXPECT_EQ(fixed_dot2(1, 0x40000000, 1, 0x40000000), 1);
}

// The identity holds 0x7FFFFFFF on its diagonal, but matrix_from_angles at zero angles gives
// 0x7FFFFFFE. That is what one rounded product of 0x7FFFFFFF by itself yields, as in the second
// row of ProductsRoundHalvesUp.
TEST_F(Maths, IdentityAndZeroAngles)
{
    matrix3 m;
    matrix_identity(&m);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(m.m[i][j], i == j ? 0x7FFFFFFF : 0);
    matrix_from_angles(0, 0, 0, &m);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(m.m[i][j], i == j ? 0x7FFFFFFE : 0) << i << j;
}

TEST_F(Maths, HeadingOfAQuarterTurnLooksAlongX)
{
    matrix3 m;
    matrix_from_angles(0x40000000, 0, 0, &m);
    // Right axis -y, forward +x, up +z.
    const int32_t want[3][3] = {{0, -0x7FFFFFFE, 0}, {0x7FFFFFFE, 0, 0}, {0, 0, 0x7FFFFFFE}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(m.m[i][j], want[i][j]) << i << j;
    int32_t forward[3] = {0, 0x40000000, 0}, body[3];
    matrix_apply(&m, forward, body);  // world +y is to the left of a jet heading +x
    // This is row 0 dotted with world +y: -0x7FFFFFFE times a half is -(2^30 - 1) exactly, with
    // bit 30 clear, so it gives -0x3FFFFFFF.
    EXPECT_EQ(body[0], -0x3FFFFFFF);
    EXPECT_EQ(body[1], 0);
}

TEST_F(Maths, ApplyAndTransposedApplyAreInverse)
{
    matrix3 m;
    matrix_from_angles(0x12345678, 0x0ABCDEF0, 0xF0000000, &m);
    int32_t v[3] = {1000000, -2000000, 3000000}, body[3], world[3];
    // Each pass rounds every entry, so the round trip is held only to 4 units and the product with
    // the transpose only to 16.
    matrix_apply(&m, v, body);
    matrix_apply_transposed(&m, body, world);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(world[i], v[i], 4);

    matrix3 t, product;
    matrix_transpose(&t, &m);
    matrix_multiply(&m, &t, &product);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(product.m[i][j], i == j ? 0x7FFFFFFF : 0, 16);
}

// The one-call builders are compared with explicit products. The tolerance of 2 allows for the
// product rounding its entries once more than the direct form.
TEST_F(Maths, ComposedRotationsMatchTheProducts)
{
    uint32_t a = 0x1C000000, b = 0x31000000;
    matrix3 rx, rz, product, direct;
    matrix_rotation_x(a, &rx);
    matrix_rotation_z(b, &rz);
    matrix_multiply(&rz, &rx, &product);
    matrix_from_angles_zx(a, b, &direct);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(direct.m[i][j], product.m[i][j], 2);

    matrix_rotation_x(b, &rx);
    matrix_rotation_z(a, &rz);
    matrix_multiply(&rx, &rz, &product);
    matrix_from_angles_xz(a, b, &direct);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(direct.m[i][j], product.m[i][j], 2);

    // matrix_premul_z then matrix_premul_x applied to the identity leaves rotation_x(a) times
    // rotation_z(b): the last factor premultiplied ends up leftmost.
    matrix3 m;
    matrix_identity(&m);
    matrix_premul_z(&m, b);
    matrix_premul_x(&m, a);  // rotation_x(a) x rotation_z(b)
    matrix_rotation_x(a, &rx);
    matrix_rotation_z(b, &rz);
    matrix_multiply(&rx, &rz, &product);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(m.m[i][j], product.m[i][j], 2);
}

// A reference in 128-bit arithmetic, written from the rule: exact products
// and sums, then (sum >> 31) plus bit 30 of the sum, taken to 32 bits.
using wide = __int128;

// Arithmetic shifts floor toward minus infinity, so halves go up on both signs. For example, -2^30
// shifts to -1, its bit 30 is set, and -1 + 1 = 0. Casting through uint64_t and uint32_t keeps the
// low 32 bits, so 2^31 wraps to 0x80000000.
int32_t ref_round(wide sum) { return (int32_t)(uint32_t)(uint64_t)((sum >> 31) + ((sum >> 30) & 1)); }
int32_t ref_mul(int32_t a, int32_t b) { return ref_round((wide)a * b); }
int32_t ref_dot2(int32_t a0, int32_t b0, int32_t a1, int32_t b1) { return ref_round((wide)a0 * b0 + (wide)a1 * b1); }
// The negation is done in unsigned arithmetic, so INT32_MIN comes back as itself without signed
// overflow.
int32_t ref_neg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }

struct ref_matrix {
    int32_t m[3][3];
};

// The rounding points here must match matrix_from_angles exactly, because the check is bit for
// bit. spsr and nspcr are rounded before they enter the dot products, and each dot product is
// rounded once.
ref_matrix ref_from_angles(uint32_t h, uint32_t p, uint32_t r)
{
    int32_t sh = trig_sine(h), ch = trig_cosine(h), sp = trig_sine(p), cp = trig_cosine(p);
    int32_t sr = trig_sine(r), cr = trig_cosine(r);
    int32_t spsr = ref_mul(sp, sr), nspcr = ref_mul(ref_neg(cr), sp);
    return {{{ref_dot2(ch, cr, sh, spsr), ref_dot2(ref_neg(sh), cr, ch, spsr), ref_mul(ref_neg(sr), cp)},
             {ref_mul(sh, cp), ref_mul(ch, cp), sp},
             {ref_dot2(ch, sr, sh, nspcr), ref_dot2(ref_neg(sh), sr, ch, nspcr), ref_mul(cr, cp)}}};
}

ref_matrix ref_from_angles_zx(uint32_t a, uint32_t b)
{
    int32_t sa = trig_sine(a), ca = trig_cosine(a), sb = trig_sine(b), cb = trig_cosine(b);
    // Negating after rounding differs from rounding a negated product at exact halves: 1 times
    // 0x40000000 gives 1, negated to -1, while -1 times 0x40000000 gives 0.
    return {{{cb, ref_neg(ref_mul(ca, sb)), ref_neg(ref_mul(sb, sa))},
             {sb, ref_mul(ca, cb), ref_mul(sa, cb)},
             {0, ref_neg(sa), ca}}};
}

ref_matrix ref_from_angles_xz(uint32_t a, uint32_t b)
{
    int32_t sa = trig_sine(a), ca = trig_cosine(a), sb = trig_sine(b), cb = trig_cosine(b);
    return {{{ca, ref_neg(sa), 0},
             {ref_mul(sa, cb), ref_mul(cb, ca), sb},
             {ref_neg(ref_mul(sa, sb)), ref_neg(ref_mul(ca, sb)), cb}}};
}

// ASSERT_EQ in a void helper returns only from the helper. The calling loop therefore goes on to
// the next angles after a mismatch, each one reported with its angles and entry.
void expect_same(const matrix3 &got, const ref_matrix &want, uint32_t a, uint32_t b, uint32_t c)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            ASSERT_EQ(got.m[i][j], want.m[i][j])
                << std::hex << "angles " << a << " " << b << " " << c << ", entry " << i << j;
}

// Every entry, bit for bit, over the quadrant edges, the table's rounding
// points and a spread of angles in between.
TEST_F(Maths, AngleMatricesMatchTheWideReferenceBitForBit)
{
    std::vector<uint32_t> angles = {0,          0x00040000, 0x0007FFFF, 0x00080000, 0x20000000,
                                    0x3FFC0000, 0x40000000, 0x7FFFFFFF, 0x80000000, 0xBFFFFFFF,
                                    0xC0040000, 0xFFFC0000, 0xFFFFFFFF};
    // A fixed linear congruential step adds 24 spread angles that are the same on every run, for
    // 37 angles in all.
    uint32_t x = 12345;
    for (int i = 0; i < 24; i++) {
        x = x * 1664525u + 1013904223u;
        angles.push_back(x);
    }
    for (uint32_t a : angles)
        for (uint32_t b : angles) {
            matrix3 m;
            matrix_from_angles_zx(a, b, &m);
            expect_same(m, ref_from_angles_zx(a, b), a, b, 0);
            matrix_from_angles_xz(a, b, &m);
            expect_same(m, ref_from_angles_xz(a, b), a, b, 0);
            // Two roll angles are picked from the list by indexing it with a >> 8 and with b. This
            // gives 2738 three-angle checks instead of the 50653 a full triple loop would need.
            for (uint32_t c : {angles[(a >> 8) % angles.size()], angles[b % angles.size()]}) {
                matrix_from_angles(a, b, c, &m);
                expect_same(m, ref_from_angles(a, b, c), a, b, c);
            }
        }
}

TEST_F(Maths, AxisAngleAboutZIsARotationZ)
{
    int32_t up[3] = {0, 0, 0x7FFFFFFF};
    matrix3 m;
    matrix_from_axis_angle(up, 0x40000000, &m);
    // This is the same matrix as a heading of a quarter turn, so a rotation about +z matches
    // matrix_from_angles.
    const int32_t want[3][3] = {{0, -0x7FFFFFFE, 0}, {0x7FFFFFFE, 0, 0}, {0, 0, 0x7FFFFFFE}};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(m.m[i][j], want[i][j]) << i << j;
}

TEST_F(Maths, DirectionAndForwardMatrices)
{
    // Straight up the +x axis, pitched up by 30 degrees.
    int32_t v[3] = {0x6ED9EBA1, 0, 0x40000000};
    matrix3 m;
    matrix_from_direction(v, &m);
    // matrix_from_direction is held only to about 0x100000 on the forward row. matrix_from_forward
    // must keep the given forward components exactly.
    EXPECT_NEAR(m.m[1][0], v[0], 0x100000);
    EXPECT_NEAR(m.m[1][1], 0, 0x100000);
    EXPECT_NEAR(m.m[1][2], v[2], 0x100000);

    matrix_from_forward(v, &m);
    EXPECT_EQ(m.m[1][0], v[0]);
    EXPECT_EQ(m.m[1][2], v[2]);
    // Right axis level and to the right of +x (that is -y); up has a +z part.
    EXPECT_EQ(m.m[0][2], 0);
    EXPECT_EQ(m.m[0][0], 0);
    EXPECT_EQ(m.m[0][1], -0x7FFFFFFD);  // halved first, then scaled by n / (n + 1)
    EXPECT_GT(m.m[2][2], 0x60000000);
}

TEST(Vector, NormaliseReturnsLengthPlusOne)
{
    int32_t v[3] = {3, 4, 0};
    // The return value is the length plus one, here 5 + 1 = 6, and each component becomes c * 2^31
    // / 6. So 3 becomes 0x40000000 and 4 becomes 0x55555555, truncated.
    EXPECT_EQ(vec_normalise(v), 6);
    EXPECT_EQ(v[0], 0x40000000);
    EXPECT_EQ(v[1], 0x55555555);
    EXPECT_EQ(v[2], 0);

    int32_t zero[3] = {0, 0, 0};
    // A zero vector returns 1 and stays zero, so there is no division by zero.
    EXPECT_EQ(vec_normalise(zero), 1);
    EXPECT_EQ(zero[0], 0);

    int32_t one[3] = {0, -7, 0};  // |c| = L - 1
    EXPECT_EQ(vec_normalise(one), 8);
    // The division truncates toward zero, as C's does for the negative component.
    EXPECT_EQ(one[1], (int32_t)((-7LL << 31) / 8));

    // Large components are halved once first.
    int32_t big[3] = {(int32_t)0x80000000, 0, 0};
    EXPECT_EQ(vec_normalise(big), 0x40000001);
    EXPECT_EQ(big[0], (int32_t)((-0x40000000LL << 31) / 0x40000001));
}

TEST(Vector, LengthsAndRoots)
{
    EXPECT_EQ(vec_length(3, 4, 12), 13);
    // The root of 3 is 1.73 and is truncated to 1. isqrt32 and isqrt64 below also give the floor
    // of the root, as 99 giving 9 shows.
    EXPECT_EQ(vec_length(1, 1, 1), 1);
    EXPECT_EQ(vec_length(-0x7FFFFFFF, 0, 0), 0x7FFFFFFF);
    EXPECT_EQ(vec_length(0x7FFFFFFF, 0x7FFFFFFF, 0), INT32_MIN);  // beyond 32 bits

    struct {
        uint32_t n, root;
    } roots32[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {99, 9}, {100, 10}, {0xFFFFFFFF, 0xFFFF}, {0xFFFE0001, 0xFFFF}};
    for (const auto &row : roots32)
        EXPECT_EQ(isqrt32(row.n), row.root) << row.n;
    struct {
        uint64_t n;
        uint32_t root;
    } roots64[] = {{0, 0}, {1, 1}, {15, 3}, {16, 4}, {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF},
                   {0xFFFFFFFE00000001ull, 0xFFFFFFFF}, {0xFFFFFFFE00000000ull, 0xFFFFFFFE}};
    for (const auto &row : roots64)
        EXPECT_EQ(isqrt64(row.n), row.root) << row.n;
}

TEST(Distance, Approximations)
{
    // These rows agree with taking the largest magnitude and adding a quarter of each of the
    // others, in integers: 400 + 300/4 = 475, and 100 + 8/4 + 4/4 = 103. The last three calls show
    // that the order of the arguments does not matter.
    EXPECT_EQ(approx_dist2(3, -4), 4);
    EXPECT_EQ(approx_dist2(-400, 300), 475);
    EXPECT_EQ(approx_dist3(10, 0, 0), 10);
    EXPECT_EQ(approx_dist3(4, 8, 100), 103);
    EXPECT_EQ(approx_dist3(100, -8, 4), 103);
    EXPECT_EQ(approx_dist3(8, 100, -4), 103);
}

TEST_F(Maths, AnglesBetweenVectors)
{
    int32_t a[3] = {0x10000000, 0, 0}, b[3] = {0, 0x10000000, 0x10000000};
    uint32_t heading, pitch;
    vec_angles_between(a, b, &heading, &pitch);
    EXPECT_EQ(heading, 0x40000000u);  // +x is a quarter turn from +y
    // Angles are unsigned turns, so minus an eighth of a turn is held as 0u - 0x20000000.
    EXPECT_EQ(pitch, 0u - 0x20000000u);
}

TEST_F(Maths, PointToSegment)
{
    // The tables resolve angles to 1/8192 of a turn: distances are good to
    // a few parts in ten thousand.
    const int32_t p0[3] = {0, 0, 0}, p1[3] = {1000000, 0, 0};
    struct {
        int32_t q[3];
        int32_t dist;      // 0x7FFFFFFF: beyond an end
        int32_t foot[3];
    } rows[] = {
        {{500000, 300000, 0}, 300000, {500000, 0, 0}},
        {{250000, 0, -400000}, 400000, {250000, 0, 0}},
        {{900000, -20000, 0}, 20000, {900000, 0, 0}},
        {{1200000, 10, 0}, 0x7FFFFFFF, {1000000, 0, 0}},
        {{-10, 50000, 0}, 0x7FFFFFFF, {1000000, 0, 0}},
    };
    for (const auto &row : rows) {
        int32_t out[3];
        int32_t dist = closest_point_on_segment(p0, p1, row.q, out);
        // Both segment functions must return the same distance for every point.
        EXPECT_EQ(dist, dist_point_to_segment(p0, p1, row.q));
        if (row.dist == 0x7FFFFFFF)
            EXPECT_EQ(dist, 0x7FFFFFFF);
        else
            EXPECT_NEAR(dist, row.dist, 300);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(out[i], row.foot[i], 500) << row.q[0] << " " << i;
    }
}

TEST_F(Maths, PointBesideTheStartHasItsFootAtTheStart)
{
    // The distance comes out one unit above the point's distance from p0;
    // the foot is p0, not the far end.
    const int32_t p0[3] = {100, 100, 0}, p1[3] = {100, 5100, 0}, q[3] = {400, 100, 0};
    int32_t out[3];
    EXPECT_EQ(closest_point_on_segment(p0, p1, q, out), 301);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 0);
}

TEST(Random, CLibraryFormulaOnTheSharedSeed)
{
    random_init();
    EXPECT_EQ(random_seed, 0u);
    const int32_t from_zero[] = {0, 21468, 9988, 22117, 3498};
    for (int32_t want : from_zero)
        EXPECT_EQ(random_rand(), want);
    random_srand(1);
    // srand(1) followed by one step gives the seed 0x41C67EA6, and random_rand returns bits 16 to
    // 30 of it: 0x41C6, which is 16838. From seed 0 the first step gives 12345, whose bits 16 to
    // 30 are 0.
    EXPECT_EQ(random_rand(), 16838);
    EXPECT_EQ(random_seed, 0x41C67EA6u);
    EXPECT_EQ(random_seed_step(), 0x967EB0E7u);
    // random_seed_step advances the shared seed itself. 10113 is not bits 16 to 30 of 0x967EB0E7
    // (those are 0x167E), so random_rand steps again from that seed before reading it.
    EXPECT_EQ(random_rand(), 10113);
}

} // namespace
