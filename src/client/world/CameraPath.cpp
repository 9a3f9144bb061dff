/*
 * Records the camera's motion as keyframes at a fixed rate, stores them in a binary and a text
 * file, and plays such a file back. The recorder collects samples at frame times, and StopAndSave
 * resamples them into an SCameraPath that CameraPathFile writes. The file class works on a byte
 * buffer: Open fills it for reading, and Close puts it on disk after writing. The player loads a
 * path, saves the camera's state, detaches the camera from its parent and moves it on each Update
 * until Restore puts everything back.
 */
#include "client/world/CameraPath.h"

#include "client/render/Renderer.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"
#include "platform/os/PathCheck.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Indexed by CameraPathToken::Id, so the order must match that enum. The three rotation entries
// must stay consecutive, since the text code reaches them as ROT0 plus a column number.
const char* const CAMERA_PATH_TOKENS[CameraPathToken::TOKEN_END] = {"{",
                                                                    "}",
                                                                    "#BEGINDATA",
                                                                    "#ENDDATA",
                                                                    "#RANGEOFANIMATION",
                                                                    "#FRAMESPEED",
                                                                    "#LOCALTRANSFORM",
                                                                    "#CAMERALOCALTRANSFORM",
                                                                    "#SCALE",
                                                                    "#ROT0",
                                                                    "#ROT1",
                                                                    "#ROT2",
                                                                    "#TRANSLATE",
                                                                    "#NUMOFFRAME",
                                                                    "#DATATRACK"};

// The longest line the text reader takes, as its line buffer holds.
constexpr size_t CAMERA_PATH_MAX_LINE = 259;

void CameraPathReport(const char* what, const std::string& detail)
{
    OsLog(OsLogLevel::Debug, "camera path: %s %s", what, detail.c_str());
}

bool CameraPathFinite(float f)
{
    return std::isfinite(f);
}

// Covers all 13 floats of a transform; a single NaN or infinity makes the readers refuse the whole
// path.
bool CameraPathFiniteTransform(const NiTransform& t)
{
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            if (!CameraPathFinite(t.m_Rotate.GetEntry(r, c)))
                return false;
    return CameraPathFinite(t.m_Translate.x) && CameraPathFinite(t.m_Translate.y) &&
           CameraPathFinite(t.m_Translate.z) && CameraPathFinite(t.m_fScale);
}

bool CameraPathFiniteKeyframe(const SCameraKeyframe& k)
{
    return CameraPathFinite(k.translate.x) && CameraPathFinite(k.translate.y) && CameraPathFinite(k.translate.z) &&
           CameraPathFinite(k.rotate.GetW()) && CameraPathFinite(k.rotate.GetX()) &&
           CameraPathFinite(k.rotate.GetY()) && CameraPathFinite(k.rotate.GetZ());
}

void CameraPathPutFloat(std::string& out, float f)
{
    char b[4];
    WriteLEF32(b, f);
    out.append(b, 4);
}

// Appends 52 bytes: the rotation row by row, then the translation, then the scale.
// CameraPathGetTransform reads the same order, so the two must change together.
void CameraPathPutTransform(std::string& out, const NiTransform& t)
{
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            CameraPathPutFloat(out, t.m_Rotate.GetEntry(r, c));
    CameraPathPutFloat(out, t.m_Translate.x);
    CameraPathPutFloat(out, t.m_Translate.y);
    CameraPathPutFloat(out, t.m_Translate.z);
    CameraPathPutFloat(out, t.m_fScale);
}

// Reads 52 bytes from p without a length check, so the caller tests the size first. The rotation
// entry in row 1, column 2 lies at 4 * (3 * 1 + 2) = 20.
NiTransform CameraPathGetTransform(const char* p)
{
    NiTransform t;
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c)
            t.m_Rotate.SetEntry(r, c, ReadLEF32(p + 4 * (3 * r + c)));
    t.m_Translate = NiPoint3(ReadLEF32(p + 36), ReadLEF32(p + 40), ReadLEF32(p + 44));
    t.m_fScale = ReadLEF32(p + 48);
    return t;
}

void CameraPathAppendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void CameraPathAppendf(std::string& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have, which can exceed the buffer. The
    // minimum limits the append to the 511 characters that were really stored.
    if (n > 0)
        out.append(line, std::min(static_cast<size_t>(n), sizeof(line) - 1));
}

// The component order changes here: D3DXQUATERNION takes x, y, z, w, while NiQuaternion is built
// with w first.
D3DXQUATERNION CameraPathToD3DX(const NiQuaternion& q)
{
    return D3DXQUATERNION(q.GetX(), q.GetY(), q.GetZ(), q.GetW());
}

