// Matrix, vector, quaternion and plane functions with Direct3D's row vectors (v' = v * M).
#include <cmath>
#include <cstring>

#include "platform/d3dx9/D3DX9.h"

// Builds and combines matrices, vectors, quaternions and planes through free functions that write
// to an out pointer and return it, so calls can be nested. Where an input has the same type as the
// output, the result is formed in full before *out is assigned, so both may be one object;
// operator*= and LookAt depend on this. A product a * b applies a first, and translation sits in
// the fourth row. The inverse and the line intersection return nullptr on failure and leave out
// untouched. The last two functions convert between 32-bit and 16-bit floats by their bits.
D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
                       float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
    _11 = m11;
    _12 = m12;
    _13 = m13;
    _14 = m14;
    _21 = m21;
    _22 = m22;
    _23 = m23;
    _24 = m24;
    _31 = m31;
    _32 = m32;
    _33 = m33;
    _34 = m34;
    _41 = m41;
    _42 = m42;
    _43 = m43;
    _44 = m44;
}

// Since v * (A * B) equals (v * A) * B, the left matrix acts first on a vector.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& o) const
{
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, this, &o);
    return r;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& o)
{
    D3DXMatrixMultiply(this, this, &o);
    return *this;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out)
{
    std::memset(out->m, 0, sizeof out->m);
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

// Compares exactly, without a tolerance: a matrix that is off by one rounding step is no identity,
// a -0.0f passes as zero, and a NaN fails.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m->m[i][j] != (i == j ? 1.0f : 0.0f))
                return FALSE;
    return TRUE;
}

// The order of the factors matters. Scaling by 2 times a translation by 1 takes x = 3 to 7, while
// the translation times the scaling takes it to 8.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    // Collected apart from out because operator*= passes the same matrix as out and a; writing in
    // place would change elements that later sums still read.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] =
                a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] + a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

// Row i of the result is column i of the product, so one row dotted with a vector gives one
// transformed component. The translation ends up in _14, _24 and _34.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b)
{
    D3DXMATRIX r;
    D3DXMatrixMultiply(&r, a, b);
    return D3DXMatrixTranspose(out, &r);
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m)
{
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

namespace
{
// Cofactor expansion in double precision: the inverse and the determinant.
bool Invert(const D3DXMATRIX& m, D3DXMATRIX* out, double* det)
{
    // The elements are flattened row by row, so a[6] is _23. Double precision lessens the rounding
    // loss when the products of three elements cancel each other.
    double a[16], inv[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m.m[i / 4][i % 4];
    // inv receives the cofactors already transposed: inv[4], in row 2 and column 1, belongs to
    // a[1]. These are not yet divided by the determinant.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Expansion along the first row, whose cofactors are inv[0], inv[4], inv[8] and inv[12]. *det
    // is set before the test below, so callers get it for a singular matrix too.
    double d = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    *det = d;
    // Just an exact zero or a non-finite value counts as singular; a tiny determinant still yields
    // an inverse, with large elements.
    if (d == 0.0 || !std::isfinite(d))
        return false;
    // out is null when the determinant alone is wanted. The division happens in double, and the
    // narrowing to float comes last.
    if (out)
        for (int i = 0; i < 16; ++i)
            out->m[i / 4][i % 4] = static_cast<float>(inv[i] / d);
    return true;
}
} // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m)
{
    double d;
    // The returned flag can be ignored, because d is set on both paths and is 0 for a singular
    // matrix.
    Invert(*m, nullptr, &d);
    return static_cast<float>(d);
}

// For a singular matrix the result is nullptr, out keeps its old contents, and the determinant is
// still stored if the caller gave a place for it.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m)
{
    D3DXMATRIX r;
    double d;
    bool ok = Invert(*m, &r, &d);
    if (determinant)
        *determinant = static_cast<float>(d);
    if (!ok)
        return nullptr;
    *out = r;
    return out;
}

// With w = 1 the fourth row is added to the point, so x = 10 takes (1, 2, 3) to (11, 2, 3).
// Directions, with w = 0, are not moved.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->_41 = x;
    out->_42 = y;
    out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float x, float y, float z)
{
    D3DXMatrixIdentity(out);
    out->_11 = x;
    out->_22 = y;
    out->_33 = z;
    return out;
}

// The angle is in radians, and a positive one turns +y towards +z: a quarter turn takes (0, 1, 0)
// to the second row, (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->_22 = c;
    out->_23 = s;
    out->_32 = -s;
    out->_33 = c;
    return out;
}

