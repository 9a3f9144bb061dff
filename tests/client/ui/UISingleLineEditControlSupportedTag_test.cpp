// The chat input with item links: typing and deleting around links in Korean text, links put
// in out of text order, the focus leaving and coming back, the tagged text through SetText and
// the history, the input limit, mouse selections fitted to links, where the link controls are
// drawn, and the layout saved and read back.
#include "client/ui/UISingleLineEditControlSupportedTag.h"

#include "client/game/ItemData.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/UIControlFactory.h"
#include "core/UiHiddenEditTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// Code page 949 texts of the cases.
constexpr const char* kTaggedGaNa = "\xB0\xA1\xB3\xAA"; // 가나
// Four bytes but three characters, since the Korean one takes two bytes. Byte ranges count it as 4
// and the input limit counts it as 3.
constexpr const char* kTaggedSword = "[\xB0\xCB]";      // [검]
constexpr const char* kTaggedHan = "\xC7\xD1";          // 한

SItemData TaggedEditItem(int32_t typeId)
{
    SItemData item;
    item.itemType = 102;
    item.linkKind = 1;
    item.typeId = typeId;
    return item;
}

// Builds the form in which GetTaggedText writes an item link. It holds only the type id, so the
// display text given to InsertTag can't be recovered from it.
std::string TaggedEditLink(int32_t typeId)
{
    return "{{item:" + std::to_string(typeId) + "}}";
}

class TaggedEditTest : public HiddenEditFixture
{
protected:
    void SetUp() override
    {
        HiddenEditFixture::SetUp();
        frame = AddFrame("chat", 0, 0, 400, 300);
        edit = new UISingleLineEditControlSupportedTag;
        edit->Create(10, 10, 300, 20, frame);
    }
    std::string Tagged()
    {
        std::string out;
        edit->GetTaggedText(out);
        return out;
    }
    // Counts only entries that still have a control, because an entry in the list may have a null
    // tag. The size of the list is therefore no measure of the links in the text.
    int LiveLinks() const
    {
        int n = 0;
        for (const auto& entry : edit->GetTags())
            n += entry.tag != nullptr;
        return n;
    }
    // The link controls are the edit's children. Comparing this count with LiveLinks shows a
    // control left behind after its link has gone.
    size_t LinkControls() const { return edit->GetChildren().size(); }
    // The assertion sits in a void helper, so a refused link ends only this helper. The calling
    // test goes on and fails again at its next comparison.
    void Insert(int32_t typeId, const char* text = kTaggedSword)
    {
        ASSERT_TRUE(edit->InsertTag(TaggedEditItem(typeId), text, edit->GetFont()));
    }
    void Press(SDL_Scancode scancode, SDL_Keycode sym) { Key(scancode, sym); }
    // SDL delivers typed text as UTF-8, while the edit's own text is in code page 949. The cases
    // therefore type one encoding and compare with the other.
    void TypeUtf8(const char* utf8)
    {
        SdlPushText(parent, utf8);
        SdlPumpMessages();
        Frame(-100, -100);
    }

    UIWindow* frame = nullptr;
    UISingleLineEditControlSupportedTag* edit = nullptr;
};
} // namespace

