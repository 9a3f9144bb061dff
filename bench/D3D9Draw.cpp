// 10,000 draw calls of a small lit, textured mesh per iteration with state changes between
// them (world matrix, texture, blending, texture operation), through the OpenGL device on
// whatever GL the machine has (llvmpipe offscreen in CI); the same frame made by a plain OpenGL
// program (the reference: what the device costs over the GL it drives); and the same on the null
// device. Rates are per second of real time (the GL driver draws on threads of its own).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// Shared by the device and the plain OpenGL frames, so one iteration stands for the same number of
// draws in each of them.
constexpr int kDraws = 10000;

// Eight floats, 32 bytes, with no padding. The order must match the FVF set in Scene::Make
// (position, normal, one texture coordinate pair) and the byte offsets 0, 12 and 24 in
// RawGl::MakeMesh.
struct Vertex
{
    float x, y, z, nx, ny, nz, u, v;
};

// A cube: 24 vertices, 36 indices.
void CubeMesh(std::vector<Vertex>* out, std::vector<uint16_t>* indices)
{
    std::vector<Vertex>& v = *out;
    std::vector<uint16_t>& idx = *indices;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        // The two edge directions of a face are its normal with the components rotated by one and
        // by two places. For the normal (1, 0, 0) they are a = (0, 0, 1) and b = (0, 1, 0), so
        // corner k = 0 lies at (1, -1, -1) with texture coordinates (0, 0) and k = 3 at (1, 1, 1)
        // with (1, 1).
        float a[3] = {n[f][1], n[f][2], n[f][0]}, b[3] = {n[f][2], n[f][0], n[f][1]};
        // Corners are not shared between faces, because each face needs its own normal. Face 2
        // therefore starts at vertex 8 and gets the indices 8, 9, 10 and 10, 9, 11.
        uint16_t base = static_cast<uint16_t>(v.size());
        for (int k = 0; k < 4; ++k)
        {
            float s = (k & 1) ? 1.0f : -1.0f, t = (k & 2) ? 1.0f : -1.0f;
            v.push_back({n[f][0] + s * a[0] + t * b[0], n[f][1] + s * a[1] + t * b[1], n[f][2] + s * a[2] + t * b[2],
                         n[f][0], n[f][1], n[f][2], (s + 1) / 2, (t + 1) / 2});
        }
        idx.insert(idx.end(),
                   {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                    static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3)});
    }
}

// Bit 2 of x ^ y makes a checkerboard of 4 x 4 texel squares: (0, 0) and (4, 4) take the texture's
// colour, (4, 0) is white. The value is laid out as ARGB in 32 bits, which is what both
// D3DFMT_A8R8G8B8 and, on a little-endian machine, GL_BGRA with unsigned bytes expect.
uint32_t TexelOf(int texture, int x, int y)
{
    return ((x ^ y) & 4) ? 0xFFFFFFFF : (texture ? 0xFF2060C0 : 0xFFC06020);
}

// Holds one reference to each object it made. The members start null, so the destructor can also
// clean up after a Make that stopped early. With the null device, d3d stays null.
struct Scene
{
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DTexture9* tex[2] = {};