NiQuaternion CameraPathSlerp(const NiQuaternion& a, const NiQuaternion& b, float t)
{
    const D3DXQUATERNION qa = CameraPathToD3DX(a);
    const D3DXQUATERNION qb = CameraPathToD3DX(b);
    D3DXQUATERNION out;
    D3DXQuaternionSlerp(&out, &qa, &qb, t);
    return NiQuaternion(out.w, out.x, out.y, out.z);
}

// Works on a copy, so the caller's transform keeps its sign: a scale of -2 is applied as 2, and
// rotation and translation pass through unchanged.
NiTransform CameraPathNonNegativeScale(NiTransform t)
{
    t.m_fScale = std::fabs(t.m_fScale);
    return t;
}

// Camera paths are named by plain file names inside the camera folder: typed names and table
// rows never reach another folder.
bool CameraPathIsPlainName(const char* name)
{
    return OsIsSafeName(name, OsNameRule::PlainName);
}
} // namespace

// ---- tokens

const char* CameraPathToken::GetText(int index)
{
    KASSERT(index >= 0 && index < TOKEN_END);
    // Repeats the asserted condition, so that a bad index gives an empty text instead of a read
    // outside the table even where the assertion lets the program go on.
    if (index < 0 || index >= TOKEN_END)
        return "";
    return CAMERA_PATH_TOKENS[index];
}

// Compares only the first word of the line, exactly and with case. A null or blank line gives
// TOKEN_END just as an unknown word does, so the readers refuse blank lines inside a path. The
// scan width of 259 leaves room for the terminator in the 260-byte buffer.
CameraPathToken::Id CameraPathToken::FromLine(const char* line)
{
    char word[CAMERA_PATH_MAX_LINE + 1] = {};
    if (!line || std::sscanf(line, "%259s", word) != 1)
        return TOKEN_END;
    for (int i = 0; i < TOKEN_END; ++i)
    {
        if (std::strcmp(word, CAMERA_PATH_TOKENS[i]) == 0)
            return static_cast<Id>(i);
    }
    return TOKEN_END;
}

// ---- the file

const char* CameraPathFile::ModeText(int mode)
{
    switch (mode)
    {
    case READ_BINARY: return "rb";
    case WRITE_BINARY: return "wb";
    case READ_TEXT: return "rt";
    case WRITE_TEXT: return "wt";
    default: KASSERT(false); return "";
    }
}

// Reading takes the whole file into memory here, while writing only prepares an empty buffer that
// Close stores. The mode stays MODE_NONE until everything has succeeded, so after a failed Open
// the read and write methods refuse to work.
bool CameraPathFile::Open(const std::string& path, int mode)
{
    m_mode = MODE_NONE;
    m_path = path;
    m_bytes.clear();
    m_position = 0;
    // ModeText serves only as a test for a known mode; its text is not passed on to the file
    // functions.
    if (ModeText(mode)[0] == '\0')
        return false;
    if ((mode == READ_BINARY || mode == READ_TEXT) && !OsReadFile(path, m_bytes))
        return false;
    if (mode == WRITE_BINARY || mode == WRITE_TEXT)
    {
        // Append mode shows that the path can be written without cutting an existing file, whose
        // old content stays until Close. A missing file is created empty.
        FILE* probe = OsFopen(path, "ab");
        if (!probe)
            return false;
        std::fclose(probe);
    }
    m_mode = mode;
    return true;
}

// Works on memory alone: the empty path makes Close skip the disk. The bytes given are used only
// for the read modes; a write mode starts with an empty buffer.
void CameraPathFile::OpenBytes(const std::string& bytes, int mode)
{
    m_mode = mode;
    m_path.clear();
    m_bytes = (mode == READ_BINARY || mode == READ_TEXT) ? bytes : std::string();
    m_position = 0;
}