TEST_F(TaggedEditTest, TypingAndDeletingAroundALinkKeepsItOneUnit)
{
    enum Step
    {
        kInsert,
        kType,
        kHome,
        kEnd,
        kBackspace,
        kLeft
    };
    // Each row is one action and the state expected after it, and every row builds on the ones
    // before, so their order can't be changed. The utf8 field is read only for kType.
    struct
    {
        Step step;
        const char* utf8;
        std::string tagged;
        int links;
    } const steps[] = {
        {kInsert, nullptr, TaggedEditLink(501), 1},
        {kHome, nullptr, TaggedEditLink(501), 1},
        {kType, "\xEA\xB0\x80\xEB\x82\x98", std::string(kTaggedGaNa) + TaggedEditLink(501), 1}, // 가나
        {kEnd, nullptr, std::string(kTaggedGaNa) + TaggedEditLink(501), 1},
        {kType, "x", std::string(kTaggedGaNa) + TaggedEditLink(501) + "x", 1},
        {kLeft, nullptr, std::string(kTaggedGaNa) + TaggedEditLink(501) + "x", 1},
        {kLeft, nullptr, std::string(kTaggedGaNa) + TaggedEditLink(501) + "x", 1},                     // over the link
        {kType, "\xED\x95\x9C", std::string(kTaggedGaNa) + kTaggedHan + TaggedEditLink(501) + "x", 1}, // 한
        {kEnd, nullptr, std::string(kTaggedGaNa) + kTaggedHan + TaggedEditLink(501) + "x", 1},
        {kBackspace, nullptr, std::string(kTaggedGaNa) + kTaggedHan + TaggedEditLink(501), 1},
        // Backspace right after the link takes it whole, and its control goes with it.
        {kBackspace, nullptr, std::string(kTaggedGaNa) + kTaggedHan, 0},
        {kInsert, nullptr, std::string(kTaggedGaNa) + kTaggedHan + TaggedEditLink(501), 1},
    };
    // Typing and key presses go to the edit that has the focus, so it is taken before the first
    // step.
    edit->AcquireFocus();
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        const auto& s = steps[i];
        switch (s.step)
        {
        case kInsert: Insert(501); break;
        case kType: TypeUtf8(s.utf8); break;
        case kHome: Press(SDL_SCANCODE_HOME, SDLK_HOME); break;
        case kEnd: Press(SDL_SCANCODE_END, SDLK_END); break;
        case kBackspace: Press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE); break;
        case kLeft: Press(SDL_SCANCODE_LEFT, SDLK_LEFT); break;
        }
        // The two kLeft steps change no text. What they did shows in the typing after them: the
        // first passes "x", the second passes the whole link, so the new character lands before
        // the link and not inside its display text.
        EXPECT_EQ(Tagged(), s.tagged) << "step " << i;
        EXPECT_EQ(LiveLinks(), s.links) << "step " << i;
        EXPECT_EQ(LinkControls(), static_cast<size_t>(s.links)) << "step " << i;
    }
    // The shown text holds the display text; the byte range covers it after the Korean text.
    const std::string shown = std::string(kTaggedGaNa) + kTaggedHan + kTaggedSword;
    EXPECT_EQ(edit->GetShownText(), shown);
    // The new link is the last entry in the list. Its range starts after three Korean characters
    // of two bytes each, at 6, and ends after the four bytes of the display text, at 10.
    const auto& entry = edit->GetTags().back();
    EXPECT_EQ(entry.byteStart, 6);
    EXPECT_EQ(entry.byteEnd, static_cast<int>(shown.size()));
}

TEST_F(TaggedEditTest, ALinkPutInBeforeAnOlderOneReadsBackInTextOrder)
{
    edit->AcquireFocus();
    Type("ab");
    Insert(501);
    Press(SDL_SCANCODE_HOME, SDLK_HOME);
    Insert(502, "[Q]");
    // The link put in second stands first in the text, so reading the tagged form by order of
    // insertion would swap the two ids.
    EXPECT_EQ(Tagged(), TaggedEditLink(502) + "ab" + TaggedEditLink(501));
    EXPECT_EQ(edit->GetShownText(), std::string("[Q]ab") + kTaggedSword);
    // Drawn in text order: each control sits where its display text is drawn.
    edit->Draw();
    // The list itself keeps the order of insertion: entry 0 is link 501 at the end of the text and
    // entry 1 is link 502 at its start. Only the drawn positions follow the text.
    const auto& tags = edit->GetTags();
    ASSERT_EQ(tags.size(), 2u);
    const int left = 2 + edit->GetScroll();
    EXPECT_EQ(tags[1].tag->GetX(), left);
    // Link 501 follows "[Q]ab", which is five bytes, so its x is the left edge plus the width of
    // those five.
    EXPECT_EQ(tags[0].tag->GetX(), left + edit->GetTextExtent("[Q]ab", 5, edit->GetFont()).cx);
}

