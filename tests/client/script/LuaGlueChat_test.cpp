// The chat window's functions and the chat commands: talk by channel with its balloon, echo
// and packet bytes, the command words, histories by line type and channel switching.
#include "LuaGlueTestHarness.h"

#include "client/app/AppMode.h"
#include "client/game/GameInfo.h"
#include "client/objects/ChatCommand.h"
#include "client/script/ProcessChat.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UISingleLineEditControlSupportedTag.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIRadioButton.h"
#include "support/net/PacketWriter.h"

#include <memory>

namespace
{
// Each of the four names is used twice, for a history and for a radio button. Lookups pass the
// class as well as the name, which keeps the two apart. The radio buttons share group 1.
std::string LuaGlueChatLayout()
{
    std::string xml = "<UIXmlFrame name='chat' x='0' y='0' width='600' height='300'>";
    for (const char* name : {"chatAll", "chatSystem", "chatLocalZone", "chatParty"})
    {
        xml += std::string("<Object class='UIChatHistory' name='") + name +
               "' x='0' y='0' width='600' height='200'><UIChatHistory lineheight='14' visibleheight='200'/></Object>";
        xml += std::string("<Object class='UIRadioButton' name='") + name +
               "' x='0' y='210' width='16' height='16'><UIRadioButton groupid='1'/></Object>";
    }
    // The limit of 3000 lets the long-talk test type up to 2802 bytes, so the cut at 2046 comes
    // from the sending side and not from the edit control.
    xml += "<Object class='UISingleLineEditControlSupportedTag' name='line' x='0' y='240' width='600' height='20'>"
           "<UIEditControl maxtext='3000'/></Object>"
           "<Object class='UICheckBox' name='Language' x='0' y='270' width='16' height='16'><UICheckBox/></Object>"
           "</UIXmlFrame>";
    return xml;
}

// The game mode's answer to the talk events: 2, 3 and 4 send talk, party and guild talk with the
// text and the talk pair; every event is recorded as "code:text:kind:time".
class LuaGlueChatMode : public CAppMode
{
public:
    // The two values are pointers: a to a zero-terminated text, b to two 32-bit integers. A null
    // text is recorded as empty and a null pair as "-".
    int32_t OnEvent(int32_t code, intptr_t a, intptr_t b) override
    {
        const char* text = reinterpret_cast<const char*>(a);
        const int32_t* pair = reinterpret_cast<const int32_t*>(b);
        events.push_back(std::to_string(code) + ":" + (text ? text : "") + ":" +
                         (pair ? std::to_string(pair[0]) + ":" + std::to_string(pair[1]) : "-"));
        // The packet number follows from the event code: 2 gives 157, 3 gives 158 and 4 gives 159.
        // Other codes are recorded only.
        if (code >= 2 && code <= 4)
            CNetworkMgr::Get()->SendPacket(155 + code, a, b);
        return 0;
    }
    std::vector<std::string> events;
};

class LuaGlueChatTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return LuaGlueChatLayout(); }
    // The marks are filled in order, so message 83 with "Hero" and "waves " reads "Hero does waves
    // ". Messages 79 and 82 take no values.
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{79, "no such command"},
                {82, "not to yourself"},
                {83, "%s does %s"},
                {86, "to %s: %s"},
                {99, "%s whispers %s"}};
    }

    // The mode is in place before the zone is entered, and the name is set after it. The recorded
    // UI calls are cleared last, so those made by the zone entry do not count in a test.
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        m_gameMode = std::make_unique<LuaGlueChatMode>();
        app.SetMode(m_gameMode.get());
        EnterZone();
        m_info->SetPlayerName("Hero"); // the zone entry starts a new player
        UIManager::Get()->ClearCalls();
    }
    void TearDown() override
    {
        // Detached before it is freed, since the app holds only a plain pointer to it.
        app.SetMode(nullptr);
        m_gameMode.reset();
        LuaGlueTest::TearDown();
    }
    std::unique_ptr<LuaGlueChatMode> m_gameMode;
    // Gives null when the frame has no such control. Lines() uses the result unchecked, so it
    // needs a frame that contains the named history.
    UIChatHistory* History(const char* name)
    {
        return dynamic_cast<UIChatHistory*>(frame->FindControl("UIChatHistory", name));
    }
    UIRadioButton* Radio(const char* name)
    {
        return dynamic_cast<UIRadioButton*>(frame->FindControl("UIRadioButton", name));
    }
    UISingleLineEditControlSupportedTag* Line()
    {
        return dynamic_cast<UISingleLineEditControlSupportedTag*>(
            frame->FindControl("UISingleLineEditControlSupportedTag", "line"));
    }
    // The lines of a history as their texts.
    std::vector<std::string> Lines(const char* name)
    {
        std::vector<std::string> out;
        // A line may consist of several pieces. They are joined so that the expected texts do not
        // depend on where a line was split.
        for (const SFlexLine& line : History(name)->GetLines().GetLines())
        {
            std::string text;
            for (const SFlexPiece& piece : line.pieces)
                text += piece.text;
            out.push_back(text);
        }
        return out;
    }
    // Types the line and presses Enter.
    void Say(const std::string& text)
    {
        // Replaces whatever the line held, then runs the same script function the window uses, so
        // channel and command handling are both passed through.
        Line()->SetText(text.c_str());
        Run("EnterChat(Frame)");
    }
    // Builds the expected bytes of a talk packet. The size covers everything: 2 bytes of type, 2
    // of size, 4 of time, 4 of kind, the text and its zero. "hello" gives 12 + 5 + 1 = 18. The
    // text is appended after Finish(), so its length has to be counted in beforehand.
    static std::vector<uint8_t> Talk(uint16_t type, const std::string& text, uint32_t kind)
    {
        PacketWriter w(type);
        w.U16(static_cast<uint16_t>(12 + text.size() + 1)).U32(2400).U32(kind);
        std::vector<uint8_t> p = w.Finish();
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        return p;
    }
    // The shorter form without time and kind: a 4-byte head, the text and its zero. "far" gives 4
    // + 3 + 1 = 8.
    static std::vector<uint8_t> Plain(uint16_t type, const std::string& text)
    {
        std::vector<uint8_t> p = PacketWriter(type).U16(static_cast<uint16_t>(4 + text.size() + 1)).Finish();
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        return p;
    }
    // The name sits in a fixed field of 26 bytes padded with zeros, so the head is 2 + 2 + 26 = 30
    // bytes. "Friend" with "two words " gives 30 + 10 + 1 = 41. The name passed in must not be
    // longer than the field.
    static std::vector<uint8_t> Whisper(const std::string& name, const std::string& text)
    {
        std::vector<uint8_t> p = PacketWriter(162).U16(static_cast<uint16_t>(30 + text.size() + 1)).Finish();
        std::vector<uint8_t> field(26, 0);
        std::copy(name.begin(), name.end(), field.begin());
        p.insert(p.end(), field.begin(), field.end());
        p.insert(p.end(), text.begin(), text.end());
        p.push_back(0);
        return p;
    }
};

