#pragma once
// Turns one program's node graph into HLSL text: the bindings are type-checked as they are
// added; a build orders the nodes so that every value is computed before it is used, names
// every bound value, writes the text (description, constants, one function per fragment, the
// input and output structures and a Main that calls the fragments in order) and hands it with
// the uniform list to the stage's program cache, which compiles it.
#include "engine/main/NiGPUProgramCache.h"
#include "engine/main/NiMaterialNode.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTextBuffer.h"

NiSmartPointer(NiMaterialConfigurator);

class NiMaterialConfigurator : public NiRefObject
{
public:
    typedef NiGPUProgramCache::ResourceList ResourceList;

    explicit NiMaterialConfigurator(NiGPUProgramCache* pkCache);
    ~NiMaterialConfigurator() override;

    void SetDescription(const char* pcDescription) { m_kDescription.Assign(pcDescription); }
    void AddNode(NiMaterialNode* pkNode) { m_kNodes.Add(pkNode); }

    // Each form answers whether a binding was added; resources whose types cannot meet are
    // refused, and so is a form whose resources or nodes cannot be found.
    bool AddBinding(NiMaterialResourceBinding* pkBinding);
    bool AddBinding(NiMaterialResource* pkSource, NiMaterialResource* pkDestination);
    bool AddBinding(const NiFixedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                    const NiFixedString& kDestinationVariable, NiMaterialNode* pkDestinationNode);
    bool AddBinding(NiMaterialResource* pkSource, const NiFixedString& kDestinationVariable,
                    NiMaterialNode* pkDestinationNode);
    bool AddBinding(const NiFixedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                    NiMaterialResource* pkDestination);

    // The program the cache compiles from the graph's text, the uniform list filled with the
    // program's uniforms; null without bindings, for a graph whose nodes cannot all be ordered
    // (a cycle, a source node that was never added) or a fragment without code for this cache.
    virtual NiGPUProgram* BuildProgram(const NiFixedString& kProgramName, ResourceList& kUniforms);
    // Releases every node and binding.
    virtual void Reset();
    // The same type, or a float vector feeding a narrower one.
    virtual bool CanBindTypes(const NiFixedString& kSourceType, const NiFixedString& kDestinationType) const;
    virtual bool CanBindResources(const NiMaterialResourceBinding* pkBinding) const;

    // The occurrence-th binding (0 the first) whose destination (source) is that resource.
    NiMaterialResourceBinding* GetBindingByDestination(const NiMaterialResource* pkResource,
                                                       unsigned int uiOccurrence = 0) const;
    NiMaterialResourceBinding* GetBindingBySource(const NiMaterialResource* pkResource,
                                                  unsigned int uiOccurrence = 0) const;
    NiMaterialNode* GetNodeContainingResource(const NiMaterialResource* pkResource) const;

    unsigned int GetNodeCount() const { return m_kNodes.GetSize(); }
    unsigned int GetBindingCount() const { return m_kBindings.GetSize(); }

protected:
    struct BuildState;

    bool OrderNodes(BuildState& kState) const;
    bool IsReady(const NiMaterialNode* pkNode, const BuildState& kState) const;
    void NameConsumerInputs(NiMaterialNode* pkNode, BuildState& kState);
    void NameProducerOutputs(NiMaterialResourceProducerNode* pkNode, BuildState& kState, ResourceList& kUniforms);
    void WriteFunction(NiMaterialFragmentNode* pkNode, const NiCodeBlock* pkBlock, NiTextBuffer& kText) const;
    void WriteCall(NiMaterialNode* pkNode, unsigned int uiCall, NiTextBuffer& kText);
    void WriteOutputAssignments(NiMaterialNode* pkNode, NiTextBuffer& kText) const;
    void WriteMembers(const NiTObjectArray<NiMaterialResourcePtr>& kMembers, NiTextBuffer& kText) const;
    NiFixedString ResolveArgument(const NiMaterialResource* pkInput) const;
    NiFixedString FirstNamedSourceVariable(const NiMaterialResource* pkSource) const;

    NiTObjectArray<NiMaterialNodePtr> m_kNodes;
    NiTObjectArray<NiMaterialResourceBindingPtr> m_kBindings;
    NiTextBuffer m_kDescription;
    NiFixedString m_kPlatform;
    NiGPUProgramCachePtr m_spCache;
};
