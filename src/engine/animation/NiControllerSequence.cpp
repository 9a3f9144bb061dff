/*
 * Plays one named animation: a list of interpolators, each paired with an ID tag that says which
 * object, property and controller it drives. Bind resolves the tags through the owner's object
 * palette to blend interpolators, Activate enters those blends, Update runs the state machine and
 * writes weight, ease and time into them, and Deactivate leaves them. A transition runs two
 * sequences at once, and matching morph keys let one take its time from the other. INVALID_TIME
 * marks a time not known yet, which the next Update fills in. m_kItems and m_kIDTags are parallel
 * arrays, so a change to the order or size of one must be made to both.
 */
#include "engine/animation/NiControllerSequence.h"

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NiImplementRTTI(NiControllerSequence, NiObject);
NiImplementCreateObject(NiControllerSequence);

namespace
{
// Bind gathers the items whose tag names this controller class under one multi-target controller,
// where other classes get a controller per target.
constexpr const char* SEQUENCE_TRANSFORM_CTLR = "NiTransformController";
// Text keys that begin with this pair up the matching moments of two sequences.
constexpr const char* SEQUENCE_MORPH_PREFIX = "morph:";
// Marks a tag string that was not given; ConvertPaletteOffsets leaves such a string unset.
constexpr uint32_t SEQUENCE_NO_OFFSET = 0xFFFFFFFFu;
// The ID tag's five strings.
constexpr unsigned int SEQUENCE_TAG_STRINGS = 5;

// Two nulls count as the same text, but null and an empty string do not. The test also keeps null
// away from strcmp.
bool SequenceSameText(const char* pcA, const char* pcB)
{
    if (!pcA || !pcB)
        return pcA == pcB;
    return strcmp(pcA, pcB) == 0;
}

bool SequenceBothEqual(NiObject* pkA, NiObject* pkB)
{
    return NiLinksEqual(pkA, pkB);
}

// Gives the clone recorded for an object, or the object itself if it took no part in the cloning,
// so that a pointer out of the copied graph goes on naming the shared original. Null stays null.
template <class T>
T* SequenceClonedOrSelf(NiCloningProcess& kCloning, T* pkObject)
{
    NiObject* pkClone = nullptr;
    if (pkObject && kCloning.m_pkCloneMap->GetAt(pkObject, pkClone) && pkClone)
        return static_cast<T*>(pkClone);
    return pkObject;
}

// A controller moves from wherever SetTarget put it to right after the manager in its
// target's list, when the manager is on that list.
void SequenceMoveAfterManager(NiObjectNET* pkTarget, NiTimeController* pkController, NiControllerManager* pkManager)
{
    // A controller equal to the manager would end up linked to itself. A manager with another
    // target, or none, is not on this list, so there is no place to insert at.
    if (!pkTarget || !pkManager || pkManager->GetTarget() != pkTarget || pkController == pkManager)
        return;
    // The list may hold the last reference, so this one keeps the controller alive while it is on
    // no list.
    NiTimeControllerPtr spKeep = pkController;
    pkTarget->RemoveController(pkController);
    // The controller must take over the rest of the list before the manager's next pointer is
    // overwritten, or the controllers behind the manager would be lost.
    pkController->SetNext(pkManager->GetNext());
    pkManager->SetNext(pkController);
}

// The controller on an object of the given class and id, or null.
NiInterpController* SequenceFindController(NiObjectNET* pkObject, const NiFixedString& kType, const NiFixedString& kID)
{
    // Class names are compared as exact text, so a controller of a derived class does not match. A
    // controller without an id matches only a tag without one.
    for (NiTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
    {
        NiInterpController* pkInterp = NiDynamicCast(NiInterpController, pk);
        if (!pkInterp || !SequenceSameText(pk->GetRTTI()->GetName(), kType))
            continue;
        if (SequenceSameText(pkInterp->GetCtlrID(), kID))
            return pkInterp;
    }
    return nullptr;
}

// Returns the first property whose own class name is exactly the given one; a derived property
// class is passed over.
NiObjectNET* SequenceFindProperty(NiAVObject* pkObject, const NiFixedString& kType)
{
    const NiPropertyList& kList = pkObject->GetPropertyList();
    NiTListIterator kPos = kList.GetHeadPos();
    while (kPos)
    {
        NiProperty* pkProperty = kList.GetNext(kPos);
        if (pkProperty && SequenceSameText(pkProperty->GetRTTI()->GetName(), kType))
            return pkProperty;
    }
    return nullptr;
}
} // namespace

// With no items and no growth step, AddInterpolator refuses everything until a load has set the
// sizes.
NiControllerSequence::NiControllerSequence() : NiControllerSequence(NiFixedString(), 0, 0)
{}

// The key range starts inverted, which stands for no range at all, and the play times start at
// INVALID_TIME, which Update takes as "set me now".
NiControllerSequence::NiControllerSequence(const NiFixedString& kName, unsigned int uiArraySize,
                                           unsigned int uiArrayGrowBy)
    : m_kName(kName),
      m_uiArraySize(uiArraySize),
      m_uiArrayGrowBy(uiArrayGrowBy),
      m_kItems(uiArraySize),
      m_kIDTags(uiArraySize),
      m_fSeqWeight(1.0f),
      m_uiCycleType(NiTimeController::LOOP),
      m_fFrequency(1.0f),
      m_fBeginKeyTime(FLT_MAX),
      m_fEndKeyTime(-FLT_MAX),
      m_fLastTime(INVALID_TIME),
      m_fLastScaledTime(INVALID_TIME),
      m_fCurrentTime(INVALID_TIME),
      m_pkOwner(nullptr),
      m_eState(INACTIVE),
      m_fOffset(INVALID_TIME),
      m_fStartTime(INVALID_TIME),
      m_fEndTime(INVALID_TIME),
      m_fDestFrame(INVALID_TIME),
      m_pkPartner(nullptr),
      m_pkAccumRoot(nullptr),
      m_uiExtraValue(0)
{}

// The blend interpolators are shared with other sequences and can outlive this one, so its entries
// have to be taken out of them.
NiControllerSequence::~NiControllerSequence()
{
    RemoveFromBlends();
}

// Counts the filled items only; the array can also hold empty spare ones, so this may be less than
// its size.
unsigned int NiControllerSequence::GetNumInterpolators() const
{
    unsigned int uiCount = 0;
    for (const InterpArrayItem& kItem : m_kItems)
        uiCount += kItem.m_spInterpolator ? 1 : 0;
    return uiCount;
}

// One counter for all sequences of all managers. A manager that kept a list of its playing slots
// can compare this number with the one it noted then, to learn whether the list still holds.
unsigned int NiControllerSequence::ms_uiActivityRevision = 0;

void NiControllerSequence::SetState(AnimState eState)
{
    // Only a crossing between inactive and playing counts. EASINGIN to ANIMATING leaves the number
    // alone, because the sequence stays among those to update; EASINGOUT to INACTIVE raises it.
    // The add is atomic because the counter is shared by every sequence.
    if ((m_eState == INACTIVE) != (eState == INACTIVE))
        __atomic_add_fetch(&ms_uiActivityRevision, 1u, __ATOMIC_RELAXED);
    m_eState = eState;
    // The callbacks run after the new state is stored, so one that asks the sequence sees the
    // state it is told about. They are called even when the state is the same as before.
    for (CallbackObject* pkCallback : m_kCallbacks)
        if (pkCallback)
            pkCallback->ActivationChanged(this, eState);
}

// Clears each index after giving the place back, so a second call finds nothing to remove. The
// link to the blend interpolator stays, and a later Activate can enter it again without a new
// Bind.
void NiControllerSequence::RemoveFromBlends()
{
    for (InterpArrayItem& kItem : m_kItems)
    {
        if (kItem.m_pkBlendInterp && kItem.m_ucBlendIdx != NiBlendInterpolator::INVALID_INDEX)
            kItem.m_pkBlendInterp->RemoveInterpInfo(kItem.m_ucBlendIdx);
        kItem.m_ucBlendIdx = NiBlendInterpolator::INVALID_INDEX;
    }
}

// ---------------------------------------------------------------------------
// States

bool NiControllerSequence::Activate(char cPriority, bool bStartOver, float fWeight, float fEaseInTime,
                                    NiControllerSequence* pkTimeSyncSeq, bool bTransition)
{
    // A playing sequence already holds places in the blends. Entering again would overwrite their
    // indices, and the old places could no longer be given back.
    if (m_eState != INACTIVE)
        return false;
    if (pkTimeSyncSeq)
    {
        // Follows the chain of partners so that no two sequences end up taking their time from
        // each other. If B already follows A, then activating A with B as its partner reaches A on
        // the second step and is refused.
        for (NiControllerSequence* pk = pkTimeSyncSeq; pk; pk = pk->m_pkPartner)
            if (pk == this)
                return false;
        // Following another sequence works through morph keys, so both need the same set of them.
        if (!CanSyncTo(pkTimeSyncSeq))
            return false;
    }
    m_pkPartner = pkTimeSyncSeq;

    // Each interpolator enters with a weight of 0 and so adds nothing until the next Update writes
    // the real weight. Items that are unbound or empty keep the invalid index, which Update skips.
    for (InterpArrayItem& kItem : m_kItems)
    {
        if (kItem.m_pkBlendInterp && kItem.m_spInterpolator)
            kItem.m_ucBlendIdx = kItem.m_pkBlendInterp->AddInterpInfo(kItem.m_spInterpolator, 0.0f,
                                                                      static_cast<int8_t>(cPriority), 1.0f);
    }
    m_fSeqWeight = fWeight;
    AnimState eState = ANIMATING;
    if (fEaseInTime > 0.0f)
    {
        // No application time is known here, so m_fEndTime holds a duration for now and the
        // invalid start tells the next Update to turn it into a point in time.
        m_fStartTime = INVALID_TIME;
        m_fEndTime = fEaseInTime;
        eState = bTransition ? TRANSDEST : EASINGIN;
    }
    // Without an offset the next Update begins at sequence time 0. If the offset is kept, the
    // sequence resumes from the phase that Deactivate stored in it.
    if (bStartOver)
        m_fOffset = INVALID_TIME;
    // Forgetting the last time makes ComputeScaledTime take its next input as a whole time and not
    // as a step from before the pause.
    m_fLastTime = INVALID_TIME;
    SetState(eState);
    return true;
}

// With an ease-out time this only starts the fade: the blend places are kept, and Update calls
// back with 0 when the end is reached. With 0 the sequence stops at once. Returns false if it was
// not playing.
bool NiControllerSequence::Deactivate(float fEaseOutTime, bool bTransition)
{
    if (m_eState == INACTIVE)
        return false;
    if (fEaseOutTime > 0.0f)
    {
        m_fStartTime = INVALID_TIME;
        m_fEndTime = fEaseOutTime;
        SetState(bTransition ? TRANSSOURCE : EASINGOUT);
        return true;
    }
    // A later activation without start over resumes the phase reached here.
    if (m_fLastTime != INVALID_TIME && m_fOffset != INVALID_TIME)
        m_fOffset = m_fOffset + m_fLastScaledTime / m_fFrequency - m_fLastTime;
    // The held frame and the partner belong to the transition that ends here; if kept, they would
    // decide the time of the next activation.
    m_fDestFrame = INVALID_TIME;
    m_pkPartner = nullptr;
    // The blends are left before the state changes, so the callbacks run when this sequence no
    // longer has a part in any blend.
    RemoveFromBlends();
    SetState(INACTIVE);
    return true;
}

bool NiControllerSequence::StartBlend(NiControllerSequence* pkDestination, float fDuration, float fDestFrame,
                                      char cPriority, float fSourceWeight, float fDestWeight,
                                      NiControllerSequence* pkTimeSyncSeq)
{
    if (!pkDestination || pkDestination == this)
        return false;
    // The key time shown by the last Update, at which the source is frozen while it fades.
    float fCurrent = m_fCurrentTime;
    // Activate refuses a playing sequence, so the source stops first and enters its blends again
    // with the new priority and weight. The result is ignored because a source that was not
    // playing is fine too.
    Deactivate(0.0f, true);
    if (!Activate(cPriority, false, fSourceWeight, 0.0f, nullptr, true))
        return false;
    // A duration of 0 would stop the source at once and put the destination straight into
    // ANIMATING, skipping the end of TRANSDEST, which is the step that releases the destination's
    // held frame.
    if (fDuration <= 0.0f)
        fDuration = 0.0001f;
    // A held frame is stored before scaling, since ComputeScaledTime multiplies by the frequency.
    // Key time 3 at frequency 2 is kept as 1.5 and comes out as 3 again. A source that was never
    // updated has no frame to hold and runs on through its offset.
    if (fCurrent != INVALID_TIME)
        m_fDestFrame = fCurrent / m_fFrequency;
    // The destination stands still at this frame while it fades in; Update lets it run from there
    // once the transition is over.
    pkDestination->m_fDestFrame = fDestFrame / pkDestination->m_fFrequency;
    if (!pkDestination->Activate(cPriority, false, fDestWeight, fDuration, pkTimeSyncSeq, true))
        return false;
    // Moves the source on from ANIMATING to TRANSSOURCE over the same duration, so its weight
    // falls as the destination's rises.
    return Deactivate(fDuration, true);
}

bool NiControllerSequence::StartMorph(NiControllerSequence* pkDestination, float fDuration, char cPriority,
                                      float fSourceWeight, float fDestWeight)
{
    // Unlike in StartBlend, the destination's state is tested before the source is touched, so a
    // refusal here leaves a playing source as it was.
    if (!pkDestination || pkDestination == this || pkDestination->m_eState != INACTIVE)
        return false;
    Deactivate(0.0f, true);
    // The destination becomes the source's partner, which also makes matching morph keys a
    // condition for any morph. The ease-in time is passed only to record the duration; the state
    // it leads to is replaced by MORPHSOURCE below.
    if (!Activate(cPriority, false, fSourceWeight, fDuration, pkDestination, true))
        return false;
    // The destination starts over without an offset of its own; the source's first Update gives it
    // one that matches the source's pose.
    if (!pkDestination->Activate(cPriority, true, fDestWeight, fDuration, nullptr, true))
    {
        // The source is already in its blends at this point, so it has to leave them before the
        // failure is reported.
        Deactivate(0.0f, true);
        return false;
    }
    // A morph of no time ends at its first update, not at an ease end left from before.
    if (fDuration <= 0.0f)
    {
        m_fStartTime = INVALID_TIME;
        m_fEndTime = 0.0f;
    }
    // MORPHSOURCE lasts until the next Update of the source, which lines the destination up once
    // and then goes on as TRANSSOURCE.
    SetState(MORPHSOURCE);
    return true;
}

// ---------------------------------------------------------------------------
// Time

float NiControllerSequence::ComputeScaledTime(float fTime, bool bStoreLastTime)
{
    float fDelta = fTime;
    float fBase = 0.0f;
    // Builds on the last scaled time, so a new frequency changes the speed from now on and does
    // not make the pose jump. With last time 3, last scaled time 3 and frequency 2, time 4 gives 2
    // * 1 + 3 = 5, where scaling the whole time would give 8.
    if (m_fLastTime != INVALID_TIME)
    {
        fDelta = fTime - m_fLastTime;
        fBase = m_fLastScaledTime;
    }
    float fScaled = m_fFrequency * fDelta + fBase;
    float fValue = fScaled;
    if (m_uiCycleType == NiTimeController::LOOP)
    {
        float fSpan = m_fEndKeyTime - m_fBeginKeyTime;
        // A range of no length would make fmod divide by zero and return NaN.
        if (fSpan == 0.0f)
        {
            fValue = m_fBeginKeyTime;
        }
        else if (fScaled != m_fEndKeyTime)
        {
            // A time exactly on the end key is left there so that the last pose is shown, and
            // others wrap. fmod keeps the sign of its input, hence the correction below. In the
            // range 0 to 2, a time of 5 becomes 1, and -0.5 becomes 1.5.
            fValue = std::fmod(fScaled - m_fBeginKeyTime, fSpan) + m_fBeginKeyTime;
            if (fValue < m_fBeginKeyTime)
                fValue += fSpan;
        }
    }
    // For cycle types other than LOOP these two limits are the whole treatment; for LOOP they only
    // catch what rounding leaves outside the range.
    if (fValue > m_fEndKeyTime)
        fValue = m_fEndKeyTime;
    if (fValue < m_fBeginKeyTime)
        fValue = m_fBeginKeyTime;
    // The unwrapped time is what is stored for the next step, and the wrapped one is what the pose
    // uses. Callers that only ask about a time pass false, so that playback does not move.
    if (bStoreLastTime)
    {
        m_fLastScaledTime = fScaled;
        m_fLastTime = fTime;
        m_fCurrentTime = fValue;
    }
    return fValue;
}

void NiControllerSequence::Update(float fTime, bool bUpdateInterpolators)
{
    if (m_eState == INACTIVE)
        return;
    // The first Update after a fresh start maps the current application time to sequence time 0:
    // at 10 the offset becomes -10.
    if (m_fOffset == INVALID_TIME)
        m_fOffset = -fTime;
    // Turns the duration left by Activate or Deactivate into an end point. A fade of 0.5 first
    // updated at 10 runs from 10 to 10.5, so it counts from the first update and not from the call
    // that asked for it.
    if (m_fStartTime == INVALID_TIME)
    {
        m_fStartTime = fTime;
        m_fEndTime = fTime + m_fEndTime;
    }

    // The ease goes to the blend's ease spinner and the transition factor scales the weight. The
    // easing states change the first, the transitions between two sequences the second.
    float fEase = 1.0f;
    float fTransition = 1.0f;
    switch (m_eState)
    {
    // Rises from 0 to 1: with a start of 10 and an end of 10.5, time 10.25 gives 0.5. The state is
    // entered only with a positive duration, so the divisor is not zero.
    case EASINGIN:
        if (fTime < m_fEndTime)
            fEase = (fTime - m_fStartTime) / (m_fEndTime - m_fStartTime);
        else
            SetState(ANIMATING);
        break;
    case EASINGOUT:
        if (fTime >= m_fEndTime)
        {
            // After this the blend places are gone, so there is nothing left to write and the
            // update ends.
            Deactivate(0.0f, false);
            return;
        }
        fEase = (m_fEndTime - fTime) / (m_fEndTime - m_fStartTime);
        break;
    case TRANSDEST:
        if (fTime < m_fEndTime)
        {
            fTransition = (fTime - m_fStartTime) / (m_fEndTime - m_fStartTime);
        }
        else
        {
            // Lets the held frame go without a jump. With a held frame of 1.5 at time 20 the
            // offset becomes -18.5, so this update still gives 1.5 and the next ones run on from
            // there.
            if (m_fDestFrame != INVALID_TIME)
            {
                m_fOffset = m_fDestFrame - fTime;
                m_fDestFrame = INVALID_TIME;
            }
            SetState(ANIMATING);
        }
        break;
    case MORPHSOURCE:
        // Shifts the destination to the frame that corresponds to the source's present one. Frame
        // 3 at frequency 1.5 and time 20 gives an offset of 2 - 20 = -18, and the destination then
        // computes (20 - 18) * 1.5 = 3. From here on the source follows the destination.
        if (m_pkPartner)
        {
            float fFrame = m_pkPartner->FindCorrespondingMorphFrame(this, fTime + m_fOffset);
            m_pkPartner->m_fOffset = fFrame / m_pkPartner->m_fFrequency - fTime;
        }
        // Falls through on purpose, so the end of the transition is tested in this same update and
        // a morph of no duration stops right away.
        SetState(TRANSSOURCE);
        [[fallthrough]];
    case TRANSSOURCE:
        if (fTime >= m_fEndTime)
        {
            Deactivate(0.0f, true);
            return;
        }
        // Falls from 1 to 0 while the destination's factor rises from 0 to 1 over the same span.
        fTransition = (m_fEndTime - fTime) / (m_fEndTime - m_fStartTime);
        break;
    default: break;
    }

    // A sequence that follows this one calls with false just to bring the state and offset up to
    // date. The time and the blends are left for this sequence's own update.
    if (!bUpdateInterpolators)
        return;

    float fSequenceTime;
    // A held frame comes first, then the time of a partner, then the sequence's own offset.
    if (m_fDestFrame != INVALID_TIME)
    {
        fSequenceTime = m_fDestFrame;
    }
    else if (m_pkPartner)
    {
        // The partner may come later in the manager's order. If its last time is not the one this
        // update would give, its state and offset are brought up to date before they are used.
        if (m_pkPartner->m_fLastTime != fTime + m_pkPartner->m_fOffset)
            m_pkPartner->Update(fTime, false);
        // The frame found is a key time, so it is divided by the frequency that ComputeScaledTime
        // is about to apply.
        fSequenceTime = FindCorrespondingMorphFrame(m_pkPartner, fTime + m_pkPartner->m_fOffset) / m_fFrequency;
    }
    else
    {
        fSequenceTime = fTime + m_fOffset;
    }
    float fScaled = ComputeScaledTime(fSequenceTime, true);

    for (InterpArrayItem& kItem : m_kItems)
    {
        // Skips items that were never bound, and those that hold no place in their blend.
        if (!kItem.m_pkBlendInterp || kItem.m_ucBlendIdx == NiBlendInterpolator::INVALID_INDEX)
            continue;
        kItem.m_pkBlendInterp->SetWeight(m_fSeqWeight * fTransition, kItem.m_ucBlendIdx);
        kItem.m_pkBlendInterp->SetEaseSpinner(fEase, kItem.m_ucBlendIdx);
        kItem.m_pkBlendInterp->SetTime(fScaled, kItem.m_ucBlendIdx);
    }
}

// ---------------------------------------------------------------------------
// Text keys

float NiControllerSequence::GetKeyTime(NiTextKeyMatch* pkMatch) const
{
    // Goes through the keys in stored order and returns the time of the first match. INVALID_TIME
    // stands both for no match and for a sequence without text keys.
    if (!pkMatch || !m_spTextKeys)
        return INVALID_TIME;
    unsigned int uiCount = 0;
    NiTextKey* pkKeys = m_spTextKeys->GetKeys(uiCount);
    for (unsigned int ui = 0; ui < uiCount; ui++)
        if (pkMatch->IsKeyMatch(pkKeys[ui].GetText()))
            return pkKeys[ui].GetTime();
    return INVALID_TIME;
}

float NiControllerSequence::GetKeyTime(const NiFixedString& kKey) const
{
    // The smart pointer frees the temporary matcher when the function returns.
    NiTextKeyMatchPtr spMatch = new NiTextKeyMatch(kKey);
    return GetKeyTime(spMatch);
}

float NiControllerSequence::GetNextKeyTime(NiTextKeyMatch* pkMatch, float fTime)
{
    if (!pkMatch || !m_spTextKeys)
        return INVALID_TIME;
    // The sequence's own time at that application time: a held frame, or the time through the
    // offset; a sequence that has not run yet starts at 0.
    float fLocal = 0.0f;
    if (m_fDestFrame != INVALID_TIME)
        fLocal = m_fDestFrame;
    else if (m_fOffset != INVALID_TIME)
        fLocal = fTime + m_fOffset;
    // Passes false because looking for a key must not advance the sequence.
    float fSeqTime = ComputeScaledTime(fLocal, false);
    unsigned int uiCount = 0;
    NiTextKey* pkKeys = m_spTextKeys->GetKeys(uiCount);
    bool bAny = false;
    float fFirst = FLT_MAX;
    float fNext = FLT_MAX;
    for (unsigned int ui = 0; ui < uiCount; ui++)
    {
        if (!pkMatch->IsKeyMatch(pkKeys[ui].GetText()))
            continue;
        float fKey = pkKeys[ui].GetTime();
        bAny = true;
        // The earliest match of the whole range is kept as well, for a loop that has already
        // passed its last match. A key exactly at the present time counts as the next one.
        fFirst = std::min(fFirst, fKey);
        if (fKey >= fSeqTime)
            fNext = std::min(fNext, fKey);
    }
    if (!bAny)
        return INVALID_TIME;
    // Converts the distance in key time to application time. With a present key time of 1, a match
    // at 3 and frequency 2, the key is reached 1 second after fTime.
    if (fNext != FLT_MAX)
        return fTime + (fNext - fSeqTime) / m_fFrequency;
    // The rest of this cycle plus the way to the first match in the next one. In the range 0 to 4
    // with the first match at 1, a sequence at 3 has 4 - 0 + 1 - 3 = 2 units to go.
    if (m_uiCycleType == NiTimeController::LOOP)
        return fTime + (m_fEndKeyTime - m_fBeginKeyTime + fFirst - fSeqTime) / m_fFrequency;
    // A sequence that does not loop meets no further match. The value is then the application time
    // that belongs to its begin key, which at a positive frequency is not later than fTime.
    return fTime + (m_fBeginKeyTime - fSeqTime) / m_fFrequency;
}

float NiControllerSequence::GetNextKeyTime(const NiFixedString& kKey, float fTime)
{
    NiTextKeyMatchPtr spMatch = new NiTextKeyMatch(kKey);
    return GetNextKeyTime(spMatch, fTime);
}

// The prefix is compared with case, and a key without text is not a morph key.
bool NiControllerSequence::IsMorphKey(const NiTextKey& kKey)
{
    const char* pcText = kKey.GetText();
    return pcText && strncmp(pcText, SEQUENCE_MORPH_PREFIX, strlen(SEQUENCE_MORPH_PREFIX)) == 0;
}

// Returns the first key with exactly this text. The pointer leads into the key array of the extra
// data, so it must not be kept once those keys change.
const NiTextKey* NiControllerSequence::FindKeyByName(const NiTextKeyExtraData* pkKeys, const NiFixedString& kName)
{
    if (!pkKeys)
        return nullptr;
    unsigned int uiCount = 0;
    NiTextKey* pkArray = pkKeys->GetKeys(uiCount);
    for (unsigned int ui = 0; ui < uiCount; ui++)
        if (SequenceSameText(pkArray[ui].GetText(), kName))
            return &pkArray[ui];
    return nullptr;
}

// The morph keys must be the same set in both sequences, compared by their whole text and in both
// directions; their times and order may differ. If one has "morph:a" and "morph:b" and the other
// only "morph:a", the answer is false whichever of them is asked.
bool NiControllerSequence::CanSyncTo(const NiControllerSequence* pkTarget) const
{
    if (!pkTarget || !m_spTextKeys || !pkTarget->m_spTextKeys)
        return false;
    unsigned int uiCount = 0;
    NiTextKey* pkKeys = pkTarget->m_spTextKeys->GetKeys(uiCount);
    bool bAnyMorph = false;
    for (unsigned int ui = 0; ui < uiCount; ui++)
    {
        if (!IsMorphKey(pkKeys[ui]))
            continue;
        bAnyMorph = true;
        if (!FindKeyByName(m_spTextKeys, pkKeys[ui].GetText()))
            return false;
    }
    // Without any morph key there is nothing to line the two up by.
    if (!bAnyMorph)
        return false;
    pkKeys = m_spTextKeys->GetKeys(uiCount);
    for (unsigned int ui = 0; ui < uiCount; ui++)
        if (IsMorphKey(pkKeys[ui]) && !FindKeyByName(pkTarget->m_spTextKeys, pkKeys[ui].GetText()))
            return false;
    return true;
}

// Finds the two morph keys around the source's time, takes how far the source is between them, and
// returns the key time of this sequence at the same fraction between its keys of the same names.
// The caller divides by the frequency if it needs an unscaled time. Without text keys or morph
// keys in the source the result is 0.
float NiControllerSequence::FindCorrespondingMorphFrame(NiControllerSequence* pkSource, float fSourceTime)
{
    if (!pkSource || !pkSource->m_spTextKeys)
        return 0.0f;
    float fSeqTime = pkSource->ComputeScaledTime(fSourceTime, false);
    unsigned int uiCount = 0;
    NiTextKey* pkKeys = pkSource->m_spTextKeys->GetKeys(uiCount);
    const NiTextKey* pkBefore = nullptr;
    const NiTextKey* pkAfter = nullptr;
    const NiTextKey* pkFirst = nullptr;
    const NiTextKey* pkLast = nullptr;
    for (unsigned int ui = 0; ui < uiCount; ui++)
    {
        const NiTextKey& kKey = pkKeys[ui];
        if (!IsMorphKey(kKey))
            continue;
        if (!pkFirst || kKey.GetTime() < pkFirst->GetTime())
            pkFirst = &kKey;
        if (!pkLast || kKey.GetTime() >= pkLast->GetTime())
            pkLast = &kKey;
        // A key exactly at the present time counts as the one after, never as the one before, so
        // the two neighbours cannot be the same key at the same time.
        if (kKey.GetTime() < fSeqTime && (!pkBefore || kKey.GetTime() >= pkBefore->GetTime()))
            pkBefore = &kKey;
        if (kKey.GetTime() >= fSeqTime && (!pkAfter || kKey.GetTime() < pkAfter->GetTime()))
            pkAfter = &kKey;
    }
    if (!pkFirst)
        return 0.0f;

    // The keys are treated as a ring, for a time before the first or after the last of them. With
    // a source range of 0 to 4, key a at 1 and key b at 3, time 3.5 lies between b at 3 and a at 1
    // + 4 = 5, which is a fraction of 0.25.
    float fSourceSpan = pkSource->GetLength();
    float fA = 0.0f;
    float fB = 0.0f;
    bool bAfterFromNextCycle = false;
    if (pkBefore)
    {
        fA = pkBefore->GetTime();
    }
    else
    {
        // Before the first key the last one stands in, moved back by one cycle: b at 3 in a cycle
        // of 4 counts as -1.
        pkBefore = pkLast;
        fA = pkLast->GetTime() - fSourceSpan;
    }
    if (pkAfter)
    {
        fB = pkAfter->GetTime();
    }
    else
    {
        pkAfter = pkFirst;
        fB = pkFirst->GetTime() + fSourceSpan;
        bAfterFromNextCycle = true;
    }
    // Two morph keys at one time leave no span to interpolate over.
    float fFraction = fB != fA ? (fSeqTime - fA) / (fB - fA) : 0.0f;

    const NiTextKey* pkMyA = FindKeyByName(m_spTextKeys, pkBefore->GetText());
    const NiTextKey* pkMyB = FindKeyByName(m_spTextKeys, pkAfter->GetText());
    float fMyA = pkMyA ? pkMyA->GetTime() : 0.0f;
    float fMyB = pkMyB ? pkMyB->GetTime() : 0.0f;
    float fSpan = GetLength();
    // With a single morph key both neighbours are that key, one cycle apart, so one side moves by
    // a whole length. With the key at 0.5 in a length of 2, a source past its key is matched
    // between 0.5 and 2.5.
    if (pkMyA == pkMyB)
    {
        if (bAfterFromNextCycle)
            fMyB += fSpan;
        else
            fMyA -= fSpan;
    }
    else if (fMyB < fMyA)
    {
        // The second key belongs to the next cycle here. With a at 0.5 and b at 1.5 in a range of
        // 0 to 2, going from b to a means from 1.5 to 2.5, and the fraction 0.25 gives 1.75.
        fMyB += fSpan;
    }
    float fFrame = fMyA + (fMyB - fMyA) * fFraction;
    // Brings a frame that ran over the edge back into the key range: with the range 0 to 2, a
    // frame of 2.25 becomes 0.25.
    if (fFrame > m_fEndKeyTime)
        fFrame -= fSpan;
    else if (fFrame < m_fBeginKeyTime)
        fFrame += fSpan;
    return fFrame;
}

// ---------------------------------------------------------------------------
// Items

int NiControllerSequence::AddInterpolator(NiInterpolator* pkInterpolator, const IDTag& kTag)
{
    // Fills the first empty item before growing. Returns the index used, which holds only until
    // the next Bind, since that sorts the items.
    unsigned int uiIndex = 0;
    while (uiIndex < m_kItems.size() && m_kItems[uiIndex].m_spInterpolator)
        uiIndex++;
    if (uiIndex == m_kItems.size())
    {
        // Without a growth step the array has a fixed size, and -1 tells the caller that it is
        // full.
        if (m_uiArrayGrowBy == 0)
            return -1;
        m_uiArraySize += m_uiArrayGrowBy;
        m_kItems.resize(m_uiArraySize);
        m_kIDTags.resize(m_uiArraySize);
    }
    // Starts from a blank item, so no controller, blend or index from an earlier use of the slot
    // stays behind.
    m_kItems[uiIndex] = InterpArrayItem();
    m_kItems[uiIndex].m_spInterpolator = pkInterpolator;
    m_kIDTags[uiIndex] = kTag;
    return static_cast<int>(uiIndex);
}

bool NiControllerSequence::AddInterpolatorsFromController(const char* pcTargetName, NiTimeController* pkController)
{
    NiInterpController* pkInterp = NiDynamicCast(NiInterpController, pkController);
    if (!pkInterp || !pcTargetName)
        return false;
    // The controller takes over the sequence's cycle type and frequency, so both must be set on
    // the sequence before this is called.
    pkInterp->SetCycleType(static_cast<NiTimeController::CycleType>(m_uiCycleType));
    pkInterp->SetPlayBackwards(false);
    pkInterp->SetFrequency(m_fFrequency);

    // "object", or "object\nPROP\nproperty class".
    std::string kTarget(pcTargetName);
    NiFixedString kObject;
    NiFixedString kProperty;
    size_t uiFirst = kTarget.find('\n');
    if (uiFirst == std::string::npos)
    {
        kObject = NiFixedString(kTarget.c_str());
    }
    else
    {
        kObject = NiFixedString(kTarget.substr(0, uiFirst).c_str());
        size_t uiSecond = kTarget.find('\n', uiFirst + 1);
        // "Lamp\nPROP\nNiMaterialProperty" gives the object "Lamp" and the property class
        // "NiMaterialProperty". If the middle part is anything but PROP, the rest is ignored and
        // the tag names the object alone.
        if (uiSecond != std::string::npos && kTarget.compare(uiFirst + 1, uiSecond - uiFirst - 1, "PROP") == 0)
            kProperty = NiFixedString(kTarget.substr(uiSecond + 1).c_str());
    }
    NiFixedString kCtlrType(pkInterp->GetRTTI()->GetName());
    NiFixedString kCtlrID(pkInterp->GetCtlrID());
    for (unsigned short us = 0; us < pkInterp->GetInterpolatorCount(); us++)
    {
        IDTag kTag(kObject, kProperty, kCtlrType, kCtlrID, NiFixedString(pkInterp->GetInterpolatorID(us)));
        int iIndex = AddInterpolator(pkInterp->GetInterpolator(us), kTag);
        // When the array is full, the interpolators added so far stay in the sequence.
        if (iIndex < 0)
            return false;
        // Kept so that Bind can move this controller onto the bound object if that has none of its
        // class and id.
        m_kItems[iIndex].m_spInterpCtlr = pkInterp;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Binding

bool NiControllerSequence::Bind(NiAVObject* pkTarget)
{
    // Names are looked up in the owner's palette, so a sequence must belong to a manager that has
    // one before it can be bound.
    if (!m_pkOwner || !pkTarget || !m_pkOwner->GetObjectPalette())
        return false;
    NiAVObjectPalette* pkPalette = m_pkOwner->GetObjectPalette();
    const bool bCumulative = m_pkOwner->GetCumulative();
    m_pkAccumRoot = m_kAccumRootName.Exists() ? pkPalette->GetAVObject(m_kAccumRootName) : nullptr;

    bool bChanged = false;
    // One multi-target controller on the bound root drives the transforms of many objects, and the
    // sequences bound to that root share it.
    auto* pkMulti = static_cast<NiMultiTargetTransformController*>(
        pkTarget->GetController(&NiMultiTargetTransformController::ms_RTTI));
    if (!pkMulti)
    {
        // The number of transform tags gives the size of the new controller; the limit keeps it
        // within an unsigned short. If there are none, no controller is made and the first pass
        // below does nothing.
        unsigned int uiTransforms = 0;
        for (const IDTag& kTag : m_kIDTags)
            uiTransforms += SequenceSameText(kTag.m_kCtlrType, SEQUENCE_TRANSFORM_CTLR) ? 1 : 0;
        if (uiTransforms > 0)
        {
            pkMulti =
                new NiMultiTargetTransformController(static_cast<unsigned short>(std::min(uiTransforms, 0xFFFEu)));
            pkMulti->SetTarget(pkTarget);
            pkMulti->SetManagerControlled(true);
            SequenceMoveAfterManager(pkTarget, pkMulti, m_pkOwner);
            bChanged = true;
        }
    }

    for (size_t ui = 0; ui < m_kItems.size() && pkMulti; ui++)
    {
        InterpArrayItem& kItem = m_kItems[ui];
        const IDTag& kTag = m_kIDTags[ui];
        // An item that already has a blend is passed over, so Bind can be called again to pick up
        // what was not found before.
        if (!kItem.m_spInterpolator || kItem.m_pkBlendInterp ||
            !SequenceSameText(kTag.m_kCtlrType, SEQUENCE_TRANSFORM_CTLR) ||
            !kItem.m_spInterpolator->ResolveDependencies(pkPalette))
            continue;
        NiAVObject* pkObject = pkPalette->GetAVObject(kTag.m_kAVObjectName);
        // In a cumulative animation the accumulation root is left to the second pass, which gives
        // it a blend of its own that accumulates.
        if (!pkObject || (bCumulative && pkObject == m_pkAccumRoot))
            continue;
        // A target that another sequence has already added is used again, so both mix in the same
        // blend.
        unsigned short usSlot = pkMulti->GetInterpolatorIndex(kTag.m_kAVObjectName);
        if (usSlot == NiMultiTargetTransformController::INVALID_INDEX)
            usSlot = pkMulti->AddInterpolatorTarget(pkObject);
        if (usSlot == NiMultiTargetTransformController::INVALID_INDEX)
            continue;
        for (NiTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
        {
            if (SequenceSameText(pk->GetRTTI()->GetName(), SEQUENCE_TRANSFORM_CTLR))
            {
                // The multi-target controller takes over this object's transform, so the object's
                // own transform controller must go or two controllers would drive it. The loop has
                // to stop here because the removed controller may be gone and its next pointer
                // with it.
                pkObject->RemoveController(pk);
                break;
            }
        }
        kItem.m_spInterpCtlr = pkMulti;
        kItem.m_pkBlendInterp = pkMulti->CreateBlendInterpolator(usSlot);
        kItem.m_pkBlendInterp->SetManagerControlled(true);
    }

    // The second pass takes what the first left over: other controller classes, controllers on
    // properties, the accumulation root, and transforms that got no slot.
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        InterpArrayItem& kItem = m_kItems[ui];
        const IDTag& kTag = m_kIDTags[ui];
        if (!kItem.m_spInterpolator || kItem.m_pkBlendInterp || !kItem.m_spInterpolator->ResolveDependencies(pkPalette))
            continue;
        NiAVObject* pkObject = pkPalette->GetAVObject(kTag.m_kAVObjectName);
        if (!pkObject)
            continue;
        NiObjectNET* pkCtlrTarget = pkObject;
        if (kTag.m_kPropertyType.Exists())
        {
            pkCtlrTarget = SequenceFindProperty(pkObject, kTag.m_kPropertyType);
            if (!pkCtlrTarget)
                continue;
        }
        // A controller already on the target is preferred, since other sequences may be using its
        // blend. Otherwise the item's own controller is moved there, if it accepts that kind of
        // target.
        NiInterpController* pkCtlr = SequenceFindController(pkCtlrTarget, kTag.m_kCtlrType, kTag.m_kCtlrID);
        if (!pkCtlr && kItem.m_spInterpCtlr && kItem.m_spInterpCtlr->IsTargetTypeValid(pkCtlrTarget))
        {
            pkCtlr = kItem.m_spInterpCtlr;
            pkCtlr->SetTarget(pkCtlrTarget);
            if (pkCtlrTarget == pkTarget)
                SequenceMoveAfterManager(pkTarget, pkCtlr, m_pkOwner);
            bChanged = true;
        }
        if (!pkCtlr)
            continue;
        unsigned short usIndex = pkCtlr->GetInterpolatorIndex(kTag.m_kInterpolatorID);
        NiBlendInterpolator* pkBlend = NiDynamicCast(NiBlendInterpolator, pkCtlr->GetInterpolator(usIndex));
        // An ordinary interpolator in this place is replaced by a blend, which several sequences
        // can enter. If there is already one, it is shared.
        if (!pkBlend)
        {
            bool bAccumulate = bCumulative && pkObject == m_pkAccumRoot;
            pkBlend = pkCtlr->CreateBlendInterpolator(usIndex, true, bAccumulate, 0.0f, 2);
            if (!pkBlend)
                continue;
            pkCtlr->SetInterpolator(pkBlend, usIndex);
        }
        pkCtlr->SetManagerControlled(true);
        kItem.m_spInterpCtlr = pkCtlr;
        kItem.m_pkBlendInterp = pkBlend;
    }

    // A controller added to the scene can change which objects need updating, so the update flags
    // are worked out again, but only if one was added.
    if (bChanged)
    {
        bool bSelective = false;
        bool bRigid = false;
        pkTarget->SetSelectiveUpdateFlags(bSelective, true, bRigid);
    }

    // Items in ascending order of their blend interpolators.
    std::vector<size_t> kOrder(m_kItems.size());
    for (size_t ui = 0; ui < kOrder.size(); ui++)
        kOrder[ui] = ui;
    // std::less gives a defined order even for pointers into unrelated objects, which the plain
    // operator does not promise. The stable sort keeps items with the same blend, or with none, in
    // their former order.
    std::stable_sort(kOrder.begin(), kOrder.end(), [this](size_t a, size_t b) {
        return std::less<NiBlendInterpolator*>()(m_kItems[a].m_pkBlendInterp, m_kItems[b].m_pkBlendInterp);
    });
    std::vector<InterpArrayItem> kItems;
    std::vector<IDTag> kTags;
    // Items and tags are rebuilt in the same order, so that each tag stays with its interpolator.
    for (size_t ui : kOrder)
    {
        kItems.push_back(m_kItems[ui]);
        kTags.push_back(m_kIDTags[ui]);
    }
    m_kItems.swap(kItems);
    m_kIDTags.swap(kTags);
    return true;
}

// The blends must be left first, since that needs the pointers cleared below. With the controllers
// let go, a later Bind can no longer move them to another scene and depends on those it finds
// there.
void NiControllerSequence::Unbind()
{
    RemoveFromBlends();
    for (InterpArrayItem& kItem : m_kItems)
    {
        kItem.m_spInterpCtlr = nullptr;
        kItem.m_pkBlendInterp = nullptr;
    }
    m_pkAccumRoot = nullptr;
}

// ---------------------------------------------------------------------------
// Cloning

NiImplementCreateClone(NiControllerSequence);

void NiControllerSequence::CopyMembers(NiControllerSequence* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_kName = m_kName;
    pkDest->m_uiArraySize = m_uiArraySize;
    pkDest->m_uiArrayGrowBy = m_uiArrayGrowBy;
    pkDest->m_kIDTags = m_kIDTags;
    pkDest->m_kItems.assign(m_kItems.size(), InterpArrayItem());
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        const InterpArrayItem& kItem = m_kItems[ui];
        InterpArrayItem& kDest = pkDest->m_kItems[ui];
        if (kItem.m_spInterpolator)
            kDest.m_spInterpolator = static_cast<NiInterpolator*>(kCloning.FindOrCreateClone(kItem.m_spInterpolator));
        // A sequence with an owner is bound into a scene, so its pointers are copied as they are
        // and ProcessClone maps them to whatever was cloned with it. A sequence on its own has no
        // scene that would bring clones of its controllers, so they are cloned here.
        if (m_pkOwner)
        {
            kDest.m_spInterpCtlr = kItem.m_spInterpCtlr;
            kDest.m_pkBlendInterp = kItem.m_pkBlendInterp;
            kDest.m_ucBlendIdx = kItem.m_ucBlendIdx;
        }
        else if (kItem.m_spInterpCtlr)
        {
            kDest.m_spInterpCtlr = static_cast<NiInterpController*>(kCloning.FindOrCreateClone(kItem.m_spInterpCtlr));
        }
    }
    // State, offset, running times and callbacks are not copied: the clone of a playing sequence
    // begins inactive.
    pkDest->m_fSeqWeight = m_fSeqWeight;
    // The text keys are shared with the clone, so a change to them is seen by both.
    pkDest->m_spTextKeys = m_spTextKeys;
    pkDest->m_uiCycleType = m_uiCycleType;
    pkDest->m_fFrequency = m_fFrequency;
    pkDest->m_fBeginKeyTime = m_fBeginKeyTime;
    pkDest->m_fEndKeyTime = m_fEndKeyTime;
    pkDest->m_kAccumRootName = m_kAccumRootName;
    pkDest->m_uiExtraValue = m_uiExtraValue;
    // Mapped to their clones when the clone is processed.
    pkDest->m_pkOwner = m_pkOwner;
    pkDest->m_pkPartner = m_pkPartner;
    pkDest->m_pkAccumRoot = m_pkAccumRoot;
}

void NiControllerSequence::ProcessClone(NiCloningProcess& kCloning)
{
    NiObject::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    // Does nothing if this sequence was not cloned or stands for itself in the map.
    if (!kCloning.m_pkCloneMap->GetAt(this, pkCloneObject) || pkCloneObject == this)
        return;
    NiControllerSequence* pkDest = static_cast<NiControllerSequence*>(pkCloneObject);
    // This runs once the clones exist, so each pointer can be exchanged for its clone; an owner,
    // partner or root outside the cloned graph stays the original.
    pkDest->m_pkOwner = SequenceClonedOrSelf(kCloning, pkDest->m_pkOwner);
    pkDest->m_pkPartner = SequenceClonedOrSelf(kCloning, pkDest->m_pkPartner);
    pkDest->m_pkAccumRoot = SequenceClonedOrSelf(kCloning, pkDest->m_pkAccumRoot);
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        InterpArrayItem& kDest = pkDest->m_kItems[ui];
        bool bProcessed = false;
        // The process map tells which objects have had their turn, so an interpolator shared by
        // several items is not processed again.
        if (m_kItems[ui].m_spInterpolator && !kCloning.m_pkProcessMap->GetAt(m_kItems[ui].m_spInterpolator, bProcessed))
            m_kItems[ui].m_spInterpolator->ProcessClone(kCloning);
        if (kDest.m_spInterpCtlr)
            kDest.m_spInterpCtlr =
                SequenceClonedOrSelf(kCloning, static_cast<NiInterpController*>(kDest.m_spInterpCtlr));
        kDest.m_pkBlendInterp = SequenceClonedOrSelf(kCloning, kDest.m_pkBlendInterp);
    }
}

// ---------------------------------------------------------------------------
// Streaming

namespace
{
// A null link is accepted and returned as null. An object of the wrong class marks the stream as
// corrupt and is not cast.
template <class T>
T* SequenceReadLink(NiStream& kStream, const char* pcWhat)
{
    NiObject* pkObject = kStream.ReadObjectLink();
    if (pkObject && !NiIsKindOf(T, pkObject))
    {
        kStream.SetCorrupt(pcWhat);
        return nullptr;
    }
    return static_cast<T*>(pkObject);
}
} // namespace

// The fields must be read in exactly this order. Those that are no longer used are still read and
// dropped, because each later field depends on the position in the stream.
void NiControllerSequence::LoadBinary(NiStream& kStream)
{
    const uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion < NI_STREAM_VERSION(10, 1, 0, 104))
    {
        LoadOldForm(kStream);
        return;
    }
    NiObject::LoadBinary(kStream);
    kStream.LoadFixedString(m_kName);
    uint32_t uiArraySize = 0;
    uint32_t uiGrowBy = 0;
    NiStreamLoadFields(kStream, uiArraySize, uiGrowBy);
    // Every item holds at least its two links.
    if (!kStream.CheckArraySize(uiArraySize, 8))
        return;
    m_uiArraySize = uiArraySize;
    m_uiArrayGrowBy = uiGrowBy;
    m_kItems.assign(uiArraySize, InterpArrayItem());
    m_kIDTags.assign(uiArraySize, IDTag());
    // Files in this range of versions store the tag strings as offsets into a string palette;
    // those before and after it store the strings themselves.
    const bool bPaletteTags =
        uiVersion > NI_STREAM_VERSION(10, 1, 0, 112) && uiVersion <= NI_STREAM_VERSION(20, 1, 0, 0);
    // The palette's link comes at the end of the record, so the offsets are kept until
    // PostLinkObject turns them into text.
    if (bPaletteTags)
        m_kPaletteOffsets.assign(static_cast<size_t>(uiArraySize) * SEQUENCE_TAG_STRINGS, SEQUENCE_NO_OFFSET);
    for (uint32_t ui = 0; ui < uiArraySize && !kStream.HasFailed(); ui++)
    {
        InterpArrayItem& kItem = m_kItems[ui];
        kItem.m_spInterpolator = SequenceReadLink<NiInterpolator>(
            kStream, "a sequence channel links to an object that is not an interpolator.");
        kItem.m_spInterpCtlr = SequenceReadLink<NiInterpController>(
            kStream, "a sequence channel links to an object that is not a controller.");
        if (uiVersion <= NI_STREAM_VERSION(10, 1, 0, 110))
        {
            kStream.ReadObjectLink();
            uint16_t usDropped = 0;
            NiStreamLoadBinary(kStream, usDropped);
        }
        IDTag& kTag = m_kIDTags[ui];
        NiFixedString* apkStrings[SEQUENCE_TAG_STRINGS] = {&kTag.m_kAVObjectName, &kTag.m_kPropertyType,
                                                           &kTag.m_kCtlrType, &kTag.m_kCtlrID, &kTag.m_kInterpolatorID};
        if (bPaletteTags)
        {
            // The link stored with each item is read only to pass over it; the strings are taken
            // from the sequence's own palette.
            kStream.ReadObjectLink();
            for (unsigned int uiString = 0; uiString < SEQUENCE_TAG_STRINGS; uiString++)
                NiStreamLoadBinary(kStream, m_kPaletteOffsets[ui * SEQUENCE_TAG_STRINGS + uiString]);
        }
        else
        {
            for (NiFixedString* pkString : apkStrings)
                kStream.LoadFixedString(*pkString);
        }
    }
    NiStreamLoadBinary(kStream, m_fSeqWeight);
    // Only noted here. LinkObject fetches the objects in the same order, text keys first and then
    // the owner, so the two functions must be changed together.
    kStream.ReadLinkID(); // text keys
    NiStreamLoadFields(kStream, m_uiCycleType, m_fFrequency);
    if (uiVersion < NI_STREAM_VERSION(10, 3, 0, 1))
    {
        float fPhase = 0.0f;
        NiStreamLoadBinary(kStream, fPhase);
    }
    NiStreamLoadFields(kStream, m_fBeginKeyTime, m_fEndKeyTime);
    if (uiVersion < NI_STREAM_VERSION(10, 1, 0, 107))
    {
        uint8_t ucDropped = 0;
        NiStreamLoadBinary(kStream, ucDropped);
    }
    kStream.ReadLinkID(); // owner
    kStream.LoadFixedString(m_kAccumRootName);
    if (uiVersion > NI_STREAM_VERSION(20, 3, 0, 7))
        NiStreamLoadBinary(kStream, m_uiExtraValue);
    if (uiVersion >= NI_STREAM_VERSION(10, 1, 0, 113) && uiVersion <= NI_STREAM_VERSION(20, 1, 0, 0))
        m_spStringPalette =
            SequenceReadLink<NiStringPalette>(kStream, "a sequence names a string palette that is not one.");
}

