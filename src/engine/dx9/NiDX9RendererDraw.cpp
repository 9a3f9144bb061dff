// The renderer's drawing: the shader choice, the pass loop every draw shares, tri shapes and
// strips (skinned or not), and the transform and packing services the shaders call.
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9FragmentShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/dx9/NiVBSet.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTransformLanes.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace
{
// Nearly every draw's shader is a generated one: its exact class is told from its type at once,
// where a dynamic_cast walks the class tree on every draw.
NiD3DShader* DrawAsD3DShader(NiShader* pkShader)
{
    // The typeid test matches that one class exactly. A null pointer skips it, and a class derived
    // from NiDX9FragmentShader fails it, and both go on to the dynamic_cast, which gives null for
    // null and for a shader that is no NiD3DShader. So callers test the result.
    if (pkShader && typeid(*pkShader) == typeid(NiDX9FragmentShader))
        return static_cast<NiDX9FragmentShader*>(pkShader);
    return dynamic_cast<NiD3DShader*>(pkShader);
}

// Null comes back both for no skin and for a partition object of another class, so one null test
// by the caller covers both cases.
NiSkinPartition* DrawSkinPartition(const NiSkinInstance* pkSkin)
{
    return pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
}

// A row vector times a 3 x 3 matrix.
NiPoint3 DrawRowTimes(const NiPoint3& kRow, const NiMatrix3& kMatrix, float fScale)
{
    // Each component is the row's dot product with one column of the matrix, then scaled: a row
    // (1, 0, 0) gives row 0 of the matrix times fScale. For a pure rotation this equals
    // multiplying by its inverse, which is what UpdateModelCamera relies on.
    NiPoint3 kOut;
    kOut.x =
        fScale * (kRow.x * kMatrix.GetEntry(0, 0) + kRow.y * kMatrix.GetEntry(1, 0) + kRow.z * kMatrix.GetEntry(2, 0));
    kOut.y =
        fScale * (kRow.x * kMatrix.GetEntry(0, 1) + kRow.y * kMatrix.GetEntry(1, 1) + kRow.z * kMatrix.GetEntry(2, 1));
    kOut.z =
        fScale * (kRow.x * kMatrix.GetEntry(0, 2) + kRow.y * kMatrix.GetEntry(1, 2) + kRow.z * kMatrix.GetEntry(2, 2));
    return kOut;
}

#if defined(__SSE2__)
// A transform's matrices four lanes at a time, from its blocks (NiTransformLanes): every element
// is the one product (an entry times the scale) or copy the element loops make, so the bits are
// theirs.
struct DrawScaledBlocks
{
    // The nine entries run on through the blocks in row order: (R00 R01 R02 R10), (R11 R12 R20
    // R21), (R22 Tx Ty Tz). The shuffles below pick lanes by this layout, so a change to it breaks
    // both writers.
    __m128 m_k0, m_k1, m_k2; // the blocks' entries times the scale: the scaled translation unused
    // The translation must not be multiplied by the scale, so the writers take Tx, Ty and Tz from
    // this copy and only sR22 from m_k2.
    __m128 m_kRaw2;          // (R22 Tx Ty Tz) as they are
};

// Scales all twelve lanes in three multiplies. The last one also scales the translation, a wasted
// product that costs less than masking it out, and the raw block goes along beside it.
DrawScaledBlocks DrawScale(const NiTransform& kT)
{
    const NiTransformLanes::SBlocks kB = NiTransformLanes::Load(kT);
    return {_mm_mul_ps(kB.m_k0, kB.m_kScale), _mm_mul_ps(kB.m_k1, kB.m_kScale), _mm_mul_ps(kB.m_k2, kB.m_kScale),
            kB.m_k2};
}

// Rows (s R | t) of a transform: 3 or 4 rows of four floats.
void DrawWriteTransposed(const NiTransform& kT, unsigned int uiRows, float* pfOut)
{
    // The helper registers double up the lanes that lie in different blocks, because
    // _mm_shuffle_ps can take just two lanes from each of its two sources.
    const DrawScaledBlocks kS = DrawScale(kT);
    // (sR02 sR02 Tx Tx), (sR10 sR10 sR11 sR12), (sR12 sR12 Ty Ty), (sR22 sR22 Tz Tz)
    const __m128 kX = _mm_shuffle_ps(kS.m_k0, kS.m_kRaw2, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128 kY = _mm_shuffle_ps(kS.m_k0, kS.m_k1, _MM_SHUFFLE(1, 0, 3, 3));
    const __m128 kZ = _mm_shuffle_ps(kS.m_k1, kS.m_kRaw2, _MM_SHUFFLE(2, 2, 1, 1));
    const __m128 kW = _mm_shuffle_ps(kS.m_k2, kS.m_kRaw2, _MM_SHUFFLE(3, 3, 0, 0));
    // _MM_SHUFFLE names the highest lane first, so (2, 0, 1, 0) takes lanes 0 and 1 of the first
    // source, then 0 and 2 of the second: sR00 sR01, then sR02 Tx.
    _mm_storeu_ps(pfOut, _mm_shuffle_ps(kS.m_k0, kX, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storeu_ps(pfOut + 4, _mm_shuffle_ps(kY, kZ, _MM_SHUFFLE(2, 0, 2, 0)));
    // Here lanes 2 and 3 of the second block give sR20 sR21, and kW adds sR22 Tz. The stores are
    // unaligned, so pfOut needs no 16-byte alignment.
    _mm_storeu_ps(pfOut + 8, _mm_shuffle_ps(kS.m_k1, kW, _MM_SHUFFLE(2, 0, 3, 2)));
    // With three rows exactly 12 floats are written and the constant row (0 0 0 1) is left to the
    // reader of the matrix. _mm_set_ps takes its highest lane first, hence the leading 1.
    if (uiRows == 4)
        _mm_storeu_ps(pfOut + 12, _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
}

// The device's matrix of a transform (s R transposed, then the translation and 1): uiRows of its
// four rows.
void DrawWriteWorldMatrix(const NiTransform& kT, unsigned int uiRows, float* pfOut)
{
    // The output rows are the columns of s R, so this is the transpose of what DrawWriteTransposed
    // writes for the 3 x 3 part. With uiRows of 3 the translation is left out altogether, as it
    // sits in the fourth row here.
    const DrawScaledBlocks kS = DrawScale(kT);
    const __m128 kZero = _mm_setzero_ps();
    // (sR20 sR20 0 0), (sR01 sR01 sR11 sR11), (sR21 sR21 0 0), (sR02 sR02 sR12 sR12), (sR22 sR22 0 0)
    const __m128 kA = _mm_shuffle_ps(kS.m_k1, kZero, _MM_SHUFFLE(0, 0, 2, 2));
    const __m128 kB = _mm_shuffle_ps(kS.m_k0, kS.m_k1, _MM_SHUFFLE(0, 0, 1, 1));
    const __m128 kC = _mm_shuffle_ps(kS.m_k1, kZero, _MM_SHUFFLE(0, 0, 3, 3));
    const __m128 kD = _mm_shuffle_ps(kS.m_k0, kS.m_k1, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128 kE = _mm_shuffle_ps(kS.m_k2, kZero, _MM_SHUFFLE(0, 0, 0, 0));
    // Lanes 0 and 3 of the first block are sR00 and sR10, and kA adds sR20 and the zero that ends
    // the row: (sR00 sR10 sR20 0).
    _mm_storeu_ps(pfOut, _mm_shuffle_ps(kS.m_k0, kA, _MM_SHUFFLE(2, 0, 3, 0)));
    _mm_storeu_ps(pfOut + 4, _mm_shuffle_ps(kB, kC, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(pfOut + 8, _mm_shuffle_ps(kD, kE, _MM_SHUFFLE(2, 0, 2, 0)));
    if (uiRows == 4)
    {
        // (Tz Tz 1 1), then (Tx Ty Tz 1)
        const __m128 kOne = _mm_shuffle_ps(kS.m_kRaw2, _mm_set1_ps(1.0f), _MM_SHUFFLE(0, 0, 3, 3));
        // Lanes 1 and 2 of the raw block give Tx Ty, and lanes 0 and 2 of kOne give Tz 1.
        _mm_storeu_ps(pfOut + 12, _mm_shuffle_ps(kS.m_kRaw2, kOne, _MM_SHUFFLE(2, 0, 2, 1)));
    }
}
#else
// Rows (s R | t) of a transform: 3 or 4 rows of four floats.
void DrawWriteTransposed(const NiTransform& kT, unsigned int uiRows, float* pfOut)
{
    // The scalar build of the same two writers. The element formulas must stay in step with the
    // lane versions above, or the two builds would give different matrices.
    for (unsigned int r = 0; r < 3; r++)
    {
        for (unsigned int c = 0; c < 3; c++)
            pfOut[4 * r + c] = kT.m_Rotate.GetEntry(r, c) * kT.m_fScale;
    }
    // The translation is the fourth float of its row and is stored unscaled, so three rows already
    // hold the full transform.
    pfOut[3] = kT.m_Translate.x;
    pfOut[7] = kT.m_Translate.y;
    pfOut[11] = kT.m_Translate.z;
    if (uiRows == 4)
    {
        pfOut[12] = pfOut[13] = pfOut[14] = 0.0f;
        pfOut[15] = 1.0f;
    }
}

// The device's matrix of a transform: uiRows of its four rows.
void DrawWriteWorldMatrix(const NiTransform& kT, unsigned int uiRows, float* pfOut)
{
    // Row and column change places in GetEntry(c, r), which gives the transpose, and the fourth
    // float of each of the three rows is zero.
    for (unsigned int r = 0; r < 3; r++)
    {
        for (unsigned int c = 0; c < 3; c++)
            pfOut[4 * r + c] = kT.m_Rotate.GetEntry(c, r) * kT.m_fScale;
        pfOut[4 * r + 3] = 0.0f;
    }
    if (uiRows == 4)
    {
        pfOut[12] = kT.m_Translate.x;
        pfOut[13] = kT.m_Translate.y;
        pfOut[14] = kT.m_Translate.z;
        pfOut[15] = 1.0f;
    }
}
#endif

// Tells whether a scale is near enough to 1 to be ignored, both bounds included. 1.01 itself is
// subject to float rounding, and a NaN fails both comparisons and so counts as a scale.
bool DrawScaleIsUnit(float fScale)
{
    return fScale >= 0.99f && fScale <= 1.01f;
}
} // namespace

//------------------------------------------------------------------------------------------------
// Transforms.

void NiDX9Renderer::WorldMatrixFromTransform(const NiTransform& kWorld, D3DMATRIX& kMatrix)
{
    // All four rows go straight into the D3DMATRIX, whose 16 floats lie in one run from m[0][0].
    DrawWriteWorldMatrix(kWorld, 4, &kMatrix.m[0][0]);
}

// Takes a world transform for the next draw. The matrix is kept in m_kD3DWorld whether or not it
// is sent to the device, so code that reads the member sees the current model even when bPush is
// false.
void NiDX9Renderer::SetModelTransform(const NiTransform& kWorld, bool bPush)
{
    WorldMatrixFromTransform(kWorld, m_kD3DWorld);
    if (bPush && m_pkD3DDevice9)
        m_pkD3DDevice9->SetTransform(D3DTS_WORLD, &m_kD3DWorld);
    if (m_spRenderState)
        m_spRenderState->SetModelScaleState(kWorld);
    // Just the inputs of the model-space camera vectors are kept here. UpdateModelCamera makes the
    // products when they are first asked for, so a draw that has no use for them does not pay for
    // them.
    m_kModelCamRotate = kWorld.m_Rotate;
    m_fModelCamScale = kWorld.m_fScale;
    m_bModelCameraStale = true;
}

// Brings the camera's right and up vectors into the model's axes on demand. It is const because it
// fills a cache, so the members it writes have to be mutable.
void NiDX9Renderer::UpdateModelCamera() const
{
    // The flag is the sole test. Nothing here compares the camera vectors themselves, so a change
    // to m_kCamRight or m_kCamUp takes effect after the flag is next set.
    if (!m_bModelCameraStale)
        return;
    m_kModelCamRight = DrawRowTimes(m_kCamRight, m_kModelCamRotate, m_fModelCamScale);
    m_kModelCamUp = DrawRowTimes(m_kCamUp, m_kModelCamRotate, m_fModelCamScale);
    m_bModelCameraStale = false;
}

// Sends a partition's bone matrices to the device's blend matrices for fixed-function skinning. It
// reads the palette that CalculateBoneMatrices left in the skin, so that call has to come first,
// with four rows and without bTranspose, since the floats are copied as they stand.
void NiDX9Renderer::SetSkinnedModelTransforms(const NiSkinInstance* pkSkin,
                                              const NiSkinPartition::Partition* pkPartition, const NiTransform& kWorld)
{
    // These two steps come before the checks, so the scale state and m_kD3DWorld follow the
    // geometry even when no bone matrix can be sent.
    if (m_spRenderState)
        m_spRenderState->SetModelScaleState(kWorld);
    WorldMatrixFromTransform(kWorld, m_kD3DWorld);
    if (!pkSkin || !pkPartition || pkPartition->m_usBones > 4 || !pkSkin->GetBoneMatrices() || !m_pkD3DDevice9)
        return;
    NiSkinData* pkSkinData = pkSkin->GetSkinData();
    const unsigned int uiBoneCount = pkSkinData ? pkSkinData->GetBoneCount() : 0;
    const unsigned int uiRows = pkSkin->GetBoneMatrixRows();
    for (unsigned int i = 0; i < pkPartition->m_usBones; i++)
    {
        // The partition numbers its bones from 0 and m_pusBones maps them to the skin's own
        // numbers. With {7, 2}, device matrix 0 takes bone 7, whose floats start at 16 * 7 = 112,
        // and matrix 1 takes bone 2, from 32.
        const unsigned int uiBone = pkPartition->m_pusBones ? pkPartition->m_pusBones[i] : i;
        // A bone number past the skin's end would read beyond the palette, and a palette of three
        // rows has 12 floats a bone, not 16. Either case leaves the device's matrix i as it was.
        if (uiBone >= uiBoneCount || uiRows != 4)
            continue;
        D3DMATRIX kMatrix;
        std::memcpy(kMatrix.m, pkSkin->GetBoneMatrices() + 16u * uiBone, sizeof(kMatrix.m));
        m_pkD3DDevice9->SetTransform(D3DTS_WORLDMATRIX(i), &kMatrix);
    }
}

// Fills the skin's bone palette. Each matrix is bone world times skin-to-bone, which takes a skin
// vertex to where the bone puts it, and the skin-to-world transform is either multiplied in or
// stored apart for the shader to apply, as bWorldSeparate says.
void NiDX9Renderer::CalculateBoneMatrices(const NiSkinInstance* pkConstSkin, const NiTransform& kWorld, bool bTranspose,
                                          unsigned int uiRows, bool bWorldSeparate)
{
    // The palette is a cache kept in the skin instance, so writing it through a const skin is
    // intended here.
    NiSkinInstance* pkSkin = const_cast<NiSkinInstance*>(pkConstSkin);
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    if (!pkSkinData || !pkSkin->GetRootParent() || (uiRows != 3 && uiRows != 4))
        return;
    const uint32_t uiFrame = m_spVBManager ? m_spVBManager->GetFrameCount() : 0;
    // One palette serves all the partitions and passes that draw the skin in a frame. Just the
    // frame and the row count are compared, so callers that share a skin within a frame must agree
    // on bTranspose and bWorldSeparate.
    if (pkSkin->GetFrameID() == uiFrame && pkSkin->GetBoneMatrixRows() == uiRows)
        return;
    pkSkin->SetFrameID(uiFrame);
    pkSkin->SetBoneMatrixRows(uiRows);
    const unsigned int uiBones = pkSkinData->GetBoneCount();
    // The size is in bytes: a row is four floats of 4 bytes, so 4 rows for 20 bones need 4 * 20 *
    // 16 = 1280. The widening to size_t comes first, so the product is made in that type.
    if (!pkSkin->ReserveBoneMatrices(size_t(uiRows) * uiBones * 16))
        return;

    // From the root parent's world space into the skin's: kept for the next palette of the same
    // transforms, bit for bit.
    const NiTransform& kRootWorld = pkSkin->GetRootParent()->GetWorldTransform();
    const NiTransform& kRootParentToSkin = pkSkinData->GetRootParentToSkin();
    // The comparison is by bits and not by skin, so two skins under the same root with the same
    // offset share the product, and an inversion is saved for each one after the first.
    if (!m_bKeptSkinFromRootWorld || !NiTransformLanes::SameBits(m_kKeptRootWorld, kRootWorld) ||
        !NiTransformLanes::SameBits(m_kKeptRootParentToSkin, kRootParentToSkin))
    {
        // Read from the right: the inverse takes world space to the root parent's space, and
        // kRootParentToSkin goes on from there to the skin's.
        NiTransform kRootInverse;
        kRootWorld.Invert(kRootInverse);
        m_kKeptSkinFromRootWorld = kRootParentToSkin * kRootInverse;
        m_kKeptRootWorld = kRootWorld;
        m_kKeptRootParentToSkin = kRootParentToSkin;
        m_bKeptSkinFromRootWorld = true;
        // The skin-to-world product below is built from the transform just replaced, so it has to
        // be made again even when the geometry's world is unchanged.
        m_bKeptSkinToWorld = false;
    }
    const NiTransform& kA = m_kKeptSkinFromRootWorld;
    // The skin-to-world transform and its matrix, kept likewise for the next palette of the same
    // geometry world (the parts of a model share it too). The products are the operator's, made
    // in the transforms' lanes.
    if (!m_bKeptSkinToWorld || !NiTransformLanes::SameBits(m_kKeptGeometryWorld, kWorld))
    {
        // The order matters: kA is applied first and kWorld after it. The float matrix is made at
        // the same time, so m_afKeptSkinToWorld and m_kKeptSkinToWorld stay a pair.
        NiTransformLanes::Compose(kWorld, kA, m_kKeptSkinToWorld);
        DrawWriteWorldMatrix(m_kKeptSkinToWorld, 4, m_afKeptSkinToWorld);
        m_kKeptGeometryWorld = kWorld;
        m_bKeptSkinToWorld = true;
    }
    const NiTransform& kW = m_kKeptSkinToWorld;
    // Four rows in the device's layout are copied whatever bTranspose and uiRows say, for those
    // govern the bone matrices alone.
    if (bWorldSeparate)
        std::memcpy(pkSkin->GetSkinToWorldMatrix(), m_afKeptSkinToWorld, sizeof(m_afKeptSkinToWorld));

    // Starts with the scale of the skin transform. The loop then adds the bones' scales, so a
    // single scaled bone sets the flag for the whole skin.
    bool bBoneScale = !DrawScaleIsUnit(kA.m_fScale);
    float* pfOut = pkSkin->GetBoneMatrices();
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    const NiSkinData::BoneRecord* pkBoneData = pkSkinData->GetBoneData();
    // Three transposed rows still hold the translation, in their fourth floats. Three rows without
    // bTranspose drop it, as DrawWriteWorldMatrix puts it in the fourth row.
    const auto Write = [bTranspose, uiRows](const NiTransform& kM, float* pfTo) {
        if (bTranspose)
            DrawWriteTransposed(kM, uiRows, pfTo);
        else
            DrawWriteWorldMatrix(kM, uiRows, pfTo);
    };
    // A missing bone takes a default-constructed world transform, so its palette slot is still
    // written and the slots after it keep their places. Being static, it is built once.
    static const NiTransform s_kNoBone;
    // pfOut moves on in the loop header, by 12 or 16 floats, so the continue below steps to the
    // next bone's slot as well.
    for (unsigned int i = 0; i < uiBones; i++, pfOut += 4 * uiRows)
    {
        NiAVObject* pkBone = ppkBones ? ppkBones[i] : nullptr;
        const NiTransform& kBoneWorld = pkBone ? pkBone->GetWorldTransform() : s_kNoBone;
        if (!DrawScaleIsUnit(kBoneWorld.m_fScale))
            bBoneScale = true;
        NiTransform kBoneFromSkin;
        // The bone's skin-to-bone offset is applied first, then the bone's world transform. The
        // result is in world space before the root parent's own transform has been taken out,
        // which is what kW does next.
        NiTransformLanes::Compose(kBoneWorld, pkBoneData[i].m_kSkinToBone, kBoneFromSkin);
        if (bWorldSeparate)
        {
            Write(kBoneFromSkin, pfOut);
            continue;
        }
        NiTransform kWorldFromSkin;
        NiTransformLanes::Compose(kW, kBoneFromSkin, kWorldFromSkin);
        Write(kWorldFromSkin, pfOut);
    }
    // Reached just when a palette was built. The flag stays on in the render state until a draw
    // function ends with SetBoneScale(false).
    if (m_spRenderState)
        m_spRenderState->SetBoneScale(bBoneScale);
}

//------------------------------------------------------------------------------------------------
// Packing.

namespace
{
// The index source of a geometry data: the triangle list (one array) or the strips.
struct DrawIndexSource
{
    // Both pointers are borrowed from the geometry data or partition and stay good as long as its
    // lists do. A null list means that there are no indices to pack.
    const unsigned short* m_pusList = nullptr;
    // Null for a plain triangle list. For strips, it holds one length for each array, the strips
    // lying end to end in the list.
    const unsigned short* m_pusLengths = nullptr;
    unsigned int m_uiArrays = 0;
    // The indices in use now. m_uiCapacity is the size an index buffer should have, which can be
    // larger for a list of which a part is active.
    unsigned int m_uiCount = 0;
    unsigned int m_uiCapacity = 0;
    unsigned int m_uiTriangles = 0;
    unsigned int m_uiMaxTriangles = 0;
};

DrawIndexSource DrawIndicesOf(NiGeometryData* pkData)
{
    DrawIndexSource kSource;
    if (NiTriShapeData* pkShape = NiDynamicCast(NiTriShapeData, pkData))
    {
        // At most the list's own length is read.
        const unsigned int uiLength = pkShape->GetTriListLength();
        kSource.m_pusList = pkShape->GetTriList();
        kSource.m_uiArrays = kSource.m_pusList ? 1 : 0;
        // With 10 active triangles but a list of 24 indices, the smaller of 30 and 24 is taken, so
        // 24 indices and 8 triangles are used.
        kSource.m_uiCount = std::min(3u * pkShape->GetActiveTriangleCount(), uiLength);
        // The capacity comes from the full triangle count, so an index buffer made while few
        // triangles are active has room when more become active.
        kSource.m_uiCapacity = std::min(3u * pkShape->GetTriangleCount(), uiLength);
        kSource.m_uiTriangles = kSource.m_uiCount / 3;
        kSource.m_uiMaxTriangles = kSource.m_uiCapacity / 3;
    }
    else if (NiTriStripsData* pkStrips = NiDynamicCast(NiTriStripsData, pkData))
    {
        kSource.m_pusList = pkStrips->GetStripLists();
        kSource.m_pusLengths = pkStrips->GetStripLengths();
        // Without a list there are no arrays, so the sum of lengths below stays 0 even when
        // lengths are present.
        kSource.m_uiArrays = kSource.m_pusList ? pkStrips->GetStripCount() : 0;
        for (unsigned int i = 0; i < kSource.m_uiArrays && kSource.m_pusLengths; i++)
            kSource.m_uiCount += kSource.m_pusLengths[i];
        // Strips have no smaller active part of their index list, so count and capacity are equal.
        // The triangle numbers come from the data itself and not from the lengths.
        kSource.m_uiCapacity = kSource.m_uiCount;
        kSource.m_uiTriangles = pkStrips->GetActiveTriangleCount();
        kSource.m_uiMaxTriangles = pkStrips->GetTriangleCount();
    }
    return kSource;
}

DrawIndexSource DrawIndicesOf(const NiSkinPartition::Partition* pkPartition)
{
    DrawIndexSource kSource;
    // The one array m_pusTriList holds either a triangle list or the strips end to end, and the
    // strip count tells which.
    if (pkPartition->m_usStrips)
    {
        kSource.m_pusList = pkPartition->m_pusTriList;
        kSource.m_pusLengths = pkPartition->m_pusStripLengths;
        kSource.m_uiArrays = pkPartition->m_usStrips;
        kSource.m_uiCount = pkPartition->GetStripLengthSum();
    }
    else
    {
        kSource.m_pusList = pkPartition->m_pusTriList;
        kSource.m_uiArrays = 1;
        kSource.m_uiCount = 3u * pkPartition->m_usTriangles;
    }
    // A missing list clears the counts set above, so no index buffer is sized for indices that do
    // not exist. The triangle number is still set afterwards.
    if (!kSource.m_pusList)
        kSource = DrawIndexSource();
    kSource.m_uiCapacity = kSource.m_uiCount;
    kSource.m_uiTriangles = kSource.m_uiMaxTriangles = pkPartition->m_usTriangles;
    return kSource;
}

// Packs what the vertices hold into one word: flag bits for colours, normals and tangent frames,
// and the number of texture sets from TEXTURE_SET_SHIFT upwards. The tangent bit is tested under
// the normals, so it does not appear without them.
uint32_t DrawLayoutOf(const NiGeometryData* pkData)
{
    uint32_t uiLayout = 0;
    if (pkData->GetColors())
        uiLayout |= NiGeometryBufferData::HAS_COLORS;
    if (pkData->GetNormals())
    {
        uiLayout |= NiGeometryBufferData::HAS_NORMALS;
        if (pkData->GetNormalBinormalTangentMode())
            uiLayout |= NiGeometryBufferData::HAS_NBT;
    }
    // The number of sets is cut to the buffer data's maximum before it is shifted, so a larger
    // count cannot spill past what the layout allows.
    const unsigned int uiSets =
        std::min<unsigned int>(pkData->GetTextureSets(), NiGeometryBufferData::GetMaxTextureSets());
    return uiLayout | (uiSets << NiGeometryBufferData::TEXTURE_SET_SHIFT);
}

// The buffer data is given the lengths and index pointers themselves, not copies made here.
// Whoever drops the lists has to clear them there too, as ReleasePrecachedData does for the index
// list.
void DrawStoreCounts(NiGeometryBufferData* pkBuffData, const DrawIndexSource& kSource)
{
    pkBuffData->SetTriCount(kSource.m_uiTriangles);
    pkBuffData->SetMaxTriCount(kSource.m_uiMaxTriangles);
    pkBuffData->SetNumArrays(kSource.m_uiArrays);
    pkBuffData->SetArrayLengths(kSource.m_pusLengths);
    pkBuffData->SetIndexList(kSource.m_pusList);
}

// The index list packed into the buffer data's index buffer (a new one when it does not hold the
// list's capacity), uiCount indices in use. False when no buffer could be had.
bool DrawPackIndices(NiDX9IndexBufferManager* pkManager, NiGeometryBufferData* pkBuffData,
                     const DrawIndexSource& kSource, unsigned int uiCount)
{
    // The current size goes in with the current buffer, and afterwards uiSize is what SetIB stores
    // with a new one.
    unsigned int uiSize = pkBuffData->GetIBSize();
    // Direct3D wants buffers used in software vertex processing to be made with that usage, so
    // SetSoftwareVP has to be settled before the first index pack.
    const uint32_t uiUsage = D3DUSAGE_WRITEONLY | (pkBuffData->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    IDirect3DIndexBuffer9* pkIB = pkManager->PackBuffer(kSource.m_pusList, uiCount, kSource.m_uiCapacity,
                                                        pkBuffData->GetIB(), uiSize, D3DPOOL_MANAGED, uiUsage);
    if (!pkIB)
        return false;
    // When PackBuffer reuses the present buffer the buffer data already describes it, so SetIB is
    // called just for a replacement.
    if (pkIB != pkBuffData->GetIB())
        pkBuffData->SetIB(pkIB, uiCount, uiSize);
    return true;
}
} // namespace

// Brings a geometry's vertex streams and index buffer up to date before a draw, working from the
// data's dirty flags. bForce packs everything whatever the flags say, which PerformPrecache uses.
bool NiDX9Renderer::PackGeometryBuffer(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                       NiD3DShaderDeclaration* pkDecl, bool bForce)
{
    if (!pkBuffData || !pkData || !m_spVBManager)
        return false;
    // STATIC data whose streams all exist is taken as packed for good, and its dirty flags are not
    // even read. A change to such data needs bForce or another consistency to reach the buffers.
    if (!bForce && pkBuffData->HasAllChips() && pkData->GetConsistency() == NiGeometryData::STATIC)
        return true;
    pkBuffData->SetLayout(DrawLayoutOf(pkData));
    const DrawIndexSource kSource = DrawIndicesOf(pkData);

    // Without a declaration there is a single stream in the fixed vertex format, packed by the
    // vertex buffer manager.
    const unsigned int uiStreams = pkDecl ? pkDecl->GetStreamCount() : 1;
    unsigned int uiDirty = pkData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK;
    // A software-skinned shape moves with its bones though its data is unchanged, so the first
    // pack in a frame marks positions and normals dirty. The frame stamp keeps a second pass in
    // that frame from skinning it again.
    if (pkSkin && pkSkin->GetFrameID() != m_spVBManager->GetFrameCount())
    {
        pkSkin->SetFrameID(m_spVBManager->GetFrameCount());
        uiDirty |= NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK;
    }
    // VOLATILE data may have changed without a flag, so all of it is packed on each call.
    if (pkData->GetConsistency() == NiGeometryData::VOLATILE || bForce)
        uiDirty = NiGeometryData::DIRTY_MASK;
    // A new number of streams means that the old contents do not fit the new split, so the base
    // index goes back to 0 and all parts are packed again.
    if (pkBuffData->GetStreamCount() != uiStreams)
    {
        pkBuffData->SetStreamCount(uiStreams);
        pkBuffData->SetBaseVertexIndex(0);
        uiDirty = NiGeometryData::DIRTY_MASK;
    }

    // Just the active vertices count for the draw, which may be fewer than the data holds.
    pkBuffData->SetVertCount(pkData->GetActiveVertexCount());
    DrawStoreCounts(pkBuffData, kSource);

    // Bit 0x10 alone does not touch the vertices. The index test further down takes 0x10 or 0x20,
    // so 0x10 repacks the indices, 0x20 repacks both, and a lower bit such as 0x01 the vertices
    // alone.
    if (uiDirty & ~0x10u)
    {
        for (unsigned int i = 0; i < uiStreams; i++)
        {
            // The chip the stream has now is passed in. A null result means that the stream could
            // not be packed, and the function leaves before ClearRevisionID.
            NiVBChip* pkChip = pkDecl ? pkDecl->PackUntransformedVB(pkData, pkSkin, nullptr, uiDirty,
                                                                    pkBuffData->GetVBChip(i), i, nullptr)
                                      : m_spVBManager->PackVertices(pkData, pkSkin, uiDirty, pkBuffData->GetVBChip(i));
            if (!pkChip)
                return false;
        }
    }
    // The index pack runs after the vertices and is left out, without failing, when there is no
    // list or no index buffer manager.
    if (kSource.m_pusList && (uiDirty & 0x30u) && m_spIBManager &&
        !DrawPackIndices(m_spIBManager, pkBuffData, kSource, kSource.m_uiCount))
        return false;
    // Cleared once all streams and the indices are in, so the next call starts from changes made
    // after this one.
    pkData->ClearRevisionID();
    return true;
}

// The same work for one partition of a hardware-skinned geometry. The vertices are packed unposed,
// as the bone matrices move them at draw time, so there is no frame stamp here and a still mesh is
// not repacked as its bones move.
bool NiDX9Renderer::PackSkinnedGeometryBuffer(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                              NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                              NiD3DShaderDeclaration* pkDecl, bool bForce)
{
    if (!pkBuffData || !pkData || !pkPartition || !m_spVBManager)
        return false;
    if (!bForce && pkBuffData->HasAllChips() && pkData->GetConsistency() == NiGeometryData::STATIC)
        return true;
    pkBuffData->SetLayout(DrawLayoutOf(pkData));
    // Indices, triangle counts and the vertex count come from the partition, since its indices
    // number its own vertices. The attributes and the dirty flags come from the data shared by all
    // its partitions.
    const DrawIndexSource kSource = DrawIndicesOf(pkPartition);
    const unsigned int uiStreams = pkDecl ? pkDecl->GetStreamCount() : 1;
    unsigned int uiDirty = pkData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK;
    if (pkData->GetConsistency() == NiGeometryData::VOLATILE || bForce)
        uiDirty = NiGeometryData::DIRTY_MASK;
    if (pkBuffData->GetStreamCount() != uiStreams)
    {
        pkBuffData->SetStreamCount(uiStreams);
        pkBuffData->SetBaseVertexIndex(0);
        uiDirty = NiGeometryData::DIRTY_MASK;
    }
    pkBuffData->SetVertCount(pkPartition->m_usVertices);
    DrawStoreCounts(pkBuffData, kSource);
    // The same bits as in PackGeometryBuffer: 0x10 alone leaves the vertices as they are.
    if (uiDirty & ~0x10u)
    {
        for (unsigned int i = 0; i < uiStreams; i++)
        {
            NiVBChip* pkChip = pkDecl ? pkDecl->PackUntransformedVB(pkData, pkSkin, pkPartition, uiDirty,
                                                                    pkBuffData->GetVBChip(i), i, nullptr)
                                      : m_spVBManager->PackSkinnedVertices(pkData, pkSkin, pkPartition, uiDirty,
                                                                           pkBuffData->GetVBChip(i));
            if (!pkChip)
                return false;
        }
    }
    if (kSource.m_pusList && (uiDirty & 0x30u) && m_spIBManager &&
        !DrawPackIndices(m_spIBManager, pkBuffData, kSource, kSource.m_uiCount))
        return false;
    // The revision is not cleared here. The other partitions read the same flags and would find
    // nothing to pack, so DrawSkinnedPrimitive and Do_EndBatch clear it after their last
    // partition.
    return true;
}

// Does the setting up of a first draw ahead of time for unskinned VOLATILE geometry, so that the
// draw itself need not allocate. No vertices or indices are copied. False means that nothing was
// prepared or that a step failed part of the way.
bool NiDX9Renderer::PrepareStreamedGeometry(NiGeometry* pkGeometry)
{
    NiTriBasedGeom* pkTriGeom = NiDynamicCast(NiTriBasedGeom, pkGeometry);
    NiGeometryData* pkData = pkTriGeom ? pkTriGeom->GetModelData() : nullptr;
    // Skinned geometry is turned away as its group and buffers depend on how it will be skinned,
    // and other consistencies as they are not streamed through the dynamic group.
    if (m_bDeviceLost || !pkData || pkTriGeom->GetSkinInstance() || !m_pkGeometryGroupManager || !m_spVBManager ||
        pkData->GetConsistency() != NiGeometryData::VOLATILE)
        return false;
    // What the first draw makes, in its order: the shader its states choose, its buffer data in the
    // dynamic group and its declaration.
    if (!FindShader(pkTriGeom))
        return false;
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, pkData, nullptr, false);
    // Read after AddObjectToGroup, which is what gives the data its buffer data, and still tested
    // because that can fail.
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
    if (!pkBuffData)
        return false;
    // The declaration is built from the geometry once and then kept on it. It can still be
    // missing, in which case the fixed vertex format branch below applies.
    if (!pkTriGeom->GetShaderDecl())
        NiShaderDeclaration::BuildForGeometry(pkTriGeom);
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkTriGeom->GetShaderDecl());
    // The streams with their strides and the device declaration, as the first pack sets them.
    pkBuffData->SetLayout(DrawLayoutOf(pkData));
    const unsigned int uiStreams = pkDecl ? pkDecl->GetStreamCount() : 1;
    if (pkBuffData->GetStreamCount() != uiStreams)
    {
        pkBuffData->SetStreamCount(uiStreams);
        pkBuffData->SetBaseVertexIndex(0);
    }
    unsigned int uiWidest = 0;
    if (pkDecl)
    {
        IDirect3DVertexDeclaration9* pkD3DDecl = nullptr;
        unsigned int uiDeclStreams = 0;
        if (!pkDecl->GetD3DDeclarationAndStreamCount(pkD3DDecl, uiDeclStreams))
            return false;
        pkBuffData->SetVertexDeclaration(pkD3DDecl);
        for (unsigned int i = 0; i < uiStreams; i++)
        {
            const unsigned int uiStride = pkDecl->GetVertexStride(i);
            pkBuffData->SetVertexStride(i, uiStride);
            // The widest stride is kept because one scratch copy serves the streams in turn, so it
            // has to hold the largest and not their sum.
            uiWidest = std::max(uiWidest, uiStride);
        }
        // A device with full hardware vertex processing has no software path, so the declaration
        // is asked just on the others.
        if (!(m_uiBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING))
            pkBuffData->SetSoftwareVP(pkDecl->GetSoftwareVertexProcessing());
    }
    else
    {
        uint32_t uiFVF;
        unsigned int uiPos, uiWeight, uiNorm, uiColor, uiTex;
        // A null partition asks for a format without bone weights. The stride lands in uiWidest,
        // as the single stream is also the widest.
        NiDX9VertexBufferManager::ComputeVertexFormat(pkData, nullptr, uiFVF, uiWidest, uiPos, uiWeight, uiNorm,
                                                      uiColor, uiTex);
        pkBuffData->SetVertexFormat(uiFVF);
        pkBuffData->SetVertexStride(0, uiWidest);
    }
    // The lock's copy for every vertex of the data in its widest stream (each stream is packed
    // under a lock of its own), and the index buffer for the whole list: the draws of any part of
    // the data later make neither.
    m_spVBManager->ReserveScratch(uiWidest * pkData->GetVertexCount());
    const DrawIndexSource kSource = DrawIndicesOf(pkData);
    // A count of 0 asks for a buffer of the full capacity with no indices in use, so the real
    // indices go in at the first pack. Having no list or no index manager counts as success.
    return !kSource.m_pusList || !m_spIBManager || DrawPackIndices(m_spIBManager, pkBuffData, kSource, 0);
}

// Sets a buffer data's format, strides and layout and then takes a chip for each stream. The
// vertex count and triangle counts have to be stored beforehand, because AllocateChip is handed
// just the buffer data and the stream number.
bool NiDX9Renderer::CreateGeometryBufferData(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                             NiSkinPartition::Partition* pkPartition, NiD3DShaderDeclaration* pkDecl)
{
    if (!pkBuffData || !pkData || !m_spVBManager)
        return false;
    IDirect3DVertexDeclaration9* pkD3DDecl = nullptr;
    unsigned int uiStreams = 0;
    // A declaration that cannot give a device declaration, or that has no streams, is treated like
    // a missing one, and the fixed vertex format is used instead.
    if (!pkDecl || !pkDecl->GetD3DDeclarationAndStreamCount(pkD3DDecl, uiStreams) || uiStreams == 0)
    {
        // The fixed-function format blends by at most four matrices, the same limit
        // SetSkinnedModelTransforms applies, so such a partition cannot be described here.
        if (pkPartition && pkPartition->m_usBones > 4)
            return false;
        uint32_t uiFVF;
        unsigned int uiStride, uiPos, uiWeight, uiNorm, uiColor, uiTex;
        NiDX9VertexBufferManager::ComputeVertexFormat(pkData, pkPartition, uiFVF, uiStride, uiPos, uiWeight, uiNorm,
                                                      uiColor, uiTex);
        pkBuffData->SetStreamCount(1);
        pkBuffData->SetVertexFormat(uiFVF);
        pkBuffData->SetVertexStride(0, uiStride);
        // Dropped so that the software processing test below does not ask a declaration that is
        // not being used.
        pkDecl = nullptr;
        uiStreams = 1;
    }
    else
    {
        pkBuffData->SetStreamCount(uiStreams);
        pkBuffData->SetVertexDeclaration(pkD3DDecl);
        for (unsigned int i = 0; i < uiStreams; i++)
            pkBuffData->SetVertexStride(i, pkDecl->GetVertexStride(i));
    }
    pkBuffData->SetLayout(DrawLayoutOf(pkData));
    if (pkDecl && (m_uiBehaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING)))
        pkBuffData->SetSoftwareVP(pkDecl->GetSoftwareVertexProcessing());
    for (unsigned int i = 0; i < uiStreams; i++)
    {
        if (!m_spVBManager->AllocateChip(pkBuffData, i))
        {
            // The streams made so far go back, the last first.
            NiGeometryGroup* pkGroup = pkBuffData->GetGeometryGroup();
            // The index is compared and then lowered, so a failure at stream 2 releases 1 and then
            // 0, and a failure at stream 0 releases nothing. Written as j >= 0, the unsigned loop
            // would not end.
            for (unsigned int j = i; j-- > 0;)
                if (pkGroup)
                    pkGroup->ReleaseChip(pkBuffData, j);
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------------------------
// Shader choice and the pass loop.

NiD3DShader* NiDX9Renderer::FindShader(NiGeometry* pkGeometry)
{
    // Picks the shader a draw uses, trying the active material, then the current default material,
    // then the error shader. The result can still be null when the error shader is no NiD3DShader,
    // so the callers test it.
    if (!pkGeometry)
        return DrawAsD3DShader(GetErrorShader());
    // Without an active material the default material's shader is taken straight from its slot
    // while it holds: making the material active, asking and making none active again would
    // give the same shader and leave the geometry as it is.
    NiD3DShader* pkShader = DrawAsD3DShader(pkGeometry->GetActiveMaterialIndex() == NiGeometry::NO_MATERIAL
                                                ? pkGeometry->GetKeptShaderFromMaterial(m_spCurrentDefaultMaterial)
                                                : pkGeometry->GetShaderFromActiveMaterial());
    if (!pkShader)
    {
        // The default material has to be active while the shader is asked for. The former one is
        // put back afterwards, so a draw does not change the geometry's material.
        NiMaterial* pkActive = pkGeometry->GetActiveMaterial();
        pkGeometry->AddAndActivateMaterial(m_spCurrentDefaultMaterial, 0xFFFFFFFF);
        pkShader = DrawAsD3DShader(pkGeometry->GetShaderFromActiveMaterial());
        pkGeometry->AddAndActivateMaterial(pkActive, 0xFFFFFFFF);
    }
    return pkShader ? pkShader : DrawAsD3DShader(GetErrorShader());
}

NiD3DShader* NiDX9Renderer::GetDefaultMaterialShader(NiGeometry* pkGeometry)
{
    // Unlike FindShader, this goes straight to m_spDefaultMaterial and not to the current default,
    // and it ignores what the active material offers. The active material is put back in the same
    // way.
    NiD3DShader* pkShader = nullptr;
    if (pkGeometry && m_spDefaultMaterial)
    {
        NiMaterial* pkActive = pkGeometry->GetActiveMaterial();
        pkGeometry->AddAndActivateMaterial(m_spDefaultMaterial, 0xFFFFFFFF);
        pkShader = DrawAsD3DShader(pkGeometry->GetShaderFromActiveMaterial());
        pkGeometry->AddAndActivateMaterial(pkActive, 0xFFFFFFFF);
    }
    return pkShader ? pkShader : DrawAsD3DShader(GetErrorShader());
}

bool NiDX9Renderer::IsHardwareSkinned(NiGeometry* pkGeometry, NiD3DShader* pkShader)
{
    // Decides between bone matrices on the device and skinning on the processor. Once a geometry
    // has buffers the answer follows from where they hang: on the data itself for software, on the
    // partitions for hardware. So it stays the same from draw to draw.
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    NiSkinInstance* pkSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
    NiSkinPartition* pkPartition = DrawSkinPartition(pkSkin);
    // Buffer data on the geometry data means that it was added to a group without its skin, so it
    // goes on being skinned in software.
    if (!pkData || pkData->GetRendererData() || !pkPartition || pkPartition->GetPartitionCount() == 0)
        return false;
    // The first partition stands for all, as AddObjectToGroup is given the whole skin at once.
    // Without such buffers, the renderer's capability flag is enough for a yes.
    if (pkPartition->GetPartitions()[0].m_pkRendererData || (m_uiRendFlags & CAPS_HARDWARESKINNING))
        return true;
    // Just a caller that passes no shader gets the cached one. No new shader is built for this
    // question.
    if (!pkShader)
        pkShader = DrawAsD3DShader(pkGeometry->GetCachedActiveShader());
    if (!pkShader)
        return false;
    // All passes need a vertex shader, as the same buffers are drawn in each pass of the loop.
    if (m_uiHWVertexShaderVersion > 0xFFFE0000u && pkShader->AllPassesHaveVertexShader())
        return true;
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkShader->GetShaderDecl());
    // The last way in: a mixed-mode device can run the vertex shader in software when the shader's
    // own declaration asks for it.
    return (m_uiBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) && pkDecl && pkDecl->GetSoftwareVertexProcessing();
}

// Issues the draw calls for one buffer data. The vertex declaration, streams, indices and states
// must have been set by the shader before this. A null buffer data draws nothing.
void NiDX9Renderer::DrawBufferData(const NiGeometryBufferData* pkBuffData)
{
    if (!pkBuffData)
        return;
    if (pkBuffData->GetIB())
    {
        const unsigned short* pusLengths = pkBuffData->GetArrayLengths();
        // A triangle list may report no arrays, yet it is still drawn with one call, so at least
        // one turn is made.
        const unsigned int uiArrays = std::max(pkBuffData->GetNumArrays(), 1u);
        unsigned int uiStart = 0;
        for (unsigned int i = 0; i < uiArrays; i++)
        {
            const unsigned int uiLength = pusLengths ? pusLengths[i] : 0;
            // A strip of n indices makes n - 2 triangles. The test on the length keeps the
            // unsigned subtraction from wrapping, and a zero count makes no call, since Direct3D
            // does not accept an empty draw.
            const unsigned int uiCount = pusLengths ? (uiLength >= 2 ? uiLength - 2 : 0) : pkBuffData->GetTriCount();
            if (uiCount)
                m_pkD3DDevice9->DrawIndexedPrimitive(pkBuffData->GetType(),
                                                     static_cast<INT>(pkBuffData->GetBaseVertexIndex()), 0,
                                                     pkBuffData->GetVertCount(), uiStart, uiCount);
            // Strips lie end to end, so the next one starts at the triangle count plus 2: strips
            // of 6 and 5 indices draw 4 triangles from index 0 and then 3 from index 6. A plain
            // list has one turn and makes no use of this.
            uiStart += uiCount + 2;
        }
    }
    else if (pkBuffData->GetTriCount())
    {
        // Without an index buffer the vertices are taken in order, starting at the base vertex,
        // since there is no index to add it to.
        m_pkD3DDevice9->DrawPrimitive(pkBuffData->GetType(), pkBuffData->GetBaseVertexIndex(),
                                      pkBuffData->GetTriCount());
    }
}

// Draws one buffer data through all the passes of a shader. RenderTriBased uses it for unskinned
// and software-skinned geometry and passes a null skin in both cases, as the vertices are in place
// once packed.
void NiDX9Renderer::DrawPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                  const NiTransform& kWorld, const NiBound& kWorldBound,
                                  NiGeometryBufferData* pkBuffData, NiD3DShader* pkShader)
{
    // The default shader steps in just for a draw without a geometry. With a geometry and no
    // shader the cast is given null, and the function returns without drawing.
    if (!pkShader)
        pkShader = DrawAsD3DShader(pkGeometry ? nullptr : static_cast<NiShader*>(m_spDefaultShader));
    if (!pkShader)
        return;
    // A draw without a geometry takes its properties and effects from the renderer's current ones.
    const NiPropertyState* pkState = pkGeometry ? pkGeometry->GetPropertyState() : m_pkCurrProp;
    const NiDynamicEffectState* pkEffects = pkGeometry ? pkGeometry->GetEffectState() : m_pkCurrEffects;
    // Zero means go on. Another value skips the passes and PostProcessPipeline as well, but the
    // bone scale is still reset at the end.
    if (pkShader->PreProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound) == 0)
    {
        pkShader->UpdatePipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
        NiDX9ShaderConstantManager* pkConstants = m_spRenderState->GetConstantManager();
        // The pass number itself is not used: FirstPass and NextPass move the shader on by
        // themselves, and 0 ends the loop.
        for (unsigned int n = pkShader->FirstPass(); n > 0; n = pkShader->NextPass())
        {
            pkShader->SetupRenderingPass(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
            pkShader->SetupTransformations(pkGeometry, pkSkin, nullptr, pkBuffData, pkState, pkEffects, kWorld,
                                           kWorldBound);
            // PrepareGeometry gives the buffer data to draw, which may differ from the one passed
            // in, so the steps after it use pkDraw.
            NiGeometryBufferData* pkDraw = pkShader->PrepareGeometry(pkGeometry, nullptr, pkBuffData, pkState);
            pkShader->SetupShaderPrograms(pkGeometry, pkSkin, nullptr, pkDraw, pkState, pkEffects, kWorld, kWorldBound);
            // The constants set by the steps above reach the device here, so this has to come
            // after the transforms and programs are set and before the draw call.
            if (pkConstants)
                pkConstants->CommitShaderConstants();
            DrawBufferData(pkDraw);
            pkShader->PostRender(pkGeometry, pkSkin, nullptr, pkDraw, pkState, pkEffects, kWorld, kWorldBound);
        }
        pkShader->PostProcessPipeline(pkGeometry, pkSkin, pkBuffData, pkState, pkEffects, kWorld, kWorldBound);
    }
    (void)pkData;
    // Done even when nothing was drawn, so a scale flag raised by CalculateBoneMatrices for this
    // draw does not carry over to the next.
    m_spRenderState->SetBoneScale(false);
}

// The pass loop for hardware skinning: each pass is set up once, and the partitions are then drawn
// one after the other with their own bones and buffers.
void NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                         NiD3DShader* pkShader)
{
    NiSkinPartition* pkSkinPartition = DrawSkinPartition(pkSkin);
    if (!pkSkinPartition || pkSkinPartition->GetPartitionCount() == 0)
        return;
    if (!pkGeometry)
        pkShader = DrawAsD3DShader(GetErrorShader());
    if (!pkShader)
        return;
    NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
    const NiTransform& kWorld = pkGeometry->GetWorldTransform();
    const NiBound& kBound = pkGeometry->GetWorldBound();
    const NiPropertyState* pkState = pkGeometry->GetPropertyState();
    const NiDynamicEffectState* pkEffects = pkGeometry->GetEffectState();
    // Steps that concern the whole geometry are given the first partition's buffer data, while the
    // steps inside the partition loop get that partition's own.
    auto* pkFirst = static_cast<NiGeometryBufferData*>(pkPartitions[0].m_pkRendererData);
    // The default shader, told by its address (the shader drawn is one already).
    const bool bDefault = m_spDefaultShader && static_cast<NiShader*>(pkShader) == m_spDefaultShader;
    if (pkShader->PreProcessPipeline(pkGeometry, pkSkin, pkFirst, pkState, pkEffects, kWorld, kBound) == 0)
    {
        pkShader->UpdatePipeline(pkGeometry, pkSkin, pkFirst, pkState, pkEffects, kWorld, kBound);
        NiDX9ShaderConstantManager* pkConstants = m_spRenderState->GetConstantManager();
        bool bStop = false;
        for (unsigned int n = pkShader->FirstPass(); n > 0 && !bStop; n = pkShader->NextPass())
        {
            pkShader->SetupRenderingPass(pkGeometry, pkSkin, pkFirst, pkState, pkEffects, kWorld, kBound);
            for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
            {
                NiSkinPartition::Partition* pkPartition = &pkPartitions[i];
                // The default shader skins through the device's blend matrices, so a partition
                // with more bones than the device has matrices for is left out and the others are
                // still drawn.
                if (bDefault && pkPartition->m_usBones > m_uiMaxNumBlendMatrices)
                    continue;
                auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData);
                pkShader->SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects, kWorld,
                                               kBound);
                NiGeometryBufferData* pkDraw = pkShader->PrepareGeometry(pkGeometry, pkPartition, pkBuffData, pkState);
                // A partition that cannot be prepared ends the whole draw, not just this pass:
                // bStop leaves the pass loop too. NextPass runs once more in the loop header
                // before the test, and PostProcessPipeline still follows.
                if (!pkDraw)
                {
                    bStop = true;
                    break;
                }
                pkShader->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkDraw, pkState, pkEffects, kWorld,
                                              kBound);
                if (pkConstants)
                    pkConstants->CommitShaderConstants();
                DrawBufferData(pkDraw);
                pkShader->PostRender(pkGeometry, pkSkin, pkPartition, pkDraw, pkState, pkEffects, kWorld, kBound);
            }
        }
        // Here and not in the loop, because all the partitions and passes pack from the same dirty
        // flags.
        if (pkData)
            pkData->ClearRevisionID();
        pkShader->PostProcessPipeline(pkGeometry, pkSkin, pkFirst, pkState, pkEffects, kWorld, kBound);
    }
    m_spRenderState->SetBoneScale(false);
}

// The common path of shapes and strips: choose the shader, choose the way of skinning, make sure
// that the buffer data exists in the right group, and run the matching pass loop.
void NiDX9Renderer::RenderTriBased(NiTriBasedGeom* pkGeometry)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (m_bDeviceLost || !pkData || pkData->GetVertexCount() == 0 || !m_pkGeometryGroupManager)
        return;
    // The draw's material, texturing and fog properties, its effect state and declaration, and
    // then the material's record, the texturing's map list and the first of the lights are read by
    // the pass set-up, for most geometries the first time in the frame (each character has a fog
    // of its own, whose switch the properties' pass reads first): asked for now, they come into the
    // caches while the shader is chosen.
    const NiPropertyState* pkState = pkGeometry->GetPropertyState();
    const NiProperty* pkMaterial = pkState ? pkState->GetProperty(NiProperty::MATERIAL) : nullptr;
    const NiProperty* pkTexturing = pkState ? pkState->GetProperty(NiProperty::TEXTURING) : nullptr;
    if (pkState)
    {
        const NiProperty* pkFog = pkState->GetProperty(NiProperty::FOG);
        // A prefetch is a hint that does not fault, so null pointers, and the address 64 bytes
        // past them, need no test here.
        __builtin_prefetch(pkMaterial);
        __builtin_prefetch(reinterpret_cast<const char*>(pkMaterial) + 64);
        __builtin_prefetch(pkTexturing);
        __builtin_prefetch(reinterpret_cast<const char*>(pkTexturing) + 64);
        __builtin_prefetch(pkFog);
        __builtin_prefetch(reinterpret_cast<const char*>(pkFog) + 64);
    }
    if (const NiShaderDeclaration* pkDecl = pkGeometry->GetShaderDecl())
    {
        __builtin_prefetch(pkDecl);
        __builtin_prefetch(reinterpret_cast<const char*>(pkDecl) + 64);
    }
    const NiDynamicEffectState* pkEffects = pkGeometry->GetEffectState();
    __builtin_prefetch(pkEffects);
    NiD3DShader* pkShader = FindShader(pkGeometry);
    // Reading the list's head touches the effect state itself. After FindShader the line asked for
    // above has had time to arrive, whereas reading it at once would wait for memory. The same
    // holds for the two reads below.
    if (pkEffects)
        __builtin_prefetch(pkEffects->GetLightList().GetHeadPos());
    if (pkMaterial)
        __builtin_prefetch(static_cast<const NiMaterialProperty*>(pkMaterial)->GetRendererData());
    if (pkTexturing)
        __builtin_prefetch(static_cast<const NiTexturingProperty*>(pkTexturing)->GetMaps().GetBase());
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const bool bVolatile = pkData->GetConsistency() == NiGeometryData::VOLATILE;
    // The shader has to be known first, because whether the device can skin depends on its passes
    // and declaration.
    if (pkSkin && IsHardwareSkinned(pkGeometry, pkShader))
    {
        // The last argument asks for buffers for the skin's partitions rather than for the data.
        // VOLATILE data goes to the dynamic group because it is packed anew for its draws.
        m_pkGeometryGroupManager->AddObjectToGroup(bVolatile ? m_pkDynamicGroup : m_pkDefaultGroup, pkData, pkSkin,
                                                   true);
        DrawSkinnedPrimitive(pkGeometry, pkData, pkSkin, pkShader);
        return;
    }
    // Software skinning rewrites the positions each frame, so such data belongs in the dynamic
    // group whatever its consistency. The skin is left out, which puts the buffer data on the
    // geometry data.
    if (pkSkin)
        m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, pkData, nullptr, false);
    else
        m_pkGeometryGroupManager->AddObjectToGroup(bVolatile ? m_pkDynamicGroup : m_pkDefaultGroup, pkData, nullptr,
                                                   false);
    // The renderer data is read here and not earlier, since AddObjectToGroup may have just made
    // it.
    DrawPrimitive(pkGeometry, pkData, nullptr, pkGeometry->GetWorldTransform(), pkGeometry->GetWorldBound(),
                  static_cast<NiGeometryBufferData*>(pkData->GetRendererData()), pkShader);
}

