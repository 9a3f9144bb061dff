#include "client/game/GameInfo.h"

#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "platform/os/Time.h"

#include <cstring>

namespace {
CGameInfo* g_pGameInfo = nullptr;
}

std::string SCharacterInfo::GetName() const
{
    const char* text = reinterpret_cast<const char*>(record + NAME_OFFSET);
    return std::string(text, strnlen(text, NAME_SIZE));
}

uint32_t SCharacterInfo::GetTribe() const
{
    const uint8_t* p = record + 96;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint8_t SCharacterInfo::GetGender() const
{
    return record[102];
}

void CGameInfo::Create()
{
    if (g_pGameInfo == nullptr)
        g_pGameInfo = new CGameInfo;
}

void CGameInfo::Destroy()
{
    delete g_pGameInfo;
    g_pGameInfo = nullptr;
}

CGameInfo* CGameInfo::Get()
{
    KASSERT(g_pGameInfo);
    return g_pGameInfo;
}

void CGameInfo::SetSelectedServer(const SServerInfo* server)
{
    m_pSelectedServer = server;
}

const SServerInfo* CGameInfo::GetSelectedServer() const
{
    return m_pSelectedServer;
}

void CGameInfo::AddCharacter(const uint8_t* record)
{
    SCharacterInfo info;
    memcpy(info.record, record, SCharacterInfo::SIZE);
    m_characters.push_back(info);
}

void CGameInfo::RemoveCharacter(uint32_t slot)
{
    if (slot < m_characters.size())
        m_characters.erase(m_characters.begin() + slot);
}

void CGameInfo::SetCreatedCharacterName(const std::string& name)
{
    m_createdCharacterName = name;
    m_bCreatedCharacter = true;
}

void CGameInfo::WriteRegistryString(const char* valueName, const std::string& text)
{
    m_registry[valueName] = text;
}

std::string CGameInfo::ReadRegistryString(const char* valueName) const
{
    auto it = m_registry.find(valueName);
    return it == m_registry.end() ? std::string() : it->second;
}

void CGameInfo::ShowMessage(const char* text)
{
    PrintConsole("%s", text);
}

void CGameInfo::ShowMessageBox(const char* text, int owner, int x, int y)
{
    if (UIManager* ui = UIManager::Get())
        ui->ShowMessageBox(x, y, text, owner);
}

const CGameInfo::SExceptionMessage* CGameInfo::GetExceptionMessage(int) const
{
    return nullptr;
}

void CGameInfo::ResetMapNameInfo()
{
    m_currentMap.displayName.clear();
}

std::string CGameInfo::GetFamilyName(int, int) const
{
    return std::string();
}

void CGameInfo::SetPcStatus(const uint8_t* record)
{
    memcpy(m_pcStatus, record, PC_STATUS_SIZE);
}

void CGameInfo::SetCombatJob(uint8_t job)
{
    m_combatJob = job;
    m_combatJobLine = job;
}

void CGameInfo::SetServerTime(uint32_t serverMs)
{
    m_serverTimeOffset = static_cast<uint32_t>(serverMs - timeGetTime());
}

uint32_t CGameInfo::GetServerTime() const
{
    return static_cast<uint32_t>(timeGetTime() + m_serverTimeOffset);
}

uint32_t CGameInfo::GetServerTimeWithLatency() const
{
    return GetServerTime() + (m_bLatencyKnown ? m_latency : 0);
}

void CGameInfo::SetLatency(uint32_t ms)
{
    m_latency = ms + 500;
    m_bLatencyKnown = true;
}
