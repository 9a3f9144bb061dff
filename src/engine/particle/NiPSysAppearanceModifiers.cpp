/*
 * Sets the size, colour and rotation of particles from their age, one modifier class for each. On
 * every update a modifier walks the particles in use and writes its own array in NiPSysData, and
 * it does nothing when the data has no such array. Size and colour are worked out afresh from age
 * and life span, so they keep no history. Rotation adds to the stored angle and therefore needs
 * InitializeNewParticle to have set each new particle's start angle and speed. The remaining
 * methods copy, stream, compare and list the settings, and their field order must agree between
 * loading and saving.
 */
#include "engine/particle/NiPSysAppearanceModifiers.h"

#include "engine/animation/NiAnimationKey.h"
#include "engine/main/NiMath.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NiImplementRTTI(NiPSysGrowFadeModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysGrowFadeModifier);
NiImplementRTTI(NiPSysColorModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysColorModifier);
NiImplementRTTI(NiPSysRotationModifier, NiPSysModifier);
NiImplementCreateObject(NiPSysRotationModifier);

// ---------------------------------------------------------------------------
// Grow and fade

NiPSysGrowFadeModifier::NiPSysGrowFadeModifier()
    : m_fGrowTime(0.0f), m_usGrowGeneration(0), m_fFadeTime(0.0f), m_usFadeGeneration(0)
{}

NiPSysGrowFadeModifier::NiPSysGrowFadeModifier(const NiFixedString& kName, float fGrowTime, uint16_t usGrowGeneration,
                                               float fFadeTime, uint16_t usFadeGeneration)
    : NiPSysModifier(kName, ORDER_GENERAL),
      m_fGrowTime(fGrowTime),
      m_usGrowGeneration(usGrowGeneration),
      m_fFadeTime(fFadeTime),
      m_usFadeGeneration(usFadeGeneration)
{}

void NiPSysGrowFadeModifier::Update(float, NiPSysData* pkData)
{
    float* pfSizes = pkData->GetSizes();
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    if (!pfSizes)
        return;
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        const NiParticleInfo& k = pkInfo[i];
        float fGrow = 1.0f;
        // Growing applies to one generation alone; particles of other generations keep the factor
        // 1. The test against zero guards the division, and an age at or past the grow time also
        // leaves 1.
        if (k.m_usGeneration == m_usGrowGeneration && m_fGrowTime > k.m_fAge && m_fGrowTime != 0.0f)
            fGrow = k.m_fAge / m_fGrowTime;
        float fFade = 1.0f;
        if (k.m_usGeneration == m_usFadeGeneration)
        {
            // A particle older than its life span gives a negative rest here, which the lower
            // limit below catches.
            const float fLeft = k.m_fLifeSpan - k.m_fAge;
            if (m_fFadeTime > fLeft && m_fFadeTime != 0.0f)
                fFade = fLeft / m_fFadeTime;
        }
        float fSize = fGrow < fFade ? fGrow : fFade;
        // Keeps the size above zero, also at age 0, where the grow ramp itself gives 0.
        if (fSize < 0.0001f)
            fSize = 0.0001f;
        pfSizes[i] = fSize;
    }
}

void NiPSysGrowFadeModifier::CopyMembers(NiPSysGrowFadeModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_fGrowTime = m_fGrowTime;
    pkDest->m_usGrowGeneration = m_usGrowGeneration;
    pkDest->m_fFadeTime = m_fFadeTime;
    pkDest->m_usFadeGeneration = m_usFadeGeneration;
}

NiImplementCreateClone(NiPSysGrowFadeModifier);

void NiPSysGrowFadeModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    // The order of these fields is the file layout; SaveBinary must write them in the same order.
    NiStreamLoadFields(kStream, m_fGrowTime, m_usGrowGeneration, m_fFadeTime, m_usFadeGeneration);
}
NiImplementBaseStreamLinks(NiPSysGrowFadeModifier, NiPSysModifier);
void NiPSysGrowFadeModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fGrowTime, m_usGrowGeneration, m_fFadeTime, m_usFadeGeneration);
}
bool NiPSysGrowFadeModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    // The cast relies on the base comparison having turned away objects of another type.
    NiPSysGrowFadeModifier* pk = static_cast<NiPSysGrowFadeModifier*>(pkObject);
    return m_fGrowTime == pk->m_fGrowTime && m_usGrowGeneration == pk->m_usGrowGeneration &&
           m_fFadeTime == pk->m_fFadeTime && m_usFadeGeneration == pk->m_usFadeGeneration;
}
void NiPSysGrowFadeModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiPSysGrowFadeModifier::ms_RTTI.GetName()),
        NiViewerStringFloat("Grow Time", m_fGrowTime), NiViewerStringUShort("Grow Generation", m_usGrowGeneration),
        NiViewerStringFloat("Fade Time", m_fFadeTime), NiViewerStringUShort("Fade Generation", m_usFadeGeneration));
}

