// Register files chosen from the device's capabilities, staged writes and the uploads of only
// the changed ranges, and the names of Direct3D results.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"

namespace
{

class DX9Constants : public DX9TestRenderer
{
protected:
    NiDX9ShaderConstantManager* Manager() const { return renderer->GetRenderState()->GetConstantManager(); }
};

using File = NiDX9ShaderConstantManager;

TEST_F(DX9Constants, RegisterFilesFollowTheShaderVersions)
{
    struct Case
    {
        const char* what;
        DWORD vs, ps;
        int vsFlow, psFlow;
        unsigned vfloat, vint, vbool, pfloat, pint, pbool;
    };
    const Case cases[] = {
        {"model 1", D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 0, 0, 256, 0, 0, 8, 0, 0},
        {"model 2 with flow control", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 24, 24, 256, 16, 16, 32, 16, 16},
        {"model 2 without", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 0, 0, 256, 16, 0, 32, 16, 0},
        {"model 3", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 0, 0, 256, 16, 16, 224, 16, 16},
    };
    for (const Case& c : cases)
    {
        SetUp();
        D3DCAPS9& caps = adapters[0].hal.caps;
        caps.VertexShaderVersion = c.vs;
        caps.PixelShaderVersion = c.ps;
        caps.VS20Caps.DynamicFlowControlDepth = c.vsFlow;
        caps.PS20Caps.DynamicFlowControlDepth = c.psFlow;
        caps.MaxVertexShaderConst = 256;
        ASSERT_NE(Make(), nullptr) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::VERTEX_FLOAT), c.vfloat) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::VERTEX_INT), c.vint) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::VERTEX_BOOL), c.vbool) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::PIXEL_FLOAT), c.pfloat) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::PIXEL_INT), c.pint) << c.what;
        EXPECT_EQ(Manager()->GetRegisterCount(File::PIXEL_BOOL), c.pbool) << c.what;
        EXPECT_FALSE(Manager()->GetSoftwareConstants());
        TearDown();
    }
}

TEST_F(DX9Constants, OnlyTheChangedRangeIsUploaded)
{
    ASSERT_NE(Make(), nullptr);
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Manager()->SetVertexShaderConstantF(10, values, 2));
    EXPECT_TRUE(Manager()->SetVertexShaderConstantF(3, values, 1));
    EXPECT_EQ(Manager()->GetDirtyFirst(File::VERTEX_FLOAT), 3u);
    EXPECT_EQ(Manager()->GetDirtyEnd(File::VERTEX_FLOAT), 12u);
    const int ints[4] = {1, 2, 3, 4};
    EXPECT_TRUE(Manager()->SetPixelShaderConstantI(2, ints, 1));
    const BOOL flags[1] = {TRUE};
    EXPECT_TRUE(Manager()->SetPixelShaderConstantB(5, flags, 1));
    ClearLog();
    Manager()->CommitShaderConstants();
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetVertexShaderConstantF(3, 9)", "SetPixelShaderConstantB(5, 1)",
                                               "SetPixelShaderConstantI(2, 1)"}));
    ClearLog();
    Manager()->CommitShaderConstants(); // nothing changed since
    EXPECT_TRUE(Log().empty());
    const float* staged = static_cast<const float*>(Manager()->GetValues(File::VERTEX_FLOAT));
    EXPECT_EQ(staged[10 * 4], 1.0f);
    EXPECT_EQ(staged[3 * 4 + 3], 4.0f);
}

