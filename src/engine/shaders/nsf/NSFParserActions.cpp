/*
 * Turns parsed NSF grammar pieces into calls on the shader objects being built, with the shared
 * NSFParseState as the only link between one action and the next. A shader action creates the
 * holder and shader, the table and user data actions then aim the state's pointers at a target,
 * and the push actions collect floats and ranges for the adders that follow. The adders read those
 * lists and write to the current target, so the begin action has to come before them and the end
 * action after. With no target set, an adder stores nothing. A refused add is reported with path
 * and line, and control returns to the caller as usual, so parsing can go on.
 */
#include "engine/shaders/nsf/NSFParserActions.h"

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBConstantMap.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/shaders/nsf/NSFShaderParser.h"

#include <cstring>

namespace
{
const char* NSFActionPath()
{
    return NSFState().kPath.c_str();
}

int NSFActionLine()
{
    return NSFState().iLine;
}

// The values of the float list, padded with zeros or cut (with a warning) to the count.
void NSFFitFloats(unsigned int uiExpected)
{
    // Afterwards the list holds exactly uiExpected values, which lets callers pass its raw data to
    // code that reads that many. The warning is issued before the cut so that it still shows the
    // count that was found.
    std::vector<float>& kFloats = NSFState().kFloats;
    if (kFloats.size() > uiExpected)
    {
        NiShaderFactory::ReportError(1, 1, "* PARSE WARNING: %s(%d):\n    Expected %u float values but found %u\n",
                                     NSFActionPath(), NSFActionLine(), uiExpected,
                                     static_cast<unsigned int>(kFloats.size()));
        kFloats.resize(uiExpected);
    }
    else if (kFloats.size() < uiExpected)
    {
        kFloats.resize(uiExpected, 0.0f);
    }
}

void NSFReportAdder(const char* pcAdder, const char* pcName)
{
    NiShaderFactory::ReportError(1, 1, "* PARSE ERROR: %s\n    %s at line %d\n    Desc name = %s\n", NSFActionPath(),
                                 pcAdder, NSFActionLine(), pcName);
}

const char* NSFAdderName(uint32_t uiType)
{
    switch (uiType)
    {
    case 4: return "AddAttribDesc_Float";
    case 5: return "AddAttribDesc_Point2";
    case 6: return "AddAttribDesc_Point3";
    case 7: return "AddAttribDesc_Point4";
    case 8: return "AddAttribDesc_Matrix3";
    // Type 9 and any type without a case of its own end up here, matching the last branch of
    // NSFAddFloats.
    default: return "AddAttribDesc_Matrix4";
    }
}

// How many floats one element of a type takes. Type 4 falls to the default of 1. An array of three
// type 8 elements therefore needs 3 * 9 = 27 floats.
unsigned int NSFValuesPerElement(uint32_t uiType)
{
    switch (uiType)
    {
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 9;
    case 9: return 16;
    default: return 1;
    }
}

// The type of a user data entry of n floats; 0 for a count no type holds.
uint32_t NSFUserDataFloatType(size_t uiCount)
{
    switch (uiCount)
    {
    // The count alone picks the type, so the mapping has gaps: 3 floats give type 6 and 12 give
    // type 13, while 5 floats give 0, which the caller treats as an error.
    case 1: return 4;
    case 2: return 5;
    case 3: return 6;
    case 4: return 7;
    case 8: return 12;
    case 9: return 8;
    case 12: return 13;
    case 16: return 9;
    default: return 0;
    }
}

void NSFAddUserDataEntry(const char* pcKey, uint32_t uiFlags, uint32_t uiSize, uint32_t uiStride, const void* pvData)
{
    NSBUserDefinedDataBlock* pkBlock = NSFState().pkUserDataBlock;
    // No block is open when NSFBeginUserData found no owner for the data; the entry is then
    // dropped without a report.
    if (!pkBlock)
        return;
    if (!pkBlock->AddEntry(pcKey, uiFlags, uiSize, uiStride, pvData, true))
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = %s\n"
                                     "    Failed to add!\n",
                                     NSFActionPath(), NSFActionLine(), pcKey);
}
} // namespace

