/*
 * Turns a graph of material nodes and resource bindings into the source text of one shader program
 * and hands it to the program cache to compile. AddBinding checks the types and stores the edges;
 * BuildProgram orders the nodes so that sources come first, then walks them twice. The first walk
 * names the bindings and writes the functions, the second writes the calls and assignments of
 * Main. The two walks communicate through the variable names stored on the bindings, so naming
 * must finish before any call is written. Lists needed for one build live in BuildState.
 */
#include "engine/main/NiMaterialConfigurator.h"

#include "engine/main/NiShaderFactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const CONFIGURATOR_SEPARATOR =
    "//---------------------------------------------------------------------------\n";
// The limit for one line of a generated call. WriteCall measures against it before each argument,
// and an argument that is longer by itself is still written whole.
constexpr unsigned int CONFIGURATOR_WRAP_COLUMN = 79;

void ConfiguratorSectionHead(NiTextBuffer& kText, const char* pcTitle)
{
    kText.Append(CONFIGURATOR_SEPARATOR);
    kText.Append(pcTitle);
    kText.Append("\n");
    kText.Append(CONFIGURATOR_SEPARATOR);
    kText.Append("\n");
}

// The type followed directly by the default: float4(1.0, 1.0, 1.0, 1.0).
std::string ConfiguratorLiteral(const NiMaterialResource* pkResource)
{
    std::string kText = pkResource->GetType().Exists() ? pkResource->GetType().GetString() : "";
    if (pkResource->GetDefaultValue().Exists())
        kText += pkResource->GetDefaultValue().GetString();
    return kText;
}

// A default that exists but has no characters counts as none. Without the length test
// ConfiguratorLiteral would yield a bare type name as the argument.
bool ConfiguratorHasDefault(const NiMaterialResource* pkResource)
{
    return pkResource->GetDefaultValue().Exists() && pkResource->GetDefaultValue().GetLength() > 0;
}

bool ConfiguratorIsEmpty(const NiFixedString& kText)
{
    return !kText.Exists() || kText.GetLength() == 0;
}

const char* ConfiguratorText(const NiFixedString& kText)
{
    return kText.Exists() ? kText.GetString() : "";
}

// "[30]" after a name whose count is not 1.
void ConfiguratorAppendCount(NiTextBuffer& kText, uint32_t uiCount)
{
    if (uiCount == 1)
        return;
    // Large enough for any count: 4294967295 with its brackets takes 12 characters and the
    // terminator.
    char acCount[16];
    snprintf(acCount, sizeof(acCount), "[%u]", uiCount);
    kText.Append(acCount);
}

// Compares addresses, not contents: two blocks with equal text are still two items. The second
// type parameter lets a const pointer be sought in a vector of non-const ones.
template <class T, class U>
bool ConfiguratorHolds(const std::vector<T*>& kSet, const U* pkItem)
{
    return std::find(kSet.begin(), kSet.end(), pkItem) != kSet.end();
}
} // namespace

// Made anew for each build. The order and block lists hold plain pointers, which rely on m_kNodes
// keeping the nodes alive while the program is built; the member lists hold references of their
// own.
struct NiMaterialConfigurator::BuildState
{
    std::vector<NiMaterialNode*> m_kOrder;
    NiTObjectArray<NiMaterialResourcePtr> m_kInputMembers{0, 8};
    NiTObjectArray<NiMaterialResourcePtr> m_kOutputMembers{0, 8};
    std::vector<const NiCodeBlock*> m_kWrittenBlocks;
};

NiMaterialConfigurator::NiMaterialConfigurator(NiGPUProgramCache* pkCache)
    : m_kNodes(10, 10), m_kBindings(10, 10), m_spCache(pkCache)
{
    m_kDescription.Reserve(256);
    // A null cache is accepted: nodes and bindings can still be gathered, and BuildProgram returns
    // null. The platform is read once here and later selects the code block of each fragment.
    if (pkCache)
        m_kPlatform = pkCache->GetPlatform();
}

NiMaterialConfigurator::~NiMaterialConfigurator()
{}

