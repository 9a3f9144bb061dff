// The game proxy of targets and objects.
#include "client/net/GameProxy.h"

#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/NetworkMgr.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"

#include <cstring>
#include <string>

// The target id is stored for every kind of object, even when no UI manager exists or the kind has
// no window of its own. Only the window choice depends on the kind, and opening one target window
// closes the other, so the two are not left showing together by this call.
void GameProxySetTarget(uint64_t objectId)
{
    if (!CGameInfo::Exists() || !CGameWorld::Exists())
        return;
    const int32_t type = CGameWorld::Get()->GetObjectType(objectId);
    CGameInfo::Get()->SetTargetId(static_cast<int64_t>(objectId));
    UIManager* ui = UIManager::Get();
    if (ui == nullptr)
        return;
    if (type == OBJECT_KIND_MONSTER || type == OBJECT_KIND_VILLAGER || type == OBJECT_KIND_PC)
    {
        ui->CloseWindow(UIID_COLLECT_TARGET);
        ui->OpenWindow(UIID_TARGET);
    }
    else if (type == OBJECT_KIND_COLLECT)
    {
        ui->CloseWindow(UIID_TARGET);
        ui->OpenWindow(UIID_COLLECT_TARGET);
    }
}

// An id of -1 stands for no target. Both windows are closed because the kind of the old target is
// not looked up here.
void GameProxyClearTarget()
{
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetTargetId(-1);
    if (UIManager* ui = UIManager::Get())
    {
        ui->CloseWindow(UIID_TARGET);
        ui->CloseWindow(UIID_COLLECT_TARGET);
    }
}

void GameProxyProcessCoolTime()
{
    if (CGameInfo::Exists())
        CGameInfo::Get()->UpdateCoolTimes();
}

void GameProxySetActionTarget(uint64_t objectId, uint64_t targetId)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->SetObjectActionTarget(objectId, targetId);
}

// True means the text was played as an emotion on the speaker; false leaves it to the caller as
// ordinary chat.
bool GameProxyPlayChatEmotion(uint64_t speakerId, const char* text)
{
    if (text == nullptr || text[0] != '/' || !CGameInfo::Exists() || !CGameWorld::Exists())
        return false;
    const char* end = strchr(text + 1, ' ');
    // The command runs from after the slash to the first space: "/wave hello" gives "wave", and
    // "/wave" alone gives the same. "/ hello" gives an empty word and is refused below.
    const std::string word = end ? std::string(text + 1, end) : std::string(text + 1);
    if (word.empty())
        return false;
    // The emoticon table names each command without its slash; a word it lacks is chat text.
    int32_t effectId = -1;
    int32_t motionId = 0;
    const int32_t emoticon = CGameInfo::Get()->FindEmoticon(word.c_str(), effectId, motionId);
    if (emoticon == 0)
        return false;
    CGameWorld::Get()->SetTalkExpression(speakerId, emoticon, effectId, motionId);
    return true;
}

// ---- server commands on objects

namespace
{

constexpr int32_t OBJECTS_SERVER_IMAGE_WINDOW = 0;
constexpr int32_t OBJECTS_SERVER_IMAGE_FULL = 1;
constexpr int32_t OBJECTS_SELECT_WINDOW = 8;
constexpr int32_t OBJECTS_COMMAND_CANCEL = 25;
constexpr float OBJECTS_AUTO_LOOT_NEAR = 10.0f;
constexpr int32_t OBJECTS_LOOT_KEY_LEFT = 0x2A;
constexpr int32_t OBJECTS_LOOT_KEY_RIGHT = 0x36;
// Grade texts lie in one run of system texts, so grade 0 reads 112 and grade 6, the last, reads
// 118.
constexpr int32_t OBJECTS_FIRST_GRADE_TEXT = 112;
constexpr int32_t OBJECTS_LAST_GRADE = 6;

// This helper and the two after it turn a singleton that does not exist yet into a null pointer,
// so each proxy call can test once and do nothing during start-up or shutdown.
UIManager* ObjectsUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

CGameWorld* ObjectsWorld()
{
    return CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
}

CGameInfo* ObjectsInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Closes the window when it is showing, then opens it: the window starts again with the new
// content.
void ObjectsReopen(UIManager* ui, int32_t uiid)
{
    if (ui->IsWindowShowed(uiid))
        ui->CloseWindow(uiid);
    ui->OpenWindow(uiid);
}

} // namespace

