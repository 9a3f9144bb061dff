// The material node graph: shared texts, case-free substring tests, node resources, clones,
// code-block choice, bindings and node libraries.
#include "engine/main/NiMaterialNode.h"
#include "engine/main/NiTextBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The block comes back as a raw pointer that nothing holds yet; callers put it into a
// NiCodeBlockPtr straight away. Language, platform and target may each list several names
// separated by slashes, as in "hlsl/Cg".
NiCodeBlock* MakeBlock(const char* pcLanguage, const char* pcPlatform, const char* pcTarget, const char* pcText)
{
    NiCodeBlock* pkBlock = new NiCodeBlock;
    pkBlock->SetLanguage(NiFixedString(pcLanguage));
    pkBlock->SetPlatform(NiFixedString(pcPlatform));
    pkBlock->SetTarget(NiFixedString(pcTarget));
    pkBlock->SetText(pcText);
    return pkBlock;
}

// Turns a braced list into the array and count that GetCodeBlock takes. The order of the list
// matters, because earlier profiles are preferred. An empty list is allowed and passes a count of
// 0.
NiCodeBlock* Choose(const NiMaterialFragmentNode& kNode, const char* pcLanguage, const char* pcPlatform,
                    std::initializer_list<const char*> kProfiles)
{
    // Room for eight profiles; the longest list used in these tests has four.
    NiFixedString akProfiles[8];
    unsigned int uiCount = 0;
    for (const char* pcProfile : kProfiles)
        akProfiles[uiCount++] = pcProfile;
    return kNode.GetCodeBlock(pcLanguage, pcPlatform, akProfiles, uiCount);
}
} // namespace

TEST(NiTextBuffer, BlocksGrowInTheirSteps)
{
    const struct
    {
        unsigned int uiLength;
        // In each row the capacity is the smallest step that holds the length plus 14, with steps
        // of 32, 64, 128, 255, 512 and 1024 and the exact sum beyond that. So 18 + 14 = 32 still
        // fits the first step, 19 needs 64, and 1011 gives 1025. The rows sit on both sides of the
        // step edges.
        unsigned int uiCapacity;
    } akCases[] = {{0, 32},    {1, 32},    {18, 32},     {19, 64},     {114, 128},  {115, 255},
                   {241, 255}, {242, 512}, {1010, 1024}, {1011, 1025}, {4000, 4014}};
    for (const auto& k : akCases)
    {
        NiTextBuffer kText;
        const std::string kSource(k.uiLength, 'x');
        // For length 0 this passes an empty text, not null, and the buffer still takes a block of
        // 32.
        kText.Assign(kSource.c_str());
        EXPECT_EQ(kText.GetCapacity(), k.uiCapacity) << k.uiLength;
        EXPECT_EQ(kText.GetLength(), k.uiLength);
        EXPECT_EQ(kSource, kText.GetText());
    }
    NiTextBuffer kGrown;
    // 114 characters fill the 128 step to its limit. Appending 100 makes 214, which needs 228 and
    // moves the text to a 255 block, so the first part has to be carried over.
    kGrown.Assign(std::string(114, 'a').c_str());
    kGrown.Append(std::string(100, 'b').c_str());
    EXPECT_EQ(kGrown.GetCapacity(), 255u);
    EXPECT_EQ(std::string(kGrown.GetText()), std::string(114, 'a') + std::string(100, 'b'));
    NiTextBuffer kReserved;
    // Reserving changes the capacity but not the text. 256 is just past the 255 step, so the next
    // one, 512, is taken.
    kReserved.Reserve(256);
    EXPECT_TRUE(kReserved.IsEmpty());
    EXPECT_EQ(kReserved.GetCapacity(), 512u);
}

