#pragma once
// The constants of one constant buffer of one Direct3D 10 program: the entries (constants,
// predefined values, attributes, globals, operators, objects), laid out in 16-byte registers
// from the program's reflection or by the map's own packing rule, the constant data whose
// stream is the buffer, and the per-draw writing of every entry's value into it.
#include <vector>

#include "engine/main/NiPoint3.h"
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/shaders/d3d10/NiD3D10ShaderConstantData.h"

class NiD3D10Renderer;
class NiD3D10ShaderProgram;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
class NiTransform;

NiSmartPointer(NiD3D10ShaderConstantMap);

class NiD3D10ShaderConstantMap : public NiShaderConstantMap
{
public:
    // Register and size words: bits 0-15 register (or whole-register count), bits 24-27
    // component, bit 28 set, bit 23 the row flag.
    static constexpr uint32_t WORD_SET = 1u << 28;
    static constexpr uint32_t WORD_ROW_FLAG = 1u << 23;
    static uint32_t MakeWord(unsigned int uiRegisters, unsigned int uiComponents, bool bRowFlag)
    {
        return (uiRegisters & 0xFFFFu) | ((uiComponents & 0xFu) << 24) | WORD_SET | (bRowFlag ? WORD_ROW_FLAG : 0u);
    }
    static unsigned int WordRegisters(uint32_t uiWord) { return uiWord & 0xFFFFu; }
    static unsigned int WordComponents(uint32_t uiWord) { return (uiWord >> 24) & 0xFu; }
    static bool WordRowFlag(uint32_t uiWord) { return (uiWord & WORD_ROW_FLAG) != 0; }

    // The running position of the packing rule.
    struct Placement
    {
        unsigned int m_uiRegister = 0;
        unsigned int m_uiComponent = 0;
        // Places W whole registers and N components; the entry's register and size words.
        void Place(unsigned int uiWhole, unsigned int uiComponents, bool bRowFlag, uint32_t& uiRegisterWord,
                   uint32_t& uiSizeWord);
        // Elements one after another, each from a fresh register.
        void PlaceArray(unsigned int uiCount, unsigned int uiWhole, unsigned int uiComponents, bool bRowFlag,
                        uint32_t& uiRegisterWord, uint32_t& uiSizeWord);
        unsigned int UsedBytes() const { return 16 * m_uiRegister + 4 * m_uiComponent; }
    };

    // What one draw hands the update.
    struct UpdateContext
    {
        NiD3D10Renderer* m_pkRenderer = nullptr;
        NiGeometry* m_pkGeometry = nullptr;
        const NiSkinInstance* m_pkSkin = nullptr;
        const NiSkinPartition::Partition* m_pkPartition = nullptr;
        const NiPropertyState* m_pkState = nullptr;
        const NiDynamicEffectState* m_pkEffects = nullptr;
        const NiTransform* m_pkWorld = nullptr;
        NiPoint3 m_kWorldReference = NiPoint3(0, 0, 0);
        unsigned int m_uiPass = 0;
    };

    explicit NiD3D10ShaderConstantMap(NiGPUProgram::ProgramType eType);
    ~NiD3D10ShaderConstantMap() override;

    unsigned int AddEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra, unsigned int uiRegisterWord,
                          unsigned int uiSizeWord, const char* pcVariableName, unsigned int uiDataSize,
                          unsigned int uiDataStride, const void* pvData, bool bCopy) override;
    unsigned int AddPredefinedEntry(const char* pcKey, unsigned int uiExtra, unsigned int uiRegisterWord,
                                    const char* pcVariableName) override;
    unsigned int AddAttributeEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                   unsigned int uiRegisterWord, unsigned int uiSizeWord, const char* pcVariableName,
                                   unsigned int uiDataSize, unsigned int uiDataStride, const void* pvData,
                                   bool bCopy) override;
    unsigned int AddConstantEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                  unsigned int uiRegisterWord, unsigned int uiSizeWord, const char* pcVariableName,
                                  unsigned int uiDataSize, unsigned int uiDataStride, const void* pvData,
                                  bool bCopy) override;
    unsigned int AddGlobalEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                unsigned int uiRegisterWord, unsigned int uiSizeWord, const char* pcVariableName,
                                unsigned int uiDataSize, unsigned int uiDataStride, const void* pvData,
                                bool bCopy) override;
    unsigned int AddOperatorEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                  unsigned int uiRegisterWord, unsigned int uiSizeWord,
                                  const char* pcVariableName) override;
    unsigned int AddObjectEntry(const char* pcKey, unsigned int uiRegisterWord, const char* pcVariableName,
                                unsigned int uiExtra, unsigned int uiObjectType) override;

    unsigned int RemoveEntry(const char* pcKey);
    NiShaderConstantMapEntry* GetEntry(const char* pcKey) const;
    NiShaderConstantMapEntry* GetEntryAtIndex(unsigned int uiIndex) const;
    unsigned int GetEntryCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    int GetEntryIndex(const char* pcKey) const;
    // Whether the entry's matrices are written transposed.
    bool IsEntryTransposed(const NiShaderConstantMapEntry* pkEntry) const;

    // Empty for the default "$Globals" buffer.
    const NiFixedString& GetConstantBufferName() const { return m_kBufferName; }
    void SetConstantBufferName(const char* pcName) { m_kBufferName = pcName; }
    NiD3D10ShaderConstantData* GetConstantData() const { return m_spConstantData; }
    bool IsLayoutValid() const { return m_bLayoutValid; }

    // Lays the map out against the program's buffer of the map's name; false when the program
    // has no such buffer.
    bool BindToProgram(NiD3D10ShaderProgram* pkProgram);
    // Lays out (from the reflection's buffer, or sequentially without one) and makes the
    // constant data when the layout is not valid; false when that fails.
    bool EnsureBuffer(ID3D10ShaderReflectionConstantBuffer* pkBuffer, int iSlot);
    // The size in bytes the sequential layout gives (and stores in the entries).
    unsigned int LayOutSequentially();
    // Writes every placed entry's value; 0 when all were written, 1 otherwise.
    unsigned int Update(const UpdateContext& kContext);

    // The value of a predefined, attribute, operator or object entry for the draw: a pointer to
    // floats (uiFloats of them) or null for no value. The scratch holds computed values.
    const float* GetEntryValue(const NiShaderConstantMapEntry* pkEntry, const UpdateContext& kContext, float* pfScratch,
                               unsigned int& uiFloats, unsigned int uiDepth = 0) const;

protected:
    struct Slot
    {
        NiShaderConstantMapEntryPtr m_spEntry;
        bool m_bTransposed = false;
    };
    unsigned int InsertEntry(NiShaderConstantMapEntry* pkEntry);
    unsigned int LayOutFromReflection(ID3D10ShaderReflectionConstantBuffer* pkBuffer);
    bool WriteEntry(const Slot& kSlot, const UpdateContext& kContext, float* pfBuffer, unsigned int uiBufferFloats);

    std::vector<Slot> m_kEntries;
    NiD3D10ShaderConstantDataPtr m_spConstantData;
    NiFixedString m_kBufferName;
    bool m_bLayoutValid = false;
};