TEST_F(LuaGlueChatTest, OrdinaryTalkByChannel)
{
    // Channel 0: console line, balloon, echo in "chatAll" and talk with kind 0 and 2400 ms.
    Say("hello");
    // Ordinary talk is tried as a console command as well. The console's refusal stays in its
    // history and does not stop the talk from being sent.
    EXPECT_EQ(GetConsoleHistory().back(), "unknown console command!! - hello");
    EXPECT_EQ(Lines("chatAll"), std::vector<std::string>{"Hero : hello"});
    EXPECT_EQ(Calls("ShowChatBalloon").size(), 1u);
    EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{Talk(157, "hello", 0)});
    // After sending, the line is empty and no edit control has the focus.
    EXPECT_EQ(Line()->GetText(), std::string());
    EXPECT_EQ(UIManager::Get()->GetFocusEdit(), nullptr);

    // Channel 1 shouts and channel 4 talks to the party, neither echoes.
    Run("ClickedChatType(Frame, 1)");
    Say("far");
    EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{Plain(163, "far")});
    Run("ClickedChatType(Frame, 4)");
    Say("team");
    EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{Talk(158, "team", 0)});
    // Still the one line from channel 0: neither the shout nor the party talk added an echo.
    EXPECT_EQ(Lines("chatAll").size(), 1u);
    // The world calls were not cleared in between, so this counts "hello", "far" and "team"
    // together.
    EXPECT_EQ(Calls("ShowChatBalloon").size(), 3u);

    // An empty line sends nothing; an unknown slash word gets system message 79 only.
    Say("");
    // The nil passed to SendChat below carries no text, so the word can only come from the edit
    // line filled here.
    Line()->SetText("/dance");
    Run("SendChat(Frame, nil)");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(UiCalled("AddChatMessage", 0));
}

