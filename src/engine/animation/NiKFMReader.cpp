// Reading of KFM files into an NiKFMTool: the first line tells the version and form; the
// binary form follows it directly, older files are text. A file is untrusted: every length
// and count is checked against the bytes left, every number conversion is checked, and names
// that would leave the data folders become no name.
#include "engine/animation/NiKFMTool.h"

#include "engine/main/NiStream.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiPath.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char KFM_HEADER[] = ";Duvividi KFM File Version ";
constexpr size_t KFM_HEADER_LENGTH = sizeof(KFM_HEADER) - 1; // 27
constexpr unsigned int LINE_SIZE = 256;                      // 255 characters and the end
constexpr size_t MAX_VERSION_TEXT = 15;

// Bounds at which the layout changes. Below V1200 a file is text. Default transitions start at
// V1220, default paths end at V1230, the unplayed chain entry ends at V1240, the extra sequence
// string ends at V1250, the byte order flag starts at V1260, and leading backslashes are kept from
// V2200, which is also the newest version accepted.
constexpr uint32_t V1200 = NI_STREAM_VERSION(1, 2, 0, 0);
constexpr uint32_t V1210 = NI_STREAM_VERSION(1, 2, 1, 0);
constexpr uint32_t V1220 = NI_STREAM_VERSION(1, 2, 2, 0);
constexpr uint32_t V1230 = NI_STREAM_VERSION(1, 2, 3, 0);
constexpr uint32_t V1240 = NI_STREAM_VERSION(1, 2, 4, 0);
constexpr uint32_t V1250 = NI_STREAM_VERSION(1, 2, 5, 0);
constexpr uint32_t V1260 = NI_STREAM_VERSION(1, 2, 6, 0);
constexpr uint32_t V2200 = NI_STREAM_VERSION(2, 2, 0, 0);

// A text that may be absent (a null string of the file).
struct OptText
{
    // Kept apart from the text because an absent text and an empty one differ: Fixed gives a
    // default NiFixedString for the first and a string of length zero for the second.
    bool m_bExists = false;
    std::string m_kText;

    NiFixedString Fixed() const { return m_bExists ? NiFixedString(m_kText.c_str()) : NiFixedString(); }
};

// Removes the leading backslash of an old file's stored name: one backslash, or a leading
// pair when no other backslash follows.
void StripLeadingBackslash(std::string& kPath)
{
    // "\\\\walk.kf" with two real backslashes in front becomes "walk.kf", while a pair followed by
    // a further backslash, as in a server and share path, is left whole. The return keeps such a
    // path from losing one of its two backslashes in the single-backslash case below.
    if (kPath.size() >= 2 && kPath[0] == '\\' && kPath[1] == '\\')
    {
        if (kPath.find('\\', 2) == std::string::npos)
            kPath.erase(0, 2);
        return;
    }
    if (!kPath.empty() && kPath[0] == '\\')
        kPath.erase(0, 1);
}

// A stored file name, with the default path in front when there is one; names that leave
// the data folders and empty names give no name, so that only that file fails to load.
NiFixedString FileName(const OptText& kStored, const OptText& kDefault)
{
    if (!kStored.m_bExists || kStored.m_kText.empty())
        return NiFixedString();
    // The two parts are joined without a separator, so the default path must end in one: "data\"
    // and "walk.kf" give "data\walk.kf". The folder check then runs on the joined name, which
    // catches a default path that leads outside as well as a stored name that does.
    std::string kName = kDefault.m_bExists ? kDefault.m_kText + kStored.m_kText : kStored.m_kText;
    if (!NiKFMTool::IsDataFolderName(kName.c_str()))
        return NiFixedString();
    return NiFixedString(kName.c_str());
}

bool ParseInteger(const char* pcText, long long llMin, long long llMax, long long& llValue)
{
    if (!pcText || !*pcText)
        return false;
    // strtoll reports overflow through errno alone and does not clear it on success, so an old
    // error would make a good number fail if it were not reset here.
    errno = 0;
    char* pcEnd = nullptr;
    long long ll = strtoll(pcText, &pcEnd, 10);
    while (pcEnd && (*pcEnd == ' ' || *pcEnd == '\t'))
        pcEnd++;
    // The whole text must be a number, apart from trailing blanks: "12 " is accepted, while "12x",
    // "" and a value outside the given limits are refused. llValue is written only on success, so
    // callers keep their initial value otherwise.
    if (errno != 0 || pcEnd == pcText || *pcEnd != '\0' || ll < llMin || ll > llMax)
        return false;
    llValue = ll;
    return true;
}

