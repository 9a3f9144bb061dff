// The game world's frame with other players in sight, run by the program itself: the client as
// built is started in this process from its own folder (its data, archives and "config.ini"),
// in the game mode on the sample zone ("-s sample_11.xml 0 0 294 world.area 0"), and each
// benchmark iteration is one frame of the game mode (`CGameWorld::Update`, the frame count and
// the message pump). Characters enter sight as the sight packets' handler makes them
// (`CGameWorld::MakePc` with the player's look, a name and a guild) on a grid in front of the
// camera, and every 250 ms each is given a move from where it stands (`StartMoveByPacket`,
// stamped 100 ms ahead of the server clock), heading round a circle of its own. The cases are
// 0, 200 and 500 characters in the same run; the empty world is the reference of the others.
//
// The device is the quiet null device (drawing nothing, recording nothing: the cost of the code
// in front of the device) unless "--world_device=gl" asks for the OpenGL device (over llvmpipe
// with LP_NUM_THREADS=0 the rasterising is done on the main thread, inside the present).
//
// Counters, in milliseconds of the main thread's CPU time per frame:
//   frame      the whole frame;
//   update     everything outside the render bracket: the world's updates before and after the
//              network (the characters, the streaming, camera, sound), the load queues, caches;
//   cull       the horizon pass (the horizon buffer and the collection of the models, terrain
//              and far terrain culled against it);
//   submit     the rest of the render bracket: the passes' culling and drawing, the lists, the
//              effects, the post effects (the device's own work on the GL device);
//   present    the end of the frame and the present (on llvmpipe: the rasterising);
//   interface  the interface's update and drawing;
//   budget     the frame's share of the 16.7 ms of one frame at 60 frames a second;
//   ratio      the frame over the empty world's frame of the same run (when one ran before);
// in microseconds:
//   submit_us  the submit per draw the device was asked for ("draws", per frame);
//   floor_us   the null device's own time for one draw: the calls a draw makes to the device
//              (declaration, streams, indices, constants, texture, render states, the draw)
//              timed on a quiet null device of its own, made for it in the same run;
//   x_floor    submit_us over floor_us;
//   char_us    the update per character in sight beyond the empty world's update (the whole
//              update over the characters when no empty world ran before);
// "allocs", the heap allocations (malloc, calloc, realloc, aligned and operator new) the main
// thread made per timed frame, "allocs_all" all of them in the case's timed frames, "allocs_none"
// the timed frames that made none and "allocs_worst" the most one timed frame made (the steady
// state is a case whose "allocs_none" is its frame count);
// "allocs_arrive" those of the "arrive_frames" frames while the case's characters' bodies load
// (after they entered sight) and "allocs_settle" those of the frames after, before the timing (the
// "walk_frames" while the loaded crowd walks for longer than a foot mark lasts, then the settling
// ones); "foot_marks", the foot marks laid and not yet faded after the timed frames;
// "KESTRAVA_BENCH_ALLOC_TRACE=N" prints the call stacks (with the frame of the case and the size)
// of the first N of them of every case on standard error, each case's after a line naming it, with
// a line for every frame that made 100 or more and the case's count at its end, to find where they
// come from ("KESTRAVA_BENCH_ALLOC_TRACE_SETTLE=N" the same for the settling frames).
// "retiring", the game objects out of sight and not yet handed to the unload thread;
// "RSS_MB", the resident memory (VmRSS) with the zone and the characters loaded; "heap_MB",
// what of it the C allocator has handed out and not had back (RSS far above it is memory freed
// but kept by the allocator, not memory still held); "decal_KB", what the decal list's kept batch
// shapes hold in their arrays; "lock_KB", the room of the renderer's lock copy (the vertex-buffer
// manager's, reserved for the batch shapes' room); "objects", the engine objects alive; and
// "visible", the geometry the renderer drew in the last frame. Repetitions with random
// interleaving make characters enter and leave sight again and again: heap_MB and objects then
// show what each cycle leaves behind. "--world_sequence=200,0,200,0" runs the cases in that
// order instead (each count once, a count again whenever it is listed again), so that the
// characters' coming and going is the same from run to run.
// Under callgrind ("valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no") only the
// timed frames are instrumented and counted: the instructions per frame of the program, steady
// on a loaded machine where the times are not. Under perf the same: with
// "KESTRAVA_BENCH_PERF_CONTROL=<fifo>" the bench writes "enable" to that control fifo before the
// timed frames and "disable" after them ("mkfifo ctl; perf record -D -1 --control fifo:ctl ...").
#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/scene/FootMark.h"
#include "client/scene/SceneObject.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/dx9/NiDX9VertexBufferManager.h"
#include "engine/main/NiRefObject.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "platform/os/FileSystem.h"
#include "platform/os/Time.h"

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WORLD_BENCH_COUNT_START()                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        CALLGRIND_START_INSTRUMENTATION;                                                                               \
        CALLGRIND_TOGGLE_COLLECT;                                                                                      \
    } while (0)
