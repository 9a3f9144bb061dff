// The game proxy of the login road, the zone entry and the player's state: status, levels and
// jobs, death, teleport, background music and areas.
#include "client/net/GameProxy.h"
#include "client/net/ProxyAccess.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/net/PacketBytes.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/sound/BgmPlayer.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/TimeOfDay.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "common/PacketIds.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// System texts of the login result.
constexpr int SYSTEM_TEXT_LOGIN_FAILED = 14;
constexpr int SYSTEM_TEXT_VERSION_MISMATCH = 77;
// Used only to decide whether a type is reported; the lookup in the message table decides what is
// shown.
constexpr int MAX_EXCEPTION_TYPE = 37;
constexpr int EXCEPTION_TYPE_MOUSE_MOVE = 36;
constexpr int32_t SOUND_STREAM_READY = 27;
constexpr int32_t SOUND_COMBAT_JOB_CHOSEN = 51;
// The wait after a job line change, compared with timeGetTime in GameProxyUpdateJobChangeDelay.
constexpr uint32_t JOB_CHANGE_DELAY_MS = 2000;
// Side of one division; GameProxyIsBeyondLoadedArea takes three of them, 3840 units, as the reach
// of the loaded area from its center.
constexpr float DIVISION_SIZE = 1280.0f;
constexpr float SIGHT_REACH = 3000.0f;
// Side of one area cell. The grid of cells is centered on the origin, which is why
// GameProxyGetAreaCellIndex adds half the grid's size.
constexpr float AREA_CELL_SIZE = 5120.0f;

// Can be null before the interface exists, so callers test the result or check
// UIManager::IsCreated first.
UIManager* UI()
{
    return UIManager::Get();
}
} // namespace

// Mode 0 shows a passing notice; any other mode opens a box and records that an exception box is
// up. The record is made for the box alone.
void GameProxyShowServerException(uint8_t mode, const char* text)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    if (mode == 0)
    {
        info->ShowMessage(text);
    }
    else
    {
        info->ShowMessageBox(text, 0, -1, -1);
        info->SetExceptionBoxShown(true);
    }
}

void GameProxyShowTypedException(int type)
{
    // The type comes from the server: an unknown one is reported in the debug output, never in
    // a box that would stop the frame.
    if (type > MAX_EXCEPTION_TYPE)
        SERVER_INPUT_REPORT("typeID < soundinfo::PC_MESSAGE_SIZE: server error type %d", type);
    // Type 36 says nothing while the mouse moves the player.
    if (type == EXCEPTION_TYPE_MOUSE_MOVE && CGameWorld::ms_bMouseMove)
        return;
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    // A type above the maximum is not turned away earlier; it gets here and is handled as a
    // missing entry if the table does not know it.
    const CGameInfo::SExceptionMessage* message = info->GetExceptionMessage(type);
    if (message == nullptr)
    {
        SERVER_INPUT_REPORT("sc_typical_exception unknown server error type(%d)", type);
        char text[64];
        snprintf(text, sizeof(text), "없는 서버 exception message(%d)", type);
        info->ShowMessageBox(text, 0, -1, -1);
        // An unknown type ends here, so it shows its number in a box but plays no player sound.
        return;
    }
    // Kind 0 goes to the notice window, kind 1 to a message box; other kinds are not shown.
    if (message->type == 0)
        info->ShowMessage(message->text.c_str());
    else if (message->type == 1)
        info->ShowMessageBox(message->text.c_str(), 0, -1, -1);
    // Reached for every known message, also for a kind that shows no text, so the sound can be the
    // only sign of it.
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(ENTM_PLAY_PLAYER_SOUND, type, 0);
}

void GameProxyClearCharacterList()
{
    if (CGameInfo* info = CGameInfo::Get())
        info->ClearCharacterList();
}