void NiControllerSequence::LoadOldForm(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    kStream.LoadCStringAsFixedString(m_kName);
    kStream.LoadCStringAsFixedString(m_kAccumRootName);
    kStream.ReadLinkID(); // text keys
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    // Every pair holds at least a name length and a link.
    if (!kStream.CheckArraySize(uiCount, 8))
        return;
    // The rebuilt item array starts empty, so it needs a growth step for AddInterpolator to accept
    // anything.
    m_uiArrayGrowBy = 12;
    // Names and links come in pairs. The names are kept by index, and LinkObject fills the
    // controllers at the same indices.
    m_kOldNames.assign(uiCount, NiFixedString());
    for (uint32_t ui = 0; ui < uiCount && !kStream.HasFailed(); ui++)
    {
        kStream.LoadCStringAsFixedString(m_kOldNames[ui]);
        kStream.ReadLinkID();
    }
}

void NiControllerSequence::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
    m_spTextKeys = static_cast<NiTextKeyExtraData*>(kStream.GetObjectFromLinkID(&NiTextKeyExtraData::ms_RTTI));
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 104))
    {
        // One link is fetched for every name, even where the result is null, so that names and
        // controllers stay paired.
        m_kOldControllers.assign(m_kOldNames.size(), nullptr);
        for (size_t ui = 0; ui < m_kOldNames.size(); ui++)
            m_kOldControllers[ui] =
                static_cast<NiTimeController*>(kStream.GetObjectFromLinkID(&NiTimeController::ms_RTTI));
        // The old form has no link to an owner, so none may be asked for here.
        return;
    }
    m_pkOwner = static_cast<NiControllerManager*>(kStream.GetObjectFromLinkID(&NiControllerManager::ms_RTTI));
}

