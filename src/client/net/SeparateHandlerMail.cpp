// The packets outside the large families: the mission-zone queue, the failed return to the
// lobby, the server's time of day, mail, the end of the quest board and player-status additions
// (speed ratio, holding breath, gathering and making rates). Mail texts are read within their
// fields and the body within the packet.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <deque>
#include <string>
#include <utility>

namespace
{

// A list header is laid out as sender from 0 to 26, title from 26 to 80, number at 80 and one byte
// at 84; the next header starts at 88. The title field here is three bytes longer than the one in
// the full mail.
constexpr uint32_t POST_HEADER_SIZE = 88;
constexpr uint32_t POST_LIST_HEAD = 5;
constexpr uint32_t POST_SENDER_FIELD = 26;
constexpr uint32_t POST_HEADER_TITLE_FIELD = 54;
constexpr uint32_t POST_TITLE_FIELD = 51;
constexpr uint32_t POST_ATTACHMENT_COUNT = 11;
constexpr uint32_t POST_ATTACHMENT_SIZE = 324;
// The title of a full mail starts at 34 and ends at 34 + 51 = 85, where the attachments begin.
// They take 11 * 324 = 3564 bytes, so the body starts at 3649.
constexpr uint32_t POST_BODY_OFFSET = 85 + POST_ATTACHMENT_COUNT * POST_ATTACHMENT_SIZE;

UIManager* MailUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void MailClose(int32_t uiid)
{
    if (UIManager* ui = MailUi())
        ui->CloseWindow(uiid);
}

// A pointer to a CGameInfo member function, which lets the three rate packets share one reader and
// differ only in the setter.
typedef void (CGameInfo::*MailRateSetter)(float value, float change);

// Rates of any other character are ignored. The value is at 10 and the change at 18; the four
// bytes at 14 are not used.
void MailApplyRate(const uint8_t* packet, MailRateSetter setter)
{
    CGameInfo* info = ProxyGameInfo();
    if (info != nullptr && info->GetPlayerId() == ReadId64(packet + 2))
        (info->*setter)(ReadLEF32(packet + 10), ReadLEF32(packet + 18));
}

} // namespace

void CSeparateHandler::sc_mission_zone_creating(const uint8_t* packet, uint32_t)
{
    // Two packets end this wait: sc_mission_zone_failed closes the window, and so does
    // sc_load_zone when the player gets into a zone.
    if (UIManager* ui = MailUi())
        ui->OpenWindow(UIID_MISSIN_ZONE_TICKETING);
    if (CGameInfo* info = ProxyGameInfo())
        info->SetMissionZoneTicket(ReadLEI32(packet + 2));
}

void CSeparateHandler::sc_mission_zone_failed(const uint8_t*, uint32_t)
{
    // The loading gauge is closed as well, so that neither window stays up after the failure.
    MailClose(UIID_LOADING_SCREEN_GAGE);
    MailClose(UIID_MISSIN_ZONE_TICKETING);
}

void CSeparateHandler::sc_lobby_return_failed(const uint8_t*, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SendMessageToPlayer(ENTM_REVIVED, 0, 0);
}

void CSeparateHandler::sc_time(const uint8_t* packet, uint32_t)
{
    DebugTrace("%s", "sc_time");
    if (CGameInfo* info = ProxyGameInfo())
        info->GetServerClock()->Set(packet[2], packet[3], packet[4]);
}

void CSeparateHandler::sc_new_post_alarm(const uint8_t* packet, uint32_t)
{
    const int32_t count = ReadLEI32(packet + 2);
    // The count is stored first, since the event to the quick-slot window does not carry it.
    if (CGameInfo* info = ProxyGameInfo())
        info->SetUnreadPostCount(count);
    UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_POST_ALARM);
    DebugTrace("sc_new_post_alarm %d", count);
}

