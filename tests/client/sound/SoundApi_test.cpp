// The sound library's API and the game's sound services over the recording device.
#include "SoundTestSupport.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/RefWriter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Eight frames make one second. 0.125 s is exact in binary floating point, so adding up frames
// brings no rounding into the times compared below.
constexpr uint32_t kApiStepMs = 125;

// An owner that writes down what its sounds tell it, so that a test can check both the messages
// and their order.
class ApiOwner : public ISoundManaged
{
public:
    void OnSoundMessage(ISoundOBject* sound, int32_t message) override
    {
        // The name is copied into the text while the sound is still there, so the list can be read
        // after the sound has ended.
        m_messages.push_back(std::string(sound->GetName()) + ":" + std::to_string(message));
    }
    std::vector<std::string> m_messages;
};

// Delay and fade are in seconds while frames are in milliseconds: a delay of 5 is 40 frames.
// Fields not set here keep their SoundParam defaults, b3DSound among them.
SoundParam ApiParam(bool loop, float delay, float fade, float volume = 1.0f)
{
    SoundParam param;
    param.bLoop = loop ? 1 : 0;
    param.delay = delay;
    param.fade = fade;
    param.volume = volume;
    return param;
}

struct SoundApiTest : testing::Test
{
    // A member of the fixture, so each test gets its own sound system, recording device and list
    // of reports, and nothing playing or cached passes from one test to the next.
    SoundTestScope sound;
};
} // namespace