// Registers staged with the bytes the device holds are not uploaded again; one whose device
// value is not known (never staged, or the device reset since) is.
TEST_F(DX9Constants, RegistersStagedWithTheBytesTheDeviceHoldsAreNotUploadedAgain)
{
    ASSERT_NE(Make(), nullptr);
    const float zeros[8] = {};
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Never staged: zeros are uploaded although the staged copy already holds zeros.
    EXPECT_TRUE(Manager()->SetVertexShaderConstantF(20, zeros, 2));
    ClearLog();
    Manager()->CommitShaderConstants();
    EXPECT_EQ(Log(), std::vector<std::string>{"SetVertexShaderConstantF(20, 2)"});

    struct Case
    {
        const char* what;
        const float* data;
        std::vector<std::string> uploads;
    };
    const float second[8] = {0, 0, 0, 0, 5, 6, 7, 8};
    const Case cases[] = {
        {"the same bytes again", zeros, {}},
        {"only the second register changed", second, {"SetVertexShaderConstantF(21, 1)"}},
        // From the first register that differs on.
        {"the first changed back, the second as it is", values, {"SetVertexShaderConstantF(20, 2)"}},
        {"as the device holds them", values, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Manager()->SetVertexShaderConstantF(20, c.data, 2)) << c.what;
        ClearLog();
        Manager()->CommitShaderConstants();
        EXPECT_EQ(Log(), c.uploads) << c.what;
    }
    // A range across two words of the known bits, as a bone palette's.
    const float palette[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (const std::vector<std::string>& uploads :
         {std::vector<std::string>{"SetVertexShaderConstantF(62, 4)"}, std::vector<std::string>{}})
    {
        EXPECT_TRUE(Manager()->SetVertexShaderConstantF(62, palette, 4));
        ClearLog();
        Manager()->CommitShaderConstants();
        EXPECT_EQ(Log(), uploads);
    }
    // The float entry point of either file stages alike.
    EXPECT_TRUE(Manager()->SetShaderConstantF(false, 20, values, 2));
    EXPECT_TRUE(Manager()->SetShaderConstantF(true, 3, values, 1));
    ClearLog();
    Manager()->CommitShaderConstants();
    EXPECT_EQ(Log(), std::vector<std::string>{"SetPixelShaderConstantF(3, 1)"});

    // After a reset the device's values are not known.
    Manager()->ForgetDeviceValues();
    EXPECT_TRUE(Manager()->SetVertexShaderConstantF(20, values, 2));
    const BOOL flags[1] = {TRUE};
    EXPECT_TRUE(Manager()->SetPixelShaderConstantB(5, flags, 1));
    ClearLog();
    Manager()->CommitShaderConstants();
    EXPECT_EQ(Log(), (std::vector<std::string>{"SetVertexShaderConstantF(20, 2)", "SetPixelShaderConstantB(5, 1)"}));
}

TEST_F(DX9Constants, WritesPastAFileAreRefused)
{
    ASSERT_NE(Make(), nullptr);
    const unsigned count = Manager()->GetRegisterCount(File::PIXEL_FLOAT);
    const float values[8] = {};
    EXPECT_TRUE(Manager()->SetPixelShaderConstantF(count - 1, values, 1));
    EXPECT_FALSE(Manager()->SetPixelShaderConstantF(count, values, 1));
    EXPECT_FALSE(Manager()->SetPixelShaderConstantF(0xFFFFFFFFu, values, 2)); // no wrap-around
    EXPECT_EQ(Manager()->GetDirtyFirst(File::PIXEL_FLOAT), count - 1);
    EXPECT_EQ(Manager()->GetDirtyEnd(File::PIXEL_FLOAT), count);
}

// A palette staged as one block leaves what staging its elements one by one leaves: the elements
// in the order given, uploaded from the first register that differs from what the device holds,
// the tags of changed registers gone, a range past the file refused with nothing staged. The
// palette lies across two words of the known bits, and within one (the usual palette, compared
// element by element in blocks once known).
TEST_F(DX9Constants, PaletteElementsStagedAsOneBlockLeaveWhatStagingThemOneByOneLeaves)
{
    for (const unsigned int uiStart : {60u, 4u})
    {
        SCOPED_TRACE(uiStart);
        SetUp();
        ASSERT_NE(Make(), nullptr);
        const auto Upload = [&](unsigned int uiFirst, unsigned int uiCount) {
            return std::vector<std::string>{"SetVertexShaderConstantF(" + std::to_string(uiStart + uiFirst) + ", " +
                                            std::to_string(uiCount) + ")"};
        };
        // Four elements of three registers, element i taken from source element order[i].
        const unsigned short order[4] = {3, 0, 2, 1};
        std::vector<float> source(4 * 12);
        for (size_t i = 0; i < source.size(); i++)
            source[i] = static_cast<float>(i + 1);
        const auto expectStaged = [&](const char* what) {
            const float* staged =
                static_cast<const float*>(Manager()->GetValues(File::VERTEX_FLOAT)) + size_t(uiStart) * 4;
            for (unsigned e = 0; e < 4; e++)
                EXPECT_EQ(std::vector<float>(staged + e * 12, staged + e * 12 + 12),
                          std::vector<float>(source.begin() + order[e] * 12, source.begin() + order[e] * 12 + 12))
                    << what << ", element " << e;
        };
        const uint64_t tag = 0x8000;
        const struct
        {
            const char* what;
            std::function<void()> change;
            std::vector<std::string> uploads;
        } cases[] = {
            {"never staged", [] {}, Upload(0, 12)},
            {"the same again", [] {}, {}},
            // Element 0 is source element 3: its third row is register 2.
            {"one row of one element", [&] { source[3 * 12 + 8] += 100; }, Upload(2, 1)},
            // Element 1's first row (register 3) and element 2's second (7, so 7 and 8).
            {"rows of two elements",
             [&] {
                 source[0 * 12 + 0] += 100;
                 source[2 * 12 + 4] += 100;
             },
             Upload(3, 6)},
            // Element 3 is source element 1: its last row alone, and only the sign of a zero.
            {"the sign of a zero", [&] { source[1 * 12 + 8 + 3] = -0.0f; }, Upload(11, 1)},
            {"a zero of the other sign back", [&] { source[1 * 12 + 8 + 3] = 0.0f; }, Upload(11, 1)},
            {"the device forgotten", [&] { Manager()->ForgetDeviceValues(); }, Upload(0, 12)},
        };
        for (const auto& c : cases)
        {
            c.change();
            ASSERT_TRUE(Manager()->SetShaderConstantElementsF(false, uiStart, source.data(), order, 4, 3)) << c.what;
            expectStaged(c.what);
            ClearLog();
            Manager()->CommitShaderConstants();
            EXPECT_EQ(Log(), c.uploads) << c.what;
        }
        // A changed register loses its tag; one of an element left as it was keeps it, and one of
        // a changed element's rows before the first that changed keeps it too.
        const float* staged = static_cast<const float*>(Manager()->GetValues(File::VERTEX_FLOAT));
        const auto Row = [&](unsigned int uiRegister) {
            return std::vector<float>(staged + (uiStart + uiRegister) * 4, staged + (uiStart + uiRegister + 1) * 4);
        };
        const std::vector<float> at1 = Row(1), at2 = Row(2), at5 = Row(5);
        ASSERT_TRUE(Manager()->SetShaderConstantFTagged(false, uiStart + 1, at1.data(), 1, tag + 7));
        ASSERT_TRUE(Manager()->SetShaderConstantFTagged(false, uiStart + 2, at2.data(), 1, tag));
        ASSERT_TRUE(Manager()->SetShaderConstantFTagged(false, uiStart + 5, at5.data(), 1, tag + 3));
        const uint64_t ulChanges = Manager()->GetFloatChanges(false);
        ASSERT_TRUE(Manager()->SetShaderConstantElementsF(false, uiStart, source.data(), order, 4, 3));
        EXPECT_EQ(Manager()->GetFloatChanges(false), ulChanges) << "nothing changed";
        source[3 * 12 + 8] += 100;
        ASSERT_TRUE(Manager()->SetShaderConstantElementsF(false, uiStart, source.data(), order, 4, 3));
        EXPECT_NE(Manager()->GetFloatChanges(false), ulChanges);
        EXPECT_FALSE(Manager()->HoldsTagged(false, uiStart + 2, 1, tag));
        EXPECT_TRUE(Manager()->HoldsTagged(false, uiStart + 1, 1, tag + 7));
        EXPECT_TRUE(Manager()->HoldsTagged(false, uiStart + 5, 1, tag + 3));
        Manager()->CommitShaderConstants();

        // Without an order the elements go as they lie; past the file nothing is staged.
        const unsigned count = Manager()->GetRegisterCount(File::VERTEX_FLOAT);
        ASSERT_TRUE(Manager()->SetShaderConstantElementsF(false, uiStart, source.data(), nullptr, 2, 3));
        EXPECT_EQ(std::vector<float>(staged + uiStart * 4, staged + (uiStart + 6) * 4),
                  std::vector<float>(source.begin(), source.begin() + 24));
        Manager()->CommitShaderConstants();
        EXPECT_FALSE(Manager()->SetShaderConstantElementsF(false, count - 5, source.data(), order, 2, 3));
        EXPECT_FALSE(Manager()->SetShaderConstantElementsF(false, 0xFFFFFFFFu, source.data(), order, 2, 3));
        EXPECT_GE(Manager()->GetDirtyFirst(File::VERTEX_FLOAT), Manager()->GetDirtyEnd(File::VERTEX_FLOAT));
        TearDown();
    }
}

// Elements of every size stage alike (the usual sizes of three and four rows go their own way):
// in the order given, uploaded from the first register that differs.
TEST_F(DX9Constants, PaletteElementsOfEverySizeStageAlike)
{
    ASSERT_NE(Make(), nullptr);
    const unsigned short order[4] = {3, 0, 2, 1};
    unsigned int uiStart = 100;
    for (unsigned int uiRows : {1u, 2u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(uiRows);
        const unsigned int uiElementFloats = uiRows * 4;
        std::vector<float> source(4 * uiElementFloats);
        for (size_t i = 0; i < source.size(); i++)
            source[i] = static_cast<float>(i + 1);
        const auto Upload = [](unsigned int uiFirst, unsigned int uiCount) {
            return std::vector<std::string>{"SetVertexShaderConstantF(" + std::to_string(uiFirst) + ", " +
                                            std::to_string(uiCount) + ")"};
        };
        const struct
        {
            const char* what;
            std::function<void()> change;
            std::vector<std::string> uploads;
        } cases[] = {
            {"never staged", [] {}, Upload(uiStart, 4 * uiRows)},
            {"the same again", [] {}, {}},
            // Element 0 is source element 3: its last row.
            {"one row of one element", [&] { source[3 * uiElementFloats + (uiRows - 1) * 4] += 100; },
             Upload(uiStart + uiRows - 1, 1)},
            // Element 1's first row (source element 0) and element 2's last (source element 2).
            {"rows of two elements",
             [&] {
                 source[0] += 100;
                 source[2 * uiElementFloats + (uiRows - 1) * 4 + 3] += 100;
             },
             Upload(uiStart + uiRows, 2 * uiRows)},
        };
        for (const auto& c : cases)
        {
            c.change();
            ASSERT_TRUE(Manager()->SetShaderConstantElementsF(false, uiStart, source.data(), order, 4, uiRows))
                << c.what;
            const float* staged = static_cast<const float*>(Manager()->GetValues(File::VERTEX_FLOAT)) + uiStart * 4;
            for (unsigned e = 0; e < 4; e++)
                EXPECT_EQ(std::vector<float>(staged + e * uiElementFloats, staged + (e + 1) * uiElementFloats),
                          std::vector<float>(source.begin() + order[e] * uiElementFloats,
                                             source.begin() + (order[e] + 1) * uiElementFloats))
                    << c.what << ", element " << e;
            ClearLog();
            Manager()->CommitShaderConstants();
            EXPECT_EQ(Log(), c.uploads) << c.what;
        }
        uiStart += 4 * uiRows + 3;
    }
}

TEST_F(DX9Constants, SoftwareConstantsTravelOnlyWithSoftwareProcessing)
{
    adapters[0].hal.caps.MaxVertexShaderConst = 0;
    adapters[0].hal.refusedBehavior = D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING;
    renderer = NiDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_SWVERTEX);
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->GetBehaviorFlags() & D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_TRUE(Manager()->GetSoftwareConstants());
    EXPECT_EQ(Manager()->GetRegisterCount(File::VERTEX_FLOAT), 8192u);
    EXPECT_TRUE(renderer->GetRenderState()->GetSoftwareVertexProcessing());
    const float values[4] = {1, 2, 3, 4};
    EXPECT_TRUE(Manager()->SetVertexShaderConstantF(8000, values, 1));
    ClearLog();
    Manager()->CommitShaderConstants();
    EXPECT_EQ(Log(), std::vector<std::string>{"SetVertexShaderConstantF(8000, 1)"});
}

TEST(DX9ErrorNames, KnownAndUnknownResults)
{
    EXPECT_STREQ(NiDX9ErrorName(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(NiDX9ErrorName(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(NiDX9ErrorName(static_cast<HRESULT>(0x80004005)), "E_FAIL");
    EXPECT_STREQ(NiDX9ErrorName(static_cast<HRESULT>(0x8876017C)), "D3DERR_OUTOFVIDEOMEMORY");
    EXPECT_STREQ(NiDX9ErrorName(D3D_OK), "UNKNOWN!");
    EXPECT_STREQ(NiDX9ErrorName(static_cast<HRESULT>(0x12345678)), "UNKNOWN!");
}

// A tag names the value its registers hold: it stays while their bytes stay, and goes with any
// write that changes them, with a forgotten device and for the other register file.
TEST_F(DX9Constants, TagsStayOnlyWhileTheirRegistersHoldWhatTheyName)
{
    ASSERT_NE(Make(), nullptr);
    const float afValue[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const float afOther[4] = {9, 9, 9, 9};
    const uint64_t ulTag = 0x4000;
    const struct
    {
        const char* what;
        std::function<void()> between;
        bool held;
    } cases[] = {
        {"nothing else", [] {}, true},
        {"the same bytes again, untagged", [&] { Manager()->SetVertexShaderConstantF(21, afValue + 4, 1); }, true},
        {"an upload", [&] { Manager()->CommitShaderConstants(); }, true},
        {"other bytes in the second register", [&] { Manager()->SetVertexShaderConstantF(21, afOther, 1); }, false},
        {"other bytes under another tag", [&] { Manager()->SetShaderConstantFTagged(false, 20, afOther, 1, 0x8000); },
         false},
        {"a device reset", [&] { Manager()->ForgetDeviceValues(); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Manager()->SetShaderConstantFTagged(false, 20, afValue, 2, ulTag));
        EXPECT_TRUE(Manager()->HoldsTagged(false, 20, 2, ulTag));
        EXPECT_FALSE(Manager()->HoldsTagged(false, 20, 2, ulTag + 1)) << "register i holds the tag plus i";
        EXPECT_FALSE(Manager()->HoldsTagged(true, 20, 2, ulTag)) << "the pixel file has its own tags";
        c.between();
        EXPECT_EQ(Manager()->HoldsTagged(false, 20, 2, ulTag), c.held);
        // The next case starts from registers that hold nothing of the value.
        Manager()->SetVertexShaderConstantF(20, afOther, 1);
        Manager()->SetVertexShaderConstantF(21, afOther, 1);
    }
    EXPECT_FALSE(Manager()->HoldsTagged(false, 20, 0, ulTag)) << "an empty range holds nothing";
    EXPECT_FALSE(Manager()->HoldsTagged(false, Manager()->GetRegisterCount(File::VERTEX_FLOAT), 1, 0));
}

} // namespace
