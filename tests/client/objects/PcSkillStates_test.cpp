// A player character's skill states: the motion of each skill stage from the skill-effect table,
// the stage's "end" key moving the cast on to the stage after it, a skill without a cast stage
// going straight on, the launch's motion and mix animation, and an attack that a movement-locked
// skill keeps off the body.
#include "client/objects/Pc.h"
#include "client/scene/SkinnedModel.h"
#include "client/util/DataPath.h"
#include "support/TempDir.h"

#include "CharacterTestSupport.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t PC_SKILL_STAGED = 50;  // a cast stage with an effect, then stage 1
constexpr int32_t PC_SKILL_NO_CAST = 51; // stage 0 without effects
constexpr int32_t PC_SKILL_LOCKING = 52; // holds the movement while launched
constexpr int32_t PC_SKILL_CAST_MOTION = 2110001;
constexpr int32_t PC_SKILL_AFTER_MOTION = 2120001;
constexpr int32_t PC_SKILL_LAUNCH_MOTION = 2130001;
constexpr int32_t PC_SKILL_MIX_MOTION = 2260001;

// The body also answers the time of the "end" key of the animations it is given.
class CPcSkillScene : public CCharacterTestScene
{
public:
    // Answers only the key-time query itself; everything else goes to the base scene. The query is
    // recorded with its animation id as the first argument rather than the pointer, so
    // Count(ENTM_GET_TEXT_KEY_TIME, motion) can find it.
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        if (id == ENTM_GET_TEXT_KEY_TIME && a1 != 0)
        {
            auto* query = reinterpret_cast<STextKeyTimeQuery*>(a1);
            auto found = endTimes.find(query->sequenceId);
            seen.push_back({id, static_cast<intptr_t>(query->sequenceId), a2, {}});
            // An animation without an entry is still recorded as asked for, but gets 0 back and
            // its time field is left untouched.
            if (found == endTimes.end())
                return 0;
            query->time = found->second;
            return 1;
        }
        return CCharacterTestScene::OnMessage(sender, id, a1, a2);
    }
    std::map<int32_t, float> endTimes;
};

class PcSkillStatesTest : public CharacterWorldTest
{
protected:
    TempDir m_data;
    // Handed to m_pc in MakePc and never deleted here; each MakePc call replaces it, so a test
    // must not keep an old copy.
    CPcSkillScene* m_scene = nullptr;
    std::unique_ptr<CPcUnderTest> m_pc;

    // The tables are written and the data path is pointed at them before the base set-up runs, so
    // whatever is loaded from then on finds these two files. The character is built last.
    void SetUp() override
    {
        auto state = [](int32_t motion, int32_t mix, const char* kinds) {
            return "<s motionID='" + std::to_string(motion) + "' mixmotionID='" + std::to_string(mix) + "'>" + kinds +
                   "</s>";
        };
        const char* effect = "<effectKind effectID='900' effectOrder='1'/>";
        // Four stages in order: cast, after the cast, launch and an empty one. Only the effects of
        // the cast stage differ between skills. The skill without a cast stage still names the
        // cast motion there, so it is the missing effect, not a missing motion, that makes the
        // stage be skipped.
        auto skill = [&](int32_t id, const char* castKinds) {
            return "<skillEffect typeID='" + std::to_string(id) + "' name='s'><skillState>" +
                   state(PC_SKILL_CAST_MOTION, 0, castKinds) + state(PC_SKILL_AFTER_MOTION, 0, effect) +
                   state(PC_SKILL_LAUNCH_MOTION, PC_SKILL_MIX_MOTION, effect) + state(0, 0, "") +
                   "</skillState></skillEffect>";
        };
        m_data.Write("xmls/skillEffect.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<R>" +
                                                 skill(PC_SKILL_STAGED, effect) + skill(PC_SKILL_NO_CAST, "") +
                                                 skill(PC_SKILL_LOCKING, effect) + "</R>");
        // The ids repeat PC_SKILL_STAGED, PC_SKILL_NO_CAST and PC_SKILL_LOCKING as text and must
        // change with them. Only 52 has a motionDelay, which is what sets the locking skill apart
        // from 50.
        m_data.Write("xmls/skillInfo.xml",
                     "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<R>"
                     "<Skill id='50' type='1' name='a' imageName='a.dds' chainSkill='-1'/>"
                     "<Skill id='51' type='1' name='b' imageName='b.dds' chainSkill='-1'/>"
                     "<Skill id='52' type='1' name='c' imageName='c.dds' chainSkill='-1' motionDelay='0.5'/></R>");
        CZipManager::Create();
        CDataPath::SetDataPath((m_data.Path().string() + "/").c_str());
        CharacterWorldTest::SetUp();
        MakePc();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the character goes while the world still exists, and the
        // zip manager goes last.
        m_pc.reset();
        CharacterWorldTest::TearDown();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
    }
    // Tests that loop over cases call this again for each one, so neither a state nor a recorded
    // message carries over from the case before.
    void MakePc()
    {
        m_pc = std::make_unique<CPcUnderTest>();
        m_scene = new CPcSkillScene;
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_pc.get());
        m_pc->SetSceneObject(m_scene);
        m_pc->InitStates();
        // The zero-time update lets the initial state take effect. The messages it caused are then
        // dropped, so a test sees only those it provokes itself.
        m_pc->GetFsm().Update(0.0f);
        m_scene->seen.clear();
    }
    // The animations the body was given, as {message, animation}, of the ids asked for.
    std::vector<std::pair<int32_t, intptr_t>> Animations() const
    {
        std::vector<std::pair<int32_t, intptr_t>> out;
        // Sending order and repeats are kept, so comparing the whole list also catches an extra or
        // misplaced animation. The second argument is not carried over.
        for (const SSeenMessage& m : m_scene->seen)
            if (m.id == ENTM_SET_ANIMATION || m.id == ENTM_RESTART_ANIMATION || m.id == ENTM_ACTIVATE_MIX_ANIMATION)
                out.emplace_back(m.id, m.a1);
        return out;
    }
};

