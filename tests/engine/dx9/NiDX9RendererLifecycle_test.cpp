// Renderer creation over test Direct3D objects: the device-type ladder, the last-error texts,
// capabilities, Recreate, device loss and reset notifications, and release at destruction
// (the shader program factory lives from initialisation to destruction).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiD3DShaderProgramCreator.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiStandardMaterial.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{

// Creates renderers over a scripted Direct3D object and checks which devices are tried, what error
// text remains, and what is released. A test edits the adapter description first and then makes
// the renderer, because creation reads the description. The creation hook is a plain function, so
// it reaches the description and reports the object it made through static pointers. The renderer
// class also keeps state outside any instance, such as its Direct3D object, error text and display
// formats, so set-up and tear-down reset what would leak between cases.
class RendererLifecycle : public testing::Test
{
protected:
    // Returning null while no adapter list is set plays the part of a system where Direct3D cannot
    // be created.
    static IDirect3D9* Create(UINT)
    {
        if (!s_adapters)
            return nullptr;
        // The pointer kept here holds no reference. It is good while the renderer class or a
        // device still holds the object, and must not be read after that.
        s_made = new D3D9TestDirect3D(*s_adapters);
        return s_made;
    }
    void SetUp() override
    {
        // Drops an object left by an earlier case; while one is held, the renderer would have no
        // need to call the hook and would see the old adapters.
        NiDX9Renderer::ReleaseDirect3D9();
        adapters = {D3D9StandardTestAdapter()};
        s_adapters = &adapters;
        s_made = nullptr;
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        // Adding a format that is already listed must not lengthen the list, as SetUp runs many
        // times and the last test expects a count of five.
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
        // The error text is shared by all renderers, so a message from an earlier case would
        // otherwise be read as this one's.
        NiDX9Renderer::SetLastErrorString(nullptr);
    }
    void TearDown() override
    {
        // The renderer goes first, while its Direct3D object is still held; then the object is
        // released and the hook removed.
        renderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        s_adapters = nullptr;
    }
    // The fixture's smart pointer owns the result, so the raw pointer returned is valid until that
    // member is cleared or replaced. Null means creation failed.
    NiDX9Renderer* Make(unsigned devType = NiDX9Renderer::DEVDESC_PURE, unsigned flags = 0, unsigned width = 640,
                        unsigned height = 480)
    {
        renderer = NiDX9Renderer::Create(width, height, flags, nullptr, nullptr, 0, devType);
        return renderer;
    }
    std::vector<std::string> Calls() const { return s_made ? s_made->Calls() : std::vector<std::string>{}; }
    std::string Error() const { return NiDX9Renderer::GetLastErrorString(); }

    // Points at the current fixture's adapters, so it has to be cleared before the fixture is
    // destroyed.
    static std::vector<D3D9TestAdapter>* s_adapters;
    static D3D9TestDirect3D* s_made;
    std::vector<D3D9TestAdapter> adapters;
    NiDX9RendererPtr renderer;
};
std::vector<D3D9TestAdapter>* RendererLifecycle::s_adapters = nullptr;
D3D9TestDirect3D* RendererLifecycle::s_made = nullptr;

TEST_F(RendererLifecycle, PureDeviceFallsBackThroughTheHardwareLadder)
{
    // The flags 0x50 are hardware vertex processing, 0x40, plus the pure device bit, 0x10.
    // Refusing the pure bit alone makes the first attempt fail and the second succeed.
    adapters[0].hal.refusedBehavior = D3DCREATE_PUREDEVICE;
    ASSERT_NE(Make(), nullptr) << Error();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"CreateDevice(1, 0x50, 1) -> refused", "CreateDevice(1, 0x40, 1) -> ok"}));
    // The renderer must report the flags that worked, not those first asked for.
    EXPECT_EQ(renderer->GetBehaviorFlags(), unsigned(D3DCREATE_HARDWARE_VERTEXPROCESSING));
    EXPECT_FALSE(renderer->GetSWVertexCapable());
    EXPECT_EQ(renderer->GetAdapterFormat(), D3DFMT_X8R8G8B8);
    EXPECT_EQ(renderer->GetPresentParams().BackBufferWidth, 640u);
    EXPECT_EQ(NiRenderer::GetRenderer(), renderer);
}

