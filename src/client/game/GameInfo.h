#pragma once
// The game state: what the server has reported about the player, and the data tables.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gameInfo
{
constexpr int32_t QUICK_SLOT_TYPE_SIZE = 6;
}

// The map of the next game-mode entry.
struct SMapInfo
{
    bool bSeamless = false;
    std::string mapName;
    std::string worldInfoName;
    int32_t areaIndex = 0;
    float startPos[3] = {0.0f, 0.0f, 0.0f};
};

struct SServerInfo
{
    std::string state;
    std::string name;
    std::string ip;
    int32_t port = 0;
};

// One scene of the login: login screen, character selection, character creation.
struct SLoginCameraInfo
{
    std::string mapName;
    float lookAt[3] = {0.0f, 0.0f, 0.0f};
    bool bOrthogonal = false;
    float longitude = 0.0f;
    float latitude = 0.0f;
    float radius = 0.0f;
    float fov = 0.0f;
    int32_t lightType = 0;
};

struct SPlayerAppearance
{
    int32_t tribe = 0;
    int32_t gender = 0;
};

struct SPartyMember
{
    std::string name;
};

struct SQuickSlotItem
{
    int32_t type = 0;
    int32_t id = 0;
};
typedef std::map<int32_t, SQuickSlotItem> QuickSlotMap;

class CGameInfo
{
public:
    static void Create();
    static void Destroy();
    static CGameInfo* Get();
    static bool Exists() { return ms_gameInfo != nullptr; }

    // The login step the next login-mode start opens: -1 none, 0 login screen,
    // 2 character selection, 3 character creation.
    void SetLoginStep(int32_t step) { m_loginStep = step; }
    int32_t GetLoginStep() const { return m_loginStep; }

    SMapInfo* GetCurrentMapInfo() { return &m_currentMapInfo; }
    void SetCurrentMapInfo(const SMapInfo& info);

    void ResetFrameClock();
    bool TakeFirstLoginFlag();
    bool IsFirstRun() const { return m_bFirstRun; }
    void PlayBgm(int32_t musicId);
    bool IsPrologueRequested() const { return m_bPrologueRequested; }
    SPlayerAppearance* GetPlayerAppearance() { return &m_playerAppearance; }
    bool TakeEnterWorldFlag();

    void LoadQuickSlotItem();
    void RelinkQuickSlotItems(int32_t kind);
    void RestoreCheckedQuests();
    void SaveQuickSlotItem();
    QuickSlotMap& GetQuickSlotMap(int32_t slotType);

    void SetHasTarget(bool hasTarget) { m_bHasTarget = hasTarget; }
    void SetWorldMapSelectedArea(int32_t area) { m_worldMapSelectedArea = area; }

    int32_t GetSelectedPartyMemberIndex() const { return m_selectedPartyMember; }
    const SPartyMember* GetPartyMember(int32_t index) const;
    int32_t GetPartyMemberCount() const { return static_cast<int32_t>(m_party.size()); }
    bool IsPartyStatusOn() const { return m_bPartyStatusOn; }

    void ClearServerList() { m_servers.clear(); }
    void AddServer(const SServerInfo& server) { m_servers.push_back(server); }
    const std::vector<SServerInfo>& GetServerList() const { return m_servers; }

    const SLoginCameraInfo* GetLoginCameraInfo(int32_t loginType) const;

private:
    CGameInfo();
    ~CGameInfo() = default;

    int32_t m_loginStep = 0;
    SMapInfo m_currentMapInfo;
    float m_accumFrameTime = 0.0f;
    uint32_t m_frameStartTime = 0;
    bool m_bFirstLogin = true;
    bool m_bFirstRun = true;
    bool m_bPrologueRequested = true;
    bool m_bEnterWorld = true;
    SPlayerAppearance m_playerAppearance;
    QuickSlotMap m_quickSlots[gameInfo::QUICK_SLOT_TYPE_SIZE];
    bool m_bHasTarget = false;
    int32_t m_worldMapSelectedArea = -1;
    int32_t m_selectedPartyMember = -1;
    std::vector<SPartyMember> m_party;
    bool m_bPartyStatusOn = false;
    std::vector<SServerInfo> m_servers;
    SLoginCameraInfo m_loginCameras[4];

    static CGameInfo* ms_gameInfo;
};
