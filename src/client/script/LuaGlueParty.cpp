/*
 * Fills the party windows from the member records in the game info and turns clicks in them into
 * menus, target selection, message boxes and packets. The Init functions prepare a window and pass
 * on to its View function, which can be called again whenever the party changes. Both member
 * windows have a fixed set of rows whose controls are found by a name with the row number at its
 * end; a missing control is reported and its part skipped. The loot option under edit is kept in
 * one static value, so uiPartySetting_Init has to run before the option is changed or sent.
 */
#include "client/script/LuaGlueParty.h"

#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIEditControl.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kPartyCreatePacket = 901;
constexpr int32_t kPartyInvitePacket = 910;
constexpr int32_t kPartyOptionPacket = 920;
// Rows are numbered 0 to 8, and both member windows need controls for each number.
constexpr int32_t kPartyRows = 9;
constexpr int32_t kPartyBuffIcons = 5;
constexpr int32_t kPartyLeaderMenu = 9;
constexpr int32_t kPartyMemberMenu = 6;
// Both name limits count bytes, not characters, so text in a multi-byte encoding reaches them with
// fewer letters.
constexpr size_t kPartyNameBytes = 39;
constexpr size_t kPartyPlayerNameBytes = 24;

const char* const kPartyChiefImage = "UIMSN\\Messenger_Party_Chief.dds";
const char* const kPartyLoginImage = "UIMSN\\Messenger_Party_Login.dds";
const char* const kPartyLogoffImage = "UIMSN\\Messenger_Party_Logoff.dds";
const char* const kPartyNormalImage = "UIMSN\\Messenger_Party_Normal.dds";
const char* const kPartySelectionImage = "UIMSN\\Messenger_Party_Selection.dds";

// The loot option being edited in the setting window; 0 before its first init.
int32_t& PartyWorkingOption()
{
    // One value for the whole program, returned by reference so that the setting functions can
    // assign to it. It outlives the window, and uiPartySetting_Init loads it anew.
    static int32_t option = 0;
    return option;
}

std::string PartyNumbered(const char* name, int32_t n)
{
    // "NickName" and 3 give "NickName3".
    return name + std::to_string(n);
}

template <typename T>
T* PartyFind(UIWindow* window, const char* className, const std::string& name)
{
    // The name may be a temporary, as PartyNumbered returns one; it lives until the look-up is
    // done.
    return LuaGlueFindControl<T>(window, className, name.c_str());
}

bool PartyIsLeader(const SPartyMemberInfo& member)
{
    // Compares the member's own index, not the row it is shown in. The game info is used without a
    // test, so callers must have checked it.
    return member.GetIndex() == LuaGlueGameInfo()->GetPartyLeaderIndex();
}

bool PartyOnCombatJob(const SPartyMemberInfo& member)
{
    // The job value 0 stands for the life job; any other value selects the combat job's level,
    // type and icon.
    return member.GetCurrentJob() != 0;
}

int32_t PartyLevel(const SPartyMemberInfo& member)
{
    return PartyOnCombatJob(member) ? member.GetCombatLevel() : member.GetLifeLevel();
}

// Gold for an online leader, white for an online member, grey for one offline.
void PartyColour(UIStaticText* text, const SPartyMemberInfo& member)
{
    UIFont font;
    // The current font is read first and just its first three colour components are replaced, so
    // its other settings survive.
    text->GetFont(font);
    const uint8_t online[3] = {255, 255, 255};
    const uint8_t leader[3] = {255, 212, 87};
    const uint8_t offline[3] = {128, 128, 128};
    // Being offline is tested first, so a leader who is offline turns grey and not gold.
    const uint8_t* colour = !member.IsConnected() ? offline : PartyIsLeader(member) ? leader : online;
    for (int i = 0; i < 3; ++i)
        font.m_color[i] = colour[i];
    text->SetFont(font);
}

const char* PartyRowImage(const SPartyMemberInfo& member)
{
    if (!member.IsConnected())
        return kPartyLogoffImage;
    return PartyIsLeader(member) ? kPartyChiefImage : kPartyLoginImage;
}

