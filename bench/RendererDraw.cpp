// 2,000 textured quads in 50 property states drawn through NiDX9Renderer (pass loop, render
// state cache, packing checks) on the null device with its call log off, against the same
// device calls made directly: the calls one renderer frame makes are recorded once and replayed
// as plain device calls. BM_RendererOverDirect times both in turn in the same run and gives
// their ratio; the counters give the device calls per draw of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"

namespace
{
// kShapes is a whole multiple of kStates, so the integer division i * kStates / kShapes in Make
// gives every state a run of 40 consecutive shapes: shape 39 gives 1950 / 2000 = 0, shape 40 gives
// 1, and shape 1999 gives 49.
constexpr unsigned kShapes = 2000;
constexpr unsigned kStates = 50;

// The block is raw memory from NiMemAlloc and std::copy assigns into it without running
// constructors, so T must be a plain value type. The caller receives the block and nothing here
// frees it.
template <class T>
T* BenchArray(std::initializer_list<T> values)
{
    T* out = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    std::copy(values.begin(), values.end(), out);
    return out;
}

// Has the signature that SetDirect3DCreate9Function takes; the version argument is ignored and
// every call makes a new object with one standard adapter.
IDirect3D9* BenchDirect3D(UINT)
{
    return new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
}

// One recorded device call, ready to be made again.
struct DeviceOp
{
    enum Kind
    {
        RENDER_STATE,
        STAGE_STATE,
        SAMPLER_STATE,
        TRANSFORM,
        TEXTURE,
        STREAM,
        INDICES,
        FVF,
        MATERIAL,
        LIGHT_ENABLE,
        DRAW_INDEXED,
        CLEAR,
        BEGIN,
        END,
        PRESENT,
        VIEWPORT
    } kind;
    // The meaning of the operands depends on kind. Most calls use a, b and c in argument order,
    // but a draw keeps the primitive type in a, the base vertex in base, the minimum index, vertex
    // count and start index in d, e and f, and the primitive count in c. The base vertex has a
    // field of its own because Direct3D takes it as a signed number.
    unsigned a = 0, b = 0, c = 0;
    int base = 0;
    unsigned d = 0, e = 0, f = 0;
};

// Holds the scene, the recorded frame and the resources for replaying it. Make has to succeed
// before RendererFrame or DirectFrame is called; a null renderer is the sign that it did not.
struct Bench
{
    NiDX9RendererPtr renderer;
    std::vector<NiPointer<NiTriShape>> shapes;
    NiCameraPtr camera;
    std::vector<DeviceOp> ops;
    // Counts the whole recorded frame, so it equals ops.size() plus skippedCalls once Make has
    // parsed the log.
    unsigned rendererCalls = 0;
    unsigned skippedCalls = 0;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DTexture9* textures[2] = {};

