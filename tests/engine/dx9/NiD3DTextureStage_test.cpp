// Render-state groups, texture-stage groups and texture stages: what each records, what reaches
// the device when they are applied (only changed values), the computed texture transforms, and
// the pools the stages come from.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiDX9TextureData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"

namespace
{

// Setting a state again with the other save flag has to move it between the saved and unsaved
// lists. If the old entry stayed behind, a lookup could return 4 with the save flag instead of 7
// without it.
TEST(TextureStageGroups, AStateIsInOneListWithItsLastValue)
{
    // Groups come from a pool as plain pointers with no reference count, so the test hands this
    // one back itself with ReleaseGroup().
    NiD3DTextureStageGroup* pkGroup = NiD3DTextureStageGroup::GetFreeGroup();
    unsigned int uiValue = 0;
    bool bSave = false;
    pkGroup->SetStageState(D3DTSS_COLOROP, 4, true);
    pkGroup->SetStageState(D3DTSS_COLOROP, 7, false);
    ASSERT_TRUE(pkGroup->GetStageState(D3DTSS_COLOROP, uiValue, bSave));
    EXPECT_EQ(uiValue, 7u);
    EXPECT_FALSE(bSave);
    // The highest Direct3D 9 stage state is D3DTSS_CONSTANT, 32, so 33 is the first number past
    // the range.
    pkGroup->SetStageState(33, 1, false); // beyond the states: ignored
    EXPECT_FALSE(pkGroup->GetStageState(33, uiValue, bSave));
    bool bUseMap = false;
    // Sampler states are numbered from zero here, one below the Direct3D value: 4 stands for
    // D3DSAMP_MAGFILTER, which is 5. The valid indices are therefore 0 to 12, and 12 maps to
    // D3DSAMP_DMAPOFFSET, 13.
    pkGroup->SetSamplerState(4, D3DTEXF_LINEAR, true, true);
    ASSERT_TRUE(pkGroup->GetSamplerState(4, uiValue, bSave, bUseMap));
    EXPECT_TRUE(bSave);
    EXPECT_TRUE(bUseMap);
    pkGroup->SetSamplerState(14, 1, false, false);
    EXPECT_FALSE(pkGroup->GetSamplerState(14, uiValue, bSave, bUseMap));
    EXPECT_EQ(NiD3DTextureStageGroup::GetSamplerStateType(0), D3DSAMP_ADDRESSU);
    EXPECT_EQ(NiD3DTextureStageGroup::GetSamplerStateType(12), D3DSAMP_DMAPOFFSET);
    EXPECT_EQ(NiD3DTextureStageGroup::GetSamplerStateType(13), static_cast<D3DSAMPLERSTATETYPE>(0));
    // The pool keeps the group object alive, so the pointer can still be read after the release to
    // see that the states are gone.
    NiD3DTextureStageGroup::ReleaseGroup(pkGroup);
    EXPECT_FALSE(pkGroup->GetStageState(D3DTSS_COLOROP, uiValue, bSave)); // cleared in the pool
}

// The revision moves with every change of what a group holds, and only then.
TEST(TextureStageGroups, TheRevisionMovesWithEveryChangeOfWhatTheGroupHolds)
{
    NiD3DTextureStageGroup* pkGroup = NiD3DTextureStageGroup::GetFreeGroup();
    pkGroup->SetStageState(D3DTSS_COLOROP, 4, false);
    pkGroup->SetSamplerState(4, D3DTEXF_LINEAR, false, false);
    // The cases run in order on one group, and each starts from what the one before left. For
    // example, the value 5 is first set unsaved, then moved to the save list, which counts as a
    // change although the number is the same, and then set once more, which does not. Inserting or
    // reordering a case can change the expected result of those after it.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool bMoves;
    } cases[] = {
        {"a stage state's value again", [&] { pkGroup->SetStageState(D3DTSS_COLOROP, 4, false); }, false},
        {"a stage state's new value", [&] { pkGroup->SetStageState(D3DTSS_COLOROP, 5, false); }, true},
        {"the value into the save list", [&] { pkGroup->SetStageState(D3DTSS_COLOROP, 5, true); }, true},
        {"the saved value again", [&] { pkGroup->SetStageState(D3DTSS_COLOROP, 5, true); }, false},
        {"a new stage state", [&] { pkGroup->SetStageState(D3DTSS_ALPHAOP, 2, false); }, true},
        {"a state past the states", [&] { pkGroup->SetStageState(33, 1, false); }, false},
        {"a sampler state's value again", [&] { pkGroup->SetSamplerState(4, D3DTEXF_LINEAR, false, false); }, false},
        {"a sampler state's new value", [&] { pkGroup->SetSamplerState(4, D3DTEXF_POINT, false, false); }, true},
        {"the map value asked", [&] { pkGroup->SetSamplerState(4, D3DTEXF_POINT, false, true); }, true},
        {"the stage states removed", [&] { pkGroup->RemoveAllStageStates(); }, true},
        {"the sampler states removed", [&] { pkGroup->RemoveAllSamplerStates(); }, true},
    };
    for (const auto& c : cases)
    {
        const unsigned int uiBefore = pkGroup->GetRevision();
        c.change();
        // Compares for difference, not for a step of one, so a change may move the revision by
        // more than one.
        EXPECT_EQ(pkGroup->GetRevision() != uiBefore, c.bMoves) << c.what;
    }
    NiD3DTextureStageGroup::ReleaseGroup(pkGroup);
}