// ---------------------------------------------------------------------------
// Colour

NiPSysColorModifier::NiPSysColorModifier() : m_fLoKeyTime(0.0f), m_fHiKeyTime(0.0f)
{}

NiPSysColorModifier::~NiPSysColorModifier() = default;

// Takes the colour keys and remembers the times of the first and last one for the clamping in
// Update. The times are read once, so keys changed in place later need another call. Null or empty
// data leaves both times at 0.
void NiPSysColorModifier::SetColorData(NiColorData* pkData)
{
    m_spColorData = pkData;
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (!pkData || pkData->GetNumKeys() == 0 || !pkData->GetKeys())
        return;
    const char* pcKeys = static_cast<const char*>(pkData->GetKeys());
    // Reads the key memory directly: this needs the time to be the first float of a key, whatever
    // the key type, and the keys to be in order of time.
    m_fLoKeyTime = *reinterpret_cast<const float*>(pcKeys);
    // The key size depends on the key type, so the step is made in bytes. With 3 keys of 20 bytes
    // the last one starts at byte 40.
    m_fHiKeyTime =
        *reinterpret_cast<const float*>(pcKeys + static_cast<size_t>(pkData->GetNumKeys() - 1) * pkData->GetKeySize());
}

// Looks up each particle's colour by its age as a fraction of its life span, so the key times are
// meant to run over 0 to 1. Age 1 of a life of 4 is looked up at 0.25.
void NiPSysColorModifier::Update(float, NiPSysData* pkData)
{
    NiColorA* pkColors = pkData->GetColors();
    if (!pkColors || !m_spColorData || m_spColorData->GetNumKeys() == 0)
        return;
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        // A particle without a life span is at the end of its keys.
        float x = pkInfo[i].m_fLifeSpan > 0.0f ? pkInfo[i].m_fAge / pkInfo[i].m_fLifeSpan : m_fHiKeyTime;
        // Holds the lookup inside the keyed range. With keys from 0.2 to 0.8, a fraction of 0.1
        // becomes 0.2 and one of 0.95 becomes 0.8.
        if (m_fLoKeyTime >= x)
            x = m_fLoKeyTime;
        if (m_fHiKeyTime <= x)
            x = m_fHiKeyTime;
        // Starts at 0 for each particle, as neighbours in the array can have quite different ages
        // and a key position from one says nothing about the next.
        unsigned int uiLast = 0;
        pkColors[i] =
            NiAnimationKey::EvaluateKeys<NiColorA>(x, m_spColorData->GetKeys(), m_spColorData->GetType(),
                                                   m_spColorData->GetNumKeys(), uiLast, m_spColorData->GetKeySize());
    }
}

void NiPSysColorModifier::CopyMembers(NiPSysColorModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    // The clone shares the colour data instead of copying it. Going through SetColorData fills in
    // its two key times as well.
    pkDest->SetColorData(m_spColorData);
}

NiImplementCreateClone(NiPSysColorModifier);

void NiPSysColorModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    kStream.ReadLinkID();
}
void NiPSysColorModifier::LinkObject(NiStream& kStream)
{
    NiPSysModifier::LinkObject(kStream);
    // The link was read after those of the base class, so the base must take its links first.
    // SetColorData also derives the key times, which are not in the file.
    SetColorData(static_cast<NiColorData*>(kStream.GetObjectFromLinkID(&NiColorData::ms_RTTI)));
}
bool NiPSysColorModifier::RegisterStreamables(NiStream& kStream)
{
    if (!NiPSysModifier::RegisterStreamables(kStream))
        return false;
    // The colour data is an object of its own and has to be registered for the link written by
    // SaveBinary to lead to it.
    if (m_spColorData)
        m_spColorData->RegisterStreamables(kStream);
    return true;
}
void NiPSysColorModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    kStream.SaveLinkID(m_spColorData);
}
bool NiPSysColorModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysColorModifier* pk = static_cast<NiPSysColorModifier*>(pkObject);
    return NiLinksEqual(m_spColorData, pk->m_spColorData);
}
void NiPSysColorModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysColorModifier::ms_RTTI.GetName()));
    if (m_spColorData)
        m_spColorData->GetViewerStrings(pkStrings);
}