// The job icon of a member: its image and "<job> Lv.<level>". A job type without record is
// the server's data: reported once, the icon left as it is.
void PartyJobIcon(UIIcon* icon, const SPartyMemberInfo& member, const char* what)
{
    const bool combat = PartyOnCombatJob(member);
    const int32_t typeId = combat ? member.GetCombatJobTypeId() : member.GetLifeJobTypeId();
    // The same flag picks the type id, the job table and, further down, the level, so the three
    // belong to the same job.
    const SJobClassInfo* pJobInfo = LuaGlueGameInfo()->GetJobClassInfo(combat ? 1 : 0, typeId);
    if (!pJobInfo)
    {
        const std::string text = std::string(what) + ": " + (combat ? "combatJobType " : "lifeJobType ") +
                                 std::to_string(typeId) + " has no job record";
        // The text is its own key: the same row and job type are reported once, while another row
        // or type gets its own report.
        LuaGlueReportOnce(text, text.c_str());
        return;
    }
    icon->SetIconImage(pJobInfo->pcInfoImageName.c_str());
    const int32_t level = combat ? member.GetCombatLevel() : member.GetLifeLevel();
    icon->SetText((pJobInfo->typeName + " Lv." + std::to_string(level)).c_str());
}

// A gauge's fill; a maximum of 0 (or below) gives an empty gauge.
void PartyGauge(UIGage* gauge, const char* label, int32_t value, int32_t maximum)
{
    // Computed in double, since value * 100 would overflow 32 bits from about 21.5 million on. 450
    // of 600 gives 75. A value above the maximum isn't cut and gives more than 100.
    const float percent = maximum > 0 ? static_cast<float>(static_cast<double>(value) * 100.0 / maximum) : 0.0f;
    gauge->SetPercent(percent);
    gauge->SetToolTipText((std::string(label) + " " + std::to_string(value) + " / " + std::to_string(maximum)).c_str());
}

void PartyOpenMenu()
{
    if (!UIManager::IsCreated())
        return;
    // Without a mouse device the menu opens at 0, 0.
    const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    const int32_t x = mouse ? static_cast<int32_t>(mouse->m_cursorX) : 0;
    const int32_t y = mouse ? static_cast<int32_t>(mouse->m_cursorY) : 0;
    UIManager::Get()->OpenSubmenu(x, y, LuaGlueGameInfo()->IsPartyLeader() ? kPartyLeaderMenu : kPartyMemberMenu);
    // Raised after opening, so the menu isn't covered by the window that was clicked.
    if (UIWindow* menu = UIManager::Get()->GetWindow(UIID_SUB_MENU))
        menu->BringToTop();
}

void PartySelect(int32_t row, const SPartyMemberInfo& member, bool openMenu)
{
    if (openMenu)
        PartyOpenMenu();
    // Stores the row and not the member's index. PartyExpulsion passes it back to GetPartyMember,
    // which takes rows.
    LuaGlueGameInfo()->SetSelectedPartyMemberIndex(row);
    // The member's character becomes the target while it is in sight.
    if (CGameWorld::Exists())
        CGameWorld::Get()->SelectObjectById(static_cast<uint64_t>(member.GetObjectId()));
}

void PartyText(UIWindow* frame, int32_t option)
{
    LUAGLUE_FIND(UIStaticText, pText, frame, "UIStaticText", "itemDishtext");
    if (!pText)
        return;
    if (option == 1 || option == 2)
    {
        pText->SetText(LuaGlueSystemText(option == 1 ? 122 : 123).c_str());
        return;
    }
    // Any other option, including the 0 held before the first init, is reported once and shown as
    // an empty text, so the text of an earlier option doesn't stay.
    const std::string text = "unknown party loot option " + std::to_string(option);
    LuaGlueReportOnce(text, text.c_str());
    pText->SetText("");
}

