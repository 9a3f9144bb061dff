// Character state ids and names, and the choice of a player character's next state from a
// movement record, as a table over record x riding x sitting x the machine's state.
#include "client/objects/Fsm.h"
#include "client/objects/PcState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
// The handlers are empty on purpose of the table below: no state asks for another one by itself,
// so a pending id comes from the test or from an applied choice.
class CPcStateOwner
{
public:
    void Begin() {}
    void Tick(float) {}
    void End() {}
};

// A machine with every bound state of a player character, CST_STAND current.
class PcStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_fsm.SetInstance(&m_owner);
        m_fsm.AddState(MakeState(CST_STAND));
        for (int32_t id : PC_STATE_ADD_ORDER)
            m_fsm.AddState(MakeState(id));
    }
    CFsmState* MakeState(int32_t id)
    {
        // The fixture keeps no pointer to the new state. The machine gets the only one through
        // AddState, so nothing here deletes it.
        return new CFsmStateT<CPcStateOwner>(id, &CPcStateOwner::Begin, &CPcStateOwner::Tick, &CPcStateOwner::End);
    }
    // Current state, then a pending one (-1: none).
    void Put(int32_t current, int32_t pending)
    {
        // ChangeState makes the state current at once, while SetNextState only leaves a request
        // for the next Update. The order matters, because the request has to stand on top of the
        // current state when the choice is made.
        m_fsm.ChangeState(current);
        if (pending >= 0)
            m_fsm.SetNextState(pending);
    }

    // Declared before the machine, which holds its address. Members are destroyed in reverse
    // order, so the owner outlives m_fsm.
    CPcStateOwner m_owner;
    CFsm m_fsm;
};

TEST(PcStateNames, EveryBoundIdHasItsNameAndSevenHasNone)
{
    EXPECT_STREQ(GetCharacterStateName(CST_STAND), "CST_STAND");
    EXPECT_STREQ(GetCharacterStateName(CST_VEHICLE_LANDING_BACK), "CST_VEHICLE_LANDING_BACK");
    EXPECT_STREQ(GetCharacterStateName(CST_ACTION), "CST_ACTION");
    // 7 lies inside the range of ids but has no state. 41 is the first id past the last state, and
    // -1 is the value used elsewhere here for no state at all.
    for (int32_t id : {7, -1, 41, 1000})
        EXPECT_EQ(GetCharacterStateName(id), nullptr) << id;
    // A player character binds 39 states (all but 5 and 7), a non-player character 16.
    std::set<int32_t> pc(PC_STATE_ADD_ORDER.begin(), PC_STATE_ADD_ORDER.end());
    // A set drops duplicates, so the insert is harmless if the list already holds the id, and the
    // size counts distinct states: 41 ids less 5 and 7 give 39.
    pc.insert(CST_STAND);
    EXPECT_EQ(pc.size(), 39u);
    EXPECT_EQ(pc.count(5) + pc.count(7), 0u);
    for (int32_t id = 0; id < CST_COUNT; ++id)
    {
        const bool named = GetCharacterStateName(id) != nullptr;
        // Runs over the whole range, so a new id without a name fails here, and so does a name
        // given to 7.
        EXPECT_EQ(named, id != 7) << id;
    }
    // CST_WALK is id 5, the one state a non-player character may bind that a player character does
    // not. Another id in NPC_STATES has to be in the player's set too.
    for (int32_t id : NPC_STATES)
        EXPECT_TRUE(id == CST_WALK || pc.count(id) == 1) << id;
}

struct SMoveCase
{
    const char* label;
    SPcMoveState record;
    SPcMoveContext context;
    int32_t current;
    // Put skips SetNextState for a negative value, so -1 means that the row starts with the
    // current state alone.
    int32_t pending;
    int32_t expectedNext; // the pending id afterwards, -1 when nothing is pending
    // True in the knock-back rows that are carried out. A current or pending CST_DEATH refuses the
    // knock-back, and its mode is then not stored either.
    bool storeKnockMode;
    // True when an accepted knock-back has horizontal speed and no vertical speed: 20 and 0 push,
    // 20 and 30 throw into the air, and 0 and 0 knock down.
    bool pushedHit;
};

