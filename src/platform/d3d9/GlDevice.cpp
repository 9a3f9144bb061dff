// The Direct3D 9 device over OpenGL. Frames are drawn into framebuffer objects whose row 0 is the
// top row of the Direct3D image; the backend flips y, maps clip z from [0, 1] and moves by half a
// pixel, so the interface keeps Direct3D's conventions. Present copies the back buffer, flipped,
// to the window.
#include "platform/d3d9/GlDevice.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "platform/d3d9/GlDeviceImpl.h"
#include "platform/d3d9/GlTables.h"
#include "platform/d3d9/LastFrame.h"
#include "platform/os/PresentSpace.h"
#include "platform/os/Time.h"
#include "platform/os/Window.h"

namespace kd3d
{

namespace
{
// Whether the driver takes S3TC textures. It starts true, so GlHoldsFormat answers yes for
// compressed formats until BackendInit has looked at a real context. It is atomic because
// GlHoldsFormat reads it with neither a lock nor a check of the calling thread.
std::atomic<bool> g_s3tc{true};
} // namespace

namespace gl
{

// Makes the context and the GL objects that live as long as the device. Nothing here sets Direct3D
// state: the copies of applied state begin invalid or different, and the first draw sends what it
// needs.
HRESULT GlDevice::BackendInit()
{
    DriverEntry entry = Enter();
    // A GL context is current on one thread at a time, so the thread that makes it here becomes
    // the owner; draws, clears, copies and presents from another thread are answered with
    // D3DERR_INVALIDCALL.
    m_owner = std::this_thread::get_id();
    m_window_sdl = m_window ? OsGetSdlWindow(m_window) : nullptr;
    // The compatibility profile is needed for calls the core profile dropped: glShadeModel,
    // glClipPlane and the gl_ClipVertex output. The attributes count only for contexts created
    // after them, so they come before SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    OsDriverLoadTimer driverLoad;
    if (m_window_sdl)
        m_context = SDL_GL_CreateContext(m_window_sdl);
    if (!m_context)
    {
        // No window of our own kind (tests, or a window made without OpenGL): draw offscreen.
        m_ownWindow = SDL_CreateWindow("Direct3D", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // With a window made here m_window_sdl equals m_ownWindow. The rest of the device tests
        // for that: such a window is never resized, takes no pointer space and gives no picture to
        // the crash reporter.
        if (!m_ownWindow)
        {
            OsLog(OsLogLevel::Error, "d3d9: no window for the OpenGL context: %s", SDL_GetError());
            return D3DERR_NOTAVAILABLE;
        }
        m_window_sdl = m_ownWindow;
        m_context = SDL_GL_CreateContext(m_window_sdl);
    }
    if (!m_context)
    {
        OsLog(OsLogLevel::Error, "d3d9: no OpenGL context: %s", SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(m_window_sdl, m_context);
    // SDL may hand back another version than the one asked for, so the real one is checked. epoxy
    // gives major times ten plus minor: 3.2 is 32, while 3.1 gives 31 and is refused. The
    // base-vertex draws and the provoking vertex rule need 3.2.
    if (epoxy_gl_version() < 32)
    {
        OsLog(OsLogLevel::Error, "d3d9: OpenGL 3.2 or later is needed (have %d)", epoxy_gl_version());
        return D3DERR_NOTAVAILABLE;
    }
    g_s3tc = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // An interval of 0 swaps without waiting for the display. Every other presentation interval is
    // treated as one refresh per swap, including those that ask for two or more.
    SDL_GL_SetSwapInterval(m_params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    glGenVertexArrays(1, &m_vao);
    // This one vertex array object stays bound from here on, and m_attribs mirrors what it holds.
    // Binding another would make that mirror wrong.
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_scratchVb);
    glGenBuffers(1, &m_scratchIb);
    glGenFramebuffers(1, &m_readFbo);
    glGenFramebuffers(1, &m_drawFbo);
    glGenSamplers(kMaxSamplers, m_samplers);
    // GL assumes by default that each row begins on a multiple of 4 bytes. A row of three one-byte
    // pixels would then be read as 4 bytes and the picture would shear; with 1 the rows follow
    // each other directly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Direct3D takes the colour of a flat-shaded triangle from its first vertex, OpenGL by default
    // from its last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // The cull modes and the two stencil sides in ApplyRenderStates are mapped on the assumption
    // that counter-clockwise is the front; the three must change together.
    glFrontFace(GL_CCW);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glDisable(GL_DITHER);
    ApplyWindowMode();
    return D3D_OK;
}

// A full-screen device's window covers the display; a windowed one's leaves full screen.
void GlDevice::ApplyWindowMode()
{
    // A window made by the device itself is hidden and only carries the context, so its size and
    // mode stay as they are.
    if (!m_window_sdl || m_ownWindow)
        return;
    if (!m_params.Windowed)
    {
        // At the desktop's own size no display mode changes: the window covers the desktop.
        SDL_DisplayMode desktop{};
        // SDL gives a negative index when it cannot tell the display; the first display is used
        // then.
        const int display = SDL_GetWindowDisplayIndex(m_window_sdl);
        // A 1920 by 1080 back buffer on a 1920 by 1080 desktop takes this branch. One of 1280 by
        // 720 there goes to the other, which asks for a real mode change.
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 &&
            desktop.w == static_cast<int>(m_params.BackBufferWidth) &&
            desktop.h == static_cast<int>(m_params.BackBufferHeight))
        {
            // Covered first as a window, for a desktop without a window manager, which would
            // leave a full-screen window at its old size while SDL takes it as covering all.
            SDL_SetWindowPosition(m_window_sdl, 0, 0);
            SDL_SetWindowSize(m_window_sdl, desktop.w, desktop.h);
            SDL_SetWindowFullscreen(m_window_sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        else
        {
            // The mode is set before the window goes full screen, since SDL uses a window's
            // display mode only in that state. A refresh rate of 0, the Direct3D default, leaves
            // the rate for SDL to choose.
            SDL_DisplayMode mode{SDL_PIXELFORMAT_RGB888, static_cast<int>(m_params.BackBufferWidth),
                                 static_cast<int>(m_params.BackBufferHeight),
                                 static_cast<int>(m_params.FullScreen_RefreshRateInHz), nullptr};
            SDL_SetWindowDisplayMode(m_window_sdl, &mode);
            SDL_SetWindowFullscreen(m_window_sdl, SDL_WINDOW_FULLSCREEN);
        }
    }
    else if (SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_FULLSCREEN)
    {
        // The flag tested is also part of SDL_WINDOW_FULLSCREEN_DESKTOP, so this leaves either
        // kind of full screen. A window that is already windowed is not touched, and keeps the
        // size and place it has.
        SDL_SetWindowFullscreen(m_window_sdl, 0);
    }
}

// Puts the device back to a state where nothing counts as applied. The GL objects made in
// BackendInit are kept; the validity flags are dropped, so that the next draw sends viewport,
// scissor, clip plane, render states and samplers again.
HRESULT GlDevice::BackendReset()
{
    DriverEntry entry = Enter();
    m_lostByWindow = false;
    // Queued names go first, while the framebuffers that may hold them are still listed; the rest
    // of the framebuffers follow, as the surfaces behind them may be replaced by the reset.
    BackendDeleteQueued();
    for (auto& f : m_fbos)
        glDeleteFramebuffers(1, &f.second);
    m_fbos.clear();
    m_fboValid = false;
    m_rsValid = false;
    m_viewportValid = false;
    m_scissorValid = false;
    m_clipPlaneValid = false;
    for (bool& v : m_samplersValid)
        v = false;
    ApplyWindowMode();
    SDL_GL_SetSwapInterval(m_params.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return D3D_OK;
}

// Deletes the GL names that were queued for release. It runs at the start of draws, clears,
// copies, presents and resets, before any of them binds an object, so no binding is made to a name
// about to go.
void GlDevice::BackendDeleteQueued()
{
    // Every draw comes here: the flag tells without taking the lock that nothing is queued.
    if (!m_deletesQueued.exchange(false, std::memory_order_acquire))
        return;
    // The queue is swapped out under the lock and worked through after it, so a thread that queues
    // a name never waits for GL. A flag raised after the exchange above survives until the next
    // call, which may then find the queue empty.
    std::vector<std::pair<NameKind, BackendName>> queue;
    {
        std::lock_guard<std::mutex> lock(m_deleteMutex);
        queue.swap(m_deleteQueue);
    }
    if (queue.empty() || !m_context)
        return;
    bool textures = false;
    for (auto& q : queue)
    {
        GLuint n = q.second;
        if (q.first == NameKind::kTexture)
        {
            glDeleteTextures(1, &n);
            // GL may give the same name to the next texture made. A remembered binding with the
            // old name would pass for the new texture, and the bind it needs would be skipped.
            ForgetTexture(n);
            textures = true;
        }
        else if (q.first == NameKind::kBuffer)
        {
            // The vertex array object lets go of a deleted buffer; its name may come back.
            glDeleteBuffers(1, &n);
            ForgetBuffer(n);
            // Without this the mirror could match a new buffer that got the same name, and
            // SetVertexArrays would leave out the pointer call although the vertex array object no
            // longer refers to any buffer there.
            m_attribsValid = false;
        }
        else
        {
            // A shader goes with every program made from it.
            for (auto it = m_programs.begin(); it != m_programs.end();)
            {
                if (it->second.vsName == n || it->second.psName == n)
                {
                    // With 0 here the next BackendDraw finds its program different from the
                    // current one and calls glUseProgram, even if GL gave the new program the old
                    // name.
                    if (m_currentProgram == it->second.name)
                        m_currentProgram = 0;
                    // m_lastProgram points into m_programs, so it is cleared before the entry it
                    // points at is erased.
                    if (m_lastProgram == &it->second)
                        m_lastProgram = nullptr;
                    glDeleteProgram(it->second.name);
                    it = m_programs.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            glDeleteShader(n);
        }
    }
    if (textures)
    {
        // Framebuffers may hold the deleted textures.
        for (auto& f : m_fbos)
            glDeleteFramebuffers(1, &f.second);
        // The cache cannot tell by name whether a texture is still the one attached: a new texture
        // with a deleted one's name would match an old key. So all framebuffers go, and BindFbo
        // makes them again on demand.
        m_fbos.clear();
        m_fboValid = false;
    }
}

// Makes sure the surface has a GL texture with current contents. A surface that is a level of a
// texture leaves this to that texture; a surface standing alone gets a one-level texture of its
// own.
void GlDevice::EnsureSurface(Surface* s)
{
    if (s->Texture())
    {
        // The active unit is passed on, so that preparing a render target does not move the unit
        // that later bindings go to.
        EnsureTexture(s->Texture(), m_activeUnit);
        return;
    }
    GlFmt f = GlFormatOf(s->Format());
    if (!s->name)
    {
        glGenTextures(1, &s->name);
        BindTexture(GL_TEXTURE_2D, s->name);
        // GL expects a full chain of levels unless told otherwise, and takes a texture without it
        // as incomplete for mipmapped filters. This one has level 0 alone.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(s->Width()),
                     static_cast<GLsizei>(s->Height()), 0, f.format, f.type, nullptr);
        // Only a plain surface has pixels in memory to send after creation. For the other kinds GL
        // holds the picture, and an upload would overwrite it with stale memory.
        s->dirty = s->GetKind() == Surface::kPlain;
    }
    // The mark is taken down before the pixels are read, so one set during the upload stays and
    // leads to another upload at the next call.
    if (s->dirty.exchange(false) && !f.compressed)
    {
        BindTexture(GL_TEXTURE_2D, s->name);
        std::lock_guard<std::mutex> lock(s->Mutex());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(s->Width()), static_cast<GLsizei>(s->Height()),
                        f.format, f.type, s->Pixels().Bytes().data());
    }
}

// The GL binding point of a texture of that kind.
static GLenum GlTextureTarget(const TextureCore& t)
{
    if (t.type == D3DRTYPE_CUBETEXTURE)
        return GL_TEXTURE_CUBE_MAP;
    return t.type == D3DRTYPE_VOLUMETEXTURE ? GL_TEXTURE_3D : GL_TEXTURE_2D;
}

// Gives the texture a GL name on first use and brings its contents up to date. Changes are found
// by number: the upload runs when t->uploaded differs from t->generation, so an unchanged texture
// costs one comparison.
void GlDevice::EnsureTexture(TextureCore* t, UINT unit)
{
    if (!t->name)
    {
        GLenum target = GlTextureTarget(*t);
        glGenTextures(1, &t->name);
        SetActiveUnit(unit);
        BindTexture(target, t->name);
        GlFmt f = GlFormatOf(t->format);
        // Levels are counted from 0, so a texture of 9 levels has 8 as its highest. A chain
        // shorter than the full one is complete for GL only with this limit.
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t->levels - 1));
        glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle);
        if (t->renderTarget() || t->depthStencil())
        {
            for (UINT face = 0; face < t->faces; ++face)
            {
                GLenum ft = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
                // Each level halves the size and stops at 1: level 7 of a 256 by 64 texture is 2
                // by 1, since 64 >> 7 would give 0. The null data reserves storage without filling
                // it.
                for (UINT level = 0; level < t->levels; ++level)
                    glTexImage2D(ft, static_cast<GLint>(level), static_cast<GLint>(f.internal),
                                 static_cast<GLsizei>(std::max(1u, t->width >> level)),
                                 static_cast<GLsizei>(std::max(1u, t->height >> level)), 0, f.format, f.type, nullptr);
            }
            t->uploaded = t->generation;
        }
    }
    // What was drawn into a target exists only on the GL side. Returning here keeps the copy in
    // memory from being uploaded over it.
    if (t->renderTarget() || t->depthStencil())
        return;
    if (t->uploaded != t->generation.load())
    {
        SetActiveUnit(unit);
        UploadTexture(t);
    }
}

// Sends the changed pixels, either as rectangles of level 0 or as all faces and levels. The
// texture must have a name and its unit must be active, which EnsureTexture sees to. The lock is
// held until the generation is recorded.
void GlDevice::UploadTexture(TextureCore* t)
{
    GlFmt f = GlFormatOf(t->format);
    GLenum target = GlTextureTarget(*t);
    BindTexture(target, t->name);
    std::lock_guard<std::mutex> lock(t->mutex);
    // Rectangles need storage to go into, so the first upload (uploaded still 0) sends everything.
    // Compressed formats do as well, as glTexSubImage2D takes plain pixels.
    if (!t->pendingWhole && t->uploaded != 0 && !f.compressed)
    {
        // Only rectangles of level 0 changed since the last upload: send only those.
        Image& im = t->At(0, 0);
        const UINT bytes = DescribeFormat(t->format).bytes;
        // GL counts the row length in pixels, the image its pitch in bytes: a pitch of 1024 with
        // 4-byte pixels is 256. This lets GL step over the rest of each row outside the rectangle.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(im.pitch / bytes));
        for (const RECT& r : t->pendingRects)
        {
            // With a pitch of 1024 and 4-byte pixels, a rectangle at left 16, top 8 begins at byte
            // 8 * 1024 + 16 * 4 = 8256.
            const uint8_t* start =
                im.Bytes().data() + static_cast<size_t>(r.top) * im.pitch + static_cast<size_t>(r.left) * bytes;
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, f.format, f.type,
                            start);
            m_stats.textureBytesUploaded += static_cast<uint64_t>(r.right - r.left) * (r.bottom - r.top) * bytes;
        }
        // The row length holds for every later upload in this context. The others pass whole
        // images and rely on 0, which means rows as long as the image is wide.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        t->pendingRects.clear();
        t->uploaded = t->generation.load();
        ++m_stats.textureUploads;
        return;
    }
    if (t->type == D3DRTYPE_VOLUMETEXTURE)
    {
        for (UINT level = 0; level < t->levels; ++level)
        {
            Image& im = t->At(0, level);
            if (f.compressed)
                glCompressedTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), f.internal,
                                       static_cast<GLsizei>(im.width), static_cast<GLsizei>(im.height),
                                       static_cast<GLsizei>(im.depth), 0, static_cast<GLsizei>(im.Bytes().size()),
                                       im.Bytes().data());
            else
                glTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), static_cast<GLint>(f.internal),
                             static_cast<GLsizei>(im.width), static_cast<GLsizei>(im.height),
                             static_cast<GLsizei>(im.depth), 0, f.format, f.type, im.Bytes().data());
            m_stats.textureBytesUploaded += im.Bytes().size();
        }
    }
    // The second condition keeps volumes out, which the loop above has sent already. Other
    // textures run through faces and levels; each glTexImage2D call replaces the storage of its
    // level.
    for (UINT face = 0; face < t->faces && t->type != D3DRTYPE_VOLUMETEXTURE; ++face)
    {
        GLenum ft = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
        for (UINT level = 0; level < t->levels; ++level)
        {
            Image& im = t->At(face, level);
            if (f.compressed)
                glCompressedTexImage2D(ft, static_cast<GLint>(level), f.internal, static_cast<GLsizei>(im.width),
                                       static_cast<GLsizei>(im.height), 0, static_cast<GLsizei>(im.Bytes().size()),
                                       im.Bytes().data());
            else
                glTexImage2D(ft, static_cast<GLint>(level), static_cast<GLint>(f.internal),
                             static_cast<GLsizei>(im.width), static_cast<GLsizei>(im.height), 0, f.format, f.type,
                             im.Bytes().data());
            m_stats.textureBytesUploaded += im.Bytes().size();
        }
    }
    t->pendingWhole = false;
    t->pendingRects.clear();
    t->uploaded = t->generation.load();
    ++m_stats.textureUploads;
}

