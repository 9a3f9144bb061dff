#pragma once
// Drives one animated character from its KFM description. The game asks for a target
// animation by sequence id; the actor manager walks from the animation playing now to the
// target through the transition the KFM file defines for that pair (blend, morph, cross-fade
// or a chain of intermediate animations), and tells a game-supplied callback object when
// sequences become active or inactive, when named text keys pass and when a sequence reaches
// its end, predicting those moments on a timeline. It owns the model's scene root, the
// controller manager that blends the sequences and the bone level-of-detail controller.
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiTextKeyMatch.h"

#include <cfloat>
#include <map>
#include <vector>

class NiStream;

NiSmartPointer(NiActorManager);

class NiActorManager : public NiRefObject
{
public:
    typedef uint32_t SequenceID;
    enum : uint32_t
    {
        INVALID_SEQUENCE_ID = 0xFFFFFFFEu,
        ANY_SEQUENCE_ID = 0xFFFFFFFFu
    };
    enum EventType : uint32_t
    {
        ANIM_ACTIVATED = 0,
        ANIM_DEACTIVATED = 1,
        TEXT_KEY_EVENT = 2,
        END_OF_SEQUENCE = 3
    };
    enum TransitionState : uint32_t
    {
        NO_TRANSITION = 0,
        BLENDING = 1,
        MORPHING = 2,
        CROSSFADING = 3
    };

    // What the game implements to hear of the character's animation events.
    class CallbackObject
    {
    public:
        virtual ~CallbackObject() {}
        virtual void AnimActivated(NiActorManager* pkManager, SequenceID eSequenceID, float fCurrentTime,
                                   float fEventTime) = 0;
        virtual void AnimDeactivated(NiActorManager* pkManager, SequenceID eSequenceID, float fCurrentTime,
                                     float fEventTime) = 0;
        virtual void TextKeyEvent(NiActorManager* pkManager, SequenceID eSequenceID, const NiFixedString& kTextKey,
                                  const NiTextKeyMatch* pkMatchObject, float fCurrentTime, float fEventTime) = 0;
        virtual void EndOfSequence(NiActorManager* pkManager, SequenceID eSequenceID, float fCurrentTime,
                                   float fEventTime) = 0;
    };

    class CallbackData : public NiRefObject
    {
    public:
        CallbackData(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch)
            : m_eEventType(eType), m_eSequenceID(eID), m_spMatchObject(pkMatch)
        {}
        EventType m_eEventType;
        SequenceID m_eSequenceID;
        NiTextKeyMatchPtr m_spMatchObject;
    };
    typedef NiPointer<CallbackData> CallbackDataPtr;

    // One predicted event; the nodes come from a process-wide pool.
    class TimelineData
    {
    public:
        float m_fEventTime = 0.0f;
        EventType m_eEventType = ANIM_ACTIVATED;
        SequenceID m_eSequenceID = INVALID_SEQUENCE_ID;
        NiTextKeyMatchPtr m_spMatchObject;
        NiFixedString m_kTextKey;
        TimelineData* m_pkNext = nullptr;
    };

    // One predicted transition step.
    class CompletionInfo : public NiRefObject
    {
    public:
        float m_fFrameInDestWhenTransitionCompletes = 0.0f;
        float m_fTimeToCompleteTransition = 0.0f;
        float m_fBlendStart = 0.0f;
        NiKFMTool::TextKeyPair* m_pkBlendPair = nullptr;
    };
    typedef NiPointer<CompletionInfo> CompletionInfoPtr;

    static NiActorManager* Create(const char* pcKFMFilename, bool bCumulativeAnimations = false,
                                  bool bLoadFilesFromDisk = true, NiStream* pkStream = nullptr);
    static NiActorManager* Create(NiKFMTool* pkKFMTool, const char* pcKFMFilePath, bool bCumulativeAnimations = false,
                                  bool bLoadFilesFromDisk = true, NiStream* pkStream = nullptr);
    ~NiActorManager() override;
    NiActorManager(const NiActorManager&) = delete;
    NiActorManager& operator=(const NiActorManager&) = delete;

    NiActorManager* Clone(NiCloningProcess* pkCloningProcess = nullptr);

    bool LoadModel(NiStream& kStream);
    bool ReplaceSceneRoot(NiAVObject* pkNewRoot);
    bool LoadAllSequences(NiStream* pkStream = nullptr);
    bool LoadSequence(SequenceID eID, bool bLoadFile, NiStream* pkStream);
    bool AddSequence(SequenceID eID, NiControllerSequence* pkSequence);
    void UnloadSequence(SequenceID eID);
    void Reset();

    bool SetTargetAnimation(SequenceID eID);
    SequenceID GetTargetAnimation() const { return m_eTargetID; }
    SequenceID GetCurAnimation() const { return m_eCurID; }
    SequenceID GetNextAnimation() const { return m_eNextID; }
    TransitionState GetTransitionState() const { return m_eTransitionState; }
    NiControllerSequence* GetSequence(SequenceID eID) const;