TEST_F(TaggedEditTest, TheFocusLeavingAndComingBackLeavesTheLinksWhereTheyAre)
{
    auto* other = new UISingleLineEditControl;
    other->Create(10, 40, 300, 20, frame);
    // The text is set before the edit has the focus. Taking the focus must then hand both the text
    // and the link ranges over to the hidden edit.
    edit->SetText((std::string(kTaggedGaNa) + TaggedEditLink(501) + kTaggedHan + TaggedEditLink(502) + "z").c_str());
    edit->AcquireFocus();
    const std::string tagged = Tagged();
    const std::vector<UIHiddenEdit::STag> ranges = hidden.GetTags();
    ASSERT_EQ(ranges.size(), 2u);
    // The hidden edit counts characters, not bytes, and its ranges start from 1 and include both
    // ends. Two Korean characters come first, so the five characters of "[501]" are numbers 3 to
    // 7.
    EXPECT_EQ(ranges[0].start, 3);
    EXPECT_EQ(ranges[0].end, 7); // "[501]" after two characters
    // Several rounds are run because a range that shifts by one at each change of focus would add
    // up.
    for (int round = 0; round < 3; ++round)
    {
        other->AcquireFocus();
        // This goes into the other edit, which has the focus now. The first edit must keep its own
        // text and links meanwhile and not pick up the "q".
        Type("q");
        edit->Draw(); // drawn without the focus: the links stay
        EXPECT_EQ(Tagged(), tagged) << round;
        edit->AcquireFocus();
        ASSERT_EQ(hidden.GetTags().size(), 2u) << round;
        for (size_t i = 0; i < ranges.size(); ++i)
        {
            EXPECT_EQ(hidden.GetTags()[i].start, ranges[i].start) << round;
            EXPECT_EQ(hidden.GetTags()[i].end, ranges[i].end) << round;
            EXPECT_EQ(hidden.GetTags()[i].value, ranges[i].value) << round;
        }
        EXPECT_EQ(Tagged(), tagged) << round;
    }
    // The handed-back ranges still work: Backspace after the second link removes it whole.
    Press(SDL_SCANCODE_END, SDLK_END);
    // End puts the cursor behind the "z", and one step left puts it right behind the second link,
    // where Backspace must take the link as one unit.
    Press(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Press(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(Tagged(), std::string(kTaggedGaNa) + TaggedEditLink(501) + kTaggedHan + "z");
    EXPECT_EQ(LinkControls(), 1u);
}

TEST_F(TaggedEditTest, SetTextKeepsPlainTextAndItemLinksOnly)
{
    // A link that comes in through SetText has no display text of its own, so an item link shows
    // its type id in brackets, as in "[501]". Colour and size tags go and the text around them
    // stays, and the line code /n is dropped in a one-line edit.
    struct
    {
        const char* text;
        std::string tagged;
        std::string shown;
    } const cases[] = {
        {"{{color:FF0000}}red", "red", "red"},
        {"ab{{item:501}}cd", "ab" + TaggedEditLink(501) + "cd", "ab[501]cd"},
        {"\xC7\xD1{{item:7}}", std::string(kTaggedHan) + TaggedEditLink(7), std::string(kTaggedHan) + "[7]"},
        {"{{char:7}}x{{skill:9}}", "x", "x"}, // no display text, so no link
        {"a/nb{{size:20}}c", "abc", "abc"},
        {"", "", ""},
    };
    // Every case runs first without the focus and then with it, since the hidden edit holds a
    // second copy of the text only while focused. The cases share one edit, so each must also
    // clear the links of the one before.
    for (const bool focused : {false, true})
    {
        if (focused)
            edit->AcquireFocus();
        for (const auto& c : cases)
        {
            edit->SetText(c.text);
            EXPECT_EQ(Tagged(), c.tagged) << c.text << " focused " << focused;
            EXPECT_EQ(edit->GetShownText(), c.shown) << c.text << " focused " << focused;
            EXPECT_EQ(LinkControls(), static_cast<size_t>(LiveLinks())) << c.text;
            if (focused)
            {
                // The hidden edit holds UTF-16, so its text is turned into code page 949 before it
                // is compared with the shown text.
                EXPECT_EQ(OsUtf16ToCp949(hidden.GetText()), c.shown) << c.text;
            }
        }
    }
}

TEST_F(TaggedEditTest, TheHistoryBringsLinksBackAsLinks)
{
    edit->AcquireFocus();
    Type("hi");
    Insert(501);
    // Return puts the current text into the history, and the test then empties the edit itself.
    // The newest text comes first, so "two" is at index 0 and the text with the link at 1.
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    edit->SetText("");
    Type("two");
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    edit->SetText("");
    ASSERT_EQ(edit->GetHistory().size(), 2u);
    EXPECT_EQ(edit->GetHistory()[1], "hi" + TaggedEditLink(501)) << "the history keeps the tagged form";
    // Index -1 means that no history text is chosen. With two texts stored, a third Up moves the
    // index to 2, one past the oldest, without changing the text, so the first Down only brings
    // the index back to 1.
    struct
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        std::string tagged;
        int index;
    } const steps[] = {
        {SDL_SCANCODE_UP, SDLK_UP, "two", 0},
        {SDL_SCANCODE_UP, SDLK_UP, "hi" + TaggedEditLink(501), 1},
        {SDL_SCANCODE_UP, SDLK_UP, "hi" + TaggedEditLink(501), 2}, // past the oldest: the text stays
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "hi" + TaggedEditLink(501), 1},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "two", 0},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "", -1},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, "", -1},
    };
    for (const auto& s : steps)
    {
        Key(s.scancode, s.sym);
        EXPECT_EQ(Tagged(), s.tagged) << s.index;
        EXPECT_EQ(edit->GetHistoryIndex(), s.index);
    }
    // The walk ended at -1 with an empty edit, so two presses of Up reach the older text again and
    // its link has to be built anew.
    Key(SDL_SCANCODE_UP, SDLK_UP);
    Key(SDL_SCANCODE_UP, SDLK_UP);
    ASSERT_EQ(LinkControls(), 1u);
    const auto* tag = edit->GetTags().front().tag;
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetItemData().typeId, 501) << "the recalled link carries its item for the tooltip";
    // The history kept only the tagged form, so the recalled link shows "[501]" and no longer the
    // display text it was first put in with.
    EXPECT_EQ(edit->GetShownText(), "hi[501]");
}