// Code 2 closes the ticketing and logo windows and returns. Codes 0, 1 and 3 all lead to the login
// windows: 0 and 1 show a message box first, 3 shows none. A code above 3 is ignored.
void GameProxyShowLoginResult(uint32_t code, uint32_t serverValue)
{
    UIManager* ui = UI();
    if (ui == nullptr || code > 3)
        return;
    if (code == 2)
    {
        ui->CloseWindow(UIID_LOGIN_TICKETING);
        ui->CloseWindow(UIID_LOGO);
        return;
    }
    if (code == 0)
    {
        ui->ShowMessageBoxById(-1, -1, SYSTEM_TEXT_LOGIN_FAILED, 0);
    }
    else if (code == 1)
    {
        char text[64];
        // The box gets a text id and two numbers in one string: a serverValue of 212 gives "#77
        // 211 212". Three numbers of at most 11 characters fit well within the 64 bytes.
        snprintf(text, sizeof(text), "#%d %d %u", SYSTEM_TEXT_VERSION_MISMATCH, 211, serverValue);
        ui->ShowMessageBox(-1, -1, text, 0);
    }
    ui->OpenWindow(UIID_LOGIN);
    ui->OpenWindow(UIID_LOGIN_BACKGROUND);
}

// Replaces the character list and asks for the login mode at the character choice. The records
// must hold count entries of SCharacterInfo::SIZE bytes.
void GameProxySetCharacterList(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->ClearCharacterList();
    // An index from the old list could point to another character or past the end of the new one,
    // so the selection is dropped with the list.
    info->SetSelectedCharacterIndex(-1);
    if (UIManager* ui = UI())
    {
        // A selection window still open belongs to the old list; it is closed together with its
        // start button.
        if (ui->IsWindowShowed(UIID_CHARACTER_SELECT))
        {
            ui->CloseWindow(UIID_CHARACTER_SELECT);
            ui->CloseWindow(UIID_GAME_START_BUTTON);
        }
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = records + i * SCharacterInfo::SIZE;
        // This copy serves the trace line only; the list is given the record bytes themselves.
        SCharacterInfo character;
        for (uint32_t b = 0; b < SCharacterInfo::SIZE; ++b)
            character.record[b] = record[b];
        DebugTrace("sc_pc_list tribe(%d) gender(%d)", static_cast<int>(character.GetTribe()), character.GetGender());
        info->AddCharacter(record);
    }
    // Stored before the mode change is requested, so the step is in place whenever the login mode
    // starts.
    info->SetLoginStep(LOGIN_STEP_CHARACTER_SELECT);
    if (CGameApp* app = CGameApp::Get())
        app->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
}

// Removes one character and then lets the login world choose index 0. The stored selection is
// cleared first because the removal can shift the indices behind it.
void GameProxyApplyCharacterDeleted(uint8_t slot)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->RemoveCharacter(slot);
    info->SetSelectedCharacterIndex(-1);
    if (CLoginWorld::Exists())
        CLoginWorld::Get()->SelectCharacter(0);
    // Sent last, so the window refreshes after both the list and the selection have changed.
    if (UIManager* ui = UI())
        ui->SendEvent(UIID_CHARACTER_SELECT, EVENT_SELECT_REFRESH);
}

// Clears what belonged to the previous zone, then opens the standing game windows. The order
// matters: windows opened before the clearing could show the old guild, party, skills or effects.
void GameProxyResetOnZoneEntry()
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->SetHasTarget(false);
    info->SetStuffMakeRefresh(false);
    info->ClearGuildInfo();
    info->ClearPartyInfo();
    info->ResetZoneCollections();
    info->ClearSkillList();
    info->ClearContinuousEffects();
    if (UIManager* ui = UI())
    {
        ui->HandleCommand(1);
        ui->OpenWindow(UIID_STATE);
        ui->OpenWindow(UIID_CHAT);
        ui->OpenWindow(UIID_BUFF);
        ui->OpenWindow(UIID_QUEST_PROCESS);
        ui->OpenWindow(UIID_QUICK_SLOT);
        ui->SendEvent(UIID_QUEST_PROCESS, EVENT_INVALIDATE);
        ui->SendEvent(UIID_CHAT, 19);
    }
    // Runs after the party information was cleared above, so the party window follows the empty
    // state.
    GameProxyRefreshPartyWindow();
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(ENTM_STOP_EFFECTS, 8, 1);
}

// Stores the whole status record first and then notifies the state and equipment windows, which
// are sent events only if the interface exists.
void GameProxySetPcStatus(const uint8_t* record)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->SetPcStatus(record);
    if (UIManager* ui = UI())
    {
        ui->SendEvent(UIID_STATE, EVENT_INVALIDATE);
        ui->SendEvent(UIID_STATE, 9);
        ui->SendEvent(UIID_EQUIP, EVENT_INVALIDATE);
    }
}

