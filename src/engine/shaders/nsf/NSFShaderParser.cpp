/*
 * Compiles a folder of NSF text into NSB files. RunParser creates the single parser, which first
 * collects matching paths and then parses them one after another. ParseText resets the shared
 * state behind NSFState(), runs the grammar over the text and leaves the shaders in a shared list,
 * from which CompileFiles saves them before clearing it for the next file. Because state and list
 * are shared, one parse must finish, and its shaders be used, before the next begins. Errors are
 * counted in that state and decide whether a file's shaders are written.
 */
#include "engine/shaders/nsf/NSFShaderParser.h"

#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsf/NSFParseContext.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"
#include "engine/system/NiSystem.h"
#include "platform/os/FindFile.h"
#include "platform/os/HexDigit.h"
#include "platform/os/Log.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
// Directory and full-path buffers of the file search, as on the system the files come from.
constexpr size_t kNSFPathBuffer = 260;
constexpr size_t kNSFShaderNameMaximum = 255;

// Entering "." or ".." during a recursive search would visit the same folders again and again.
bool NSFIsDotEntry(const char* pcName)
{
    return std::strcmp(pcName, ".") == 0 || std::strcmp(pcName, "..") == 0;
}

// Clamps instead of cutting off high bits: 3000000000 becomes 2147483647.
int32_t NSFSaturateToInt(long long llValue)
{
    if (llValue > INT32_MAX)
        return INT32_MAX;
    if (llValue < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(llValue);
}
} // namespace

NSFShaderParser* NSFShaderParser::ms_pkParser = nullptr;

// ---- parse state ----

void NSFRangeList::Clear()
{
    std::memset(afValues, 0, sizeof(afValues));
    uiCount = 0;
}

void NSFRangeList::Append(float fValue)
{
    // Values beyond the capacity are dropped silently, and the count stays at the capacity.
    if (uiCount < NSF_RANGE_CAPACITY)
        afValues[uiCount++] = fValue;
}

// Forgets where the grammar stands, without deleting what the pointers refer to. Text, position,
// line, path, floats and error count are not touched; ParseText handles those itself.
void NSFParseState::ClearContext()
{
    pkHolder = nullptr;
    pkShader = nullptr;
    uiTextureSlot = 0;
    uiImplementationIndex = 0;
    pkAttributeTable = nullptr;
    bGlobalTable = false;
    pkObjectTable = nullptr;
    pkUserDataSet = nullptr;
    pkUserDataBlock = nullptr;
    pkPackingDef = nullptr;
    uiStream = 0;
    pkImplementation = nullptr;
    uiPassIndex = 0;
    pkRequirements = nullptr;
    pkStateGroup = nullptr;
    pkPass = nullptr;
    pkConstantMap = nullptr;
    pkStage = nullptr;
    pkTexture = nullptr;
    uiStateTarget = 0;
    uiPassVertexMaps = 0;
    uiPassPixelMaps = 0;
    uiImplementationVertexMaps = 0;
    uiImplementationPixelMaps = 0;
}

NSFParseState& NSFState()
{
    // Built on the first call and kept until the program ends, so whatever a parse leaves in it is
    // seen by the next one.
    static NSFParseState s_kState;
    return s_kState;
}

// ---- scanner helpers ----

size_t NSFScannerRead(char* pcBuffer, size_t uiMax)
{
    // Copies the next piece of the text and moves the position on, so repeated calls walk through
    // it. A result of 0 means the end, or no text at all.
    NSFParseState& kState = NSFState();
    size_t uiCount = 0;
    while (uiCount < uiMax && kState.pcText && kState.uiPosition < kState.uiSize)
    {
        // The unsigned cast matters: where char is signed, byte 0xFF would read as -1 and never
        // equal 0xFF.
        const unsigned char ucByte = static_cast<unsigned char>(kState.pcText[kState.uiPosition]);
        // A byte 0xFF ends the input, as the end of the text does.
        if (ucByte == 0xFF)
        {
            // Moving to the end makes later calls return 0 too: from "AB", 0xFF, "CD" the scanner
            // gets two bytes and never sees the rest.
            kState.uiPosition = kState.uiSize;
            break;
        }
        pcBuffer[uiCount++] = static_cast<char>(ucByte);
        kState.uiPosition++;
    }
    return uiCount;
}

int32_t NSFScanInt(const char* pcText)
{
    errno = 0;
    // strtoll stops at the first non-digit and clamps at its own limits, so "12abc" gives 12 and
    // text without a number gives 0.
    const long long llValue = std::strtoll(pcText, nullptr, 10);
    return NSFSaturateToInt(llValue);
}

