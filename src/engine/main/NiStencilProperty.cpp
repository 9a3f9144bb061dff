#include "engine/main/NiStencilProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiStencilProperty, NiProperty);
NiImplementCreateObject(NiStencilProperty);

NiStencilProperty::NiStencilProperty() : m_usFlags(DEFAULT_FLAGS), m_uiRef(0), m_uiMask(0xFFFFFFFF)
{}

NiStencilProperty::~NiStencilProperty()
{}

void NiStencilProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 1, 0, 2))
    {
        uint8_t ucEnable = 0;
        uint32_t uiFunction = 0, uiFail = 0, uiZFail = 0, uiPass = 0, uiDraw = 0;
        NiStreamLoadFields(kStream, ucEnable, uiFunction, m_uiRef, m_uiMask, uiFail, uiZFail, uiPass, uiDraw);
        SetBit(ucEnable != 0, 0x0001);
        SetField(uiFunction, 0xF000, 12);
        SetField(uiFail, 0x000E, 1);
        SetField(uiZFail, 0x0070, 4);
        SetField(uiPass, 0x0380, 7);
        SetField(uiDraw, 0x0C00, 10);
        return;
    }
    NiStreamLoadFields(kStream, m_usFlags, m_uiRef, m_uiMask);
}

NiImplementBaseStreamLinks(NiStencilProperty, NiProperty);

void NiStencilProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_usFlags, m_uiRef, m_uiMask);
}

bool NiStencilProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiStencilProperty* pk = static_cast<NiStencilProperty*>(pkObject);
    return m_usFlags == pk->m_usFlags && m_uiRef == pk->m_uiRef && m_uiMask == pk->m_uiMask;
}

void NiStencilProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiStencilProperty::ms_RTTI.GetName()),
                       NiViewerStringBool("Enabled", GetStencilOn()), NiViewerStringUInt("m_uiRef", m_uiRef),
                       NiViewerStringUInt("m_uiMask", m_uiMask),
                       EnumString("Test Funtion", GetStencilFunction(), g_apcStencilTestNames, 8),
                       EnumString("Test Fail Action", GetStencilFailAction(), g_apcActionNames, 6),
                       EnumString("Depth Fail Action", GetStencilPassZFailAction(), g_apcActionNames, 6),
                       EnumString("Test Pass Action", GetStencilPassAction(), g_apcActionNames, 6),
                       EnumString("Draw Mode", GetDrawMode(), g_apcDrawNames, 4));
}

void NiStencilProperty::CopyMembers(NiStencilProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
    pkDest->m_uiRef = m_uiRef;
    pkDest->m_uiMask = m_uiMask;
}

NiImplementCreateClone(NiStencilProperty);