class LuaGlueChatEmoticonTest : public LuaGlueChatTest
{
protected:
    // The emoticon file is written before the base set-up, so it already exists when the harness
    // starts.
    void SetUp() override
    {
        // "/wave" is emoticon 4 with effect 1 and motion 2.
        WriteXml("EmoticonInfo.xml", "<R><Emoticon id='4' name='wave' effectId='1' motionID='2'/></R>");
        LuaGlueChatTest::SetUp();
        // The expression is played on the player's object in the world. It is added only if the
        // zone entry has not already made one, since the id must stay unique.
        if (!CGameWorld::Get()->FindObject(m_info->GetPlayerId()))
        {
            ASSERT_TRUE(CGameWorld::Get()->AddObject(m_info->GetPlayerId(), OBJECT_KIND_PC, "Hero"));
        }
    }
};

TEST_F(LuaGlueChatEmoticonTest, AnEmoticonWordIsPlayedByThePlayerAndSentAsTalk)
{
    Say("/wave");
    const std::vector<SWorldCallRecord> played = Calls("SetTalkExpression");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].objectId, m_info->GetPlayerId());
    // The id, the effect and the motion from the file, in this order.
    EXPECT_EQ(played[0].args, (std::vector<int64_t>{4, 1, 2}));
    // The word goes out with its slash as ordinary talk of kind 0.
    EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{Talk(157, "/wave", 0)});
    // Nothing else: no balloon, no echo, no system message.
    EXPECT_TRUE(Calls("ShowChatBalloon").empty());
    EXPECT_TRUE(Lines("chatAll").empty());
    EXPECT_FALSE(UiCalled("AddChatMessage", 0));
}

TEST_F(LuaGlueChatTest, LongTalkIsCutAt2046BytesOnACharacterBoundary)
{
    // 1400 characters of two bytes each make 2800 bytes, well over the limit of 2046.
    std::string syllables;
    for (int i = 0; i < 1400; ++i)
        syllables += "\xC7\xD1";
    struct Case
    {
        std::string typed;
        size_t sent;
    };
    // The leading letters shift where the limit falls. With one letter, 1 + 2 * 1022 = 2045 bytes
    // fit, and one more character would end at 2047. With two letters, 2 + 2 * 1022 = 2046 fits
    // exactly.
    const Case cases[] = {
        {syllables, 2046},        // 1023 of the 1400 syllables
        {"a" + syllables, 2045},  // the next syllable would be split: it stays out
        {"ab" + syllables, 2046}, // two letters and 1022 syllables
    };
    for (const Case& c : cases)
    {
        Say(c.typed);
        // The expected text is a plain prefix of what was typed. At full length the size field
        // reads 12 + 2046 + 1 = 2059.
        EXPECT_EQ(TakePackets(), std::vector<std::vector<uint8_t>>{Talk(157, c.typed.substr(0, c.sent), 0)})
            << c.typed.size();
    }
}