void PartyMessengerRow(UIWindow* window, int32_t n)
{
    const std::string where = "index(" + std::to_string(n) + ")";
    UIStaticToggleText* pPlayerName =
        PartyFind<UIStaticToggleText>(window, "UIStaticToggleText", PartyNumbered("NickName", n));
    KASSERT_TEXT(pPlayerName, where.c_str());
    UIStaticText* pLevelControl = PartyFind<UIStaticText>(window, "UIStaticText", PartyNumbered("Level", n));
    KASSERT_TEXT(pLevelControl, where.c_str());
    // Row 0 has a wallpaper name of its own; rows 1 to 8 use the numbered one.
    UIWallpaper* pWallPaper =
        PartyFind<UIWallpaper>(window, "UIWallpaper", n == 0 ? "Party_Chief0" : PartyNumbered("Party_Login", n));
    KASSERT_TEXT(pWallPaper, where.c_str());
    UIIcon* pJobIcon = PartyFind<UIIcon>(window, "UIIcon", PartyNumbered("JobIcon", n));
    KASSERT_TEXT(pJobIcon, where.c_str());
    // Tested after the four look-ups, so each missing control is reported before the row is given
    // up.
    if (!pPlayerName || !pLevelControl || !pWallPaper || !pJobIcon)
        return;
    const SPartyMemberInfo* member = LuaGlueGameInfo()->GetPartyMember(n);
    // A row beyond the last member is emptied completely. Otherwise it would go on showing someone
    // who has left.
    if (!member)
    {
        pPlayerName->SetText("");
        // The value -1 marks a row without a member; a filled row carries the member's index
        // instead.
        pPlayerName->SetDataIndex(-1);
        pLevelControl->SetText("");
        pWallPaper->SetWallpaper(kPartyNormalImage, 0, 0, false);
        pJobIcon->ClearIconImage();
        pJobIcon->SetText("");
        return;
    }
    pPlayerName->SetText(member->GetName().c_str());
    pPlayerName->SetDataIndex(member->GetIndex());
    pLevelControl->SetText(std::to_string(PartyLevel(*member)).c_str());
    PartyColour(pPlayerName, *member);
    PartyColour(pLevelControl, *member);
    pWallPaper->SetWallpaper(PartyRowImage(*member), 0, 0, false);
    PartyJobIcon(pJobIcon, *member, where.c_str());
}

void PartyBuffs(UIWallpaper* up, UIWallpaper* down, const SPartyMemberInfo& member)
{
    UIIcon* icons[2][kPartyBuffIcons] = {};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < kPartyBuffIcons; ++k)
        {
            // Both walls name their icons "buff0" to "buff4", so the search has to start at the
            // wall and not at the window.
            UIIcon* icon = PartyFind<UIIcon>(row == 0 ? up : down, "UIIcon", PartyNumbered("buff", k));
            if (row == 0)
            {
                // The two local names exist for the report: KASSERT prints the expression it is
                // given, which tells the upper wall from the lower.
                UIIcon* pBuffUp = icon;
                KASSERT(pBuffUp);
            }
            else
            {
                UIIcon* pBuffDown = icon;
                KASSERT(pBuffDown);
            }
            icons[row][k] = icon;
            if (icon)
                icon->SetShow(false);
        }
    // The next free place in each row. Effects fill their row from the left in the order of the
    // member's list.
    int used[2] = {0, 0};
    CGameInfo* info = LuaGlueGameInfo();
    for (const SPartyMemberInfo::SEffect& effect : member.effects)
    {
        // An id of 0 is an unused entry. It is skipped and doesn't end the loop, since used ones
        // may follow.
        if (effect.effectId == 0)
            continue;
        const int32_t typeId = effect.values[0];
        const SBuffInfo* buffData = info->FindBuff(typeId);
        if (!buffData)
        {
            const std::string text = "party member buff typeID(" + std::to_string(typeId) + ") has no buff record";
            LuaGlueReportOnce(text, text.c_str());
            continue;
        }
        // A buffType of 0 goes to the upper wall, any other value to the lower one.
        const int row = buffData->buffType != 0 ? 1 : 0;
        // A sixth effect of the same row is dropped, but the loop goes on because the other row
        // may still have room.
        if (used[row] >= kPartyBuffIcons)
            continue;
        // The place is taken before the icon is tested, so a missing icon costs that effect its
        // display and the next one moves on to the following place.
        UIIcon* icon = icons[row][used[row]++];
        if (!icon)
            continue;
        icon->SetIconImage(buffData->smallImageName.c_str());
        // The level comes with the member's packet: a level the record has no text for shows none.
        const int32_t level = static_cast<int16_t>(effect.values[1]);
        // The level is a signed 16-bit value and can be negative, so both ends are tested before
        // the detail is asked for. With 3 details the levels 0 to 2 are known.
        const bool known = level >= 0 && static_cast<size_t>(level) < buffData->detailList.size();
        const char* detail = known ? info->GetBuffDetail(typeId, level) : nullptr;
        icon->SetText(detail ? detail : "");
        icon->SetShow(true);
    }
}

