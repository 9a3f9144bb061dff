// What the NSF grammar builds for constant maps: engine-defined values, bone matrices, objects,
// attributes, global attributes, literal constants and operations on two earlier entries.
#include "engine/main/NiShaderConstantMap.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/shaders/nsf/NSFParserActions.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Turns each constant-map statement into one entry of the map that NSFBeginConstantMap has put in
// the parse state. The Add functions work out a key, a flag word, an extra word, registers and
// optional data, then pass them to NSFMapAdd, which picks the main list or the platform lists. The
// top four bits of the flag word hold the entry's kind, and for constants, attributes and
// operations the low byte holds the value type. Operations refer to their operands by position in
// the same map, so both operands must be added first. While no map is current, nothing is added.
constexpr uint32_t kNSFMapConstant = 0x10000000u;
constexpr uint32_t kNSFMapDefined = 0x20000000u;
constexpr uint32_t kNSFMapAttribute = 0x30000000u;
constexpr uint32_t kNSFMapGlobal = 0x40000000u;
constexpr uint32_t kNSFMapOperator = 0x50000000u;
constexpr uint32_t kNSFMapObject = 0x60000000u;
// Passed as the register when an entry is tied to a variable name, so the number given by the
// grammar is not used.
constexpr uint32_t kNSFMapNoRegister = 0xFFFFFFFFu;

const char* NSFMapPath()
{
    return NSFState().kPath.c_str();
}

int NSFMapLine()
{
    return NSFState().iLine;
}

// Adds to the current map: to the platform lists of the open platform block, else the main list.
bool NSFMapAdd(const char* pcKey, uint32_t uiFlags, uint32_t uiExtra, uint32_t uiRegister, uint32_t uiCount,
               const char* pcVariable, uint32_t uiSize, uint32_t uiStride, const void* pvData)
{
    NSFParseState& kState = NSFState();
    NSBConstantMap* pkMap = kState.pkConstantMap;
    // False is the only sign that no map is open. The attribute and operator functions turn it
    // into a parse error; the bone, defined, object and constant functions ignore it.
    if (!pkMap)
        return false;
    // The mask is the same parse-state field that NSFSetPlatformMask writes for programs, so it
    // must hold the block's platforms when the entry is added.
    if (kState.bPlatformBlock)
        return pkMap->AddPlatformSpecificEntry(kState.uiPlatformMask, pcKey, uiFlags, uiExtra, uiRegister, uiCount,
                                               pcVariable, uiSize, uiStride, pvData, true);
    return pkMap->AddEntry(pcKey, uiFlags, uiExtra, uiRegister, uiCount, pcVariable, uiSize, uiStride, pvData, true);
}

// Bytes of one value of an attribute type; 0 for types a map cannot carry.
uint32_t NSFMapValueSize(uint32_t uiType)
{
    // Types 4 to 10 are made of floats: type 6 is three of them, 12 bytes, and type 9 is sixteen,
    // 64 bytes. NSFMapAttributeData relies on these sizes when it copies values, so a new type
    // needs a size here and must fit its buffer there.
    switch (uiType)
    {
    case 1: return 1;
    case 3:
    case 4: return 4;
    case 5: return 8;
    case 6: return 12;
    case 7:
    case 10: return 16;
    case 8: return 36;
    case 9: return 64;
    default: return 0;
    }
}

// The value of an attribute as a map entry's data; false for types a map cannot carry.
bool NSFMapAttributeData(const NSBAttributeDesc& kDesc, std::vector<uint8_t>& kData, uint32_t& uiStride)
{
    const uint32_t uiType = kDesc.GetType();
    uint32_t uiElementType = 0;
    uint32_t uiElementSize = 0;
    uint32_t uiElements = 0;
    // Arrays are tried first because their size comes from the element size and count, not from
    // the type table below.
    if (kDesc.GetValue_Array(uiElementType, uiElementSize, uiElements))
    {
        // The product is taken in 64 bits so that it cannot wrap: 65536 elements of 65536 bytes
        // would come out as 0 in 32 bits and pass the limit below.
        const uint64_t ullBytes = uint64_t(uiElementSize) * uiElements;
        // Empty arrays are refused, and so is anything above 16777216 bytes; exactly that size
        // still passes.
        if (uiElementSize == 0 || uiElements == 0 || ullBytes > (1u << 24))
            return false;
        kData.assign(static_cast<size_t>(ullBytes), 0);
        // The stride is one element while the data size is the whole array: ten elements of 12
        // bytes give 120 bytes with a stride of 12.
        uiStride = uiElementSize;
        return kDesc.GetArrayData(kData.data(), static_cast<uint32_t>(ullBytes));
    }
    const uint32_t uiSize = NSFMapValueSize(uiType);
    if (uiSize == 0)
        return false;
    kData.assign(uiSize, 0);
    uiStride = uiSize;
    // A bool travels as a single byte, 0 or 1, whatever the size of bool in memory.
    if (uiType == 1)
    {
        bool bValue = false;
        if (!kDesc.GetValue_Bool(bValue))
            return false;
        kData[0] = bValue ? 1 : 0;
        return true;
    }
    if (uiType == 3)
    {
        uint32_t uiValue = 0;
        if (!kDesc.GetValue_UnsignedInt(uiValue))
            return false;
        std::memcpy(kData.data(), &uiValue, sizeof(uiValue));
        return true;
    }
    // Sixteen floats hold the largest type, 9. Only the type's own size is copied out, so type 6
    // takes the first three.
    float afValues[16] = {};
    if (!kDesc.GetValue_Floats(uiType, afValues))
        return false;
    std::memcpy(kData.data(), afValues, uiSize);
    return true;
}

