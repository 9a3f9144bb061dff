#pragma once
// What the machine offers before a device exists: adapters, their display modes, and per device
// type the back-buffer formats with their render-target, depth/stencil and multisample tables.
// Built once from IDirect3D9 queries and read-only afterwards.
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

class NiDX9DeviceDesc : public NiMemObject
{
public:
    class DisplayFormatInfo : public NiMemObject
    {
    public:
        // Depth/stencil facts of one render-target format: table 0 windowed, table 1 full
        // screen; a row per depth format (GetDepthStencilFormatRow), byte 0 the mode flag,
        // bytes 1..16 the quality levels of multisample types 1..16.
        class RenderTargetInfo : public NiMemObject
        {
        public:
            enum
            {
                ROWS = 9,
                ROW_BYTES = 17
            };
            RenderTargetInfo();
            unsigned char m_aaaucTable[2][ROWS][ROW_BYTES];
        };

        DisplayFormatInfo(IDirect3D9* pkD3D9, unsigned int uiAdapter, D3DDEVTYPE eDevType, D3DFORMAT eFormat,
                          bool bFullscreen, bool bWindowed);
        ~DisplayFormatInfo();

        D3DFORMAT GetFormat() const { return m_eFormat; }
        bool IsWindowed() const { return m_bWindowed; }
        bool IsFullscreen() const { return m_bFullscreen; }
        const RenderTargetInfo* GetRenderTargetInfo(D3DFORMAT eRenderTarget) const;

        // The nearest depth/stencil format for the render target, from the table of the mode
        // being made (windowed or full screen); 0 when none.
        D3DFORMAT FindDepthStencilFormat(D3DFORMAT eRenderTarget, unsigned int uiDepthBits, unsigned int uiStencilBits,
                                         bool bWindowed = false) const;
        D3DFORMAT FindDepthStencilFormatForDisplay(unsigned int uiDepthBits, unsigned int uiStencilBits,
                                                   bool bWindowed = false) const;
        unsigned char GetMultisampleQualityLevels(unsigned int uiType, bool bWindowed, D3DFORMAT eRenderTarget,
                                                  D3DFORMAT eDepthStencil) const;
        bool IsMultisampleSupported(bool bWindowed, unsigned int uiType, D3DFORMAT eRenderTarget,
                                    D3DFORMAT eDepthStencil) const;

    private:
        D3DFORMAT m_eFormat;
        bool m_bWindowed;
        bool m_bFullscreen;
        NiTPointerMap<D3DFORMAT, RenderTargetInfo*> m_kRenderTargets;
    };

    NiDX9DeviceDesc(IDirect3D9* pkD3D9, unsigned int uiAdapter, D3DDEVTYPE eDevType, D3DFORMAT eDesktopFormat,
                    const D3DFORMAT* peDisplayFormats, unsigned int uiDisplayFormats);
    ~NiDX9DeviceDesc();

    D3DDEVTYPE GetDeviceType() const { return m_eDevType; }
    const D3DCAPS9& GetCaps() const { return m_kD3DCaps9; }
    // A description whose caps could not be read is invalid and holds no formats.
    bool IsValid() const { return m_kD3DCaps9.DeviceType != 0; }
    bool CanRenderWindowed() const { return m_bRenderWindowed; }
    const NiTPointerList<DisplayFormatInfo*>& GetDisplayFormats() const { return m_kDisplayFormats; }

    // Engine frame-buffer format (1..17) of the first back-buffer format of the mode with that
    // many bits per pixel; 0 when none.
    unsigned int FindFrameBufferFormat(bool bWindowed, unsigned int uiBitsPerPixel) const;
    const DisplayFormatInfo* GetDisplayFormatInfo(D3DFORMAT eFormat) const;
    D3DFORMAT FindDepthStencilFormat(D3DFORMAT eDisplay, D3DFORMAT eRenderTarget, unsigned int uiDepthBits,
                                     unsigned int uiStencilBits, bool bWindowed = false) const;

private:
    D3DDEVTYPE m_eDevType;
    D3DCAPS9 m_kD3DCaps9;
    NiTPointerList<DisplayFormatInfo*> m_kDisplayFormats;
    bool m_bRenderWindowed;
};