TEST_F(PcSkillStatesTest, TheCastShowsEachStagesMotionAndItsEndKeyMovesItOn)
{
    // Only the cast motion gets an end time. The two updates of 0.3 s below fall on either side of
    // it: 0.3 is before 0.5, 0.6 is past it.
    m_scene->endTimes[PC_SKILL_CAST_MOTION] = 0.5f;
    m_pc->OnMessage(nullptr, ENTM_CAST_SKILL, PC_SKILL_STAGED, 0);
    m_pc->GetFsm().Update(0.0f);
    ASSERT_EQ(CST_SKILL_CAST, m_pc->GetFsm().GetCurrentStateId());
    using A = std::vector<std::pair<int32_t, intptr_t>>;
    EXPECT_EQ((A{{ENTM_SET_ANIMATION, PC_SKILL_CAST_MOTION}}), Animations());
    EXPECT_EQ(1u, m_scene->Count(ENTM_GET_TEXT_KEY_TIME, PC_SKILL_CAST_MOTION)) << "the stage's end is asked for";
    m_scene->seen.clear();
    m_pc->GetFsm().Update(0.3f);
    EXPECT_TRUE(Animations().empty()) << "before the end key the cast stage stays";
    m_pc->GetFsm().Update(0.3f);
    EXPECT_EQ((A{{ENTM_SET_ANIMATION, PC_SKILL_AFTER_MOTION}}), Animations());
    m_scene->seen.clear();
    m_pc->GetFsm().Update(5.0f);
    EXPECT_TRUE(Animations().empty()) << "the stage after the cast is not timed";
}

TEST_F(PcSkillStatesTest, ASkillWithoutACastStageStartsAfterIt)
{
    m_pc->OnMessage(nullptr, ENTM_CAST_SKILL, PC_SKILL_NO_CAST, 0);
    m_pc->GetFsm().Update(0.0f);
    using A = std::vector<std::pair<int32_t, intptr_t>>;
    // The exact comparison also shows that the cast motion was not sent first, not even for one
    // update.
    EXPECT_EQ((A{{ENTM_SET_ANIMATION, PC_SKILL_AFTER_MOTION}}), Animations());
}

TEST_F(PcSkillStatesTest, TheLaunchPlaysItsMotionWhenTheBodyIsFreeAndAlwaysItsMix)
{
    using A = std::vector<std::pair<int32_t, intptr_t>>;
    const struct
    {
        const char* what;
        float horz;
        A expected;
    } cases[] = {
        {"standing",
         0.0f,
         {{ENTM_RESTART_ANIMATION, PC_SKILL_LAUNCH_MOTION}, {ENTM_ACTIVATE_MIX_ANIMATION, PC_SKILL_MIX_MOTION}}},
        {"running", 32.0f, {{ENTM_ACTIVATE_MIX_ANIMATION, PC_SKILL_MIX_MOTION}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakePc();
        // Set before the message, since the launch picks its animations by whether the body is
        // moving: at 0 both the motion and the mix, at 32 the mix alone.
        m_pc->SetHorzVelocity(c.horz);
        m_pc->OnMessage(nullptr, ENTM_USE_SKILL_TO_POS, PC_SKILL_STAGED, 0);
        m_pc->GetFsm().Update(0.0f);
        ASSERT_EQ(CST_SKILL_LAUNCH, m_pc->GetFsm().GetCurrentStateId());
        EXPECT_EQ(c.expected, Animations());
        // Animations() leaves out the second argument, so the raw messages are searched here. It
        // holds the motion the mix goes with: 2130001 when standing, 0 when running, as no motion
        // was played.
        for (const SSeenMessage& m : m_scene->seen)
            if (m.id == ENTM_ACTIVATE_MIX_ANIMATION)
            {
                EXPECT_EQ(c.horz == 0.0f ? PC_SKILL_LAUNCH_MOTION : 0, m.a2) << "the mix follows the played motion";
            }
    }
}

TEST_F(PcSkillStatesTest, AMovementLockedLaunchKeepsTheAttackOffTheBody)
{
    // The staged skill is the control: it shows that the same attack does restart an animation
    // when nothing holds the movement, so the 0 for the locking skill means something.
    for (int32_t skill : {PC_SKILL_STAGED, PC_SKILL_LOCKING})
    {
        SCOPED_TRACE(skill);
        MakePc();
        m_pc->OnMessage(nullptr, ENTM_USE_SKILL_TO_POS, skill, 0);
        m_pc->GetFsm().Update(0.0f);
        // The launch of a standing body sends a restart of its own. Left in the record, it would
        // make the counts 2 and 1 instead of 1 and 0.
        m_scene->seen.clear();
        m_pc->OnAttackMotion(4, 0, 1.0f, false);
        size_t restarts = 0;
        // Restarts are counted whatever their animation, so the check does not depend on which
        // attack motion is chosen.
        for (const SSeenMessage& m : m_scene->seen)
            restarts += m.id == ENTM_RESTART_ANIMATION ? 1 : 0;
        EXPECT_EQ(skill == PC_SKILL_LOCKING ? 0u : 1u, restarts);
    }
}

} // namespace
