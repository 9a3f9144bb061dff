/*
 * Translates event ids and frame types into strings through two constant tables. Each public
 * lookup sorts a copy of its own table on the first call, keeps that copy for the rest of the run
 * and searches it by halving, so the order of rows in the source does not affect the answers. Both
 * share the same sort and search helpers and turn a missing key into an empty string, but only the
 * event lookup raises an assertion for it.
 */
#include "client/ui/core/UIEventNames.h"

#include "client/util/Assert.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Copying a pair copies just the pointer. The names are string literals that live as long as the
// program, so nothing here owns or frees text.
struct SUIEventNamePair
{
    // An event id in one table, a frame type in the other. A key must be unique within its table:
    // std::sort does not keep the order of equal keys, so with a duplicate it would be unclear
    // which name is found.
    int key;
    const char* name;
};

// The ids run from 0 to 70 without a gap. The name becomes part of a handler's name, so id 28
// leads to "OnEventProcessEsc". Scripts have to use the same spelling letter for letter, which
// means that changing a name here, even an odd one, cuts off the handlers written for it.
constexpr SUIEventNamePair kEventTypeNames[] = {
    {0, "Invalidate"},
    {1, "SelectRefresh"},
    {2, "ProcessMinimize"},
    {3, "RefreshHp"},
    {4, "RefreshMp"},
    {5, "RefreshSp"},
    {6, "RefreshLp"},
    {7, "RefreshExp"},
    {8, "RefreshJob"},
    {9, "RefreshStream"},
    {10, "StreamCheck"},
    {11, "StreamOff"},
    {12, "InvenMove"},
    {13, "ChangedStatus"},
    {14, "ChangedStatusLv"},
    {15, "ChangedStatusFinal"},
    {16, "UpdateTradePeder"},
    {17, "UpdateTradeLant"},
    {18, "RefreshTrade"},
    {19, "UpdateTab"},
    {20, "RefreshComboSkill"},
    {21, "ChangedJobClass"},
    {22, "JobClassEnble"},
    {23, "UpdateCoolTime"},
    {24, "UpdateBuffTime"},
    {25, "UpdateReady"},
    {26, "UpdateOk"},
    {27, "PlayerEquipChanged"},
    {28, "ProcessEsc"},
    {29, "CheckStuff"},
    {30, "ResetItemEnable"},
    {31, "ProcessUp"},
    {32, "ProcessDown"},
    {33, "ProcessTabUp"},
    {34, "ProcessTabDown"},
    {35, "UpdateItemPrice"},
    {36, "UpdateInvenCheckUseItem"},
    {37, "RefreshQuickSlot"},
    {38, "SkillAble"},
    {39, "SkillUnable"},
    {40, "DeleteMapIcon"},
    {41, "ViewRefresh"},
    {42, "JoinTheEntry"},
    {43, "GuildmemberAdd"},
    {44, "GuildmemberSeceded"},
    {45, "GuildmemberUpdata"},
    {46, "SetWhisperName"},
    {47, "CheckBrokenItem"},
    {48, "DeleteItem"},
    {49, "RepairAllCost"},
    {50, "CheckLanguageMarker"},
    {51, "CheckQuickslotCtrl"},
    {52, "CheckQuickslotAlt"},
    {53, "UnSelectAll"},
    {54, "DeleteAllpartymember"},
    {55, "Deletepartymember"},
    {56, "DeleteCheckQuestNpc"},
    {57, "AddPostItem"},
    {58, "ItemMakeRefresh"},
    {59, "Refresh"},
    {60, "ResetTime"},
    {61, "PostAlarm"},
    {62, "JewelInvenRClick"},
    {63, "MakeQuestCompleteUI"},
    {64, "MakeQuestAcceptUI"},
    {65, "MakeQuestInfoUI"},
    {66, "StartSlotUserItem"},
    {67, "CloseSlotUserItem"},
    {68, "AddTagText"},
    {69, "MakeSelectAble"},
    {70, "MakeSelectUnable"},
};

