// The item-count confirmation by drag source with its exact packets, the deletion request,
// and the count window's preparation.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

class LuaGlueTargetTest : public LuaGlueTest
{
protected:
    std::string Layout() const override
    {
        return "<UIXmlFrame name='count' x='0' y='0' width='200' height='60'>"
               "<Object class='UISingleLineEditControl' name='line' x='0' y='0' width='100' height='20'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        frame = nullptr;
        LoadFrame(Layout());
    }
    void Drag(int kind, int countAction, int slot, int typeId, int count)
    {
        SDragInfo drag;
        drag.kind = kind;
        drag.pendingKind = countAction;
        drag.extra[2] = slot;
        drag.typeId = typeId;
        drag.count = count;
        UIManager::Get()->StartDrag(&drag);
    }
};

TEST_F(LuaGlueTargetTest, CountsGoWhereTheDragCameFrom)
{
    CGameInfo::Get()->SetPendingLootSlot(9);
    struct Case
    {
        const char* name;
        int kind, countAction, count;
        std::vector<Bytes> packets;
    };
    const Case cases[] = {
        {"nothing below one", 5, 0, 0, {}},
        {"sale to the merchant", 0, 4, 3, {{0x5D, 0x03, 4, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}}},
        {"purchase", 4, 0, 2, {{0x58, 0x03, 77, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}},
        {"purchase with another action", 4, 4, 2, {}},
        {"trade list", 5, 0, 6, {{0x28, 0x03, 4, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}}},
        {"looted stack", 6, 0, 2, {{0xC0, 0x02, 4, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0}}},
        {"skill window", 2, 0, 1, {}},
    };
    for (const Case& c : cases)
    {
        Drag(c.kind, c.countAction, 4, 77, 10);
        Run("DropSelectItemCount(" + std::to_string(c.count) + ")");
        EXPECT_EQ(TakePackets(), c.packets) << c.name;
    }
    // An inventory stack to throw away: the count is kept and the question opens; the
    // confirmation sends it with the container of the drag.
    Drag(0, 0, 4, 77, 10);
    Run("DropSelectItemCount(7)");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(CGameInfo::Get()->GetDropItemCount(), 7);
    Run("ItemDel()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x61, 0x02, 0, 4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0}}));
    Drag(13, 0, 5, 77, 10);
    Run("DropSelectItemCount(2); ItemDel()");
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x61, 0x02, 1, 5, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}}));
    Drag(2, 0, 5, 77, 10);
    Run("ItemDel()");
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(LuaGlueTargetTest, TheCountWindowStartsFromTheDraggedCount)
{
    Drag(0, 0, 4, 77, 25);
    EXPECT_EQ(Number("GetDragItemMaxCount()"), 25);
    Run("ItemCountCheck(Frame)");
    EXPECT_STREQ(
        dynamic_cast<UISingleLineEditControl*>(frame->FindControl("UISingleLineEditControl", "line"))->GetText(), "25");
    // Without a selected player character the target's gauges read 0.
    EXPECT_EQ(Number("uiTarget_GetGage()"), 0);
    EXPECT_EQ(Number("uiTarget_GetMaxGage()"), 0);
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