// Brings the GL buffer up to date with the bytes in memory and returns its name. It binds the
// buffer only when there is something to send, so callers have to bind the returned name
// themselves.
GLuint GlDevice::EnsureBuffer(BufferCore* b, GLenum target)
{
    std::lock_guard<std::mutex> lock(b->mutex);
    if (!b->name)
    {
        glGenBuffers(1, &b->name);
        BindBuffer(target, b->name);
        glBufferData(target, b->size, b->data.data(), (b->usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        // The whole buffer has just been sent, so any range or lock flag noted before then is
        // settled. Left in place, they would send the same bytes again at the next draw.
        b->dirtyBegin = b->dirtyEnd = 0;
        b->discard = b->noOverwrite = false;
        ++m_stats.bufferUploads;
        return b->name;
    }
    // The dirty range is half open: begin 64 and end 96 mean 32 bytes from byte 64. Equal values
    // mean nothing to send.
    if (b->dirtyEnd > b->dirtyBegin)
    {
        BindBuffer(target, b->name);
        GLsizeiptr length = b->dirtyEnd - b->dirtyBegin;
        if (b->discard)
        {
            // Orphan the old storage so draws still reading it are not waited for.
            glBufferData(target, b->size, nullptr, GL_DYNAMIC_DRAW);
            // The new storage has undefined contents, so the whole buffer is sent and not just the
            // dirty range.
            glBufferSubData(target, 0, b->size, b->data.data());
        }
        else if (b->noOverwrite)
        {
            // An unsynchronized mapping does not wait for draws in flight. That is right only
            // because a Direct3D no-overwrite lock promises to leave alone the data those draws
            // use. The range may lose its old contents, so every byte of it is written.
            void* p = glMapBufferRange(target, b->dirtyBegin, length,
                                       GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
            if (p)
            {
                std::memcpy(p, b->data.data() + b->dirtyBegin, static_cast<size_t>(length));
                glUnmapBuffer(target);
            }
            else
            {
                glBufferSubData(target, b->dirtyBegin, length, b->data.data() + b->dirtyBegin);
            }
        }
        else
        {
            glBufferSubData(target, b->dirtyBegin, length, b->data.data() + b->dirtyBegin);
        }
        b->dirtyBegin = b->dirtyEnd = 0;
        b->discard = b->noOverwrite = false;
        ++m_stats.bufferUploads;
    }
    return b->name;
}

// Turns a surface into what a framebuffer key needs: texture name, target and level. For null it
// returns a default Attachment, which stands for an empty slot. EnsureSurface runs first because
// the name does not exist before it.
Attachment GlDevice::AttachmentOf(Surface* s)
{
    Attachment a;
    if (!s)
        return a;
    EnsureSurface(s);
    if (TextureCore* t = s->Texture())
    {
        a.texture = t->name;
        // A framebuffer takes one face of a cube, not the cube itself. The six face constants
        // follow one another, so face 2 is GL_TEXTURE_CUBE_MAP_POSITIVE_X + 2, the positive Y
        // face.
        a.target = t->type == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + s->Face() : GL_TEXTURE_2D;
        a.level = static_cast<GLint>(s->Level());
    }
    else
    {
        a.texture = s->name;
    }
    return a;
}

// Binds the framebuffer for a set of attachments, making it on first use and keeping it in m_fbos.
// A plain search does, as a program tends to use few sets. Entries stay until a reset or the
// deletion of a texture clears the list.
void GlDevice::BindFbo(const FboKey& key, GLenum target)
{
    GLuint fbo = 0;
    for (auto& f : m_fbos)
        if (f.first == key)
            fbo = f.second;
    if (!fbo)
    {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(target, fbo);
        GLenum buffers[kMaxRenderTargets];
        GLsizei count = 0;
        for (UINT i = 0; i < kMaxRenderTargets; ++i)
        {
            if (key.color[i].texture)
            {
                glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + i, key.color[i].target, key.color[i].texture,
                                       key.color[i].level);
                buffers[i] = GL_COLOR_ATTACHMENT0 + i;
                // The count reaches one past the highest slot in use, with gaps as GL_NONE.
                // Targets in slots 0 and 2 give attachment 0, none, attachment 2 and a count of 3,
                // so output 2 of the program still reaches slot 2.
                count = static_cast<GLsizei>(i + 1);
            }
            else
            {
                buffers[i] = GL_NONE;
            }
        }
        if (key.depth.texture)
            glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, key.depth.target, key.depth.texture,
                                   key.depth.level);
        // With depth alone the count is 0; one entry is passed then, and it is GL_NONE.
        glDrawBuffers(count ? count : 1, buffers);
        m_fbos.emplace_back(key, fbo);
    }
    else
    {
        glBindFramebuffer(target, fbo);
    }
    // Only a binding that draws go to is remembered. A framebuffer bound for reading leaves the
    // record for BindTargets alone.
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER)
    {
        m_boundFbo = fbo;
        m_boundKey = key;
    }
}

