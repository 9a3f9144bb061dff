// The player-information and status windows' script functions.
#include "client/script/LuaGlueStatus.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/tables/PcShape.h"
#include "client/objects/Character.h"
#include "client/script/LuaGlueItemSlots.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/UiLocationInfo.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIIDTable.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "engine/main/NiPoint3.h"

#include <cstdio>

namespace
{
// Feeds the window scripts with the player's and the target's numbers, and pushes job, gauge,
// level and position data into UI controls. What is read from CGameInfo is fetched anew at each
// call through the small helpers below, so no state is kept here and a missing CGameInfo gives a
// plain default instead of a crash. Functions that take script objects first turn them into typed
// controls and leave the window as it is when that fails. Requests to the server are only sent
// here; their results are not applied locally.
constexpr uint8_t kStatusJobLife = 0;
// These values are compared with GetJobClass, and the same numbers go into GetJobClassInfo and
// into the job change packet.
constexpr uint8_t kStatusJobCombat = 1;

CGameInfo* StatusInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Null covers two cases, no CGameInfo and no status record in it, so callers need only one test.
const SPcStatus* StatusRecord()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetPcStatus() : nullptr;
}

const SObjectStatus* StatusTargetRecord()
{
    CGameInfo* info = StatusInfo();
    if (!info)
        return nullptr;
    // The target the window shows (a click or Tab chose it), not the object under the cursor.
    return info->FindObjectStatus(info->GetTargetId());
}

// Gives -1 without a CGameInfo, because 0 is already the life class and would be taken for a real
// answer.
int32_t StatusJobClass()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetJobClass() : -1;
}

// "Lv.<level>" into the text: a level fits the 8-byte buffer up to 255.
void StatusSetLevelText(UIStaticText* text, int32_t level)
{
    // snprintf keeps the text inside the buffer: "Lv.255" takes 7 bytes with its terminator, and a
    // text too long for 8 bytes is cut short rather than written past the end.
    char buffer[8];
    std::snprintf(buffer, sizeof(buffer), "Lv.%d", level);
    text->SetText(buffer);
}
} // namespace

void LuaGlueShowPlayer(UIRenderedTexturesView* view, int32_t cameraType)
{
    CGameInfo* info = StatusInfo();
    if (!view || !info)
        return;
    const SPcShape* shape = info->GetPlayerAppearance();
    // The appearance comes from the server: the camera table asserts on a pair it lacks.
    const bool known = shape->tribe >= 0 && shape->tribe < SPcShape::TRIBE_SIZE && shape->gender >= 0 &&
                       shape->gender < SPcShape::GENDER_SIZE;
    // A tribe or gender out of range leaves the camera null without asking the table. The view
    // then keeps the camera settings it had, but still gets the object to draw below.
    const SRenderTargetCamera* camera =
        known ? info->GetRenderTargetCamera(shape->GetTribeGenderType(), cameraType) : nullptr;
    if (camera)
        view->SetCamera(NiPoint3(camera->lookAt[0], camera->lookAt[1], camera->lookAt[2]), camera->longitude,
                        camera->latitude, camera->radius, camera->resolution[0], camera->resolution[1], camera->fov,
                        camera->orthogonal != 0);
    // The copy of the player the world keeps for these views, not the player itself.
    if (CGameWorld::Exists())
        view->SetRenderObject(CGameWorld::Get()->GetPlayerPreview());
}

namespace LuaGlue
{
int32_t GetPlayerLevel()
{
    return 1;
}

int32_t GetPlayerExp()
{
    return 1;
}

int32_t GetPlayerCombatLevel()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->combatLevel : 0;
}

int32_t GetPlayerLifeLevel()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->lifeLevel : 0;
}

// The result is null, not an empty text, without a CGameInfo. The characters belong to the string
// GetPlayerName hands out, so the caller must neither free the pointer nor keep it beyond that
// string.
const char* GetPlayerName()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetPlayerName().c_str() : nullptr;
}

const char* GetPlayerFullName()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetPlayerFullName().c_str() : nullptr;
}