#define WORLD_BENCH_COUNT_STOP()                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        CALLGRIND_TOGGLE_COLLECT;                                                                                      \
        CALLGRIND_STOP_INSTRUMENTATION;                                                                                \
    } while (0)
#else
#define WORLD_BENCH_COUNT_START() ((void)0)
#define WORLD_BENCH_COUNT_STOP() ((void)0)
#endif

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

// ---- the heap allocations of the main thread while a timed frame runs
// The C allocator's entry points are replaced in this program by ones that count and hand over
// to the C library's own; only the thread that set the flag counts (the loader threads allocate
// as they like).
namespace
{
thread_local bool t_countAllocations = false;
thread_local bool t_inAllocationTrace = false;
uint64_t g_allocations = 0;
// Of them, those the trace's own stack walks made (counted all the same, never traced).
uint64_t g_traceAllocations = 0;
int g_allocationTracesLeft = 0;
// The timed frame of the case that runs (for the trace's lines).
long long g_allocationFrame = 0;

void CountAllocation(size_t size)
{
    if (!t_countAllocations)
        return;
    ++g_allocations;
    if (t_inAllocationTrace)
        ++g_traceAllocations;
    else if (g_allocationTracesLeft > 0)
    {
        t_inAllocationTrace = true;
        --g_allocationTracesLeft;
        void* frames[24];
        const int count = backtrace(frames, 24);
        char line[80];
        const int length = std::snprintf(line, sizeof line, "---- allocation in timed frame %lld: %zu bytes\n",
                                         g_allocationFrame, size);
        (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
        backtrace_symbols_fd(frames + 2, count > 2 ? count - 2 : 0, STDERR_FILENO);
        t_inAllocationTrace = false;
    }
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* p, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);
    void __libc_free(void* p);

    void* malloc(size_t size)
    {
        CountAllocation(size);
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        CountAllocation(count * size);
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, size_t size)
    {
        CountAllocation(size);
        return __libc_realloc(p, size);
    }
    void* memalign(size_t alignment, size_t size)
    {
        CountAllocation(size);
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(size_t alignment, size_t size)
    {
        CountAllocation(size);
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** out, size_t alignment, size_t size)
    {
        CountAllocation(size);
        void* p = __libc_memalign(alignment, size);
        if (!p)
            return ENOMEM;
        *out = p;
        return 0;
    }
    void free(void* p)
    {
        __libc_free(p);
    }
}
#endif

namespace
{
constexpr uint64_t kFirstCharacterId = 0x5000000000ull;
constexpr uint32_t kMovePeriodMs = 250;
constexpr float kBudgetMs = 1000.0f / 60.0f;
// After every body has loaded the characters walk, before the timing, for longer than what their
// walking leaves behind lasts (a foot mark fades in 1 / FADE_RATE seconds), so that the timed
// frames meet the foot marks a crowd that has been walking keeps, laid and fading every frame,
// whatever the frame's speed (a fast frame would otherwise be timed among the first marks only).
constexpr uint32_t kWalkMs = static_cast<uint32_t>(1000.0f / CFootMark::FADE_RATE) + 1000;
// Then these frames, before the timing starts.
constexpr int kSettleFrames = 30;
// Frames a case may wait for its bodies (the entity loader threads).
constexpr int kLoadFrames = 3000;

double ThreadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// VmRSS of /proc/self/status in megabytes (0 when it cannot be read).
double ResidentMegabytes()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

// The bytes the C allocator has handed out and not had back, in megabytes.
double HeapMegabytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The program's frame services, timed: what the game world asks of the client is done as the
// program does it, and the main thread's CPU time is added to the frame's parts.
class CTimedFrameServices : public CWorldFrameServices
{
public:
    struct SParts
    {
        double renderBracket = 0, cull = 0, present = 0, interface = 0;
    };
    SParts parts;

    bool BeginFrame() override
    {
        m_bracketStart = ThreadMilliseconds();
        return CWorldFrameServices::BeginFrame();
    }
    bool UpdateInterface(float delta, bool& pressedOutside) override
    {
        const double start = ThreadMilliseconds();
        const bool over = CWorldFrameServices::UpdateInterface(delta, pressedOutside);
        parts.interface += ThreadMilliseconds() - start;
        return over;
    }
    void DrawInterface(CRenderer* renderer) override
    {
        const double start = ThreadMilliseconds();
        CWorldFrameServices::DrawInterface(renderer);
        parts.interface += ThreadMilliseconds() - start;
    }
    void EndFrame() override
    {
        m_presentStart = ThreadMilliseconds();
        CWorldFrameServices::EndFrame();
    }
    void DisplayFrame() override
    {
        CWorldFrameServices::DisplayFrame();
        const double end = ThreadMilliseconds();
        parts.present += end - m_presentStart;
        parts.renderBracket += end - m_bracketStart;
    }
    // The horizon pass runs from its own step through the collection step to whichever step
    // comes next.
    void OnStep(const char* name) override
    {
        const bool collect = std::strcmp(name, "CGameWorld::Render() collect for horizon") == 0;
        if (m_bHorizon && !collect)
        {
            parts.cull += ThreadMilliseconds() - m_horizonStart;
            m_bHorizon = false;
        }
        if (std::strcmp(name, "CGameWorld::Render() horizon") == 0)
        {
            m_horizonStart = ThreadMilliseconds();
            m_bHorizon = true;
        }
    }

private:
    double m_bracketStart = 0, m_presentStart = 0, m_horizonStart = 0;
    bool m_bHorizon = false;
};

// The null device's own time for one draw, in microseconds: the calls a draw of the renderer
// makes to the device (declaration, stream, indices, vertex and pixel constants, a texture, two
// render states and the indexed draw), repeated on a quiet null device made for this alone.
double NullDevicePerDrawMicroseconds()
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 64;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.Windowed = TRUE;
    IDirect3DDevice9* device = D3D9CreateQuietNullDevice(params);
    if (!device)
        return 0.0;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DTexture9* texture = nullptr;
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    double perDraw = 0.0;
    if (SUCCEEDED(device->CreateVertexBuffer(4 * 20, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &vertices, nullptr)) &&
        SUCCEEDED(
            device->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr)) &&
        SUCCEEDED(device->CreateVertexDeclaration(elements, &declaration)) &&
        SUCCEEDED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
    {
        const float constants[4 * 8] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        constexpr int kDraws = 20000;
        const double start = ThreadMilliseconds();
        for (int i = 0; i < kDraws; ++i)
        {
            device->SetVertexDeclaration(declaration);
            device->SetStreamSource(0, vertices, 0, 20);
            device->SetIndices(indices);
            device->SetVertexShaderConstantF(0, constants, 8);
            device->SetPixelShaderConstantF(0, constants, 2);
            device->SetTexture(0, texture);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<DWORD>(i & 1));
            device->SetRenderState(D3DRS_ZWRITEENABLE, static_cast<DWORD>((i >> 1) & 1));
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        }
        perDraw = (ThreadMilliseconds() - start) * 1000.0 / kDraws;
    }
    if (texture)
        texture->Release();
    if (declaration)
        declaration->Release();
    if (indices)
        indices->Release();
    if (vertices)
        vertices->Release();
    device->Release();
    return perDraw;
}

IDirect3D9* WorldBenchNullDirect3D(UINT)
{
    auto* direct3D = new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
    direct3D->recordingDevices = false;
    return direct3D;
}

bool g_worldBenchNullDevice = true;

// The null device goes in place of the OpenGL one just before the program makes its renderer.
void WorldBenchStep(const char* step)
{
    if (g_worldBenchNullDevice && std::strcmp(step, "CreateRenderer") == 0)
    {
        NiDX9Renderer::SetDirect3DCreate9Function(&WorldBenchNullDirect3D);
        NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
        NiDX9SystemDescription::AddDisplayFormat(D3DFMT_A8R8G8B8);
    }
}

// The program played from a scratch folder holding only a link to the program's data, so that what
// the play writes (the options, the quick slots, the shader cache) never lands in the user folder
// of the program a person runs.
class CWorldBenchFolder
{
public:
    CWorldBenchFolder()
    {
        char pattern[] = "/tmp/kestrava-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_path = pattern;
        const std::filesystem::path program(KESTRAVA_CLIENT_PATH);
        std::error_code error;
        std::filesystem::create_directory_symlink(program.parent_path() / "data", m_path / "data", error);
    }
    ~CWorldBenchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }
    std::string Program() const { return m_path.empty() ? KESTRAVA_CLIENT_PATH : (m_path / "kestrava").string(); }

private:
    std::filesystem::path m_path;
};

