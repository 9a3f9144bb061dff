#include "client/net/GameProxy.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"

#include <cstdio>

namespace {
// System texts of the login result.
constexpr int SYSTEM_TEXT_LOGIN_FAILED = 14;
constexpr int SYSTEM_TEXT_VERSION_MISMATCH = 77;
constexpr int MAX_EXCEPTION_TYPE = 37;
constexpr int32_t ENTM_SERVER_EXCEPTION = 186;
constexpr int32_t ENTM_STOP_EFFECT = 60;

UIManager* UI()
{
    return UIManager::Get();
}
} // namespace

void GameProxyShowServerException(uint8_t mode, const char* text)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    if (mode == 0) {
        info->ShowMessage(text);
    } else {
        info->ShowMessageBox(text, 0, -1, -1);
        info->SetExceptionBoxShown(true);
    }
}

void GameProxyShowTypedException(int type)
{
    // The type comes from the server: an unknown one is reported in the debug output, never in
    // a box that would stop the frame.
    if (type > MAX_EXCEPTION_TYPE)
        DebugTrace("typeID < soundinfo::PC_MESSAGE_SIZE: server error type %d", type);
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    const CGameInfo::SExceptionMessage* message = info->GetExceptionMessage(type);
    if (message == nullptr) {
        DebugTrace("sc_typical_exception unknown server error type(%d)", type);
        char text[64];
        snprintf(text, sizeof(text), "없는 서버 exception message(%d)", type);
        info->ShowMessageBox(text, 0, -1, -1);
        return;
    }
    // Kind 0 goes to the notice window, kind 1 to a message box; other kinds are not shown.
    if (message->type == 0)
        info->ShowMessage(message->text.c_str());
    else if (message->type == 1)
        info->ShowMessageBox(message->text.c_str(), 0, -1, -1);
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(ENTM_SERVER_EXCEPTION, type, 0);
}

void GameProxyClearCharacterList()
{
    if (CGameInfo* info = CGameInfo::Get())
        info->ClearCharacterList();
}

void GameProxyShowLoginResult(uint32_t code, uint32_t serverValue)
{
    UIManager* ui = UI();
    if (ui == nullptr || code > 3)
        return;
    if (code == 2) {
        ui->CloseWindow(UIID_LOGIN_TICKETING);
        ui->CloseWindow(UIID_LOGO);
        return;
    }
    if (code == 0) {
        ui->ShowMessageBoxById(-1, -1, SYSTEM_TEXT_LOGIN_FAILED, 0);
    } else if (code == 1) {
        char text[64];
        snprintf(text, sizeof(text), "#%d %d %u", SYSTEM_TEXT_VERSION_MISMATCH, 211, serverValue);
        ui->ShowMessageBox(-1, -1, text, 0);
    }
    ui->OpenWindow(UIID_LOGIN);
    ui->OpenWindow(UIID_LOGIN_BACKGROUND);
}

void GameProxySetCharacterList(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->ClearCharacterList();
    info->SetSelectedCharacterIndex(-1);
    if (UIManager* ui = UI()) {
        if (ui->IsWindowShowed(UIID_CHARACTER_SELECT)) {
            ui->CloseWindow(UIID_CHARACTER_SELECT);
            ui->CloseWindow(UIID_GAME_START_BUTTON);
        }
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = records + i * SCharacterInfo::SIZE;
        SCharacterInfo character;
        for (uint32_t b = 0; b < SCharacterInfo::SIZE; ++b)
            character.record[b] = record[b];
        DebugTrace("sc_pc_list tribe(%d) gender(%d)", static_cast<int>(character.GetTribe()), character.GetGender());
        info->AddCharacter(record);
    }
    info->SetLoginStep(LOGIN_STEP_CHARACTER_SELECT);
    if (CGameApp* app = CGameApp::Get())
        app->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
}

void GameProxyApplyCharacterDeleted(uint8_t slot)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->RemoveCharacter(slot);
    info->SetSelectedCharacterIndex(-1);
    if (UIManager* ui = UI())
        ui->SendEvent(UIID_CHARACTER_SELECT, EVENT_SELECT_REFRESH);
}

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
    if (UIManager* ui = UI()) {
        ui->HandleCommand(1);
        ui->OpenWindow(UIID_STATE);
        ui->OpenWindow(UIID_CHAT);
        ui->OpenWindow(UIID_BUFF);
        ui->OpenWindow(UIID_QUEST_PROCESS);
        ui->OpenWindow(UIID_QUICK_SLOT);
        ui->SendEvent(UIID_QUEST_PROCESS, EVENT_INVALIDATE);
        ui->SendEvent(UIID_CHAT, 19);
    }
    GameProxyRefreshPartyWindow();
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(ENTM_STOP_EFFECT, 8, 1);
}

void GameProxySetPcStatus(const uint8_t* record)
{
    CGameInfo* info = CGameInfo::Get();
    if (info == nullptr)
        return;
    info->SetPcStatus(record);
    if (UIManager* ui = UI()) {
        ui->SendEvent(UIID_STATE, EVENT_INVALIDATE);
        ui->SendEvent(UIID_STATE, 9);
        ui->SendEvent(UIID_EQUIP, EVENT_INVALIDATE);
    }
}

void GameProxyRefreshPartyWindow()
{
    GameProxyUpdatePartyWindow();
}
