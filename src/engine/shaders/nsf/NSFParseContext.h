#pragma once
// What the NSF scanner and parser share while one file is compiled: the line counter, the
// last token's text, the error count, the working lists and the objects being built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NSBAttributeTable;
class NSBConstantMap;
class NSBImplementation;
class NSBObjectTable;
class NSBPackingDef;
class NSBPass;
class NSBRequirements;
class NSBShader;
class NSBStateGroup;
class NSBTexture;
class NSBTextureStage;
class NSBUserDefinedDataBlock;
class NSBUserDefinedDataSet;
class NSFParsedShader;

// A quoted string's buffer holds at least this many characters, so descriptions can join.
constexpr size_t NSF_QUOTE_MINIMUM = 6144;
// The longest joined description kept.
constexpr size_t NSF_DESCRIPTION_MAXIMUM = 6143;
// Range lists keep at most this many values each; further ones are dropped.
constexpr unsigned int NSF_RANGE_CAPACITY = 63;

struct NSFRangeList
{
    float afValues[NSF_RANGE_CAPACITY] = {};
    unsigned int uiCount = 0;

    void Clear();
    void Append(float fValue);
};

struct NSFParseState
{
    // The file being read (its path as given, or a name for text given in memory).
    std::string kPath;
    bool bFileOpen = false;
    const char* pcText = nullptr;
    size_t uiSize = 0;
    size_t uiPosition = 0;

    int iLine = 1;
    std::string kTokenText;
    // -1: no error yet; each counted error raises it by one.
    int iErrorCount = -1;

    std::vector<float> kFloats;
    NSFRangeList kLow;
    NSFRangeList kHigh;
    bool bRangePresent = false;

    NSFParsedShader* pkHolder = nullptr;
    NSBShader* pkShader = nullptr;
    unsigned int uiTextureSlot = 0;
    unsigned int uiImplementationIndex = 0;
    NSBAttributeTable* pkAttributeTable = nullptr;
    bool bGlobalTable = false;
    NSBObjectTable* pkObjectTable = nullptr;
    NSBUserDefinedDataSet* pkUserDataSet = nullptr;
    NSBUserDefinedDataBlock* pkUserDataBlock = nullptr;

    NSBPackingDef* pkPackingDef = nullptr;
    // Kept from one packing definition to the next of the same shader.
    uint32_t uiStream = 0;
    // Tesselator, usage and usage index of the packing entry being read.
    uint32_t uiPackingTesselator = 0;
    uint32_t uiPackingUsage = 14;
    uint32_t uiPackingUsageIndex = 0;
    NSBImplementation* pkImplementation = nullptr;
    unsigned int uiPassIndex = 0;
    NSBRequirements* pkRequirements = nullptr;
    NSBStateGroup* pkStateGroup = nullptr;
    NSBPass* pkPass = nullptr;
    // Platform flags of the last platform list of a program or constant-map block; kept after it.
    uint32_t uiPlatformMask = 0;
    // The program kind of an open program block: 0 vertex, 1 pixel.
    unsigned int uiProgramKind = 0;

    // The constant map being filled, its program kind (0 vertex, 1 pixel) and the maps opened
    // so far in the current pass and at the current implementation's level.
    NSBConstantMap* pkConstantMap = nullptr;
    unsigned int uiMapKind = 0;
    bool bPlatformBlock = false;
    unsigned int uiPassVertexMaps = 0;
    unsigned int uiPassPixelMaps = 0;
    unsigned int uiImplementationVertexMaps = 0;
    unsigned int uiImplementationPixelMaps = 0;

    NSBTextureStage* pkStage = nullptr;
    NSBTexture* pkTexture = nullptr;
    // Where applied state entries go: 0 the render-state group, 1 the current stage's stage
    // states, 2 its sampler states.
    unsigned int uiStateTarget = 0;

    // The state entry being read, applied to the current group when the entry ends.
    uint32_t uiPendingState = 0;
    uint32_t uiPendingValue = 0;
    bool bPendingValid = false;
    bool bPendingUseMapValue = false;

    // The objects of the table at a shader's opening brace.
    void ClearContext();
};

NSFParseState& NSFState();

// Scanner side.
size_t NSFScannerRead(char* pcBuffer, size_t uiMax);
void NSFScannerReset();
void NSFScannerShutdown();
int32_t NSFScanInt(const char* pcText);
float NSFScanFloat(const char* pcText);
uint32_t NSFScanHex(const char* pcText);
uint32_t NSFScanVersion(const char* pcText);
// A heap copy (NiMemAlloc) of uiLength characters in a buffer of at least uiMinimum + 1 bytes.
char* NSFCopyText(const char* pcText, size_t uiLength, size_t uiMinimum);
void NSFFreeText(char* pcText);
void NSFEchoStray(char cCharacter);
void NSFReportUnterminatedComment();

// The counted error report.
void ReportParseError(const char* pcMessage);
// Runs the grammar over the current source; 0 at the end of the file, 1 after a syntax error,
// 2 when the parser's stack ran out.
int NSFRunGrammar();
// After a syntax error: reads the rest of the input, freeing the values of its tokens.
void NSFDrainTokens();

// One token of a text, as the grammar numbers it: 0 the end, 1 the error token, 2 an undefined
// token, the named tokens from 3 on. For tools and tests of the scanner.
struct NSFToken
{
    int iSymbol = 0;
    int iLine = 0;
    int32_t iValue = 0;
    float fValue = 0.0f;
    std::string kText;
};
// Every token up to the end of the text (the end token last).
std::vector<NSFToken> NSFScanText(const char* pcText, size_t uiSize);
// The token's name as syntax errors give it; null outside the token numbers.
const char* NSFTokenName(int iSymbol);
