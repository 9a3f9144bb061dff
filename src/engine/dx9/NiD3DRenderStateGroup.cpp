/*
 * Keeps a group of render states in two doubly linked lists, one for states that are just set and
 * one for states whose old value is saved and put back. A state sits in at most one list, because
 * SetRenderState searches both before it adds a node. SetRenderStates and RestoreRenderStates form
 * a pair around the drawing and work through the static render state bound by SetD3DRenderer.
 * Groups and nodes come from static pools made on first need.
 */
#include "engine/dx9/NiD3DRenderStateGroup.h"

#include "engine/dx9/NiD3DObjectPool.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"

NiDX9Renderer* NiD3DRenderStateGroup::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DRenderStateGroup::ms_pkD3DDevice = nullptr;
NiDX9RenderState* NiD3DRenderStateGroup::ms_pkRenderState = nullptr;
NiD3DObjectPool<NiD3DRenderStateGroup>* NiD3DRenderStateGroup::ms_pkGroupPool = nullptr;
NiD3DObjectPool<NiD3DRenderStateGroup::Node>* NiD3DRenderStateGroup::ms_pkNodePool = nullptr;

NiD3DRenderStateGroup::~NiD3DRenderStateGroup()
{
    ReleaseNodes();
}

void NiD3DRenderStateGroup::CreatePools()
{
    if (!ms_pkGroupPool)
        ms_pkGroupPool = new NiD3DObjectPool<NiD3DRenderStateGroup>(8);
    if (!ms_pkNodePool)
        ms_pkNodePool = new NiD3DObjectPool<Node>(16);
}

void NiD3DRenderStateGroup::DestroyPools()
{
    // The group pool goes first: a group destroyed with it runs ReleaseNodes, which still needs
    // the node pool.
    delete ms_pkGroupPool;
    ms_pkGroupPool = nullptr;
    delete ms_pkNodePool;
    ms_pkNodePool = nullptr;
}

