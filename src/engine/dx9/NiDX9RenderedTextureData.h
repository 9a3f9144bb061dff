#pragma once
// The renderer's data of render-target textures and cube maps: default-pool textures whose
// top levels are the surfaces of the texture's 2D buffers. Made again after every device reset.
#include "engine/dx9/NiDX9TextureData.h"

class NiRenderedCubeMap;
class NiRenderedTexture;

class NiDX9RenderedTextureData : public NiDX9TextureData
{
public:
    // Null when the preferences find no render-target format or Direct3D refuses the texture.
    static NiDX9RenderedTextureData* Create(NiRenderedTexture* pkTexture, NiDX9Renderer* pkRenderer);
    ~NiDX9RenderedTextureData() override;

protected:
    NiDX9RenderedTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);
    // The format over a table chosen by the preferences, copied into the data.
    bool ChooseFormat(unsigned int uiTable);
};

class NiDX9RenderedCubeMapData : public NiDX9RenderedTextureData
{
public:
    static NiDX9RenderedCubeMapData* Create(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);
    ~NiDX9RenderedCubeMapData() override;

protected:
    NiDX9RenderedCubeMapData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);
};

// The renderer's data of a dynamic texture: a dynamic default-pool texture the application
// locks, or, on a device without dynamic textures, a system-memory staging copy that is moved
// into the texture at unlock.
class NiDynamicTexture;

class NiDX9DynamicTextureData : public NiDX9TextureData
{
public:
    static NiDX9DynamicTextureData* Create(NiDynamicTexture* pkTexture);
    ~NiDX9DynamicTextureData() override;

    virtual IDirect3DTexture9* GetStagingTexture() const { return m_pkStagingTexture; }
    virtual bool IsLocked() const { return m_bLocked; }
    virtual void SetLocked(bool bLocked) { m_bLocked = bLocked; }

protected:
    NiDX9DynamicTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);

    IDirect3DTexture9* m_pkStagingTexture = nullptr;
    bool m_bLocked = false;
};
