// Window utilities of the script functions.
#include "client/script/LuaGlueWindows.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIClickBoardControl.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITalkBalloon.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "engine/main/NiPoint3.h"

#include <algorithm>

namespace
{
// Turns script calls about windows into calls on the UI manager, the game state and the game
// world. Functions taking a Lua object first resolve it to a window or a control below it, and
// those working by window id go straight to the manager. The helpers in the unnamed namespace give
// null while a manager does not exist, so a script call arriving then has no effect.
// CheckButtonClose toggles a window through WindowsPutAway and WindowsBringOut, and
// CommandToggleButton ends there for its window commands. Balloons and click boards hand over an
// object id in two halves, which is joined before the world is asked about it.
constexpr int32_t kWindowsServerSelect = 45;
constexpr int32_t kWindowsDefaultTitleHeight = 16;
constexpr float kWindowsCloseDistance = 60.0f;
constexpr int32_t kWindowsEventUpdateTab = 19;
// The question of the input dialog a click board asks.
constexpr int32_t kWindowsClickBoardQuestion = 49;
constexpr int32_t kWindowsJobLife = 0;

UIManager* WindowsUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

CGameInfo* WindowsInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Both halves pass through uint32_t first, since a negative low half would otherwise be
// sign-extended and overwrite the high half. With low -1 and high 1 the result is
// 0x00000001FFFFFFFF.
uint64_t WindowsObjectId(int32_t low, int32_t high)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
}

// The frame centred above the object's place on the screen.
void WindowsPlaceAbove(UIWindow* frame, uint64_t objectId)
{
    CGameWorld* world = CGameWorld::Get();
    int32_t sx = 0;
    int32_t sy = 0;
    if (!frame || !world)
        return;
    // The screen point becomes the middle of the frame's bottom edge. For a point at (400, 200)
    // and a frame 101 wide and 30 high, x is 400 - 50.5 + 0.5 = 350 and y is 200 - 30 + 0.5, cut
    // to 170.
    world->GetObjectScreenPos(objectId, sx, sy, true, 0.0f);
    const int x = static_cast<int>(static_cast<float>(sx) - static_cast<float>(frame->GetWidth()) / 2.0f + 0.5f);
    const int y = static_cast<int>(static_cast<float>(sy) - static_cast<float>(frame->GetHeight()) + 0.5f);
    frame->Move(x, y);
}

// Hides or closes a window by its kind. The first four ids are hidden with ShowWindow, the others
// go through CloseWindow, and two of them carry something along: the quest selection resets its
// dialog text first, and the conversation room takes its info dialog with it.
void WindowsPutAway(UIManager* ui, int32_t uiid)
{
    switch (uiid)
    {
    case UIID_INVENTORY:
    case UIID_EQUIP:
    case UIID_CHAR:
    case UIID_SYSTEM_MENU: ui->ShowWindow(uiid, false); break;
    case UIID_QUEST_SELECT:
        if (CGameInfo* info = WindowsInfo())
            info->SetQuestDialogText(0, "");
        ui->CloseWindow(uiid);
        break;
    case UIID_CONVERSATION_ROOM:
        ui->CloseWindow(uiid);
        ui->CloseWindow(UIID_CONVERSATION_ROOM_INFO_DIALOG);
        break;
    default: ui->CloseWindow(uiid); break;
    }
}

// False when the window may not be shown now.
bool WindowsBringOut(UIManager* ui, int32_t uiid)
{
    // The two make windows need a game state and the job class of kWindowsJobLife. With another
    // class the player gets a system message, and the false result keeps CheckButtonClose from
    // playing the opening sound.
    if (uiid == UIID_STUFF_MAKE || uiid == UIID_ITEM_MAKE)
    {
        CGameInfo* info = WindowsInfo();
        if (!info || info->GetJobClass() != kWindowsJobLife)
        {
            if (info)
                info->ShowSystemMessage(137);
            return false;
        }
    }
    ui->ShowWindow(uiid, true);
    // The event is sent after ShowWindow, so the tab update reaches a window that has already been
    // asked to show.
    if (uiid == UIID_CHAR)
        ui->SendEvent(uiid, kWindowsEventUpdateTab);
    return true;
}

void WindowsSendToPlayer(int32_t message, intptr_t argument = 0)
{
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessageToPlayer(message, argument, 0);
}

// The quest dialog leaves its text empty and closes with the talk window under it.
void CloseQuestDialogs()
{
    UIManager* ui = WindowsUi();
    CGameInfo* info = WindowsInfo();
    if (!ui || !info)
        return;
    info->SetQuestDialogText(0, "");
    ui->CloseWindow(UIID_QUEST_SELECT);
    ui->CloseWindow(UIID_TALK);
}
} // namespace