// ---- descriptions ----

char* NSFCutDescription(char* pcText)
{
    // Cuts in place, so the caller keeps the same buffer. Exactly 6143 characters pass unchanged;
    // the terminator lands at index 6143, inside a buffer of the quoted string minimum.
    if (pcText && std::strlen(pcText) > NSF_DESCRIPTION_MAXIMUM)
        pcText[NSF_DESCRIPTION_MAXIMUM] = '\0';
    return pcText;
}

// Appends the second text to the first, frees the second and returns the first, so pcMore must not
// be used after the call.
char* NSFJoinDescription(char* pcText, char* pcMore)
{
    // Both buffers hold at least NSF_QUOTE_MINIMUM + 1 bytes and the first is already cut.
    const size_t uiHave = std::strlen(pcText);
    // This is unsigned, so it relies on the first text being no longer than the maximum; a longer
    // one would wrap to a huge room. With 6000 characters present the room is 143, and a second
    // text of 200 loses its last 57.
    const size_t uiRoom = NSF_DESCRIPTION_MAXIMUM - uiHave;
    const size_t uiMore = std::strlen(pcMore);
    const size_t uiTake = uiMore < uiRoom ? uiMore : uiRoom;
    std::memcpy(pcText + uiHave, pcMore, uiTake);
    pcText[uiHave + uiTake] = '\0';
    NSFFreeText(pcMore);
    return pcText;
}

// ---- shader block ----

void NSFBeginShader(const char* pcName)
{
    NSFParseState& kState = NSFState();
    // Clearing comes first, so it cannot undo the holder and shader pointers stored below.
    kState.ClearContext();
    NSFParsedShader* pkHolder = new NSFParsedShader;
    // The list keeps the holder after the shader's end; the state's pointers only borrow it, which
    // is why NSFEndShader resets them without deleting anything.
    NSFParsedShaderList().push_back(pkHolder);
    kState.pkHolder = pkHolder;
    kState.pkShader = pkHolder->GetShader();
    kState.pkShader->SetName(pcName);
}

void NSFSetShaderDescription(const char* pcText)
{
    if (NSBShader* pkShader = NSFState().pkShader)
        pkShader->SetDescription(pcText ? pcText : "");
}

void NSFEndShader()
{
    NSFState().pkHolder = nullptr;
    NSFState().pkShader = nullptr;
}

// ---- working lists ----

void NSFPushFloat(float fValue)
{
    NSFState().kFloats.push_back(fValue);
}

void NSFClearLists()
{
    // Empties the values only. The range flag stays as it was and is changed through
    // NSFSetRangePresent.
    NSFParseState& kState = NSFState();
    kState.kFloats.clear();
    kState.kLow.Clear();
    kState.kHigh.Clear();
}

void NSFPushLow(float fValue)
{
    NSFState().kLow.Append(fValue);
}

void NSFPushHigh(float fValue)
{
    NSFState().kHigh.Append(fValue);
}

void NSFPushRange(float fLow, float fHigh)
{
    // Adding one value to each list keeps them in step: index i of both lists describes the same
    // component.
    NSFPushLow(fLow);
    NSFPushHigh(fHigh);
    NSFSetRangePresent(true);
}

void NSFSetRangePresent(bool bPresent)
{
    NSFState().bRangePresent = bPresent;
}

// ---- attributes ----

void NSFBeginAttributeTable(bool bGlobal)
{
    NSFParseState& kState = NSFState();
    kState.bGlobalTable = bGlobal;
    // Reset first so that a table from an earlier block cannot receive attributes when there is no
    // shader.
    kState.pkAttributeTable = nullptr;
    if (kState.pkShader)
        kState.pkAttributeTable =
            bGlobal ? kState.pkShader->GetGlobalAttributeTable() : kState.pkShader->GetAttributeTable();
}

void NSFEndAttributeTable()
{
    NSFState().pkAttributeTable = nullptr;
    NSFState().bGlobalTable = false;
}

