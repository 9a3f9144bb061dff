/*
 * Implements rotation arithmetic on four floats: products, conversion to and from matrices and
 * angle-axis form, interpolation, text output and streaming. Most of the formulas assume unit
 * length and do not check it. Squad is built from three Slerp calls, and Slerp blends linearly
 * with a corrected parameter, then calls FastNormalize to bring the result back near unit length.
 * Intermediate uses Log and Exp to derive a control point from three neighbouring keys.
 */
#include "engine/main/NiQuaternion.h"

#include "engine/main/NiMath.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiSystem.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const NiQuaternion NiQuaternion::IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

namespace
{
// The constants of the fast normalisation, computed once in single precision.
const float g_fIsqrtNeighborhood = 0.959066f;
// Additive and factor describe the tangent line to 1/sqrt(x) at the neighbourhood point, both
// scaled slightly up to spread the error. For a squared length of 1 the line gives about 0.9996.
const float g_fIsqrtScale = 1.000311f;
const float g_fIsqrtAdditive = g_fIsqrtScale / std::sqrt(g_fIsqrtNeighborhood);
const float g_fIsqrtFactor = -0.5f * g_fIsqrtScale / (std::sqrt(g_fIsqrtNeighborhood) * g_fIsqrtNeighborhood);

// Evaluates that line: fM is a squared length and fS the slope, and the result approximates
// 1/sqrt(fM) without a root or a division.
float IsqrtApprox(float fM, float fS)
{
    return g_fIsqrtAdditive + (fM - g_fIsqrtNeighborhood) * fS;
}
} // namespace

// The order of the factors matters: x times y gives z, y times x gives minus z. For unit factors,
// ToRotation of the product equals the matrix product of the factors in the same order.
NiQuaternion NiQuaternion::operator*(const NiQuaternion& q) const
{
    return NiQuaternion(m_fW * q.m_fW - m_fX * q.m_fX - m_fY * q.m_fY - m_fZ * q.m_fZ,
                        m_fW * q.m_fX + m_fX * q.m_fW + m_fY * q.m_fZ - m_fZ * q.m_fY,
                        m_fW * q.m_fY + m_fY * q.m_fW + m_fZ * q.m_fX - m_fX * q.m_fZ,
                        m_fW * q.m_fZ + m_fZ * q.m_fW + m_fX * q.m_fY - m_fY * q.m_fX);
}

float NiQuaternion::Dot(const NiQuaternion& p, const NiQuaternion& q)
{
    return p.m_fW * q.m_fW + p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ;
}