void NiControllerSequence::PostLinkObject(NiStream& kStream)
{
    NiObject::PostLinkObject(kStream);
    // The tags must hold text before anything can be looked up by them. Offsets are present only
    // if the file used a palette.
    if (!m_kPaletteOffsets.empty())
        ConvertPaletteOffsets(kStream);
    // Waits until all objects are linked, because it reads the interpolators and key times of the
    // old controllers, which may rest on links of their own.
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(10, 1, 0, 104))
        RebuildFromOldControllers();
    // A channel's controller names what it drove by a plain pointer, which binding follows when
    // it moves the controller onto the bound scene. A scene object outside every scene of the file,
    // or a property that no scene object holds, dies with the stream (before the actor manager
    // binds what it read); another top-level object lives until the stream goes, after binding.
    for (const InterpArrayItem& kItem : m_kItems)
    {
        NiObjectNET* pkTarget = kItem.m_spInterpCtlr ? kItem.m_spInterpCtlr->GetTarget() : nullptr;
        const NiAVObject* pkDriven = NiDynamicCast(NiAVObject, pkTarget);
        if (pkDriven && !kStream.SceneHolds(pkDriven))
        {
            kStream.SetCorrupt("a sequence channel's controller drives an object outside every scene.");
            return;
        }
        const NiProperty* pkProperty = NiDynamicCast(NiProperty, pkTarget);
        if (pkProperty && !kStream.SceneHoldsProperty(pkProperty))
        {
            kStream.SetCorrupt("a sequence channel's controller drives a property outside every scene.");
            return;
        }
    }
    // An object a channel's interpolator looks at is found by name in the scene the sequence binds
    // to. A sequence of a manager keeps those in the manager's scene; one alone is kept alone past
    // the stream (the actor manager reads a model carrying its sequences a second time for them,
    // and keeps the first read's model), so it keeps none.
    const NiAVObject* pkManaged = m_pkOwner ? NiDynamicCast(NiAVObject, m_pkOwner->GetTarget()) : nullptr;
    for (const InterpArrayItem& kItem : m_kItems)
        NiLookAtInterpolator::DropLookAtsIn(kItem.m_spInterpolator, kStream, kStream.SceneOwner(pkManaged), !m_pkOwner);
}

