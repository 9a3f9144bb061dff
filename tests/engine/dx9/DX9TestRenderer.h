#pragma once
// A renderer over a test Direct3D object with one standard adapter, and helpers to read the
// calls its recording device saw.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

class DX9TestRenderer : public testing::Test
{
protected:
    static IDirect3D9* Create(UINT)
    {
        if (!Adapters())
            return nullptr;
        Made() = new D3D9TestDirect3D(*Adapters());
        return Made();
    }
    static std::vector<D3D9TestAdapter>*& Adapters()
    {
        static std::vector<D3D9TestAdapter>* s_adapters = nullptr;
        return s_adapters;
    }
    static D3D9TestDirect3D*& Made()
    {
        static D3D9TestDirect3D* s_made = nullptr;
        return s_made;
    }
    void SetUp() override
    {
        NiDX9Renderer::ReleaseDirect3D9();
        adapters = {D3D9StandardTestAdapter()};
        Adapters() = &adapters;
        Made() = nullptr;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
    }
    void TearDown() override
    {
        renderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        Adapters() = nullptr;
    }
    NiDX9Renderer* Make(unsigned flags = NiDX9Renderer::USE_STENCIL, unsigned width = 640, unsigned height = 480)
    {
        renderer =
            NiDX9Renderer::Create(width, height, flags, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        if (renderer)
            D3D9ClearCallLog(renderer->GetD3DDevice());
        return renderer;
    }
    IDirect3DDevice9* Device() const { return renderer->GetD3DDevice(); }
    std::vector<std::string> Log() const { return D3D9GetCallLog(Device()); }
    void ClearLog() const { D3D9ClearCallLog(Device()); }
    // The calls of the log whose text starts with one of the prefixes.
    std::vector<std::string> Calls(std::initializer_list<const char*> prefixes) const
    {
        std::vector<std::string> out;
        for (const std::string& call : Log())
            for (const char* p : prefixes)
                if (call.rfind(p, 0) == 0)
                    out.push_back(call);
        return out;
    }
    static NiDX92DBufferData* Data(Ni2DBuffer* buffer)
    {
        return static_cast<NiDX92DBufferData*>(buffer->GetRendererData());
    }
    NiDepthStencilBufferPtr MakeDepth(D3DFORMAT format, unsigned width = 256, unsigned height = 128)
    {
        NiPixelFormat pf;
        NiDX9TextureData::InitPixelFormat(format, pf);
        return NiDepthStencilBuffer::Create(width, height, renderer, pf, Ni2DBuffer::MULTISAMPLE_NONE);
    }
    // A render-target texture's surface as an engine buffer.
    Ni2DBufferPtr MakeTarget(unsigned width, unsigned height, D3DFORMAT format)
    {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(Device()->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture,
                                           nullptr)))
            return nullptr;
        Ni2DBuffer* buffer = nullptr;
        NiDX9TextureBufferData::Create(texture, buffer);
        texture->Release();
        return buffer;
    }

    std::vector<D3D9TestAdapter> adapters;
    NiDX9RendererPtr renderer;
};