TEST_F(SoundApiTest, NamesHandlesAndGroups)
{
    // The count is taken before the call and compared straight after it, before other sounds are
    // made, so an object left behind by the failed play would show.
    int32_t live = ObjectChecker::GetCnt();
    EXPECT_FALSE(soundhelper::PlaySound(nullptr, "nowhere", "a.wav", SoundParam()));
    EXPECT_EQ(ObjectChecker::GetCnt(), live) << "nothing made for a missing group";
    EXPECT_FALSE(PlayUnownedEffect(nullptr, SoundParam()));

    // The refused names are the ways out of the sound folder: a parent folder at the start or
    // further in, a drive, a leading slash of either kind. "ui\..\..\x.wav" goes down one folder
    // and up two, so looking at the start of the name would not be enough. The empty name is
    // refused too.
    struct Case
    {
        const char* file;
        bool plays;
    };
    const Case cases[] = {
        {"ui\\click.wav", true},
        {"..\\config.ini", false},
        {"ui\\..\\..\\x.wav", false},
        {"C:\\x.wav", false},
        {"\\x.wav", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<bool>(PlayUnownedEffect(c.file, SoundParam())), c.plays) << c.file;

    // The six are the refused rows of the table. The missing group and the null name above
    // therefore gave no report.
    EXPECT_EQ(sound.m_reports.size(), 6u) << "each refused name is reported";
    sound.m_reports.clear();
    // Asking again with another folder returns the group that exists and reports it, without
    // making a second one.
    ISoundNode* effect = soundhelper::CreateChannelGroup("effect", "elsewhere\\");
    EXPECT_EQ(effect, soundhelper::FindObjectByName("effect")) << "one group per name";
    EXPECT_EQ(sound.m_reports.size(), 1u);
    EXPECT_FALSE(soundhelper::RemoveSoundGroup("effect")) << "a channel group is not a sound group";
    EXPECT_TRUE(soundhelper::SetGroupVolume("effect", 0.5f));
    EXPECT_FALSE(soundhelper::SetGroupVolume("none", 0.5f));
    soundhelper::StopAllByName(""); // the root's name: returns at once
    EXPECT_NE(soundhelper::GetSystem(), nullptr);
}

TEST_F(SoundApiTest, StaleHandlesNeverReachANewSound)
{
    SoundHandle first = PlayUnownedEffect("a.wav", SoundParam());
    // The first Stop ends the sound, and from then on its handle finds nothing. The second Stop
    // returns false and adds one report.
    ASSERT_TRUE(soundhelper::Stop(first));
    EXPECT_FALSE(soundhelper::Stop(first)) << "ended";
    EXPECT_EQ(sound.m_reports.size(), 1u) << "a debug report, no dialog";
    SoundHandle second = PlayUnownedEffect("a.wav", SoundParam());
    ASSERT_TRUE(second);
    // The same address with the old serial, as a reused allocation would give.
    SoundHandle stale{second.object, first.serial};
    EXPECT_EQ(soundhelper::FindObject(stale), nullptr);
    EXPECT_FALSE(soundhelper::Stop(stale));
    // DetachOwner returns nothing to check, so the lookup of the second handle on the next line
    // shows that the call did no harm.
    soundhelper::DetachOwner(stale);
    EXPECT_TRUE(soundhelper::FindObject(second)) << "the new sound plays on";
}

// Every step plays a sound that soon ends: the next one is made in the ended one's memory, and the
// ended one's handle still reaches nothing; the new sound plays under its own name.
TEST_F(SoundApiTest, ASoundMadeWhereOneEndedIsNotReachedByTheOldHandle)
{
    SoundParam param;
    param.b3DSound = 1;
    // 69 characters between two short names: the reused memory has to take a longer name than
    // before and then a shorter one, without a trace of the last.
    const std::string longName = "step\\" + std::string(60, 'g') + ".wav";
    struct Case
    {
        std::string file;
    };
    const Case cases[] = {{"step\\grass.wav"}, {longName}, {"step\\dirt.wav"}};
    SoundHandle before;
    ISoundOBject* where = nullptr;
    for (const Case& c : cases)
    {
        SoundHandle handle = PlayUnownedEffect(c.file.c_str(), param);
        ASSERT_TRUE(handle) << c.file;
        ISoundOBject* object = soundhelper::FindObject(handle);
        ASSERT_NE(object, nullptr);
        // The first round has no earlier sound to compare with.
        if (where)
        {
            EXPECT_EQ(object, where) << "made in the memory of the sound before";
            EXPECT_EQ(soundhelper::FindObject(before), nullptr) << "the old handle is stale";
            EXPECT_FALSE(soundhelper::Stop(before));
        }
        EXPECT_EQ(std::string(object->GetName()), c.file);
        EXPECT_NE(soundhelper::FindInstance(handle), nullptr);
        // The order matters. Stop ends the sound, and after the next frame its memory is waiting
        // to be reused. Only then does the following round play, and it has to be given that same
        // memory.
        ASSERT_TRUE(soundhelper::Stop(handle));
        sound.Frame(kApiStepMs);
        EXPECT_GE(KeptObjectMemory<SoundInstance3D>::WaitingCount(), 1u) << "its memory waits for the next";
        before = handle;
        where = object;
    }
    sound.m_reports.clear();
}

TEST_F(SoundApiTest, DelaysAndFadesDecideHowASoundStarts)
{
    // The engine is started here only if nothing else has started it, and the same flag decides at
    // the end whether to shut it down. An engine that was already running is left running.
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    NiNodePtr node = new NiNode();
    // Through the sound helper; through PlayEffect or the positional effect, which start a
    // waiting processor.
    enum How
    {
        HELPER,
        EFFECT,
        POSITIONAL
    };
    // 1000 marks a sound that must not start within the 80 frames tried. That is 10 s, longer than
    // the delay and fade of 5 + 2 s together, so the sound is held back by its processor and not
    // merely late. A delay of 5 s without a fade is 40 frames.
    struct Case
    {
        const char* what;
        How how;
        SoundParam param;
        int framesPaused; // frames of 125 ms it stays paused
    };
    const Case cases[] = {
        {"no delay, no fade", HELPER, ApiParam(true, 0, 0), 0},
        {"loop, delay 5, fade 2: waits for its processor", HELPER, ApiParam(true, 5, 2), 1000},
        {"loop, delay 5, fade 0: starts by itself after 5 s", HELPER, ApiParam(true, 5, 0), 40},
        {"an effect with loop, delay and fade starts at once", EFFECT, ApiParam(true, 5, 2), 1},
        {"a positional effect with loop, delay and fade starts at once", POSITIONAL, ApiParam(true, 5, 2), 1},
    };
    for (const Case& c : cases)
    {
        // The channel is looked up by file name below, and the rows all play loop.wav, so the
        // sound of the row before has to be gone first.
        StopAllSounds();
        SoundHandle handle = c.how == EFFECT       ? PlayUnownedEffect("loop.wav", c.param)
                             : c.how == POSITIONAL ? PlayEffectNeedUpdatePosition(node, "loop.wav", c.param, nullptr)
                                                   : soundhelper::PlaySound(nullptr, "effect", "loop.wav", c.param);
        ASSERT_TRUE(handle) << c.what;
        int paused = 0;
        // Counts the frames until the sound is no longer paused. The limit of 80 ends the loop for
        // the row that never starts.
        while (paused < 80 && sound.Paused("loop.wav"))
        {
            sound.Frame(kApiStepMs);
            ++paused;
        }
        EXPECT_EQ(paused, c.framesPaused == 1000 ? 80 : c.framesPaused) << c.what;
        EXPECT_TRUE(soundhelper::FindObject(handle)) << c.what;
    }
    StopAllSounds();
    // The node is released before the engine is shut down, since it is an engine object.
    node = nullptr;
    if (!engineStarted)
        NiShutDownEngine();
}

TEST_F(SoundApiTest, StopAllEndsInstancesAndKeepsTheCache)
{
    ApiOwner owner;
    SoundHandle a = PlayEffect(&owner, "a.wav", SoundParam());
    // PlayBgm returns a number and no handle, so the handle is asked from the player. If the music
    // was refused, an empty handle makes the assertion below fail.
    SoundHandle b = PlayBgm("m.ogg", ApiParam(true, 0, 1)) ? CBgmPlayer::Get()->GetLastBgm() : SoundHandle();
    ASSERT_TRUE(a && b);
    StopAllSounds();
    EXPECT_FALSE(soundhelper::FindObject(a));
    EXPECT_FALSE(soundhelper::FindObject(b));
    EXPECT_TRUE(CBgmPlayer::Get()->GetNames().empty()) << "the player heard its music end";
    // Only a.wav has this owner, so the music's end does not show up here. Message 2 arrives
    // before message 1.
    EXPECT_EQ(owner.m_messages, (std::vector<std::string>{"a.wav:2", "a.wav:1"}));
    PlayUnownedEffect("a.wav", SoundParam());
    // One load for two plays: StopAllSounds ended the instance, but the cached sound stayed and
    // served the second one.
    EXPECT_EQ(sound.Device()->m_loads["a.wav"], 1) << "replayed from the cache";
}

// A sound a character will play, loaded when it arrives: its play takes the cached sound loaded,
// so the file is read once for each of the 2-D and 3-D modes (each its own cache entry), and never
// in the frame of the first play.
TEST_F(SoundApiTest, ASoundLoadedAheadIsTheOneItsPlaysUse)
{
    // The two settings differ in b3DSound alone, so a second cache entry can come from nothing
    // else.
    SoundParam flat;
    SoundParam placed;
    placed.b3DSound = 1;
    CachedSoundNode* loaded = soundhelper::LoadSound("effect", "step.wav", flat);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(sound.Device()->m_loads["step.wav"], 1);
    EXPECT_EQ(soundhelper::LoadSound("effect", "step.wav", flat), loaded) << "cached";
    // The load count, still 1 after the play, is the real check. A play that made its own cached
    // sound would raise it to 2.
    ASSERT_TRUE(PlayUnownedEffect("step.wav", flat));
    EXPECT_EQ(sound.Device()->m_loads["step.wav"], 1) << "played from the sound loaded ahead";

    CachedSoundNode* loaded3D = soundhelper::LoadSound("effect", "step.wav", placed);
    ASSERT_NE(loaded3D, nullptr);
    EXPECT_NE(loaded3D, loaded) << "a 3-D sound is a cache entry of its own";
    EXPECT_EQ(sound.Device()->m_loads["step.wav"], 2);
    // The same check for the 3-D entry. The count stays at 2, one load for each mode.
    ASSERT_TRUE(soundhelper::PlaySound(nullptr, "effect", "step.wav", placed));
    EXPECT_EQ(sound.Device()->m_loads["step.wav"], 2);

    // A load is refused for the same reasons as a play: an unknown group, a name outside the
    // folder or a null name gives a null pointer.
    EXPECT_EQ(soundhelper::LoadSound("nowhere", "step.wav", flat), nullptr) << "no such group";
    EXPECT_EQ(soundhelper::LoadSound("effect", "..\\config.ini", flat), nullptr) << "a name that leaves its folder";
    EXPECT_EQ(soundhelper::LoadSound("effect", nullptr, flat), nullptr);
}

// A group's cached sound is found below any of its nodes, past the instances playing under the
// sounds before it (a crowd's footsteps), and only while the node that holds it is in the tree.
TEST_F(SoundApiTest, ACachedSoundIsFoundInTheGroupsSubtreePastThePlayingInstances)
{
    SoundParam placed;
    placed.b3DSound = 1;
    CachedSoundNode* step = soundhelper::LoadSound("effect", "step.wav", placed);
    ASSERT_NE(step, nullptr);
    // The instances hang under the cached sound as children but are not counted as nodes. A search
    // that goes through the nodes can so pass over all 40.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(soundhelper::PlaySound(nullptr, "effect", "step.wav", placed));
    EXPECT_EQ(step->GetChildren().size(), 40u);
    EXPECT_EQ(step->GetNodeChildCount(), 0u) << "instances are leaves";

    auto* effect = SoundCast<ISoundNode>(soundhelper::FindObjectByName("effect"));
    ASSERT_NE(effect, nullptr);
    // The test holds a reference of its own, so the subgroup outlives its removal from the tree
    // further down.
    SoundRef<ISoundNode> sub(new ISoundNode());
    sub->SetName("sub");
    // The group already holds the cached step.wav, so the counts are compared with this value and
    // not with fixed numbers.
    const unsigned int nodesBefore = effect->GetNodeChildCount();
    // The subgroup has to be in the tree before the next load, which looks it up by name.
    ASSERT_TRUE(effect->AddChild(sub.Get()));
    EXPECT_EQ(effect->GetNodeChildCount(), nodesBefore + 1);
    CachedSoundNode* deep = soundhelper::LoadSound("sub", "deep.wav", placed);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetParent(), sub.Get());

    struct Case
    {
        const char* file;
        CachedSoundNode* found;
    };
    // Both files are asked for through "effect". The first lies directly below it, the second one
    // level deeper in the subgroup.
    const Case cases[] = {{"step.wav", step}, {"deep.wav", deep}};
    for (const Case& c : cases)
        EXPECT_EQ(soundhelper::LoadSound("effect", c.file, placed), c.found) << c.file;
    EXPECT_EQ(sound.Device()->m_loads["deep.wav"], 1) << "found in the subgroup, not loaded again";

    // The subgroup still exists here, but it is out of the tree, so its sound must no longer be
    // found. The load makes a new one directly under "effect" and reads the file a second time.
    ASSERT_TRUE(effect->RemoveChild(sub.Get()));
    EXPECT_EQ(effect->GetNodeChildCount(), nodesBefore);
    CachedSoundNode* again = soundhelper::LoadSound("effect", "deep.wav", placed);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, deep) << "the subgroup left the tree with its sound";
    EXPECT_EQ(again->GetParent(), effect);
    EXPECT_EQ(sound.Device()->m_loads["deep.wav"], 2);
}

