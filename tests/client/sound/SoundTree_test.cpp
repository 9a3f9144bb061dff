// The sound object tree, its system and group nodes and its instances, over the recording
// device and a clock the test moves.
#include "SoundTestSupport.h"
#include "client/util/DataPath.h"
#include "platform/os/CodePage.h"
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// A leaf that records its updates and may act on the tree while it is updated.
class TreeProbe : public ISoundOBject
{
public:
    TreeProbe(const char* name, std::vector<std::string>* log) : m_log(log) { SetName(name); }
    // The name is logged before the action runs, so a child that removes itself still shows up as
    // visited.
    int32_t OnUpdate(float) override
    {
        m_log->push_back(GetName());
        if (m_onUpdate)
            m_onUpdate(this);
        return 1;
    }
    std::function<void(TreeProbe*)> m_onUpdate;

private:
    // Not owned: the fixture's log must outlive every probe, including those a node still holds.
    std::vector<std::string>* m_log;
};

// An owner that logs its messages and may act when a sound goes.
class TreeOwner : public ISoundManaged
{
public:
    // Logs "name:code". In these tests code 2 arrives when the owner is set and code 1 when the
    // sound is destroyed. The name can still be read during the second, which is what lets the
    // hook below tell sounds apart.
    void OnSoundMessage(ISoundOBject* sound, int32_t message) override
    {
        m_messages.push_back(std::string(sound->GetName()) + ":" + std::to_string(message));
        if (message == 1 && m_onDestroyed)
            m_onDestroyed(sound);
    }
    std::vector<std::string> m_messages;
    std::function<void(ISoundOBject*)> m_onDestroyed;
};

class TreeProcessor : public IProcessor
{
public:
    explicit TreeProcessor(std::vector<std::string>* log) : IProcessor("TreeProcessor"), m_log(log) {}
    // Logs the moment of destruction, so that a test can compare it with the moment the owner is
    // told.
    ~TreeProcessor() override { m_log->push_back("processor gone"); }
    bool OnStart() override { return true; }
    int32_t OnProcess(float) override { return 1; }

private:
    std::vector<std::string>* m_log;
};

// A node that logs the messages it gets from processors.
class TreeNode : public ISoundNode
{
public:
    explicit TreeNode(std::vector<std::string>* log) : m_log(log) {}
    // Only records the code and passes it on, so the node answers as a plain ISoundNode would.
    // Many tests give no log, hence the null check.
    int32_t OnMessage(int32_t code, ISoundBaseObject* sender) override
    {
        if (m_log)
            m_log->push_back("message " + std::to_string(code));
        return ISoundNode::OnMessage(code, sender);
    }

private:
    std::vector<std::string>* m_log;
};

// The scope starts without a root, and `liveAtStart` is declared after it, so it counts the
// objects alive once the scope stands. Tests compare with it to show that their own objects were
// freed.
struct SoundTreeTest : testing::Test
{
    SoundTestScope sound{false};
    std::vector<std::string> log;
    int32_t liveAtStart = ObjectChecker::GetCnt();
};
} // namespace

TEST_F(SoundTreeTest, IterationSurvivesChildrenThatLeaveOrStopASibling)
{
    struct Case
    {
        const char* what;
        int actor;           // child whose update acts
        bool removesSibling; // else it removes itself
        std::vector<std::string> visited;
    };
    const Case cases[] = {
        {"a child that takes itself out", 0, false, {"a", "b", "c"}},
        {"a child that takes out the next one", 0, true, {"a", "c"}},
        {"the last child takes itself out", 2, false, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // The reference is what keeps the node alive. When it goes at the end of each round, the
        // node and its remaining children go with it, and the count after the loop can return to
        // its start.
        SoundRef<ISoundNode> node(new TreeNode(nullptr));
        std::vector<TreeProbe*> probes;
        for (const char* name : {"a", "b", "c"})
        {
            probes.push_back(new TreeProbe(name, &log));
            node->AddChild(probes.back());
        }
        // For the last child this wraps round to the first. That choice is not used there, since
        // that case removes itself.
        TreeProbe* next = probes[static_cast<size_t>(c.actor) + 1 < probes.size() ? c.actor + 1 : 0];
        // Leaving the parent can drop the last lasting reference to a probe while its own update
        // is still running, so the walk has to hold one of its own. A sibling taken out before its
        // turn is skipped, which gives a, c in the second case.
        probes[static_cast<size_t>(c.actor)]->m_onUpdate = [&, c, next](TreeProbe* self) {
            if (c.removesSibling)
                next->SetParent(nullptr);
            else
                self->SetParent(nullptr);
        };
        node->OnUpdate(0.1f);
        EXPECT_EQ(log, c.visited) << c.what;
    }
    EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart) << "every probe was freed";
}

