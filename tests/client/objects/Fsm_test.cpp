// Request sequences of the state machine over an owner that logs every enter, update and leave.
#include "client/objects/Fsm.h"

#include "ObjectsTestSupport.h"

#include <string>
#include <vector>

namespace
{
// Runs CFsm through scripted requests and checks, after each one, the machine's ids and the
// callbacks its owner logged. The sequence table replays its steps on a machine that is cleared
// and rebuilt for each row, and the owner's log is emptied at each check, so a step sees just its
// own callbacks. Two further tests cover requests made from inside a state's callbacks and misuse
// that the machine reports. Throughout, a request to move waits for Update, while ChangeState acts
// at once.
enum FsmTestState : int32_t
{
    FSM_STAND = 0,
    FSM_WALK = 1,
    FSM_RUN = 2,
    FSM_NONE = 7, // no state under this id
};

class FsmTestOwner
{
public:
    void BeginStand() { m_log.push_back("begin stand"); }
    // The step is logged in whole milliseconds, cut by the cast. The sequences use 0.25f, which a
    // float holds exactly, so the text is "update stand 250" with no rounding to allow for.
    void UpdateStand(float dt) { m_log.push_back("update stand " + std::to_string(static_cast<int>(dt * 1000))); }
    void EndStand() { m_log.push_back("end stand"); }
    void BeginWalk() { m_log.push_back("begin walk"); }
    void UpdateWalk(float dt) { m_log.push_back("update walk " + std::to_string(static_cast<int>(dt * 1000))); }
    void EndWalk() { m_log.push_back("end walk"); }
    void BeginRun() { m_log.push_back("begin run"); }
    void UpdateRun(float dt) { m_log.push_back("update run " + std::to_string(static_cast<int>(dt * 1000))); }
    void EndRun() { m_log.push_back("end run"); }

    // The swap leaves the log empty, so the following call returns only what came after this one.
    // The step checks rely on that: a line left behind would show up in the next step's list.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(m_log);
        return taken;
    }

private:
    std::vector<std::string> m_log;
};

typedef CFsmStateT<FsmTestOwner> FsmTestOwnerState;

// One step of a sequence: a request (or an update), its answer, the ids after it and what the
// owner saw.
enum FsmStepKind
{
    FSM_SET_NEXT,
    FSM_SET_NEXT_IF_DIFFERENT,
    FSM_CHANGE,
    FSM_UPDATE,
};

// For an update, state and answer are fillers and are not read. The answer of an FSM_CHANGE step
// is not compared either.
struct FsmStep
{
    FsmStepKind kind;
    int32_t state;
    bool answer; // requests only
    int32_t current;
    // -1 when no transition is pending.
    int32_t next;
    // The pending id if there is one, otherwise the current id. After a request for walk from
    // stand, current, next and heading are 0, 1, 1; after the update they are 1, -1, 1.
    int32_t heading; // GetStateId
    std::vector<std::string> seen;
};

struct FsmSequence
{
    const char* name;
    std::vector<FsmStep> steps;
};

class FsmTest : public ObjectsAssertTest
{
protected:
    // The machine as an owner sets it up: stand, walk and run, stand current.
    void Build()
    {
        // The owner has to be set before the first AddState, which otherwise files the m_pInstance
        // report that ContractFaultsAreReported expects.
        m_fsm.SetInstance(&m_owner);
        FsmTestOwnerState* stand = new FsmTestOwnerState(FSM_STAND, &FsmTestOwner::BeginStand,
                                                         &FsmTestOwner::UpdateStand, &FsmTestOwner::EndStand);
        m_fsm.AddState(stand);
        // Enters stand immediately, which gives the one log line checked below. Adding walk and
        // run afterwards calls nothing on the owner.
        m_fsm.ChangeState(stand);
        m_fsm.AddState(new FsmTestOwnerState(FSM_WALK, &FsmTestOwner::BeginWalk, &FsmTestOwner::UpdateWalk,
                                             &FsmTestOwner::EndWalk));
        m_fsm.AddState(
            new FsmTestOwnerState(FSM_RUN, &FsmTestOwner::BeginRun, &FsmTestOwner::UpdateRun, &FsmTestOwner::EndRun));
        EXPECT_EQ(std::vector<std::string>{"begin stand"}, m_owner.Take());
    }

    // Declared before the machine, so it is destroyed after it; the machine is given a pointer to
    // this object.
    FsmTestOwner m_owner;
    CFsm m_fsm;
};

