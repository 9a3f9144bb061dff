// The party packets: creation and disbanding, joining with the member list, members added,
// leaving, banned and invited, connection state, leader and option, member state, levels, hp,
// mp and lp, positions, the current job, continuous effects, loot notices and the party chat.
// Every per-member packet first finds its member; a missing one is reported once and changes
// nothing. Names and texts are read within their fields and the packet.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/PacketReader.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

// Keeps the client's party list in step with the server and tells the UI what changed. Joining and
// adding store 96-byte member records; later packets find a member by index and overwrite values
// at fixed offsets of its element buffer, which GetName and the windows' refresh events then build
// on. Leaving, being banned or a disbanding removes a member or clears the whole party. The game
// information holds this shared state, so names needed for a chat line are read before anything is
// cleared. Changes to the state come before the refresh events that announce them, except where
// noted.
constexpr uint32_t PARTY_MEMBER_SIZE = 96;
constexpr uint32_t PARTY_JOIN_HEAD = 54;
constexpr uint32_t PARTY_NAME_FIELD = 41;
constexpr uint32_t PARTY_MEMBER_NAME_FIELD = 26;
constexpr uint32_t PARTY_SAY_HEAD = 16;
constexpr int32_t PARTY_CHAT_KIND = 4;
constexpr int32_t PARTY_INVITE_BOX = 10;

UIManager* PartyUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// Refreshes the messenger and the member state window together. Handlers that change only hp, mp,
// lp or effects send the second event alone.
void PartyRefresh()
{
    UIManager::SendEventIfCreated(UIID_MESSENGER, EVENT_SLOT_COUNT_CHANGED);
    UIManager::SendEventIfCreated(UIID_PARTY_MEMBER_STATE, EVENT_INVALIDATE);
}

void PartySound(int32_t soundId)
{
    if (UIManager* ui = PartyUi())
        ui->PlaySound(soundId);
}

// A chat line of a system message with the names put in (never a format of server text).
void PartyChat(int32_t systemMessage, std::initializer_list<std::string> names, int32_t kind = 0)
{
    // Without a UI the line is dropped before any string lookup.
    UIManager* ui = PartyUi();
    if (ui == nullptr)
        return;
    const std::vector<std::string> list(names);
    std::string text;
    const char* format = GetStringText(GetSystemTextStringId(systemMessage), text);
    // A system message without a string gives an empty format instead of a null pointer.
    ui->AddChatMessage(FillNames(format ? format : "", list.data(), list.size()).c_str(), kind);
}

// Stores the value as little-endian bytes, the form in which the records arrive. The offset counts
// from the start of the element, and the caller must leave four bytes of room there.
void PartyWrite(SPartyMemberInfo* member, size_t offset, int32_t value)
{
    WriteLE32(member->element + offset, static_cast<uint32_t>(value));
}

// The member of the index at offset 2 of the packet; null (reported once) when the party lacks it.
SPartyMemberInfo* PartyMember(CGameInfo* info, const uint8_t* packet)
{
    // Missing game information ends in the same null as an unknown index. A caller that got a
    // member back can therefore use info without testing it again.
    SPartyMemberInfo* member = info ? info->FindPartyMember(ReadLEI32(packet + 2)) : nullptr;
    if (member == nullptr)
        SERVER_INPUT_REPORT("partyMemberInfo: no party member of index %d", ReadLEI32(packet + 2));
    return member;
}

