#pragma once
// The animation set of one character, as read from a KFM file: the model file and the object
// in it that animation drives, every sequence by id with the KF file that holds it, the
// transitions between sequences and how each blends, and groups of sequences played as layers.
// The program reads KFM files; it writes none.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiTSet.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiBinaryStream;

NiSmartPointer(NiKFMTool);

class NiKFMTool : public NiRefObject
{
public:
    enum KFM_RC : unsigned int
    {
        KFM_SUCCESS = 0,
        KFM_ERR_SEQUENCE = 2,
        KFM_ERR_TRANSITION = 3,
        KFM_ERR_TRANSITION_TYPE = 4,
        KFM_ERR_NULL_TEXT_KEYS = 6,
        KFM_ERR_CHAIN_SEQUENCE = 10,
        KFM_ERR_SEQUENCEGROUP = 11,
        KFM_ERR_FILE_IO = 13,
        KFM_ERR_FILE_FORMAT = 14,
        KFM_ERR_FILE_VERSION = 15,
        KFM_ERR_ENDIAN_MISMATCH = 16
    };

    enum TransitionType : uint32_t
    {
        TYPE_BLEND = 0,
        TYPE_MORPH = 1,
        TYPE_CROSSFADE = 2,
        TYPE_CHAIN = 3,
        TYPE_DEFAULT_SYNC = 4,
        TYPE_DEFAULT_NONSYNC = 5,
        TYPE_DEFAULT_INVALID = 6
    };

    enum : uint32_t
    {
        SYNC_SEQID_NONE = 0xFFFFFFFEu,
        MAX_CHAIN_LENGTH = 1000,
        MAX_STRING_LENGTH = 1023,
        HASH_SIZE = 37
    };

    struct TextKeyPair : public NiMemObject
    {
        TextKeyPair(const NiFixedString& kStart, const NiFixedString& kTarget)
            : m_kStartKey(kStart), m_kTargetKey(kTarget)
        {}
        NiFixedString m_kStartKey;
        NiFixedString m_kTargetKey;
    };

    struct IntermediateAnim
    {
        uint32_t m_uiSequenceID;
        float m_fDuration; // -1.0 plays the sequence's own length
    };

    class Transition : public NiMemObject
    {
    public:
        Transition(uint32_t uiType, float fDuration, uint32_t uiDefaultKind = TYPE_DEFAULT_INVALID)
            : m_eType(uiType), m_fDuration(fDuration), m_eDefaultKind(uiDefaultKind)
        {}
        ~Transition();
        Transition(const Transition&) = delete;
        Transition& operator=(const Transition&) = delete;

        bool IsDefault() const { return m_eDefaultKind != TYPE_DEFAULT_INVALID; }

        uint32_t m_eType;
        float m_fDuration;
        NiTPrimitiveSet<TextKeyPair*> m_kTextKeyPairs; // owned
        NiTPrimitiveSet<IntermediateAnim> m_kChainInfo;
        uint32_t m_eDefaultKind;
        // A duration of 0 s or less is reported once per transition of a file.
        bool m_bDurationReported = false;
    };

    class Sequence : public NiMemObject
    {
    public:
        Sequence(uint32_t uiID, const NiFixedString& kFilename, int32_t iAnimIndex)
            : m_uiSequenceID(uiID), m_kFilename(kFilename), m_iAnimIndex(iAnimIndex), m_kTransitions(HASH_SIZE)
        {}
        ~Sequence();
        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;

        // Stores a transition under its destination; a replaced record is deleted unless it
        // is one of the tool's two shared default records.
        void SetTransition(uint32_t uiDesID, Transition* pkTransition);

        uint32_t m_uiSequenceID;
        NiFixedString m_kFilename;
        int32_t m_iAnimIndex;
        NiTPointerMap<uint32_t, Transition*> m_kTransitions;
    };

    struct GroupLayer
    {
        uint32_t m_uiSequenceID;
        int32_t m_iPriority;
        float m_fWeight;
        float m_fEaseInTime;
        float m_fEaseOutTime;
        uint32_t m_uiSynchronizeSequenceID;
    };

    class SequenceGroup : public NiMemObject
    {
    public:
        SequenceGroup(uint32_t uiID, const NiFixedString& kName) : m_uiGroupID(uiID), m_kName(kName) {}
        SequenceGroup(const SequenceGroup&) = delete;
        SequenceGroup& operator=(const SequenceGroup&) = delete;

        uint32_t m_uiGroupID;
        NiFixedString m_kName;
        NiTPrimitiveSet<GroupLayer> m_kLayers;
    };

    explicit NiKFMTool(const char* pcBasePath = nullptr);
    ~NiKFMTool() override;
    NiKFMTool(const NiKFMTool&) = delete;
    NiKFMTool& operator=(const NiKFMTool&) = delete;