void PartyStateSlot(UIWindow* window, int32_t n)
{
    // The slot is a wallpaper called "buff" and its number; the effect icons inside it share that
    // name but are of another class and hang below the walls.
    UIWallpaper* pPartyMemberSlot = PartyFind<UIWallpaper>(window, "UIWallpaper", PartyNumbered("buff", n));
    KASSERT(pPartyMemberSlot);
    if (!pPartyMemberSlot)
        return;
    const SPartyMemberInfo* member = LuaGlueGameInfo()->GetPartyMember(n);
    // A slot without a member is hidden as a whole, so its controls needn't be cleared. It is
    // redrawn in both cases.
    pPartyMemberSlot->SetShow(member != nullptr);
    pPartyMemberSlot->Invalidate();
    if (!member)
        return;
    // Searched for below the slot and not in the whole window, as are the controls that follow.
    UICheckBox* pCheck = PartyFind<UICheckBox>(pPartyMemberSlot, "UICheckBox", PartyNumbered("normal", n));
    KASSERT(pCheck);
    UIIcon* pJobIcon = PartyFind<UIIcon>(pPartyMemberSlot, "UIIcon", PartyNumbered("JobIcon", n));
    KASSERT(pJobIcon);
    UIStaticText* pNameTextControl =
        PartyFind<UIStaticText>(pPartyMemberSlot, "UIStaticText", PartyNumbered("NickName", n));
    KASSERT(pNameTextControl);
    UIStaticText* pLevelTextControl =
        PartyFind<UIStaticText>(pPartyMemberSlot, "UIStaticText", PartyNumbered("Level", n));
    KASSERT(pLevelTextControl);
    UIGage* pHpGage = PartyFind<UIGage>(pPartyMemberSlot, "UIGage", PartyNumbered("hpgage", n));
    KASSERT(pHpGage);
    UIGage* pMpGage = PartyFind<UIGage>(pPartyMemberSlot, "UIGage", PartyNumbered("mpgage", n));
    KASSERT(pMpGage);
    UIWallpaper* pBuffUpWall =
        PartyFind<UIWallpaper>(pPartyMemberSlot, "UIWallpaper", PartyNumbered("Buff_Icon_up", n));
    KASSERT(pBuffUpWall);
    UIWallpaper* pBuffDownWall =
        PartyFind<UIWallpaper>(pPartyMemberSlot, "UIWallpaper", PartyNumbered("Buff_Icon_down", n));
    KASSERT(pBuffDownWall);
    // All or nothing: with one control missing the slot is shown, but none of its contents are
    // updated.
    if (!pCheck || !pJobIcon || !pNameTextControl || !pLevelTextControl || !pHpGage || !pMpGage || !pBuffUpWall ||
        !pBuffDownWall)
        return;
    // Slot 0 alone changes its images, depending on whether its member leads the party; the other
    // slots keep those they have.
    if (n == 0)
        pCheck->SetImages("UIMSN\\Combat_Selection_Box.dds",
                          PartyIsLeader(*member) ? "UIMSN\\Combat_Chief_Box.dds" : "UIMSN\\Combat_normal_Box.dds");
    const std::string where = "member order(" + std::to_string(n) + ")";
    PartyJobIcon(pJobIcon, *member, where.c_str());
    pNameTextControl->SetText(member->GetName().c_str());
    PartyColour(pNameTextControl, *member);
    pLevelTextControl->SetText(std::to_string(PartyLevel(*member)).c_str());
    PartyColour(pLevelTextControl, *member);
    PartyGauge(pHpGage, "HP", member->GetHp(), member->GetMaxHp());
    PartyGauge(pMpGage, "MP", member->GetMp(), member->GetMaxMp());
    PartyBuffs(pBuffUpWall, pBuffDownWall, *member);
}
} // namespace

