// D3DX maths (row vectors), half floats, constant tables and image files in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// Compares cell by cell with an absolute tolerance. The checks are not fatal, so one run reports
// the row and column of every cell that differs.
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], eps) << i << "," << j;
}

// Appends the lowest byte first, whatever the host's byte order: 124 becomes 7C 00 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A DDS file of A8R8G8B8 texels: every texel of face f, level l is 0xFF000000 | f << 16 | l << 8 | index.
std::vector<uint8_t> MakeDds(uint32_t w, uint32_t h, uint32_t levels, bool cube)
{
    // The magic and the fields up to the texels take 128 bytes. Tests below patch a finished file
    // by offset, so the order of these writes matters: the width starts at byte 16, the pixel
    // format flags at byte 80 and the four-character code at byte 84.
    std::vector<uint8_t> d = {'D', 'D', 'S', ' '};
    Put32(d, 124);
    Put32(d, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);
    Put32(d, h);
    Put32(d, w);
    Put32(d, w * 4);
    Put32(d, 0);
    Put32(d, levels);
    for (int i = 0; i < 11; ++i)
        Put32(d, 0);
    Put32(d, 32);
    Put32(d, 0x41);
    Put32(d, 0);
    Put32(d, 32);
    Put32(d, 0xFF0000);
    Put32(d, 0xFF00);
    Put32(d, 0xFF);
    Put32(d, 0xFF000000u);
    Put32(d, 0x1000);
    Put32(d, cube ? 0xFE00 : 0);
    for (int i = 0; i < 3; ++i)
        Put32(d, 0);
    // Faces are the outer loop: a face is written with its whole level chain before the next one
    // begins. A reader has to step over complete chains to reach a later face.
    for (uint32_t f = 0; f < (cube ? 6u : 1u); ++f)
        for (uint32_t l = 0; l < levels; ++l)
        {
            // A side stops at 1 when the shift would make it 0. With 8 x 4 and three levels the
            // sizes are 8 x 4, 4 x 2 and 2 x 1.
            uint32_t lw = std::max(1u, w >> l), lh = std::max(1u, h >> l);
            for (uint32_t i = 0; i < lw * lh; ++i)
                Put32(d, 0xFF000000u | (f << 16) | (l << 8) | (i & 0xFF));
        }
    return d;
}

// The texel a volume file made below holds at slice z of a level, index i within the slice.
uint32_t VolumeTexel(uint32_t z, uint32_t level, uint32_t i)
{
    // Used both to write the files and to check what was loaded, so the two cannot drift apart.
    // Values tell slices apart up to z = 255; at 256 the shifted bit falls into the alpha byte,
    // which is already full, and the value equals that of slice 0.
    return 0xFF000000u | (z << 16) | (level << 8) | (i & 0xFF);
}

// An A8R8G8B8 DDS volume file of w x h x d texels and that many levels.
std::vector<uint8_t> MakeVolumeDds(uint32_t w, uint32_t h, uint32_t depth, uint32_t levels)
{
    std::vector<uint8_t> d = {'D', 'D', 'S', ' '};
    Put32(d, 124);
    Put32(d, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | 0x800000);
    Put32(d, h);
    Put32(d, w);
    Put32(d, w * 4);
    // The depth goes where MakeDds writes 0; the rest of the header has the same layout, so the
    // texels again start at byte 128.
    Put32(d, depth);
    Put32(d, levels);
    for (int i = 0; i < 11; ++i)
        Put32(d, 0);
    Put32(d, 32);
    Put32(d, 0x41);
    Put32(d, 0);
    Put32(d, 32);
    Put32(d, 0xFF0000);
    Put32(d, 0xFF00);
    Put32(d, 0xFF);
    Put32(d, 0xFF000000u);
    Put32(d, 0x1000 | 0x8);
    Put32(d, 0x200000);
    for (int i = 0; i < 3; ++i)
        Put32(d, 0);
    // Levels are the outer loop here, with the slices of a level together, and the depth halves
    // along with the sides. A 4 x 2 x 4 file has 4 slices of 4 x 2, then 2 of 2 x 1, then 1 of 1 x
    // 1: 32 + 4 + 1 = 37 texels.
    for (uint32_t l = 0; l < levels; ++l)
    {
        const uint32_t lw = std::max(1u, w >> l), lh = std::max(1u, h >> l), ld = std::max(1u, depth >> l);
        for (uint32_t z = 0; z < ld; ++z)
            for (uint32_t i = 0; i < lw * lh; ++i)
                Put32(d, VolumeTexel(z, l, i));
    }
    return d;
}

// A DDS file of one 4 x 4 block in a block-compressed format (fourcc), the block's bytes given.
std::vector<uint8_t> MakeDxtDds(uint32_t fourcc, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> d = {'D', 'D', 'S', ' '};
    Put32(d, 124);
    Put32(d, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);
    Put32(d, 4);
    Put32(d, 4);
    // For compressed data this field holds the byte size of the whole image, not of a row: 8 for a
    // DXT1 block, 16 for DXT3 and DXT5.
    Put32(d, static_cast<uint32_t>(block.size()));
    Put32(d, 0);
    Put32(d, 1);
    for (int i = 0; i < 11; ++i)
        Put32(d, 0);
    Put32(d, 32);
    Put32(d, 0x4);
    Put32(d, fourcc);
    // Bit count and the four colour masks stay 0, since the four-character code alone describes
    // the format.
    for (int i = 0; i < 5; ++i)
        Put32(d, 0);
    Put32(d, 0x1000);
    for (int i = 0; i < 4; ++i)
        Put32(d, 0);
    d.insert(d.end(), block.begin(), block.end());
    return d;
}