// The type an operation on two entries gives; 0 when the pair has no result.
uint32_t NSFMapOperatorResult(uint32_t uiOperator, uint32_t uiFirst, uint32_t uiSecond)
{
    struct Result
    {
        uint32_t m_uiFirst, m_uiSecond, m_uiResult;
    };
    // Rows are ordered pairs, first operand then second, and a pair without a row has no result.
    // For example 6 times 8 gives 6, while 5 times 6 is not listed and is refused.
    static const Result akMultiply[] = {{3, 3, 3},   {3, 4, 4},   {3, 5, 5},   {3, 6, 6},   {3, 7, 7},   {3, 8, 8},
                                        {3, 9, 9},   {3, 10, 10}, {4, 3, 4},   {4, 4, 4},   {4, 5, 5},   {4, 6, 6},
                                        {4, 7, 7},   {4, 8, 8},   {4, 9, 9},   {4, 10, 10}, {5, 3, 5},   {5, 4, 5},
                                        {5, 5, 5},   {6, 3, 6},   {6, 4, 6},   {6, 6, 6},   {6, 8, 6},   {7, 3, 7},
                                        {7, 4, 7},   {7, 7, 7},   {7, 9, 7},   {8, 3, 6},   {8, 4, 8},   {8, 6, 6},
                                        {8, 8, 8},   {9, 3, 9},   {9, 4, 9},   {9, 7, 7},   {9, 9, 9},   {9, 10, 10},
                                        {10, 3, 10}, {10, 4, 10}, {10, 7, 10}, {10, 9, 10}, {10, 10, 10}};
    // Division never yields type 3: 3 by 3 gives the float type 4. Order matters here too, since 5
    // by 3 gives 5 but 3 by 5 has no row.
    static const Result akDivide[] = {{3, 3, 4}, {3, 4, 4},   {4, 3, 4},   {4, 4, 4},   {5, 3, 5}, {5, 4, 5},
                                      {5, 5, 5}, {6, 3, 6},   {6, 4, 6},   {6, 6, 6},   {7, 3, 7}, {7, 4, 7},
                                      {7, 7, 7}, {10, 3, 10}, {10, 4, 10}, {10, 10, 10}};
    // Both sides must have the same type, except that 3 and 4 mix and give 4.
    static const Result akAdd[] = {{3, 3, 3}, {3, 4, 4}, {4, 3, 4}, {4, 4, 4}, {5, 5, 5},
                                   {6, 6, 6}, {7, 7, 7}, {8, 8, 8}, {9, 9, 9}, {10, 10, 10}};
    // The add table is the default, used for every operator code other than the two tested below.
    const Result* pkBegin = akAdd;
    const Result* pkEnd = akAdd + std::size(akAdd);
    if (uiOperator == 0x10000000u)
    {
        pkBegin = akMultiply;
        pkEnd = akMultiply + std::size(akMultiply);
    }
    else if (uiOperator == 0x20000000u)
    {
        pkBegin = akDivide;
        pkEnd = akDivide + std::size(akDivide);
    }
    for (const Result* pkResult = pkBegin; pkResult != pkEnd; pkResult++)
        if (pkResult->m_uiFirst == uiFirst && pkResult->m_uiSecond == uiSecond)
            return pkResult->m_uiResult;
    return 0;
}

