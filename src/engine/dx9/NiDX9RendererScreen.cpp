// The renderer's drawing of particles as camera-facing quads, of line sets and of screen
// textures: each fills a vertex stream of its own and runs the pass loop over it.
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <cmath>
#include <cstring>

namespace
{
// Particle vertices: position, normal, colour, one texture coordinate pair.
constexpr uint32_t kScreenParticleFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The stride is 12 bytes of position, 12 of normal, 4 of colour and 8 of texture coordinates. It
// must change together with the format above and the writes in Do_RenderPoints.
constexpr unsigned int kScreenParticleStride = 36;

// The output pointer is taken by reference and moves on by the bytes written, so successive calls
// lay out a vertex in the order of the calls. No bounds are checked; the caller must have locked
// enough.
void ScreenPut(uint8_t*& pucOut, const void* pvValue, size_t stBytes)
{
    std::memcpy(pucOut, pvValue, stBytes);
    pucOut += stBytes;
}

// A row vector times a rotation (no scale).
NiPoint3 ScreenRowTimes(const NiPoint3& kRow, const NiMatrix3& kMatrix)
{
    // For a rotation that multiplies column vectors this is the inverse rotation, since the
    // transpose of a rotation is its inverse. With rows (0, -1, 0), (1, 0, 0), (0, 0, 1), the
    // vector (1, 0, 0) gives (0, -1, 0), which the rotation turns back into (1, 0, 0).
    return NiPoint3(kRow.x * kMatrix.GetEntry(0, 0) + kRow.y * kMatrix.GetEntry(1, 0) + kRow.z * kMatrix.GetEntry(2, 0),
                    kRow.x * kMatrix.GetEntry(0, 1) + kRow.y * kMatrix.GetEntry(1, 1) + kRow.z * kMatrix.GetEntry(2, 1),
                    kRow.x * kMatrix.GetEntry(0, 2) + kRow.y * kMatrix.GetEntry(1, 2) +
                        kRow.z * kMatrix.GetEntry(2, 2));
}

// Locks the buffer data's stream 0 whole: a fresh chip of its vertex count and stride.
uint8_t* ScreenLockStream(NiDX9VertexBufferManager* pkVBManager, NiGeometryBufferData* pkBuffData)
{
    // The vertex count and stride must already be set on the buffer data, since the size is worked
    // out from them.
    if (!pkVBManager->AllocateChip(pkBuffData, 0))
        return nullptr;
    NiVBChip* pkChip = pkBuffData->GetVBChip(0);
    const unsigned int uiBytes = pkBuffData->GetVertCount() * pkBuffData->GetVertexStride(0);
    // A chip smaller than the vertices is refused, because the callers write the full count
    // without further checks.
    if (!pkChip || !pkChip->GetVB() || pkChip->GetSize() < uiBytes)
        return nullptr;
    // A non-null result leaves the buffer locked, and the caller has to unlock it before drawing.
    return static_cast<uint8_t*>(
        pkVBManager->LockBuffer(pkChip->GetVB(), pkChip->GetOffset(), pkChip->GetSize(), pkChip->GetLockFlags()));
}
} // namespace