void NiQuaternion::Normalize()
{
    float fLength = NiSqrt(m_fW * m_fW + m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    m_fW /= fLength;
    m_fX /= fLength;
    m_fY /= fLength;
    m_fZ /= fLength;
}

void NiQuaternion::FastNormalize()
{
    float fM = m_fW * m_fW + m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ;
    float fG = IsqrtApprox(fM, g_fIsqrtFactor);
    // The line loses accuracy away from its tangent point, so shorter inputs get one or two more
    // passes. fM * fG * fG is the squared length after scaling by fG, and its own correction
    // multiplies in. For fM = 0.5, fG goes from 1.266 to 1.399 to 1.4144, against an exact 1.4142.
    // Lengths above 1 get no extra pass, so callers must stay close to unit length on that side.
    if (fM <= 0.915212f)
    {
        fG = fG * IsqrtApprox(fM * fG * fG, g_fIsqrtFactor);
        if (fM <= 0.6521197f)
            fG = fG * IsqrtApprox(fM * fG * fG, g_fIsqrtFactor);
    }
    m_fW *= fG;
    m_fX *= fG;
    m_fY *= fG;
    m_fZ *= fG;
}

void NiQuaternion::FromRotation(const NiMatrix3& kRot)
{
    const float(&m)[3][3] = kRot.m_pEntry;
    float fTrace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation matrix the trace is 4w*w - 1, so the root below is 2w, and each difference of
    // mirrored entries is 4w times a component. A positive trace keeps w above one half, and the
    // division well conditioned.
    if (fTrace > 0.0f)
    {
        float fRoot = NiSqrt(fTrace + 1.0f);
        m_fW = fRoot * 0.5f;
        fRoot = 0.5f / fRoot;
        m_fX = (m[2][1] - m[1][2]) * fRoot;
        m_fY = (m[0][2] - m[2][0]) * fRoot;
        m_fZ = (m[1][0] - m[0][1]) * fRoot;
        return;
    }
    static const int s_aiNext[3] = {1, 2, 0};
    int i = 0;
    // With w small, the largest diagonal entry picks the largest of x, y and z to divide by. A
    // half turn about x has the diagonal 1, -1, -1, so i stays 0, the root is 2, x becomes 1 and w
    // 0.
    if (m[1][1] > m[0][0])
        i = 1;
    if (m[2][2] > m[i][i])
        i = 2;
    // i, j and k stay in cyclic order, which gives the difference used for w its correct sign.
    int j = s_aiNext[i];
    int k = s_aiNext[j];
    float fRoot = NiSqrt(m[i][i] - m[j][j] - m[k][k] + 1.0f);
    float* apfQuat[3] = {&m_fX, &m_fY, &m_fZ};
    *apfQuat[i] = fRoot * 0.5f;
    fRoot = 0.5f / fRoot;
    m_fW = (m[k][j] - m[j][k]) * fRoot;
    *apfQuat[j] = (m[j][i] + m[i][j]) * fRoot;
    *apfQuat[k] = (m[k][i] + m[i][k]) * fRoot;
}

void NiQuaternion::ToRotation(NiMatrix3& kRot) const
{
#if defined(__SSE2__)
    static_assert(offsetof(NiQuaternion, m_fW) == 0 && offsetof(NiQuaternion, m_fX) == sizeof(float) &&
                      offsetof(NiQuaternion, m_fY) == 2 * sizeof(float) &&
                      offsetof(NiQuaternion, m_fZ) == 3 * sizeof(float),
                  "a quaternion is w, x, y and z, one float after the other");
    // The entries below, three in each of four lanes; each is a sum of two products, so the
    // lanes give the entries' bits whatever side a product stands on.
    const __m128 kQ = _mm_loadu_ps(&m_fW);                                  // w x y z
    // _MM_SHUFFLE lists the highest lane first, so the comments at the right read its arguments
    // from last to first. The fourth lane is filler that is not stored.
    const __m128 kA = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 1, 1, 2));      // y x x
    const __m128 kB = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 2, 3, 3));      // z z y
    const __m128 kLeft = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 2, 1, 1));   // x x y
    const __m128 kRight = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 3, 3, 2));  // y z z
    const __m128 kW = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 0, 0, 0));      // w w w
    const __m128 kAcross = _mm_shuffle_ps(kQ, kQ, _MM_SHUFFLE(0, 1, 2, 3)); // z y x
    const __m128 kTwo = _mm_set1_ps(2.0f);
    const __m128 kSquares = _mm_add_ps(_mm_mul_ps(kA, kA), _mm_mul_ps(kB, kB)); // y2+z2 x2+z2 x2+y2
    const __m128 kDiagonal = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(kTwo, kSquares));
    const __m128 kProducts = _mm_mul_ps(kLeft, kRight);                    // xy xz yz
    const __m128 kTurns = _mm_mul_ps(kW, kAcross);                         // wz wy wx
    const __m128 kPlus = _mm_mul_ps(kTwo, _mm_add_ps(kProducts, kTurns));  // [1][0] [0][2] [2][1]
    const __m128 kMinus = _mm_mul_ps(kTwo, _mm_sub_ps(kProducts, kTurns)); // [0][1] [2][0] [1][2]
    // Into the matrix as three stores that do not overlap, (00 01 02 10), (11 12 20 21) and 22, the
    // pieces a copy of the matrix reads.
    const __m128 kDM = _mm_unpacklo_ps(kDiagonal, kMinus); // [0][0] [0][1] [1][1] [2][0]
    // Lanes 0 and 1 come from the first operand, lanes 2 and 3 from the second, giving [0][0]
    // [0][1] [0][2] [1][0].
    const __m128 kBlock0 = _mm_shuffle_ps(kDM, kPlus, _MM_SHUFFLE(0, 1, 1, 0));
    const __m128 kDMm = _mm_shuffle_ps(kDiagonal, kMinus, _MM_SHUFFLE(2, 2, 1, 1)); // [1][1] [1][1] [1][2] [1][2]
    const __m128 kMP = _mm_shuffle_ps(kMinus, kPlus, _MM_SHUFFLE(2, 2, 1, 1));      // [2][0] [2][0] [2][1] [2][1]
    const __m128 kBlock1 = _mm_shuffle_ps(kDMm, kMP, _MM_SHUFFLE(2, 0, 2, 0));
    float* pf = &kRot.m_pEntry[0][0];
    _mm_storeu_ps(pf, kBlock0);
    _mm_storeu_ps(pf + 4, kBlock1);
    // Writes a single float, because a four-lane store here would run past the ninth entry.
    _mm_store_ss(pf + 8, _mm_shuffle_ps(kDiagonal, kDiagonal, _MM_SHUFFLE(2, 2, 2, 2)));