// The type of an operand entry: its own type, or for an engine-defined value the type the
// program kind reads it as.
uint32_t NSFMapOperandType(const NSBConstantMap::NSBCM_Entry& kEntry)
{
    const uint32_t uiFlags = kEntry.GetFlags();
    // All kinds but the engine-defined one store their type in the low byte of the flags.
    if ((uiFlags & 0xF0000000u) != kNSFMapDefined)
        return uiFlags & 0xFF;
    // In a pixel map each engine-defined value counts as type 7, without looking at its key. This
    // depends on uiMapKind, which NSFBeginConstantMap sets.
    if (NSFState().uiMapKind == 1)
        return 7;
    return NiShaderConstantMap::GetPredefinedMappingType(kEntry.GetKey());
}

bool NSFMapOperandKindValid(const NSBConstantMap::NSBCM_Entry& kEntry)
{
    // Objects and the results of other operations are refused as operands, so operations cannot be
    // chained.
    const uint32_t uiKind = kEntry.GetFlags() & 0xF0000000u;
    return uiKind == kNSFMapConstant || uiKind == kNSFMapDefined || uiKind == kNSFMapAttribute ||
           uiKind == kNSFMapGlobal;
}

bool NSFMapOperandTypeValid(uint32_t uiType)
{
    // Only a first filter: a pair that passes still needs a row in the operator's table.
    return uiType != 0 && uiType != 1 && uiType != 2 && uiType != 11;
}

bool NSFMapSetupOperator(const char* pcKey, uint32_t uiRegister, uint32_t uiCount, const char* pcFirst,
                         uint32_t uiOperator, const char* pcSecond, bool bInverse, bool bTranspose)
{
    NSBConstantMap* pkMap = NSFState().pkConstantMap;
    if (!pkMap)
        return false;
    // Operands are looked up by key among the entries the map already has, so an operation written
    // before its operands fails here.
    NSBConstantMap::NSBCM_Entry* pkFirst = pkMap->GetEntryByKey(pcFirst);
    NSBConstantMap::NSBCM_Entry* pkSecond = pkMap->GetEntryByKey(pcSecond);
    if (!pkFirst || !pkSecond)
    {
        ReportParseError("CM_Operator operand not found\n");
        return false;
    }
    if (!NSFMapOperandKindValid(*pkFirst) || !NSFMapOperandKindValid(*pkSecond))
    {
        ReportParseError("CM_Operator operand INVALID TYPE\n");
        return false;
    }
    // The new entry stores positions, not names, so the map's entries must keep their order once
    // an operation refers to them.
    const int iFirst = pkMap->GetEntryIndex(pcFirst);
    const int iSecond = pkMap->GetEntryIndex(pcSecond);
    if (iFirst < 0 || iSecond < 0)
    {
        ReportParseError("CM_Operator operand INVALID INDEX\n");
        return false;
    }
    const uint32_t uiFirstType = NSFMapOperandType(*pkFirst);
    const uint32_t uiSecondType = NSFMapOperandType(*pkSecond);
    if (!NSFMapOperandTypeValid(uiFirstType) || !NSFMapOperandTypeValid(uiSecondType))
    {
        ReportParseError("Invalid Operator Type");
        return false;
    }
    // The order of the operands is kept, because the tables are not symmetric. A result of 0 stops
    // the entry before it reaches the map.
    const uint32_t uiResult = NSFMapOperatorResult(uiOperator, uiFirstType, uiSecondType);
    if (uiResult == 0)
    {
        ReportParseError("Invalid Operator - Result was invalid");
        return false;
    }
    // Positions take twelve bits each, below the operator's bits.
    const uint32_t uiExtra = (static_cast<uint32_t>(iFirst) & 0xFFF) |
                             ((static_cast<uint32_t>(iSecond) & 0xFFF) << 12) | uiOperator |
                             (bInverse ? 0x1000000u : 0u) | (bTranspose ? 0x2000000u : 0u);
    // Operands at positions 2 and 5, operator 0x10000000 and a transpose give the extra word 0x2 +
    // 0x5000 + 0x10000000 + 0x2000000 = 0x12005002. If both operands are of type 7 the flags are
    // 0x50000007. The entry has no data of its own, hence the null pointer and zero sizes.
    return NSFMapAdd(pcKey, kNSFMapOperator | uiResult, uiExtra, uiRegister, uiCount, nullptr, 0, 0, nullptr);
}

// Indexed by uiBone. NSFAddBoneMatrixEntry also reads the row count and the calculation method
// from the position, so the order must not change.
const char* const kNSFMapBoneKeys[] = {"BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3", "SkinBoneMatrix4"};
} // namespace

