/*
 * An update first asks ShouldSkipUpdate, which turns away inactive or unchanged controllers and
 * normally calls ComputeScaledTime. That adds up time deltas weighted by frequency, applies the
 * phase and folds the sum into the key range. Start and Stop set m_fLastTime to -FLT_MAX, the mark
 * that makes the next computation begin its sum afresh. Cloning, linking and registering follow
 * m_spNext along the chain, while m_pkTarget is a plain pointer that keeps nothing alive. One
 * locked memo of the last result is shared by all controllers.
 */
#include "engine/main/NiTimeController.h"

#include "engine/main/NiAVObject.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiObjectNET.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cmath>

NiImplementRTTI(NiTimeController, NiObject);
NiImplementRTTI(NiShaderTimeController, NiTimeController);

namespace
{
// One-entry memo of the scaled-time computation, shared by all controllers.
struct ScaledTimeMemo
{
    ScaledTimeMemo() { InitializeCriticalSection(&m_kLock); }
    ~ScaledTimeMemo() { DeleteCriticalSection(&m_kLock); }

    // What the result depends on: the key range, the scaled time and the cycle.
    struct Key
    {
        float m_fHi = 0.0f;
        float m_fLo = 0.0f;
        float m_fScaled = 0.0f;
        unsigned int m_uiCycle = 0;
        bool m_bBackwards = false;
        // Compares floats exactly, so a memo hit needs identical inputs; a NaN never matches and
        // is computed again.
        bool operator==(const Key&) const = default;
    };

    // Guards the flag, key and result together; they are read and written only while it is held.
    CRITICAL_SECTION m_kLock;
    bool m_bValid = false;
    Key m_kKey;
    float m_fResult = 0.0f;
};

ScaledTimeMemo& GetMemo()
{
    // Built on first use, which C++ makes thread-safe, so the lock is initialized before a caller
    // can enter it.
    static ScaledTimeMemo s_kMemo;
    return s_kMemo;
}
} // namespace

// Flags 0x004C mean active, scaled time computed, cycle type CLAMP and APP_TIME. The low key time
// starts above the high one to mark a range without keys. ComputeScaledTime then cuts a forward
// time to -FLT_MAX, which equals the initial m_fLastScaledTime, so ShouldSkipUpdate skips the
// controller unless an update is forced.
NiTimeController::NiTimeController()
    : m_usFlags(0x004C),
      m_fFrequency(1.0f),
      m_fPhase(0.0f),
      m_fLoKeyTime(FLT_MAX),
      m_fHiKeyTime(-FLT_MAX),
      m_fStartTime(-FLT_MAX),
      m_fLastTime(-FLT_MAX),
      m_fAccumTime(0.0f),
      m_fLastScaledTime(-FLT_MAX),
      m_pkTarget(nullptr)
{}

NiTimeController::~NiTimeController()
{}

void NiTimeController::Start(float fTime)
{
    SetActive(true);
    // Makes the next ComputeScaledTime clear the accumulated time instead of adding the gap since
    // the last update.
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = fTime;
}

void NiTimeController::Stop()
{
    SetActive(false);
    m_fLastTime = -FLT_MAX;
    if (GetAnimType() == APP_INIT)
        m_fStartTime = -FLT_MAX;
}

bool NiTimeController::IsTransformController() const
{
    return false;
}

bool NiTimeController::IsVertexController() const
{
    return false;
}

void NiTimeController::OnPreDisplay()
{}

bool NiTimeController::IsStreamable() const
{
    return true;
}

// Changes state, so it belongs once in each update: it advances the accumulated time and, when it
// returns false, uses up the force flag.
bool NiTimeController::ShouldSkipUpdate(float fTime)
{
    if (!GetActive())
        return true;
    if (fTime == m_fLastTime && !GetForceUpdate())
        return true;
    if (GetComputeScaledTime())
    {
        float fScaled = ComputeScaledTime(fTime);
        // Covers a clamped controller that has run past its end: time moves on but the result
        // stays at the high key, so there is nothing to update. The elapsed time was already
        // added, so none is lost by skipping.
        if (fScaled == m_fLastScaledTime && !GetForceUpdate())
            return true;
        SetForceUpdate(false);
        m_fLastScaledTime = fScaled;
        return false;
    }
    SetForceUpdate(false);
    return false;
}