void GameProxyRefreshPartyWindow()
{
    GameProxyUpdatePartyWindow();
}

// ---- player status, levels and jobs

namespace
{

// A true result also proves that the game information exists. The callers rely on this and use
// ProxyGameInfo without a further null test inside their player branch.
bool IsPlayerId(uint64_t objectId)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr && info->GetPlayerId() == objectId;
}

// A pointer to a member function lets SetAttribute serve all the attribute setters below, which
// share this signature. A setter with other parameters would need its own path.
typedef void (CGameInfo::*AttributeSetter)(int32_t value, int32_t change);

// Stores one attribute with its change and refreshes the equipment window. Without game
// information nothing is stored and no event goes out.
void SetAttribute(AttributeSetter setter, int32_t value, int32_t change)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    (info->*setter)(value, change);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_REFRESH_ATTRIBUTES);
}

// Band 4 is the night's second half and plays the music of band 0.
int32_t MusicBand()
{
    const int32_t band = GetTimeOfDayIndex();
    return band == 4 ? 0 : band;
}

// A true result also means that CGameApp::Get is not null, which GameProxyApplyTeleport relies on
// when it requests the mode change.
bool InGameMode()
{
    const CGameApp* app = CGameApp::Get();
    return app != nullptr && app->GetModeType() == CGameApp::MODE_TYPE_GAME;
}

// The current area, written by GameProxySetLocalArea and read through GameProxyGetLocalArea.
SLocalAreaInfo g_localArea;
// Tells a first area from a repeated one, so the first is announced even if its nameID equals the
// default in g_localArea.
bool g_localAreaSet = false;

} // namespace

void GameProxySetStr(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetStr, value, change);
}
void GameProxySetInt(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetInt, value, change);
}
void GameProxySetDex(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetDex, value, change);
}
void GameProxySetAgi(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetAgi, value, change);
}
void GameProxySetVit(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetVit, value, change);
}
void GameProxySetSpi(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetSpi, value, change);
}
void GameProxySetIdea(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetIdea, value, change);
}
void GameProxySetCraft(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetCraft, value, change);
}
void GameProxySetSence(int32_t value, int32_t change)
{
    SetAttribute(&CGameInfo::SetSence, value, change);
}

// Sets only the amount; the ready and in-use states are set by the two functions that follow.
void GameProxySetStreamGauge(int32_t value)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetStream(value);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_STREAM);
}

// Puts the player's gauge into state 1. The state is stored before the windows are told, so they
// are notified after the change.
void GameProxySetStreamGaugeReady()
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetStreamGaugeState(1);
    UIManager::SendEventIfCreated(UIID_QUICK, EVENT_SELECT_REFRESH);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_STREAM_READY);
    PrintConsole("%s", "스트림 사용가능");
    if (UIManager* ui = UI())
        ui->PlaySound(SOUND_STREAM_READY);
}

// Runs for any object. The world gets the state and the skill messages for whoever used the
// stream, while the player's own gauge goes to state 2 and its amount to 0 only when the id
// matches.
void GameProxySetStreamGaugeInUse(uint64_t objectId)
{
    CGameWorld* world = ProxyGameWorld();
    if (world)
        world->SetStreamGaugeState(objectId, 1);
    if (IsPlayerId(objectId))
    {
        CGameInfo* info = ProxyGameInfo();
        info->SetStreamGaugeState(2);
        info->SetStream(0);
    }
    if (world)
    {
        world->SendSkillMessageToObject(objectId, 0, 1, 1);
        world->SendSkillMessageToObject(objectId, 1, 5, 1);
    }
    UIManager::SendEventIfCreated(UIID_QUICK, EVENT_SELECT_REFRESH);
}

// The player's stored level and the level-up display are for the player alone; the event effect
// plays on whichever object gained the level.
void GameProxyApplyLifeJobLevelUp(uint64_t objectId, int32_t level, int32_t value1, int32_t value2)
{
    CGameWorld* world = ProxyGameWorld();
    if (IsPlayerId(objectId))
    {
        // The stored value2 has 16 bits, so only values from 0 to 65535 come through unchanged.
        ProxyGameInfo()->SetLifeLevel(level, value1, static_cast<uint16_t>(value2));
        if (world)
            world->ShowLevelUpEffect(objectId, STATUS_MESSAGE_LIFE_LEVEL_UP);
    }
    if (world)
        world->PlayEventEffect(objectId, EVENT_EFFECT_LIFE_LEVEL_UP, 3, 1);
}