TEST_F(TaggedEditTest, TheInputLimitRefusesLinksThatDoNotFitWhole)
{
    edit->SetMaxText(8);
    // The limit counts characters. The last case has three Korean characters and "[5]", which is 6
    // characters but 9 bytes, and would be refused if bytes were counted. A link that doesn't fit
    // is left out whole, while plain text is cut at the limit.
    struct
    {
        const char* text;
        std::string tagged;
    } const cases[] = {
        {"abc{{item:501}}", "abc" + TaggedEditLink(501)}, // 8 characters exactly
        {"abcd{{item:501}}", "abcd"},                     // the link would make 9
        {"abcdefghij", "abcdefgh"},
        {"\xC7\xD1\xC7\xD1\xC7\xD1{{item:5}}", std::string(kTaggedHan) + kTaggedHan + kTaggedHan + TaggedEditLink(5)},
    };
    for (const auto& c : cases)
    {
        edit->SetText(c.text);
        EXPECT_EQ(Tagged(), c.tagged) << c.text;
    }
    edit->SetText("abcdef");
    // A refused link must leave no trace: 6 + 3 = 9 goes over the limit of 8, so the text stays as
    // it was and no control is added.
    EXPECT_FALSE(edit->InsertTag(TaggedEditItem(501), kTaggedSword, edit->GetFont())) << "6 + 3 characters";
    EXPECT_EQ(Tagged(), "abcdef");
    EXPECT_EQ(LinkControls(), 0u);
    // There is still room for two characters here, so it is the empty display text that makes the
    // edit refuse the link, not the limit.
    EXPECT_FALSE(edit->InsertTag(TaggedEditItem(501), "", edit->GetFont())) << "an empty link";
}