namespace LuaGlue
{
void uiPartysMsn_Init(UILuaObject* frame)
{
    // The cast gives null for a window of another class, and then just this setting is skipped;
    // the view is still filled.
    if (UIGameFrame* gameFrame = dynamic_cast<UIGameFrame*>(LuaGlueWindowOf(frame)))
        gameFrame->SetPickCheckByAlpha(true);
    uiPartysMsn_View(frame);
}

void uiPartysMsn_View(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIWallpaper, pPartyBefore, window, "UIWallpaper", "PartyBefore_Join");
    LUAGLUE_FIND(UIImageButton, pMakeButton, window, "UIImageButton", "Make_Btn");
    LUAGLUE_FIND(UIImageButton, pAskButton, window, "UIImageButton", "Ask_Btn");
    LUAGLUE_FIND(UIImageButton, pExpulsionButton, window, "UIImageButton", "Expulsion_Btn");
    LUAGLUE_FIND(UIImageButton, pSecessionButton, window, "UIImageButton", "Secession_Btn");
    LUAGLUE_FIND(UIStaticText, pPartyName, window, "UIStaticText", "PartyTitle");
    LUAGLUE_FIND(UIRadioButton, pPartyRadonButton, window, "UIRadioButton", "Party_Btn");
    LUAGLUE_FIND(UIRadioButton, pFriendRadonButton, window, "UIRadioButton", "Friend_Btn");
    LUAGLUE_FIND(UIRadioButton, pGuildRadonButton, window, "UIRadioButton", "Guild_Btn");
    LUAGLUE_FIND(UIRadioButton, pInterceptRadonButton, window, "UIRadioButton", "Intercept_Btn");
    LUAGLUE_FIND(UIImageButton, pPartyLookBtn, window, "UIImageButton", "PartyLookBtn");
    // Tested before the first change, so an incomplete window is left as it was and not half
    // updated.
    if (!pPartyBefore || !pMakeButton || !pAskButton || !pExpulsionButton || !pSecessionButton || !pPartyName ||
        !pPartyRadonButton || !pFriendRadonButton || !pGuildRadonButton || !pInterceptRadonButton || !pPartyLookBtn ||
        !info)
        return;
    // Disabled whether or not the player is in a party, and the four tab buttons below are hidden
    // in the same way.
    pPartyLookBtn->Enable(false);
    for (UIWindow* radio : {static_cast<UIWindow*>(pPartyRadonButton), static_cast<UIWindow*>(pFriendRadonButton),
                            static_cast<UIWindow*>(pGuildRadonButton), static_cast<UIWindow*>(pInterceptRadonButton)})
        radio->SetShow(false);
    const bool inParty = info->IsInParty() != 0;
    const bool leader = info->IsPartyLeader() != 0;
    pPartyBefore->SetShow(!inParty);
    pMakeButton->Enable(!inParty);
    pSecessionButton->Enable(inParty);
    // Inviting and expelling need the leader, leaving is open to any member, and making a party is
    // possible just outside of one.
    pAskButton->Enable(inParty && leader);
    pExpulsionButton->Enable(inParty && leader);
    pPartyName->SetText(inParty ? info->GetPartyName() : "");
    for (int32_t n = 0; n < kPartyRows; ++n)
    {
        if (inParty)
        {
            PartyMessengerRow(window, n);
            continue;
        }
        // Outside a party the name and level of the row are emptied, each on its own if the other
        // is missing. The row's icon and wallpaper aren't touched while "PartyBefore_Join" is
        // shown.
        UIStaticToggleText* pPlayerName =
            PartyFind<UIStaticToggleText>(window, "UIStaticToggleText", PartyNumbered("NickName", n));
        UIStaticText* pLevelControl = PartyFind<UIStaticText>(window, "UIStaticText", PartyNumbered("Level", n));
        const std::string where = "index(" + std::to_string(n) + ")";
        KASSERT_TEXT(pPlayerName, where.c_str());
        KASSERT_TEXT(pLevelControl, where.c_str());
        if (pPlayerName)
        {
            pPlayerName->SetText("");
            pPlayerName->SetDataIndex(-1);
        }
        if (pLevelControl)
            pLevelControl->SetText("");
    }
    window->Invalidate();
}

void PartyMake()
{
    if (UIManager::IsCreated())
        UIManager::Get()->ShowWindow(UIID_PARTY_NAME_MAKE, true);
}

void PartyInvitation()
{
    if (UIManager::IsCreated())
        UIManager::Get()->ShowWindow(UIID_PARTY_INVITATION, true);
}