void NiControllerSequence::ConvertPaletteOffsets(NiStream& kStream)
{
    for (size_t ui = 0; ui < m_kIDTags.size(); ui++)
    {
        IDTag& kTag = m_kIDTags[ui];
        NiFixedString* apkStrings[SEQUENCE_TAG_STRINGS] = {&kTag.m_kAVObjectName, &kTag.m_kPropertyType,
                                                           &kTag.m_kCtlrType, &kTag.m_kCtlrID, &kTag.m_kInterpolatorID};
        for (unsigned int uiString = 0; uiString < SEQUENCE_TAG_STRINGS; uiString++)
        {
            // Five offsets per item lie one after the other: string 3 of item 2 is at 2 * 5 + 3 =
            // 13.
            uint32_t uiOffset = m_kPaletteOffsets[ui * SEQUENCE_TAG_STRINGS + uiString];
            if (uiOffset == SEQUENCE_NO_OFFSET)
                continue;
            // An offset must start a terminated string inside the palette's used part.
            const char* pcText = m_spStringPalette ? m_spStringPalette->GetString(uiOffset) : nullptr;
            if (!pcText)
            {
                kStream.SetCorrupt("a sequence names a string outside its string palette.");
                m_kPaletteOffsets.clear();
                return;
            }
            *apkStrings[uiString] = NiFixedString(pcText);
        }
    }
    // Offsets and palette are dropped once every tag has its own string.
    m_kPaletteOffsets.clear();
    m_spStringPalette = nullptr;
}

