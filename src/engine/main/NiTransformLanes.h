#pragma once
// A transform's product with another transform and with a point, four lanes at a time, for the
// update pass's world transforms and bounds. Each lane takes the products and sums of
// NiTransform's operators in their order (no fused multiply-add: -ffp-contract=off), so the bits
// are the operators'. Where SSE2 is missing the operators themselves are used.
//
// A world transform is written and read as its three blocks of four floats and its scale (offsets
// 0, 16, 32 and 48), never in overlapping pieces: a child reads its parent's world transform just
// after the parent wrote it, and a load of the same place and size as the store takes the stored
// value at once, where a load over two stores waits for both to reach the cache.
#include "engine/main/NiTransform.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace NiTransformLanes
{
static_assert(offsetof(NiTransform, m_Rotate) == 0 && offsetof(NiTransform, m_Translate) == 9 * sizeof(float) &&
                  offsetof(NiTransform, m_fScale) == 12 * sizeof(float),
              "a transform is its rotation's rows, its translation and its scale, one float after the other");

// The blocks: (R00 R01 R02 R10), (R11 R12 R20 R21), (R22 Tx Ty Tz), and the scale in every lane.
struct SBlocks
{
    __m128 m_k0, m_k1, m_k2, m_kScale;
};

inline SBlocks Load(const NiTransform& kT)
{
    const float* pf = &kT.m_Rotate.m_pEntry[0][0];
    return {_mm_loadu_ps(pf), _mm_loadu_ps(pf + 4), _mm_loadu_ps(pf + 8), _mm_set1_ps(kT.m_fScale)};
}

// Lane i of k in every lane.
template <int i>
inline __m128 Broadcast(__m128 k)
{
    return _mm_shuffle_ps(k, k, _MM_SHUFFLE(i, i, i, i));
}

// The lanes 0-2 of kT's translation plus its scale times its rotation of the point (x, y, z) in
// the lanes iX, iY, iZ of kPoint: ((R.col0 * x + R.col1 * y) + R.col2 * z) as R * p sums each row.
template <int iX, int iY, int iZ>
inline __m128 Apply(const SBlocks& kT, __m128 kPoint)
{
    const __m128 kC0 = _mm_shuffle_ps(kT.m_k0, kT.m_k1, _MM_SHUFFLE(3, 2, 3, 0));  // R00 R10 R20
    const __m128 kOne = _mm_shuffle_ps(kT.m_k0, kT.m_k1, _MM_SHUFFLE(3, 0, 1, 1)); // R01 R01 R11 R21
    const __m128 kC1 = _mm_shuffle_ps(kOne, kOne, _MM_SHUFFLE(3, 3, 2, 0));        // R01 R11 R21
    const __m128 kTwo = _mm_shuffle_ps(kT.m_k0, kT.m_k1, _MM_SHUFFLE(1, 1, 2, 2)); // R02 R02 R12 R12
    const __m128 kC2 = _mm_shuffle_ps(kTwo, kT.m_k2, _MM_SHUFFLE(0, 0, 2, 0));     // R02 R12 R22
    const __m128 kX = _mm_mul_ps(kC0, Broadcast<iX>(kPoint));
    const __m128 kY = _mm_mul_ps(kC1, Broadcast<iY>(kPoint));
    const __m128 kZ = _mm_mul_ps(kC2, Broadcast<iZ>(kPoint));
    const __m128 kRotated = _mm_add_ps(_mm_add_ps(kX, kY), kZ);
    const __m128 kTranslate = _mm_shuffle_ps(kT.m_k2, kT.m_k2, _MM_SHUFFLE(0, 3, 2, 1)); // Tx Ty Tz
    return _mm_add_ps(kTranslate, _mm_mul_ps(kT.m_kScale, kRotated));
}

// A bound (its centre in lanes 0-2, its radius in lane 3) moved by kT: the centre as the
// transform's operator moves a point, the radius times the scale, in the same lanes.
inline __m128 ApplyBound(const SBlocks& kT, __m128 kBound4)
{
    const __m128 kCenter = Apply<0, 1, 2>(kT, kBound4);
    const __m128 kRadius = _mm_mul_ps(kT.m_kScale, kBound4);
    const __m128 kLast = _mm_shuffle_ps(kCenter, kRadius, _MM_SHUFFLE(3, 3, 2, 2)); // z z r r
    return _mm_shuffle_ps(kCenter, kLast, _MM_SHUFFLE(2, 0, 1, 0));
}

// Whether the two transforms hold the same bits (NiTransform::HasSameBits), by blocks.
inline bool SameBits(const NiTransform& kA, const NiTransform& kB)
{
    const float* pfA = &kA.m_Rotate.m_pEntry[0][0];
    const float* pfB = &kB.m_Rotate.m_pEntry[0][0];
    auto Block = [](const float* pf) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pf)); };
    const __m128i kEqual = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(Block(pfA), Block(pfB)), _mm_cmpeq_epi32(Block(pfA + 4), Block(pfB + 4))),
        _mm_cmpeq_epi32(Block(pfA + 8), Block(pfB + 8)));
    uint32_t uiScaleA, uiScaleB;
    std::memcpy(&uiScaleA, &kA.m_fScale, sizeof(uiScaleA));
    std::memcpy(&uiScaleB, &kB.m_fScale, sizeof(uiScaleB));
    return _mm_movemask_epi8(kEqual) == 0xFFFF && uiScaleA == uiScaleB;
}