// The last three parameters are all bool and in the order air, back, sit. A swapped pair compiles
// without a word, so count them when adding a row.
SPcMoveState Rec(float horz, float vert = 0.0f, int32_t kind = 1, bool air = false, bool back = false, bool sit = false)
{
    SPcMoveState record;
    record.horzVelocity = horz;
    record.vertVelocity = vert;
    record.moveKind = kind;
    record.inAir = air;
    record.backward = back;
    record.sit = sit;
    // Set in each record, not just in knock-backs, so the rows expecting storeKnockMode false also
    // show that an ordinary record does not hand its mode on.
    record.knockMoveMode = 1;
    return record;
}

// Only forward and left can be set. The table needs no more to show that forward wins when both
// are given: the row with both ends in CST_SWIM_FORWARD.
SPcMoveContext Ctx(bool riding = false, bool sitting = false, bool forward = false, bool left = false)
{
    SPcMoveContext context;
    context.riding = riding;
    context.sitting = sitting;
    context.moveForward = forward;
    context.moveLeft = left;
    return context;
}

TEST_F(PcStateTest, MovementRecordsChooseTheNextState)
{
    // An expected -1 has two meanings: the state already fits the record, as in "run on", or the
    // current state refuses it, as in "stop while held". A pending state counts as well: a pending
    // CST_HOLD survives a stop, while a pending CST_GATHER is replaced by CST_STAND.
    const SMoveCase cases[] = {
        {"sit", Rec(0, 0, 1, false, false, true), Ctx(), CST_STAND, -1, CST_SIT_DOWN, false, false},
        {"sit while riding", Rec(0, 0, 1, false, false, true), Ctx(true), CST_VEHICLE_RUN, -1, CST_VEHICLE_STAND, false,
         false},
        {"get up in place", Rec(0), Ctx(false, true), CST_SIT_DOWN, -1, CST_STAND_UP, false, false},
        {"get up running back", Rec(45, 0, 1, false, true), Ctx(false, true), CST_SIT_DOWN, -1, CST_WALK_BACK, false,
         false},
        {"get up jumping", Rec(0, 10, 1, true), Ctx(false, true), CST_SIT_DOWN, -1, CST_JUMP, false, false},
        {"jump", Rec(45, 10, 1, true), Ctx(), CST_RUN, -1, CST_JUMP, false, false},
        {"jump in water", Rec(0, 10, 3, true), Ctx(), CST_SWIM_FLOAT, -1, CST_SWIM_JUMP, false, false},
        {"jump riding in water", Rec(0, 10, 3, true), Ctx(true), CST_RIDE_SWIM, -1, CST_VEHICLE_JUMP, false, false},
        {"knocked down", Rec(0, 0, 5), Ctx(), CST_STAND, -1, CST_KNOCK_AND_FALLDOWN, true, false},
        {"knocked flying", Rec(20, 30, 5), Ctx(), CST_STAND, -1, CST_KNOCK_AND_FLOWN_BEGIN, true, false},
        {"pushed again restarts", Rec(20, 0, 5), Ctx(), CST_KNOCK_AND_PUSHED, -1, CST_KNOCK_AND_PUSHED, true, true},
        {"pushed while riding", Rec(20, 0, 5), Ctx(true), CST_VEHICLE_STAND, -1, CST_VEHICLE_RUN, true, true},
        {"knock-back while dying", Rec(20, 0, 5), Ctx(), CST_DEATH, -1, -1, false, false},
        {"knock-back as death is pending", Rec(20, 0, 5), Ctx(), CST_STAND, CST_DEATH, CST_DEATH, false, false},
        {"stand up from a knock", Rec(0, 0, 7), Ctx(), CST_STAND_UP_FROM_KNOCK, -1, CST_STAND_UP_FROM_KNOCK, false,
         false},
        {"stand up from a knock riding", Rec(0, 0, 7), Ctx(true), CST_VEHICLE_RUN, -1, -1, false, false},
        {"forced stand restarts", Rec(0, 0, 8), Ctx(), CST_STAND, -1, CST_STAND, false, false},
        {"forced stand riding", Rec(0, 0, 8), Ctx(true), CST_VEHICLE_STAND, -1, CST_VEHICLE_STAND, false, false},
        {"forced stand while dying", Rec(0, 0, 8), Ctx(), CST_DEATH, -1, -1, false, false},
        {"float", Rec(0, 0, 3), Ctx(), CST_SWIM_FORWARD, -1, CST_SWIM_FLOAT, false, false},
        {"swim forward and left", Rec(30, 0, 3), Ctx(false, false, true, true), CST_SWIM_FLOAT, -1, CST_SWIM_FORWARD,
         false, false},
        {"swim left", Rec(30, 0, 3), Ctx(false, false, false, true), CST_SWIM_FLOAT, -1, CST_SWIM_LEFT, false, false},
        {"swim with no direction", Rec(30, 0, 3), Ctx(), CST_SWIM_LEFT, -1, CST_SWIM_FLOAT, false, false},
        {"swim riding", Rec(30, 0, 3), Ctx(true, false, true), CST_VEHICLE_RUN, -1, CST_RIDE_SWIM, false, false},
        {"stop", Rec(0), Ctx(), CST_RUN, -1, CST_STAND, false, false},
        {"stop riding", Rec(0), Ctx(true), CST_VEHICLE_RUN, -1, CST_VEHICLE_STAND, false, false},
        {"stop while held", Rec(0), Ctx(), CST_HOLD, -1, -1, false, false},
        {"stop as a hold is pending", Rec(0), Ctx(), CST_RUN, CST_HOLD, CST_HOLD, false, false},
        {"stop while gathering", Rec(0), Ctx(), CST_GATHER, -1, -1, false, false},
        {"stop with gathering pending", Rec(0), Ctx(), CST_STAND, CST_GATHER, CST_STAND, false, false},
        {"run", Rec(45), Ctx(), CST_STAND, -1, CST_RUN, false, false},
        {"run on", Rec(45), Ctx(), CST_RUN, -1, -1, false, false},
        {"walk back", Rec(20, 0, 2, false, true), Ctx(), CST_STAND, -1, CST_WALK_BACK, false, false},
        {"back to forward", Rec(45), Ctx(), CST_WALK_BACK, -1, CST_RUN, false, false},
        {"still back", Rec(20, 0, 1, false, true), Ctx(), CST_WALK_BACK, -1, -1, false, false},
        {"landing run keeps forward", Rec(45), Ctx(), CST_LANDING_RUN, -1, -1, false, false},
        {"landing run turns back", Rec(45, 0, 1, false, true), Ctx(), CST_LANDING_RUN, -1, CST_WALK_BACK, false, false},
        {"landing back keeps back", Rec(45, 0, 1, false, true), Ctx(), CST_LANDING_BACK, -1, -1, false, false},
        {"landing back turns forward", Rec(45), Ctx(), CST_LANDING_BACK, -1, CST_RUN, false, false},
        {"riding back", Rec(45, 0, 1, false, true), Ctx(true), CST_VEHICLE_STAND, -1, CST_VEHICLE_WALK_BACK, false,
         false},
    };
    // The rows share one machine. The Update at the end of each pass uses up the request, so the
    // next row does not inherit it.
    for (const SMoveCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        Put(c.current, c.pending);
        const SPcMoveChoice choice = ChoosePcMoveState(c.record, c.context, m_fsm);
        ApplyPcMoveChoice(m_fsm, choice);
        // Read before Update, which consumes the request. For a restart such as
        // CST_KNOCK_AND_PUSHED onto itself this is the check that counts, since the current id is
        // the same with or without a transition.
        EXPECT_EQ(m_fsm.GetNextStateId(), c.expectedNext);
        EXPECT_EQ(choice.storeKnockMoveMode, c.storeKnockMode);
        EXPECT_EQ(choice.knockPushedHit, c.pushedHit);
        // A transition always runs from the machine's own update.
        m_fsm.Update(0.0f);
        if (c.expectedNext >= 0)
        {
            EXPECT_EQ(m_fsm.GetCurrentStateId(), c.expectedNext);
        }
    }
}

TEST_F(PcStateTest, NoChoiceRequestsNothing)
{
    Put(CST_RUN, -1);
    // A default-made choice carries no state. Applying it has to return false and leave the
    // machine without a request, not ask for CST_RUN again.
    EXPECT_FALSE(ApplyPcMoveChoice(m_fsm, SPcMoveChoice()));
    EXPECT_EQ(m_fsm.GetNextStateId(), -1);
}
} // namespace