// The negative sine stands in _13 here, unlike in the X and Z rotations where it is below the
// diagonal, because a positive angle turns +z towards +x.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->_11 = c;
    out->_13 = -s;
    out->_31 = s;
    out->_33 = c;
    return out;
}

// A positive angle turns +x towards +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float a)
{
    D3DXMatrixIdentity(out);
    float c = std::cos(a), s = std::sin(a);
    out->_11 = c;
    out->_12 = s;
    out->_21 = -s;
    out->_22 = c;
    return out;
}

// The axis may have any length but zero: a zero axis stays zero in the normalization and leaves
// just the cosine on the diagonal. For the axis (0, 0, 1) the terms reduce to those of
// D3DXMatrixRotationZ.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    D3DXMatrixIdentity(out);
    out->_11 = t * v.x * v.x + c;
    out->_12 = t * v.x * v.y + s * v.z;
    out->_13 = t * v.x * v.z - s * v.y;
    out->_21 = t * v.x * v.y - s * v.z;
    out->_22 = t * v.y * v.y + c;
    out->_23 = t * v.y * v.z + s * v.x;
    out->_31 = t * v.x * v.z + s * v.y;
    out->_32 = t * v.y * v.z - s * v.x;
    out->_33 = t * v.z * v.z + c;
    return out;
}

// Expects a unit quaternion and does not normalize it; another length would distort the result.
// With z = w = 0.7071, _11 becomes 0 and _12 becomes 1, a quarter turn from +x to +y.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q)
{
    float x = q->x, y = q->y, z = q->z, w = q->w;
    D3DXMatrixIdentity(out);
    out->_11 = 1.0f - 2.0f * (y * y + z * z);
    out->_12 = 2.0f * (x * y + z * w);
    out->_13 = 2.0f * (x * z - y * w);
    out->_21 = 2.0f * (x * y - z * w);
    out->_22 = 1.0f - 2.0f * (x * x + z * z);
    out->_23 = 2.0f * (y * z + x * w);
    out->_31 = 2.0f * (x * z + y * w);
    out->_32 = 2.0f * (y * z - x * w);
    out->_33 = 1.0f - 2.0f * (x * x + y * y);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll)
{
    // Roll about z, then pitch about x, then yaw about y.
    D3DXMATRIX z, x, y;
    D3DXMatrixRotationZ(&z, roll);
    D3DXMatrixRotationX(&x, pitch);
    D3DXMatrixRotationY(&y, yaw);
    D3DXMATRIX zx;
    // Rotations do not commute, so the factors must stay in the order z, x, y, the reverse of the
    // parameter order.
    D3DXMatrixMultiply(&zx, &z, &x);
    return D3DXMatrixMultiply(out, &zx, &y);
}

// Builds a view matrix whose first three columns are the camera's axes and whose last row moves
// the eye to the origin. With the eye at (0, 0, -5), the target at the origin and up along +y, the
// left-handed form has identity axes and _43 = 5, so the target lands at depth 5.
static D3DXMATRIX* LookAt(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up,
                          bool rightHanded)
{
    // Handedness changes just this subtraction: the left-handed camera looks along +z, the
    // right-handed one along -z. The x axis follows through the cross product.
    D3DXVECTOR3 zaxis = rightHanded ? *eye - *at : *at - *eye, xaxis, yaxis;
    D3DXVec3Normalize(&zaxis, &zaxis);
    // up needs neither unit length nor a right angle to the view, but it must not be parallel to
    // it: the cross product would then be zero, and so would the x and y axes. yaxis needs no
    // normalization, being the cross product of two perpendicular unit vectors.
    D3DXVec3Cross(&xaxis, up, &zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    return LookAt(out, eye, at, up, false);
}

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up)
{
    return LookAt(out, eye, at, up, true);
}

// Puts the view depth in w, so that after the division zn maps to 0 and zf to 1. With zn = 1 and
// zf = 101, depth 101 gives (102.01 - 1.01) / 101 = 1. zn and zf must differ.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf)
{
    // fovy is the full vertical angle in radians: 90 degrees gives ys = 1, and an aspect of 2 then
    // gives xs = 0.5.
    float ys = 1.0f / std::tan(fovy / 2.0f), xs = ys / aspect;
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
    return out;
}