void PartyExpulsion()
{
    CGameInfo* info = LuaGlueGameInfo();
    // The selection is just a row number and the row may have emptied since the click, so the
    // member is looked up again before the box opens.
    if (!info || !UIManager::IsCreated() || !info->GetPartyMember(info->GetSelectedPartyMemberIndex()))
        return;
    UIManager::Get()->ShowMessageBoxById(-1, -1, 15, 1);
}

void PartySetting()
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !info->IsPartyLeader() || !UIManager::IsCreated())
        return;
    // Works as a toggle: if CloseWindow reports that it closed nothing, the window is opened.
    if (!UIManager::Get()->CloseWindow(UIID_PARTY_SETTING))
        UIManager::Get()->ShowWindow(UIID_PARTY_SETTING, true);
}

const char* GetPartyName()
{
    CGameInfo* info = LuaGlueGameInfo();
    // Outside a party, or without game info, the script gets an empty string and not null.
    return info && info->IsInParty() ? info->GetPartyName() : "";
}

void uiPartysMsn_ClickedExile(UILuaObject*)
{
    PartyInvitation();
}

void uiPartysMsn_Disband(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !info->IsInParty() || !UIManager::IsCreated())
        return;
    // The leader and an ordinary member get different boxes, 8 and 9. Nothing is sent from here.
    UIManager::Get()->ShowMessageBoxById(-1, -1, info->IsPartyLeader() ? 8 : 9, 1);
}

void uiPartysMsn_PartyMemberSelected(UILuaObject* frame, int32_t row, bool openMenu)
{
    DebugTrace("uiPartysMsn_PartyMemberSelected %d", row);
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !info->IsInParty())
        return;
    // All rows are repainted on each click, which is how the row selected before loses its
    // selection image.
    for (int32_t n = 0; n < kPartyRows; ++n)
    {
        UIWallpaper* pWallPaper =
            PartyFind<UIWallpaper>(window, "UIWallpaper", n == 0 ? "Party_Chief0" : PartyNumbered("Party_Login", n));
        KASSERT_TEXT(pWallPaper, ("order(" + std::to_string(n) + ")").c_str());
        const SPartyMemberInfo* member = info->GetPartyMember(n);
        // Stands before the wallpaper test, so the member is selected even if the row's picture is
        // missing.
        if (member && n == row)
            PartySelect(row, *member, openMenu);
        if (!pWallPaper)
            continue;
        const char* image = kPartyNormalImage;
        // Offline comes before selected: a clicked member who is offline keeps the logoff image. A
        // row without a member gets the normal one.
        if (member)
            image = !member->IsConnected() ? kPartyLogoffImage
                    : n == row             ? kPartySelectionImage
                                           : PartyRowImage(*member);
        pWallPaper->SetWallpaper(image, 0, 0, false);
    }
}

void TogglePartyBattleInfo()
{
    GameProxyTogglePartyWindow();
}

void PartyNameMake(UILuaObject* edit)
{
    UIWindow* window = LuaGlueWindowOf(edit);
    // The script passes the edit control itself and not the window around it; with any other
    // window nothing happens.
    UIEditControl* control = dynamic_cast<UIEditControl*>(window);
    if (!control)
        return;
    const std::string text = control->GetText();
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    // The word checks run just for language kind 1; without a hidden edit, or with another kind,
    // the name goes on unchecked.
    if (hidden && hidden->GetLanguageKind() == 1)
    {
        std::string filtered;
        int32_t refusal = 0;
        // The tests end at the first hit, so a name that fails several of them shows one box.
        // Slang is tested first, then restricted names, then prohibited ones.
        if (FilterSlang(text, filtered))
            refusal = 16;
        else if (FindRestrictedName(text.c_str()))
            refusal = 18;
        else if (FindProhibitedName(text.c_str()))
            refusal = 17;
        if (refusal)
        {
            if (UIManager::IsCreated())
                UIManager::Get()->ShowMessageBoxById(-1, -1, refusal, 0);
            // The refused text is cleared and the function returns, so the name window stays open
            // for another try.
            control->SetText("");
            return;
        }
    }
    // Cut once, before it is stored and sent, so the game info and the packet carry the same name
    // of at most 39 bytes.
    const std::string name = LuaGlueCutText(text.c_str(), kPartyNameBytes);
    PrintConsole("PartyNameMake %s", name.c_str());
    LuaGlueGameInfo()->SetPartyName(name.c_str());
    // The packet parameter is the address of the local string's text, so the string has to live
    // until SendPacket returns.
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kPartyCreatePacket, reinterpret_cast<intptr_t>(name.c_str()));
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_PARTY_NAME_MAKE);
}

