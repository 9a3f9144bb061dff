// Trigger nodes in small trees reached by trigger passes: the per-axis reach, who fires and who
// stays silent, tree order, record copies and the light record's reference.
#include "client/streaming/Trigger.h"

#include "client/render/CullProcess.h"
#include "client/streaming/EntityLoadNotifyTarget.h"
#include "client/util/Assert.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Records the record addresses it is told of, in order.
class CTriggerRecorder : public CNotifyTarget
{
public:
    void Load(void*) override { ++loads; }
    // Keeps the address and makes no copy, so the tests can compare it with a trigger's own
    // record. The addresses are good only as long as those triggers live.
    void Notify(void* argument) override { records.push_back(static_cast<const STriggerInfo*>(argument)); }
    std::vector<const STriggerInfo*> records;
    int loads = 0;
};

class TriggerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Decides at TearDown whether the engine is this fixture's to shut down.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // Made only after the engine is up, because engine objects need its managers, and updated
        // once so that its world transform is valid before the first pass.
        m_camera = new NiCamera;
        m_camera->Update(0.0f);
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        // Releases the camera while the engine still runs. Left to the member's own destructor,
        // the release would come after NiShutDownEngine.
        m_camera = nullptr;
        if (!m_engineStarted)
            NiShutDownEngine();
    }

    // A trigger of a fog volume at that sphere, attached below a quarter node of the root.
    CFogVolumeTrigger* AddFogTrigger(NiNode* quarter, const NiPoint3& centre, float radius, float depth)
    {
        SFogVolumeTriggerInfo info;
        info.m_center[0] = centre.x;
        info.m_center[1] = centre.y;
        info.m_center[2] = centre.z;
        info.m_radius = radius;
        info.m_fogDepth = depth;
        CFogVolumeTrigger* trigger = new CFogVolumeTrigger(info);
        // The bound is set by hand and decides the reach of the trigger. The water test sets only
        // the bound, leaves its record at the defaults, and its trigger still fires.
        trigger->SetWorldBound(NiBound(centre, radius));
        // The trigger gets a plain pointer. The recorder is a fixture member and so outlives the
        // trees, which are locals of the test bodies.
        trigger->SetNotifier(&m_recorder);
        // The parent's reference keeps the trigger alive from here on. The returned pointer owns
        // nothing and is good only while the tree holds the trigger.
        quarter->AttachChild(trigger);
        return trigger;
    }
    // One trigger pass with the query box of half size 1 around the point. The engine culls
    // only for a process with a visible array; a trigger pass leaves it empty.
    void Query(NiAVObject* root, const NiPoint3& point, bool triggerOption = true)
    {
        NiVisibleArray unused;
        CDistCullProcess culler(&unused, triggerOption);
        // The box must be in place before Process, since the pass compares the triggers with it.
        culler.SetCenterAndDistance(point, 1.0f);
        culler.Process(m_camera, root, nullptr);
        // Checked on each query: a trigger pass reports through notifiers and never fills the
        // visible array.
        EXPECT_EQ(unused.GetCount(), 0u);
    }

    bool m_engineStarted = false;
    NiCameraPtr m_camera;
    CTriggerRecorder m_recorder;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(TriggerTest, ATriggerFiresWhenEachAxisIsWithinItsRadiusPlusTheHalfSize)
{
    NiNodePtr root = new NiNode;
    NiNode* quarter = new NiNode;
    quarter->SetName("_00");
    root->AttachChild(quarter);
    AddFogTrigger(quarter, NiPoint3(100, 0, 0), 10.0f, 1.0f);
    // Update merges the children's bounds upwards. Without it the root would keep radius 0 and the
    // pass would stop there, before it reached the trigger.
    root->Update(0.0f);

    // With radius 10 and half size 1, a trigger at x = 100 fires while the offset on each axis is
    // below 11. At x = 111 the offset is exactly 11 and it stays silent; at 110.99 it fires. The
    // point (109, 9, 9) is 9 away on each axis, about 15.6 in a straight line, and still fires
    // because the axes are tested one by one.
    struct
    {
        NiPoint3 point;
        bool fires;
        const char* why;
    } cases[] = {
        {NiPoint3(109.5f, 0, 0), true, "inside the sphere's box"},
        {NiPoint3(111, 0, 0), false, "exactly r + d away does not fire"},
        {NiPoint3(110.99f, 0, 0), true, "just under r + d"},
        {NiPoint3(109, 9, 9), true, "a corner of the box, outside the sphere"},
        {NiPoint3(100, 0, -111), false, "far below"},
        {NiPoint3(89.5f, 0, 0), true, "the other side"},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so the size below counts the records of this pass alone.
        m_recorder.records.clear();
        Query(root, c.point);
        EXPECT_EQ(m_recorder.records.size(), c.fires ? 1u : 0u) << c.why;
        // The flag is a global, so one left raised would outlast the culler that raised it and
        // reach later passes.
        EXPECT_FALSE(g_triggerEnabled) << "lowered after every pass: " << c.why;
    }
    EXPECT_EQ(m_recorder.loads, 0) << "a trigger never runs its notifier's Load";
}

