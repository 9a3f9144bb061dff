/*
 * Writes small cursor layouts and images into a data folder, loads them, and judges the result by
 * the recorded device calls and the assertion reports. The fixture redirects the data path and
 * turns call recording on, and each test writes its set before making the object that reads it.
 * Reading the cursor calls also empties the log, so a check sees just the calls made since the
 * last clearing. The final test takes the same set through the device manager, which adds
 * visibility, a refresh countdown and device loss.
 */
#include "client/ui/core/UICursor.h"

#include "UiCoreTestSupport.h"
#include "client/util/DataPath.h"
#include "platform/os/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class UICursorTest : public UiCoreFixture
{
protected:
    void SetUp() override
    {
        UiCoreFixture::SetUp();
        // The data path is a static setting that outlives the test, so the old one is kept here
        // and put back in TearDown.
        CDataPath::GetDataPath("", m_dataPath);
        CDataPath::SetDataPath("data\\");
        D3D9SetCallRecording(device, true);
        WriteTga("data/ui/arrow.tga", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFF));
        WriteTga("data/ui/hand.tga", 8, 8, std::vector<uint32_t>(64, 0xFF00FF00));
    }
    void TearDown() override
    {
        CDataPath::SetDataPath(m_dataPath.c_str());
        UiCoreFixture::TearDown();
    }
    void WriteSet(const std::string& body) { folder.Write("data/ui/uixml/cursor.xml", body); }
    // The cursor calls the device saw since the last look.
    std::vector<std::string> CursorCalls()
    {
        // The prefix match at position 0 lets the logged arguments follow the call's name.
        std::vector<std::string> out;
        for (const std::string& call : D3D9GetCallLog(device))
            if (call.rfind("SetCursorProperties", 0) == 0 || call.rfind("ShowCursor", 0) == 0)
                out.push_back(call);
        // The whole log goes, other calls included, so a second look straight after returns
        // nothing.
        D3D9ClearCallLog(device);
        return out;
    }
    std::string m_dataPath;
};

// Three states are declared, but the element for state 1 is not a CursorImage and leaves that
// state without a file. State 2 gives no hotSpotY, which must then read as 0.
const char kCursorTestSet[] = "<Cursors numCursor=\"3\">"
                              "<CursorImage state=\"0\" filename=\"arrow.tga\" hotSpotX=\"1\" hotSpotY=\"2\"/>"
                              "<Other state=\"1\" filename=\"hand.tga\"/>"
                              "<CursorImage state=\"2\" filename=\"hand.tga\" hotSpotX=\"3\"/>"
                              "</Cursors>";
} // namespace

TEST_F(UICursorTest, StatesLoadOnceAndAStateWithoutImageKeepsThePreviousOne)
{
    WriteSet(kCursorTestSet);
    UICursor cursor;
    // No load call stands before this line: constructing the cursor has already read the set,
    // before any device is known.
    EXPECT_EQ(cursor.GetStateCount(), 3);
    EXPECT_EQ(cursor.GetFileName(1), "");
    EXPECT_EQ(cursor.GetHotSpotY(0), 2);
    EXPECT_EQ(cursor.GetHotSpotY(2), 0);
    cursor.SetDevice(device);
    D3D9ClearCallLog(device);
    cursor.SetState(0);
    cursor.SetState(0);
    EXPECT_TRUE(cursor.IsStateLoaded(0));
    EXPECT_EQ(CursorCalls(), (std::vector<std::string>{"SetCursorProperties(1, 2)", "ShowCursor(1)",
                                                       "SetCursorProperties(1, 2)", "ShowCursor(1)"}));
    // State 1 has no image, so both lookups report and no SetCursorProperties follows. The device
    // keeps the arrow although GetState moves on to 1.
    cursor.SetState(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"m_cursorTextures[iState]", "m_vpCursorSurface[cursorState]"}));
    EXPECT_EQ(CursorCalls(), std::vector<std::string>{"ShowCursor(1)"});
    EXPECT_EQ(cursor.GetState(), 1);
    cursor.SetState(2);
    EXPECT_EQ(CursorCalls(), (std::vector<std::string>{"SetCursorProperties(3, 0)", "ShowCursor(1)"}));
    cursor.Refresh();
    EXPECT_EQ(CursorCalls().size(), 2u);
}