// Here w is -z, since visible points have negative z; z = -zn maps to 0 and z = -zf to 1.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf)
{
    float ys = 1.0f / std::tan(fovy / 2.0f), xs = ys / aspect;
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
    return out;
}

// l, r, b and t bound the window on the near plane. The terms in the third row shift it to the
// centre and vanish when l = -r and b = -t.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf)
{
    *out = D3DXMATRIX(2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, (l + r) / (l - r), (t + b) / (b - t),
                      zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
    return out;
}

// w stays 1, so depth is linear from 0 at zn to 1 at zf, and size does not shrink with distance.
// With a width of 800, x = 400 maps to 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf)
{
    *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return out;
}

// With l = 0, r = 800, b = 600 and t = 0, the point (0, 0) maps to (-1, 1) and (800, 600) to (1,
// -1), which gives pixel coordinates with y downwards.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf)
{
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                      (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}
float D3DXVec3LengthSq(const D3DXVECTOR3* v)
{
    return D3DXVec3Dot(v, v);
}
float D3DXVec3Length(const D3DXVECTOR3* v)
{
    return std::sqrt(D3DXVec3LengthSq(v));
}

// Swapping a and b negates the result; x cross y gives z.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    D3DXVECTOR3 r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
    return out;
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v)
{
    float len = D3DXVec3Length(v);
    // A zero vector gives zero instead of a NaN from the division. LookAt, the axis rotations and
    // D3DXPlaneFromPoints pass that zero on into their results.
    if (len == 0.0f)
    {
        *out = D3DXVECTOR3(0, 0, 0);
    }
    else
    {
        *out = D3DXVECTOR3(v->x / len, v->y / len, v->z / len);
    }
    return out;
}

// s is not clamped: 0 gives a, 1 gives b, and 2 goes as far again beyond b.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s)
{
    *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* t1, const D3DXVECTOR3* v2,
                             const D3DXVECTOR3* t2, float s)
{
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights of both ends and both tangents. At s = 0 just h1 is non-zero, at s = 1 just h3,
    // so the curve passes through v1 and v2; at 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2;
    const float h4 = s3 - s2;
    *out = D3DXVECTOR3(h1 * v1->x + h2 * t1->x + h3 * v2->x + h4 * t2->x,
                       h1 * v1->y + h2 * t1->y + h3 * v2->y + h4 * t2->y,
                       h1 * v1->z + h2 * t1->z + h3 * v2->z + h4 * t2->z);
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    // w = 1 makes the translation row count. The resulting w is handed back undivided.
    D3DXVECTOR4 in(v->x, v->y, v->z, 1.0f);
    return D3DXVec4Transform(out, &in, m);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r;
    D3DXVec3Transform(&r, v, m);
    // A w of zero has no finite projection, so the components are then left undivided.
    float w = r.w == 0.0f ? 1.0f : r.w;
    *out = D3DXVECTOR3(r.x / w, r.y / w, r.z / w);
    return out;
}

// Treats the vector as having w = 0, so translation is ignored. The length is not restored, and
// surface normals under uneven scaling need the inverse transpose as m.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m)
{
    D3DXVECTOR3 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31, v->x * m->_12 + v->y * m->_22 + v->z * m->_32,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33);
    *out = r;
    return out;
}

D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m)
{
    D3DXVECTOR4 r(v->x * m->_11 + v->y * m->_21 + v->z * m->_31 + v->w * m->_41,
                  v->x * m->_12 + v->y * m->_22 + v->z * m->_32 + v->w * m->_42,
                  v->x * m->_13 + v->y * m->_23 + v->z * m->_33 + v->w * m->_43,
                  v->x * m->_14 + v->y * m->_24 + v->z * m->_34 + v->w * m->_44);
    *out = r;
    return out;
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out)
{
    *out = D3DXQUATERNION(0, 0, 0, 1);
    return out;
}

