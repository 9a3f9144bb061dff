/*
 * Controllers that write an interpolated value into extra data hung on their target: one float,
 * one element of a float array, three neighbouring elements, or a colour. The base class looks the
 * extra data up by name and keeps the pointer in m_spExtraData, which it refreshes when the name
 * or the target changes and after a stream has been linked. The derived classes cast that pointer
 * to the type they need. An update maps the time, asks the interpolator for a value and stores it,
 * and a failure on the way leaves the data as it was. Reading goes through GetTargetValue, which
 * feeds the pose interpolators.
 */
#include "engine/animation/NiExtraDataController.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiObjectNET.h"
#include "engine/main/NiStream.h"

#include <string>

// The base class gets type information but no creation function; the four derived classes have
// both, so a stream can create them by class name.
NiImplementRTTI(NiExtraDataController, NiSingleInterpController);
NiImplementRTTI(NiFloatExtraDataController, NiExtraDataController);
NiImplementCreateObject(NiFloatExtraDataController);
NiImplementRTTI(NiFloatsExtraDataController, NiExtraDataController);
NiImplementCreateObject(NiFloatsExtraDataController);
NiImplementRTTI(NiFloatsExtraDataPoint3Controller, NiExtraDataController);
NiImplementCreateObject(NiFloatsExtraDataPoint3Controller);
NiImplementRTTI(NiColorExtraDataController, NiExtraDataController);
NiImplementCreateObject(NiColorExtraDataController);

namespace
{

// The name and index as "name[index]".
NiFixedString ExtraCtlrIndexedID(const NiFixedString& kName, int32_t iIndex)
{
    // The test keeps a null pointer away from std::string, which must not be built from one. The
    // name "Glow" with index 2 gives "Glow[2]"; with no name the result is "[2]".
    std::string k = kName.Exists() ? static_cast<const char*>(kName) : "";
    k.append("[").append(std::to_string(iIndex)).append("]");
    return NiFixedString(k.c_str());
}

// Element i of a float array, 0 outside it.
float ExtraCtlrElement(const NiFloatsExtraData* pkFloats, int64_t i)
{
    // A null array is accepted, so callers can pass the result of a failed cast straight in. The
    // size is compared as a signed 64-bit value, so a negative index is not turned into a huge
    // unsigned one.
    if (!pkFloats || i < 0 || i >= static_cast<int64_t>(pkFloats->GetSize()))
        return 0.0f;
    return pkFloats->GetValue(static_cast<unsigned int>(i));
}

// Drops a write that falls outside the array; the array never grows here. Unlike ExtraCtlrElement
// it dereferences pkFloats unchecked, so callers test the pointer first.
void ExtraCtlrSetElement(NiFloatsExtraData* pkFloats, int64_t i, float fValue)
{
    if (i >= 0 && i < static_cast<int64_t>(pkFloats->GetSize()))
        pkFloats->SetValue(static_cast<unsigned int>(i), fValue);
}

} // namespace

// ---------------------------------------------------------------------------
// Base

NiExtraDataController::~NiExtraDataController()
{}

void NiExtraDataController::SetExtraDataName(const NiFixedString& kName)
{
    m_kExtraDataName = kName;
    // The pointer held so far belongs to the old name, so it is looked up again at once.
    FindExtraData();
}

void NiExtraDataController::FindExtraData()
{
    // Without a target or a name the pointer becomes null. GetTargetValue then gives zeros and
    // Update writes nothing.
    m_spExtraData = m_pkTarget && m_kExtraDataName.Exists() ? m_pkTarget->GetExtraData(m_kExtraDataName) : nullptr;
}

void NiExtraDataController::SetTarget(NiObjectNET* pkTarget)
{
    // The old target's data is let go before the base class changes the target. The lookup comes
    // last because it reads m_pkTarget.
    m_spExtraData = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    FindExtraData();
}

// The stream holds only the name of the extra data, not a link to it, so the pointer has to be
// found again once the objects are linked.
void NiExtraDataController::PostLinkObject(NiStream& kStream)
{
    NiSingleInterpController::PostLinkObject(kStream);
    FindExtraData();
}

// Asks the object passed in, not m_pkTarget, so a candidate can be tested before it becomes the
// target. Only the presence of the name counts; the class of the data is tested by the casts in
// the derived classes.
bool NiExtraDataController::InterpTargetIsCorrectType(NiObjectNET* pkTarget) const
{
    return pkTarget && m_kExtraDataName.Exists() && pkTarget->GetExtraData(m_kExtraDataName) != nullptr;
}