TEST_F(TriggerTest, OnlyATriggerPassOverAnUpdatedTreeWithANotifierFires)
{
    NiNodePtr root = new NiNode;
    CFogVolumeTrigger* silent = AddFogTrigger(root, NiPoint3(0, 0, 0), 5.0f, 1.0f);
    silent->SetNotifier(nullptr);
    // This tree gets no Update before its query, unlike the other two; that is the only thing that
    // keeps its trigger from firing.
    NiNodePtr notUpdated = new NiNode;
    AddFogTrigger(notUpdated, NiPoint3(0, 0, 0), 5.0f, 1.0f);
    NiNodePtr empty = new NiNode;
    root->Update(0.0f);
    empty->Update(0.0f);

    Query(root, NiPoint3(0, 0, 0));
    EXPECT_TRUE(m_recorder.records.empty()) << "a trigger without a notifier stays silent";
    Query(notUpdated, NiPoint3(0, 0, 0));
    EXPECT_TRUE(m_recorder.records.empty()) << "a root never updated has radius 0: nothing below is visited";
    Query(empty, NiPoint3(0, 0, 0));
    EXPECT_TRUE(m_recorder.records.empty());

    // With its notifier back, the trigger is able to fire, so the silence in the next passes comes
    // from the kind of pass and not from the trigger.
    silent->SetNotifier(&m_recorder);
    Query(root, NiPoint3(0, 0, 0), false);
    EXPECT_TRUE(m_recorder.records.empty()) << "a distance culler without the trigger option";
    NiVisibleArray visible;
    NiCullingProcess render(&visible);
    // The camera is moved to x = -20 and looks along +x, so the trigger at the origin, 20 units
    // ahead and between the near and far planes 1 and 1000, is in view. The rendering pass
    // therefore does meet it, and the checks below don't pass merely because it was culled.
    m_camera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1, 1000));
    m_camera->SetTranslate(NiPoint3(-20, 0, 0));
    m_camera->Update(0.0f);
    render.Process(m_camera, root, nullptr);
    EXPECT_TRUE(m_recorder.records.empty()) << "a rendering pass";
    EXPECT_EQ(visible.GetCount(), 0u) << "a trigger draws nothing";

    NiVisibleArray unused;
    CDistCullProcess culler(&unused, true);
    culler.SetCenterAndDistance(NiPoint3(0, 0, 0), 1.0f);
    culler.Process(nullptr, root, nullptr);
    EXPECT_TRUE(m_recorder.records.empty()) << "no camera: no pass";
    // The same tree fires at last once notifier, trigger option, camera and update are all
    // present, which shows that each silence above had the one cause named there.
    Query(root, NiPoint3(0, 0, 0));
    EXPECT_EQ(m_recorder.records.size(), 1u);
}

