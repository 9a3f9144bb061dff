// Shader bytecode (vs_1_1 to 3_0, ps_1_1 to 3_0) translated to GLSL by MojoShader.
#include <mojoshader/mojoshader.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3d9/D3D9Device.h"

namespace kd3d
{

size_t ShaderTokenCount(const DWORD* code, size_t available)
{
    if (available < 2)
        return 0;
    DWORD version = code[0];
    DWORD kind = version & 0xFFFF0000u;
    if (kind != 0xFFFE0000u && kind != 0xFFFF0000u)
        return 0;
    DWORD major = (version >> 8) & 0xFF;
    size_t i = 1;
    while (i < available)
    {
        DWORD token = code[i];
        if (token == 0x0000FFFFu)
            return i + 1;
        DWORD opcode = token & 0xFFFF;
        if (opcode == 0xFFFE)
        {
            i += 1 + ((token >> 16) & 0x7FFF);
            continue;
        }
        if (major >= 2)
        {
            i += 1 + ((token >> 24) & 0x0F);
            continue;
        }
        ++i;
        if (opcode == 0x51)
        { // def: destination and four floats
            i += 5;
            continue;
        }
        while (i < available && (code[i] & 0x80000000u))
            ++i;
    }
    return 0;
}

namespace
{

constexpr DWORD kConstantTableTag = 0x42415443; // "CTAB"
// Struct types nested deeper than the translator follows, and the type records one shader's
// constant tables may hold in all, members of members counted each time they are reached.
constexpr int kMaxTypeDepth = 300;
constexpr size_t kMaxTypeVisits = 1u << 16;

uint32_t TableWord(const uint8_t* table, size_t at)
{
    uint32_t v;
    std::memcpy(&v, table + at, 4);
    return v;
}

uint16_t TableHalf(const uint8_t* table, size_t at)
{
    uint16_t v;
    std::memcpy(&v, table + at, 2);
    return v;
}

// Why a constant table (the `size` bytes after its tag) would be read outside itself; empty when
// it would not. The translator takes the constant records and type records where the table
// says, and a struct's member records without checking where they lie (and only the low half of
// their offset): every one of them must lie within the table. `visits` counts the type records
// reached, across the shader's tables.
std::string ConstantTableFault(const uint8_t* table, size_t size, size_t& visits)
{
    if (size < 28)
        return "a constant table shorter than its header";
    const uint32_t constants = TableWord(table, 12);
    const uint32_t info = TableWord(table, 16);
    if (info > size || constants > (size - info) / 20)
        return "a constant table whose constants lie outside it";
    const std::string tooMany = "constant tables of more than " + std::to_string(kMaxTypeVisits) + " types";
    std::vector<std::pair<uint32_t, int>> types; // type records to check, with their depth
    for (uint32_t c = 0; c < constants; ++c)
    {
        if (++visits > kMaxTypeVisits)
            return tooMany;
        types.push_back({TableWord(table, info + 20 * size_t(c) + 12), 0});
    }
    while (!types.empty())
    {
        const auto [at, depth] = types.back();
        types.pop_back();
        if (at > size || size - at < 16)
            return "a constant table whose types lie outside it";
        const uint32_t members = TableHalf(table, at + 10);
        if (members == 0)
            continue;
        if (depth > kMaxTypeDepth)
            return "a constant table whose struct types nest deeper than " + std::to_string(kMaxTypeDepth);
        const uint32_t list = TableWord(table, at + 12);
        if (list > 0xFFFF || list > size || members > (size - list) / 8)
            return "a constant table whose struct members lie outside it";
        if (members > kMaxTypeVisits - visits)
            return tooMany;
        visits += members;
        for (uint32_t m = 0; m < members; ++m)
            types.push_back({TableWord(table, list + 8 * size_t(m) + 4), depth + 1});
    }
    return {};
}

constexpr size_t kMaxTokens = 1u << 20;

size_t BytecodeLength(const DWORD* code)
{
    return ShaderTokenCount(code, kMaxTokens);
}

// The translator writes the literals of def as fixed-point text with nine decimals and at most
// about twenty digits before the point: a value below 1e-9 becomes 0.0, one between 1e-9 and
// 1e-4 loses digits, one above 1.8e19 becomes 0.0, and one near 1e19 fails the translation.
// Whether it writes this one back as the same float.
bool TranslatorWritesExactly(float v)
{
    if (!std::isfinite(v) || std::fabs(v) >= 1e15f)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "%.20f", static_cast<double>(v));
    if (char* point = std::strchr(text, '.'))
        point[10] = 0; // nine decimals, cut
    return std::strtof(text, nullptr) == v;
}

// The text of a literal as GLSL reads it back as the same float; the largest float for an
// infinity, 0 for what is not a number.
std::string ExactGlslLiteral(float v)
{
    if (std::isnan(v))
        return "0.0";
    if (std::isinf(v))
        v = v > 0 ? 3.40282347e38f : -3.40282347e38f;
    char text[64];
    std::snprintf(text, sizeof text, v < 0 ? "(%.9e)" : "%.9e", static_cast<double>(v));
    return text;
}

// Every def literal the translator would write inexactly is replaced, in the code handed to
// it, by a stand-in it writes exactly (a value no def of the shader holds); the stand-ins'
// texts with the literal each stands for, to be put back into the translation.
std::vector<std::pair<std::string, std::string>> StandInLiterals(std::vector<DWORD>& code)
{
    const bool lengths = ((code[0] >> 8) & 0xFF) >= 2;
    std::vector<size_t> defs; // where the four values of each def begin
    for (size_t i = 1; i < code.size() && code[i] != 0x0000FFFFu;)
    {
        const DWORD token = code[i];
        const DWORD opcode = token & 0xFFFF;
        if (opcode == 0xFFFE)
        {
            i += 1 + ((token >> 16) & 0x7FFF);
            continue;
        }
        if (opcode == 0x51 && i + 5 < code.size())
            defs.push_back(i + 2);
        if (lengths)
            i += 1 + ((token >> 24) & 0x0F);
        else if (opcode == 0x51)
            i += 6;
        else
        {
            ++i; // the parameters of model 1 instructions have their top bit set
            while (i < code.size() && (code[i] & 0x80000000u))
                ++i;
        }
    }
    std::set<uint32_t> held;
    for (size_t at : defs)
        for (size_t k = 0; k < 4; ++k)
            held.insert(code[at + k]);
    std::vector<std::pair<std::string, std::string>> standIns;
    float next = 1900000.125f; // written as "1900000.125"; a step of 1 stays exact below 2^21
    for (size_t at : defs)
        for (size_t k = 0; k < 4; ++k)
        {
            float v;
            std::memcpy(&v, &code[at + k], 4);
            if (TranslatorWritesExactly(v))
                continue;
            uint32_t bits;
            do
            {
                std::memcpy(&bits, &next, 4);
                next += 1.0f;
            } while (held.count(bits));
            code[at + k] = bits;
            char text[32];
            float standIn;
            std::memcpy(&standIn, &bits, 4);
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(standIn));
            standIns.push_back({text, ExactGlslLiteral(v)});
        }
    return standIns;
}