// While the talk window is open, the object the player is talking to ignores server actions; other
// objects still play theirs. If the UI or the game info does not exist, the talk test is passed
// over and the action plays.
void GameProxyPlayServerAction(uint64_t objectId, int32_t action, float)
{
    CGameWorld* world = ObjectsWorld();
    if (world == nullptr)
        return;
    const UIManager* ui = ObjectsUi();
    const CGameInfo* info = ObjectsInfo();
    if (ui != nullptr && info != nullptr && ui->IsWindowShowed(UIID_TALK) &&
        info->GetTalkTarget() == static_cast<int64_t>(objectId))
        return;
    world->PlayActionById(objectId, action);
}

// The new form is set first, so the transparency and colour calls come after the object has
// changed its shape.
void GameProxyChangeModelToPc(const SPcShape& look, uint64_t objectId, float transparency, const uint8_t* colour)
{
    CGameWorld* world = ObjectsWorld();
    if (world == nullptr)
        return;
    world->SetModelToPcForm(objectId, look);
    world->SetTransparency(objectId, transparency, false);
    world->SetModelColour(objectId, colour);
}

void GameProxyChangeModelToNpc(int32_t modelId, uint64_t objectId)
{
    if (CGameWorld* world = ObjectsWorld())
        world->SetModelToNpcForm(objectId, modelId);
}

// The flag arrives as a byte and any nonzero value counts as true, here and in
// GameProxySetModelTransparency.
void GameProxySetModelSize(uint64_t objectId, float scale, uint8_t flag)
{
    if (CGameWorld* world = ObjectsWorld())
        world->SetModelSize(objectId, scale, flag != 0);
}

void GameProxySetModelTransparency(uint64_t objectId, float value, uint8_t flag)
{
    if (CGameWorld* world = ObjectsWorld())
        world->SetTransparency(objectId, value, flag != 0);
}

void GameProxyPlayServerEffect(uint64_t objectId, int32_t effectId)
{
    if (CGameWorld* world = ObjectsWorld())
        world->PlayEffectById(objectId, effectId, false);
}

void GameProxyPlayServerSound(uint64_t objectId, int32_t soundId)
{
    if (CGameWorld* world = ObjectsWorld())
        world->PlaySoundById(objectId, soundId);
}

void GameProxyShowServerImage(int32_t imageId, int32_t value)
{
    CGameInfo* info = ObjectsInfo();
    if (info == nullptr)
        return;
    // The request is filled in place before a window is opened, so the image id and value are
    // already there when the window starts. An id without a record still replaces the request but
    // opens nothing.
    SServerImage* image = info->GetServerImageRequest();
    image->imageId = imageId;
    image->value = value;
    const SServerImageInfo* record = info->GetServerImageInfo(imageId);
    UIManager* ui = ObjectsUi();
    if (record == nullptr || ui == nullptr)
        return;
    // A window that is already showing is closed and opened again, because a second image can
    // arrive while the first is up. A uiType other than 0 or 1 opens no window.
    if (record->uiType == OBJECTS_SERVER_IMAGE_WINDOW)
        ObjectsReopen(ui, UIID_SERVER_IMAGE);
    else if (record->uiType == OBJECTS_SERVER_IMAGE_FULL)
        ObjectsReopen(ui, UIID_SERVER_IMAGE_FULL);
}

// ---- target selection

void RequestTargetState(uint64_t objectId)
{
    if (CGameInfo* info = ObjectsInfo())
        info->SetRequestedTargetId(static_cast<int64_t>(objectId));
    // The packet argument is the address of the parameter carried as an integer, not the id
    // itself. That address is valid only until this function returns.
    if (CNetworkMgr* net = CNetworkMgr::Get())
        net->SendPacket(PACKET_CS_REQUEST_STATE, reinterpret_cast<intptr_t>(&objectId));
}

