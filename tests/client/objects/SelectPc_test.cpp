// The character-select body: its set-up from a look record, the end callbacks it asks for, the
// shots that return to the casting pose, and its updates.
#include "../scene/SceneTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/SelectPc.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/tables/PcShape.h"
#include "client/world/GameWorld.h"

#include <iterator>
#include <memory>
#include <vector>

namespace
{
// Puts a character-select body through set-up, animation-end messages and updates, and judges it
// by the messages it sends to itself. The recording subclass notes a self-sent message first and
// then passes it to the base class, so the body still acts on it. The fixture creates the world
// and game info, then initialises the body, so the messages of its set-up are already in the
// record when a test begins.
class CSelectPcUnderTest : public CSelectPc
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        // The tests send with a null sender, so their own messages stay out of the record.
        if (sender == this)
            selfMessages.push_back({id, a1});
        return CSelectPc::OnMessage(sender, id, a1, a2);
    }
    std::vector<std::pair<int32_t, intptr_t>> selfMessages;
};

class SelectPcTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        CGameInfo::Create();
        TakeReports();
        m_shape.SetDefault();
        m_shape.tribe = 2;
        m_shape.gender = 1;
        m_pc = std::make_unique<CSelectPcUnderTest>();
        m_pc->Init(NiPoint3(1, 2, 3), NiPoint3(1, 0, 0), m_shape);
    }
    void TearDown() override
    {
        // The body goes first, while the game info and the world it was created under still exist.
        m_pc.reset();
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        SceneTest::TearDown();
    }
    SPcShape m_shape;
    std::unique_ptr<CSelectPcUnderTest> m_pc;
};
} // namespace

TEST_F(SelectPcTest, TheBodyIsAPartModelOfTheLookWithItsEndCallbacks)
{
    ASSERT_NE(m_pc->GetSceneObject(), nullptr);
    EXPECT_TRUE(m_pc->GetSceneObject()->IsKindOf(&CPartSkinnedModel::ms_RTTI));
    EXPECT_EQ(m_pc->GetTribeGenderType(), 5);
    const SPcShape* shape = m_pc->GetPcShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->tribe, 2);
    EXPECT_EQ(shape->gender, 1);
    std::vector<intptr_t> callbacks;
    for (const auto& [id, a1] : m_pc->selfMessages)
        if (id == ENTM_REGISTER_ANIMATION_END)
            callbacks.push_back(a1);
    // Comparing whole vectors also fixes the order and the count: a callback asked for twice fails
    // here.
    EXPECT_EQ(callbacks, std::vector<intptr_t>(std::begin(CSelectPc::END_CALLBACK_ANIMATIONS),
                                               std::end(CSelectPc::END_CALLBACK_ANIMATIONS)));
    // Without the shape tables the body reports each part it cannot find; not ours.
    TakeReports();
    // A second set-up is refused; the first body stays.
    CSceneObject* first = m_pc->GetSceneObject();
    m_pc->Init(NiPoint3(), NiPoint3(0, 1, 0), m_shape);
    EXPECT_EQ(m_pc->GetSceneObject(), first);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==existing"});
}

TEST_F(SelectPcTest, ShotsReturnToTheCastingPose)
{
    struct Case
    {
        int32_t ended;
        bool casts;
    };
    const Case cases[] = {{2120001, true}, {2130001, true}, {2230001, true}, {2040003, false}, {1080003, false}};
    for (const Case& c : cases)
    {
        // Without this, front() below would still see a set-up message or the previous case's
        // answer.
        m_pc->selfMessages.clear();
        m_pc->OnMessage(nullptr, ENTM_ANIMATION_END, c.ended, 0);
        // The empty test must come first, since front() on an empty vector is undefined. The
        // casting pose has to be the first message the body sends itself.
        const bool cast = !m_pc->selfMessages.empty() &&
                          m_pc->selfMessages.front() ==
                              std::make_pair(int32_t(ENTM_SET_ANIMATION), intptr_t(CSelectPc::CAST_ANIMATION));
        EXPECT_EQ(cast, c.casts) << c.ended;
    }
}

TEST_F(SelectPcTest, UpdatesNeverFinishAndTheBasicUpdateIsNotForThisClass)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(m_pc->Update(0.1f, 0.1f * static_cast<float>(i)));
    // Drops what the updates reported, so the comparison below sees the report of UpdateBasic
    // alone.
    TakeReports();
    EXPECT_FALSE(m_pc->UpdateBasic(0.1f, 0.5f));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false: do not use !!"});
}
