/*
 * Implements the inner node of the scene tree: it owns child slots, which may be empty, and a list
 * of effects that act on its subtree. Changes to either raise revision counters from the node up
 * to the root, and the root compares these to skip property and effect passes that would change
 * nothing. Update passes go down through the filled slots, carrying transforms and states, and
 * merge the children's bounds on the way back. Cloning and streaming work in two steps, since
 * links to effects can be settled only after the objects exist.
 */
#include "engine/main/NiNode.h"

#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiPrefetchQueue.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiViewerStrings.h"

#include <utility>
#include <vector>

NiImplementRTTI(NiNode, NiAVObject);
NiImplementCreateObject(NiNode);

NiNode::NiNode(unsigned int uiNumChildren) : m_kChildren(uiNumChildren, 1)
{
    // LoadBinary sets this bit again, because the flags it has just read may lack it.
    m_uFlags = static_cast<uint16_t>(m_uFlags | IS_NODE_MASK);
    m_kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
}

NiNode::~NiNode()
{
    // Effects and children can outlive the node through other references, so each is told to
    // forget it before the memory goes.
    DetachAllEffects();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
        DetachChildAt(i);
    m_kChildren.RemoveAll();
}

// ---------------------------------------------------------------------------
// Children

void NiNode::AttachChild(NiAVObject* pkChild, bool bFirstAvail)
{
    if (!pkChild)
        return;
    // Keeps the child alive through AttachParent, in case a former parent lets go of the last
    // other reference.
    NiAVObjectPtr spChild = pkChild;
    pkChild->AttachParent(this);
    // Either fills the first empty slot or adds the child after the existing ones, which leaves
    // gaps as they are.
    if (bFirstAvail)
        m_kChildren.AddFirstEmpty(pkChild);
    else
        m_kChildren.Add(pkChild);
    MarkChildrenChanged();
}

// Returns a smart pointer taken before the slot is cleared, so a child held by nothing else lives
// until the caller drops the result. An unknown or null child gives null and leaves the revisions
// alone.
NiAVObjectPtr NiNode::DetachChild(NiAVObject* pkChild)
{
    if (!pkChild)
        return nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
    {
        if (m_kChildren.GetAt(i) == pkChild)
        {
            NiAVObjectPtr spChild = pkChild;
            pkChild->DetachParent();
            m_kChildren.RemoveAt(i);
            MarkChildrenChanged();
            return spChild;
        }
    }
    return nullptr;
}

// An index past the end or an empty slot returns null and counts no change.
NiAVObjectPtr NiNode::DetachChildAt(unsigned int uiIndex)
{
    if (uiIndex >= m_kChildren.GetSize())
        return nullptr;
    NiAVObjectPtr spChild = m_kChildren.GetAt(uiIndex);
    if (spChild)
    {
        spChild->DetachParent();
        m_kChildren.RemoveAt(uiIndex);
        MarkChildrenChanged();
    }
    return spChild;
}

// Puts a child in a given slot and returns the one it displaces; a null pkChild empties the slot.
// The revisions go up in each case, even if the slot ends up as it was.
NiAVObjectPtr NiNode::SetAt(unsigned int uiIndex, NiAVObject* pkChild)
{
    NiAVObjectPtr spChild = pkChild;
    MarkChildrenChanged();
    if (uiIndex < m_kChildren.GetSize())
    {
        NiAVObjectPtr spPrevious = m_kChildren.GetAt(uiIndex);
        // The old child leaves before the new one arrives, so setting the same child again ends
        // with its parent set.
        if (spPrevious)
            spPrevious->DetachParent();
        if (pkChild)
            pkChild->AttachParent(this);
        m_kChildren.SetAt(uiIndex, pkChild);
        return spPrevious;
    }
    if (pkChild)
        pkChild->AttachParent(this);
    // The new size must reach past the index: with index 5 and a grow-by of 1 it becomes 6, which
    // makes slot 5 the last. A grow-by of 0 would leave no room for it.
    if (uiIndex >= m_kChildren.GetAllocatedSize())
        m_kChildren.SetSize(uiIndex + m_kChildren.GetGrowBy());
    m_kChildren.SetAt(uiIndex, pkChild);
    return nullptr;
}