TEST_F(SoundTreeTest, AWalkStartedDuringAWalkKeepsBothListsAndAChildAddedMeanwhileWaits)
{
    // "b" updates another node (whose first child takes itself out) and adds a child to its own
    // node: the outer pass goes on over a, b, c as they stood, the inner over d, e; the added
    // child is updated on the next pass.
    SoundRef<ISoundNode> node(new TreeNode(nullptr));
    SoundRef<ISoundNode> other(new TreeNode(nullptr));
    TreeProbe* b = nullptr;
    for (const char* name : {"a", "b", "c"})
    {
        TreeProbe* probe = new TreeProbe(name, &log);
        node->AddChild(probe);
        if (std::strcmp(name, "b") == 0)
            b = probe;
    }
    TreeProbe* d = new TreeProbe("d", &log);
    other->AddChild(d);
    other->AddChild(new TreeProbe("e", &log));
    d->m_onUpdate = [](TreeProbe* self) { self->SetParent(nullptr); };
    int passes = 0;
    // Acts in the first pass only; otherwise the second pass would add another "f" and walk the
    // other node again from inside.
    b->m_onUpdate = [&](TreeProbe*) {
        if (passes++ > 0)
            return;
        other->OnUpdate(0.1f);
        node->AddChild(new TreeProbe("f", &log));
    };
    node->OnUpdate(0.1f);
    // "b" is logged before it starts the inner walk, so d and e come between it and c. "d" is
    // logged before it leaves, and "f" is not there because the outer pass keeps the children it
    // began with.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "e", "c"}));
    log.clear();
    node->OnUpdate(0.1f);
    other->OnUpdate(0.1f);
    // Now "f" has its turn at the end of its node, and the other node has only "e" left.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "f", "e"}));
}

TEST_F(SoundTreeTest, AnOwnerThatStopsASiblingWhileItsSoundGoesTouchesNothingFreed)
{
    // "a" takes itself out during the pass; when it is destroyed its owner stops "b". The pass
    // runs over counted references, so neither is freed while the loop still points at it.
    SoundRef<ISoundNode> node(new TreeNode(nullptr));
    TreeOwner owner;
    TreeProbe* a = new TreeProbe("a", &log);
    TreeProbe* b = new TreeProbe("b", &log);
    node->AddChild(a);
    node->AddChild(b);
    a->SetOwner(&owner);
    b->SetOwner(&owner);
    // Runs inside the destruction of "a" and takes out "b", while the list that the pass walks may
    // still hold both.
    owner.m_onDestroyed = [&](ISoundOBject* object) {
        if (std::strcmp(object->GetName(), "a") == 0)
            b->SetParent(nullptr);
    };
    a->m_onUpdate = [](TreeProbe* self) { self->SetParent(nullptr); };
    node->OnUpdate(0.1f);
    // "b" is still visited. A sibling taken out before its turn would be skipped, so "a" was
    // destroyed, and its owner told, only after "b" had been updated.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The first two entries come from SetOwner. The other two are the destructions, with "b"
    // following from the hook that "a:1" set off.
    EXPECT_EQ(owner.m_messages, (std::vector<std::string>{"a:2", "b:2", "a:1", "b:1"}));
    EXPECT_TRUE(node->GetChildren().empty());
    // Both probes are gone, and the one object more than at the start is the node.
    EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart + 1);
}

TEST_F(SoundTreeTest, ParentsChildrenAndOwners)
{
    SoundRef<ISoundNode> first(new TreeNode(nullptr));
    SoundRef<ISoundNode> second(new TreeNode(nullptr));
    TreeOwner owner;
    TreeProbe* probe = new TreeProbe("p", &log);
    ASSERT_TRUE(first->AddChild(probe));
    EXPECT_FALSE(first->AddChild(probe)) << "a child is added once";
    probe->SetOwner(&owner);
    // Moving the child changes neither its owner nor the number of its references: the new parent
    // takes one and the old parent gives its own up. No message is sent either, as the list
    // checked below shows.
    ASSERT_TRUE(second->AddChild(probe));
    EXPECT_TRUE(first->GetChildren().empty()) << "adding under another parent moves the child";
    EXPECT_EQ(probe->GetParent(), second.Get());
    EXPECT_EQ(probe->GetRefCount(), 1) << "the old parent dropped its reference";
    EXPECT_FALSE(first->RemoveChild(probe));

    // Frees the probe, since the parent held its last reference. The pointer must not be used from
    // here on.
    probe->SetParent(nullptr);
    EXPECT_EQ(owner.m_messages, (std::vector<std::string>{"p:2", "p:1"}))
        << "the only reference was the parent's: destroyed before SetParent returned, owner told once";
    EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart + 2);
}

// The first object of that name in pre-order, by the names' characters alone.
static ISoundOBject* TreeFindByNameSlowly(ISoundOBject* object, const char* name)
{
    // The plain measure for the library's search: the object itself first, then its children in
    // order, comparing whole names. A leaf fails the cast and ends the descent.
    if (std::strcmp(object->GetName(), name) == 0)
        return object;
    if (ISoundNode* node = SoundCast<ISoundNode>(object))
        for (ISoundOBject* child : node->GetChildren())
            if (ISoundOBject* found = TreeFindByNameSlowly(child, name))
                return found;
    return nullptr;
}