// Frame types in their stored order: 110 stands sixth.
constexpr SUIEventNamePair kFrameXmlFileNames[] = {
    {1, "xmledittool.xml"},
    {2, "xmleditframe.xml"},
    {3, "menu.xml"},
    {4, "cursor.xml"},
    {5, "comboboxlist.xml"},
    {110, "comboboxlistex.xml"},
    {6, "login.xml"},
    {7, "chat.xml"},
    {8, "mes_conf.xml"},
    {9, "mes_yesno.xml"},
    {10, "notify.xml"},
    {11, "menu.xml"},
    {12, "ObjectBriefTooltip.xml"},
    {13, "playerStatus.xml"},
    {14, "t_status_m.xml"},
    {15, "UIInventory.xml"},
    {16, "UIEquipment.xml"},
    {17, "UITarget.xml"},
    {18, "UICharacter.xml"},
    {19, "UIQuest.xml"},
    {20, "UIQuestselect.xml"},
    {21, "t_questhis.xml"},
    {22, "UIQuickMenu.xml"},
    {23, "UILooting.xml"},
    {24, "UITalk.xml"},
    {25, "UIBoard.xml"},
    {26, "UIBoardquest.xml"},
    {27, "UICommandMenu.xml"},
    {28, "UIMiniMap.xml"},
    {29, "UIMSN.xml"},
    {30, "UISkillSlot.xml"},
    {31, "UICommandSlot.xml"},
    {32, "UIStatusRate.xml"},
    {33, "UIQuickSkillSlot.xml"},
    {34, "UIQuestProcess.xml"},
    {35, "UISkill.xml"},
    {36, "UISkillCastBar.xml"},
    {37, "UITrade.xml"},
    {38, "UITradeAccept.xml"},
    {39, "UITradeWait.xml"},
    {40, "UIMerchant.xml"},
    {41, "UIToolTip.xml"},
    {42, "notifySubtitles.xml"},
    {43, "UITalkBalloon.xml"},
    {44, "menu.xml"},
    {45, "divide.xml"},
    {46, "UILogo.xml"},
    {47, "UISeverSelect.xml"},
    {48, "UIStatusButton.xml"},
    {49, "Lobby.xml"},
    {50, "UICharacterSelect.xml"},
    {51, "UIPcNameMake.xml"},
    {52, "UIPcSelectPage.xml"},
    {53, "UIPcCustomLastPage.xml"},
    {54, "UIPartyNameMake.xml"},
    {55, "UIPartyInvitation.xml"},
    {56, "UIPartySetting.xml"},
    {57, "UIPartyMemberState.xml"},
    {58, "UIPetStatus.xml"},
    {59, "UIPetNameMake.xml"},
    {60, "UIGuild.xml"},
    {61, "UIGuildMemberInfo.xml"},
    {62, "UIGuildMemberInvite.xml"},
    {63, "UIGuildMake.xml"},
    {64, "UIBank.xml"},
    {65, "UIJobMake.xml"},
    {66, "UIItemInfo.xml"},
    {67, "UIItemInfoMenu.xml"},
    {68, "UICollect.xml"},
    {69, "UIItemCount.xml"},
    {70, "UIItemDelSelect.xml"},
    {71, "UIBuff.xml"},
    {72, "UIDebuff.xml"},
    {73, "UIAddItemMessage.xml"},
    {74, "UIComboCount.xml"},
    {75, "UINpCInfoMenu.xml"},
    {76, "UINpCInfoMenu.xml"},
    {77, "UIMonsterCollect.xml"},
    {78, "LoadingScreen.xml"},
    {79, "LoadingScreenGage.xml"},
    {80, "UIQuestBoardReward.xml"},
    {81, "TrainingSkillInfo.xml"},
    {82, "TrainingSkill.xml"},
    {83, "UISystemMenu.xml"},
    {84, "UIGraphicMenu.xml"},
    {85, "UISoundMenu.xml"},
    {86, "UIKeyboardMenu.xml"},
    {87, "UISystemMenuSet.xml"},
    {88, "UIStuffMake.xml"},
    {89, "UIItemMake.xml"},
    {90, "LoginTicketing.xml"},
    {91, "MissionZoneTicketing.xml"},
    {92, "UIChoiceCombatJob.xml"},
    {93, "CombatExpPopup.xml"},
    {94, "LifeExpPopup.xml"},
    {95, "UICombatButton.xml"},
    {96, "UILifeButton.xml"},
    {97, "UIEmoticonMenu.xml"},
    {98, "UINowAreaMap.xml"},
    {99, "UISmallVillageMap.xml"},
    {100, "UIBigVillageMap.xml"},
    {101, "UICollectTarget.xml"},
    {102, "UIBreathGaugeBar.xml"},
    {103, "UIPost.xml"},
    {104, "UIPostDetail.xml"},
    {105, "UISendPost.xml"},
    {106, "UISubmenu.xml"},
    {107, "UIConversationRoom.xml"},
    {108, "UIConversationRoomInfoDialog.xml"},
    {109, "UIClickBoard.xml"},
    {111, "UIWhisperChat.xml"},
    {113, "UIEmotionMenu.xml"},
    {112, "UIInputDialogbox.xml"},
    {114, "UICharacterSelect_Connect.xml"},
    {115, "UISkillLearnCombat.xml"},
    {116, "UISkillLearnLife.xml"},
    {117, "UIJewelBox.xml"},
    {118, "UIServerImage.xml"},
    {119, "UIServerImageFull.xml"},
    {120, "notifyAreaInfo.xml"},
};