void NiNode::RemoveAllChildren()
{
    // Goes from the last slot down, so a size that shrinks on removal skips nothing. The test
    // comes before the decrement: a size of 3 visits 2, 1, 0 and stops without wrapping below 0.
    for (unsigned int i = m_kChildren.GetSize(); i-- > 0;)
        DetachChildAt(i);
    m_kChildren.RemoveAll();
}

// Closes the gaps and keeps the order: slots (A, empty, B) become (A, B). The children keep their
// parent, as only their slots change, but indices noted earlier no longer hold.
void NiNode::CompactChildArray()
{
    const unsigned int uiCount = m_kChildren.GetEffectiveSize();
    if (uiCount == m_kChildren.GetSize())
        return;
    // These references keep the children alive while the array is empty.
    std::vector<NiAVObjectPtr> kChildren;
    kChildren.reserve(uiCount);
    for (const NiAVObjectPtr& spChild : m_kChildren.Filled())
        kChildren.push_back(spChild);
    m_kChildren.RemoveAll();
    // Should the smaller block not be had, the old one stays: it holds at least as many slots.
    m_kChildren.SetSize(static_cast<unsigned short>(uiCount));
    for (unsigned int i = 0; i < kChildren.size(); i++)
        m_kChildren.SetAt(static_cast<unsigned short>(i), kChildren[i]);
    MarkChildrenChanged();
}

bool NiNode::IsAncestorOrSelf(const NiAVObject* pkObject) const
{
    for (const NiAVObject* pk = this; pk; pk = pk->GetParent())
    {
        if (pk == pkObject)
            return true;
    }
    return false;
}

// Levels from the root down to this node (a root is level 1), counted up to uiLimit + 1.
unsigned int NiNode::CountLevelsAbove(unsigned int uiLimit) const
{
    unsigned int uiLevels = 0;
    // The limit also bounds the cost of the walk: it ends after uiLimit + 1 parents at most.
    for (const NiAVObject* pk = this; pk && uiLevels <= uiLimit; pk = pk->GetParent())
        uiLevels++;
    return uiLevels;
}

// Levels of the subtree of this node (this node is level 1), counted up to uiLimit + 1
// without recursion, so that a scene of any depth is measured safely.
unsigned int NiNode::CountLevelsBelow(unsigned int uiLimit) const
{
    // Nodes still to be looked into, each with its own level; the list on the heap takes the place
    // of the call stack.
    std::vector<std::pair<const NiNode*, unsigned int>> kPending{{this, 1u}};
    unsigned int uiDeepest = 1;
    while (!kPending.empty())
    {
        auto [pkNode, uiLevel] = kPending.back();
        kPending.pop_back();
        for (unsigned int i = 0; i < pkNode->m_kChildren.GetSize(); i++)
        {
            const NiAVObject* pkChild = pkNode->m_kChildren.GetAt(i);
            if (!pkChild)
                continue;
            if (uiLevel + 1 > uiDeepest)
                uiDeepest = uiLevel + 1;
            // One level too many settles the question, so the rest of the tree is not visited.
            if (uiDeepest > uiLimit)
                return uiDeepest;
            // Children of other types count as a level but have no slots to follow. A root holding
            // a node that holds one leaf gives 3.
            if (NiIsKindOf(NiNode, pkChild))
                kPending.push_back({static_cast<const NiNode*>(pkChild), uiLevel + 1});
        }
    }
    return uiDeepest;
}

// ---------------------------------------------------------------------------
// Effects