void CSeparateHandler::sc_post_list(const uint8_t* packet, uint32_t size)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The subtraction is unsigned and needs a packet of at least 5 bytes. With 185 bytes the tail
    // is 180: two headers are read and 4 bytes are reported.
    const uint32_t tail = size - POST_LIST_HEAD;
    if (tail % POST_HEADER_SIZE != 0)
        SERVER_INPUT_REPORT("CSeparateHandler::sc_post_list: %u bytes after the last whole header dropped",
                            tail % POST_HEADER_SIZE);
    // The packet holds the complete list, so the old one is dropped. A list without headers still
    // opens the window, which then has no mail.
    info->ClearPostList();
    for (uint32_t i = 0; i < tail / POST_HEADER_SIZE; ++i)
    {
        const uint8_t* header = packet + POST_LIST_HEAD + size_t(i) * POST_HEADER_SIZE;
        const std::string sender = ReadText(header, POST_SENDER_FIELD);
        const std::string title = ReadText(header + 26, POST_HEADER_TITLE_FIELD);
        DebugTrace("SetPost %s", title.c_str());
        info->SetPost(ReadLEI32(header + 80), sender.c_str(), title.c_str(), header[84]);
    }
    if (UIManager* ui = MailUi())
        ui->OpenWindow(UIID_POST);
}

// Stores one mail in full and shows it.
void CSeparateHandler::sc_post(const uint8_t* packet, uint32_t size)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    std::deque<SPostAttachment> attachments;
    // Each of the 11 places gets an entry, even one filled with zeros, so an entry's position in
    // the deque is its place in the packet.
    for (uint32_t i = 0; i < POST_ATTACHMENT_COUNT; ++i)
    {
        // Type id, count, durability, maximum durability, enhance grade, then the option block.
        const uint8_t* attachment = packet + 85 + size_t(i) * POST_ATTACHMENT_SIZE;
        // The reference from emplace_back lets the remaining fields be filled in place, without
        // copying the option block.
        SPostAttachment& entry = attachments.emplace_back(ReadLEI32(attachment), ReadLEI32(attachment + 4));
        entry.durability = ReadLEI32(attachment + 8);
        entry.maxDurability = ReadLEI32(attachment + 12);
        entry.enhanceGrade = ReadLEI32(attachment + 16);
        entry.options.Read(attachment + 20, SItemOptionBlock::BYTE_SIZE);
        DebugTrace("sc_post %d %d", entry.typeId, entry.count);
    }
    // The body runs to its zero or to the packet's end, whichever comes first.
    const std::string body =
        size > POST_BODY_OFFSET ? ReadText(packet + POST_BODY_OFFSET, size - POST_BODY_OFFSET) : "";
    const int32_t number = ReadLEI32(packet + 4);
    DebugTrace("sc_post indexNumber %d %s", number, body.c_str());
    info->SetPostDetail(number, ReadText(packet + 8, POST_SENDER_FIELD).c_str(),
                        ReadText(packet + 34, POST_TITLE_FIELD).c_str(), body.c_str(), attachments);
    if (UIManager* ui = MailUi())
    {
        // A detail window that is already showing is refreshed in place for the new mail;
        // otherwise it is opened.
        if (ui->IsWindowShowed(UIID_POST_DETAIL))
            ui->SendEvent(UIID_POST_DETAIL, EVENT_SELECT_REFRESH);
        else
            ui->OpenWindow(UIID_POST_DETAIL);
    }
    UIManager::SendEventIfCreated(UIID_POST, EVENT_SELECT_REFRESH);
}

