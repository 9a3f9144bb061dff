// The model caches' key (hash rule and order) and the test whether a prototype is still shared.
#include "../scene/SceneTestSupport.h"

#include "client/render/ModelResources.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"

#include <string>

namespace
{
struct SResourceHashCase
{
    std::string text;
    uint32_t hash;
};

TEST(ResourceKey, HashesKeepTheRemainderLowAndTheXorOfSignedBytesHigh)
{
    const SResourceHashCase cases[] = {
        {"", 0x00000000u},
        {"a", 0x61000061u},
        {"ab", 0x03006162u},
        // 0x616263 << 8 | 0x64 passes the modulus.
        {"abcd", 0x04626487u},
        // A code-page 949 byte is sign-extended before it is shifted in.
        {"\xb0", 0xB00002B0u},
        {"\xb0\xa1"
         "a",
         0x7002A161u},
    };
    for (const SResourceHashCase& c : cases)
    {
        EXPECT_EQ(CResourceKey::Hash(c.text), c.hash) << c.text;
        EXPECT_EQ(CResourceKey(c.text).GetHash(), c.hash) << c.text;
    }
}

TEST(ResourceKey, KeysOrderByHashThenByText)
{
    const CResourceKey a("a");
    const CResourceKey ab("ab");
    EXPECT_TRUE(ab < a); // 0x03006162 < 0x61000061
    EXPECT_FALSE(a < ab);
    EXPECT_FALSE(a < CResourceKey("a"));
    EXPECT_TRUE(a == CResourceKey(std::string("a")));
    EXPECT_FALSE(a == ab);
    EXPECT_EQ(CResourceKey(static_cast<const char*>(nullptr)).GetText(), "");
}

NiTriShape* ResourceTestShape()
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    points[0] = NiPoint3(0, 0, 0);
    points[1] = NiPoint3(1, 0, 0);
    points[2] = NiPoint3(0, 1, 0);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; ++i)
        indices[i] = i;
    return new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, 1, indices);
}

class ModelReleaseTest : public SceneTest
{};

TEST_F(ModelReleaseTest, APrototypeIsReleasableOnlyWhileNoCloneSharesItsData)
{
    NiNodePtr root = new NiNode;
    EXPECT_TRUE(CanReleaseModel(root)); // no geometry at all
    NiNodePtr child = new NiNode;
    root->AttachChild(child);
    NiTriShape* shape = ResourceTestShape();
    child->AttachChild(shape);
    EXPECT_TRUE(CanReleaseModel(root));
    // A second geometry of the same root on the same data is no outside holder.
    child->AttachChild(new NiTriShape(static_cast<NiTriShapeData*>(shape->GetModelData())));
    EXPECT_TRUE(CanReleaseModel(root));

    NiCloningProcess cloning(37);
    cloning.m_eCopyType = NiCloningProcess::COPY_EXACT;
    NiObjectPtr clone = root->Clone(cloning);
    EXPECT_FALSE(CanReleaseModel(root));
    EXPECT_FALSE(CanReleaseModel(shape));
    clone = nullptr;
    EXPECT_TRUE(CanReleaseModel(root));
    EXPECT_FALSE(CanReleaseModel(shape)); // the second geometry shares the data
    EXPECT_TRUE(CanReleaseModel(nullptr));
    EXPECT_TRUE(TakeReports().empty());
}
} // namespace