// The mode is cleared before any work, so a second Close writes nothing and returns true. Both
// write modes store the buffer with "wb", which keeps the text's line ends as they were appended.
bool CameraPathFile::Close()
{
    const int mode = m_mode;
    m_mode = MODE_NONE;
    if ((mode != WRITE_BINARY && mode != WRITE_TEXT) || m_path.empty())
        return true;
    FILE* file = OsFopen(m_path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(m_bytes.data(), 1, m_bytes.size(), file) == m_bytes.size();
    // fclose stands first in the expression so that the file is closed even after a short write.
    // Its result counts too, because buffered data may only fail to reach the disk at that point.
    return std::fclose(file) == 0 && written;
}

// Layout in bytes: duration at 0, rate at 4, root transform at 8, camera transform at 60, frame
// count at 112, and keyframes of 28 bytes each from 116. ReadBinary uses these offsets as plain
// numbers, so a change here needs the same change there.
bool CameraPathFile::WriteBinary(const SCameraPath& path)
{
    if (m_mode != WRITE_BINARY)
        return false;
    const uint32_t frames = static_cast<uint32_t>(path.keyframes.size());
    // A rate of zero gives a duration of zero instead of a division by zero. Otherwise 90 frames
    // at rate 30 are stored as 3 seconds.
    const float inverse = path.frameRate ? 1.0f / static_cast<float>(path.frameRate) : 0.0f;
    CameraPathPutFloat(m_bytes, static_cast<float>(frames) * inverse);
    char b[4];
    WriteLE32(b, path.frameRate);
    m_bytes.append(b, 4);
    CameraPathPutTransform(m_bytes, path.root);
    CameraPathPutTransform(m_bytes, path.camera);
    WriteLE32(b, frames);
    m_bytes.append(b, 4);
    for (const SCameraKeyframe& k : path.keyframes)
    {
        CameraPathPutFloat(m_bytes, k.translate.x);
        CameraPathPutFloat(m_bytes, k.translate.y);
        CameraPathPutFloat(m_bytes, k.translate.z);
        // The rotation is stored with w first here, while the text format puts w last.
        CameraPathPutFloat(m_bytes, k.rotate.GetW());
        CameraPathPutFloat(m_bytes, k.rotate.GetX());
        CameraPathPutFloat(m_bytes, k.rotate.GetY());
        CameraPathPutFloat(m_bytes, k.rotate.GetZ());
    }
    return true;
}

// Everything is read into a local path and checked before it is handed over, so the caller's path
// is unchanged when this returns false.
bool CameraPathFile::ReadBinary(SCameraPath& path)
{
    if (m_mode != READ_BINARY)
        return false;
    const std::string& in = m_bytes;
    // This test must come before the frame count is read at offset 112. It also demands room for
    // at least one keyframe.
    if (in.size() < SCameraPath::BINARY_HEADER + SCameraPath::BINARY_KEYFRAME)
    {
        CameraPathReport("too short:", std::to_string(in.size()));
        return false;
    }
    const char* p = in.data();
    const uint32_t frames = ReadLE32(p + 112);
    // The count comes from the file, so it is limited before it sizes the vector, and the file
    // length must match it exactly: with the layout above, 10 frames need 116 + 28 * 10 = 396
    // bytes. Trailing bytes are refused as well.
    if (frames == 0 || frames > SCameraPath::MAX_FRAMES ||
        in.size() != SCameraPath::BINARY_HEADER + SCameraPath::BINARY_KEYFRAME * size_t(frames))
    {
        CameraPathReport("frame count does not match the size:", std::to_string(frames));
        return false;
    }
    SCameraPath read;
    read.duration = ReadLEF32(p);
    read.frameRate = ReadLE32(p + 4);
    read.root = CameraPathGetTransform(p + 8);
    read.camera = CameraPathGetTransform(p + 60);
    read.keyframes.resize(frames);
    for (uint32_t i = 0; i < frames; ++i)
    {
        const char* k = p + SCameraPath::BINARY_HEADER + SCameraPath::BINARY_KEYFRAME * size_t(i);
        read.keyframes[i].translate = NiPoint3(ReadLEF32(k), ReadLEF32(k + 4), ReadLEF32(k + 8));
        read.keyframes[i].rotate =
            NiQuaternion(ReadLEF32(k + 12), ReadLEF32(k + 16), ReadLEF32(k + 20), ReadLEF32(k + 24));
        if (!CameraPathFiniteKeyframe(read.keyframes[i]))
        {
            CameraPathReport("keyframe not finite:", std::to_string(i));
            return false;
        }
    }
    // The duration is taken as stored and not compared with the frame count and rate. The finite
    // test is needed beside the sign test, because a NaN is not less than zero and would pass it.
    if (read.frameRate == 0 || read.frameRate > SCameraPath::MAX_FRAME_RATE || !CameraPathFinite(read.duration) ||
        read.duration < 0.0f || !CameraPathFiniteTransform(read.root) || !CameraPathFiniteTransform(read.camera))
    {
        CameraPathReport("bad rate, duration or rig:", std::to_string(read.frameRate));
        return false;
    }
    path = std::move(read);
    return true;
}

// Writes the same content as WriteBinary in the line format that ReadText takes. Floats are
// printed with "%f", so six decimals remain and a path read back from text can differ slightly
// from the binary one.
bool CameraPathFile::WriteText(const SCameraPath& path)
{
    if (m_mode != WRITE_TEXT)
        return false;
    typedef CameraPathToken T;
    const uint32_t frames = static_cast<uint32_t>(path.keyframes.size());
    const float inverse = path.frameRate ? 1.0f / static_cast<float>(path.frameRate) : 0.0f;
    CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::BEGINDATA));
    CameraPathAppendf(m_bytes, "%s %f \n", T::GetText(T::RANGEOFANIMATION), static_cast<float>(frames) * inverse);
    CameraPathAppendf(m_bytes, "%s %d \n", T::GetText(T::FRAMESPEED), static_cast<int>(path.frameRate));
    const NiTransform* blocks[2] = {&path.root, &path.camera};
    const T::Id names[2] = {T::LOCALTRANSFORM, T::CAMERALOCALTRANSFORM};
    for (int b = 0; b < 2; ++b)
    {
        const NiTransform& t = *blocks[b];
        CameraPathAppendf(m_bytes, "%s \n", T::GetText(names[b]));
        CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::OPEN));
        CameraPathAppendf(m_bytes, "%s %f \n", T::GetText(T::SCALE), t.m_fScale);
        // Each rotation line holds a column of the matrix, not a row: the row index runs within
        // the line. ReadTransform puts the three numbers back with SetCol.
        for (unsigned int c = 0; c < 3; ++c)
            CameraPathAppendf(m_bytes, "%s %f %f %f \n", T::GetText(T::ROT0 + c), t.m_Rotate.GetEntry(0, c),
                              t.m_Rotate.GetEntry(1, c), t.m_Rotate.GetEntry(2, c));
        CameraPathAppendf(m_bytes, "%s %f %f %f \n", T::GetText(T::TRANSLATE), t.m_Translate.x, t.m_Translate.y,
                          t.m_Translate.z);
        CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::CLOSE));
    }
    CameraPathAppendf(m_bytes, "%s %d \n", T::GetText(T::NUMOFFRAME), static_cast<int>(frames));
    CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::OPEN));
    for (uint32_t i = 0; i < frames; ++i)
    {
        const SCameraKeyframe& k = path.keyframes[i];
        // The line carries the keyframe's index, the translation, then the rotation as x, y, z, w.
        // ReadTracks places keyframes by this index and not by the order of the lines.
        CameraPathAppendf(m_bytes, "%s %d %f %f %f %f %f %f %f \n", T::GetText(T::DATATRACK), static_cast<int>(i),
                          k.translate.x, k.translate.y, k.translate.z, k.rotate.GetX(), k.rotate.GetY(),
                          k.rotate.GetZ(), k.rotate.GetW());
    }
    CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::CLOSE));
    CameraPathAppendf(m_bytes, "%s \n", T::GetText(T::ENDDATA));
    return true;
}