TEST_F(TriggerTest, OverlappingTriggersFireOnceEachInTreeOrderWithTheirOwnRecordCopies)
{
    NiNodePtr root = new NiNode;
    NiNode* first = new NiNode;
    NiNode* second = new NiNode;
    root->AttachChild(first);
    root->AttachChild(second);
    CFogVolumeTrigger* a = AddFogTrigger(first, NiPoint3(0, 0, 0), 5.0f, 1.0f);
    CFogVolumeTrigger* b = AddFogTrigger(second, NiPoint3(2, 0, 0), 5.0f, 2.0f);
    // Never reached by the queries: at x = 1 its offset is 49, well over the limit of 6. The other
    // two are each 1 away from the point.
    AddFogTrigger(second, NiPoint3(50, 0, 0), 5.0f, 3.0f);
    root->Update(0.0f);

    Query(root, NiPoint3(1, 0, 0));
    ASSERT_EQ(m_recorder.records.size(), 2u);
    // Compared by address, not by content: the pass hands out the record inside the trigger. The
    // record that AddFogTrigger filled was a local there and is gone by now.
    EXPECT_EQ(m_recorder.records[0], &a->GetTriggerInfo());
    EXPECT_EQ(m_recorder.records[1], &b->GetTriggerInfo());
    // The cast checks nothing at run time. The type field on the next line is what tells which
    // derived record the address stands for.
    const auto* fog = static_cast<const SFogVolumeTriggerInfo*>(m_recorder.records[1]);
    EXPECT_EQ(fog->m_type, STriggerInfo::TYPE_FOG_VOLUME);
    EXPECT_EQ(fog->m_fogDepth, 2.0f);

    // Moving the trigger's parent does not move its bound: it stays as set.
    second->SetTranslate(NiPoint3(1000, 0, 0));
    // This update would carry a moved bound from x = 2 to x = 1002 and leave only the first
    // trigger in reach. Two records after it prove that the bound stayed where SetWorldBound put
    // it.
    root->Update(0.0f);
    m_recorder.records.clear();
    Query(root, NiPoint3(1, 0, 0));
    EXPECT_EQ(m_recorder.records.size(), 2u);
}

// The fog step marks the water volume the player is in through the address a pass hands out:
// the mark lands in the trigger's own record, and is cleared the same way.
TEST_F(TriggerTest, TheWaterMarkIsWrittenIntoTheTriggersOwnRecord)
{
    class CWaterMarker : public CNotifyTarget
    {
    public:
        void Load(void*) override {}
        void Notify(void* argument) override
        {
            // The argument arrives untyped, so it is read as the base record first. Only when the
            // type says water is it cast on to the water record; the mark of another type would be
            // written into memory that has no such field.
            auto* record = static_cast<STriggerInfo*>(argument);
            if (record && record->m_type == STriggerInfo::TYPE_WATER)
                static_cast<SWaterVolumeTriggerInfo*>(record)->m_bCurrentVolume = mark;
        }
        uint8_t mark = 1;
    } marker;
    NiNodePtr root = new NiNode;
    // Left at its defaults, with the mark at 0. The check at the end reads this object again to
    // show that the marks went only into the trigger's copy.
    SWaterVolumeTriggerInfo info;
    CWaterVolumeTrigger* water = new CWaterVolumeTrigger(info);
    water->SetWorldBound(NiBound(NiPoint3(0, 0, 0), 5.0f));
    water->SetNotifier(&marker);
    root->AttachChild(water);
    root->Update(0.0f);
    EXPECT_EQ(water->GetTriggerInfo().m_type, STriggerInfo::TYPE_WATER);
    // The record starts at 0, so the first 1 proves a write, the 0 proves that a mark can be
    // cleared, and the last 1 proves that a cleared record can be marked again.
    for (uint8_t mark : {uint8_t(1), uint8_t(0), uint8_t(1)})
    {
        marker.mark = mark;
        Query(root, NiPoint3(0, 0, 0));
        EXPECT_EQ(water->GetTriggerInfo().m_bCurrentVolume, mark);
    }
    EXPECT_EQ(info.m_bCurrentVolume, 0) << "the record it was made from is a separate copy";
}