// Copies the table into a vector sorted by key on first use and answers by binary search.
const char* UIEventNamesFind(const std::vector<SUIEventNamePair>& sorted, int key)
{
    // The search yields the first row whose key is not below the wanted one, which need not be a
    // match. Event id -1 stops at the row of id 0 and id 71 stops at the end, so both the end test
    // and the key comparison below are needed, in that order, before the name is read.
    auto found =
        std::lower_bound(sorted.begin(), sorted.end(), key, [](const SUIEventNamePair& p, int k) { return p.key < k; });
    return (found != sorted.end() && found->key == key) ? found->name : nullptr;
}

// Works on a copy because the tables are constant and cannot be sorted in place. The end pointer
// is one past the last row, as std::end gives it.
std::vector<SUIEventNamePair> UIEventNamesSorted(const SUIEventNamePair* begin, const SUIEventNamePair* end)
{
    std::vector<SUIEventNamePair> sorted(begin, end);
    std::sort(sorted.begin(), sorted.end(),
              [](const SUIEventNamePair& a, const SUIEventNamePair& b) { return a.key < b.key; });
    return sorted;
}
} // namespace

const char* GetEventString(int eventId)
{
    // A local static is built once, on the first call, and the language makes other threads wait
    // until it is complete. Later calls pay only for the search.
    static const std::vector<SUIEventNamePair> sorted =
        UIEventNamesSorted(std::begin(kEventTypeNames), std::end(kEventTypeNames));
    const char* name = UIEventNamesFind(sorted, eventId);
    if (!name)
        KASSERT(false);
    // Reached after the assertion too if that lets the program go on, so callers can append the
    // result to a string without a null test. The pointer stays valid for the whole run.
    return name ? name : "";
}

// An unknown type is an ordinary answer here and raises no assertion, so the caller has to check
// for the empty string. The file name does not identify the type in return: types 3, 11 and 44 all
// give "menu.xml", and 75 and 76 share a file as well.
const char* GetFrameXmlFileName(int frameType)
{
    static const std::vector<SUIEventNamePair> sorted =
        UIEventNamesSorted(std::begin(kFrameXmlFileNames), std::end(kFrameXmlFileNames));
    const char* name = UIEventNamesFind(sorted, frameType);
    return name ? name : "";
}