TEST_F(SoundApiTest, VolumesPausesAndTheListener)
{
    SetBgmVolume(0.25f);
    SetEffectVolume(0.5f);
    // The two volumes reach the device in different ways: the music's through a sound group, the
    // effects' through a channel group. The volume is matched as text with three decimals.
    EXPECT_EQ(sound.Device()->CallsStartingWith("SoundGroup bgm setVolume 0.250").size(), 1u);
    EXPECT_EQ(sound.Device()->CallsStartingWith("ChannelGroup effect setVolume 0.500").size(), 1u);
    // Without a delay or a fade the music starts at once, so it is paused below because of
    // PauseBgm and not because it is still waiting.
    PlayBgm("m.ogg", ApiParam(true, 0, 0));
    PlayUnownedEffect("e.wav", SoundParam());
    PauseBgm(true);
    EXPECT_TRUE(sound.Paused("m.ogg"));
    EXPECT_FALSE(sound.Paused("e.wav"));
    PauseBgm(false);
    EXPECT_FALSE(sound.Paused("m.ogg"));
    soundhelper::MuteGroup("effect", true);
    EXPECT_TRUE(sound.Device()->Slot(sound.Channel("e.wav")).mute);
    EXPECT_TRUE(soundhelper::SetMasterVolume(0.5f));

    // The third vector is the forward direction and the fourth the up direction. Different axes
    // are used, so a swap or a changed sign would show on the device.
    ASSERT_TRUE(soundhelper::SetListener(NiPoint3(1, 2, 3), NiPoint3(), NiPoint3(0, 1, 0), NiPoint3(0, 0, 1)));
    NiPoint3 kept;
    soundhelper::GetListenerPosition(kept);
    EXPECT_EQ(kept, NiPoint3(1, 2, 3));
    const OsSoundListener& listener = sound.Device()->m_listener;
    EXPECT_FLOAT_EQ(listener.forward.y, 1.0f) << "forward passed unchanged";
    EXPECT_FLOAT_EQ(listener.up.z, 1.0f);
}