TEST_F(TriggerTest, LightTriggersHoldAReferenceAndReportARecordWithoutALight)
{
    NiPointLightPtr light = new NiPointLight;
    // Taken before a record holds the light, so the later counts can be stated relative to it.
    const unsigned int before = light->GetRefCount();
    SLightTriggerInfo record;
    record.m_spLight = light;
    record.m_lightType = SLightTriggerInfo::LIGHT_POINT;
    record.m_radius = 10.0f;
    CLightTriggerPtr trigger = new CLightTrigger(record);
    EXPECT_EQ(light->GetRefCount(), before + 2) << "the caller's record and the trigger's copy";
    EXPECT_TRUE(m_reports.empty());

    // The creator's later changes do not reach the copy.
    record.m_radius = 99.0f;
    // Drops the caller's reference, one of the two added above. The trigger's copy then holds the
    // last extra one, which is why the count is back at its start once the trigger is gone.
    record.m_spLight = nullptr;
    EXPECT_EQ(trigger->GetTriggerInfo().m_radius, 10.0f);
    EXPECT_EQ(trigger->GetTriggerInfo().m_spLight, light);
    trigger = nullptr;
    EXPECT_EQ(light->GetRefCount(), before) << "destroying the trigger releases its light";

    CLightTriggerPtr dark = new CLightTrigger(SLightTriggerInfo());
    // The constructor reports the missing light through the assertion recorder and carries on: the
    // trigger exists and answers its type below.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"rLight.m_spLight"}));
    EXPECT_TRUE(NiIsKindOf(CTrigger, dark));
    EXPECT_STREQ(dark->GetRTTI()->GetName(), "CLightTrigger");
    EXPECT_EQ(dark->GetTriggerInfo().m_type, STriggerInfo::TYPE_LIGHT);
    EXPECT_STREQ(CAreaInfoTrigger::ms_RTTI.GetBaseRTTI()->GetName(), "CTrigger");
    EXPECT_STREQ(CTrigger::ms_RTTI.GetBaseRTTI()->GetName(), "NiAVObject");
}

namespace
{
// A concrete request that owns strings, deleted through the interface.
class CNamedRequest : public CEntityLoadNotifyTarget
{
public:
    // The base starts with the load type -1, and the concrete class puts its own value in. The
    // test reads it back as 1.
    CNamedRequest() { m_loadType = LOAD_TYPE_PART_MODEL; }
    void Load(void*) override {}
    void Notify(void*) override {}
    // Long enough to need heap memory instead of a string's inline buffer, so a destructor that is
    // not run leaves a leak that can be seen.
    std::string m_modelName = std::string(200, 'm');
    std::vector<std::string> m_animations{std::string(300, 'a')};
};
} // namespace

TEST(NotifyTargetTest, RequestsAndLoadNotifiersStartWithTheirTypes)
{
    // Deleting through the interface runs the concrete destructor (the sanitizer sees a leak
    // otherwise).
    std::unique_ptr<CNotifyTarget> request(new CNamedRequest);
    // The downcast is valid because the object was made as a CNamedRequest. The pointer owns
    // nothing and must not be used after the reset below.
    auto* entity = static_cast<CEntityLoadNotifyTarget*>(request.get());
    EXPECT_EQ(entity->GetLoadType(), 1);
    EXPECT_FALSE(entity->IsCancelled());
    // Cancelling only marks the request. It stays alive and can still be asked, until its owner
    // deletes it.
    entity->Cancel();
    EXPECT_TRUE(entity->IsCancelled());
    request.reset();

    struct CPlainLoad : CLoadNotifyTarget
    {
        void Load(void*) override {}
        void Notify(void*) override {}
    } plain;
    EXPECT_EQ(plain.GetLoadType(), -1) << "a subclass sets its own load type";
}