class CWorldBench
{
public:
    bool Start()
    {
        OsSetModuleFileName(m_folder.Program());
        CGameApp::SetStepObserver(&WorldBenchStep);
        m_app = std::make_unique<CGameApp>();
        if (!m_app->Create(nullptr, SW_SHOWDEFAULT, u"-s sample_11.xml 0 0 294 world.area 0"))
            return false;
        m_app->Init();
        CGameApp::SetStepObserver(nullptr);
        if (!m_app->GetRenderer() || m_app->GetRenderer()->GetWidth() == 0)
            return false;
        m_mode = std::make_unique<CGameMode>();
        CGameWorld* world = CGameWorld::Get();
        if (!world || !world->GetPlayer())
            return false;
        world->SetFrameServices(&m_services);
        // The world comes into view and the camera settles behind the player.
        for (int i = 0; i < 60; ++i)
            m_mode->Frame();
        return true;
    }
    void Stop()
    {
        SetCharacters(0);
        if (CGameWorld::Exists())
            CGameWorld::Get()->SetFrameServices(nullptr);
        m_mode.reset();
        m_app->Shutdown();
        m_app.reset();
    }

    // Characters enter or leave sight until `count` are in it, then frames run until every
    // body has loaded.
    bool SetCharacters(int count)
    {
        CGameWorld* world = CGameWorld::Get();
        while (static_cast<int>(m_ids.size()) > count)
        {
            world->RemoveObject(m_ids.back(), true);
            m_ids.pop_back();
        }
        while (static_cast<int>(m_ids.size()) < count)
            Enter(static_cast<int>(m_ids.size()));
        m_arrival = SArrival();
        for (int frame = 0; frame < kLoadFrames && !AllLoaded(); ++frame)
        {
            m_arrival.loadAllocations += CountedFrame();
            ++m_arrival.loadFrames;
        }
        if (!AllLoaded())
            return false;
        const uint32_t walkStart = timeGetTime();
        while (count > 0 && timeGetTime() - walkStart < kWalkMs)
        {
            m_arrival.settleAllocations += CountedFrame();
            ++m_arrival.walkFrames;
        }
        // "KESTRAVA_BENCH_ALLOC_TRACE_SETTLE=N": the stacks of the settling frames' first N (their
        // frames counted from -kSettleFrames), what the timed frames would meet next.
        const char* trace = std::getenv("KESTRAVA_BENCH_ALLOC_TRACE_SETTLE");
        if (trace)
        {
            g_allocationTracesLeft = std::atoi(trace);
            std::fprintf(stderr, "==== allocations of the settling frames of the case of %d characters\n", count);
        }
        for (int frame = 0; frame < kSettleFrames; ++frame)
        {
            g_allocationFrame = frame - kSettleFrames;
            m_arrival.settleAllocations += CountedFrame();
        }
        g_allocationTracesLeft = 0;
        return true;
    }

