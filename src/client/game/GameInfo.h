#pragma once
// The game state as the network code fills it: the server choice, the account's characters,
// the login step, the zone the player enters and the player's own values, the server clock.
#include "client/tables/PcAppearance.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One entry of the server list.
struct SServerInfo
{
    std::string name;
    std::string address; // dotted IPv4 text
    uint32_t port = 9676;
};

// One character of the account: the 220-byte record of the character list, kept whole.
struct SCharacterInfo
{
    static constexpr uint32_t SIZE = 220;
    static constexpr uint32_t NAME_OFFSET = 68;
    static constexpr uint32_t NAME_SIZE = 28;
    uint8_t record[SIZE];

    std::string GetName() const;
    uint32_t GetTribe() const;
    uint8_t GetGender() const;
};

// What the character-creation window chose: the name and the choice bytes c0 (tribe) to c12.
struct SCharacterCreation
{
    static constexpr uint32_t CHOICE_COUNT = 13;
    std::string name;
    uint8_t choices[CHOICE_COUNT] = {};
};

// The current map: the loaded flag, the area index, two names and the start position and
// direction.
struct SMapInfo
{
    uint8_t loaded = 0;
    uint32_t areaIndex = 0;
    std::string name;
    std::string displayName;
    float start[6] = {};
};

// Login steps.
enum
{
    LOGIN_STEP_NONE = -1,
    LOGIN_STEP_LOGIN = 0,
    LOGIN_STEP_CHARACTER_SELECT = 2,
    LOGIN_STEP_CHARACTER_CREATE = 3,
};

class CGameInfo
{
public:
    static constexpr uint32_t PC_STATUS_SIZE = 176;

    static void Create();
    static void Destroy();
    static CGameInfo* Get();

    // Server list.
    void SetSelectedServer(const SServerInfo* server);
    const SServerInfo* GetSelectedServer() const;

    // Login and lobby.
    const std::vector<SCharacterInfo>& GetCharacterList() const { return m_characters; }
    void ClearCharacterList() { m_characters.clear(); }
    void AddCharacter(const uint8_t* record);
    void RemoveCharacter(uint32_t slot);
    void SetSelectedCharacterIndex(int index) { m_selectedCharacter = index; }
    int GetSelectedCharacterIndex() const { return m_selectedCharacter; }
    void SetLoginStep(int step) { m_loginStep = step; }
    int GetLoginStep() const { return m_loginStep; }
    void SetLoginQueueOrder(uint32_t order) { m_loginQueueOrder = order; }
    uint32_t GetLoginQueueOrder() const { return m_loginQueueOrder; }
    SCharacterCreation& GetCharacterCreation() { return m_characterCreation; }
    void SetCreatedCharacterName(const std::string& name);
    const std::string& GetCreatedCharacterName() const { return m_createdCharacterName; }
    void WriteRegistryString(const char* valueName, const std::string& text);
    std::string ReadRegistryString(const char* valueName) const;

    // Messages from the server.
    void ShowMessage(const char* text);
    void ShowMessageBox(const char* text, int owner, int x, int y);
    void SetExceptionBoxShown(bool shown) { m_bExceptionBox = shown; }
    struct SExceptionMessage
    {
        std::string text;
        int kind; // 0 notice window, 1 message box
    };
    const SExceptionMessage* GetExceptionMessage(int type) const;

    // Zone entry.
    const SMapInfo& GetCurrentMapInfo() const { return m_currentMap; }
    void SetCurrentMapInfo(const SMapInfo& info) { m_currentMap = info; }
    void ResetMapNameInfo();
    void SetEnteredZone(bool entered) { m_bEnteredZone = entered; }
    bool IsEnteredZone() const { return m_bEnteredZone; }
    void SetPlayerAppearance(const SPcAppearance& appearance) { m_playerAppearance = appearance; }
    const SPcAppearance& GetPlayerAppearance() const { return m_playerAppearance; }
    void SetFamilyNameIndex(int index) { m_familyNameIndex = index; }
    int GetFamilyNameIndex() const { return m_familyNameIndex; }
    std::string GetFamilyName(int index, int tribeGender) const;
    void SetPlayerName(const std::string& name) { m_playerName = name; }
    const std::string& GetPlayerName() const { return m_playerName; }
    void SetPlayerFullName(const std::string& name) { m_playerFullName = name; }
    const std::string& GetPlayerFullName() const { return m_playerFullName; }
    void SetPcStatus(const uint8_t* record);
    const uint8_t* GetPcStatus() const { return m_pcStatus; }
    void SetLifeJob(uint8_t job) { m_lifeJob = job; }
    void SetCombatJob(uint8_t job);
    uint8_t GetCombatJob() const { return m_combatJob; }
    void SetJobClass(uint8_t jobClass) { m_jobClass = jobClass; }
    uint8_t GetJobClass() const { return m_jobClass; }
    void SetEquipTabMode(int mode) { m_equipTabMode = mode; }
    void SetPlayerFloat1(float value) { m_playerFloat1 = value; }
    void SetPlayerFloat2(float value) { m_playerFloat2 = value; }
    void SetGuildName(const std::string& name) { m_guildName = name; }
    const std::string& GetGuildName() const { return m_guildName; }
    void ClearObjectBuffs() {}
    void SetStuffMakeRefresh(bool refresh) { m_bStuffMakeRefresh = refresh; }
    void SetStreamGaugeState(int state) { m_streamGaugeState = state; }
    void SetHasTarget(bool has) { m_bHasTarget = has; }
    void ClearGuildInfo() {}
    void ClearPartyInfo() {}
    void ResetZoneCollections() {}
    void ClearSkillList() {}
    void ClearContinuousEffects() {}

    // Player and clock.
    void SetPlayerId(uint64_t id) { m_playerId = id; }
    uint64_t GetPlayerId() const { return m_playerId; }
    void SetServerTime(uint32_t serverMs);
    uint32_t GetServerTime() const;
    uint32_t GetServerTimeWithLatency() const;
    void SetLatency(uint32_t ms);
    uint32_t GetLatency() const { return m_latency; }
    bool IsLatencyKnown() const { return m_bLatencyKnown; }

private:
    const SServerInfo* m_pSelectedServer = nullptr;
    std::vector<SCharacterInfo> m_characters;
    int m_selectedCharacter = -1;
    int m_loginStep = LOGIN_STEP_LOGIN;
    uint32_t m_loginQueueOrder = 0;
    SCharacterCreation m_characterCreation;
    std::string m_createdCharacterName;
    bool m_bCreatedCharacter = false;
    std::map<std::string, std::string> m_registry;
    bool m_bExceptionBox = false;

    SMapInfo m_currentMap;
    bool m_bEnteredZone = false;
    SPcAppearance m_playerAppearance;
    int m_familyNameIndex = 0;
    std::string m_playerName;
    std::string m_playerFullName;
    uint8_t m_pcStatus[PC_STATUS_SIZE] = {};
    uint8_t m_lifeJob = 0;
    uint8_t m_combatJob = 0;
    uint8_t m_combatJobLine = 0;
    uint8_t m_jobClass = 0;
    int m_equipTabMode = 0;
    float m_playerFloat1 = 0.0f;
    float m_playerFloat2 = 0.0f;
    std::string m_guildName;
    bool m_bStuffMakeRefresh = false;
    int m_streamGaugeState = 0;
    bool m_bHasTarget = false;

    uint64_t m_playerId = 0;
    uint64_t m_serverTimeOffset = 0;
    uint32_t m_latency = 0;
    bool m_bLatencyKnown = false;
};