void GlDevice::BindTargets()
{
    // The same surfaces as at the last binding need nothing: they hold the GL objects they held
    // then (a bound surface is never released, and a reset or copy makes the binding invalid).
    std::array<Surface*, kMaxRenderTargets + 1> surfaces;
    std::copy(m_state.renderTargets.begin(), m_state.renderTargets.end(), surfaces.begin());
    surfaces[kMaxRenderTargets] = m_state.depthStencil;
    if (m_fboValid && surfaces == m_boundSurfaces)
        return;
    FboKey key;
    for (UINT i = 0; i < kMaxRenderTargets; ++i)
        key.color[i] = AttachmentOf(m_state.renderTargets[i]);
    key.depth = AttachmentOf(m_state.depthStencil);
    m_boundSurfaces = surfaces;
    // Other surface objects can lead to the same textures and levels. The framebuffer bound is
    // then already the right one, and only the list of surfaces had to be updated.
    if (m_fboValid && key == m_boundKey)
        return;
    BindFbo(key, GL_FRAMEBUFFER);
    m_fboValid = true;
}

// Brings GL in line with the Direct3D render states, comparing them with the copy last applied.
// BindTargets comes before it in a draw; viewport, scissor and clip plane are compared on their
// own, as they are not part of the render state array.
void GlDevice::ApplyRenderStates()
{
    const auto& rs = m_state.rs;
    if (!m_viewportValid || std::memcmp(&m_appliedViewport, &m_state.viewport, sizeof m_appliedViewport) != 0)
    {
        const D3DVIEWPORT9& v = m_state.viewport;
        // No flip is needed: row 0 of the framebuffer is the top row of the image, so Direct3D's
        // upper left corner serves as GL's origin.
        glViewport(static_cast<GLint>(v.X), static_cast<GLint>(v.Y), static_cast<GLsizei>(v.Width),
                   static_cast<GLsizei>(v.Height));
        glDepthRange(v.MinZ, v.MaxZ);
        m_appliedViewport = v;
        m_viewportValid = true;
    }
    // The rectangle is sent only while the test is on. A change made while it is off is caught
    // later, because the comparison is with the rectangle last sent.
    if (rs[D3DRS_SCISSORTESTENABLE] &&
        (!m_scissorValid || std::memcmp(&m_appliedScissor, &m_state.scissor, sizeof m_appliedScissor) != 0))
    {
        const RECT& r = m_state.scissor;
        // GL rejects a negative size, so a rectangle with left 20 and right 10 becomes 0 wide and
        // lets nothing through.
        glScissor(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                  std::max(0, static_cast<int>(r.bottom - r.top)));
        m_appliedScissor = r;
        m_scissorValid = true;
    }
    // This has to run before the early return below and before m_rsValid becomes true: the plane
    // can change while all render states stay equal, and its on or off switch is forced by
    // m_rsValid still being false.
    ApplyClipPlane();
    // Depth and stencil tests are on only if a depth surface is bound, whatever the states say.
    // Binding or removing one therefore counts as a change, even with equal states.
    bool depth = m_state.depthStencil != nullptr;
    if (m_rsValid && !m_anyStale && depth == m_appliedDepthBound &&
        std::memcmp(m_appliedRs.data(), rs.data(), sizeof(DWORD) * rs.size()) == 0)
        return;
    // Only the groups of GL state whose Direct3D states changed, or that a clear or copy set
    // otherwise, are set again.
    const bool all = !m_rsValid || depth != m_appliedDepthBound;
    auto changed = [&](std::initializer_list<D3DRENDERSTATETYPE> states) {
        if (all)
            return true;
        for (D3DRENDERSTATETYPE st : states)
            if (m_appliedRs[st] != rs[st] || m_staleRs[st])
                return true;
        return false;
    };

    if (changed({D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC}))
    {
        if (depth && rs[D3DRS_ZENABLE])
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        glDepthFunc(Compare(rs[D3DRS_ZFUNC]));
    }

    if (changed({D3DRS_CULLMODE}))
    {
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE)
        {
            glDisable(GL_CULL_FACE);
        }
        else
        {
            glEnable(GL_CULL_FACE);
            // Rows grow downwards in both, so Direct3D's clockwise is OpenGL's counter-clockwise.
            glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
        }
    }
    if (changed({D3DRS_FILLMODE}))
        glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                                         : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                                                   : GL_FILL);
    if (changed({D3DRS_SHADEMODE}))
        glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);

    if (changed({D3DRS_ALPHABLENDENABLE}))
    {
        if (rs[D3DRS_ALPHABLENDENABLE])
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
    }
    // The blend function is set while blending is on; it is set again when blending comes back on
    // after its states changed while it was off.
    if (rs[D3DRS_ALPHABLENDENABLE] &&
        (all || !m_blendApplied ||
         changed({D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_SRCBLENDALPHA,
                  D3DRS_DESTBLENDALPHA, D3DRS_BLENDOP, D3DRS_BLENDOPALPHA, D3DRS_BLENDFACTOR})))
    {
        GLenum src = BlendFactor(rs[D3DRS_SRCBLEND]), dst = BlendFactor(rs[D3DRS_DESTBLEND]);
        // These two values are given as the source factor but fix both factors, so the destination
        // state is overridden.
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA)
            dst = GL_ONE_MINUS_SRC_ALPHA;
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA)
        {
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE])
        {
            glBlendFuncSeparate(src, dst, BlendFactor(rs[D3DRS_SRCBLENDALPHA]), BlendFactor(rs[D3DRS_DESTBLENDALPHA]));
            glBlendEquationSeparate(BlendEquation(rs[D3DRS_BLENDOP]), BlendEquation(rs[D3DRS_BLENDOPALPHA]));
        }
        else
        {
            glBlendFunc(src, dst);
            glBlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
        }
        float c[4];
        ColorOf(rs[D3DRS_BLENDFACTOR], c);
        glBlendColor(c[0], c[1], c[2], c[3]);
        m_blendApplied = true;
    }
    else if (!rs[D3DRS_ALPHABLENDENABLE] &&
             changed({D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_SRCBLENDALPHA,
                      D3DRS_DESTBLENDALPHA, D3DRS_BLENDOP, D3DRS_BLENDOPALPHA, D3DRS_BLENDFACTOR}))
    {
        // The copy of the states is updated below even though this blend function was never sent.
        // Suppose SRCBLEND changes while blending is off: when blending comes on, the comparison
        // finds no difference, and only this flag makes the function be set.
        m_blendApplied = false;
    }
    if (changed({D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3}))
    {
        const D3DRENDERSTATETYPE writes[] = {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2,
                                             D3DRS_COLORWRITEENABLE3};
        for (GLuint i = 0; i < 4; ++i)
        {
            DWORD m = rs[writes[i]];
            // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha, one mask for each target. A
            // mask of 7 writes the colour and leaves the alpha in the target as it was.
            glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
        }
    }

    if (changed({D3DRS_STENCILENABLE, D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILFUNC, D3DRS_STENCILFAIL,
                 D3DRS_STENCILZFAIL, D3DRS_STENCILPASS, D3DRS_TWOSIDEDSTENCILMODE, D3DRS_CCW_STENCILFUNC,
                 D3DRS_CCW_STENCILFAIL, D3DRS_CCW_STENCILZFAIL, D3DRS_CCW_STENCILPASS, D3DRS_STENCILWRITEMASK}))
    {
        // While the test is off the other stencil states are not sent. Turning it on is itself a
        // change to this group, and sends them all.
        if (depth && rs[D3DRS_STENCILENABLE])
        {
            glEnable(GL_STENCIL_TEST);
            // Only the low 8 bits count as the reference: 0x1FF is compared as 0xFF.
            GLint ref = static_cast<GLint>(rs[D3DRS_STENCILREF] & 0xFF);
            GLuint mask = rs[D3DRS_STENCILMASK];
            glStencilFuncSeparate(GL_FRONT, Compare(rs[D3DRS_STENCILFUNC]), ref, mask);
            glStencilOpSeparate(GL_FRONT, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                                StencilOp(rs[D3DRS_STENCILPASS]));
            if (rs[D3DRS_TWOSIDEDSTENCILMODE])
            {
                // With counter-clockwise as GL's front, Direct3D's clockwise faces are the front
                // here, so the CCW states belong to the back.
                glStencilFuncSeparate(GL_BACK, Compare(rs[D3DRS_CCW_STENCILFUNC]), ref, mask);
                glStencilOpSeparate(GL_BACK, StencilOp(rs[D3DRS_CCW_STENCILFAIL]),
                                    StencilOp(rs[D3DRS_CCW_STENCILZFAIL]), StencilOp(rs[D3DRS_CCW_STENCILPASS]));
            }
            else
            {
                // GL keeps the two sides apart at all times. Without two-sided mode the back gets
                // the same values, or it would go on using those of an earlier two-sided draw.
                glStencilFuncSeparate(GL_BACK, Compare(rs[D3DRS_STENCILFUNC]), ref, mask);
                glStencilOpSeparate(GL_BACK, StencilOp(rs[D3DRS_STENCILFAIL]), StencilOp(rs[D3DRS_STENCILZFAIL]),
                                    StencilOp(rs[D3DRS_STENCILPASS]));
            }
            glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
        }
        else
        {
            glDisable(GL_STENCIL_TEST);
        }
    }
    if (changed({D3DRS_SCISSORTESTENABLE}))
    {
        if (rs[D3DRS_SCISSORTESTENABLE])
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
    if (changed({D3DRS_DEPTHBIAS, D3DRS_SLOPESCALEDEPTHBIAS}))
    {
        float bias = AsFloat(rs[D3DRS_DEPTHBIAS]), slope = AsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
        if (bias != 0.0f || slope != 0.0f)
        {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Direct3D gives the bias as a distance in depth, GL in steps of the depth buffer. The
            // factor turns one into the other: a bias of 0.0001 becomes about 1678 steps. The
            // slope factor means the same in both.
            glPolygonOffset(slope, bias * 16777215.0f);
        }
        else
        {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    if (changed({D3DRS_POINTSIZE}))
        glPointSize(std::max(1.0f, AsFloat(rs[D3DRS_POINTSIZE])));
    m_appliedRs = rs;
    m_appliedDepthBound = depth;
    m_rsValid = true;
    if (m_anyStale)
    {
        // The marks are cleared only after every group has been looked at, as several groups could
        // depend on them.
        m_staleRs.fill(false);
        m_anyStale = false;
    }
}

// Notes that GL no longer holds what m_appliedRs says for these states, because a clear, copy or
// present changed it directly. The values in Direct3D are the same as before, so a comparison
// alone would not set them again.
void GlDevice::MarkStale(std::initializer_list<D3DRENDERSTATETYPE> states)
{
    for (D3DRENDERSTATETYPE st : states)
        m_staleRs[st] = true;
    m_anyStale = true;
}

// Brings the sampler object of one unit in line with the Direct3D sampler states, if they changed
// since it was last set. The object keeps its parameters, so every one of them is written each
// time.
void GlDevice::ApplySamplers(UINT unit)
{
    const auto& s = m_state.samp[unit];
    if (m_samplersValid[unit] && s == m_appliedSamplers[unit])
        return;
    m_appliedSamplers[unit] = s;
    m_samplersValid[unit] = true;
    GLuint n = m_samplers[unit];
    glSamplerParameteri(n, GL_TEXTURE_WRAP_S, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(n, GL_TEXTURE_WRAP_T, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSV])));
    glSamplerParameteri(n, GL_TEXTURE_WRAP_R, static_cast<GLint>(Address(s[D3DSAMP_ADDRESSW])));
    // The filter values rise from none and point to linear and anisotropic. Everything from linear
    // up is linear for GL; the anisotropy itself is set separately below.
    bool magLinear = s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR, minLinear = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    GLint min;
    switch (s[D3DSAMP_MIPFILTER])
    {
    case D3DTEXF_POINT: min = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_LINEAR:
    case D3DTEXF_ANISOTROPIC: min = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
    // With no mip filter the minification filter is one without mipmaps, so GL reads the base
    // level alone.
    default: min = minLinear ? GL_LINEAR : GL_NEAREST; break;
    }
    glSamplerParameteri(n, GL_TEXTURE_MIN_FILTER, min);
    glSamplerParameteri(n, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameterf(n, GL_TEXTURE_LOD_BIAS, AsFloat(s[D3DSAMP_MIPMAPLODBIAS]));
    // Direct3D's maximum mip level names the most detailed level allowed, which is GL's lowest
    // level of detail: with 2, levels 0 and 1 are not sampled.
    glSamplerParameterf(n, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") || epoxy_gl_version() >= 46)
    {
        // The setting is held between 1 and 16, so 0 becomes 1. Without an anisotropic filter 1.0
        // is written, to undo what an earlier setting left in the sampler.
        float aniso = (s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC)
                          ? static_cast<float>(std::clamp<DWORD>(s[D3DSAMP_MAXANISOTROPY], 1, 16))
                          : 1.0f;
        glSamplerParameterf(n, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
    }
    float border[4];
    ColorOf(s[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(n, GL_TEXTURE_BORDER_COLOR, border);
}

// User clip plane 0 as Direct3D applies it: against the clip-space position before its depth
// remap (z in [0, w]), which the vertex programs hand over in gl_ClipVertex (the fixed-function
// ones while the plane is enabled). The modelview matrix stays the identity, so the plane is taken as given. The plane
// may change without a render state: it is set again when its values differ from those set.
void GlDevice::ApplyClipPlane()
{
    const bool enabled = (m_state.rs[D3DRS_CLIPPLANEENABLE] & 1u) != 0;
    const std::array<float, 4>& plane = m_state.clipPlanes[0];
    // The equation is sent only while the plane is on; a change made while it is off is noticed
    // when it comes back on.
    if (enabled && (!m_clipPlaneValid || plane != m_appliedClipPlane))
    {
        const GLdouble equation[4] = {plane[0], plane[1], plane[2], plane[3]};
        glClipPlane(GL_CLIP_PLANE0, equation);
        m_appliedClipPlane = plane;
        m_clipPlaneValid = true;
    }
    if (!m_rsValid || enabled != m_clipPlaneApplied)
    {
        if (enabled)
            glEnable(GL_CLIP_PLANE0);
        else
            glDisable(GL_CLIP_PLANE0);
        m_clipPlaneApplied = enabled;
    }
}

// Carries out one draw. The order matters: deletions first, then targets, states, program and
// uniforms, textures, vertex arrays and last the draw call. SetVertexArrays needs the chosen
// program, since that decides which attributes are read.
HRESULT GlDevice::BackendDraw(const Draw& draw)
{
    DriverEntry entry = Enter();
    if (!entry.OnOwnerThread())
        return D3DERR_INVALIDCALL;
    BackendDeleteQueued();
    BindTargets();
    ApplyRenderStates();
    FfKey key;
    BuildKey(&key);
    bool miss = false;
    Program* p = GetProgram(key, miss);
    if (miss)
        ++m_stats.programCacheMisses;
    else
        ++m_stats.programCacheHits;
    // Without a program nothing can be drawn; the draw is dropped and the caller still gets
    // D3D_OK.
    if (!p)
        return D3D_OK;
    if (m_currentProgram != p->name)
    {
        glUseProgram(p->name);
        m_currentProgram = p->name;
    }
    SetFfUniforms(*p, key);
    SetShaderUniforms(*p);

    // Textures: stage i samples unit i in the fixed-function pipeline, sampler s in shaders.
    for (UINT unit = 0; unit < kMaxSamplers; ++unit)
    {
        TextureCore* t = CoreOf(m_state.textures[unit]);
        if (!t)
            continue;
        // The texture has no GL name until this has run, so the comparison with the unit's binding
        // has to come after it.
        EnsureTexture(t, unit);
        GLenum target = GlTextureTarget(*t);
        UnitBinding& held = m_units[unit];
        if (held.texture != t->name || held.target != target)
        {
            SetActiveUnit(unit);
            BindTexture(target, t->name);
        }
        ApplySamplers(unit);
        if (!held.sampler)
        {
            // The sampler object is tied to its unit once and stays there. Later changes are
            // written into the object by ApplySamplers and need no new binding.
            glBindSampler(unit, m_samplers[unit]);
            held.sampler = true;
        }
    }
    SetActiveUnit(0);

    SetVertexArrays(*p, draw);

    static const GLenum kModes[] = {GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                                    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    // Direct3D's primitive types run from 1 to 6, so type 5, a triangle strip, picks
    // GL_TRIANGLE_STRIP. Entry 0 is only a filler, and also serves values above 6.
    GLenum mode = kModes[draw.type <= 6 ? static_cast<int>(draw.type) : 0];
    if (draw.userVertices)
    {
        // The attribute pointers above were set with the scratch buffer bound; fill it now.
        BindBuffer(GL_ARRAY_BUFFER, m_scratchVb);
        // Filling after the pointers were set works because they refer to the buffer by name, not
        // to its storage. New storage for every draw also means no waiting for an earlier draw
        // that still reads the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.userVertexCount) * draw.userStride,
                     draw.userVertices, GL_STREAM_DRAW);
        if (draw.userIndices)
        {
            UINT size = draw.userIndexFormat == D3DFMT_INDEX32 ? 4 : 2;
            BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_scratchIb);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.indexCount) * size, draw.userIndices,
                         GL_STREAM_DRAW);
            // With an element buffer bound the last argument is an offset into it, so null means
            // its first byte.
            glDrawElements(mode, static_cast<GLsizei>(draw.indexCount), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           nullptr);
        }
        else
        {
            glDrawArrays(mode, 0, static_cast<GLsizei>(draw.vertexCount));
        }
        return D3D_OK;
    }
    if (draw.indexed)
    {
        IndexBuffer* ib = m_state.indices;
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, EnsureBuffer(&ib->Core(), GL_ELEMENT_ARRAY_BUFFER));
        UINT size = ib->Format() == D3DFMT_INDEX32 ? 4 : 2;
        // The start is an index number and GL wants bytes: index 30 with 16-bit indices is byte
        // 60. The base vertex is added to every index fetched and may be negative.
        glDrawElementsBaseVertex(
            mode, static_cast<GLsizei>(draw.indexCount), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(draw.startIndex) * size), draw.baseVertex);
    }
    else
    {
        glDrawArrays(mode, static_cast<GLint>(draw.startVertex), static_cast<GLsizei>(draw.vertexCount));
    }
    return D3D_OK;
}