void NiDX9Renderer::Do_RenderShape(NiTriShape* pkShape)
{
    RenderTriBased(pkShape);
}

void NiDX9Renderer::Do_RenderTristrips(NiTriStrips* pkStrips)
{
    RenderTriBased(pkStrips);
}

//------------------------------------------------------------------------------------------------
// Batches: shapes drawn one after the other with the first one's shader.

unsigned int NiDX9Renderer::GetBatchLength() const
{
    unsigned int uiCount = 0;
    for (const BatchNode* pkNode = m_pkBatchHead; pkNode; pkNode = pkNode->m_pkNext)
        uiCount++;
    return uiCount;
}

// Queues a shape instead of drawing it, one node for each partition or a single node without one.
// The groups are settled now, and the drawing waits for Do_EndBatch.
void NiDX9Renderer::AddToBatch(NiTriBasedGeom* pkGeometry)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (!pkData || pkData->GetVertexCount() == 0 || !m_pkGeometryGroupManager)
        return;
    if (!m_pkBatchShader)
    {
        // The batch's states choose the shader that serves the whole batch.
        NiPropertyStatePtr spOwnState = pkGeometry->GetPropertyState();
        // Held by smart pointers, so the geometry's own states are not freed while the batch's
        // stand in their place.
        NiDynamicEffectStatePtr spOwnEffects = pkGeometry->GetEffectState();
        pkGeometry->SetPropertyState(m_pkBatchProp);
        pkGeometry->SetEffectState(m_pkBatchEffects);
        // FindShader looks at the geometry's states, which is why they are swapped for this call
        // and put back straight after it, also when no shader is found. Without a shader the shape
        // is not queued, and the next one tries again.
        m_pkBatchShader = FindShader(pkGeometry);
        pkGeometry->SetPropertyState(spOwnState);
        pkGeometry->SetEffectState(spOwnEffects);
        if (!m_pkBatchShader)
            return;
    }
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    const bool bHardware = pkSkin && IsHardwareSkinned(pkGeometry, m_pkBatchShader);
    // The same choice of group as in RenderTriBased: VOLATILE or software-skinned data in the
    // dynamic group, the rest in the default one.
    const bool bDynamic = pkData->GetConsistency() == NiGeometryData::VOLATILE || (pkSkin && !bHardware);
    m_pkGeometryGroupManager->AddObjectToGroup(bDynamic ? m_pkDynamicGroup : m_pkDefaultGroup, pkData,
                                               bHardware ? pkSkin : nullptr, bHardware);
    auto Append = [this, pkGeometry](NiSkinPartition::Partition* pkPartition,
                                     NiGeometryData::RendererData* pkRendererData) {
        // Nodes are taken from the free list first, so once the longest batch has been seen, later
        // ones allocate nothing.
        BatchNode* pkNode = m_pkFreeBatchNodes;
        if (pkNode)
            m_pkFreeBatchNodes = pkNode->m_pkNext;
        else
            pkNode = new BatchNode;
        *pkNode = {pkGeometry, pkPartition, static_cast<NiGeometryBufferData*>(pkRendererData), nullptr};
        // Appending at the tail keeps the order in which the shapes were added, which is the order
        // they are drawn in.
        if (m_pkBatchTail)
            m_pkBatchTail->m_pkNext = pkNode;
        else
            m_pkBatchHead = pkNode;
        m_pkBatchTail = pkNode;
    };
    // The partition is fetched for hardware skinning alone. Other shapes get a node with a null
    // partition, and Do_EndBatch takes that to mean a draw without a skin.
    NiSkinPartition* pkSkinPartition = bHardware ? DrawSkinPartition(pkSkin) : nullptr;
    if (pkSkinPartition)
    {
        for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
            Append(&pkSkinPartition->GetPartitions()[i], pkSkinPartition->GetPartitions()[i].m_pkRendererData);
    }
    else
        Append(nullptr, pkData->GetRendererData());
}

