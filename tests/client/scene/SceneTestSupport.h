#pragma once
// What the scene and game-object tests share: the engine started, assertion reports recorded,
// the clock replaced by one the test moves, and a game object and a scene object that record
// what reaches them.
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/scene/SceneObject.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The tests' clock, in milliseconds (wraps as timeGetTime does).
inline std::atomic<uint32_t>& SceneTestClock()
{
    static std::atomic<uint32_t> clock{0};
    return clock;
}

inline DWORD SceneTestTime()
{
    return SceneTestClock().load();
}

class SceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_bStarted = NiStaticDataManager::IsStarted();
        if (!m_bStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        // Loader threads report too (a model whose animation set fails to load).
        SetAssertionRecorder([this](const char* e, const char* text, const char*, int32_t) {
            std::lock_guard lock(m_reportsMutex);
            m_reports.push_back(text && text[0] ? std::string(e) + ": " + text : std::string(e));
        });
        SceneTestClock() = 100000;
        OsSetTimeSource(&SceneTestTime);
    }
    void TearDown() override
    {
        OsSetTimeSource(nullptr);
        SetAssertionRecorder(nullptr);
        OsSetMessageBoxHook(nullptr);
        if (!m_bStarted)
            NiShutDownEngine();
    }
    void SetClock(uint32_t ms) { SceneTestClock() = ms; }
    void AdvanceClock(uint32_t ms) { SceneTestClock() += ms; }
    std::vector<std::string> TakeReports()
    {
        std::vector<std::string> taken;
        std::lock_guard lock(m_reportsMutex);
        taken.swap(m_reports);
        return taken;
    }

    std::mutex m_reportsMutex;
    std::vector<std::string> m_reports;
    bool m_bStarted = false;
};

// One message as a recording object saw it; `record` holds the first bytes a1 points at for the
// movement ids (a1 itself is kept too).
struct SSeenMessage
{
    int32_t id;
    intptr_t a1;
    intptr_t a2;
    std::vector<uint8_t> record;
};

// A shared log of what happened, in order, across the recording objects.
inline std::vector<std::string>& SceneEventLog()
{
    static std::vector<std::string> log;
    return log;
}

class CRecordingSceneObject : public CSceneObject
{
public:
    void Update(float dt, float t) override
    {
        SceneEventLog().push_back("scene update");
        CSceneObject::Update(dt, t);
    }
    void SetScale(float scale) override
    {
        scales.push_back(scale);
        CSceneObject::SetScale(scale);
    }
    NiNode* GetModelRoot() override { return model; }
    // Direct access to what only the turning code changes.
    void SetHeadingRaw(float current, float target)
    {
        m_fHeading = current;
        m_fTargetHeading = target;
    }
    void SetUpRaw(const NiPoint3& up) { m_kUp = up; }

    std::vector<float> scales;
    NiNodePtr model;
};

class CRecordingGameObject : public CGameObject
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        SSeenMessage seen{id, a1, a2, {}};
        // a1 is a value, not a record, for these ids.
        const bool value = id == ENTM_SHADOW_ALPHA || id == ENTM_DELAY_SIT_DOWN || id == ENTM_DELAY_STAND_UP ||
                           id == ENTM_SET_PASSABLE_B;
        if (recordBytes > 0 && a1 != 0 && !value)
        {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(a1);
            seen.record.assign(bytes, bytes + recordBytes);
        }
        messages.push_back(seen);
        SceneEventLog().push_back("message " + std::to_string(id));
        return CGameObject::OnMessage(sender, id, a1, a2);
    }
    void ReservedC() override { ++headingChanges; }
    void ReservedD() override { ++turnsFinished; }
    NiPoint3 GetRightVector() override { return useRight ? right : CGameObject::GetRightVector(); }

    // Ids seen, in order.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const SSeenMessage& m : messages)
            ids.push_back(m.id);
        return ids;
    }

    std::vector<SSeenMessage> messages;
    size_t recordBytes = 0;
    int32_t headingChanges = 0;
    int32_t turnsFinished = 0;
    bool useRight = false;
    NiPoint3 right = NiPoint3(1, 0, 0);
};

// A lamp's point light and a spot light an effect shares with the model both reach it where it
// stands: an update standing still keeps both; once the model has moved away (500 units), the
// update chooses its lighting again and lets the lamp go, the shared light staying. `update`
// runs one frame of the model at the given time.
template <typename Update>
void ExpectLampLetGoOnceMovedAway(CSceneObject& model, Update update)
{
    NiNode* root = model.GetDynamicModelRootNode();
    ASSERT_NE(root, nullptr);
    NiPointLightPtr lamp = new NiPointLight;
    NiSpotLightPtr shared = new NiSpotLight;
    lamp->AttachAffectedNode(root);
    shared->AttachAffectedNode(root);
    auto lights = [root](NiDynamicEffect* light) { return root->GetEffectList().FindPos(light) != nullptr; };
    update(0.1f);
    EXPECT_TRUE(lights(lamp)) << "standing still keeps the lighting";
    const NiPoint3 at = root->GetTranslate();
    model.SetPosition(NiPoint3(at.x + 500.0f, at.y, at.z));
    update(0.2f);
    EXPECT_FALSE(lights(lamp));
    EXPECT_EQ(lamp->GetAffectedNodeList().FindPos(root), nullptr);
    EXPECT_TRUE(lights(shared));
    lamp->DetachAllAffectedNodes();
    shared->DetachAllAffectedNodes();
}
