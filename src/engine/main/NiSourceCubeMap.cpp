/*
 * Loads a cube map texture, either as one image file or from older streams that keep six separate
 * face images. For those, LoadLegacyBinary reads external face files at once, while faces stored
 * in the stream are only available in LinkObject. Both routes hand the six images to
 * AssembleFaces, which copies them into one NiPixelData. Loading and linking must choose the old
 * or new layout by the same version test.
 */
#include "engine/main/NiSourceCubeMap.h"

#include "engine/main/NiImageConverter.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiSearchPath.h"

#include <cstring>

NiImplementRTTI(NiSourceCubeMap, NiSourceTexture);
NiImplementCreateObject(NiSourceCubeMap);

namespace
{
// Files up to this version keep the six faces as six images.
const uint32_t LAST_LEGACY_VERSION = NI_STREAM_VERSION(10, 3, 0, 5);
} // namespace

NiSourceCubeMap::NiSourceCubeMap()
{}

NiSourceCubeMap::~NiSourceCubeMap()
{}

// The caller gets a new object, or null if the renderer could not create its data. Without
// preloading, neither the file nor pkRenderer is touched. An image that cannot be read is not
// reported here.
NiSourceCubeMap* NiSourceCubeMap::Create(const NiFixedString& kFilename, NiRenderer* pkRenderer,
                                         const FormatPrefs& kPrefs)
{
    NiSourceCubeMap* pkCubeMap = new NiSourceCubeMap;
    pkCubeMap->m_kFormatPrefs = kPrefs;
    pkCubeMap->SetFilename(kFilename);
    if (ms_bPreload)
    {
        pkCubeMap->LoadPixelDataFromFile();
        if (pkRenderer && !pkRenderer->CreateSourceCubeMapRendererData(pkCubeMap))
        {
            delete pkCubeMap;
            return nullptr;
        }
    }
    return pkCubeMap;
}

void NiSourceCubeMap::LoadPixelDataFromFile()
{
    // Pixels that are already present are kept, so repeated calls do not read the file again.
    if (!m_kFilename.Exists() || m_spSrcPixelData)
        return;
    NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
    if (!pkConverter)
        return;
    NiPixelData* pkData = pkConverter->ReadImageFile(m_kPlatformFilename.GetString(), nullptr);
    if (pkData)
        m_spSrcPixelData = pkData;
}

// Having no renderer counts as success; only a renderer that fails gives false.
bool NiSourceCubeMap::CreateRendererData()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (pkRenderer && !pkRenderer->CreateSourceCubeMapRendererData(this))
        return false;
    return true;
}

// Face 0 sets the size, format, palette and mipmap count, so without a valid face 0 the result is
// null. Another face that is missing or does not match is skipped and the rest are still copied.
NiPixelData* NiSourceCubeMap::AssembleFaces(NiPixelData* const* ppkFaces)
{
    const NiPixelData* pkFirst = ppkFaces[0];
    if (!pkFirst || !pkFirst->IsValid())
        return nullptr;
    const unsigned int uiLevels = pkFirst->GetNumMipmapLevels();
    NiPixelData* pkCube =
        new NiPixelData(pkFirst->GetWidth(0), pkFirst->GetHeight(0), pkFirst->GetPixelFormat(), uiLevels, FACE_NUM);
    // The copy loops below run over uiLevels, so a cube with a different number of levels cannot
    // be used.
    if (!pkCube->IsValid() || pkCube->GetNumMipmapLevels() != uiLevels)
    {
        delete pkCube;
        return nullptr;
    }
    pkCube->SetPalette(pkFirst->GetPalette());
    for (unsigned int i = 0; i < FACE_NUM; i++)
    {
        const NiPixelData* pkFace = ppkFaces[i];
        if (!pkFace || !pkFace->IsValid() || pkFace->GetPixelFormat() != pkFirst->GetPixelFormat() ||
            pkFace->GetNumMipmapLevels() != uiLevels)
            continue;
        bool bSame = true;
        // All levels are compared before any is copied, so a face is taken whole or not at all.
        for (unsigned int j = 0; j < uiLevels && bSame; j++)
            bSame = pkFace->GetWidth(j) == pkCube->GetWidth(j) && pkFace->GetHeight(j) == pkCube->GetHeight(j) &&
                    pkFace->GetSizeInBytes(j) == pkCube->GetSizeInBytes(j);
        if (!bSame)
            continue;
        for (unsigned int j = 0; j < uiLevels; j++)
            std::memcpy(pkCube->GetPixels(j, i), pkFace->GetPixels(j, 0), pkCube->GetSizeInBytes(j));
    }
    return pkCube;
}