    bool Make(bool null)
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 256;
        pp.BackBufferHeight = 256;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        // Present must not wait for the display's refresh, or the rate would measure the refresh
        // and not the draws. RawGl sets a swap interval of 0 for the same reason.
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (null)
        {
            device = D3D9CreateNullDevice(pp);
            if (device)
                D3D9SetCallRecording(device, false); // the device's own cost, not its log's
        }
        else
        {
            d3d = Direct3DCreate9(D3D_SDK_VERSION);
            if (!d3d || FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                                 &device)))
                return false;
        }
        std::vector<Vertex> v;
        std::vector<uint16_t> idx;
        CubeMesh(&v, &idx);
        device->CreateVertexBuffer(static_cast<UINT>(v.size() * sizeof(Vertex)), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                   &vb, nullptr);
        device->CreateIndexBuffer(static_cast<UINT>(idx.size() * 2), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                  D3DPOOL_MANAGED, &ib, nullptr);
        void* p;
        vb->Lock(0, 0, &p, 0);
        std::memcpy(p, v.data(), v.size() * sizeof(Vertex));
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        std::memcpy(p, idx.data(), idx.size() * 2);
        ib->Unlock();
        for (int i = 0; i < 2; ++i)
        {
            device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex[i], nullptr);
            D3DLOCKED_RECT lr;
            tex[i]->LockRect(0, &lr, nullptr, 0);
            // Rows are stepped by the locked pitch, which may be larger than the 16 * 4 bytes of
            // one row.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch)[x] = TexelOf(i, x, y);
            tex[i]->UnlockRect(0);
        }
        D3DXMATRIX view, proj;
        // From 30 units away, half the 0.8 radian field of view covers 30 * tan(0.4), about 12.7
        // units, so the grid of cubes from -12 to 12 nearly fills the picture. The depths, 30 to
        // 36 for the cubes' centres, lie well inside the near and far planes at 1 and 100. RawGl
        // builds the same view by hand, so a change here must be made there as well.
        D3DXVECTOR3 eye(0, 0, -30), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.0f, 1.0f, 100.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &proj);
        D3DMATERIAL9 m{};
        // No ambient light is set, so the lit colour comes from the diffuse term alone. That is
        // why the shader in RawGl computes nothing else.
        m.Diffuse = m.Ambient = {1, 1, 1, 1};
        device->SetMaterial(&m);
        D3DLIGHT9 l{};
        l.Type = D3DLIGHT_DIRECTIONAL;
        l.Diffuse = {1, 1, 1, 1};
        l.Direction = {0.3f, -0.5f, 1};
        device->SetLight(0, &l);
        device->LightEnable(0, TRUE);
        // The vertex format, stream, indices, light and material are set once and stay in force on
        // the device. Frame relies on them and sets only what changes from draw to draw.
        device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        device->SetStreamSource(0, vb, 0, sizeof(Vertex));
        device->SetIndices(ib);
        return true;
    }

    // Out of line, as RawGl::Frame, so that a profiler can count the work per frame.
    [[gnu::noinline]] void Frame()
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
        device->BeginScene();
        for (int i = 0; i < kDraws; ++i)
        {
            D3DXMATRIX world;
            // The cubes fill a 25 x 25 grid that starts over every 625 draws, so 10,000 draws
            // cover each place 16 times, at depths from 0 to 6. Draw 30 lands at x = 5 - 12 = -7,
            // y = 1 - 12 = -11, z = 2.
            D3DXMatrixTranslation(&world, static_cast<float>(i % 25 - 12), static_cast<float>((i / 25) % 25 - 12),
                                  static_cast<float>(i % 7));
            device->SetTransform(D3DTS_WORLD, &world);
            // The three lowest bits of i choose the state: the texture changes at every draw,
            // blending at every second and the texture operation at every fourth, so the pattern
            // repeats after eight draws. Draw 30 (binary 11110) uses texture 0, blending on and
            // MODULATE. RawGl::Frame reads the same bits.
            device->SetTexture(0, tex[i & 1]);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, (i & 2) ? TRUE : FALSE);
            device->SetTextureStageState(0, D3DTSS_COLOROP, (i & 4) ? D3DTOP_MODULATE : D3DTOP_MODULATE2X);
            // 24 is the number of vertices and 12 the number of triangles, that is 36 indices;
            // both must follow CubeMesh if the mesh changes.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 24, 0, 12);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // The device holds references to what is bound to it, so the bindings are cleared first; the
    // objects' own references then go, and the device and the Direct3D object that made it come
    // last.
    ~Scene()
    {
        if (device)
        {
            device->SetTexture(0, nullptr);
            device->SetStreamSource(0, nullptr, 0, 0);
            device->SetIndices(nullptr);
        }
        for (auto* t : tex)
            if (t)
                t->Release();
        if (vb)
            vb->Release();
        if (ib)
            ib->Release();
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
    }
};