void NiNode::AttachEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    // An effect is listed once per node; attaching it again changes nothing. GetNext returns the
    // current entry and moves the position on.
    NiTListIterator kPos = m_kEffectList.GetHeadPos();
    while (kPos)
    {
        if (m_kEffectList.GetNext(kPos) == pkEffect)
            return;
    }
    m_kEffectList.AddHead(pkEffect);
    MarkTreeChanged();
    // The effect keeps its own record of the nodes it acts on, so list and record must change
    // together, here and on detaching.
    pkEffect->AttachAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* pkEffect)
{
    NiTListIterator kPos = m_kEffectList.GetHeadPos();
    while (kPos)
    {
        if (m_kEffectList.GetNext(kPos) == pkEffect)
        {
            m_kEffectList.Remove(pkEffect);
            MarkTreeChanged();
            pkEffect->DetachAffectedNode(this);
            return;
        }
    }
}

void NiNode::DetachAllEffects()
{
    // Takes the head off until the list is empty, so no iterator has to survive the removals.
    while (!m_kEffectList.IsEmpty())
    {
        NiDynamicEffect* pkEffect = m_kEffectList.GetHead();
        m_kEffectList.RemoveHead();
        MarkTreeChanged();
        if (pkEffect)
            pkEffect->DetachAffectedNode(this);
    }
}

// Counts a change that matters to effects but not to properties. It climbs to the root because
// UpdateEffectsWhenChanged compares only there.
void NiNode::MarkTreeChanged()
{
    for (NiNode* pkNode = this; pkNode; pkNode = pkNode->m_pkParent)
        ++pkNode->m_uiTreeRevision;
}

// A change of children affects both passes, so it raises both counters; the property pass watches
// the child counter and the effect pass the tree counter.
void NiNode::MarkChildrenChanged()
{
    for (NiNode* pkNode = this; pkNode; pkNode = pkNode->m_pkParent)
    {
        ++pkNode->m_uiTreeRevision;
        ++pkNode->m_uiChildRevision;
    }
}

// Tells the root that a property list at or below this node has changed, without forcing an effect
// pass.
void NiNode::MovePropertyRevision()
{
    for (NiNode* pkNode = this; pkNode; pkNode = pkNode->m_pkParent)
        ++pkNode->m_uiPropertyRevision;
}

// Runs the property pass unless this is a root whose last pass saw the same child and property
// revisions. Returns whether the pass was made.
bool NiNode::UpdatePropertiesWhenChanged()
{
    // The shape of the tree and its property lists decide the states; its lights do not.
    if (!m_pkParent && m_bPropertiesPassMade && m_uiPropertiesPassChildRevision == m_uiChildRevision &&
        m_uiPropertiesPassRevision == m_uiPropertyRevision)
    {
        // Even without a pass, the material flag is still sent down to the children.
        SetMaterialNeedsUpdate(true);
        return false;
    }
    UpdateProperties();
    // Noted after the pass, so that revisions raised during it count as seen.
    m_uiPropertiesPassChildRevision = m_uiChildRevision;
    m_uiPropertiesPassRevision = m_uiPropertyRevision;
    // A pass made below a parent handed out the parent's properties too: it stands for nothing
    // once the node is a root again (a model taken off one tree and given out again).
    m_bPropertiesPassMade = !m_pkParent;
    return true;
}

// The same scheme for effects, with one counter to compare, because child and effect changes both
// raise the tree revision. A node below a parent is updated on each call, since its result also
// depends on the nodes above.
bool NiNode::UpdateEffectsWhenChanged()
{
    if (!m_pkParent && m_bEffectsPassMade && m_uiEffectsPassRevision == m_uiTreeRevision)
        return false;
    UpdateEffects();
    m_uiEffectsPassRevision = m_uiTreeRevision;
    m_bEffectsPassMade = !m_pkParent;
    return true;
}

