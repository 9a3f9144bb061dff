/*
 * Builds and searches the graph that describes a shader program: nodes with input and output
 * resources, fragment nodes that add code blocks, bindings that tie an output to an input, and a
 * library of nodes to start from. Adding and copying fill a node's two lists; look-ups walk them
 * in order and return the first match. Nodes, bindings and the library hold what they refer to
 * through smart pointers, so a raw pointer handed back is borrowed, except for a new clone, which
 * nothing holds yet.
 */
#include "engine/main/NiMaterialNode.h"

NiImplementRootRTTI(NiMaterialNode);
NiImplementRTTI(NiMaterialFragmentNode, NiMaterialNode);
NiImplementRTTI(NiMaterialResourceProducerNode, NiMaterialNode);
NiImplementRTTI(NiMaterialResourceConsumerNode, NiMaterialNode);

NiMaterialNode::NiMaterialNode() : m_kInputs(0, 1), m_kOutputs(0, 1)
{}

NiMaterialNode::~NiMaterialNode()
{}

NiMaterialResource* NiMaterialNode::GetInputResource(unsigned int uiIndex) const
{
    return uiIndex < m_kInputs.GetSize() ? static_cast<NiMaterialResource*>(m_kInputs.GetAt(uiIndex)) : nullptr;
}

NiMaterialResource* NiMaterialNode::GetOutputResource(unsigned int uiIndex) const
{
    return uiIndex < m_kOutputs.GetSize() ? static_cast<NiMaterialResource*>(m_kOutputs.GetAt(uiIndex)) : nullptr;
}

// Both look-ups by variable end here. Entries are dereferenced without a null test, so the loop
// relies on Filled() to yield only set entries. When two entries share a variable, the earlier one
// wins.
NiMaterialResource* NiMaterialNode::FindByVariable(const ResourceArray& kList, const NiFixedString& kVariable)
{
    for (const NiMaterialResourcePtr& spResource : kList.Filled())
    {
        if (spResource->GetVariable() == kVariable)
            return spResource;
    }
    return nullptr;
}

NiMaterialResource* NiMaterialNode::GetInputResourceByVariable(const NiFixedString& kVariable) const
{
    return FindByVariable(m_kInputs, kVariable);
}

NiMaterialResource* NiMaterialNode::GetOutputResourceByVariable(const NiFixedString& kVariable) const
{
    return FindByVariable(m_kOutputs, kVariable);
}

// The new resource is in no list yet, so the caller has to add it to one. The default value isn't
// set here, only in AddOutputConstant.
NiMaterialResource* NiMaterialNode::MakeResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                                 const NiFixedString& kLabel, const NiFixedString& kVariable,
                                                 uint32_t uiCount, uint32_t uiSource, uint32_t uiObjectType,
                                                 uint32_t uiExtraData)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(kType);
    pkResource->SetSemantic(kSemantic);
    pkResource->SetLabel(kLabel);
    pkResource->SetVariable(kVariable);
    pkResource->SetCount(uiCount);
    pkResource->SetSource(uiSource);
    pkResource->SetObjectType(uiObjectType);
    pkResource->SetExtraData(uiExtraData);
    return pkResource;
}

// Unlike AddOutputResource, this doesn't look for an existing entry: two calls with the same
// variable add two inputs, and a later look-up by variable finds only the first.
NiMaterialResource* NiMaterialNode::AddInputResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                                     const NiFixedString& kLabel, const NiFixedString& kVariable,
                                                     uint32_t uiCount, uint32_t uiSource, uint32_t uiObjectType,
                                                     uint32_t uiExtraData)
{
    NiMaterialResource* pkResource =
        MakeResource(kType, kSemantic, kLabel, kVariable, uiCount, uiSource, uiObjectType, uiExtraData);
    m_kInputs.Add(pkResource);
    return pkResource;
}

