/*
 * Keeps one folder string per Folder value in a single table and joins file names to them. The
 * public setters go through Set and the getters with a file name through Build, except
 * GetModelSubPath, which joins three parts itself; all reach the table through Value. The joined
 * path lives in the caller's string, so threads that only read folders share no buffer. The table
 * has no lock, so setting must be over before other threads read.
 */
#include "client/util/DataPath.h"

// Returns a reference into the table, so Set writes through it. The index is used as it comes:
// folder must be below FOLDER_COUNT.
std::string& CDataPath::Value(Folder folder)
{
    // Function-level, so that a getter used during static initialisation finds it ready.
    static std::string s_folders[FOLDER_COUNT];
    return s_folders[folder];
}

void CDataPath::Set(Folder folder, const char* path)
{
    // A std::string can't be assigned from a null pointer, so null empties the folder instead.
    Value(folder) = path ? path : "";
}

// Joins the two texts with no separator: "C:\data" and "a.txt" would give "C:\dataa.txt", hence
// the folder's own trailing backslash. A null fileName gives the folder alone. The result points
// into out and lasts until out is changed or destroyed.
const char* CDataPath::Build(Folder folder, const char* fileName, std::string& out)
{
    const std::string& value = Value(folder);
    // True when a caller passes a name held in out itself, such as the path from an earlier call.
    // The end is included because a pointer to out's terminator is an empty name inside out.
    const bool intoOut = fileName && fileName >= out.data() && fileName <= out.data() + out.size();
    if (!intoOut)
    {
        // Built in out's own room: a path kept between calls allocates only while it grows.
        out.assign(value);
        if (fileName)
            out += fileName;
        return out.c_str();
    }
    std::string result;
    // Room for a name of up to 64 characters without a second allocation: a folder of 20
    // characters reserves 84.
    result.reserve(value.size() + 64);
    result = value;
    result += fileName;
    out = std::move(result); // fileName points into out
    return out.c_str();
}

void CDataPath::SetDataPath(const char* path)
{
    Set(FOLDER_DATA, path);
}
void CDataPath::SetMapPath(const char* path)
{
    Set(FOLDER_MAP, path);
}
void CDataPath::SetModelPath(const char* path)
{
    Set(FOLDER_MODEL, path);
}
void CDataPath::SetTexturePath(const char* path)
{
    Set(FOLDER_TEXTURE, path);
}
void CDataPath::SetBgmPath(const char* path)
{
    Set(FOLDER_BGM, path);
}
void CDataPath::SetSoundPath(const char* path)
{
    Set(FOLDER_SOUND, path);
}
void CDataPath::SetEffectPath(const char* path)
{
    Set(FOLDER_EFFECT, path);
}
void CDataPath::SetFontPath(const char* path)
{
    Set(FOLDER_FONT, path);
}
void CDataPath::SetScreenshotPath(const char* path)
{
    Set(FOLDER_SCREENSHOT, path);
}
void CDataPath::SetRefPath(const char* path)
{
    Set(FOLDER_REF, path);
}
void CDataPath::SetUIPath(const char* path)
{
    Set(FOLDER_UI, path);
}
void CDataPath::SetUIXmlPath(const char* path)
{
    Set(FOLDER_UIXML, path);
}
void CDataPath::SetUIScriptPath(const char* path)
{
    Set(FOLDER_UISCRIPT, path);
}
void CDataPath::SetUserPath(const char* path)
{
    Set(FOLDER_USER, path);
}
void CDataPath::SetBinkPath(const char* path)
{
    Set(FOLDER_BINK, path);
}
void CDataPath::SetCameraPath(const char* path)
{
    Set(FOLDER_CAMERA, path);
}

const char* CDataPath::GetDataPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_DATA, fileName, out);
}
const char* CDataPath::GetMapPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_MAP, fileName, out);
}
const char* CDataPath::GetModelPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_MODEL, fileName, out);
}
const char* CDataPath::GetTexturePath(const char* fileName, std::string& out)
{
    return Build(FOLDER_TEXTURE, fileName, out);
}
const char* CDataPath::GetEffectPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_EFFECT, fileName, out);
}
const char* CDataPath::GetFontPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_FONT, fileName, out);
}
const char* CDataPath::GetScreenshotPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_SCREENSHOT, fileName, out);
}
const char* CDataPath::GetRefPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_REF, fileName, out);
}
const char* CDataPath::GetUIPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_UI, fileName, out);
}
const char* CDataPath::GetUIXmlPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_UIXML, fileName, out);
}
const char* CDataPath::GetUIScriptPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_UISCRIPT, fileName, out);
}
const char* CDataPath::GetUserPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_USER, fileName, out);
}
const char* CDataPath::GetBinkPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_BINK, fileName, out);
}
const char* CDataPath::GetCameraPath(const char* fileName, std::string& out)
{
    return Build(FOLDER_CAMERA, fileName, out);
}

// Null parts are skipped. Building in a separate string lets fileName and subFolder both point
// into out, as out is replaced only after they have been read.
const char* CDataPath::GetModelSubPath(const char* fileName, const char* subFolder, std::string& out)
{
    std::string result = Value(FOLDER_MODEL);
    if (subFolder)
        result += subFolder;
    if (fileName)
        result += fileName;
    out = std::move(result);
    return out.c_str();
}

// Hands out the table's own characters without a copy, so no out string is needed.
const char* CDataPath::GetTextureDir()
{
    return Value(FOLDER_TEXTURE).c_str();
}
const char* CDataPath::GetBgmDir()
{
    return Value(FOLDER_BGM).c_str();
}
const char* CDataPath::GetSoundDir()
{
    return Value(FOLDER_SOUND).c_str();
}