int32_t GetPlayerCombatExp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->combatExp : 0;
}

int32_t GetPlayerLifeExp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->lifeExp : 0;
}

// The maximum is asked from CGameInfo itself, while the current experience comes from the status
// record.
int32_t GetPlayerMaxCombatExp()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetMaxCombatExp() : 0;
}

int32_t GetPlayerMaxLifeExp()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetMaxLifeExp() : 0;
}

int32_t GetPlayerHp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->hp : 0;
}

int32_t GetPlayerMaxHp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->maxHp : 0;
}

int32_t GetPlayerMp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->mp : 0;
}

int32_t GetPlayerMaxMp()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->maxMp : 0;
}

int32_t GetPlayerLp()
{
    const SPcStatus* s = StatusRecord();
    return s ? static_cast<int32_t>(s->lp) : 0;
}

int32_t GetPlayerMaxLp()
{
    const SPcStatus* s = StatusRecord();
    return s ? static_cast<int32_t>(s->maxLp) : 0;
}

// A 0 means either a target with no hp left or no record for the current target id; the script
// cannot tell the two apart from this value. The other target getters behave the same way.
int32_t GetTargetHp()
{
    const SObjectStatus* s = StatusTargetRecord();
    return s ? s->hp : 0;
}

int32_t GetTargetMaxHp()
{
    const SObjectStatus* s = StatusTargetRecord();
    return s ? s->maxHp : 0;
}

int32_t GetTargetMp()
{
    const SObjectStatus* s = StatusTargetRecord();
    return s ? s->mp : 0;
}

int32_t GetTargetMaxMp()
{
    const SObjectStatus* s = StatusTargetRecord();
    return s ? s->maxMp : 0;
}

int32_t GetComboGage()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetComboGauge() : 0;
}

int32_t GetComboCount()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetComboCount() : 0;
}

int32_t GetStreamGage()
{
    const SPcStatus* s = StatusRecord();
    return s ? s->stream : 0;
}

// 0 is the answer without a CGameInfo as well as for a player with no combat job, the value on
// which JobButtonEnable hides its button.
int32_t GetCombatJob()
{
    CGameInfo* info = StatusInfo();
    return info ? info->GetCombatJob() : 0;
}

// Picks the value by the current job class: with mp 80 and lp 30, class 1 gives 80 and class 0
// gives 30. Any other class, including the -1 of a missing CGameInfo, gives 0.
int32_t GetGage()
{
    const SPcStatus* s = StatusRecord();
    if (!s)
        return 0;
    const int32_t jobClass = StatusJobClass();
    if (jobClass == kStatusJobCombat)
        return s->mp;
    if (jobClass == kStatusJobLife)
        return static_cast<int32_t>(s->lp);
    return 0;
}

// Must choose by class exactly as GetGage does, or the gauge would measure lp against maxMp. It
// can return 0, so a script that divides by it has to check first.
int32_t GetMaxGage()
{
    const SPcStatus* s = StatusRecord();
    if (!s)
        return 0;
    const int32_t jobClass = StatusJobClass();
    if (jobClass == kStatusJobCombat)
        return s->maxMp;
    if (jobClass == kStatusJobLife)
        return static_cast<int32_t>(s->maxLp);
    return 0;
}

// Stores the window's current position under uiid, the key LoadXmlFrameLocation later looks up.
void SaveXmlFrameLocation(UILuaObject* frame, int32_t uiid)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    CUiLocationInfo::Set(uiid, window->GetX(), window->GetY());
}

void LoadXmlFrameLocation(UILuaObject* frame, int32_t uiid)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !UIManager::IsCreated())
        return;
    int32_t x = 0;
    int32_t y = 0;
    const UIManager* manager = UIManager::Get();
    // Find gets the window and screen sizes along with the id, so the window must already have its
    // final size here. When nothing is found, x and y are not used and the window stays where it
    // is.
    if (CUiLocationInfo::Find(uiid, x, y, window->GetWidth(), window->GetHeight(), manager->GetScreenWidth(),
                              manager->GetScreenHeight()))
        window->Move(x, y);
}