// Names that begin alike, one inside another, empty, and long ones kept off the object, renamed
// from one to another: a name is found exactly where its characters are, never by an old name or
// by a name that only begins alike.
TEST_F(SoundTreeTest, NamesFoundByTheirCharactersAcrossRenames)
{
    // 60 characters are more than an object keeps inside itself, so this name and the one built
    // from it use the separate storage.
    const std::string longName(60, 'w');
    const std::string longerName = longName + "3d";
    const char* names[] = {"step.wav", "step.wav3d", "step.wav2d",     "step.wav3d2d",    "", "s", "t",
                           "step.wa",  "Step.wav",   longName.c_str(), longerName.c_str()};
    SoundRef<ISoundNode> root(new TreeNode(nullptr));
    root->SetName("root");
    ISoundNode* group = new TreeNode(nullptr);
    root->AddChild(group);
    std::vector<ISoundOBject*> objects;
    for (size_t i = 0; i < std::size(names); i++)
    {
        // Each name in the table brings a node and a leaf below it, so matches lie at two depths
        // and the search has to go down as well as across.
        ISoundNode* node = new TreeNode(nullptr);
        group->AddChild(node);
        ISoundOBject* leaf = new TreeProbe("leaf", &log);
        node->AddChild(leaf);
        objects.push_back(node);
        objects.push_back(leaf);
    }
    // Each round gives every object a name of the table, shifted by the round, so that each takes
    // names longer and shorter than its last, in the object and off it.
    for (size_t round = 0; round < std::size(names) + 2; round++)
    {
        // With 11 names and 22 objects, steps of 3 give every name to two objects in each round,
        // so the order of the search matters. Steps of 5 per round lead each object through the
        // whole table: the first takes "step.wav", "s", the longer long name and then the empty
        // one.
        for (size_t i = 0; i < objects.size(); i++)
            objects[i]->SetName(names[(i * 3 + round * 5) % std::size(names)]);
        for (const char* name : names)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ", name \"" << name << "\"");
            EXPECT_EQ(root->FindByName(name), TreeFindByNameSlowly(root.Get(), name));
            // The same search for a caller that already knows the length; it must agree with the
            // one that measures the name itself.
            EXPECT_EQ(group->FindByNameOfLength(name, std::strlen(name)), TreeFindByNameSlowly(group, name));
            // Asks each object about itself. A node may also return its leaf for a name, which is
            // not equal to the node and so counts as no match for the node's own name.
            for (ISoundOBject* object : objects)
                EXPECT_EQ(object->FindByName(name) == object, std::strcmp(object->GetName(), name) == 0);
        }
        // Longer than "step.wav" and shorter than "step.wav3d", but no object's name, so comparing
        // only a beginning would find something here.
        EXPECT_EQ(root->FindByName("step.wav3"), nullptr);
        EXPECT_EQ(root->FindByName(nullptr), nullptr);
    }
}

TEST_F(SoundTreeTest, SearchDataAndVisitors)
{
    SoundRef<ISoundNode> root(new TreeNode(nullptr));
    ISoundNode* left = new TreeNode(nullptr);
    left->SetName("left");
    ISoundNode* right = new TreeNode(nullptr);
    right->SetName("right");
    root->AddChild(left);
    root->AddChild(right);
    TreeProbe* deep = new TreeProbe("twin", &log);
    TreeProbe* shallow = new TreeProbe("twin", &log);
    left->AddChild(deep);
    right->AddChild(shallow);
    EXPECT_EQ(root->FindByName("twin"), deep) << "pre-order: the first met";
    EXPECT_EQ(root->FindByObject(shallow), shallow);
    EXPECT_EQ(left->FindByObject(shallow), nullptr);

    EXPECT_TRUE(root->SetData("path", "root\\"));
    EXPECT_FALSE(root->SetData("path", "other\\")) << "a name is set once";
    ASSERT_NE(deep->FindData("path"), nullptr);
    // FindData climbs from the object through its parents, here from "twin" over "left" to the
    // root. GetData looks at the object alone and so finds nothing for the same name.
    EXPECT_STREQ(SoundCast<SoundData>(deep->FindData("path"))->GetValue(), "root\\") << "found on an ancestor";
    EXPECT_EQ(deep->GetData("path"), nullptr);
    EXPECT_TRUE(root->RemoveData("path"));
    EXPECT_FALSE(root->RemoveData("path"));

    // A visitor that refuses "left" skips its children but visits the sibling's.
    struct Refuser : IVisitor
    {
        std::vector<std::string> seen;
        // Refusing a node leaves out what is below it and nothing else: "right" is still visited,
        // and Accept on the root still returns true. So "twin" is seen once, under "right".
        bool VisitNode(ISoundNode* node) override { return std::strcmp(node->GetName(), "left") != 0; }
        bool VisitObject(ISoundOBject* object) override
        {
            seen.push_back(object == nullptr ? ""
                                             : std::string(object->GetName()) + "@" + object->GetParent()->GetName());
            return true;
        }
    } refuser;
    EXPECT_TRUE(root->Accept(&refuser));
    EXPECT_EQ(refuser.seen, std::vector<std::string>{"twin@right"});
    EXPECT_FALSE(root->Accept(nullptr));
}