// Sequence and group ids: unsigned, or the negative forms of the reserved ids.
bool ParseU32(const char* pcText, uint32_t& uiValue)
{
    long long ll;
    // The range joins the signed and unsigned 32-bit ranges, and the cast wraps negative values:
    // "-1" and "4294967295" both give 4294967295. "-2147483649" lies below the range and fails.
    if (!ParseInteger(pcText, INT32_MIN, UINT32_MAX, ll))
        return false;
    uiValue = static_cast<uint32_t>(ll);
    return true;
}

bool ParseI32(const char* pcText, int32_t& iValue)
{
    long long ll;
    if (!ParseInteger(pcText, INT32_MIN, INT32_MAX, ll))
        return false;
    iValue = static_cast<int32_t>(ll);
    return true;
}

bool ParseFloat(const char* pcText, float& fValue)
{
    if (!pcText || !*pcText)
        return false;
    errno = 0;
    char* pcEnd = nullptr;
    float f = strtof(pcText, &pcEnd);
    while (pcEnd && (*pcEnd == ' ' || *pcEnd == '\t'))
        pcEnd++;
    // strtof accepts "inf" and "nan" without setting errno, so the finite test is needed besides
    // the overflow test, which catches texts such as "1e50".
    if (errno != 0 || pcEnd == pcText || *pcEnd != '\0' || !std::isfinite(f))
        return false;
    fValue = f;
    return true;
}
} // namespace

// Reads one file into one tool. The reader holds references to both tool and stream, so they must
// outlive it, and its remaining fields are state for a single load. Entries go into the tool as
// they are read and are not taken back on an error, so after any result but KFM_SUCCESS the tool
// may be partly filled.
class NiKFMReader
{
public:
    NiKFMReader(NiKFMTool& kTool, NiBinaryStream& kStream, unsigned int uiSize)
        : m_kTool(kTool), m_kStream(kStream), m_ullLeft(uiSize)
    {}

    unsigned int Load(const char* pcFilename);

private:
    // Binary form.
    unsigned int LoadBinary();
    unsigned int LoadBinarySequence();
    unsigned int LoadBinaryTransition(NiKFMTool::Sequence* pkSequence);
    unsigned int LoadBinaryGroup();
    bool Bytes(void* pvData, unsigned int uiBytes);
    bool U8(uint8_t& ucValue) { return Bytes(&ucValue, 1); }
    template <class T>
    bool Number(T& kValue)
    {
        // The bytes left are tested before reading, so a number cannot run past the size given by
        // the caller even if the stream holds more. After a failure the budget is set to 0, which
        // makes each later read of one or more bytes fail too.
        if (m_ullLeft < sizeof(T) || NiStreamLoadBinary(m_kStream, kValue) != sizeof(T))
        {
            m_ullLeft = 0;
            return false;
        }
        m_ullLeft -= sizeof(T);
        return true;
    }
    bool String(OptText& kText);
    bool Fits(uint32_t uiCount, unsigned int uiMinBytes) const
    {
        // The product is formed in 64 bits. A count of 536870912 with 8 bytes each is 4294967296,
        // which would wrap to 0 in 32 bits and pass. The test bounds the loops over counts from
        // the file before they start.
        return static_cast<uint64_t>(uiCount) * uiMinBytes <= m_ullLeft;
    }

    // Text form.
    unsigned int LoadText();
    bool ReadLine(std::vector<std::string>& kFields);
    unsigned int TextDefaultPaths(const std::vector<std::string>& kFields);
    unsigned int TextModel(const std::vector<std::string>& kFields);
    unsigned int TextAnimation(const std::vector<std::string>& kFields);
    unsigned int TextTransition(const std::vector<std::string>& kFields);
    unsigned int TextLayerGroup(const std::vector<std::string>& kFields);

    NiKFMTool& m_kTool;
    NiBinaryStream& m_kStream;
    // Bytes of the file not yet consumed, starting from the size given to the constructor. Every
    // read by Bytes, Number or a line lowers it, and Fits compares counts with it.
    uint64_t m_ullLeft;
    uint32_t m_uiVersion = 0;
    OptText m_kDefaultNIFPath;
    OptText m_kDefaultKFPath;
    // The sequence of the latest ANIMATION line, which TRANSITION lines use as their source. It is
    // meaningful when m_bHasCurrent is set; binary files do not use it.
    uint32_t m_uiCurrentSequence = 0;
    bool m_bHasCurrent = false;
};