TEST_F(LuaGlueChatTest, CommandWordsAndTheirPackets)
{
    struct Case
    {
        std::string line;
        std::vector<std::vector<uint8_t>> packets;
    };
    const std::string shout = KTEXT("/ㄴ");
    const std::string whisper = KTEXT("/귓속말");
    // The words after the command are rejoined with one space after each, so "two   words" becomes
    // "two words " with a trailing space. A name of 30 letters is cut to 24. Whispering to
    // oneself, and commands whose text is absent, send nothing. Words after the last command are
    // ignored, as its packet has no text.
    const Case cases[] = {
        {"/w", {}},
        {"/w Friend", {}},
        {"/w Friend  two   words", {Whisper("Friend", "two words ")}},
        {whisper + " Friend hi", {Whisper("Friend", "hi ")}},
        {"/w " + std::string(30, 'n') + " hi", {Whisper(std::string(24, 'n'), "hi ")}},
        {"/w Hero hi", {}},
        {"/s", {}},
        {"/s loud  voice", {Plain(163, "loud voice ")}},
        {shout + " x", {Plain(163, "x ")}},
        {KTEXT("/관") + std::string(" notice"), {Plain(9, "notice ")}},
        {"/oc waves", {Talk(157, "waves ", 1)}},
        {"/ob hums", {Talk(157, "hums ", 2)}},
        {"/p go", {Talk(158, "go ", 0)}},
        {"/P go", {Talk(158, "go ", 0)}},
        {"/g guild", {Talk(159, "guild ", 0)}},
        {KTEXT("/탈출") + std::string(" any words"), {PacketWriter(201).Finish()}},
    };
    for (const Case& c : cases)
    {
        TakePackets();
        // True means that the line was taken as a command, even where no packet follows, as for
        // "/w" alone.
        EXPECT_TRUE(ProcessChat(c.line.c_str(), frame)) << c.line;
        EXPECT_EQ(TakePackets(), c.packets) << c.line;
    }
    // False is the answer for lines that are no command: empty, only blanks, null, or an unknown
    // slash word.
    EXPECT_FALSE(ProcessChat("", frame));
    EXPECT_FALSE(ProcessChat("   ", frame));
    EXPECT_FALSE(ProcessChat(nullptr, frame));
    EXPECT_FALSE(ProcessChat("/unknown", frame));
    // Words are matched whole: "/whisperx" is not taken for a command that it merely begins with.
    EXPECT_EQ(GetChatCommandType("/whisperx"), CHAT_COMMAND_NONE);
    EXPECT_EQ(GetChatCommandType(KTEXT("/파티생성")), CHAT_COMMAND_PARTY_MAKE);
}

TEST_F(LuaGlueChatTest, CommandsShowTheirLinesAndWhisperWindows)
{
    // Whispering oneself: system message 82, nothing sent.
    ProcessChat("/w Hero", frame);
    // The own name is refused with and without a text behind it.
    ProcessChat("/w Hero hi", frame);
    EXPECT_TRUE(TakePackets().empty());
    // A whisper line in "chatAll" filled by position; the pop-up window only with the option.
    ProcessChat("/w Friend hi", frame);
    ProcessChat("/oc waves", frame);
    // The trailing spaces come from the way the words are rejoined.
    EXPECT_EQ(Lines("chatAll"), (std::vector<std::string>{"to Friend: hi ", "Hero does waves "}));
    // Compared with the option's current value, so the check holds whether the pop-up window is
    // switched on or off.
    EXPECT_EQ(UiCalled("AddWhisperChat", 0), m_info->GetPopupWhisperWindow() != 0);
    // Data texts with other marks show them as written.
    ProcessChat("/oc %n%x", frame);
    // The typed text is only a value for the second mark of message 83, so marks inside it are not
    // read as marks again.
    EXPECT_EQ(Lines("chatAll").back(), "Hero does %n%x ");
}