TEST_F(SoundTreeTest, TypeRecordsAndCasts)
{
    struct Case
    {
        const SoundTypeInfo& type;
        const char* name;
        const char* parent;
    };
    // The parent links are what the casts rely on. A class registered under the wrong parent would
    // be refused by a cast to its real base or accepted by a foreign one.
    const Case cases[] = {
        {ISoundBaseObject::TypeInfo(), "ISoundBaseObject", nullptr},
        {ISoundOBject::TypeInfo(), "ISoundOBject", "ISoundBaseObject"},
        {ISoundNode::TypeInfo(), "ISoundNode", "ISoundOBject"},
        {ISystem::TypeInfo(), "ISystem", "ISoundNode"},
        {FmodSystem::TypeInfo(), "FmodSystem", "ISystem"},
        {ChannelGroupNode::TypeInfo(), "ChannelGroupNode", "ISoundNode"},
        {SoundGroupNode::TypeInfo(), "SoundGroupNode", "ISoundNode"},
        {CachedSoundNode::TypeInfo(), "CachedSoundNode", "ISoundNode"},
        {ISoundInstance::TypeInfo(), "ISoundInstance", "ISoundOBject"},
        {SoundInstance2D::TypeInfo(), "SoundInstance2D", "ISoundInstance"},
        {SoundInstance3D::TypeInfo(), "SoundInstance3D", "ISoundInstance"},
        {IProcessor::TypeInfo(), "IProcessor", "ISoundBaseObject"},
        {ITimeProcessor::TypeInfo(), "ITimeProcessor", "IProcessor"},
        {MuteLockProcessor::TypeInfo(), "MuteLockProcessor", "IProcessor"},
        {PositionUpdateProcessor::TypeInfo(), "PositionUpdateProcessor", "IProcessor"},
        {SoundProcessor::TypeInfo(), "SoundProcessor", "ITimeProcessor"},
        {TimeFadeSoundProcessor::TypeInfo(), "TimeFadeSoundProcessor", "ITimeProcessor"},
        {IntervalFadeOutInSoundProcessor::TypeInfo(), "IntervalFadeOutInSoundProcessor", "ITimeProcessor"},
        {MuteLockTimeFadeProcessor::TypeInfo(), "MuteLockTimeFadeProcessor", "MuteLockProcessor"},
        {IVisitor::TypeInfo(), "IVisitor", nullptr},
        {RemoveInstanceVisitor::TypeInfo(), "RemoveInstanceVisitor", "IVisitor"},
        {PauseVistor::TypeInfo(), "PauseVistor", "IVisitor"},
        {MuteVistor::TypeInfo(), "MuteVistor", "IVisitor"},
        {ISoundCallback::TypeInfo(), "ISoundCallback", nullptr},
        {IExternalSoundData::TypeInfo(), "IExternalSoundData", nullptr},
        {SoundData::TypeInfo(), "SoundData", "IExternalSoundData"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.type.name, c.name);
        // Two null strings compare as equal here, which covers the classes without a parent.
        EXPECT_STREQ(c.type.parent ? c.type.parent->name : nullptr, c.parent) << c.name;
    }
    // Held through the base type, so the casts have to decide by the object's type record and not
    // by the static type of the pointer.
    SoundRef<ISoundOBject> instance(new SoundInstance3D(1.0f, 10.0f, FMOD_VECTOR{0, 0, 0}));
    EXPECT_EQ(SoundCast<ISoundInstance>(instance.Get()), instance.Get());
    EXPECT_EQ(SoundCast<SoundInstance2D>(instance.Get()), nullptr) << "a sibling class is not the expected one";
    EXPECT_EQ(SoundCast<ISoundNode>(instance.Get()), nullptr);
    EXPECT_EQ(SoundCast<ISoundInstance>(static_cast<ISoundOBject*>(nullptr)), nullptr);
}

// Names short enough are kept in the object, longer ones apart; a name set from the object's own,
// or changed between the two kinds, reads back whole.
TEST_F(SoundTreeTest, NamesOfEveryLengthReadBackAsSet)
{
    SoundRef<ISoundOBject> probe(new TreeProbe("", &log));
    const std::string longest(300, 'x');
    // The order switches between short and long names, so storage is taken, replaced and given up
    // again on the way.
    const std::string cases[] = {
        "",
        "a.wav",
        std::string(46, 's') + ".", // 47 bytes: the last kept in the object
        std::string(47, 'b') + ".", // 48 bytes: the first kept apart
        longest,
        "sound\\step\\grass_01.wav",
        std::string(120, 'm') + "3d",
        "x",
    };
    for (const std::string& name : cases)
    {
        probe->SetName(name.c_str());
        EXPECT_EQ(std::string(probe->GetName()), name) << name.size();
        // The argument points into the object's own storage, so SetName must not free or overwrite
        // the old name before it has taken the new one.
        probe->SetName(probe->GetName());
        EXPECT_EQ(std::string(probe->GetName()), name) << "its own name again, " << name.size();
    }
    probe->SetName(nullptr);
    EXPECT_STREQ(probe->GetName(), "");
    // This processor lives on the stack, so no counted reference may be taken to it: dropping the
    // last one would delete it.
    TreeProcessor processor(&log);
    EXPECT_STREQ(processor.GetName(), "TreeProcessor") << "a processor is named by its class";
    processor.SetName(longest.c_str());
    EXPECT_EQ(std::string(processor.GetName()), longest);
}

TEST_F(SoundTreeTest, ProcessorsOnePerClassAndRemovedBeforeTheOwnerHears)
{
    TreeOwner owner;
    ISoundNode* node = new TreeNode(&log);
    node->SetName("n");
    SoundRef<ISoundNode> keep(node);
    EXPECT_TRUE((new SoundProcessor(1, 1, 0, 0, 1, false))->Attach(node) == false)
        << "a sound processor wants an instance";

    TreeProcessor* first = new TreeProcessor(&log);
    EXPECT_TRUE(node->AddProcessor(first));
    // Held by a reference of its own, so the refusal does not destroy it and its "processor gone"
    // stays out of the log checked at the end.
    SoundRef<IProcessor> second(new TreeProcessor(&log));
    EXPECT_FALSE(node->AddProcessor(second.Get())) << "a second processor of a class is refused";
    EXPECT_EQ(node->GetProcessors().size(), 1u);
    EXPECT_TRUE(node->AddProcessor(new TimeFadeSoundProcessor(1.0f, true))) << "another class is accepted";
    EXPECT_EQ(node->GetProcessors().size(), 2u);
    node->SetOwner(&owner);
    owner.m_onDestroyed = [this](ISoundOBject*) { log.push_back("owner told"); };
    // Drops what adding the processors has logged, so that the list below holds the teardown
    // alone.
    log.clear();
    // `keep` was the last reference, so the node is destroyed within this assignment and `node` is
    // invalid afterwards.
    keep = SoundRef<ISoundNode>();
    EXPECT_EQ(log, (std::vector<std::string>{"processor gone", "owner told"}))
        << "the processors are removed before the owner hears";
}

