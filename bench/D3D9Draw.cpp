// 10,000 draw calls of a small lit, textured mesh per iteration with state changes between
// them (world matrix, texture, blending, texture operation), through the OpenGL device on
// whatever GL the machine has (llvmpipe offscreen in CI); and the same on the null device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DX9.h"

namespace {

constexpr int kDraws = 10000;

struct Vertex {
  float x, y, z, nx, ny, nz, u, v;
};

struct Scene {
  IDirect3D9* d3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  IDirect3DVertexBuffer9* vb = nullptr;
  IDirect3DIndexBuffer9* ib = nullptr;
  IDirect3DTexture9* tex[2] = {};

  bool Make(bool null) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 256;
    pp.BackBufferHeight = 256;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (null) {
      device = D3D9CreateNullDevice(pp);
    } else {
      d3d = Direct3DCreate9(D3D_SDK_VERSION);
      if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device)))
        return false;
    }
    // A cube: 24 vertices, 36 indices.
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
      float a[3] = {n[f][1], n[f][2], n[f][0]}, b[3] = {n[f][2], n[f][0], n[f][1]};
      uint16_t base = static_cast<uint16_t>(v.size());
      for (int k = 0; k < 4; ++k) {
        float s = (k & 1) ? 1.0f : -1.0f, t = (k & 2) ? 1.0f : -1.0f;
        v.push_back({n[f][0] + s * a[0] + t * b[0], n[f][1] + s * a[1] + t * b[1], n[f][2] + s * a[2] + t * b[2],
                     n[f][0], n[f][1], n[f][2], (s + 1) / 2, (t + 1) / 2});
      }
      idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                             static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3)});
    }
    device->CreateVertexBuffer(static_cast<UINT>(v.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vb, nullptr);
    device->CreateIndexBuffer(static_cast<UINT>(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr);
    void* p;
    vb->Lock(0, 0, &p, 0);
    std::memcpy(p, v.data(), v.size() * sizeof(Vertex));
    vb->Unlock();
    ib->Lock(0, 0, &p, 0);
    std::memcpy(p, idx.data(), idx.size() * 2);
    ib->Unlock();
    for (int i = 0; i < 2; ++i) {
      device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex[i], nullptr);
      D3DLOCKED_RECT lr;
      tex[i]->LockRect(0, &lr, nullptr, 0);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = ((x ^ y) & 4) ? 0xFFFFFFFF : (i ? 0xFF2060C0 : 0xFFC06020);
      tex[i]->UnlockRect(0);
    }
    D3DXMATRIX view, proj;
    D3DXVECTOR3 eye(0, 0, -30), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.0f, 1.0f, 100.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &proj);
    D3DMATERIAL9 m{};
    m.Diffuse = m.Ambient = {1, 1, 1, 1};
    device->SetMaterial(&m);
    D3DLIGHT9 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = {1, 1, 1, 1};
    l.Direction = {0.3f, -0.5f, 1};
    device->SetLight(0, &l);
    device->LightEnable(0, TRUE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device->SetStreamSource(0, vb, 0, sizeof(Vertex));
    device->SetIndices(ib);
    return true;
  }

  void Frame() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    device->BeginScene();
    for (int i = 0; i < kDraws; ++i) {
      D3DXMATRIX world;
      D3DXMatrixTranslation(&world, static_cast<float>(i % 25 - 12), static_cast<float>((i / 25) % 25 - 12), static_cast<float>(i % 7));
      device->SetTransform(D3DTS_WORLD, &world);
      device->SetTexture(0, tex[i & 1]);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, (i & 2) ? TRUE : FALSE);
      device->SetTextureStageState(0, D3DTSS_COLOROP, (i & 4) ? D3DTOP_MODULATE : D3DTOP_MODULATE2X);
      device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
    }
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }

  ~Scene() {
    if (device) {
      device->SetTexture(0, nullptr);
      device->SetStreamSource(0, nullptr, 0, 0);
      device->SetIndices(nullptr);
    }
    for (auto* t : tex)
      if (t) t->Release();
    if (vb) vb->Release();
    if (ib) ib->Release();
    if (device) device->Release();
    if (d3d) d3d->Release();
  }
};

void Run(benchmark::State& state, bool null) {
  Scene scene;
  if (!scene.Make(null)) {
    state.SkipWithError("no device");
    return;
  }
  scene.Frame();  // programs made and uploads done before timing
  D3D9Counters before = D3D9GetCounters(scene.device);
  for (auto _ : state) scene.Frame();
  D3D9Counters after = D3D9GetCounters(scene.device);
  double draws = static_cast<double>(after.draws - before.draws);
  state.counters["draws_per_second"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
  state.counters["program_cache_hits"] = static_cast<double>(after.programCacheHits - before.programCacheHits);
  state.counters["program_cache_misses"] = static_cast<double>(after.programCacheMisses - before.programCacheMisses);
}

void BM_GlDevice10000Draws(benchmark::State& state) { Run(state, false); }
void BM_NullDevice10000Draws(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_GlDevice10000Draws)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NullDevice10000Draws)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("KESTRAVA_HEADLESS", "1", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
