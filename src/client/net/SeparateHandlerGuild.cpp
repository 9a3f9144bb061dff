// The guild packets: creation readiness, disbanding, the guild information with its members,
// members added and leaving, invitations, connection state, the notice, member levels, the guild
// name above characters and the guild chat. Names and texts are read within their fields.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// Field widths in bytes, which bound ReadText and also explain the offsets used below. In the
// guild information the name runs from 12 to 63 and the notice from 81 to 184, where the next
// block begins. In a member record the name runs from 4 to 30, and byte 30 is the next value read.
constexpr uint32_t GUILD_NAME_FIELD = 51;
constexpr uint32_t GUILD_MEMBER_NAME_FIELD = 26;
constexpr uint32_t GUILD_NOTICE_FIELD = 103;
// The notice packet carries a field two bytes shorter than the one in the guild information, so
// the two widths are not interchangeable.
constexpr uint32_t GUILD_NOTICE_PACKET_FIELD = 101;
// The head of a chat packet ends after three 32-bit values at 4, 8 and 12; the text starts at 16.
constexpr uint32_t GUILD_SAY_HEAD = 16;
constexpr int32_t GUILD_INVITE_BOX = 11;

// Gives null while no UIManager exists, so callers test the result and guild data is still updated
// without a UI.
UIManager* GuildUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

void GuildSend(int32_t eventId)
{
    if (UIManager* ui = GuildUi())
        ui->SendEvent(UIID_GUILD_BOARD, eventId);
}

// Writes a system text to the chat with its placeholders filled from names, in the order given.
// Without a UI nothing is written, and a missing format becomes an empty string instead of
// reaching FillNames as null.
void GuildChat(int32_t systemMessage, std::initializer_list<std::string> names)
{
    UIManager* ui = GuildUi();
    if (ui == nullptr)
        return;
    // FillNames takes a pointer and a length, so the names are gathered in a vector that lives
    // until the call is done.
    const std::vector<std::string> list(names);
    std::string text;
    const char* format = GetStringText(GetSystemTextStringId(systemMessage), text);
    ui->AddChatMessage(FillNames(format ? format : "", list.data(), list.size()).c_str(), 0);
}

// A GUILD_MEMBER record into the member map, replacing a member of the same id.
void GuildAddMember(CGameInfo* info, const uint8_t* record)
{
    // The caller must have checked info. The old entry is removed first, so a member sent twice
    // ends up once in the map, with the newer data.
    const int32_t memberId = ReadLEI32(record);
    if (info->GetGuildMember(memberId) != nullptr)
        info->RemoveGuildMember(memberId);
    info->AddGuildMember(static_cast<int64_t>(ReadId64(record + 32)), memberId, record[30],
                         ReadText(record + 4, GUILD_MEMBER_NAME_FIELD).c_str(), 0, 0, ReadLEI32(record + 48),
                         ReadLEI32(record + 44));
}

// 966 and 967: an unknown member changes nothing.
SGuildMember* GuildSetConnected(const uint8_t* packet, uint8_t connected)
{
    // Shared by the connect and disconnect handlers. The member is returned so that the caller can
    // announce it, and null tells the caller to stay silent. For an unknown member the online
    // count is not taken over either.
    CGameInfo* info = ProxyGameInfo();
    const int32_t memberId = ReadLEI32(packet + 2);
    SGuildMember* member = info ? info->GetGuildMember(memberId) : nullptr;
    if (member == nullptr)
        return nullptr;
    member->connected = connected;
    // The update event carries no member id, so the changed member has to be recorded before the
    // event is sent.
    info->SetChangedGuildMember(memberId);
    GuildSend(EVENT_GUILD_MEMBER_UPDATE);
    // The online count comes from the packet and is not counted up or down here, so a repeated
    // packet cannot make it drift. It is stored before the refresh event that follows.
    info->GetGuildInfo()->membersOnline = ReadLEI32(packet + 6);
    GuildSend(EVENT_SELECT_REFRESH);
    return member;
}

// Both level packets have the same layout, member id at 2 and level at 6; combat only selects
// which of the two level fields is written. An unknown member is ignored and no event is sent.
void GuildSetLevel(const uint8_t* packet, bool combat)
{
    CGameInfo* info = ProxyGameInfo();
    const int32_t memberId = ReadLEI32(packet + 2);
    SGuildMember* member = info ? info->GetGuildMember(memberId) : nullptr;
    if (member == nullptr)
        return;
    (combat ? member->combatLevel : member->lifeLevel) = ReadLEI32(packet + 6);
    info->SetChangedGuildMember(memberId);
    GuildSend(EVENT_GUILD_MEMBER_UPDATE);
}

} // namespace