TEST_F(SoundApiTest, MusicChangesFadeTheOldOneOutBeforeTheNewOneStarts)
{
    // One second of delay and one of fade, up to a volume of 0.8. The peak differs from 1, so a
    // fade that ignored the volume would be noticed.
    const SoundParam music = ApiParam(true, 1.0f, 1.0f, 0.8f);
    // The tracks are long, so none reaches its end during the test and a channel that disappears
    // was stopped by the player.
    sound.Device()->m_lengths["a.ogg"] = 600000;
    sound.Device()->m_lengths["b.ogg"] = 600000;
    sound.Device()->m_lengths["c.ogg"] = 600000;
    ASSERT_EQ(PlayBgm("a.ogg", music), 1);
    // 16 frames are 2 s, the delay and the fade-in together, so a.ogg has reached its full volume
    // before the change.
    sound.Frames(16, kApiStepMs);
    ASSERT_FLOAT_EQ(sound.Volume("a.ogg"), 0.8f);

    ASSERT_EQ(PlayBgm("b.ogg", music), 1);
    // A music that is on its way out still counts as in the list, so asking for it returns 0 and
    // the change to b.ogg goes on.
    EXPECT_EQ(PlayBgm("a.ogg", music), 0) << "the music fading out is not asked for again";
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
    float last = 0.8f;
    int frames = 0;
    // Runs until the fading music has lost its channel, at most 40 frames or 5 s. The volume is
    // read only while the channel exists, which is why it is asked for again after the frame.
    while (sound.Channel("a.ogg") >= 0 && frames < 40)
    {
        sound.Frame(kApiStepMs);
        ++frames;
        if (sound.Channel("a.ogg") >= 0)
        {
            EXPECT_LE(sound.Volume("a.ogg"), last) << "a falls";
            last = sound.Volume("a.ogg");
            EXPECT_TRUE(sound.Paused("b.ogg")) << "b waits for a, silent";
        }
    }
    // The tolerance is two frames either way: 6 to 10 frames, or 0.75 to 1.25 s, are accepted.
    EXPECT_NEAR(frames * kApiStepMs / 1000.0f, 1.0f, 0.26f) << "over a's fade-out time";
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"b.ogg"});
    // Half a second is enough although the delay is 1 s, so the delay is not counted afresh from
    // the end of the old music.
    sound.Frames(4, kApiStepMs);
    EXPECT_FALSE(sound.Paused("b.ogg"));
    EXPECT_GT(sound.Volume("b.ogg"), 0.0f) << "b fades in";

    // B then C while B is still coming in after A... here: C and D while C waits.
    sound.Frames(16, kApiStepMs);
    // c.ogg now waits for b.ogg to fade out. a.ogg left the list long ago, so it can be asked for
    // again as the third in the chain.
    ASSERT_EQ(PlayBgm("c.ogg", music), 1);
    sound.Frame(kApiStepMs);
    ASSERT_EQ(PlayBgm("a.ogg", music), 1);
    EXPECT_EQ(sound.Channel("b.ogg"), -1) << "the oldest is stopped at once";
    sound.Frame(kApiStepMs);
    // At most one music may wait. With a.ogg asked for, b.ogg loses its channel immediately and
    // c.ogg in the next frame, and the last one asked for is left alone in the list.
    EXPECT_EQ(sound.Channel("c.ogg"), -1) << "the waiting one fades out at once, its fade-in never began";
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"a.ogg"});
    sound.Frames(4, kApiStepMs);
    EXPECT_GT(sound.Volume("a.ogg"), 0.0f) << "the newest starts";
}