void NiControllerSequence::RebuildFromOldControllers()
{
    // Starts inverted so that the first controller sets both limits, and the result covers the key
    // ranges of all of them.
    float fLo = FLT_MAX;
    float fHi = -FLT_MAX;
    for (const NiTimeControllerPtr& spCtlr : m_kOldControllers)
    {
        if (!spCtlr)
            continue;
        fLo = std::min(fLo, spCtlr->GetBeginKeyTime());
        fHi = std::max(fHi, spCtlr->GetEndKeyTime());
    }
    // Still inverted means that no controller was found, and the range becomes 0 to 0.
    if (fLo > fHi)
        fLo = fHi = 0.0f;
    m_fBeginKeyTime = fLo;
    m_fEndKeyTime = fHi;
    m_kItems.clear();
    m_kIDTags.clear();
    m_uiArraySize = 0;
    for (const NiTimeControllerPtr& spCtlr : m_kOldControllers)
    {
        if (!spCtlr)
            continue;
        // The first controller present decides cycle type and frequency for the whole sequence,
        // and whatever is not CLAMP counts as LOOP. This must come before the items are added,
        // since adding writes both values back into every controller.
        m_uiCycleType =
            spCtlr->GetCycleType() == NiTimeController::CLAMP ? NiTimeController::CLAMP : NiTimeController::LOOP;
        m_fFrequency = spCtlr->GetFrequency();
        break;
    }
    // A link that led to nothing is skipped together with its name.
    for (size_t ui = 0; ui < m_kOldControllers.size(); ui++)
        if (m_kOldControllers[ui])
            AddInterpolatorsFromController(m_kOldNames[ui], m_kOldControllers[ui]);
    // The items now hold what is still needed of the old controllers, so the lists used for
    // loading can go.
    m_kOldNames.clear();
    m_kOldControllers.clear();
}