void Run(benchmark::State& state, bool null)
{
    Scene scene;
    if (!scene.Make(null))
    {
        state.SkipWithError("no device");
        return;
    }
    scene.Frame(); // programs made and uploads done before timing
    // The counters are read after the warm-up frame and subtracted from those at the end, so that
    // the first frame's draws and program misses stay out of the results.
    D3D9Counters before = D3D9GetCounters(scene.device);
    for (auto _ : state)
        scene.Frame();
    D3D9Counters after = D3D9GetCounters(scene.device);
    double draws = static_cast<double>(after.draws - before.draws);
    state.counters["draws_per_second"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
    // Hits and misses are reported as totals over the timed loop and not as rates, so they grow
    // with the number of iterations.
    state.counters["program_cache_hits"] = static_cast<double>(after.programCacheHits - before.programCacheHits);
    state.counters["program_cache_misses"] = static_cast<double>(after.programCacheMisses - before.programCacheMisses);
}

// The reference: the same frame as a plain OpenGL program would make it, on a context made as
// the device makes its own (compatibility profile 3.2, a hidden window, drawing into a framebuffer
// object of 256 x 256 that is copied to the window). Per draw it sets the world-view and normal
// matrices, binds the texture, switches blending and sets the texture operation's scale.
class RawGl
{
public:
    // Each step returns false at the first failure and leaves what was already made in the
    // members, where the destructor finds it. The context has to be current before any GL call,
    // which is why the program, targets, mesh and textures come last.
    bool Make()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        m_video = true;
        // SDL reads these attributes when the window and the context are created, so setting them
        // later would have no effect on this context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
        // The window can be tiny, because the frame is drawn into the 256 x 256 framebuffer object
        // and only its copy reaches the window.
        m_window = SDL_CreateWindow("raw", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window)
            return false;
        m_context = SDL_GL_CreateContext(m_window);
        if (!m_context)
            return false;
        SDL_GL_MakeCurrent(m_window, m_context);
        SDL_GL_SetSwapInterval(0);
        if (!MakeProgram())
            return false;
        MakeTargets();
        MakeMesh();
        MakeTextures();
        return true;
    }

    // Undoes Make in reverse: GL objects while their context still exists, then the context, the
    // window and the video subsystem. OpenGL ignores the name 0 in these delete calls, so a
    // context whose program failed to build needs no special case.
    ~RawGl()
    {
        if (m_context)
        {
            glDeleteProgram(m_program);
            glDeleteTextures(2, m_textures);
            glDeleteTextures(2, m_targets);
            glDeleteFramebuffers(1, &m_fbo);
            glDeleteBuffers(2, m_buffers);
            glDeleteVertexArrays(1, &m_vao);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    [[gnu::noinline]] void Frame()
    {
        // Frame ends with the window bound for drawing, so the framebuffer object must be bound
        // again each time. The clear colour is the 0xFF304050 that Scene::Frame uses.
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glViewport(0, 0, 256, 256);
        glClearColor(0x30 / 255.0f, 0x40 / 255.0f, 0x50 / 255.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The mesh's front faces turn clockwise on the screen, as Direct3D wants them; this frame
        // keeps OpenGL's own rows (bottom up), so clockwise is front here too.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glUseProgram(m_program);
        glBindVertexArray(m_vao);
        glActiveTexture(GL_TEXTURE0);
        // One and zero are also Direct3D's default blend factors. The source replaces the target
        // whether blending is on or off, so switching it per draw costs a state change without
        // altering the picture.
        glBlendFunc(GL_ONE, GL_ZERO);
        // Zero is neither of the two scales in use, so the first draw of a frame sends the uniform
        // whatever the last frame left. After that it is sent only when it changes, at every
        // fourth draw: 2,500 times in 10,000.
        float scale = 0;
        for (int i = 0; i < kDraws; ++i)
        {
            // World (a translation) times the view (looking along +z from z = -30).
            float wv[16] = {1,
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            static_cast<float>(i % 25 - 12),
                            static_cast<float>((i / 25) % 25 - 12),
                            static_cast<float>(i % 7) + 30.0f,
                            1};
            // A translation does not turn normals, so this matrix is the identity. It is still
            // sent for every draw and is part of the cost being measured.
            float nm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            // OpenGL takes matrices column by column, so the last four numbers of wv are the
            // translation and no transposing is asked for. The 30 added to z is the distance of
            // the eye.
            glUniformMatrix4fv(m_wv, 1, GL_FALSE, wv);
            glUniformMatrix4fv(m_nm, 1, GL_FALSE, nm);
            glBindTexture(GL_TEXTURE_2D, m_textures[i & 1]);
            if (i & 2)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            // 1 stands for D3DTOP_MODULATE and 2 for D3DTOP_MODULATE2X; the fragment shader
            // multiplies texture and colour by it and clamps the result.
            float want = (i & 4) ? 1.0f : 2.0f;
            if (want != scale)
                glUniform1f(m_scale, scale = want);
            // With an index buffer bound, the null pointer means offset 0 in it. That buffer comes
            // with the vertex array object bound above.
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        // The copy shrinks 256 x 256 to 16 x 16. Only colour is copied, since OpenGL allows linear
        // filtering in a blit for colour alone.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 256, 256, 0, 0, 16, 16, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(m_window);
    }

private:
    // Returns 0 when the text does not compile, which is never a valid shader name, so MakeProgram
    // can test the result directly.
    static GLuint Compile(GLenum type, const char* text)
    {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        return ok ? s : 0;
    }

    bool MakeProgram()
    {
        // The light is computed per vertex. lightDir points the way the light travels, so it is
        // negated before the dot product, and faces turned away are held at 0 by max.
        const char* vs = "#version 150\n"
                         "in vec3 pos; in vec3 normal; in vec2 uv;\n"
                         "uniform mat4 wv, nm, proj; uniform vec3 lightDir;\n"
                         "out vec4 color; out vec2 tc;\n"
                         "void main() {\n"
                         "  vec4 p = wv * vec4(pos, 1.0);\n"
                         "  gl_Position = proj * p;\n"
                         "  vec3 n = normalize((nm * vec4(normal, 0.0)).xyz);\n"
                         "  color = vec4(vec3(max(dot(n, -lightDir), 0.0)), 1.0);\n"
                         "  tc = uv;\n"
                         "}\n";
        const char* fs = "#version 150\n"
                         "in vec4 color; in vec2 tc; uniform sampler2D tex; uniform float scale; out vec4 result;\n"
                         "void main() { result = clamp(texture(tex, tc) * color * scale, 0.0, 1.0); }\n";
        GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
        if (!v || !f)
            return false;
        m_program = glCreateProgram();
        glAttachShader(m_program, v);
        glAttachShader(m_program, f);
        // Attribute locations take effect at linking, so they must be bound before glLinkProgram.
        // The numbers 0, 1 and 2 are those MakeMesh enables and points into the vertex.
        glBindAttribLocation(m_program, 0, "pos");
        glBindAttribLocation(m_program, 1, "normal");
        glBindAttribLocation(m_program, 2, "uv");
        glLinkProgram(m_program);
        // Deleting an attached shader only marks it; it goes away with the program, so no handle
        // needs to be kept.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
        if (!ok)
            return false;
        // glUniform calls act on the program in use, so it must be made current before the
        // constant uniforms below are set.
        glUseProgram(m_program);
        m_wv = glGetUniformLocation(m_program, "wv");
        m_nm = glGetUniformLocation(m_program, "nm");
        m_scale = glGetUniformLocation(m_program, "scale");
        // A perspective projection as D3DXMatrixPerspectiveFovLH(0.8, 1, 1, 100) makes it, with
        // what the device adds to it: depth from [0, 1] to OpenGL's [-1, 1] and Direct3D's pixel
        // centres (half a pixel left and up).
        float h = 1.0f / std::tan(0.4f), q = 100.0f / 99.0f, px = 1.0f / 256.0f;
        // Stored by columns. The 1 in the third column makes w equal to z, so the px terms become
        // a constant shift after the division: 1/256, half a pixel, as a pixel is 2/256 wide in a
        // range of 2. Depth becomes ((2q - 1)z - 2q) / z with q = 100/99, which gives -1 at z = 1
        // and 1 at z = 100.
        float proj[16] = {h, 0, 0, 0, 0, h, 0, 0, px, -px, 2 * q - 1, 1, 0, 0, -2 * q, 0};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "proj"), 1, GL_FALSE, proj);
        // A directional light's direction, normalised as Direct3D's lighting takes it.
        float l = std::sqrt(0.3f * 0.3f + 0.5f * 0.5f + 1.0f);
        glUniform3f(glGetUniformLocation(m_program, "lightDir"), 0.3f / l, -0.5f / l, 1.0f / l);
        // The sampler reads texture unit 0, the unit Frame makes active before it binds textures.
        glUniform1i(glGetUniformLocation(m_program, "tex"), 0);
        return true;
    }

    // Makes the colour and the depth-stencil texture and attaches them to one framebuffer object.
    // The null data pointers reserve storage without filling it; Frame clears colour and depth
    // before it draws.
    void MakeTargets()
    {
        glGenTextures(2, m_targets);
        glBindTexture(GL_TEXTURE_2D, m_targets[0]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, m_targets[1]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, 256, 256, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        glGenFramebuffers(1, &m_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_targets[0], 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_targets[1], 0);
    }

    void MakeMesh()
    {
        std::vector<Vertex> v;
        std::vector<uint16_t> idx;
        CubeMesh(&v, &idx);
        glGenVertexArrays(1, &m_vao);
        // The vertex array object must be bound before the index buffer and the attribute pointers
        // are set, because it records them. Frame then restores the whole mesh setup with a single
        // bind.
        glBindVertexArray(m_vao);
        glGenBuffers(2, m_buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each pointer also captures the buffer bound to GL_ARRAY_BUFFER at this moment. Offsets
        // 12 and 24 skip the three floats of the position and the three of the normal.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(24));
    }

    void MakeTextures()
    {
        glGenTextures(2, m_textures);
        std::vector<uint32_t> texels(16 * 16);
        for (int i = 0; i < 2; ++i)
        {
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    texels[y * 16 + x] = TexelOf(i, x, y);
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            // Only level 0 gets an image. With OpenGL's defaults, a mipmapped minifying filter and
            // a high maximum level, the texture would be incomplete and its texels could not be
            // sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        }
    }

    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_program = 0, m_vao = 0, m_fbo = 0, m_buffers[2] = {}, m_textures[2] = {}, m_targets[2] = {};
    // -1 is the location OpenGL gives for a uniform it does not find, and setting a uniform there
    // is silently ignored.
    GLint m_wv = -1, m_nm = -1, m_scale = -1;
};

void BM_RawGl10000Draws(benchmark::State& state)
{
    RawGl gl;
    if (!gl.Make())
    {
        state.SkipWithError("no OpenGL 3.2 context");
        return;
    }
    // One frame is drawn before timing, as Run does for the device, so that work the driver puts
    // off until first use is not counted.
    gl.Frame();
    for (auto _ : state)
        gl.Frame();
    // Waits for the drawing still queued in the driver. The timed loop has ended by then, so this
    // wait is not part of the measured time.
    glFinish();
    // There is no device here to count draws, so the number is worked out from the iterations.
    state.counters["draws_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDraws, benchmark::Counter::kIsRate);
}

void BM_GlDevice10000Draws(benchmark::State& state)
{
    Run(state, false);
}
void BM_NullDevice10000Draws(benchmark::State& state)
{
    Run(state, true);
}

} // namespace

BENCHMARK(BM_GlDevice10000Draws)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RawGl10000Draws)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_NullDevice10000Draws)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The last argument 0 keeps a value already in the environment, so a user can still choose
    // another video driver. SDL reads the variable when its video subsystem starts, so it has to
    // be set before any benchmark runs; this is why main is written out here.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("KESTRAVA_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