TEST_F(TaggedEditTest, AMouseSelectionEndingInsideALinkFitsToItsEdges)
{
    edit->SetText(("ab" + TaggedEditLink(501) + "cd").c_str()); // "ab[501]cd"
    edit->AcquireFocus();
    const std::string shown = edit->GetShownText();
    // Gives the width in pixels of the first bytes of the shown text, so the mouse positions
    // follow the font in use instead of being fixed numbers.
    auto xAfter = [&](int bytes) { return edit->GetTextExtent(shown.c_str(), bytes, edit->GetFont()).cx; };
    // In "ab[501]cd" the link takes bytes 2 to 7. The point halfway between the ends of bytes 4
    // and 5 is therefore inside it, whatever the width of a character.
    const int insideLink = (xAfter(4) + xAfter(5)) / 2; // within "[501]"
    // The press sets the anchor, and the end moves to the edge of the link that faces the anchor:
    // 2 when coming from the left, 7 when coming from the right. The link itself stays unselected,
    // so the second case covers just "cd".
    struct
    {
        int pressAt;
        int anchor;
        int end;
    } const cases[] = {
        {0, 0, 2},             // dragged right: the end stops before the link
        {xAfter(9) + 1, 9, 7}, // dragged left: the end stops after it
        {xAfter(1) + 1, 1, 2},
    };
    for (const auto& c : cases)
    {
        edit->OnTextMouseDown(c.pressAt, 5);
        edit->OnTextMouseMove(insideLink, 5);
        edit->OnTextMouseUp(insideLink, 5);
        EXPECT_EQ(edit->GetAnchor(), c.anchor) << c.pressAt;
        EXPECT_EQ(edit->GetEnd(), c.end) << c.pressAt;
    }
}

TEST_F(TaggedEditTest, TheFactoryBuildsItAndItsLayoutReadsBackAsSaved)
{
    EXPECT_EQ(GetControlTypeId("UISingleLineEditControlSupportedTag"), 7);
    const char* layout = R"(<Object class="UISingleLineEditControlSupportedTag" name="line">
  <UIWindow />
  <UIEditControl maxtext="60">
    <Font fontheight="12" fontcolor="200 210 220" />
  </UIEditControl>
  <UISingleLineEditControl havehistory="1" maxhistory="20" bgcolor="0 0 0 0" usemaskchar="0" maskchar="*" />
</Object>)";
    TiXmlDocument doc;
    doc.Parse(layout);
    ASSERT_FALSE(doc.Error());
    std::vector<std::string> printed;
    // The first pass reads the layout above and the second reads what the first one saved, so the
    // passes depend on their order. Anything lost or changed in saving shows up as a difference
    // between the two prints.
    TiXmlElement saved[2] = {TiXmlElement("Object"), TiXmlElement("Object")};
    for (int pass = 0; pass < 2; ++pass)
    {
        TiXmlElement* source = pass == 0 ? doc.RootElement() : &saved[0];
        auto* made = dynamic_cast<UISingleLineEditControlSupportedTag*>(CreateControlByTypeId(7));
        ASSERT_NE(made, nullptr);
        made->LoadWindowXml(source);
        made->Create(0, 0, 200, 20, frame); // owned by the frame
        // The part of the layout for the class is read after Create, into a control that already
        // has its place in the frame.
        made->LoadClassXml(source);
        EXPECT_EQ(made->GetClassName(), std::string("UISingleLineEditControlSupportedTag"));
        EXPECT_EQ(made->GetMaxText(), 60);
        made->SetText(("a" + TaggedEditLink(501)).c_str()); // links are never saved
        made->SaveXml(&saved[pass]);
        TiXmlPrinter printer;
        saved[pass].Accept(&printer);
        // The printer ends with this pass, so its text is copied into a string before the two are
        // compared.
        printed.push_back(printer.CStr());
    }
    EXPECT_EQ(printed[0], printed[1]);
    EXPECT_EQ(printed[0].find("501"), std::string::npos);
}