float NiTimeController::ComputeScaledTime(float fTime)
{
    // Start leaves the mark here when StartTree is called without a time; the first update then
    // supplies the start time.
    if (m_fStartTime == -FLT_MAX)
        m_fStartTime = fTime;

    float fDelta;
    if (m_fLastTime == -FLT_MAX)
    {
        m_fAccumTime = 0.0f;
        // On a first update at time 5, APP_INIT begins at 0 while APP_TIME counts the full 5, as
        // if it had run since time 0.
        fDelta = GetAnimType() == APP_INIT ? 0.0f : fTime;
    }
    else
    {
        fDelta = fTime - m_fLastTime;
    }
    // Summing deltas lets a changed frequency affect only the time from then on. At frequency 2, a
    // step from 5 to 7 adds 4. The phase stays out of the sum, or it would be added again on each
    // update.
    m_fAccumTime = m_fFrequency * fDelta + m_fAccumTime;
    float fScaled = m_fAccumTime + m_fPhase;
    m_fLastTime = fTime;

    const unsigned int uiCycle = GetCycleType();
    const bool bBackwards = GetPlayBackwards();
    const ScaledTimeMemo::Key kKey{m_fHiKeyTime, m_fLoKeyTime, fScaled, uiCycle, bBackwards};
    ScaledTimeMemo& kMemo = GetMemo();
    // The lock is released by hand, so each return below needs its own LeaveCriticalSection.
    EnterCriticalSection(&kMemo.m_kLock);
    if (kMemo.m_bValid && kMemo.m_kKey == kKey)
    {
        float fResult = kMemo.m_fResult;
        LeaveCriticalSection(&kMemo.m_kLock);
        return fResult;
    }
    // The key is stored before its result exists; that works because the lock is held until
    // m_fResult is written.
    kMemo.m_bValid = true;
    kMemo.m_kKey = kKey;

    const float fLo = m_fLoKeyTime;
    const float fHi = m_fHiKeyTime;
    float fResult = fScaled;
    // Without keys there is no span to fold into, so the cycle step is passed over.
    if (fHi != -FLT_MAX && fLo != FLT_MAX)
    {
        const float fSpan = fHi - fLo;
        switch (uiCycle)
        {
        case LOOP:
            // A single key gives a span of zero, and fmodf by zero would yield NaN.
            if (fSpan == 0.0f)
            {
                fResult = fLo;
            }
            else
            {
                // With keys from 1 to 4, time 9 gives 1 + fmodf(8, 3) = 3. Time 4 wraps to 1, so
                // the end key itself isn't reached.
                fResult = fLo + fmodf(fScaled - fLo, fSpan);
                // fmodf keeps the sign of its first argument: time -1 gives 1 - 2 = -1, and adding
                // the span of 3 brings it to 2.
                if (fResult < fLo)
                    fResult = fResult + fSpan;
            }
            break;
        case REVERSE:
            if (fSpan == 0.0f)
            {
                fResult = fLo;
            }
            else
            {
                // One period runs forward and back. With keys from 0 to 3 it is 6 long, and time 5
                // lies on the way back at 6 - 5 = 1.
                const float fTwoSpan = 2.0f * fSpan;
                float fOffset = fmodf(fScaled, fTwoSpan);
                if (fOffset < 0.0f)
                    fOffset = fOffset + fTwoSpan;
                if (fOffset > fSpan)
                    fResult = fLo + (fTwoSpan - fOffset);
                else
                    fResult = fLo + fOffset;
            }
            break;
        default: fResult = fScaled; break;
        }
    }
    if (fResult > fHi)
        fResult = fHi;
    else if (fResult < fLo)
        fResult = fLo;
    // Mirrors the time within the range, after the clamp so that the mirrored value stays inside
    // too: with keys from 1 to 4, a result of 2 becomes 3.
    if (bBackwards)
        fResult = fHi - (fResult - fLo);

    kMemo.m_fResult = fResult;
    LeaveCriticalSection(&kMemo.m_kLock);
    return fResult;
}