void NSFAddBool(const char* pcName, int32_t iArtist, uint8_t ucValue)
{
    NSBAttributeTable* pkTable = NSFState().pkAttributeTable;
    // An artist value of 0 marks the attribute as hidden, and any other value leaves it visible.
    // The other attribute adders follow the same rule.
    if (pkTable && !pkTable->AddAttribDesc_Bool(pcName, nullptr, iArtist == 0, ucValue != 0))
        NSFReportAdder("AddAttribDesc_Bool", pcName);
}

void NSFAddUnsignedInt(const char* pcName, int32_t iArtist, uint32_t uiValue)
{
    NSFParseState& kState = NSFState();
    uint32_t uiLow = 0;
    uint32_t uiHigh = 0;
    // Global tables and attributes without a range pass 0 for both ends.
    if (kState.bRangePresent && !kState.bGlobalTable)
    {
        // Truncated toward zero; negative or huge ends saturate instead of wrapping.
        const float fLow = kState.kLow.afValues[0];
        const float fHigh = kState.kHigh.afValues[0];
        // The upper limit is the largest float below 2^32, since converting a float beyond the
        // integer's range is undefined. A low end of 3.9 becomes 3, -2 becomes 0 and 5e9 becomes
        // 0xFFFFFFFF.
        uiLow = fLow <= 0.0f ? 0u : (fLow >= 4294967040.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(fLow));
        uiHigh = fHigh <= 0.0f ? 0u : (fHigh >= 4294967040.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(fHigh));
    }
    NSBAttributeTable* pkTable = kState.pkAttributeTable;
    if (pkTable && !pkTable->AddAttribDesc_UnsignedInt(pcName, nullptr, iArtist == 0, uiValue, uiLow, uiHigh))
        NSFReportAdder("AddAttribDesc_UnsignedInt", pcName);
}

void NSFAddFloats(uint32_t uiType, const char* pcName, int32_t iMultiplicity, int32_t iArtist)
{
    NSFParseState& kState = NSFState();
    const unsigned int uiElements = iMultiplicity > 0 ? static_cast<unsigned int>(iMultiplicity) : 1u;
    // Multiplied in 64 bits because a large multiplicity times 16 would overflow 32 bits and could
    // slip under the limit below.
    const unsigned long long ullExpected = static_cast<unsigned long long>(uiElements) * NSFValuesPerElement(uiType);
    // An element count no table could hold is refused before any list grows to it.
    if (ullExpected > (1u << 20))
    {
        NSFReportAdder(NSFAdderName(uiType), pcName);
        return;
    }
    // Has to run before the data pointer is taken, because resizing may move the vector's storage.
    // It also makes the fixed-size reads below valid when too few floats were given.
    NSFFitFloats(static_cast<unsigned int>(ullExpected));
    NSBAttributeTable* pkTable = kState.pkAttributeTable;
    if (!pkTable)
        return;
    const bool bHidden = iArtist == 0;
    const float* pfValues = kState.kFloats.data();
    // The range arrays have a fixed size, so reading up to four components stays in bounds even if
    // fewer were pushed.
    const float* pfLow = kState.kLow.afValues;
    const float* pfHigh = kState.kHigh.afValues;
    bool bAdded = false;
    // Any positive multiplicity makes an array, even 1, and arrays take no range. Zero or a
    // negative value means a single attribute.
    if (iMultiplicity > 0)
        bAdded = pkTable->AddAttribDesc_Array(pcName, nullptr, bHidden, uiType, uiElements, pfValues);
    else if (uiType == 4)
        bAdded = pkTable->AddAttribDesc_Float(pcName, nullptr, bHidden, pfValues[0], pfLow[0], pfHigh[0]);
    else if (uiType == 5)
        bAdded = pkTable->AddAttribDesc_Point2(pcName, nullptr, bHidden, pfValues, pfLow, pfHigh);
    else if (uiType == 6)
        bAdded = pkTable->AddAttribDesc_Point3(pcName, nullptr, bHidden, pfValues, pfLow, pfHigh);
    else if (uiType == 7)
        bAdded = pkTable->AddAttribDesc_Point4(pcName, nullptr, bHidden, pfValues, pfLow, pfHigh);
    else if (uiType == 8)
        bAdded = pkTable->AddAttribDesc_Matrix3(pcName, nullptr, bHidden, pfValues);
    else
        bAdded = pkTable->AddAttribDesc_Matrix4(pcName, nullptr, bHidden, pfValues);
    if (!bAdded)
        NSFReportAdder(NSFAdderName(uiType), pcName);
}

