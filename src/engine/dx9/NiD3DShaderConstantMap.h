#pragma once
// The shader constants of one program stage of a pass, each saying where its value comes from
// (its own data, a value the engine computes, the geometry's extra data, a global constant, two
// other entries combined, or a light or texture effect). Before every draw the pass has the map
// resolve every entry against the geometry drawn and write it through the program into the
// render state's constant manager.
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTArray.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <vector>

class NiBound;
class NiD3DShaderProgram;
class NiDX9Renderer;
class NiDX9RenderState;
class NiDX9ShaderConstantManager;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiExtraData;
class NiGeometry;
class NiGeometryBufferData;
class NiProperty;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

NiSmartPointer(NiD3DShaderConstantMap);

class NiD3DShaderConstantMap : public NiShaderConstantMap
{
public:
    NiD3DShaderConstantMap(NiDX9Renderer* pkRenderer, NiGPUProgram::ProgramType eType);
    ~NiD3DShaderConstantMap() override;

    void SetRenderer(NiDX9Renderer* pkRenderer);

    unsigned int AddEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra, unsigned int uiShaderRegister,
                          unsigned int uiRegisterCount, const char* pcVariableName, unsigned int uiDataSize,
                          unsigned int uiDataStride, const void* pvDataSource, bool bCopyData) override;
    unsigned int AddPredefinedEntry(const char* pcKey, unsigned int uiExtra, unsigned int uiShaderRegister,
                                    const char* pcVariableName) override;
    unsigned int AddAttributeEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                   unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                   const char* pcVariableName, unsigned int uiDataSize, unsigned int uiDataStride,
                                   const void* pvDataSource, bool bCopyData) override;
    unsigned int AddConstantEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                  unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                  const char* pcVariableName, unsigned int uiDataSize, unsigned int uiDataStride,
                                  const void* pvDataSource, bool bCopyData) override;
    unsigned int AddGlobalEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                unsigned int uiShaderRegister, unsigned int uiRegisterCount, const char* pcVariableName,
                                unsigned int uiDataSize, unsigned int uiDataStride, const void* pvDataSource,
                                bool bCopyData) override;
    unsigned int AddOperatorEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                  unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                  const char* pcVariableName) override;
    unsigned int AddObjectEntry(const char* pcKey, unsigned int uiShaderRegister, const char* pcVariableName,
                                unsigned int uiObjectIndex, unsigned int uiObjectType) override;

    virtual unsigned int RemoveEntry(const char* pcKey);
    virtual NiShaderConstantMapEntry* GetEntry(const char* pcKey);
    virtual NiShaderConstantMapEntry* GetEntryAtIndex(unsigned int uiIndex);
    virtual int GetEntryIndex(const char* pcKey);
    unsigned int GetEntryCount() const { return m_kEntries.GetSize(); }
    unsigned int GetLastError() const { return m_uiLastError; }

    // Writes every entry for one draw; false when any entry failed (the others are still
    // written).
    virtual bool SetShaderConstants(NiD3DShaderProgram* pkProgram, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                    const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                    const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                    const NiTransform& kWorld, const NiBound& kWorldBound, unsigned int uiPass = 0,
                                    bool bLast = false);

    // Operator entries' extra word.
    enum
    {
        SCM_OPERATOR_ENTRY1_MASK = 0x00000FFF,
        SCM_OPERATOR_ENTRY2_SHIFT = 12,
        SCM_OPERATOR_ENTRY2_MASK = 0x00FFF000,
        SCM_OPERATOR_INVERSE = 0x01000000,
        SCM_OPERATOR_TRANSPOSE = 0x02000000,
        SCM_OPERATOR_SHIFT = 28,
        SCM_OPERATOR_MULTIPLY = 1,
        SCM_OPERATOR_DIVIDE = 2,
        SCM_OPERATOR_ADD = 3,
        SCM_OPERATOR_SUBTRACT = 4
    };

    // What an entry's value is computed from for one draw.
    struct DrawContext
    {
        NiD3DShaderProgram* m_pkProgram;
        NiGeometry* m_pkGeometry;
        const NiSkinInstance* m_pkSkin;
        const NiSkinPartition::Partition* m_pkPartition;
        const NiPropertyState* m_pkState;
        const NiDynamicEffectState* m_pkEffects;
        const NiTransform* m_pkWorld;
        const NiBound* m_pkWorldBound;
        unsigned int m_uiPass;
        // Set by SetShaderConstants for the whole map: the constant manager the entries the
        // program has bound to its variables are staged in (null: none), and which file.
        NiDX9ShaderConstantManager* m_pkBoundManager = nullptr;
        bool m_bPixel = false;
    };

    // The value of a predefined mapping (ids 1-117) in registers of four floats; false when
    // the value has no source here (the code tells why: 0 nothing to write, else an error).
    bool ComputeDefinedValue(unsigned int uiMapping, const NiShaderConstantMapEntry* pkEntry,
                             const DrawContext& kContext, float afValue[16], unsigned int& uiCode) const;
    // The value of an object mapping (ids 1-29) for the effect (null: the defaults); false
    // when the mapping is outside the table.
    static bool ComputeObjectValue(unsigned int uiMapping, const NiDynamicEffect* pkEffect, const NiTransform& kWorld,
                                   const NiBound& kWorldBound, float afValue[16]);
    // The effect of the object type with the index, or null.
    static NiDynamicEffect* GetDynamicEffect(const NiDynamicEffectState* pkEffects,
                                             NiShaderConstantMapEntry::ObjectType eType, unsigned int uiIndex);