// Derives this node's effect state from its parent's: effects that exempt this node are taken out,
// then its own are added. Without either change the parent's state itself is returned, so
// unchanged nodes share one object; with no parent state and no effects the result is null.
NiDynamicEffectStatePtr NiNode::PushLocalEffects(NiDynamicEffectState* pkParentState, bool bCopyOnChange)
{
    NiDynamicEffectStatePtr spResult = pkParentState;
    bool bPrivate = false;
    if (pkParentState)
    {
        auto RemoveUnaffected = [&](NiDynamicEffect* pkEffect) {
            if (pkEffect && pkEffect->IsUnaffectedNode(this))
            {
                // The copy is made at the first removal. It also keeps the loops below sound, as
                // they walk the parent's lists while entries leave the copy.
                if (!bPrivate)
                {
                    spResult = pkParentState->Copy();
                    bPrivate = true;
                }
                spResult->RemoveEffect(pkEffect);
            }
        };
        const NiDynamicEffectState::EffectList* apkLists[3] = {
            &pkParentState->GetLightList(), &pkParentState->GetProjLightList(), &pkParentState->GetProjShadowList()};
        for (const NiDynamicEffectState::EffectList* pkList : apkLists)
        {
            NiTListIterator kPos = pkList->GetHeadPos();
            while (kPos)
                RemoveUnaffected(pkList->GetNext(kPos));
        }
        // The environment and fog maps are single entries, not lists, so they are tested one by
        // one.
        RemoveUnaffected(pkParentState->GetEnvironmentMap());
        RemoveUnaffected(pkParentState->GetFogMap());
    }
    if (!m_kEffectList.IsEmpty())
    {
        if (!spResult)
        {
            // The caller's state may be shared with other nodes, so it is copied before effects
            // are added if the caller asks; a copy made for a removal already serves.
            spResult = new NiDynamicEffectState;
        }
        else if (bCopyOnChange && !bPrivate)
        {
            spResult = spResult->Copy();
        }
        NiTListIterator kPos = m_kEffectList.GetHeadPos();
        while (kPos)
        {
            NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
            if (pkEffect)
                spResult->AddEffect(pkEffect);
        }
    }
    return spResult;
}

// Builds the state from the root down by recursion. The root starts a state of its own, held by
// this walk alone, so the levels below may add to it in place without copying.
NiDynamicEffectStatePtr NiNode::GatherEffectState()
{
    if (!m_pkParent)
        return PushLocalEffects(nullptr, false);
    NiDynamicEffectStatePtr spParent = m_pkParent->GatherEffectState();
    return PushLocalEffects(spParent, false);
}

// ---------------------------------------------------------------------------
// Update passes

void NiNode::MergeChildBound(NiAVObject* pkChild, bool& bFirst)
{
    const NiBound& kChildBound = pkChild->GetWorldBound();
    if (kChildBound.GetRadius() == 0.0f)
        return;
    // The first bound is copied, not merged: the node's world bound still has its old center,
    // which a merge would draw into the result.
    if (bFirst)
    {
        m_kWorldBound = kChildBound;
        bFirst = false;
    }
    else
    {
        m_kWorldBound.Merge(kChildBound);
    }
}

void NiNode::UpdateDownwardPass(float fTime, bool bUpdateControllers)
{
    NiPrefetchQueue::Drain();
    if (bUpdateControllers)
        UpdateObjectControllers(fTime, true);
    // The node's world transform has to be ready before the children work theirs out from it; the
    // bound comes last, once theirs are known.
    UpdateWorldData();
    // If no child has an extent the radius stays 0, and OnVisible then skips the subtree.
    m_kWorldBound.SetRadius(0.0f);
    bool bFirst = true;
    for (NiAVObject* pkChild : m_kChildren.Filled())
    {
        pkChild->UpdateDownwardPass(fTime, bUpdateControllers);
        MergeChildBound(pkChild, bFirst);
    }
}