void DeleteTooltip()
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

// The input attributes of the hidden edit window; its length limit is then 1024 characters,
// or the focused edit control's own maximum.
void SetEditorAttribute(bool noBlank, bool korean, bool numbersOnly, bool filtered, bool english)
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return;
    // The filter is passed on only for language kind 1: a call with filtered true under kind 2
    // sets it to false.
    hidden->SetInputAttributes(noBlank, korean, numbersOnly, filtered && hidden->GetLanguageKind() == 1, english);
    // Set before looking for a focused edit, so that the limit of an earlier control does not
    // linger when there is no UIManager or the focus is not on a UIEditControl.
    hidden->SetInputLimit(1024);
    if (!UIManager::IsCreated())
        return;
    if (auto* edit = dynamic_cast<UIEditControl*>(UIManager::Get()->GetFocusEdit()))
        hidden->SetInputLimit(edit->GetMaxText());
}

void SendNeedRepairAllCostPacket()
{
    // Cleared before the request goes out, so a cost from an earlier answer does not stand in for
    // the new one. This happens even when there is no network manager to send through.
    if (CGameInfo* info = StatusInfo())
        info->SetRepairAllCost(0);
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_ASK_REPAIR_ALL_COST);
}

// Only has the view drawn again; its camera and object remain those set by LuaGlueShowPlayer,
// which PlayerStatusView calls.
void PlayerEquipChanged(UILuaObject* frame)
{
    auto* view =
        LuaGlueFindControl<UIRenderedTexturesView>(LuaGlueWindowOf(frame), "UIRenderedTexturesView", "playerView");
    if (view)
        view->PreDraw();
}

// Sets up the preview with camera type 1, then brings the stream and job buttons in line with the
// current state. A view that is not found skips only the preview; the two button updates still
// run.
void PlayerStatusView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    auto* view = LuaGlueFindControl<UIRenderedTexturesView>(window, "UIRenderedTexturesView", "playerView");
    LuaGlueShowPlayer(view, 1);
    StremaCheck(frame);
    JobButtonEnable(frame);
}

void ChangeGage(UILuaObject* gauge, UILuaObject* icon, UILuaObject* text)
{
    auto* pGage = LuaGlueObjectAs<UIGage>(gauge, "ChangeGage", "UIGage");
    auto* pIcon = LuaGlueObjectAs<UIIcon>(icon, "ChangeGage", "UIIcon");
    auto* pText = LuaGlueObjectAs<UIStaticText>(text, "ChangeGage", "UIStaticText");
    CGameInfo* info = StatusInfo();
    // All three controls are checked before the first change, so the gauge, icon and level never
    // end up showing different classes because one was missing.
    if (!pGage || !pIcon || !pText || !info)
        return;
    const uint8_t jobClass = info->GetJobClass();
    if (jobClass != kStatusJobCombat && jobClass != kStatusJobLife)
        return;
    const bool combat = jobClass == kStatusJobCombat;
    pGage->SetGageImages(nullptr, combat ? "UIPcInfo/MPGage.dds" : "UIPcInfo/FPGage.dds", nullptr);
    const int32_t jobId = combat ? info->GetCombatJob() : info->GetLifeJob();
    // Class and job id go together: combat job 3 is looked up as (1, 3), life job 3 as (0, 3). If
    // there is no such record, the icon keeps its image and text, but the level below is still
    // updated.
    if (const SJobClassInfo* job = info->GetJobClassInfo(combat ? 1 : 0, jobId))
    {
        pIcon->SetIconImage(job->pcInfoImageName.c_str());
        pIcon->SetText(job->typeName.c_str());
    }
    StatusSetLevelText(pText, combat ? GetPlayerCombatLevel() : GetPlayerLifeLevel());
}

