/*
 * Turns an animated birth rate and an animated on/off channel into particle births. Update picks
 * the deciding interpolators and the current time, then hands over to UpdatePosedActive when the
 * active channel has no keys, or to UpdateKeyedActive when it has. Both split the time since the
 * last emission into intervals for EmitParticlesForInterval, which works out the ages and calls
 * the emitter. m_fLastScaledTimeEmit ties one update to the next; -FLT_MAX in it means there is no
 * previous time, so such an update emits nothing. The key data class serves old files: LinkObject
 * moves its arrays into new interpolators.
 */
#include "engine/particle/NiPSysEmitterCtlr.h"

#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiParticleSystem.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

NiImplementRTTI(NiPSysEmitterCtlrData, NiObject);
NiImplementCreateObject(NiPSysEmitterCtlrData);
NiImplementRTTI(NiPSysEmitterCtlr, NiPSysModifierCtlr);
NiImplementCreateObject(NiPSysEmitterCtlr);

using EmitterKeys = NiAnimationKey;

// ---------------------------------------------------------------------------
// Key data of old files

NiPSysEmitterCtlrData::NiPSysEmitterCtlrData() = default;

// Each channel is released with the value type its keys were created with; after DetachKeys the
// channels are empty and there is nothing left to free.
NiPSysEmitterCtlrData::~NiPSysEmitterCtlrData()
{
    m_kBirthRate.Release(EmitterKeys::KEY_FLOAT);
    m_kEmitterActive.Release(EmitterKeys::KEY_BOOL);
}

// Moves both key arrays to the caller's channels without copying them. Afterwards the caller is
// responsible for the arrays.
void NiPSysEmitterCtlrData::DetachKeys(NiKeyChannel& kBirthRate, NiKeyChannel& kEmitterActive)
{
    kBirthRate.Set(EmitterKeys::KEY_FLOAT, m_kBirthRate.m_pkKeys, m_kBirthRate.m_uiNumKeys, m_kBirthRate.m_eType, true);
    kEmitterActive.Set(EmitterKeys::KEY_BOOL, m_kEmitterActive.m_pkKeys, m_kEmitterActive.m_uiNumKeys,
                       m_kEmitterActive.m_eType, true);
    // Without this reset the destructor would release arrays that the new holder still uses.
    for (NiKeyChannel* pk : {&m_kBirthRate, &m_kEmitterActive})
    {
        pk->m_uiNumKeys = 0;
        pk->m_pkKeys = nullptr;
        pk->m_eType = EmitterKeys::INTERP_NONE;
        pk->m_ucKeySize = 0;
    }
}

void NiPSysEmitterCtlrData::CopyMembers(NiPSysEmitterCtlrData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    // The keys are duplicated rather than shared, because each data object releases its own arrays
    // in its destructor.
    pkDest->m_kBirthRate.Set(EmitterKeys::KEY_FLOAT,
                             EmitterKeys::CopyKeys(EmitterKeys::KEY_FLOAT, m_kBirthRate.m_eType, m_kBirthRate.m_pkKeys,
                                                   m_kBirthRate.m_uiNumKeys),
                             m_kBirthRate.m_uiNumKeys, m_kBirthRate.m_eType, true);
    pkDest->m_kEmitterActive.Set(EmitterKeys::KEY_BOOL,
                                 EmitterKeys::CopyKeys(EmitterKeys::KEY_BOOL, m_kEmitterActive.m_eType,
                                                       m_kEmitterActive.m_pkKeys, m_kEmitterActive.m_uiNumKeys),
                                 m_kEmitterActive.m_uiNumKeys, m_kEmitterActive.m_eType, true);
}

NiImplementCreateClone(NiPSysEmitterCtlrData);

