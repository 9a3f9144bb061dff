// The small helpers the render layer relies on: bounded formatting and copying, half floats,
// the scene set, the horizon buffer's maths, and the engine accessors whose edge cases the
// scene utilities depend on.
#include "client/render/RenderHelpers.h"
#include "client/util/Assert.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineReportsTest.h"
#include "engine/system/NiSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// GCC takes no attribute after the parameter list of a definition, so a separate declaration
// carries it. Parameter 4 is the format and the checked arguments start at 5; both numbers must
// move if a parameter is inserted before them.
int RenderHelpersVsnprintf(char* buffer, size_t size, size_t count, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int RenderHelpersVsnprintf(char* buffer, size_t size, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = NiVsnprintf(buffer, size, count, format, args);
    va_end(args);
    return result;
}

// Adds nothing to its base, whose m_reports the scene list test reads for the assertions that
// fired.
class RenderHelpers : public EngineReportsTest
{};
} // namespace

TEST_F(RenderHelpers, BoundedFormattingCutsAndReports)
{
    struct
    {
        size_t size;
        // Counts characters without the terminator. A text cut under NI_TRUNCATE returns -1, while
        // one cut by a numeric count returns the characters kept: count 20 into 16 bytes gives 15.
        size_t count;
        const char* text;
        int result;
        const char* kept;
    } cases[] = {
        {16, NI_TRUNCATE, "abcdefghijklmnopqrst", -1, "abcdefghijklmno"}, // 20 characters into 16 bytes
        {16, NI_TRUNCATE, "short", 5, "short"},
        {16, NI_TRUNCATE, "exactly fifteen", 15, "exactly fifteen"},
        {16, 4, "abcdefgh", 4, "abcd"}, // a count below the size keeps that many
        {16, 20, "abcdefghijklmnopqrst", 15, "abcdefghijklmno"},
        {1, NI_TRUNCATE, "x", -1, ""},
    };
    for (const auto& c : cases)
    {
        // Larger than every size in the table, so buffer[c.size] is still inside the array and its
        // '#' shows a write one past the stated size.
        char buffer[32];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(RenderHelpersVsnprintf(buffer, c.size, c.count, "%s", c.text), c.result) << c.text;
        EXPECT_STREQ(buffer, c.kept) << c.text;
        EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer: " << c.text;
    }
    char buffer[16];
    EXPECT_EQ(NiSafeSprintf(buffer, sizeof(buffer), "%s", "abcdefghijklmnopqrst"), -1);
    EXPECT_EQ(std::strlen(buffer), 15u);
    // The call above left text here; without the refill the size 0 check on buffer[0] would have
    // no marker to find.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(RenderHelpersVsnprintf(buffer, 0, NI_TRUNCATE, "%d", 12), 0);
    EXPECT_EQ(NiSafeSprintf(buffer, 0, "%d", 12), 0);
    EXPECT_EQ(buffer[0], '#') << "size 0 writes nothing";
    // "1234-5678" has 9 characters, but 8 bytes hold 7 and the terminator. The result is the 7
    // kept, not the -1 of a truncating call.
    EXPECT_EQ(FormatStringN(buffer, 8, "%d-%d", 1234, 5678), 7) << "count = size keeps size - 1";
    EXPECT_STREQ(buffer, "1234-56");
}

TEST_F(RenderHelpers, BoundedCopiesTokensAndByteOrder)
{
    char text[8];
    EXPECT_STREQ(NiSafeStrcpy(text, sizeof(text), "a longer text"), "a longe");
    unsigned char bytes[4] = {1, 2, 3, 4};
    EXPECT_TRUE(NiMemcpy(bytes, sizeof(bytes), "\x09\x08", 2));
    EXPECT_EQ(bytes[0], 9);
    // Two bytes were copied, so the third keeps its old value.
    EXPECT_EQ(bytes[2], 3);
    EXPECT_FALSE(NiMemcpy(bytes, sizeof(bytes), "123456", 6)) << "too large for the destination";
    // The OR is zero just when all four bytes are; before the refused copy they held 9, 8, 3 and
    // 4.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0) << "the destination is cleared";

    char line[] = "a, b,,c";
    char* context = nullptr;
    std::vector<std::string> tokens;
    // The text is passed once, then null, with the position carried in context. Comma and space
    // are separate delimiters and a run of them counts as one, so ",," yields no empty token.
    for (char* t = NiStrtok(line, ", ", &context); t; t = NiStrtok(nullptr, ", ", &context))
        tokens.push_back(t);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));

    uint32_t values[2] = {0x01020304u, 0xA0B0C0D0u};
    // The count is in 32-bit values, not bytes.
    ByteSwap32Array(values, 2);
    EXPECT_EQ(values[0], 0x04030201u);
    EXPECT_EQ(values[1], 0xD0C0B0A0u);
    uint8_t a = 1, b = 2;
    SwapBytes(a, b);
    // Checks both values at once: swapped they give 2 * 10 + 1, unswapped they would give 12.
    EXPECT_EQ(a * 10 + b, 21);
    int32_t count = 1;
    EXPECT_EQ(NiAtomicIncrement(count), 2);
    EXPECT_EQ(NiAtomicDecrement(count), 1);
    EXPECT_EQ(NiAbsolute(-2.5f), 2.5f);
}

