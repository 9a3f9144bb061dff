#include "client/script/LuaGlueCharSelect.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/core/UIManager.h"

#include <cstdint>

namespace
{
// The name entry, the part-selection page and the last customisation page.
constexpr int32_t kCharSelectNameWindow = 48;
constexpr int32_t kCharSelectPartsWindow = 49;
constexpr int32_t kCharSelectLastPageWindow = 50;
// The question "delete this character?" of the system messages.
constexpr int32_t kCharSelectDeleteQuestion = 3;

void CharSelectSound()
{
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(0);
}

void CharSelectClose(int32_t uiid)
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(uiid);
}

// The screens of the step are shown by the login mode when it starts again.
void CharSelectGoToStep(int32_t step)
{
    if (LuaGlueGameInfo())
        LuaGlueGameInfo()->SetLoginStep(step);
    if (CGameApp::Get())
        CGameApp::Get()->RequestModeChange(CGameApp::MODE_TYPE_LOGIN);
}
} // namespace

namespace LuaGlue
{
void InitMenu(UILuaObject*)
{}

void SelectMenu(int)
{}

void InitCharSelectPage(UILuaObject*)
{}

void CharacterSelset()
{
    CharSelectClose(UIID_LOBBY);
    CharSelectGoToStep(LOGIN_STEP_CHARACTER_SELECT);
}

void lobbyExit()
{
    CharSelectClose(UIID_LOBBY);
    CharSelectGoToStep(LOGIN_STEP_LOGIN);
}

const char* GetCharacterRegName()
{
    return LuaGlueGameInfo() ? LuaGlueGameInfo()->ReadRegistryString("SOFTWARE\\Morvath", "AutoPlayer") : nullptr;
}

void StartGame()
{
    CharSelectSound();
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || info->GetCharacterList().empty())
        return;
    const int32_t index = info->GetSelectedCharacterIndex();
    // Without a selection the request would name slot 255.
    if (index < 0 || index >= static_cast<int32_t>(info->GetCharacterList().size()))
        return;
    CharSelectClose(UIID_CHARACTER_SELECT);
    CharSelectClose(UIID_GAME_START_BUTTON);
    CGameApp* app = CGameApp::Get();
    if (app && app->GetMode())
        app->GetMode()->OnEvent(1, index, 0);
}

void CharacterDel()
{
    CharSelectSound();
    if (UIManager::IsCreated())
        UIManager::Get()->ShowMessageBoxById(-1, -1, kCharSelectDeleteQuestion, 1);
}

void CharacterMakeSelset()
{
    CharSelectSound();
    if (LuaGlueGameInfo())
        LuaGlueGameInfo()->SetSelectedCharacterIndex(-1);
    CharSelectClose(UIID_CHARACTER_SELECT);
    CharSelectClose(UIID_GAME_START_BUTTON);
    CharSelectGoToStep(LOGIN_STEP_CHARACTER_CREATE);
}

void ClickedLogin()
{
    CharSelectSound();
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->Close();
    CharSelectClose(UIID_CHARACTER_SELECT);
    CharSelectClose(UIID_GAME_START_BUTTON);
    CharSelectGoToStep(LOGIN_STEP_LOGIN);
}

void CharacterNameMake(const char* name)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!name || !info || !UIManager::IsCreated())
        return;
    info->GetCharacterCreation().name = name;
    UIManager* ui = UIManager::Get();
    if (info->GetCharacterMakeFlag())
    {
        ui->CloseWindow(kCharSelectNameWindow);
        ui->OpenWindow(kCharSelectLastPageWindow);
        info->SetCharacterMakeFlag(0);
        return;
    }
    info->SetCharacterMakePage(0);
    ui->CloseWindow(kCharSelectNameWindow);
    ui->OpenWindow(kCharSelectPartsWindow);
}

void CharacterNameCancel()
{
    CharSelectClose(kCharSelectNameWindow);
    CharSelectGoToStep(LOGIN_STEP_CHARACTER_SELECT);
}
} // namespace LuaGlue