TEST_F(UICursorTest, WithoutADeviceNothingHappensNotEvenTheState)
{
    WriteSet(kCursorTestSet);
    UICursor cursor;
    // State 2 exists in the set, so only the missing device can keep the state at 0.
    cursor.SetState(2);
    EXPECT_EQ(cursor.GetState(), 0);
    cursor.Show(false);
    EXPECT_TRUE(CursorCalls().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(UICursorTest, BadEntriesAreSkippedAndTheCountIsBounded)
{
    struct Case
    {
        const char* name;
        std::string body;
        int count;
        std::vector<std::string> files;
    };
    // Without numCursor there are 10 states, so state 9 is the last that fits. With a count of 2
    // the states are 0 and 1, and state 2 is dropped.
    const Case cases[] = {
        {"no count",
         "<C><CursorImage state=\"9\" filename=\"a.tga\"/></C>",
         10,
         {"", "", "", "", "", "", "", "", "", "a.tga"}},
        {"state past the count", "<C numCursor=\"2\"><CursorImage state=\"2\" filename=\"a.tga\"/></C>", 2, {"", ""}},
        {"negative state", "<C numCursor=\"1\"><CursorImage state=\"-1\" filename=\"a.tga\"/></C>", 1, {""}},
        {"no state", "<C numCursor=\"1\"><CursorImage filename=\"a.tga\"/></C>", 1, {""}},
        {"no file", "<C numCursor=\"1\"><CursorImage state=\"0\"/></C>", 1, {""}},
        {"outside the folder", "<C numCursor=\"1\"><CursorImage state=\"0\" filename=\"..\\..\\a.tga\"/></C>", 1, {""}},
        {"huge count", "<C numCursor=\"100000000\"/>", UICursor::kMaxCursorStates,
         std::vector<std::string>(UICursor::kMaxCursorStates)},
        {"negative count", "<C numCursor=\"-5\"/>", 0, {}},
        {"not XML", "<<<", 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteSet(c.body);
        UICursor cursor;
        EXPECT_EQ(cursor.GetStateCount(), c.count);
        std::vector<std::string> files;
        for (int i = 0; i < cursor.GetStateCount(); ++i)
            files.push_back(cursor.GetFileName(i));
        EXPECT_EQ(files, c.files);
        cursor.SetDevice(device);
        cursor.SetState(c.count); // past the set: nothing
        EXPECT_EQ(cursor.GetState(), 0);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UICursorTest, ShowingReappliesTheCursorForTwelveFrames)
{
    WriteSet(kCursorTestSet);
    UIDeviceManager::Create();
    UIDeviceManager* m = UIDeviceManager::Get();
    m->ShowCursor(false);
    EXPECT_FALSE(OsIsCursorVisible());
    m->ShowCursor(false); // no change: the system counter does not move again
    D3D9ClearCallLog(device);
    m->ShowCursor(true);
    EXPECT_TRUE(OsIsCursorVisible());
    EXPECT_EQ(m->GetCursorRefreshCountdown(), 12);
    int refreshes = 0;
    // Two frames more than the countdown show that it stops: frames 0 to 11 apply the cursor once
    // each, 12 and 13 do not.
    for (int frame = 0; frame < 14; ++frame)
    {
        D3D9ClearCallLog(device);
        m->UpdateCursor();
        for (const std::string& call : D3D9GetCallLog(device))
            refreshes += call.rfind("SetCursorProperties", 0) == 0;
    }
    EXPECT_EQ(refreshes, 12);
    EXPECT_EQ(m->GetCursorRefreshCountdown(), 0);
    // A lost device keeps the state chosen before; the reset applies it again.
    m->SetCursorState(2);
    m->OnDeviceLost();
    m->OnDeviceReset();
    D3D9ClearCallLog(device);
    m->RefreshCursor();
    // The hot spot (3, 0) belongs to state 2, which shows that the choice survived the loss.
    EXPECT_EQ(CursorCalls(), (std::vector<std::string>{"SetCursorProperties(3, 0)", "ShowCursor(1)", "ShowCursor(1)"}));
    UIDeviceManager::Destroy();
    EXPECT_TRUE(OsIsCursorVisible());
}