void NiDX9Renderer::Do_BeginBatch(NiPropertyState* pkPropertyState, NiDynamicEffectState* pkEffectState)
{
    NiRenderer::Do_BeginBatch(pkPropertyState, pkEffectState);
    // The states serve both the shader choice in AddToBatch and the drawing in Do_EndBatch, so
    // they must stay alive until the batch has ended.
    m_pkBatchProp = pkPropertyState;
    m_pkBatchEffects = pkEffectState;
}

void NiDX9Renderer::Do_BatchRenderShape(NiTriShape* pkShape)
{
    AddToBatch(pkShape);
}

void NiDX9Renderer::Do_BatchRenderStrips(NiTriStrips* pkStrips)
{
    AddToBatch(pkStrips);
}

// Puts the batch's nodes on the free list in one splice: the tail is linked to the old free list
// and the head becomes its new start. No node is deleted here, and the shader and states are
// cleared for the next batch.
void NiDX9Renderer::FreeBatchNodes()
{
    if (m_pkBatchTail)
    {
        m_pkBatchTail->m_pkNext = m_pkFreeBatchNodes;
        m_pkFreeBatchNodes = m_pkBatchHead;
    }
    m_pkBatchHead = m_pkBatchTail = nullptr;
    m_pkBatchShader = nullptr;
    m_pkBatchProp = nullptr;
    m_pkBatchEffects = nullptr;
}