void NiPSysEmitterCtlrData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    // Rate first, then active: SaveBinary writes the channels in the same order, and the two must
    // stay in step.
    m_kBirthRate.Load(kStream, EmitterKeys::KEY_FLOAT, true);
    m_kEmitterActive.Load(kStream, EmitterKeys::KEY_BOOL, kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104));
}
NiImplementBaseStreamLinks(NiPSysEmitterCtlrData, NiObject);
void NiPSysEmitterCtlrData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    m_kBirthRate.Save(kStream, EmitterKeys::KEY_FLOAT);
    m_kEmitterActive.Save(kStream, EmitterKeys::KEY_BOOL);
}
bool NiPSysEmitterCtlrData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiPSysEmitterCtlrData* pk = static_cast<NiPSysEmitterCtlrData*>(pkObject);
    return m_kBirthRate.IsEqual(pk->m_kBirthRate, EmitterKeys::KEY_FLOAT) &&
           m_kEmitterActive.IsEqual(pk->m_kEmitterActive, EmitterKeys::KEY_BOOL);
}
void NiPSysEmitterCtlrData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysEmitterCtlrData::ms_RTTI.GetName()));
    // Any other type, including the INTERP_NONE left by DetachKeys, is shown as "Unknown".
    auto TypeName = [](uint32_t e) {
        return e == EmitterKeys::INTERP_LINEAR   ? "LINKEY"
               : e == EmitterKeys::INTERP_BEZIER ? "BEZKEY"
               : e == EmitterKeys::INTERP_TCB    ? "TCBKEY"
                                                 : "Unknown";
    };
    NiViewerStringsAdd(pkStrings, NiViewerStringUInt("Num Birth Rate Keys", m_kBirthRate.m_uiNumKeys),
                       NiViewerStringText("Birth Rate Key Type", TypeName(m_kBirthRate.m_eType)),
                       NiViewerStringUInt("Num Emitter Active Keys", m_kEmitterActive.m_uiNumKeys));
}

// ---------------------------------------------------------------------------
// The controller

NiPSysEmitterCtlr::NiPSysEmitterCtlr()
    : m_pkLastActiveInterp(nullptr), m_fLastScaledTimeEmit(-FLT_MAX), m_bLastActive(false)
{}

// -FLT_MAX marks that no emission time has been recorded yet, so the first update that reaches the
// emission code stores a starting point instead of emitting from an arbitrary time.
NiPSysEmitterCtlr::NiPSysEmitterCtlr(const NiFixedString& kEmitterName)
    : NiPSysModifierCtlr(kEmitterName),
      m_pkLastActiveInterp(nullptr),
      m_fLastScaledTimeEmit(-FLT_MAX),
      m_bLastActive(false)
{}

NiPSysEmitterCtlr::~NiPSysEmitterCtlr() = default;

// EmitParticlesForInterval casts m_pkModifier to NiPSysEmitter without a check, so it depends on
// the modifier being of this type.
bool NiPSysEmitterCtlr::ModifierIsCorrectType(NiPSysModifier* pkModifier) const
{
    return NiIsKindOf(NiPSysEmitter, pkModifier);
}

// The index convention used throughout the controller: 0 is the birth rate, held in the inherited
// m_spInterpolator, and 1 is the on/off channel, held in m_spEmitterActiveInterpolator.
// GetInterpolatorIndex must use the same names and numbers.
const char* NiPSysEmitterCtlr::GetInterpolatorID(unsigned short usIndex)
{
    return usIndex == 0 ? "BirthRate" : usIndex == 1 ? "EmitterActive" : nullptr;
}

unsigned short NiPSysEmitterCtlr::GetInterpolatorIndex(const char* pcID) const
{
    // 0xFFFF is the answer for a null or unknown name; passed to GetInterpolator, it gives null.
    if (!pcID)
        return 0xFFFF;
    if (std::string(pcID) == "BirthRate")
        return 0;
    if (std::string(pcID) == "EmitterActive")
        return 1;
    return 0xFFFF;
}

NiInterpolator* NiPSysEmitterCtlr::GetInterpolator(unsigned short usIndex) const
{
    return usIndex == 0   ? static_cast<NiInterpolator*>(m_spInterpolator)
           : usIndex == 1 ? static_cast<NiInterpolator*>(m_spEmitterActiveInterpolator)
                          : nullptr;
}

void NiPSysEmitterCtlr::SetInterpolator(NiInterpolator* pkInterpolator, unsigned short usIndex)
{
    if (usIndex == 0)
        m_spInterpolator = pkInterpolator;
    else if (usIndex == 1)
        m_spEmitterActiveInterpolator = pkInterpolator;
}

