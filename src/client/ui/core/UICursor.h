#pragma once
// The mouse pointer: the device's hardware cursor with one image per cursor state, read from the
// cursor set "ui\uixml\cursor.xml" under the data folder. A state's image is loaded on its first
// selection; a state that has none keeps the device's previous image and is tried again later.
#include <cstddef>
#include <string>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
class TiXmlElement;

class UICursor
{
public:
    // Cursor sets name at most this many states.
    static constexpr int kMaxCursorStates = 64;

    UICursor();
    ~UICursor();
    UICursor(const UICursor&) = delete;
    UICursor& operator=(const UICursor&) = delete;

    // Reads the cursor set; a missing or unreadable file leaves no states.
    void LoadXml();
    // The same from a cursor set in memory (tools and tests); false when it is no XML.
    bool LoadXmlFromMemory(const char* data, size_t size);
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = device; }
    void SetState(int state);
    void Refresh() { SetState(m_state); }
    void Show(bool show);
    void ReleaseAll();

    int GetState() const { return m_state; }
    int GetStateCount() const { return m_numCursor; }
    const std::string& GetFileName(int state) const;
    int GetHotSpotX(int state) const;
    int GetHotSpotY(int state) const;
    bool IsStateLoaded(int state) const;

private:
    void ReadSet(const TiXmlElement* root);
    void LoadStateTexture(int state);
    void ShowSystemCursor(bool show);

    IDirect3DDevice9* m_pd3dDevice = nullptr;
    std::vector<std::string> m_fileNames;
    std::vector<IDirect3DSurface9*> m_vpCursorSurface;
    std::vector<IDirect3DTexture9*> m_cursorTextures;
    std::vector<int> m_hotSpotX;
    std::vector<int> m_hotSpotY;
    int m_numCursor = 10;
    int m_state = 0;
    // The system pointer's display counter (shown at 0) is moved only when the wanted
    // visibility changes.
    bool m_bSystemShown = true;
};
