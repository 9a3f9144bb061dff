/*
 * Builds source textures, hands their pixels to the renderer and streams them. Both Create
 * functions fill in the fields first and then, while preloading is on, call CreateRendererData,
 * which may drop the application's pixels again. A streamed texture gets there in three steps:
 * LoadBinary reads the fields and one link ID, LinkObject turns that ID into pixel data or
 * persistent renderer data, and PostLinkObject creates the renderer data. While loading, the
 * stream's texture palette may swap the new texture for one already loaded under the same path.
 */
#include "engine/main/NiSourceTexture.h"

#include "engine/main/NiImageConverter.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiSearchPath.h"

NiImplementRTTI(NiSourceTexture, NiTexture);
NiImplementCreateObject(NiSourceTexture);

// Both switches are shared by all source textures and are read at the moment renderer data is
// created.
bool NiSourceTexture::ms_bPreload = true;
bool NiSourceTexture::ms_bDestroyAppData = true;

NiSourceTexture::NiSourceTexture() : m_bStatic(true), m_bDirectRender(false), m_bPersistRendererData(false)
{}

NiSourceTexture::~NiSourceTexture()
{}

// Returns null only when preloading is on and the renderer refuses the texture. With preloading
// off, or with no renderer yet, the caller gets a texture that has no renderer data.
NiSourceTexture* NiSourceTexture::Create(const NiFixedString& kFilename, const FormatPrefs& kPrefs, bool bDirectRender,
                                         bool bPersistRendererData)
{
    NiSourceTexture* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_bDirectRender = bDirectRender;
    pkTexture->m_bPersistRendererData = bPersistRendererData;
    pkTexture->SetFilename(kFilename);
    if (ms_bPreload && !pkTexture->CreateRendererData())
    {
        // No smart pointer has taken the texture yet, so it is deleted directly.
        delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

// The texture has no filename here, so LoadPixelDataFromFile can't bring the pixels back. Since
// CreateRendererData may release them before this returns, a caller who needs them later must hold
// a reference of its own.
NiSourceTexture* NiSourceTexture::Create(NiPixelData* pkPixelData, const FormatPrefs& kPrefs)
{
    NiSourceTexture* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_spSrcPixelData = pkPixelData;
    if (ms_bPreload && !pkTexture->CreateRendererData())
    {
        delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

void NiSourceTexture::SetFilename(const NiFixedString& kFilename)
{
    m_kFilename = kFilename;
    // Standardized before the copy below, so that both names start out the same.
    NiStandardizeFixedString(m_kFilename);
    m_kPlatformFilename = m_kFilename;
}

// Asks the renderer data first because the source pixels may already be gone after the upload. The
// size is 0 when the texture holds no data in any form.
unsigned int NiSourceTexture::GetWidth() const
{
    if (m_pkRendererData)
        return m_pkRendererData->m_uiWidth;
    if (m_spPersistentSrcRendererData)
        return m_spPersistentSrcRendererData->GetWidth(0);
    return m_spSrcPixelData ? m_spSrcPixelData->GetWidth(0) : 0;
}

unsigned int NiSourceTexture::GetHeight() const
{
    if (m_pkRendererData)
        return m_pkRendererData->m_uiHeight;
    if (m_spPersistentSrcRendererData)
        return m_spPersistentSrcRendererData->GetHeight(0);
    return m_spSrcPixelData ? m_spSrcPixelData->GetHeight(0) : 0;
}

void NiSourceTexture::LoadPixelDataFromFile()
{
    // Pixels or persistent data already held are kept, so repeated calls read the file once. After
    // a failed read nothing is held, and the next call tries again.
    if (!m_kFilename.Exists() || m_spSrcPixelData || m_spPersistentSrcRendererData)
        return;
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    if (!pkConverter)
        return;
    // Opens the platform name, which ShareThroughPalette may have set to a full search path.
    // Failure shows only in GetSourcePixelData staying null.
    NiPixelData* pkData = pkConverter->ReadImageFile(m_kPlatformFilename.GetString(), nullptr);
    if (pkData)
        m_spSrcPixelData = pkData;
}

void NiSourceTexture::DestroyAppPixelData()
{
    m_spSrcPixelData = nullptr;
}

bool NiSourceTexture::CreateRendererData()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Having no renderer counts as success; only a renderer that refuses the texture makes this
    // false.
    if (pkRenderer && !pkRenderer->CreateSourceTextureRendererData(this))
        return false;
    // The pixels go only once renderer data exists, and only for a static texture; a non-static
    // one keeps them.
    if (ms_bDestroyAppData && m_pkRendererData && m_bStatic)
        DestroyAppPixelData();
    return true;
}

// The reads must keep the order in which SaveBinary writes, with version tests for fields that
// older files lack.
void NiSourceTexture::LoadBinary(NiStream& kStream)
{
    NiTexture::LoadBinary(kStream);
    uint8_t ucExternal = 0;
    NiStreamLoadBinary(kStream, ucExternal);
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(20, 1, 0, 1))
        kStream.LoadFixedString(m_kFilename);
    else
        kStream.LoadCStringAsFixedString(m_kFilename);
    // Exactly one link is read here, and LinkObject decides its type once the flags further down
    // are known.
    kStream.PushLinkIDCount(1);
    kStream.ReadLinkID();
    if (m_kFilename.Exists())
        m_kPlatformFilename = m_kFilename;
    // The palette may put another texture in this one's place; this one lives to the end.
    IncRefCount();
    // After a failed read the name can't be relied on, so the texture stays out of the palette.
    if (!kStream.HasFailed())
        ShareThroughPalette(kStream, ucExternal != 0);
    // Read even when the palette has replaced this texture, because the stream must still move
    // past these fields.
    NiStreamLoadFields(kStream, m_kFormatPrefs.m_ePixelLayout, m_kFormatPrefs.m_eMipMapped, m_kFormatPrefs.m_eAlphaFmt);
    uint8_t uc = 1;
    NiStreamLoadBinary(kStream, uc);
    m_bStatic = uc != 0;
    // Older files have no such byte, and the constructor's false stays; the same holds for the
    // next test.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 103))
    {
        uc = 0;
        NiStreamLoadBinary(kStream, uc);
        m_bDirectRender = uc != 0;
    }
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(20, 2, 0, 4))
    {
        uc = 0;
        NiStreamLoadBinary(kStream, uc);
        m_bPersistRendererData = uc != 0;
    }
    DecRefCount(); // may delete this texture when the palette's replaced it
}

// Lets textures with the same path share one object. A texture with embedded data is looked up by
// its name alone. An external one is looked up under each search path, first in the palette and
// then on disk, and the path found becomes its platform name. If neither pass finds it, the
// streamed name stays and nothing is registered.
void NiSourceTexture::ShareThroughPalette(NiStream& kStream, bool bExternal)
{
    if (!m_kPlatformFilename.Exists())
        return;
    if (!bExternal)
    {
        if (NiTexture* pkShared = kStream.GetTexture(m_kPlatformFilename.GetString(), this))
            kStream.SetCurrentObject(pkShared);
        else
            kStream.SetTexture(m_kPlatformFilename.GetString(), this);
        return;
    }
    NiSearchPath* pkPath = kStream.GetSearchPath();
    if (!pkPath)
        return;
    char acPath[NiStream::MAX_PATH_LENGTH];
    pkPath->SetFilePath(m_kPlatformFilename.GetString());
    pkPath->Reset();
    // The palette is tried for every directory before the disk is touched. With candidates a/x and
    // b/x, where b/x is in the palette and a/x only on disk, the shared b/x wins.
    while (pkPath->GetNextSearchPath(acPath, sizeof(acPath)))
    {
        if (NiTexture* pkShared = kStream.GetTexture(acPath, this))
        {
            m_kPlatformFilename = acPath;
            kStream.SetCurrentObject(pkShared);
            return;
        }
    }
    // The first pass has used up the search path, so it must be rewound before the second.
    pkPath->Reset();
    while (pkPath->GetNextSearchPath(acPath, sizeof(acPath)))
    {
        if (NiFile::Access(acPath, NiFile::READ_ONLY))
        {
            m_kPlatformFilename = acPath;
            kStream.SetTexture(acPath, this);
            return;
        }
    }
}

void NiSourceTexture::LinkObject(NiStream& kStream)
{
    NiTexture::LinkObject(kStream);
    if (kStream.GetNumberOfLinkIDs() == 0)
        return;
    if (kStream.GetFileVersion() > NI_STREAM_VERSION(20, 2, 0, 3) && m_bPersistRendererData)
    {
        m_spPersistentSrcRendererData = static_cast<NiPersistentSrcTextureRendererData*>(
            kStream.GetObjectFromLinkID(&NiPersistentSrcTextureRendererData::ms_RTTI));
        m_spSrcPixelData = nullptr;
    }
    else
    {
        m_spSrcPixelData = static_cast<NiPixelData*>(kStream.GetObjectFromLinkID(&NiPixelData::ms_RTTI));
        m_spPersistentSrcRendererData = nullptr;
    }
}

void NiSourceTexture::PostLinkObject(NiStream& kStream)
{
    NiTexture::PostLinkObject(kStream);
    // Waits until the links are resolved, since the pixels arrive only in LinkObject. Unlike in
    // Create, a refusal by the renderer does not discard the texture.
    if (ms_bPreload)
    {
        NiStream::LockStream();
        CreateRendererData();
        NiStream::UnlockStream();
    }
}

bool NiSourceTexture::RegisterStreamables(NiStream& kStream)
{
    if (!NiTexture::RegisterStreamables(kStream))
        return false;
    // SaveBinary writes this name through SaveFixedString, so it is registered before saving.
    kStream.RegisterFixedString(m_kFilename);
    if (m_spPersistentSrcRendererData)
        m_spPersistentSrcRendererData->RegisterStreamables(kStream);
    else if (m_spSrcPixelData)
        m_spSrcPixelData->RegisterStreamables(kStream);
    return true;
}

void NiSourceTexture::SaveBinary(NiStream& kStream)
{
    NiTexture::SaveBinary(kStream);
    // The byte is 1 when no data is held, which makes LoadBinary search for the file. A texture
    // whose pixels were dropped after upload is therefore saved as external. The name saved below
    // is the original one, not the path found on this machine.
    NiStreamSaveBinary(kStream, static_cast<uint8_t>((m_spSrcPixelData || m_spPersistentSrcRendererData) ? 0 : 1));
    kStream.SaveFixedString(m_kFilename);
    if (m_bPersistRendererData)
        kStream.SaveLinkID(m_spPersistentSrcRendererData);
    else
        kStream.SaveLinkID(m_spSrcPixelData);
    NiStreamSaveFields(kStream, m_kFormatPrefs.m_ePixelLayout, m_kFormatPrefs.m_eMipMapped, m_kFormatPrefs.m_eAlphaFmt,
                       static_cast<uint8_t>(m_bStatic ? 1 : 0), static_cast<uint8_t>(m_bDirectRender ? 1 : 0),
                       static_cast<uint8_t>(m_bPersistRendererData ? 1 : 0));
}

// The platform name is left out, so equal textures found in different directories still compare
// equal.
bool NiSourceTexture::IsEqual(NiObject* pkObject)
{
    if (!NiTexture::IsEqual(pkObject) || !NiIsKindOf(NiSourceTexture, pkObject))
        return false;
    NiSourceTexture* pkOther = static_cast<NiSourceTexture*>(pkObject);
    if (!(m_kFilename == pkOther->m_kFilename))
        return false;
    if (!NiLinksEqual(m_spSrcPixelData, pkOther->m_spSrcPixelData))
        return false;
    // Ensures both pointers are null or both are set, so the next test can pass the other one on.
    if ((m_spPersistentSrcRendererData == nullptr) != (pkOther->m_spPersistentSrcRendererData == nullptr))
        return false;
    if (m_spPersistentSrcRendererData &&
        !m_spPersistentSrcRendererData->IsEqual(pkOther->m_spPersistentSrcRendererData))
        return false;
    return m_kFormatPrefs == pkOther->m_kFormatPrefs && m_bStatic == pkOther->m_bStatic &&
           m_bDirectRender == pkOther->m_bDirectRender && m_bPersistRendererData == pkOther->m_bPersistRendererData;
}

void NiSourceTexture::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTexture::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSourceTexture::ms_RTTI.GetName()));
}