// Sets the key range to the union of both interpolators' active ranges: a rate over 0 to 2 and an
// active channel over 1 to 3 give 0 to 3. UpdateKeyedActive uses the length of this range as the
// loop length.
void NiPSysEmitterCtlr::ResetTimeExtrema()
{
    if (GetManagerControlled())
        return;
    float fLo = FLT_MAX;
    float fHi = -FLT_MAX;
    for (NiInterpolator* pk :
         {static_cast<NiInterpolator*>(m_spInterpolator), static_cast<NiInterpolator*>(m_spEmitterActiveInterpolator)})
    {
        if (!pk)
            continue;
        float fBegin = 0.0f;
        float fEnd = 0.0f;
        pk->GetActiveTimeRange(fBegin, fEnd);
        fLo = std::min(fLo, fBegin);
        fHi = std::max(fHi, fEnd);
    }
    // With no interpolator the bounds keep their inverted start values, the test fails and the old
    // range stays in place.
    if (fLo <= fHi)
    {
        m_fLoKeyTime = fLo;
        m_fHiKeyTime = fHi;
    }
}

// The rate pose is 0, so a freshly posed controller emits nothing until a positive rate is set.
NiInterpolator* NiPSysEmitterCtlr::CreatePoseInterpolator(unsigned short usIndex)
{
    if (usIndex == 0)
        return new NiFloatInterpolator(0.0f);
    if (usIndex == 1)
        return new NiBoolInterpolator;
    return nullptr;
}

// Deliberately empty body: a pose interpolator is not refreshed from the emitter and keeps the
// value it already has.
void NiPSysEmitterCtlr::SynchronizePoseInterpolator(NiInterpolator*, unsigned short)
{}

// The types created here must match those InterpolatorIsCorrectType accepts and those Update looks
// for when it resolves blends.
NiBlendInterpolator* NiPSysEmitterCtlr::CreateBlendInterpolator(unsigned short usIndex, bool bManagerControlled, bool,
                                                                float fWeightThreshold, unsigned char ucArraySize) const
{
    if (usIndex == 0)
        return new NiBlendFloatInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    if (usIndex == 1)
        return new NiBlendBoolInterpolator(bManagerControlled, fWeightThreshold, ucArraySize);
    return nullptr;
}

// The base call gets the range first; the second interpolator is this class's own, so it has to be
// extended here.
void NiPSysEmitterCtlr::GuaranteeTimeRange(float fStartTime, float fEndTime)
{
    NiSingleInterpController::GuaranteeTimeRange(fStartTime, fEndTime);
    if (m_spEmitterActiveInterpolator)
        m_spEmitterActiveInterpolator->GuaranteeTimeRange(fStartTime, fEndTime);
}

bool NiPSysEmitterCtlr::InterpolatorIsCorrectType(NiInterpolator* pk, unsigned short usIndex) const
{
    if (usIndex == 0)
        return NiIsKindOf(NiFloatInterpolator, pk) || NiIsKindOf(NiBlendFloatInterpolator, pk);
    if (usIndex == 1)
        return NiIsKindOf(NiBoolInterpolator, pk) || NiIsKindOf(NiBlendBoolInterpolator, pk);
    return false;
}

// Forgets the emission time, so a restart does not emit for the time spent stopped.
void NiPSysEmitterCtlr::Stop()
{
    m_fLastScaledTimeEmit = -FLT_MAX;
    NiPSysModifierCtlr::Stop();
}

// ---------------------------------------------------------------------------
// Emission