// Draws the queued nodes with the shader found by the first shape. Pass set-up is done once for
// the whole batch, so the cost for each node is its transforms, its constants and its draw call.
void NiDX9Renderer::Do_EndBatch()
{
    NiD3DShader* pkShader = m_pkBatchShader;
    // A batch that cannot be drawn is still emptied, so its nodes and shader do not turn up in the
    // next one.
    if (!m_pkBatchHead || !pkShader || m_bDeviceLost)
    {
        FreeBatchNodes();
        return;
    }
    // The first shape stands for the batch in the steps for the whole pipeline and for a pass. The
    // property and effect states are the batch's, not its own.
    const BatchNode* pkFirst = m_pkBatchHead;
    NiGeometry* pkG = pkFirst->m_pkGeometry;
    const NiPropertyState* pkState = m_pkBatchProp;
    const NiDynamicEffectState* pkEffects = m_pkBatchEffects;
    // The default shader, told by its address (the shader drawn is one already).
    const bool bDefault = m_spDefaultShader && static_cast<NiShader*>(pkShader) == m_spDefaultShader;
    if (pkShader->PreProcessPipeline(pkG, pkG->GetSkinInstance(), pkFirst->m_pkBuffData, pkState, pkEffects,
                                     pkG->GetWorldTransform(), pkG->GetWorldBound()) == 0)
    {
        pkShader->UpdatePipeline(pkG, pkG->GetSkinInstance(), pkFirst->m_pkBuffData, pkState, pkEffects,
                                 pkG->GetWorldTransform(), pkG->GetWorldBound());
        NiDX9ShaderConstantManager* pkConstants = m_spRenderState->GetConstantManager();
        for (unsigned int n = pkShader->FirstPass(); n > 0; n = pkShader->NextPass())
        {
            pkShader->SetupRenderingPass(pkG, pkG->GetSkinInstance(), pkFirst->m_pkBuffData, pkState, pkEffects,
                                         pkG->GetWorldTransform(), pkG->GetWorldBound());
            for (const BatchNode* pkNode = m_pkBatchHead; pkNode; pkNode = pkNode->m_pkNext)
            {
                NiGeometry* pkGeometry = pkNode->m_pkGeometry;
                NiSkinPartition::Partition* pkPartition = pkNode->m_pkPartition;
                // As in DrawSkinnedPrimitive, a partition with too many bones for the default
                // shader is left out. Nodes without a partition have no such limit.
                if (bDefault && pkPartition && pkPartition->m_usBones > m_uiMaxNumBlendMatrices)
                    continue;
                // Just a node with a partition is drawn as skinned. A software-skinned shape has a
                // null one, and its vertices are posed when packed.
                NiSkinInstance* pkSkin = pkPartition ? pkGeometry->GetSkinInstance() : nullptr;
                const NiTransform& kWorld = pkGeometry->GetWorldTransform();
                const NiBound& kBound = pkGeometry->GetWorldBound();
                pkShader->SetupTransformations(pkGeometry, pkSkin, pkPartition, pkNode->m_pkBuffData, pkState,
                                               pkEffects, kWorld, kBound);
                NiGeometryBufferData* pkDraw =
                    pkShader->PrepareGeometry(pkGeometry, pkPartition, pkNode->m_pkBuffData, pkState);
                pkShader->SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkDraw, pkState, pkEffects, kWorld,
                                              kBound);
                if (pkConstants)
                    pkConstants->CommitShaderConstants();
                // A null pkDraw draws nothing here, and the loop goes on to the next node, unlike
                // DrawSkinnedPrimitive, which stops at that point.
                DrawBufferData(pkDraw);
                pkShader->PostRender(pkGeometry, pkSkin, pkPartition, pkDraw, pkState, pkEffects, kWorld, kBound);
            }
        }
        // After the last pass, as the nodes may share data: partitions of one shape each have a
        // node, and all of them must see the same dirty flags.
        for (const BatchNode* pkNode = m_pkBatchHead; pkNode; pkNode = pkNode->m_pkNext)
            if (NiGeometryData* pkData = pkNode->m_pkGeometry->GetModelData())
                pkData->ClearRevisionID();
        pkShader->PostProcessPipeline(pkG, pkG->GetSkinInstance(), pkFirst->m_pkBuffData, pkState, pkEffects,
                                      pkG->GetWorldTransform(), pkG->GetWorldBound());
    }
    // Last of the uses of pkFirst and the batch's states: PostProcessPipeline above still reads
    // them, and this call clears them.
    FreeBatchNodes();
    m_spRenderState->SetBoneScale(false);
}

