/*
 * Ties colour buffers and an optional depth/stencil buffer into one target and carries the
 * renderer's own object for that combination. The Create functions check the renderer's limits and
 * depth compatibility before they build a group. Attaching a buffer discards the renderer's
 * object, because it was made for the previous set. The size, format and data getters go through
 * the attached buffers and answer 0 or null for an empty slot.
 */
#include "engine/main/NiRenderTargetGroup.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiRenderTargetGroup, NiObject);

NiRenderTargetGroup::NiRenderTargetGroup(unsigned int uiNumBuffers)
    : m_uiNumBuffers(uiNumBuffers), m_pkRendererData(nullptr)
{}

NiRenderTargetGroup::~NiRenderTargetGroup()
{
    // The group owns this object; the attached buffers are merely released by their smart
    // pointers.
    delete m_pkRendererData;
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(unsigned int uiNumBuffers, NiRenderer* pkRenderer)
{
    // Both limits apply: a renderer allowing 4 refuses 5, and one allowing 16 still refuses 9, as
    // the slot array is fixed at MAX_BUFFERS. A count of 0 passes and gives a group without colour
    // slots.
    if (!pkRenderer || uiNumBuffers > pkRenderer->GetMaxBuffersPerRenderTargetGroup() || uiNumBuffers > MAX_BUFFERS)
        return nullptr;
    return new NiRenderTargetGroup(uiNumBuffers);
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                 NiDepthStencilBuffer* pkDSBuffer)
{
    if (!pkRenderer || !pkBuffer || pkRenderer->GetMaxBuffersPerRenderTargetGroup() == 0)
        return nullptr;
    // Checked before the group is built, so a refusal has nothing to undo. A null depth buffer is
    // allowed and gives a group with colour only.
    if (pkDSBuffer && !pkRenderer->IsDepthBufferCompatible(pkBuffer, pkDSBuffer))
        return nullptr;
    NiRenderTargetGroup* pkGroup = new NiRenderTargetGroup(1);
    pkGroup->AttachBuffer(pkBuffer, 0);
    if (pkDSBuffer)
        pkGroup->AttachDepthStencilBuffer(pkDSBuffer);
    return pkGroup;
}

// Tries the renderer's default depth buffer first, if asked to, and falls through when it is
// missing or incompatible. A new depth buffer is then made only if bCreateDepthStencil is set;
// otherwise the group has none.
NiRenderTargetGroup* NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                 bool bUseDefaultDepthStencil, bool bCreateDepthStencil)
{
    if (bUseDefaultDepthStencil && pkRenderer)
    {
        NiDepthStencilBuffer* pkDefault = pkRenderer->GetDefaultDepthStencilBuffer();
        if (pkDefault && pkBuffer && pkRenderer->IsDepthBufferCompatible(pkBuffer, pkDefault))
            return Create(pkBuffer, pkRenderer, pkDefault);
    }
    // The smart pointer keeps a newly made depth buffer alive until the group holds its own
    // reference, and releases it if Create returns null.
    NiDepthStencilBufferPtr spDepth;
    if (bCreateDepthStencil)
        spDepth = NiDepthStencilBuffer::CreateCompatible(pkBuffer, pkRenderer);
    return Create(pkBuffer, pkRenderer, spDepth);
}

unsigned int NiRenderTargetGroup::GetWidth(unsigned int uiIndex) const
{
    const Ni2DBuffer* pk = GetBuffer(uiIndex);
    return pk ? pk->GetWidth() : 0;
}

unsigned int NiRenderTargetGroup::GetHeight(unsigned int uiIndex) const
{
    const Ni2DBuffer* pk = GetBuffer(uiIndex);
    return pk ? pk->GetHeight() : 0;
}

unsigned int NiRenderTargetGroup::GetDepthStencilWidth() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetWidth() : 0;
}

unsigned int NiRenderTargetGroup::GetDepthStencilHeight() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetHeight() : 0;
}

const NiPixelFormat* NiRenderTargetGroup::GetPixelFormat(unsigned int uiIndex) const
{
    const Ni2DBuffer* pk = GetBuffer(uiIndex);
    return pk ? pk->GetPixelFormat() : nullptr;
}

const NiPixelFormat* NiRenderTargetGroup::GetDepthStencilPixelFormat() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetPixelFormat() : nullptr;
}

unsigned int NiRenderTargetGroup::GetBufferCount() const
{
    // Counts slots, not attached buffers: a group made for 4 reports 4 while all its slots are
    // still empty.
    return m_uiNumBuffers;
}

bool NiRenderTargetGroup::AttachBuffer(Ni2DBuffer* pkBuffer, unsigned int uiIndex)
{
    // Happens before the index test, so a refused attach discards the renderer's object as well. A
    // pointer obtained earlier from GetRendererData dangles after this call.
    SetRendererData(nullptr);
    if (uiIndex >= m_uiNumBuffers)
        return false;
    m_aspBuffers[uiIndex] = pkBuffer;
    return true;
}

bool NiRenderTargetGroup::AttachDepthStencilBuffer(NiDepthStencilBuffer* pkDepthBuffer)
{
    SetRendererData(nullptr);
    m_spDepthStencilBuffer = pkDepthBuffer;
    return true;
}

Ni2DBuffer* NiRenderTargetGroup::GetBuffer(unsigned int uiIndex) const
{
    // The index is tested against the slots this group was made with, not against MAX_BUFFERS. The
    // cast turns the smart pointer into a raw one; the caller gets no reference of its own.
    return uiIndex < m_uiNumBuffers ? static_cast<Ni2DBuffer*>(m_aspBuffers[uiIndex]) : nullptr;
}

NiDepthStencilBuffer* NiRenderTargetGroup::GetDepthStencilBuffer() const
{
    return m_spDepthStencilBuffer;
}

NiRenderTargetGroup::RendererData* NiRenderTargetGroup::GetRendererData() const
{
    return m_pkRendererData;
}

// Takes ownership of pkData and deletes the object it replaces; null just deletes.
void NiRenderTargetGroup::SetRendererData(RendererData* pkData)
{
    // Without this test, setting the same pointer again would delete the object and then keep its
    // dangling address.
    if (pkData == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = pkData;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetBufferRendererData(unsigned int uiIndex) const
{
    const Ni2DBuffer* pk = GetBuffer(uiIndex);
    return pk ? pk->GetRendererData() : nullptr;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetDepthStencilBufferRendererData() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetRendererData() : nullptr;
}

void NiRenderTargetGroup::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiRenderTargetGroup::ms_RTTI.GetName()));
}