bool NiControllerSequence::RegisterStreamables(NiStream& kStream)
{
    // A false from the base stops the walk here, so links that lead back to this sequence do not
    // register it over and over.
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    // Whatever SaveBinary writes as a link or a fixed string has to be registered here. The
    // exception is the owner, which is not registered, so saving a sequence does not pull in its
    // manager.
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        if (m_kItems[ui].m_spInterpolator)
            m_kItems[ui].m_spInterpolator->RegisterStreamables(kStream);
        if (m_kItems[ui].m_spInterpCtlr)
            m_kItems[ui].m_spInterpCtlr->RegisterStreamables(kStream);
        const IDTag& kTag = m_kIDTags[ui];
        kStream.RegisterFixedString(kTag.m_kAVObjectName);
        kStream.RegisterFixedString(kTag.m_kPropertyType);
        kStream.RegisterFixedString(kTag.m_kCtlrType);
        kStream.RegisterFixedString(kTag.m_kCtlrID);
        kStream.RegisterFixedString(kTag.m_kInterpolatorID);
    }
    if (m_spTextKeys)
        m_spTextKeys->RegisterStreamables(kStream);
    kStream.RegisterFixedString(m_kName);
    kStream.RegisterFixedString(m_kAccumRootName);
    return true;
}

// Writes one layout, the newest that LoadBinary reads: tags as strings, none of the dropped
// fields, and the extra value at the end. Both functions must change together. The count is the
// real number of items, because one record follows for each.
void NiControllerSequence::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveFixedString(m_kName);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kItems.size()));
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiArrayGrowBy));
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        kStream.SaveLinkID(m_kItems[ui].m_spInterpolator);
        kStream.SaveLinkID(m_kItems[ui].m_spInterpCtlr);
        const IDTag& kTag = m_kIDTags[ui];
        kStream.SaveFixedString(kTag.m_kAVObjectName);
        kStream.SaveFixedString(kTag.m_kPropertyType);
        kStream.SaveFixedString(kTag.m_kCtlrType);
        kStream.SaveFixedString(kTag.m_kCtlrID);
        kStream.SaveFixedString(kTag.m_kInterpolatorID);
    }
    NiStreamSaveBinary(kStream, m_fSeqWeight);
    kStream.SaveLinkID(m_spTextKeys);
    NiStreamSaveFields(kStream, m_uiCycleType, m_fFrequency, m_fBeginKeyTime, m_fEndKeyTime);
    kStream.SaveLinkID(m_pkOwner);
    kStream.SaveFixedString(m_kAccumRootName);
    NiStreamSaveBinary(kStream, m_uiExtraValue);
}

