/*
 * Turns a parsed cursor set into per-state tables and feeds the chosen state's image to the
 * Direct3D device as its cursor. Both loaders empty the old tables and end in ReadSet, which sizes
 * five parallel vectors to the same state count, so one checked index is good for all of them.
 * SetState is the centre of the run-time path: it checks the index, loads the image if its surface
 * is null, hands it to the device and shows the pointer. A device must be set first, since
 * SetState and Show do nothing without one.
 */
#include "client/ui/core/UICursor.h"

#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Log.h"

#include <tinyxml.h>

#include <cstdio>
#include <vector>

namespace
{
// The limit, 4 << 20 = 4194304 bytes, applies to a cursor set in memory and to an image taken from
// the archive.
constexpr int32_t kUICursorMaxFileBytes = 4 << 20;
} // namespace

UICursor::UICursor()
{
    LoadXml();
}

UICursor::~UICursor()
{
    ReleaseAll();
}

// On failure the state count becomes 0, so SetState rejects each index until a set is read.
void UICursor::LoadXml()
{
    ReleaseAll();
    m_fileNames.clear();
    m_hotSpotX.clear();
    m_hotSpotY.clear();
    std::string path;
    CDataPath::GetDataPath("ui\\uixml\\cursor.xml", path);
    TiXmlDocument document;
    if (!LoadUILayoutDocument(document, path) || !document.RootElement())
    {
        m_numCursor = 0;
        OsLog(OsLogLevel::Debug, "The cursor set %s cannot be read: no cursor images", path.c_str());
        return;
    }
    ReadSet(document.RootElement());
}

// The old set is dropped before the new one is checked, so a false result leaves no states rather
// than the previous ones.
bool UICursor::LoadXmlFromMemory(const char* data, size_t size)
{
    ReleaseAll();
    m_fileNames.clear();
    m_hotSpotX.clear();
    m_hotSpotY.clear();
    m_vpCursorSurface.clear();
    m_cursorTextures.clear();
    m_numCursor = 0;
    TiXmlDocument document;
    // The size is compared before it is narrowed to int32_t, so a huge size_t cannot wrap into a
    // small or negative length.
    if (!data || size > static_cast<size_t>(kUICursorMaxFileBytes) ||
        !ParseXmlFromMemory(document, data, static_cast<int32_t>(size)) || !document.RootElement())
        return false;
    ReadSet(document.RootElement());
    return true;
}

void UICursor::ReadSet(const TiXmlElement* root)
{
    int count = 10;
    // A missing or unreadable count means 10 states; one out of range is clamped, so 100 becomes
    // 64 and -3 becomes 0.
    if (root->QueryIntAttribute("numCursor", &count) != TIXML_SUCCESS)
        count = 10;
    if (count < 0 || count > kMaxCursorStates)
    {
        OsLog(OsLogLevel::Debug, "The cursor set names %d states; %d are kept", count, kMaxCursorStates);
        count = count < 0 ? 0 : kMaxCursorStates;
    }
    m_numCursor = count;
    m_fileNames.assign(static_cast<size_t>(count), std::string());
    m_vpCursorSurface.assign(static_cast<size_t>(count), nullptr);
    m_cursorTextures.assign(static_cast<size_t>(count), nullptr);
    m_hotSpotX.assign(static_cast<size_t>(count), 0);
    m_hotSpotY.assign(static_cast<size_t>(count), 0);
    // If two elements name the same state, the later file name wins; a hot spot the later one
    // leaves out keeps the earlier value, because a failed query does not write its target.
    for (const TiXmlElement* e = root->FirstChildElement("CursorImage"); e; e = e->NextSiblingElement("CursorImage"))
    {
        int state = -1;
        const char* fileName = e->Attribute("filename");
        if (e->QueryIntAttribute("state", &state) != TIXML_SUCCESS || state < 0 || state >= count || !fileName ||
            !IsPlainUIFileName(fileName))
        {
            OsLog(OsLogLevel::Debug, "A cursor image without a valid state or file name is skipped");
            continue;
        }
        m_fileNames[static_cast<size_t>(state)] = fileName;
        e->QueryIntAttribute("hotSpotX", &m_hotSpotX[static_cast<size_t>(state)]);
        e->QueryIntAttribute("hotSpotY", &m_hotSpotY[static_cast<size_t>(state)]);
    }
}

// Entries are set to null but the vectors keep their length and the file names stay, so a later
// SetState can load the images again.
void UICursor::ReleaseAll()
{
    for (IDirect3DSurface9*& surface : m_vpCursorSurface)
        if (surface)
        {
            surface->Release();
            surface = nullptr;
        }
    for (IDirect3DTexture9*& texture : m_cursorTextures)
        if (texture)
        {
            texture->Release();
            texture = nullptr;
        }
}