// GoogleTest builds a new fixture for every TEST_F, so each test gets its own device and no
// resource or state carries over. The tests release the textures and surfaces they create, and
// TearDown then releases the device.
class D3DXDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.Windowed = TRUE;
        device = D3D9CreateNullDevice(pp);
    }
    void TearDown() override { device->Release(); }
    IDirect3DDevice9* device = nullptr;
};

} // namespace

TEST(D3DXMath, RowVectorTransformsAndCameraMatrices)
{
    D3DXMATRIX t, r, m;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixRotationZ(&r, static_cast<float>(M_PI / 2));
    D3DXMatrixMultiply(&m, &r, &t); // rotate, then move
    D3DXVECTOR3 p(1, 0, 0), out;
    // The quarter turn takes (1, 0, 0) to (0, 1, 0) and the move then gives (1, 3, 3). Multiplied
    // the other way round, the point would move to (2, 2, 3) first and end at (-2, 2, 3), so the
    // checks also fix the order of the product.
    D3DXVec3TransformCoord(&out, &p, &m);
    EXPECT_NEAR(out.x, 1.0f, 1e-6f);
    EXPECT_NEAR(out.y, 3.0f, 1e-6f);
    EXPECT_NEAR(out.z, 3.0f, 1e-6f);
    // A normal is a direction, so the translation row must not count: y is 1 here and not 3.
    D3DXVec3TransformNormal(&out, &p, &m);
    EXPECT_NEAR(out.y, 1.0f, 1e-6f);

    // Left-handed camera: a point straight ahead ends in the middle, depth in [0, 1].
    D3DXMATRIX view, proj;
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, static_cast<float>(M_PI / 2), 1.0f, 1.0f, 11.0f);
    D3DXMATRIX vp = view * proj;
    // The eye is at z = -5, so world z = -4 lies at distance 1, the near plane, and z = 6 at
    // distance 11, the far plane. These must map to depths 0 and 1. The third point is on the near
    // plane, one unit to the right.
    D3DXVECTOR3 nearPoint(0, 0, -4), farPoint(0, 0, 6), right(1, 0, -4);
    D3DXVec3TransformCoord(&out, &nearPoint, &vp);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &farPoint, &vp);
    EXPECT_NEAR(out.z, 1.0f, 1e-5f);
    D3DXVec3TransformCoord(&out, &right, &vp);
    EXPECT_NEAR(out.x, 1.0f, 1e-5f); // 90 degrees: x = z at the edge

    // Inverse; a singular matrix answers null and leaves the output alone.
    D3DXMATRIX inv, id, prod;
    float det = 0;
    ASSERT_NE(D3DXMatrixInverse(&inv, &det, &vp), nullptr);
    D3DXMatrixMultiply(&prod, &vp, &inv);
    ExpectMatrixNear(prod, *D3DXMatrixIdentity(&id), 1e-4f);
    // The output starts as a copy of t, so a partial write would show in the comparison below. The
    // determinant is still reported: it held a nonzero value from the inverse above and must now
    // read 0.
    D3DXMATRIX zero{}, keep = t;
    EXPECT_EQ(D3DXMatrixInverse(&keep, &det, &zero), nullptr);
    EXPECT_EQ(det, 0.0f);
    ExpectMatrixNear(keep, t);
}

TEST(D3DXMath, QuaternionsAndRotationsAgree)
{
    // The axis is deliberately left at a length other than 1; the quaternion and the matrix path
    // must both normalise it to describe the same rotation.
    D3DXVECTOR3 axis(1, 2, 3);
    D3DXQUATERNION q, back;
    D3DXQuaternionRotationAxis(&q, &axis, 0.7f);
    D3DXMATRIX fromQ, fromAxis;
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    D3DXMatrixRotationAxis(&fromAxis, &axis, 0.7f);
    ExpectMatrixNear(fromQ, fromAxis);
    D3DXQuaternionRotationMatrix(&back, &fromQ);
    // A quaternion and its negative describe the same rotation, so the way back may return either
    // sign. The absolute dot product of two unit quaternions is 1 in both cases, where comparing
    // components would fail for the negative one.
    EXPECT_NEAR(std::fabs(back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w), 1.0f, 1e-5f);

    // Multiply(a, b) rotates by a first, as the matrices a * b do.
    D3DXQUATERNION a, b, ab;
    // Rotations about two different axes do not commute, so a product taken in the wrong order
    // gives another matrix and fails the comparison.
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    D3DXQuaternionRotationAxis(&a, &x, 0.5f);
    D3DXQuaternionRotationAxis(&b, &y, 0.9f);
    D3DXQuaternionMultiply(&ab, &a, &b);
    D3DXMATRIX ma, mb, mab, expected;
    D3DXMatrixRotationQuaternion(&ma, &a);
    D3DXMatrixRotationQuaternion(&mb, &b);
    D3DXMatrixRotationQuaternion(&mab, &ab);
    D3DXMatrixMultiply(&expected, &ma, &mb);
    ExpectMatrixNear(mab, expected);

    // Yaw, pitch, roll: roll about z first, then pitch about x, then yaw about y.
    D3DXMATRIX ypr, rz, rx, ry;
    D3DXMatrixRotationYawPitchRoll(&ypr, 0.3f, 0.2f, 0.1f);
    D3DXMatrixRotationZ(&rz, 0.1f);
    D3DXMatrixRotationX(&rx, 0.2f);
    D3DXMatrixRotationY(&ry, 0.3f);
    ExpectMatrixNear(ypr, rz * rx * ry);

    D3DXQUATERNION half;
    // Both ends are equal, so the angle between them is 0 and the usual division by its sine would
    // be 0 / 0. The result must still be the input.
    D3DXQuaternionSlerp(&half, &a, &a, 0.5f);
    EXPECT_NEAR(half.w, a.w, 1e-6f);
}