TEST_F(RendererLifecycle, HardwareFailureEndsAfterSoftwareWithoutAText)
{
    // Every hardware device is refused, so the whole ladder is walked: pure, hardware, mixed
    // (0x80) and software (0x20) vertex processing. It does not go on to another device type, as
    // the first argument stays 1.
    adapters[0].hal.refused = true;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"CreateDevice(1, 0x50, 1) -> refused", "CreateDevice(1, 0x40, 1) -> refused",
                                        "CreateDevice(1, 0x80, 1) -> refused", "CreateDevice(1, 0x20, 1) -> refused"}));
    EXPECT_EQ(Error(), "");
}

TEST_F(RendererLifecycle, CreationFailureTexts)
{
    struct Case
    {
        const char* what;
        unsigned devType;
        // A plain function pointer is enough because the lambdas below capture nothing; each one
        // alters the adapter before creation.
        void (*prepare)(D3D9TestAdapter&);
        const char* text;
    };
    // Type 4 gives two different texts: the type counts as invalid while the adapter has no
    // reference device, and as a failed creation once the device exists but refuses. Type 5 under
    // the same refusal ends with the invalid type text instead.
    const Case cases[] = {
        {"invalid type", 7, [](D3D9TestAdapter&) {}, "Creation failed: Invalid 3D device type"},
        {"no reference rasteriser", 4, [](D3D9TestAdapter&) {}, "Creation failed: Invalid 3D device type"},
        {"reference refused", 4,
         [](D3D9TestAdapter& a) {
             a.ref.valid = true;
             a.ref.refused = true;
         },
         "Creation failed: Could not create reference device"},
        {"reference type 5 tries 6", 5,
         [](D3D9TestAdapter& a) {
             a.ref.valid = true;
             a.ref.refused = true;
         },
         "Creation failed: Invalid 3D device type"},
        {"one texture stage", 1, [](D3D9TestAdapter& a) { a.hal.caps.MaxTextureBlendStages = 1; },
         "Creation failed: Device does not support single-pass multi-texture"},
        {"no depth", 1, [](D3D9TestAdapter& a) { a.depthFormats.clear(); },
         "Creation failed: Could not find desired depth/stencil format"},
    };
    for (const Case& c : cases)
    {
        SetUp();
        c.prepare(adapters[0]);
        EXPECT_EQ(Make(c.devType), nullptr) << c.what;
        EXPECT_EQ(Error(), c.text) << c.what;
        TearDown();
    }
    // Without a Direct3D object.
    SetUp();
    // SetUp has just released Direct3D, so Make has to call the hook, which now answers null.
    s_adapters = nullptr;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(Error(), "Creation failed: Could not initialize DirectX9");
    // An adapter ordinal beyond the count.
    s_adapters = &adapters;
    // There is one adapter, with ordinal 0, so 3 is out of range. Getting as far as this check
    // also shows that the failed Direct3D creation above is tried again and not remembered.
    EXPECT_EQ(NiDX9Renderer::Create(640, 480, 0, nullptr, nullptr, 3, 1), nullptr);
    EXPECT_EQ(Error(), "Creation failed: Invalid Adapter");
}

TEST_F(RendererLifecycle, CapabilitiesBecomeRendererFlagsAndLimits)
{
    struct Case
    {
        DWORD textureCaps;
        DWORD blendMatrices;
        unsigned flags;
        DWORD projected;
    };
    // The first case lacks the power-of-two limit and expects 8; the third has the limit with the
    // conditional exception and expects 4; the second has the limit alone and expects neither. The
    // 2 goes with four blend matrices and is absent with two. Projected textures need a third
    // coordinate to divide by, hence COUNT3 with PROJECTED; without the capability two coordinates
    // are sent.
    const Case cases[] = {
        {0, 4, 8 | 2, D3DTTFF_COUNT2},
        {D3DPTEXTURECAPS_POW2, 2, 0, D3DTTFF_COUNT2},
        {D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_PROJECTED, 4, 4 | 2,
         D3DTTFF_COUNT3 | D3DTTFF_PROJECTED},
    };
    for (const Case& c : cases)
    {
        SetUp();
        // The adapter has to be edited between SetUp, which restores the standard one, and Make,
        // which reads it.
        adapters[0].hal.caps.TextureCaps = c.textureCaps;
        adapters[0].hal.caps.MaxVertexBlendMatrices = c.blendMatrices;
        adapters[0].hal.caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
        ASSERT_NE(Make(1), nullptr) << Error();
        EXPECT_EQ(renderer->GetFlags(), c.flags) << c.textureCaps;
        EXPECT_EQ(renderer->GetProjectedTextureFlags(), c.projected);
        EXPECT_EQ(renderer->GetPixelShaderVersion(), D3DPS_VERSION(1, 4));
        EXPECT_EQ(renderer->GetMaxBuffersPerRenderTargetGroup(), adapters[0].hal.caps.NumSimultaneousRTs);
        TearDown();
    }
}