namespace LuaGlue
{
// Server 0 means no choice and changes nothing. Any other value, negative ones too, swaps the
// server selection for the login window; the number itself is only printed to the console here.
void OnAccess(int32_t server)
{
    UIManager* ui = WindowsUi();
    if (server == 0 || !ui)
        return;
    PrintConsole("SelectServer %d", server);
    ui->PlaySound(0);
    ui->CloseWindow(kWindowsServerSelect);
    ui->ShowWindow(UIID_LOGIN, true);
}

bool SetTitleMode(UILuaObject* frame, int32_t titleHeight)
{
    auto* gameFrame = LuaGlueObjectAs<UIGameFrame>(frame, "SetTitleMode", "UIGameFrame");
    if (!gameFrame)
        return false;
    if (UIManager* ui = WindowsUi())
        ui->PlaySound(0);
    // The new state is the opposite of the current one, so repeated calls fold and unfold the
    // frame. A title height of 0 from the script selects the default of 16. The result is read
    // back from the frame after the refresh, not taken from the local value.
    const bool minimize = !gameFrame->GetMinimize();
    gameFrame->SetMinimize(minimize, titleHeight != 0 ? titleHeight : kWindowsDefaultTitleHeight);
    gameFrame->DoRefresh();
    return gameFrame->GetMinimize();
}

// Toggles the window and returns whether the manager reports it shown afterwards. The state is
// asked again at the end because WindowsBringOut can refuse, in which case no sound is played
// either.
bool CheckButtonClose(int32_t uiid)
{
    DebugTrace("CheckButtonClose uiid(%d)", uiid);
    UIManager* ui = WindowsUi();
    if (!ui)
        return false;
    if (ui->IsWindowShowed(uiid))
    {
        WindowsPutAway(ui, uiid);
        DeleteTooltip();
        ui->PlayWindowSound(uiid, false);
    }
    else if (WindowsBringOut(ui, uiid))
        ui->PlayWindowSound(uiid, true);
    return ui->IsWindowShowed(uiid);
}

void CheckWindowClose(UILuaObject*, int32_t uiid, bool distanceCheck)
{
    UIManager* ui = WindowsUi();
    CGameInfo* info = WindowsInfo();
    if (!ui || !info)
        return;
    // With the distance check on, the window stays open until the target is farther away than
    // kWindowsCloseDistance. Without it the window closes at once.
    if (distanceCheck && !info->IsTargetFartherThan(kWindowsCloseDistance))
        return;
    switch (uiid)
    {
    case UIID_QUEST:
        ui->CloseWindow(UIID_QUEST);
        ui->CloseWindow(UIID_QUEST_SELECT);
        break;
    case UIID_QUEST_SELECT: CloseQuestDialogs(); break;
    case UIID_TALK:
    case UIID_BOARD:
    case UIID_GUILD_MAKE:
    case UIID_POST:
        // For these four windows the server is told that the dialogue is cancelled before the
        // window closes. Without a network manager the packet is skipped and the window still
        // closes.
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(PACKET_CS_DIALOGUE_CANCEL);
        ui->CloseWindow(uiid);
        break;
    default: ui->CloseWindow(uiid); break;
    }
    DeleteTooltip();
    ui->PlayWindowSound(uiid, false);
}

void CommandToggleButton(int32_t command)
{
    // The index is the command number and -1 marks a command without a window. Commands 0 and 1
    // are handled before the look-up, so their entries are placeholders. Command 4 toggles the
    // world map, 11 does nothing, and 14 lies past the end and is stopped by the size check. New
    // commands must keep the positions.
    static const int32_t kWindowsOfCommand[] = {
        -1, -1, UIID_SKILL,     UIID_QUEST, UIID_WORLDMAP,  UIID_KEYBOARD_MENU, UIID_EMOTICOM_MENU, UIID_EMOTION_MENU,
        -1, -1, UIID_MESSENGER, -1,         UIID_ITEM_MAKE, UIID_STUFF_MAKE};
    if (command == 0)
        WindowsSendToPlayer(ENTM_REQUEST_AUTO_MOVE);
    else if (command == 1)
        WindowsSendToPlayer(ENTM_REQUEST_SIT);
    else if (command > 1 && command < static_cast<int32_t>(sizeof kWindowsOfCommand / sizeof kWindowsOfCommand[0]) &&
             kWindowsOfCommand[command] >= 0)
        CheckButtonClose(kWindowsOfCommand[command]);
}

// Two objects take part: the balloon tells who is speaking, and the frame is the window that gets
// moved. A frame that resolves to no window is ignored by WindowsPlaceAbove.
void AdjustTalkBalloonPos(UILuaObject* frame, UILuaObject* balloon)
{
    auto* pTalkBalloon = dynamic_cast<UITalkBalloon*>(LuaGlueWindowOf(balloon));
    KASSERT(pTalkBalloon);
    if (!pTalkBalloon)
        return;
    int a = 0;
    int b = 0;
    pTalkBalloon->GetSpeaker(a, b);
    WindowsPlaceAbove(LuaGlueWindowOf(frame), WindowsObjectId(a, b));
}

// Reports to the world that the speaker's balloon has ended, naming the speaker by the joined id.
// The balloon window itself is not closed here.
void ExitTalkBalloon(UILuaObject* balloon)
{
    auto* talkBalloon = dynamic_cast<UITalkBalloon*>(LuaGlueWindowOf(balloon));
    const bool found = talkBalloon != nullptr;
    KASSERT_TEXT(found, "");
    if (!talkBalloon)
        return;
    int a = 0;
    int b = 0;
    talkBalloon->GetSpeaker(a, b);
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessage117(WindowsObjectId(a, b));
}

void AdjustClickBoardPos(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* pClickBoard = LuaGlueFindControl<UIClickBoardControl>(window, "UIClickBoardControl", "clickboard");
    KASSERT(pClickBoard);
    if (!pClickBoard)
        return;
    int32_t a = 0;
    int32_t b = 0;
    pClickBoard->GetObjectId(a, b);
    WindowsPlaceAbove(window, WindowsObjectId(a, b));
}

void ExitClickBoard(UILuaObject* frame)
{
    auto* board = LuaGlueFindControl<UIClickBoardControl>(LuaGlueWindowOf(frame), "UIClickBoardControl", "clickboard");
    if (!board)
        return;
    int32_t a = 0;
    int32_t b = 0;
    board->GetObjectId(a, b);
    if (CGameWorld* world = CGameWorld::Get())
        world->SendMessage120(WindowsObjectId(a, b));
}

void ClickBoardEnter(UILuaObject* frame)
{
    auto* board = LuaGlueFindControl<UIClickBoardControl>(LuaGlueWindowOf(frame), "UIClickBoardControl", "clickboard");
    // A board whose first value is no longer 0 counts as entered, and the question is not asked
    // again.
    if (!board || board->GetBoard().values[0] != 0 || !UIManager::IsCreated())
        return;
    UIManager::Get()->ShowInputDialog(-1, -1, 0, LuaGlueSystemText(kWindowsClickBoardQuestion).c_str());
}

void HavePlayerAction(int32_t action)
{
    CGameWorld* world = CGameWorld::Get();
    // The animation message is sent only once the world has a player.
    if (world && world->GetPlayer())
        world->SendMessageToPlayer(ENTM_SET_ANIMATION, action, 0);
}

void LoadingScreenGage_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    // All three controls are looked up before the first return, so a layout lacking several of
    // them reports each one in the same call.
    LUAGLUE_FIND(UIGage, pLoadingGage, window, "UIGage", "loadingGage");
    LUAGLUE_FIND(UIWallpaper, pScreen, window, "UIWallpaper", "screen");
    LUAGLUE_FIND(UIStaticTextOptional, pHelpText, window, "UIStaticTextOptional", "help");
    UIManager* ui = WindowsUi();
    CGameInfo* info = WindowsInfo();
    if (!pLoadingGage || !pScreen || !pHelpText || !ui || !info)
        return;
    // The frame fitted to the screen, its proportions kept.
    if (window->GetWidth() > 0 && window->GetHeight() > 0)
    {
        // The smaller of the two ratios is used so that neither side exceeds the screen. A 1024 x
        // 768 frame on a 1920 x 1080 screen has ratios 1.875 and 1.40625; the latter gives 1440 x
        // 1080. The size check above keeps zero out of the divisions.
        const float scale =
            std::min(static_cast<float>(ui->GetScreenHeight()) / static_cast<float>(window->GetHeight()),
                     static_cast<float>(ui->GetScreenWidth()) / static_cast<float>(window->GetWidth()));
        window->SetScale(scale, scale);
    }
    // The picture of the map block the player starts in. A block outside the mini-map table
    // (a start position from the server) has no entry and shows no picture.
    const SCurrentMapInfo* map = info->GetCurrentMapInfo();
    const NiPoint3 start(map->startPos[0], map->startPos[1], map->startPos[2]);
    const int32_t mapTypeId =
        info->GetMinimapMapTypeId(map->areaIndex, GameProxyGetAreaCellIndex(map->areaIndex, start));
    if (const char* image = mapTypeId >= 0 ? info->GetLoadingImageName(mapTypeId) : nullptr)
        pScreen->SetWallpaper(image, 0, 0, true);
    // Area index 0 shows no help text, and the function ends before one is picked. The picture has
    // been dealt with by then.
    if (map->areaIndex == 0)
    {
        pHelpText->SetText("");
        return;
    }
    // A help text picked at random; without any the text stays as it is.
    const int32_t count = info->GetLoadingHelpDetailCount();
    // Random reports a count of 0, so an empty help list has to return before the call.
    if (count <= 0)
        return;
    if (const char* help = info->GetLoadingHelpDetail(Random(count)))
        pHelpText->SetText(help);
}

void UpdataLoadingGage(UILuaObject* frame)
{
    auto* pLoadingGage = LuaGlueFindControl<UIGage>(LuaGlueWindowOf(frame), "UIGage", "loadingGage");
    KASSERT(pLoadingGage);
    CGameInfo* info = WindowsInfo();
    if (pLoadingGage && info)
        pLoadingGage->SetPercent(info->GetLoadingProgress());
}
} // namespace LuaGlue