void GameProxySelectObject(uint64_t objectId)
{
    CGameInfo* info = ObjectsInfo();
    UIManager* ui = ObjectsUi();
    if (info == nullptr || ui == nullptr)
        return;
    // The getter returns a pointer to the stored id, so the old value has to be copied out before
    // the next line overwrites it.
    const int64_t previous = *info->GetSelectedObjectId();
    info->SetSelectedObjectId(static_cast<int64_t>(objectId));
    // The state is kept from before the window is opened, since the request test at the end needs
    // to know whether it was already up.
    const bool shown = ui->IsWindowShowed(OBJECTS_SELECT_WINDOW);
    if (shown)
    {
        ui->SendEvent(OBJECTS_SELECT_WINDOW, EVENT_RESET_TIME);
        ui->SendEvent(OBJECTS_SELECT_WINDOW, EVENT_REFRESH);
    }
    else
        ui->OpenWindow(OBJECTS_SELECT_WINDOW);
    // The server is asked again only when there is something new to show. Selecting object 7 with
    // the window closed sends a request; selecting 7 again while it is open only resets the time
    // and refreshes; selecting 8 then sends another.
    if (!shown || previous != static_cast<int64_t>(objectId))
        if (CNetworkMgr* net = CNetworkMgr::Get())
            net->SendPacket(PACKET_CS_REQUEST_STATE, reinterpret_cast<intptr_t>(&objectId));
}

// Makes the player its own target: the id and the object handed over are both the player's. The
// player must already be in the world; otherwise the case is reported and nothing is sent.
void GameProxyNotifyPlayer()
{
    CGameWorld* world = ObjectsWorld();
    const CGameInfo* info = ObjectsInfo();
    if (world == nullptr || info == nullptr || world->FindGameObject(info->GetPlayerId()) == nullptr)
    {
        SERVER_INPUT_REPORT("pPlayer: GameProxyNotifyPlayer without a player");
        return;
    }
    // Message 35 reads the id through its first argument and takes the object as the second.
    uint64_t playerId = info->GetPlayerId();
    // The old target is cancelled before the new one is chosen; in the other order the cancel
    // would follow the new choice.
    world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
    world->SendMessageToPlayer(ENTM_CHOOSE_TARGET, reinterpret_cast<intptr_t>(&playerId),
                               reinterpret_cast<intptr_t>(world->GetPlayer()));
}

// Each call undoes one thing, the most pressing first: a running skill, then the target, then
// whatever the cancel command handles with argument 0. A player who is using a skill on a target
// therefore needs two calls to lose both. When blocked, only the cursor is reset.
void GameProxyCancelPlayerAction(bool blocked)
{
    UIManager* ui = ObjectsUi();
    CGameWorld* world = ObjectsWorld();
    if (!blocked && world != nullptr && ui != nullptr)
    {
        if (world->OnPlayerQuery(ENTM_IS_USING_SKILL))
        {
            world->SendMessageToPlayer(ENTM_CANCEL_SKILL, 0, 0);
        }
        else if (world->OnPlayerQuery(ENTM_HAS_TARGET))
        {
            // The party window's selection is dropped together with the target, and the attack is
            // unprepared while the target is still set. The argument 1 tells the cancel command
            // that a target was given up in this call.
            ui->SendEvent(UIID_PARTY_MEMBER_STATE, EVENT_UNSELECT_ALL);
            world->SendMessageToPlayer(ENTM_UNPREPARE_ATTACK, 0, 0);
            world->SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
            ui->HandleCommand(OBJECTS_COMMAND_CANCEL, nullptr, 1);
        }
        else
            ui->HandleCommand(OBJECTS_COMMAND_CANCEL, nullptr, 0);
    }
    // This stands outside the blocked test, so the alternate cursor is switched off on every call
    // that finds a UI.
    if (ui != nullptr)
        ui->SetAlternateCursor(false);
}

// ---- auto-loot

void GameProxyRequestAutoLoot(uint64_t objectId)
{
    CGameInfo* info = ObjectsInfo();
    CGameWorld* world = ObjectsWorld();
    if (info == nullptr || world == nullptr || !info->IsAutoLootOn())
        return;
    // Only monsters get the distance test. One that is 6 units away returns here without a
    // request, while one at exactly 10 goes on, as the comparison is strict.
    if (world->GetObjectType(objectId) == OBJECT_KIND_MONSTER)
    {
        const NiPoint3* object = world->GetCharacterPosition(objectId);
        const NiPoint3* player = world->GetPlayerPosition();
        // FindCharacter comes first in the condition, so the position pointers are not followed
        // for an object that is not a known character.
        if (world->FindCharacter(objectId) && (*object - *player).Length() < OBJECTS_AUTO_LOOT_NEAR)
            return;
    }
    // A kind that is already set is kept, and only the object id changes. The keys are therefore
    // read just for the first request after GameProxyClearAutoLoot has put the kind back to 0.
    int32_t kind = info->GetAutoLootKind();
    if (kind == 0)
    {
        kind = 2;
        // With the shift-only option, kind 2 needs one of the two loot keys held at this moment;
        // without a key the kind is 1. With the option off it is 2 whatever the keys do.
        if (info->IsAutoLootShiftOnly())
        {
            const CInputDevice& input = CInputDevice::Get();
            kind = input.IsPressed(OBJECTS_LOOT_KEY_LEFT) || input.IsPressed(OBJECTS_LOOT_KEY_RIGHT) ? 2 : 1;
        }
    }
    info->SetAutoLoot(kind, static_cast<int64_t>(objectId));
}

