#pragma once
// One named animation of a KF file: interpolators, each tagged with the object, property,
// controller and interpolator it animates, with text keys, a weight, a frequency, a cycle type
// and a key-time range. A controller manager owns it, binds its interpolators into the target
// controllers' blend interpolators and updates it every frame; the sequence then sets its
// weight, ease factor and time in each of those blends. It also eases in and out, runs the
// source and destination sides of blends, morphs and cross-fades, and keeps itself in step
// with another sequence through shared "morph:" text keys.
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTextKeyMatch.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class NiAVObject;
class NiControllerManager;

NiSmartPointer(NiControllerSequence);

class NiControllerSequence : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiControllerSequence);

public:
    enum AnimState : uint32_t
    {
        INACTIVE = 0,
        ANIMATING = 1,
        EASINGIN = 2,
        EASINGOUT = 3,
        TRANSSOURCE = 4,
        TRANSDEST = 5,
        MORPHSOURCE = 6
    };

    static constexpr float INVALID_TIME = -FLT_MAX;

    // One animated channel.
    class InterpArrayItem
    {
    public:
        NiInterpolatorPtr m_spInterpolator;
        NiInterpControllerPtr m_spInterpCtlr;
        NiBlendInterpolator* m_pkBlendInterp = nullptr; // not counted
        uint8_t m_ucBlendIdx = NiBlendInterpolator::INVALID_INDEX;
    };

    // What a channel animates: the object, the property class (null for the object itself),
    // the controller class, the controller id and the interpolator id.
    class IDTag
    {
    public:
        IDTag() {}
        IDTag(const NiFixedString& kAVObjectName, const NiFixedString& kPropertyType, const NiFixedString& kCtlrType,
              const NiFixedString& kCtlrID, const NiFixedString& kInterpolatorID)
            : m_kAVObjectName(kAVObjectName),
              m_kPropertyType(kPropertyType),
              m_kCtlrType(kCtlrType),
              m_kCtlrID(kCtlrID),
              m_kInterpolatorID(kInterpolatorID)
        {}
        bool operator==(const IDTag& k) const
        {
            return m_kAVObjectName == k.m_kAVObjectName && m_kPropertyType == k.m_kPropertyType &&
                   m_kCtlrType == k.m_kCtlrType && m_kCtlrID == k.m_kCtlrID && m_kInterpolatorID == k.m_kInterpolatorID;
        }

        NiFixedString m_kAVObjectName;
        NiFixedString m_kPropertyType;
        NiFixedString m_kCtlrType;
        NiFixedString m_kCtlrID;
        NiFixedString m_kInterpolatorID;
    };

    // Told of every change of the sequence's state.
    class CallbackObject
    {
    public:
        virtual ~CallbackObject() {}
        virtual void ActivationChanged(NiControllerSequence* pkSequence, AnimState eState) = 0;
    };

    NiControllerSequence();
    NiControllerSequence(const NiFixedString& kName, unsigned int uiArraySize, unsigned int uiArrayGrowBy = 12);
    ~NiControllerSequence() override;

    bool Activate(char cPriority, bool bStartOver, float fWeight, float fEaseInTime,
                  NiControllerSequence* pkTimeSyncSeq, bool bTransition);
    bool Deactivate(float fEaseOutTime, bool bTransition);
    bool StartBlend(NiControllerSequence* pkDestination, float fDuration, float fDestFrame, char cPriority,
                    float fSourceWeight, float fDestWeight, NiControllerSequence* pkTimeSyncSeq);
    bool StartMorph(NiControllerSequence* pkDestination, float fDuration, char cPriority, float fSourceWeight,
                    float fDestWeight);

    void Update(float fTime, bool bUpdateInterpolators);
    float ComputeScaledTime(float fTime, bool bStoreLastTime);

    float GetKeyTime(NiTextKeyMatch* pkMatch) const;
    float GetKeyTime(const NiFixedString& kKey) const;
    float GetNextKeyTime(NiTextKeyMatch* pkMatch, float fTime);
    float GetNextKeyTime(const NiFixedString& kKey, float fTime);
    bool CanSyncTo(const NiControllerSequence* pkTargetSequence) const;
    float FindCorrespondingMorphFrame(NiControllerSequence* pkSourceSequence, float fSourceTime);

    bool Bind(NiAVObject* pkTarget);
    void Unbind();

    int AddInterpolator(NiInterpolator* pkInterpolator, const IDTag& kTag);
    bool AddInterpolatorsFromController(const char* pcTargetName, NiTimeController* pkController);

    // Accessors.
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& kName) { m_kName = kName; }
    float GetWeight() const { return m_fSeqWeight; }
    void SetWeight(float f) { m_fSeqWeight = f; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float f) { m_fFrequency = f; }
    uint32_t GetCycleType() const { return m_uiCycleType; }
    void SetCycleType(uint32_t ui) { m_uiCycleType = ui; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    void SetBeginKeyTime(float f) { m_fBeginKeyTime = f; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetEndKeyTime(float f) { m_fEndKeyTime = f; }
    float GetLength() const { return m_fEndKeyTime - m_fBeginKeyTime; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* pk) { m_spTextKeys = pk; }
    AnimState GetState() const { return m_eState; }
    // Moves whenever any sequence of the process becomes inactive or stops being inactive: a
    // manager keeps the slots of its sequences that play while it holds.
    static unsigned int GetActivityRevision() { return __atomic_load_n(&ms_uiActivityRevision, __ATOMIC_RELAXED); }
    NiControllerManager* GetOwner() const { return m_pkOwner; }
    void SetOwner(NiControllerManager* pkOwner) { m_pkOwner = pkOwner; }
    const NiFixedString& GetAccumRootName() const { return m_kAccumRootName; }
    void SetAccumRootName(const NiFixedString& k) { m_kAccumRootName = k; }
    NiAVObject* GetAccumRoot() const { return m_pkAccumRoot; }
    std::vector<CallbackObject*>& GetActivationCallbacks() { return m_kCallbacks; }
    float GetOffset() const { return m_fOffset; }
    // INVALID_TIME starts the sequence over at its next update.
    void SetOffset(float f) { m_fOffset = f; }
    float GetLastTime() const { return m_fLastTime; }
    float GetLastScaledTime() const { return m_fLastScaledTime; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    float GetEaseStartTime() const { return m_fStartTime; }
    // The ease end time; before the first update of an ease, the ease duration.
    float GetEaseEndTime() const { return m_fEndTime; }
    NiControllerSequence* GetPartner() const { return m_pkPartner; }
    uint32_t GetExtraValue() const { return m_uiExtraValue; }
    void SetExtraValue(uint32_t ui) { m_uiExtraValue = ui; }

    unsigned int GetArraySize() const { return m_uiArraySize; }
    unsigned int GetArrayGrowBy() const { return m_uiArrayGrowBy; }
    const InterpArrayItem* GetItem(unsigned int ui) const { return ui < m_kItems.size() ? &m_kItems[ui] : nullptr; }
    const IDTag* GetIDTag(unsigned int ui) const { return ui < m_kIDTags.size() ? &m_kIDTags[ui] : nullptr; }
    unsigned int GetNumInterpolators() const;

    void PostLinkObject(NiStream& kStream) override;
    void ProcessClone(NiCloningProcess& kCloning) override;

protected:
    void SetState(AnimState eState);
    void RemoveFromBlends();
    static unsigned int ms_uiActivityRevision;
    // The text keys whose names begin with "morph:".
    static bool IsMorphKey(const NiTextKey& kKey);
    static const NiTextKey* FindKeyByName(const NiTextKeyExtraData* pkKeys, const NiFixedString& kName);
    void LoadOldForm(NiStream& kStream);
    void ConvertPaletteOffsets(NiStream& kStream);
    void RebuildFromOldControllers();

    NiFixedString m_kName;
    unsigned int m_uiArraySize;
    unsigned int m_uiArrayGrowBy;
    std::vector<InterpArrayItem> m_kItems;
    std::vector<IDTag> m_kIDTags;
    float m_fSeqWeight;
    NiTextKeyExtraDataPtr m_spTextKeys;
    uint32_t m_uiCycleType;
    float m_fFrequency;
    float m_fBeginKeyTime;
    float m_fEndKeyTime;
    float m_fLastTime;
    float m_fLastScaledTime;
    float m_fCurrentTime;
    NiControllerManager* m_pkOwner;
    AnimState m_eState;
    std::vector<CallbackObject*> m_kCallbacks;
    float m_fOffset;
    float m_fStartTime;
    float m_fEndTime;
    float m_fDestFrame; // the frozen time
    NiControllerSequence* m_pkPartner;
    NiStringPalettePtr m_spStringPalette;
    NiFixedString m_kAccumRootName;
    NiAVObject* m_pkAccumRoot;
    uint32_t m_uiExtraValue;

    // While loading: the string-palette offsets of the ID tags (five per item) and the
    // (object name, controller) pairs of the oldest form.
    std::vector<uint32_t> m_kPaletteOffsets;
    std::vector<NiFixedString> m_kOldNames;
    std::vector<NiTimeControllerPtr> m_kOldControllers;
};