TEST_F(SoundApiTest, MusicWithoutAProcessorIsTrackedAndStoppedByTheNext)
{
    struct Case
    {
        const char* what;
        SoundParam next;
    };
    // The music that plays first has no fade in either row. What differs is whether the next one
    // brings a fade, which must not change how the first is stopped.
    const Case cases[] = {
        {"the next music fades", ApiParam(true, 0, 1)},
        {"the next music has no processor either", ApiParam(true, 0, 0)},
    };
    for (const Case& c : cases)
    {
        StopAllSounds();
        ASSERT_EQ(PlayBgm("plain.ogg", ApiParam(true, 0, 0)), 1) << c.what;
        EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"plain.ogg"}) << c.what;
        EXPECT_EQ(PlayBgm("plain.ogg", ApiParam(true, 0, 0)), 0) << c.what << ": it is not asked for again";
        PlayBgm("next.ogg", c.next);
        // Checked before any frame has passed, so the stop happens inside PlayBgm itself.
        EXPECT_EQ(sound.Channel("plain.ogg"), -1) << c.what << ": the music without a fade stops at once";
        EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"next.ogg"}) << c.what;
        sound.Frames(2, kApiStepMs);
        EXPECT_FALSE(sound.Paused("next.ogg")) << c.what << ": nothing to wait for";
    }
    // The device cannot make this file. PlayBgm's answer is not checked, because what counts is
    // that the name is gone after one frame. If it stayed, the next music would have something to
    // wait for that never ends.
    sound.Device()->m_missing.insert("gone.ogg");
    StopAllSounds();
    PlayBgm("gone.ogg", ApiParam(true, 0, 1));
    sound.Frame(kApiStepMs);
    EXPECT_TRUE(CBgmPlayer::Get()->GetNames().empty()) << "a music that could not be made leaves the list";
    EXPECT_EQ(PlayBgm("next.ogg", ApiParam(true, 0, 1)), 1);
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), std::vector<std::string>{"next.ogg"});
    EXPECT_EQ(PlayBgm(nullptr, SoundParam()), 0);
}