// kParent * kLocal into kWorld, which may not be either of them. A row of the product is
// P[r][0] * L.row0 + P[r][1] * L.row1 + P[r][2] * L.row2; its translation kParent applied to
// kLocal's. The parent's world transform is read in its blocks (it was written so a moment ago);
// the local transform, set long before the pass, by its rows (offsets 0, 12 and 24) and its
// translation and scale (36).
inline void Compose(const NiTransform& kParent, const NiTransform& kLocal, NiTransform& kWorld)
{
    const SBlocks kP = Load(kParent);
    const float* pfL = &kLocal.m_Rotate.m_pEntry[0][0];
    const __m128 kL0 = _mm_loadu_ps(pfL);
    const __m128 kL1 = _mm_loadu_ps(pfL + 3);
    const __m128 kL2 = _mm_loadu_ps(pfL + 6);
    const __m128 kLT = _mm_loadu_ps(pfL + 9);
    auto Row = [&](__m128 kA, __m128 kB, __m128 kC) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(kA, kL0), _mm_mul_ps(kB, kL1)), _mm_mul_ps(kC, kL2));
    };
    // P[r][c] is block (3r + c) / 4, lane (3r + c) % 4.
    const __m128 kW0 = Row(Broadcast<0>(kP.m_k0), Broadcast<1>(kP.m_k0), Broadcast<2>(kP.m_k0));
    const __m128 kW1 = Row(Broadcast<3>(kP.m_k0), Broadcast<0>(kP.m_k1), Broadcast<1>(kP.m_k1));
    const __m128 kW2 = Row(Broadcast<2>(kP.m_k1), Broadcast<3>(kP.m_k1), Broadcast<0>(kP.m_k2));
    const __m128 kT = Apply<0, 1, 2>(kP, kLT);
    const float fScale = kParent.m_fScale * kLocal.m_fScale;
    // The rows and translation into the blocks again.
    const __m128 kB0 = _mm_shuffle_ps(kW0, _mm_shuffle_ps(kW0, kW1, _MM_SHUFFLE(0, 0, 2, 2)), _MM_SHUFFLE(2, 0, 1, 0));
    const __m128 kB1 = _mm_shuffle_ps(kW1, kW2, _MM_SHUFFLE(1, 0, 2, 1));
    const __m128 kB2 = _mm_shuffle_ps(_mm_shuffle_ps(kW2, kT, _MM_SHUFFLE(0, 0, 2, 2)), kT, _MM_SHUFFLE(2, 1, 2, 0));
    float* pfW = &kWorld.m_Rotate.m_pEntry[0][0];
    _mm_storeu_ps(pfW, kB0);
    _mm_storeu_ps(pfW + 4, kB1);
    _mm_storeu_ps(pfW + 8, kB2);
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
inline bool SameBits(const NiTransform& kA, const NiTransform& kB)
{
    return kA.HasSameBits(kB);
}
} // namespace NiTransformLanes
#endif