// Gives each test a live renderer and a replaceable texture preparation function. Tests that need
// exact control fill Prepared() and install Prepare(), so that a stage receives a chosen Direct3D
// texture and chosen mipmap and size flags without a real engine texture. Others leave the
// renderer's own function in place.
class TextureStages : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // The base part runs first because Make() builds on what it sets up.
        DX9TestRenderer::SetUp();
        ASSERT_TRUE(Make());
    }
    void TearDown() override
    {
        // The preparation function and the prepared values are static and outlive the fixture
        // object. Without this reset the next test could be handed a texture that this one has
        // already released.
        NiD3DTextureStage::SetTexturePrepareFunc(nullptr);
        Prepared() = {};
        DX9TestRenderer::TearDown();
    }
    struct PreparedTexture
    {
        IDirect3DBaseTexture9* texture = nullptr;
        bool mipmap = true;
        bool nonPow2 = false;
    };
    // Static because Prepare() is passed as a plain function and has no access to a fixture
    // object.
    static PreparedTexture& Prepared()
    {
        static PreparedTexture s_kPrepared;
        return s_kPrepared;
    }
    // Ignores the texture it is given and answers from Prepared(). Since the pointer is not
    // followed, SomeTexture() can return a made-up address; it just has to be non-null.
    static IDirect3DBaseTexture9* Prepare(NiTexture*, bool& bChanged, bool& bMipmap, bool& bNonPow2)
    {
        bChanged = false;
        bMipmap = Prepared().mipmap;
        bNonPow2 = Prepared().nonPow2;
        return Prepared().texture;
    }
    // The stage only hands its texture to the preparation function.
    static NiTexture* SomeTexture() { return reinterpret_cast<NiTexture*>(uintptr_t(0x1000)); }
};