void NiMaterialConfigurator::Reset()
{
    // Description, platform and cache stay as they are, so the next graph is built for the same
    // target.
    m_kNodes.RemoveAll();
    m_kBindings.RemoveAll();
}

bool NiMaterialConfigurator::CanBindTypes(const NiFixedString& kSourceType, const NiFixedString& kDestinationType) const
{
    if (kSourceType == kDestinationType)
        return true;
    static const char* const s_apcFloats[] = {"float", "float2", "float3", "float4"};
    int iSource = -1, iDestination = -1;
    for (int i = 0; i < 4; i++)
    {
        if (kSourceType.Equals(s_apcFloats[i]))
            iSource = i;
        if (kDestinationType.Equals(s_apcFloats[i]))
            iDestination = i;
    }
    // Among the plain float vectors the source may be wider than the destination: float4 (index 3)
    // feeds float2 (index 1), since 1 < 3, while float2 into float4 is refused. Types outside the
    // list, such as matrices or samplers, leave an index at -1 and bind only when both names are
    // equal.
    return iSource >= 0 && iDestination >= 0 && iDestination < iSource;
}

bool NiMaterialConfigurator::CanBindResources(const NiMaterialResourceBinding* pkBinding) const
{
    if (!pkBinding || !pkBinding->GetSourceResource() || !pkBinding->GetDestinationResource())
        return false;
    return CanBindTypes(pkBinding->GetSourceResource()->GetType(), pkBinding->GetDestinationResource()->GetType());
}

bool NiMaterialConfigurator::AddBinding(NiMaterialResourceBinding* pkBinding)
{
    // Held while it is checked: a refused binding made by the caller goes away here.
    NiMaterialResourceBindingPtr spBinding = pkBinding;
    if (!CanBindResources(pkBinding))
        return false;
    m_kBindings.Add(spBinding);
    return true;
}

bool NiMaterialConfigurator::AddBinding(NiMaterialResource* pkSource, NiMaterialResource* pkDestination)
{
    // Both resources must belong to nodes already added, because the nodes are found by searching
    // m_kNodes. The overloads that receive a node skip that search for its side.
    NiMaterialNode* pkSourceNode = GetNodeContainingResource(pkSource);
    NiMaterialNode* pkDestinationNode = GetNodeContainingResource(pkDestination);
    if (!pkSource || !pkDestination || !pkSourceNode || !pkDestinationNode)
        return false;
    return AddBinding(new NiMaterialResourceBinding(pkSource, pkSourceNode, pkDestination, pkDestinationNode));
}

bool NiMaterialConfigurator::AddBinding(const NiFixedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                                        const NiFixedString& kDestinationVariable, NiMaterialNode* pkDestinationNode)
{
    if (!pkSourceNode || !pkDestinationNode)
        return false;
    // The source is sought among the outputs and the destination among the inputs, so a node with
    // an input and an output of the same variable name is not ambiguous. The source node must also
    // have been added by the time of the build, or OrderNodes cannot place its consumers.
    NiMaterialResource* pkSource = pkSourceNode->GetOutputResourceByVariable(kSourceVariable);
    NiMaterialResource* pkDestination = pkDestinationNode->GetInputResourceByVariable(kDestinationVariable);
    if (!pkSource || !pkDestination)
        return false;
    return AddBinding(new NiMaterialResourceBinding(pkSource, pkSourceNode, pkDestination, pkDestinationNode));
}

bool NiMaterialConfigurator::AddBinding(NiMaterialResource* pkSource, const NiFixedString& kDestinationVariable,
                                        NiMaterialNode* pkDestinationNode)
{
    NiMaterialResource* pkDestination =
        pkDestinationNode ? pkDestinationNode->GetInputResourceByVariable(kDestinationVariable) : nullptr;
    NiMaterialNode* pkSourceNode = GetNodeContainingResource(pkSource);
    if (!pkSource || !pkDestination || !pkSourceNode)
        return false;
    return AddBinding(new NiMaterialResourceBinding(pkSource, pkSourceNode, pkDestination, pkDestinationNode));
}

