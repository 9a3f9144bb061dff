/*
 * Runs each test against a recording Direct3D device. SetUp installs the test Direct3D object,
 * Make creates the renderer on it, and the log helpers then read what the device was asked to do.
 * Call Make first and check its result: Device, the log helpers and MakeTarget go through the
 * renderer pointer.
 */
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
#include "support/TestDirect3DHook.h"

class DX9TestRenderer : public testing::Test
{
protected:
    static D3D9TestDirect3D*& Made() { return CTestDirect3DHook::Made(); }
    void SetUp() override
    {
        adapters = {D3D9StandardTestAdapter()};
        CTestDirect3DHook::Install(adapters,
                                   {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5});
    }
    void TearDown() override
    {
        // Drops the fixture's reference while the test Direct3D object is still installed.
        renderer = nullptr;
        CTestDirect3DHook::Uninstall();
    }
    NiDX9Renderer* Make(unsigned flags = NiDX9Renderer::USE_STENCIL, unsigned width = 640, unsigned height = 480)
    {
        renderer =
            NiDX9Renderer::Create(width, height, flags, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        // Empties the log so that it starts with the test's own calls, not those made during
        // creation. A failed creation skips this and returns null.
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
        // Keeps log order. A call is added once for each prefix it matches, so overlapping
        // prefixes such as "Set" and "SetTexture" would list it twice.
        std::vector<std::string> out;
        for (const std::string& call : Log())
            for (const char* p : prefixes)
                if (call.rfind(p, 0) == 0)
                    out.push_back(call);
        return out;
    }
    static NiDX92DBufferData* Data(Ni2DBuffer* buffer)
    {
        // The cast is unchecked: the buffer must not be null and must hold this kind of data.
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
        // Stays null unless Create sets it, so the caller should check the result.
        Ni2DBuffer* buffer = nullptr;
        NiDX9TextureBufferData::Create(texture, buffer);
        // Gives back the reference that CreateTexture handed out; the pointer isn't used after
        // this.
        texture->Release();
        return buffer;
    }

    std::vector<D3D9TestAdapter> adapters;
    NiDX9RendererPtr renderer;
};