// Direct3D's order: the result rotates by a first, then by b.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b)
{
    // The sum below is the usual product p * q, in which q acts first; taking p from b and q from
    // a makes a act first, as in D3DXMatrixMultiply. For a = (1, 0, 0, 0) and b = (0, 1, 0, 0) it
    // gives (0, 0, -1, 0).
    const D3DXQUATERNION& p = *b;
    const D3DXQUATERNION& q = *a;
    D3DXQUATERNION r(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                     p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
    *out = r;
    return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    float len = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    // A zero quaternion stays all zero; it does not become the identity.
    if (len == 0.0f)
    {
        *out = D3DXQUATERNION(0, 0, 0, 0);
    }
    else
    {
        *out = D3DXQUATERNION(q->x / len, q->y / len, q->z / len, q->w / len);
    }
    return out;
}

// The conjugate divided by the squared length, so inputs need not be unit: (0, 0, 0, 2) has n = 4
// and gives w = 0.5. The zero quaternion is divided by 1 and stays zero.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q)
{
    float n = q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w;
    if (n == 0.0f)
        n = 1.0f;
    *out = D3DXQUATERNION(-q->x / n, -q->y / n, -q->z / n, q->w / n);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle)
{
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, axis);
    // Half the angle, because a quaternion acts on both sides of the vector it turns. A quarter
    // turn about z gives (0, 0, 0.7071, 0.7071).
    float s = std::sin(angle / 2.0f);
    *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
    return out;
}

// Expects a pure rotation without scale. Each branch takes the root for a component that is large
// enough, since the other three are divided by it and a small divisor would magnify rounding
// errors.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m)
{
    float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    if (trace > 0.0f)
    {
        // For a rotation, trace + 1 is 4w², so s is 4w. The identity has trace 3, which gives s =
        // 4 and w = 1.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
    }
    else if (m->_11 > m->_22 && m->_11 > m->_33)
    {
        // Here s is 4x. A half turn about x has trace -1, where w is 0 and could not be the
        // divisor; s = 4 then gives x = 1.
        float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
        q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_31 + m->_13) / s, (m->_23 - m->_32) / s);
    }
    else if (m->_22 > m->_33)
    {
        float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
        q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    }
    else
    {
        float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
        q = D3DXQUATERNION((m->_31 + m->_13) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
    }
    *out = q;
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b, float t)
{
    float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative dot product means that b's negation is nearer.
    // Turning the sign makes the blend take the shorter arc.
    if (dot < 0.0f)
    {
        dot = -dot;
        sign = -1.0f;
    }
    float wa, wb;
    // Below about 1.8 degrees sin(theta) nears zero, so plain linear weights are used. This also
    // keeps a dot product rounded above 1 away from acos, which would return NaN. The linear
    // result is a little shorter than unit length.
    if (dot > 0.9995f)
    {
        wa = 1.0f - t;
        wb = t;
    }
    else
    {
        float theta = std::acos(dot), s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    *out = D3DXQUATERNION(wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z, wa * a->w + wb * b->w);
    return out;
}

// d is chosen so that the given point yields zero in D3DXPlaneDotCoord. The normal is taken as it
// is, without normalization.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal)
{
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

// The order of the points sets the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give a normal along +z,
// and swapping the last two flips it. Points on one line give a zero plane.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, const D3DXVECTOR3* c)
{
    D3DXVECTOR3 e1 = *b - *a, e2 = *c - *a, n;
    D3DXVec3Cross(&n, &e1, &e2);
    D3DXVec3Normalize(&n, &n);
    return D3DXPlaneFromPointNormal(out, a, &n);
}

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p)
{
    // The length is that of the normal alone, yet d is divided too, so the plane keeps its place:
    // (0, 0, 2, -4) becomes (0, 0, 1, -2), still z = 2.
    float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    if (len == 0.0f)
    {
        *out = D3DXPLANE(0, 0, 0, 0);
    }
    else
    {
        *out = D3DXPLANE(p->a / len, p->b / len, p->c / len, p->d / len);
    }
    return out;
}

// Positive on the side the normal points to; the value is a distance if the plane is normalized.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v)
{
    return p->a * v->x + p->b * v->y + p->c * v->z;
}

// Works on the endless line through a and b, so the point may lie outside the segment. A parallel
// line gives nullptr, even one lying within the plane.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a, const D3DXVECTOR3* b)
{
    D3DXVECTOR3 d = *b - *a;
    float denom = D3DXPlaneDotNormal(p, &d);
    if (denom == 0.0f)
        return nullptr;
    // For the plane z = 2 and a line from z = 0 to z = 4, denom is 4 and the dot at a is -2, so t
    // is 0.5.
    float t = -D3DXPlaneDotCoord(p, a) / denom;
    *out = *a + d * t;
    return out;
}

// Multiplies the four coefficients by m as a plain row vector. To move a plane along with points
// transformed by M, pass the inverse transpose of M, which keeps the dot product of plane and
// point unchanged.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m)
{
    D3DXVECTOR4 v(p->a, p->b, p->c, p->d), r;
    D3DXVec4Transform(&r, &v, m);
    *out = D3DXPLANE(r.x, r.y, r.z, r.w);
    return out;
}

// ---- half floats: round to nearest even, infinities and NaN kept, denormals both ways ----

D3DXFLOAT16* D3DXFloat32To16Array(D3DXFLOAT16* out, const float* in, UINT n)
{
    for (UINT i = 0; i < n; ++i)
    {
        uint32_t f;
        std::memcpy(&f, &in[i], 4);
        uint32_t sign = (f >> 16) & 0x8000u;
        int32_t exponent = static_cast<int32_t>((f >> 23) & 0xFF);
        uint32_t mantissa = f & 0x7FFFFFu;
        uint16_t h;
        if (exponent == 0xFF)
        {
            // A NaN becomes a quiet NaN without its payload; infinity keeps a zero mantissa.
            h = static_cast<uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0));
        }
        else
        {
            // Changes the exponent bias from 127 to 15: 1.0f has exponent 127, so e = 15 and the
            // half is 0x3C00.
            int32_t e = exponent - 127 + 15;
            if (e >= 31)
            {
                h = static_cast<uint16_t>(sign | 0x7C00u);
            }
            else if (e <= 0)
            {
                // Values below 2^-25, half the smallest half denormal, round to a signed zero.
                // Float zeros and denormals land here too.
                if (e < -10)
                {
                    h = static_cast<uint16_t>(sign);
                }
                else
                {
                    // Half denormals have no implied leading one, so it is made explicit before
                    // shifting. The shift runs from 14 to 24; 2^-24 has e = -9 and shift 23, which
                    // leaves 1.
                    mantissa |= 0x800000u;
                    uint32_t shift = static_cast<uint32_t>(14 - e);
                    uint32_t half = mantissa >> shift;
                    uint32_t rest = mantissa & ((1u << shift) - 1);
                    uint32_t mid = 1u << (shift - 1);
                    // A tie rounds to the even value, so 2^-25 becomes 0. A carry to 0x400 is
                    // already the smallest normal half.
                    if (rest > mid || (rest == mid && (half & 1)))
                        ++half;
                    h = static_cast<uint16_t>(sign | half);
                }
            }
            else
            {
                uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
                uint32_t rest = mantissa & 0x1FFFu;
                // 65520 is a tie on the odd 0x7BFF, so it carries to 0x7C00, infinity.
                if (rest > 0x1000u || (rest == 0x1000u && (half & 1)))
                    ++half; // may carry into the exponent
                h = static_cast<uint16_t>(sign | half);
            }
        }
        out[i].value = h;
    }
    return out;
}