    bool Make()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine(nullptr);
        // Has to come before Create, which otherwise would not get its Direct3D object from
        // BenchDirect3D.
        NiDX9Renderer::SetDirect3DCreate9Function(&BenchDirect3D);
        NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
        renderer = NiDX9Renderer::Create(256, 256, 0, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX);
        if (!renderer)
            return false;
        NiTexture* textureOf[2];
        for (int t = 0; t < 2; t++)
        {
            NiPixelData* pixels = new NiPixelData(16, 16, NiPixelFormat::BGRA32, 1);
            // 16 x 16 pixels of four bytes each are 1,024 bytes. The two fill values give the two
            // textures different contents.
            std::memset(pixels->GetPixels(), t ? 0x80 : 0xC0, 16 * 16 * 4);
            textureOf[t] = NiSourceTexture::Create(pixels);
        }
        // 50 states: two textures, blending on or off, and a material colour of its own each.
        std::vector<NiPropertyStatePtr> states;
        // Bit 0 of s picks the texture and bit 1 the blending, so the combinations repeat every
        // four states: s = 5 has texture 1 without blending, s = 6 has texture 0 with it. The
        // texture therefore changes at every step from one state to the next. The diffuse colour
        // runs from (0, 0.5, 1) at s = 0 through (0.5, 0.5, 0.5) at s = 25.
        for (unsigned s = 0; s < kStates; s++)
        {
            NiPropertyStatePtr state = new NiPropertyState;
            NiTexturingProperty* texturing = new NiTexturingProperty;
            texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
            texturing->SetBaseMap(new NiTexturingProperty::Map(textureOf[s & 1], 0));
            state->SetProperty(texturing);
            NiAlphaProperty* alpha = new NiAlphaProperty;
            alpha->SetAlphaBlending((s & 2) != 0);
            state->SetProperty(alpha);
            NiMaterialProperty* material = new NiMaterialProperty;
            material->SetDiffuseColor(NiColor(s / float(kStates), 0.5f, 1.0f - s / float(kStates)));
            state->SetProperty(material);
            states.push_back(state);
        }
        // One empty effect state is shared by all shapes, so lights and effects do not vary
        // between draws.
        NiDynamicEffectStatePtr effects = new NiDynamicEffectState;
        for (unsigned i = 0; i < kShapes; i++)
        {
            // Every shape gets its own geometry data, so nothing is shared between draws. The
            // triangles 0-1-2 and 2-1-3 share the edge 1-2 and are both counter-clockwise seen
            // from +z, the side the camera is on.
            NiTriShapeData* data =
                new NiTriShapeData(4, BenchArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}),
                                   BenchArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr,
                                   BenchArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}}), 1, 0, 2,
                                   BenchArray<unsigned short>({0, 1, 2, 2, 1, 3}));
            data->SetConsistency(NiGeometryData::STATIC);
            NiPointer<NiTriShape> shape = new NiTriShape(data);
            // Lays the shapes out in 40 rows of 50, from (-25, -20) for shape 0 to (24, 19) for
            // shape 1999. The translation is local until Update computes the world transform from
            // it.
            shape->SetTranslate(float(i % 50) - 25.0f, float(i / 50) - 20.0f, 0.0f);
            shape->Update(0.0f);
            // Sorted by state, as a sorter hands them over.
            shape->SetPropertyState(states[i * kStates / kShapes]);
            shape->SetEffectState(effects);
            shapes.push_back(shape);
        }
        camera = new NiCamera;
        // The columns are the camera's view direction, up and right axes, so it looks down -z from
        // z = 60. The frustum's half width of 0.5 at distance 1 becomes 30 at the quads, which
        // covers the whole grid.
        NiMatrix3 rotation;
        rotation.SetCol(0, NiPoint3(0, 0, -1));
        rotation.SetCol(1, NiPoint3(0, 1, 0));
        rotation.SetCol(2, NiPoint3(1, 0, 0));
        camera->SetRotate(rotation);
        camera->SetTranslate(0, 0, 60);
        camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false));
        camera->Update(0.0f);

        // Two frames pack everything and settle the caches; the third is recorded.
        RendererFrame();
        RendererFrame();
        // Drops the calls of device creation and of the first two frames, so that the log holds
        // exactly one settled frame.
        D3D9ClearCallLog(renderer->GetD3DDevice());
        RendererFrame();
        const std::vector<std::string> log = D3D9GetCallLog(renderer->GetD3DDevice());
        // Goes off after the log has been copied and before the direct resources are made, so
        // neither their creation nor any timed frame spends time on recording.
        D3D9SetCallRecording(renderer->GetD3DDevice(), false);
        rendererCalls = static_cast<unsigned>(log.size());
        MakeDirectResources();
        for (const std::string& call : log)
            Parse(call);
        return true;
    }

    // The same sequence serves the warm-up, the recording and the timing, so the recorded calls
    // stand for what is timed. Shapes go straight to Do_RenderShape in vector order, with no
    // culling or sorting here, which keeps the runs of equal state that Make set up.
    void RendererFrame()
    {
        renderer->BeginFrame();
        renderer->BeginUsingDefaultRenderTargetGroup(7);
        renderer->SetCameraData(camera);
        for (NiTriShape* shape : shapes)
            renderer->Do_RenderShape(shape);
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }

    // The vertex buffer has room for four vertices of 32 bytes for each shape, 256,000 bytes in
    // all; the 32 is also the stride DirectFrame passes to SetStreamSource, so the two must change
    // together. The index buffer holds six 16-bit indices. Nothing is written into these
    // resources: the replay only binds them.
    void MakeDirectResources()
    {
        IDirect3DDevice9* device = renderer->GetD3DDevice();
        device->CreateVertexBuffer(4 * 32 * kShapes, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &vb, nullptr);
        device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr);
        for (IDirect3DTexture9*& texture : textures)
            device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    }

    // Turns one log line into a DeviceOp by trying each call's format in turn. A format counts as
    // matched only when sscanf fills all its fields: "SetRenderState(7, 1)" fills two and gives a
    // = 7, b = 1. The opening bracket in "SetTexture(" keeps it from matching
    // SetTextureStageState. Matrices, materials and other payloads are not kept.
    void Parse(const std::string& call)
    {
        DeviceOp op{};
        const char* s = call.c_str();
        if (std::sscanf(s, "SetRenderState(%u, %u)", &op.a, &op.b) == 2)
            op.kind = DeviceOp::RENDER_STATE;
        else if (std::sscanf(s, "SetTextureStageState(%u, %u, %u)", &op.a, &op.b, &op.c) == 3)
            op.kind = DeviceOp::STAGE_STATE;
        else if (std::sscanf(s, "SetSamplerState(%u, %u, %u)", &op.a, &op.b, &op.c) == 3)
            op.kind = DeviceOp::SAMPLER_STATE;
        else if (std::sscanf(s, "SetTransform(%u", &op.a) == 1)
            op.kind = DeviceOp::TRANSFORM;
        else if (std::sscanf(s, "SetTexture(%u", &op.a) == 1)
        {
            op.kind = DeviceOp::TEXTURE;
            // The text from the comma on identifies the texture. A new text gets the map's size
            // before insertion as its number, and a known one keeps its number. The lowest bit
            // then picks one of the two direct textures, so a third distinct text gets number 2
            // and shares textures[0].
            op.b = textureTags.emplace(call.substr(call.find(',')), unsigned(textureTags.size())).first->second & 1;
        }
        else if (std::sscanf(s, "SetStreamSource(%u", &op.a) == 1)
            op.kind = DeviceOp::STREAM;
        else if (call.rfind("SetIndices", 0) == 0)
            op.kind = DeviceOp::INDICES;
        else if (std::sscanf(s, "SetFVF(0x%x)", &op.a) == 1)
            op.kind = DeviceOp::FVF;
        else if (call.rfind("SetMaterial", 0) == 0)
            op.kind = DeviceOp::MATERIAL;
        else if (std::sscanf(s, "LightEnable(%u, %u)", &op.a, &op.b) == 2)
            op.kind = DeviceOp::LIGHT_ENABLE;
        else if (std::sscanf(s, "DrawIndexedPrimitive(%u, %d, %u, %u, %u, %u)", &op.a, &op.base, &op.d, &op.e, &op.f,
                             &op.c) == 6)
            op.kind = DeviceOp::DRAW_INDEXED;
        else if (call.rfind("Clear", 0) == 0)
            op.kind = DeviceOp::CLEAR;
        else if (call.rfind("BeginScene", 0) == 0)
            op.kind = DeviceOp::BEGIN;
        else if (call.rfind("EndScene", 0) == 0)
            op.kind = DeviceOp::END;
        else if (call.rfind("Present", 0) == 0)
            op.kind = DeviceOp::PRESENT;
        else if (call.rfind("SetViewport", 0) == 0)
            op.kind = DeviceOp::VIEWPORT;
        else
        {
            // A call with no matching format is left out of the replay but still counted. A figure
            // above zero means the direct frame makes fewer calls than the renderer's, so the
            // ratio has to be read with that in mind.
            skippedCalls++;
            return;
        }
        ops.push_back(op);
    }

    [[gnu::noinline]] void DirectFrame()
    {
        IDirect3DDevice9* device = renderer->GetD3DDevice();
        D3DMATRIX world = {};
        world._11 = world._22 = world._33 = world._44 = 1.0f;
        D3DMATERIAL9 material = {};
        D3DVIEWPORT9 viewport = {0, 0, 256, 256, 0.0f, 1.0f};
        for (const DeviceOp& op : ops)
        {
            switch (op.kind)
            {
            case DeviceOp::RENDER_STATE: device->SetRenderState(D3DRENDERSTATETYPE(op.a), op.b); break;
            case DeviceOp::STAGE_STATE: device->SetTextureStageState(op.a, D3DTEXTURESTAGESTATETYPE(op.b), op.c); break;
            case DeviceOp::SAMPLER_STATE: device->SetSamplerState(op.a, D3DSAMPLERSTATETYPE(op.b), op.c); break;
            case DeviceOp::TRANSFORM:
                // Moves the matrix on before each use, so no two successive SetTransform calls
                // pass the same values.
                world._41 += 1.0f;
                device->SetTransform(D3DTRANSFORMSTATETYPE(op.a), &world);
                break;
            case DeviceOp::TEXTURE: device->SetTexture(op.a, textures[op.b]); break;
            case DeviceOp::STREAM: device->SetStreamSource(op.a, vb, 0, 32); break;
            case DeviceOp::INDICES: device->SetIndices(ib); break;
            case DeviceOp::FVF: device->SetFVF(op.a); break;
            case DeviceOp::MATERIAL: device->SetMaterial(&material); break;
            case DeviceOp::LIGHT_ENABLE: device->LightEnable(op.a, op.b); break;
            case DeviceOp::DRAW_INDEXED:
                device->DrawIndexedPrimitive(D3DPRIMITIVETYPE(op.a), op.base, op.d, op.e, op.f, op.c);
                break;
            case DeviceOp::CLEAR: device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0); break;
            case DeviceOp::BEGIN: device->BeginScene(); break;
            case DeviceOp::END: device->EndScene(); break;
            case DeviceOp::PRESENT: device->Present(nullptr, nullptr, nullptr, nullptr); break;
            case DeviceOp::VIEWPORT: device->SetViewport(&viewport); break;
            }
        }
    }

    std::map<std::string, unsigned> textureTags;
};