// ---------------------------------------------------------------------------
// Rotation

NiPSysRotationModifier::NiPSysRotationModifier()
    : m_fInitialRotSpeed(0.0f),
      m_fInitialRotSpeedVar(0.0f),
      m_fInitialRotAngle(0.0f),
      m_fInitialRotAngleVar(0.0f),
      m_kInitialAxis(1.0f, 0.0f, 0.0f),
      m_bRandomInitialAxis(true),
      m_bRandomRotSpeedSign(false)
{}

NiPSysRotationModifier::NiPSysRotationModifier(const NiFixedString& kName, float fInitialRotSpeed,
                                               float fInitialRotSpeedVar, bool bRandomRotSpeedSign,
                                               float fInitialRotAngle, float fInitialRotAngleVar,
                                               bool bRandomInitialAxis, const NiPoint3& kInitialAxis)
    : NiPSysModifier(kName, ORDER_GENERAL),
      m_fInitialRotSpeed(fInitialRotSpeed),
      m_fInitialRotSpeedVar(fInitialRotSpeedVar),
      m_fInitialRotAngle(fInitialRotAngle),
      m_fInitialRotAngleVar(fInitialRotAngleVar),
      m_kInitialAxis(kInitialAxis),
      m_bRandomInitialAxis(bRandomInitialAxis),
      m_bRandomRotSpeedSign(bRandomRotSpeedSign)
{}

// Turns each particle by its speed over the time since its own m_fLastUpdate.
// NiPSysColliderManager sets that time too, so particles in one call may have steps of different
// length.
void NiPSysRotationModifier::Update(float fTime, NiPSysData* pkData)
{
    float* pfAngles = pkData->GetRotationAngles();
    const float* pfSpeeds = pkData->GetRotationSpeeds();
    if (!pfAngles || !pfSpeeds)
        return;
    const NiParticleInfo* pkInfo = pkData->GetParticleInfo();
    for (unsigned int i = 0; i < pkData->GetNumParticles(); i++)
    {
        // An angle beyond five turns is set to 0, which limits the loop below to a few
        // subtractions after a very long step. A smaller one loses whole turns: 7.0 becomes about
        // 0.717.
        float f = pfAngles[i] + (fTime - pkInfo[i].m_fLastUpdate) * pfSpeeds[i];
        if (f > 31.415928f)
            f = 0.0f;
        else
            while (f > 6.2831855f)
                f -= 6.2831855f;
        pfAngles[i] = f;
    }
}

// Gives a new particle its axis, start angle and speed. Each is written only if the data has the
// array for it, and without an angle array the speed is not set either.
void NiPSysRotationModifier::InitializeNewParticle(NiPSysData* pkData, unsigned short usNew)
{
    if (NiPoint3* pkAxes = pkData->GetRotationAxes())
    {
        if (m_bRandomInitialAxis)
        {
            // Picks the polar angle and then the angle around z, and r makes the result a unit
            // vector. Draws of 0.5 and 0.25 give z = 0, r = 1 and an angle of a quarter turn, so
            // the axis is (0, 1, 0) up to rounding.
            const float z = std::cos(UnitRandom() * 3.1415927f);
            const float r = std::sqrt(1.0f - z * z);
            const float fPhi = 6.2831855f * UnitRandom();
            pkAxes[usNew] = NiPoint3(std::cos(fPhi) * r, std::sin(fPhi) * r, z);
        }
        else
        {
            // The fixed axis is used with the length it was given.
            pkAxes[usNew] = m_kInitialAxis;
        }
    }
    float* pfAngles = pkData->GetRotationAngles();
    if (!pfAngles)
        return;
    // The variation is scaled by a random factor and added to the base value: speed 2 with
    // variation 0.5 and a draw of 0.5 gives 2.25.
    pfAngles[usNew] = m_fInitialRotAngle + m_fInitialRotAngleVar * SymmetricRandom();
    float fSpeed = m_fInitialRotSpeed + m_fInitialRotSpeedVar * SymmetricRandom();
    // The sign draw is made only if the flag is set, so the flag also changes how many random
    // numbers a new particle uses up.
    if (m_bRandomRotSpeedSign && !(UnitRandom() > 0.5f))
        fSpeed = -fSpeed;
    if (float* pfSpeeds = pkData->GetRotationSpeeds())
        pfSpeeds[usNew] = fSpeed;
}