// Replaces everything known about the guild. The old information is cleared first, then the head
// is stored, then the members are added one by one; a count of 0 gives a guild with no members
// listed. The members pointer must cover count records of GUILD_MEMBER_SIZE bytes.
void GameProxySetGuildInfo(uint32_t count, const uint8_t* members, int32_t myMemberId, const uint8_t* head)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ClearGuildInfo();
    // Kept in a variable because it is used twice: stored as the master, and compared with the
    // player's own member id to set the flag to 1 or 0.
    const int32_t masterId = ReadLEI32(head + 64);
    info->SetGuildInfo(masterId, myMemberId, ReadText(head + 12, GUILD_NAME_FIELD).c_str(),
                       ReadText(head + 81, GUILD_NOTICE_FIELD).c_str(), ReadLEI32(head + 72), ReadLEI32(head + 68),
                       myMemberId == masterId ? 1 : 0, 1, head + 184);
    for (uint32_t i = 0; i < count; ++i)
        GuildAddMember(info, members + size_t(i) * GUILD_MEMBER_SIZE);
    // Written after SetGuildInfo and the member loop, so the server's number stands whatever those
    // calls leave in the field.
    info->GetGuildInfo()->membersOnline = ReadLEI32(head + 200);
    // sc_guild_create_ready opens this window; the arrival of guild information ends its use, so
    // it is closed if it is still showing.
    if (UIManager* ui = GuildUi())
        if (ui->IsWindowShowed(UIID_GUILD_MAKE))
            ui->CloseWindow(UIID_GUILD_MAKE);
    GuildSend(EVENT_INVALIDATE);
}

// A null text clears the notice. The refresh event is sent even if there is no CGameInfo to store
// it in.
void GameProxySetGuildNotice(const char* text)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->GetGuildInfo()->notice = text ? text : "";
    GuildSend(EVENT_SELECT_REFRESH);
}

// Shows one guild chat text as a balloon, a chat line or both. Kind 0 gives both, 1 only the chat
// line, 2 only the balloon, and any other kind neither. The speaker must be in the member map,
// since the packet gives an id and not a name.
void GameProxyShowChat(int32_t memberId, int32_t kind, int32_t balloonValue, const char* text)
{
    CGameInfo* info = ProxyGameInfo();
    const SGuildMember* member = info ? info->GetGuildMember(memberId) : nullptr;
    if (member == nullptr || member->name.empty())
    {
        SERVER_INPUT_REPORT("!actorName.empty(): guild chat of member %d not in the guild", memberId);
        return;
    }
    const std::string actor = member->name;
    CGameWorld* world = ProxyGameWorld();
    // An id of 0 means that the speaker has no object in the world. The balloon is then skipped,
    // but the chat line is still written, so distant members can be read.
    const uint64_t id = world ? world->FindIdByName(actor) : 0;
    // When the text was played as an emotion, neither balloon nor chat line follows, whatever the
    // kind.
    if (id != 0 && GameProxyPlayChatEmotion(id, text))
        return;
    // The id test also protects the use of world: without a world the id is 0.
    if ((kind == 0 || kind == 2) && id != 0)
        world->ShowChatBalloon(id, text, balloonValue);
    if (kind == 0 || kind == 1)
        GuildChat(97, {actor, text ? text : ""});
}

void CSeparateHandler::sc_guild_create_ready(const uint8_t*, uint32_t)
{
    DebugTrace("PACKET_SC_GUILD_CREATE_READY");
    if (UIManager* ui = GuildUi())
        ui->OpenWindow(UIID_GUILD_MAKE);
}