bool NiMaterialConfigurator::AddBinding(const NiFixedString& kSourceVariable, NiMaterialNode* pkSourceNode,
                                        NiMaterialResource* pkDestination)
{
    NiMaterialResource* pkSource = pkSourceNode ? pkSourceNode->GetOutputResourceByVariable(kSourceVariable) : nullptr;
    if (!pkSource || !pkDestination)
        return false;
    // The destination node may be missing: nothing in a build reads it.
    return AddBinding(
        new NiMaterialResourceBinding(pkSource, pkSourceNode, pkDestination, GetNodeContainingResource(pkDestination)));
}

NiMaterialResourceBinding* NiMaterialConfigurator::GetBindingByDestination(const NiMaterialResource* pkResource,
                                                                           unsigned int uiOccurrence) const
{
    for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
    {
        // The counter drops on matching bindings only, because && stops before it on the others.
        // For occurrence 1 the first match tests 1 and lowers it to 0, and the second match is
        // returned.
        if (spBinding->GetDestinationResource() == pkResource && uiOccurrence-- == 0)
            return spBinding;
    }
    return nullptr;
}

NiMaterialResourceBinding* NiMaterialConfigurator::GetBindingBySource(const NiMaterialResource* pkResource,
                                                                      unsigned int uiOccurrence) const
{
    for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
    {
        if (spBinding->GetSourceResource() == pkResource && uiOccurrence-- == 0)
            return spBinding;
    }
    return nullptr;
}

// The first node in the order of addition that contains the resource, whether as an input or an
// output as ContainsResource decides. Null means that the resource is null or that no added node
// has it.
NiMaterialNode* NiMaterialConfigurator::GetNodeContainingResource(const NiMaterialResource* pkResource) const
{
    if (!pkResource)
        return nullptr;
    for (const NiMaterialNodePtr& spNode : m_kNodes.Filled())
    {
        if (spNode->ContainsResource(pkResource))
            return spNode;
    }
    return nullptr;
}

// A node is ready once the source nodes of its bound inputs stand in the order. Unbound inputs do
// not hold it back, so a node without bound inputs is ready at once. For an input with several
// bindings the first one counts, the same one ResolveArgument reads.
bool NiMaterialConfigurator::IsReady(const NiMaterialNode* pkNode, const BuildState& kState) const
{
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        const NiMaterialResource* pkInput = pkNode->GetInputResource(i);
        const NiMaterialResourceBinding* pkBinding = pkInput ? GetBindingByDestination(pkInput) : nullptr;
        if (pkBinding && !ConfiguratorHolds(kState.m_kOrder, pkBinding->GetSourceNode()))
            return false;
    }
    return true;
}

bool NiMaterialConfigurator::OrderNodes(BuildState& kState) const
{
    std::vector<NiMaterialNode*> kPending;
    for (const NiMaterialNodePtr& spNode : m_kNodes.Filled())
        kPending.push_back(spNode);
    while (!kPending.empty())
    {
        // Each pass must place at least one node, otherwise the loop would not end. With A, B and
        // C all ready, the first pass takes A, steps over B, which has moved into position 0, and
        // takes C; the second takes B. The result A, C, B is valid and is the same on every build
        // of that graph.
        const size_t stBefore = kPending.size();
        // The entry that moves into a freed position waits for the next pass.
        for (size_t stPos = 0; stPos < kPending.size(); stPos++)
        {
            if (!IsReady(kPending[stPos], kState))
                continue;
            kState.m_kOrder.push_back(kPending[stPos]);
            kPending.erase(kPending.begin() + static_cast<std::ptrdiff_t>(stPos));
        }
        if (kPending.size() == stBefore)
        {
            // A cycle, or a binding from a node that was never added: nothing more can go.
            NiShaderFactory::ReportError(1, 0, "Material node \"%s\" cannot be ordered; no program is built\n",
                                         ConfiguratorText(kPending[0]->GetName()));
            return false;
        }
    }
    return true;
}

