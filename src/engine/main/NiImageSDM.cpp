/*
 * Registers the stream creators of the image and texture classes and brings up the default image
 * converter, then undoes both at shutdown. One table drives registration and removal, so a class
 * added to it gets both. The stream's loader map must exist before the init function runs and must
 * outlast the shutdown function.
 */
#include "engine/main/NiImageSDM.h"

#include "engine/main/NiImageConverter.h"
#include "engine/main/NiPalette.h"
#include "engine/main/NiPersistentSrcTextureRendererData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSourceCubeMap.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"

namespace
{
struct ImageLoader
{
    const char* m_pcName;
    NiStream::CreateFunction m_pfnCreate;
};

// The string is the key for registering and for unregistering.
const ImageLoader g_akImageLoaders[] = {
    {"NiPalette", NiPalette::CreateObject},
    {"NiPixelData", NiPixelData::CreateObject},
    {"NiSourceTexture", NiSourceTexture::CreateObject},
    {"NiTexturingProperty", NiTexturingProperty::CreateObject},
    {"NiSourceCubeMap", NiSourceCubeMap::CreateObject},
    {"NiPersistentSrcTextureRendererData", NiPersistentSrcTextureRendererData::CreateObject},
    {"NiScreenTexture", NiScreenTexture::CreateObject},
};
} // namespace

void NiImageClassesInit()
{
    for (const ImageLoader& kEntry : g_akImageLoaders)
        NiStream::RegisterLoader(kEntry.m_pcName, kEntry.m_pfnCreate);
    NiImageConverter::CreateDefaultImageConverter();
    NiTexturingProperty::_SDMInit();
}

void NiImageClassesShutdown()
{
    // Texturing property state goes first, before the converter and the loaders, the reverse of
    // the start-up order.
    NiTexturingProperty::_SDMShutdown();
    NiImageConverter::ReleaseImageConverter();
    NiTexture::ReleaseErrorPixelData();
    for (const ImageLoader& kEntry : g_akImageLoaders)
        NiStream::UnregisterLoader(kEntry.m_pcName);
}