TEST(D3DXMath, Planes)
{
    D3DXPLANE p;
    D3DXVECTOR3 a(0, 1, 0), b(1, 1, 0), c(0, 1, 1), hit;
    // The order a, c, b makes the normal point up: (0, 0, 1) x (1, 0, 0) = (0, 1, 0), which gives
    // the plane y = 1. The point at y = 5 is then at distance +4; with b and c exchanged it would
    // be -4.
    D3DXPlaneFromPoints(&p, &a, &c, &b);
    D3DXVECTOR3 above(3, 5, 3);
    EXPECT_NEAR(D3DXPlaneDotCoord(&p, &above), 4.0f, 1e-6f);
    // This line falls from y = 3 to y = -1 and meets the plane halfway. The one after it stays at
    // y = 3, parallel to the plane, and must answer null.
    D3DXVECTOR3 from(2, 3, 2), to(2, -1, 2);
    ASSERT_NE(D3DXPlaneIntersectLine(&hit, &p, &from, &to), nullptr);
    EXPECT_NEAR(hit.y, 1.0f, 1e-6f);
    D3DXVECTOR3 along(5, 3, 2);
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &p, &from, &along), nullptr);
}

TEST(D3DXMath, HermiteCurvesThroughTheirPointsWithTheirTangents)
{
    struct Case
    {
        const char* what;
        D3DXVECTOR3 v1, t1, v2, t2;
        float s;
        D3DXVECTOR3 expected;
    };
    const D3DXVECTOR3 zero(0, 0, 0);
    // Expected values follow from the cubic weights. At s = 0.5 the points weigh 1/2 each and the
    // tangents 1/8 and -1/8, so tangents of 8 give 1 and -1. At s = 0.25, v2 weighs 0.15625 and t2
    // weighs -0.046875, so the trail step is 7 * 0.109375 = 0.765625. At s = 2, v2 weighs -16 + 12
    // = -4: s is not clamped.
    const Case cases[] = {
        {"start", {1, 2, 3}, {5, 5, 5}, {4, -5, 6}, {-7, 1, 9}, 0.0f, {1, 2, 3}},
        {"end", {1, 2, 3}, {5, 5, 5}, {4, -5, 6}, {-7, 1, 9}, 1.0f, {4, -5, 6}},
        {"half way without tangents", zero, zero, {2, 4, 8}, zero, 0.5f, {1, 2, 4}},
        {"tangents alone", zero, {8, 0, 0}, zero, {0, 8, 0}, 0.5f, {1, -1, 0}},
        // an upper trail point a quarter of the way back to the last two, 7 units apart
        {"trail step", {0, 0, 10}, zero, {7, 0, 10}, {7, 0, 0}, 0.25f, {0.765625f, 0, 10}},
        {"beyond the end", zero, zero, {1, 0, 0}, zero, 2.0f, {-4, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // 99 is in none of the expected vectors, so a component left unwritten is noticed. The
        // function also has to return its output pointer.
        D3DXVECTOR3 out(99, 99, 99);
        EXPECT_EQ(D3DXVec3Hermite(&out, &c.v1, &c.t1, &c.v2, &c.t2, c.s), &out) << c.what;
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(out.z, c.expected.z, 1e-5f) << c.what;

        // The result may be written over an input.
        D3DXVECTOR3 inPlace = c.v2;
        D3DXVec3Hermite(&inPlace, &c.v1, &c.t1, &inPlace, &c.t2, c.s);
        EXPECT_NEAR(inPlace.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(inPlace.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(inPlace.z, c.expected.z, 1e-5f) << c.what;
    }
}

TEST(D3DXHalf, ConversionsRoundToNearestEvenAndKeepSpecials)
{
    // Ties go to the even pattern: 1 + 1/2048 lies halfway between 0x3C00 and 0x3C01 and goes
    // down, 1 + 3/2048 lies halfway between 0x3C01 and 0x3C02 and goes up. 65504 is the largest
    // finite half; 65520 is halfway to the next step and becomes infinity. 0x0001 is the smallest
    // denormal, 0x0400 the smallest normal value.
    struct Case
    {
        float f;
        uint16_t h;
    } cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00},
        {1e10f, 0x7C00},
        {5.9604645e-8f, 0x0001},
        {6.1035156e-5f, 0x0400},
        {1.0f + 1.0f / 2048, 0x3C00},
        {1.0f + 3.0f / 2048, 0x3C02},
        {1e-9f, 0x0000},
        {INFINITY, 0x7C00},
        {-INFINITY, 0xFC00},
    };
    for (const Case& c : cases)
    {
        D3DXFLOAT16 h;
        D3DXFloat32To16Array(&h, &c.f, 1);
        EXPECT_EQ(h.value, c.h) << c.f;
        float back;
        D3DXFloat16To32Array(&back, &h, 1);
        // The way back is compared only where a half is normal and finite. There a value has ten
        // stored fraction bits, so rounding is off by at most about 1/2048 of it and 1/1024 leaves
        // room. Values that went to infinity, zero or a denormal have no such relative bound.
        if (std::isfinite(c.f) && std::fabs(c.f) <= 65504.0f && std::fabs(c.f) >= 6e-5f)
        {
            EXPECT_NEAR(back, c.f, std::fabs(c.f) / 1024) << c.f;
        }
    }
    float nan = NAN, back;
    D3DXFLOAT16 h;
    D3DXFloat32To16Array(&h, &nan, 1);
    D3DXFloat16To32Array(&back, &h, 1);
    // Only being a NaN is required, not a certain bit pattern. A plain equality check could not
    // work, since a NaN differs from itself.
    EXPECT_TRUE(std::isnan(back));
    // Denormals have no implied leading one: the value is the stored fraction times the smallest
    // step, here 3 times.
    D3DXFLOAT16 denormal{0x0003};
    D3DXFloat16To32Array(&back, &denormal, 1);
    EXPECT_FLOAT_EQ(back, 3 * 5.9604645e-8f);
}

TEST(D3DXShader, ConstantTableOfBytecodeAndItsChecks)
{
    // vs_2_0 with a CTAB comment: one float4x4 "World" at c0..c3, one sampler "Tex" at s1.
    std::vector<uint8_t> ctab;
    auto p32 = [&](uint32_t v) { Put32(ctab, v); };
    auto p16 = [&](uint16_t v) {
        ctab.push_back(static_cast<uint8_t>(v));
        ctab.push_back(static_cast<uint8_t>(v >> 8));
    };
    // header (28) + 2 records (40) = 68; types at 68 and 84; names at 100.
    p32(28);
    // Offsets count from the start of the table, after the CTAB word. Names start at 100: "World"
    // takes 6 bytes with its terminator, so "Tex" is at 106 and the creator "kd" at 110. A change
    // to a string or record shifts what follows it, and these numbers have to change with it.
    p32(110);
    p32(0xFFFE0200);
    p32(2);
    p32(28);
    p32(0);
    p32(0);
    // First record, 20 bytes: name offset, register set, first register, register count, a filler,
    // type offset and default value offset. The second record repeats this layout with its name at
    // 106 and its type at 84.
    p32(100);
    p16(2);
    p16(0);
    p16(4);
    p16(0);
    p32(68);
    p32(0);
    p32(106);
    p16(3);
    p16(1);
    p16(1);
    p16(0);
    p32(84);
    p32(0);
    p16(3);
    p16(3);
    p16(4);
    p16(4);
    p16(0);
    p16(0);
    p32(0); // matrix columns, float, 4x4
    p16(4);
    p16(12);
    p16(1);
    p16(1);
    p16(0);
    p16(0);
    p32(0); // object, sampler2D
    // The length 13 is passed because the literal contains zero bytes; without it the string would
    // end after "World" and the other two names would be lost.
    for (char ch : std::string("World\0Tex\0kd\0", 13))
        ctab.push_back(static_cast<uint8_t>(ch));
    // Shader code is made of four-byte words, so the 113 bytes are padded to 116. The comment's
    // length is then 29 table words plus one for the CTAB tag, 30, stored in the upper half of its
    // token.
    while (ctab.size() % 4)
        ctab.push_back(0);
    std::vector<DWORD> code = {0xFFFE0200, 0xFFFE | static_cast<DWORD>((ctab.size() / 4 + 1) << 16),
                               MAKEFOURCC('C', 'T', 'A', 'B')};
    // Puts four bytes into a word, lowest first, undoing the byte order Put32 wrote. The table
    // therefore begins at code[3], after the version, the comment token and the tag.
    for (size_t i = 0; i < ctab.size(); i += 4)
        code.push_back(ctab[i] | (ctab[i + 1] << 8) | (ctab[i + 2] << 16) | (static_cast<DWORD>(ctab[i + 3]) << 24));
    code.push_back(0x0000FFFF);

    ID3DXConstantTable* table = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(code.data(), &table), D3D_OK);
    D3DXCONSTANTTABLE_DESC desc;
    table->GetDesc(&desc);
    EXPECT_EQ(desc.Constants, 2u);
    EXPECT_STREQ(desc.Creator, "kd");
    D3DXHANDLE world = table->GetConstantByName(nullptr, "World");
    ASSERT_NE(world, nullptr);
    D3DXCONSTANT_DESC c;
    // Goes in as the number of descriptions there is room for.
    UINT n = 1;
    ASSERT_EQ(table->GetConstantDesc(world, &c, &n), D3D_OK);
    EXPECT_EQ(c.RegisterSet, D3DXRS_FLOAT4);
    EXPECT_EQ(c.RegisterCount, 4u);
    EXPECT_EQ(c.Class, D3DXPC_MATRIX_COLUMNS);
    EXPECT_EQ(c.Rows, 4u);
    // Index 1 is the position in the table, while the answer 1 is the sampler register s1 from the
    // second record. Position 2 is one past the end and gives null.
    EXPECT_EQ(table->GetSamplerIndex(table->GetConstant(nullptr, 1)), 1u);
    EXPECT_EQ(table->GetConstant(nullptr, 2), nullptr);
    EXPECT_EQ(table->GetConstantByName(nullptr, "Missing"), nullptr);
    table->Release();

    // A record pointing past the table is refused.
    std::vector<DWORD> broken = code;
    // code[3] is the first table word and 7 words are the 28 bytes of the header, so this is the
    // name offset of "World". 5000 lies far beyond the 116 bytes of the table.
    broken[3 + 7] = 5000; // first record's name offset
    EXPECT_EQ(D3DXGetShaderConstantTable(broken.data(), &table), D3DXERR_INVALIDDATA);
    // A well-formed shader with just a version and an end token has no table to return, which
    // counts as invalid data too.
    std::vector<DWORD> none = {0xFFFE0200, 0x0000FFFF};
    EXPECT_EQ(D3DXGetShaderConstantTable(none.data(), &table), D3DXERR_INVALIDDATA);
}

TEST_F(D3DXDeviceTest, ProfilesFollowTheCaps)
{
    // The fixture's null device reports shader model 3 for both stages, and the profile names must
    // follow from that.
    EXPECT_STREQ(D3DXGetVertexShaderProfile(device), "vs_3_0");
    EXPECT_STREQ(D3DXGetPixelShaderProfile(device), "ps_3_0");
}

TEST_F(D3DXDeviceTest, DdsFilesWithMipmapsAndCubeFaces)
{
    // Three levels end at 2 x 1, one short of the full chain. The texture must have 3 levels too:
    // this loader takes the chain from the file and does not extend it.
    std::vector<uint8_t> dds = MakeDds(8, 4, 3, false);
    D3DXIMAGE_INFO info;
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(dds.data(), static_cast<UINT>(dds.size()), &info), D3D_OK);
    EXPECT_EQ(info.Width, 8u);
    EXPECT_EQ(info.MipLevels, 3u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device, dds.data(), static_cast<UINT>(dds.size()), &t), D3D_OK);
    ASSERT_EQ(t->GetLevelCount(), 3u);
    D3DLOCKED_RECT lr;
    t->LockRect(2, &lr, nullptr, D3DLOCK_READONLY);
    EXPECT_EQ(*static_cast<uint32_t*>(lr.pBits), 0xFF000200u);
    EXPECT_EQ(static_cast<uint32_t*>(lr.pBits)[1], 0xFF000201u);
    t->UnlockRect(2);
    t->Release();

    std::vector<uint8_t> cubeFile = MakeDds(4, 4, 2, true);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(device, cubeFile.data(), static_cast<UINT>(cubeFile.size()), &cube),
              D3D_OK);
    // The negative z face is number 5, the last in the file. Its second level starts with
    // 0xFF050100 only if the loader stepped over both levels of the five faces before it and over
    // the first level of this one.
    cube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1, &lr, nullptr, D3DLOCK_READONLY);
    EXPECT_EQ(*static_cast<uint32_t*>(lr.pBits), 0xFF050100u);
    cube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 1);
    cube->Release();
    // A cube file is not a 2D texture, and a 2D file is not a cube.
    EXPECT_NE(D3DXCreateTextureFromFileInMemory(device, cubeFile.data(), static_cast<UINT>(cubeFile.size()), &t),
              D3D_OK);
    EXPECT_NE(D3DXCreateCubeTextureFromFileInMemory(device, dds.data(), static_cast<UINT>(dds.size()), &cube), D3D_OK);

    // Truncated data, absurd sizes and unknown formats are refused.
    std::vector<uint8_t> cut(dds.begin(), dds.end() - 1);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(device, cut.data(), static_cast<UINT>(cut.size()), &t),
              D3DXERR_INVALIDDATA);
    std::vector<uint8_t> huge = dds;
    // Bytes 16 to 18 are the low three bytes of the width, which becomes 0xFFFFFF. The header
    // alone must be refused, before a texture of that size is tried.
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    huge[18] = 0xFF;
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(huge.data(), static_cast<UINT>(huge.size()), &info),
              D3DXERR_INVALIDDATA);
    std::vector<uint8_t> odd = dds;
    odd[80] = 0x04; // a four-character code that is not known
    odd[84] = 'X';
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(odd.data(), static_cast<UINT>(odd.size()), &info), D3DXERR_INVALIDDATA);
    uint8_t junk[20] = {1, 2, 3};
    EXPECT_NE(D3DXCreateTextureFromFileInMemory(device, junk, sizeof junk, &t), D3D_OK);
    IDirect3DVolumeTexture9* volume = nullptr;
    EXPECT_EQ(D3DXCreateVolumeTextureFromFileInMemory(device, dds.data(), static_cast<UINT>(dds.size()), &volume),
              D3DXERR_INVALIDDATA); // a 2D image is no volume
}

