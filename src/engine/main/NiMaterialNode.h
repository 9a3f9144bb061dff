#pragma once
// The node graph a generating material describes each program with before any text exists:
// fragment nodes carry code and become functions, producer nodes stand for what flows into
// the program, consumer nodes for what it hands on, and bindings join an output of one node
// to an input of another. Node libraries hold the fragments that graphs are built of.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMaterialResource.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTextBuffer.h"

#include <cstdint>

NiSmartPointer(NiMaterialNode);
NiSmartPointer(NiMaterialFragmentNode);
NiSmartPointer(NiCodeBlock);
NiSmartPointer(NiMaterialResourceProducerNode);
NiSmartPointer(NiMaterialResourceConsumerNode);
NiSmartPointer(NiMaterialResourceBinding);
NiSmartPointer(NiMaterialNodeLibrary);

class NiMaterialNode : public NiRefObject
{
    NiDeclareRootRTTI(NiMaterialNode);

public:
    typedef NiTObjectArray<NiMaterialResourcePtr> ResourceArray;

    // The source of a constant made by AddOutputConstant.
    static constexpr uint32_t CONSTANT_SOURCE = 3;

    NiMaterialNode();
    ~NiMaterialNode() override;

    const NiFixedString& GetType() const { return m_kType; }
    void SetType(const NiFixedString& k) { m_kType = k; }
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& k) { m_kName = k; }

    // Counts are the used sizes of the lists; an entry may be null.
    unsigned int GetInputResourceCount() const { return m_kInputs.GetSize(); }
    NiMaterialResource* GetInputResource(unsigned int uiIndex) const;
    unsigned int GetOutputResourceCount() const { return m_kOutputs.GetSize(); }
    NiMaterialResource* GetOutputResource(unsigned int uiIndex) const;
    // The first entry whose variable is that string; null when none.
    NiMaterialResource* GetInputResourceByVariable(const NiFixedString& kVariable) const;
    NiMaterialResource* GetOutputResourceByVariable(const NiFixedString& kVariable) const;

    void AddInputResource(NiMaterialResource* pkResource) { m_kInputs.Add(pkResource); }
    void AddOutputResource(NiMaterialResource* pkResource) { m_kOutputs.Add(pkResource); }
    NiMaterialResource* AddInputResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                         const NiFixedString& kLabel, const NiFixedString& kVariable,
                                         uint32_t uiCount = 1, uint32_t uiSource = 0, uint32_t uiObjectType = 0,
                                         uint32_t uiExtraData = 0);
    // An output of that variable that exists already is answered unchanged.
    NiMaterialResource* AddOutputResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                          const NiFixedString& kLabel, const NiFixedString& kVariable,
                                          uint32_t uiCount = 1, uint32_t uiSource = 0, uint32_t uiObjectType = 0,
                                          uint32_t uiExtraData = 0);
    // A literal output: a type and a default, no variable.
    NiMaterialResource* AddOutputConstant(const NiFixedString& kType, const NiFixedString& kDefault);

    // Whether the list holds that very resource object.
    virtual bool ContainsResource(const NiMaterialResource* pkResource) const;
    virtual bool ContainsOutputResource(const NiMaterialResource* pkResource) const;
    virtual bool ContainsInputResource(const NiMaterialResource* pkResource) const;
    // A new node of the same class with copies of this node's resources.
    virtual NiMaterialNode* Clone() const;
    virtual void CopyMembers(const NiMaterialNode* pkSource);

protected:
    static NiMaterialResource* MakeResource(const NiFixedString& kType, const NiFixedString& kSemantic,
                                            const NiFixedString& kLabel, const NiFixedString& kVariable,
                                            uint32_t uiCount, uint32_t uiSource, uint32_t uiObjectType,
                                            uint32_t uiExtraData);
    static NiMaterialResource* FindByVariable(const ResourceArray& kList, const NiFixedString& kVariable);
    static bool ListHolds(const ResourceArray& kList, const NiMaterialResource* pkResource);

    NiFixedString m_kType;
    NiFixedString m_kName;
    ResourceArray m_kInputs;
    ResourceArray m_kOutputs;
};

// One version of a fragment's code: the languages, platforms and shader profiles it suits
// ("/"-separated lists) and the body of its function.
class NiCodeBlock : public NiRefObject
{
public:
    NiCodeBlock();
    ~NiCodeBlock() override;

    const NiFixedString& GetLanguage() const { return m_kLanguage; }
    void SetLanguage(const NiFixedString& k) { m_kLanguage = k; }
    const NiFixedString& GetPlatform() const { return m_kPlatform; }
    void SetPlatform(const NiFixedString& k) { m_kPlatform = k; }
    const NiFixedString& GetTarget() const { return m_kTarget; }
    void SetTarget(const NiFixedString& k) { m_kTarget = k; }
    const NiTextBuffer& GetText() const { return m_kText; }
    void SetText(const char* pcText) { m_kText.Assign(pcText); }

protected:
    NiFixedString m_kLanguage;
    NiFixedString m_kPlatform;
    NiFixedString m_kTarget;
    NiTextBuffer m_kText;
};