TEST_F(RendererLifecycle, RecreateAnswersTwoOneOrZero)
{
    ASSERT_NE(Make(1), nullptr) << Error();
    // An answer of 2 means the new parameters are in force, 1 that the device was reset with the
    // former ones, and 0 that neither was achieved.
    EXPECT_EQ(renderer->Recreate(800, 600, 0, nullptr, 0, 0, 0, 0, 0, 1, 0), 2u);
    EXPECT_EQ(renderer->GetPresentParams().BackBufferWidth, 800u);
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    // Full screen at a size the display cannot show: refused before any reset.
    EXPECT_EQ(renderer->Recreate(1600, 1200, NiDX9Renderer::USE_FULLSCREEN, nullptr, 0, 0, 0, 0, 0, 1, 0), 0u);
    EXPECT_EQ(renderer->GetPresentParams().BackBufferWidth, 800u);
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    // The device refuses the new size: the former parameters come back.
    s_made->resetResult = [](const D3DPRESENT_PARAMETERS& p) {
        return p.BackBufferWidth > 900 ? D3DERR_INVALIDCALL : D3D_OK;
    };
    EXPECT_EQ(renderer->Recreate(1024, 768, 0, nullptr, 0, 0, 0, 0, 0, 1, 0), 1u);
    EXPECT_EQ(renderer->GetPresentParams().BackBufferWidth, 800u);
    // The device refuses everything.
    s_made->resetResult = [](const D3DPRESENT_PARAMETERS&) { return D3DERR_INVALIDCALL; };
    EXPECT_EQ(renderer->Recreate(640, 480, 0, nullptr, 0, 0, 0, 0, 0, 1, 0), 0u);
    // The counter counts resets that succeeded: one for 800 by 600 and one for the return to it
    // after 1024 was refused. The last attempt, where everything fails, adds nothing.
    EXPECT_EQ(renderer->GetResetCounter(), 2u);
}

// Shared by the callbacks through their data pointer, so one log shows the order between different
// functions.
struct Notes
{
    std::vector<std::string> log;
    bool refuseBefore = false;
};
bool ResetNote(bool before, void* data)
{
    auto* n = static_cast<Notes*>(data);
    n->log.push_back(before ? "before" : "after");
    // A refusal is possible in the call before a reset; the call afterwards answers true either
    // way.
    return !(before && n->refuseBefore);
}
bool SecondResetNote(bool before, void* data)
{
    static_cast<Notes*>(data)->log.push_back(before ? "second before" : "second after");
    return true;
}
bool LostNote(void* data)
{
    static_cast<Notes*>(data)->log.push_back("lost");
    return true;
}