TEST_F(RenderHelpers, HalfFloatsAndInfinity)
{
    struct
    {
        float value;
        // Sign bit, five exponent bits biased by 15, ten fraction bits. For -2 that is 0x8000 plus
        // 16 << 10, or 0xC000; 65504 is the largest finite half, exponent 30 with a full fraction,
        // 0x7BFF.
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3C00}, {-2.0f, 0xC000}, {0.5f, 0x3800}, {65504.0f, 0x7BFF}, {0.0f, 0x0000}, {-0.0f, 0x8000},
    };
    for (const auto& c : cases)
    {
        // Starts at a value no row expects, so a conversion that wrote nothing would fail even for
        // zero.
        uint16_t half = 0xFFFF;
        FloatToHalf(c.value, half);
        EXPECT_EQ(half, c.half) << c.value;
    }
    EXPECT_TRUE(std::isinf(GetInfinity()));
    // isinf also accepts negative infinity, so the sign needs its own check.
    EXPECT_GT(GetInfinity(), 0.0f);
}

TEST_F(RenderHelpers, SceneListHoldsEachSceneOnce)
{
    CSceneList list;
    NiNodePtr a = new NiNode;
    NiNodePtr b = new NiNode;
    list.AddScene(a);
    list.AddScene(b);
    list.AddScene(a);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list.Contains(a) && list.Contains(b));
    // A repeated scene is ignored quietly, unlike the null one below, which is reported as well as
    // refused.
    EXPECT_TRUE(m_reports.empty());
    list.AddScene(nullptr);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(m_reports, (std::vector<std::string>{"pScene"}));
}