//------------------------------------------------------------------------------------------------
// Precaching: geometry queued from any thread, packed at the start of the next frame.

unsigned int NiDX9Renderer::GetPrecacheQueueLength() const
{
    // Counts requests, and there is one for each stream, so a geometry with two streams counts
    // twice.
    unsigned int uiCount = 0;
    for (const auto& kEntry : m_kPrecacheQueue)
        for (const PrePackObject* pkRequest = kEntry.second; pkRequest; pkRequest = pkRequest->m_pkNext)
            uiCount++;
    return uiCount;
}

// Makes a geometry's buffers now and queues the copying of its vertices for PerformPrecache. True
// also covers the case in which there is nothing to precache.
bool NiDX9Renderer::PrecacheGeometry(NiGeometry* pkGeometry, unsigned int uiBonesPerPartition,
                                     unsigned int uiBonesPerVertex)
{
    NiTriBasedGeom* pkTriGeom = NiDynamicCast(NiTriBasedGeom, pkGeometry);
    NiGeometryData* pkData = pkTriGeom ? pkTriGeom->GetModelData() : nullptr;
    if (!pkData || !m_pkGeometryGroupManager)
        return false;
    NiD3DShader* pkShader = FindShader(pkTriGeom);
    if (!pkShader)
        return false;
    NiSkinInstance* pkSkin = pkTriGeom->GetSkinInstance();
    const bool bHardware = pkSkin && IsHardwareSkinned(pkTriGeom, pkShader);
    // A software-skinned shape is packed anew each frame, so it is marked VOLATILE for good here
    // and the test below then returns without queueing it.
    if (pkSkin && !bHardware)
        pkData->SetConsistency(NiGeometryData::VOLATILE);
    if (pkData->GetConsistency() == NiGeometryData::VOLATILE)
        return true;
    // Held until after the request is queued, because PerformPrecache takes the same mutex while
    // it walks the queue. No path leaves between the lock and the unlock, and a new return in
    // there would have to unlock first.
    LockPrecacheMutex();
    if (!pkTriGeom->GetShaderDecl())
        NiShaderDeclaration::BuildForGeometry(pkTriGeom);
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(pkTriGeom->GetShaderDecl());
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDefaultGroup, pkData, bHardware ? pkSkin : nullptr, bHardware);
    bool bResult = false;
    // A skinned geometry fills one buffer data for each partition, a plain one a single buffer
    // data. A tri-based geometry of neither class leaves bResult false.
    if (bHardware)
        bResult = PrecacheSkinnedGeometry(pkData, pkSkin, pkDecl, uiBonesPerPartition, uiBonesPerVertex);
    else if (NiIsKindOf(NiTriShape, pkTriGeom) || NiIsKindOf(NiTriStrips, pkTriGeom))
        bResult = PrecacheShape(pkData, pkDecl, uiBonesPerPartition, uiBonesPerVertex);
    UnlockPrecacheMutex();
    return bResult;
}