// Selects the next map of the given kind. The pass is tried first because the implementation stays
// current while one of its passes is open. Successive blocks get maps 0, 1, 2 and so on; the
// counters return to 0 in NSFEndPass and NSFEndImplementation.
void NSFBeginConstantMap(unsigned int uiKind)
{
    NSFParseState& kState = NSFState();
    // Kept for the whole block, as NSFMapOperandType needs it to type engine-defined operands.
    kState.uiMapKind = uiKind;
    // Cleared first, so that a block outside both a pass and an implementation leaves no map
    // rather than the previous one.
    kState.pkConstantMap = nullptr;
    const bool bPixel = uiKind == 1;
    if (NSBPass* pkPass = kState.pkPass)
    {
        // A reference, so the increment below moves the counter in the parse state itself.
        unsigned int& uiCounter = bPixel ? kState.uiPassPixelMaps : kState.uiPassVertexMaps;
        kState.pkConstantMap =
            bPixel ? pkPass->GetPixelConstantMap(uiCounter) : pkPass->GetVertexConstantMap(uiCounter);
        uiCounter++;
    }
    else if (NSBImplementation* pkImplementation = kState.pkImplementation)
    {
        unsigned int& uiCounter = bPixel ? kState.uiImplementationPixelMaps : kState.uiImplementationVertexMaps;
        kState.pkConstantMap = bPixel ? pkImplementation->GetPixelConstantMap(uiCounter)
                                      : pkImplementation->GetVertexConstantMap(uiCounter);
        uiCounter++;
    }
}

void NSFEndConstantMap()
{
    NSFState().pkConstantMap = nullptr;
}

// Blocks are not stacked: a second start is reported, its mask replaces the first, and one end
// closes the block.
void NSFBeginMapPlatformBlock(uint32_t uiPlatforms)
{
    NSFParseState& kState = NSFState();
    if (kState.bPlatformBlock)
        ReportParseError("Syntax Error: Embedded ConstantMap Platform-block");
    kState.bPlatformBlock = true;
    kState.uiPlatformMask = uiPlatforms;
}

void NSFEndMapPlatformBlock()
{
    // The mask keeps its value; this flag alone sends later entries back to the main list.
    NSFState().bPlatformBlock = false;
}

void NSFAddBoneMatrixEntry(unsigned int uiBone, const char* pcVariable, int32_t iRegister, int32_t iExtra,
                           int32_t iBones)
{
    NSFParseState& kState = NSFState();
    const uint32_t uiRows = (uiBone == 0 || uiBone == 2) ? 3u : 4u;
    const uint32_t uiBones = static_cast<uint32_t>(iBones);
    // The bone count fills the upper half and the caller's extra value the lower half. For
    // "BoneMatrix3" with 30 bones and an extra of 0 this is 0x1E0000, and the entry spans 3 * 30 =
    // 90 registers.
    const uint32_t uiExtra = (uiBones << 16) | (static_cast<uint32_t>(iExtra) & 0xFFFF);
    NSFMapAdd(kNSFMapBoneKeys[uiBone & 3], kNSFMapDefined, uiExtra,
              pcVariable ? kNSFMapNoRegister : static_cast<uint32_t>(iRegister), uiRows * uiBones, pcVariable, 0, 0,
              nullptr);
    // Bone entries also set requirements of the implementation, including entries in the map of
    // one of its passes. The last bone entry read decides both fields.
    if (!kState.pkImplementation)
        return;
    NSBRequirements* pkRequirements = kState.pkImplementation->GetRequirements();
    pkRequirements->m_uiBoneMatrixRegisters = uiRows;
    pkRequirements->m_uiBoneCalcMethod = uiBone < 2 ? 1u : 0u;
}

// No type is stored and the count is passed as 0; an operation that uses the entry works out the
// type from the map kind or the key.
void NSFAddDefinedEntry(const char* pcKey, const char* pcVariable, int32_t iRegister, int32_t iExtra)
{
    NSFMapAdd(pcKey, kNSFMapDefined, static_cast<uint32_t>(iExtra),
              pcVariable ? kNSFMapNoRegister : static_cast<uint32_t>(iRegister), 0, pcVariable, 0, 0, nullptr);
}