void NSFAddColor(const char* pcName, int32_t iArtist)
{
    NSFParseState& kState = NSFState();
    std::vector<float>& kFloats = kState.kFloats;
    // Leaves 3 or 4 values, and that count then picks the adder: 2 floats are padded to 3 and give
    // a Color, while 6 are cut to 4 with a warning and give a ColorA.
    if (kFloats.size() < 3)
    {
        kFloats.resize(3, 0.0f);
    }
    else if (kFloats.size() > 4)
    {
        NiShaderFactory::ReportError(1, 1, "* PARSE WARNING: %s(%d):\n    Expected 3 or 4 float values but found %u\n",
                                     NSFActionPath(), NSFActionLine(), static_cast<unsigned int>(kFloats.size()));
        kFloats.resize(4);
    }
    NSBAttributeTable* pkTable = kState.pkAttributeTable;
    if (!pkTable)
        return;
    const bool bHidden = iArtist == 0;
    if (kFloats.size() == 3)
    {
        if (!pkTable->AddAttribDesc_Color(pcName, nullptr, bHidden, kFloats.data(), kState.kLow.afValues,
                                          kState.kHigh.afValues))
            NSFReportAdder("AddAttribDesc_Color", pcName);
    }
    else if (!pkTable->AddAttribDesc_ColorA(pcName, nullptr, bHidden, kFloats.data(), kState.kLow.afValues,
                                            kState.kHigh.afValues))
    {
        NSFReportAdder("AddAttribDesc_ColorA", pcName);
    }
}

void NSFAddTexture(const char* pcName, int32_t iArtist, int32_t iSlot, const char* pcFile)
{
    NSFParseState& kState = NSFState();
    // A slot of 0 or more is used as given and does not move the counter. A negative one takes the
    // next automatic slot, so slots -1, 5, -1 starting from a counter of 0 give 0, 5 and 1.
    uint32_t uiSlot = 0;
    if (iSlot >= 0)
        uiSlot = static_cast<uint32_t>(iSlot);
    else
        uiSlot = kState.uiTextureSlot++;
    NSBAttributeTable* pkTable = kState.pkAttributeTable;
    if (pkTable && !pkTable->AddAttribDesc_Texture(pcName, nullptr, iArtist == 0, uiSlot, pcFile ? pcFile : ""))
        NSFReportAdder("AddAttribDesc_Texture", pcName);
}

// ---- objects ----

void NSFBeginObjectTable()
{
    NSBShader* pkShader = NSFState().pkShader;
    // Without a shader the table is null, and NSFAddObject then ignores its entries.
    NSFState().pkObjectTable = pkShader ? pkShader->GetObjectTable() : nullptr;
}

void NSFEndObjectTable()
{
    NSFState().pkObjectTable = nullptr;
}

void NSFAddObject(const char* pcName, int32_t iType, int32_t iIndex)
{
    NSBObjectTable* pkTable = NSFState().pkObjectTable;
    if (pkTable && !pkTable->AddObject(pcName, static_cast<uint32_t>(iType), static_cast<uint32_t>(iIndex)))
        NiShaderFactory::ReportError(1, 1, "* PARSE ERROR: %s\n    AddObject at line %d\n    Object name = %s\n",
                                     NSFActionPath(), NSFActionLine(), pcName);
}

// ---- user data ----

