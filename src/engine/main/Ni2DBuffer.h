/*
 * Declares a sized buffer whose surface lives in a reference-counted RendererData object. The
 * buffer stores only width and height itself; pixel format and multisample preference are read
 * through the renderer data, with fallbacks while there is none. Creation goes through the static
 * functions, since the constructor is protected.
 */
#pragma once
// One surface the renderer draws into, of a given size; the renderer keeps the surface itself
// in the buffer's renderer data.
#include "engine/main/NiObject.h"
#include "engine/main/NiPixelFormat.h"
#include "engine/main/NiRect.h"

#include <cstdint>

NiSmartPointer(Ni2DBuffer);

class Ni2DBuffer : public NiObject
{
    NiDeclareRTTI;
    NiDeclareViewerStrings;

public:
    // Multisample codes: the default asks for none.
    enum
    {
        MULTISAMPLE_NONE = 0x0100
    };

    // The renderer's object for one surface.
    class RendererData : public NiRefObject
    {
    public:
        // Starts with no format, a state that CreateFromRendererData rejects; a derived class or
        // the renderer has to fill in both fields.
        RendererData() : m_pkPixelFormat(nullptr), m_usMSAAPref(MULTISAMPLE_NONE) {}
        ~RendererData() override {}
        const NiPixelFormat* GetPixelFormat() const { return m_pkPixelFormat; }
        uint16_t GetMSAAPref() const { return m_usMSAAPref; }

        // Not owned: the destructor does not delete it, so the format must outlive this object.
        const NiPixelFormat* m_pkPixelFormat;
        uint16_t m_usMSAAPref;
    };
    typedef NiPointer<RendererData> RendererDataPtr;

    ~Ni2DBuffer() override;

    static Ni2DBuffer* Create(unsigned int uiWidth, unsigned int uiHeight);
    static Ni2DBuffer* CreateFromRendererData(unsigned int uiWidth, unsigned int uiHeight, RendererData* pkData);

    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    void SetDimensions(unsigned int uiWidth, unsigned int uiHeight)
    {
        // Changes the recorded size alone; renderer data already attached is neither resized nor
        // dropped.
        m_uiWidth = uiWidth;
        m_uiHeight = uiHeight;
    }
    RendererData* GetRendererData() const { return m_spRendererData; }
    // Replaces the reference without looking at the size or format, so the caller keeps them in
    // agreement.
    void SetRendererData(RendererData* pkData) { m_spRendererData = pkData; }
    const NiPixelFormat* GetPixelFormat() const
    {
        // Null therefore means either no renderer data or data without a format.
        return m_spRendererData ? m_spRendererData->GetPixelFormat() : nullptr;
    }
    uint16_t GetMSAAPref() const
    {
        return m_spRendererData ? m_spRendererData->GetMSAAPref() : static_cast<uint16_t>(MULTISAMPLE_NONE);
    }

    virtual bool FastCopy(Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect, unsigned int uiDestX,
                          unsigned int uiDestY) const;
    virtual bool Copy(Ni2DBuffer* pkDest, const NiRect<unsigned int>* pkSrcRect, const NiRect<unsigned int>* pkDestRect,
                      unsigned int uiFilterMode) const;
    virtual bool CreateRendererData(const NiPixelFormat& kFormat, uint16_t usMSAAPref);

protected:
    Ni2DBuffer();

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    RendererDataPtr m_spRendererData;
};
