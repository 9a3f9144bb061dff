/*
 * Implements the property base class and NiPropertyState, which holds one property per kind in an
 * array indexed by Type(). A new state starts from the shared defaults, so _SDMInit has to run
 * before states are built that should have them. Changing a state's slots takes a new stamp, while
 * copying a state carries the stamp along with the pointers.
 */
#include "engine/main/NiProperty.h"

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDitherProperty.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRendererSpecificProperty.h"
#include "engine/main/NiShadeProperty.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiStencilProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiWireframeProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiProperty, NiObjectNET);

NiProperty::NiProperty()
{}

NiProperty::~NiProperty()
{}

void NiProperty::Update(float fTime)
{
    // Runs the controllers in list order; a property without controllers does nothing here.
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
        pk->Update(fTime);
}

void NiProperty::CopyMembers(NiProperty* pkDest, NiCloningProcess& kCloning)
{
    NiObjectNET::CopyMembers(pkDest, kCloning);
}

NiImplementBaseStream(NiProperty, NiObjectNET);

// ---------------------------------------------------------------------------

NiPropertyPtr NiPropertyState::ms_aspDefaultProps[NiProperty::MAX_TYPES];

NiPropertyState::NiPropertyState() : m_uiStamp(NiShaderInputRevision::NewStamp())
{
    // Copies the defaults as they are now; a default replaced later does not reach states already
    // built.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        m_aspProps[i] = ms_aspDefaultProps[i];
}

void NiPropertyState::_SDMInit()
{
    // Each object lands in the slot its own Type() names, so the order of these calls does not
    // matter. No texturing property is made here.
    SetDefaultProperty(new NiAlphaProperty);
    SetDefaultProperty(new NiDitherProperty);
    SetDefaultProperty(new NiFogProperty);
    SetDefaultProperty(new NiMaterialProperty);
    SetDefaultProperty(new NiRendererSpecificProperty);
    SetDefaultProperty(new NiShadeProperty);
    SetDefaultProperty(new NiSpecularProperty);
    SetDefaultProperty(new NiStencilProperty);
    SetDefaultProperty(new NiVertexColorProperty);
    SetDefaultProperty(new NiWireframeProperty);
    SetDefaultProperty(new NiZBufferProperty);
}

void NiPropertyState::_SDMShutdown()
{
    // Drops only the references held by the defaults array; states that still hold a default
    // property keep theirs.
    for (int i = NiProperty::MAX_TYPES - 1; i >= 0; i--)
        ms_aspDefaultProps[i] = nullptr;
}

NiProperty* NiPropertyState::GetDefaultProperty(int iType)
{
    return (iType >= 0 && iType < NiProperty::MAX_TYPES) ? static_cast<NiProperty*>(ms_aspDefaultProps[iType])
                                                         : nullptr;
}

void NiPropertyState::SetDefaultProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    int iType = pkProperty->Type();
    // A kind outside the array is ignored, and an existing default of the same kind is replaced.
    if (iType >= 0 && iType < NiProperty::MAX_TYPES)
        ms_aspDefaultProps[iType] = pkProperty;
}

// The base is default-constructed rather than copied from kState. The stamp is shared because both
// states hold the same properties.
NiPropertyState::NiPropertyState(const NiPropertyState& kState) : NiRefObject(), m_uiStamp(kState.m_uiStamp)
{
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        m_aspProps[i] = kState.m_aspProps[i];
}

NiPropertyState::~NiPropertyState()
{}

NiPropertyState& NiPropertyState::operator=(const NiPropertyState& kState)
{
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        m_aspProps[i] = kState.m_aspProps[i];
    m_uiStamp = kState.m_uiStamp;
    return *this;
}

void NiPropertyState::SetProperty(NiProperty* pkProperty)
{
    if (!pkProperty)
        return;
    int iType = pkProperty->Type();
    // Setting the property already in the slot keeps the stamp, so it does not look like a change.
    // A null argument returned earlier and therefore cannot clear a slot.
    if (iType >= 0 && iType < NiProperty::MAX_TYPES && m_aspProps[iType] != pkProperty)
    {
        m_aspProps[iType] = pkProperty;
        m_uiStamp = NiShaderInputRevision::NewStamp();
    }
}

void NiPropertyState::Reset()
{
    // Leaves the slots empty rather than restoring the defaults the constructor would give.
    for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        m_aspProps[i] = nullptr;
    m_uiStamp = NiShaderInputRevision::NewStamp();
}