// Moves the controller from the old target's chain to the new one; null only detaches it.
void NiTimeController::SetTarget(NiObjectNET* pkTarget)
{
    if (pkTarget == m_pkTarget)
        return;
    // The old target's chain may hold the last reference, so this one keeps the controller alive
    // through RemoveController.
    NiTimeControllerPtr spThis = this;
    if (m_pkTarget && m_pkTarget->GetControllers())
        m_pkTarget->RemoveController(this);
    m_pkTarget = pkTarget;
    if (pkTarget)
    {
        // Guards against entering the chain twice when the controller is already linked there.
        bool bInChain = false;
        for (NiTimeController* pk = pkTarget->GetControllers(); pk; pk = pk->GetNext())
        {
            if (pk == this)
            {
                bInChain = true;
                break;
            }
        }
        if (!bInChain)
        {
            pkTarget->PrependController(this);
            // Vertex controllers mark their geometry's data volatile; that
            // belongs to the geometry classes.
        }
    }
}

unsigned int NiTimeController::GetChainLength() const
{
    unsigned int uiLength = 0;
    for (const NiTimeController* pk = this; pk; pk = pk->m_spNext)
        uiLength++;
    return uiLength;
}

void NiTimeController::StartTree(NiObjectNET* pkObject)
{
    StartTree(pkObject, -FLT_MAX);
}

// Starts the object's own chain, then its properties that have controllers, then its children,
// recursively and with the same time. Empty child slots are skipped.
void NiTimeController::StartTree(NiObjectNET* pkObject, float fTime)
{
    if (!pkObject)
        return;
    for (NiTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
        pk->Start(fTime);

    NiAVObject* pkAVObject = NiDynamicCast(NiAVObject, pkObject);
    if (pkAVObject)
    {
        NiTListIterator kPos = pkAVObject->GetPropertyList().GetHeadPos();
        while (kPos)
        {
            NiProperty* pkProperty = pkAVObject->GetPropertyList().GetNext(kPos);
            if (pkProperty && pkProperty->GetControllers())
                StartTree(pkProperty, fTime);
        }
    }

    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    if (pkNode)
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            NiAVObject* pkChild = pkNode->GetAt(i);
            if (pkChild)
                StartTree(pkChild, fTime);
        }
    }
}

// ---------------------------------------------------------------------------
// Cloning

void NiTimeController::ResetTimingFrom(const NiTimeController& kSource)
{
    m_usFlags = kSource.m_usFlags;
    m_fFrequency = kSource.m_fFrequency;
    m_fPhase = kSource.m_fPhase;
    m_fLoKeyTime = kSource.m_fLoKeyTime;
    m_fHiKeyTime = kSource.m_fHiKeyTime;
    m_fStartTime = kSource.m_fStartTime;
    m_fLastTime = kSource.m_fLastTime;
    m_fAccumTime = kSource.m_fAccumTime;
    m_fLastScaledTime = -FLT_MAX;
}

void NiTimeController::CopyMembers(NiTimeController* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    // A fresh clone's last scaled time is the constructor's, as the reset leaves it.
    pkDest->ResetTimingFrom(*this);

    if (m_pkTarget)
    {
        NiObject* pkClone = nullptr;
        // The target is looked up among the objects cloned so far, and the type test guards the
        // cast. A target that wasn't cloned leaves null, so the copy never drives the source's
        // object.
        if (kCloning.m_pkCloneMap->GetAt(m_pkTarget, pkClone) && pkClone && pkClone->GetRTTI() == m_pkTarget->GetRTTI())
        {
            pkDest->m_pkTarget = static_cast<NiObjectNET*>(pkClone);
        }
        else
        {
            pkDest->m_pkTarget = nullptr;
        }
    }
    if (m_spNext)
        pkDest->m_spNext = static_cast<NiTimeController*>(m_spNext->CreateClone(kCloning));
}