bool NiDX9Renderer::PrecacheShape(NiGeometryData* pkData, NiD3DShaderDeclaration* pkDecl,
                                  unsigned int uiBonesPerPartition, unsigned int uiBonesPerVertex)
{
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
    if (!pkBuffData)
        return false;
    // With all chips in place the geometry was packed or queued before, and a second request would
    // just repeat the copying.
    if (pkBuffData->HasAllChips())
        return true;
    // The counts go in ahead of CreateGeometryBufferData, whose chip allocation works from the
    // buffer data alone.
    pkBuffData->SetVertCount(pkData->GetActiveVertexCount());
    DrawStoreCounts(pkBuffData, DrawIndicesOf(pkData));
    if (!CreateGeometryBufferData(pkBuffData, pkData, nullptr, pkDecl))
        return false;
    QueuePrecacheStreams(pkBuffData, pkData, nullptr, nullptr, pkDecl, uiBonesPerPartition, uiBonesPerVertex);
    return true;
}

bool NiDX9Renderer::PrecacheSkinnedGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                            NiD3DShaderDeclaration* pkDecl, unsigned int uiBonesPerPartition,
                                            unsigned int uiBonesPerVertex)
{
    NiSkinPartition* pkSkinPartition = DrawSkinPartition(pkSkin);
    if (!pkSkinPartition)
        return false;
    // A partition that fails is passed over and the rest are still queued, so false can mean that
    // some of the partitions will be packed.
    bool bResult = true;
    for (unsigned int i = 0; i < pkSkinPartition->GetPartitionCount(); i++)
    {
        NiSkinPartition::Partition* pkPartition = &pkSkinPartition->GetPartitions()[i];
        auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData);
        if (!pkBuffData)
        {
            bResult = false;
            continue;
        }
        // Tested for each partition, so calling again after a partial failure takes up just the
        // ones that lack chips.
        if (pkBuffData->HasAllChips())
            continue;
        pkBuffData->SetVertCount(pkPartition->m_usVertices);
        DrawStoreCounts(pkBuffData, DrawIndicesOf(pkPartition));
        if (!CreateGeometryBufferData(pkBuffData, pkData, pkPartition, pkDecl))
        {
            bResult = false;
            continue;
        }
        QueuePrecacheStreams(pkBuffData, pkData, pkSkin, pkPartition, pkDecl, uiBonesPerPartition, uiBonesPerVertex);
    }
    return bResult;
}