TEST(NiTextBuffer, CopiesShareUntilOneChanges)
{
    NiTextBuffer kFirst;
    kFirst.Assign("shared");
    NiTextBuffer kSecond(kFirst);
    // EXPECT_EQ on two char pointers compares addresses, so this proves that both buffers read the
    // same block. EXPECT_STREQ would pass for separate copies too.
    EXPECT_EQ(kFirst.GetText(), kSecond.GetText());
    EXPECT_EQ(kFirst.GetBlockRefCount(), 2u);
    // The writer has to leave the shared block before it changes anything. Otherwise kFirst would
    // read "shared text" as well, and its reference count would not fall back to 1.
    kSecond.Append(" text");
    EXPECT_STREQ(kFirst.GetText(), "shared");
    EXPECT_STREQ(kSecond.GetText(), "shared text");
    EXPECT_EQ(kFirst.GetBlockRefCount(), 1u);
    EXPECT_EQ(kSecond.GetCapacity(), kFirst.GetCapacity()); // a private copy of the same size

    // A text from inside a shared block, assigned to one of its holders.
    NiTextBuffer kThird(kFirst);
    // The source points into the very block that kThird is about to let go or overwrite, so the
    // text must be read before that happens. Skipping two characters leaves "ared".
    kThird.Assign(kFirst.GetText() + 2);
    EXPECT_STREQ(kThird.GetText(), "ared");
    EXPECT_STREQ(kFirst.GetText(), "shared");

    // Appending a buffer's own text doubles it, in place and across a new block.
    NiTextBuffer kSelf;
    kSelf.Assign("abc");
    // The source length must be fixed before copying starts: the first copied character overwrites
    // the terminator that would have ended the source. Here 6 characters still fit the block of
    // 32.
    kSelf.Append(kSelf);
    EXPECT_STREQ(kSelf.GetText(), "abcabc");
    const std::string kLong(100, 'z');
    kSelf.Assign(kLong.c_str());
    // 200 characters no longer fit the 128 block, so the old block has to stay alive until both
    // halves are copied out of it.
    kSelf.Append(kSelf);
    EXPECT_EQ(std::string(kSelf.GetText()), kLong + kLong);
    // The same again through the raw pointer overload, which can only tell from the address that
    // the text is its own. 200 becomes 400 and needs another new block.
    kSelf.Append(kSelf.GetText());
    EXPECT_EQ(kSelf.GetLength(), 400u);

    // Assigning null gives up the block, unlike assigning an empty text, yet GetText() still
    // returns a readable empty string. Appending nothing afterwards must not allocate, so the
    // capacity stays 0.
    kSelf.Assign(static_cast<const char*>(nullptr));
    EXPECT_TRUE(kSelf.IsEmpty());
    EXPECT_STREQ(kSelf.GetText(), "");
    kSelf.Append("");
    kSelf.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(kSelf.GetCapacity(), 0u);
}

TEST(NiTextBuffer, ComparesAsUnsignedBytesAndWritesIntegers)
{
    NiTextBuffer kText;
    // A buffer that was never assigned compares equal to null and to an empty text alike.
    EXPECT_EQ(kText.Compare(nullptr), 0);
    EXPECT_EQ(kText.Compare(""), 0);
    EXPECT_LT(kText.Compare("a"), 0);
    // As an unsigned byte 0xC0 is 192 and sorts after 'a', which is 97. Read as a signed char it
    // would be -64 and sort before it.
    kText.Assign("\xC0");
    EXPECT_GT(kText.Compare("a"), 0); // bytes above 127 sort after ASCII
    EXPECT_GT(kText.Compare(nullptr), 0);
    kText.FromInt(-42);
    EXPECT_EQ(kText.Compare("-42"), 0);
    NiTextBuffer kName;
    kName.Append(NiFixedString("Light"));
    // A fixed string without text appends nothing and leaves the name as it was.
    kName.Append(NiFixedString());
    EXPECT_STREQ(kName.GetText(), "Light");
}

TEST(NiFixedStringContainsNoCase, FindsAnySubstringIgnoringCase)
{
    const NiFixedString kPlatforms("D3D10/DX9/Xenon/PS3");
    EXPECT_TRUE(kPlatforms.ContainsNoCase("DX9"));
    EXPECT_TRUE(kPlatforms.ContainsNoCase("dx9"));
    EXPECT_TRUE(kPlatforms.ContainsNoCase("ps3"));
    // The whole list is found within itself, so slashes are ordinary characters to this search and
    // not borders between names.
    EXPECT_TRUE(kPlatforms.ContainsNoCase(kPlatforms.GetString()));
    EXPECT_FALSE(kPlatforms.ContainsNoCase("DX8"));
    // Empty and null search texts count as not found, although an empty text is formally part of
    // every string. GetCodeBlock would otherwise be open to accepting a block for a name nobody
    // gave.
    EXPECT_FALSE(kPlatforms.ContainsNoCase(""));
    EXPECT_FALSE(kPlatforms.ContainsNoCase(nullptr));
    EXPECT_FALSE(kPlatforms.ContainsNoCase("D3D10/DX9/Xenon/PS3/more"));
    EXPECT_FALSE(NiFixedString().ContainsNoCase("DX9"));
}