void NiPSysRotationModifier::PostLinkObject(NiStream& kStream)
{
    NiPSysModifier::PostLinkObject(kStream);
    // Files up to this version carry no speed variation, angle or sign setting, so the particles
    // stored in them all get the one initial speed. This waits until after linking because it
    // needs the target system and its data.
    if (kStream.GetFileVersion() > NI_STREAM_VERSION(20, 0, 0, 1) || !m_pkTarget)
        return;
    NiPSysData* pkData = m_pkTarget->GetPSysData();
    float* pfSpeeds = pkData ? pkData->GetRotationSpeeds() : nullptr;
    for (unsigned int i = 0; pfSpeeds && i < pkData->GetNumParticles(); i++)
        pfSpeeds[i] = m_fInitialRotSpeed;
}

void NiPSysRotationModifier::CopyMembers(NiPSysRotationModifier* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkDest, kCloning);
    pkDest->m_fInitialRotSpeed = m_fInitialRotSpeed;
    pkDest->m_fInitialRotSpeedVar = m_fInitialRotSpeedVar;
    pkDest->m_fInitialRotAngle = m_fInitialRotAngle;
    pkDest->m_fInitialRotAngleVar = m_fInitialRotAngleVar;
    pkDest->m_kInitialAxis = m_kInitialAxis;
    pkDest->m_bRandomInitialAxis = m_bRandomInitialAxis;
    pkDest->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
}

NiImplementCreateClone(NiPSysRotationModifier);

void NiPSysRotationModifier::LoadBinary(NiStream& kStream)
{
    NiPSysModifier::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fInitialRotSpeed);
    // Older files lack these four fields, which then keep the values the constructor gave them.
    // The two reads after this block are common to all versions.
    if (kStream.GetFileVersion() > NI_STREAM_VERSION(20, 0, 0, 1))
    {
        NiStreamLoadFields(kStream, m_fInitialRotSpeedVar, m_fInitialRotAngle, m_fInitialRotAngleVar,
                           m_bRandomRotSpeedSign);
    }
    NiStreamLoadBinary(kStream, m_bRandomInitialAxis);
    // Reads three floats starting at x, which needs x, y and z to lie one after another in
    // NiPoint3.
    NiStreamLoadBinary(kStream, &m_kInitialAxis.x, 3);
}
NiImplementBaseStreamLinks(NiPSysRotationModifier, NiPSysModifier);
void NiPSysRotationModifier::SaveBinary(NiStream& kStream)
{
    NiPSysModifier::SaveBinary(kStream);
    // Saves the newer layout without a version test; the order matches the path in LoadBinary that
    // reads every field.
    NiStreamSaveFields(kStream, m_fInitialRotSpeed, m_fInitialRotSpeedVar, m_fInitialRotAngle, m_fInitialRotAngleVar,
                       m_bRandomRotSpeedSign, m_bRandomInitialAxis);
    NiStreamSaveBinary(kStream, &m_kInitialAxis.x, 3);
}
bool NiPSysRotationModifier::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifier::IsEqual(pkObject))
        return false;
    NiPSysRotationModifier* pk = static_cast<NiPSysRotationModifier*>(pkObject);
    return m_fInitialRotSpeed == pk->m_fInitialRotSpeed && m_fInitialRotSpeedVar == pk->m_fInitialRotSpeedVar &&
           m_fInitialRotAngle == pk->m_fInitialRotAngle && m_fInitialRotAngleVar == pk->m_fInitialRotAngleVar &&
           m_kInitialAxis == pk->m_kInitialAxis && m_bRandomInitialAxis == pk->m_bRandomInitialAxis &&
           m_bRandomRotSpeedSign == pk->m_bRandomRotSpeedSign;
}
void NiPSysRotationModifier::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifier::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPSysRotationModifier::ms_RTTI.GetName()),
                       NiViewerStringFloat("Initial Rotation Speed", m_fInitialRotSpeed),
                       NiViewerStringFloat("Initial Rotation Speed Variation", m_fInitialRotSpeedVar),
                       NiViewerStringFloat("Initial Rotation Angle", m_fInitialRotAngle),
                       NiViewerStringFloat("Initial Rotation Angle Variation", m_fInitialRotAngleVar));
    // The casts to double match what %g expects from a variable argument list.
    pkStrings->Add(NiViewerStringFormat(96, "Initial Axis = (%g,%g,%g)", static_cast<double>(m_kInitialAxis.x),
                                        static_cast<double>(m_kInitialAxis.y), static_cast<double>(m_kInitialAxis.z)));
    pkStrings->Add(NiViewerStringBool("Random Initial Axis", m_bRandomInitialAxis));
    pkStrings->Add(NiViewerStringBool("Random Rot Speed Sign", m_bRandomRotSpeedSign));
}