// The index must already be in range, as SetState ensures. Texture and surface each hold their own
// reference, because GetSurfaceLevel adds one, so both are released here.
void UICursor::LoadStateTexture(int iState)
{
    const auto i = static_cast<size_t>(iState);
    if (m_vpCursorSurface[i])
        m_vpCursorSurface[i]->Release();
    if (m_cursorTextures[i])
        m_cursorTextures[i]->Release();
    m_vpCursorSurface[i] = nullptr;
    m_cursorTextures[i] = nullptr;
    if (!m_fileNames[i].empty())
    {
        std::string path;
        CDataPath::GetUIPath(m_fileNames[i].c_str(), path);
        const int32_t size = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(path.c_str()) : 0;
        // The disk is tried only when the archive reports no size; an entry above the limit is
        // read from neither place and the state stays without an image.
        if (size > 0 && size <= kUICursorMaxFileBytes)
        {
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            if (CZipManager::Get()->GetFileImage(path.c_str(), bytes.data(), size))
                D3DXCreateTextureFromFileInMemory(m_pd3dDevice, bytes.data(), static_cast<UINT>(size),
                                                  &m_cursorTextures[i]);
        }
        else if (size <= 0)
            D3DXCreateTextureFromFileA(m_pd3dDevice, path.c_str(), &m_cursorTextures[i]);
    }
    KASSERT(m_cursorTextures[iState]);
    if (m_cursorTextures[i] && FAILED(m_cursorTextures[i]->GetSurfaceLevel(0, &m_vpCursorSurface[i])))
        m_vpCursorSurface[i] = nullptr;
}

// The Windows call moves a counter by one each time, so repeating the same request would push it
// away from 0 and a single opposite call would no longer undo it.
void UICursor::ShowSystemCursor(bool show)
{
    if (show == m_bSystemShown)
        return;
    m_bSystemShown = show;
    ::ShowCursor(show ? TRUE : FALSE);
}

void UICursor::SetState(int cursorState)
{
    if (!m_pd3dDevice)
        return;
    if (cursorState < 0 || cursorState >= m_numCursor)
    {
        OsLog(OsLogLevel::Debug, "Cursor state %d is not in the cursor set", cursorState);
        return;
    }
    // Stored before the load, so Refresh tries this state again even if its image fails now.
    m_state = cursorState;
    const auto i = static_cast<size_t>(cursorState);
    if (!m_vpCursorSurface[i])
        LoadStateTexture(cursorState);
    KASSERT(m_vpCursorSurface[cursorState]);
    // Negative hot spots become 0 before the cast, as -3 would otherwise turn into a huge unsigned
    // coordinate.
    if (m_vpCursorSurface[i] &&
        FAILED(m_pd3dDevice->SetCursorProperties(static_cast<UINT>(std::max(0, m_hotSpotX[i])),
                                                 static_cast<UINT>(std::max(0, m_hotSpotY[i])), m_vpCursorSurface[i])))
        OsLog(OsLogLevel::Debug, "The cursor image of state %d cannot be used", cursorState);
    // Selecting a state also makes the pointer visible; a caller that wants it hidden must call
    // Show(false) afterwards.
    ShowSystemCursor(true);
    m_pd3dDevice->ShowCursor(TRUE);
}

void UICursor::Show(bool show)
{
    if (!m_pd3dDevice)
        return;
    ShowSystemCursor(show);
    m_pd3dDevice->ShowCursor(show ? TRUE : FALSE);
}

// An index out of range yields a reference to a static empty string, so the result is valid to
// hold in that case too.
const std::string& UICursor::GetFileName(int state) const
{
    static const std::string none;
    return state >= 0 && state < static_cast<int>(m_fileNames.size()) ? m_fileNames[static_cast<size_t>(state)] : none;
}

int UICursor::GetHotSpotX(int state) const
{
    return state >= 0 && state < static_cast<int>(m_hotSpotX.size()) ? m_hotSpotX[static_cast<size_t>(state)] : 0;
}

int UICursor::GetHotSpotY(int state) const
{
    return state >= 0 && state < static_cast<int>(m_hotSpotY.size()) ? m_hotSpotY[static_cast<size_t>(state)] : 0;
}

bool UICursor::IsStateLoaded(int state) const
{
    return state >= 0 && state < static_cast<int>(m_vpCursorSurface.size()) &&
           m_vpCursorSurface[static_cast<size_t>(state)] != nullptr;
}