TEST(NiMaterialNodeResources, OutputsAreUniqueByVariableInputsAreNot)
{
    NiMaterialNodePtr spNode = new NiMaterialNode;
    const NiFixedString kFloat4("float4"), kColor("Color"), kNone, kVariable("Diffuse");
    NiMaterialResource* pkOut = spNode->AddOutputResource(kFloat4, kColor, kNone, kVariable);
    // The variable alone decides whether an output is already there. The second call returns the
    // first resource and drops the new type, so it stays float4.
    EXPECT_EQ(spNode->AddOutputResource(NiFixedString("float3"), kColor, kNone, kVariable), pkOut);
    EXPECT_EQ(spNode->GetOutputResourceCount(), 1u);
    EXPECT_TRUE(pkOut->GetType() == kFloat4);
    // The last four arguments are count, source, object type and extra data, in that order.
    // Different numbers make a mix-up visible.
    NiMaterialResource* pkIn1 = spNode->AddInputResource(kFloat4, kColor, kNone, kVariable, 2, 1, 4, 5);
    NiMaterialResource* pkIn2 = spNode->AddInputResource(kFloat4, kColor, kNone, kVariable);
    EXPECT_NE(pkIn1, pkIn2);
    EXPECT_EQ(spNode->GetInputResourceCount(), 2u);
    // With two inputs on the same variable, the lookup returns the one added first.
    EXPECT_EQ(spNode->GetInputResourceByVariable(kVariable), pkIn1);
    EXPECT_EQ(pkIn1->GetCount(), 2u);
    EXPECT_EQ(pkIn1->GetSource(), 1u);
    EXPECT_EQ(pkIn1->GetObjectType(), 4u);
    EXPECT_EQ(pkIn1->GetExtraData(), 5u);
    EXPECT_TRUE(spNode->ContainsResource(pkIn2));
    EXPECT_TRUE(spNode->ContainsResource(pkOut));
    EXPECT_FALSE(spNode->ContainsOutputResource(pkIn2));
    EXPECT_FALSE(spNode->ContainsInputResource(pkOut));

    // A constant has a type and a default value but no variable, and CONSTANT_SOURCE marks where
    // it comes from. It becomes a second output beside the one for "Diffuse".
    NiMaterialResource* pkConstant =
        spNode->AddOutputConstant(NiFixedString("float3"), NiFixedString("(0.0, 0.0, 0.0)"));
    EXPECT_EQ(pkConstant->GetSource(), NiMaterialNode::CONSTANT_SOURCE);
    EXPECT_FALSE(pkConstant->GetVariable().Exists());
    EXPECT_STREQ(pkConstant->GetDefaultValue().GetString(), "(0.0, 0.0, 0.0)");
    EXPECT_EQ(spNode->GetOutputResourceCount(), 2u);

    // Null or missing entries are passed over.
    NiMaterialNodePtr spHollow = new NiMaterialNode;
    EXPECT_EQ(spHollow->GetInputResourceByVariable(kVariable), nullptr);
    // A null entry is stored and counted, so code that walks the resources has to test each
    // pointer. GetInputResource returns null for this entry and for an index past the end, which
    // makes the two look alike.
    spHollow->AddInputResource(static_cast<NiMaterialResource*>(nullptr));
    EXPECT_EQ(spHollow->GetInputResourceCount(), 1u);
    EXPECT_EQ(spHollow->GetInputResource(0), nullptr);
    EXPECT_EQ(spHollow->GetInputResource(7), nullptr);
    EXPECT_EQ(spHollow->GetInputResourceByVariable(kVariable), nullptr);
    // False even though the list does hold a null entry.
    EXPECT_FALSE(spHollow->ContainsResource(nullptr));
}