unsigned int NiKFMReader::Load(const char* pcFilename)
{
    char acLine[LINE_SIZE];
    unsigned int uiConsumed = m_kStream.GetLine(acLine, LINE_SIZE);
    // A line can report more bytes consumed than the caller's size allows. The result is then held
    // at 0, as a plain unsigned subtraction would wrap to a huge budget.
    m_ullLeft = uiConsumed > m_ullLeft ? 0 : m_ullLeft - uiConsumed;
    if (strncmp(acLine, KFM_HEADER, KFM_HEADER_LENGTH) != 0)
        return NiKFMTool::KFM_ERR_FILE_VERSION;

    std::string kVersion(acLine + KFM_HEADER_LENGTH);
    bool bBinary = !kVersion.empty() && kVersion.back() == 'b';
    if (bBinary)
        kVersion.pop_back();
    if (kVersion.size() > MAX_VERSION_TEXT)
        return NiKFMTool::KFM_ERR_FILE_VERSION;
    m_uiVersion = NiStream::GetVersionFromString(kVersion.c_str());

    std::string kPath(pcFilename ? pcFilename : "");
    // Standardize edits the character buffer in place and knows nothing of the string's length, so
    // the string is cut back to the terminator afterwards. The empty string used for a null file
    // name keeps the buffer valid.
    NiPath::Standardize(kPath.data());
    kPath.resize(strlen(kPath.c_str()));
    m_kTool.SetBasePathFromFilename(kPath.c_str());

    if (m_uiVersion < V1200)
        return LoadText();
    if (m_uiVersion > V2200)
        return NiKFMTool::KFM_ERR_FILE_VERSION;
    if (!bBinary)
        return NiKFMTool::KFM_ERR_FILE_FORMAT;
    return LoadBinary();
}

// ---------------------------------------------------------------------------
// Binary form

bool NiKFMReader::Bytes(void* pvData, unsigned int uiBytes)
{
    // A short read counts as a failure, and the budget drops to 0 so that reading cannot resume in
    // the middle of a value.
    if (m_ullLeft < uiBytes || m_kStream.Read(pvData, uiBytes) != uiBytes)
    {
        m_ullLeft = 0;
        return false;
    }
    m_ullLeft -= uiBytes;
    return true;
}

bool NiKFMReader::String(OptText& kText)
{
    int32_t iLength = 0;
    if (!Number(iLength))
        return false;
    kText = OptText();
    // A length of zero or less is an absent text and a success, not an error. kText has been reset
    // just before, so nothing of a previous value in the same variable remains.
    if (iLength <= 0)
        return true;
    // The length is checked against the limit and the bytes left before the resize, so a false
    // length in the file cannot cause a large allocation.
    if (iLength > static_cast<int32_t>(NiKFMTool::MAX_STRING_LENGTH) || static_cast<uint64_t>(iLength) > m_ullLeft)
        return false;
    kText.m_kText.resize(static_cast<size_t>(iLength));
    // All stored bytes are consumed even when the text ends earlier: a length of 5 holding "ab", a
    // terminator and two more bytes gives "ab", and the next read starts after the fifth byte.
    if (!Bytes(kText.m_kText.data(), static_cast<unsigned int>(iLength)))
        return false;
    // A text ends at its first terminator, as the engine's strings do.
    kText.m_kText.resize(strlen(kText.m_kText.c_str()));
    kText.m_bExists = true;
    return true;
}