void NSFBeginUserData(const char* pcName)
{
    NSFParseState& kState = NSFState();
    // Floats left by earlier attributes would otherwise count towards the first float entry and
    // change its type.
    NSFClearLists();
    kState.pkUserDataSet = nullptr;
    kState.pkUserDataBlock = nullptr;
    NSBUserDefinedDataSet* pkSet = nullptr;
    // The innermost open owner gets the data: the pass, then the implementation, then the shader.
    // Its set is created on first use and shared by its later blocks.
    if (kState.pkPass)
    {
        if (!kState.pkPass->m_spUserDefinedDataSet)
            kState.pkPass->m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
        pkSet = kState.pkPass->m_spUserDefinedDataSet;
    }
    else if (kState.pkImplementation)
    {
        if (!kState.pkImplementation->m_spUserDefinedDataSet)
            kState.pkImplementation->m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
        pkSet = kState.pkImplementation->m_spUserDefinedDataSet;
    }
    else if (NSBShader* pkShader = kState.pkShader)
    {
        pkSet = pkShader->GetUserDefinedDataSet();
        if (!pkSet)
        {
            pkSet = new NSBUserDefinedDataSet;
            pkShader->SetUserDefinedDataSet(pkSet);
        }
    }
    if (!pkSet)
        return;
    kState.pkUserDataSet = pkSet;
    // Looks the name up without creating it, so a repeated name can be told from a new one. A
    // repeat is reported, yet its existing block becomes current and receives the entries that
    // follow.
    NSBUserDefinedDataBlock* pkBlock = pkSet->GetBlock(pcName, false);
    if (pkBlock)
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    UserDefinedDataBlock at line %d\n    Name = %s\n"
                                     "    ALREADY EXISTS!\n",
                                     NSFActionPath(), NSFActionLine(), pcName);
    else
        pkBlock = pkSet->GetBlock(pcName, true);
    kState.pkUserDataBlock = pkBlock;
}

void NSFEndUserData()
{
    NSFState().pkUserDataSet = nullptr;
    NSFState().pkUserDataBlock = nullptr;
}

void NSFAddUserDataInt(const char* pcKey, int32_t iValue)
{
    // The address of a local is enough only if AddEntry is done with the data on return; the value
    // is gone once this function ends.
    NSFAddUserDataEntry(pcKey, 0x30000003u, 4, 4, &iValue);
}

void NSFAddUserDataBool(const char* pcKey, uint8_t ucValue)
{
    // Any nonzero value is stored as 1, so the entry's single byte is either 0 or 1.
    const uint8_t ucByte = ucValue ? 1 : 0;
    NSFAddUserDataEntry(pcKey, 0x30000001u, 1, 1, &ucByte);
}

void NSFAddUserDataFloats(const char* pcKey)
{
    std::vector<float>& kFloats = NSFState().kFloats;
    const uint32_t uiType = NSFUserDataFloatType(kFloats.size());
    if (uiType == 0)
    {
        // A bad count gives two reports, the first with the line and the second with the entry's
        // key, and nothing is added.
        NiShaderFactory::ReportError(1, 0, "* %s(%d): Unsupported or unexpected attribute size\n", NSFActionPath(),
                                     NSFActionLine());
        NiShaderFactory::ReportError(1, 1,
                                     "* PARSE ERROR: %s\n    UserDefinedData at line %d\n    Name = %s\n"
                                     "    Invalid number of floats!\n",
                                     NSFActionPath(), NSFActionLine(), pcKey);
    }
    else
    {
        const uint32_t uiBytes = static_cast<uint32_t>(kFloats.size() * sizeof(float));
        // The type goes into the low bits of the flags. Three floats give type 6, so flags
        // 0x30000006, a size of 12 bytes and a stride of 4.
        NSFAddUserDataEntry(pcKey, 0x30000000u | uiType, uiBytes, 4, kFloats.data());
    }
    // Runs after success and failure alike, so the next entry counts only its own floats.
    NSFClearLists();
}

void NSFAddUserDataText(const char* pcKey, const char* pcText)
{
    // The length leaves out the terminator, so "abc" is added with size and stride 3, and the size
    // has to tell where the text ends.
    const uint32_t uiLength = static_cast<uint32_t>(std::strlen(pcText));
    NSFAddUserDataEntry(pcKey, 0x30000002u, uiLength, uiLength, pcText);
}