float NSFScanFloat(const char* pcText)
{
    const double dValue = std::strtod(pcText, nullptr);
    // Catches infinity and NaN as well as large finite values, so the cast to float below stays in
    // range: "1e39" gives FLT_MAX, and NaN does too, as it is not below zero.
    if (!std::isfinite(dValue) || dValue > FLT_MAX)
        return dValue < 0.0 ? -FLT_MAX : FLT_MAX;
    if (dValue < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(dValue);
}

// Reads from the last character back to the "x": "0x1F" adds 15 and then 1 * 16, giving 31. After
// eight digits the weight wraps to 0, so digits further left no longer count.
uint32_t NSFScanHex(const char* pcText)
{
    const size_t uiLength = std::strlen(pcText);
    uint32_t uiValue = 0;
    uint32_t uiWeight = 1;
    for (size_t i = uiLength; i-- > 0;)
    {
        const char c = pcText[i];
        if (c == 'x' || c == 'X')
            break;
        // Any other byte counts as 0.
        const int iDigit = HexDigit(c);
        const uint32_t uiDigit = iDigit < 0 ? 0u : static_cast<uint32_t>(iDigit);
        uiValue += uiWeight * uiDigit;
        uiWeight *= 16u;
    }
    return uiValue;
}

uint32_t NSFScanVersion(const char* pcText)
{
    // "v<major>.<minor>"; each part saturates rather than wrapping.
    const char* pcDot = std::strchr(pcText, '.');
    // Skips the leading letter, so the text must not be empty; the number ends at the dot. "v2.1"
    // gives 0xFFFE0201, and "v2" without a dot gives 0xFFFE0200.
    const uint32_t uiMajor = static_cast<uint32_t>(NSFScanInt(pcText + 1));
    const uint32_t uiMinor = pcDot ? static_cast<uint32_t>(NSFScanInt(pcDot + 1)) : 0u;
    return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
}

// The caller owns the copy and releases it with NSFFreeText. uiMinimum reserves room for longer
// text: length 3 with minimum 15 allocates 16 bytes, with minimum 0 it allocates 4.
char* NSFCopyText(const char* pcText, size_t uiLength, size_t uiMinimum)
{
    const size_t uiBuffer = (uiLength > uiMinimum ? uiLength : uiMinimum) + 1;
    char* pcCopy = static_cast<char*>(NiMemAlloc(uiBuffer));
    std::memcpy(pcCopy, pcText, uiLength);
    pcCopy[uiLength] = '\0';
    return pcCopy;
}

void NSFFreeText(char* pcText)
{
    if (pcText)
        NiMemFree(pcText);
}

void NSFEchoStray(char cCharacter)
{
    OsLog(OsLogLevel::Debug, "NSF: stray character '%c'", cCharacter);
}

void NSFReportUnterminatedComment()
{
    // The comment swallowed the rest of the file: a counted error of this file, not the end
    // of the program.
    NSFParseState& kState = NSFState();
    OsLogText(OsLogLevel::Debug, "err: EOF in comment!");
    kState.iErrorCount++;
    NiShaderFactory::ReportError(1, 0, "* PARSE ERROR: %s\n    EOF in comment at line %d\n", kState.kPath.c_str(),
                                 kState.iLine);
}

// Raises the count that makes ParseText fail. The path is replaced by a placeholder when no parse
// is running, as bFileOpen is set just for the length of ParseText.
void ReportParseError(const char* pcMessage)
{
    NSFParseState& kState = NSFState();
    kState.iErrorCount++;
    const char* pcToken = kState.kTokenText.c_str();
    const char* pcPath = kState.bFileOpen ? kState.kPath.c_str() : "*** Unknown File ***";
    OsLog(OsLogLevel::Debug, "* ERROR: Invalid identifier '%s' at line %d (%s)", pcToken, kState.iLine, pcMessage);
    NiShaderFactory::ReportError(1, 0, "* ERROR: %s\nInvalid identifier '%s' at line %d (%s)\n", pcPath, pcToken,
                                 kState.iLine, pcMessage);
}

// ---- parsed shaders ----

NSBShader* NSFParsedShader::GetShader()
{
    if (!m_spShader)
        m_spShader = new NSBShader;
    return m_spShader;
}

std::vector<NSFParsedShader*>& NSFParsedShaderList()
{
    static std::vector<NSFParsedShader*> s_kList;
    return s_kList;
}

// Pointers to holders taken from the list are invalid after this.
void NSFClearParsedShaders()
{
    std::vector<NSFParsedShader*>& kList = NSFParsedShaderList();
    for (NSFParsedShader* pkHolder : kList)
    {
        pkHolder->ReleaseShader();
        delete pkHolder;
    }
    kList.clear();
}

// ---- one file ----

int ParseText(const char* pcName, const char* pcText, size_t uiSize)
{
    NSFParseState& kState = NSFState();
    kState.iLine = 1;
    kState.kTokenText.clear();
    // Shaders of the previous parse end here, so a caller must have saved or taken them before
    // parsing again.
    NSFClearParsedShaders();
    kState.kPath = pcName ? pcName : "";
    kState.bFileOpen = true;
    // The text is not copied: it must outlive this call, and the pointer is dropped again before
    // returning.
    kState.pcText = pcText;
    kState.uiSize = pcText ? uiSize : 0;
    kState.uiPosition = 0;
    kState.kFloats.clear();
    kState.kLow.Clear();
    kState.kHigh.Clear();
    kState.bRangePresent = false;
    kState.ClearContext();
    // Counting starts at -1, meaning no error. The first error raises it to 0, so the result is
    // the count plus one: three errors leave 2 and return 3.
    kState.iErrorCount = -1;

    NSFScannerReset();
    // A non-zero grammar result does not fail the parse by itself; the return value rests on
    // iErrorCount.
    if (NSFRunGrammar() != 0)
        NSFDrainTokens();
    NSFScannerReset();

    int iResult = 0;
    if (kState.iErrorCount != -1)
    {
        iResult = kState.iErrorCount + 1;
        OsLog(OsLogLevel::Debug, "*FAILURE! %d errors found.", iResult);
        NiShaderFactory::ReportError(1, 0, "* PARSE ERROR: %s\n    FAILED - %d errors found\n", kState.kPath.c_str(),
                                     iResult);
    }
    kState.kFloats.clear();
    // The state lives as long as the program, so clearing alone would keep the memory of the
    // largest file's floats.
    kState.kFloats.shrink_to_fit();
    kState.ClearContext();
    kState.bFileOpen = false;
    kState.pcText = nullptr;
    kState.uiSize = 0;
    kState.uiPosition = 0;
    return iResult;
}

NSFSourceFile::~NSFSourceFile()
{
    Release();
}

// Resets the members as well, so that Read can be used again on the same object and the destructor
// does not free a block twice.
void NSFSourceFile::Release()
{
    NiMemFree(m_pcPath);
    NiMemFree(m_pcText);
    m_pcPath = m_pcText = nullptr;
    m_uiSize = 0;
}

bool NSFSourceFile::Read(const char* pcPath)
{
    Release();
    if (!pcPath)
        return false;
    std::unique_ptr<NiFile> spFile(NiFile::GetFile(pcPath, NiFile::READ_ONLY));
    if (!spFile || !*spFile)
        return false;
    const size_t uiPathLength = std::strlen(pcPath);
    m_pcPath = static_cast<char*>(NiMemAlloc(uiPathLength + 1));
    std::memcpy(m_pcPath, pcPath, uiPathLength + 1);
    const unsigned int uiSize = spFile->GetFileSize();
    // The extra byte holds the closing NUL and also gives an empty file a valid block.
    m_pcText = static_cast<char*>(NiMemAlloc(static_cast<size_t>(uiSize) + 1));
    // Keeps the number of bytes actually read, which may be below the file size, and the NUL goes
    // right behind them.
    m_uiSize = uiSize ? spFile->Read(m_pcText, uiSize) : 0;
    m_pcText[m_uiSize] = '\0';
    return true;
}

// kFile must live until ParseText returns, since the parse reads its buffer directly. On -1
// nothing was parsed and the shader list still holds the earlier result.
int ParseFile(const char* pcPath)
{
    NSFSourceFile kFile;
    if (!kFile.Read(pcPath))
        return -1;
    return ParseText(kFile.GetPath(), kFile.GetText(), kFile.GetSize());
}

// ---- the folder ----

NSFShaderParser::~NSFShaderParser()
{
    for (char* pcPath : m_kFiles)
        NiMemFree(pcPath);
}

void NSFShaderParser::Create()
{
    if (!ms_pkParser)
        ms_pkParser = new NSFShaderParser;
}

void NSFShaderParser::Destroy()
{
    delete ms_pkParser;
    ms_pkParser = nullptr;
}

// Found paths are added to those already held, so a second call on the same parser compiles the
// earlier files again.
unsigned int NSFShaderParser::Compile(const char* pcDirectory, bool bRecurse)
{
    FindFiles(pcDirectory, ".NSF", bRecurse);
    return CompileFiles();
}

unsigned int NSFShaderParser::FindFiles(const char* pcDirectory, const char* pcExtension, bool bRecurse)
{
    if (!pcDirectory || !*pcDirectory || !pcExtension || !*pcExtension)
        return 0;
    const size_t uiLength = std::strlen(pcDirectory);
    // The folder and its separator must fit the buffer whole: a cut folder would search another one.
    if (uiLength + 1 >= kNSFPathBuffer)
    {
        NiShaderFactory::ReportError(1, 1, "* NSF folder path too long, skipped: %s\n", pcDirectory);
        return 0;
    }
    char acDir[kNSFPathBuffer];
    std::memcpy(acDir, pcDirectory, uiLength + 1);
    // The last character exists because empty folders were turned away above. A folder of 258
    // characters just fits: separator at 258, NUL at 259.
    if (acDir[uiLength - 1] != '\\' && acDir[uiLength - 1] != '/')
    {
        acDir[uiLength] = '\\';
        acDir[uiLength + 1] = '\0';
    }
    NiPath::Standardize(acDir);
    // Measured again because Standardize rewrites the buffer in place.
    const size_t uiDirLength = std::strlen(acDir);
    // One byte larger than the folder buffer, to take the '*' behind a folder that fills it.
    char acPattern[kNSFPathBuffer + 1];
    std::memcpy(acPattern, acDir, uiDirLength);
    acPattern[uiDirLength] = '*';
    acPattern[uiDirLength + 1] = '\0';

    WIN32_FIND_DATAA kData;
    HANDLE hSearch = FindFirstFileA(acPattern, &kData);
    if (hSearch == INVALID_HANDLE_VALUE)
        return 0;
    unsigned int uiCount = 0;
    do
    {
        const size_t uiNameLength = std::strlen(kData.cFileName);
        // Leaves room for the separator a subfolder needs besides the NUL, so folder and name may
        // total 258 characters. The continue still runs the loop condition and so moves to the
        // next entry.
        if (uiDirLength + uiNameLength + 1 >= kNSFPathBuffer)
            continue;
        char acFull[kNSFPathBuffer];
        std::memcpy(acFull, acDir, uiDirLength);
        std::memcpy(acFull + uiDirLength, kData.cFileName, uiNameLength + 1);
        if (kData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            if (NSFIsDotEntry(kData.cFileName) || !bRecurse)
                continue;
            acFull[uiDirLength + uiNameLength] = '\\';
            acFull[uiDirLength + uiNameLength + 1] = '\0';
            // Each level has its own buffers and search handle, so the outer search goes on
            // undisturbed.
            uiCount += FindFiles(acFull, pcExtension, bRecurse);
        }
        else if (AddFile(acFull, pcExtension))
        {
            uiCount++;
        }
    } while (FindNextFileA(hSearch, &kData));
    FindClose(hSearch);
    return uiCount;
}

bool NSFShaderParser::AddFile(const char* pcPath, const char* pcExtension)
{
    if (!pcPath || !*pcPath)
        return false;
    NiFilename kName(pcPath);
    if (NiStricmp(kName.GetExt(), pcExtension ? pcExtension : "") != 0)
        return false;
    const size_t uiLength = std::strlen(pcPath);
    // A copy is needed because the caller's path is a buffer local to its loop; the destructor
    // frees it.
    m_kFiles.push_back(NSFCopyText(pcPath, uiLength, 0));
    return true;
}

// Counts shaders written, not files: a source with three shaders can add three.
unsigned int NSFShaderParser::CompileFiles()
{
    NSFScannerReset();
    unsigned int uiCount = 0;
    for (const char* pcPath : m_kFiles)
    {
        // Skips unreadable files (-1) as well as those with errors, so a file with one error
        // writes none of its shaders.
        if (ParseFile(pcPath) != 0)
            continue;
        NiFilename kName(pcPath);
        for (NSFParsedShader* pkHolder : NSFParsedShaderList())
        {
            NSBShaderPtr spShader = pkHolder->GetShader();
            const char* pcShaderName = spShader->GetName();
            if (!pcShaderName || !*pcShaderName || std::strlen(pcShaderName) > kNSFShaderNameMaximum)
            {
                NiShaderFactory::ReportError(1, 1, "* NSF shader name empty or too long, not written (%s)\n", pcPath);
                continue;
            }
            // The source's folder stays in kName while name and extension change: shaders A and B
            // from C:\fx\water.nsf go to C:\fx\A.NSB and C:\fx\B.NSB.
            kName.SetFilename(pcShaderName);
            kName.SetExt(".NSB");
            char acOut[kNSFPathBuffer];
            if (!kName.GetFullPath(acOut, kNSFPathBuffer))
            {
                NiShaderFactory::ReportError(1, 1, "* NSF output path too long, %s not written (%s)\n", pcShaderName,
                                             pcPath);
                continue;
            }
            if (spShader->Save(acOut))
                uiCount++;
            else
                NiShaderFactory::ReportError(1, 1, "* NSF output could not be written: %s\n", acOut);
        }
        NSFClearParsedShaders();
    }
    return uiCount;
}

// Destroying the parser afterwards discards the collected paths, so the next run starts with an
// empty list.
unsigned int RunParser(const char* pcDirectory, bool bRecurse)
{
    NSFShaderParser::Create();
    const unsigned int uiCount = NSFShaderParser::Get()->Compile(pcDirectory, bRecurse);
    NSFShaderParser::Destroy();
    return uiCount;
}
