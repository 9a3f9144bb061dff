#pragma once
// A transform's product with another transform and with a point, four lanes at a time, for the
// update pass's world transforms and bounds. Each lane takes the products and sums of
// NiTransform's operators in their order (no fused multiply-add: -ffp-contract=off), so the bits
// are the operators'. Where SSE2 is missing the operators themselves are used.
#include "engine/main/NiTransform.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace NiTransformLanes
{
static_assert(offsetof(NiTransform, m_Rotate) == 0 && offsetof(NiTransform, m_Translate) == 9 * sizeof(float) &&
                  offsetof(NiTransform, m_fScale) == 12 * sizeof(float),
              "a transform is its rotation's rows, its translation and its scale, one float after the other");

// The rows of kT's rotation, four floats each: the fourth lane is the next row's first entry (the
// translation's x for the last row), never used.
struct SRows
{
    __m128 m_kRow0, m_kRow1, m_kRow2, m_kTranslateScale;
};

inline SRows LoadRows(const NiTransform& kT)
{
    const float* pf = &kT.m_Rotate.m_pEntry[0][0];
    return {_mm_loadu_ps(pf), _mm_loadu_ps(pf + 3), _mm_loadu_ps(pf + 6), _mm_loadu_ps(pf + 9)};
}

// The lanes 0-2 of kT's translation plus its scale times its rotation of the point (x, y, z) in
// kPoint's lanes 0-2: ((R.col0 * x + R.col1 * y) + R.col2 * z) as R * p sums each row.
inline __m128 Apply(const SRows& kT, __m128 kPoint)
{
    // The columns: (R00, R10, R01, R11) and (R02, R12, R10, R20) from the first two rows.
    const __m128 kLow = _mm_unpacklo_ps(kT.m_kRow0, kT.m_kRow1);
    const __m128 kHigh = _mm_unpackhi_ps(kT.m_kRow0, kT.m_kRow1);
    const __m128 kC0 = _mm_movelh_ps(kLow, kT.m_kRow2);
    const __m128 kC1 = _mm_shuffle_ps(kLow, kT.m_kRow2, _MM_SHUFFLE(1, 1, 3, 2));
    const __m128 kC2 = _mm_shuffle_ps(kHigh, kT.m_kRow2, _MM_SHUFFLE(2, 2, 1, 0));
    const __m128 kX = _mm_mul_ps(kC0, _mm_shuffle_ps(kPoint, kPoint, _MM_SHUFFLE(0, 0, 0, 0)));
    const __m128 kY = _mm_mul_ps(kC1, _mm_shuffle_ps(kPoint, kPoint, _MM_SHUFFLE(1, 1, 1, 1)));
    const __m128 kZ = _mm_mul_ps(kC2, _mm_shuffle_ps(kPoint, kPoint, _MM_SHUFFLE(2, 2, 2, 2)));
    const __m128 kRotated = _mm_add_ps(_mm_add_ps(kX, kY), kZ);
    const __m128 kScale = _mm_shuffle_ps(kT.m_kTranslateScale, kT.m_kTranslateScale, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_ps(kT.m_kTranslateScale, _mm_mul_ps(kScale, kRotated));
}

// kParent * kLocal into kWorld, which may not be either of them. A row of the product is
// P[r][0] * L.row0 + P[r][1] * L.row1 + P[r][2] * L.row2; its translation kParent applied to
// kLocal's.
inline void Compose(const NiTransform& kParent, const NiTransform& kLocal, NiTransform& kWorld)
{
    const SRows kP = LoadRows(kParent);
    const SRows kL = LoadRows(kLocal);
    auto Row = [&kL](__m128 kRow) {
        const __m128 kA = _mm_mul_ps(_mm_shuffle_ps(kRow, kRow, _MM_SHUFFLE(0, 0, 0, 0)), kL.m_kRow0);
        const __m128 kB = _mm_mul_ps(_mm_shuffle_ps(kRow, kRow, _MM_SHUFFLE(1, 1, 1, 1)), kL.m_kRow1);
        const __m128 kC = _mm_mul_ps(_mm_shuffle_ps(kRow, kRow, _MM_SHUFFLE(2, 2, 2, 2)), kL.m_kRow2);
        return _mm_add_ps(_mm_add_ps(kA, kB), kC);
    };
    const __m128 kW0 = Row(kP.m_kRow0);
    const __m128 kW1 = Row(kP.m_kRow1);
    const __m128 kW2 = Row(kP.m_kRow2);
    const __m128 kT = Apply(kP, kL.m_kTranslateScale);
    const float fScale = kParent.m_fScale * kLocal.m_fScale;
    // In the order of memory: each store's fourth lane is written again by the next.
    float* pfW = &kWorld.m_Rotate.m_pEntry[0][0];
    _mm_storeu_ps(pfW, kW0);
    _mm_storeu_ps(pfW + 3, kW1);
    _mm_storeu_ps(pfW + 6, kW2);
    _mm_storeu_ps(pfW + 9, kT);
    kWorld.m_fScale = fScale;
}
} // namespace NiTransformLanes
#else
namespace NiTransformLanes
{
inline void Compose(const NiTransform& kParent, const NiTransform& kLocal, NiTransform& kWorld)
{
    kWorld = kParent * kLocal;
}
} // namespace NiTransformLanes
#endif