TEST_F(RendererLifecycle, LossAndResetNotifications)
{
    ASSERT_NE(Make(1), nullptr) << Error();
    Notes notes;
    // The return value is the position in the list, and that order is also the order of the calls.
    EXPECT_EQ(renderer->AddResetNotificationFunc(&ResetNote, &notes), 0u);
    EXPECT_EQ(renderer->AddResetNotificationFunc(&SecondResetNote, &notes), 1u);
    renderer->AddLostDeviceNotificationFunc(&LostNote, &notes);
    // With a healthy device this succeeds and notifies nobody, which the log check further down
    // confirms.
    EXPECT_TRUE(renderer->LostDeviceRestore());

    // With false the device is lost and cannot be reset yet; with true, further down, it is ready
    // for a reset.
    D3D9MarkDeviceLost(renderer->GetD3DDevice(), false);
    EXPECT_FALSE(renderer->LostDeviceRestore());
    EXPECT_FALSE(renderer->LostDeviceRestore()); // notified once
    EXPECT_TRUE(renderer->IsDeviceLost());
    EXPECT_EQ(notes.log, (std::vector<std::string>{"lost"}));

    D3D9MarkDeviceLost(renderer->GetD3DDevice(), true);
    notes.refuseBefore = true;
    EXPECT_FALSE(renderer->LostDeviceRestore()); // the first notification refuses: no reset
    // A refused reset leaves the device lost and the counter at 0, so the next call can try again.
    EXPECT_TRUE(renderer->IsDeviceLost());
    EXPECT_EQ(renderer->GetResetCounter(), 0u);
    notes.refuseBefore = false;
    // Drops the entries of the refused attempt, so the next check sees one complete reset.
    notes.log.clear();
    EXPECT_TRUE(renderer->LostDeviceRestore());
    EXPECT_FALSE(renderer->IsDeviceLost());
    EXPECT_EQ(renderer->GetResetCounter(), 1u);
    // Both functions are told before the reset and both again after it. There is no second "lost",
    // as that notice belongs to the moment the loss was found.
    EXPECT_EQ(notes.log, (std::vector<std::string>{"before", "second before", "after", "second after"}));

    EXPECT_TRUE(renderer->RemoveResetNotificationFunc(&ResetNote));
    // The second removal finds nothing and says so, while the other function stays registered.
    EXPECT_FALSE(renderer->RemoveResetNotificationFunc(&ResetNote));
    notes.log.clear();
    // A reset asked for directly on a working device sends the same notifications as a recovery.
    EXPECT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(notes.log, (std::vector<std::string>{"second before", "second after"}));
}

TEST_F(RendererLifecycle, BackgroundChannelsAreClampedWhenPacked)
{
    ASSERT_NE(Make(1), nullptr) << Error();
    NiColorA color;
    renderer->GetBackgroundColor(color);
    // The starting background is mid grey with byte value 128, seen as 0x80 in the clear colours
    // of the frame tests.
    EXPECT_NEAR(color.r, 128 / 255.0f, 1e-6);
    // The colour is stored as bytes, so reading it back gives limited, rounded values: 2 becomes
    // 1, -1 becomes 0, and 0.5 * 255 = 127.5 becomes 128, which returns as about 0.50196 and not
    // 0.5.
    renderer->SetBackgroundColor(NiColorA(2.0f, -1.0f, 0.5f, 1.5f));
    renderer->GetBackgroundColor(color);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_NEAR(color.b, 128 / 255.0f, 1e-6);
    EXPECT_EQ(color.a, 1.0f);
}

TEST_F(RendererLifecycle, ShaderModelChoosesTheDefaultMaterial)
{
    struct Case
    {
        const char* name;
        DWORD vertexVersion, pixelVersion;
        bool standard;
    };
    // The standard material needs version 2.0 of both shader kinds. The last two cases each fall
    // short in one of them, so neither test can be dropped from the renderer unnoticed.
    const Case cases[] = {
        {"shader model 3.0", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), true},
        {"shader model 2.0", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), true},
        {"pixel shaders 1.4", D3DVS_VERSION(2, 0), D3DPS_VERSION(1, 4), false},
        {"vertex shaders 1.1", D3DVS_VERSION(1, 1), D3DPS_VERSION(2, 0), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Tearing down first ends the state of the framework's SetUp or of the previous case. The
        // last case is left for the framework's own TearDown.
        TearDown();
        SetUp();
        adapters[0].hal.caps.VertexShaderVersion = c.vertexVersion;
        adapters[0].hal.caps.PixelShaderVersion = c.pixelVersion;
        ASSERT_NE(Make(1), nullptr) << Error();
        // This material exists at every shader level; what varies is whether it is also the
        // default one.
        NiSingleShaderMaterial* fixed = dynamic_cast<NiSingleShaderMaterial*>(renderer->GetDefaultShaderMaterial());
        ASSERT_NE(fixed, nullptr);
        NiMaterial* current = renderer->GetDefaultMaterial();
        EXPECT_EQ(renderer->GetInitialDefaultMaterial(), current);
        EXPECT_EQ(dynamic_cast<NiStandardMaterial*>(current) != nullptr, c.standard);
        EXPECT_EQ(current == fixed, !c.standard);
        // Either way the geometry is drawn with the fixed-function shader.
        NiShaderPtr shader = new NiShader;
        // A shader planted in the fixed-function material must come out of the current material as
        // well, even where the current one is the standard material, so the latter has to pass the
        // request on.
        fixed->SetCachedShader(shader);
        EXPECT_EQ(current->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), shader);
        // The raw material pointers taken above must not be used after this line. The local smart
        // pointer keeps the shader alive, so its count can still be read; 1 means that nothing
        // else holds it.
        renderer = nullptr;
        // Destruction drops the fixed-function material's shader.
        EXPECT_EQ(shader->GetRefCount(), 1u);
    }
}

