// The OpenGL device's program cache (fixed-function programs generated per state key, shader
// programs per pair of shaders) and the upload of their uniforms.
#include <algorithm>
#include "platform/os/Log.h"
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/GlDeviceImpl.h"
#include "platform/d3d9/GlTables.h"

namespace kd3d::gl
{

// Returns 0 after logging both the driver's message and the full source. The failed object is
// deleted first, so a caller holding 0 has nothing to release, and GetProgram treats 0 as a failed
// half of the pair.
GLuint GlDevice::CompileShader(GLenum type, const std::string& source)
{
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        OsLog(OsLogLevel::Error, "d3d9: shader compile failed: %s\n%s", log, source.c_str());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Collects the state that shapes the generated source, not the values uploaded as uniforms. Fields
// that do not matter in the current state are left at zero, so draws that differ only in
// irrelevant state share a key. For example, light types are recorded only while lighting is on.
void GlDevice::BuildKey(FfKey* k)
{
    // GetProgram compares keys with memcmp and uses their raw bytes for the look-up. Without this
    // clear, padding and skipped fields would hold stack garbage, and equal states would yield
    // different keys.
    std::memset(k, 0, sizeof *k);
    const auto& rs = m_state.rs;
    VertexDeclaration* decl = CurrentDecl();
    if (!m_state.vs)
    {
        k->vertexFixed = 1;
        k->pretransformed = decl->Find(D3DDECLUSAGE_POSITIONT, 0) != nullptr;
        k->hasNormal = decl->Find(D3DDECLUSAGE_NORMAL, 0) != nullptr;
        k->hasColor0 = decl->Find(D3DDECLUSAGE_COLOR, 0) != nullptr;
        k->hasColor1 = decl->Find(D3DDECLUSAGE_COLOR, 1) != nullptr;
        DWORD blend = rs[D3DRS_VERTEXBLEND];
        // N weights blend N + 1 matrices, since the last weight is implied: D3DVBF_2WEIGHTS (2)
        // gives 3. Other values, such as D3DVBF_DISABLE or tweening, fall back to a single matrix,
        // which keeps the field within the four matrices that SetFfUniforms has room for.
        k->blendMatrices = blend >= D3DVBF_1WEIGHTS && blend <= D3DVBF_3WEIGHTS ? static_cast<uint8_t>(blend + 1) : 1;
        k->lighting = rs[D3DRS_LIGHTING] ? 1 : 0;
        k->normalize = rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
        // Only clip plane 0 reaches the key; the bits of the other planes do not affect it.
        k->clipPlane = (rs[D3DRS_CLIPPLANEENABLE] & 1u) ? 1 : 0;
        k->localViewer = rs[D3DRS_LOCALVIEWER] ? 1 : 0;
        k->specular = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
        k->colorVertex = rs[D3DRS_COLORVERTEX] ? 1 : 0;
        k->diffuseSource = static_cast<uint8_t>(rs[D3DRS_DIFFUSEMATERIALSOURCE] & 3);
        k->ambientSource = static_cast<uint8_t>(rs[D3DRS_AMBIENTMATERIALSOURCE] & 3);
        k->specularSource = static_cast<uint8_t>(rs[D3DRS_SPECULARMATERIALSOURCE] & 3);
        k->emissiveSource = static_cast<uint8_t>(rs[D3DRS_EMISSIVEMATERIALSOURCE] & 3);
        // Table fog wins over vertex fog: the vertex mode is recorded only when the table mode is
        // D3DFOG_NONE. With fog off all three fields stay 0, so leftover fog modes do not multiply
        // programs.
        if (rs[D3DRS_FOGENABLE])
        {
            k->fogTable = static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3);
            if (!k->fogTable)
                k->fogVertex = static_cast<uint8_t>(rs[D3DRS_FOGVERTEXMODE] & 3);
            k->rangeFog = rs[D3DRS_RANGEFOGENABLE] ? 1 : 0;
        }
        for (const auto& e : decl->Elements())
            if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex < 8)
                k->texSize[e.UsageIndex] = static_cast<uint8_t>(ComponentCount(e.Type));
        // Only the type of each light goes into the key; colours, positions and the rest travel as
        // uniforms. An unused slot stays 0, which no D3DLIGHTTYPE value uses. Lights enabled past
        // the eighth are ignored.
        if (k->lighting)
        {
            for (size_t i = 0; i < m_state.enabledLights.size() && i < 8; ++i)
                k->lights[i] = static_cast<uint8_t>(m_state.lights[m_state.enabledLights[i]].Type);
        }
    }
    if (!m_state.ps)
    {
        k->pixelFixed = 1;
        k->pixelSpecular = rs[D3DRS_SPECULARENABLE] ? 1 : 0;
        // Values 1 to 3 are the table fog modes, and 4 means the factor comes from the vertex
        // side. With fog on, table mode D3DFOG_LINEAR gives 3 and D3DFOG_NONE gives 4. When a
        // vertex shader is set the field stays 0.
        if (rs[D3DRS_FOGENABLE] && !m_state.vs)
            k->pixelFog = rs[D3DRS_FOGTABLEMODE] & 3 ? static_cast<uint8_t>(rs[D3DRS_FOGTABLEMODE] & 3) : 4;
        // A program that may discard pixels costs the rasteriser its early depth test: the test is
        // built in only where it can reject something.
        k->alphaTest = rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS ? 1 : 0;
    }
    // The vertex and pixel halves of a stage are filled independently, so a fixed vertex side
    // paired with a pixel shader still records its coordinate set-up for every stage. When both
    // sides are shaders the stages stay zero and the key does not depend on texture stage state.
    for (UINT i = 0; i < kMaxStages; ++i)
    {
        const auto& t = m_state.tss[i];
        FfStage& st = k->stages[i];
        if (k->vertexFixed)
        {
            // The state packs two values: the low bits pick the coordinate set, the high word the
            // generation mode. For example, D3DTSS_TCI_CAMERASPACEPOSITION | 1 is 0x00020001,
            // giving texIndex 1 and texGen 2.
            st.texIndex = static_cast<uint8_t>(t[D3DTSS_TEXCOORDINDEX] & 7);
            st.texGen = static_cast<uint8_t>((t[D3DTSS_TEXCOORDINDEX] >> 16) & 7);
            // The mask drops D3DTTFF_PROJECTED (256) and keeps the component count, so COUNT3 |
            // PROJECTED gives 3.
            st.transformCount = static_cast<uint8_t>(t[D3DTSS_TEXTURETRANSFORMFLAGS] & 7);
        }
        if (k->pixelFixed)
        {
            st.colorOp = FfKeyOp(t[D3DTSS_COLOROP]);
            // The first disabled stage ends the fixed pixel cascade. Leaving the loop here keeps
            // later stages zero, so stale settings in them cannot create further programs.
            if (st.colorOp == D3DTOP_DISABLE)
            {
                st.colorOp = D3DTOP_DISABLE;
                break;
            }
            st.colorArg0 = static_cast<uint8_t>(t[D3DTSS_COLORARG0]);
            st.colorArg1 = static_cast<uint8_t>(t[D3DTSS_COLORARG1]);
            st.colorArg2 = static_cast<uint8_t>(t[D3DTSS_COLORARG2]);
            st.alphaOp = FfKeyOp(t[D3DTSS_ALPHAOP]);
            st.alphaArg0 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG0]);
            st.alphaArg1 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG1]);
            st.alphaArg2 = static_cast<uint8_t>(t[D3DTSS_ALPHAARG2]);
            st.resultArg = static_cast<uint8_t>(t[D3DTSS_RESULTARG]);
            st.projected = (t[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) ? 1 : 0;
            // Needed when a vertex shader is set, because the vertex branch above did not run and
            // the count would still be 0 for a projected stage.
            if (st.projected)
                st.transformCount = static_cast<uint8_t>(t[D3DTSS_TEXTURETRANSFORMFLAGS] & 7);
            // The key holds the kind of texture, not its identity: 0 for none, 1 for a plain
            // texture, 2 for cube, 3 for volume. Swapping one plain texture for another therefore
            // keeps the same program.
            if (TextureCore* tex = CoreOf(m_state.textures[i]))
                st.sampler = tex->type == D3DRTYPE_CUBETEXTURE ? 2 : tex->type == D3DRTYPE_VOLUMETEXTURE ? 3 : 1;
        }
    }
}

