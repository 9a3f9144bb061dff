/*
 * Keeps the image in up to two forms, source pixels and persistent renderer data, beside the
 * renderer data of the base class. Loading, dropping and uploading are virtual, so a subclass can
 * replace one step and keep the others.
 */
#pragma once
// A texture made from an image file or from pixel data in memory.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiTexture.h"

NiSmartPointer(NiSourceTexture);

class NiSourceTexture : public NiTexture
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    NiSourceTexture();
    ~NiSourceTexture() override;

    static NiSourceTexture* Create(const NiFixedString& kFilename, const FormatPrefs& kPrefs = ms_kDefaultPrefs,
                                   bool bDirectRender = false, bool bPersistRendererData = false);
    static NiSourceTexture* Create(NiPixelData* pkPixelData, const FormatPrefs& kPrefs = ms_kDefaultPrefs);

    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    virtual void LoadPixelDataFromFile();
    virtual void DestroyAppPixelData();
    virtual bool CreateRendererData();
    void PostLinkObject(NiStream& kStream) override;

    void SetFilename(const NiFixedString& kFilename);
    const NiFixedString& GetFilename() const { return m_kFilename; }
    const NiFixedString& GetPlatformFilename() const { return m_kPlatformFilename; }
    NiPixelData* GetSourcePixelData() const { return m_spSrcPixelData; }
    // Replaces the pixels only. Renderer data made earlier stays as it is until CreateRendererData
    // runs again.
    void SetSourcePixelData(NiPixelData* pkData) { m_spSrcPixelData = pkData; }
    NiPersistentSrcTextureRendererData* GetPersistentRendererData() const { return m_spPersistentSrcRendererData; }
    void SetPersistentRendererData(NiPersistentSrcTextureRendererData* pkData)
    {
        m_spPersistentSrcRendererData = pkData;
    }
    bool GetStatic() const { return m_bStatic; }
    // Has to be cleared before CreateRendererData to keep the pixels; with preloading on, Create
    // has already run it.
    void SetStatic(bool b) { m_bStatic = b; }
    bool GetDirectRender() const { return m_bDirectRender; }
    bool GetPersistentSourceRendererData() const { return m_bPersistRendererData; }

    static bool GetUsePreloading() { return ms_bPreload; }
    // Affects later creation and loading only; existing textures are not revisited.
    static void SetUsePreloading(bool b) { ms_bPreload = b; }
    static bool GetDestroyAppDataFlag() { return ms_bDestroyAppData; }
    static void SetDestroyAppDataFlag(bool b) { ms_bDestroyAppData = b; }

protected:
    // The name that is saved and compared.
    NiFixedString m_kFilename;
    // The path that is opened, possibly completed from a search path; it is neither saved nor
    // compared.
    NiFixedString m_kPlatformFilename;
    // LinkObject fills this or the source pixels, never both.
    NiPersistentSrcTextureRendererDataPtr m_spPersistentSrcRendererData;
    NiPixelDataPtr m_spSrcPixelData;
    bool m_bStatic;
    bool m_bDirectRender;
    bool m_bPersistRendererData;

    static bool ms_bPreload;
    static bool ms_bDestroyAppData;
};