void NiDX9Renderer::QueuePrecacheStreams(NiGeometryBufferData* pkBuffData, NiGeometryData* pkData,
                                         NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition,
                                         NiD3DShaderDeclaration* pkDecl, unsigned int uiBonesPerPartition,
                                         unsigned int uiBonesPerVertex)
{
    // Requests are grouped by the vertex buffer block their chip lies in, so PerformPrecache can
    // fill a block under one lock. The streams of one geometry can therefore end up under
    // different keys.
    for (unsigned int i = 0; i < pkBuffData->GetStreamCount(); i++)
    {
        NiVBChip* pkChip = pkBuffData->GetVBChip(i);
        // A chip without a block, or no chip at all, goes under the null key, which
        // PerformPrecache packs without the shared lock.
        NiVBBlock* pkBlock = pkChip ? pkChip->GetBlock() : nullptr;
        // A reference to the map's own slot: a block seen for the first time gets a null head, and
        // the assignment below updates the list in place.
        PrePackObject*& pkHead = m_kPrecacheQueue[pkBlock];
        // The new request goes in front, with the old head as its next, so a block's list runs
        // from the newest to the oldest. The queue owns the requests, and the functions that take
        // them out delete them.
        pkHead = new PrePackObject{pkData,           pkSkin,     pkPartition, pkDecl, uiBonesPerPartition,
                                   uiBonesPerVertex, pkBuffData, i,           pkHead};
    }
}