// Same split as for the life job: storing and display for the player, the effect for any object.
void GameProxyApplyCombatJobLevelUp(uint64_t objectId, int32_t level, int32_t value)
{
    CGameWorld* world = ProxyGameWorld();
    if (IsPlayerId(objectId))
    {
        ProxyGameInfo()->SetCombatLevel(level, value);
        if (world)
            world->ShowLevelUpEffect(objectId, STATUS_MESSAGE_COMBAT_LEVEL_UP);
    }
    if (world)
        world->PlayEventEffect(objectId, EVENT_EFFECT_COMBAT_LEVEL_UP, 3, 1);
}

// Switches between the job classes. For the player it updates the data, the look and the windows
// and starts the change delay; for any object the world is notified at the end.
void GameProxyChangeJobLine(uint64_t objectId, uint8_t jobClass)
{
    CGameWorld* world = ProxyGameWorld();
    if (IsPlayerId(objectId))
    {
        CGameInfo* info = ProxyGameInfo();
        info->SetJobClass(jobClass);
        info->SetEquipTabMode(jobClass);
        // Must come before the world call below, which reads the appearance that this step fills
        // from the equipment of the new class.
        info->ApplyEquipmentToAppearance(jobClass);
        if (world)
            world->ChangePlayerJobAppearance(*info->GetPlayerAppearance());
        // 0 means no stamp: a clock reading of 0 is taken as 1.
        info->SetJobChangeTick(std::max<uint32_t>(1u, timeGetTime()));
        // The flag is 0 only around this event and returns to 1 right after it. The wait itself is
        // kept by the stamp: GameProxyUpdateJobChangeDelay sends the same event again when the
        // time has passed.
        info->SetCanChangeJob(0);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_JOB_CHANGE_STATE);
        info->SetCanChangeJob(1);
        if (UIManager* ui = UI())
        {
            // Reloaded only if open.
            if (ui->IsWindowShowed(UIID_EQUIP))
                ui->SendEvent(UIID_EQUIP, EVENT_RELOAD);
            if (ui->IsWindowShowed(UIID_SKILL))
                ui->SendEvent(UIID_SKILL, EVENT_RELOAD);
        }
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_JOB_LINE_CHANGED);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_MP);
        UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_JOB_LINE_CHANGED);
        UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_REFRESH_SLOTS);
    }
    if (world)
        world->NotifyJobLineChanged(objectId);
}

// Has to be called repeatedly, since it is a poll and sets no timer. It does nothing until a stamp
// exists and more than 2000 ms have gone by.
void GameProxyUpdateJobChangeDelay()
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint32_t stamp = info->GetJobChangeTick();
    // Unsigned subtraction stays right when the clock wraps: a stamp of 4294967000 and a reading
    // of 1800 give 2096, so the delay is over. Exactly 2000 still waits.
    if (stamp == 0 || timeGetTime() - stamp <= JOB_CHANGE_DELAY_MS)
        return;
    // Clearing the stamp makes the event go out once per job change instead of on each later call.
    info->SetJobChangeTick(0);
    if (info->CanChangeJob())
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_JOB_CHANGE_STATE);
}

