#pragma once
// The state machine of characters with behaviour: one state object per state id, a current
// state and at most one pending state. A transition requested during a frame happens at the
// start of the next Update, so leave and enter always run from the machine's own update.
#include <cstdint>
#include <map>

class CFsmState
{
public:
    explicit CFsmState(int32_t state) : m_state(state) {}
    virtual ~CFsmState() = default;
    CFsmState(const CFsmState&) = delete;
    CFsmState& operator=(const CFsmState&) = delete;

    virtual void OnBegin(void* owner) = 0;
    virtual void OnUpdate(void* owner, float deltaTime) = 0;
    virtual void OnEnd(void* owner) = 0;

    int32_t m_state;
};

// A state bound to three member operations of its owner: enter, per frame, leave.
template <class T>
class CFsmStateT : public CFsmState
{
public:
    typedef void (T::*BeginFunc)();
    typedef void (T::*UpdateFunc)(float);
    typedef void (T::*EndFunc)();

    CFsmStateT(int32_t state, BeginFunc begin, UpdateFunc update, EndFunc end)
        : CFsmState(state), m_begin(begin), m_update(update), m_end(end)
    {}

    void OnBegin(void* owner) override { (static_cast<T*>(owner)->*m_begin)(); }
    void OnUpdate(void* owner, float deltaTime) override { (static_cast<T*>(owner)->*m_update)(deltaTime); }
    void OnEnd(void* owner) override { (static_cast<T*>(owner)->*m_end)(); }

private:
    BeginFunc m_begin;
    UpdateFunc m_update;
    EndFunc m_end;
};

class CFsm
{
public:
    CFsm() = default;
    virtual ~CFsm();
    CFsm(const CFsm&) = delete;
    CFsm& operator=(const CFsm&) = delete;

    // Carries out a pending transition (old state's leave, new state's enter), then runs the
    // current state's per-frame operation.
    virtual void Update(float deltaTime);
    // False when the id has no state or is already where the machine is heading.
    virtual bool SetNextStateIfDifferent(int32_t state);
    // False only when the id has no state; the current state is left and entered again.
    virtual bool SetNextState(int32_t state);

    void SetInstance(void* instance) { m_pInstance = instance; }
    // The machine owns the states it is given.
    bool AddState(CFsmState* state);
    // Makes the state current at once and enters it (the previous state is not left).
    void ChangeState(CFsmState* state);
    void ChangeState(int32_t state);
    // Makes a state outside the map pending; the machine does not take it over.
    bool SetNextState(CFsmState* state);

    bool IsCurrentState(int32_t state) const { return m_currentStateId == state; }
    int32_t GetCurrentStateId() const { return m_currentStateId; }
    int32_t GetNextStateId() const { return m_nextStateId; }
    // The pending id when a transition is pending, else the current id.
    int32_t GetStateId() const { return -1 != m_nextStateId ? m_nextStateId : m_currentStateId; }
    CFsmState* FindState(int32_t state) const;
    CFsmState* GetCurrentState() const { return m_pCurrentState; }
    // Forgets owner and states and deletes every state of the map.
    void Clear();

private:
    void* m_pInstance = nullptr;
    int32_t m_currentStateId = -1;
    int32_t m_nextStateId = -1;
    std::map<int32_t, CFsmState*> m_stateMap;
    CFsmState* m_pCurrentState = nullptr;
    CFsmState* m_pNewState = nullptr;
};