void NiSourceCubeMap::LoadBinary(NiStream& kStream)
{
    if (kStream.GetFileVersion() > LAST_LEGACY_VERSION)
        NiSourceTexture::LoadBinary(kStream);
    else
        LoadLegacyBinary(kStream);
}

void NiSourceCubeMap::LoadLegacyBinary(NiStream& kStream)
{
    NiTexture::LoadBinary(kStream);
    uint8_t ucExternal = 0;
    NiStreamLoadBinary(kStream, ucExternal);
    char* apcNames[FACE_NUM] = {};
    for (unsigned int i = 0; i < FACE_NUM; i++)
        apcNames[i] = kStream.LoadCString();
    // Records how many IDs follow, which LinkObject reads back to know how many to take.
    kStream.PushLinkIDCount(FACE_NUM);
    for (unsigned int i = 0; i < FACE_NUM; i++)
        kStream.ReadLinkID();

    if (ucExternal && !kStream.HasFailed())
    {
        // These hold the face images until AssembleFaces has copied them; the plain pointers made
        // from them further down own nothing.
        NiPixelDataPtr aspFaces[FACE_NUM];
        NiImageConverter* pkConverter = NiImageConverter::GetImageConverter();
        NiSearchPath* pkPath = kStream.GetSearchPath();
        for (unsigned int i = 0; i < FACE_NUM && pkConverter; i++)
        {
            if (!apcNames[i])
                continue;
            NiFixedString kName(apcNames[i]);
            NiStandardizeFixedString(kName);
            if (!pkPath)
            {
                aspFaces[i] = pkConverter->ReadImageFile(kName.GetString(), nullptr);
                continue;
            }
            pkPath->SetFilePath(kName.GetString());
            pkPath->Reset();
            char acPath[NiStream::MAX_PATH_LENGTH];
            while (pkPath->GetNextSearchPath(acPath, sizeof(acPath)))
            {
                // The first path that can be opened for reading ends the search, even if the image
                // reader then returns nothing.
                if (NiFile::Access(acPath, NiFile::READ_ONLY))
                {
                    aspFaces[i] = pkConverter->ReadImageFile(acPath, nullptr);
                    break;
                }
            }
        }
        NiPixelData* apkFaces[FACE_NUM];
        for (unsigned int i = 0; i < FACE_NUM; i++)
            apkFaces[i] = aspFaces[i];
        m_spSrcPixelData = AssembleFaces(apkFaces);
    }
    // Outside the block above, so the names are released whether or not the files were read.
    for (char* pc : apcNames)
        NiMemFree(pc);

    NiStreamLoadFields(kStream, m_kFormatPrefs.m_ePixelLayout, m_kFormatPrefs.m_eMipMapped, m_kFormatPrefs.m_eAlphaFmt);
    uint8_t ucStatic = 1;
    NiStreamLoadBinary(kStream, ucStatic);
    m_bStatic = ucStatic != 0;
}

void NiSourceCubeMap::LinkObject(NiStream& kStream)
{
    if (kStream.GetFileVersion() > LAST_LEGACY_VERSION)
    {
        NiSourceTexture::LinkObject(kStream);
        return;
    }
    NiTexture::LinkObject(kStream);
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    NiPixelData* apkFaces[FACE_NUM] = {};
    // Takes every ID even when the count is not six, so that the objects loaded after this one
    // still get their own links.
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiPixelData* pkFace = static_cast<NiPixelData*>(kStream.GetObjectFromLinkID(&NiPixelData::ms_RTTI));
        if (uiCount == FACE_NUM)
            apkFaces[i] = pkFace;
    }
    // Pixels read from external files take precedence over linked ones.
    if (uiCount == FACE_NUM && !m_spSrcPixelData)
        m_spSrcPixelData = AssembleFaces(apkFaces);
}

bool NiSourceCubeMap::RegisterStreamables(NiStream& kStream)
{
    return NiSourceTexture::RegisterStreamables(kStream);
}

void NiSourceCubeMap::SaveBinary(NiStream& kStream)
{
    NiSourceTexture::SaveBinary(kStream);
}

bool NiSourceCubeMap::IsEqual(NiObject* pkObject)
{
    // The type test has to pass before the cast below.
    if (!NiSourceTexture::IsEqual(pkObject) || !NiIsKindOf(NiSourceCubeMap, pkObject))
        return false;
    NiSourceCubeMap* pkOther = static_cast<NiSourceCubeMap*>(pkObject);
    return m_kFormatPrefs == pkOther->m_kFormatPrefs && m_bStatic == pkOther->m_bStatic;
}

void NiSourceCubeMap::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiSourceTexture::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSourceCubeMap::ms_RTTI.GetName()));
}
