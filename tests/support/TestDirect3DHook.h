#pragma once
// The engine's renderer on test Direct3D objects: while the hook is installed, each renderer
// made gets a recording D3D9TestDirect3D over the test's adapters instead of the real one.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <initializer_list>
#include <vector>

class CTestDirect3DHook
{
public:
    // The renderer's Direct3D object is let go, the next one is made over the adapters (which
    // must outlive the hook) and the display formats are added to the system description.
    static void Install(std::vector<D3D9TestAdapter>& adapters, std::initializer_list<D3DFORMAT> displayFormats)
    {
        NiDX9Renderer::ReleaseDirect3D9();
        Adapters() = &adapters;
        Made() = nullptr;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        for (D3DFORMAT format : displayFormats)
            NiDX9SystemDescription::AddDisplayFormat(format);
    }
    // The test Direct3D object is let go and the renderer makes the real one again.
    static void Uninstall()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        Adapters() = nullptr;
        Made() = nullptr;
    }
    // The last test Direct3D object made (null before the first).
    static D3D9TestDirect3D*& Made()
    {
        static D3D9TestDirect3D* made = nullptr;
        return made;
    }

private:
    static IDirect3D9* Create(UINT)
    {
        if (!Adapters())
            return nullptr;
        Made() = new D3D9TestDirect3D(*Adapters());
        return Made();
    }
    static std::vector<D3D9TestAdapter>*& Adapters()
    {
        static std::vector<D3D9TestAdapter>* adapters = nullptr;
        return adapters;
    }
};