TEST_F(D3DXDeviceTest, SavedPngAndTgaLoadBackWithAFullMipmapChain)
{
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &s, nullptr), D3D_OK);
    D3DLOCKED_RECT lr;
    s->LockRect(&lr, nullptr, 0);
    // Opaque, half transparent and fully transparent texels. 0x00FFFFFF must keep its white under
    // zero alpha, so neither saving nor loading may multiply colour by alpha or drop it.
    const uint32_t texels[8] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x00FFFFFF,
                                0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    // Copied row by row, 16 bytes for 4 texels, because the surface's pitch may be larger than a
    // row.
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, texels + y * 4, 16);
    s->UnlockRect();
    for (D3DXIMAGE_FILEFORMAT format : {D3DXIFF_PNG, D3DXIFF_TGA})
    {
        std::string path = ::testing::TempDir() + "/d3dx_roundtrip" + (format == D3DXIFF_PNG ? ".png" : ".tga");
        ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), format, s, nullptr, nullptr), D3D_OK);
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // 4096 bytes are ample for eight texels in either format; the resize then cuts the vector
        // to the number of bytes read, which is the size the loader is told.
        std::vector<uint8_t> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(device, bytes.data(), static_cast<UINT>(bytes.size()), &t), D3D_OK);
        // A PNG or TGA file holds a single image, so the smaller levels are made by the loader.
        // Only level 0 can be compared exactly, as the others are filtered.
        EXPECT_EQ(t->GetLevelCount(), 3u); // 4x2, 2x1, 1x1
        t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x],
                          texels[y * 4 + x]);
        t->UnlockRect(0);
        t->Release();
    }
    // The surface is 4 texels wide, so a right edge of 5 is outside it and the save must be
    // refused, not clipped.
    RECT outside{0, 0, 5, 2};
    EXPECT_EQ(D3DXSaveSurfaceToFileA((::testing::TempDir() + "/x.png").c_str(), D3DXIFF_PNG, s, nullptr, &outside),
              D3DERR_INVALIDCALL);
    s->Release();
}