void NiTimeController::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    if (m_spNext)
        m_spNext->ProcessClone(kCloning);
}

// ---------------------------------------------------------------------------
// Streaming

void NiTimeController::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    // Link IDs are read in the order next, then target; LinkObject resolves them and SaveBinary
    // writes them in that same order.
    kStream.ReadLinkID();
    NiStreamLoadFields(kStream, m_usFlags, m_fFrequency, m_fPhase, m_fLoKeyTime, m_fHiKeyTime);
    kStream.ReadLinkID();
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 109))
        SetManagerControlled(false);
    // Overrides the flags from the file, so a loaded controller computes its scaled time whatever
    // was saved.
    SetComputeScaledTime(true);
    SetForceUpdate(false);
}

void NiTimeController::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    NiTimeController* pkNext = static_cast<NiTimeController*>(kStream.GetObjectFromLinkID(&NiTimeController::ms_RTTI));
    // A chain that leads back to this controller would never end.
    for (NiTimeController* pk = pkNext; pk; pk = pk->m_spNext)
    {
        if (pk == this)
        {
            // If A already links to B and B now names A, the walk from A reaches B, which is this.
            // Dropping the link keeps the chain walks finite and avoids a reference cycle.
            kStream.SetCorrupt("a controller chain loops.");
            pkNext = nullptr;
            break;
        }
    }
    m_spNext = pkNext;
    m_pkTarget = static_cast<NiObjectNET*>(kStream.GetObjectFromLinkID(&NiObjectNET::ms_RTTI));
}

bool NiTimeController::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    if (m_spNext)
        m_spNext->RegisterStreamables(kStream);
    return true;
}

void NiTimeController::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiTimeController* pkNext = m_spNext;
    // Links past controllers that aren't saved: in a chain A, B, C with B not streamable, A is
    // written as followed by C.
    while (pkNext && !pkNext->IsStreamable())
        pkNext = pkNext->m_spNext;
    kStream.SaveLinkID(pkNext);
    NiStreamSaveFields(kStream, m_usFlags, m_fFrequency, m_fPhase, m_fLoKeyTime, m_fHiKeyTime);
    kStream.SaveLinkID(m_pkTarget);
}

bool NiTimeController::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiTimeController* pkOther = static_cast<NiTimeController*>(pkObject);
    // Targets are compared only by presence, since equal controllers may drive different objects.
    // Start, last and accumulated times are left out as playback state.
    return m_usFlags == pkOther->m_usFlags && m_fFrequency == pkOther->m_fFrequency && m_fPhase == pkOther->m_fPhase &&
           m_fLoKeyTime == pkOther->m_fLoKeyTime && m_fHiKeyTime == pkOther->m_fHiKeyTime &&
           (m_pkTarget != nullptr) == (pkOther->m_pkTarget != nullptr);
}

void NiTimeController::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiTimeController::ms_RTTI.GetName()),
        NiViewerStringFloat("m_fFrequency", m_fFrequency), NiViewerStringFloat("m_fPhase", m_fPhase),
        NiViewerStringFloat("m_fLoKeyTime", m_fLoKeyTime), NiViewerStringFloat("m_fHiKeyTime", m_fHiKeyTime),
        NiViewerStringFloat("m_fStartTime", m_fStartTime), NiViewerStringFloat("m_fLastTime", m_fLastTime),
        NiViewerStringPointer("m_pkTarget", m_pkTarget), NiViewerStringAnimType("anim type", GetAnimType()),
        NiViewerStringCycleType("cycle type", GetCycleType()), NiViewerStringBool("Active", GetActive()),
        NiViewerStringBool("Play Backwards", GetPlayBackwards()));
}

// ---------------------------------------------------------------------------

NiShaderTimeController::NiShaderTimeController()
{
    // The reverse of the base constructor's marks: low now lies below high, so the range counts as
    // present.
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
}

NiShaderTimeController::~NiShaderTimeController()
{}