// The extra data name serves as the controller id, which tells apart controllers of one class that
// drive different data on the same object. The array controllers override this to add their index.
const char* NiExtraDataController::GetCtlrID()
{
    return m_kExtraDataName;
}

// When this returns false, the derived Update methods return before they touch the interpolator or
// the extra data.
bool NiExtraDataController::BeginUpdate(float fTime, float& fScaledTime)
{
    return UpdateTime(fTime, fScaledTime);
}

void NiExtraDataController::CopyMembers(NiExtraDataController* pkDest, NiCloningProcess& kCloning)
{
    NiSingleInterpController::CopyMembers(pkDest, kCloning);
    pkDest->m_kExtraDataName = m_kExtraDataName;
    // For now the copy shares the extra data of the original; ProcessClone redirects it if that
    // data was cloned as well.
    pkDest->m_spExtraData = m_spExtraData;
}

void NiExtraDataController::ProcessClone(NiCloningProcess& kCloning)
{
    NiSingleInterpController::ProcessClone(kCloning);
    NiObject* pkClone = nullptr;
    NiObject* pkDataClone = nullptr;
    // Both this controller and its extra data must have an entry in the clone map. If the data was
    // not cloned, the copy keeps the pointer set by CopyMembers.
    if (m_spExtraData && kCloning.m_pkCloneMap->GetAt(this, pkClone) && pkClone &&
        kCloning.m_pkCloneMap->GetAt(m_spExtraData, pkDataClone) && pkDataClone)
        static_cast<NiExtraDataController*>(pkClone)->m_spExtraData = static_cast<NiExtraData*>(pkDataClone);
}

void NiExtraDataController::LoadBinary(NiStream& kStream)
{
    NiSingleInterpController::LoadBinary(kStream);
    kStream.LoadFixedString(m_kExtraDataName);
}

void NiExtraDataController::LinkObject(NiStream& kStream)
{
    NiSingleInterpController::LinkObject(kStream);
}

bool NiExtraDataController::RegisterStreamables(NiStream& kStream)
{
    if (!NiSingleInterpController::RegisterStreamables(kStream))
        return false;
    // Registers the same string that SaveBinary writes with SaveFixedString, and only after the
    // base class has agreed to register.
    kStream.RegisterFixedString(m_kExtraDataName);
    return true;
}

void NiExtraDataController::SaveBinary(NiStream& kStream)
{
    // The order, base data and then name, must match LoadBinary.
    NiSingleInterpController::SaveBinary(kStream);
    kStream.SaveFixedString(m_kExtraDataName);
}

bool NiExtraDataController::IsEqual(NiObject* pkObject)
{
    if (!NiSingleInterpController::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having already turned away objects of another class.
    NiExtraDataController* pkOther = static_cast<NiExtraDataController*>(pkObject);
    if (m_kExtraDataName != pkOther->m_kExtraDataName)
        return false;
    return NiLinksEqual(m_spExtraData, pkOther->m_spExtraData);
}

// ---------------------------------------------------------------------------
// One float

NiImplementCreateClone(NiFloatExtraDataController);

void NiFloatExtraDataController::CopyMembers(NiFloatExtraDataController* pkDest, NiCloningProcess& kCloning)
{
    NiExtraDataController::CopyMembers(pkDest, kCloning);
}

// Gives 0 when there is no extra data or when it is not a single float.
float NiFloatExtraDataController::GetTargetValue() const
{
    NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, static_cast<NiExtraData*>(m_spExtraData));
    return pkFloat ? pkFloat->GetValue() : 0.0f;
}

void NiFloatExtraDataController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!BeginUpdate(fTime, fScaledTime))
        return;
    float fValue = 0.0f;
    // The value is stored only if the interpolator reports success; otherwise the 0 set above
    // would overwrite the last good value.
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        return;
    NiFloatExtraData* pkFloat = NiDynamicCast(NiFloatExtraData, static_cast<NiExtraData*>(m_spExtraData));
    if (pkFloat)
        pkFloat->SetValue(fValue);
}

// The pose interpolator starts with the value the extra data holds now, so playing it leaves the
// data unchanged. The index parameter is ignored.
NiInterpolator* NiFloatExtraDataController::CreatePoseInterpolator(unsigned short)
{
    return new NiFloatInterpolator(GetTargetValue());
}