TEST_F(SoundTreeTest, MessageCodesOutsideTheTablesAreReportedWithoutADialog)
{
    SoundRef<ISoundNode> node(new TreeNode(nullptr));
    // Unknown codes are answered with 0 and one report each. The scope's recorder takes the
    // reports, which is why no dialog can stop the run.
    EXPECT_EQ(node->OnMessage(77, nullptr), 0);
    EXPECT_EQ(node->Notify(4711, nullptr), 0);
    ASSERT_EQ(sound.m_reports.size(), 2u);
    EXPECT_NE(sound.m_reports[0].find("77"), std::string::npos);
    EXPECT_NE(sound.m_reports[1].find("4711"), std::string::npos);
}

// ---- the root, groups and cached sounds

TEST_F(SoundTreeTest, TheRootChecksTheVersionAndTheDriverAndFallsBackToSilence)
{
    struct Case
    {
        const char* what;
        uint32_t version;
        FMOD_RESULT speakerMode;
        const char* device; // the device the root ends up on
        const char* report; // part of the one report, or nullptr
    };
    // The required version is itself accepted, and one below is refused. In both refused cases the
    // root moves to the silent device, and the start-up still returns a usable "effect" node.
    const Case cases[] = {
        {"the version asked for", 0x42202, FMOD_OK, "recording", nullptr},
        {"one version below", 0x42201, FMOD_OK, "silent",
         "old version of FMOD 00042201.  This program requires 00042202"},
        {"no usable driver", 0x42202, FMOD_ERR_OUTPUT_INIT, "silent", "install SoundDriver or check SoundCard"},
    };
    for (const Case& c : cases)
    {
        sound.m_reports.clear();
        // The factory refers to the loop's case, which works because InitSoundSystem calls it
        // within the same round. The values must be set here, as the root checks them while it
        // starts.
        OsSetSoundDeviceFactory([&c] {
            auto device = std::make_unique<OsRecordingSoundDevice>();
            device->m_version = c.version;
            device->m_speakerModeResult = c.speakerMode;
            return device;
        });
        ISoundNode* effect = InitSoundSystem(false);
        ASSERT_NE(PeekSoundSystem(), nullptr) << c.what << ": the game goes on";
        EXPECT_NE(effect, nullptr) << c.what;
        ASSERT_NE(OsCurrentSoundDevice(), nullptr);
        EXPECT_STREQ(OsCurrentSoundDevice()->Kind(), c.device) << c.what;
        if (c.report)
        {
            ASSERT_EQ(sound.m_reports.size(), 1u) << c.what;
            EXPECT_NE(sound.m_reports[0].find(c.report), std::string::npos) << sound.m_reports[0];
        }
        else
            EXPECT_TRUE(sound.m_reports.empty()) << c.what;
        ShutdownSoundSystem();
        // Moving to the silent device makes a second root after the first was given up, so a
        // reference left behind on the first would show in this count.
        EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart) << c.what << ": the half-made root was freed";
    }
}

TEST_F(SoundTreeTest, AfterShutdownCallsFindNoSystemAndMakeNone)
{
    InitSoundSystem(false);
    SoundHandle handle = PlayUnownedEffect("click.wav", SoundParam());
    ASSERT_TRUE(soundhelper::FindObject(handle));
    ShutdownSoundSystem();
    // Asking for the system after a shut-down gives null and does not make one on demand. The
    // calls below therefore fail or do nothing, and a late call from the game cannot bring the
    // sound system back.
    EXPECT_EQ(soundhelper::GetSystem(), nullptr) << "no second root";
    EXPECT_EQ(soundhelper::FindObject(handle), nullptr);
    EXPECT_FALSE(soundhelper::Stop(handle));
    EXPECT_FALSE(PlayUnownedEffect("click.wav", SoundParam()));
    EXPECT_FALSE(soundhelper::SetListener(NiPoint3(), NiPoint3(), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)));
    soundhelper::Update(0.1f);
    EXPECT_EQ(PeekSoundSystem(), nullptr);
    InitSoundSystem(false);
    EXPECT_NE(PeekSoundSystem(), nullptr) << "the start-up makes a root again";
}

TEST_F(SoundTreeTest, ASecondRootIsRefusedAndLeaksAreReported)
{
    InitSoundSystem(false);
    FmodSystem* first = PeekSoundSystem();
    CreateFmodSystem();
    EXPECT_EQ(PeekSoundSystem(), first);
    ASSERT_EQ(sound.m_reports.size(), 1u);
    // A reference kept past the shut-down is a leak: the count is reported, the root forgotten.
    first->AddRef();
    sound.m_reports.clear();
    ShutdownSoundSystem();
    EXPECT_EQ(PeekSoundSystem(), nullptr);
    ASSERT_GE(sound.m_reports.size(), 1u);
    // The report names the count that was left, here the one reference taken above.
    EXPECT_NE(sound.m_reports[0].find("1"), std::string::npos);
    first->Release();
}