void NiPSysEmitterCtlr::EmitParticlesForInterval(float fSystemTime, float fEnd, float fDone, float fStart,
                                                 float fWindowEnd, float fRate)
{
    // Emits the births due after fDone and up to fEnd, within the window from fStart to
    // fWindowEnd. The tests are negated so that a NaN in any of these values also ends the call,
    // and an empty window or a rate of zero emits nothing.
    if (!(fRate > 0.0f) || !(fWindowEnd > fStart) || !(fEnd > fStart) || !(fDone < fWindowEnd))
        return;
    NiPSysEmitter* pkEmitter = static_cast<NiPSysEmitter*>(m_pkModifier);
    NiPSysData* pkData = m_pkTarget ? static_cast<NiParticleSystem*>(m_pkTarget)->GetPSysData() : nullptr;
    if (!pkEmitter || !pkData)
        return;
    // The span stops at the window's end even if fEnd lies beyond it, and the ages below are
    // measured back from this point.
    const double dSpan = static_cast<double>(std::min(fEnd, fWindowEnd)) - fStart;
    // When fDone is before the window opens, nothing in the window has been emitted yet, so the
    // count starts at zero.
    const double dElapsed = fDone >= fStart ? static_cast<double>(fDone) - fStart : 0.0;
    // Counts of the whole window, in 64 bits and clamped before the conversion.
    auto Count = [](double d) -> int64_t {
        // The negated test sends NaN to zero too, since converting it to an integer is undefined.
        if (!(d > 0.0))
            return 0;
        return d >= 9.0e15 ? static_cast<int64_t>(9.0e15) : static_cast<int64_t>(d);
    };
    // Both counts start at the window's beginning, and the difference is what is due now. At a
    // steady rate, fractions of a particle therefore carry over between updates instead of being
    // lost. With rate 10, start 0, done 0.25 and end 0.5, 2 are already out and 5 are due in
    // total, so 3 are emitted.
    const int64_t llAlready = Count(fRate * dElapsed);
    const int64_t llTotal = Count(fRate * dSpan);
    int64_t llCount = llTotal > llAlready ? llTotal - llAlready : 0;
    // Particles added but not yet counted as live also take up room, which matters when one update
    // emits several intervals.
    const int64_t llFree =
        static_cast<int64_t>(pkData->GetMaxNumParticles()) - pkData->GetNumParticles() - pkData->GetNumAddedParticles();
    // When room runs out, the later births of the interval are dropped. They are not made up for,
    // because the next call derives its count from time and not from what was really emitted.
    llCount = std::min(llCount, std::max<int64_t>(llFree, 0));
    m_kAges.clear();
    // Particle k is born k / fRate after the window opens, and its age is the rest of the span. In
    // the example above, k runs from 3 to 5 and gives ages of about 0.2, 0.1 and 0, oldest first.
    for (int64_t k = llAlready + 1; k <= llAlready + llCount; k++)
        m_kAges.push_back(static_cast<float>(dSpan - static_cast<double>(k) / fRate));
    pkEmitter->EmitParticles(fSystemTime, static_cast<unsigned short>(m_kAges.size()), m_kAges.data());
}

// A failed sample counts as rate 0, which EmitParticlesForInterval turns into no emission.
float NiPSysEmitterCtlr::SampleRate(NiInterpolator* pkRate, float fTime) const
{
    float f = 0.0f;
    return pkRate->Update(fTime, m_pkTarget, f) ? f : 0.0f;
}