// 909 and 915: the member leaves; the player's own index ends the whole party.
void PartyMemberLeft(const uint8_t* packet, const char* line)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t index = ReadLEI32(packet + 2);
    // The line is itself the format here and must hold two integer fields, unlike in
    // PartySetValues, where it is printed as plain text.
    DebugTrace(line, info->GetMyPartyIndex(), index);
    // The name is read while the member is still in the list; after the removal below there would
    // be nothing to read it from.
    if (const SPartyMemberInfo* member = info->FindPartyMember(index))
        PartyChat(110, {member->GetName()});
    // With an own index of 3, a packet for 3 clears the party, while one for 5 removes only member
    // 5. On the own index the two delete-all events go out before the party is cleared; for
    // another member the removal comes first.
    if (index == info->GetMyPartyIndex())
    {
        UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_DELETE_ALL_PARTY_MEMBERS);
        UIManager::SendEventIfCreated(UIID_WORLDMAP, EVENT_DELETE_ALL_PARTY_MEMBERS);
        info->ClearPartyInfo();
        GameProxyRefreshPartyWindow();
    }
    else if (info->FindPartyMember(index) != nullptr)
    {
        info->RemovePartyMember(index);
        UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_DELETE_PARTY_MEMBER);
        UIManager::SendEventIfCreated(UIID_WORLDMAP, EVENT_DELETE_PARTY_MEMBER);
    }
    PartyRefresh();
}

// 925 to 929: values at their record offsets.
void PartySetValues(const uint8_t* packet, const char* line, std::initializer_list<std::pair<size_t, size_t>> fields,
                    bool messengerToo)
{
    DebugTrace("%s", line);
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    // Each pair is the offset in the member's element, then the offset in the packet. With {52, 6}
    // the four bytes at packet offset 6 end up at element offset 52.
    for (const auto& field : fields)
        PartyWrite(member, field.first, ReadLEI32(packet + field.second));
    if (messengerToo)
        PartyRefresh();
    else
        UIManager::SendEventIfCreated(UIID_PARTY_MEMBER_STATE, EVENT_INVALIDATE);
}

} // namespace

// Writes the position into the member's element: x and y as integers, z as a float between
// integers. An unknown index is ignored without a report, and no refresh event is sent.
void GameProxySetPartyMemberPosition(int32_t memberIndex, int32_t x, int32_t y, float z, int32_t value)
{
    CGameInfo* info = ProxyGameInfo();
    SPartyMemberInfo* member = info ? info->FindPartyMember(memberIndex) : nullptr;
    if (member == nullptr)
        return;
    PartyWrite(member, 76, x);
    PartyWrite(member, 80, y);
    WriteLEF32(member->element + 84, z);
    PartyWrite(member, 88, value);
}

// The packet's bytes are not read. It is reported on arrival but still applied: the player becomes
// leader and counts as in a party, while the member list is left alone.
void CSeparateHandler::sc_party_created(const uint8_t*, uint32_t)
{
    SERVER_INPUT_REPORT("false: 안쓰인다? (party created)");
    DebugTrace("sc_party_created");
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->SetPartyLeader(1);
        info->SetInParty(1);
    }
    if (UIManager* ui = PartyUi())
        ui->CloseWindow(UIID_PARTY_NAME_MAKE);
    PartySound(12);
    PartyChat(100, {});
    UIManager::SendEventIfCreated(UIID_MESSENGER, EVENT_SLOT_COUNT_CHANGED);
}

void CSeparateHandler::sc_party_disbanded(const uint8_t*, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    DebugTrace("sc_party_disbanded");
    PartySound(11);
    // The party's name has to be fetched before ClearPartyInfo runs on the same information.
    PartyChat(103, {info->GetPartyName()});
    info->ClearPartyInfo();
    GameProxyRefreshPartyWindow();
    UIManager::SendEventIfCreated(UIID_MESSENGER, EVENT_SLOT_COUNT_CHANGED);
}