// Uses the flags that SetSelectiveUpdateFlags stored, so those must be up to date. The bound still
// merges each filled child, whether or not that child had anything to update.
void NiNode::UpdateSelectedDownwardPass(float fTime)
{
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms())
        UpdateWorldData();
    m_kWorldBound.SetRadius(0.0f);
    bool bFirst = true;
    for (NiAVObject* pkChild : m_kChildren.Filled())
    {
        SelectiveChildUpdate(pkChild, fTime);
        MergeChildBound(pkChild, bFirst);
    }
}

// For subtrees that move as one piece: instead of merging the children again, the bound kept in
// the node's own space is carried along by the new world transform. UpdateNodeBound must have
// filled m_kBound beforehand.
void NiNode::UpdateRigidDownwardPass(float fTime)
{
    UpdateObjectControllers(fTime, GetSelectiveUpdatePropertyControllers());
    if (GetSelectiveUpdateTransforms())
    {
        UpdateWorldData();
        m_kWorldBound.Update(m_kBound, m_kWorld);
    }
    for (NiAVObject* pkChild : m_kChildren.Filled())
        if (pkChild->GetSelectiveUpdate())
            pkChild->UpdateRigidDownwardPass(fTime);
}

// Merges the children's bounds as they stand, without updating the children first.
void NiNode::UpdateWorldBound()
{
    m_kWorldBound.SetRadius(0.0f);
    bool bFirst = true;
    for (NiAVObject* pkChild : m_kChildren.Filled())
        MergeChildBound(pkChild, bFirst);
}

void NiNode::UpdateNodeBound()
{
    // Children first, then this node. Its world bound, which must be current, is taken back
    // through the inverse world transform to give the m_kBound that the rigid pass uses.
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->UpdateNodeBound();
    NiTransform kInverse;
    m_kWorld.Invert(kInverse);
    m_kBound.Update(m_kWorldBound, kInverse);
}

// After a change of one subtree, renews the bounds from this node to the root; each ancestor
// merges all its filled children again.
void NiNode::UpdateUpwardPass()
{
    UpdateWorldBound();
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
}

void NiNode::UpdateControllers(float fTime)
{
    UpdateObjectControllers(fTime, true);
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->UpdateControllers(fTime);
}

void NiNode::SetMaterialNeedsUpdate(bool bNeedsUpdate)
{
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->SetMaterialNeedsUpdate(bNeedsUpdate);
}

void NiNode::SetDefaultMaterialNeedsUpdateFlag(bool bFlag)
{
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->SetDefaultMaterialNeedsUpdateFlag(bFlag);
}

// Looks at the node itself, then goes depth first in slot order, so the first match wins when
// names repeat.
NiAVObject* NiNode::GetObjectByName(const NiFixedString& kName)
{
    if (NiAVObject::GetObjectByName(kName))
        return this;
    for (NiAVObject* pkChild : m_kChildren.Filled())
    {
        NiAVObject* pkFound = pkChild->GetObjectByName(kName);
        if (pkFound)
            return pkFound;
    }
    return nullptr;
}

void NiNode::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiAVObject::PurgeRendererData(pkRenderer);
    // Without a renderer the effects are passed over, but the call still goes down to the
    // children.
    if (pkRenderer)
    {
        NiTListIterator kPos = m_kEffectList.GetHeadPos();
        while (kPos)
        {
            NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
            if (pkEffect)
                pkRenderer->PurgeEffect(pkEffect);
        }
    }
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->PurgeRendererData(pkRenderer);
}