void uiPartyInvitation_PcInvitation(const char* name)
{
    const std::string invited = LuaGlueCutText(name, kPartyPlayerNameBytes);
    // As in PartyNameMake, the address of a local string is passed; it must not go out of scope
    // before the call ends.
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kPartyInvitePacket, reinterpret_cast<intptr_t>(invited.c_str()));
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_PARTY_INVITATION);
}

void uiPartyMemberState_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (UIGameFrame* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    if (window)
        window->FillRect(0, nullptr);
    // The background fill comes first, so the slots are drawn after it.
    uiPartyMemberState_View(frame);
}

void uiPartyMemberState_View(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIWallpaper, pTitleWallPaper, window, "UIWallpaper", "UIWallpaper");
    if (!pTitleWallPaper || !LuaGlueGameInfo())
        return;
    // Hidden on each view and not just at init. The game info was tested above because
    // PartyStateSlot uses it without a test of its own.
    pTitleWallPaper->SetShow(false);
    for (int32_t n = 0; n < kPartyRows; ++n)
        PartyStateSlot(window, n);
}

void uiPartyMemberState_ClickPartyMember(int32_t slot, bool openMenu, UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    for (int32_t n = 0; n < kPartyRows; ++n)
    {
        const SPartyMemberInfo* member = info->GetPartyMember(n);
        // Rows without a member are passed over, so a click on an empty slot selects nobody but
        // still unchecks the slots of the members.
        if (!member)
            continue;
        UIWallpaper* pPartyMemberSlot = PartyFind<UIWallpaper>(window, "UIWallpaper", PartyNumbered("buff", n));
        KASSERT(pPartyMemberSlot);
        if (pPartyMemberSlot)
            pPartyMemberSlot->Invalidate();
        if (n == slot)
            PartySelect(slot, *member, openMenu);
        UICheckBox* pCheck = PartyFind<UICheckBox>(window, "UICheckBox", PartyNumbered("normal", n));
        KASSERT(pCheck);
        // Set for each member's box and not just the clicked one, so one slot at most is checked
        // afterwards.
        if (pCheck)
            pCheck->SetCheck(n == slot);
    }
}

void uiPartyMemberState_UnCheckClickPartyMember(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // Clears the check marks and redraws the slots; the selected row in the game info and the
    // current target stay as they are.
    for (int32_t n = 0; n < kPartyRows; ++n)
    {
        if (!info->GetPartyMember(n))
            continue;
        UIWallpaper* pPartyMemberSlot = PartyFind<UIWallpaper>(window, "UIWallpaper", PartyNumbered("buff", n));
        KASSERT(pPartyMemberSlot);
        if (pPartyMemberSlot)
            pPartyMemberSlot->Invalidate();
        UICheckBox* pCheck = PartyFind<UICheckBox>(window, "UICheckBox", PartyNumbered("normal", n));
        KASSERT(pCheck);
        if (pCheck)
            pCheck->SetCheck(false);
    }
}

void uiPartySetting_Init(UILuaObject* frame)
{
    if (CGameInfo* info = LuaGlueGameInfo())
        PartyWorkingOption() = info->GetPartyLootOption();
    uiPartySetting_View(frame);
}

void uiPartySetting_View(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    window->Invalidate();
    // Shows the option under edit, not the one stored in the game info, so redrawing doesn't lose
    // a change.
    PartyText(window, PartyWorkingOption());
}

void uiPartySetting_SelectItemDivision(UILuaObject* frame, bool up)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    window->Invalidate();
    int32_t& option = PartyWorkingOption();
    // Held to 1 and 2 without wrapping round: up from 2 stays 2 and down from 1 stays 1. A 0 from
    // before the first init becomes 1 in either direction.
    option = std::clamp(option + (up ? 1 : -1), 1, 2);
    PartyText(window, option);
}

void uiPartySetting_Conclusion()
{
    // Sends the option as it stands and changes neither the game info nor the window.
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kPartyOptionPacket, PartyWorkingOption());
}

int32_t PartyWorkingLootOption()
{
    return PartyWorkingOption();
}
} // namespace LuaGlue