TEST_F(RendererLifecycle, DestructionReleasesTheDevice)
{
    ASSERT_NE(Make(1), nullptr) << Error();
    // A copy of the raw pointer is enough here, because the renderer class keeps its reference
    // until ReleaseDirect3D9 runs.
    D3D9TestDirect3D* d3d = s_made;
    EXPECT_EQ(d3d->References(), 2u); // the renderer's object and the device's
    EXPECT_NE(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    renderer = nullptr;
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    // The device's reference has gone with the device, and the one held by the class remains for a
    // later renderer.
    EXPECT_EQ(d3d->References(), 1u);
}

// The shader side's statics hold the renderer's render state and device: bound while it lives,
// let go with it (a pass set up after the renderer went would reach a freed render state).
TEST_F(RendererLifecycle, TheShaderStaticsAreBoundToTheRendererWhileItLives)
{
    NiDX9Renderer* made = Make(1);
    ASSERT_NE(made, nullptr) << Error();
    EXPECT_EQ(NiD3DShaderProgramCreator::GetRenderer(), made);
    EXPECT_EQ(NiD3DPass::GetRenderState(), made->GetRenderState());
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), made);

    // Unbinding by hand while the renderer lives shows that this call, and not the destructor,
    // clears each of the statics.
    NiD3DShaderInterface::ShutdownRendererStatics(made);
    EXPECT_EQ(NiD3DShaderProgramCreator::GetRenderer(), nullptr);
    EXPECT_EQ(NiD3DPass::GetRenderState(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance(), nullptr);

    // With the factory gone the query answers null, so callers may ask without checking for an
    // instance first.
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), nullptr);

    // Zero is the answer for success. After a shutdown the statics can be bound again to the same
    // renderer.
    EXPECT_EQ(NiD3DShaderInterface::InitializeRendererStatics(made), 0u);
    EXPECT_EQ(NiD3DShaderProgramCreator::GetRenderer(), made);
    EXPECT_EQ(NiD3DPass::GetRenderState(), made->GetRenderState());
    EXPECT_NE(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), made);
    // Replaces the factory's renderer without destroying the factory. It is set back so that
    // destruction below starts from the fully bound state.
    NiD3DShaderProgramFactory::SetRenderer(nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::GetRenderer(), nullptr);
    NiD3DShaderProgramFactory::SetRenderer(made);

    D3D9TestDirect3D* d3d = s_made;
    renderer = nullptr;
    EXPECT_EQ(NiD3DShaderProgramCreator::GetRenderer(), nullptr);
    EXPECT_EQ(NiD3DPass::GetRenderState(), nullptr);
    EXPECT_EQ(d3d->References(), 1u);
}

TEST_F(RendererLifecycle, ALaterRendererFindsTheLibrarysDisplayFormats)
{
    const unsigned uiFormats = NiDX9SystemDescription::GetDisplayFormatCount();
    // The library's start-up and the fixture's SetUp both add these formats, yet the list holds
    // five.
    ASSERT_EQ(uiFormats, 5u);
    ASSERT_NE(Make(1), nullptr) << Error();
    // The renderer has to go before Direct3D is released, so that no device still refers to the
    // old object.
    renderer = nullptr;
    // Releasing Direct3D keeps the formats library start-up added: the next renderer is made
    // over a new Direct3D object without adding them again.
    NiDX9Renderer::ReleaseDirect3D9();
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), uiFormats);
    ASSERT_NE(Make(1), nullptr) << Error();
    renderer = nullptr;

    // Library shutdown empties the list; start-up fills it again.
    ASSERT_TRUE(NiDX9RendererSDM::IsStarted());
    // The list is filled again straight away, which also leaves the library started for whatever
    // test runs next.
    NiDX9RendererSDM::Shutdown();
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), 0u);
    NiDX9RendererSDM::Init();
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormatCount(), uiFormats);
    // The first and last entries are checked because the order has to survive the restart as well
    // as the count.
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormats()[0], D3DFMT_A8R8G8B8);
    EXPECT_EQ(NiDX9SystemDescription::GetDisplayFormats()[4], D3DFMT_R5G6B5);
}

} // namespace