unsigned int NiKFMReader::LoadBinary()
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    if (m_uiVersion >= V1260)
    {
        uint8_t ucLittle = 0;
        if (!U8(ucLittle))
            return FORMAT;
        // This byte has to be handled before the first multi-byte number, since the swap setting
        // affects how those are read. Any value but 1 is taken as the other byte order, and where
        // swapping is refused the load ends with its own error code.
        if (ucLittle != 1)
        {
            if (NiBinaryStream::IsSwapRefused())
                return NiKFMTool::KFM_ERR_ENDIAN_MISMATCH;
            m_kStream.SetEndianSwap(true);
        }
    }
    if (m_uiVersion < V1230)
    {
        uint8_t ucHasDefaults = 0;
        if (!U8(ucHasDefaults))
            return FORMAT;
        if (ucHasDefaults && (!String(m_kDefaultNIFPath) || !String(m_kDefaultKFPath)))
            return FORMAT;
    }

    OptText kModelPath;
    OptText kModelRoot;
    if (!String(kModelPath) || !String(kModelRoot))
        return FORMAT;
    NiPath::Standardize(kModelPath.m_kText.data());
    kModelPath.m_kText.resize(strlen(kModelPath.m_kText.c_str()));
    // The strip has to come before FileName puts the default path in front. Otherwise "data\" and
    // "\hero.nif" would join with two backslashes in the middle, where the strip no longer reaches
    // them.
    if (m_uiVersion < V2200)
        StripLeadingBackslash(kModelPath.m_kText);
    m_kTool.m_kModelPath = FileName(kModelPath, m_kDefaultNIFPath);
    m_kTool.m_kModelRoot = kModelRoot.Fixed();

    if (m_uiVersion >= V1220)
    {
        uint32_t uiSyncType, uiNonSyncType;
        float fSyncDuration, fNonSyncDuration;
        // The short-circuit order of the tests is the order of the fields in the file, so these
        // calls cannot be rearranged.
        if (!Number(uiSyncType) || !Number(uiNonSyncType) || !Number(fSyncDuration) || !Number(fNonSyncDuration))
            return FORMAT;
        if (uiSyncType > NiKFMTool::TYPE_DEFAULT_NONSYNC || uiNonSyncType > NiKFMTool::TYPE_DEFAULT_NONSYNC)
            return FORMAT;
        // The existing default objects are changed in place after both types have passed the range
        // test. Sequences read below are given these same objects for their default transitions
        // and so share these settings.
        m_kTool.m_pkDefaultSyncTrans->m_eType = uiSyncType;
        m_kTool.m_pkDefaultSyncTrans->m_fDuration = fSyncDuration;
        m_kTool.m_pkDefaultNonSyncTrans->m_eType = uiNonSyncType;
        m_kTool.m_pkDefaultNonSyncTrans->m_fDuration = fNonSyncDuration;
    }

    uint32_t uiNumSequences = 0;
    // id, file name, index and transition count; one more string before 1.2.5.0.
    if (!Number(uiNumSequences) || !Fits(uiNumSequences, m_uiVersion < V1250 ? 20 : 16))
        return FORMAT;
    for (uint32_t i = 0; i < uiNumSequences; i++)
    {
        unsigned int uiRC = LoadBinarySequence();
        if (uiRC != NiKFMTool::KFM_SUCCESS)
            return uiRC;
    }

    uint32_t uiNumGroups = 0;
    // A group takes at least 12 bytes: its id, the length of its name and its layer count, at 4
    // bytes each.
    if (!Number(uiNumGroups) || !Fits(uiNumGroups, 12))
        return FORMAT;
    for (uint32_t i = 0; i < uiNumGroups; i++)
    {
        unsigned int uiRC = LoadBinaryGroup();
        if (uiRC != NiKFMTool::KFM_SUCCESS)
            return uiRC;
    }
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::LoadBinarySequence()
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    uint32_t uiID = 0;
    if (!Number(uiID))
        return FORMAT;
    OptText kFile;
    if (m_uiVersion < V1250 && !String(kFile))
        return FORMAT;
    int32_t iAnimIndex = 0;
    if (!String(kFile) || !Number(iAnimIndex))
        return FORMAT;
    NiPath::Standardize(kFile.m_kText.data());
    kFile.m_kText.resize(strlen(kFile.m_kText.c_str()));
    if (m_uiVersion < V2200)
        StripLeadingBackslash(kFile.m_kText);

    // A rejected file name still adds the sequence, with an empty name. Its id therefore exists
    // for the transitions that follow, and the rest of the file can be read.
    m_kTool.AddSequence(uiID, FileName(kFile, m_kDefaultKFPath), iAnimIndex);
    NiKFMTool::Sequence* pkSequence = m_kTool.GetSequence(uiID);

    uint32_t uiNumTransitions = 0;
    // The minimum is 8 bytes, a destination id and a type, because default transitions store
    // nothing more.
    if (!Number(uiNumTransitions) || !Fits(uiNumTransitions, 8))
        return FORMAT;
    for (uint32_t i = 0; i < uiNumTransitions; i++)
    {
        unsigned int uiRC = LoadBinaryTransition(pkSequence);
        if (uiRC != NiKFMTool::KFM_SUCCESS)
            return uiRC;
    }
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::LoadBinaryTransition(NiKFMTool::Sequence* pkSequence)
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    uint32_t uiDesID = 0, uiType = 0;
    if (!Number(uiDesID) || !Number(uiType) || uiType > NiKFMTool::TYPE_DEFAULT_NONSYNC)
        return FORMAT;
    // A default type ends the record here. The sequence is given the tool's own default object
    // instead of a new one, so no duration, text keys or chain may be read for it.
    if (uiType == NiKFMTool::TYPE_DEFAULT_SYNC || uiType == NiKFMTool::TYPE_DEFAULT_NONSYNC)
    {
        pkSequence->SetTransition(uiDesID, uiType == NiKFMTool::TYPE_DEFAULT_SYNC ? m_kTool.m_pkDefaultSyncTrans
                                                                                  : m_kTool.m_pkDefaultNonSyncTrans);
        return NiKFMTool::KFM_SUCCESS;
    }

    float fDuration = 0.0f;
    if (!Number(fDuration))
        return FORMAT;
    // Owned here until the record is complete, so each early return below frees it together with
    // what it has collected, and the sequence does not see a half-read transition.
    std::unique_ptr<NiKFMTool::Transition> spTransition(new NiKFMTool::Transition(uiType, fDuration));

    uint32_t uiNumPairs = 0;
    if (!Number(uiNumPairs) || !Fits(uiNumPairs, 8))
        return FORMAT;
    for (uint32_t i = 0; i < uiNumPairs; i++)
    {
        OptText kStart, kTarget;
        if (!String(kStart) || !String(kTarget))
            return FORMAT;
        // Pairs are added even when one or both texts are absent, unlike in the text form, where a
        // pair of two NULL fields is left out.
        spTransition->m_kTextKeyPairs.Add(new NiKFMTool::TextKeyPair(kStart.Fixed(), kTarget.Fixed()));
    }

    uint32_t uiNumAnims = 0;
    if (!Number(uiNumAnims) || !Fits(uiNumAnims, 8))
        return FORMAT;
    // The stored count includes the unplayed entry, so a count of 3 leaves two animations in the
    // chain. The size test above has to use the full count, since all three entries take up bytes.
    if (m_uiVersion < V1240 && uiNumAnims > 0)
    {
        // Old files begin every chain with an entry that is not played.
        uint32_t uiDropped;
        float fDropped;
        if (!Number(uiDropped) || !Number(fDropped))
            return FORMAT;
        uiNumAnims--;
    }
    for (uint32_t i = 0; i < uiNumAnims; i++)
    {
        NiKFMTool::IntermediateAnim kAnim{};
        if (!Number(kAnim.m_uiSequenceID) || !Number(kAnim.m_fDuration))
            return FORMAT;
        spTransition->m_kChainInfo.Add(kAnim);
    }
    // From here the sequence holds the transition; release gives up ownership so that it is not
    // deleted at the end of this function.
    pkSequence->SetTransition(uiDesID, spTransition.release());
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::LoadBinaryGroup()
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    uint32_t uiGroupID = 0;
    OptText kName;
    if (!Number(uiGroupID) || !String(kName))
        return FORMAT;
    m_kTool.AddSequenceGroup(uiGroupID, kName.Fixed());

    // Files of 1.2.1.0 and before have no synchronise-to ids.
    bool bHasSync = m_uiVersion > V1210;
    uint32_t uiNumLayers = 0;
    // A layer is five 4-byte fields, or 20 bytes, and 24 with the synchronise-to id. The exact
    // size for the version matters: 24 for an older file would refuse valid layers at its end.
    if (!Number(uiNumLayers) || !Fits(uiNumLayers, bHasSync ? 24 : 20))
        return FORMAT;
    for (uint32_t i = 0; i < uiNumLayers; i++)
    {
        // The last value stays SYNC_SEQID_NONE for files without synchronise-to ids, so the call
        // below needs no separate case for them.
        NiKFMTool::GroupLayer kLayer{0, 0, 0.0f, 0.0f, 0.0f, NiKFMTool::SYNC_SEQID_NONE};
        if (!Number(kLayer.m_uiSequenceID) || !Number(kLayer.m_iPriority) || !Number(kLayer.m_fWeight) ||
            !Number(kLayer.m_fEaseInTime) || !Number(kLayer.m_fEaseOutTime))
        {
            return FORMAT;
        }
        if (bHasSync && !Number(kLayer.m_uiSynchronizeSequenceID))
            return FORMAT;
        m_kTool.AddSequenceToGroup(uiGroupID, kLayer.m_uiSequenceID, kLayer.m_iPriority, kLayer.m_fWeight,
                                   kLayer.m_fEaseInTime, kLayer.m_fEaseOutTime, kLayer.m_uiSynchronizeSequenceID);
    }
    return NiKFMTool::KFM_SUCCESS;
}

