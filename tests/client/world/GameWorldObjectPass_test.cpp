// The world's object pass walks the object list in its order, frame after frame, while objects
// enter, leave and take new ids: every object in the list at a pass's start is updated
// once, in the list's order, unless an earlier update of the pass took it out; what an update adds
// waits for the next pass. The drawing walks the same order: every object in the list when it is
// reached draws once, in the list's order, what a draw adds behind it too.
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"
#include "support/WorldUnloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
class CPassObject;

// The updates of a pass and the draws in their order.
struct SPassLog
{
    std::vector<const CPassObject*> updated;
    std::vector<const CPassObject*> drawn;
};

class CPassObject : public CGameBaseObject
{
public:
    explicit CPassObject(SPassLog* log) : m_log(log) {}
    bool Update(float, float) override
    {
        m_log->updated.push_back(this);
        if (m_onUpdate)
            m_onUpdate();
        return m_bFinish;
    }
    int32_t Render(CRenderer*) override
    {
        m_log->drawn.push_back(this);
        if (m_onRender)
            m_onRender();
        return 0;
    }
    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }

    std::function<void()> m_onUpdate;
    std::function<void()> m_onRender;
    bool m_bFinish = false;

private:
    SPassLog* m_log;
    NiPoint3 m_position;
};

class GameWorldObjectPassTest : public testing::Test
{
protected:
    void SetUp() override { CGameWorld::Create(); }
    void TearDown() override
    {
        CGameWorld::ms_bUpdate = 1;
        CGameWorld::Destroy();
    }
    CGameWorld* World() { return CGameWorld::Get(); }

    CPassObject* Add(uint64_t id)
    {
        auto* object = new CPassObject(&m_log);
        World()->AddGameObject(object, id);
        m_live[object] = true;
        return object;
    }
    // The live objects in the list's order (the order of their addresses).
    std::vector<const CPassObject*> Expected() const
    {
        std::vector<const CPassObject*> order;
        for (const auto& entry : m_live)
            order.push_back(entry.first);
        return order;
    }
    std::vector<const CPassObject*> Pass()
    {
        m_log.updated.clear();
        World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
        return m_log.updated;
    }
    std::vector<const CPassObject*> Draw()
    {
        m_log.drawn.clear();
        World()->RenderObjects(nullptr);
        return m_log.drawn;
    }

    SPassLog m_log;
    std::map<const CPassObject*, bool> m_live;
};

TEST_F(GameWorldObjectPassTest, ObjectsEnteringAndLeavingAreUpdatedInTheListsOrder)
{
    std::mt19937 random(56);
    std::vector<CPassObject*> objects;
    uint64_t nextId = 100;
    for (int i = 0; i < 40; ++i)
        objects.push_back(Add(i % 3 == 0 ? 0 : nextId++));
    EXPECT_EQ(Pass(), Expected());
    for (int frame = 0; frame < 30; ++frame)
    {
        SCOPED_TRACE(frame);
        // Some leave by their id or by the world's hand, some enter, some take a new id.
        for (int k = 0; k < 4 && !objects.empty(); ++k)
        {
            const size_t at = random() % objects.size();
            CPassObject* object = objects[at];
            // An object without an id answers ~0.
            const uint64_t id = World()->GetGameObjectId(object);
            if (id != 0 && id != ~0ull && k % 2 == 0)
                World()->RetireGameObject(id);
            else
                World()->DropFromObjectList(object, true);
            m_live.erase(object);
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (int k = 0; k < 5; ++k)
            objects.push_back(Add(k % 2 ? 0 : nextId++));
        if (!objects.empty() && frame % 3 == 0)
            World()->AddGameObject(objects[random() % objects.size()], nextId++);
        EXPECT_EQ(Pass(), Expected());
        EXPECT_EQ(Draw(), Expected());
    }
    ASSERT_TRUE(FinishWorldUnloads(World()));
}

TEST_F(GameWorldObjectPassTest, WhatAnUpdateAddsWaitsAndWhatItTakesOutIsPassedOver)
{
    std::vector<CPassObject*> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(Add(200 + static_cast<uint64_t>(i)));
    const std::vector<const CPassObject*> order = Expected();
    // The first in order takes out the last and adds one; the second finishes.
    auto* first = const_cast<CPassObject*>(order.front());
    auto* second = const_cast<CPassObject*>(order[1]);
    auto* last = const_cast<CPassObject*>(order.back());
    CPassObject* added = nullptr;
    first->m_onUpdate = [&] {
        World()->DropFromObjectList(last, true);
        added = new CPassObject(&m_log);
        World()->AddGameObject(added, 0);
        first->m_onUpdate = nullptr;
    };
    second->m_bFinish = true;
    std::vector<const CPassObject*> expected(order.begin(), order.end() - 1);
    EXPECT_EQ(Pass(), expected);

    m_live.erase(last);
    m_live.erase(second);
    m_live[added] = true;
    EXPECT_EQ(Pass(), Expected());
    EXPECT_EQ(Pass(), Expected());
    ASSERT_TRUE(FinishWorldUnloads(World()));
}
TEST_F(GameWorldObjectPassTest, WhatADrawAddsBehindItDrawsAndWhatItTakesOutDoesNot)
{
    for (int i = 0; i < 12; ++i)
        Add(i % 2 ? 300 + static_cast<uint64_t>(i) : 0);
    const std::vector<const CPassObject*> order = Expected();
    // The fourth in order takes out the one after it and adds three (the list orders by address:
    // those behind the fourth draw in this walk); the last takes out the first, drawn before.
    auto* fourth = const_cast<CPassObject*>(order[3]);
    auto* fifth = const_cast<CPassObject*>(order[4]);
    auto* last = const_cast<CPassObject*>(order.back());
    fourth->m_onRender = [&] {
        World()->DropFromObjectList(fifth, true);
        m_live.erase(fifth);
        for (int k = 0; k < 3; ++k)
            Add(k == 1 ? 400 : 0);
        fourth->m_onRender = nullptr;
    };
    last->m_onRender = [&] {
        World()->DropFromObjectList(const_cast<CPassObject*>(order.front()), true);
        m_live.erase(order.front());
        last->m_onRender = nullptr;
    };
    const std::vector<const CPassObject*> drawn = Draw();
    std::vector<const CPassObject*> expected(order.begin(), order.begin() + 4);
    for (const auto& entry : m_live)
        if (entry.first > fourth)
            expected.push_back(entry.first);
    EXPECT_EQ(drawn, expected);
    // The next walks draw the list as it stands, the added objects in their places.
    EXPECT_EQ(Draw(), Expected());
    EXPECT_EQ(Pass(), Expected());
    EXPECT_EQ(Draw(), Expected());
    ASSERT_TRUE(FinishWorldUnloads(World()));
}
} // namespace