class NiMaterialFragmentNode : public NiMaterialNode
{
    NiDeclareRTTI;

public:
    NiMaterialFragmentNode();
    ~NiMaterialFragmentNode() override;

    const NiTextBuffer& GetDescription() const { return m_kDescription; }
    void SetDescription(const char* pcDescription) { m_kDescription.Assign(pcDescription); }

    void AddCodeBlock(NiCodeBlock* pkBlock) { m_kCodeBlocks.Add(pkBlock); }
    unsigned int GetCodeBlockCount() const { return m_kCodeBlocks.GetSize(); }
    NiCodeBlock* GetCodeBlockAt(unsigned int uiIndex) const;
    // The first block, tried profile by profile in the order given (most capable first), whose
    // platform, language and target lists hold the platform, the language and the profile
    // (letter case ignored); null when none does.
    NiCodeBlock* GetCodeBlock(const char* pcLanguage, const char* pcPlatform, const NiFixedString* akProfiles,
                              unsigned int uiProfileCount) const;

    NiMaterialNode* Clone() const override;
    // The base copy, then the same code block objects and the description text.
    void CopyMembers(const NiMaterialNode* pkSource) override;

protected:
    NiTObjectArray<NiCodeBlockPtr> m_kCodeBlocks;
    NiTextBuffer m_kDescription;
};

// What enters a program: "Vertex" (stream values, or what the vertex program passed on),
// "Uniform" (constants set from outside) and "Static" (literal values).
class NiMaterialResourceProducerNode : public NiMaterialNode
{
    NiDeclareRTTI;

public:
    NiMaterialResourceProducerNode(const NiFixedString& kName, const NiFixedString& kKind);
    const NiFixedString& GetKind() const { return m_kKind; }

protected:
    NiFixedString m_kKind;
};

// What a program hands on: "Vertex" (the vertex program's outputs) or "Pixel".
class NiMaterialResourceConsumerNode : public NiMaterialNode
{
    NiDeclareRTTI;

public:
    NiMaterialResourceConsumerNode(const NiFixedString& kName, const NiFixedString& kKind);
    const NiFixedString& GetKind() const { return m_kKind; }

protected:
    NiFixedString m_kKind;
};

// One edge: an output of the source node bound to an input of the destination node. The
// variable is the text the configurator names the bound value by.
class NiMaterialResourceBinding : public NiRefObject
{
public:
    NiMaterialResourceBinding(NiMaterialResource* pkSource, NiMaterialNode* pkSourceNode,
                              NiMaterialResource* pkDestination, NiMaterialNode* pkDestinationNode);
    ~NiMaterialResourceBinding() override;

    NiMaterialResource* GetSourceResource() const { return m_spSource; }
    NiMaterialResource* GetDestinationResource() const { return m_spDestination; }
    NiMaterialNode* GetSourceNode() const { return m_spSourceNode; }
    NiMaterialNode* GetDestinationNode() const { return m_spDestinationNode; }
    const NiFixedString& GetVariable() const { return m_kVariable; }
    void SetVariable(const NiFixedString& k) { m_kVariable = k; }

protected:
    NiMaterialResourcePtr m_spSource;
    NiMaterialResourcePtr m_spDestination;
    NiMaterialNodePtr m_spSourceNode;
    NiMaterialNodePtr m_spDestinationNode;
    NiFixedString m_kVariable;
};

// The fragments graphs are built of; built once with the renderer, then only read.
class NiMaterialNodeLibrary : public NiRefObject
{
public:
    explicit NiMaterialNodeLibrary(uint32_t uiVersion = 0);
    ~NiMaterialNodeLibrary() override;

    // The low 16 bits of the version: it takes part in the program caches' version.
    uint16_t GetVersion() const { return static_cast<uint16_t>(m_uiVersion & 0xFFFF); }
    void AddNode(NiMaterialNode* pkNode) { m_kNodes.Add(pkNode); }
    unsigned int GetNodeCount() const { return m_kNodes.GetSize(); }
    NiTObjectArray<NiMaterialNodePtr>& GetNodes() { return m_kNodes; }
    // The occurrence-th node of that name (0 the first) in library order; null when none.
    NiMaterialNode* GetNode(const NiFixedString& kName, unsigned int uiOccurrence = 0) const;
    // The first node of that name; with attachable set, a new clone of it to wire into a graph.
    NiMaterialNode* GetFragmentNode(const NiFixedString& kName, bool bAttachable) const;

protected:
    NiTObjectArray<NiMaterialNodePtr> m_kNodes;
    uint32_t m_uiVersion;
};