// Leaves the node's own local transform alone and pushes the change into the children. On the
// right of this node's transform is the left of each child's, so that case is handed down
// unchanged.
void NiNode::ApplyTransform(const NiMatrix3& kMat, const NiPoint3& kTrn, bool bOnLeft)
{
    if (!bOnLeft)
    {
        for (NiAVObject* pkChild : m_kChildren.Filled())
            pkChild->ApplyTransform(kMat, kTrn, true);
        return;
    }
    // To act as if on this node's left, the change becomes inverse(local) * change * local for the
    // children. The transpose stands in for the inverse rotation, so m_Rotate must be a pure
    // rotation and the scale not 0. With no rotation or offset and a scale of 2, a shift of (4, 0,
    // 0) is passed on as (2, 0, 0).
    const NiMatrix3& kR = m_kLocal.m_Rotate;
    const NiPoint3& kT = m_kLocal.m_Translate;
    const NiMatrix3 kRt = kR.Transpose();
    const NiMatrix3 kNewMat = kRt * kMat * kR;
    const NiPoint3 kSum = kMat * kT + kTrn - kT;
    const NiPoint3 kNewTrn = (kRt * kSum) * (1.0f / m_kLocal.m_fScale);
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->ApplyTransform(kNewMat, kNewTrn, true);
}

// Works out which parts of the tree need updating each frame. The transform flag travels down,
// since everything below a moving node moves; the need to be visited and the rigid flag travel
// back up through the two references.
void NiNode::SetSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms, bool& bRigid)
{
    bool bTransformController = false;
    for (NiTimeController* pk = GetControllers(); pk; pk = pk->GetNext())
    {
        if (pk->IsTransformController())
        {
            bTransformController = true;
            break;
        }
    }
    bool bTransforms = bSelectiveUpdateTransforms;
    if (!bTransforms)
        bTransforms = bTransformController || GetForceTransforms();
    bSelectiveUpdate = bTransforms;
    bRigid = true;
    // A node that does not move itself must still be visited when something below it needs an
    // update.
    for (NiAVObject* pkChild : m_kChildren.Filled())
    {
        bool bChildSelective = false;
        bool bChildRigid = true;
        pkChild->SetSelectiveUpdateFlags(bChildSelective, bTransforms, bChildRigid);
        if (bChildSelective)
            bSelectiveUpdate = true;
        if (!bChildRigid)
            bRigid = false;
    }
    // Controllers of other kinds need the visit too, though they do not force transform updates.
    bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetControllers())
        bSelectiveUpdate = true;

    SetSelectiveUpdate(bSelectiveUpdate);
    SetSelectiveUpdateTransforms(bTransforms);
    SetSelectiveUpdatePropertyControllers(bPropertyControllers);
    SetSelectiveUpdateRigid(bRigid);
    // Changed after the node has stored its own flag: what lies inside a moving node may be rigid
    // relative to it, but seen from its parent it moves, so the parent must hear that it is not
    // rigid.
    if (bTransformController)
        bRigid = false;
}

void NiNode::UpdatePropertiesDownward(NiPropertyState* pkParentState)
{
    // The state made here holds for the whole subtree and is handed to each filled child.
    NiPropertyStatePtr spState = PushLocalProperties(pkParentState, true);
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->UpdatePropertiesDownward(spState);
}

void NiNode::UpdateEffectsDownward(NiDynamicEffectState* pkParentState)
{
    // Asks for a copy before adding, because siblings are given the same parent state and would
    // otherwise receive this node's effects.
    NiDynamicEffectStatePtr spState = PushLocalEffects(pkParentState, true);
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->UpdateEffectsDownward(spState);
}

void NiNode::OnVisible(NiCullingProcess& kCuller)
{
    // A radius of 0 means that no child had an extent at the last bound update.
    if (m_kWorldBound.GetRadius() == 0.0f)
        return;
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->Cull(kCuller);
}

// ---------------------------------------------------------------------------
// Cloning