// The object an effect's play starts with (its waiting processor enabled, a positional one's
// processor attached) is the one its handle finds in the tree: for 2-D and 3-D sounds, a sound
// played again beside its last instance, a sound whose group was made anew, and for names that
// play nothing.
TEST_F(SoundApiTest, AnEffectJustPlayedIsTheOneItsHandleFinds)
{
    // As in the delay test, the engine is started only when needed and shut down only if it was
    // started here.
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    NiNodePtr node = new NiNode();
    // Gives the node its world position before a positional effect reads it.
    node->Update(0.0f);
    SoundParam flat;
    SoundParam spatial;
    spatial.b3DSound = 1;
    // Loop, delay and fade together make a sound that waits for its processor. These rows
    // therefore show whether the play has enabled it.
    SoundParam waiting = ApiParam(true, 5, 2);
    waiting.b3DSound = 1;
    struct Case
    {
        const char* what;
        bool positional;
        const char* file;
        const SoundParam* param;
        bool newGroup; // the effect group taken away and made again first
        bool plays;
    };
    // The order of the rows matters. Sounds are not stopped between them, so "again" means beside
    // an instance that still plays. Only the rows with a new group clear everything first.
    const Case cases[] = {
        {"2-D effect", false, "a.wav", &flat, false, true},
        {"2-D effect again, beside the first", false, "a.wav", &flat, false, true},
        {"3-D effect", false, "a.wav", &spatial, false, true},
        {"looping effect that waits for its processor", false, "loop.wav", &waiting, false, true},
        {"positional 2-D effect", true, "a.wav", &flat, false, true},
        {"positional 3-D effect", true, "b.wav", &spatial, false, true},
        {"positional 3-D effect again", true, "b.wav", &spatial, false, true},
        {"positional looping effect that waits", true, "loop.wav", &waiting, false, true},
        {"positional effect in a group made anew", true, "b.wav", &spatial, true, true},
        {"effect in a group made anew", false, "a.wav", &flat, true, true},
        {"positional effect of a refused name", true, "..\\x.wav", &spatial, false, false},
        {"effect of a refused name", false, "..\\x.wav", &flat, false, false},
    };
    for (const Case& c : cases)
    {
        if (c.newGroup)
        {
            StopAllSounds();
            ISoundOBject* group = soundhelper::FindObjectByName("effect");
            ASSERT_NE(group, nullptr) << c.what;
            // The folder is copied into a string because it belongs to the group, which is removed
            // on the next line. It is needed once more to make the new group with the same folder.
            const std::string folder = SoundCast<SoundData>(group->GetData("path"))->GetValue();
            ASSERT_TRUE(soundhelper::RemoveChannelGroup("effect")) << c.what;
            ASSERT_TRUE(soundhelper::CreateChannelGroup("effect", folder.c_str())) << c.what;
        }
        // The number of reports before the play. A refused name has to raise it, whatever earlier
        // rows have added.
        const size_t reports = sound.m_reports.size();
        SoundHandle handle = c.positional ? PlayEffectNeedUpdatePosition(node, c.file, *c.param, nullptr)
                                          : PlayUnownedEffect(c.file, *c.param);
        EXPECT_EQ(static_cast<bool>(handle), c.plays) << c.what;
        if (!handle)
        {
            EXPECT_GT(sound.m_reports.size(), reports) << c.what << ": reported";
            continue;
        }
        ISoundOBject* found = soundhelper::FindObject(handle);
        ASSERT_EQ(found, handle.object) << c.what;
        // Counts the processors that follow a node. A positional effect must have exactly one and
        // any other none, so a follower attached to the wrong instance or attached twice would be
        // found.
        int followers = 0;
        for (IProcessor* processor : found->GetProcessors())
            if (processor->GetType() == &PositionUpdateProcessor::TypeInfo())
                ++followers;
        EXPECT_EQ(followers, c.positional ? 1 : 0) << c.what;
        // The processor is checked only when loop, delay and fade are all set, the combination in
        // which a sound waits to be started.
        if (c.param->bLoop && c.param->delay != 0.0f && c.param->fade != 0.0f)
        {
            ASSERT_NE(FindSoundProcessor(found), nullptr) << c.what;
            EXPECT_TRUE(FindSoundProcessor(found)->IsEnabled()) << c.what << ": started by the play";
        }
    }
    StopAllSounds();
    node = nullptr;
    if (!engineStarted)
        NiShutDownEngine();
}