TEST(NiMaterialNodeClone, CopiesResourcesAndSharesCodeBlocks)
{
    NiMaterialFragmentNodePtr spFragment = new NiMaterialFragmentNode;
    spFragment->SetName(NiFixedString("TransformPosition"));
    spFragment->SetType(NiFixedString("Vertex"));
    spFragment->SetDescription("Transforms a position.");
    spFragment->AddInputResource(NiFixedString("float3"), NiFixedString("Position"), NiFixedString("Local"),
                                 NiFixedString("Position"));
    spFragment->AddOutputResource(NiFixedString("float4"), NiFixedString("Position"), NiFixedString("World"),
                                  NiFixedString("WorldPos"), 1, 2, 3, 4);
    NiCodeBlockPtr spBlock = MakeBlock("hlsl/Cg", "DX9", "vs_1_1", "WorldPos = Position;");
    spFragment->AddCodeBlock(spBlock);

    NiMaterialNodePtr spClone = spFragment->Clone();
    // Clone() returns the base type. The cast checks that a fragment's clone is a fragment again,
    // since only then does it have code blocks.
    NiMaterialFragmentNode* pkClone = NiDynamicCast(NiMaterialFragmentNode, static_cast<NiMaterialNode*>(spClone));
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->GetName() == spFragment->GetName());
    EXPECT_TRUE(pkClone->GetType() == spFragment->GetType());
    EXPECT_STREQ(pkClone->GetDescription().GetText(), "Transforms a position.");
    ASSERT_EQ(pkClone->GetInputResourceCount(), 1u);
    ASSERT_EQ(pkClone->GetOutputResourceCount(), 1u);
    NiMaterialResource* pkOriginal = spFragment->GetOutputResource(0);
    NiMaterialResource* pkCopy = pkClone->GetOutputResource(0);
    // Resources are copied one by one, so a change to the clone's resource does not reach the
    // fragment. The code block below is the same object in both nodes, and a change to it shows in
    // both.
    EXPECT_NE(pkCopy, pkOriginal);
    EXPECT_TRUE(pkCopy->GetType() == pkOriginal->GetType());
    EXPECT_TRUE(pkCopy->GetLabel() == pkOriginal->GetLabel());
    EXPECT_TRUE(pkCopy->GetVariable() == pkOriginal->GetVariable());
    EXPECT_EQ(pkCopy->GetSource(), 2u);
    EXPECT_EQ(pkCopy->GetObjectType(), 3u);
    EXPECT_EQ(pkCopy->GetExtraData(), 4u);
    EXPECT_NE(pkClone->GetInputResource(0), spFragment->GetInputResource(0));
    ASSERT_EQ(pkClone->GetCodeBlockCount(), 1u);
    EXPECT_EQ(pkClone->GetCodeBlockAt(0), spBlock);

    // A binding made on the clone keeps its four ends alive and leaves the fragment alone.
    NiMaterialNodePtr spProducer = new NiMaterialResourceProducerNode(NiFixedString("Stream"), NiFixedString("Vertex"));
    NiMaterialResource* pkStream = spProducer->AddOutputResource(NiFixedString("float3"), NiFixedString("Position"),
                                                                 NiFixedString("Local"), NiFixedString("Position"));
    NiMaterialResourceBindingPtr spBinding =
        new NiMaterialResourceBinding(pkStream, spProducer, pkClone->GetInputResource(0), spClone);
    spBinding->SetVariable(NiFixedString("Position"));
    // From here on the binding alone keeps the clone alive. If it stored plain pointers, the next
    // lines would read a destroyed node.
    spClone = nullptr;
    EXPECT_TRUE(spBinding->GetDestinationNode()->ContainsInputResource(spBinding->GetDestinationResource()));
    EXPECT_FALSE(spFragment->ContainsResource(spBinding->GetDestinationResource()));
    EXPECT_EQ(spBinding->GetSourceNode(), spProducer);

    // Producer and consumer clones are plain nodes: their kind is not copied.
    NiMaterialResourceProducerNode* pkProducer =
        NiDynamicCast(NiMaterialResourceProducerNode, static_cast<NiMaterialNode*>(spProducer));
    ASSERT_NE(pkProducer, nullptr);
    EXPECT_STREQ(pkProducer->GetKind().GetString(), "Vertex");
    NiMaterialNodePtr spProducerClone = spProducer->Clone();
    // A producer's clone must not be cast back to the producer type, though its output resources
    // are still copied.
    EXPECT_TRUE(NiIsExactKindOf(NiMaterialNode, static_cast<NiMaterialNode*>(spProducerClone)));
    EXPECT_EQ(spProducerClone->GetOutputResourceCount(), 1u);
    NiMaterialNodePtr spConsumer = new NiMaterialResourceConsumerNode(NiFixedString("Out"), NiFixedString("Pixel"));
    EXPECT_TRUE(NiIsKindOf(NiMaterialNode, static_cast<NiMaterialNode*>(spConsumer)));
    EXPECT_FALSE(NiIsKindOf(NiMaterialFragmentNode, static_cast<NiMaterialNode*>(spConsumer)));
}

