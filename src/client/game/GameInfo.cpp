#include "client/game/GameInfo.h"

#include "client/app/GameApp.h"
#include "client/util/Assert.h"
#include "platform/os/Time.h"

#include <cstddef>

CGameInfo* CGameInfo::ms_gameInfo = nullptr;

void CGameInfo::Create()
{
    KASSERT(NULL == ms_gameInfo);
    if (!ms_gameInfo)
        ms_gameInfo = new CGameInfo;
}

void CGameInfo::Destroy()
{
    KASSERT(ms_gameInfo);
    delete ms_gameInfo;
    ms_gameInfo = nullptr;
}

CGameInfo* CGameInfo::Get()
{
    KASSERT(ms_gameInfo);
    return ms_gameInfo;
}

CGameInfo::CGameInfo()
{
    // The start map of the first game-mode entry, as the command line gave it.
    if (CGameApp* app = CGameApp::Get())
    {
        m_currentMapInfo.bSeamless = app->IsStartSeamless();
        m_currentMapInfo.mapName = app->GetStartMapName();
        m_currentMapInfo.worldInfoName = app->GetWorldInfoName();
        m_currentMapInfo.areaIndex = app->GetAreaIndex();
        for (int i = 0; i < 3; ++i)
            m_currentMapInfo.startPos[i] = app->GetStartPosition()[i];
        m_bFirstLogin = app->GetConfig().m_bShowCompanyLogo;
        m_bFirstRun = !app->GetConfig().m_bSystemFileRead;
    }
}

void CGameInfo::SetCurrentMapInfo(const SMapInfo& info)
{
    m_currentMapInfo = info;
    DebugTrace("SetCurrentMapInfo() areaIndex(%d) startPlayerPos(%.3f %.3f %.3f)", info.areaIndex,
               static_cast<double>(info.startPos[0]), static_cast<double>(info.startPos[1]),
               static_cast<double>(info.startPos[2]));
}

void CGameInfo::ResetFrameClock()
{
    m_accumFrameTime = 0.0f;
    m_frameStartTime = timeGetTime();
}

bool CGameInfo::TakeFirstLoginFlag()
{
    bool first = m_bFirstLogin;
    m_bFirstLogin = false;
    return first;
}

void CGameInfo::PlayBgm(int32_t) {}

bool CGameInfo::TakeEnterWorldFlag()
{
    bool enter = m_bEnterWorld;
    m_bEnterWorld = true;
    return enter;
}

void CGameInfo::LoadQuickSlotItem()
{
    for (QuickSlotMap& slots : m_quickSlots)
        slots.clear();
}

void CGameInfo::RelinkQuickSlotItems(int32_t) {}

void CGameInfo::RestoreCheckedQuests() {}

void CGameInfo::SaveQuickSlotItem() {}

QuickSlotMap& CGameInfo::GetQuickSlotMap(int32_t slotType)
{
    KASSERT(slotType >=0 && slotType < gameInfo::QUICK_SLOT_TYPE_SIZE);
    if (slotType < 0 || slotType >= gameInfo::QUICK_SLOT_TYPE_SIZE)
    {
        static QuickSlotMap s_none;
        s_none.clear();
        return s_none;
    }
    return m_quickSlots[slotType];
}

const SPartyMember* CGameInfo::GetPartyMember(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_party.size()))
        return nullptr;
    return &m_party[static_cast<size_t>(index)];
}

const SLoginCameraInfo* CGameInfo::GetLoginCameraInfo(int32_t loginType) const
{
    // Login screen, character selection and character creation have a scene.
    if (loginType == 0 || loginType == 2 || loginType == 3)
        return &m_loginCameras[loginType];
    return nullptr;
}