void GameProxyLootTarget()
{
    CGameInfo* info = ObjectsInfo();
    CGameWorld* world = ObjectsWorld();
    const UIManager* ui = ObjectsUi();
    if (info == nullptr || world == nullptr || ui == nullptr || !ui->IsWindowShowed(UIID_TARGET))
        return;
    // The object comes from the selection, not from the target id, although the target window must
    // be showing.
    const uint64_t selected = static_cast<uint64_t>(*info->GetSelectedObjectId());
    if (!world->HasLootFlag(selected))
        return;
    // The player reads the id through the pointer and sends it with packet 701.
    uint64_t objectId = selected;
    world->SendMessageToPlayer(ENTM_LOOT, reinterpret_cast<intptr_t>(&objectId), 0);
    // The auto-loot request keeps its own rules: with auto-loot off, or for a monster nearer than
    // 10 units, only the loot message above has any effect.
    GameProxyRequestAutoLoot(selected);
}

// Kind 0 also lets the next GameProxyRequestAutoLoot choose its kind afresh.
void GameProxyClearAutoLoot()
{
    if (CGameInfo* info = ObjectsInfo())
        info->SetAutoLoot(0, 0);
    if (UIManager* ui = ObjectsUi())
        ui->SendEvent(UIID_PARTY_MEMBER_STATE, EVENT_UNSELECT_ALL);
}

void GameProxyCloseCollectWindows(bool blocked, bool click1, bool click2)
{
    if (blocked)
        return;
    const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    // The top bit of the button byte marks the button as held. Without a mouse record it counts as
    // up, and the two click flags alone decide.
    const bool button = mouse != nullptr && (mouse->m_button[0] & 0x80) != 0;
    if (!click1 && !click2 && !button)
        return;
    if (UIManager* ui = ObjectsUi())
    {
        ui->CloseWindow(UIID_COLLECT);
        ui->CloseWindow(UIID_MONSTER_COLLECT);
    }
}

void GameProxyTogglePartyWindow()
{
    // The flag is turned over before the refresh, so the party window is refreshed with the new
    // state.
    if (CGameInfo* info = ObjectsInfo())
        info->SetPartyStatusOn(!info->IsPartyStatusOn());
    GameProxyRefreshPartyWindow();
}

// ---- tooltips

void GameProxyPlaceTooltip(int32_t& x, int32_t& y, int32_t tooltipWidth, int32_t tooltipHeight, int32_t anchorWidth,
                           int32_t anchorHeight)
{
    const UIManager* ui = ObjectsUi();
    const int32_t screenWidth = ui ? ui->GetWidth() : 0;
    const int32_t screenHeight = ui ? ui->GetHeight() : 0;
    // The first choice is to the right of the anchor and 12 higher. A 40 by 40 anchor at (100, 50)
    // puts the tooltip at (140, 38).
    x += anchorWidth;
    y -= 12;
    // A wide anchor (wider than high) puts the tooltip above it instead of at its side.
    if (anchorHeight > 0 && anchorWidth / anchorHeight > 1)
    {
        // The quotient is a whole number, so an anchor counts as wide from twice its height: 40 by
        // 20 gives 2, but 39 by 20 gives 1. Here x returns to the anchor's left edge and y ends 2
        // above its top: for y 300 and a tooltip 80 high, 300 - 12 + 10 - 80 = 218, with the
        // bottom at 298.
        x -= anchorWidth;
        y += 10 - tooltipHeight;
    }
    // Past the right edge, a tooltip at the side moves to the other side with a gap of 2. On a
    // screen 1024 wide, an anchor 40 wide at x 900 and a tooltip 200 wide give 940, then 940 - 242
    // = 698, so it ends at 898.
    if (x + tooltipWidth > screenWidth)
        x -= tooltipWidth + anchorWidth + 2;
    if (y + tooltipHeight > screenHeight)
        y = screenHeight - tooltipHeight;
    // The top edge is tested last and wins: a tooltip 700 high on a screen 600 high is first put
    // at -100, then at 0, so its beginning stays visible.
    if (y < 0)
        y = 0;
}

