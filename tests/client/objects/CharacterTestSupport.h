#pragma once
// What the character tests share: a scene object that records the messages, model positions,
// body twists and shadow receivers that reach it, and answers the text keys of one animation.
#include "../scene/SceneTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
#include "client/util/DataPath.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "engine/animation/NiTextKeyExtraData.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// A scene object that records what reaches it, answers the text keys of one animation and
// keeps the model position it is given.
class CCharacterTestScene : public CRecordingSceneObject
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        seen.push_back({id, a1, a2, {}});
        if (id == ENTM_SET_SHAPE_PART && a1 != 0)
            shapes.push_back(*reinterpret_cast<const SPcShape*>(a1));
        if (id == ENTM_DEACTIVATE_MIX_ANIMATION && a2 != 0)
            blendTimes.push_back(*reinterpret_cast<const float*>(a2));
        if (id == ENTM_GET_ANIMATION_DURATION && a2 != 0)
        {
            auto found = durations.find(static_cast<int32_t>(a1));
            *reinterpret_cast<float*>(a2) = found == durations.end() ? 0.0f : found->second;
            return found == durations.end() ? 0 : 1;
        }
        if (id == ENTM_GET_CURRENT_ANIMATION)
            return currentAnimation;
        if (id == ENTM_GET_ANIMATION_TIME && a1 != 0)
        {
            *reinterpret_cast<float*>(a1) = animationTime;
            return 1;
        }
        if (id == ENTM_GET_TEXT_KEYS)
            return a1 == keysAnimation ? reinterpret_cast<intptr_t>(static_cast<NiTextKeyExtraData*>(keys)) : 0;
        return CSceneObject::OnMessage(sender, id, a1, a2);
    }
    void SetModelPos(const NiPoint3& position) override { modelPositions.push_back(position); }
    int32_t UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float yawOffset) override
    {
        yawOffsets.push_back(yawOffset);
        return 0;
    }
    int32_t SetShadowReceiver(NiNode* node, bool firstSlot, float) override
    {
        receivers.push_back({node, firstSlot});
        return 0;
    }
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const SSeenMessage& m : seen)
            ids.push_back(m.id);
        return ids;
    }
    size_t Count(int32_t id, intptr_t a1) const
    {
        size_t count = 0;
        for (const SSeenMessage& m : seen)
            count += m.id == id && m.a1 == a1 ? 1 : 0;
        return count;
    }

    std::vector<SSeenMessage> seen;
    std::vector<SPcShape> shapes; // the appearance records of message 32, as they came
    std::vector<float> blendTimes;
    std::vector<NiPoint3> modelPositions;
    std::vector<float> yawOffsets;
    std::map<int32_t, float> durations;
    intptr_t currentAnimation = -1;
    float animationTime = 0.0f;
    std::vector<std::pair<NiNode*, bool>> receivers;
    int32_t keysAnimation = -1;
    NiPointer<NiTextKeyExtraData> keys;
};

// A player character that records the messages it sends itself (or that come without sender).
class CPcUnderTest : public CPc
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        if (sender == this || sender == nullptr)
            self.push_back({id, a1});
        return CPc::OnMessage(sender, id, a1, a2);
    }
    using CPc::OnWaterChanged;
    size_t CountSelf(int32_t id) const
    {
        size_t count = 0;
        for (const auto& m : self)
            count += m.first == id ? 1 : 0;
        return count;
    }
    std::vector<std::pair<int32_t, intptr_t>> self;
};

// A player character whose body is a recording scene object at the point, its states built.
inline std::unique_ptr<CPcUnderTest> MakeRecordedPc(CCharacterTestScene** scene, const NiPoint3& at = NiPoint3(0, 0, 0))
{
    auto pc = std::make_unique<CPcUnderTest>();
    auto* body = new CCharacterTestScene;
    NiTransform start;
    start.MakeIdentity();
    start.m_Translate = at;
    body->InitSceneObject(start, 0, 0, false);
    body->SetGameObject(pc.get());
    body->SetPosition(at);
    pc->SetSceneObject(body);
    pc->InitStates();
    // Standing snapped the body to the ground: it goes back where the test wants it.
    body->SetPosition(at);
    *scene = body;
    return pc;
}

// Characters in a game world on flat ground at 0, with the game state; with the sample data
// (the build's tables, read from data/) when the test is made with it.
class CharacterWorldTest : public SceneTest
{
protected:
    explicit CharacterWorldTest(bool sampleData = false) : m_sampleData(sampleData) {}
    void SetUp() override
    {
        SceneTest::SetUp();
        if (m_sampleData)
        {
            CZipManager::Create();
            CDataPath::SetDataPath(KESTRAVA_SOURCE_DIR "/data/");
        }
        CGameWorld::Create();
        m_world.terrain.SetFlat(0.0f);
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager()));
        CGameInfo::Create();
        TakeReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        m_world.Release();
        if (m_sampleData)
        {
            CDataPath::SetDataPath("");
            CZipManager::Destroy();
        }
        SceneTest::TearDown();
    }
    CCollisionTestWorld m_world;

private:
    bool m_sampleData;
};