void CSeparateHandler::sc_guild_created(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_guild_disbanded(const uint8_t*, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The chat line needs the guild name, so it is written before ClearGuildInfo.
    GuildChat(106, {info->GetGuildName()});
    info->ClearGuildInfo();
    GuildSend(EVENT_INVALIDATE);
}

void CSeparateHandler::sc_guild_info(const uint8_t* packet, uint32_t size)
{
    // The subtraction below is unsigned and relies on this check having turned away a packet
    // shorter than the head.
    if (!CheckElementList("CSeparateHandler::sc_guild_info", packet, size, GUILD_INFO_HEAD_SIZE, GUILD_MEMBER_SIZE))
        return;
    DebugTrace("PACKET_SC_GUILD_INFO");
    GameProxySetGuildInfo((size - GUILD_INFO_HEAD_SIZE) / GUILD_MEMBER_SIZE, packet + GUILD_INFO_HEAD_SIZE,
                          ReadLEI32(packet + 4), packet);
}

void CSeparateHandler::sc_guild_member_added(const uint8_t* packet, uint32_t)
{
    // The record starts directly after the two-byte packet id. GuildAddMember replaces an existing
    // member of the same id, so a repeated packet does not duplicate anyone.
    if (CGameInfo* info = ProxyGameInfo())
        GuildAddMember(info, packet + 2);
    GuildSend(EVENT_GUILD_MEMBER_ADD);
    GuildSend(EVENT_SELECT_REFRESH);
}

void CSeparateHandler::sc_guild_seceded(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t memberId = ReadLEI32(packet + 2);
    // If the player is the one who left, the whole guild information goes; if it is another
    // member, only that entry does. Clearing also removes the stored myMemberId, so the comparison
    // has to come first.
    if (memberId == info->GetGuildInfo()->myMemberId)
    {
        info->ClearGuildInfo();
        GuildSend(EVENT_INVALIDATE);
        return;
    }
    info->RemoveGuildMember(memberId);
    GuildSend(EVENT_SELECT_REFRESH);
    GuildSend(EVENT_GUILD_MEMBER_SECEDED);
}

void CSeparateHandler::sc_guild_invited(const uint8_t* packet, uint32_t)
{
    const std::string guild = ReadText(packet + 28, GUILD_NAME_FIELD);
    GuildChat(107, {guild});
    // The name from the invitation is stored in CGameInfo before the message box is opened.
    if (CGameInfo* info = ProxyGameInfo())
        info->SetGuildName(guild.c_str());
    if (UIManager* ui = GuildUi())
        ui->ShowMessageBoxById(-1, -1, GUILD_INVITE_BOX, 1);
}

void CSeparateHandler::sc_guild_member_connected(const uint8_t* packet, uint32_t)
{
    DebugTrace("PACKET_SC_GUILD_MEMBER_CONNECTED");
    // Only connecting is announced in the chat, and only for a member found in the map;
    // sc_guild_member_disconnected ignores the returned member.
    if (const SGuildMember* member = GuildSetConnected(packet, 1))
        GuildChat(108, {member->name});
}

void CSeparateHandler::sc_guild_member_disconnected(const uint8_t* packet, uint32_t)
{
    DebugTrace("PACKET_SC_GUILD_MEMBER_DISCONNECTED");
    GuildSetConnected(packet, 0);
}

void CSeparateHandler::sc_guild_notice_registered(const uint8_t* packet, uint32_t)
{
    GameProxySetGuildNotice(ReadText(packet + 2, GUILD_NOTICE_PACKET_FIELD).c_str());
}

void CSeparateHandler::sc_guild_changed_leader(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_guild_option_changed(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_guild_member_state(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_guild_update_member_combat_job_lv(const uint8_t* packet, uint32_t)
{
    GuildSetLevel(packet, true);
}

void CSeparateHandler::sc_guild_update_member_life_job_lv(const uint8_t* packet, uint32_t)
{
    GuildSetLevel(packet, false);
}

void CSeparateHandler::sc_guild_name_update_sight(const uint8_t* packet, uint32_t)
{
    const std::string name = ReadText(packet + 2, GUILD_NAME_FIELD);
    DebugTrace("PACKET_SC_GUILD_NAME_UPDATE_SIGHT %s", name.c_str());
    // The object id follows the name field directly: 2 + 51 = 53.
    if (CGameWorld* world = ProxyGameWorld())
        world->UpdateGuildName(ReadId64(packet + 53), name);
}

void CSeparateHandler::sc_guild_say(const uint8_t* packet, uint32_t size)
{
    // The size test keeps the unsigned subtraction from wrapping. A packet of 16 bytes gives an
    // empty text; one of 21 bytes gives at most 5 characters.
    const std::string text = size > GUILD_SAY_HEAD ? ReadText(packet + GUILD_SAY_HEAD, size - GUILD_SAY_HEAD) : "";
    // The packet holds the balloon value at 8 and the kind at 12, while the function takes the
    // kind first, so the offsets are deliberately not in ascending order.
    GameProxyShowChat(ReadLEI32(packet + 4), ReadLEI32(packet + 12), ReadLEI32(packet + 8), text.c_str());
}