TEST_F(TextureStages, RenderStateGroupsSetOnlyChangesAndRestoreWhatTheySaved)
{
    NiDX9RenderState* pkState = renderer->GetRenderState();
    // Fixed starting values, so that the expected device calls do not depend on the defaults.
    pkState->SetRenderState(D3DRS_ZENABLE, 1);
    pkState->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    pkState->SetRenderState(D3DRS_FOGENABLE, 1);
    NiD3DRenderStateGroup* pkGroup = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
    pkGroup->SetRenderState(D3DRS_ZENABLE, 1, false);         // already the value: no call
    pkGroup->SetRenderState(D3DRS_ALPHABLENDENABLE, 1, true); // saved and set
    pkGroup->SetRenderState(D3DRS_FOGENABLE, 0, false);
    pkGroup->SetRenderState(D3DRS_FOGENABLE, 1, true); // moves to the saved list, equal value
    // Fog was set twice but counts once, because the second call moved it to the saved list. The
    // three states are depth, blending and fog; the saved two are blending and fog.
    EXPECT_EQ(pkGroup->GetStateCount(), 3u);
    EXPECT_EQ(pkGroup->GetSavedStateCount(), 2u);
    // Two draws: each applies the group and restores what it saved. Only the changed value
    // reaches the device, and the saved fog value equal to the current one is never sent.
    for (int iDraw = 0; iDraw < 2; iDraw++)
    {
        // State 27 is D3DRS_ALPHABLENDENABLE. Applying the group takes it from 0 to 1 and
        // restoring takes it back to 0, so the second draw starts from the same values and has to
        // produce the same two calls. Depth (1 over 1) and fog (1 over 1) match the current values
        // and send nothing.
        ClearLog();
        pkGroup->SetRenderStates();
        EXPECT_EQ(Calls({"SetRenderState"}), (std::vector<std::string>{"SetRenderState(27, 1)"})) << iDraw;
        ClearLog();
        pkGroup->RestoreRenderStates();
        EXPECT_EQ(Calls({"SetRenderState"}), (std::vector<std::string>{"SetRenderState(27, 0)"})) << iDraw;
        EXPECT_EQ(pkState->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
        EXPECT_EQ(pkState->GetRenderState(D3DRS_FOGENABLE), 1u);
    }

    // Removal must work on the saved list as well, must accept a state the group does not hold,
    // and must leave the remaining entry with its save flag intact.
    pkGroup->RemoveRenderState(D3DRS_FOGENABLE);
    pkGroup->RemoveRenderState(D3DRS_CULLMODE); // not in the group
    unsigned int uiValue = 0;
    bool bSave = false;
    EXPECT_FALSE(pkGroup->GetRenderState(D3DRS_FOGENABLE, uiValue, bSave));
    ASSERT_TRUE(pkGroup->GetRenderState(D3DRS_ALPHABLENDENABLE, uiValue, bSave));
    EXPECT_TRUE(bSave);
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(pkGroup);
    // A group from the pool again starts empty.
    NiD3DRenderStateGroup* pkAgain = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
    // The group was released with depth and blending still in it, so a count of 0 shows that the
    // pool emptied it.
    EXPECT_EQ(pkAgain->GetStateCount(), 0u);
    NiD3DRenderStateGroup::ReleaseRenderStateGroup(pkAgain);
}

TEST_F(TextureStages, TransformFlagsSwitchTheTransformAndModesFillSamplerStates)
{
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    struct Case
    {
        unsigned int flags;
        bool enabled;
    };
    // The coordinate count decides, not the projection flag. D3DTTFF_PROJECTED alone is 256 with a
    // count of zero, so the transform stays off; with D3DTTFF_COUNT3 added the value is 259 and it
    // is on. The order alternates off and on, so a switch that works in one direction fails.
    for (const Case& c : {Case{D3DTTFF_PROJECTED, false}, Case{D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, true},
                          Case{D3DTTFF_DISABLE, false}, Case{D3DTTFF_COUNT2, true}})
    {
        spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, c.flags);
        EXPECT_EQ(spStage->IsTextureTransformEnabled(), c.enabled) << c.flags;
    }
    spStage->ApplyFilterMode(5); // bilinear, nearest mip
    spStage->ApplyClampMode(1);  // clamp S, wrap T
    unsigned int uiValue = 0;
    // Both start as true, so the checks for false below prove that the lookup wrote them.
    bool bSave = true, bUseMap = true;
    // Subtracting 1 turns a Direct3D sampler state into the group's zero-based index:
    // D3DSAMP_MINFILTER, 6, is looked up as 5.
    const unsigned int auiExpected[][2] = {{D3DSAMP_MINFILTER - 1, D3DTEXF_LINEAR},
                                           {D3DSAMP_MAGFILTER - 1, D3DTEXF_LINEAR},
                                           {D3DSAMP_MIPFILTER - 1, D3DTEXF_POINT},
                                           {D3DSAMP_ADDRESSU - 1, D3DTADDRESS_CLAMP},
                                           {D3DSAMP_ADDRESSV - 1, D3DTADDRESS_WRAP}};
    for (const auto& kExpected : auiExpected)
    {
        ASSERT_TRUE(spStage->GetStageGroup()->GetSamplerState(kExpected[0], uiValue, bSave, bUseMap));
        EXPECT_EQ(uiValue, kExpected[1]) << kExpected[0];
        EXPECT_FALSE(bSave);
        EXPECT_FALSE(bUseMap);
    }
    // Without a recorded coordinate index the stage's own index is used.
    spStage->SetStage(3);
    EXPECT_EQ(spStage->GetTexCoordIndex(), 3u);
    // A recorded index takes precedence over the stage number: the stage is still 3, but 1 is
    // returned, along with the save flag it was recorded with.
    spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 1, true);
    EXPECT_EQ(spStage->GetTexCoordIndex(), 1u);
    EXPECT_TRUE(spStage->GetTexCoordIndexSaveFlag());
}

