// The NPC dialogue and quest packets: dialogue texts, choices and the end of a talk, the quest
// board, the player's quest list and its changes, the quest report dialogue, and the expression
// of an object. Every text is read within the packet and ends there at the latest.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/PacketReader.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <string>

namespace
{

// A board record is just these 8 bytes, while in the quest list the same 8 bytes are followed by a
// text of varying length.
constexpr uint32_t QUEST_RECORD_SIZE = 8;
constexpr uint32_t QUEST_LIST_HEAD = 20;
// The quest id takes bytes 4 to 7 and a single byte follows at 8, so the text of a quest state
// starts at 9.
constexpr uint32_t QUEST_STATE_HEAD = 9;

// Gives null while no UI manager exists, so callers test the result before touching a window.
UIManager* DialogueHandlerUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// The text from the head to the end of the packet, whether or not the server ended it.
std::string DialogueTailText(const uint8_t* packet, uint32_t size, uint32_t head)
{
    // The comparison protects the unsigned subtraction: with size 10 and head 12, size - head
    // would wrap to a length of about four billion. A packet that ends exactly at its head gives
    // an empty text.
    return size > head ? ReadText(packet + head, size - head) : std::string();
}

void DialogueShowQuestProcess()
{
    if (UIManager* ui = DialogueHandlerUi())
    {
        if (!ui->IsWindowShowed(UIID_QUEST_PROCESS))
            ui->ShowWindow(UIID_QUEST_PROCESS, true);
        // Sent even if the window was already open, because ShowWindow is skipped then and this
        // event is what tells the window that the quests changed.
        ui->SendEvent(UIID_QUEST_PROCESS, EVENT_INVALIDATE);
    }
}

void DialogueCloseIfShown(UIManager* ui, int32_t uiid)
{
    if (ui->IsWindowShowed(uiid))
        ui->CloseWindow(uiid);
}

} // namespace

void CSeparateHandler::sc_talk(const uint8_t* packet, uint32_t size)
{
    // The 64-bit id fills bytes 4 to 11, which puts the text at 12.
    GameProxyShowNpcTalk(ReadId64(packet + 4), DialogueTailText(packet, size, 12).c_str());
}

void CSeparateHandler::sc_talk_choices(const uint8_t* packet, uint32_t size)
{
    // Choices take the same path as a plain talk; telling the two apart is left to what the text
    // holds.
    GameProxyShowNpcTalk(ReadId64(packet + 4), DialogueTailText(packet, size, 12).c_str());
}

void CSeparateHandler::sc_talk_end(const uint8_t*, uint32_t)
{
    UIManager* ui = DialogueHandlerUi();
    if (ui != nullptr)
        ui->CloseWindow(UIID_TALK);
    // The talk is ended in the game state even when there is no UI, so the early return for a
    // missing UI has to stay below this call.
    GameProxyEndNpcTalk();
    if (ui == nullptr)
        return;
    // These windows close together with the talk, whether or not the talk opened them.
    for (int32_t uiid :
         {UIID_POST, UIID_POST_DETAIL, UIID_SEND_POST, UIID_GUILD_MAKE, UIID_SKILLLEARN_COMBAT, UIID_SKILLLEARN_LIFE})
        DialogueCloseIfShown(ui, uiid);
    if (ui->IsWindowShowed(UIID_BOARD))
    {
        ui->CloseWindow(UIID_BOARD);
        // The quest window of the board is hidden rather than closed, unlike the board and its
        // reward window.
        ui->ShowWindow(UIID_BOARD_QUEST, false);
        ui->CloseWindow(UIID_BOARD_QUEST_REWARD);
        ui->PlayWindowSound(UIID_BOARD, false);
    }
    DialogueCloseIfShown(ui, UIID_CHOICE_COMBAT_JOB);
}

void CSeparateHandler::sc_board_quests(const uint8_t* packet, uint32_t size)
{
    if (!CheckElementList("CSeparateHandler::sc_board_quests", packet, size, 4, QUEST_RECORD_SIZE))
        return;
    // The 4 head bytes are not part of the list: a packet of 28 bytes holds (28 - 4) / 8 = 3
    // records.
    if (CGameInfo* info = ProxyGameInfo())
        info->SetBoardQuests(packet + 4, (size - 4) / QUEST_RECORD_SIZE);
    if (UIManager* ui = DialogueHandlerUi())
    {
        if (!ui->IsWindowShowed(UIID_BOARD))
            ui->OpenWindow(UIID_BOARD);
        ui->SendEvent(UIID_BOARD, EVENT_INVALIDATE);
    }
}