// Naming the bindings into the consumer lets the fragment that computes a value write it straight
// to the output struct: WriteCall finds "Out.Color" through the source and passes it as the out
// argument. Because consumers are ordered after their sources, this also replaces the "In." name a
// producer gave to a direct binding.
void NiMaterialConfigurator::NameConsumerInputs(NiMaterialNode* pkNode, BuildState& kState)
{
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        NiMaterialResource* pkInput = pkNode->GetInputResource(i);
        if (!pkInput)
            continue;
        // Only the variable is prefixed. WriteMembers declares the struct member from the resource
        // itself, without "Out.", so both must come from the same GetVariable.
        const NiFixedString kName(("Out." + std::string(ConfiguratorText(pkInput->GetVariable()))).c_str());
        for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
        {
            if (spBinding->GetDestinationResource() == pkInput)
                spBinding->SetVariable(kName);
            else if (spBinding->GetSourceResource() == pkInput && ConfiguratorIsEmpty(spBinding->GetVariable()))
                spBinding->SetVariable(kName);
        }
        kState.m_kOutputMembers.Add(pkInput);
    }
}

// Uniforms keep their plain names as globals and go into the caller's list. Static outputs get no
// declaration at all; one without a variable name leaves its bindings unnamed, so ResolveArgument
// falls through to the literal. Any other kind becomes a member of the input struct: a variable
// Position is read as "In.Position".
void NiMaterialConfigurator::NameProducerOutputs(NiMaterialResourceProducerNode* pkNode, BuildState& kState,
                                                 ResourceList& kUniforms)
{
    const bool bUniform = pkNode->GetKind().Equals("Uniform");
    const bool bStatic = pkNode->GetKind().Equals("Static");
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
    {
        NiMaterialResource* pkOutput = pkNode->GetOutputResource(i);
        if (!pkOutput)
            continue;
        NiFixedString kName = pkOutput->GetVariable();
        if (bUniform)
            kUniforms.Add(pkOutput);
        else if (!bStatic)
        {
            kState.m_kInputMembers.Add(pkOutput);
            kName = ("In." + std::string(ConfiguratorText(pkOutput->GetVariable()))).c_str();
        }
        for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
        {
            if (spBinding->GetSourceResource() == pkOutput)
                spBinding->SetVariable(kName);
        }
    }
}

// Inputs come before outputs, in resource order, and null resources are skipped. WriteCall walks
// the same two lists in the same way, so parameters and arguments line up; a change here needs the
// same change there.
void NiMaterialConfigurator::WriteFunction(NiMaterialFragmentNode* pkNode, const NiCodeBlock* pkBlock,
                                           NiTextBuffer& kText) const
{
    if (pkNode->GetDescription().Exists())
    {
        kText.Append("/*\n");
        kText.Append(pkNode->GetDescription());
        kText.Append("\n*/\n");
    }
    kText.Append("\nvoid ");
    kText.Append(pkNode->GetName());
    kText.Append("(");
    bool bFirst = true;
    const auto kParameter = [&](const NiMaterialResource* pkResource, bool bOut) {
        if (!pkResource)
            return;
        // The separator is written before each parameter but the first, so skipped resources leave
        // no stray comma.
        if (!bFirst)
            kText.Append(",\n    ");
        bFirst = false;
        if (bOut)
            kText.Append("out ");
        kText.Append(pkResource->GetType());
        kText.Append(" ");
        kText.Append(pkResource->GetVariable());
        ConfiguratorAppendCount(kText, pkResource->GetCount());
    };
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
        kParameter(pkNode->GetInputResource(i), false);
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
        kParameter(pkNode->GetOutputResource(i), true);
    kText.Append(")\n{\n");
    kText.Append(pkBlock->GetText());
    kText.Append("\n}\n");
    kText.Append(CONFIGURATOR_SEPARATOR);
}

// One output can feed several bindings of which some are unnamed. If an output goes to a consumer
// and to another fragment, the binding to the consumer carries "Out.Color", and this search finds
// that name for the whole output.
NiFixedString NiMaterialConfigurator::FirstNamedSourceVariable(const NiMaterialResource* pkSource) const
{
    for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
    {
        if (spBinding->GetSourceResource() == pkSource && !ConfiguratorIsEmpty(spBinding->GetVariable()))
            return spBinding->GetVariable();
    }
    return NiFixedString();
}