    // The frames before a case's timing: those while its characters' bodies load, and the settling
    // ones after, with the main thread's allocations in them.
    struct SArrival
    {
        int loadFrames = 0;
        int walkFrames = 0;
        uint64_t loadAllocations = 0;
        uint64_t settleAllocations = 0;
    };
    const SArrival& Arrival() const { return m_arrival; }

    // One frame of the game mode, the moves given first when they are due.
    void Frame()
    {
        GiveMovesWhenDue();
        m_mode->Frame();
    }

    // A frame, answering the main thread's allocations in it.
    uint64_t CountedFrame()
    {
        const uint64_t before = g_allocations;
        t_countAllocations = true;
        Frame();
        t_countAllocations = false;
        return g_allocations - before;
    }

    CTimedFrameServices& Services() { return m_services; }

private:
    // The grid is laid out once, in front of the camera as it stands after the start: 25
    // columns 8 units apart, rows 8 units apart from 30 units ahead of the player.
    NiPoint3 GridPoint(int index)
    {
        CGameWorld* world = CGameWorld::Get();
        if (!m_bGridSet)
        {
            m_origin = world->GetPlayer()->GetPosition();
            NiPoint3 look(0.0f, 1.0f, 0.0f);
            if (CGameCamera* camera = m_app->GetCamera())
                camera->GetWorldDirection(look);
            look.z = 0.0f;
            const float length = std::sqrt(look.x * look.x + look.y * look.y);
            m_ahead = length > 0.01f ? NiPoint3(look.x / length, look.y / length, 0.0f) : NiPoint3(0, 1, 0);
            m_side = NiPoint3(m_ahead.y, -m_ahead.x, 0.0f);
            m_bGridSet = true;
        }
        const float column = static_cast<float>(index % 25) - 12.0f;
        const float row = static_cast<float>(index / 25);
        return m_origin + m_ahead * (30.0f + 8.0f * row) + m_side * (8.0f * column);
    }