// Rebuilds the party from scratch. The head holds the name at 4 to 44, the player's index at 45,
// the leader's at 49 and the loot option at 53; member records follow from 54.
void CSeparateHandler::sc_party_joined(const uint8_t* packet, uint32_t size)
{
    DebugTrace("sc_party_joined");
    // Must stay ahead of the count below, whose unsigned subtraction relies on a size of at least
    // 54.
    if (!CheckElementList("CSeparateHandler::sc_party_joined", packet, size, PARTY_JOIN_HEAD, PARTY_MEMBER_SIZE))
        return;
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t myIndex = ReadLEI32(packet + 45);
    const int32_t leaderIndex = ReadLEI32(packet + 49);
    // A packet of 342 bytes leaves 288 after the head, which makes 3 members.
    const uint32_t count = (size - PARTY_JOIN_HEAD) / PARTY_MEMBER_SIZE;
    // Clearing comes first so that members of an earlier party do not mix with the new ones. It
    // must also precede the setters below, which would otherwise be at risk of being undone.
    info->ClearPartyInfo();
    DebugTrace("sc_party_joined myindex(%d) leaderindex(%d) numPartyMember(%u)", myIndex, leaderIndex, count);
    for (uint32_t i = 0; i < count; ++i)
        info->AddPartyMember(packet + PARTY_JOIN_HEAD + size_t(i) * PARTY_MEMBER_SIZE, PARTY_MEMBER_SIZE);
    info->SetMyPartyIndex(myIndex);
    info->SetPartyLeaderIndex(leaderIndex);
    info->SetPartyLeader(myIndex == leaderIndex ? 1 : 0);
    info->SetInParty(1);
    info->SetPartyName(ReadText(packet + 4, PARTY_NAME_FIELD).c_str());
    info->SetPartyLootOption(packet[53]);
    // The party window is refreshed only from two members on; a party of one gets just the events
    // below.
    if (info->GetPartyMemberCount() > 1)
        GameProxyRefreshPartyWindow();
    PartyRefresh();
}

void CSeparateHandler::sc_party_member_added(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->AddPartyMember(packet + 2, PARTY_MEMBER_SIZE);
    // The record starts at packet offset 2 and its name at record offset 4, hence 6. It is the
    // same place that sc_party_member_connected rewrites in the element.
    const std::string name = ReadText(packet + 6, PARTY_MEMBER_NAME_FIELD);
    DebugTrace("sc_party_member_added %s", name.c_str());
    PartySound(10);
    PartyChat(102, {name});
    if (info->GetPartyMemberCount() > 1)
        GameProxyRefreshPartyWindow();
    PartyRefresh();
}

void CSeparateHandler::sc_party_seceded(const uint8_t* packet, uint32_t)
{
    PartyMemberLeft(packet, "sc_party_seceded %d %d");
}

void CSeparateHandler::sc_party_member_banned(const uint8_t* packet, uint32_t)
{
    PartyMemberLeft(packet, "PACKET_SC_PARTY_MEMBER_BANNED %d %d");
}

void CSeparateHandler::sc_party_invited(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_invited");
    const std::string inviter = ReadText(packet + 2, PARTY_MEMBER_NAME_FIELD);
    const std::string party = ReadText(packet + 28, PARTY_NAME_FIELD);
    // Both names are stored before the message box opens, so the invitation is already in place
    // when the box is shown.
    if (CGameInfo* info = ProxyGameInfo())
        info->SetPartyInvitation(inviter.c_str(), party.c_str());
    if (UIManager* ui = PartyUi())
        ui->ShowMessageBoxById(-1, -1, PARTY_INVITE_BOX, 1);
    PartySound(9);
    PartyChat(101, {inviter, party});
}

void CSeparateHandler::sc_party_member_connected(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_member_connected");
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    // Byte 30 of the element is the connection flag: 1 here, 0 in sc_party_member_disconnected. A
    // disconnected member stays in the list.
    member->element[30] = 1;
    // Eight bytes are copied unchanged, keeping the packet's byte order in the element.
    memcpy(member->element + 32, packet + 6, 8);
    // At most 25 bytes are read for a field of 26, so the name in the element keeps a terminating
    // zero.
    const std::string name = ReadText(packet + 14, PARTY_MEMBER_NAME_FIELD - 1);
    // The whole field is zeroed first, since the copy below writes no terminator and a shorter
    // name would keep the tail of a longer old one.
    memset(member->element + 4, 0, PARTY_MEMBER_NAME_FIELD);
    memcpy(member->element + 4, name.data(), name.size());
    PartyRefresh();
    PartyChat(104, {name});
}