TEST_F(SoundTreeTest, CachedSoundsExpireOnTheFirstUpdateAfterTheirKeepTime)
{
    struct Case
    {
        const char* what;
        uint32_t start;
    };
    // The second start lies about 60 s before the 32-bit clock wraps, so the 120 s keep time runs
    // across zero. A sound that ends 1000 ms after that start is due at a clock value of 60999,
    // which is smaller than its end, so comparing the two times directly would go wrong.
    const Case cases[] = {{"in the middle of the clock", 5000}, {"across the wrap of the clock", 0xFFFFFFFFu - 60000u}};
    for (const Case& c : cases)
    {
        SoundTestScope::Now() = c.start;
        InitSoundSystem(false);
        SoundHandle handle = PlayUnownedEffect("step.wav", SoundParam()); // 1000 ms long
        ASSERT_TRUE(handle) << c.what;
        sound.Frames(10, 100); // ends after its length
        EXPECT_FALSE(soundhelper::FindObject(handle)) << c.what;
        // The cached sound is named by the file name and its dimension. It stays in the tree after
        // the instance that used it has ended.
        ISoundOBject* cached = soundhelper::FindObjectByName("step.wav2d");
        ASSERT_NE(cached, nullptr) << c.what;
        uint32_t ended = SoundCast<CachedSoundNode>(cached)->GetLastUseTime();
        // The clock is set directly and the update runs with a step of 0, so that only the clock
        // decides. The keep time itself still counts as kept; one millisecond more drops the
        // sound.
        SoundTestScope::Now() = ended + 120000u;
        soundhelper::Update(0.0f);
        EXPECT_NE(soundhelper::FindObjectByName("step.wav2d"), nullptr) << c.what << ": kept at exactly T + 120000";
        SoundTestScope::Now() = ended + 120001u;
        soundhelper::Update(0.0f);
        EXPECT_EQ(soundhelper::FindObjectByName("step.wav2d"), nullptr) << c.what << ": dropped after it";
        ShutdownSoundSystem();
    }
}

TEST_F(SoundTreeTest, TheCacheReadsAFileOncePerDimensionAndTheTeardownTellsOwners)
{
    InitSoundSystem(false);
    TreeOwner owner;
    SoundParam flat;
    SoundParam placed;
    placed.b3DSound = 1;
    SoundHandle a = PlayEffect(&owner, "hit.wav", flat);
    SoundHandle b = PlayEffect(&owner, "hit.wav", flat);
    SoundHandle c = PlayEffect(&owner, "hit.wav", placed);
    ASSERT_TRUE(a && b && c);
    // Three plays, two loads: the second flat one reuses the first's sound. The placed one needs
    // its own, since the dimension is part of the cached name.
    EXPECT_EQ(sound.Device()->m_loads["hit.wav"], 2) << "once for 2-D, once for 3-D";
    EXPECT_NE(soundhelper::FindObjectByName("hit.wav2d"), nullptr);
    EXPECT_NE(soundhelper::FindObjectByName("hit.wav3d"), nullptr);
    EXPECT_EQ(sound.Device()->m_paths[0], std::string(CDataPath::GetSoundDir()) + "hit.wav");
    // Drops the messages that came with setting the owner, so that what remains is one destruction
    // for each sound still playing at the shut-down.
    owner.m_messages.clear();
    ShutdownSoundSystem();
    EXPECT_EQ(owner.m_messages, (std::vector<std::string>{"hit.wav:1", "hit.wav:1", "hit.wav:1"}));
    EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart);
}

TEST_F(SoundTreeTest, AGroupWithoutItsDeviceGroupStillPlays)
{
    // The root is built by hand here, because InitSoundSystem would make the usual groups. Without
    // a creator set there would be nothing to load the sound.
    soundhelper::CreateSystem();
    soundhelper::SetSoundCreator(new FileSoundCreator());
    // Added without data: no device group is made.
    ChannelGroupNode* group = new ChannelGroupNode();
    group->SetName("loose");
    soundhelper::GetSystem()->AddChild(group);
    // The path is given only after the group joined the tree, so it could not take part in making
    // a device group.
    group->SetData("path", "snd\\");
    SoundHandle handle = soundhelper::PlaySound(nullptr, "loose", "x.wav", SoundParam());
    ASSERT_TRUE(handle);
    int channel = sound.Channel("x.wav");
    ASSERT_GE(channel, 0);
    EXPECT_FALSE(sound.Device()->Slot(channel).paused);
    // The group has nothing to put the channel into, so the call is left out altogether, and the
    // sound still starts unpaused.
    EXPECT_EQ(sound.Device()->CallsStartingWith("setChannelGroup").size(), 0u);
}

// ---- instances

TEST_F(SoundTreeTest, AMissingFileGivesAHandleThatEndsOnTheFirstUpdate)
{
    InitSoundSystem(false);
    sound.Device()->m_missing.insert("gone.wav");
    TreeOwner owner;
    SoundHandle handle = PlayEffect(&owner, "gone.wav", SoundParam());
    // The load has failed, yet the instance exists and has a handle. The caller learns of the end
    // in the usual way, by the owner's message 1 after the next update, and needs no special case.
    ASSERT_TRUE(handle);
    ASSERT_EQ(sound.m_reports.size(), 1u) << "the creator's report";
    EXPECT_NE(sound.m_reports[0].find("gone.wav"), std::string::npos);
    sound.Frame(16);
    EXPECT_FALSE(soundhelper::FindObject(handle));
    EXPECT_EQ(owner.m_messages, (std::vector<std::string>{"gone.wav:2", "gone.wav:1"}));
}