// A filter or clamp mode given again writes nothing while the group holds its states; after any
// change of the group the mode's states are written again.
TEST_F(TextureStages, FilterAndClampModesHoldInTheGroupThroughEveryChange)
{
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    NiD3DTextureStageGroup* pkGroup = spStage->GetStageGroup();
    // Returns the value if the group holds the state in its unsaved list, and ~0u if it is missing
    // or saved. ~0u is no filter or addressing value, so either failure shows up as a mismatch in
    // the comparisons below.
    const auto Sampler = [&](D3DSAMPLERSTATETYPE eState) {
        unsigned int uiValue = 0;
        bool bSave = false, bUseMap = false;
        return pkGroup->GetSamplerState(eState - 1, uiValue, bSave, bUseMap) && !bSave ? uiValue : ~0u;
    };
    // Each case makes a change and then gives both modes, on the stage as the previous case left
    // it. The flag tells whether giving the modes has to write something. Saving the mip filter,
    // for instance, moves it to the other list, so the filter mode must bring it back unsaved even
    // though trilinear also asks for a linear mip filter.
    const struct
    {
        const char* what;
        std::function<void()> change;
        unsigned int uiFilter, uiClamp; // the modes then given
        bool bRevisionMoves;
    } cases[] = {
        {"first given", [] {}, 2, 3, true},
        {"given again", [] {}, 2, 3, false},
        {"the minification set otherwise", [&] { spStage->SetSamplerState(D3DSAMP_MINFILTER - 1, D3DTEXF_POINT); }, 2,
         3, true},
        {"the addressing set otherwise", [&] { spStage->SetSamplerState(D3DSAMP_ADDRESSU - 1, D3DTADDRESS_MIRROR); }, 2,
         3, true},
        {"the mip filter saved", [&] { spStage->SetSamplerState(D3DSAMP_MIPFILTER - 1, D3DTEXF_LINEAR, true); }, 2, 3,
         true},
        {"another filter", [] {}, 5, 3, true},
        {"another clamp", [] {}, 5, 0, true},
        {"the states removed", [&] { pkGroup->RemoveAllSamplerStates(); }, 5, 0, true},
        {"back to the first", [] {}, 2, 3, true},
        {"and again", [] {}, 2, 3, false},
    };
    for (const auto& c : cases)
    {
        c.change();
        // Taken after the change, so that the comparison covers the two mode calls and not the
        // change itself.
        const unsigned int uiBefore = pkGroup->GetRevision();
        spStage->ApplyClampMode(c.uiClamp);
        spStage->ApplyFilterMode(c.uiFilter);
        EXPECT_EQ(pkGroup->GetRevision() != uiBefore, c.bRevisionMoves) << c.what;
        unsigned int uiMin = 0, uiMag = 0, uiMip = 0, uiU = 0, uiV = 0;
        // The expected states come from the stage's own mode lookups, so this loop checks that the
        // group agrees with them; the fixed values are checked in the test before.
        ASSERT_TRUE(NiD3DTextureStage::GetFilterStates(c.uiFilter, uiMin, uiMag, uiMip));
        ASSERT_TRUE(NiD3DTextureStage::GetClampStates(c.uiClamp, uiU, uiV));
        EXPECT_EQ(Sampler(D3DSAMP_MINFILTER), uiMin) << c.what;
        EXPECT_EQ(Sampler(D3DSAMP_MAGFILTER), uiMag) << c.what;
        EXPECT_EQ(Sampler(D3DSAMP_MIPFILTER), uiMip) << c.what;
        EXPECT_EQ(Sampler(D3DSAMP_ADDRESSU), uiU) << c.what;
        EXPECT_EQ(Sampler(D3DSAMP_ADDRESSV), uiV) << c.what;
    }
}

TEST_F(TextureStages, ARepeatedConfigurationSetsNoState)
{
    IDirect3DTexture9* pkTexture = nullptr;
    // The third argument asks for a single mip level, which is what the mipmap flag below reports
    // to the stage.
    ASSERT_TRUE(
        SUCCEEDED(Device()->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr)));
    Prepared().texture = pkTexture;
    Prepared().mipmap = false;
    NiD3DTextureStage::SetTexturePrepareFunc(Prepare);
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetStage(1);
    spStage->SetTexture(SomeTexture());
    spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    spStage->ApplyFilterMode(2); // trilinear asked
    // Clears what the setup logged, so that the calls collected next belong to ConfigureStage().
    ClearLog();
    EXPECT_TRUE(spStage->ConfigureStage());
    const std::vector<std::string> kFirst = Calls({"SetTexture", "SetTextureStageState", "SetSamplerState"});
    EXPECT_FALSE(kFirst.empty());
    // A texture with one level samples without mipmaps, whatever the filter mode asked.
    EXPECT_EQ(renderer->GetRenderState()->GetSamplerState(1, D3DSAMP_MIPFILTER), unsigned(D3DTEXF_NONE));
    // No coordinate index was recorded, so the stage sends its own number, 1.
    EXPECT_EQ(renderer->GetRenderState()->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX), 1u);

    // In the expected calls 7 is D3DSAMP_MIPFILTER, 2 is linear and 0 is none. The order matters:
    // the stage's linear comes first and none last, so sampling ends without mipmaps. It also
    // explains the repetition, since the next configuration finds none in force and linear differs
    // from it again.
    ClearLog();
    EXPECT_TRUE(spStage->ConfigureStage());
    // Every state is already the device's, except the mip filter: the stage's own (linear) and
    // the single level's (none) are both applied on every configuration.
    EXPECT_EQ(Calls({"SetTexture", "SetTextureStageState", "SetRenderState", "SetTransform", "SetSamplerState"}),
              (std::vector<std::string>{"SetSamplerState(1, 7, 2)", "SetSamplerState(1, 7, 0)"}));
    spStage = nullptr;
    // CreateTexture() gave the test a reference of its own, which is dropped once the stage is
    // gone.
    pkTexture->Release();
}