    void Enter(int index)
    {
        CGameWorld* world = CGameWorld::Get();
        SMakeObjectInfo make;
        const NiPoint3 at = GridPoint(index);
        make.position[0] = at.x;
        make.position[1] = at.y;
        make.position[2] = at.z;
        make.direction[0] = m_ahead.x;
        make.direction[1] = m_ahead.y;
        make.id = kFirstCharacterId + static_cast<uint64_t>(index);
        make.name = "Walker" + std::to_string(index);
        make.guildName = "Bench";
        make.look = *CGameInfo::Get()->GetPlayerAppearance();
        world->MakePc(make);
        m_ids.push_back(make.id);
    }

    bool AllLoaded()
    {
        for (uint64_t id : m_ids)
        {
            auto* object = dynamic_cast<CGameObject*>(CGameWorld::Get()->FindGameObjectById(id));
            if (!object || !object->GetSceneObject() || !object->GetSceneObject()->IsLoaded())
                return false;
        }
        return true;
    }

    // Every period of the clock each character gets a move from where it stands, its heading
    // turning 1.5 radians a second from a start of its own.
    void GiveMovesWhenDue()
    {
        const uint32_t now = timeGetTime();
        if (m_bMovesStarted && static_cast<int32_t>(now - m_nextMove) < 0)
            return;
        m_bMovesStarted = true;
        m_nextMove = now + kMovePeriodMs;
        CGameWorld* world = CGameWorld::Get();
        const uint32_t server = static_cast<uint32_t>(CGameInfo::Get()->GetServerTime());
        const float seconds = static_cast<float>(now) / 1000.0f;
        for (size_t i = 0; i < m_ids.size(); ++i)
        {
            auto* object = dynamic_cast<CGameObject*>(world->FindGameObjectById(m_ids[i]));
            if (!object)
                continue;
            SMoveRecord move;
            move.time = server + 100;
            const NiPoint3& at = object->GetPosition();
            move.position[0] = at.x;
            move.position[1] = at.y;
            move.position[2] = at.z;
            const float heading = static_cast<float>(i) * 0.7f + 1.5f * seconds;
            move.direction[0] = std::sin(heading);
            move.direction[1] = -std::cos(heading);
            move.mv[0] = 45.0f;
            move.mv[1] = 1.0f;
            world->StartMoveByPacket(m_ids[i], move);
        }
    }

    CWorldBenchFolder m_folder;
    std::unique_ptr<CGameApp> m_app;
    std::unique_ptr<CGameMode> m_mode;
    CTimedFrameServices m_services;
    std::vector<uint64_t> m_ids;
    bool m_bGridSet = false;
    NiPoint3 m_origin, m_ahead, m_side;
    bool m_bMovesStarted = false;
    uint32_t m_nextMove = 0;
    SArrival m_arrival;
};

CWorldBench* g_worldBench = nullptr;
// The empty world's frame and update of this run (negative until a case without characters ran).
double g_emptyFrameMs = -1.0;
double g_emptyUpdateMs = -1.0;

IDirect3DDevice9* ProgramDevice()
{
    auto* renderer = NiDX9Renderer::GetRenderer() ? dynamic_cast<NiDX9Renderer*>(NiRenderer::GetRenderer()) : nullptr;
    return renderer ? renderer->GetD3DDevice() : nullptr;
}