TEST(NiMaterialFragmentCodeBlocks, TheMostCapableProfileWinsWhateverTheBlockOrder)
{
    NiMaterialFragmentNode kNode;
    // The less capable block is added first, so simply taking the first usable block would give
    // the wrong answer below.
    NiCodeBlockPtr spOld = MakeBlock("hlsl/Cg", "DX9", "ps_2_0", "old");
    NiCodeBlockPtr spNew = MakeBlock("hlsl/Cg", "D3D10/DX9/Xenon/PS3", "ps_3_0/ps_4_0", "new");
    kNode.AddCodeBlock(spOld);
    kNode.AddCodeBlock(spNew);
    // The profiles are tried in the given order, and the first one that some block lists decides.
    // ps_3_0 is in spNew, so ps_2_0 is never reached.
    EXPECT_EQ(Choose(kNode, "hlsl", "DX9", {"ps_3_0", "ps_2_a", "ps_2_0"}), spNew);
    EXPECT_EQ(Choose(kNode, "hlsl", "DX9", {"ps_2_0"}), spOld);
    // No block lists ps_2_a, so the search goes on to ps_2_0. Language and platform match in
    // either case.
    EXPECT_EQ(Choose(kNode, "HLSL", "dx9", {"ps_2_a", "ps_2_0"}), spOld);
    EXPECT_EQ(Choose(kNode, "glsl", "DX9", {"ps_3_0"}), nullptr);
    EXPECT_EQ(Choose(kNode, "hlsl", "DX8", {"ps_3_0"}), nullptr);
    EXPECT_EQ(Choose(kNode, "hlsl", "DX9", {}), nullptr);

    NiMaterialFragmentNode kVertex;
    NiCodeBlockPtr spAll = MakeBlock("hlsl/Cg", "DX9/D3D10/Xenon/PS3", "vs_1_1/ps_2_0/vs_4_0/ps_4_0", "body");
    kVertex.AddCodeBlock(spAll);
    EXPECT_EQ(Choose(kVertex, "hlsl", "DX9", {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"}), spAll);
    // Profiles are matched by name and not by rank: a block for vs_1_1 is not chosen for vs_3_0
    // unless the caller lists vs_1_1 as a fallback, as above.
    EXPECT_EQ(Choose(kVertex, "hlsl", "DX9", {"vs_3_0"}), nullptr);
}

TEST(NiMaterialNodeLibrary, NodesByNameAndOccurrence)
{
    NiMaterialNodeLibraryPtr spLibrary = new NiMaterialNodeLibrary(0x00050003);
    // Only the 3 from the lower half of the number comes back; the 5 in the upper half is left
    // out.
    EXPECT_EQ(spLibrary->GetVersion(), 3u);
    NiMaterialNodePtr spFirst = new NiMaterialFragmentNode;
    spFirst->SetName(NiFixedString("Light"));
    NiMaterialNodePtr spOther = new NiMaterialFragmentNode;
    spOther->SetName(NiFixedString("Fog"));
    NiMaterialNodePtr spSecond = new NiMaterialFragmentNode;
    spSecond->SetName(NiFixedString("Light"));
    // The casts give the braced list a single element type, without which it could not be deduced.
    // The order of adding decides the occurrence numbers.
    for (NiMaterialNode* pkNode : {static_cast<NiMaterialNode*>(spFirst), static_cast<NiMaterialNode*>(spOther),
                                   static_cast<NiMaterialNode*>(spSecond)})
        spLibrary->AddNode(pkNode);
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("Light"), 0), spFirst);
    // Occurrences are counted per name, so the second "Light" is number 1 although "Fog" lies
    // between the two.
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("Light"), 1), spSecond);
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("Fog"), 1), nullptr);
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("Missing"), 0), nullptr);
    // With false the library's own node comes back, and changes to it would show for every user of
    // the library. With true the caller gets a separate clone.
    EXPECT_EQ(spLibrary->GetFragmentNode(NiFixedString("Fog"), false), spOther);
    NiMaterialNodePtr spClone = spLibrary->GetFragmentNode(NiFixedString("Fog"), true);
    EXPECT_NE(spClone, spOther);
    EXPECT_TRUE(spClone->GetName() == spOther->GetName());
}
