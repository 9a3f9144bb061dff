// Server packets of the way from the login screen into the world.
#include "client/net/SeparateHandler.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/net/PacketBytes.h"
#include "client/tables/PcShape.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "platform/os/Time.h"

#include <cstring>
#include <string>

// Takes the client from login through character selection into a zone, storing what each packet
// brings in CGameInfo and then telling the UI or the application mode. The login result and queue
// position come first, then the character list with its additions and deletions. sc_load_zone
// fills in the player's data and asks for the game mode, or re-enters the running zone at once.
// sc_enter_zone then sets the player id that other handlers compare with. Exceptions, server time
// and pongs stand apart from this path.
void CSeparateHandler::sc_exception(const uint8_t* packet, uint32_t)
{
    // The text field holds 513 bytes; a text without its terminator is cut at the field's end.
    const std::string text = ReadText(packet + 2, 513);
    // The text field ends at 2 + 513 = 515, so byte 515 is the first one after it.
    GameProxyShowServerException(packet[515], text.c_str());
    PrintConsole("sc_exception");
    PrintConsole("%s", text.c_str());
}

void CSeparateHandler::sc_typical_exception(const uint8_t* packet, uint32_t)
{
    GameProxyShowTypedException(ReadLE16(packet + 2));
}

void CSeparateHandler::sc_login_ticketing(const uint8_t* packet, uint32_t)
{
    // The position is stored before the event is sent, because the event tells the window only to
    // redraw and carries no number.
    if (CGameInfo* info = CGameInfo::Get())
        info->SetLoginQueueOrder(ReadLE32(packet + 2));
    if (UIManager* ui = UIManager::Get())
        ui->SendEvent(UIID_LOGIN_TICKETING, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_enter_lobby(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_reenter_lobby(const uint8_t*, uint32_t)
{
    // The zone is left before the character list is cleared. Without an owner the list is still
    // cleared.
    if (m_pOwner != nullptr)
        m_pOwner->LeaveZone();
    GameProxyClearCharacterList();
}

void CSeparateHandler::sc_login_result(const uint8_t* packet, uint32_t)
{
    GameProxyShowLoginResult(ReadLE32(packet + 2), ReadLE32(packet + 6));
}

void CSeparateHandler::sc_pc_list(const uint8_t* packet, uint32_t size)
{
    const uint32_t count = packet[4];
    // The count must not reach past the packet.
    if (5 + count * SCharacterInfo::SIZE > size)
    {
        RefusePacket("CSeparateHandler::sc_pc_list", "character count beyond the packet", size);
        return;
    }
    GameProxySetCharacterList(count, packet + 5);
    PrintConsole("sc_pc_list");
}

void CSeparateHandler::sc_pc_created(const uint8_t* packet, uint32_t)
{
    PrintConsole("캐릭터가 추가되었습니다");
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    // The character record starts after the two-byte packet id, so the name is found at 2 plus its
    // offset within the record.
    info->AddCharacter(packet + 2);
    info->SetCreatedCharacterName(ReadText(packet + 2 + SCharacterInfo::NAME_OFFSET, SCharacterInfo::NAME_SIZE));
    info->ResetMapNameInfo();
    if (UIManager* ui = UIManager::Get())
        ui->CloseWindow(UIID_CHARACTER_MAKE);
    // The login step is set before the mode change is requested, so that the login mode finds
    // character selection as its step when it starts.
    info->SetLoginStep(LOGIN_STEP_CHARACTER_SELECT);
    if (CGameApp* app = CGameApp::Get())
        app->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
    if (UIManager* ui = UIManager::Get())
        ui->SendEvent(UIID_CHARACTER_SELECT, EVENT_SELECT_REFRESH);
}

void CSeparateHandler::sc_pc_deleted(const uint8_t* packet, uint32_t)
{
    PrintConsole("캐릭터가 삭제 되었습니다%d", packet[2]);
    GameProxyApplyCharacterDeleted(packet[2]);
}

// Handles two cases. For a new area, or when the client is not in game mode, the player's data is
// stored and the game mode is requested. For the same area in a running game, the world is only
// emptied and the client reports ready straight away.
void CSeparateHandler::sc_load_zone(const uint8_t* packet, uint32_t size)
{
    const std::string name = ReadText(packet + 218, 28);
    PrintConsole("존에 입장했다(%s), %f, %f %f\n", name.c_str(), ReadLEF32(packet + 14), ReadLEF32(packet + 18),
                 ReadLEF32(packet + 22));

    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->WriteRegistryString("AutoPlayer", name.c_str());
    if (UIManager* ui = UIManager::Get())
        ui->CloseWindow(UIID_MISSIN_ZONE_TICKETING);
    GameProxyResetOnZoneEntry();

    // A copy is changed and written back with SetCurrentMapInfo; the comparison below still needs
    // the area index from before this packet.
    SCurrentMapInfo map = *info->GetCurrentMapInfo();
    const int32_t areaIndex = static_cast<int32_t>(ReadLE32(packet + 2));
    CGameApp* app = CGameApp::Get();
    const bool inGame = app != nullptr && app->GetModeType() == CGameApp::MODE_TYPE_GAME;
    // With area 5 stored, a packet for area 5 takes this branch from the login mode but not from a
    // running game; a packet for area 6 takes it in both.
    if (map.areaIndex != areaIndex || !inGame)
    {
        if (app != nullptr)
            app->RequestModeChange(CGameApp::MODE_TYPE_GAME);
        map.areaIndex = areaIndex;
        // Position at 14, 18 and 22, direction at 26, 30 and 34.
        for (int i = 0; i < 3; ++i)
        {
            map.startPos[i] = ReadLEF32(packet + 14 + 4 * i);
            map.startDir[i] = ReadLEF32(packet + 26 + 4 * i);
        }
        map.loaded = 1;
        info->SetCurrentMapInfo(map);
        m_pOwner->m_bInZone = true;
        info->SetEnteredZone(true);

        const SPcShape appearance = SPcShape::FromEnterZoneRecord(packet + 6, size - 6);
        info->SetPlayerAppearance(appearance);
        // The byte is read as signed, so 255 becomes -1. Only 0 means that the character has no
        // family name.
        const int familyNameIndex = static_cast<int8_t>(packet[260]);
        info->SetFamilyNameIndex(familyNameIndex);
        info->SetPlayerName(name);
        GameProxySetPcStatus(packet + 42);
        info->SetLifeJob(packet[250]);
        info->SetCombatJob(packet[251]);
        // Takes no argument and so works from what is already stored; both jobs have to be set
        // before it.
        info->UpdateCombatJobClass();
        info->SetJobClass(packet[257]);
        info->SetEquipTabMode(packet[257]);
        info->SetPlayerFloatA(ReadLEF32(packet + 266));
        info->SetPlayerFloatB(ReadLEF32(packet + 270));
        info->SetGuildName(ReadText(packet + 274, 51).c_str());
        info->ClearObjectBuffs();
        info->SetStuffMakeRefresh(false);
        info->SetStreamGaugeState(0);
        if (familyNameIndex != 0)
            info->SetPlayerFullName(name + " " + info->GetFamilyName(familyNameIndex, appearance.GetTribeGenderType()));
        else
            info->SetPlayerFullName(name);
        return;
    }

    // This point is reached only if inGame was true, so the application exists here.
    KASSERT_AS(CGameApp::MODE_TYPE_GAME == CGameApp::Get()->GetModeType(),
               "CGameApp::MODE_TYPE_GAME==CGameApp::Get()->GetModeType()");
    if (CGameWorld* world = CGameWorld::Get())
        world->RemoveAllObjects();
    // The zone is entered again (after a lobby return whose login mode has not started yet, the
    // zone had ended): without it the zone-only ready below would not be sent.
    m_pOwner->m_bInZone = true;
    m_pOwner->SendPacket(PACKET_CS_CLIENT_READY, 0, 0);
    m_pOwner->SendPacket(PACKET_CS_PING, 0, 0);
}

void CSeparateHandler::sc_enter_zone(const uint8_t* packet, uint32_t)
{
    const uint64_t id = ReadId64(packet + 2);
    // The player id is stored before the world calls. Handlers such as sc_canceled_using_item
    // recognise the player by comparing with it.
    if (CGameInfo* info = CGameInfo::Get())
        info->SetPlayerId(id);
    if (CGameWorld* world = CGameWorld::Get())
    {
        world->RestorePlayerBuffEffects();
        world->RestoreCoolTimes();
        world->SetVehicle(id, false);
    }
}

void CSeparateHandler::sc_server_time(const uint8_t* packet, uint32_t)
{
    if (CGameInfo* info = CGameInfo::Get())
        info->SetServerTime(ReadLE32(packet + 2));
}

void CSeparateHandler::sc_moving_zone(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_pong(const uint8_t* packet, uint32_t)
{
    // Both operands are unsigned, so the difference stays right when the clock wraps: a now of 5
    // and a sent time of 4294967291 give 10.
    const uint32_t latency = GetProcessTime() - ReadLE32(packet + 2);
    if (CGameInfo* info = CGameInfo::Get())
        info->SetLatency(latency);
}