// Stores the player's chosen combat job and, for the first one, fills the quick slots. Other
// objects only get the effect.
void GameProxyApplyCombatJobChosen(uint64_t objectId, uint8_t job)
{
    if (IsPlayerId(objectId))
    {
        CGameInfo* info = ProxyGameInfo();
        // Has to be read before SetCombatJob below; afterwards the job would no longer be 0 and
        // the quick slots would not be filled. A later change of job leaves them alone.
        if (info->GetCombatJob() == 0)
        {
            // The first combat job: its skills of kind 1 go into the quick slots in order.
            int32_t slot = 0;
            for (const auto& entry : info->GetLearnedSkills())
            {
                const SSkillInfo* skill = info->GetSkillTable().FindSkillInfo(entry.first);
                if (skill == nullptr || skill->type != 1)
                    continue;
                // A copy, so the slot number does not get written into the learned skill.
                SItemData record = entry.second;
                // The number advances only for skills that are kept: learned skills of kinds 1, 2
                // and 1 fill slots 0 and 1 without a gap.
                record.quickSlotIndex = slot++;
                info->SetQuickSlotItem(record, 0);
            }
        }
        if (UIManager* ui = UI())
            ui->PlaySound(SOUND_COMBAT_JOB_CHOSEN);
        info->SetCombatJob(job);
        // Follows SetCombatJob, because the class is to be worked out from the new job.
        info->UpdateCombatJobClass();
        if (UIManager* ui = UI())
            ui->CloseWindow(UIID_CHOICE_COMBAT_JOB);
        UIManager::SendEventIfCreated(UIID_STATE, EVENT_JOB_CHANGE_STATE);
        UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_JOB_CHANGE_STATE);
        UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_REFRESH_QUICK_SLOT);
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_COMBAT_JOB_CHOSEN);
    }
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayEventEffect(objectId, EVENT_EFFECT_JOB_CHOSEN, 3, 1);
}

// Stores the job for the player only and plays the effect on any object; no window is told here.
void GameProxyApplyLifeJobChosen(uint64_t objectId, uint8_t job)
{
    if (IsPlayerId(objectId))
        ProxyGameInfo()->SetLifeJob(job);
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayEventEffect(objectId, EVENT_EFFECT_JOB_CHOSEN, 3, 1);
}

// ---- hp and death

void GameProxyApplyPlayerDeath(uint64_t objectId)
{
    // Deaths of other objects are not handled here; everything below concerns the player's own
    // windows and target.
    if (!IsPlayerId(objectId))
        return;
    ProxyGameInfo()->ChangePlayerHp(0, true);
    if (UIManager* ui = UI())
        ui->CloseWindow(UIID_BREATH_GAUGEBAR);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_REFRESH_HP);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_REFRESH_HP);
    // A dead player should not keep a target, so the world is asked to cancel it.
    if (CGameWorld* world = ProxyGameWorld())
        world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
}

// For the player the change goes to the player's HP and the call ends there. Any other object
// takes the object path, which also calls GameProxyOnHpChanged.
void GameProxyAddHp(uint64_t objectId, int32_t change)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    if (IsPlayerId(objectId))
    {
        info->ChangePlayerHp(change, false);
        return;
    }
    info->ChangeObjectHp(static_cast<int64_t>(objectId), change, false);
    GameProxyOnHpChanged(objectId, change, 0);
}

// Does not single out the player: every id takes the object path. The target window is refreshed
// each time, whether or not the object is the target.
void GameProxyAddObjectHp(uint64_t objectId, int32_t change)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ChangeObjectHp(static_cast<int64_t>(objectId), change, false);
    GameProxyOnHpChanged(objectId, change, 0);
    UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_HP);
    UIManager::SendEventIfCreated(UIID_TARGET, EVENT_REFRESH_MP);
}

void GameProxyOnBasicStatus(uint64_t, const uint8_t*)
{}
void GameProxyOnHpChanged(uint64_t, int32_t, int32_t)
{}
void GameProxyOnMpChanged(uint64_t, int32_t, int32_t)
{}
void GameProxyIgnore(int32_t, int32_t, int32_t)
{}

// ---- teleport

void GameProxyApplyTeleport(const uint8_t* record)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr || record == nullptr)
        return;
    // The record takes 32 bytes: the id in bytes 0 to 7, the position as three floats from 8 and
    // the direction as three floats from 20.
    const uint64_t objectId = ReadId64(record);
    float position[3];
    float direction[3];
    for (int i = 0; i < 3; ++i)
    {
        position[i] = ReadLEF32(record + 8 + 4 * i);
        direction[i] = ReadLEF32(record + 20 + 4 * i);
    }
    const uint64_t serverTime = info->GetServerTime();
    const bool player = IsPlayerId(objectId);
    // Only the player can cause a reload, and only in the game mode. Other objects are always
    // moved in place, however far they go.
    if (player && InGameMode() && GameProxyIsBeyondLoadedArea(NiPoint3(position[0], position[1], position[2])))
    {
        // The destination lies beyond the loaded divisions: the map reloads there.
        SCurrentMapInfo map = *info->GetCurrentMapInfo();
        for (int i = 0; i < 3; ++i)
        {
            map.startPos[i] = position[i];
            map.startDir[i] = direction[i];
        }
        map.loaded = 1;
        info->SetCurrentMapInfo(map);
        CGameApp::Get()->RequestModeChange(CGameApp::MODE_TYPE_GAME);
        info->SetWarpValue(0);
        // Leaves before the finished packet and before the warp: on this road the new start
        // position in the map information takes their place.
        return;
    }
    if (player)
    {
        // The server is told only for the player's own warp, just before the world moves the
        // object.
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(PACKET_CS_WARP_FINISHED);
    }
    if (CGameWorld* world = ProxyGameWorld())
        world->WarpByPacket(objectId, position, direction, serverTime);
}