// Each whole number of the text equal to from (not part of a longer number) becomes to.
void ReplaceNumber(std::string& text, const std::string& from, const std::string& to)
{
    auto isNumberChar = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    {
        const size_t end = at + from.size();
        if ((at > 0 && isNumberChar(text[at - 1])) || (end < text.size() && isNumberChar(text[end])))
        {
            at = end;
            continue;
        }
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

} // namespace

std::string ShaderConstantTableFault(const DWORD* code, size_t tokens)
{
    // The translator reads a constant table at every comment token its walk meets, and its walk
    // of code that breaks the rules meets tokens ours does not (it takes model 1 parameters by
    // its own count, and a comment whose high bit is set as 32768 words longer): every pair of
    // tokens shaped as such a comment and its tag is checked, wherever it stands.
    size_t visits = 0;
    for (size_t i = 1; i + 1 < tokens; ++i)
    {
        if ((code[i] & 0xFFFF) != 0xFFFE || code[i + 1] != kConstantTableTag)
            continue;
        const size_t words = std::min<size_t>((code[i] >> 16) & 0xFFFF, tokens - i - 1);
        if (words == 0)
            continue;
        std::string fault = ConstantTableFault(reinterpret_cast<const uint8_t*>(code + i + 2), 4 * (words - 1), visits);
        if (!fault.empty())
            return fault;
    }
    return {};
}

bool TranslateShader(const DWORD* function, bool vertex, ShaderCode* out)
{
    size_t tokens = BytecodeLength(function);
    if (tokens == 0)
        return false;
    out->error = ShaderConstantTableFault(function, tokens);
    if (!out->error.empty())
        return false;
    DWORD kind = function[0] & 0xFFFF0000u;
    if ((kind == 0xFFFE0000u) != vertex)
        return false;
    out->vertex = vertex;
    out->version = function[0];
    out->bytecode.assign(function, function + tokens);
    std::vector<DWORD> translated(out->bytecode);
    const std::vector<std::pair<std::string, std::string>> standIns = StandInLiterals(translated);
    const MOJOSHADER_parseData* pd =
        MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, "main", reinterpret_cast<const unsigned char*>(translated.data()),
                         static_cast<unsigned int>(tokens * 4), nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
    if (!pd)
        return false;
    if (pd->error_count > 0 || !pd->output)
    {
        out->error = pd->error_count > 0 && pd->errors[0].error ? pd->errors[0].error : "translation failed";
        MOJOSHADER_freeParseData(pd);
        return false;
    }
    std::string glsl(pd->output, static_cast<size_t>(pd->output_len));
    for (const auto& [standIn, literal] : standIns)
        ReplaceNumber(glsl, standIn, literal);
    int offsets[3] = {0, 0, 0};
    for (int i = 0; i < pd->uniform_count; ++i)
    {
        const MOJOSHADER_uniform& u = pd->uniforms[i];
        int count = u.array_count > 0 ? u.array_count : 1;
        int t = u.type == MOJOSHADER_UNIFORM_FLOAT ? 0 : u.type == MOJOSHADER_UNIFORM_INT ? 1 : 2;
        ShaderUniform su{u.index, count, offsets[t]};
        offsets[t] += count;
        (t == 0 ? out->floats : t == 1 ? out->ints : out->bools).push_back(su);
    }
    out->floatArraySize = offsets[0];
    out->intArraySize = offsets[1];
    out->boolArraySize = offsets[2];
    for (int i = 0; i < pd->attribute_count; ++i)
        out->attributes.push_back({pd->attributes[i].usage, pd->attributes[i].index, pd->attributes[i].name});
    for (int i = 0; i < pd->sampler_count; ++i)
        out->samplers.push_back({pd->samplers[i].index, static_cast<int>(pd->samplers[i].type), pd->samplers[i].name});
    MOJOSHADER_freeParseData(pd);

    // The translator passes texture coordinate sets from the fifth on as varyings of its own
    // naming; the fixed-function vertex stage writes every set to gl_TexCoord, so a pixel shader
    // behind it would read nothing (and fail to link). Both sides of a shader pair take the
    // same mapping, so they still meet.
    for (int set = 0; set < 8; ++set)
    {
        const std::string name = "io_" + std::to_string(MOJOSHADER_USAGE_TEXCOORD) + "_" + std::to_string(set);
        Replace(glsl, "varying vec4 " + name + ";\n",
                "#define " + name + " gl_TexCoord[" + std::to_string(set) + "]\n");
    }
    // A model 3.0 vertex shader writes its fog output to the built-in fog coordinate, while a
    // model 3.0 pixel shader would read a fog input from a varying of its own naming, which no
    // vertex shader writes (the pair fails to link): the pixel side reads the built-in too.
    if (!vertex)
    {
        const std::string fog = "io_" + std::to_string(MOJOSHADER_USAGE_FOG) + "_0";
        Replace(glsl, "varying vec4 " + fog + ";\n", "#define " + fog + " vec4(gl_FogFragCoord)\n");
    }

    // Our own entry point: Direct3D's clip space and pixel centres for the vertex side, the alpha
    // test for the pixel side.
    Replace(glsl, "void main()", "void kd_main()");
    if (vertex)
    {
        glsl += "uniform vec4 kd_posfix;\n"
                "void main()\n{\n\tkd_main();\n";
        // The fog value (oFog) goes where the fixed fog after a pixel shader reads it.
        if (glsl.find("#define vs_oFog ") != std::string::npos)
            glsl += "\tgl_FogFragCoord = vs_oFog;\n";
        glsl += "\tvec4 p = gl_Position;\n"
                "\tgl_ClipVertex = p;\n"
                "\tgl_Position = vec4(p.x + kd_posfix.x * p.w, -p.y + kd_posfix.y * p.w, 2.0 * p.z - p.w, p.w);\n}\n";
    }
    else
    {
        bool data = glsl.find("gl_FragData[0]") != std::string::npos;
        const char* color = data ? "gl_FragData[0]" : "gl_FragColor";
        glsl += "uniform vec4 kd_alphatest;\n";
        // Below ps_3_0 fixed fog follows the shader: kd_psfog.x is the fog mode (0 none, 1 exp,
        // 2 exp2, 3 linear over the depth, 4 the factor the vertex side gave), kd_psfog.y says the
        // depth comes from the vertex side too (else from the pixel's w).
        const bool fog = ((out->version >> 8) & 0xFF) < 3;
        if (fog)
            glsl += "uniform vec4 kd_psfog;\nuniform vec4 kd_fog;\nuniform vec4 kd_fogcolor;\n";
        glsl += "void main()\n{\n\tkd_main();\n";
        if (fog)
        {
            glsl += "\tif (kd_psfog.x != 0.0) {\n"
                    "\t\tfloat d = kd_psfog.y != 0.0 ? gl_FogFragCoord : 1.0 / gl_FragCoord.w;\n"
                    "\t\tfloat f;\n"
                    "\t\tif (kd_psfog.x == 4.0) f = clamp(gl_FogFragCoord, 0.0, 1.0);\n"
                    "\t\telse if (kd_psfog.x == 3.0) f = clamp((kd_fog.y - d) / (kd_fog.y - kd_fog.x), 0.0, 1.0);\n"
                    "\t\telse if (kd_psfog.x == 1.0) f = clamp(exp(-kd_fog.z * d), 0.0, 1.0);\n"
                    "\t\telse f = clamp(exp(-(kd_fog.z * d) * (kd_fog.z * d)), 0.0, 1.0);\n";
            glsl += std::string("\t\t") + color + ".rgb = mix(kd_fogcolor.rgb, " + color + ".rgb, f);\n\t}\n";
        }
        glsl += std::string("\tfloat a = ") + (data ? "gl_FragData[0].a" : "gl_FragColor.a") + ";\n";
        glsl +=
            "\tint f = int(kd_alphatest.x);\n"
            "\tfloat r = kd_alphatest.y;\n"
            "\tbool pass = f == 8 || (f == 2 && a < r) || (f == 3 && abs(a - r) < 0.001) || (f == 4 && a <= r + 0.001) ||\n"
            "\t\t(f == 5 && a > r) || (f == 6 && abs(a - r) >= 0.001) || (f == 7 && a >= r - 0.001);\n"
            "\tif (!pass) discard;\n}\n";
    }
    out->glsl = std::move(glsl);
    return true;
}

namespace
{
// What the vertex and the pixel shader do alike: the GL name goes with the shader, the device
// is handed out with a reference, the token stream is copied out (its size asked first).
void ReleaseShaderName(DeviceBase* device, const ShaderCode& code)
{
    if (code.name && device)
        device->QueueDelete(DeviceBase::NameKind::kShader, code.name);
}

HRESULT GetShaderDevice(DeviceBase* owner, IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    *device = owner;
    owner->AddRef();
    return D3D_OK;
}

HRESULT GetShaderFunction(const ShaderCode& code, void* data, UINT* size)
{
    if (!size)
        return D3DERR_INVALIDCALL;
    UINT bytes = static_cast<UINT>(code.bytecode.size() * 4);
    if (data)
    {
        if (*size < bytes)
            return D3DERR_INVALIDCALL;
        std::memcpy(data, code.bytecode.data(), bytes);
    }
    *size = bytes;
    return D3D_OK;
}
} // namespace

VertexShader::VertexShader(DeviceBase* device, ShaderCode code)
    : m_link(nullptr, D3DPOOL_MANAGED), m_code(std::move(code))
{
    m_device = device;
}
VertexShader::~VertexShader()
{
    ReleaseShaderName(m_device, m_code);
}
HRESULT VertexShader::GetDevice(IDirect3DDevice9** device)
{
    return GetShaderDevice(m_device, device);
}
HRESULT VertexShader::GetFunction(void* data, UINT* size)
{
    return GetShaderFunction(m_code, data, size);
}

PixelShader::PixelShader(DeviceBase* device, ShaderCode code)
    : m_link(nullptr, D3DPOOL_MANAGED), m_code(std::move(code))
{
    m_device = device;
}
PixelShader::~PixelShader()
{
    ReleaseShaderName(m_device, m_code);
}
HRESULT PixelShader::GetDevice(IDirect3DDevice9** device)
{
    return GetShaderDevice(m_device, device);
}
HRESULT PixelShader::GetFunction(void* data, UINT* size)
{
    return GetShaderFunction(m_code, data, size);
}

} // namespace kd3d