TEST_F(RenderHelpers, HorizonMaths)
{
    // The product is 1 for an exact inverse root, which makes the tolerance a relative error of
    // 0.2 percent at every magnitude.
    for (float x : {0.25f, 1.0f, 4.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(rendermath::FastInvSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
    EXPECT_EQ(rendermath::FastAbs(-3.5f), 3.5f);
    // -0.0f compares equal to 0.0f, so the sign bit has to be looked at directly.
    EXPECT_FALSE(std::signbit(rendermath::FastAbs(-0.0f)));
    struct
    {
        float x;
        // The negative fractions tell flooring from a plain cast, which would turn -1.5 into -1
        // instead of -2.
        int32_t floor, ceil;
    } rounding[] = {{-1.5f, -2, -1}, {1.5f, 1, 2}, {-2.0f, -2, -2}, {0.0f, 0, 0}, {-0.25f, -1, 0}};
    for (const auto& r : rounding)
    {
        EXPECT_EQ(rendermath::FloorToInt(r.x), r.floor) << r.x;
        EXPECT_EQ(rendermath::CeilToInt(r.x), r.ceil) << r.x;
    }
    D3DXVECTOR3 v(3, 0, 4);
    // The return value is the length before scaling: 3, 0, 4 has length 5, leaving 0.6 and 0.8.
    EXPECT_FLOAT_EQ(rendermath::NormalizeInPlace(v), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    D3DXVECTOR3 tiny(0.000001f, 0, 0);
    rendermath::NormalizeInPlace(tiny);
    EXPECT_EQ(tiny.x, 0.000001f) << "a vector of length 0.00001 or less is left as it is";

    // Row vector times a matrix that translates and writes z into w: no division by w.
    D3DXMATRIX m(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 10, 20, 30, 0);
    const D3DXVECTOR4 p = rendermath::TransformPoint(D3DXVECTOR3(1, 2, 3), m);
    EXPECT_FLOAT_EQ(p.x, 11);
    EXPECT_FLOAT_EQ(p.y, 22);
    EXPECT_FLOAT_EQ(p.z, 33);
    // w is the untranslated z, 3; dividing by it would have made x 11/3 rather than 11.
    EXPECT_FLOAT_EQ(p.w, 3);
    D3DXMATRIX product, copy;
    rendermath::MultiplyMatrix(product, m, m);
    rendermath::CopyMatrix(copy, product);
    // Row 4 times column 1 is 10 * 1 + 0 * 10. The zero in m's last entry keeps the second
    // translation from being added, so this is 10 and not 20.
    EXPECT_FLOAT_EQ(copy._41, 10) << "translation row of m*m";
    EXPECT_FLOAT_EQ(copy._44, 30) << "w picks up the translated z";
    EXPECT_FLOAT_EQ(rendermath::Tan(0.7853982f), 1.0f);
}

TEST_F(RenderHelpers, EngineAccessorEdgeCases)
{
    // Fixed strings: the empty text is contained nowhere; two null handles are equal.
    NiFixedString name("TerrainSector");
    const NiFixedString none;
    // Differs from strstr, which finds an empty text in any string.
    EXPECT_FALSE(name.Contains(""));
    EXPECT_TRUE(name.Contains(static_cast<const char*>(name)));
    EXPECT_TRUE(name.Contains("Sector"));
    EXPECT_FALSE(name.Contains("sector")) << "case-sensitive";
    EXPECT_TRUE(none.Equals(nullptr));
    EXPECT_FALSE(none.Equals("x"));
    EXPECT_FALSE(name.Equals(nullptr));

    NiNodePtr node = new NiNode;
    node->AttachChild(new NiNode);
    node->AttachChild(new NiNode);
    // The index equal to the array count is the first one past the slots, and it answers null.
    EXPECT_EQ(node->GetAt(node->GetArrayCount()), nullptr);

    NiTexturingPropertyPtr texturing = new NiTexturingProperty;
    EXPECT_EQ(texturing->GetShaderMap(0), nullptr) << "no shader-map array";
    texturing->SetBaseMap(new NiTexturingProperty::Map);
    texturing->SetDarkMap(new NiTexturingProperty::Map);
    EXPECT_TRUE(texturing->IsMultiTexture());
    texturing->SetDarkMap(nullptr);
    EXPECT_FALSE(texturing->IsMultiTexture()) << "only the base map is left";

    // The last level's size comes from the total stored after the last level.
    NiPixelDataPtr pixels = new NiPixelData(8, 4, NiPixelFormat::RGBA32, 0);
    // Fatal on a mismatch because the loop below reads four expected sizes. 8x4 halves to 4x2, 2x1
    // and 1x1, a side never going below 1.
    ASSERT_EQ(pixels->GetNumMipmapLevels(), 4u);
    // Width times height times 4 bytes a pixel: 128, 32, 8 and 4.
    const size_t expected[] = {8 * 4 * 4, 4 * 2 * 4, 2 * 1 * 4, 1 * 1 * 4};
    for (unsigned int level = 0; level < 4; level++)
        EXPECT_EQ(pixels->GetSizeInBytes(level), expected[level]) << level;

    // The growable pointer array.
    NiTPrimitiveArray<void*> array(10, 4);
    int items[8];
    for (int i = 0; i < 3; i++)
        array.SetAt(i, &items[i]);
    array.SetAt(7, &items[7]);
    // The size is one past the highest slot set, counting the empty slots 3 to 6; the effective
    // size counts the non-null entries, here 0, 1, 2 and 7.
    EXPECT_EQ(array.GetSize(), 8u);
    EXPECT_EQ(array.GetEffectiveSize(), 4u);
    array.SetAt(7, nullptr);
    // Clearing the last slot lowers the effective size but does not pull the size back.
    EXPECT_EQ(array.GetSize(), 8u);
    EXPECT_EQ(array.GetEffectiveSize(), 3u);
    // Slots 0, 1, 2 and 4 are now filled, so the cut to 2 has to drop two entries and an empty
    // slot from the counts.
    array.SetAt(4, &items[4]);
    array.SetSize(2);
    EXPECT_EQ(array.GetSize(), 2u);
    EXPECT_EQ(array.GetEffectiveSize(), 2u) << "slots 2 to 4 dropped with their count";

    // A visible array made with growth 0 grows by 1.
    NiVisibleArray visible(1, 0);
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    for (unsigned int i = 1; i <= 3; i++)
    {
        // The same shape is added each time, and repeats are counted. The first fits the initial
        // slot; the second and third each force a growth.
        visible.Add(*shape);
        EXPECT_EQ(visible.GetAllocatedSize(), i);
        EXPECT_EQ(visible.GetCount(), i);
    }
}