TEST_F(D3DXDeviceTest, CubeAndVolumeFromFileLoadersTakeTheImageAsItIs)
{
    const std::string flat = ::testing::TempDir() + "/d3dx_fromfile.dds";
    const std::string cubePath = ::testing::TempDir() + "/d3dx_fromfile_cube.dds";
    // Both files have to be on disk before the first load; the refusal cases below reuse them.
    for (const auto& [path, bytes] :
         {std::pair{flat, MakeDds(8, 4, 3, false)}, std::pair{cubePath, MakeDds(4, 4, 2, true)}})
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    D3DXIMAGE_INFO info{};
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3D_OK,
              D3DXCreateCubeTextureFromFileExA(device, cubePath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &cube));
    EXPECT_EQ(4u, info.Width);
    cube->Release();

    // The rows keep plain pointers into the path strings, which therefore must outlive the table.
    // Options the loader does not support answer D3DERR_NOTAVAILABLE, while a missing file or one
    // of the wrong kind answers D3DXERR_INVALIDDATA.
    struct SCase
    {
        const char* path;
        UINT size;
        D3DPOOL pool;
        D3DCOLOR colorKey;
        HRESULT expected;
    };
    const std::string missing = ::testing::TempDir() + "/d3dx_no_such_file.dds";
    const SCase cases[] = {
        {cubePath.c_str(), 16, D3DPOOL_MANAGED, 0, D3DERR_NOTAVAILABLE},         // a resize
        {cubePath.c_str(), 0, D3DPOOL_DEFAULT, 0, D3DERR_NOTAVAILABLE},          // another pool
        {cubePath.c_str(), 0, D3DPOOL_MANAGED, 0xFF000000, D3DERR_NOTAVAILABLE}, // a colour key
        {missing.c_str(), 0, D3DPOOL_MANAGED, 0, D3DXERR_INVALIDDATA},
        {flat.c_str(), 0, D3DPOOL_MANAGED, 0, D3DXERR_INVALIDDATA}, // a 2D image is no cube
    };
    for (const SCase& c : cases)
    {
        // A made-up non-null pointer that is never followed: only a loader that stores null on
        // failure passes the check below.
        cube = reinterpret_cast<IDirect3DCubeTexture9*>(1);
        EXPECT_EQ(c.expected,
                  D3DXCreateCubeTextureFromFileExA(device, c.path, c.size, 0, 0, D3DFMT_UNKNOWN, c.pool, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, c.colorKey, nullptr, nullptr, &cube))
            << c.path << " " << c.size;
        EXPECT_EQ(nullptr, cube);
    }
    IDirect3DVolumeTexture9* volume = nullptr;
    EXPECT_EQ(D3DXERR_INVALIDDATA,
              D3DXCreateVolumeTextureFromFileExA(device, flat.c_str(), 0, 0, 0, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                 D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &volume));
    EXPECT_EQ(nullptr, volume);
}