    bool ActivateSequence(SequenceID eID, int iPriority = 0, bool bStartOver = false, float fWeight = 1.0f,
                          float fEaseInTime = 0.0f, SequenceID eTimeSyncID = INVALID_SEQUENCE_ID);
    bool DeactivateSequence(SequenceID eID, float fEaseOutTime = 0.0f);

    bool RegisterCallback(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch = nullptr);
    void UnregisterCallback(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch = nullptr);

    void Update(float fTime);

    void SetCallbackObject(CallbackObject* pkCallback) { m_pkCallbackObject = pkCallback; }
    CallbackObject* GetCallbackObject() const { return m_pkCallbackObject; }
    NiAVObject* GetNIFRoot() const { return m_spNIFRoot; }
    NiControllerManager* GetControllerManager() const { return m_spManager; }
    NiBoneLODController* GetBoneLODController() const { return m_spBoneLOD; }
    NiKFMTool* GetKFMTool() const { return m_spKFMTool; }
    float GetNextEventTime() const { return m_fNextEventTime; }
    unsigned int GetTimelineSize() const;
    const std::vector<SequenceID>& GetExtraSequences() const { return m_kExtraSequences; }

    // Library start-up and shutdown: the "start" and "end" keys and the timeline-node pool.
    static void _SDMInit();
    static void _SDMShutdown();
    static const NiFixedString& GetStartTextKey();
    static const NiFixedString& GetEndTextKey();
    // Blocks of timeline nodes the pool holds now (for tests).
    static unsigned int GetTimelinePoolBlocks();

protected:
    NiActorManager(NiKFMTool* pkKFMTool, bool bCumulativeAnimations);

    // The simulated steps of a running transition and chain.
    struct SimStep
    {
        SequenceID m_eID;
        float m_fStart;      // application time at which it becomes the current animation
        float m_fFrame;      // its frame at that time
        float m_fLeaveStart; // application time its outgoing transition starts, -FLT_MAX when none
    };

    void ProcessCallbacks();
    void RunImmediateCallbacks(EventType eType, SequenceID eID);
    void RebuildTimeline();
    void AddTimelineEntries(CallbackData* pkData, SequenceID eID, const std::vector<SimStep>& kSteps);
    float ComputeEventTime(EventType eType, SequenceID eID, NiTextKeyMatch* pkMatch,
                           const std::vector<SimStep>& kSteps);
    void SimulateSteps(std::vector<SimStep>& kSteps);
    void ClearTimeline();
    void RemoveExtraSequence(SequenceID eID);
    bool IsExtraSequence(SequenceID eID) const;
    bool IsLoaded(SequenceID eID) const { return m_kSequenceMap.count(eID) != 0; }
    void ComputeCompletion(NiControllerSequence* pkSource, NiControllerSequence* pkDest,
                           NiKFMTool::Transition* pkTransition, float fT0, float fT1, CompletionInfo& kInfo) const;
    bool StartTransition(SequenceID eWanted);
    void ReportZeroTransition(NiKFMTool::Transition* pkTransition, SequenceID eSrc, SequenceID eDes);

    static TimelineData* NewTimelineNode();
    static void FreeTimelineNode(TimelineData* pkNode);

    NiKFMToolPtr m_spKFMTool;
    NiAVObjectPtr m_spNIFRoot;
    NiControllerManagerPtr m_spManager;
    NiBoneLODControllerPtr m_spBoneLOD;
    CallbackObject* m_pkCallbackObject;
    SequenceID m_eTargetID;
    float m_fTime;
    float m_fNextEventTime;
    bool m_bBuildTimeline;
    bool m_bStartTransition;
    TransitionState m_eTransitionState;
    float m_fTransStartTime;
    float m_fTransEndTime;
    float m_fTransStartFrameTime;
    NiFixedString m_kBlendTargetKey;
    SequenceID m_eCurID;
    NiControllerSequence* m_pkCurSequence;
    SequenceID m_eNextID;
    NiControllerSequence* m_pkNextSequence;
    float m_fNextChainTime;
    std::vector<SequenceID> m_kChainIDs;
    std::vector<float> m_kChainDurations;
    bool m_bChainActive;
    bool m_bCumulativeAnimations;
    std::map<SequenceID, NiControllerSequence*> m_kSequenceMap;
    std::vector<CallbackDataPtr> m_kCallbacks;
    TimelineData* m_pkTimeline;
    std::vector<SequenceID> m_kExtraSequences;
    // The running transition's destination frame when it completes.
    float m_fRunningDestFrame;
    // Scratch of the timeline's rebuild, kept so that a rebuild does not allocate: the
    // simulated steps, the sequences that may have an event, the matcher of the end key.
    std::vector<SimStep> m_kSimSteps;
    std::vector<SequenceID> m_kEventCandidates;
    NiTextKeyMatchPtr m_spEndMatch;

    static NiFixedString ms_kStartTextKey;
    static NiFixedString ms_kEndTextKey;
};
