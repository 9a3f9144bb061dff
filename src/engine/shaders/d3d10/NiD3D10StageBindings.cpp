/*
 * Keeps the device's programmable-stage bindings and a referencing cache in step, so the getters
 * can tell what was last set without asking Direct3D. The per-stage public calls funnel into
 * SetResources, ClearResources and SendResources, where the stage value picks the cache row and
 * the device entry point. References are taken and dropped in StageBindingsReplace. Without a
 * device the cache still changes and only the device calls are skipped.
 */
#include "engine/shaders/d3d10/NiD3D10StageBindings.h"

namespace
{
template <class T>
void StageBindingsReplace(T*& pkSlot, T* pkNew)
{
    if (pkSlot == pkNew)
        return;
    // The new object gains its reference before the old one loses its own, so an object kept alive
    // only through the old one survives the swap.
    if (pkNew)
        pkNew->AddRef();
    if (pkSlot)
        pkSlot->Release();
    pkSlot = pkNew;
}
} // namespace

NiD3D10StageBindings::NiD3D10StageBindings(ID3D10Device* pkDevice)
{
    SetDevice(pkDevice);
}

NiD3D10StageBindings::~NiD3D10StageBindings()
{
    SetDevice(nullptr);
}

void NiD3D10StageBindings::ReleaseAll()
{
    // The type is spelled out because T cannot be deduced from nullptr. No device call is made
    // here, so whatever the device has bound stays bound.
    for (auto& apkStage : m_aapkViews)
        for (ID3D10ShaderResourceView*& pkView : apkStage)
            StageBindingsReplace<ID3D10ShaderResourceView>(pkView, nullptr);
    StageBindingsReplace<ID3D10VertexShader>(m_pkVertexShader, nullptr);
    StageBindingsReplace<ID3D10GeometryShader>(m_pkGeometryShader, nullptr);
    StageBindingsReplace<ID3D10PixelShader>(m_pkPixelShader, nullptr);
}

void NiD3D10StageBindings::SetDevice(ID3D10Device* pkDevice)
{
    // Cached objects belong to the old device, so they go before it does. Passing the current
    // device again also empties the cache; null, as the destructor passes, drops the device too.
    ReleaseAll();
    StageBindingsReplace(m_pkDevice, pkDevice);
}

void NiD3D10StageBindings::SendResources(Stage eStage, unsigned int uiStart, unsigned int uiCount,
                                         ID3D10ShaderResourceView* const* ppkViews)
{
    if (!m_pkDevice)
        return;
    if (eStage == STAGE_VERTEX)
        m_pkDevice->VSSetShaderResources(uiStart, uiCount, ppkViews);
    else if (eStage == STAGE_GEOMETRY)
        m_pkDevice->GSSetShaderResources(uiStart, uiCount, ppkViews);
    else
        m_pkDevice->PSSetShaderResources(uiStart, uiCount, ppkViews);
}

void NiD3D10StageBindings::SetResources(Stage eStage, unsigned int uiStart, unsigned int uiCount,
                                        ID3D10ShaderResourceView* const* ppkViews)
{
    if (uiStart >= SLOT_COUNT || !ppkViews)
        return;
    // The start is below 16 here, so the subtraction cannot wrap, while the sum of start and count
    // could. Start 14 with count 4 is cut to 2, filling slots 14 and 15.
    if (uiCount > SLOT_COUNT - uiStart)
        uiCount = SLOT_COUNT - uiStart;
    SendResources(eStage, uiStart, uiCount, ppkViews);
    // A null entry empties its slot, so part of a range can be unbound this way.
    for (unsigned int i = 0; i < uiCount; ++i)
        StageBindingsReplace(m_aapkViews[eStage][uiStart + i], ppkViews[i]);
}

void NiD3D10StageBindings::ClearResources(Stage eStage)
{
    // The row is emptied first because it then doubles as the array of 16 nulls handed to the
    // device.
    for (ID3D10ShaderResourceView*& pkView : m_aapkViews[eStage])
        StageBindingsReplace<ID3D10ShaderResourceView>(pkView, nullptr);
    SendResources(eStage, 0, SLOT_COUNT, m_aapkViews[eStage]);
}

void NiD3D10StageBindings::SetVertexShaderResources(unsigned int uiStart, unsigned int uiCount,
                                                    ID3D10ShaderResourceView* const* ppkViews)
{
    SetResources(STAGE_VERTEX, uiStart, uiCount, ppkViews);
}

void NiD3D10StageBindings::SetGeometryShaderResources(unsigned int uiStart, unsigned int uiCount,
                                                      ID3D10ShaderResourceView* const* ppkViews)
{
    SetResources(STAGE_GEOMETRY, uiStart, uiCount, ppkViews);
}

void NiD3D10StageBindings::SetPixelShaderResources(unsigned int uiStart, unsigned int uiCount,
                                                   ID3D10ShaderResourceView* const* ppkViews)
{
    SetResources(STAGE_PIXEL, uiStart, uiCount, ppkViews);
}

void NiD3D10StageBindings::ClearVertexShaderResources()
{
    ClearResources(STAGE_VERTEX);
}

void NiD3D10StageBindings::ClearGeometryShaderResources()
{
    ClearResources(STAGE_GEOMETRY);
}

void NiD3D10StageBindings::ClearPixelShaderResources()
{
    ClearResources(STAGE_PIXEL);
}

void NiD3D10StageBindings::SetVertexShader(ID3D10VertexShader* pkShader)
{
    // Null is allowed and unbinds the stage, which is how ClearVertexShader works.
    StageBindingsReplace(m_pkVertexShader, pkShader);
    if (m_pkDevice)
        m_pkDevice->VSSetShader(pkShader);
}

void NiD3D10StageBindings::SetGeometryShader(ID3D10GeometryShader* pkShader)
{
    StageBindingsReplace(m_pkGeometryShader, pkShader);
    if (m_pkDevice)
        m_pkDevice->GSSetShader(pkShader);
}

void NiD3D10StageBindings::SetPixelShader(ID3D10PixelShader* pkShader)
{
    StageBindingsReplace(m_pkPixelShader, pkShader);
    if (m_pkDevice)
        m_pkDevice->PSSetShader(pkShader);
}

void NiD3D10StageBindings::ClearVertexShader()
{
    SetVertexShader(nullptr);
}

void NiD3D10StageBindings::ClearGeometryShader()
{
    SetGeometryShader(nullptr);
}

void NiD3D10StageBindings::ClearPixelShader()
{
    SetPixelShader(nullptr);
}

ID3D10ShaderResourceView* NiD3D10StageBindings::GetVertexShaderResource(unsigned int uiSlot) const
{
    return uiSlot < SLOT_COUNT ? m_aapkViews[STAGE_VERTEX][uiSlot] : nullptr;
}

ID3D10ShaderResourceView* NiD3D10StageBindings::GetGeometryShaderResource(unsigned int uiSlot) const
{
    return uiSlot < SLOT_COUNT ? m_aapkViews[STAGE_GEOMETRY][uiSlot] : nullptr;
}

ID3D10ShaderResourceView* NiD3D10StageBindings::GetPixelShaderResource(unsigned int uiSlot) const
{
    return uiSlot < SLOT_COUNT ? m_aapkViews[STAGE_PIXEL][uiSlot] : nullptr;
}