#else
    // The same formulas as the vector branch, so a change to one must be made in both. A quarter
    // turn about z has w = z = 0.7071, giving [0][1] = -1 and [1][0] = 1.
    const float w = m_fW, x = m_fX, y = m_fY, z = m_fZ;
    kRot.m_pEntry[0][0] = 1.0f - 2.0f * (y * y + z * z);
    kRot.m_pEntry[0][1] = 2.0f * (x * y - w * z);
    kRot.m_pEntry[0][2] = 2.0f * (x * z + w * y);
    kRot.m_pEntry[1][0] = 2.0f * (x * y + w * z);
    kRot.m_pEntry[1][1] = 1.0f - 2.0f * (x * x + z * z);
    kRot.m_pEntry[1][2] = 2.0f * (y * z - w * x);
    kRot.m_pEntry[2][0] = 2.0f * (x * z - w * y);
    kRot.m_pEntry[2][1] = 2.0f * (y * z + w * x);
    kRot.m_pEntry[2][2] = 1.0f - 2.0f * (x * x + y * y);
#endif
}

// The angle is in radians and the axis must have unit length, or the result does not. A half turn
// about z gives w = 0 and z = 1.
void NiQuaternion::FromAngleAxis(float fAngle, const NiPoint3& kAxis)
{
    float fHalf = 0.5f * fAngle;
    float fSin = NiSin(fHalf);
    m_fW = NiCos(fHalf);
    m_fX = fSin * kAxis.x;
    m_fY = fSin * kAxis.y;
    m_fZ = fSin * kAxis.z;
}

void NiQuaternion::ToAngleAxis(float& fAngle, NiPoint3& kAxis) const
{
    float fLength = NiSqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    // The vector part's length is the sine of half the angle. Near zero the axis is undefined, so
    // callers get a zero axis here rather than a unit one.
    if (fLength < 0.001f)
    {
        fAngle = 0.0f;
        kAxis = NiPoint3(0.0f, 0.0f, 0.0f);
        return;
    }
    fAngle = 2.0f * NiACos(m_fW);
    float fRecip = 1.0f / fLength;
    kAxis = NiPoint3(m_fX * fRecip, m_fY * fRecip, m_fZ * fRecip);
}