// Draws one indexed batch from stream 0. The stream must be filled and unlocked, and the type and
// counts must be set on the buffer data, which also supplies the arguments of the draw call.
void NiDX9Renderer::DrawOwnStream(NiGeometry* pkGeometry, NiGeometryBufferData* pkBuffData, IDirect3DIndexBuffer9* pkIB,
                                  NiD3DShader* pkShader)
{
    const NiTransform kWorld = pkGeometry->GetWorldTransform();
    const NiBound kBound = pkGeometry->GetWorldBound();
    // The geometry's own states: the batch pointers are not counted and may be stale here.
    const NiPropertyState* pkState = pkGeometry->GetPropertyState();
    const NiDynamicEffectState* pkEffects = pkGeometry->GetEffectState();
    NiVBChip* pkChip = pkBuffData->GetVBChip(0);
    // Zero means go ahead. Any other value skips the stream set-up and all passes, and only the
    // bone scale reset at the end still runs.
    if (pkShader->PreProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound) == 0)
    {
        pkShader->UpdatePipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
        // Streams and indices go through the render state, not straight to the device, so its
        // record of what is bound stays right. They are set once, as the passes share the same
        // geometry.
        m_spRenderState->SetStreamSource(0, pkChip ? pkChip->GetVB() : nullptr, 0, pkBuffData->GetVertexStride(0));
        m_spRenderState->SetIndices(pkIB);
        NiDX9ShaderConstantManager* pkConstants = m_spRenderState->GetConstantManager();
        // A pass call that returns 0 ends the loop, so a shader without passes draws nothing.
        for (unsigned int n = pkShader->FirstPass(); n > 0; n = pkShader->NextPass())
        {
            pkShader->SetupRenderingPass(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
            pkShader->SetupTransformations(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
            pkShader->SetupShaderPrograms(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
            // The constants are sent after the transformations and programs have been set up and
            // before the draw, so this pass draws with its own values.
            if (pkConstants)
                pkConstants->CommitShaderConstants();
            // The triangle count is really a primitive count here: for a line list it holds the
            // number of lines.
            m_pkD3DDevice9->DrawIndexedPrimitive(pkBuffData->GetType(),
                                                 static_cast<INT>(pkBuffData->GetBaseVertexIndex()), 0,
                                                 pkBuffData->GetVertCount(), 0, pkBuffData->GetTriCount());
            pkShader->PostRender(nullptr, nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
        }
        pkShader->PostProcessPipeline(nullptr, nullptr, pkBuffData, pkState, pkEffects, kWorld, kBound);
    }
    // This runs whether or not anything was drawn, so the bone scale setting does not carry over
    // to the next object.
    m_spRenderState->SetBoneScale(false);
}

// Builds the quads on the processor on each call, since their corners depend on the camera. The
// camera must therefore be set before this is called.
void NiDX9Renderer::Do_RenderPoints(NiParticles* pkParticles)
{
    NiParticlesData* pkData = pkParticles ? NiDynamicCast(NiParticlesData, pkParticles->GetModelData()) : nullptr;
    // The active count is tested, not the capacity: a particle system with no live particles draws
    // nothing.
    if (m_bDeviceLost || !pkData || pkData->GetActiveVertexCount() == 0 || !m_pkGeometryGroupManager ||
        !m_spIBManager || !m_spVBManager)
        return;
    NiD3DShader* pkShader = GetDefaultMaterialShader(pkParticles);
    if (!pkShader)
        return;
    // Joining the dynamic group is what should give the data its renderer data, so the pointer is
    // read and tested only afterwards.
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, pkData, nullptr, false);
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
    if (!pkBuffData)
        return;
    const unsigned int uiParticles = pkData->GetActiveVertexCount();
    pkBuffData->SetStreamCount(1);
    pkBuffData->SetVertexFormat(kScreenParticleFVF);
    pkBuffData->SetVertexStride(0, kScreenParticleStride);
    pkBuffData->SetLayout(0x1C00000);
    pkBuffData->SetType(D3DPT_TRIANGLELIST);
    // Each particle takes four vertices and two triangles: 10 particles need 40 vertices, 20
    // triangles and 40 * 36 = 1440 bytes.
    pkBuffData->SetVertCount(4 * uiParticles);
    pkBuffData->SetTriCount(2 * uiParticles);
    pkBuffData->SetMaxTriCount(2 * uiParticles);
    pkBuffData->SetNumArrays(1);
    pkBuffData->SetArrayLengths(nullptr);
    pkBuffData->SetBaseVertexIndex(0);
    // The index buffer is fetched before the vertex stream is locked, so returning on failure
    // leaves no lock open.
    IDirect3DIndexBuffer9* pkIB =
        m_spIBManager->ResizeTempPointConnectivity(uiParticles, false, D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    if (!pkIB)
        return;

    const NiTransform& kWorld = pkParticles->GetWorldTransform();
    m_spRenderState->SetBoneCount(0);
    // The world matrix goes to the device as a whole, so the vertices below are written in the
    // particles' own space, not in world space.
    WorldMatrixFromTransform(kWorld, m_kD3DWorld);
    m_pkD3DDevice9->SetTransform(D3DTS_WORLD, &m_kD3DWorld);
    m_spRenderState->SetModelScaleState(kWorld);
    // The camera axes are turned into model space because the corners are built there. The world
    // rotation later turns them back, which leaves the quads facing the camera however the
    // particle system is rotated.
    m_kModelCamRight = ScreenRowTimes(m_kCamRight, kWorld.m_Rotate);
    m_kModelCamUp = ScreenRowTimes(m_kCamUp, kWorld.m_Rotate);
    m_bModelCameraStale = false;
    const NiPoint3 kRight = m_kModelCamRight;
    const NiPoint3 kUp = m_kModelCamUp;
    // All quads lie in the same plane of right and up, so one normal, perpendicular to both,
    // serves every vertex.
    const NiPoint3 kNormal = kRight.Cross(kUp);

    uint8_t* pucOut = ScreenLockStream(m_spVBManager, pkBuffData);
    if (!pucOut)
        return;
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiColorA* pkColors = pkData->GetColors();
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    const float* pfAngles = pkData->GetRotationAngles();
    for (unsigned int i = 0; i < uiParticles; i++)
    {
        const NiPoint3 kP = pkPositions ? pkPositions[i] : NiPoint3(0.0f, 0.0f, 0.0f);
        const float fSize = (pfRadii ? pfRadii[i] : 1.0f) * (pfSizes ? pfSizes[i] : 1.0f);
        const uint32_t uiColor = pkColors ? NiDX9VertexBufferManager::PackColor(pkColors[i]) : 0xFFFFFFFFu;
        NiPoint3 kV1, kV2;
        if (pfAngles)
        {
            // The half diagonals turn within the plane of the quad. At angle 0 they equal the
            // unrotated case below; at a quarter turn fA is 1 and fB is -1 for size 1, so the
            // corner at up plus right moves to right minus up.
            const float fSin = std::sin(pfAngles[i]);
            const float fCos = std::cos(pfAngles[i]);
            const float fA = (fSin + fCos) * fSize;
            const float fB = (fCos - fSin) * fSize;
            kV1 = kUp * fB + kRight * fA;
            kV2 = kUp * fA - kRight * fB;
        }
        else
        {
            kV1 = (kUp + kRight) * fSize;
            kV2 = (kUp - kRight) * fSize;
        }
        // The corners run lower left, lower right, upper right, upper left, and the texture
        // coordinates follow in step, with v = 0 at the top. The shared index buffer relies on
        // four vertices per particle in a fixed order.
        const NiPoint3 akCorner[4] = {kP - kV1, kP - kV2, kP + kV1, kP + kV2};
        const float afUV[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        for (unsigned int c = 0; c < 4; c++)
        {
            // The order and sizes must follow kScreenParticleFVF: position, normal, colour,
            // texture coordinates.
            ScreenPut(pucOut, &akCorner[c], 12);
            ScreenPut(pucOut, &kNormal, 12);
            ScreenPut(pucOut, &uiColor, 4);
            ScreenPut(pucOut, afUV[c], 8);
        }
    }
    // The stream has to be unlocked before it is drawn from.
    m_spVBManager->UnlockBuffer(pkBuffData->GetVBChip(0)->GetVB());
    DrawOwnStream(pkParticles, pkBuffData, pkIB, pkShader);
}

// Draws the segments of a line set as an indexed line list. The vertices are copied in on each
// call, with colours and texture coordinates only where the data has them.
void NiDX9Renderer::Do_RenderLines(NiLines* pkLines)
{
    NiLinesData* pkData = pkLines ? NiDynamicCast(NiLinesData, pkLines->GetModelData()) : nullptr;
    if (m_bDeviceLost || !pkData || pkData->GetVertexCount() == 0 || !m_pkGeometryGroupManager || !m_spIBManager ||
        !m_spVBManager)
        return;
    m_pkGeometryGroupManager->AddObjectToGroup(m_pkDynamicGroup, pkData, nullptr, false);
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
    if (!pkBuffData)
        return;
    const unsigned int uiVerts = pkData->GetVertexCount();
    unsigned int uiIndices = 0;
    // The connectivity depends on the vertex count and the line flags, and uiIndices receives the
    // number of indices made. Zero means no segment to draw, so the function returns before the
    // stream is allocated.
    IDirect3DIndexBuffer9* pkIB = m_spIBManager->ResizeTempLineConnectivity(uiVerts, pkData->GetFlags(), uiIndices,
                                                                            D3DUSAGE_WRITEONLY, D3DPOOL_DEFAULT);
    if (!pkIB || uiIndices == 0)
        return;
    NiD3DShader* pkShader = GetDefaultMaterialShader(pkLines);
    if (!pkShader)
        return;

    const NiColorA* pkColors = pkData->GetColors();
    // Only the first texture set is used; without any set the vertices carry no texture
    // coordinates.
    const NiPoint2* pkTexture = pkData->GetTextureSets() ? pkData->GetTextureSet(0) : nullptr;
    uint32_t uiFVF = D3DFVF_XYZ;
    // The stride grows along with the format: 12 bytes for position alone, 16 with colour, 20 with
    // texture coordinates and 24 with both.
    unsigned int uiStride = 12;
    if (pkColors)
    {
        uiFVF |= D3DFVF_DIFFUSE;
        uiStride += 4;
    }
    if (pkTexture)
    {
        uiFVF |= D3DFVF_TEX1;
        uiStride += 8;
    }
    pkBuffData->SetStreamCount(1);
    pkBuffData->SetVertexFormat(uiFVF);
    pkBuffData->SetVertexStride(0, uiStride);
    pkBuffData->SetType(D3DPT_LINELIST);
    pkBuffData->SetVertCount(uiVerts);
    // Two indices make one line, so 6 indices count as 3 primitives. DrawOwnStream passes this on
    // as the primitive count.
    pkBuffData->SetTriCount(uiIndices / 2);
    pkBuffData->SetNumArrays(1);
    pkBuffData->SetArrayLengths(nullptr);
    pkBuffData->SetBaseVertexIndex(0);
    // This comes after the count and stride are set, as the locked size is worked out from them.
    uint8_t* pucOut = ScreenLockStream(m_spVBManager, pkBuffData);
    if (!pucOut)
        return;
    const NiPoint3* pkPositions = pkData->GetVertices();
    for (unsigned int i = 0; i < uiVerts; i++)
    {
        const NiPoint3 kP = pkPositions ? pkPositions[i] : NiPoint3(0.0f, 0.0f, 0.0f);
        // The writes use the same two conditions as the format and stride above; if they differed,
        // each later vertex would be read from the wrong place.
        ScreenPut(pucOut, &kP, 12);
        if (pkColors)
        {
            const uint32_t uiColor = NiDX9VertexBufferManager::PackColor(pkColors[i]);
            ScreenPut(pucOut, &uiColor, 4);
        }
        if (pkTexture)
            ScreenPut(pucOut, &pkTexture[i], 8);
    }
    m_spVBManager->UnlockBuffer(pkBuffData->GetVBChip(0)->GetVB());
    // Unlike the particles, lines need no camera axes, so the common transform set-up is enough.
    SetModelTransform(pkLines->GetWorldTransform(), true);
    DrawOwnStream(pkLines, pkBuffData, pkIB, pkShader);
}

//------------------------------------------------------------------------------------------------
// Screen textures.

void NiDX9Renderer::BuildScreenTextureVertices(NiScreenTexture* pkScreenTexture, unsigned int uiDirty)
{
    // The caller must have made sure that the renderer data exists, as PackScreenTexture does.
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData());
    const unsigned int uiRects = pkScreenTexture->GetNumScreenRects();
    const unsigned int uiVerts = 4 * uiRects;
    if (uiDirty & NiScreenTexture::RECTANGLE_COUNT_MASK)
    {
        // The three work arrays are shared by all screen textures and only grow. The test on the
        // positions serves for all three because they are resized together.
        if (m_kScreenPositions.size() < uiVerts)
        {
            m_kScreenPositions.resize(uiVerts);
            m_kScreenColors.resize(uiVerts);
            m_kScreenTexCoords.resize(uiVerts);
        }
        // If the old chip is missing or too small for the new count, everything is marked changed,
        // because none of the old vertices can be kept.
        NiVBChip* pkChip = pkBuffData->GetVBChip(0);
        if (!pkChip || pkChip->GetSize() < uiVerts * pkBuffData->GetVertexStride(0))
            uiDirty = NiScreenTexture::EVERYTHING_MASK;
    }
    unsigned int uiW, uiH;
    GetCurrentTargetSize(uiW, uiH);
    NiTexture* pkTexture = pkScreenTexture->GetTexture();
    // A missing texture or a zero size divides by 1 instead of 0, which leaves the coordinates in
    // pixels.
    const float fTexW = pkTexture && pkTexture->GetWidth() ? static_cast<float>(pkTexture->GetWidth()) : 1.0f;
    const float fTexH = pkTexture && pkTexture->GetHeight() ? static_cast<float>(pkTexture->GetHeight()) : 1.0f;
    const int iW = static_cast<int>(uiW), iH = static_cast<int>(uiH);
    for (unsigned int i = 0; i < uiRects; i++)
    {
        const NiScreenTexture::ScreenRect& kRect = pkScreenTexture->GetScreenRect(i);
        // Positions off one edge come back in from the opposite one, by one target size at most:
        // on a target 800 wide, -10 becomes 790 and 810 becomes 10. With no current target the
        // position is kept as it is.
        int iLeft = kRect.m_sPixLeft, iTop = kRect.m_sPixTop;
        if (iW > 0)
            iLeft = iLeft < 0 ? iLeft + iW : (iLeft >= iW ? iLeft - iW : iLeft);
        if (iH > 0)
            iTop = iTop < 0 ? iTop + iH : (iTop >= iH ? iTop - iH : iTop);
        // Direct3D 9 puts pixel centres at whole coordinates, so shifting by half a pixel lines
        // texels up with pixels. A rectangle at 10 with width 64 runs from 9.5 to 73.5.
        const float fL = static_cast<float>(iLeft) - 0.5f, fT = static_cast<float>(iTop) - 0.5f;
        const float fR = fL + kRect.m_usPixWidth, fB = fT + kRect.m_usPixHeight;
        // The pixel size also serves as the texel size, so the texture is drawn at one texel per
        // pixel. Texture left 32 and width 64 in a texture 256 wide give 0.125 to 0.375.
        const float fU0 = kRect.m_usTexLeft / fTexW, fU1 = (kRect.m_usTexLeft + kRect.m_usPixWidth) / fTexW;
        const float fV0 = kRect.m_usTexTop / fTexH, fV1 = (kRect.m_usTexTop + kRect.m_usPixHeight) / fTexH;
        const unsigned int o = 4 * i;
        // The corners are stored as top left, bottom left, top right, bottom right. The index
        // pattern below depends on this order.
        m_kScreenPositions[o] = NiPoint2(fL, fT);
        m_kScreenPositions[o + 1] = NiPoint2(fL, fB);
        m_kScreenPositions[o + 2] = NiPoint2(fR, fT);
        m_kScreenPositions[o + 3] = NiPoint2(fR, fB);
        m_kScreenTexCoords[o] = NiPoint2(fU0, fV0);
        m_kScreenTexCoords[o + 1] = NiPoint2(fU0, fV1);
        m_kScreenTexCoords[o + 2] = NiPoint2(fU1, fV0);
        m_kScreenTexCoords[o + 3] = NiPoint2(fU1, fV1);
        for (unsigned int c = 0; c < 4; c++)
            m_kScreenColors[o + c] = kRect.m_kColor;
    }
    // The screen texture's flags (vertices 1, colours 2, texture coordinates 4) as packing bits
    // (positions 1, texture coordinates 2, colours 4).
    unsigned int uiPack = 0;
    // A changed rectangle count sets all three bits, since every attribute then needs values for
    // the new vertices. A change of colour alone gives 4 and leaves positions and texture
    // coordinates out of the packing.
    if (uiDirty & (NiScreenTexture::VERTEX_MASK | NiScreenTexture::RECTANGLE_COUNT_MASK))
        uiPack |= 0x01;
    if (uiDirty & (NiScreenTexture::TEXTURE_MASK | NiScreenTexture::RECTANGLE_COUNT_MASK))
        uiPack |= 0x02;
    if (uiDirty & (NiScreenTexture::COLOR_MASK | NiScreenTexture::RECTANGLE_COUNT_MASK))
        uiPack |= 0x04;
    // The work arrays were refilled in full above, whatever had changed; the bits decide which
    // attributes are written to the vertex buffer.
    m_spVBManager->PackScreenVertices(pkBuffData, uiVerts, m_kScreenPositions.data(), m_kScreenColors.data(),
                                      m_kScreenTexCoords.data(), uiPack, pkBuffData->GetVBChip(0));
    pkBuffData->SetType(D3DPT_TRIANGLELIST);
    pkBuffData->SetTriCount(2 * uiRects);
    pkBuffData->SetMaxTriCount(2 * uiRects);
    pkBuffData->SetNumArrays(1);
    pkBuffData->SetArrayLengths(nullptr);
    // The indices depend only on the number of rectangles, so a change of position, colour or
    // texture coordinates keeps the index buffer.
    if (!(uiDirty & NiScreenTexture::RECTANGLE_COUNT_MASK) || !m_spIBManager)
        return;
    // The pattern for a larger count begins with the pattern for any smaller one, so the array is
    // rebuilt only when it grows.
    if (m_kScreenIndices.size() < 6u * uiRects)
    {
        m_kScreenIndices.resize(6u * uiRects);
        for (unsigned int i = 0; i < uiRects; i++)
        {
            // The second rectangle starts at vertex 4 and gets 4, 5, 6 and 6, 5, 7, two triangles
            // sharing the edge from 5 to 6. Indices are 16 bits wide, so the last rectangle they
            // can address is number 16383, with vertices 65532 to 65535.
            const unsigned short o = static_cast<unsigned short>(4 * i);
            const unsigned short ausQuad[6] = {o,
                                               static_cast<unsigned short>(o + 1),
                                               static_cast<unsigned short>(o + 2),
                                               static_cast<unsigned short>(o + 2),
                                               static_cast<unsigned short>(o + 1),
                                               static_cast<unsigned short>(o + 3)};
            std::memcpy(&m_kScreenIndices[6u * i], ausQuad, sizeof(ausQuad));
        }
    }
    // The current size goes in with the current buffer, and the same variable is stored with any
    // new buffer below.
    unsigned int uiSize = pkBuffData->GetIBSize();
    const uint32_t uiUsage = D3DUSAGE_WRITEONLY | (pkBuffData->GetSoftwareVP() ? D3DUSAGE_SOFTWAREPROCESSING : 0);
    IDirect3DIndexBuffer9* pkIB = m_spIBManager->PackBuffer(m_kScreenIndices.data(), 6u * uiRects, 6u * uiRects,
                                                            pkBuffData->GetIB(), uiSize, D3DPOOL_MANAGED, uiUsage);
    // The buffer data is updated only for a different buffer. A null result leaves the old one in
    // place.
    if (pkIB && pkIB != pkBuffData->GetIB())
        pkBuffData->SetIB(pkIB, 6u * uiRects, uiSize);
}

// Brings the vertex and index buffers up to date with the screen texture, doing only as much as
// its revision bits ask for.
void NiDX9Renderer::PackScreenTexture(NiScreenTexture* pkScreenTexture)
{
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData());
    if (!pkBuffData)
        return;
    pkBuffData->SetLayout(0x1400000);
    // A stream count of 0 marks data that was never packed, which needs its stream set up and a
    // full build. Data whose vertex buffer has gone is also built in full; otherwise only the
    // changed parts are, and an unchanged screen texture costs nothing.
    if (pkBuffData->GetStreamCount() == 0)
    {
        pkBuffData->SetStreamCount(1);
        pkBuffData->SetBaseVertexIndex(0);
        BuildScreenTextureVertices(pkScreenTexture, NiScreenTexture::EVERYTHING_MASK);
    }
    else if (!pkBuffData->GetVBChip(0) || !pkBuffData->GetVBChip(0)->GetVB())
        BuildScreenTextureVertices(pkScreenTexture, NiScreenTexture::EVERYTHING_MASK);
    else if (pkScreenTexture->GetRevisionID())
        BuildScreenTextureVertices(pkScreenTexture, pkScreenTexture->GetRevisionID());
    // The bits are cleared only after the build has used them. Left set, they would cause the same
    // work at each draw.
    pkScreenTexture->ClearRevisionID();
}

// Draws without a geometry object: the properties come from a state kept by the renderer, which
// stands in for the current one during the draw.
void NiDX9Renderer::Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (m_bDeviceLost || !pkScreenTexture || pkScreenTexture->GetNumScreenRects() == 0 || !m_pkGeometryGroupManager ||
        !m_spVBManager)
        return;
    // The state is made on first use and then shared by all screen textures; only its texturing
    // property changes from one to the next.
    if (!m_spScreenTextureState)
    {
        m_spScreenTextureState = new NiPropertyState;
        NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
        pkVertexColor->SetFlags(static_cast<uint16_t>((pkVertexColor->GetFlags() & ~0x28u) | 0x10u));
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        // The cleared and the set bits together cover the low nine, so these end up as 0x0ED
        // whatever the property's defaults are. The higher bits keep their default values.
        pkAlpha->SetFlags(static_cast<uint16_t>((pkAlpha->GetFlags() & ~0x112u) | 0xEDu));
        NiZBufferProperty* pkZBuffer = new NiZBufferProperty;
        pkZBuffer->SetFlags(static_cast<uint16_t>(pkZBuffer->GetFlags() & ~0x3u));
        m_spScreenTextureState->SetProperty(pkVertexColor);
        m_spScreenTextureState->SetProperty(pkAlpha);
        m_spScreenTextureState->SetProperty(pkZBuffer);
    }
    if (pkScreenTexture->GetTexturingProperty())
        m_spScreenTextureState->SetProperty(pkScreenTexture->GetTexturingProperty());
    // The current properties and effects belong to whatever is being drawn around this call, so
    // they are saved here and put back at the end. There must be no return in between.
    NiPropertyState* pkSavedState = m_pkCurrProp;
    NiDynamicEffectState* pkSavedEffects = m_pkCurrEffects;
    m_pkCurrProp = m_spScreenTextureState;
    m_pkCurrEffects = nullptr;

    // The screen texture joins the group before it is packed, because packing gives up when there
    // is no renderer data.
    m_pkGeometryGroupManager->AddScreenTextureToGroup(m_pkDefaultGroup, pkScreenTexture);
    PackScreenTexture(pkScreenTexture);
    auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData());
    if (pkBuffData)
        DrawPrimitive(nullptr, nullptr, nullptr, NiTransform(), NiBound(), pkBuffData, nullptr);

    // Puts the default texturing property back, so the shared state does not hold on to this
    // screen texture's property, and one without its own does not inherit it.
    m_spScreenTextureState->SetProperty(NiPropertyState::GetDefaultProperty(NiProperty::TEXTURING));
    m_pkCurrProp = pkSavedState;
    m_pkCurrEffects = pkSavedEffects;
}