// A stage configured again applies its group's states only when something may have moved them:
// the group changed, a state of the stage was set otherwise since, the states were set up anew,
// or the stage is another one. Each configuration leaves the group's values in force.
TEST_F(TextureStages, AStagesStatesAreAppliedAgainOnlyAfterAChangeOfThemOrOfItsGroup)
{
    IDirect3DTexture9* pkTexture = nullptr;
    // A level count of 0 asks for the full mip chain. With the mipmap flag true the stage does not
    // override the mip filter, so a repeated configuration can be completely silent, unlike with a
    // single level.
    ASSERT_TRUE(
        SUCCEEDED(Device()->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr)));
    Prepared().texture = pkTexture;
    Prepared().mipmap = true;
    NiD3DTextureStage::SetTexturePrepareFunc(Prepare);
    NiDX9RenderState* pkState = renderer->GetRenderState();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    NiD3DTextureStagePtr spOther = NiD3DTextureStage::CreateNewStage();
    spStage->SetStage(1);
    spStage->SetTexture(SomeTexture());
    spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
    spStage->ApplyFilterMode(2);
    spOther->SetStage(2);
    spOther->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD);
    // The cases build on one another, because each ends with the stage configured. Setting
    // D3DTOP_MODULATE from outside is therefore no change: the configuration two cases earlier
    // already put that value back. Moving to stage 3 sends the states there and leaves stage 1 as
    // it was, which is why the move back has nothing to send.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool bApplies; // some stage or sampler state is sent for the stage
    } cases[] = {
        {"nothing", [] {}, false},
        {"the group's values set again", [&] { spStage->ApplyFilterMode(2); }, false},
        {"another stage configured", [&] { spOther->ConfigureStage(); }, false},
        {"a state of another stage", [&] { pkState->SetSamplerState(3, D3DSAMP_MINFILTER, D3DTEXF_POINT); }, false},
        {"the stage's colour operation set otherwise",
         [&] { pkState->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1); }, true},
        {"the stage's sampler set otherwise", [&] { pkState->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT); },
         true},
        {"the same value set on the stage", [&] { pkState->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE); },
         false},
        {"the group's filter changed", [&] { spStage->ApplyFilterMode(4); }, true},
        {"the group's filter changed back", [&] { spStage->ApplyFilterMode(2); }, true},
        {"a state added to the group", [&] { spStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1); }, true},
        {"the states set up anew", [&] { pkState->InitRenderStates(); }, true},
        {"the stage moved", [&] { spStage->SetStage(3); }, true},
        // Stage 1 still holds the group's values: applied, nothing to send.
        {"moved back", [&] { spStage->SetStage(1); }, false},
    };
    // Brings the device into line with the group, so that the first case, which changes nothing,
    // can expect silence.
    spStage->ConfigureStage();
    for (const auto& c : cases)
    {
        c.change();
        // Cleared after the change, because some changes send calls of their own that must not
        // count as the stage's.
        ClearLog();
        EXPECT_TRUE(spStage->ConfigureStage());
        const unsigned int uiStage = spStage->GetStage();
        // Matches the first argument of a logged call: for stage 1 the prefix "(1," is found in
        // "SetSamplerState(1, 7, 2)" but not in a call for stage 3.
        const std::string kPrefix = "(" + std::to_string(uiStage) + ",";
        bool bSent = false;
        for (const std::string& kCall : Calls({"SetTextureStageState", "SetSamplerState"}))
            bSent = bSent || kCall.find(kPrefix) != std::string::npos;
        EXPECT_EQ(bSent, c.bApplies) << c.what;
        // Checked for silent cases too: skipping the work is right only if the group's values are
        // already in force.
        EXPECT_EQ(pkState->GetTextureStageState(uiStage, D3DTSS_COLOROP), unsigned(D3DTOP_MODULATE)) << c.what;
        unsigned int uiValue = 0;
        bool bSave = false, bUseMap = false;
        // The expected filter is read from the group because some cases change the filter mode.
        ASSERT_TRUE(spStage->GetStageGroup()->GetSamplerState(D3DSAMP_MINFILTER - 1, uiValue, bSave, bUseMap));
        EXPECT_EQ(pkState->GetSamplerState(uiStage, D3DSAMP_MINFILTER), uiValue) << c.what;
        // No coordinate index was recorded, so the value has to follow the stage number: 1, then 3
        // after the move, then 1 again.
        EXPECT_EQ(pkState->GetTextureStageState(uiStage, D3DTSS_TEXCOORDINDEX), uiStage) << c.what;
    }
    spStage = nullptr;
    spOther = nullptr;
    pkTexture->Release();
}