TEST_F(SoundTreeTest, InstanceChannelOperations)
{
    InitSoundSystem(false);
    SoundParam looping;
    looping.bLoop = 1;
    SoundHandle handle = PlayUnownedEffect("loop.wav", looping);
    ISoundInstance* instance = soundhelper::FindInstance(handle);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsLooping());
    // Counts the device calls so far, so that the next check can show that a repeated
    // SetLoop(true) does not reach the device.
    size_t modeCalls = sound.Device()->CallsStartingWith("setMode").size();
    instance->SetLoop(true);
    EXPECT_EQ(sound.Device()->CallsStartingWith("setMode").size(), modeCalls) << "already looping: no call";
    instance->SetLoop(false);
    EXPECT_FALSE(instance->IsLooping());

    // Exclusive control taken and given back leaves the channel playing and nobody held.
    SoundRef<IProcessor> taker(new TimeFadeSoundProcessor(1.0f, true));
    instance->OnMessage(ISoundOBject::MESSAGE_TAKE_CONTROL, taker.Get());
    EXPECT_TRUE(instance->IsPaused());
    EXPECT_TRUE(instance->IsHeld() && taker->IsHeld());
    // The same processor that took control must give it back; the instance then resumes playing
    // and both holds are cleared.
    instance->OnMessage(ISoundOBject::MESSAGE_RETURN_CONTROL, taker.Get());
    EXPECT_FALSE(instance->IsPaused());
    EXPECT_FALSE(instance->IsHeld() || taker->IsHeld());
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->GetSoundLength(), 1000u);
}

TEST_F(SoundTreeTest, ThreeDInstancesStartPlacedAndMoveOnlyWhilePlaying)
{
    InitSoundSystem(false);
    SoundParam param;
    param.b3DSound = 1;
    param.minDist = 2.0f;
    param.maxDist = 50.0f;
    param.position = NiPoint3(1.0f, 2.0f, 3.0f);
    param.delay = 1.0f; // waits paused for a second
    SoundHandle handle = PlayUnownedEffect("bell.wav", param);
    int channel = sound.Channel("bell.wav");
    ASSERT_GE(channel, 0);
    // A reference to the device's live record, so the checks further down see later changes
    // without fetching the slot again.
    const OsSoundChannel& slot = sound.Device()->Slot(channel);
    EXPECT_FLOAT_EQ(slot.spread, 360.0f);
    EXPECT_FLOAT_EQ(slot.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(slot.maxDistance, 50.0f);
    EXPECT_FLOAT_EQ(slot.position.y, 2.0f);
    EXPECT_FLOAT_EQ(slot.velocity.x, 0.0f);
    // The delay keeps the sound paused, but its distances, position and velocity are already set,
    // so it is never heard from a wrong place.
    EXPECT_TRUE(slot.paused);

    EXPECT_TRUE(soundhelper::Set3DAttributes(handle, NiPoint3(5, 0, 0), NiPoint3(1, 0, 0)));
    EXPECT_FLOAT_EQ(slot.position.x, 5.0f) << "a paused channel still counts as playing";
    EXPECT_FLOAT_EQ(slot.velocity.x, -1.0f) << "the velocity is passed reversed";
    ISoundInstance* instance = soundhelper::FindInstance(handle);
    // Ends the channel without running an update, so the instance is still in the tree and can be
    // called although its channel has finished.
    sound.Device()->EndChannel(channel);
    instance->Set3DAttributes(FMOD_VECTOR{9, 9, 9}, FMOD_VECTOR{0, 0, 0});
    // The cast holds because b3DSound made a SoundInstance3D. Its position is still the 5 set
    // while it was playing, not the 9 just passed.
    EXPECT_FLOAT_EQ(static_cast<SoundInstance3D*>(instance)->GetPosition3D().x, 5.0f) << "a finished one stays";
}

namespace
{
std::vector<std::string> g_treeBoxTexts;
int g_treeBoxAnswer = 0;
// The hook is a plain function that cannot capture anything, so the texts and the answer pass
// through the two variables above. A test has to set the answer and clear the texts before it
// reports.
int TreeBoxHook(const char* text, const char* caption, UINT)
{
    g_treeBoxTexts.push_back(std::string(caption) + "|" + text);
    return g_treeBoxAnswer;
}
} // namespace

TEST_F(SoundTreeTest, TheAssertionBoxFormatsWithinItsBuffersAndCancelSilencesItsSite)
{
    OsSetMessageBoxHook(&TreeBoxHook);
    struct Case
    {
        const char* what;
        int answer;
        bool debug;   // what the report returns without a debugger
        size_t boxes; // boxes after reporting twice from one site
    };
    const Case cases[] = {
        {"No goes on", IDNO, false, 2},
        {"Yes stops only under a debugger", IDYES, false, 2},
        {"Cancel silences the site", IDCANCEL, false, 1},
    };
    for (const Case& c : cases)
    {
        g_treeBoxTexts.clear();
        g_treeBoxAnswer = c.answer;
        // One flag stands for one reporting site. Both reports of a round share it, so Cancel on
        // the first keeps the second from showing a box; a new flag per case starts afresh.
        std::atomic<bool> ignore{false};
        const std::string huge(3000, 'x');
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ReportSoundAssertionFormat("0", 12, "SoundTree_test.cpp", &ignore, "%s [%d]", huge.c_str(), i),
                      c.debug)
                << c.what;
        ASSERT_EQ(g_treeBoxTexts.size(), c.boxes) << c.what;
        const std::string& shown = g_treeBoxTexts[0];
        EXPECT_EQ(shown.rfind("Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)|", 0), 0u);
        // A text of 3000 characters has to be cut to 511, which leaves the last of the 512 bytes
        // for the terminating zero.
        EXPECT_LE(shown.size(), 66u + 511u) << c.what << ": the text is cut at 512 bytes";
    }
    g_treeBoxTexts.clear();
    g_treeBoxAnswer = IDNO;
    std::atomic<bool> ignore{false};
    ReportSoundAssertionFormat("0", 7, "f.cpp", &ignore, "%s", "short");
    ASSERT_EQ(g_treeBoxTexts.size(), 1u);
    EXPECT_NE(g_treeBoxTexts[0].find("short \n\n File : f.cpp \n Line : 7 \n\n sAssert(0, short)"), std::string::npos);
    // The hook is process-wide and outlives the test, so it is taken out again at the end.
    OsSetMessageBoxHook(nullptr);
}

