/*
 * Walks an object's controller list, turns roll, look-at and path controllers into interpolators
 * under a transform controller, unlinks the old ones and recurses into a node's children. New
 * controllers join the same list during the walk. Look-at conversion may take keys out of an
 * existing transform interpolator, and roll conversion attaches to a look-at interpolator already
 * in the list, so a look-at has to be converted before its roll.
 */
#include "engine/animation/NiLegacyControllerConversion.h"

#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

using K = NiAnimationKey;

namespace
{
constexpr uint32_t LEGACY_LAST_OLD_VERSION = NI_STREAM_VERSION(10, 1, 0, 103);
constexpr uint16_t LEGACY_TIMING_FLAGS = 0x001F; // animation type, cycle type, active, direction
constexpr uint16_t LEGACY_PATH_FLAGS = 0x007E;   // every path bit but "arc lengths out of date"

// Flag bits 0 to 4, the frequency and the key range; not the phase.
void LegacyCopyTiming(const NiTimeController* pkFrom, NiTimeController* pkTo)
{
    // Bits outside the mask stay as the target had them: target 0x0060 with source 0x000D gives
    // 0x006D.
    pkTo->SetFlags(
        static_cast<uint16_t>((pkTo->GetFlags() & ~LEGACY_TIMING_FLAGS) | (pkFrom->GetFlags() & LEGACY_TIMING_FLAGS)));
    pkTo->SetFrequency(pkFrom->GetFrequency());
    pkTo->SetBeginKeyTime(pkFrom->GetBeginKeyTime());
    pkTo->SetEndKeyTime(pkFrom->GetEndKeyTime());
}

NiTransformController* LegacyTransformController(NiAVObject* pkObject)
{
    return static_cast<NiTransformController*>(pkObject->GetController(&NiTransformController::ms_RTTI));
}

// A new transform controller on the object, placed in its list right after another controller.
void LegacyInsertAfter(NiAVObject* pkObject, NiTimeController* pkAfter, NiTransformController* pkNew)
{
    // Unhooking pkNew from the head can drop the list's reference, so spKeep holds it meanwhile.
    // With a list A, B and pkAfter A, the steps give N, A, B, then A, B, then A, N, B.
    NiTimeControllerPtr spKeep = pkNew;
    pkNew->SetTarget(pkObject); // at the head of the list
    pkObject->SetControllers(pkNew->GetNext());
    pkNew->SetNext(pkAfter->GetNext());
    pkAfter->SetNext(pkNew);
}

void LegacyConvertPath(NiAVObject* pkObject, NiPathController* pkOld)
{
    NiPathInterpolatorPtr spInterp = new NiPathInterpolator(pkOld->GetPathData(), pkOld->GetPctData());
    const NiPathCurve& kOld = pkOld->GetCurve();
    spInterp->SetBankDir(kOld.m_iBankDir);
    spInterp->SetMaxBankAngle(kOld.m_fMaxBankAngle);
    spInterp->SetSmoothing(kOld.m_fSmoothing);
    spInterp->SetFollowAxis(kOld.m_usFollowAxis);
    spInterp->SetMaxCurvature(kOld.m_fMaxCurvature);
    // Bit 0 keeps the new interpolator's value: old flags 0x0013 over new flags 0x0000 give
    // 0x0012.
    spInterp->SetFlags(
        static_cast<uint16_t>((spInterp->GetFlags() & ~LEGACY_PATH_FLAGS) | (kOld.m_usFlags & LEGACY_PATH_FLAGS)));
    if (kOld.m_usFlags & NiPathCurve::CONSTANT_SPEED)
        spInterp->RefreshArcLengths();

    NiTransformController* pkExisting = LegacyTransformController(pkObject);
    // A transform controller that already has an interpolator keeps it, and the path gets a
    // controller of its own, linked behind pkOld. The old controller must therefore still be in
    // the list here.
    if (!pkExisting || pkExisting->GetInterpolator())
    {
        NiTransformControllerPtr spNew = new NiTransformController;
        spNew->SetInterpolator(spInterp);
        LegacyCopyTiming(pkOld, spNew);
        LegacyInsertAfter(pkObject, pkOld, spNew);
    }
    else
    {
        pkExisting->SetInterpolator(spInterp);
        LegacyCopyTiming(pkOld, pkExisting);
    }
    spInterp->Collapse();
}

void LegacyConvertLookAt(NiAVObject* pkObject, NiLookAtController* pkOld)
{
    NiTransformControllerPtr spController = LegacyTransformController(pkObject);
    bool bNew = false;
    // A controller with a transform interpolator is reused and keeps its own timing; a new one
    // takes the timing of the old look-at.
    if (!spController || !NiIsKindOf(NiTransformInterpolator, spController->GetInterpolator()))
    {
        spController = new NiTransformController;
        LegacyCopyTiming(pkOld, spController);
        bNew = true;
    }
    NiLookAtInterpolatorPtr spLookAt = new NiLookAtInterpolator(
        pkOld->GetLookAt(), static_cast<NiLookAtInterpolator::Axis>(pkOld->GetAxis()), pkOld->GetFlip());

    // Fetched before SetInterpolator below replaces the keyed interpolator, which may hold the
    // last reference to this data. Position and scale keys are moved; rotation keys are not
    // carried over.
    NiTransformInterpolator* pkKeys = NiDynamicCast(NiTransformInterpolator, spController->GetInterpolator());
    NiTransformData* pkData = pkKeys ? pkKeys->GetData() : nullptr;
    if (pkData)
    {
        // The arrays move: the new interpolators take them and the data lets them go.
        const NiKeyChannel& kPos = pkData->GetPosChannel();
        if (kPos.m_uiNumKeys)
        {
            NiPoint3InterpolatorPtr spPos = new NiPoint3Interpolator;
            // kPos refers to the live channel, so its fields must be read before ReplacePosKeys
            // empties it. That call frees nothing, so the array passes to spPos.
            spPos->ReplaceKeys(kPos.m_pkKeys, kPos.m_uiNumKeys, kPos.m_eType);
            pkData->ReplacePosKeys(nullptr, 0, K::INTERP_NONE);
            spLookAt->SetTranslateInterpolator(spPos);
        }
        const NiKeyChannel& kScale = pkData->GetScaleChannel();
        if (kScale.m_uiNumKeys)
        {
            NiFloatInterpolatorPtr spScale = new NiFloatInterpolator;
            spScale->ReplaceKeys(kScale.m_pkKeys, kScale.m_uiNumKeys, kScale.m_eType);
            pkData->ReplaceScaleKeys(nullptr, 0, K::INTERP_NONE);
            spLookAt->SetScaleInterpolator(spScale);
        }
    }
    spController->SetInterpolator(spLookAt);
    spLookAt->Collapse();
    if (bNew)
        spController->SetTarget(pkObject);
}

void LegacyConvertRoll(NiAVObject* pkObject, NiRollController* pkOld)
{
    // The first look-at interpolator found from the head of the list gets the roll; with no match
    // nothing changes.
    for (NiTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
    {
        NiTransformController* pkController = NiDynamicCast(NiTransformController, pk);
        NiLookAtInterpolator* pkLookAt =
            pkController ? NiDynamicCast(NiLookAtInterpolator, pkController->GetInterpolator()) : nullptr;
        if (!pkLookAt)
            continue;
        pkLookAt->SetRollInterpolator(new NiFloatInterpolator(pkOld->GetFloatData()));
        LegacyCopyTiming(pkOld, pkController);
        float fBegin = 0.0f, fEnd = 0.0f;
        // The roll is in place before the active range is read, and that range is guaranteed
        // before the controller's time extrema are reset.
        pkLookAt->GetActiveTimeRange(fBegin, fEnd);
        pkLookAt->GuaranteeTimeRange(fBegin, fEnd);
        pkController->ResetTimeExtrema();
        pkLookAt->Collapse();
        return;
    }
}
} // namespace

void NiConvertLegacyControllers(NiObjectNET* pkObject)
{
    NiAVObject* pkAV = NiDynamicCast(NiAVObject, pkObject);
    if (!pkAV)
        return;
    NiTimeControllerPtr spController = pkAV->GetControllers();
    while (spController)
    {
        // Saved before the current entry is unlinked, so controllers added by a conversion are not
        // visited. For a list look-at, roll, the look-at puts a new T at the head and is removed,
        // leaving T, roll; the roll then attaches to T's interpolator, leaving T.
        NiTimeControllerPtr spNext = spController->GetNext();
        NiTimeController* pkController = spController;
        bool bOld = true;
        if (NiRollController* pkRoll = NiDynamicCast(NiRollController, pkController))
            LegacyConvertRoll(pkAV, pkRoll);
        else if (NiLookAtController* pkLookAt = NiDynamicCast(NiLookAtController, pkController))
            LegacyConvertLookAt(pkAV, pkLookAt);
        else if (NiPathController* pkPath = NiDynamicCast(NiPathController, pkController))
            LegacyConvertPath(pkAV, pkPath);
        else
            bOld = false;
        if (bOld)
            pkAV->RemoveController(spController);
        spController = spNext;
    }
    NiNode* pkNode = NiDynamicCast(NiNode, pkAV);
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        NiConvertLegacyControllers(pkNode->GetAt(i));
}

void NiConvertLegacyControllers(NiStream& kStream, NiObject* pkObject)
{
    if (kStream.GetFileVersion() > LEGACY_LAST_OLD_VERSION)
        return;
    NiConvertLegacyControllers(NiDynamicCast(NiObjectNET, pkObject));
}