// After a call with null, SetRenderStates and RestoreRenderStates return without doing anything.
void NiD3DRenderStateGroup::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    NiD3DUtility::HoldDevice(ms_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

NiD3DRenderStateGroup* NiD3DRenderStateGroup::GetFreeRenderStateGroup()
{
    CreatePools();
    NiD3DRenderStateGroup* pkGroup = ms_pkGroupPool->Take();
    // Records the origin, so that ReleaseRenderStateGroup gives the group back instead of deleting
    // it.
    pkGroup->m_bPooled = true;
    return pkGroup;
}

void NiD3DRenderStateGroup::ReleaseRenderStateGroup(NiD3DRenderStateGroup* pkGroup)
{
    if (!pkGroup)
        return;
    if (!pkGroup->m_bPooled || !ms_pkGroupPool)
    {
        delete pkGroup;
        return;
    }
    // Emptied before it goes back, so that the next taker starts with no states and both counts at
    // 0.
    pkGroup->ReleaseNodes();
    ms_pkGroupPool->GiveBack(pkGroup);
}

void NiD3DRenderStateGroup::ReleaseNodes()
{
    for (Node** ppkHead : {&m_pkSetOnly, &m_pkSave})
    {
        // The head moves on before the node is given back, as its link must not be read after
        // that.
        while (Node* pkNode = *ppkHead)
        {
            *ppkHead = pkNode->m_pkNext;
            if (ms_pkNodePool)
                ms_pkNodePool->GiveBack(pkNode);
        }
    }
    m_uiSetOnlyCount = 0;
    m_uiSaveCount = 0;
}

// Searches the set-only list, then the saved one; bSave is written only when the state is found.
NiD3DRenderStateGroup::Node* NiD3DRenderStateGroup::Find(unsigned int uiState, bool& bSave) const
{
    for (Node* pkNode = m_pkSetOnly; pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_uiState == uiState)
        {
            bSave = false;
            return pkNode;
        }
    for (Node* pkNode = m_pkSave; pkNode; pkNode = pkNode->m_pkNext)
        if (pkNode->m_uiState == uiState)
        {
            bSave = true;
            return pkNode;
        }
    return nullptr;
}

void NiD3DRenderStateGroup::Unlink(Node*& pkHead, Node* pkNode)
{
    // A node without a predecessor is the head, so pkHead must be the head of the very list that
    // holds the node.
    if (pkNode->m_pkPrev)
        pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
    else
        pkHead = pkNode->m_pkNext;
    if (pkNode->m_pkNext)
        pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
    pkNode->m_pkNext = pkNode->m_pkPrev = nullptr;
}

void NiD3DRenderStateGroup::PushHead(Node*& pkHead, Node* pkNode)
{
    pkNode->m_pkPrev = nullptr;
    pkNode->m_pkNext = pkHead;
    if (pkHead)
        pkHead->m_pkPrev = pkNode;
    pkHead = pkNode;
}

void NiD3DRenderStateGroup::SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave)
{
    bool bInSave = false;
    Node* pkNode = Find(uiState, bInSave);
    if (pkNode)
    {
        pkNode->m_uiValue = uiValue;
        // Same list: the new value is enough. Otherwise the node changes lists: state 27 set with
        // bSave false and then true leaves the set-only count at 0, the saved count at 1 and the
        // second value in the node.
        if (bInSave == bSave)
            return;
        Unlink(bInSave ? m_pkSave : m_pkSetOnly, pkNode);
        (bInSave ? m_uiSaveCount : m_uiSetOnlyCount)--;
    }
    else
    {
        CreatePools();
        pkNode = ms_pkNodePool->Take();
        // A reused node needs no clearing: state and value are written here, both links by
        // PushHead.
        pkNode->m_uiState = uiState;
        pkNode->m_uiValue = uiValue;
    }
    PushHead(bSave ? m_pkSave : m_pkSetOnly, pkNode);
    (bSave ? m_uiSaveCount : m_uiSetOnlyCount)++;
}

void NiD3DRenderStateGroup::RemoveRenderState(unsigned int uiState)
{
    bool bInSave = false;
    Node* pkNode = Find(uiState, bInSave);
    if (!pkNode)
        return;
    Unlink(bInSave ? m_pkSave : m_pkSetOnly, pkNode);
    (bInSave ? m_uiSaveCount : m_uiSetOnlyCount)--;
    if (ms_pkNodePool)
        ms_pkNodePool->GiveBack(pkNode);
}

// When the state is not in the group, uiValue and bSave keep what the caller had in them.
bool NiD3DRenderStateGroup::GetRenderState(unsigned int uiState, unsigned int& uiValue, bool& bSave) const
{
    const Node* pkNode = Find(uiState, bSave);
    if (!pkNode)
        return false;
    uiValue = pkNode->m_uiValue;
    return true;
}

void NiD3DRenderStateGroup::SetRenderStates() const
{
    if (!ms_pkRenderState)
        return;
    for (const Node* pkNode = m_pkSetOnly; pkNode; pkNode = pkNode->m_pkNext)
        ms_pkRenderState->SetRenderState(static_cast<D3DRENDERSTATETYPE>(pkNode->m_uiState), pkNode->m_uiValue);
    for (const Node* pkNode = m_pkSave; pkNode; pkNode = pkNode->m_pkNext)
        ms_pkRenderState->SaveAndSetRenderState(static_cast<D3DRENDERSTATETYPE>(pkNode->m_uiState), pkNode->m_uiValue);
}

void NiD3DRenderStateGroup::RestoreRenderStates() const
{
    if (!ms_pkRenderState)
        return;
    for (const Node* pkNode = m_pkSave; pkNode; pkNode = pkNode->m_pkNext)
        ms_pkRenderState->RestoreSavedRenderState(static_cast<D3DRENDERSTATETYPE>(pkNode->m_uiState));
}