// ---------------------------------------------------------------------------
// Text form

namespace
{
// "KEYWORD value" in one field: the value, or null when the keyword differs.
const char* KeywordValue(const std::vector<std::string>& kFields, size_t stIndex, const char* pcKeyword)
{
    if (stIndex >= kFields.size())
        return nullptr;
    const std::string& kField = kFields[stIndex];
    size_t stLength = strlen(pcKeyword);
    // The character after the keyword must be a space, so "INDEX 4" gives "4" while "INDEXES 4"
    // gives null. The parsers accept a null or empty value and report failure, which lets callers
    // pass the result straight on. The pointer refers into kFields and is valid as long as that
    // vector is unchanged.
    if (kField.compare(0, stLength, pcKeyword) != 0 || kField.size() <= stLength || kField[stLength] != ' ')
        return nullptr;
    const char* pc = kField.c_str() + stLength;
    while (*pc == ' ')
        pc++;
    return pc;
}

OptText TextValue(const std::string& kField)
{
    OptText k;
    // Just the exact text "NULL" means absent; "null" or "NULL " is taken as an ordinary name.
    if (kField != "NULL")
    {
        k.m_bExists = true;
        k.m_kText = kField;
    }
    return k;
}
} // namespace

bool NiKFMReader::ReadLine(std::vector<std::string>& kFields)
{
    kFields.clear();
    if (m_ullLeft == 0)
        return false;
    char acLine[LINE_SIZE];
    unsigned int uiConsumed = m_kStream.GetLine(acLine, LINE_SIZE);
    // Nothing consumed means the end of the data. A blank line is different: it consumes bytes and
    // returns true with no fields, which LoadText skips.
    if (uiConsumed == 0)
        return false;
    m_ullLeft = uiConsumed > m_ullLeft ? 0 : m_ullLeft - uiConsumed;
    const char* pc = acLine;
    while (*pc)
    {
        // A run of '#' counts as one separator, so "A##B" gives two fields and not three. No field
        // is ever empty, and an absent value has to be written as NULL to keep later fields in
        // place.
        while (*pc == '#')
            pc++;
        const char* pcStart = pc;
        while (*pc && *pc != '#')
            pc++;
        if (pc > pcStart)
            kFields.emplace_back(pcStart, static_cast<size_t>(pc - pcStart));
    }
    return true;
}