void NiPSysEmitterCtlr::Update(float fTime)
{
    // Time has run backwards, so the old emission time is no use as an interval start. This comes
    // before the early returns, so the reset happens even if the rest of the update is skipped.
    if (fTime < m_fLastTime)
        m_fLastScaledTimeEmit = -FLT_MAX;
    NiParticleSystem* pkSystem = NiDynamicCast(NiParticleSystem, m_pkTarget);
    if (!pkSystem || !m_pkModifier)
        return;
    // Under a manager the time comes from the blend entry chosen below and not from this
    // controller's own scaled time.
    if (GetManagerControlled())
        m_fLastScaledTime = -FLT_MAX;
    else if (ShouldSkipUpdate(fTime))
        return;
    if (!m_spInterpolator || !m_spEmitterActiveInterpolator)
        return;

    // The interpolators that decide, through a blend's highest-weighted entry.
    NiInterpolator* pkActiveSource = m_spEmitterActiveInterpolator;
    NiInterpolator* pkRateSource = m_spInterpolator;
    bool bBlendTime = false;
    float fBlendTime = 0.0f;
    // A blend is replaced by its highest-weighted entry, so the walk sees that entry's keys and
    // time rather than a mixed value. Index 255 stands for no entry and leaves no source, which
    // ends the update below.
    if (NiBlendBoolInterpolator* pkBlend = NiDynamicCast(NiBlendBoolInterpolator, pkActiveSource))
    {
        const uint8_t uc = pkBlend->GetHighestWeightedIndex();
        pkActiveSource = uc == 255 ? nullptr : pkBlend->GetInterpolator(uc);
        if (uc != 255)
        {
            bBlendTime = true;
            fBlendTime = pkBlend->GetTime(uc);
        }
    }
    // If both channels are blends, the time of the rate's entry replaces the one taken from the
    // active channel.
    if (NiBlendFloatInterpolator* pkBlend = NiDynamicCast(NiBlendFloatInterpolator, pkRateSource))
    {
        const uint8_t uc = pkBlend->GetHighestWeightedIndex();
        pkRateSource = uc == 255 ? nullptr : pkBlend->GetInterpolator(uc);
        if (uc != 255)
        {
            bBlendTime = true;
            fBlendTime = pkBlend->GetTime(uc);
        }
    }
    NiBoolInterpolator* pkActive = NiDynamicCast(NiBoolInterpolator, pkActiveSource);
    NiFloatInterpolator* pkRate = NiDynamicCast(NiFloatInterpolator, pkRateSource);
    if (!pkActive || !pkRate)
        return;
    const float fCurrent = bBlendTime ? fBlendTime : m_fLastScaledTime;

    if (GetManagerControlled() && pkActive != m_pkLastActiveInterp)
    {
        // A new sequence took over: take its state, emit nothing.
        m_fLastScaledTimeEmit = fCurrent;
        bool bValue = false;
        m_bLastActive = pkActive->Update(fCurrent, m_pkTarget, bValue) && bValue;
        m_pkLastActiveInterp = pkActive;
        return;
    }
    m_pkLastActiveInterp = pkActive;
    // Without keys the state is constant and needs no search for on and off times. A channel that
    // is not posed either has no value, so nothing is emitted.
    if (pkActive->GetKeyCount(0) == 0)
    {
        if (pkActive->GetChannelPosed(0))
            UpdatePosedActive(fCurrent, pkRate);
        return;
    }
    UpdateKeyedActive(fCurrent, pkRate, pkActive);
}

// Requires Update to have stored the active interpolator in m_pkLastActiveInterp and to have
// checked that the rate is a NiFloatInterpolator, since it is cast below without a test.
void NiPSysEmitterCtlr::UpdatePosedActive(float fCurrent, NiInterpolator* pkRateInterp)
{
    bool bActive = false;
    if (!m_spEmitterActiveInterpolator || !m_pkLastActiveInterp->Update(fCurrent, m_pkTarget, bActive) || !bActive)
        return;
    float fPrev = m_fLastScaledTimeEmit;
    // The emission time handed to the emitter is the system's last time plus the controller time
    // elapsed, so the two clocks need not share an origin.
    const float fBase = static_cast<NiParticleSystem*>(m_pkTarget)->GetLastTime();
    m_fLastScaledTimeEmit = fCurrent;
    // Without a previous time there is no interval yet: the time is recorded, nothing is emitted.
    if (fPrev == -FLT_MAX)
        return;
    NiFloatInterpolator* pkRate = static_cast<NiFloatInterpolator*>(pkRateInterp);
    if (pkRate->GetKeyCount(0) == 0)
    {
        // The time has looped. A rate without keys gives no loop bounds, so the interval restarts
        // at 0: going from 2.0 to 0.5 emits for 0 to 0.5.
        if (fCurrent < fPrev)
            fPrev = 0.0f;
        const float fRate = SampleRate(pkRate, fCurrent);
        EmitParticlesForInterval(fBase + (fCurrent - fPrev), fCurrent, fPrev, 0.0f, fCurrent, fRate);
        return;
    }
    const char* pcKeys = static_cast<const char*>(pkRate->GetKeyArray(0));
    const uint8_t ucStride = pkRate->GetKeyStride(0);
    // Reads the float at the start of a key as its time, stepping by the stride because the key
    // size depends on the key type.
    const float fFirst = *reinterpret_cast<const float*>(pcKeys);
    const float fLast =
        *reinterpret_cast<const float*>(pcKeys + static_cast<size_t>(pkRate->GetKeyCount(0) - 1) * ucStride);
    if (fCurrent >= fPrev)
    {
        // The rate is sampled once, at the middle of the interval, and taken as constant over it.
        // Counting starts at the first key.
        EmitParticlesForInterval(fBase + (fCurrent - fPrev), fCurrent, fPrev, fFirst, fCurrent,
                                 SampleRate(pkRate, (fPrev + fCurrent) * 0.5f));
        return;
    }
    // The time has looped, so the interval splits in two: the tail from the previous time to the
    // last key, then the head from the first key to now. With keys from 0 to 2, previous 1.75 and
    // current 0.25, the tail is emitted at base + 0.25 and the head at base + 0.5.
    EmitParticlesForInterval(fBase + (fLast - fPrev), fLast, fPrev, fFirst, fLast,
                             SampleRate(pkRate, (fPrev + fLast) * 0.5f));
    EmitParticlesForInterval(fBase + (fLast - fPrev) + (fCurrent - fFirst), fCurrent, fFirst, fFirst, fCurrent,
                             SampleRate(pkRate, (fFirst + fCurrent) * 0.5f));
}