TEST_F(SoundApiTest, APositionalEffectFollowsItsNodeInTheWorld)
{
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    NiNodePtr parent = new NiNode();
    NiNodePtr node = new NiNode();
    // The node hangs below a parent at x = 100, so its local and world positions differ: local (1,
    // 2, 0) is (101, 2, 0) in the world.
    parent->AttachChild(node);
    parent->SetTranslate(100.0f, 0.0f, 0.0f);
    node->SetTranslate(1.0f, 2.0f, 0.0f);
    parent->Update(0.0f);
    SoundParam param;
    param.b3DSound = 1;
    // The sound loops so that it keeps its channel over all the frames below. The reference to the
    // slot is taken once and read after each of them.
    param.bLoop = 1;
    SoundHandle handle = PlayEffectNeedUpdatePosition(node, "engine.wav", param, nullptr);
    ASSERT_TRUE(handle);
    int channel = sound.Channel("engine.wav");
    const OsSoundChannel& slot = sound.Device()->Slot(channel);
    // The velocity is the distance moved divided by the frame time, with its sign turned. Moving 1
    // in 0.125 s gives -8, and 2 in 0.25 s gives -8 as well. The last row moves in a frame of 0
    // ms: the position still follows, but the velocity is 0 instead of a division by zero.
    struct Case
    {
        NiPoint3 local;
        uint32_t stepMs;
        NiPoint3 velocity; // as the channel gets it (reversed)
    };
    const Case cases[] = {
        {NiPoint3(1, 2, 0), 125, NiPoint3(0, 0, 0)},
        {NiPoint3(2, 2, 0), 125, NiPoint3(-8, 0, 0)},
        {NiPoint3(2, 4, 0), 250, NiPoint3(0, -8, 0)},
        {NiPoint3(3, 4, 0), 0, NiPoint3(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // The parent's Update carries the new local position into the world position. It has to
        // run before the frame, in which the processor reads it.
        node->SetTranslate(c.local);
        parent->Update(0.0f);
        sound.Frame(c.stepMs);
        EXPECT_FLOAT_EQ(slot.position.x, 100.0f + c.local.x) << "the world position";
        EXPECT_FLOAT_EQ(slot.position.y, c.local.y);
        EXPECT_FLOAT_EQ(slot.velocity.x, c.velocity.x) << c.stepMs;
        EXPECT_FLOAT_EQ(slot.velocity.y, c.velocity.y) << c.stepMs;
    }
    StopAllSounds();
    // Checked while both owners still hold the node. A higher count would mean that the stopped
    // sound's processor keeps the node alive.
    EXPECT_EQ(node->GetRefCount(), 2u) << "the parent's and ours: the processor gave its reference back";
    node = nullptr;
    parent = nullptr;
    if (!engineStarted)
        NiShutDownEngine();
}

TEST_F(SoundApiTest, ArchivesFirstThenTheDisk)
{
    TempDir dir;
    std::string base = dir.Path().string() + "/";
    CZipManager::Create();
    CZipManager::Get()->SetDataPath((base + "data\\").c_str());
    datagen::RefWriter writer;
    // The name in the archive starts at the data folder, so "Sound\packed.wav" answers to the
    // sound path set below. Its 64 bytes identify it in the device's list of loads from memory.
    writer.AddFile("Sound\\packed.wav", std::string(64, 'w'));
    CZipManager::Get()->RegisterZip(dir.Write("sound.ref", writer.Build()).c_str(), false);
    CDataPath::SetSoundPath((base + "data\\Sound\\").c_str());
    // The sound system is restarted after the archive and the sound path are set, so that its
    // groups are made with the new folder.
    ShutdownSoundSystem();
    InitSoundSystem(true);
    PlayUnownedEffect("packed.wav", SoundParam());
    PlayUnownedEffect("loose.wav", SoundParam());
    EXPECT_EQ(sound.Device()->m_memoryLengths, std::vector<uint32_t>{64u}) << "from the archive";
    ASSERT_EQ(sound.Device()->m_paths.size(), 1u);
    // loose.wav is never written to the disk. The recording device notes the path it is given,
    // which is enough to show where the sound would be read from.
    EXPECT_EQ(sound.Device()->m_paths[0], base + "data\\Sound\\loose.wav") << "the file no archive holds";
    // The sound system goes down before the archives do, since it loads from them. The sound path
    // and the zip manager are global, so they are cleared for the tests that follow.
    ShutdownSoundSystem();
    CDataPath::SetSoundPath("");
    CZipManager::Destroy();
}