TEST_F(LuaGlueChatTest, HistoriesByLineTypeAndPieces)
{
    struct Case
    {
        int type;
        const char* text;
        std::vector<size_t> counts; // all, system, local zone, party
    };
    // "/n" breaks the line: "a/nb" gives two lines, and "x/n" gives two with an empty second one.
    // An empty text still adds one line, and a lone slash at the end breaks nothing. Types 0 to 5
    // reach "chatAll", 1 also the local zone, 2 the system, 4 the party and 5 all of these. Types
    // outside that range reach no history.
    const Case cases[] = {
        {0, "a/nb", {2, 0, 0, 0}}, {1, "x", {1, 0, 1, 0}},  {2, "x", {1, 1, 0, 0}}, {3, "x/n", {2, 0, 0, 0}},
        {4, "x", {1, 0, 0, 1}},    {5, "x", {1, 1, 1, 1}},  {6, "x", {0, 0, 0, 0}}, {0, "", {1, 0, 0, 0}},
        {0, "end/", {1, 0, 0, 0}}, {-1, "x", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // A fresh frame for every row, so the counts start from zero.
        LoadFrame(LuaGlueChatLayout());
        // The script call passes only the text. The line type is taken from the last message in
        // the game state, so it has to be set first.
        m_info->SetLastChatMessage("line", c.type);
        Run(std::string("SetChatHistory(Frame, '") + c.text + "')");
        const std::vector<size_t> counts = {Lines("chatAll").size(), Lines("chatSystem").size(),
                                            Lines("chatLocalZone").size(), Lines("chatParty").size()};
        EXPECT_EQ(counts, c.counts) << c.type << " " << c.text;
    }
    m_info->SetLastChatMessage("x", 0);
    EXPECT_EQ(String("ChatText()"), "x");
    Run("SetChatHistory(Frame, nil)");
}

TEST_F(LuaGlueChatTest, ChannelsSwitchHistoriesAndTabKeysStopAtTheEnds)
{
    struct Case
    {
        const char* call;
        int channel;
        const char* shown; // the one history shown, "" for unchanged
    };
    // The rows build on each other: each starts on the channel the row before it left, so their
    // order matters. Going up stops at 5 and going down stops at 0. The smallest and largest
    // 32-bit values are stored as given, and the tab keys leave them as they are.
    const Case cases[] = {
        {"ClickedChatType(Frame, 2)", 2, "chatSystem"},
        {"chat_UpTabKey(Frame)", 3, ""},
        {"chat_UpTabKey(Frame)", 4, "chatParty"},
        {"chat_UpTabKey(Frame)", 5, ""},
        {"chat_UpTabKey(Frame)", 5, ""},
        {"ClickedChatType(Frame, 0)", 0, "chatAll"},
        {"chat_DownTabKey(Frame)", 0, ""},
        {"ClickedChatType(Frame, 1)", 1, "chatLocalZone"},
        {"ClickedChatType(Frame, -2147483648)", -2147483648, ""},
        {"chat_DownTabKey(Frame)", -2147483648, ""},
        {"ClickedChatType(Frame, 2147483647)", 2147483647, ""},
        // The neighbour of the largest channel is not counted past it.
        {"chat_UpTabKey(Frame)", 2147483647, ""},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> before;
        for (const char* name : {"chatAll", "chatSystem", "chatLocalZone", "chatParty"})
            before.push_back(History(name)->IsShowed() ? name : "");
        Run(c.call);
        EXPECT_EQ(static_cast<int32_t>(m_info->GetChatSendType()), c.channel) << c.call;
        for (const char* name : {"chatAll", "chatSystem", "chatLocalZone", "chatParty"})
        {
            if (*c.shown)
            {
                // Checked for all four histories, so the chosen one must be visible and the other
                // three hidden.
                EXPECT_EQ(History(name)->IsShowed(), std::string(name) == c.shown) << c.call << " " << name;
            }
            if (*c.shown && std::string(name) == c.shown)
            {
                // The radio button of the same name must follow, also when the channel was changed
                // by a tab key.
                EXPECT_TRUE(Radio(name)->GetCheck()) << c.call;
            }
        }
        // Up and Down scroll only the channel's history; odd channels scroll nothing.
        Run("chat_UpKey(Frame); chat_DownKey(Frame)");
    }
    // Covers every call above, including the scrolling on channels that have no history of their
    // own: no missing control was reported.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueChatTest, MissingControlsReportTheirPointers)
{
    // An empty layout leaves a frame without controls, so every lookup in the calls below fails.
    LoadFrame("");
    Run("chat_Init(Frame)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"pLanguageCheck"});
    Run("EnterChat(Frame)");
    // The reports come in the order of the lookups, one for each missing control. SetChatHistory
    // below looks up other controls in another order, so the two lists differ.
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pChatAll", "pChatSystem", "pChatPlaceName", "pEdit"}));
    Run("SetChatHistory(Frame, 'x')");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pChatAll", "pChatPlaceName", "pChatSystem", "pChatParty"}));
    // Without an edit line there is no text, and nothing may be sent.
    EXPECT_TRUE(TakePackets().empty());
    // The check box argument of the language switch must be a check box.
    EXPECT_FALSE(Run("chat_CheckedLanguage(Frame, Frame)").empty());
}

TEST_F(LuaGlueChatTest, TheLanguageBoxStartsCheckedAndFocusIsReported)
{
    Run("chat_Init(Frame)");
    EXPECT_TRUE(dynamic_cast<UICheckBox*>(frame->FindControl("UICheckBox", "Language"))->GetCheck());
    EXPECT_FALSE(Bool("chat_GetChatFocus()"));
    Run("ChatFocusEvent()"); // the chat window is not open: nothing
    EXPECT_TRUE(TakeReports().empty());
}

// A line added to the chat reaches the sample chat window's tabs of its line type: the manager
// tells the window (event 0) and the window's script takes the line from the game state.
TEST_F(LuaGlueChatTest, ChatLinesReachTheSampleWindowsTabsOfTheirType)
{
    const std::string layout = LuaGlueSampleLayout("chat.xml");
    // Stops here if the sample file could not be read, since the counts below would mean nothing
    // on an empty frame.
    ASSERT_FALSE(layout.empty());
    const struct
    {
        int type;
        std::vector<size_t> counts; // all, system, local zone, party
    } cases[] = {
        {0, {1, 0, 0, 0}}, {1, {1, 0, 1, 0}}, {2, {1, 1, 0, 0}}, {3, {1, 0, 0, 0}},
        {4, {1, 0, 0, 1}}, {5, {1, 1, 1, 1}}, {6, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        LoadFrame(layout);
        // The manager finds the chat window through its slot, so the frame must be registered
        // before a line is added.
        UIManager::Get()->SetWindowSlot(UIID_CHAT, frame);
        UIManager::Get()->AddChatMessage("a line", c.type);
        const std::vector<size_t> counts = {Lines("chatAll").size(), Lines("chatSystem").size(),
                                            Lines("chatLocalZone").size(), Lines("chatParty").size()};
        EXPECT_EQ(counts, c.counts) << c.type;
        // Type 6 reaches no history, so the text can be compared only where "chatAll" received the
        // line.
        if (c.counts[0] == 1)
        {
            EXPECT_EQ(std::vector<std::string>{"a line"}, Lines("chatAll"));
        }
        // Emptied before the next pass loads another frame, so the slot does not keep pointing to
        // the old one.
        UIManager::Get()->SetWindowSlot(UIID_CHAT, nullptr);
    }
    TakeReports(); // the window's script file is not in this data folder
}
} // namespace