class NiDX9AdapterDesc : public NiMemObject
{
public:
    class ModeDesc : public NiMemObject
    {
    public:
        unsigned int FindClosestRefreshRate(unsigned int uiRate) const;

        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
        unsigned int m_uiBPP = 0;
        D3DFORMAT m_eD3DFormat = D3DFMT_UNKNOWN;
        NiTPointerList<unsigned int> m_kRefreshRates;
    };

    NiDX9AdapterDesc(IDirect3D9* pkD3D9, unsigned int uiAdapter, const D3DFORMAT* peDisplayFormats,
                     unsigned int uiDisplayFormats);
    ~NiDX9AdapterDesc();

    unsigned int GetAdapter() const { return m_uiAdapter; }
    const D3DADAPTER_IDENTIFIER9& GetIdentifier() const { return m_kIdentifier; }
    unsigned int GetModeCount() const { return m_kModes.GetSize(); }
    const ModeDesc* GetMode(unsigned int uiIndex) const
    {
        return uiIndex < m_kModes.GetSize() ? m_kModes.GetAt(uiIndex) : nullptr;
    }
    // The mode of that format and size; the rate becomes the closest listed one.
    const ModeDesc* FindDisplayMode(D3DFORMAT eFormat, unsigned int uiWidth, unsigned int uiHeight,
                                    unsigned int& uiRefreshRate) const;
    // D3DDEVTYPE_HAL gives the hardware description, any other type the reference one.
    const NiDX9DeviceDesc* GetDevice(D3DDEVTYPE eDevType) const
    {
        return eDevType == D3DDEVTYPE_HAL ? m_pkHALDeviceDesc : m_pkREFDeviceDesc;
    }

private:
    unsigned int m_uiAdapter;
    D3DADAPTER_IDENTIFIER9 m_kIdentifier;
    NiTPrimitiveArray<ModeDesc*> m_kModes;
    NiDX9DeviceDesc* m_pkHALDeviceDesc;
    NiDX9DeviceDesc* m_pkREFDeviceDesc;
};

class NiDX9SystemDescription : public NiMemObject
{
public:
    NiDX9SystemDescription(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats, unsigned int uiDisplayFormats);
    // Over the shared list of candidate display formats.
    explicit NiDX9SystemDescription(IDirect3D9* pkD3D9);
    ~NiDX9SystemDescription();

    unsigned int GetAdapterCount() const { return m_uiAdapterCount; }
    const NiDX9AdapterDesc* GetAdapter(unsigned int uiAdapter) const;

    // The shared list of candidate display formats (filled at renderer library start-up, each
    // format at most once; emptied when the Direct3D object is released).
    static void AddDisplayFormat(D3DFORMAT eFormat);
    static void ClearDisplayFormats();
    static unsigned int GetDisplayFormatCount() { return ms_uiDisplayFormats; }
    static const D3DFORMAT* GetDisplayFormats() { return ms_aeDisplayFormats; }

    // Small D3DFORMAT functions.
    static const char* GetD3DFormatName(D3DFORMAT eFormat);
    static int GetD3DFormatBitDepth(D3DFORMAT eFormat);
    static void GetDepthStencilBits(D3DFORMAT eFormat, unsigned int& uiDepth, unsigned int& uiStencil);
    // Row 0..8 of the depth/stencil tables; 9 for any other format.
    static unsigned int GetDepthStencilFormatRow(D3DFORMAT eFormat);
    static D3DFORMAT GetDepthStencilRowFormat(unsigned int uiRow);

private:
    void Build(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats, unsigned int uiDisplayFormats);

    unsigned int m_uiAdapterCount;
    NiTPrimitiveArray<NiDX9AdapterDesc*> m_kAdapters;

    enum
    {
        MAX_DISPLAY_FORMATS = 16
    };
    static D3DFORMAT ms_aeDisplayFormats[MAX_DISPLAY_FORMATS];
    static unsigned int ms_uiDisplayFormats;
};