TEST_F(D3DXDeviceTest, VolumeFilesLoadEverySliceOfEveryLevel)
{
    // 4 x 2 x 4 texels in three levels.
    const std::vector<uint8_t> dds = MakeVolumeDds(4, 2, 4, 3);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3D_OK, D3DXGetImageInfoFromFileInMemory(dds.data(), static_cast<UINT>(dds.size()), &info));
    EXPECT_EQ(info.Depth, 4u);
    EXPECT_EQ(info.ResourceType, D3DRTYPE_VOLUMETEXTURE);

    const std::string path = ::testing::TempDir() + "/d3dx_volume.dds";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(dds.data(), 1, dds.size(), f);
    std::fclose(f);
    // mipLevels is what is asked for, levels what must come back. The memory loader takes no level
    // count, so its row's mipLevels is not used.
    struct Case
    {
        const char* name;
        bool fromFile;
        UINT mipLevels;
        UINT levels;
    } cases[] = {
        {"from memory every level", false, 0, 3},
        {"from a file every level", true, D3DX_DEFAULT, 3},
        {"from a file one level when one is asked for", true, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IDirect3DVolumeTexture9* volume = nullptr;
        const HRESULT hr =
            c.fromFile
                ? D3DXCreateVolumeTextureFromFileExA(device, path.c_str(), 0, 0, 0, c.mipLevels, 0, D3DFMT_UNKNOWN,
                                                     D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                     &volume)
                : D3DXCreateVolumeTextureFromFileInMemory(device, dds.data(), static_cast<UINT>(dds.size()), &volume);
        ASSERT_EQ(D3D_OK, hr);
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->GetLevelCount(), c.levels);
        D3DVOLUME_DESC desc{};
        // Levels count from 0, so c.levels is the first index past the end. In the last row this
        // shows that level 1 of the file was really left out.
        EXPECT_EQ(D3DERR_INVALIDCALL, volume->GetLevelDesc(c.levels, &desc));
        ASSERT_EQ(D3D_OK, volume->GetLevelDesc(0, &desc));
        EXPECT_EQ(desc.Width, 4u);
        EXPECT_EQ(desc.Height, 2u);
        EXPECT_EQ(desc.Depth, 4u);
        for (UINT level = 0; level < c.levels; ++level)
        {
            D3DLOCKED_BOX box{};
            ASSERT_EQ(D3D_OK, volume->LockBox(level, &box, nullptr, D3DLOCK_READONLY));
            const UINT w = std::max(1u, 4u >> level), h = std::max(1u, 2u >> level), d = std::max(1u, 4u >> level);
            // The texel loop steps through a slice with i * 4 and no row offset, which is right
            // only while rows are packed without gaps, as these two checks require.
            EXPECT_EQ(static_cast<UINT>(box.RowPitch), w * 4);
            EXPECT_EQ(static_cast<UINT>(box.SlicePitch), w * h * 4);
            for (UINT z = 0; z < d; ++z)
                for (UINT i = 0; i < w * h; ++i)
                {
                    uint32_t texel = 0;
                    std::memcpy(&texel, static_cast<const uint8_t*>(box.pBits) + z * box.SlicePitch + i * 4, 4);
                    EXPECT_EQ(texel, VolumeTexel(z, level, i)) << level << " " << z << " " << i;
                }
            volume->UnlockBox(level);
        }
        volume->Release();
    }

    // Files that are no volume the device can hold.
    std::vector<uint8_t> cut(dds.begin(), dds.end() - 1);
    // This file is complete, unlike the cut one; its 512 slices alone must get it refused.
    std::vector<uint8_t> deep = MakeVolumeDds(2, 2, 512, 1);
    for (const std::vector<uint8_t>* bad : {&cut, &deep})
    {
        IDirect3DVolumeTexture9* volume = reinterpret_cast<IDirect3DVolumeTexture9*>(1);
        EXPECT_EQ(D3DXERR_INVALIDDATA, D3DXCreateVolumeTextureFromFileInMemory(
                                           device, bad->data(), static_cast<UINT>(bad->size()), &volume));
        EXPECT_EQ(volume, nullptr);
    }
    // A volume is no 2D texture.
    IDirect3DTexture9* flat = nullptr;
    EXPECT_EQ(D3DXERR_INVALIDDATA,
              D3DXCreateTextureFromFileInMemory(device, dds.data(), static_cast<UINT>(dds.size()), &flat));
}