    // Reads a KFM file; the return is one of the codes above.
    unsigned int LoadFile(const char* pcFilename);
    // Reads a KFM file from a stream of uiSize bytes; pcFilename gives the base path.
    unsigned int LoadFile(NiBinaryStream& kStream, unsigned int uiSize, const char* pcFilename);

    // Editing.
    unsigned int AddSequence(uint32_t uiSequenceID, const NiFixedString& kFilename, int32_t iAnimIndex);
    unsigned int RemoveSequence(uint32_t uiSequenceID);
    unsigned int AddTransition(uint32_t uiSrcID, uint32_t uiDesID, uint32_t eType, float fDuration);
    unsigned int AddTextKeyPair(uint32_t uiSrcID, uint32_t uiDesID, const NiFixedString& kStartKey,
                                const NiFixedString& kTargetKey);
    unsigned int AddIntermediateAnim(uint32_t uiSrcID, uint32_t uiDesID, uint32_t uiSequenceID, float fDuration);
    unsigned int AddSequenceGroup(uint32_t uiGroupID, const NiFixedString& kName);
    unsigned int AddSequenceToGroup(uint32_t uiGroupID, uint32_t uiSequenceID, int32_t iPriority, float fWeight,
                                    float fEaseInTime, float fEaseOutTime, uint32_t uiSynchronizeSequenceID);

    // Queries.
    Sequence* GetSequence(uint32_t uiSequenceID) const;
    Transition* GetTransition(uint32_t uiSrcID, uint32_t uiDesID) const;
    // The record stored under the destination, whether or not the destination is known.
    Transition* FindTransition(uint32_t uiSrcID, uint32_t uiDesID) const;
    SequenceGroup* FindSequenceGroup(uint32_t uiGroupID) const;
    unsigned int HasTransition(uint32_t uiSrcID, uint32_t uiDesID, bool& bHasTransition) const;
    // A new array from the engine allocator (null when there are no sequences); the caller
    // frees it with NiMemFree.
    void GetSequenceIDs(uint32_t*& puiSequenceIDs, unsigned int& uiNumIDs) const;
    unsigned int GetNumSequences() const { return m_kSequences.GetCount(); }
    unsigned int GetNumSequenceGroups() const { return m_kSequenceGroups.GetCount(); }

    // Chains: the sequence ids a chain from uiSrcID to uiDesID plays, expanded through
    // chains inside it, up to a little over MAX_CHAIN_LENGTH ids.
    void ExpandChain(uint32_t uiSrcID, uint32_t uiDesID, NiTPrimitiveSet<uint32_t>& kIDs) const;
    bool IsValidChain(uint32_t uiSrcID, uint32_t uiDesID) const;
    // An intermediate animation that plays out (-1.0) into a blend at its "end" key takes no
    // time of its own.
    void FixChainDurations();

    const NiFixedString& GetFullModelPath();
    NiFixedString GetFullKFFilename(uint32_t uiSequenceID) const;
    const NiFixedString& GetModelPath() const { return m_kModelPath; }
    const NiFixedString& GetModelRoot() const { return m_kModelRoot; }
    const NiFixedString& GetBasePath() const { return m_kBasePath; }
    void SetBasePath(const NiFixedString& kBasePath) { m_kBasePath = kBasePath; }
    void SetModelPath(const NiFixedString& kPath) { m_kModelPath = kPath; }
    void SetModelRoot(const NiFixedString& kRoot) { m_kModelRoot = kRoot; }

    Transition* GetDefaultSyncTransition() const { return m_pkDefaultSyncTrans; }
    Transition* GetDefaultNonSyncTransition() const { return m_pkDefaultNonSyncTrans; }

    const NiTPointerMap<uint32_t, Sequence*>& GetSequences() const { return m_kSequences; }
    const NiTPointerMap<uint32_t, SequenceGroup*>& GetSequenceGroups() const { return m_kSequenceGroups; }

    // A name stored in a KFM file may only name a file inside the data folders: relative,
    // without parent-folder parts.
    static bool IsDataFolderName(const char* pcName);

protected:
    void DeleteContents();
    void SetBasePathFromFilename(const char* pcFilename);

    NiFixedString m_kBasePath;
    NiFixedString m_kFullModelPath;
    NiFixedString m_kModelPath;
    NiFixedString m_kModelRoot;
    NiTPointerMap<uint32_t, Sequence*> m_kSequences;
    NiTPointerMap<uint32_t, SequenceGroup*> m_kSequenceGroups;
    Transition* m_pkDefaultSyncTrans;
    Transition* m_pkDefaultNonSyncTrans;

    friend class NiKFMReader;
};