NiQuaternion NiQuaternion::Log(const NiQuaternion& q)
{
    float fAngle = NiACos(q.m_fW);
    float fSin = NiSin(fAngle);
    // Turns sine times axis into angle times axis. The ratio tends to 1 as the angle goes to 0,
    // where dividing would be 0/0.
    float fFactor = NiAbs(fSin) < 0.001f ? 1.0f : fAngle / fSin;
    return NiQuaternion(0.0f, fFactor * q.m_fX, fFactor * q.m_fY, fFactor * q.m_fZ);
}

// Reverses Log: the vector part is read as half angle times axis, and the w of q is ignored.
NiQuaternion NiQuaternion::Exp(const NiQuaternion& q)
{
    float fAngle = NiSqrt(q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ);
    float fSin = NiSin(fAngle);
    float fFactor = NiAbs(fSin) < 0.001f ? 1.0f : fSin / fAngle;
    return NiQuaternion(NiCos(fAngle), fFactor * q.m_fX, fFactor * q.m_fY, fFactor * q.m_fZ);
}

NiQuaternion NiQuaternion::Slerp(float fT, const NiQuaternion& p, const NiQuaternion& q)
{
    float fCos = Dot(p, q);
    float fFactor = 1.0f - 0.8227969f * fCos;
    float fK = 0.5854922f * (fFactor * fFactor);
    // Bends the parameter so that the straight blend moves at a nearly even angular speed. It
    // leaves 0, 0.5 and 1 unchanged; with fCos = 0, 0.25 becomes about 0.305. The upper half
    // mirrors the lower, so the branches meet at 0.5.
    auto Correct = [fK](float u) { return u + fK * u * (u - 1.0f) * (2.0f * u - 1.0f); };
    float fTPrime = fT <= 0.5f ? Correct(fT) : 1.0f - Correct(1.0f - fT);
    NiQuaternion kResult = p + (q - p) * fTPrime;
    kResult.FastNormalize();
    return kResult;
}

NiQuaternion NiQuaternion::Intermediate(const NiQuaternion& q0, const NiQuaternion& q1, const NiQuaternion& q2)
{
    // The conjugate stands in for the inverse, so q1 must have unit length. If q0 and q2 lie
    // symmetrically about q1, the two logs cancel and the result is q1 itself.
    NiQuaternion kInv = q1.Conjugate();
    NiQuaternion kSum = Log(kInv * q2) + Log(kInv * q0);
    return q1 * Exp(kSum * -0.25f);
}

NiQuaternion NiQuaternion::Squad(float fT, const NiQuaternion& p, const NiQuaternion& a, const NiQuaternion& b,
                                 const NiQuaternion& q)
{
    // The outer weight is 0 at both ends and 0.5 in the middle, so the curve starts at p, ends at
    // q and is only drawn towards a and b between them.
    return Slerp(2.0f * fT * (1.0f - fT), Slerp(fT, p, q), Slerp(fT, a, b));
}

char* NiQuaternion::GetViewerString(const char* pcPrefix) const
{
    if (!pcPrefix)
        pcPrefix = "";
    // Four %g floats take at most 48 characters, and the fixed text with its terminator 16, so 128
    // leaves room to spare.
    size_t stLength = std::strlen(pcPrefix) + 128;
    return NiViewerStringFormat(static_cast<unsigned int>(stLength), "%s: (w=%g,x=%g,y=%g,z=%g)", pcPrefix, m_fW, m_fX,
                                m_fY, m_fZ);
}

void NiQuaternion::LoadBinary(NiBinaryStream& kStream)
{
    NiStreamLoadFields(kStream, m_fW, m_fX, m_fY, m_fZ);
}

void NiQuaternion::SaveBinary(NiBinaryStream& kStream)
{
    float* apf[4] = {&m_fW, &m_fX, &m_fY, &m_fZ};
    for (float* pf : apf)
    {
        // The snap changes this object as well as the stream, which is why the method is not
        // const. The components go out in w, x, y, z order, the order LoadBinary reads them.
        if (*pf != 0.0f && NiAbs(*pf) <= 1e-08f)
            *pf = 0.0f;
        NiStreamSaveBinary(kStream, *pf);
    }
}