// Points the program's attributes at the vertex streams (or the scratch buffer of a draw from
// memory); the vertex array object is changed only where it holds something else.
void GlDevice::SetVertexArrays(const Program& p, const Draw& draw)
{
    VertexDeclaration* decl = CurrentDecl();
    bool used[16] = {};
    GLuint streamNames[kMaxStreams] = {}; // each stream's buffer, made or filled once per draw
    for (const auto& e : decl->Elements())
    {
        if (e.Usage >= 16 || e.UsageIndex >= 16)
            continue;
        // The table has 16 places for each usage, so texture coordinate set 1 (usage 5) is entry 5
        // * 16 + 1 = 81. The check above keeps the index below 256. A negative location means that
        // the program does not read this element.
        int location = p.attribs[e.Usage * 16 + e.UsageIndex];
        if (location < 0)
            continue;
        AttribFormat af = AttribOf(e.Type);
        if (!af.size)
            continue;
        AttribArray want;
        want.enabled = true;
        if (draw.userVertices)
        {
            // A draw from memory supplies a single block of vertices, which stands for stream 0.
            // Elements of other streams have no data and fall to the constant value below.
            if (e.Stream != 0)
                continue;
            want.buffer = m_scratchVb;
            want.stride = static_cast<GLsizei>(draw.userStride);
        }
        else
        {
            const StreamBinding& sb = m_state.streams[e.Stream];
            if (!sb.buffer)
                continue;
            GLuint& name = streamNames[e.Stream];
            // Elements of one stream share its buffer, so EnsureBuffer with its lock runs only for
            // the first of them in a draw.
            if (!name)
                name = EnsureBuffer(&sb.buffer->Core(), GL_ARRAY_BUFFER);
            want.buffer = name;
            want.offset = sb.offset;
            want.stride = static_cast<GLsizei>(sb.stride);
        }
        want.size = af.size;
        want.type = af.type;
        want.normalized = af.normalized;
        // The place of an element is the stream's offset plus its own: a stream bound at byte 256
        // with an element at 12 gives 268.
        want.offset += e.Offset;
        AttribArray& held = m_attribs[static_cast<size_t>(location)];
        if (!m_attribsValid || !(held == want))
        {
            if (!m_attribsValid || !held.enabled)
                glEnableVertexAttribArray(static_cast<GLuint>(location));
            // glVertexAttribPointer takes whichever buffer is bound to GL_ARRAY_BUFFER at that
            // moment, so the binding has to come directly before it.
            BindBuffer(GL_ARRAY_BUFFER, want.buffer);
            glVertexAttribPointer(static_cast<GLuint>(location), af.size, af.type, af.normalized, want.stride,
                                  reinterpret_cast<const void*>(want.offset));
            held = want;
        }
        used[location] = true;
    }
    for (GLuint i = 0; i < 16; ++i)
        if (!used[i] && (!m_attribsValid || m_attribs[i].enabled))
        {
            glDisableVertexAttribArray(i);
            // A program input without an array reads this constant: zeros with a last component of
            // 1. It is set only when the array is turned off or the mirror is invalid, since
            // nothing else here changes it.
            glVertexAttrib4f(i, 0, 0, 0, 1);
            m_attribs[i] = AttribArray{};
        }
    m_attribsValid = true;
}

