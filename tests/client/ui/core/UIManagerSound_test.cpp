// The interface sounds reach the sound system: a UI sound id plays its table file on the effect
// group, and opening or closing a window plays the sound of its kind.
#include "../../net/NetTestFixture.h"
#include "../../sound/SoundTestSupport.h"

#include "client/ui/core/UIManager.h"

#include <string>

namespace
{

// Needs no interface windows: the manager is asked for sounds directly and the test device shows
// what was loaded and which channels are live.
class UIManagerSoundTest : public NetTest
{
protected:
    void SetUp() override
    {
        // Two steps lead to a file: a UI sound id gives a sound id, and that gives a name, so 53
        // leads to 5 and "whisper.wav". The table is written before the base SetUp, so it is there
        // for whatever that loads.
        WriteXml("SoundInfo.xml", "<Sound><SoundNameRoot><SoundName id='1' name='page_open.wav'/>"
                                  "<SoundName id='2' name='page_close.wav'/><SoundName id='3' name='bag_open.wav'/>"
                                  "<SoundName id='4' name='bag_close.wav'/><SoundName id='5' name='whisper.wav'/>"
                                  "</SoundNameRoot><UIRoot><U UITypeID='4' SoundID='1'/><U UITypeID='5' SoundID='2'/>"
                                  "<U UITypeID='47' SoundID='3'/><U UITypeID='48' SoundID='4'/>"
                                  "<U UITypeID='53' SoundID='5'/></UIRoot></Sound>");
        NetTest::SetUp();
    }
};

TEST_F(UIManagerSoundTest, AnInterfaceSoundPlaysItsTableFile)
{
    SoundTestScope sound;
    UIManager::Get()->PlaySound(53);
    EXPECT_GE(sound.Channel("whisper.wav"), 0);
    EXPECT_EQ(sound.Device()->m_loads["whisper.wav"], 1);
}

TEST_F(UIManagerSoundTest, WindowsSoundByTheirKindWhenTheyOpenAndClose)
{
    // The inventory has its own pair of sounds, the next four windows share the page sounds, and
    // the last two are silent.
    const struct
    {
        int32_t uiid;
        bool opening;
        const char* file; // null: no sound
    } cases[] = {
        {UIID_INVENTORY, true, "bag_open.wav"},
        {UIID_INVENTORY, false, "bag_close.wav"},
        {12, true, "page_open.wav"},
        {31, false, "page_close.wav"},
        {95, true, "page_open.wav"},
        {85, false, "page_close.wav"},
        {6, true, nullptr},
        {84, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.uiid) + (c.opening ? " opening" : " closing"));
        // A new scope for each case, so a channel from the case before is not counted in this one.
        SoundTestScope sound;
        UIManager::Get()->PlayWindowSound(c.uiid, c.opening);
        const int live = sound.Device()->LiveChannelCount();
        if (c.file)
        {
            EXPECT_GE(sound.Channel(c.file), 0);
            // Exactly one channel: the window's own sound must not come with the general page
            // sound.
            EXPECT_EQ(live, 1);
        }
        else
            EXPECT_EQ(live, 0);
    }
}

} // namespace