TEST_F(FsmTest, RequestSequences)
{
    // Each row starts with stand current, nothing pending and an empty log. A row that ends in an
    // update also proves what became of the earlier requests: a refused one leaves only "update
    // stand 250".
    const FsmSequence sequences[] = {
        {"update with nothing pending only updates",
         {{FSM_UPDATE, 0, false, FSM_STAND, -1, FSM_STAND, {"update stand 250"}}}},
        {"a transition happens at the next update",
         {{FSM_SET_NEXT, FSM_WALK, true, FSM_STAND, FSM_WALK, FSM_WALK, {}},
          {FSM_UPDATE, 0, false, FSM_WALK, -1, FSM_WALK, {"end stand", "begin walk", "update walk 250"}}}},
        {"the current state again is left and entered",
         {{FSM_SET_NEXT, FSM_STAND, true, FSM_STAND, FSM_STAND, FSM_STAND, {}},
          {FSM_UPDATE, 0, false, FSM_STAND, -1, FSM_STAND, {"end stand", "begin stand", "update stand 250"}}}},
        {"if different: the current state is refused",
         {{FSM_SET_NEXT_IF_DIFFERENT, FSM_STAND, false, FSM_STAND, -1, FSM_STAND, {}},
          {FSM_UPDATE, 0, false, FSM_STAND, -1, FSM_STAND, {"update stand 250"}}}},
        {"if different: the pending state is refused, another replaces it",
         {{FSM_SET_NEXT_IF_DIFFERENT, FSM_WALK, true, FSM_STAND, FSM_WALK, FSM_WALK, {}},
          {FSM_SET_NEXT_IF_DIFFERENT, FSM_WALK, false, FSM_STAND, FSM_WALK, FSM_WALK, {}},
          {FSM_SET_NEXT_IF_DIFFERENT, FSM_STAND, true, FSM_STAND, FSM_STAND, FSM_STAND, {}},
          {FSM_UPDATE, 0, false, FSM_STAND, -1, FSM_STAND, {"end stand", "begin stand", "update stand 250"}}}},
        {"the last request of a frame wins; the first is never entered",
         {{FSM_SET_NEXT, FSM_WALK, true, FSM_STAND, FSM_WALK, FSM_WALK, {}},
          {FSM_SET_NEXT, FSM_RUN, true, FSM_STAND, FSM_RUN, FSM_RUN, {}},
          {FSM_UPDATE, 0, false, FSM_RUN, -1, FSM_RUN, {"end stand", "begin run", "update run 250"}}}},
        {"an id without a state changes nothing",
         {{FSM_SET_NEXT, FSM_NONE, false, FSM_STAND, -1, FSM_STAND, {}},
          {FSM_SET_NEXT_IF_DIFFERENT, FSM_NONE, false, FSM_STAND, -1, FSM_STAND, {}},
          {FSM_CHANGE, FSM_NONE, false, FSM_STAND, -1, FSM_STAND, {}},
          {FSM_UPDATE, 0, false, FSM_STAND, -1, FSM_STAND, {"update stand 250"}}}},
        {"a bad id after a good request keeps the good one",
         {{FSM_SET_NEXT, FSM_RUN, true, FSM_STAND, FSM_RUN, FSM_RUN, {}},
          {FSM_SET_NEXT, FSM_NONE, false, FSM_STAND, FSM_RUN, FSM_RUN, {}},
          {FSM_UPDATE, 0, false, FSM_RUN, -1, FSM_RUN, {"end stand", "begin run", "update run 250"}}}},
        {"change state enters at once without leaving",
         {{FSM_CHANGE, FSM_WALK, false, FSM_WALK, -1, FSM_WALK, {"begin walk"}},
          {FSM_UPDATE, 0, false, FSM_WALK, -1, FSM_WALK, {"update walk 250"}},
          {FSM_SET_NEXT_IF_DIFFERENT, FSM_RUN, true, FSM_WALK, FSM_RUN, FSM_RUN, {}},
          {FSM_UPDATE, 0, false, FSM_RUN, -1, FSM_RUN, {"end walk", "begin run", "update run 250"}},
          {FSM_UPDATE, 0, false, FSM_RUN, -1, FSM_RUN, {"update run 250"}}}},
    };
    for (const FsmSequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // Without this the next Build would add ids that are already in the map, which is reported
        // as a fault. Clearing does not call the current state's leave callback: Build expects
        // "begin stand" to be the only line in the log.
        m_fsm.Clear();
        Build();
        int index = 0;
        for (const FsmStep& step : sequence.steps)
        {
            SCOPED_TRACE(index++);
            switch (step.kind)
            {
            case FSM_SET_NEXT: EXPECT_EQ(step.answer, m_fsm.SetNextState(step.state)); break;
            case FSM_SET_NEXT_IF_DIFFERENT: EXPECT_EQ(step.answer, m_fsm.SetNextStateIfDifferent(step.state)); break;
            case FSM_CHANGE: m_fsm.ChangeState(step.state); break;
            case FSM_UPDATE: m_fsm.Update(0.25f); break;
            }
            EXPECT_EQ(step.current, m_fsm.GetCurrentStateId());
            // Holds while a transition is pending too, since the question is about the current
            // state and not about the one being headed for.
            EXPECT_TRUE(m_fsm.IsCurrentState(step.current));
            EXPECT_EQ(step.next, m_fsm.GetNextStateId());
            EXPECT_EQ(step.heading, m_fsm.GetStateId());
            EXPECT_EQ(step.current, m_fsm.GetCurrentState()->m_state);
            EXPECT_EQ(step.seen, m_owner.Take());
        }
    }
    // Requests for an id without a state are refused quietly; they must not file a report in any
    // sequence.
    EXPECT_TRUE(TakeReports().empty());
}