NiObject* NiNode::CreateClone(NiCloningProcess& kCloning)
{
    // Starts with no slots, as CopyMembers sizes the array.
    NiNode* pkClone = new NiNode(0);
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiNode::CopyMembers(NiNode* pkDest, NiCloningProcess& kCloning)
{
    NiAVObject::CopyMembers(pkDest, kCloning);
    // Copies the slot layout with its gaps, so a child's clone has the index of its source.
    // Effects wait for ProcessClone, because an effect elsewhere in the tree may not have its
    // clone yet.
    pkDest->m_kChildren.SetSize(m_kChildren.GetSize());
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
    {
        NiAVObject* pkChild = m_kChildren.GetAt(i);
        if (pkChild)
        {
            NiAVObject* pkChildClone = static_cast<NiAVObject*>(pkChild->CreateClone(kCloning));
            pkDest->SetAt(i, pkChildClone);
        }
    }
}

// Second step of cloning, run on the source tree once the clone map is filled. An effect that was
// cloned is replaced by its clone; one that was not is shared or dropped as the rule says.
void NiNode::ProcessClone(NiCloningProcess& kCloning)
{
    NiAVObject::ProcessClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    kCloning.m_pkCloneMap->GetAt(this, pkCloneObject);
    NiNode* pkClone = NiDynamicCast(NiNode, pkCloneObject);
    if (pkClone && !m_kEffectList.IsEmpty() && kCloning.m_eNodeEffectRule != NiCloningProcess::EFFECT_NONE)
    {
        NiTListIterator kPos = m_kEffectList.GetHeadPos();
        while (kPos)
        {
            NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
            if (!pkEffect)
                continue;
            NiObject* pkEffectClone = nullptr;
            if (kCloning.m_pkCloneMap->GetAt(pkEffect, pkEffectClone) && pkEffectClone)
                pkClone->AttachEffect(static_cast<NiDynamicEffect*>(pkEffectClone));
            else if (kCloning.m_eNodeEffectRule == NiCloningProcess::EFFECT_SHARE_SOURCE)
                pkClone->AttachEffect(pkEffect);
        }
    }
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->ProcessClone(kCloning);
}

// ---------------------------------------------------------------------------
// Streaming

void NiNode::LoadBinary(NiStream& kStream)
{
    NiAVObject::LoadBinary(kStream);
    m_uFlags = static_cast<uint16_t>(m_uFlags | IS_NODE_MASK);
    // Two blocks of links, children and then effects. SaveBinary writes them in this order and
    // LinkObject takes them up in the same one.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void NiNode::LinkObject(NiStream& kStream)
{
    NiAVObject::LinkObject(kStream);
    unsigned int uiChildren = kStream.GetNumberOfLinkIDs();
    if (uiChildren > 0xFFFF)
    {
        kStream.SetCorrupt("a node has too many children.");
        uiChildren = 0;
    }
    // Files list parents before children, so the levels above show a scene too deep as
    // it is linked, before the ancestor walks below grow with it.
    if (uiChildren > 0 && CountLevelsAbove(NiStream::MAX_SCENE_DEPTH) >= NiStream::MAX_SCENE_DEPTH)
    {
        kStream.SetCorrupt("the scene is nested too deeply.");
        uiChildren = 0;
    }
    if (uiChildren > 0)
    {
        m_kChildren.SetSize(uiChildren);
        for (unsigned int i = 0; i < uiChildren; i++)
        {
            // Called for empty slots too, because each call uses up one link; the index i thus
            // keeps the saved slot positions.
            NiAVObject* pkChild = static_cast<NiAVObject*>(kStream.GetObjectFromLinkID(&NiAVObject::ms_RTTI));
            // A node cannot hold itself or one of its ancestors.
            if (pkChild && IsAncestorOrSelf(pkChild))
            {
                kStream.SetCorrupt("a node is its own descendant.");
                pkChild = nullptr;
            }
            if (pkChild)
                SetAt(i, pkChild);
        }
    }
    unsigned int uiEffects = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiEffects; i++)
    {
        NiDynamicEffect* pkEffect =
            static_cast<NiDynamicEffect*>(kStream.GetObjectFromLinkID(&NiDynamicEffect::ms_RTTI));
        if (pkEffect)
        {
            // SaveBinary writes from the tail, so adding at the head restores the order: a list
            // (A, B) is saved as B, A and is (A, B) again after loading.
            m_kEffectList.AddHead(pkEffect);
            pkEffect->AttachAffectedNode(this);
        }
    }
}

void NiNode::PostLinkObject(NiStream& kStream)
{
    NiAVObject::PostLinkObject(kStream);
    // A file may list children before their parents; the whole tree is known now.
    if (!GetParent() && CountLevelsBelow(NiStream::MAX_SCENE_DEPTH) > NiStream::MAX_SCENE_DEPTH)
        kStream.SetCorrupt("the scene is nested too deeply.");
}

bool NiNode::RegisterStreamables(NiStream& kStream)
{
    // A false from the base class ends the walk here, before the children and effects are
    // registered.
    if (!NiAVObject::RegisterStreamables(kStream))
        return false;
    for (NiAVObject* pkChild : m_kChildren.Filled())
        pkChild->RegisterStreamables(kStream);
    NiTListIterator kPos = m_kEffectList.GetHeadPos();
    while (kPos)
    {
        NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
        if (pkEffect)
            pkEffect->RegisterStreamables(kStream);
    }
    return true;
}

void NiNode::SaveBinary(NiStream& kStream)
{
    NiAVObject::SaveBinary(kStream);
    // Counts slots, not children, and writes a link for empty ones as well, so the gaps survive
    // loading.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kChildren.GetSize()));
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
        kStream.SaveLinkID(m_kChildren.GetAt(i));
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_kEffectList.GetSize()));
    NiTListIterator kPos = m_kEffectList.GetTailPos();
    while (kPos)
        kStream.SaveLinkID(m_kEffectList.GetPrev(kPos));
}