// Decides whether a view from the position could reach past the loaded divisions. It compares the
// distance left to the edge with the sight distance toward the side of the view.
bool GameProxyIsBeyondLoadedArea(const NiPoint3& position)
{
    CGameWorld* world = ProxyGameWorld();
    const CSeamlessWorld3X3Division* seamless = world ? world->GetSeamlessWorld() : nullptr;
    if (seamless == nullptr)
    {
        SERVER_INPUT_REPORT("pSeamlessWorld: a teleport without a seamless world reloads the map");
        // With no divisions to measure against, a reload is the answer that still gets the player
        // to the destination.
        return true;
    }
    const NiPoint3& center = seamless->GetCurrentMapCenter();
    // The larger of the two axis distances, because the loaded area is a square around the center.
    // Height plays no part.
    const float m = std::max(std::fabs(position.x - center.x), std::fabs(position.y - center.y));
    const float t = 3.0f * DIVISION_SIZE - m;
    // These defaults, about 45 degrees and 4:3, hold when there is no camera; a screen height of 0
    // keeps the 4:3 to avoid a division by zero.
    float fov = 0.7853982f;
    float aspect = 4.0f / 3.0f;
    if (const CGameApp* app = CGameApp::Get())
    {
        if (const CGameCamera* camera = app->GetCamera())
        {
            fov = camera->GetFOV();
            if (camera->GetScreenHeight() > 0)
                aspect = static_cast<float>(camera->GetScreenWidth()) / static_cast<float>(camera->GetScreenHeight());
        }
    }
    const float spread = aspect * std::tan(fov / 2.0f);
    // Lengthens the sight distance to the side of the view. With the defaults spread is about
    // 0.552 and reach about 3427, so a reload starts once the position is more than about 413
    // units from the center on one axis.
    const float reach = SIGHT_REACH * std::sqrt(1.0f + spread * spread);
    return reach > t;
}

// ---- music and areas

void GameProxyPlayAreaBgm()
{
    CGameWorld* world = ProxyGameWorld();
    CGameInfo* info = ProxyGameInfo();
    if (!InGameMode() || world == nullptr || world->GetSeamlessWorld() == nullptr || info == nullptr)
        return;
    // The music comes from the seamless world by time band, so a world without one has no area
    // music and returns above.
    info->PlayBgm(world->GetSeamlessWorld()->GetAreaBgm(MusicBand()));
}

// Needs no seamless world, unlike the area music. It has no parameters so that it can serve as the
// time-of-day callback set by GameProxyStartMapBgm.
void GameProxyPlayMapBgm()
{
    CGameWorld* world = ProxyGameWorld();
    CGameInfo* info = ProxyGameInfo();
    if (!InGameMode() || world == nullptr || info == nullptr)
        return;
    info->PlayBgm(world->GetMapBgm(MusicBand()));
}

// Plays the track a trigger names, with the trigger's own settings. An id of -1 or a track without
// a name leaves the current music and the callback as they are.
void GameProxyPlayTriggerBgm(const STriggerBgm& trigger)
{
    if (trigger.bgmId == -1)
    {
        SERVER_INPUT_REPORT("0: bgmID -1");
        return;
    }
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // Filled by the lookup but not used for playing; loop, stream, volume, fade and delay are all
    // taken from the trigger.
    SoundParam tableParam;
    const char* name = info->GetBgmName(trigger.bgmId, tableParam);
    if (name == nullptr)
        return;
    SoundParam param;
    param.bLoop = trigger.loop;
    param.bStream = trigger.stream;
    param.volume = trigger.volume;
    param.fade = trigger.fade;
    param.delay = trigger.delay;
    ::PlayBgm(name, param);
    // Removes the callback, so a change of the time band does not replace the trigger's music with
    // the map's.
    SetTimeOfDayCallback(nullptr);
}