TEST_F(TextureStages, TheRenderersTextureManagerBindsStageTexturesWhileTheRendererLives)
{
    // The renderer made in SetUp hands stages its texture manager: a source texture without
    // renderer data gets its Direct3D texture made and bound on the stage's unit.
    ASSERT_NE(NiD3DTextureStage::GetTexturePrepareFunc(), nullptr);
    NiSourceTexturePtr spSource = new NiSourceTexture;
    // One 64 by 32 level of plain pixels and no renderer data, so the texture has to be made
    // during ConfigureStage().
    spSource->SetSourcePixelData(new NiPixelData(64, 32, NiPixelFormat::RGBA32, 1));
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    spStage->SetStage(2);
    spStage->SetTexture(spSource);
    ClearLog();
    EXPECT_TRUE(spStage->ConfigureStage());
    // The renderer data hangs on the source texture itself, and the pointer bound on unit 2 must
    // be the one stored there.
    auto* pkData = static_cast<NiDX9TextureData*>(spSource->GetRendererData());
    ASSERT_NE(pkData, nullptr);
    ASSERT_NE(pkData->GetD3DTexture(), nullptr);
    EXPECT_EQ(renderer->GetRenderState()->GetTexture(2), pkData->GetD3DTexture());
    EXPECT_EQ(Calls({"SetTexture(2, null)"}), std::vector<std::string>{});
    // One level: sampled without mipmaps.
    EXPECT_EQ(renderer->GetRenderState()->GetSamplerState(2, D3DSAMP_MIPFILTER), unsigned(D3DTEXF_NONE));

    // When the renderer goes, stages no longer reach its manager.
    spStage = nullptr;
    spSource = nullptr;
    // Releases the renderer inside the test, after the stage and the source texture. The check
    // that follows must see the function removed by the renderer's own shutdown, before TearDown()
    // clears it in any case.
    renderer = nullptr;
    EXPECT_EQ(NiD3DTextureStage::GetTexturePrepareFunc(), nullptr);
}

TEST_F(TextureStages, NonPowerOfTwoTexturesAreClampedOnlyWithConditionalSupport)
{
    for (bool bConditional : {false, true})
    {
        // SetUp() has already made a renderer with the default capabilities, so the base fixture
        // is taken down and set up again in each round. The capability bits are changed between
        // SetUp() and Make(), so the new renderer is created with them in place.
        DX9TestRenderer::TearDown();
        DX9TestRenderer::SetUp();
        // Direct3D 9 reports limited support for such sizes by setting both bits together.
        // Textures of these sizes may then be used only with clamped addressing and without
        // coordinate wrapping.
        if (bConditional)
            adapters[0].hal.caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
        ASSERT_TRUE(Make());
        IDirect3DTexture9* pkTexture = nullptr;
        ASSERT_TRUE(
            SUCCEEDED(Device()->CreateTexture(60, 30, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr)));
        Prepared().texture = pkTexture;
        // Stands for the 60 by 30 texture, neither side of which is a power of two. The stage
        // learns this from the flag that Prepare() passes on.
        Prepared().nonPow2 = true;
        NiD3DTextureStage::SetTexturePrepareFunc(Prepare);
        NiDX9RenderState* pkState = renderer->GetRenderState();
        // The wrap states lie in two separate ranges, 0 to 7 and 8 to 15, so one of each is
        // tested. The values are nonzero and different, which shows whether each was reset to 0 or
        // left alone.
        pkState->SetRenderState(D3DRS_WRAP0, 1u);
        pkState->SetRenderState(D3DRS_WRAP8, 2u);
        NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
        spStage->SetTexture(SomeTexture());
        spStage->ApplyClampMode(3); // wrap both
        spStage->ConfigureStage();
        // Wrapping was asked for in both directions. With conditional support clamping has to win;
        // otherwise the requested mode stays.
        const unsigned int uiAddress = bConditional ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        EXPECT_EQ(pkState->GetSamplerState(0, D3DSAMP_ADDRESSU), uiAddress) << bConditional;
        EXPECT_EQ(pkState->GetSamplerState(0, D3DSAMP_ADDRESSV), uiAddress) << bConditional;
        EXPECT_EQ(pkState->GetRenderState(D3DRS_WRAP0), bConditional ? 0u : 1u);
        EXPECT_EQ(pkState->GetRenderState(D3DRS_WRAP8), bConditional ? 0u : 2u);
        spStage = nullptr;
        pkTexture->Release();
    }
}

TEST_F(TextureStages, DisabledStagesLoseTexturesAndBlending)
{
    NiDX9RenderState* pkState = renderer->GetRenderState();
    // Stages 0 to 2 start out active, so the call below has both a stage to leave alone, 1, and a
    // stage to switch off, 2.
    for (unsigned int i = 0; i < 3; i++)
        pkState->SetTextureStageState(i, D3DTSS_COLOROP, D3DTOP_MODULATE);
    NiD3DTextureStage::DisableStage(2);
    EXPECT_EQ(pkState->GetTextureStageState(1, D3DTSS_COLOROP), unsigned(D3DTOP_MODULATE));
    // Switching off reaches from the given stage to the last one the renderer supports, not just
    // the one named.
    for (unsigned int i = 2; i < renderer->GetMaxTextureBlendStages(); i++)
    {
        EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_COLOROP), unsigned(D3DTOP_DISABLE)) << i;
        EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_ALPHAOP), unsigned(D3DTOP_DISABLE)) << i;
    }
    // A second identical call must send nothing to the device, because the values are already in
    // force.
    ClearLog();
    NiD3DTextureStage::DisableStage(2);
    EXPECT_TRUE(Calls({"SetTextureStageState", "SetTexture"}).empty());
}