// Children must match slot by slot, with gaps in the same places; effects may stand in another
// order.
bool NiNode::IsEqual(NiObject* pkObject)
{
    if (!NiAVObject::IsEqual(pkObject))
        return false;
    NiNode* pkOther = static_cast<NiNode*>(pkObject);
    if (m_kChildren.GetSize() != pkOther->m_kChildren.GetSize())
        return false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); i++)
    {
        NiAVObject* pkA = m_kChildren.GetAt(i);
        NiAVObject* pkB = pkOther->m_kChildren.GetAt(i);
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB || !pkA->IsEqual(pkB))
            return false;
    }
    if (m_kEffectList.GetSize() != pkOther->m_kEffectList.GetSize())
        return false;
    NiTListIterator kPosA = m_kEffectList.GetHeadPos();
    NiTListIterator kPosB = pkOther->m_kEffectList.GetHeadPos();
    while (kPosA && kPosB)
    {
        NiDynamicEffect* pkA = m_kEffectList.GetNext(kPosA);
        NiDynamicEffect* pkB = pkOther->m_kEffectList.GetNext(kPosB);
        if (!pkA && !pkB)
            continue;
        if (!pkA || !pkB)
            return false;
        // Tries the effect at the same position first, and searches the whole other list only if
        // that one differs.
        if (pkA->IsEqual(pkB))
            continue;
        bool bFound = false;
        NiTListIterator kPos = pkOther->m_kEffectList.GetHeadPos();
        while (kPos && !bFound)
        {
            NiDynamicEffect* pkC = pkOther->m_kEffectList.GetNext(kPos);
            bFound = pkC && pkA->IsEqual(pkC);
        }
        if (!bFound)
            return false;
    }
    return true;
}

void NiNode::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiAVObject::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiNode::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bVisual", m_kWorldBound.GetRadius() != 0.0f));
    int i = 0;
    NiTListIterator kPos = m_kEffectList.GetHeadPos();
    while (kPos)
    {
        NiDynamicEffect* pkEffect = m_kEffectList.GetNext(kPos);
        // The longest label, effect[2147483647], has 18 characters and fits.
        char acLabel[32];
        snprintf(acLabel, sizeof(acLabel), "effect[%d]", i++);
        pkStrings->Add(NiViewerStringPointer(acLabel, pkEffect));
    }
}
