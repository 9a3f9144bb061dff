#pragma once
// The client's data folders. Start-up sets each folder once (an absolute path ending with a
// backslash) before any other thread runs; afterwards every subsystem builds its file paths
// here as folder + file name. Nothing checks that a folder exists. A folder that was never
// set is empty, so its getter gives the file name alone.
#include <string>

class CDataPath
{
public:
    CDataPath() = delete;

    static void SetDataPath(const char* path);
    static void SetMapPath(const char* path);
    static void SetModelPath(const char* path);
    static void SetTexturePath(const char* path);
    static void SetBgmPath(const char* path);
    static void SetSoundPath(const char* path);
    static void SetEffectPath(const char* path);
    static void SetFontPath(const char* path);
    static void SetScreenshotPath(const char* path);
    static void SetRefPath(const char* path);
    static void SetUIPath(const char* path);
    static void SetUIXmlPath(const char* path);
    static void SetUIScriptPath(const char* path);
    static void SetUserPath(const char* path);
    static void SetBinkPath(const char* path);
    static void SetCameraPath(const char* path);

    // out := folder + fileName; returns out's characters.
    static const char* GetDataPath(const char* fileName, std::string& out);
    static const char* GetMapPath(const char* fileName, std::string& out);
    static const char* GetModelPath(const char* fileName, std::string& out);
    static const char* GetTexturePath(const char* fileName, std::string& out);
    static const char* GetEffectPath(const char* fileName, std::string& out);
    static const char* GetFontPath(const char* fileName, std::string& out);
    static const char* GetScreenshotPath(const char* fileName, std::string& out);
    static const char* GetRefPath(const char* fileName, std::string& out);
    static const char* GetUIPath(const char* fileName, std::string& out);
    static const char* GetUIXmlPath(const char* fileName, std::string& out);
    static const char* GetUIScriptPath(const char* fileName, std::string& out);
    static const char* GetUserPath(const char* fileName, std::string& out);
    static const char* GetBinkPath(const char* fileName, std::string& out);
    static const char* GetCameraPath(const char* fileName, std::string& out);
    // out := models folder + subFolder (with its own trailing backslash) + fileName.
    static const char* GetModelSubPath(const char* fileName, const char* subFolder, std::string& out);

    // The folder itself; valid until the folder is set again.
    static const char* GetTextureDir();
    static const char* GetBgmDir();
    static const char* GetSoundDir();

private:
    enum Folder
    {
        FOLDER_DATA,
        FOLDER_MAP,
        FOLDER_MODEL,
        FOLDER_TEXTURE,
        FOLDER_BGM,
        FOLDER_SOUND,
        FOLDER_EFFECT,
        FOLDER_FONT,
        FOLDER_SCREENSHOT,
        FOLDER_REF,
        FOLDER_UI,
        FOLDER_UIXML,
        FOLDER_UISCRIPT,
        FOLDER_USER,
        FOLDER_BINK,
        FOLDER_CAMERA,
        FOLDER_COUNT
    };

    static std::string& Value(Folder folder);
    static void Set(Folder folder, const char* path);
    static const char* Build(Folder folder, const char* fileName, std::string& out);
};