// Takes the next line without its "\n" or "\r\n". A last line without a line end is still
// returned, and the position may then go one past the size, which the first test covers. The
// position is shared by all text readers, so a block reader continues where ReadText stopped and
// the other way round.
bool CameraPathFile::NextLine(std::string& line)
{
    if (m_position >= m_bytes.size())
        return false;
    size_t end = m_bytes.find('\n', m_position);
    if (end == std::string::npos)
        end = m_bytes.size();
    line.assign(m_bytes, m_position, end - m_position);
    m_position = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// Called when the block's heading has already been consumed, and reads up to the closing brace.
// The lines may come in any order, a repeated one replaces the earlier value, and a missing one
// leaves that part of the transform as it was.
bool CameraPathFile::ReadTransform(NiTransform& transform)
{
    std::string line;
    while (NextLine(line))
    {
        if (line.size() > CAMERA_PATH_MAX_LINE)
        {
            CameraPathReport("line too long", "");
            return false;
        }
        char word[CAMERA_PATH_MAX_LINE + 1];
        float a = 0.0f, b = 0.0f, c = 0.0f;
        const CameraPathToken::Id id = CameraPathToken::FromLine(line.c_str());
        switch (id)
        {
        case CameraPathToken::CLOSE: return true;
        case CameraPathToken::OPEN: break;
        case CameraPathToken::SCALE:
            // Two conversions are the token and its number, so a line without a valid number is
            // refused. The comma expression in the return reports the line and then yields false.
            if (std::sscanf(line.c_str(), "%259s %f", word, &a) != 2)
                return CameraPathReport("bad line:", line), false;
            transform.m_fScale = a;
            break;
        case CameraPathToken::ROT0:
        case CameraPathToken::ROT1:
        case CameraPathToken::ROT2:
            if (std::sscanf(line.c_str(), "%259s %f %f %f", word, &a, &b, &c) != 4)
                return CameraPathReport("bad line:", line), false;
            // The distance from ROT0 is the column, so ROT2 sets column 2.
            transform.m_Rotate.SetCol(static_cast<unsigned int>(id - CameraPathToken::ROT0), NiPoint3(a, b, c));
            break;
        case CameraPathToken::TRANSLATE:
            if (std::sscanf(line.c_str(), "%259s %f %f %f", word, &a, &b, &c) != 4)
                return CameraPathReport("bad line:", line), false;
            transform.m_Translate = NiPoint3(a, b, c);
            break;
        default: CameraPathReport("unexpected line in a transform:", line); return false;
        }
    }
    // Running out of lines before the brace is not reported here: ReadText then finds no further
    // line either and fails for want of #ENDDATA.
    return true;
}

// The vector must already have the size given by the frame count line. Each track line fills the
// entry it names, so lines may come in any order, a repeated index overwrites, and an index
// without a line keeps its default keyframe.
bool CameraPathFile::ReadTracks(std::vector<SCameraKeyframe>& keyframes)
{
    std::string line;
    while (NextLine(line))
    {
        if (line.size() > CAMERA_PATH_MAX_LINE)
        {
            CameraPathReport("line too long", "");
            return false;
        }
        const CameraPathToken::Id id = CameraPathToken::FromLine(line.c_str());
        if (id == CameraPathToken::CLOSE)
            return true;
        if (id == CameraPathToken::OPEN)
            continue;
        char word[CAMERA_PATH_MAX_LINE + 1];
        int idx = -1;
        float v[7] = {};
        // Nine conversions are needed: the token, the index and seven floats.
        if (id != CameraPathToken::DATATRACK || std::sscanf(line.c_str(), "%259s %d %f %f %f %f %f %f %f", word, &idx,
                                                            &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) != 9)
        {
            CameraPathReport("unexpected line in the keyframes:", line);
            return false;
        }
        const int size = static_cast<int>(keyframes.size());
        // With 10 keyframes the indices 0 to 9 are accepted; anything else would write outside the
        // vector.
        if (!(idx >= 0 && idx < size))
        {
            CameraPathReport("idx >= 0 && idx < size:", line);
            return false;
        }
        keyframes[idx].translate = NiPoint3(v[0], v[1], v[2]);
        // The file has w last, the constructor takes it first, hence v[6] before v[3] to v[5].
        keyframes[idx].rotate = NiQuaternion(v[6], v[3], v[4], v[5]);
    }
    return true;
}

// Dispatches on the first word of each line and lets the block readers consume their own lines.
// The sections may come in any order, but only #ENDDATA can end in success: there the collected
// path is checked and moved to the caller. Lines after it are not read.
bool CameraPathFile::ReadText(SCameraPath& path)
{
    if (m_mode != READ_TEXT)
        return false;
    SCameraPath read;
    std::string line;
    char word[CAMERA_PATH_MAX_LINE + 1];
    while (NextLine(line))
    {
        if (line.size() > CAMERA_PATH_MAX_LINE)
        {
            CameraPathReport("line too long", "");
            return false;
        }
        const CameraPathToken::Id id = CameraPathToken::FromLine(line.c_str());
        int count = 0;
        switch (id)
        {
        case CameraPathToken::BEGINDATA: break;
        case CameraPathToken::RANGEOFANIMATION:
            if (std::sscanf(line.c_str(), "%259s %f", word, &read.duration) != 2)
                return CameraPathReport("bad line:", line), false;
            break;
        case CameraPathToken::FRAMESPEED:
            if (std::sscanf(line.c_str(), "%259s %d", word, &count) != 2 || count <= 0 ||
                count > static_cast<int>(SCameraPath::MAX_FRAME_RATE))
                return CameraPathReport("bad frame rate:", line), false;
            read.frameRate = static_cast<uint32_t>(count);
            break;
        case CameraPathToken::LOCALTRANSFORM:
            if (!ReadTransform(read.root))
                return false;
            break;
        case CameraPathToken::CAMERALOCALTRANSFORM:
            if (!ReadTransform(read.camera))
                return false;
            break;
        case CameraPathToken::NUMOFFRAME:
            // The limit is tested before the count sizes the vector, so a huge number in the file
            // cannot cause a huge allocation.
            if (std::sscanf(line.c_str(), "%259s %d", word, &count) != 2 || count <= 0 ||
                count > static_cast<int>(SCameraPath::MAX_FRAMES))
                return CameraPathReport("bad frame count:", line), false;
            read.keyframes.assign(static_cast<size_t>(count), SCameraKeyframe());
            if (!ReadTracks(read.keyframes))
                return false;
            break;
        case CameraPathToken::ENDDATA: {
            // The numbers are checked here at the end, because the scan also accepts words such as
            // "nan" and "inf" as floats.
            bool finite = CameraPathFinite(read.duration) && read.duration >= 0.0f &&
                          CameraPathFiniteTransform(read.root) && CameraPathFiniteTransform(read.camera);
            for (const SCameraKeyframe& k : read.keyframes)
                finite = finite && CameraPathFiniteKeyframe(k);
            if (!finite || read.frameRate == 0 || read.keyframes.empty())
                return CameraPathReport("incomplete path", ""), false;
            path = std::move(read);
            return true;
        }
        case CameraPathToken::TOKEN_END: CameraPathReport("TOKEN_END !!", line); return false;
        // Reached by known tokens that have no place at this level, such as a brace or #SCALE
        // outside its block.
        default: CameraPathReport(KTEXT("정의되지 않은 토큰,"), line); return false;
        }
    }
    CameraPathReport("no #ENDDATA", "");
    return false;
}

// ---- the recorder

bool CCameraAnimationRecorder::Start(CGameCamera& camera, uint32_t frameRate, const char* fileName)
{
    if (m_bRecording)
        return false;
    // An empty or null name skips this test and is caught by the assertion branch below, so the
    // console message is only for names that were really given.
    if (fileName && fileName[0] && !CameraPathIsPlainName(fileName))
    {
        PrintConsole("camera path name refused: %s", fileName);
        return false;
    }
    NiCamera* engineCamera = camera.GetEngineCamera();
    // The parent is needed because its local transform is stored as the path's root.
    if (!engineCamera || !engineCamera->GetParent() || frameRate == 0 || frameRate > SCameraPath::MAX_FRAME_RATE ||
        !fileName || !fileName[0])
    {
        KASSERT(0);
        return false;
    }
    m_fileName = fileName;
    m_frameRate = frameRate;
    m_fElapsed = 0.0f;
    m_bRecording = true;
    m_root = engineCamera->GetParent()->GetLocalTransform();
    m_camera = engineCamera->GetLocalTransform();
    m_samples.clear();
    // The first sample is taken at once, at time zero, because Resample builds keyframe 0 from it.
    Sample(camera);
    return true;
}

// Stores the world transform, not the local one: during playback the camera has no parent, so its
// local transform has to be the world transform.
void CCameraAnimationRecorder::Sample(CGameCamera& camera)
{
    NiCamera* pNiCamera = camera.GetEngineCamera();
    KASSERT(pNiCamera);
    if (!pNiCamera)
        return;
    SSample sample;
    sample.time = m_fElapsed;
    sample.translate = pNiCamera->GetWorldTranslate();
    sample.rotate.FromRotation(pNiCamera->GetWorldRotate());
    m_samples.push_back(sample);
}

void CCameraAnimationRecorder::Update(float dt, CGameCamera& camera)
{
    if (!m_bRecording)
        return;
    // The time runs on even in a frame without a usable camera, so that later samples keep their
    // true times.
    m_fElapsed += dt;
    if (!camera.GetEngineCamera() || !camera.GetEngineCamera()->GetParent())
    {
        KASSERT(0);
        return;
    }
    // A recording longer than a file holds ends its sampling there.
    if (m_fElapsed * static_cast<float>(m_frameRate) <= static_cast<float>(SCameraPath::MAX_FRAMES))
        Sample(camera);
}

// Turns samples at uneven times into keyframes at a fixed rate. For each pair of neighbouring
// samples it fills the frames after the earlier one up to the later one by interpolation. At rate
// 30, samples at 0.05 s and 0.15 s fall on frames 1 and 4, so frames 2, 3 and 4 are filled.
std::vector<SCameraKeyframe> CCameraAnimationRecorder::Resample(const std::vector<SSample>& samples, uint32_t frameRate,
                                                                uint32_t frames)
{
    std::vector<SCameraKeyframe> keyframes(frames);
    if (samples.empty() || frames == 0 || frameRate == 0)
        return keyframes;
    keyframes[0].translate = samples[0].translate;
    keyframes[0].rotate = samples[0].rotate;
    const float rate = static_cast<float>(frameRate);
    for (size_t s = 1; s < samples.size(); ++s)
    {
        const uint32_t a = static_cast<uint32_t>(samples[s - 1].time * rate);
        uint32_t b = static_cast<uint32_t>(samples[s].time * rate);
        // The last sample can fall one past the end: 3 seconds at rate 30 make frames 0 to 89,
        // while the sample at 3.0 gives 90. After clamping, the last keyframe still takes that
        // sample's full position.
        if (b > frames - 1)
            b = frames - 1;
        // Samples that fall on the same frame add nothing; this also keeps the division by tb - ta
        // away from zero.
        if (a >= b)
            continue;
        const float ta = static_cast<float>(a) / rate;
        const float tb = static_cast<float>(b) / rate;
        // Starts from the keyframe already written and not from the earlier sample, so the motion
        // has no jump where samples were skipped or rounded down to a frame.
        const SCameraKeyframe from = keyframes[a];
        for (uint32_t f = a + 1; f <= b; ++f)
        {
            // Runs up to exactly 1 at frame b, which therefore takes the later sample's values.
            const float t = (static_cast<float>(f) / rate - ta) / (tb - ta);
            keyframes[f].translate = from.translate * (1.0f - t) + samples[s].translate * t;
            keyframes[f].rotate = CameraPathSlerp(from.rotate, samples[s].rotate, t);
        }
    }
    return keyframes;
}

void CCameraAnimationRecorder::Drop()
{
    m_samples.clear();
    m_bRecording = false;
}

// Ends the recording whatever the result: the samples are dropped after a failure too, so a save
// cannot be tried again.
bool CCameraAnimationRecorder::StopAndSave()
{
    if (!m_bRecording)
        return false;
    const float frames = m_fElapsed * static_cast<float>(m_frameRate);
    // Only whole frames count: 0.02 s at rate 30 is 0.6 and becomes 0, which is not saved. The
    // limit is compared as a float before the cast, since converting a float too large for the
    // integer is undefined.
    const uint32_t numOfFrame =
        frames >= static_cast<float>(SCameraPath::MAX_FRAMES) ? SCameraPath::MAX_FRAMES : static_cast<uint32_t>(frames);
    if (!(0 < numOfFrame))
    {
        PrintConsole("%s", "Save Failed");
        OsLog(OsLogLevel::Debug, "camera path: an empty recording is not saved");
        Drop();
        return false;
    }
    SCameraPath path;
    path.frameRate = m_frameRate;
    path.root = m_root;
    path.camera = m_camera;
    path.keyframes = Resample(m_samples, m_frameRate, numOfFrame);

    bool saved = true;
    const std::string names[2] = {m_fileName, m_fileName + ".txt"};
    const int modes[2] = {CameraPathFile::WRITE_BINARY, CameraPathFile::WRITE_TEXT};
    // The binary file is finished first, and the text copy with ".txt" added is tried only if that
    // succeeded.
    for (int i = 0; i < 2 && saved; ++i)
    {
        std::string full;
        CDataPath::GetCameraPath(names[i].c_str(), full);
        CameraPathFile file;
        if (!file.Open(full, modes[i]))
        {
            PrintConsole("FileOpenFailed!! %s", full.c_str());
            saved = false;
            break;
        }
        // Close belongs to the result because the write methods only fill the buffer; the bytes
        // reach the disk there.
        saved = (i == 0 ? file.WriteBinary(path) : file.WriteText(path)) && file.Close();
        if (!saved)
            PrintConsole("FileOpenFailed!! %s", full.c_str());
    }
    if (!saved)
        PrintConsole("%s", "Save Failed");
    Drop();
    return saved;
}

// ---- the player

bool CCameraAnimationPlayer::LoadBinary(const char* fileName, CGameCamera& camera)
{
    return LoadAndPlay(fileName, camera, false);
}

bool CCameraAnimationPlayer::LoadText(const char* fileName, CGameCamera& camera)
{
    return LoadAndPlay(fileName, camera, true);
}

bool CCameraAnimationPlayer::LoadAndPlay(const char* fileName, CGameCamera& camera, bool text)
{
    // The old keyframes go before any check, so a refused load leaves nothing to play.
    m_keyframes.clear();
    if (!camera.GetEngineCamera() || !camera.GetEngineCamera()->GetParent())
    {
        KASSERT(0);
        return false;
    }
    if (!CameraPathIsPlainName(fileName))
    {
        PrintConsole("camera path name refused: %s", fileName ? fileName : "");
        return false;
    }
    std::string full;
    CDataPath::GetCameraPath(fileName, full);
    CameraPathFile file;
    SCameraPath path;
    if (!file.Open(full, text ? CameraPathFile::READ_TEXT : CameraPathFile::READ_BINARY))
    {
        PrintConsole("FileOpenFailed!! %s", full.c_str());
        return false;
    }
    return (text ? file.ReadText(path) : file.ReadBinary(path)) && Play(path, camera);
}

bool CCameraAnimationPlayer::Play(const SCameraPath& path, CGameCamera& camera)
{
    NiCamera* engineCamera = camera.GetEngineCamera();
    // During playback the camera is detached and has no parent, so a second path cannot start and
    // overwrite the saved state before Restore has run.
    if (!engineCamera || !engineCamera->GetParent() || path.keyframes.empty() || path.frameRate == 0)
        return false;
    NiNode* root = engineCamera->GetParent();
    m_keyframes = path.keyframes;
    m_fDuration = path.duration;
    m_frameRate = path.frameRate;
    m_fInverseRate = 1.0f / static_cast<float>(m_frameRate);
    // Both local transforms must be saved before the path's own are set below, as Restore puts
    // these back.
    m_savedRoot = root->GetLocalTransform();
    m_savedCamera = engineCamera->GetLocalTransform();
    m_fPitch = camera.GetPitch();
    m_fYaw = camera.GetYaw();
    root->SetLocalTransform(CameraPathNonNegativeScale(path.root));
    engineCamera->SetLocalTransform(CameraPathNonNegativeScale(path.camera));
    m_fElapsed = 0.0f;
    // The parent has to be remembered before DetachParent cuts the link, because Restore attaches
    // the camera to it again.
    m_spRoot = root;
    engineCamera->DetachParent();
    return true;
}

// Finds the two keyframes around the time and blends them. At rate 30, a time of 0.05 s is frame
// 1.5, so keyframes 1 and 2 are mixed with t = 0.5.
SCameraKeyframe CCameraAnimationPlayer::Sample(float elapsed) const
{
    if (m_keyframes.empty())
        return SCameraKeyframe();
    const float rate = static_cast<float>(m_frameRate);
    const float frame = elapsed * rate;
    const size_t n = m_keyframes.size();
    // Times outside the path hold the first or last keyframe, which also keeps i + 1 inside the
    // vector below. The negated comparison sends a NaN to the first keyframe.
    if (!(frame >= 0.0f) || frame >= static_cast<float>(n - 1))
        return frame >= 0.0f ? m_keyframes[n - 1] : m_keyframes[0];
    const size_t i = static_cast<size_t>(frame);
    const float ti = static_cast<float>(i) * m_fInverseRate;
    const float tj = static_cast<float>(i + 1) * m_fInverseRate;
    const float t = (elapsed - ti) / (tj - ti);
    SCameraKeyframe k;
    k.translate = m_keyframes[i + 1].translate * t + m_keyframes[i].translate * (1.0f - t);
    k.rotate = CameraPathSlerp(m_keyframes[i].rotate, m_keyframes[i + 1].rotate, t);
    return k;
}

// Undoes Play: the saved local transforms go back first, then the camera returns to its parent.
// Clearing the keyframes ends the playback.
void CCameraAnimationPlayer::Restore(CGameCamera& camera)
{
    NiCamera* engineCamera = camera.GetEngineCamera();
    m_keyframes.clear();
    if (m_spRoot)
        m_spRoot->SetLocalTransform(CameraPathNonNegativeScale(m_savedRoot));
    if (engineCamera)
    {
        engineCamera->SetLocalTransform(CameraPathNonNegativeScale(m_savedCamera));
        if (m_spRoot)
            engineCamera->AttachParent(m_spRoot);
    }
    // Runs after both transforms are set and the camera is attached, so that the world transforms
    // are worked out from the restored hierarchy.
    if (m_spRoot)
        m_spRoot->Update(0.0f, false);
    m_spRoot = nullptr;
    camera.SetPitch(m_fPitch);
    camera.SetYaw(m_fYaw);
    camera.EndPlayback();
}

bool CCameraAnimationPlayer::Update(float dt, CGameCamera& camera)
{
    NiCamera* engineCamera = camera.GetEngineCamera();
    if (!engineCamera)
    {
        KASSERT(0);
        return false;
    }
    // The end is tested before the time advances, so the call that steps past the end still shows
    // a keyframe and a later call restores the camera. The false returned then tells the caller
    // that playback is over.
    if (IsFinished() || m_keyframes.empty())
    {
        Restore(camera);
        return false;
    }
    m_fElapsed += dt;
    const SCameraKeyframe k = Sample(m_fElapsed);
    NiMatrix3 rotation;
    k.rotate.ToRotation(rotation);
    engineCamera->SetRotate(rotation);
    engineCamera->SetTranslate(k.translate);
    // Must come before the world transform is read below; otherwise the game camera would get the
    // position and direction of the previous frame.
    engineCamera->Update(0.0f, false);
    camera.SetPosition(engineCamera->GetWorldTranslate());
    camera.SetDirection(engineCamera->GetWorldRotate().GetCol(0).x, engineCamera->GetWorldRotate().GetCol(0).y,
                        engineCamera->GetWorldRotate().GetCol(0).z);
    UpdateHorizonCullingAngle(engineCamera);
    return true;
}
