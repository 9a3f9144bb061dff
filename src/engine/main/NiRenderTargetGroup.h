/*
 * Declares a group that shares its buffers through smart pointers but solely owns the renderer's
 * object for them. Groups are obtained through Create, since the constructor is protected and does
 * no checks of its own.
 */
#pragma once
// Up to eight colour buffers and one depth/stencil buffer that the renderer draws into
// together.
#include "engine/main/Ni2DBuffer.h"
#include "engine/main/NiDepthStencilBuffer.h"

class NiRenderer;

NiSmartPointer(NiRenderTargetGroup);

class NiRenderTargetGroup : public NiObject
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    enum
    {
        // Sizes m_aspBuffers, so Create must refuse a larger count, whatever the renderer allows.
        MAX_BUFFERS = 8
    };

    // The renderer's object for the group, owned by the group.
    class RendererData : public NiMemObject
    {
    public:
        // Virtual because the group deletes a renderer's derived object through this base pointer.
        virtual ~RendererData() {}
    };

    ~NiRenderTargetGroup() override;

    static NiRenderTargetGroup* Create(unsigned int uiNumBuffers, NiRenderer* pkRenderer);
    static NiRenderTargetGroup* Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer, NiDepthStencilBuffer* pkDSBuffer);
    static NiRenderTargetGroup* Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer, bool bUseDefaultDepthStencil,
                                       bool bCreateDepthStencil = false);

    virtual unsigned int GetWidth(unsigned int uiIndex) const;
    virtual unsigned int GetHeight(unsigned int uiIndex) const;
    virtual unsigned int GetDepthStencilWidth() const;
    virtual unsigned int GetDepthStencilHeight() const;
    virtual const NiPixelFormat* GetPixelFormat(unsigned int uiIndex) const;
    virtual const NiPixelFormat* GetDepthStencilPixelFormat() const;
    virtual unsigned int GetBufferCount() const;
    // False when the index is not below the group's buffer count; a null buffer empties the slot.
    virtual bool AttachBuffer(Ni2DBuffer* pkBuffer, unsigned int uiIndex);
    virtual bool AttachDepthStencilBuffer(NiDepthStencilBuffer* pkDepthBuffer);
    virtual Ni2DBuffer* GetBuffer(unsigned int uiIndex) const;
    virtual NiDepthStencilBuffer* GetDepthStencilBuffer() const;
    virtual RendererData* GetRendererData() const;
    // The group deletes the object it is given, so the caller must not delete it or give it to a
    // second group.
    virtual void SetRendererData(RendererData* pkData);
    virtual Ni2DBuffer::RendererData* GetBufferRendererData(unsigned int uiIndex) const;
    virtual Ni2DBuffer::RendererData* GetDepthStencilBufferRendererData() const;

protected:
    explicit NiRenderTargetGroup(unsigned int uiNumBuffers);

    Ni2DBufferPtr m_aspBuffers[MAX_BUFFERS];
    // Number of usable slots, set by the constructor; the array entries from here up to
    // MAX_BUFFERS stay null.
    unsigned int m_uiNumBuffers;
    NiDepthStencilBufferPtr m_spDepthStencilBuffer;
    // Null until the renderer sets it, and again after a buffer is attached.
    RendererData* m_pkRendererData;
};