// The Ex loader's size, level, format, pool and colour-key choices.
TEST_F(D3DXDeviceTest, ExLoadsTakeSizeLevelsFormatAndKey)
{
    // One level only, so in the cases with more levels the loader has to make the others itself.
    std::vector<uint8_t> dds = MakeDds(8, 4, 1, false);
    struct Case
    {
        const char* name;
        UINT width, height, levels;
        D3DFORMAT format;
        D3DCOLOR key;
        HRESULT result;
        UINT gotWidth, gotHeight, gotLevels;
        D3DFORMAT gotFormat;
    };
    // For an 8 x 4 image the full chain is 8 x 4, 4 x 2, 2 x 1 and 1 x 1. A level count of 0 asks
    // for all four, and 9 is cut down to four instead of being refused. Size 0 and the default
    // constants all mean the file's size here. In the refused rows the last four values are not
    // looked at.
    const Case cases[] = {
        {"file size, one level", 0, 0, 1, D3DFMT_A8R8G8B8, 0, D3D_OK, 8, 4, 1, D3DFMT_A8R8G8B8},
        {"default size, full chain", D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, 0, D3D_OK, 8, 4, 4,
         D3DFMT_A8R8G8B8},
        {"x8 format", D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 1, D3DFMT_X8R8G8B8, 0, D3D_OK, 8, 4, 1, D3DFMT_X8R8G8B8},
        {"resampled", 4, 2, 1, D3DFMT_A8R8G8B8, 0, D3D_OK, 4, 2, 1, D3DFMT_A8R8G8B8},
        {"levels past the chain", 0, 0, 9, D3DFMT_A8R8G8B8, 0, D3D_OK, 8, 4, 4, D3DFMT_A8R8G8B8},
        {"another format", 0, 0, 1, D3DFMT_R5G6B5, 0, D3DERR_INVALIDCALL, 0, 0, 0, D3DFMT_UNKNOWN},
        {"too large", 9000, 4, 1, D3DFMT_A8R8G8B8, 0, D3DERR_INVALIDCALL, 0, 0, 0, D3DFMT_UNKNOWN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* t = nullptr;
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, dds.data(), static_cast<UINT>(dds.size()), c.width,
                                                      c.height, c.levels, 0, c.format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, c.key, &info, nullptr, &t),
                  c.result);
        // The info describes the file, not the texture: the width is 8 for the row resampled to 4
        // and for the refused rows as well.
        EXPECT_EQ(info.Width, 8u);
        if (c.result != D3D_OK)
        {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        D3DSURFACE_DESC d;
        t->GetLevelDesc(0, &d);
        EXPECT_EQ(d.Width, c.gotWidth);
        EXPECT_EQ(d.Height, c.gotHeight);
        EXPECT_EQ(d.Format, c.gotFormat);
        EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(t->GetLevelCount(), c.gotLevels);
        t->Release();
    }
    // A key equal to a texel (alpha included) makes it transparent black; others stay.
    IDirect3DTexture9* t = nullptr;
    // Texel i of this file is 0xFF000000 | i, so the key 0xFF000003 matches texel 3 and no other.
    // Its neighbour 2 must come through unchanged.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, dds.data(), static_cast<UINT>(dds.size()), 0, 0, 1, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                  0xFF000003, nullptr, nullptr, &t),
              D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* px = static_cast<const uint32_t*>(lr.pBits);
    EXPECT_EQ(px[3], 0u);
    EXPECT_EQ(px[2], 0xFF000002u);
    t->UnlockRect(0);
    t->Release();
    // Missing files fail without a texture.
    EXPECT_NE(D3DXCreateTextureFromFileExA(device, "no\\such\\file.dds", 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &t),
              D3D_OK);
    // t still held the address of the texture released above, so null here shows that the failed
    // load cleared it.
    EXPECT_EQ(t, nullptr);
    D3DXIMAGE_INFO info{};
    EXPECT_NE(D3DXGetImageInfoFromFileA("no\\such\\file.dds", &info), D3D_OK);
    EXPECT_NE(D3DXCreateTextureFromFileA(device, "no\\such\\file.dds", &t), D3D_OK);
}