bool NiControllerSequence::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    NiControllerSequence* pkOther = static_cast<NiControllerSequence*>(pkObject);
    if (m_kName != pkOther->m_kName || m_kItems.size() != pkOther->m_kItems.size() ||
        m_uiArrayGrowBy != pkOther->m_uiArrayGrowBy)
        return false;
    // Compares place by place, so the same items in another order count as different.
    for (size_t ui = 0; ui < m_kItems.size(); ui++)
    {
        if (!SequenceBothEqual(m_kItems[ui].m_spInterpolator, pkOther->m_kItems[ui].m_spInterpolator) ||
            !SequenceBothEqual(m_kItems[ui].m_spInterpCtlr, pkOther->m_kItems[ui].m_spInterpCtlr) ||
            !(m_kIDTags[ui] == pkOther->m_kIDTags[ui]))
            return false;
    }
    // For the owner only its presence is compared, so sequences under two different managers can
    // be equal. The playing state and the running times are left out.
    return m_fSeqWeight == pkOther->m_fSeqWeight && SequenceBothEqual(m_spTextKeys, pkOther->m_spTextKeys) &&
           m_uiCycleType == pkOther->m_uiCycleType && m_fFrequency == pkOther->m_fFrequency &&
           m_fBeginKeyTime == pkOther->m_fBeginKeyTime && m_fEndKeyTime == pkOther->m_fEndKeyTime &&
           (m_pkOwner != nullptr) == (pkOther->m_pkOwner != nullptr) && m_kAccumRootName == pkOther->m_kAccumRootName &&
           m_uiExtraValue == pkOther->m_uiExtraValue;
}

void NiControllerSequence::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(
        pkStrings, NiViewerStringHeader(NiControllerSequence::ms_RTTI.GetName()),
        NiViewerStringText("m_kName", m_kName), NiViewerStringUInt("m_uiArraySize", m_uiArraySize),
        NiViewerStringUInt("m_uiArrayGrowBy", m_uiArrayGrowBy), NiViewerStringFloat("m_fSeqWeight", m_fSeqWeight),
        NiViewerStringCycleType("m_eCycleType", m_uiCycleType), NiViewerStringFloat("m_fFrequency", m_fFrequency),
        NiViewerStringFloat("m_fBeginKeyTime", m_fBeginKeyTime), NiViewerStringFloat("m_fEndKeyTime", m_fEndKeyTime),
        NiViewerStringUInt("m_eState", m_eState), NiViewerStringText("m_kAccumRootName", m_kAccumRootName));
}