// Packs one stream of a queued geometry into memory that the caller has locked. pvDest is the
// start of this stream's chip within the locked range, not the start of the range.
void NiDX9Renderer::PackPrecacheRequest(PrePackObject* pkRequest, void* pvDest)
{
    NiGeometryBufferData* pkBuffData = pkRequest->m_pkBuffData;
    NiVBChip* pkChip = pkBuffData->GetVBChip(pkRequest->m_uiStream);
    if (pkRequest->m_pkDecl)
        pkRequest->m_pkDecl->PackUntransformedVB(pkRequest->m_pkData, pkRequest->m_pkSkin, pkRequest->m_pkPartition,
                                                 NiGeometryData::DIRTY_MASK, pkChip, pkRequest->m_uiStream, pvDest);
    else if (pkRequest->m_pkPartition)
        m_spVBManager->PackSkinnedVertices(pkRequest->m_pkData, pkRequest->m_pkSkin, pkRequest->m_pkPartition,
                                           NiDX9VertexBufferManager::DIRTY_ALL, pkChip, pvDest);
    else
        m_spVBManager->PackVertices(pkRequest->m_pkData, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, pkChip, pvDest);
    // The index buffer belongs to the whole geometry, so it is packed with stream 0 alone and not
    // once for each stream.
    if (pkRequest->m_uiStream != 0 || !pkBuffData->GetIndexList() || !m_spIBManager)
        return;
    // The request keeps no index count, so it is worked out again: the sum of the strip lengths,
    // or 3 * 12 = 36 for a list of 12 triangles, or 12 + 2 = 14 for a single strip without
    // lengths.
    unsigned int uiCount = 0;
    if (const unsigned short* pusLengths = pkBuffData->GetArrayLengths())
    {
        for (unsigned int i = 0; i < pkBuffData->GetNumArrays(); i++)
            uiCount += pusLengths[i];
    }
    else if (pkBuffData->GetType() == D3DPT_TRIANGLELIST)
        uiCount = 3 * pkBuffData->GetTriCount();
    else
        uiCount = pkBuffData->GetTriCount() + 2;
    unsigned int uiSize = pkBuffData->GetIBSize();
    const uint32_t uiUsage = D3DUSAGE_WRITEONLY | (pkBuffData->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    // Count and capacity are the same here, so the buffer is sized for the triangles active now.
    // DrawPackIndices gets a larger capacity when part of a list is inactive.
    IDirect3DIndexBuffer9* pkIB = m_spIBManager->PackBuffer(pkBuffData->GetIndexList(), uiCount, uiCount,
                                                            pkBuffData->GetIB(), uiSize, D3DPOOL_MANAGED, uiUsage);
    if (pkIB && pkIB != pkBuffData->GetIB())
        pkBuffData->SetIB(pkIB, uiCount, uiSize);
}

// Empties the queue in two rounds: first all the packing, block by block, then the freeing of the
// requests and of source data that need not be kept.
void NiDX9Renderer::PerformPrecache()
{
    LockPrecacheMutex();
    for (auto& kEntry : m_kPrecacheQueue)
    {
        NiVBBlock* pkBlock = kEntry.first;
        if (pkBlock && pkBlock->GetVB() && m_spVBManager)
        {
            // One lock over the range every request of the block writes into.
            unsigned int uiLow = ~0u, uiHigh = 0;
            // Chips at offset 256 with 128 bytes and at 1024 with 64 bytes give a low end of 256
            // and a high end of 1088, so one lock of 832 bytes covers both.
            for (PrePackObject* pkRequest = kEntry.second; pkRequest; pkRequest = pkRequest->m_pkNext)
            {
                if (NiVBChip* pkChip = pkRequest->m_pkBuffData->GetVBChip(pkRequest->m_uiStream))
                {
                    uiLow = std::min(uiLow, pkChip->GetOffset());
                    uiHigh = std::max(uiHigh, pkChip->GetOffset() + pkChip->GetSize());
                }
            }
            // True when no request has a chip: the ends keep their starting values. That also
            // covers a list emptied by RemoveFromPrecacheQueue, whose key stays in the map.
            if (uiHigh <= uiLow)
                continue;
            auto* pucLocked =
                static_cast<uint8_t*>(m_spVBManager->LockBuffer(pkBlock->GetVB(), uiLow, uiHigh - uiLow, 0));
            if (!pucLocked)
                continue;
            // The lock returns the address of uiLow, so a chip's place is its offset less uiLow:
            // in the example above the chip at 1024 starts 768 bytes in.
            for (PrePackObject* pkRequest = kEntry.second; pkRequest; pkRequest = pkRequest->m_pkNext)
                if (NiVBChip* pkChip = pkRequest->m_pkBuffData->GetVBChip(pkRequest->m_uiStream))
                    PackPrecacheRequest(pkRequest, pucLocked + (pkChip->GetOffset() - uiLow));
            m_spVBManager->UnlockBuffer(pkBlock->GetVB());
        }
        else
        {
            // Without a vertex buffer to lock, the ordinary pack functions do the work. They pack
            // all the streams and the indices themselves, so the request for stream 0 is enough
            // and the others are passed over. bForce makes them ignore the dirty flags.
            for (PrePackObject* pkRequest = kEntry.second; pkRequest; pkRequest = pkRequest->m_pkNext)
            {
                if (pkRequest->m_uiStream != 0)
                    continue;
                if (pkRequest->m_pkPartition)
                    PackSkinnedGeometryBuffer(pkRequest->m_pkBuffData, pkRequest->m_pkData, pkRequest->m_pkSkin,
                                              pkRequest->m_pkPartition, pkRequest->m_pkDecl, true);
                else
                    PackGeometryBuffer(pkRequest->m_pkBuffData, pkRequest->m_pkData, nullptr, pkRequest->m_pkDecl,
                                       true);
            }
        }
    }
    // A round of its own, since the streams of one geometry may lie under several blocks. Freeing
    // its vertices or indices in the first round could take them from a request still to be
    // packed.
    for (auto& kEntry : m_kPrecacheQueue)
    {
        for (PrePackObject* pkRequest = kEntry.second; pkRequest;)
        {
            PrePackObject* pkNext = pkRequest->m_pkNext;
            // Stream 0 again stands for the whole buffer data, so the release is made once for
            // each and not once for each stream.
            if (pkRequest->m_uiStream == 0 && pkRequest->m_pkData->GetConsistency() == NiGeometryData::STATIC)
            {
                pkRequest->m_pkData->ClearRevisionID();
                ReleasePrecachedData(pkRequest->m_pkData, pkRequest->m_pkSkin, pkRequest->m_pkPartition);
            }
            delete pkRequest;
            pkRequest = pkNext;
        }
    }
    m_kPrecacheQueue.clear();
    UnlockPrecacheMutex();
}

// Drops a STATIC geometry's arrays once they are in device buffers, except those its keep flags
// ask for.
void NiDX9Renderer::ReleasePrecachedData(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                         NiSkinPartition::Partition* pkPartition)
{
    if (!pkData || pkData->GetConsistency() != NiGeometryData::STATIC)
        return;
    // Each kept array is handed back to ReplaceData as it is, and a dropped one is replaced by
    // null. The vertex count stays, and the number of texture sets falls to 0 along with the UVs,
    // so the layout does not claim sets that are gone.
    const uint8_t ucKeep = pkData->GetKeepFlags();
    pkData->ReplaceData(pkData->GetVertexCount(), (ucKeep & NiGeometryData::KEEP_XYZ) ? pkData->GetVertices() : nullptr,
                        (ucKeep & NiGeometryData::KEEP_NORM) ? pkData->GetNormals() : nullptr,
                        (ucKeep & NiGeometryData::KEEP_COLOR) ? pkData->GetColors() : nullptr,
                        (ucKeep & NiGeometryData::KEEP_UV) ? pkData->GetTextures() : nullptr,
                        (ucKeep & NiGeometryData::KEEP_UV) ? pkData->GetTextureSets() : 0,
                        pkData->GetNormalBinormalTangentMode());
    // For a skinned geometry the bone weights can go as well, since the packed vertices hold them.
    // The index lists are left alone, and this runs once for each partition.
    if (pkPartition)
    {
        if (!(ucKeep & NiGeometryData::KEEP_BONEDATA) && pkSkin && pkSkin->GetSkinData())
            pkSkin->GetSkinData()->FreeBoneWeights();
        return;
    }
    if (ucKeep & NiGeometryData::KEEP_INDICES)
        return;
    // The buffer data keeps no pointer into the lists being dropped.
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData()))
        pkBuffData->SetIndexList(nullptr);
    // The triangle count is passed on unchanged with a null list, so the data still reports how
    // many triangles it has. Strips likewise keep their count and lengths, to which the buffer
    // data still points.
    if (NiTriShapeData* pkShape = NiDynamicCast(NiTriShapeData, pkData))
        pkShape->ReplaceTriList(pkShape->GetTriangleCount(), nullptr);
    else if (NiTriStripsData* pkStrips = NiDynamicCast(NiTriStripsData, pkData))
        pkStrips->ReplaceStripData(pkStrips->GetStripCount(), pkStrips->GetStripLengths(), nullptr);
}

// Takes out all requests that name the given geometry data or buffer data, so that PerformPrecache
// does not reach through a pointer to something about to be freed. One pointer serves for both
// kinds, as the comparison is by address.
void NiDX9Renderer::RemoveFromPrecacheQueue(const void* pvDataOrBuffer)
{
    for (auto& kEntry : m_kPrecacheQueue)
    {
        // A pointer to the link and not to the node lets the head be removed like the others.
        // After a removal the link already holds the next request, so it is not moved on.
        PrePackObject** ppkLink = &kEntry.second;
        while (*ppkLink)
        {
            PrePackObject* pkRequest = *ppkLink;
            if (pkRequest->m_pkData == pvDataOrBuffer || pkRequest->m_pkBuffData == pvDataOrBuffer)
            {
                *ppkLink = pkRequest->m_pkNext;
                delete pkRequest;
            }
            else
                ppkLink = &pkRequest->m_pkNext;
        }
    }
}

// Throws the queued requests away without packing them, and then frees the batch nodes, both those
// in use and the spare ones.
void NiDX9Renderer::ClearPrecacheQueue()
{
    for (auto& kEntry : m_kPrecacheQueue)
    {
        for (PrePackObject* pkRequest = kEntry.second; pkRequest;)
        {
            PrePackObject* pkNext = pkRequest->m_pkNext;
            delete pkRequest;
            pkRequest = pkNext;
        }
    }
    m_kPrecacheQueue.clear();
    // Has to come before the loop, as it moves the nodes of an open batch to the free list, which
    // the loop then deletes to the end.
    FreeBatchNodes();
    while (m_pkFreeBatchNodes)
    {
        BatchNode* pkNext = m_pkFreeBatchNodes->m_pkNext;
        delete m_pkFreeBatchNodes;
        m_pkFreeBatchNodes = pkNext;
    }
}