// Walks the windows in which the active channel is true and emits for each. With keys true at 0,
// false at 1, true at 2 and false at 3, going from 0.5 to 2.5 emits for 0.5 to 1 in the first pass
// and for 2 to 2.5 in the second. Needs at least one key, which Update has checked.
void NiPSysEmitterCtlr::UpdateKeyedActive(float fCurrent, NiInterpolator* pkRate, NiBoolInterpolator* pkActive)
{
    const unsigned int uiCount = pkActive->GetKeyCount(0);
    const char* pcKeys = static_cast<const char*>(pkActive->GetKeyArray(0));
    const uint8_t ucStride = pkActive->GetKeyStride(0);
    const EmitterKeys::KeyType eType = pkActive->GetKeyType(0);
    auto KeyAt = [&](unsigned int i) {
        return reinterpret_cast<const EmitterKeys::KeyBool*>(pcKeys + static_cast<size_t>(i) * ucStride);
    };
    // Evaluates the keys directly, with a fresh search index each time, so calls at times out of
    // order do not affect each other.
    auto ValueAt = [&](float fTime) {
        unsigned int uiIdx = 0;
        return EmitterKeys::EvaluateKeys<bool>(fTime, pcKeys, eType, uiCount, uiIdx, ucStride);
    };
    const bool bNow = ValueAt(fCurrent);
    if (m_fLastScaledTimeEmit == -FLT_MAX)
    {
        m_fLastScaledTimeEmit = fCurrent;
        m_bLastActive = bNow;
        return;
    }
    float fPrev = m_fLastScaledTimeEmit;
    bool bActive = m_bLastActive;
    // The new state is stored before the walk, which works on the local copies, so each early
    // return below leaves the members ready for the next update.
    m_fLastScaledTimeEmit = fCurrent;
    m_bLastActive = bNow;
    const float fFirst = KeyAt(0)->m_fTime;
    const float fLast = KeyAt(uiCount - 1)->m_fTime;
    const float fSystemBase = static_cast<NiParticleSystem*>(m_pkTarget)->GetLastTime();
    // Every pass either stops or moves prev past a key; the bound ends a walk that would not.
    for (unsigned int uiPass = 0; uiPass <= uiCount + 1; uiPass++)
    {
        // Evaluated anew in each pass, because fPrev moves; once it has reached fCurrent the time
        // no longer counts as looped.
        const bool bWrapped = fCurrent < fPrev;
        unsigned int uiStart = uiCount;
        if (!bActive)
        {
            // Currently off: look for the next true key after fPrev. After a loop any later key
            // qualifies, since time ran on to the end; otherwise it must not lie beyond now.
            for (unsigned int i = 0; i < uiCount && uiStart == uiCount; i++)
                if (KeyAt(i)->m_fTime > fPrev && KeyAt(i)->m_bValue && (bWrapped || KeyAt(i)->m_fTime <= fCurrent))
                    uiStart = i;
            if (uiStart == uiCount)
            {
                if (!bWrapped)
                    return;
                // Nothing turned on before the loop's end, so search the part of the new loop that
                // has already passed.
                for (unsigned int i = 0; i < uiCount && uiStart == uiCount; i++)
                    if (KeyAt(i)->m_fTime < fCurrent && KeyAt(i)->m_bValue)
                        uiStart = i;
                if (uiStart == uiCount)
                    return;
            }
        }
        else
        {
            // Currently on: the window began at the key after the last false one at or before
            // fPrev. With the keys above and fPrev at 2.25, that false key is at 1 and the window
            // starts at 2. With no such key, -1 leads to the first key.
            int iLastFalse = -1;
            for (unsigned int i = 0; i < uiCount; i++)
                if (KeyAt(i)->m_fTime <= fPrev && !KeyAt(i)->m_bValue)
                    iLastFalse = static_cast<int>(i);
            // The clamp keeps the index valid when the last false key is also the last key.
            uiStart = std::min(static_cast<unsigned int>(iLastFalse + 1), uiCount - 1);
        }
        // The window closes at the first false key; if none follows, the last key closes it.
        unsigned int uiEnd = uiCount - 1;
        for (unsigned int i = uiStart; i < uiCount; i++)
        {
            if (!KeyAt(i)->m_bValue)
            {
                uiEnd = i;
                break;
            }
        }
        const float S = KeyAt(uiStart)->m_fTime;
        const float E = KeyAt(uiEnd)->m_fTime;
        // After a loop fCurrent - fPrev is negative, and adding the loop length makes it the time
        // really elapsed: with a range of 0 to 2, going from 1.75 to 0.25 gives -1.5 + 2 = 0.5.
        const float fBase = fSystemBase + (bWrapped ? m_fHiKeyTime - m_fLoKeyTime : 0.0f);
        const float fSystemTime = fBase + (fCurrent - fPrev);
        float fEndUsed = 0.0f;
        if (!bWrapped && E < fCurrent)
        {
            // The window closed before now, so it is emitted to its end and the walk resumes from
            // there. The rate is taken at the window's middle.
            EmitParticlesForInterval(fSystemTime, E, fPrev, S, E, SampleRate(pkRate, (S + E) * 0.5f));
            fEndUsed = E;
        }
        else if (!bWrapped)
        {
            // The window is still open, so the rate is sampled at the current time and the births
            // up to now are emitted.
            EmitParticlesForInterval(fSystemTime, fCurrent, fPrev, S, E, SampleRate(pkRate, fCurrent));
            fEndUsed = fCurrent;
        }
        else if (E > fPrev)
        {
            // The window reaches past fPrev on the old side of the loop: emit what remains of it
            // up to the last key at most.
            EmitParticlesForInterval(fSystemTime, fLast, fPrev, S, E, SampleRate(pkRate, (S + E) * 0.5f));
            fEndUsed = fLast;
        }
        else
        {
            // The window lies in the new loop. Passing fFirst as the time already done makes the
            // count start afresh, since nothing of this loop has been emitted.
            const float fE = std::min(E, fCurrent);
            EmitParticlesForInterval(fSystemTime, fCurrent, fFirst, S, fE, SampleRate(pkRate, (S + fE) * 0.5f));
            fEndUsed = fCurrent;
        }
        if (E >= fCurrent)
            return;
        // A true last key before now yields the same span again: it has been emitted once.
        if (!bWrapped && fEndUsed <= fPrev)
            return;
        // The state is evaluated again at the new position, because the stored one describes the
        // previous position.
        fPrev = fEndUsed;
        bActive = ValueAt(fPrev);
    }
}

