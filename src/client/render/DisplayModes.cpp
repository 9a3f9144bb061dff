/*
 * Turns the engine's description of the graphics adapters into a filtered adapter list, a mode
 * list without repeats and a default choice. Init fills the lists once, and the accessors read
 * them until Clear empties them for another Init. The lists hold pointers into the engine's
 * description and own nothing. ChooseDisplayMode shares none of this state: it reads the
 * description itself and rewrites the caller's size in place.
 */
#include "client/render/DisplayModes.h"

#include "client/util/Assert.h"
#include "engine/dx9/NiDX9Renderer.h"

void CDisplayModeEnumerator::Clear()
{
    m_adapters.clear();
    m_modes.clear();
    m_chosenAdapter = m_chosenMode = -1;
    m_pChosenDevice = nullptr;
    m_bInitialized = false;
}

// The second parameter is unnamed because the bit depth has no influence here; the 640 x 480
// search below settles the depth.
void CDisplayModeEnumerator::Init(bool fullScreen, int32_t)
{
    if (m_bInitialized)
        return;
    const NiDX9SystemDescription* system = NiDX9Renderer::GetSystemDesc();
    if (!system)
        return;
    // Set only once a description exists, so a call that came too early can be repeated. Finding
    // no usable adapter still counts as initialized, until Clear.
    m_bInitialized = true;
    m_bFullScreen = fullScreen;
    m_adapters.clear();
    for (unsigned int i = 0; i < system->GetAdapterCount(); i++)
    {
        const NiDX9AdapterDesc* adapter = system->GetAdapter(i);
        const NiDX9DeviceDesc* device = adapter ? adapter->GetDevice(D3DDEVTYPE_HAL) : nullptr;
        if (device && device->IsValid() && (fullScreen || device->CanRenderWindowed()))
            m_adapters.push_back(adapter);
    }
    if (m_adapters.empty())
        return;
    // An index into the filtered list, not the engine's numbering: if engine adapter 0 was
    // rejected, 0 here means a later one.
    m_chosenAdapter = 0;
    m_pChosenDevice = m_adapters[0]->GetDevice(D3DDEVTYPE_HAL);
    m_modes.clear();
    const unsigned int modeCount = m_adapters[0]->GetModeCount();
    DebugTrace("uiModeCount %d", static_cast<int>(modeCount));
    int32_t vga32 = -1;
    int32_t vga16 = -1;
    for (unsigned int i = 0; i < modeCount; i++)
    {
        const NiDX9AdapterDesc::ModeDesc* mode = m_adapters[0]->GetMode(i);
        if (!mode || IsListedMode(*mode))
            continue;
        if (mode->m_uiWidth == 640 && mode->m_uiHeight == 480)
        {
            // The size before the push is the index this mode is about to get; the first match of
            // each depth is kept.
            if (mode->m_uiBPP == 32 && vga32 < 0)
                vga32 = static_cast<int32_t>(m_modes.size());
            if (mode->m_uiBPP == 16 && vga16 < 0)
                vga16 = static_cast<int32_t>(m_modes.size());
        }
        m_modes.push_back(mode);
    }
    // With 640x480x16, 800x600x16 and 640x480x32 listed in that order, index 2 is chosen; without
    // the last, index 0.
    if (!m_modes.empty())
        m_chosenMode = vga32 >= 0 ? vga32 : (vga16 >= 0 ? vga16 : 0);
}

bool CDisplayModeEnumerator::IsListedMode(const NiDX9AdapterDesc::ModeDesc& mode) const
{
    for (const NiDX9AdapterDesc::ModeDesc* listed : m_modes)
        if (listed->m_uiWidth == mode.m_uiWidth && listed->m_uiHeight == mode.m_uiHeight &&
            listed->m_uiBPP == mode.m_uiBPP)
            return true;
    return false;
}

// Index -1, the value for no choice, gives null, so GetChosenMode needs no check of its own.
const NiDX9AdapterDesc::ModeDesc* CDisplayModeEnumerator::GetMode(int32_t index) const
{
    return index >= 0 && index < GetModeCount() ? m_modes[static_cast<size_t>(index)] : nullptr;
}

const NiDX9AdapterDesc* CDisplayModeEnumerator::GetChosenAdapter() const
{
    return m_chosenAdapter >= 0 && m_chosenAdapter < GetAdapterCount() ? m_adapters[size_t(m_chosenAdapter)] : nullptr;
}

void ChooseDisplayMode(unsigned int adapter, int32_t& width, int32_t& height, int32_t& depth)
{
    const NiDX9SystemDescription* desc = NiDX9Renderer::GetSystemDesc();
    const NiDX9AdapterDesc* adapterDesc = desc ? desc->GetAdapter(adapter) : nullptr;
    if (!adapterDesc)
        return;
    // Per depth (32, 16): the 640 x 480 mode, and the smallest mode at least as wide.
    const NiDX9AdapterDesc::ModeDesc* vga[2] = {nullptr, nullptr};
    const NiDX9AdapterDesc::ModeDesc* wide[2] = {nullptr, nullptr};
    for (unsigned int i = 0; i < adapterDesc->GetModeCount(); ++i)
    {
        const NiDX9AdapterDesc::ModeDesc* mode = adapterDesc->GetMode(i);
        if (!mode || (mode->m_uiBPP != 32 && mode->m_uiBPP != 16))
            continue;
        if (int32_t(mode->m_uiWidth) == width && int32_t(mode->m_uiHeight) == height && int32_t(mode->m_uiBPP) == depth)
            return;
        const int slot = mode->m_uiBPP == 32 ? 0 : 1;
        if (mode->m_uiWidth == 640 && mode->m_uiHeight == 480 && !vga[slot])
            vga[slot] = mode;
        const NiDX9AdapterDesc::ModeDesc*& best = wide[slot];
        // The 64-bit cast keeps a negative width from being converted to a huge unsigned one.
        // Height only breaks ties: for width 1000, 1024 x 768 wins over 1280 x 720.
        if (int64_t(mode->m_uiWidth) >= width &&
            (!best || mode->m_uiWidth < best->m_uiWidth ||
             (mode->m_uiWidth == best->m_uiWidth && mode->m_uiHeight < best->m_uiHeight)))
            best = mode;
    }
    const NiDX9AdapterDesc::ModeDesc* chosen[2] = {wide[0] ? wide[0] : vga[0], wide[1] ? wide[1] : vga[1]};
    // Depth decides before width: a 32-bit candidate, even its 640 x 480 fallback, is taken ahead
    // of a wider 16-bit one.
    const NiDX9AdapterDesc::ModeDesc* mode = chosen[0] ? chosen[0] : chosen[1];
    if (!mode)
        return;
    width = int32_t(mode->m_uiWidth);
    height = int32_t(mode->m_uiHeight);
    depth = int32_t(mode->m_uiBPP);
}

// Two consecutive runs of formats map by a fixed offset each: 3 gives 22, 12 gives 111.
uint32_t EngineFrameBufferToD3DFormat(unsigned int engineFormat)
{
    if (engineFormat >= 1 && engineFormat <= 11)
        return 19 + engineFormat; // 20 (R8G8B8) .. 30 (X4R4G4B4)
    if (engineFormat >= 12 && engineFormat <= 17)
        return 99 + engineFormat; // 111 (R16F) .. 116 (A32B32G32R32F)
    return 0;
}