void CSeparateHandler::sc_party_member_disconnected(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_member_disconnected");
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    member->element[30] = 0;
    PartyRefresh();
    PartyChat(105, {member->GetName()});
}

void CSeparateHandler::sc_party_changed_leader(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    const int32_t index = ReadLEI32(packet + 2);
    DebugTrace("sc_party_changed_leader %d", index);
    SPartyMemberInfo* member = PartyMember(info, packet);
    if (member == nullptr)
    {
        SERVER_INPUT_REPORT("false: 없는 파티원이 리더가 되다. index(%d)", index);
        return;
    }
    info->SetPartyLeaderIndex(index);
    // Whether the player leads is worked out anew on every change, so the former leader loses the
    // flag by the same line that gives it to the next.
    info->SetPartyLeader(info->GetMyPartyIndex() == index ? 1 : 0);
    PartyRefresh();
    PartyChat(109, {member->GetName()});
}

void CSeparateHandler::sc_party_option_changed(const uint8_t* packet, uint32_t)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetPartyLootOption(packet[2]);
    UIManager::SendEventIfCreated(UIID_PARTY_SETTING, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_party_member_state(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_member_state");
    CGameInfo* info = ProxyGameInfo();
    if (PartyMember(info, packet) == nullptr)
        return;
    // The member was looked up only to make sure it exists; the state is stored by index.
    // STATUS_SIZE bytes are taken from offset 6, so the packet has to be at least that much longer
    // than its head.
    info->SetPartyMember(ReadLEI32(packet + 2), packet + 6, SPartyMemberInfo::STATUS_SIZE);
    PartyRefresh();
}

void CSeparateHandler::sc_party_member_name(const uint8_t*, uint32_t)
{}

void CSeparateHandler::sc_party_update_member_lv(const uint8_t* packet, uint32_t)
{
    // Offsets 56, 64 and 72 are the slots that the hp, mp and lp packets fill with their second
    // value, so a level change rewrites those three and leaves the first values at 52, 60 and 68
    // alone.
    PartySetValues(packet, "sc_party_update_member_lv", {{56, 10}, {64, 14}, {72, 18}}, true);
}

void CSeparateHandler::sc_party_update_member_combat_job_lv(const uint8_t* packet, uint32_t)
{
    PartySetValues(packet, "sc_party_update_member_combat_job_lv", {{44, 6}}, true);
}

void CSeparateHandler::sc_party_update_member_life_job_lv(const uint8_t* packet, uint32_t)
{
    PartySetValues(packet, "sc_party_update_member_life_job_lv", {{48, 6}}, true);
}

void CSeparateHandler::sc_party_update_member_hp(const uint8_t* packet, uint32_t)
{
    // The two values go to neighbouring slots. The mp and lp packets have the same layout and
    // differ only in the element offsets, 8 and 16 bytes further on.
    PartySetValues(packet, "sc_party_update_member_hp", {{52, 6}, {56, 10}}, false);
}

void CSeparateHandler::sc_party_update_member_mp(const uint8_t* packet, uint32_t)
{
    PartySetValues(packet, "sc_party_update_member_mp", {{60, 6}, {64, 10}}, false);
}

void CSeparateHandler::sc_party_update_member_lp(const uint8_t* packet, uint32_t)
{
    PartySetValues(packet, "sc_party_update_member_lp", {{68, 6}, {72, 10}}, false);
}

void CSeparateHandler::sc_party_member_positions(const uint8_t* packet, uint32_t)
{
    // SGridPos turns the three packet floats into the grid form that the element stores, with x
    // and y as integers.
    const SGridPos pos(ReadLEF32(packet + 10), ReadLEF32(packet + 14), ReadLEF32(packet + 18));
    GameProxySetPartyMemberPosition(ReadLEI32(packet + 2), pos.x, pos.y, pos.z, ReadLEI32(packet + 6));
}

void CSeparateHandler::sc_party_changed_member_playing_job(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_changed_member_playing_job");
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    // This value is a single byte in both packet and element, so PartyWrite, which writes four,
    // would overwrite the bytes after it.
    member->element[42] = packet[6];
    DebugTrace("in->jobClass %d", packet[6]);
    PartyRefresh();
}

void CSeparateHandler::sc_party_member_add_def(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_member_add_def");
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    // An effect id of 0 marks a free slot and the first one found is taken. If none is free the
    // effect is dropped. Ids are not compared, so the same effect added twice fills two slots.
    for (SPartyMemberInfo::SEffect& effect : member->effects)
        if (effect.effectId == 0)
        {
            effect.effectId = ReadLEI32(packet + 6);
            for (int i = 0; i < 3; ++i)
                effect.values[i] = ReadLEI32(packet + 10 + 4 * i);
            break;
        }
    UIManager::SendEventIfCreated(UIID_PARTY_MEMBER_STATE, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_party_member_del_def(const uint8_t* packet, uint32_t)
{
    DebugTrace("sc_party_member_del_def");
    SPartyMemberInfo* member = PartyMember(ProxyGameInfo(), packet);
    if (member == nullptr)
        return;
    const int32_t effectId = ReadLEI32(packet + 6);
    // Only the first slot with this id is freed, so an effect held twice needs two packets to
    // vanish. Its values stay behind, and the next add overwrites them.
    for (SPartyMemberInfo::SEffect& effect : member->effects)
        if (effect.effectId == effectId)
        {
            effect.effectId = 0;
            break;
        }
    UIManager::SendEventIfCreated(UIID_PARTY_MEMBER_STATE, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_party_member_looted(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    const SPartyMemberInfo* member = PartyMember(info, packet);
    if (member == nullptr)
        return;
    const SItemInfo* item = info->FindItemInfo(ReadLEI32(packet + 6));
    // An item the client does not know gives no line, and neither does the player's own loot.
    if (item == nullptr || static_cast<uint64_t>(member->GetObjectId()) == info->GetPlayerId())
        return;
    PartyChat(111, {member->GetName(), item->name}, PARTY_CHAT_KIND);
}

void CSeparateHandler::sc_party_say(const uint8_t* packet, uint32_t size)
{
    CGameInfo* info = ProxyGameInfo();
    // The member index sits at offset 4 in this packet, not at 2 where PartyMember reads it, so
    // the lookup is done here.
    const SPartyMemberInfo* member = info ? info->FindPartyMember(ReadLEI32(packet + 4)) : nullptr;
    if (member == nullptr)
    {
        SERVER_INPUT_REPORT("!actorName.empty(): party chat of member %d not in the party", ReadLEI32(packet + 4));
        return;
    }
    const std::string actor = member->GetName();
    const std::string text = size > PARTY_SAY_HEAD ? ReadText(packet + PARTY_SAY_HEAD, size - PARTY_SAY_HEAD) : "";
    CGameWorld* world = ProxyGameWorld();
    // The object is found by the member's name and stays 0 without a world or when the name is not
    // found. Then there is neither emotion nor balloon, but the chat line can still appear.
    const uint64_t id = world ? world->FindIdByName(actor) : 0;
    // A text played as an emotion is not shown again as balloon or chat line.
    if (id != 0 && GameProxyPlayChatEmotion(id, text.c_str()))
        return;
    const int32_t kind = ReadLEI32(packet + 12);
    // A nonzero id also proves that the world exists, as it can only come from the lookup above.
    // Kind 0 shows balloon and chat, 1 the chat only, 2 the balloon only.
    if ((kind == 0 || kind == 2) && id != 0)
        world->ShowChatBalloon(id, text.c_str(), ReadLEI32(packet + 8));
    if (kind == 0 || kind == 1)
        PartyChat(96, {actor, text}, PARTY_CHAT_KIND);
}