// ---------------------------------------------------------------------------
// Cloning and streaming

void NiPSysEmitterCtlr::CopyMembers(NiPSysEmitterCtlr* pkDest, NiCloningProcess& kCloning)
{
    NiPSysModifierCtlr::CopyMembers(pkDest, kCloning);
    // The clone goes through the cloning process, so an interpolator that has already been cloned
    // is found and reused. The emission time, last state and last interpolator are not copied
    // here: they belong to the playback of this instance.
    if (m_spEmitterActiveInterpolator)
        pkDest->m_spEmitterActiveInterpolator =
            static_cast<NiInterpolator*>(kCloning.FindOrCreateClone(m_spEmitterActiveInterpolator));
}

NiImplementCreateClone(NiPSysEmitterCtlr);

void NiPSysEmitterCtlr::ProcessClone(NiCloningProcess& kCloning)
{
    NiPSysModifierCtlr::ProcessClone(kCloning);
    bool bProcessed = false;
    // An interpolator already in the process map has had its turn, so objects that share it do not
    // process it twice.
    if (m_spEmitterActiveInterpolator && !kCloning.m_pkProcessMap->GetAt(m_spEmitterActiveInterpolator, bProcessed))
        m_spEmitterActiveInterpolator->ProcessClone(kCloning);
}