void JobButtonEnable(UILuaObject* frame)
{
    auto* pJobButton = LuaGlueFindControl<UIImageButton>(LuaGlueWindowOf(frame), "UIImageButton", "jobChange");
    KASSERT(pJobButton);
    CGameInfo* info = StatusInfo();
    if (!pJobButton || !info)
        return;
    // Without a combat job there is no second class to change to, so the button is hidden.
    // Otherwise it stays visible, and CanChangeJob decides only whether it can be pressed.
    if (info->GetCombatJob() == 0)
    {
        pJobButton->SetShow(false);
        return;
    }
    pJobButton->SetShow(true);
    pJobButton->Enable(info->CanChangeJob() != 0);
}

void JobChangeButtonClick()
{
    CGameWorld* world = CGameWorld::Get();
    auto* pPlayer = world ? dynamic_cast<CCharacter*>(world->GetPlayer()) : nullptr;
    KASSERT(pPlayer);
    CGameInfo* info = StatusInfo();
    // The combat job test is repeated here so that the request does not depend on JobButtonEnable
    // having hidden the button. A player with a vehicle cannot ask either.
    if (!pPlayer || !info || info->GetCombatJob() == 0 || pPlayer->HasVehicle())
        return;
    const uint8_t jobClass = info->GetJobClass();
    // -1 means nothing to send, since 0 and 1 are both valid requests.
    int32_t asked = -1;
    if (jobClass == kStatusJobCombat)
    {
        PrintConsole("JOB_CLASS_COMBAT %d", 0);
        asked = 0;
    }
    else if (jobClass == kStatusJobLife)
    {
        PrintConsole("JOB_CLASS_LIFE %d", 1);
        asked = 1;
    }
    // Sends the number of the other class: 0 when the player is in combat class 1, and 1 when in
    // life class 0. The local job class is not touched.
    if (asked >= 0 && CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(PACKET_CS_CHANGE_JOB_LINE, asked);
}

void StremaCheck(UILuaObject* frame)
{
    auto* pUIIcon = LuaGlueFindControl<UIImageButton>(LuaGlueWindowOf(frame), "UIImageButton", "StreamGaugeOn");
    KASSERT(pUIIcon);
    CGameInfo* info = StatusInfo();
    if (!pUIIcon || !info)
        return;
    // State 1 shows the button, and 2 and 3 leave it as it is, shown or hidden. Every other value,
    // such as 0, hides it.
    const uint32_t state = info->GetStreamGaugeState();
    if (state == 1)
        pUIIcon->SetShow(true);
    else if (state != 2 && state != 3)
        pUIIcon->SetShow(false);
}

// Hides the button whatever the gauge state is; a later StremaCheck in state 1 shows it again.
void StremaOff(UILuaObject* frame)
{
    auto* pUIIcon = LuaGlueFindControl<UIImageButton>(LuaGlueWindowOf(frame), "UIImageButton", "StreamGaugeOn");
    KASSERT(pUIIcon);
    if (pUIIcon)
        pUIIcon->SetShow(false);
}

void SelectPlayer()
{
    GameProxyNotifyPlayer();
}

void CheckBrokenItem(UILuaObject* frame)
{
    auto* pBrokenItem = LuaGlueFindControl<UIIcon>(LuaGlueWindowOf(frame), "UIIcon", "brokenItem");
    KASSERT(pBrokenItem);
    CGameInfo* info = StatusInfo();
    // The slot value serves only as a yes or no here: 0 hides the icon, anything else shows it.
    if (pBrokenItem && info)
        pBrokenItem->SetShow(info->GetWornEquipSlot() != 0);
}

// Follows the same class choice as ChangeGage but touches only the level text, which keeps its old
// content for an unknown class.
void pcInfo_max_SetPlayerJobLevel(UILuaObject* text)
{
    auto* pText = LuaGlueObjectAs<UIStaticText>(text, "pcInfo_max_SetPlayerJobLevel", "UIStaticText");
    CGameInfo* info = StatusInfo();
    if (!pText || !info)
        return;
    const uint8_t jobClass = info->GetJobClass();
    if (jobClass == kStatusJobLife)
        StatusSetLevelText(pText, GetPlayerLifeLevel());
    else if (jobClass == kStatusJobCombat)
        StatusSetLevelText(pText, GetPlayerCombatLevel());
}
} // namespace LuaGlue