NiMaterialResource* NiMaterialNode::AddOutputResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                                      const NiFixedString& kLabel, const NiFixedString& kVariable,
                                                      uint32_t uiCount, uint32_t uiSource, uint32_t uiObjectType,
                                                      uint32_t uiExtraData)
{
    // A second request for a variable shares the first resource, and its other arguments are
    // dropped: asking with count 1 and then with count 4 gives back the resource with count 1. The
    // overload that takes a finished resource makes no such check.
    if (NiMaterialResource* pkExisting = GetOutputResourceByVariable(kVariable))
        return pkExisting;
    NiMaterialResource* pkResource =
        MakeResource(kType, kSemantic, kLabel, kVariable, uiCount, uiSource, uiObjectType, uiExtraData);
    m_kOutputs.Add(pkResource);
    return pkResource;
}

// There is no duplicate check here, as a constant is given no variable to be found by: each call
// adds another output, even for the same type and default.
NiMaterialResource* NiMaterialNode::AddOutputConstant(const NiFixedString& kType, const NiFixedString& kDefault)
{
    NiMaterialResource* pkResource = new NiMaterialResource;
    pkResource->SetType(kType);
    pkResource->SetDefaultValue(kDefault);
    pkResource->SetSource(CONSTANT_SOURCE);
    m_kOutputs.Add(pkResource);
    return pkResource;
}

// Compares addresses, not contents: a clone of a held resource doesn't count as held.
bool NiMaterialNode::ListHolds(const ResourceArray& kList, const NiMaterialResource* pkResource)
{
    for (const NiMaterialResourcePtr& spResource : kList.Filled())
    {
        if (spResource == pkResource)
            return true;
    }
    return false;
}

bool NiMaterialNode::ContainsResource(const NiMaterialResource* pkResource) const
{
    return ContainsInputResource(pkResource) || ContainsOutputResource(pkResource);
}

bool NiMaterialNode::ContainsOutputResource(const NiMaterialResource* pkResource) const
{
    return pkResource && ListHolds(m_kOutputs, pkResource);
}

bool NiMaterialNode::ContainsInputResource(const NiMaterialResource* pkResource) const
{
    return pkResource && ListHolds(m_kInputs, pkResource);
}

NiMaterialNode* NiMaterialNode::Clone() const
{
    NiMaterialNode* pkNode = new NiMaterialNode;
    pkNode->CopyMembers(this);
    return pkNode;
}

// Appends to the lists and clears nothing, so the target should be a fresh node; copying into a
// filled one leaves its old entries in front. Resources are cloned, so changing a copy's resource
// leaves the source node alone.
void NiMaterialNode::CopyMembers(const NiMaterialNode* pkSource)
{
    m_kType = pkSource->m_kType;
    m_kName = pkSource->m_kName;
    for (const NiMaterialResourcePtr& spInput : pkSource->m_kInputs.Filled())
        m_kInputs.Add(spInput->Clone());
    for (const NiMaterialResourcePtr& spOutput : pkSource->m_kOutputs.Filled())
        m_kOutputs.Add(spOutput->Clone());
}

// ---------------------------------------------------------------------------

NiCodeBlock::NiCodeBlock()
{
    m_kText.Reserve(256);
}

NiCodeBlock::~NiCodeBlock()
{}

NiMaterialFragmentNode::NiMaterialFragmentNode() : m_kCodeBlocks(0, 1)
{
    m_kDescription.Reserve(256);
}

NiMaterialFragmentNode::~NiMaterialFragmentNode()
{}

NiCodeBlock* NiMaterialFragmentNode::GetCodeBlockAt(unsigned int uiIndex) const
{
    return uiIndex < m_kCodeBlocks.GetSize() ? static_cast<NiCodeBlock*>(m_kCodeBlocks.GetAt(uiIndex)) : nullptr;
}