unsigned int NiKFMReader::LoadText()
{
    std::vector<std::string> kFields;
    while (ReadLine(kFields))
    {
        // Reading the first character is valid because ReadLine does not produce empty fields.
        if (kFields.empty() || kFields[0][0] == ';')
            continue;
        // The reference stays good during the dispatch, as the handlers take the fields as const
        // and read further lines into vectors of their own. The keyword must match the whole
        // field, including the tab in front of TRANSITION.
        const std::string& kFirst = kFields[0];
        unsigned int uiRC;
        if (kFirst == "END_KFM_FILE")
            break;
        else if (kFirst == "DEFAULTPATHS")
            uiRC = TextDefaultPaths(kFields);
        else if (kFirst == "MODEL")
            uiRC = TextModel(kFields);
        else if (kFirst == "ANIMATION")
            uiRC = TextAnimation(kFields);
        else if (kFirst == "\tTRANSITION")
            uiRC = TextTransition(kFields);
        else if (kFirst == "LAYERGROUP")
            uiRC = TextLayerGroup(kFields);
        else
            uiRC = NiKFMTool::KFM_ERR_FILE_FORMAT;
        // Reaching the end of the data without END_KFM_FILE is also a success; an unknown keyword
        // or a malformed line stops the load.
        if (uiRC != NiKFMTool::KFM_SUCCESS)
            return uiRC;
    }
    // Intermediate animations of text files are added with a duration of -1.0f. This call waits
    // for the end of the file so that every sequence and transition read is in the tool, including
    // those declared after the chain that names them.
    m_kTool.FixChainDurations();
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::TextDefaultPaths(const std::vector<std::string>& kFields)
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    int32_t iCount = 0;
    if (kFields.size() < 2 || !ParseI32(kFields[1].c_str(), iCount))
        return FORMAT;
    // With any count but 1 no path lines are consumed here, and the next line goes back to the
    // dispatch in LoadText. With 1, exactly two lines follow, the NIF path first.
    if (iCount != 1)
        return NiKFMTool::KFM_SUCCESS;
    std::vector<std::string> kLine;
    if (!ReadLine(kLine) || kLine.size() < 2 || kLine[0] != "DEFAULTNIFPATH")
        return FORMAT;
    m_kDefaultNIFPath = TextValue(kLine[1]);
    if (!ReadLine(kLine) || kLine.size() < 2 || kLine[0] != "DEFAULTKFPATH")
        return FORMAT;
    m_kDefaultKFPath = TextValue(kLine[1]);
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::TextModel(const std::vector<std::string>& kFields)
{
    if (kFields.size() < 3)
        return NiKFMTool::KFM_ERR_FILE_FORMAT;
    // The default path is joined at this moment, so a DEFAULTPATHS entry affects just the MODEL
    // and ANIMATION lines after it.
    m_kTool.m_kModelPath = FileName(TextValue(kFields[1]), m_kDefaultNIFPath);
    m_kTool.m_kModelRoot = TextValue(kFields[2]).Fixed();
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::TextAnimation(const std::vector<std::string>& kFields)
{
    uint32_t uiID = 0;
    int32_t iIndex = 0;
    // "ANIMATION#EVENTCODE 7#Walk#walk.kf#INDEX 0" gives id 7, file "walk.kf" and index 0. Field 2
    // has to be there to keep the positions but is not used.
    if (kFields.size() < 5 || !ParseU32(KeywordValue(kFields, 1, "EVENTCODE"), uiID) ||
        !ParseI32(KeywordValue(kFields, 4, "INDEX"), iIndex))
    {
        return NiKFMTool::KFM_ERR_FILE_FORMAT;
    }
    m_kTool.AddSequence(uiID, FileName(TextValue(kFields[3]), m_kDefaultKFPath), iIndex);
    // The id is recorded only after the line has parsed, and it stays the source of all
    // transitions until the next ANIMATION line.
    m_uiCurrentSequence = uiID;
    m_bHasCurrent = true;
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::TextTransition(const std::vector<std::string>& kFields)
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    uint32_t uiDesID = 0;
    float fDuration = 0.0f;
    const char* pcType = KeywordValue(kFields, 2, "TYPE");
    if (!ParseU32(KeywordValue(kFields, 1, "EVENTCODE"), uiDesID) || !pcType ||
        !ParseFloat(KeywordValue(kFields, 3, "DURATION"), fDuration))
    {
        return FORMAT;
    }
    uint32_t uiType;
    if (strcmp(pcType, "BLEND") == 0)
        uiType = NiKFMTool::TYPE_BLEND;
    else if (strcmp(pcType, "MORPH") == 0)
        uiType = NiKFMTool::TYPE_MORPH;
    else
        return FORMAT;

    uint32_t uiNumAnims = 0;
    // Each animation takes a field of its own, so a count above the number of fields cannot be
    // right. The early test also bounds the loop; the loop itself checks the exact position.
    if (!ParseU32(KeywordValue(kFields, 4, "INTERMEDIATEANIMS"), uiNumAnims) || uiNumAnims > kFields.size())
        return FORMAT;
    // Traced on "EVENTCODE 2", "TYPE MORPH", "DURATION 0.25", "INTERMEDIATEANIMS 2", "5", "6",
    // "TEXTKEYPAIRS 1", "start", "end" after the keyword: the animations are fields 5 and 6, the
    // pair count is field 7, and the pair is fields 8 and 9. The pair test then compares 8 + 2
    // with 10 fields and passes.
    size_t stField = 5;
    std::vector<uint32_t> kAnims;
    for (uint32_t i = 0; i < uiNumAnims; i++, stField++)
    {
        uint32_t uiAnim = 0;
        if (stField >= kFields.size() || !ParseU32(kFields[stField].c_str(), uiAnim))
            return FORMAT;
        kAnims.push_back(uiAnim);
    }
    uint32_t uiNumPairs = 0;
    if (!ParseU32(KeywordValue(kFields, stField++, "TEXTKEYPAIRS"), uiNumPairs) || uiNumPairs > kFields.size())
        return FORMAT;
    if (stField + 2 * static_cast<size_t>(uiNumPairs) > kFields.size())
        return FORMAT;

    // Everything has been parsed and checked by now, so a malformed line adds nothing to the tool.
    // A transition ahead of the first ANIMATION line gets source id 0.
    uint32_t uiSrcID = m_bHasCurrent ? m_uiCurrentSequence : 0;
    m_kTool.AddTransition(uiSrcID, uiDesID, uiType, fDuration);
    if (!kAnims.empty())
    {
        // The line can say only BLEND or MORPH, so the presence of intermediate animations is what
        // makes a chain. The transition is looked up again because its type has to change after
        // AddTransition has made it.
        NiKFMTool::Transition* pkTransition = m_kTool.FindTransition(uiSrcID, uiDesID);
        if (pkTransition)
            pkTransition->m_eType = NiKFMTool::TYPE_CHAIN;
        for (uint32_t uiAnim : kAnims)
            m_kTool.AddIntermediateAnim(uiSrcID, uiDesID, uiAnim, -1.0f);
    }
    for (uint32_t i = 0; i < uiNumPairs; i++, stField += 2)
    {
        OptText kStart = TextValue(kFields[stField]);
        OptText kTarget = TextValue(kFields[stField + 1]);
        if (kStart.m_bExists || kTarget.m_bExists)
            m_kTool.AddTextKeyPair(uiSrcID, uiDesID, kStart.Fixed(), kTarget.Fixed());
    }
    return NiKFMTool::KFM_SUCCESS;
}

unsigned int NiKFMReader::TextLayerGroup(const std::vector<std::string>& kFields)
{
    const unsigned int FORMAT = NiKFMTool::KFM_ERR_FILE_FORMAT;
    uint32_t uiGroupID = 0, uiNumLayers = 0;
    // The layers are pairs of fields from field 4 on. "LAYERS 2" needs 4 + 4 = 8 fields, and extra
    // fields at the end are ignored. The 64-bit sum keeps a huge count from wrapping to a small
    // one, and after the test the 32-bit indexes in the loop cannot overflow.
    if (kFields.size() < 4 || !ParseU32(KeywordValue(kFields, 1, "GROUPID"), uiGroupID) ||
        !ParseU32(KeywordValue(kFields, 3, "LAYERS"), uiNumLayers) ||
        4 + 2 * static_cast<uint64_t>(uiNumLayers) > kFields.size())
    {
        return FORMAT;
    }
    // Layers are collected first and the group is made afterwards, so a bad number in the last
    // layer does not leave a partial group in the tool.
    std::vector<std::pair<uint32_t, int32_t>> kLayers;
    for (uint32_t i = 0; i < uiNumLayers; i++)
    {
        uint32_t uiSequence = 0;
        int32_t iPriority = 0;
        if (!ParseU32(kFields[4 + 2 * i].c_str(), uiSequence) || !ParseI32(kFields[5 + 2 * i].c_str(), iPriority))
            return FORMAT;
        kLayers.emplace_back(uiSequence, iPriority);
    }
    m_kTool.AddSequenceGroup(uiGroupID, TextValue(kFields[2]).Fixed());
    // Text files give just a sequence and a priority for each layer; the remaining settings are
    // full weight, no ease times and no synchronisation.
    for (const auto& kLayer : kLayers)
        m_kTool.AddSequenceToGroup(uiGroupID, kLayer.first, kLayer.second, 1.0f, 0.0f, 0.0f,
                                   NiKFMTool::SYNC_SEQID_NONE);
    return NiKFMTool::KFM_SUCCESS;
}

// ---------------------------------------------------------------------------

unsigned int NiKFMTool::LoadFile(const char* pcFilename)
{
    if (!pcFilename || !pcFilename[0])
        return KFM_ERR_FILE_IO;
    std::unique_ptr<NiFile> spFile(NiFile::GetFile(pcFilename, NiFile::READ_ONLY));
    // A file object can exist without being open, so both the pointer and the state of the file
    // are tested, and either failure gives the same error.
    if (!spFile || !*spFile)
        return KFM_ERR_FILE_IO;
    // The file's size becomes the reader's byte budget. The unique pointer keeps the file open
    // until the load has returned and then closes it on every path.
    return LoadFile(*spFile, spFile->GetFileSize(), pcFilename);
}

unsigned int NiKFMTool::LoadFile(NiBinaryStream& kStream, unsigned int uiSize, const char* pcFilename)
{
    // A new reader for each call means that default paths, the current sequence and the byte
    // budget do not carry over from a previous load. uiSize has to count from the stream's present
    // position, as the reader does not seek.
    NiKFMReader kReader(*this, kStream, uiSize);
    return kReader.Load(pcFilename);
}