// Brings an existing pose interpolator up to the current value; an interpolator of another class
// is left alone.
void NiFloatExtraDataController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiFloatInterpolator* pkPose = NiDynamicCast(NiFloatInterpolator, pkInterp);
    if (pkPose)
        pkPose->SetPoseValue(GetTargetValue());
}

NiBlendInterpolator* NiFloatExtraDataController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                         float fWeightThreshold,
                                                                         unsigned char ucArraySize) const
{
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatExtraDataController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    // Tests which value type is supported and not the class, so whatever can deliver the float
    // that Update asks for is accepted.
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void NiFloatExtraDataController::LoadBinary(NiStream& kStream)
{
    NiExtraDataController::LoadBinary(kStream);
    // Reads the link to key data stored directly on the controller, which LinkObject resolves.
    // SaveBinary writes no such link.
    ReadOldKeyDataLink(kStream);
}

void NiFloatExtraDataController::LinkObject(NiStream& kStream)
{
    NiExtraDataController::LinkObject(kStream);
    // Runs after the base class so that links are resolved in the order LoadBinary read them. The
    // float key data ends up behind a NiFloatInterpolator.
    LinkOldKeyData<NiFloatInterpolator, NiFloatData>(kStream);
}

bool NiFloatExtraDataController::RegisterStreamables(NiStream& kStream)
{
    return NiExtraDataController::RegisterStreamables(kStream);
}

void NiFloatExtraDataController::SaveBinary(NiStream& kStream)
{
    NiExtraDataController::SaveBinary(kStream);
}

bool NiFloatExtraDataController::IsEqual(NiObject* pkObject)
{
    return NiExtraDataController::IsEqual(pkObject);
}

// ---------------------------------------------------------------------------
// One element of a float array

NiImplementCreateClone(NiFloatsExtraDataController);

void NiFloatsExtraDataController::CopyMembers(NiFloatsExtraDataController* pkDest, NiCloningProcess& kCloning)
{
    NiExtraDataController::CopyMembers(pkDest, kCloning);
    // The cached id is not copied here; GetCtlrID builds it on demand from the name and index.
    pkDest->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataController::SetFloatsExtraDataIndex(int32_t iIndex)
{
    m_iFloatsExtraDataIndex = iIndex;
    // Clears the cached id, which contains the index. After a change from 1 to 3, the next
    // GetCtlrID builds "Glow[3]" instead of returning "Glow[1]".
    m_kCtlrID = static_cast<const char*>(nullptr);
}

const char* NiFloatsExtraDataController::GetCtlrID()
{
    // Built on first use and kept in a member, because the returned pointer must outlive this
    // call. The index lets several controllers drive different elements of one array and still
    // have distinct ids.
    if (!m_kCtlrID.Exists())
        m_kCtlrID = ExtraCtlrIndexedID(m_kExtraDataName, m_iFloatsExtraDataIndex);
    return m_kCtlrID;
}

float NiFloatsExtraDataController::GetTargetValue() const
{
    return ExtraCtlrElement(NiDynamicCast(NiFloatsExtraData, static_cast<NiExtraData*>(m_spExtraData)),
                            m_iFloatsExtraDataIndex);
}

void NiFloatsExtraDataController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!BeginUpdate(fTime, fScaledTime))
        return;
    float fValue = 0.0f;
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, fValue))
        return;
    NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, static_cast<NiExtraData*>(m_spExtraData));
    // The null test above is required, since the helper checks only the index. An index outside
    // the array makes the update do nothing.
    if (pkFloats)
        ExtraCtlrSetElement(pkFloats, m_iFloatsExtraDataIndex, fValue);
}

NiInterpolator* NiFloatsExtraDataController::CreatePoseInterpolator(unsigned short)
{
    return new NiFloatInterpolator(GetTargetValue());
}

void NiFloatsExtraDataController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiFloatInterpolator* pkPose = NiDynamicCast(NiFloatInterpolator, pkInterp);
    if (pkPose)
        pkPose->SetPoseValue(GetTargetValue());
}

NiBlendInterpolator* NiFloatsExtraDataController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                          float fWeightThreshold,
                                                                          unsigned char ucArraySize) const
{
    return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsFloatValueSupported();
}

