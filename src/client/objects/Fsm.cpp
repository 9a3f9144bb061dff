/*
 * Keeps one state object per id and switches between them in two steps: a request only records a
 * pending state, and the next Update leaves the old state, enters the new one and runs it.
 * ChangeState skips the pending step. The owner must be set before states are added, as every
 * callback receives it.
 */
#include "client/objects/Fsm.h"

#include "client/util/Assert.h"

CFsm::~CFsm()
{
    Clear();
}

bool CFsm::AddState(CFsmState* pNewState)
{
    KASSERT(m_pInstance);
    KASSERT(m_stateMap.find(pNewState->m_state) == m_stateMap.end());
    // emplace never overwrites. Adding the very same object twice must not delete it, because the
    // map still points to it.
    auto inserted = m_stateMap.emplace(pNewState->m_state, pNewState);
    // The duplicate was reported and the first state kept; the machine owns what it is given.
    if (!inserted.second && inserted.first->second != pNewState)
        delete pNewState;
    return true;
}

void CFsm::ChangeState(CFsmState* pState)
{
    KASSERT(0 == m_pNewState);
    KASSERT(m_stateMap.find(pState->m_state) != m_stateMap.end());
    m_currentStateId = pState->m_state;
    m_pCurrentState = pState;
    pState->OnBegin(m_pInstance);
}

void CFsm::ChangeState(int32_t state)
{
    if (CFsmState* found = FindState(state))
        ChangeState(found);
}

bool CFsm::SetNextState(int32_t state)
{
    CFsmState* found = FindState(state);
    if (!found)
        return false;
    // A later request replaces one still pending, so the last before Update wins.
    m_pNewState = found;
    m_nextStateId = state;
    return true;
}

bool CFsm::SetNextStateIfDifferent(int32_t state)
{
    CFsmState* found = FindState(state);
    if (!found)
        return false;
    // Compares with where the machine is heading: with 1 current and 2 pending, asking for 2 is
    // refused, while asking for 1 is accepted and Update then leaves and re-enters 1.
    if (found == (m_pNewState ? m_pNewState : m_pCurrentState))
        return false;
    m_pNewState = found;
    m_nextStateId = state;
    return true;
}

bool CFsm::SetNextState(CFsmState* pState)
{
    KASSERT(m_stateMap.find(pState->m_state) == m_stateMap.end());
    if (pState == m_pCurrentState)
        return false;
    m_pNewState = pState;
    m_nextStateId = pState->m_state;
    return true;
}

void CFsm::Update(float deltaTime)
{
    if (m_pNewState)
    {
        if (m_pCurrentState)
            m_pCurrentState->OnEnd(m_pInstance);
        // Read after OnEnd, so a request made there replaces the target of this very transition.
        m_pCurrentState = m_pNewState;
        m_currentStateId = m_pCurrentState->m_state;
        // Cleared before OnBegin, so a request made while entering survives until the next Update.
        m_pNewState = nullptr;
        m_nextStateId = -1;
        m_pCurrentState->OnBegin(m_pInstance);
    }
    if (m_pCurrentState)
        m_pCurrentState->OnUpdate(m_pInstance, deltaTime);
}

CFsmState* CFsm::FindState(int32_t state) const
{
    auto it = m_stateMap.find(state);
    return it == m_stateMap.end() ? nullptr : it->second;
}

void CFsm::Clear()
{
    // No OnEnd runs here, and the owner is dropped too, so SetInstance must come before any reuse.
    m_currentStateId = -1;
    m_nextStateId = -1;
    m_pCurrentState = nullptr;
    m_pNewState = nullptr;
    m_pInstance = nullptr;
    for (auto& entry : m_stateMap)
        delete entry.second;
    m_stateMap.clear();
}