void GameProxyStartMapBgm(const SMapBgm& map)
{
    // The tracks must be stored before GameProxyPlayMapBgm below, which asks the world for one of
    // them.
    if (CGameWorld* world = ProxyGameWorld())
        world->SetMapBgms(map.bgmIds);
    // Also set when the music cannot start yet, for example outside the game mode; a later call
    // through the callback can then start it.
    SetTimeOfDayCallback(&GameProxyPlayMapBgm);
    GameProxyPlayMapBgm();
}

// Returns the cell of an area's grid, counted row by row. The result 0 is both the first cell and
// the answer when the world, its areas or this area are missing, so callers cannot tell these
// apart.
int32_t GameProxyGetAreaCellIndex(int32_t areaIndex, const NiPoint3& position)
{
    CGameWorld* world = ProxyGameWorld();
    const CSeamlessWorld3X3Division* worldInfo = world ? world->GetSeamlessWorld() : nullptr;
    if (worldInfo == nullptr)
    {
        SERVER_INPUT_REPORT("pWorldInfo: no world information for area %d", areaIndex);
        return 0;
    }
    if (!worldInfo->HasAreas())
        return 0;
    int32_t w = 0;
    int32_t h = 0;
    if (!worldInfo->GetAreaGrid(areaIndex, w, h))
    {
        SERVER_INPUT_REPORT("pAreaInfo: area %d is missing", areaIndex);
        return 0;
    }
    // Half the grid's size moves the origin to the grid's corner. With w and h of 4, position 0, 0
    // gives fx and fy of 2 and so cell 2 + 2 * 4 = 10.
    const float fx = (position.x + static_cast<float>(w) * (AREA_CELL_SIZE / 2)) / AREA_CELL_SIZE;
    const float fy = (position.y + static_cast<float>(h) * (AREA_CELL_SIZE / 2)) / AREA_CELL_SIZE;
    // Clamped as floats first, so that a far position cannot overflow the conversion.
    const int32_t cx = static_cast<int32_t>(std::clamp(fx, 0.0f, static_cast<float>(w - 1)));
    // A position outside the grid lands in the nearest edge cell: with h of 4 an fy of 21.5
    // becomes row 3 and a negative one row 0.
    const int32_t cy = static_cast<int32_t>(std::clamp(fy, 0.0f, static_cast<float>(h - 1)));
    return cx + cy * w;
}

// Stores the area on each call but opens the notice only when the name id differs from the last
// one, so repeated calls inside one area do not open it again.
void GameProxySetLocalArea(const SLocalAreaInfo& area)
{
    const bool changed = !g_localAreaSet || g_localArea.nameID != area.nameID;
    // Stored after the comparison, which needs the old area, and before the window opens, so
    // GameProxyGetLocalArea already returns the new one.
    g_localArea = area;
    g_localAreaSet = true;
    // The world's trigger step sets the area every frame, also before the interface exists.
    if (changed && UIManager::IsCreated())
        UI()->OpenWindow(UIID_NOTIFY_AREAINFO);
}

// Looks the id up in the area table and passes the result to the overload above. An unknown id
// still becomes the current area, with default values in its other fields.
void GameProxySetLocalArea(int32_t nameId)
{
    const CGameInfo* info = ProxyGameInfo();
    const SLocalAreaInfo* known = info ? info->GetLocalAreaTable().GetLocalAreaInfo(nameId) : nullptr;
    SLocalAreaInfo area;
    if (known)
        area = *known;
    // Written after the copy, so the id asked for is kept in both cases.
    area.nameID = nameId;
    GameProxySetLocalArea(area);
}

// Plays the general music of the current time band, which depends on neither the map nor the area.
void GameProxyPlayTimeOfDayMusic()
{
    CGameInfo* info = ProxyGameInfo();
    if (!InGameMode() || info == nullptr)
        return;
    info->PlayBgm(GetTimeOfDayMusic(MusicBand()));
}

// Returns a reference to the shared area, so its contents change with the next
// GameProxySetLocalArea. A caller that needs the old values must copy them. Before the first call
// it holds the defaults.
const SLocalAreaInfo& GameProxyGetLocalArea()
{
    return g_localArea;
}
