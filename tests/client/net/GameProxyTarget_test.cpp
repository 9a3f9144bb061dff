// The target of the game proxy: the object's type picks the target or the collect target
// window; clearing leaves no target and neither window.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"

namespace
{

class GameProxyTargetTest : public NetTest
{};

TEST_F(GameProxyTargetTest, TheObjectTypePicksTheWindow)
{
    const struct
    {
        const char* what;
        int32_t kind; // OBJECT_KIND_UNKNOWN: the world does not hold it
        bool target;
        bool collectTarget;
    } cases[] = {
        {"monster", OBJECT_KIND_MONSTER, true, false},    {"villager", OBJECT_KIND_VILLAGER, true, false},
        {"character", OBJECT_KIND_PC, true, false},       {"collect object", OBJECT_KIND_COLLECT, false, true},
        {"merchant", OBJECT_KIND_MERCHANT, false, false}, {"unknown object", OBJECT_KIND_UNKNOWN, false, false},
    };
    uint64_t id = 0x0000000200000010ull;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ++id;
        if (c.kind != OBJECT_KIND_UNKNOWN)
        {
            ASSERT_TRUE(CGameWorld::Get()->AddObject(id, c.kind, c.what));
        }
        GameProxyClearTarget();
        GameProxySetTarget(id);
        EXPECT_EQ(static_cast<int64_t>(id), CGameInfo::Get()->GetTargetId());
        EXPECT_EQ(c.target, UIManager::Get()->IsWindowShowed(UIID_TARGET));
        EXPECT_EQ(c.collectTarget, UIManager::Get()->IsWindowShowed(UIID_COLLECT_TARGET));
    }

    // A collect object after a monster swaps the windows; clearing closes both.
    ASSERT_TRUE(CGameWorld::Get()->AddObject(0x77, OBJECT_KIND_MONSTER, "m"));
    ASSERT_TRUE(CGameWorld::Get()->AddObject(0x78, OBJECT_KIND_COLLECT, "c"));
    GameProxySetTarget(0x77);
    GameProxySetTarget(0x78);
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TARGET));
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_COLLECT_TARGET));
    GameProxyClearTarget();
    EXPECT_EQ(-1, CGameInfo::Get()->GetTargetId());
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TARGET));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_COLLECT_TARGET));
}

} // namespace