// Clears the chosen buffers within the viewport, or within the rectangles cut to it. It writes GL
// masks and scissor directly instead of going through ApplyRenderStates, and marks those states as
// stale.
HRESULT GlDevice::BackendClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    DriverEntry entry = Enter();
    if (!entry.OnOwnerThread())
        return D3DERR_INVALIDCALL;
    BackendDeleteQueued();
    BindTargets();
    // The clear writes every channel, depth and stencil bit within scissor rectangles of its own:
    // the states behind those are set again at the next draw.
    MarkStale({D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3,
               D3DRS_ZWRITEENABLE, D3DRS_STENCILWRITEMASK, D3DRS_SCISSORTESTENABLE});
    m_scissorValid = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    for (GLuint i = 0; i < 4; ++i)
        glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the write masks: with depth writes off, as after drawing transparent things,
    // the depth buffer would stay as it was.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFF);
    float c[4];
    ColorOf(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL)
        mask |= GL_STENCIL_BUFFER_BIT;
    glEnable(GL_SCISSOR_TEST);
    // The viewport bounds the clear; rectangles (in target pixels) narrow it further.
    const D3DVIEWPORT9& v = m_state.viewport;
    LONG vx1 = static_cast<LONG>(v.X), vy1 = static_cast<LONG>(v.Y), vx2 = vx1 + static_cast<LONG>(v.Width),
         vy2 = vy1 + static_cast<LONG>(v.Height);
    // Cuts a rectangle to the viewport and clears what is left. With a viewport of 640 by 480 at
    // the origin, the rectangle 600, 400 to 700, 500 becomes 40 by 80 pixels. An empty result is
    // skipped.
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, vx1);
        y1 = std::max(y1, vy1);
        x2 = std::min(x2, vx2);
        y2 = std::min(y2, vy2);
        if (x2 <= x1 || y2 <= y1)
            return;
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0)
        clearRect(vx1, vy1, vx2, vy2);
    else
        for (DWORD i = 0; i < count; ++i)
            clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    // The scissor test is left off whatever the Direct3D state says; the stale mark set above
    // brings it back at the next draw.
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// The picture being presented, scaled down for the crash reporter (the back buffer is bound for
// reading). Rows are read bottom first, as a BMP keeps them.
void GlDevice::CaptureLastFrame()
{
    const int bw = static_cast<int>(BackBuffer()->Width());
    const int bh = static_cast<int>(BackBuffer()->Height());
    if (bw <= 0 || bh <= 0)
        return;
    // The picture is fitted into the limits without stretching and is never enlarged. Were the
    // limits 320 by 200, a back buffer of 1024 by 768 would first give 320 by 240, then, being too
    // high, 266 by 200.
    int tw = std::min(LAST_FRAME_MAX_WIDTH, bw);
    int th = bh * tw / bw;
    if (th > LAST_FRAME_MAX_HEIGHT)
    {
        th = std::min(LAST_FRAME_MAX_HEIGHT, bh);
        tw = std::max(1, bw * th / bh);
    }
    // A very wide, low back buffer can round down to a height of 0, so at least one row is kept.
    th = std::max(1, th);
    if (!m_lastFrameFbo)
    {
        glGenRenderbuffers(1, &m_lastFrameRb);
        glBindRenderbuffer(GL_RENDERBUFFER, m_lastFrameRb);
        // The buffer has the largest size allowed, so it is made once and serves every later
        // picture; smaller ones use its lower left corner.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, LAST_FRAME_MAX_WIDTH, LAST_FRAME_MAX_HEIGHT);
        glGenFramebuffers(1, &m_lastFrameFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_lastFrameFbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_lastFrameRb);
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_lastFrameFbo);
    // The target's top and bottom are swapped, which puts the bottom row of the image in row 0.
    // glReadPixels begins at row 0 and so delivers the bottom row first.
    glBlitFramebuffer(0, 0, bw, bh, 0, th, tw, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_lastFrameFbo);
    glReadPixels(0, 0, tw, th, GL_BGRA, GL_UNSIGNED_BYTE, LastFrameBuffer());
    LastFramePublish(tw, th);
    // The window is made the draw target again before the caller swaps. The read binding stays
    // changed; BackendPresent marks the framebuffer binding as invalid at its end.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
}

