#pragma once
// The adapters and display modes the renderer is created from: the usable adapters (any, or
// those that draw into a window for a windowed start), the modes of the first one (each size
// once per bit depth, in the adapter's order) with the 640 x 480 mode chosen, and the fit of a
// full-screen size to an existing mode.
#include "engine/dx9/NiDX9SystemDesc.h"

#include <cstdint>
#include <deque>

class CDisplayModeEnumerator
{
public:
    // Reads the engine's system description once; later calls do nothing.
    void Init(bool fullScreen, int32_t bitDepth);
    void Clear();
    bool IsInitialized() const { return m_bInitialized; }

    int32_t GetAdapterCount() const { return static_cast<int32_t>(m_adapters.size()); }
    int32_t GetModeCount() const { return static_cast<int32_t>(m_modes.size()); }
    const NiDX9AdapterDesc::ModeDesc* GetMode(int32_t index) const;
    int32_t GetChosenAdapterIndex() const { return m_chosenAdapter; }
    int32_t GetChosenModeIndex() const { return m_chosenMode; }
    // Null when no adapter is usable.
    const NiDX9AdapterDesc* GetChosenAdapter() const;
    const NiDX9DeviceDesc* GetChosenDevice() const { return m_pChosenDevice; }
    const NiDX9AdapterDesc::ModeDesc* GetChosenMode() const { return GetMode(m_chosenMode); }
    bool IsFullScreen() const { return m_bFullScreen; }

private:
    // The adapter lists a size once per display format; the list holds it once per bit depth,
    // so that it is the sizes of one depth followed by those of the next.
    bool IsListedMode(const NiDX9AdapterDesc::ModeDesc& mode) const;

    std::deque<const NiDX9AdapterDesc*> m_adapters;
    std::deque<const NiDX9AdapterDesc::ModeDesc*> m_modes;
    int32_t m_chosenAdapter = -1;
    int32_t m_chosenMode = -1;
    const NiDX9DeviceDesc* m_pChosenDevice = nullptr;
    bool m_bFullScreen = false;
    bool m_bInitialized = false;
};

// A full-screen size the adapter has no mode of becomes the smallest mode at least as wide (of
// 32 bits, else of 16), or the 640 x 480 mode when none is that wide; an exact mode, or none to
// fall back on, changes nothing.
void ChooseDisplayMode(unsigned int adapter, int32_t& width, int32_t& height, int32_t& depth);
// The Direct3D format of an engine frame-buffer format (1-17); 0 for any other.
uint32_t EngineFrameBufferToD3DFormat(unsigned int engineFormat);