void NSFAddObjectEntry(const char* pcLocalName, const char* pcMapping, const char* pcVariable, int32_t iRegister)
{
    NSFParseState& kState = NSFState();
    // The object must already be in the shader's object table, so that table has to come before
    // the constant maps that use it.
    const NSBObjectTable::ObjectDesc* pkObject =
        kState.pkShader ? kState.pkShader->GetObjectTable()->GetObjectByName(pcLocalName) : nullptr;
    if (!pkObject)
    {
        NiShaderFactory::ReportError(1, 0, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
                                     NSFMapPath(), NSFMapLine(), pcLocalName);
        return;
    }
    unsigned int uiMapping = 0;
    // The lookup runs first and fills uiMapping; the type check is reached only when it succeeds.
    // Both failures share one message.
    if (!NiShaderConstantMap::LookUpObjectMapping(pcMapping, uiMapping) ||
        !NiShaderConstantMap::IsObjectMappingValidForType(uiMapping, pkObject->m_uiType))
    {
        NiShaderFactory::ReportError(1, 0,
                                     pcVariable ? "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n"
                                                  "    Local name = %s\n    Object mapping = %s\n"
                                                : "* PARSE ERROR: %s\n    IsObjectMappingValidForType at line %d\n"
                                                  "    Object name = %s\n    Object mapping = %s\n",
                                     NSFMapPath(), NSFMapLine(), pcLocalName, pcMapping);
        return;
    }
    // Joining both names keeps entries apart when one object is used through several mappings:
    // mapping "M" and object "Lamp" give the key "M@@Lamp".
    const std::string kKey = std::string(pcMapping) + "@@" + pcLocalName;
    // The object type sits one byte higher than the value type of other kinds, so type 2 gives the
    // flags 0x60000200. The extra word is the object's index.
    NSFMapAdd(kKey.c_str(), kNSFMapObject | (pkObject->m_uiType << 8), pkObject->m_uiIndex,
              pcVariable ? kNSFMapNoRegister : static_cast<uint32_t>(iRegister), 0, pcVariable, 0, 0, nullptr);
}

void NSFAddAttributeEntry(const char* pcName, int32_t iRegister, int32_t iCount, int32_t iExtra, bool bGlobal)
{
    NSFParseState& kState = NSFState();
    // Collects every way to fail: no map, no shader, an unknown name, a type that cannot be
    // carried, or an entry the map refuses. All of them end in the one report below.
    bool bAdded = false;
    if (kState.pkConstantMap && kState.pkShader)
    {
        NSBAttributeTable* pkTable =
            bGlobal ? kState.pkShader->GetGlobalAttributeTable() : kState.pkShader->GetAttributeTable();
        const NSBAttributeDesc* pkDesc = pkTable->GetAttributeByName(pcName);
        std::vector<uint8_t> kData;
        uint32_t uiStride = 0;
        // The attribute's present value goes into the entry as its data. The caller's extra value
        // is used for plain attributes only; global ones store 0.
        if (pkDesc && NSFMapAttributeData(*pkDesc, kData, uiStride))
            bAdded = NSFMapAdd(pcName, (bGlobal ? kNSFMapGlobal : kNSFMapAttribute) | pkDesc->GetType(),
                               bGlobal ? 0u : static_cast<uint32_t>(iExtra), static_cast<uint32_t>(iRegister),
                               static_cast<uint32_t>(iCount), nullptr, static_cast<uint32_t>(kData.size()), uiStride,
                               kData.data());
    }
    if (!bAdded)
        ReportParseError("Syntax Error: AddAttributeToConstantMap!");
}

void NSFAddConstantEntry(const char* pcName, int32_t iRegister, int32_t iCount)
{
    // The list must be filled before this call. Its length alone sets the data size, so eight
    // floats give 32 bytes, while iCount is passed on separately.
    const std::vector<float>& kFloats = NSFState().kFloats;
    NSFMapAdd(pcName, kNSFMapConstant | 4u, 0, static_cast<uint32_t>(iRegister), static_cast<uint32_t>(iCount), nullptr,
              static_cast<uint32_t>(kFloats.size() * sizeof(float)), sizeof(float), kFloats.data());
}

void NSFAddOperatorEntry(const char* pcKey, int32_t iRegister, int32_t iCount, const char* pcFirst, uint32_t uiOperator,
                         const char* pcSecond, bool bInverse, bool bTranspose)
{
    // NSFMapSetupOperator usually reports the exact cause first, so a bad operation gives two
    // messages; with no open map this is the only one of the two.
    if (!NSFMapSetupOperator(pcKey, static_cast<uint32_t>(iRegister), static_cast<uint32_t>(iCount), pcFirst,
                             uiOperator, pcSecond, bInverse, bTranspose))
        ReportParseError("Syntax Error: SetupOperatorEntry!");
}