// Each half has an exact float counterpart, so nothing is rounded here.
float* D3DXFloat16To32Array(float* out, const D3DXFLOAT16* in, UINT n)
{
    for (UINT i = 0; i < n; ++i)
    {
        uint16_t h = in[i].value;
        uint32_t sign = static_cast<uint32_t>(h & 0x8000u) << 16;
        uint32_t exponent = (h >> 10) & 0x1F;
        uint32_t mantissa = h & 0x3FFu;
        uint32_t f;
        if (exponent == 0)
        {
            if (mantissa == 0)
            {
                f = sign;
            }
            else
            {
                // Shifts a denormal until its leading one reaches bit 10, which the mask below
                // then drops. For h = 1 that takes ten shifts, so e = 9 and the exponent is 103,
                // giving 2^-24.
                int e = -1;
                do
                {
                    ++e;
                    mantissa <<= 1;
                } while (!(mantissa & 0x400u));
                f = sign | (static_cast<uint32_t>(127 - 15 - e) << 23) | ((mantissa & 0x3FFu) << 13);
            }
        }
        else if (exponent == 31)
        {
            f = sign | 0x7F800000u | (mantissa << 13);
        }
        else
        {
            f = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
        }
        std::memcpy(&out[i], &f, 4);
    }
    return out;
}