void NiFloatsExtraDataController::LoadBinary(NiStream& kStream)
{
    NiExtraDataController::LoadBinary(kStream);
    // The index sits between the name and the old key data link; SaveBinary writes name and index
    // in the same order.
    NiStreamLoadBinary(kStream, m_iFloatsExtraDataIndex);
    ReadOldKeyDataLink(kStream);
}

void NiFloatsExtraDataController::LinkObject(NiStream& kStream)
{
    NiExtraDataController::LinkObject(kStream);
    LinkOldKeyData<NiFloatInterpolator, NiFloatData>(kStream);
}

bool NiFloatsExtraDataController::RegisterStreamables(NiStream& kStream)
{
    return NiExtraDataController::RegisterStreamables(kStream);
}

void NiFloatsExtraDataController::SaveBinary(NiStream& kStream)
{
    NiExtraDataController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataController::IsEqual(NiObject* pkObject)
{
    // The base comparison has to come first: the && keeps the cast from running on an object that
    // it rejected.
    return NiExtraDataController::IsEqual(pkObject) &&
           m_iFloatsExtraDataIndex == static_cast<NiFloatsExtraDataController*>(pkObject)->m_iFloatsExtraDataIndex;
}

// ---------------------------------------------------------------------------
// Three elements of a float array

NiImplementCreateClone(NiFloatsExtraDataPoint3Controller);

void NiFloatsExtraDataPoint3Controller::CopyMembers(NiFloatsExtraDataPoint3Controller* pkDest,
                                                    NiCloningProcess& kCloning)
{
    NiExtraDataController::CopyMembers(pkDest, kCloning);
    pkDest->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataPoint3Controller::SetFloatsExtraDataIndex(int32_t iIndex)
{
    m_iFloatsExtraDataIndex = iIndex;
    m_kCtlrID = static_cast<const char*>(nullptr);
}

const char* NiFloatsExtraDataPoint3Controller::GetCtlrID()
{
    // The id carries only the first of the three indices, so "Glow[3]" stands for elements 3, 4
    // and 5.
    if (!m_kCtlrID.Exists())
        m_kCtlrID = ExtraCtlrIndexedID(m_kExtraDataName, m_iFloatsExtraDataIndex);
    return m_kCtlrID;
}

NiPoint3 NiFloatsExtraDataPoint3Controller::GetTargetValue() const
{
    const NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, static_cast<NiExtraData*>(m_spExtraData));
    // Widened to 64 bits so that i + 1 and i + 2 cannot overflow when the stored index is close to
    // the 32-bit limit.
    int64_t i = m_iFloatsExtraDataIndex;
    // Each element is range-checked on its own. With five floats and index 3, x and y come from
    // elements 3 and 4, and z is 0.
    return NiPoint3(ExtraCtlrElement(pkFloats, i), ExtraCtlrElement(pkFloats, i + 1),
                    ExtraCtlrElement(pkFloats, i + 2));
}

void NiFloatsExtraDataPoint3Controller::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!BeginUpdate(fTime, fScaledTime))
        return;
    NiPoint3 kValue(0, 0, 0);
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, kValue))
        return;
    NiFloatsExtraData* pkFloats = NiDynamicCast(NiFloatsExtraData, static_cast<NiExtraData*>(m_spExtraData));
    if (!pkFloats)
        return;
    int64_t i = m_iFloatsExtraDataIndex;
    // The writes are checked one by one too, so a triple that overlaps the end is stored in part:
    // with five floats and index 3, x and y are stored and z is dropped. With index -1, x is
    // dropped while y and z go to elements 0 and 1.
    ExtraCtlrSetElement(pkFloats, i, kValue.x);
    ExtraCtlrSetElement(pkFloats, i + 1, kValue.y);
    ExtraCtlrSetElement(pkFloats, i + 2, kValue.z);
}

NiInterpolator* NiFloatsExtraDataPoint3Controller::CreatePoseInterpolator(unsigned short)
{
    return new NiPoint3Interpolator(GetTargetValue());
}

void NiFloatsExtraDataPoint3Controller::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiPoint3Interpolator* pkPose = NiDynamicCast(NiPoint3Interpolator, pkInterp);
    if (pkPose)
        pkPose->SetPoseValue(GetTargetValue());
}

NiBlendInterpolator* NiFloatsExtraDataPoint3Controller::CreateBlendInterpolator(unsigned short, bool bManagerControlled,
                                                                                bool, float fWeightThreshold,
                                                                                unsigned char ucArraySize) const
{
    // The three elements are blended together as one point, matching the NiPoint3 that Update
    // requests.
    return new NiBlendPoint3Interpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiFloatsExtraDataPoint3Controller::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsPoint3ValueSupported();
}