// Stages a pass left switched off are not visited again by the next one; a texture or an operation
// set on one of them since makes the next call switch them off once more, and so does a call from
// an earlier stage.
TEST_F(TextureStages, StagesSwitchedOffAreVisitedAgainOnlyWhenSomethingSetThem)
{
    NiDX9RenderState* pkState = renderer->GetRenderState();
    // The last stage gets a case of its own, to catch a range that stops one short.
    const unsigned int uiLast = renderer->GetMaxTextureBlendStages() - 1;
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_TRUE(SUCCEEDED(Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr)));
    // Each case begins with the stages from 2 upward switched off by the call before. A first
    // stage of 4 lies inside that range and needs no work; a first stage of 1 lies outside it, so
    // stage 1 has to be visited. Of the states set in between, those that the call itself writes
    // make it run again, while a colour argument does not.
    const struct
    {
        const char* what;
        std::function<void()> set;
        unsigned int uiFirst;
        bool bVisits;
    } cases[] = {
        {"nothing set", [] {}, 2, false},
        {"a later first stage", [] {}, 4, false},
        {"the same values again", [&] { pkState->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE); }, 2, false},
        {"a state the call does not set", [&] { pkState->SetTextureStageState(3, D3DTSS_COLORARG1, D3DTA_DIFFUSE); }, 2,
         false},
        {"a colour operation", [&] { pkState->SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_MODULATE); }, 2, true},
        {"an alpha operation on the last stage",
         [&] { pkState->SetTextureStageState(uiLast, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1); }, 2, true},
        {"a texture transform", [&] { pkState->SetTextureStageState(2, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2); },
         2, true},
        {"a texture", [&] { pkState->SetTexture(5, pkTexture); }, 2, true},
        {"an earlier first stage", [&] { pkState->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE); }, 1, true},
    };
    // Establishes the switched-off range that the first case relies on.
    NiD3DTextureStage::DisableStage(2);
    for (const auto& c : cases)
    {
        c.set();
        // Leaves out the calls made by the case itself, so that the log shows what DisableStage()
        // sent.
        ClearLog();
        NiD3DTextureStage::DisableStage(c.uiFirst);
        EXPECT_EQ(!Calls({"SetTextureStageState", "SetTexture"}).empty(), c.bVisits) << c.what;
        // Runs for the silent cases as well: a skipped visit must still leave the operations, the
        // transform flags and the texture of these stages off.
        for (unsigned int i = c.uiFirst; i <= uiLast; i++)
        {
            EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_COLOROP), unsigned(D3DTOP_DISABLE)) << c.what << i;
            EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_ALPHAOP), unsigned(D3DTOP_DISABLE)) << c.what << i;
            EXPECT_EQ(pkState->GetTextureStageState(i, D3DTSS_TEXTURETRANSFORMFLAGS), unsigned(D3DTTFF_DISABLE))
                << c.what << i;
            EXPECT_EQ(pkState->GetTexture(i), nullptr) << c.what << i;
        }
    }
    // A reset of the states leaves nothing known.
    pkState->InitRenderStates();
    // The maximum stage count as the start means an empty range: no stage is taken to be off, so
    // the next call cannot skip any.
    EXPECT_EQ(pkState->GetDisabledStagesFrom(), NiDX9RenderState::MAX_TEXTURE_STAGES);
    pkTexture->Release();
}

// Builds a matrix from values given row by row. A shorter list leaves the rest at zero; a list
// must not hold more than 16 values, since the writes are not bounded.
D3DMATRIX StageMatrix(std::initializer_list<float> kValues)
{
    D3DMATRIX kMatrix = {};
    // Relies on the sixteen floats lying one after another from _11 to _44.
    float* pf = &kMatrix._11;
    for (float f : kValues)
        *pf++ = f;
    return kMatrix;
}

// Copies the sixteen elements into a vector, so that a whole matrix is compared at once and
// printed when it differs.
std::vector<float> Floats(const D3DMATRIX& kMatrix)
{
    return std::vector<float>(&kMatrix._11, &kMatrix._11 + 16);
}