// A request made while a state is entered waits for the following update.
class FsmChainOwner
{
public:
    // Has to be set before state 0 is entered, because BeginA uses it at once.
    CFsm* m_fsm = nullptr;
    std::vector<std::string> m_log;
    void BeginA() { m_log.push_back("begin a"), m_fsm->SetNextState(1); }
    void UpdateA(float) { m_log.push_back("update a"); }
    void EndA() { m_log.push_back("end a"); }
    void BeginB() { m_log.push_back("begin b"); }
    void UpdateB(float) { m_log.push_back("update b"), m_fsm->SetNextState(0); }
    void EndB() { m_log.push_back("end b"); }
};

TEST_F(FsmTest, RequestsFromInsideAStateWaitForTheNextUpdate)
{
    FsmChainOwner owner;
    CFsm fsm;
    owner.m_fsm = &fsm;
    fsm.SetInstance(&owner);
    auto* a = new CFsmStateT<FsmChainOwner>(0, &FsmChainOwner::BeginA, &FsmChainOwner::UpdateA, &FsmChainOwner::EndA);
    fsm.AddState(a);
    fsm.AddState(
        new CFsmStateT<FsmChainOwner>(1, &FsmChainOwner::BeginB, &FsmChainOwner::UpdateB, &FsmChainOwner::EndB));
    fsm.ChangeState(a); // asks for b at once
    // State 0 is current, but its enter callback has already asked for 1, and the heading id
    // prefers the pending state.
    EXPECT_EQ(1, fsm.GetStateId());
    // The first update leaves 0, enters 1 and updates it, and that update asks for 0. The second
    // update does the same the other way round. BeginA's new request for 1 does not cut short
    // "update a" in the same call.
    fsm.Update(0.1f);
    fsm.Update(0.1f);
    const std::vector<std::string> expected = {"begin a", "end a",   "begin b", "update b", // asks for a
                                               "end b",   "begin a", "update a"};
    EXPECT_EQ(expected, owner.m_log);
    EXPECT_EQ(1, fsm.GetNextStateId()); // the request of a's enter waits again
}

TEST_F(FsmTest, ContractFaultsAreReported)
{
    // A state added before the owner, a duplicate id, a change while a transition is pending.
    m_fsm.AddState(new FsmTestOwnerState(FSM_STAND, &FsmTestOwner::BeginStand, &FsmTestOwner::UpdateStand,
                                         &FsmTestOwner::EndStand));
    // A report carries the text of the failed condition. The state is added all the same: it is
    // the one that logs "begin stand" below, once the owner is set.
    EXPECT_EQ(std::vector<std::string>{"m_pInstance"}, TakeReports());
    m_fsm.SetInstance(&m_owner);
    // Same id but with the walk callbacks, so the log shows which of the two states was kept.
    m_fsm.AddState(
        new FsmTestOwnerState(FSM_STAND, &FsmTestOwner::BeginWalk, &FsmTestOwner::UpdateWalk, &FsmTestOwner::EndWalk));
    EXPECT_EQ(std::vector<std::string>{"m_stateMap.find(pNewState->m_state) == m_stateMap.end()"}, TakeReports());
    m_fsm.ChangeState(FSM_STAND);
    EXPECT_EQ(std::vector<std::string>{"begin stand"}, m_owner.Take()) << "the first state under an id is kept";

    // A state outside the map can be made pending; the machine does not own it.
    FsmTestOwnerState outside(FSM_RUN, &FsmTestOwner::BeginRun, &FsmTestOwner::UpdateRun, &FsmTestOwner::EndRun);
    EXPECT_TRUE(m_fsm.SetNextState(&outside));
    // Reported because a transition is still pending. The pending state survives the call, as the
    // next update arrives in FSM_RUN.
    m_fsm.ChangeState(FSM_STAND);
    EXPECT_EQ(std::vector<std::string>{"0==m_pNewState"}, TakeReports());
    m_owner.Take();
    m_fsm.Update(0.0f);
    EXPECT_EQ(FSM_RUN, m_fsm.GetCurrentStateId());
    // The overload that takes a state refuses the current one, while the overload that takes an id
    // accepts it and leaves and enters the state again.
    EXPECT_FALSE(m_fsm.SetNextState(&outside)) << "already current";
    // Moves the machine off the local state before the machine is cleared.
    EXPECT_TRUE(m_fsm.SetNextState(FSM_STAND));
    m_fsm.Update(0.0f);
    EXPECT_EQ(FSM_STAND, m_fsm.GetCurrentStateId());
    m_fsm.Clear();
    EXPECT_EQ(-1, m_fsm.GetCurrentStateId());
    EXPECT_EQ(nullptr, m_fsm.GetCurrentState());
    EXPECT_EQ(nullptr, m_fsm.FindState(FSM_STAND));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