// Tries the last program, then m_programs, then builds. A null result means the pair failed to
// compile or link. The flag miss tells whether a build was attempted, even one that failed. The
// returned pointer, also kept in m_lastProgram, refers to an element of m_programs, so elements
// must stay in place as the container grows, and code that erases entries must reset m_lastProgram
// too.
Program* GlDevice::GetProgram(const FfKey& key, bool& miss)
{
    // An id of 0 stands for the fixed-function side. The ids complete the key, since FfKey says
    // that a shader is set but not which one.
    const uint32_t ids[2] = {m_state.vs ? m_state.vs->Code().id : 0, m_state.ps ? m_state.ps->Code().id : 0};
    // Most draws use the program of the draw before: the same key needs no look-up.
    if (m_lastProgram && std::memcmp(&m_lastKey, &key, sizeof key) == 0 &&
        std::memcmp(m_lastShaderIds, ids, sizeof ids) == 0)
    {
        miss = false;
        return m_lastProgram;
    }
    m_lastProgram = nullptr;
    // The key is built with explicit lengths because its bytes contain zeros.
    m_keyBytes.assign(reinterpret_cast<const char*>(&key), sizeof key);
    m_keyBytes.append(reinterpret_cast<const char*>(ids), sizeof ids);
    auto it = m_programs.find(m_keyBytes);
    if (it != m_programs.end())
    {
        miss = false;
        // An entry with name 0 records an earlier failure. Returning null for it spares every
        // later draw with this key another compile and link.
        return RememberProgram(key, ids, it->second.name ? &it->second : nullptr);
    }
    miss = true;
    Program p;
    // -1 marks a vertex element the program does not read. The table is indexed by usage * 16 +
    // usage index, so TEXCOORD (5) with index 2 sits at 82.
    std::fill(std::begin(p.attribs), std::end(p.attribs), -1);
    GLuint vs = 0, ps = 0;
    // Generated shaders are shared by source text: two keys that differ only on the pixel side
    // produce the same vertex source and compile it once. A failure is not stored here, so another
    // key yielding the same text compiles it again.
    auto ffShader = [&](GLenum type, const std::string& source) {
        auto found = m_ffShaders.find(source);
        if (found != m_ffShaders.end())
            return found->second;
        GLuint s = CompileShader(type, source);
        if (s)
            m_ffShaders.emplace(source, s);
        return s;
    };
    if (m_state.vs)
    {
        ShaderCode& c = m_state.vs->Code();
        // The GL name lives in the shader's code, so one shader paired with several others is
        // compiled once. After a failure it stays 0, and the next new pairing tries again.
        if (!c.name)
            c.name = CompileShader(GL_VERTEX_SHADER, c.glsl);
        vs = c.name;
        // The program keeps a pointer, not a copy. SetShaderUniforms reads the constant ranges
        // through it, so the shader code must outlive the use of this program.
        p.vs = &c;
        p.vsName = c.name;
        // Records whether the shader's text mentions the fog output. SetFfUniforms asks for the
        // vertex fog factor only if it does; otherwise the fragment side would read a value nobody
        // wrote.
        p.vertexFog = c.glsl.find("gl_FogFragCoord") != std::string::npos;
    }
    else
    {
        vs = ffShader(GL_VERTEX_SHADER, FfVertexSource(key));
        p.fixedVertex = true;
        p.vertexFog = true;
    }
    if (m_state.ps)
    {
        ShaderCode& c = m_state.ps->Code();
        if (!c.name)
            c.name = CompileShader(GL_FRAGMENT_SHADER, c.glsl);
        ps = c.name;
        p.ps = &c;
        p.psName = c.name;
    }
    else
    {
        ps = ffShader(GL_FRAGMENT_SHADER, FfPixelSource(key));
        p.fixedPixel = true;
    }
    if (!vs || !ps)
    {
        // Stored with name 0 so that the next look-up of this key ends early instead of compiling
        // again.
        m_programs.emplace(m_keyBytes, p);
        return RememberProgram(key, ids, nullptr);
    }
    p.name = glCreateProgram();
    glAttachShader(p.name, vs);
    glAttachShader(p.name, ps);
    // Attribute locations take effect only at the next link, so both branches must bind them
    // before glLinkProgram.
    if (p.fixedVertex)
    {
        const char* names[] = {"kd_pos", "kd_weights", "kd_normal", "kd_color0", "kd_color1", "kd_tc0", "kd_tc1",
                               "kd_tc2", "kd_tc3",     "kd_tc4",    "kd_tc5",    "kd_tc6",    "kd_tc7"};
        for (GLuint i = 0; i < 13; ++i)
            glBindAttribLocation(p.name, i, names[i]);
        // Fills the whole usage and index table once, so a declaration element can be matched to
        // its location without calling FfLocation again.
        for (int usage = 0; usage < 16; ++usage)
            for (int index = 0; index < 16; ++index)
                p.attribs[usage * 16 + index] = FfLocation(usage, index);
    }
    else
    {
        // Locations are handed out densely in the order of the shader's attribute list. A skipped
        // attribute uses none, so the next valid one takes the number it would have had. Sixteen
        // is the limit.
        GLuint location = 0;
        for (const auto& a : p.vs->attributes)
        {
            if (location >= 16 || a.usage < 0 || a.usage >= 16 || a.index < 0 || a.index >= 16)
                continue;
            glBindAttribLocation(p.name, location, a.name.c_str());
            p.attribs[a.usage * 16 + a.index] = static_cast<int>(location);
            ++location;
        }
    }
    glLinkProgram(p.name);
    GLint ok = 0;
    glGetProgramiv(p.name, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        // Only the first link failure is logged; the flag belongs to the device, so later failures
        // of other pairs are silent.
        if (!m_reportedLinkError)
        {
            char log[2048];
            glGetProgramInfoLog(p.name, sizeof log, nullptr, log);
            OsLog(OsLogLevel::Error, "d3d9: program link failed: %s", log);
            m_reportedLinkError = true;
        }
        glDeleteProgram(p.name);
        p.name = 0;
        m_programs.emplace(m_keyBytes, p);
        return RememberProgram(key, ids, nullptr);
    }
    GLint count = 0;
    glGetProgramiv(p.name, GL_ACTIVE_UNIFORMS, &count);
    // glUniform calls act on the program in use, so it must be current before the samplers are set
    // below. m_currentProgram is updated along with it to stay in step with GL.
    glUseProgram(p.name);
    m_currentProgram = p.name;
    for (GLint i = 0; i < count; ++i)
    {
        char name[128];
        GLint size;
        GLenum type;
        glGetActiveUniform(p.name, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        std::string n(name);
        // GL reports an array uniform with its first subscript, such as kd_texmat[0]. Stripping it
        // lets the plain name be looked up, and the plain name yields the location of element 0.
        size_t bracket = n.find('[');
        if (bracket != std::string::npos)
            n = n.substr(0, bracket);
        GLint loc = glGetUniformLocation(p.name, n.c_str());
        p.uniforms[n] = loc;
    }
    // Sampler uniforms are program state and the unit numbers do not change, so setting them once
    // after linking is enough: kd_s3 reads texture unit 3.
    for (int i = 0; i < 8; ++i)
    {
        GLint loc = p.U(("kd_s" + std::to_string(i)).c_str());
        if (loc >= 0)
            glUniform1i(loc, i);
    }
    // A pixel shader's own samplers read the unit that equals their index.
    if (p.ps)
        for (const auto& s : p.ps->samplers)
        {
            GLint loc = p.U(s.name.c_str());
            if (loc >= 0)
                glUniform1i(loc, s.index);
        }
    // Resolves each name once. Per-draw uploads then index slots by constant instead of searching
    // by string.
    for (int i = 0; i < kUniformSlots; ++i)
        p.slots[i].location = p.U(kUniformNames[i]);
    auto result = m_programs.emplace(m_keyBytes, std::move(p));
    return RememberProgram(key, ids, &result.first->second);
}

// Sets the pair of program and key that the quick test at the start of GetProgram relies on.
Program* GlDevice::RememberProgram(const FfKey& key, const uint32_t ids[2], Program* program)
{
    // A key without a program (it failed to compile or link) is looked up again each time.
    m_lastProgram = program;
    // The old key may stay when there is no program: the quick test checks m_lastProgram before it
    // compares keys.
    if (program)
    {
        m_lastKey = key;
        std::memcpy(m_lastShaderIds, ids, sizeof m_lastShaderIds);
    }
    return program;
}

namespace
{

// The helpers here skip a uniform the program lacks (negative location) and values that Changes
// reports as unchanged. Each upload goes to the program in use, so the owner of the slot must be
// current.
void Set4f(Uniform& u, float a, float b, float c, float d)
{
    const float v[4] = {a, b, c, d};
    if (u.location >= 0 && u.Changes(v, 4))
        glUniform4f(u.location, a, b, c, d);
}

void SetColor(Uniform& u, const D3DCOLORVALUE& c)
{
    Set4f(u, c.r, c.g, c.b, c.a);
}

// The count is in vectors, not floats: 8 means 32 floats are read from v.
void Set4fv(Uniform& u, GLsizei count, const float* v)
{
    if (u.location >= 0 && u.Changes(v, static_cast<size_t>(count) * 4))
        glUniform4fv(u.location, count, v);
}

// No transpose is asked for: Direct3D's rows land in GL's columns, so matrix times column vector
// in GLSL equals row vector times matrix in Direct3D.
void SetMatrices(Uniform& u, GLsizei count, const float* v)
{
    if (u.location >= 0 && u.Changes(v, static_cast<size_t>(count) * 16))
        glUniformMatrix4fv(u.location, count, GL_FALSE, v);
}

} // namespace

// Order matters: GetProgram stores the location of entry i in slots[i], and the uploads index
// slots by the matching constant. A name added, removed or moved here needs the same change in the
// constants.
const char* const kUniformNames[kUniformSlots] = {"kd_posfix",
                                                  "kd_alphatest",
                                                  "kd_wv",
                                                  "kd_nm",
                                                  "kd_proj",
                                                  "kd_texmat",
                                                  "kd_vp",
                                                  "kd_mat_d",
                                                  "kd_mat_a",
                                                  "kd_mat_s",
                                                  "kd_mat_e",
                                                  "kd_mat_p",
                                                  "kd_ambient",
                                                  "kd_l_d",
                                                  "kd_l_s",
                                                  "kd_l_a",
                                                  "kd_l_pos",
                                                  "kd_l_dir",
                                                  "kd_l_att",
                                                  "kd_l_spot",
                                                  "kd_fog",
                                                  "kd_tfactor",
                                                  "kd_fogcolor",
                                                  "kd_const",
                                                  "kd_bump",
                                                  "kd_bumpl",
                                                  "kd_psfog",
                                                  "kd_opscale",
                                                  "vs_uniforms_vec4",
                                                  "vs_uniforms_ivec4",
                                                  "vs_uniforms_bool",
                                                  "ps_uniforms_vec4",
                                                  "ps_uniforms_ivec4",
                                                  "ps_uniforms_bool"};

// Serves shader programs as well: viewport, alpha test and fog values are offered to every
// program, while the two large blocks run only for a fixed side. The key must be the one p was
// built from, since it decides how many matrices are sent and whether lights are.
void GlDevice::SetFfUniforms(Program& p, const FfKey& key)
{
    const auto& rs = m_state.rs;
    const auto& T = m_state.transforms;
    Uniform* u = p.slots;
    const D3DVIEWPORT9& v = m_state.viewport;
    // A width of 800 gives 0.00125, which is half a pixel in clip space, where 2 units span the
    // 800 pixels.
    Set4f(u[kPosFix], 1.0f / static_cast<float>(v.Width), 1.0f / static_cast<float>(v.Height), 0, 0);
    if (u[kAlphaTest].location >= 0)
    {
        // A disabled test is sent as D3DCMP_ALWAYS. Only the low 8 bits of the reference count,
        // scaled to 0..1, so 128 becomes about 0.502.
        DWORD f = rs[D3DRS_ALPHATESTENABLE] ? rs[D3DRS_ALPHAFUNC] : D3DCMP_ALWAYS;
        Set4f(u[kAlphaTest], static_cast<float>(f == D3DCMP_NEVER ? 1 : f),
              static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f, 0, 0);
    }
    if (p.fixedVertex)
    {
        const D3DMATRIX& view = T[D3DTS_VIEW];
        float wv[4 * 16], nm[4 * 16];
        // The arrays above hold four matrices, which fits because BuildKey yields 1 to 4.
        int n = std::max<int>(1, key.blendMatrices);
        for (int i = 0; i < n; ++i)
        {
            D3DMATRIX m = Mul(T[D3DTS_WORLDMATRIX(i)], view);
            std::memcpy(wv + i * 16, &m, 64);
            D3DMATRIX nmat = NormalMatrix(m);
            std::memcpy(nm + i * 16, &nmat, 64);
        }
        SetMatrices(u[kWorldView], n, wv);
        SetMatrices(u[kNormalMatrix], n, nm);
        SetMatrices(u[kProjection], 1, &T[D3DTS_PROJECTION]._11);
        // Tested up front so that programs without texture matrices skip copying all eight.
        if (u[kTextureMatrices].location >= 0)
        {
            float tm[8 * 16];
            for (int i = 0; i < 8; ++i)
                std::memcpy(tm + i * 16, &T[D3DTS_TEXTURE0 + i], 64);
            SetMatrices(u[kTextureMatrices], 8, tm);
        }
        Set4f(u[kViewport], static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Width),
              static_cast<float>(v.Height));
        const D3DMATERIAL9& m = m_state.material;
        SetColor(u[kMaterialDiffuse], m.Diffuse);
        SetColor(u[kMaterialAmbient], m.Ambient);
        SetColor(u[kMaterialSpecular], m.Specular);
        SetColor(u[kMaterialEmissive], m.Emissive);
        if (u[kMaterialPower].location >= 0 && u[kMaterialPower].Changes(&m.Power, 1))
            glUniform1f(u[kMaterialPower].location, m.Power);
        float amb[4];
        ColorOf(rs[D3DRS_AMBIENT], amb);
        Set4f(u[kAmbient], amb[0], amb[1], amb[2], amb[3]);
        if (key.lighting)
        {
            // The slots below must be listed in the order in which LightUniforms fills its arrays:
            // diffuse, specular, ambient, position, direction, attenuation, spot.
            const FfLights& lights = LightUniforms();
            const UniformSlot slots[] = {kLightDiffuse,   kLightSpecular,    kLightAmbient, kLightPosition,
                                         kLightDirection, kLightAttenuation, kLightSpot};
            for (int i = 0; i < 7; ++i)
                Set4fv(u[slots[i]], 8, lights.arrays[i]);
        }
    }
    // Direct3D passes these floats as the bits of a DWORD, so they are reinterpreted rather than
    // converted.
    Set4f(u[kFog], AsFloat(rs[D3DRS_FOGSTART]), AsFloat(rs[D3DRS_FOGEND]), AsFloat(rs[D3DRS_FOGDENSITY]), 0);
    float fogColor[4];
    ColorOf(rs[D3DRS_FOGCOLOR], fogColor);
    Set4f(u[kFogColor], fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
    if (u[kPixelShaderFog].location >= 0)
    {
        // A pixel shader below ps_3_0 gets fixed fog after it: table fog over the depth, else the
        // vertex side's factor.
        float mode = 0;
        if (rs[D3DRS_FOGENABLE])
        {
            DWORD table = rs[D3DRS_FOGTABLEMODE] & 3;
            // Same coding as pixelFog in the key: 1 to 3 for table fog, 4 for the vertex factor. A
            // vertex shader that writes no fog gets 0 when table fog is off too.
            mode = table ? static_cast<float>(table) : p.vertexFog ? 4.0f : 0.0f;
        }
        Set4f(u[kPixelShaderFog], mode, p.fixedVertex ? 1.0f : 0.0f, 0, 0);
    }
    if (p.fixedPixel)
    {
        float c[4];
        ColorOf(rs[D3DRS_TEXTUREFACTOR], c);
        Set4f(u[kTextureFactor], c[0], c[1], c[2], c[3]);
        // The scale is taken from the raw operation while the key holds the result of FfKeyOp, so
        // it has to be sent per draw. Each stage fills one vector: x for colour, y for alpha.
        if (u[kOpScale].location >= 0)
        {
            float scale[32] = {};
            for (UINT i = 0; i < kMaxStages && i < 8; ++i)
            {
                scale[i * 4] = FfModulateScale(m_state.tss[i][D3DTSS_COLOROP]);
                scale[i * 4 + 1] = FfModulateScale(m_state.tss[i][D3DTSS_ALPHAOP]);
            }
            Set4fv(u[kOpScale], 8, scale);
        }
        // Most of the work below is gathering; it is skipped when the program uses none of the
        // three arrays.
        if (u[kStageConstants].location < 0 && u[kBumpMatrices].location < 0 && u[kBumpLuminance].location < 0)
            return;
        float cst[32], bump[32], bumpl[32];
        for (int i = 0; i < 8; ++i)
        {
            const auto& t = m_state.tss[i];
            ColorOf(t[D3DTSS_CONSTANT], cst + i * 4);
            bump[i * 4] = AsFloat(t[D3DTSS_BUMPENVMAT00]);
            bump[i * 4 + 1] = AsFloat(t[D3DTSS_BUMPENVMAT01]);
            bump[i * 4 + 2] = AsFloat(t[D3DTSS_BUMPENVMAT10]);
            bump[i * 4 + 3] = AsFloat(t[D3DTSS_BUMPENVMAT11]);
            bumpl[i * 4] = AsFloat(t[D3DTSS_BUMPENVLSCALE]);
            bumpl[i * 4 + 1] = AsFloat(t[D3DTSS_BUMPENVLOFFSET]);
            bumpl[i * 4 + 2] = bumpl[i * 4 + 3] = 0;
        }
        Set4fv(u[kStageConstants], 8, cst);
        Set4fv(u[kBumpMatrices], 8, bump);
        Set4fv(u[kBumpLuminance], 8, bumpl);
    }
}

// Returns the cached arrays unless a light, the set of enabled lights or the view has changed. The
// reference is to a member that the next rebuild overwrites.
const FfLights& GlDevice::LightUniforms()
{
    if (m_ffLightsValid && LightsUnchanged())
        return m_ffLights;
    // Zeroing matters: slots without a light must equal the empty light that LightsUnchanged
    // compares them with, or the cache would never match.
    FfLights now{};
    now.view = m_state.transforms[D3DTS_VIEW];
    for (size_t i = 0; i < m_state.enabledLights.size() && i < now.lights.size(); ++i)
    {
        auto it = m_state.lights.find(m_state.enabledLights[i]);
        // An enabled index with no light defined keeps its zeroed slot, so the later lights stay
        // in their positions.
        if (it != m_state.lights.end())
            now.lights[i] = it->second;
    }
    float* d = now.arrays[0];
    float* s = now.arrays[1];
    float* a = now.arrays[2];
    float* pos = now.arrays[3];
    float* dir = now.arrays[4];
    float* att = now.arrays[5];
    float* spot = now.arrays[6];
    for (size_t i = 0; i < now.lights.size(); ++i)
    {
        const D3DLIGHT9& l = now.lights[i];
        std::memcpy(d + i * 4, &l.Diffuse, 16);
        std::memcpy(s + i * 4, &l.Specular, 16);
        std::memcpy(a + i * 4, &l.Ambient, 16);
        // Lights are moved to view space with the view matrix alone; w = 1 applies its translation
        // to the position, and w = 0 below leaves it out for the direction.
        TransformPoint(l.Position, 1.0f, now.view, pos + i * 4);
        // The fourth component carries the range, so it is set after the transform. A range of
        // zero or less becomes 1e30, in effect no limit.
        pos[i * 4 + 3] = l.Range > 0 ? l.Range : 1e30f;
        TransformPoint(l.Direction, 0.0f, now.view, dir + i * 4);
        dir[i * 4 + 3] = 0;
        att[i * 4] = l.Attenuation0;
        att[i * 4 + 1] = l.Attenuation1;
        att[i * 4 + 2] = l.Attenuation2;
        att[i * 4 + 3] = 0;
        // Theta and Phi are full cone angles, so half of each is the angle from the axis. A 60
        // degree cone gives cos 30, about 0.866, which can be compared directly with a dot
        // product.
        spot[i * 4] = std::cos(l.Theta * 0.5f);
        spot[i * 4 + 1] = std::cos(l.Phi * 0.5f);
        spot[i * 4 + 2] = l.Falloff;
        spot[i * 4 + 3] = 0;
    }
    // The source lights and the view are stored with the arrays, because LightsUnchanged compares
    // against them next time.
    m_ffLights = now;
    m_ffLightsValid = true;
    return m_ffLights;
}

// Whether the enabled lights and the view are those the light uniforms were made from, compared
// where they stand (no copy of the lights per draw).
bool GlDevice::LightsUnchanged() const
{
    if (std::memcmp(&m_state.transforms[D3DTS_VIEW], &m_ffLights.view, sizeof m_ffLights.view) != 0)
        return false;
    // Lights beyond the cached slots are left out, so changing one of them does not force a
    // rebuild.
    const size_t enabled = std::min(m_state.enabledLights.size(), m_ffLights.lights.size());
    static const D3DLIGHT9 kNoLight{};
    for (size_t i = 0; i < m_ffLights.lights.size(); ++i)
    {
        // A slot with no enabled light, or whose index has no light defined, is expected to be all
        // zero, just as LightUniforms leaves it. Disabling a light is thus noticed as a
        // difference.
        const D3DLIGHT9* light = &kNoLight;
        if (i < enabled)
        {
            auto it = m_state.lights.find(m_state.enabledLights[i]);
            if (it != m_state.lights.end())
                light = &it->second;
        }
        if (std::memcmp(light, &m_ffLights.lights[i], sizeof *light) != 0)
            return false;
    }
    return true;
}

void GlDevice::SetShaderUniforms(Program& p)
{
    // A program keeps its uniforms while another is in use: with no constant set since its last
    // upload there is nothing to gather.
    if (p.constantsTaken == m_state.constantsGeneration)
        return;
    // One generation number covers both stages, so any constant change makes each program gather
    // both sets at its next use; Changes then drops the uploads whose values are the same.
    p.constantsTaken = m_state.constantsGeneration;
    // Packs the registers a shader uses into its compact arrays. A range with registerIndex 20,
    // count 3 and arrayOffset 4 copies c20 to c22 into vectors 4 to 6. A fixed-function side has
    // no code and returns at once.
    auto upload = [&](const ShaderCode* c, Uniform& fu, Uniform& iu, Uniform& bu, const std::vector<float>& F,
                      const std::vector<int>& I, const std::vector<BOOL>& B) {
        if (!c)
            return;
        if (fu.location >= 0 && c->floatArraySize > 0)
        {
            // Array entries that no range fills, or whose register lies past the end of the state,
            // are sent as zero rather than as leftovers from the previous gather.
            m_scratchF.assign(static_cast<size_t>(c->floatArraySize) * 4, 0.0f);
            for (const auto& r : c->floats)
                for (int k = 0; k < r.count; ++k)
                {
                    size_t reg = static_cast<size_t>(r.registerIndex + k);
                    // With 256 registers F holds 1024 floats: register 255 needs exactly 1024 and
                    // passes, 256 does not. The rest of the range lies higher still, so the loop
                    // can stop.
                    if ((reg + 1) * 4 > F.size())
                        break;
                    std::memcpy(&m_scratchF[static_cast<size_t>(r.arrayOffset + k) * 4], &F[reg * 4], 16);
                }
            Set4fv(fu, c->floatArraySize, m_scratchF.data());
        }
        if (iu.location >= 0 && c->intArraySize > 0)
        {
            m_scratchI.assign(static_cast<size_t>(c->intArraySize) * 4, 0);
            for (const auto& r : c->ints)
                for (int k = 0; k < r.count; ++k)
                {
                    size_t reg = static_cast<size_t>(r.registerIndex + k);
                    if ((reg + 1) * 4 > I.size())
                        break;
                    std::memcpy(&m_scratchI[static_cast<size_t>(r.arrayOffset + k) * 4], &I[reg * 4], 16);
                }
            if (iu.Changes(m_scratchI.data(), m_scratchI.size()))
                glUniform4iv(iu.location, c->intArraySize, m_scratchI.data());
        }
        if (bu.location >= 0 && c->boolArraySize > 0)
        {
            // Booleans take one int per register instead of four. The integer scratch buffer can
            // be reused because the upload above has already consumed it.
            m_scratchI.assign(static_cast<size_t>(c->boolArraySize), 0);
            for (const auto& r : c->bools)
                for (int k = 0; k < r.count; ++k)
                {
                    size_t reg = static_cast<size_t>(r.registerIndex + k);
                    if (reg >= B.size())
                        break;
                    // BOOL may hold any non-zero value; reducing it to 1 keeps Changes from seeing
                    // a difference between two forms of true.
                    m_scratchI[static_cast<size_t>(r.arrayOffset + k)] = B[reg] ? 1 : 0;
                }
            if (bu.Changes(m_scratchI.data(), m_scratchI.size()))
                glUniform1iv(bu.location, c->boolArraySize, m_scratchI.data());
        }
    };
    Uniform* u = p.slots;
    upload(p.vs, u[kVsFloats], u[kVsInts], u[kVsBools], m_state.vsF, m_state.vsI, m_state.vsB);
    upload(p.ps, u[kPsFloats], u[kPsInts], u[kPsBools], m_state.psF, m_state.psI, m_state.psB);
}

} // namespace kd3d::gl