namespace
{

// The position is passed by value, so the placement changes these copies and the caller's anchor
// stays as it was.
void ObjectsMoveTooltip(UIManager* ui, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The tooltip's own size is the anchor's until the window measures its text.
    GameProxyPlaceTooltip(x, y, width, height, width, height);
    ui->MoveWindow(UIID_TOOLTIP, x, y);
}

} // namespace

// Text and item tooltips share one window and one request; kind 0 marks text and kind 1 an item,
// and each function lays out again when the other used the window last.
void GameProxyShowTooltipText(const char* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    UIManager* ui = ObjectsUi();
    if (ui == nullptr)
        return;
    // Without a game state there is no request to keep: the window is opened and told, and its
    // builder finds nothing to show.
    CGameInfo* info = ObjectsInfo();
    const std::string newText = text ? text : "";
    const bool shown = ui->IsWindowShowed(UIID_TOOLTIP);
    // The same text in the open window is not laid out again.
    if (!shown || !info || info->GetTooltipRequest().kind != 0 || info->GetTooltipRequest().text != newText)
    {
        if (!shown)
            ui->ShowWindow(UIID_TOOLTIP, true);
        if (info)
        {
            info->GetTooltipRequest().kind = 0;
            info->GetTooltipRequest().text = newText;
        }
        // The event goes out after the request is written, since the window builds its content
        // from that request.
        ui->SendEvent(UIID_TOOLTIP, EVENT_INVALIDATE);
    }
    // The move is made on every call, so an unchanged tooltip still follows its anchor.
    ObjectsMoveTooltip(ui, x, y, width, height);
}

void GameProxyShowItemTooltip(const SItemData& item, int32_t x, int32_t y, int32_t width, int32_t height)
{
    UIManager* ui = ObjectsUi();
    if (ui == nullptr)
        return;
    CGameInfo* info = ObjectsInfo();
    const bool hidden = !ui->IsWindowShowed(UIID_TOOLTIP);
    if (hidden)
        ui->ShowWindow(UIID_TOOLTIP, true);
    // Another record of the same item type and type id keeps the open tooltip as it is.
    const CGameInfo::STooltipRequest* request = info ? &info->GetTooltipRequest() : nullptr;
    // The kind is tested before the item, because a text tooltip leaves the old item in the
    // request. Showing item A, then a text, then item A again must lay the item out anew, though
    // the stored item still matches.
    if (hidden || !request || request->kind != 1 || request->item.itemType != item.itemType ||
        request->item.typeId != item.typeId)
    {
        if (info)
        {
            info->GetTooltipRequest().kind = 1;
            info->GetTooltipRequest().item = item;
        }
        ui->SendEvent(UIID_TOOLTIP, EVENT_INVALIDATE);
    }
    ObjectsMoveTooltip(ui, x, y, width, height);
}

// ---- grades

std::string GameProxyGetGradeText(int32_t grade)
{
    // A grade outside 0 to 6 is reported and gives an empty string, so no neighbouring system text
    // is shown by mistake.
    if (grade < 0 || grade > OBJECTS_LAST_GRADE)
    {
        SERVER_INPUT_REPORT("false: item grade %d has no text", grade);
        return std::string();
    }
    std::string text;
    const int32_t stringId = GetSystemTextStringId(OBJECTS_FIRST_GRADE_TEXT + grade);
    // The result is copied into a string of its own before the local buffer goes away, and a null
    // result becomes an empty string.
    const char* shown = GetStringText(stringId, text);
    return shown ? std::string(shown) : std::string();
}

// Gives the colour mark to put before a text: red for grade 0, green for 1 to 5, cyan for 6. Other
// grades get no mark and, unlike in GameProxyGetGradeText, no report.
std::string GameProxyGetGradeColor(int32_t grade)
{
    if (grade == 0)
        return "^#ff0000";
    if (grade >= 1 && grade <= 5)
        return "^#00ff00";
    if (grade == OBJECTS_LAST_GRADE)
        return "^#00ffff";
    return std::string();
}