protected:
    unsigned int InsertEntry(NiShaderConstantMapEntry* pkEntry);
    unsigned int SetupPredefinedEntry(NiShaderConstantMapEntry* pkEntry);
    unsigned int SetupObjectEntry(NiShaderConstantMapEntry* pkEntry);
    unsigned int SetConstantConstant(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry);
    unsigned int SetDefinedConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext);
    // The bones the palette of a draw with a skin takes: the partition's in its order (the skin's
    // in theirs without one); an error for a partition naming a bone the skin lacks.
    static unsigned int GetPaletteBones(const DrawContext& kContext, unsigned int& uiBones,
                                        const unsigned short*& pusOrder);
    unsigned int SetAttributeConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext);
    unsigned int SetGlobalConstant(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry);
    unsigned int OperatorConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext);
    unsigned int SetObjectConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext);
    // One entry written the general way (by its kind); 0 when the entry is skipped.
    unsigned int SetEntryConstant(NiShaderConstantMapEntry* pkEntry, const DrawContext& kContext);

    // How each entry is written, worked out from what the entry says and checked against it at
    // every draw. An entry a program has bound to its variable (a float value of at most four
    // registers) is computed as its registers take it and staged straight into the constant
    // manager: a matrix as the value of its transposed twin, the world matrix laid out from the
    // transform, a camera value from where the renderer keeps it for the camera set, a material
    // colour from the property alone, an object vector as it is. Every other entry, and an
    // entry that no longer says what it said when it was planned (bound since, moved to other
    // registers), is written the general way, and the plan is worked out again at the next draw.
    // A bone palette bound to its variable is staged from the skin instance straight through the
    // program's block write (NiD3DShaderProgram::WriteBoundPalette), or the general way where
    // that write does not take it.
    enum PlannedWrite : uint8_t
    {
        PLAN_GENERAL,
        PLAN_CAMERA,
        PLAN_WORLD_ROWS,
        PLAN_MATERIAL_COLOR,
        PLAN_SKIN_ROWS,
        PLAN_FOG,
        PLAN_AMBIENT,
        PLAN_DEFINED,
        PLAN_OBJECT,
        PLAN_PALETTE
    };
    struct PlannedEntry
    {
        NiShaderConstantMapEntry* m_pkEntry = nullptr;
        // What the entry said when planned.
        unsigned int m_uiFlags = 0;
        unsigned int m_uiMapping = 0;
        unsigned int m_uiExtra = 0;
        unsigned int m_uiRegister = 0;
        unsigned int m_uiCount = 0;
        bool m_bBound = false;
        // The plan slot that keeps an object entry's effect: the first object entry of the plan of
        // the same object type and index (the entries of one light share one walk of a state). A
        // map holds at most 65535 entries.
        uint16_t m_usEffectSlot = 0;
        // The entry's revision when planned: moved by any change of what is kept above.
        unsigned int m_uiRevision = 0;
        PlannedWrite m_eWrite = PLAN_GENERAL;
        // The mapping whose value the registers take (the transposed twin for a matrix).
        unsigned int m_uiSource = 0;
        // An object entry's object type, as its flags name it.
        NiShaderConstantMapEntry::ObjectType m_eObjectType = NiShaderConstantMapEntry::OT_UNDEFINED;
        // An object entry's effect as the effect state's walk found it, kept while the same state
        // keeps its stamp and no effect was switched or changed in kind (the shared revision).
        mutable const NiDynamicEffectState* m_pkEffectsSeen = nullptr;
        mutable uint64_t m_uiEffectsStamp = 0;
        mutable uint64_t m_uiEffectsShared = 0;
        mutable NiDynamicEffect* m_pkEffect = nullptr;
        // What a repeated draw must share with the last for the entry's registers to hold its
        // value (see RepeatedDraw), or REPEAT_NEVER for a value each draw computes.
        enum Repeat : uint8_t
        {
            REPEAT_NEVER,
            REPEAT_CAMERA,
            REPEAT_FOG,
            REPEAT_EFFECTS,
            REPEAT_MATERIAL
        };
        Repeat m_eRepeat = REPEAT_NEVER;
        // Whether the last write of an object entry was of a value named by the effect's stamp.
        mutable bool m_bObjectNamed = false;

        bool StillSays(const NiShaderConstantMapEntry& kEntry) const { return kEntry.GetRevision() == m_uiRevision; }
    };
    // The colours a material colour entry reads (ambient, diffuse, specular, emittance, alpha).
    struct MaterialColors
    {
        float m_afValues[13] = {};
        void Take(const NiProperty* pkMaterial);
        bool operator==(const MaterialColors& kOther) const;
    };
    // What the map's last draw read and left, for the next draw to tell a repeat. A draw repeats
    // the last when it runs the same program into the same constant manager, no float register
    // of the program's file changed since the last draw's writes (nor whether the device's value
    // is known), no stamp was renewed (no camera set, no value of a light, fog or material
    // changed, no state took new contents) and the shared revision stayed. Then the registers of
    // each camera entry, of each fog, ambient or light entry whose fog property or effect state is
    // the last draw's too, and of each material entry whose material is the last draw's or one of
    // the same colours, hold just what writing the entry again would stage: it is passed over.
    struct RepeatedDraw
    {
        const NiD3DShaderProgram* m_pkProgram = nullptr;
        const NiDX9ShaderConstantManager* m_pkManager = nullptr;
        uint64_t m_uiChanges = 0;
        uint64_t m_uiLastStamp = 0;
        uint64_t m_uiShared = 0;
        const NiDynamicEffectState* m_pkEffects = nullptr;
        const NiProperty* m_pkFog = nullptr;
        const NiProperty* m_pkMaterial = nullptr;
        // The last draw's material colours, while its material is not null.
        MaterialColors m_kMaterial;
        bool m_bValid = false;
    };
    // The entries (bits of plan slots) whose registers hold what they would write for a draw that
    // repeats the last one with these fog, effects and material.
    uint64_t HeldByRepeat(const NiDynamicEffectState* pkEffects, const NiProperty* pkFog,
                          const NiProperty* pkMaterial) const
    {
        uint64_t ulKinds = m_aulRepeatOf[PlannedEntry::REPEAT_CAMERA];
        if (pkFog == m_kLastDraw.m_pkFog)
            ulKinds |= m_aulRepeatOf[PlannedEntry::REPEAT_FOG];
        if (pkEffects == m_kLastDraw.m_pkEffects)
            ulKinds |= m_aulRepeatOf[PlannedEntry::REPEAT_EFFECTS];
        if ((m_aulRepeatOf[PlannedEntry::REPEAT_MATERIAL] & m_ulRepeatable) && MaterialAlike(pkMaterial))
            ulKinds |= m_aulRepeatOf[PlannedEntry::REPEAT_MATERIAL];
        return ulKinds & m_ulRepeatable;
    }
    // Whether the material's colour entries write what the last draw's material left: the same
    // material, or one of the same colours.
    bool MaterialAlike(const NiProperty* pkMaterial) const;
    void PlanEntries();
    // Whether every planned entry still says what it said when planned (see m_uiPlanRevisionOfAll).
    bool PlanStillSays();
    static PlannedEntry PlanEntry(NiShaderConstantMapEntry* pkEntry);
    // The planned write of a bound entry: the code of the write (also 0 when the value has
    // nothing to write, as the general way).
    unsigned int WritePlanned(const PlannedEntry& kPlanned, const DrawContext& kContext);
    // The planned writes whose values are worked out at every write (a material colour, the fog's,
    // the ambient lights' sum), from the draw's fog and material properties.
    static bool IsWorkedOut(PlannedWrite eWrite)
    {
        return eWrite == PLAN_MATERIAL_COLOR || eWrite == PLAN_FOG || eWrite == PLAN_AMBIENT;
    }
    unsigned int WriteWorkedOut(const PlannedEntry& kPlanned, const DrawContext& kContext, const NiProperty* pkFog,
                                const NiProperty* pkMaterial);
    // An object entry's effect: the kept one while the state and what its walk reads hold still.
    static NiDynamicEffect* KeptOrFoundEffect(const PlannedEntry& kPlanned, const NiDynamicEffectState* pkEffects);
    // The planned write of an object entry (its effect kept in its effect slot), in the map's loop.
    unsigned int WriteObject(const PlannedEntry& kPlanned, const DrawContext& kContext);

    // Element stride in bytes -> (components, registers per element).
    static void GetArrayLayout(unsigned int uiStride, unsigned int& uiComponents, unsigned int& uiRegisters);
    // An attribute's array: the extra data's values (floats or integers), nothing for another
    // class of extra data, the entry's own data without one. False when there is nothing.
    static bool GetAttributeArrayData(const NiShaderConstantMapEntry* pkEntry, const NiExtraData* pkExtra,
                                      const void*& pvData, unsigned int& uiDataSize, unsigned int& uiStride);
    // An extra data's value in the registers of the attribute type; false when it has none.
    static bool ExtraDataToRegisters(const NiExtraData* pkExtra, unsigned int uiType, float afOut[16]);
    // Elements of fewer than four components, each group padded to four floats, in the scratch
    // array; null when they do not fit in it.
    const float* PackArrayToRegisters(const void* pvData, unsigned int uiElements, unsigned int uiStride,
                                      unsigned int uiComponents, unsigned int uiRegisters);
    // An operand's source floats: its own data (constant entries) or the global constant's.
    static const float* LoadOperandFromEntryData(const NiShaderConstantMapEntry* pkOperand, unsigned int& uiAvailable);
    // An attribute operand's source floats: the geometry's extra data named by its key (a float
    // into the scratch value); null without a geometry or such extra data.
    static const float* LoadOperandFromExtraData(const NiShaderConstantMapEntry* pkOperand, const DrawContext& kContext,
                                                 float afScratch[16], unsigned int& uiAvailable);
    // An array value (stride and size in bytes) repacked into four-float registers as needed.
    unsigned int SetArrayConstant(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry, const void* pvData,
                                  unsigned int uiDataSize, unsigned int uiStride);
    // Loads one operand of an operator entry: its type (0 when it has no value) and value.
    unsigned int LoadOperand(NiShaderConstantMapEntry* pkOperand, const DrawContext& kContext, float afValue[16]);
    // A value in register form (sixteen floats, or four integers) through the program.
    unsigned int Write(NiD3DShaderProgram* pkProgram, NiShaderConstantMapEntry* pkEntry, const float afValue[16],
                       unsigned int uiRegCount = 0);

    NiTPrimitiveArray<float> m_kScratch;
    NiTObjectArray<NiShaderConstantMapEntryPtr> m_kEntries;
    // One planned entry a slot of m_kEntries, while m_bPlanned.
    std::vector<PlannedEntry> m_kPlan;
    bool m_bPlanned = false;
    // Whether no two entries of the plan share a register and the plan has at most 64 slots (a
    // repeated draw is told only then).
    bool m_bPlanDisjoint = false;
    // Bits of plan slots (while m_bPlanDisjoint): the planned entries of each repeat kind, and
    // those whose last write succeeded with a value that only the inputs of a repeated draw name
    // (written again with the same inputs, it would stage nothing new).
    uint64_t m_aulRepeatOf[PlannedEntry::REPEAT_MATERIAL + 1] = {};
    uint64_t m_ulRepeatable = 0;
    // The entries' revision of all (NiShaderConstantMapEntry::GetRevisionOfAll) under which every
    // planned entry was last seen to say what it said when planned: while it stays, the draws do
    // not compare the entries one by one.
    uint64_t m_uiPlanRevisionOfAll = 0;
    RepeatedDraw m_kLastDraw;
    NiD3DShaderProgram* m_pkCurrentProgram = nullptr;
    unsigned int m_uiLastError = NISHADERERR_OK;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    NiDX9RenderState* m_pkRenderState = nullptr;
};

// Puts a value of the attribute type, given as its components (the count the data holds),
// in register form: sixteen floats (or four integers) ready to be written. False for a count
// the type has no register form for.
bool NiD3DShaderConstantToRegisters(unsigned int uiType, const void* pvData, unsigned int uiCount,
                                    unsigned int uiComponentSize, float afOut[16]);