// Tries the binding's own name, then the source's default as a literal, then a name given to
// another binding of the same source. The last case is how a fragment reads a value that an
// earlier call stored in the output struct. An empty result leaves WriteCall to use the input's
// own default.
NiFixedString NiMaterialConfigurator::ResolveArgument(const NiMaterialResource* pkInput) const
{
    const NiMaterialResourceBinding* pkBinding = GetBindingByDestination(pkInput);
    if (!pkBinding)
        return NiFixedString();
    if (!ConfiguratorIsEmpty(pkBinding->GetVariable()))
        return pkBinding->GetVariable();
    const NiMaterialResource* pkSource = pkBinding->GetSourceResource();
    if (ConfiguratorHasDefault(pkSource))
        return NiFixedString(ConfiguratorLiteral(pkSource).c_str());
    return FirstNamedSourceVariable(pkSource);
}

// Must be called in build order. A call names the bindings of its unnamed outputs, and the calls
// that read those values look the names up afterwards.
void NiMaterialConfigurator::WriteCall(NiMaterialNode* pkNode, unsigned int uiCall, NiTextBuffer& kText)
{
    std::string kLine = "    " + std::string(ConfiguratorText(pkNode->GetName())) + "(";
    std::string kDeclarations;
    size_t stColumn = kLine.size();
    bool bFirst = true;
    const auto kArgument = [&](const std::string& kArg) {
        if (!bFirst)
        {
            kLine += ", ";
            stColumn += 2;
        }
        bFirst = false;
        // The column counts what is already on the line. At column 72, after the separator, an
        // argument of 7 characters reaches 79 and stays; one of 10 would reach 82, so it starts a
        // new line indented by 8 and the column becomes 18.
        if (stColumn + kArg.size() > CONFIGURATOR_WRAP_COLUMN)
        {
            kLine += "\n        ";
            stColumn = kArg.size() + 8;
        }
        else
            stColumn += kArg.size();
        kLine += kArg;
    };
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        const NiMaterialResource* pkInput = pkNode->GetInputResource(i);
        if (!pkInput)
            continue;
        std::string kArg = ConfiguratorText(ResolveArgument(pkInput));
        if (kArg.empty() && ConfiguratorHasDefault(pkInput))
            kArg = ConfiguratorLiteral(pkInput);
        kArgument(kArg);
    }
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
    {
        const NiMaterialResource* pkOutput = pkNode->GetOutputResource(i);
        if (!pkOutput)
            continue;
        std::string kArg = ConfiguratorText(FirstNamedSourceVariable(pkOutput));
        if (kArg.empty())
        {
            // Nothing names the value: a variable of the call's own holds it.
            char acCallOut[300];
            // The call number keeps the names apart when one fragment is used more than once: an
            // output Color gives Color_CallOut0 in call 0 and Color_CallOut3 in call 3.
            snprintf(acCallOut, sizeof(acCallOut), "%s_CallOut%u", ConfiguratorText(pkOutput->GetVariable()), uiCall);
            kArg = acCallOut;
            // Collected apart from the call text and appended before it, so the variable is
            // declared ahead of the call that fills it. An output that nothing reads needs one
            // too, since an out parameter has to be given a variable.
            kDeclarations += "    " + std::string(ConfiguratorText(pkOutput->GetType())) + " " + kArg + ";\n";
            const NiFixedString kCallOut(acCallOut);
            for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
            {
                // All bindings from this output get the name, so each later reader resolves to the
                // declared variable directly.
                if (spBinding->GetSourceResource() == pkOutput)
                    spBinding->SetVariable(kCallOut);
            }
        }
        kArgument(kArg);
    }
    kLine += ");";
    char acHead[48];
    snprintf(acHead, sizeof(acHead), "\t// Function call #%u\n", uiCall);
    kText.Append(acHead);
    kText.Append(kDeclarations.c_str());
    kText.Append(kLine.c_str());
    kText.Append("\n");
}