// perf's control fifo, when the caller named one: sampling only over the timed frames.
void PerfControl(const char* command)
{
    const char* fifo = std::getenv("KESTRAVA_BENCH_PERF_CONTROL");
    if (!fifo || !*fifo)
        return;
    if (FILE* control = std::fopen(fifo, "w"))
    {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
}

void BM_WorldFrame(benchmark::State& state)
{
    CWorldBench& bench = *g_worldBench;
    const int characters = static_cast<int>(state.range(0));
    if (!bench.SetCharacters(characters))
    {
        state.SkipWithError("the characters' bodies did not load");
        return;
    }
    CTimedFrameServices& services = bench.Services();
    services.parts = CTimedFrameServices::SParts();
    const double floorUs = NullDevicePerDrawMicroseconds();
    IDirect3DDevice9* device = ProgramDevice();
    const uint64_t drawsBefore = device ? D3D9GetCounters(device).draws : 0;
    const char* trace = std::getenv("KESTRAVA_BENCH_ALLOC_TRACE");
    if (trace)
    {
        g_allocationTracesLeft = std::atoi(trace);
        // Each case's stacks follow a line of its own, so that a burst is found in its case.
        std::fprintf(stderr, "==== allocations of the case of %d characters\n", characters);
    }
    g_allocations = 0;
    g_traceAllocations = 0;
    double frameTotal = 0;
    int64_t frames = 0;
    int64_t framesWithoutAllocations = 0;
    uint64_t worstFrameAllocations = 0;
    PerfControl("enable");
    WORLD_BENCH_COUNT_START();
    for (auto _ : state)
    {
        const uint64_t allocationsBefore = g_allocations;
        g_allocationFrame = frames;
        const double start = ThreadMilliseconds();
        t_countAllocations = true;
        bench.Frame();
        t_countAllocations = false;
        frameTotal += ThreadMilliseconds() - start;
        const uint64_t frameAllocations = g_allocations - allocationsBefore;
        if (frameAllocations == 0)
            ++framesWithoutAllocations;
        worstFrameAllocations = std::max(worstFrameAllocations, frameAllocations);
        if (trace && frameAllocations >= 100)
            std::fprintf(stderr, "==== frame %lld made %llu allocations\n", static_cast<long long>(frames),
                         static_cast<unsigned long long>(frameAllocations));
        ++frames;
    }
    WORLD_BENCH_COUNT_STOP();
    PerfControl("disable");
    g_allocationTracesLeft = 0;
    if (trace)
        std::fprintf(stderr, "==== %llu allocations in the case, %llu of them by the trace's stack walks\n",
                     static_cast<unsigned long long>(g_allocations),
                     static_cast<unsigned long long>(g_traceAllocations));
    const uint64_t draws = device ? D3D9GetCounters(device).draws - drawsBefore : 0;
    const CTimedFrameServices::SParts& p = services.parts;
    const double n = frames ? static_cast<double>(frames) : 1.0;
    const auto ms = [&](double total) { return benchmark::Counter(total / n); };
    state.counters["frame"] = ms(frameTotal);
    state.counters["update"] = ms(frameTotal - p.renderBracket);
    state.counters["cull"] = ms(p.cull);
    state.counters["submit"] = ms(p.renderBracket - p.cull - p.present - p.interface);
    state.counters["present"] = ms(p.present);
    state.counters["interface"] = ms(p.interface);
    state.counters["budget"] = benchmark::Counter(frameTotal / n / kBudgetMs);
    const double frameMs = frameTotal / n;
    const double updateMs = (frameTotal - p.renderBracket) / n;
    const double submitMs = (p.renderBracket - p.cull - p.present - p.interface) / n;
    const double drawsPerFrame = static_cast<double>(draws) / n;
    const double submitUs = drawsPerFrame > 0 ? submitMs * 1000.0 / drawsPerFrame : 0.0;
    if (characters == 0)
    {
        g_emptyFrameMs = frameMs;
        g_emptyUpdateMs = updateMs;
    }
    state.counters["ratio"] = benchmark::Counter(g_emptyFrameMs > 0 ? frameMs / g_emptyFrameMs : 0.0);
    state.counters["draws"] = benchmark::Counter(drawsPerFrame);
    state.counters["submit_us"] = benchmark::Counter(submitUs);
    state.counters["floor_us"] = benchmark::Counter(floorUs);
    state.counters["x_floor"] = benchmark::Counter(floorUs > 0 ? submitUs / floorUs : 0.0);
    if (characters > 0)
    {
        const double base = g_emptyUpdateMs >= 0 ? g_emptyUpdateMs : 0.0;
        state.counters["char_us"] = benchmark::Counter((updateMs - base) * 1000.0 / characters);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations) / n);
    // The whole count too: a rate below one shows as thousandths ("8.33333m" is 1 in 120 frames).
    state.counters["allocs_all"] = benchmark::Counter(static_cast<double>(g_allocations));
    state.counters["allocs_none"] = benchmark::Counter(static_cast<double>(framesWithoutAllocations));
    state.counters["allocs_worst"] = benchmark::Counter(static_cast<double>(worstFrameAllocations));
    // Those of the frames before the timing: while the case's characters arrive, and settling.
    state.counters["arrive_frames"] = benchmark::Counter(bench.Arrival().loadFrames);
    state.counters["walk_frames"] = benchmark::Counter(bench.Arrival().walkFrames);
    state.counters["foot_marks"] =
        benchmark::Counter(static_cast<double>(CFootMark::GetDecalsOutCount(0) + CFootMark::GetDecalsOutCount(1)));
    state.counters["allocs_arrive"] = benchmark::Counter(static_cast<double>(bench.Arrival().loadAllocations));
    state.counters["allocs_settle"] = benchmark::Counter(static_cast<double>(bench.Arrival().settleAllocations));
    state.counters["RSS_MB"] = benchmark::Counter(ResidentMegabytes());
    state.counters["heap_MB"] = benchmark::Counter(HeapMegabytesInUse());
    if (CRenderer* gameRenderer = CGameApp::Get() ? CGameApp::Get()->GetRenderer() : nullptr)
    {
        state.counters["decal_KB"] =
            benchmark::Counter(static_cast<double>(gameRenderer->GetDecalShapeBytes()) / 1024.0);
        const NiDX9VertexBufferManager* lockCopy =
            gameRenderer->GetEngineRenderer() ? gameRenderer->GetEngineRenderer()->GetVBManager() : nullptr;
        if (lockCopy)
            state.counters["lock_KB"] = benchmark::Counter(static_cast<double>(lockCopy->GetScratchSize()) / 1024.0);
    }
    state.counters["objects"] = benchmark::Counter(NiRefObject::GetTotalObjectCount());
    state.counters["retiring"] = benchmark::Counter(static_cast<double>(CGameWorld::Get()->GetRetiringObjectCount()));
    state.counters["visible"] = benchmark::Counter(CRenderer::GetRenderCount());
    state.SetLabel(g_worldBenchNullDevice ? "null device" : "GL device");
}
} // namespace

