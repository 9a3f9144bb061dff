#pragma once
// Where texture stages get the Direct3D texture to bind: it makes source-texture data on first
// use (under the renderer's texture lock, since loading threads make textures too), uploads
// changed pixel data and tells how the texture is to be sampled.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiTexture;

NiSmartPointer(NiDX9TextureManager);

class NiDX9TextureManager : public NiRefObject
{
public:
    explicit NiDX9TextureManager(NiDX9Renderer* pkRenderer);
    ~NiDX9TextureManager() override;

    virtual unsigned int ReservedOperation(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int,
                                           unsigned int)
    {
        return 0;
    }
    // The texture to bind, or null; bChanged when its data was made or re-uploaded now,
    // bNonPow2 for a size other than powers of two, bMipmap with more than one level.
    virtual IDirect3DBaseTexture9* PrepareTexture(NiTexture* pkTexture, bool& bChanged, bool& bMipmap, bool& bNonPow2);
    virtual bool PrecacheTexture(NiTexture* pkTexture);
    // The engine texture-format index of the texture's data (22 without data).
    virtual unsigned int GetFormatIndex(NiTexture* pkTexture);

protected:
    IDirect3DDevice9* m_pkD3DDevice;
    NiDX9Renderer* m_pkRenderer;
};