// Covers inputs fed directly by a producer, where no call writes the value. Inputs fed by a
// fragment are passed over: the fragment's call already has the output member as its out argument.
void NiMaterialConfigurator::WriteOutputAssignments(NiMaterialNode* pkNode, NiTextBuffer& kText) const
{
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        const NiMaterialResource* pkInput = pkNode->GetInputResource(i);
        if (!pkInput)
            continue;
        for (const NiMaterialResourceBindingPtr& spBinding : m_kBindings.Filled())
        {
            const NiMaterialResourceProducerNode* pkProducer =
                NiDynamicCast(NiMaterialResourceProducerNode, static_cast<NiMaterialNode*>(spBinding->GetSourceNode()));
            if (spBinding->GetDestinationResource() != pkInput || !pkProducer)
                continue;
            const NiMaterialResource* pkSource = spBinding->GetSourceResource();
            std::string kValue;
            // The value is rebuilt from the producer's kind because the binding's name is by now
            // the destination, such as "Out.Color"; using it would assign the member to itself.
            // The prefixes must agree with those of NameProducerOutputs.
            if (pkProducer->GetKind().Equals("Static"))
                kValue = ConfiguratorLiteral(pkSource);
            else if (pkProducer->GetKind().Equals("Uniform"))
                kValue = ConfiguratorText(pkSource->GetVariable());
            else
                kValue = "In." + std::string(ConfiguratorText(pkSource->GetVariable()));
            kText.Append("    Out.");
            kText.Append(pkInput->GetVariable());
            kText.Append(" = ");
            kText.Append(kValue.c_str());
            kText.Append(";\n");
        }
    }
}

void NiMaterialConfigurator::WriteMembers(const NiTObjectArray<NiMaterialResourcePtr>& kMembers,
                                          NiTextBuffer& kText) const
{
    // Stable by semantic order: equal orders keep the order of the set.
    std::vector<NiMaterialResource*> kSorted;
    for (const NiMaterialResourcePtr& spMember : kMembers.Filled())
        kSorted.push_back(spMember);
    std::stable_sort(
        kSorted.begin(), kSorted.end(), [this](const NiMaterialResource* pkA, const NiMaterialResource* pkB) {
            // Sorting puts members of equal semantic order next to each other, which the numbering
            // below depends on, since it compares each name with the previous one only.
            return m_spCache->GetSemanticOrder(pkA->GetSemantic()) < m_spCache->GetSemanticOrder(pkB->GetSemantic());
        });
    const char* pcPrevious = nullptr;
    unsigned int uiIndex = 0;
    for (const NiMaterialResource* pkMember : kSorted)
    {
        const char* pcSemantic = m_spCache->GetSemanticName(pkMember->GetSemantic());
        // Counts up while the semantic name repeats and restarts at 0 when it changes: two members
        // with TEXCOORD followed by one with COLOR become TEXCOORD0, TEXCOORD1 and COLOR0.
        uiIndex = pcPrevious && std::strcmp(pcPrevious, pcSemantic) == 0 ? uiIndex + 1 : 0;
        pcPrevious = pcSemantic;
        char acIndex[16];
        snprintf(acIndex, sizeof(acIndex), "%u", uiIndex);
        kText.Append("    ");
        kText.Append(pkMember->GetType());
        kText.Append(" ");
        kText.Append(pkMember->GetVariable());
        kText.Append(" : ");
        kText.Append(pcSemantic);
        kText.Append(acIndex);
        kText.Append(";\n");
    }
}