void NiPSysEmitterCtlr::LoadBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::LoadBinary(kStream);
    // One link is read whatever the file version. In new files it is the active interpolator, in
    // old ones the key data, and LinkObject tells them apart.
    kStream.ReadLinkID();
}

// Links must be taken in the order LoadBinary read them, base class first, or every later link
// would resolve to the wrong object.
void NiPSysEmitterCtlr::LinkObject(NiStream& kStream)
{
    NiPSysModifierCtlr::LinkObject(kStream);
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(10, 1, 0, 104))
    {
        NiObject* pk = kStream.GetObjectFromLinkID();
        m_spEmitterActiveInterpolator = NiDynamicCast(NiInterpolator, pk);
        if (pk && !m_spEmitterActiveInterpolator)
            OsLog(OsLogLevel::Debug, "Emitter controller \"%s\": its emitter-active link is not an interpolator",
                  m_kModifierName.Exists() ? m_kModifierName.GetString() : "");
        return;
    }
    // Old files: the base's key-data link (unused here), then the controller's key data.
    kStream.GetObjectFromLinkID();
    NiPSysEmitterCtlrDataPtr spData =
        static_cast<NiPSysEmitterCtlrData*>(kStream.GetObjectFromLinkID(&NiPSysEmitterCtlrData::ms_RTTI));
    // Without key data the old-file path creates no interpolators, and Update returns early while
    // either is missing.
    if (!spData)
        return;
    NiKeyChannel kRate;
    NiKeyChannel kActive;
    // The data object is dropped at the end of this method, so it has to give up the arrays before
    // the interpolators take them over.
    spData->DetachKeys(kRate, kActive);
    NiFloatInterpolator* pkRate = new NiFloatInterpolator;
    pkRate->ReplaceKeys(kRate.m_pkKeys, kRate.m_uiNumKeys, kRate.m_eType);
    m_spInterpolator = pkRate;
    NiBoolInterpolator* pkActive = new NiBoolInterpolator;
    if (kActive.m_uiNumKeys)
        pkActive->SetKeys(kActive.m_pkKeys, kActive.m_uiNumKeys, kActive.m_eType);
    else
        pkActive->SetKeys(nullptr, 0, EmitterKeys::INTERP_NONE);
    // Ensures that the interpolator has a data object even when the old file held no active keys.
    if (!pkActive->GetData())
        pkActive->SetData(new NiBoolData);
    m_spEmitterActiveInterpolator = pkActive;
}

// A false from the base is passed on and the interpolator is not visited. The interpolator's own
// result is ignored, so it cannot make this registration fail.
bool NiPSysEmitterCtlr::RegisterStreamables(NiStream& kStream)
{
    if (!NiPSysModifierCtlr::RegisterStreamables(kStream))
        return false;
    if (m_spEmitterActiveInterpolator)
        m_spEmitterActiveInterpolator->RegisterStreamables(kStream);
    return true;
}

void NiPSysEmitterCtlr::SaveBinary(NiStream& kStream)
{
    NiPSysModifierCtlr::SaveBinary(kStream);
    // Writes the single link that LoadBinary reads, in the same place after the base class's data.
    kStream.SaveLinkID(m_spEmitterActiveInterpolator);
}

bool NiPSysEmitterCtlr::IsEqual(NiObject* pkObject)
{
    if (!NiPSysModifierCtlr::IsEqual(pkObject))
        return false;
    NiPSysEmitterCtlr* pk = static_cast<NiPSysEmitterCtlr*>(pkObject);
    // Reached after the base comparison has succeeded. The birth rate interpolator is not compared
    // here, since it belongs to a base class.
    return NiLinksEqual(m_spEmitterActiveInterpolator, pk->m_spEmitterActiveInterpolator);
}

void NiPSysEmitterCtlr::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPSysModifierCtlr::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiPSysEmitterCtlr::ms_RTTI.GetName()));
    // The interpolator is optional, so its strings are added only when one is set.
    if (m_spEmitterActiveInterpolator)
        m_spEmitterActiveInterpolator->GetViewerStrings(pkStrings);
}