NiCodeBlock* NiMaterialFragmentNode::GetCodeBlock(const char* pcLanguage, const char* pcPlatform,
                                                  const NiFixedString* akProfiles, unsigned int uiProfileCount) const
{
    // Profiles form the outer loop, so their order outranks the order of the blocks. With profiles
    // P and Q, block 0 listing only Q and block 1 listing P, block 1 is returned if platform and
    // language fit both. A null profile array or a count of 0 yields null.
    for (unsigned int uiProfile = 0; akProfiles && uiProfile < uiProfileCount; uiProfile++)
    {
        const NiFixedString& kProfile = akProfiles[uiProfile];
        for (const NiCodeBlockPtr& spBlock : m_kCodeBlocks.Filled())
        {
            if (spBlock->GetPlatform().ContainsNoCase(pcPlatform) &&
                spBlock->GetLanguage().ContainsNoCase(pcLanguage) &&
                spBlock->GetTarget().ContainsNoCase(kProfile.GetString()))
                return spBlock;
        }
    }
    return nullptr;
}

NiMaterialNode* NiMaterialFragmentNode::Clone() const
{
    // The override is needed for cloning through a base pointer: the base Clone would make a plain
    // node without code blocks or description.
    NiMaterialFragmentNode* pkNode = new NiMaterialFragmentNode;
    pkNode->CopyMembers(this);
    return pkNode;
}

void NiMaterialFragmentNode::CopyMembers(const NiMaterialNode* pkSource)
{
    NiMaterialNode::CopyMembers(pkSource);
    const NiMaterialFragmentNode* pkFragment =
        NiIsKindOf(NiMaterialFragmentNode, pkSource) ? static_cast<const NiMaterialFragmentNode*>(pkSource) : nullptr;
    if (!pkFragment)
        return;
    // Blocks are shared, not cloned: a change to a block's text through one node shows in each
    // node that holds the block.
    for (const NiCodeBlockPtr& spBlock : pkFragment->m_kCodeBlocks.Filled())
        m_kCodeBlocks.Add(spBlock);
    m_kDescription.Assign(pkFragment->m_kDescription.GetText());
}

NiMaterialResourceProducerNode::NiMaterialResourceProducerNode(const NiFixedString& kName, const NiFixedString& kKind)
    : m_kKind(kKind)
{
    SetName(kName);
}

NiMaterialResourceConsumerNode::NiMaterialResourceConsumerNode(const NiFixedString& kName, const NiFixedString& kKind)
    : m_kKind(kKind)
{
    SetName(kName);
}

// Holds references to both resources and both nodes, so they live at least as long as the binding.
// Nothing here tests that a resource belongs to the node passed with it; the caller has to pass
// matching pairs.
NiMaterialResourceBinding::NiMaterialResourceBinding(NiMaterialResource* pkSource, NiMaterialNode* pkSourceNode,
                                                     NiMaterialResource* pkDestination,
                                                     NiMaterialNode* pkDestinationNode)
    : m_spSource(pkSource),
      m_spDestination(pkDestination),
      m_spSourceNode(pkSourceNode),
      m_spDestinationNode(pkDestinationNode)
{}

NiMaterialResourceBinding::~NiMaterialResourceBinding()
{}

// ---------------------------------------------------------------------------

NiMaterialNodeLibrary::NiMaterialNodeLibrary(uint32_t uiVersion) : m_kNodes(100, 1), m_uiVersion(uiVersion)
{}

NiMaterialNodeLibrary::~NiMaterialNodeLibrary()
{}

NiMaterialNode* NiMaterialNodeLibrary::GetNode(const NiFixedString& kName, unsigned int uiOccurrence) const
{
    for (const NiMaterialNodePtr& spNode : m_kNodes.Filled())
    {
        // The countdown runs only on a name match, since && stops before it otherwise. For
        // occurrence 1, the first match compares 1 with 0 and leaves 0, and the second match is
        // returned.
        if (spNode->GetName() == kName && uiOccurrence-- == 0)
            return spNode;
    }
    return nullptr;
}

NiMaterialNode* NiMaterialNodeLibrary::GetFragmentNode(const NiFixedString& kName, bool bAttachable) const
{
    NiMaterialNode* pkNode = GetNode(kName, 0);
    // Without attachable this is the library's own node, so an edit to it would reach later users
    // too. A clone has its own resources and can be wired up freely, but the caller has to hold
    // it.
    return pkNode && bAttachable ? pkNode->Clone() : pkNode;
}
