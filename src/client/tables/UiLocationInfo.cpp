/*
 * Keeps one process-wide map from window id to corner position and moves it between memory and an
 * XML file. LoadFile feeds each usable entry through Set, Find hands a position back fitted to the
 * current screen, and SaveFile writes out the whole map. Find clamps only its outputs and leaves
 * the stored position as it is.
 */
#include "client/tables/UiLocationInfo.h"

#include "client/tables/CharacterFile.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "common/XmlText.h"
#include "platform/os/FileSystem.h"

#include <string>
#include <tinyxml.h>

std::map<int32_t, std::pair<int32_t, int32_t>>& CUiLocationInfo::Store()
{
    // A function-local static is built on the first call, so the map is usable even from another
    // static object's constructor.
    static std::map<int32_t, std::pair<int32_t, int32_t>> store;
    return store;
}

void CUiLocationInfo::Set(int32_t uiid, int32_t x, int32_t y)
{
    Store()[uiid] = {x, y};
}

bool CUiLocationInfo::Find(int32_t uiid, int32_t& x, int32_t& y, int32_t width, int32_t height, int32_t screenWidth,
                           int32_t screenHeight)
{
    const auto& store = Store();
    auto it = store.find(uiid);
    if (it == store.end())
        return false;
    // Widened so that no sum of positions and sizes overflows.
    int64_t px = it->second.first;
    int64_t py = it->second.second;
    if (px < 0)
        px = 0;
    if (py < 0)
        py = 0;
    // On a screen 1000 wide, a window 200 wide stored at 850 would end at 1050, so it moves to
    // 800.
    if (px + width >= screenWidth)
        px = int64_t(screenWidth) - width;
    if (py + height >= screenHeight)
        py = int64_t(screenHeight) - height;
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
    return true;
}

void CUiLocationInfo::LoadFile(const char* fileName)
{
    const std::string relative = std::string("character/") + (fileName ? fileName : "");
    PrintConsole("LoadUILocationINfo %s", relative.c_str());
    std::string path;
    if (!MakeCharacterFilePath(fileName, path))
    {
        DebugTrace("CUiLocationInfo: refused file name \"%s\"", fileName ? fileName : "");
        return;
    }
    // The file lives on the disk only, never in the archives.
    TiXmlDocument document;
    std::string contents;
    if (!OsReadFile(path, contents))
        return;
    ParseXmlText(document, contents, TIXML_ENCODING_LEGACY);
    if (document.Error())
        return;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return;
    for (const TiXmlElement* pElem = root->FirstChildElement("UILocationState"); pElem;
         pElem = pElem->NextSiblingElement("UILocationState"))
    {
        // The -1 stands for a missing UIID, so an entry carrying that id is skipped too. A missing
        // x or y leaves 0. Where an id occurs twice, the later entry wins because Set overwrites.
        int32_t uiid = -1, x = 0, y = 0;
        ReadXmlInts(pElem, {{"UIID", &uiid}, {"x", &x}, {"y", &y}});
        if (uiid == -1)
            continue;
        Set(uiid, x, y);
    }
}

bool CUiLocationInfo::SaveFile(const char* fileName)
{
    std::string path;
    if (!MakeCharacterFilePath(fileName, path))
    {
        PrintConsole("SaveUILocationInfo: refused file name");
        DebugTrace("CUiLocationInfo: refused file name \"%s\"", fileName ? fileName : "");
        return false;
    }
    // The map iterates in ascending id order, so equal stores give the same sequence of entries.
    // InsertEndChild stores a copy, which lets state and root live on the stack.
    TiXmlElement root("LocationInfo");
    for (const auto& entry : Store())
    {
        TiXmlElement state("UILocationState");
        WriteXmlInts(&state, {{"UIID", entry.first}, {"x", entry.second.first}, {"y", entry.second.second}});
        root.InsertEndChild(state);
    }
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "euc-kr", ""));
    document.InsertEndChild(root);
    if (!SaveDocumentReplacing(document, path))
    {
        PrintConsole("SaveUILocationInfo: character/%s could not be written", fileName);
        DebugTrace("CUiLocationInfo: %s could not be written; the file on the disk is unchanged", path.c_str());
        return false;
    }
    return true;
}
