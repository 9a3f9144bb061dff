#include "client/script/LuaGlueCharSelect.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/CharacterInfo.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/MenuInfo.h"
#include "client/tables/PcShape.h"
#include "client/ui/UISubmenu.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/world/LoginWorld.h"

#include <cstdint>
#include <cstdio>
#include <string>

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

// The character records of the list hold, from byte 68 on, the character look record that the
// sight packets carry too: the name at its start, the family-name index at its byte 124.
constexpr uint32_t kCharSelectLookOffset = 68;
constexpr uint32_t kCharSelectFamilyOffset = kCharSelectLookOffset + 124;
constexpr int32_t kCharSelectSlots = 6;
// Sounds of the interface and the music of the tribes.
constexpr int32_t kCharSelectSlotSound = 3;

// The page shown and the page count, from one CharacterSelectInit to the next.
struct SCharSelectPages
{
    int32_t page = 0;
    int32_t count = 0;
};
SCharSelectPages& CharSelectPages()
{
    static SCharSelectPages pages;
    return pages;
}

std::string CharSelectControlName(const char* base, int32_t slot)
{
    return base + std::to_string(slot);
}

// One slot emptied: no texts, no control takes the mouse.
void CharSelectClearSlot(UIWindow* window, int32_t slot)
{
    LUAGLUE_FIND(UIStaticText, pCharactText, window, "UIStaticText", CharSelectControlName("NickName", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pLevelText, window, "UIStaticText", CharSelectControlName("Level", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pJobText, window, "UIStaticText", CharSelectControlName("Job", slot).c_str());
    LUAGLUE_FIND(UIRadioButton, pButton, window, "UIRadioButton", CharSelectControlName("Slot", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pZoneText, window, "UIStaticText", CharSelectControlName("Zone", slot).c_str());
    for (UIStaticText* text : {pCharactText, pLevelText, pJobText})
        if (text)
        {
            text->SetText("");
            text->SetIgnoreHitTest(true);
        }
    if (pButton)
        pButton->SetIgnoreHitTest(true);
    if (pZoneText)
        pZoneText->SetIgnoreHitTest(true);
}

// The name line of a character: its name and, when the player's own family-name index is set,
// its family name for its tribe and gender.
std::string CharSelectNameLine(const CGameInfo& info, const SCharacterInfo& character)
{
    std::string line = character.GetName();
    if (info.GetFamilyNameIndex() == 0)
        return line;
    const int32_t family = static_cast<int8_t>(character.record[kCharSelectFamilyOffset]);
    const int32_t tribeGender = static_cast<int32_t>(character.GetTribe()) * 2 + character.GetGender();
    if (const char* name = info.GetFamilyName(family, tribeGender))
        line += std::string(" ") + name;
    return line;
}

// One slot filled with the character; the level and job fields of the record are not read
// (the list's record does not say where they are), so the job line stays empty.
void CharSelectFillSlot(UIWindow* window, int32_t slot, const std::string& nameLine)
{
    LUAGLUE_FIND(UIStaticText, pCharactText, window, "UIStaticText", CharSelectControlName("NickName", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pLevelText, window, "UIStaticText", CharSelectControlName("Level", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pJobText, window, "UIStaticText", CharSelectControlName("Job", slot).c_str());
    LUAGLUE_FIND(UIRadioButton, pButton, window, "UIRadioButton", CharSelectControlName("Slot", slot).c_str());
    LUAGLUE_FIND(UIStaticText, pZoneText, window, "UIStaticText", CharSelectControlName("Zone", slot).c_str());
    if (pCharactText)
    {
        pCharactText->SetText(nameLine.c_str());
        pCharactText->SetIgnoreHitTest(false);
    }
    if (pLevelText)
        pLevelText->SetIgnoreHitTest(false);
    if (pJobText)
    {
        pJobText->SetText("");
        pJobText->SetIgnoreHitTest(false);
    }
    if (pButton)
        pButton->SetIgnoreHitTest(false);
    if (pZoneText)
        pZoneText->SetIgnoreHitTest(false);
}

// The character the selection starts on: a character the server just reported as added, else
// the one remembered at the last zone entry.
std::string CharSelectRemembered(CGameInfo& info)
{
    if (info.IsCharacterCreated())
        return info.GetCreatedCharacterName();
    const char* name = info.ReadRegistryString("SOFTWARE\\Morvath", "AutoPlayer");
    return name ? name : "";
}

// Shows page p in the six slots; true when the remembered character was on it.
bool CharSelectShowPage(UILuaObject* frame, UIWindow* window, CGameInfo& info, int32_t page,
                        const std::string& remembered)
{
    const std::vector<SCharacterInfo>& list = info.GetCharacterList();
    if (list.empty())
    {
        for (int32_t slot = 0; slot < kCharSelectSlots; ++slot)
            CharSelectClearSlot(window, slot);
        return false;
    }
    const size_t first = static_cast<size_t>(page) * kCharSelectSlots;
    bool found = false;
    int32_t slot = 0;
    for (size_t j = first; j < list.size() && slot < kCharSelectSlots; ++j, ++slot)
    {
        CharSelectFillSlot(window, slot, CharSelectNameLine(info, list[j]));
        if (!found && !remembered.empty() && list[j].GetName() == remembered)
        {
            LuaGlue::MyCharacterSelect(frame, slot);
            found = true;
        }
    }
    if (!found)
        LuaGlue::MyCharacterSelect(frame, 0);
    for (; slot < kCharSelectSlots; ++slot)
        CharSelectClearSlot(window, slot);
    return found;
}

void CharSelectUpdatePaging(UIWindow* window)
{
    LUAGLUE_FIND(UIButton, pPagePrev, window, "UIImageButton", "PagePrev");
    LUAGLUE_FIND(UIButton, pPageNext, window, "UIImageButton", "PageNext");
    const SCharSelectPages& pages = CharSelectPages();
    const bool first = pages.page <= 0;
    if (pPagePrev)
        pPagePrev->Enable(!first);
    if (pPageNext)
        pPageNext->Enable(!first || pages.count > 1);
}

// Shows the page after paging and updates the buttons.
void CharSelectTurnTo(UILuaObject* frame, int32_t page)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    CharSelectPages().page = page;
    CharSelectShowPage(frame, window, *info, page, CharSelectRemembered(*info));
    CharSelectUpdatePaging(window);
}

} // namespace

namespace LuaGlue
{
void CharacterSelectInit(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window)
        return;
    info->SetSelectedCharacterIndex(-1);
    SCharSelectPages& pages = CharSelectPages();
    const int32_t characters = static_cast<int32_t>(info->GetCharacterList().size());
    pages.page = 0;
    pages.count = (characters + kCharSelectSlots - 1) / kCharSelectSlots;
    const std::string remembered = CharSelectRemembered(*info);
    bool found = false;
    // The page shown is the page state while it is shown: a slot selects page x 6 + slot.
    for (int32_t page = 0; page < pages.count && !found; ++page)
    {
        pages.page = page;
        found = CharSelectShowPage(frame, window, *info, page, remembered);
    }
    if (!found)
    {
        pages.page = 0;
        CharSelectShowPage(frame, window, *info, 0, remembered);
    }
    CharSelectUpdatePaging(window);
}

void MyCharacterSelect(UILuaObject* frame, int slot)
{
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(kCharSelectSlotSound);
    CGameInfo* info = LuaGlueGameInfo();
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!info || !window || !LuaGlueInRange(slot, 0, kCharSelectSlots, "MyCharacterSelect", "slot"))
        return;
    LUAGLUE_FIND(UIStaticText, pCharactText, window, "UIStaticText", CharSelectControlName("NickName", slot).c_str());
    if (!pCharactText || !*pCharactText->GetText())
        return;
    // The character of the slot on the page shown (its name line may carry the family name, so
    // the name alone would not find it).
    const int32_t index = CharSelectPages().page * kCharSelectSlots + slot;
    if (index >= static_cast<int32_t>(info->GetCharacterList().size()))
    {
        info->SetSelectedCharacterIndex(-1);
        return;
    }
    if (index == info->GetSelectedCharacterIndex())
        return;
    if (CLoginWorld::Exists())
        CLoginWorld::Get()->SelectCharacter(index);
    info->SetSelectedCharacterIndex(index);
    LUAGLUE_FIND(UIRadioButton, pRadiobutton, window, "UIRadioButton", CharSelectControlName("Slot", slot).c_str());
    if (pRadiobutton)
        pRadiobutton->SetCheck(true);
    // The tribe's music (31 without a valid selection).
    info->PlayBgm(info->GetSelectedCharacterTribeCode());
}

void uiCharSelect_PreviousPage(UILuaObject* frame)
{
    const int32_t page = CharSelectPages().page - 1;
    CharSelectTurnTo(frame, page < 0 ? 0 : page);
}

void uiCharSelect_NextPage(UILuaObject* frame)
{
    const SCharSelectPages& pages = CharSelectPages();
    const int32_t last = pages.count > 0 ? pages.count - 1 : 0;
    const int32_t page = pages.page + 1;
    CharSelectTurnTo(frame, page > last ? last : page);
}

void InitMenu(UILuaObject*)
{}

void SelectMenu(int)
{}

void InitSubmenu(UILuaObject* frame)
{
    UISubmenu* menu = LuaGlueObjectAs<UISubmenu>(frame, "InitSubmenu", "UISubmenu");
    CGameInfo* info = LuaGlueGameInfo();
    if (!menu || !info)
        return;
    const CMenuInfo& table = info->GetMenuTable();
    for (uint32_t i = 0; i < table.GetMenuItemCount(); ++i)
        if (const SMenuItemInfo* item = table.GetMenuItem(i))
            menu->AddMenuItem(item->index, item->text.c_str(), item->image1.c_str(), item->image2.c_str(),
                              item->image3.c_str(), item->image4.c_str(), item->image5.c_str());
    menu->ResetItems();
}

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