int main(int argc, char** argv)
{
    // "--world_device=gl" draws on the OpenGL device, "--world_sequence=" lists the cases; the
    // rest is google-benchmark's.
    // Once: backtrace loads its unwinder (allocating) at its first call.
    {
        void* frame[2];
        (void)backtrace(frame, 2);
    }
    std::vector<int> sequence{0, 200, 500};
    const char* sequenceFlag = "--world_sequence=";
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--world_device=gl") == 0)
            g_worldBenchNullDevice = false;
        else if (std::strcmp(argv[i], "--world_device=null") == 0)
            g_worldBenchNullDevice = true;
        else if (std::strncmp(argv[i], sequenceFlag, std::strlen(sequenceFlag)) == 0)
        {
            sequence.clear();
            for (const char* p = argv[i] + std::strlen(sequenceFlag); *p;)
            {
                char* end = nullptr;
                const long count = std::strtol(p, &end, 10);
                if (end == p || count < 0 || count > 2000)
                {
                    std::fprintf(stderr, "--world_sequence: counts of characters from 0 to 2000, comma-separated\n");
                    return 1;
                }
                sequence.push_back(static_cast<int>(count));
                p = *end == ',' ? end + 1 : end;
            }
        }
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // No window on the screen and no sound unless the caller asks for them.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("KESTRAVA_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    timeBeginPeriod(1);
    CWorldBench bench;
    if (!bench.Start())
    {
        std::fprintf(stderr, "the client did not start in the game mode on the sample zone\n");
        return 1;
    }
    g_worldBench = &bench;
    const int iterations = g_worldBenchNullDevice ? 120 : 20;
    for (int count : sequence)
        benchmark::RegisterBenchmark("BM_WorldFrame", BM_WorldFrame)
            ->ArgName("characters")
            ->Arg(count)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    g_worldBench = nullptr;
    bench.Stop();
    benchmark::Shutdown();
    return 0;
}