NiGPUProgram* NiMaterialConfigurator::BuildProgram(const NiFixedString& kProgramName, ResourceList& kUniforms)
{
    // Returning here leaves the caller's uniform list untouched. The later failures leave it
    // empty, and on the way to CompileProgram it holds the uniforms that the program declares.
    if (m_kBindings.GetEffectiveSize() == 0 || !m_spCache)
        return nullptr;
    kUniforms.RemoveAll();

    // The sections are filled side by side, because one walk over the nodes yields functions,
    // uniforms and struct members at once. They are joined at the end in this order, so that
    // globals, functions and structs are declared before Main uses them.
    NiTextBuffer kHeader, kFunctions, kInput, kOutput, kMain;
    for (NiTextBuffer* pkText : {&kHeader, &kFunctions, &kInput, &kOutput, &kMain})
        pkText->Reserve(1024);
    kHeader.Append("/*\nShader description:\n");
    kHeader.Append(m_kDescription);
    kHeader.Append("\n*/\n\n");
    ConfiguratorSectionHead(kHeader, "// Constant variables:");
    ConfiguratorSectionHead(kFunctions, "// Functions:");
    ConfiguratorSectionHead(kInput, "// Input:");
    kInput.Append("struct Input\n{\n");
    ConfiguratorSectionHead(kOutput, "// Output:");
    kOutput.Append("struct Output\n{\n");
    ConfiguratorSectionHead(kMain, "// Main():");
    kMain.Append("Output Main(Input In)\n{\n    Output Out;\n");

    BuildState kState;
    if (!OrderNodes(kState))
        return nullptr;

    unsigned int uiProfiles = 0;
    const NiFixedString* akProfiles = m_spCache->GetValidProfiles(uiProfiles);

    // Names every consumer and producer binding before any call is written. Consumers come after
    // the fragments that feed them, so in a single walk a fragment's call would be written before
    // its output had its "Out." name.
    for (NiMaterialNode* pkNode : kState.m_kOrder)
    {
        if (NiIsKindOf(NiMaterialResourceConsumerNode, pkNode))
            NameConsumerInputs(pkNode, kState);
        else if (NiMaterialResourceProducerNode* pkProducer = NiDynamicCast(NiMaterialResourceProducerNode, pkNode))
            NameProducerOutputs(pkProducer, kState, kUniforms);
        else if (NiMaterialFragmentNode* pkFragment = NiDynamicCast(NiMaterialFragmentNode, pkNode))
        {
            const NiCodeBlock* pkBlock =
                pkFragment->GetCodeBlock(m_spCache->GetLanguage(), m_kPlatform.GetString(), akProfiles, uiProfiles);
            // Ends the build, as a call to a function without a body could not compile. Uniforms
            // of producers already visited are taken out again, so the caller does not see a
            // partial list.
            if (!pkBlock)
            {
                NiShaderFactory::ReportError(1, 0, "Material fragment \"%s\" has no code for %s; no program is built\n",
                                             ConfiguratorText(pkFragment->GetName()),
                                             ConfiguratorText(m_spCache->GetShaderProfile()));
                kUniforms.RemoveAll();
                return nullptr;
            }
            // Fragments that share one code block get a single definition, while the second walk
            // still writes a call for each of them.
            if (!ConfiguratorHolds(kState.m_kWrittenBlocks, pkBlock))
            {
                WriteFunction(pkFragment, pkBlock, kFunctions);
                kState.m_kWrittenBlocks.push_back(pkBlock);
            }
        }
    }

    for (const NiMaterialResourcePtr& spUniform : kUniforms.Filled())
    {
        kHeader.Append(spUniform->GetType());
        kHeader.Append(" ");
        kHeader.Append(spUniform->GetVariable());
        ConfiguratorAppendCount(kHeader, spUniform->GetCount());
        kHeader.Append(";\n");
    }
    WriteMembers(kState.m_kInputMembers, kInput);
    kInput.Append("\n};\n\n");
    WriteMembers(kState.m_kOutputMembers, kOutput);
    kOutput.Append("\n};\n\n");

    // Counts fragments only, so the numbers in the comments and in the _CallOut names run without
    // gaps from 0, whatever other nodes lie between.
    unsigned int uiCall = 0;
    for (NiMaterialNode* pkNode : kState.m_kOrder)
    {
        if (NiIsKindOf(NiMaterialFragmentNode, pkNode))
        {
            WriteCall(pkNode, uiCall++, kMain);
            kMain.Append("\n");
        }
        else if (NiIsKindOf(NiMaterialResourceConsumerNode, pkNode))
            WriteOutputAssignments(pkNode, kMain);
    }
    kMain.Append("    return Out;\n");
    kMain.Append("}\n\n");

    NiTextBuffer kProgram;
    // Reserving the summed length up front gives the joined text its room before the five appends.
    kProgram.Reserve(kHeader.GetLength() + kFunctions.GetLength() + kInput.GetLength() + kOutput.GetLength() +
                     kMain.GetLength());
    for (const NiTextBuffer* pkText : {&kHeader, &kFunctions, &kInput, &kOutput, &kMain})
        kProgram.Append(*pkText);
    return m_spCache->CompileProgram(kProgramName, kProgram.GetText(), kUniforms);
}
