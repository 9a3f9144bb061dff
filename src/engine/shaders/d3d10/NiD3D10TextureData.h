#pragma once
// What the Direct3D 10 renderer makes for a texture it prepared: the texture resource and a
// shader-resource view of it (both referenced; handed out without a new reference).
#include "engine/main/NiTexture.h"
#include "platform/d3d10/D3D10.h"

class NiD3D10TextureData : public NiTexture::RendererData
{
public:
    NiD3D10TextureData(NiTexture* pkTexture, ID3D10Resource* pkResource, ID3D10ShaderResourceView* pkView)
        : NiTexture::RendererData(pkTexture), m_pkResource(pkResource), m_pkView(pkView)
    {
        if (m_pkResource)
            m_pkResource->AddRef();
        if (m_pkView)
            m_pkView->AddRef();
    }
    ~NiD3D10TextureData() override
    {
        if (m_pkView)
            m_pkView->Release();
        if (m_pkResource)
            m_pkResource->Release();
    }
    NiD3D10TextureData(const NiD3D10TextureData&) = delete;
    NiD3D10TextureData& operator=(const NiD3D10TextureData&) = delete;

    ID3D10Resource* GetD3D10Texture() const { return m_pkResource; }
    ID3D10ShaderResourceView* GetResourceView() const { return m_pkView; }

private:
    ID3D10Resource* m_pkResource;
    ID3D10ShaderResourceView* m_pkView;
};