HRESULT GlDevice::BackendPresent()
{
    DriverEntry entry = Enter();
    if (!entry.OnOwnerThread())
        return D3DERR_INVALIDCALL;
    // This comes first because everything below uses m_window_sdl.
    FollowDestroyedWindow();
    BackendDeleteQueued();
    if (!m_params.Windowed && m_window_sdl && (SDL_GetWindowFlags(m_window_sdl) & SDL_WINDOW_MINIMIZED))
    {
        // A minimized full-screen window counts as a lost device, and nothing is shown.
        // m_lostByWindow records the cause until BackendReset clears it.
        MarkLost(false);
        m_lostByWindow = true;
        return D3DERR_DEVICELOST;
    }
    FboKey key;
    key.color[0] = AttachmentOf(BackBuffer());
    BindFbo(key, GL_READ_FRAMEBUFFER);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = 0, h = 0;
    // This is the size in pixels, which on a scaled display can differ from the window's size. If
    // it comes out empty, the back buffer's own size is used.
    SDL_GL_GetDrawableSize(m_window_sdl, &w, &h);
    if (w <= 0 || h <= 0)
    {
        w = static_cast<int>(BackBuffer()->Width());
        h = static_cast<int>(BackBuffer()->Height());
    }
    // The scissor test also cuts blits, so a rectangle left from the last draw would leave part of
    // the window unpainted.
    glDisable(GL_SCISSOR_TEST);
    // Row 0 is the top of the back buffer but the bottom of the window, so the target runs from h
    // down to 0. A size that differs from the window's is stretched to fit, with linear filtering.
    glBlitFramebuffer(0, 0, static_cast<GLint>(BackBuffer()->Width()), static_cast<GLint>(BackBuffer()->Height()), 0, h,
                      w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The capture sits between the blit and the swap: it needs the back buffer still bound for
    // reading, and it changes that binding, so it could not come before the blit.
    if (m_window_sdl != m_ownWindow && LastFrameDue(timeGetTime()))
        CaptureLastFrame();
    SDL_GL_SwapWindow(m_window_sdl);
    // The picture now covers the window: pointer positions on it are the back buffer's pixels
    // (told again only when the back buffer or the mode changed).
    const PresentedSpace space{static_cast<int>(BackBuffer()->Width()), static_cast<int>(BackBuffer()->Height()),
                               !m_params.Windowed};
    if (m_window_sdl != m_ownWindow && !(space == m_presentedSpace))
    {
        OsSetPresentSpace(m_window_sdl, space.width, space.height, space.fullScreen);
        m_presentedSpace = space;
    }
    // The draw framebuffer is now the window. Without this the next draw could find its surfaces
    // unchanged and draw into the window.
    m_fboValid = false;
    MarkStale({D3DRS_SCISSORTESTENABLE});
    return D3D_OK;
}

// Copies a surface's pixels into an image in memory. Surfaces that GL does not hold are read by
// the base class; of the others, depth and compressed formats are refused. Rows arrive top first,
// as row 0 is the top of the image, so no flip is needed.
HRESULT GlDevice::ReadSurface(Surface* s, Image* out)
{
    DriverEntry entry = Enter();
    if (!GpuBacked(s))
        return DeviceBase::ReadSurface(s, out);
    if (!entry.OnOwnerThread() || DescribeFormat(s->Format()).depth)
        return D3DERR_INVALIDCALL;
    GlFmt f = GlFormatOf(s->Format());
    if (!f.ok || f.compressed)
        return D3DERR_INVALIDCALL;
    FboKey key;
    key.color[0] = AttachmentOf(s);
    BindFbo(key, GL_READ_FRAMEBUFFER);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    out->Allocate(s->Format(), s->Width(), s->Height());
    std::vector<uint8_t>& bytes = out->WriteBytes();
    glReadPixels(0, 0, static_cast<GLsizei>(s->Width()), static_cast<GLsizei>(s->Height()), f.format, f.type,
                 bytes.data());
    // The fourth byte of this format has no meaning and GL may return anything there. It is set to
    // 0xFF so that a reader who takes it for alpha sees an opaque picture.
    if (s->Format() == D3DFMT_X8R8G8B8)
        for (size_t i = 3; i < bytes.size(); i += 4)
            bytes[i] = 0xFF;
    m_fboValid = false;
    return D3D_OK;
}

// Copies a rectangle between surfaces, scaling if the sizes differ. A destination that GL does not
// hold is left to the base class. A source in memory goes through a temporary texture; any other
// is read directly.
HRESULT GlDevice::BackendStretch(Surface* src, const RECT& sr, Surface* dst, const RECT& dr,
                                 D3DTEXTUREFILTERTYPE filter)
{
    DriverEntry entry = Enter();
    if (!entry.OnOwnerThread())
        return D3DERR_INVALIDCALL;
    if (!GpuBacked(dst))
        return DeviceBase::BackendStretch(src, sr, dst, dr, filter);
    BackendDeleteQueued();
    bool depth = DescribeFormat(src->Format()).depth;
    GLuint temp = 0;
    FboKey from;
    if (GpuBacked(src) || src->Texture())
    {
        // AttachmentOf also uploads pending changes of a texture held in memory, so the copy reads
        // its current pixels.
        if (depth)
            from.depth = AttachmentOf(src);
        else
            from.color[0] = AttachmentOf(src);
    }
    else
    {
        // A surface in memory: put it in a texture for the copy.
        GlFmt f = GlFormatOf(src->Format());
        if (!f.ok || f.compressed)
            return D3DERR_INVALIDCALL;
        glGenTextures(1, &temp);
        BindTexture(GL_TEXTURE_2D, temp);
        std::lock_guard<std::mutex> lock(src->Mutex());
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internal), static_cast<GLsizei>(src->Width()),
                     static_cast<GLsizei>(src->Height()), 0, f.format, f.type, src->Pixels().Bytes().data());
        // The temporary texture uses the device's own read framebuffer and not BindFbo, which
        // would keep an entry in m_fbos for a name that is deleted a few lines later.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, temp, 0);
    }
    if (!temp)
        BindFbo(from, GL_READ_FRAMEBUFFER);
    FboKey to;
    if (depth)
        to.depth = AttachmentOf(dst);
    else
        to.color[0] = AttachmentOf(dst);
    BindFbo(to, GL_DRAW_FRAMEBUFFER);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask = depth ? (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) : GL_COLOR_BUFFER_BIT;
    // Depth and stencil can only be copied with nearest sampling; GL rejects a linear blit of
    // them. Colour is filtered only if linear was asked for.
    glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, mask,
                      filter == D3DTEXF_LINEAR && !depth ? GL_LINEAR : GL_NEAREST);
    if (temp)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFbo);
        // The texture is detached before it is deleted, so that m_readFbo keeps no reference to
        // it.
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glDeleteTextures(1, &temp);
        ForgetTexture(temp);
    }
    m_fboValid = false;
    MarkStale({D3DRS_SCISSORTESTENABLE, D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2,
               D3DRS_COLORWRITEENABLE3});
    return D3D_OK;
}

} // namespace gl

using gl::GlFmt;
using gl::GlFormatOf;
using gl::GlDevice;

// Only constructs the device; the context is made later, in BackendInit. The object is created
// with new and passed to the caller.
DeviceBase* CreateGlDevice(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params)
{
    return new GlDevice(d3d, window, behavior, params);
}

// Tells whether a texture of this format can be held, without needing a context. Depth formats are
// answered with no, even where the format table knows them; compressed ones depend on what
// BackendInit found.
bool GlHoldsFormat(D3DFORMAT format)
{
    GlFmt f = GlFormatOf(format);
    if (!f.ok)
        return false;
    if (f.compressed)
        return g_s3tc.load();
    return !DescribeFormat(format).depth;
}

} // namespace kd3d