namespace
{
// A callback that may drop what it was told to when it is released.
class TreeCallback : public ISoundCallback
{
public:
    explicit TreeCallback(std::vector<std::string>* log) : m_log(log) {}
    // Shows when the last reference goes. The probe's end also frees a callback it holds, which is
    // why the log is cleared at the start of each round.
    ~TreeCallback() override { m_log->push_back("callback gone"); }

private:
    std::vector<std::string>* m_log;
};
} // namespace

TEST_F(SoundTreeTest, ACallbackRegistersItselfOnAnObjectAndLivesAsLongAsTheObjectHoldsIt)
{
    const struct
    {
        const char* what;
        bool alreadyRegistered; // the object held the callback before
        bool toObject;          // false: registered on no object
        int32_t countAfter;
        bool alive;
    } cases[] = {
        {"a fresh callback", false, true, 1, true},
        {"registered again on the same object", true, true, 1, true},
        {"a fresh callback on no object", false, false, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        log.clear();
        SoundRef<TreeProbe> probe(new TreeProbe("probe", &log));
        auto* callback = new TreeCallback(&log);
        // The object's reference is then the only one. Exchanging a callback for itself could drop
        // that reference first and destroy the callback in the middle of its own call.
        if (c.alreadyRegistered)
            probe->SetCallback(callback);
        // Held by nobody but the object at most: the call keeps it alive while it exchanges.
        callback->RegisterAsCallbackOf(c.toObject ? probe.Get() : nullptr);
        // Whether the callback still exists is known from the case alone. In the other branch the
        // pointer is already invalid, so the log is checked instead.
        if (c.alive)
        {
            EXPECT_EQ(probe->GetCallback(), callback);
            EXPECT_EQ(callback->GetRefCount(), c.countAfter);
            EXPECT_TRUE(log.empty());
        }
        else
        {
            EXPECT_EQ(probe->GetCallback(), nullptr);
            EXPECT_EQ(log, std::vector<std::string>{"callback gone"});
        }
    }
    EXPECT_EQ(ObjectChecker::GetCnt(), liveAtStart);
}

TEST_F(SoundTreeTest, TheAssertionBoxCutsALongKoreanTextAfterItsLastWholeCharacter)
{
    OsSetMessageBoxHook(&TreeBoxHook);
    g_treeBoxAnswer = IDNO;
    const std::string caption = "Assertion Failed : Yes(Debug), No(Ignore), Cancel(Ignore Always)|";
    // The limit counts bytes, and in code page 949 this syllable takes two, so a cut can fall
    // inside a character.
    const std::string syllable = OsUtf8ToCp949("가");
    ASSERT_EQ(syllable.size(), 2u);
    struct Case
    {
        const char* what;
        const char* before; // single-byte text ahead of the Korean text
    };
    // 511 bytes are left for text. With nothing in front, 255 syllables fill 510 and the next
    // would be split, so 510 are shown. With "a" in front, 1 + 255 * 2 = 511 fits exactly.
    const Case cases[] = {
        {"the 512th byte would end a character", ""},
        {"the 512th byte would start a character", "a"},
    };
    for (const Case& c : cases)
    {
        g_treeBoxTexts.clear();
        std::string message = c.before;
        // 400 syllables are 800 bytes, well past the limit, so both cases are cut within the
        // Korean text.
        for (int i = 0; i < 400; ++i)
            message += syllable;
        std::atomic<bool> ignore{false};
        ReportSoundAssertion("0", message.c_str(), 3, "k.cpp", &ignore);
        ASSERT_EQ(g_treeBoxTexts.size(), 1u) << c.what;
        ASSERT_EQ(g_treeBoxTexts[0].rfind(caption, 0), 0u) << c.what;
        const std::string shown = g_treeBoxTexts[0].substr(caption.size());
        EXPECT_LE(shown.size(), 511u) << c.what;
        EXPECT_GE(shown.size(), 510u) << c.what << ": only the cut character is dropped";
        // A half character left at the end would turn into the replacement character U+FFFD on
        // conversion, and these are its UTF-8 bytes.
        EXPECT_EQ(OsCp949ToUtf8(shown).find("\xEF\xBF\xBD"), std::string::npos)
            << c.what << ": no half character at the end";
    }
    OsSetMessageBoxHook(nullptr);
}