void CSeparateHandler::sc_quest_list(const uint8_t* packet, uint32_t size)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The reader is bounded by the length field and never by more than the packet.
    uint32_t length = ReadLE16(packet + 2);
    // The smaller of the two lengths wins. A length field of 40 in a packet of 60 bytes reads 40,
    // and a field of 80 reads 60.
    if (length != size)
    {
        SERVER_INPUT_REPORT("size==in->size: quest list of length %u in a packet of %u bytes", length, size);
        if (length > size)
            length = size;
    }
    // The packet carries the whole list, so the old quests go first and do not mix with the new
    // ones.
    info->ClearQuests();
    CPacketReader reader;
    reader.Attach(packet, length);
    if (const uint8_t* head = reader.Read(QUEST_LIST_HEAD))
        info->SetQuestListValue(ReadLE32(head + 16));
    else
        SERVER_INPUT_REPORT("NULL!=pk: a quest list without its head");
    // Each record has the quest id in bytes 0 to 3 and one value in byte 4, then its text. The
    // loop ends when fewer than 8 bytes are left.
    while (const uint8_t* record = reader.Read(QUEST_RECORD_SIZE))
    {
        // A text the packet cuts before its zero ends at the packet's end.
        const uint32_t remain = reader.GetRemain();
        const std::string text = remain ? ReadText(reader.Current(), remain) : std::string();
        const int32_t questId = static_cast<int32_t>(ReadLE32(record));
        // The quest is added before its process text is parsed, since the parse refers to it by
        // id.
        info->AddQuest(questId, record[4]);
        info->ParseProcessString(questId, text.c_str());
        PrintConsole("퀘스트리스트 %s", text.c_str());
        // The extra 1 steps over the ending zero: "abc" with 10 bytes left consumes 4. If the
        // packet ends right after "abc", 3 bytes remain and the cap below keeps the read at 3.
        const uint32_t consumed = static_cast<uint32_t>(text.size()) + 1;
        if (reader.Read(consumed > remain ? remain : consumed) == nullptr)
            break;
    }
    if (UIManager* ui = DialogueHandlerUi())
    {
        if (!ui->IsWindowShowed(UIID_QUEST_PROCESS))
            ui->ShowWindow(UIID_QUEST_PROCESS, true);
        ui->SendEvent(UIID_QUEST_PROCESS, EVENT_INVALIDATE);
    }
    // Runs after the loop, when the quests it may refer to are in the list again.
    info->RestoreCheckedQuests();
}

void CSeparateHandler::sc_quest_acquired(const uint8_t* packet, uint32_t size)
{
    GameProxyAddQuest(static_cast<int32_t>(ReadLE32(packet + 4)), DialogueTailText(packet, size, 8).c_str());
}

void CSeparateHandler::sc_quest_deleted(const uint8_t* packet, uint32_t)
{
    GameProxyRemoveQuest(static_cast<int32_t>(ReadLE32(packet + 2)));
}

void CSeparateHandler::sc_update_quest_state(const uint8_t* packet, uint32_t size)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // Length 9 carries no text: the quest state gets an empty one.
    const std::string text = DialogueTailText(packet, size, QUEST_STATE_HEAD);
    const int32_t questId = static_cast<int32_t>(ReadLE32(packet + 4));
    PrintConsole("sc_update_quest_state%d %d %s", questId, packet[8], text.c_str());
    // The byte at 8 goes to the console line alone; the quest state is updated from the id and the
    // text.
    info->UpdateQuestState(questId, text.c_str());
    DialogueShowQuestProcess();
}

void CSeparateHandler::sc_change_quest_subject(const uint8_t* packet, uint32_t)
{
    // This packet has no text and its id sits at byte 2, not at byte 4 as in the quest packets
    // that carry a text.
    const int32_t questId = static_cast<int32_t>(ReadLE32(packet + 2));
    PrintConsole("sc_change_quest_subject  %d %d %d", questId, packet[6], packet[7]);
    if (CGameInfo* info = ProxyGameInfo())
        info->ChangeQuestSubject(questId, packet[6], packet[7]);
}

void CSeparateHandler::sc_quest_failed(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ShowMessageBox("퀘스트 실패", 0, -1, -1);
    info->SetQuestFailed(static_cast<int32_t>(ReadLE32(packet + 2)));
}

void CSeparateHandler::sc_quest_report_talk(const uint8_t* packet, uint32_t size)
{
    // The packet has the quest id at 4 before the 64-bit id at 8, while the call takes them the
    // other way round.
    GameProxyShowQuestReport(ReadId64(packet + 8), static_cast<int32_t>(ReadLE32(packet + 4)),
                             DialogueTailText(packet, size, 16).c_str());
}

void CSeparateHandler::sc_quest_completed(const uint8_t* packet, uint32_t)
{
    GameProxyCompleteQuest(static_cast<int32_t>(ReadLE32(packet + 2)));
}

void CSeparateHandler::sc_update_expression(const uint8_t* packet, uint32_t)
{
    // The object id covers bytes 2 to 9, so the icon value is the byte at 10.
    if (CGameWorld* world = ProxyGameWorld())
        world->SetQuestIcon(ReadId64(packet + 2), packet[10]);
}