// Unlike the other three controllers, this one reads no old key data link after its own fields.
void NiFloatsExtraDataPoint3Controller::LoadBinary(NiStream& kStream)
{
    NiExtraDataController::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_iFloatsExtraDataIndex);
}

NiImplementBaseStreamLinks(NiFloatsExtraDataPoint3Controller, NiExtraDataController);

void NiFloatsExtraDataPoint3Controller::SaveBinary(NiStream& kStream)
{
    NiExtraDataController::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataPoint3Controller::IsEqual(NiObject* pkObject)
{
    return NiExtraDataController::IsEqual(pkObject) &&
           m_iFloatsExtraDataIndex ==
               static_cast<NiFloatsExtraDataPoint3Controller*>(pkObject)->m_iFloatsExtraDataIndex;
}

// ---------------------------------------------------------------------------
// Colour

NiImplementCreateClone(NiColorExtraDataController);

void NiColorExtraDataController::CopyMembers(NiColorExtraDataController* pkDest, NiCloningProcess& kCloning)
{
    NiExtraDataController::CopyMembers(pkDest, kCloning);
}

NiColorA NiColorExtraDataController::GetTargetValue() const
{
    NiColorExtraData* pkColor = NiDynamicCast(NiColorExtraData, static_cast<NiExtraData*>(m_spExtraData));
    // Missing data or data of another class gives all zeros, alpha included.
    if (!pkColor)
        return NiColorA(0, 0, 0, 0);
    return NiColorA(pkColor->GetRed(), pkColor->GetGreen(), pkColor->GetBlue(), pkColor->GetAlpha());
}

void NiColorExtraDataController::Update(float fTime)
{
    float fScaledTime = 0.0f;
    if (!BeginUpdate(fTime, fScaledTime))
        return;
    NiColorA kValue(0, 0, 0, 0);
    // On failure the colour keeps its last value; the zeros in kValue are never written.
    if (!m_spInterpolator->Update(fScaledTime, m_pkTarget, kValue))
        return;
    NiColorExtraData* pkColor = NiDynamicCast(NiColorExtraData, static_cast<NiExtraData*>(m_spExtraData));
    if (pkColor)
        pkColor->SetValue(kValue.r, kValue.g, kValue.b, kValue.a);
}

NiInterpolator* NiColorExtraDataController::CreatePoseInterpolator(unsigned short)
{
    return new NiColorInterpolator(GetTargetValue());
}

void NiColorExtraDataController::SynchronizePoseInterpolator(NiInterpolator* pkInterp, unsigned short)
{
    NiColorInterpolator* pkPose = NiDynamicCast(NiColorInterpolator, pkInterp);
    if (pkPose)
        pkPose->SetPoseValue(GetTargetValue());
}

NiBlendInterpolator* NiColorExtraDataController::CreateBlendInterpolator(unsigned short, bool bManagerControlled, bool,
                                                                         float fWeightThreshold,
                                                                         unsigned char ucArraySize) const
{
    return new NiBlendColorInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiColorExtraDataController::InterpolatorIsCorrectType(NiInterpolator* pkInterpolator, unsigned short) const
{
    return pkInterpolator && pkInterpolator->IsColorValueSupported();
}

void NiColorExtraDataController::LoadBinary(NiStream& kStream)
{
    NiExtraDataController::LoadBinary(kStream);
    ReadOldKeyDataLink(kStream);
}

void NiColorExtraDataController::LinkObject(NiStream& kStream)
{
    NiExtraDataController::LinkObject(kStream);
    // Same scheme as for the floats, but the old keys are colour data and go to a
    // NiColorInterpolator.
    LinkOldKeyData<NiColorInterpolator, NiColorData>(kStream);
}

bool NiColorExtraDataController::RegisterStreamables(NiStream& kStream)
{
    return NiExtraDataController::RegisterStreamables(kStream);
}

void NiColorExtraDataController::SaveBinary(NiStream& kStream)
{
    NiExtraDataController::SaveBinary(kStream);
}

bool NiColorExtraDataController::IsEqual(NiObject* pkObject)
{
    return NiExtraDataController::IsEqual(pkObject);
}

#undef NI_EXTRACTLR_CLONE