TEST(TextureStageTransforms, ComputedKindsCombineTheCameraAndTheSource)
{
    // Camera-to-world: a swap of x and y, at (1, 2, 3).
    const D3DMATRIX kCamera = StageMatrix({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    // Source: scale 2, translated by (10, 20, 30), with a nonzero fourth column that is dropped.
    const D3DMATRIX kSource = StageMatrix({2, 0, 0, 9, 0, 2, 0, 9, 0, 0, 2, 9, 10, 20, 30, 9});
    // Translations are in the fourth row. For kinds 1 and 2 the camera's position goes through the
    // source as well: (1, 2, 3) doubled is (2, 4, 6), and adding (10, 20, 30) gives (12, 24, 36).
    // Kinds 3 and 6 drop the camera's position and keep (10, 20, 30). Kind 4 shows nothing of the
    // source: its factors and offsets of 0.5 bring a range of -1 to 1 into 0 to 1.
    struct Case
    {
        unsigned int kind;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {1, {0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 12, 24, 36, 0}},
        {2, {0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 12, 24, 36, 0}},
        {3, {0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 0}},
        {4, {0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0.5f, 0, 0}},
        {6, {0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 0}},
    };
    for (const Case& c : cases)
    {
        D3DMATRIX kResult;
        ASSERT_TRUE(NiD3DTextureStage::ComputeTextureTransform(c.kind, kSource, kCamera, kResult)) << c.kind;
        // Exact comparison works because all values involved, including 0.5, have exact float
        // representations.
        EXPECT_EQ(Floats(kResult), c.expected) << c.kind;
    }
    D3DMATRIX kResult;
    // 0 and 7 lie just outside the kinds tested above; the return value reports the refusal and
    // the result is not read.
    EXPECT_FALSE(NiD3DTextureStage::ComputeTextureTransform(0, kSource, kCamera, kResult));
    EXPECT_FALSE(NiD3DTextureStage::ComputeTextureTransform(7, kSource, kCamera, kResult));
}

TEST_F(TextureStages, EffectCoordinatesByModeAndTheStagePool)
{
    NiMatrix3 kProjection;
    kProjection.MakeIdentity();
    // The x and y parts differ, so a swapped pair would show in the x check below.
    const NiPoint3 kTranslation(0.5f, 0.25f, 0);
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    struct Case
    {
        unsigned int mode;
        unsigned int index;
        unsigned int flags;
    };
    // Pairs each mode with the generated coordinates it selects and its transform flags. The flags
    // of the projected mode, 1, are asked of the renderer instead of being written out here.
    const Case cases[] = {
        {0, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2},
        {1, D3DTSS_TCI_CAMERASPACEPOSITION, renderer->GetProjectedTextureFlags()},
        {2, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2},
        {4, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3},
    };
    for (const Case& c : cases)
    {
        // One stage serves all modes in turn, so every call has to replace the index, the flags
        // and the matrix of the mode before.
        spStage->SetupTextureCoordinates(c.mode, kProjection, kTranslation, false);
        unsigned int uiValue = 0;
        bool bSave = true;
        ASSERT_TRUE(spStage->GetStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave));
        EXPECT_EQ(uiValue, c.index) << c.mode;
        ASSERT_TRUE(spStage->GetStageGroup()->GetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, uiValue, bSave));
        EXPECT_EQ(uiValue, c.flags) << c.mode;
        EXPECT_TRUE(spStage->IsTextureTransformEnabled()) << c.mode;
        // Directions are not moved by the camera: their translation row is the effect's alone.
        const D3DMATRIX& kT = spStage->GetTextureTransformation();
        const D3DMATRIX& kV = renderer->GetInvView();
        // Modes 0 and 1 work on positions, so the x translation of the inverse view is added: with
        // the identity projection the result is _41 + 0.5. Modes 2 and 4 work on directions and
        // give 0.5 wherever the camera is.
        const float fExpectedX = c.mode <= 1 ? kV._41 + 0.5f : 0.5f;
        EXPECT_FLOAT_EQ(kT._41, fExpectedX) << c.mode;
    }
    // The last reference gives the stage back to the pool, cleared (pooled stages outlive their
    // users).
    spStage->SetTextureTransformFlags(NiD3DTextureStage::TSTTF_WORLD_PARALLEL, nullptr);
    // Keeps the bare address, because the next line drops the only reference. The pool still owns
    // the object, so it can be read afterwards.
    NiD3DTextureStage* pkFirst = spStage;
    spStage = nullptr;
    EXPECT_FALSE(pkFirst->IsTextureTransformEnabled());
    EXPECT_EQ(pkFirst->GetTextureTransformFlags(), 0u);
    unsigned int uiValue = 0;
    bool bSave = false;
    // The last mode had recorded a coordinate index, so its absence shows that the stage's group
    // was emptied together with the stage.
    EXPECT_FALSE(pkFirst->GetStageGroup()->GetStageState(D3DTSS_TEXCOORDINDEX, uiValue, bSave));
}

} // namespace