// Builds the bench on first use and shares it between all the benchmarks, so the set-up runs once,
// and a failed one is not tried again. The object is never deleted, so the renderer is not torn
// down by static destructors at exit.
Bench& TheBench()
{
    static Bench* s_bench = [] {
        Bench* bench = new Bench;
        if (!bench->Make())
            std::fprintf(stderr, "no renderer: %s\n", NiDX9Renderer::GetLastErrorString());
        return bench;
    }();
    return *s_bench;
}

// The per-draw figures spread the whole frame's calls over the 2,000 draws, including those made
// once a frame: ten such calls add 0.005.
void Counters(benchmark::State& state, const Bench& bench)
{
    state.counters["draws/frame"] = double(kShapes);
    state.counters["renderer calls/draw"] = double(bench.rendererCalls) / kShapes;
    state.counters["direct calls/draw"] = double(bench.ops.size()) / kShapes;
    state.counters["calls not replayed"] = double(bench.skippedCalls);
}

void BM_RendererFrame(benchmark::State& state)
{
    // Fetched before the timed loop, so that building the scene is not measured.
    Bench& bench = TheBench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
        bench.RendererFrame();
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
    Counters(state, bench);
}

void BM_DirectFrame(benchmark::State& state)
{
    Bench& bench = TheBench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
        bench.DirectFrame();
    // Counts the same 2,000 items a frame as BM_RendererFrame, which makes the two item rates
    // directly comparable.
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapes);
    Counters(state, bench);
}

// Both frames in turn, so that a loaded machine slows both alike.
void BM_RendererOverDirect(benchmark::State& state)
{
    Bench& bench = TheBench();
    if (!bench.renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration renderer{}, direct{};
    for (auto _ : state)
    {
        const Clock::time_point t0 = Clock::now();
        bench.RendererFrame();
        // Ends the renderer's span and starts the direct one, so one clock reading serves both.
        const Clock::time_point t1 = Clock::now();
        bench.DirectFrame();
        renderer += t1 - t0;
        direct += Clock::now() - t1;
    }
    // A ratio of the summed times, not a mean of per-iteration ratios, so longer iterations weigh
    // more. The divisor falls back to 1 when no direct time was measured.
    state.counters["renderer/direct"] = double(renderer.count()) / double(direct.count() ? direct.count() : 1);
    state.counters["renderer ms/frame"] =
        std::chrono::duration<double, std::milli>(renderer).count() / double(state.iterations());
    state.counters["direct ms/frame"] =
        std::chrono::duration<double, std::milli>(direct).count() / double(state.iterations());
    Counters(state, bench);
}

// Real time makes the library base its iteration count and item rates on wall time, as the steady
// clock in BM_RendererOverDirect does.
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RendererOverDirect)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