void CSeparateHandler::sc_post_item(const uint8_t* packet, uint32_t)
{
    const int32_t index = ReadLEI32(packet + 2);
    DebugTrace("sc_post_item %d", index);
    // The item is taken out of the stored mail before the detail window is told to redraw.
    if (CGameInfo* info = ProxyGameInfo())
        info->TakePostItem(index);
    UIManager::SendEventIfCreated(UIID_POST_DETAIL, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_deleted_post(const uint8_t* packet, uint32_t)
{
    // The mail is removed before the list is refreshed, so that the list is rebuilt without it.
    if (CGameInfo* info = ProxyGameInfo())
        info->RemovePost(ReadLEI32(packet + 2));
    MailClose(UIID_POST_DETAIL);
    UIManager::SendEventIfCreated(UIID_POST, EVENT_SELECT_REFRESH);
}

void CSeparateHandler::sc_send_post_result(const uint8_t* packet, uint32_t)
{
    // With a 0 the window stays open, so what the player wrote is not lost with it.
    if (packet[2] != 0)
        MailClose(UIID_SEND_POST);
}

void CSeparateHandler::sc_quest_board_closed(const uint8_t*, uint32_t)
{
    UIManager* ui = MailUi();
    if (ui == nullptr)
        return;
    ui->CloseWindow(UIID_BOARD);
    // This window is hidden with ShowWindow, while the other two are closed.
    ui->ShowWindow(UIID_BOARD_QUEST, false);
    ui->CloseWindow(UIID_BOARD_QUEST_REWARD);
    ui->PlayWindowSound(UIID_BOARD, false);
}

void CSeparateHandler::sc_changed_pc_speeds(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The speed block of the status record, whole and in order: the movement speed ratio, then
    // the five speed pairs.
    SPcStatus* status = info->GetPcStatus();
    status->velocities = ReadLEF32(packet + 2);
    // Each pair takes 8 bytes: the first lies at 6 and 10, the second at 14 and 18. The values go
    // straight into the status record, and no window is notified.
    for (int32_t i = 0; i < SPcStatus::PAIR_SIZE; ++i)
    {
        status->pairs[i].value = ReadLEF32(packet + 6 + 8 * i);
        status->pairs[i].extra = static_cast<int32_t>(ReadLE32(packet + 10 + 8 * i));
    }
}

void CSeparateHandler::sc_changed_velocity_ratio(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const float ratio = ReadLEF32(packet + 2);
    // The ratio is needed in two places: the world moves the character with it, and CGameInfo
    // keeps it for display. The equipment window is refreshed last, when both are set.
    if (CGameWorld* world = ProxyGameWorld())
        world->SetCharacterSpeed(info->GetPlayerId(), ratio);
    info->SetVelocities(ratio);
    DebugTrace("sc_changed_velocity_ratio %f", static_cast<double>(ratio));
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_REFRESH_ATTRIBUTES);
}

void CSeparateHandler::sc_start_holding_breath(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->SetBreathInfo(ReadLEI32(packet + 2), ReadLEI32(packet + 6), ReadLEI32(packet + 10));
    // The gauge is read back after being set, so the trace shows what was stored and not merely
    // what was sent.
    const SBreathGauge* breath = info->GetBreathInfo();
    DebugTrace("sc_start_holding_breath %d %d %d", breath->startValue, breath->value, breath->limit);
    if (UIManager* ui = MailUi())
        ui->OpenWindow(UIID_BREATH_GAUGEBAR);
}

void CSeparateHandler::sc_stop_holding_breath(const uint8_t*, uint32_t)
{
    // Only the stored state is ended here; the gauge window is not closed by this handler.
    if (CGameInfo* info = ProxyGameInfo())
        info->EndBreath();
}

void CSeparateHandler::sc_changed_collect_success_rate(const uint8_t* packet, uint32_t)
{
    // The check for the player's own id is made in MailApplyRate, for this and the next two
    // packets alike.
    MailApplyRate(packet, &CGameInfo::SetCollectSucessRate);
}

void CSeparateHandler::sc_changed_collection_increase_rate(const uint8_t* packet, uint32_t)
{
    MailApplyRate(packet, &CGameInfo::SetCollectionIncreaseRate);
}

void CSeparateHandler::sc_changed_make_time_decrease_amount(const uint8_t* packet, uint32_t)
{
    MailApplyRate(packet, &CGameInfo::SetMakeTimeDecreaseAmount);
}