TEST_F(D3DXDeviceTest, BlockCompressedPicturesAskedForIn32BitsAreDecoded)
{
    // Red 0xF800 and blue 0x001F as the two end colours; the first texels pick the indices shown.
    const std::vector<uint8_t> redBlue = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    // The order of the ends picks the DXT1 mode. With the larger value first, as in redBlue, there
    // are four colours; with 0x001F before 0xF800 there are three and index 3 is transparent
    // black.
    const std::vector<uint8_t> blueRed = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0x00, 0x00, 0x00};
    // With all indices 0 every texel is plain red, so in the DXT3 and DXT5 cases only the alpha
    // can differ.
    const std::vector<uint8_t> red = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Builds a 16-byte block, the 8 alpha bytes ahead of the 8 colour bytes as DXT3 and DXT5 store
    // them. The first part is taken by value, so appending does not change the caller's vector.
    auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case
    {
        const char* name;
        uint32_t fourcc;
        std::vector<uint8_t> block;
        uint32_t first[4]; // the first four texels, A8R8G8B8
    };
    // Values in between are cut, not rounded. Two thirds of 255 is 0xAA, one third 0x55, and half
    // of it 0x7F. DXT3 reads the low four bits first and repeats the digit: 0x0F gives FF, 00 and
    // 0x70 gives 00, 77. In DXT5 the third texel uses index 2, six sevenths of the way to 255:
    // 218, or 0xDA.
    const Case cases[] = {
        {"DXT1 with four colours: the ends and two thirds between",
         MAKEFOURCC('D', 'X', 'T', '1'),
         redBlue,
         {0xFFFF0000u, 0xFF0000FFu, 0xFFAA0055u, 0xFF5500AAu}},
        {"DXT1 with three colours: the ends, halfway and transparent black",
         MAKEFOURCC('D', 'X', 'T', '1'),
         blueRed,
         {0xFF0000FFu, 0xFFFF0000u, 0xFF7F007Fu, 0x00000000u}},
        {"DXT3: four bits of alpha a texel",
         MAKEFOURCC('D', 'X', 'T', '3'),
         join({0x0F, 0x70, 0, 0, 0, 0, 0, 0}, red),
         {0xFFFF0000u, 0x00FF0000u, 0x00FF0000u, 0x77FF0000u}},
        {"DXT5: alphas between two ends",
         MAKEFOURCC('D', 'X', 'T', '5'),
         join({0xFF, 0x00, 0x88, 0x00, 0, 0, 0, 0}, red),
         {0xFFFF0000u, 0x00FF0000u, 0xDAFF0000u, 0xFFFF0000u}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> dds = MakeDxtDds(c.fourcc, c.block);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, dds.data(), static_cast<UINT>(dds.size()), 0, 0, 1, 0,
                                                      D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      nullptr, nullptr, &t),
                  D3D_OK);
        D3DSURFACE_DESC desc;
        t->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
        D3DLOCKED_RECT lr;
        ASSERT_EQ(t->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        const auto* px = static_cast<const uint32_t*>(lr.pBits);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(px[i], c.first[i]) << "texel " << i;
        t->UnlockRect(0);
        t->Release();
    }
    // Asked for in its own format the picture stays compressed; a block cut short is refused.
    const std::vector<uint8_t> dds = MakeDxtDds(MAKEFOURCC('D', 'X', 'T', '1'), redBlue);
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, dds.data(), static_cast<UINT>(dds.size()), 0, 0, 1, 0,
                                                  D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    D3DSURFACE_DESC desc;
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    t->Release();
    t = nullptr;
    // Half of the 8-byte block goes: the two end colours remain, the indices are missing.
    const std::vector<uint8_t> cut(dds.begin(), dds.end() - 4);
    EXPECT_NE(D3DXCreateTextureFromFileInMemoryEx(device, cut.data(), static_cast<UINT>(cut.size()), 0, 0, 1, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(t, nullptr);
}
