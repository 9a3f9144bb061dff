// Shader assembly (MojoShader's assembler) and the constant table of shader bytecode.
#include <mojoshader/mojoshader.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/ByteOrder.h"
#include "platform/os/FileSystem.h"

namespace
{

// A byte block whose size is fixed at construction. The vector is never resized, so the pointer
// from GetBufferPointer stays valid for as long as the buffer lives.
class Buffer final : public kd3d::Counted<ID3DXBuffer>
{
public:
    explicit Buffer(size_t size) : m_data(size) {}
    void* GetBufferPointer() override { return m_data.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_data.size()); }

private:
    std::vector<uint8_t> m_data;
};

// Copies the bytes, so the caller may free its source straight afterwards. With size 0 the copy is
// skipped and data may be null.
ID3DXBuffer* MakeBuffer(const void* data, size_t size)
{
    auto* b = new Buffer(size);
    if (size)
        std::memcpy(b->GetBufferPointer(), data, size);
    return b;
}

void SetErrors(ID3DXBuffer** errors, const std::string& text)
{
    // The extra byte takes the terminating zero along, so the buffer can be read as a C string:
    // "out of memory" makes 14 bytes. Callers that passed no errors pointer get nothing.
    if (errors)
        *errors = MakeBuffer(text.c_str(), text.size() + 1);
}

struct Constant
{
    std::string name; // a member's own name
    std::string path; // what finds it: the name, or "constant.member"
    D3DXCONSTANT_DESC desc{};
    std::vector<Constant> members; // of a struct
};

// Points each desc at its own name string. This must run once the constants are in their final
// place, because moving a short std::string can change its c_str() address; the table's
// constructor does it after taking the vector over.
void NameConstants(std::vector<Constant>& constants)
{
    for (auto& c : constants)
    {
        c.desc.Name = c.name.c_str();
        NameConstants(c.members);
    }
}

const Constant* FindConstant(const std::vector<Constant>& constants, D3DXHANDLE h)
{
    for (const auto& c : constants)
    {
        // A handle is either a path pointer given out earlier or plain text such as "light.color".
        // The pointer comparison settles the first kind cheaply; otherwise the text is compared.
        // Where paths repeat, the first match in table order wins.
        if (h == c.path.c_str() || (h && c.path == h))
            return &c;
        if (const Constant* m = FindConstant(c.members, h))
            return m;
    }
    return nullptr;
}

// Owns the table's bytes and the tree of constants read from them. Handles, desc names and the
// creator string all point into this object, so they are valid only while it lives, and
// m_constants must not change after construction.
class ConstantTable final : public kd3d::Counted<ID3DXConstantTable>
{
public:
    ConstantTable(std::vector<uint8_t> bytes, std::vector<Constant> constants, DWORD version, std::string creator)
        : m_bytes(std::move(bytes)),
          m_constants(std::move(constants)),
          m_version(version),
          m_creator(std::move(creator))
    {
        NameConstants(m_constants);
    }
    void* GetBufferPointer() override { return m_bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_bytes.size()); }
    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        desc->Creator = m_creator.c_str();
        desc->Version = m_version;
        // Counts the top-level constants only; the members of a struct are reached through
        // GetConstant with the struct as parent.
        desc->Constants = static_cast<UINT>(m_constants.size());
        return D3D_OK;
    }
    const Constant* Find(D3DXHANDLE h) const { return h ? FindConstant(m_constants, h) : nullptr; }
    HRESULT GetConstantDesc(D3DXHANDLE h, D3DXCONSTANT_DESC* desc, UINT* count) override
    {
        const Constant* c = Find(h);
        if (!c)
            return D3DERR_INVALIDCALL;
        if (desc)
            *desc = c->desc;
        if (count)
            *count = 1;
        return D3D_OK;
    }
    UINT GetSamplerIndex(D3DXHANDLE h) override
    {
        const Constant* c = Find(h);
        return c && c->desc.RegisterSet == D3DXRS_SAMPLER ? c->desc.RegisterIndex : static_cast<UINT>(-1);
    }
    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override
    {
        // Without a parent the index runs over the top-level constants, with one over its direct
        // members. An unknown parent or an index past the end gives null.
        const std::vector<Constant>* list = &m_constants;
        if (parent)
        {
            const Constant* p = Find(parent);
            list = p ? &p->members : nullptr;
        }
        if (!list || index >= list->size())
            return nullptr;
        return (*list)[index].path.c_str();
    }
    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override
    {
        if (!name)
            return nullptr;
        if (parent)
        {
            const Constant* p = Find(parent);
            if (!p)
                return nullptr;
            // Under a parent the member's own name is compared, yet the handle returned is its
            // full path: "color" under "light" gives "light.color". That keeps the handle findable
            // later without the parent.
            for (const auto& m : p->members)
                if (m.name == name)
                    return m.path.c_str();
            return nullptr;
        }
        const Constant* c = Find(name);
        return c ? c->path.c_str() : nullptr;
    }
    HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE h, const float* values, UINT count) override
    {
        const Constant* c = Find(h);
        if (!device || !c || !values || c->desc.RegisterSet != D3DXRS_FLOAT4)
            return D3DERR_INVALIDCALL;
        // Rounds up to whole registers and stops at the constant's own count, so neighbouring
        // registers are not overwritten. Five values need (5 + 3) / 4 = 2 registers; the last
        // three floats of the second stay 0.
        UINT registers = std::min<UINT>(c->desc.RegisterCount, (count + 3) / 4);
        std::vector<float> data(static_cast<size_t>(registers) * 4, 0.0f);
        // The smaller of the two sizes counts: values may hold fewer floats than the registers do,
        // or more than the constant takes.
        std::memcpy(data.data(), values, sizeof(float) * std::min<size_t>(count, data.size()));
        // The high word of the version token tells the shader kinds apart: 0xFFFF is a pixel
        // shader, 0xFFFE a vertex shader.
        bool pixel = (m_version & 0xFFFF0000u) == 0xFFFF0000u;
        return pixel ? device->SetPixelShaderConstantF(c->desc.RegisterIndex, data.data(), registers)
                     : device->SetVertexShaderConstantF(c->desc.RegisterIndex, data.data(), registers);
    }
    HRESULT SetVector(IDirect3DDevice9* device, D3DXHANDLE h, const D3DXVECTOR4* v) override
    {
        if (!v)
            return D3DERR_INVALIDCALL;
        return SetFloatArray(device, h, &v->x, 4);
    }
    HRESULT SetMatrix(IDirect3DDevice9* device, D3DXHANDLE h, const D3DXMATRIX* m) override
    {
        const Constant* c = Find(h);
        if (!m || !c)
            return D3DERR_INVALIDCALL;
        // Column-major matrices go in transposed.
        D3DXMATRIX t = *m;
        // Such a constant keeps one column in each register, while D3DXMATRIX stores rows one
        // after another. Transposing a copy lines them up and leaves the caller's matrix alone.
        // SetFloatArray then trims: a constant of 3 registers receives the first 12 of the 16
        // floats.
        if (c->desc.Class == D3DXPC_MATRIX_COLUMNS)
            D3DXMatrixTranspose(&t, m);
        return SetFloatArray(device, h, &t._11, 16);
    }

private:
    std::vector<uint8_t> m_bytes;
    std::vector<Constant> m_constants;
    DWORD m_version;
    std::string m_creator;
};

} // namespace

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = new Buffer(size);
    return D3D_OK;
}

HRESULT D3DXAssembleShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude*, DWORD,
                           ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    // Both outputs are cleared before the arguments are checked, so a failed call leaves null in
    // them and not a stale pointer.
    if (errors)
        *errors = nullptr;
    if (shader)
        *shader = nullptr;
    if (!source || !shader)
        return D3DERR_INVALIDCALL;
    std::vector<MOJOSHADER_preprocessorDefine> defs;
    // The list ends at the first entry with a null Name. A macro without a definition is passed as
    // empty text. The entries only borrow the caller's strings, which must last through the
    // assemble call.
    for (const D3DXMACRO* d = defines; d && d->Name; ++d)
        defs.push_back({d->Name, d->Definition ? d->Definition : ""});
    const MOJOSHADER_parseData* pd =
        MOJOSHADER_assemble("shader", source, length, nullptr, 0, nullptr, 0, defs.empty() ? nullptr : defs.data(),
                            static_cast<unsigned int>(defs.size()), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!pd)
    {
        SetErrors(errors, "out of memory");
        return E_OUTOFMEMORY;
    }
    if (pd->error_count > 0)
    {
        std::string text;
        for (int i = 0; i < pd->error_count; ++i)
        {
            const MOJOSHADER_error& e = pd->errors[i];
            // The messages live in the parse data, so they are copied into text before it is
            // freed. Each error becomes one line, with "shader" standing in where no file name is
            // given.
            text += std::string(e.filename ? e.filename : "shader") + "(" + std::to_string(e.error_position) +
                    "): error: " + (e.error ? e.error : "") + "\n";
        }
        MOJOSHADER_freeParseData(pd);
        SetErrors(errors, text);
        return D3DXERR_INVALIDDATA;
    }
    *shader = MakeBuffer(pd->output, static_cast<size_t>(pd->output_len));
    // Freed only now, since MakeBuffer had to copy the output first.
    MOJOSHADER_freeParseData(pd);
    return D3D_OK;
}

HRESULT D3DXAssembleShaderFromFileA(const char* path, const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags,
                                    ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    if (!path)
        return D3DERR_INVALIDCALL;
    std::string text;
    if (!OsReadFile(path, text))
    {
        SetErrors(errors, std::string("cannot read ") + path);
        return D3DERR_NOTFOUND;
    }
    return D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), defines, include, flags, shader, errors);
}

// Finds the table in the leading comments, reads each constant with its type tree, assigns
// registers to struct members and hands everything to a ConstantTable. *table stays null unless
// the whole table was read.
HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table)
{
    if (!function || !table)
        return D3DERR_INVALIDCALL;
    *table = nullptr;
    DWORD version = function[0];
    // The mask ignores the lowest bit of the high word, so both 0xFFFE (vertex) and 0xFFFF (pixel)
    // pass.
    if ((version & 0xFFFE0000u) != 0xFFFE0000u)
        return D3DERR_INVALIDCALL;
    // Walk the comments after the version token for the "CTAB" block.
    size_t i = 1;
    const uint8_t* ctab = nullptr;
    size_t ctabSize = 0;
    while (i < (1u << 20))
    {
        DWORD token = function[i];
        // The first token that is not a comment ends the search, so the table has to come before
        // the first instruction.
        if ((token & 0xFFFF) != 0xFFFE)
            break;
        // Bits 16 to 30 hold the comment's length in words, tag included. For 0x0021FFFE that is
        // 33 words: 32 * 4 = 128 bytes of table after the tag, or a step of 34 words if the tag is
        // another one.
        DWORD words = (token >> 16) & 0x7FFF;
        if (words >= 1 && function[i + 1] == MAKEFOURCC('C', 'T', 'A', 'B'))
        {
            ctab = reinterpret_cast<const uint8_t*>(&function[i + 2]);
            ctabSize = (words - 1) * 4;
            break;
        }
        i += 1 + words;
    }
    if (!ctab)
        return D3DXERR_INVALIDDATA;
    // The table: 28-byte header, then 20-byte constant records; every offset is checked.
    auto u32 = [&](size_t at, uint32_t* out) {
        if (at + 4 > ctabSize)
            return false;
        *out = ReadLE32(ctab + at);
        return true;
    };
    auto u16 = [&](size_t at, uint32_t* out) {
        if (at + 2 > ctabSize)
            return false;
        *out = ReadLE16(ctab + at);
        return true;
    };
    auto text = [&](uint32_t at, std::string* out) {
        if (at >= ctabSize)
            return false;
        // The terminator must lie inside the table too; a string running to the table's end is
        // refused and out is left untouched.
        size_t end = at;
        while (end < ctabSize && ctab[end])
            ++end;
        if (end >= ctabSize)
            return false;
        out->assign(reinterpret_cast<const char*>(ctab + at), end - at);
        return true;
    };
    // A type record: class, type, rows, columns, elements, member count, member records. The
    // members of a struct constant (and of the structs in it, to a bounded depth) each get a
    // constant of their own.
    constexpr int kMemberDepth = 8;
    size_t memberBudget = 4096; // members in all: records may share a type, so depth alone is no bound
    std::function<bool(uint32_t, Constant&, int)> readType = [&](uint32_t at, Constant& k, int depth) {
        uint32_t cls, type, rows, cols, elements, members;
        if (!u16(at, &cls) || !u16(at + 2, &type) || !u16(at + 4, &rows) || !u16(at + 6, &cols) ||
            !u16(at + 8, &elements) || !u16(at + 10, &members))
            return false;
        k.desc.Class = static_cast<D3DXPARAMETER_CLASS>(cls);
        k.desc.Type = static_cast<D3DXPARAMETER_TYPE>(type);
        k.desc.Rows = rows;
        k.desc.Columns = cols;
        k.desc.Elements = elements ? elements : 1;
        k.desc.StructMembers = members;
        k.desc.Bytes = 4 * rows * cols * k.desc.Elements;
        // Anything but a struct with members is finished here, before the depth check, so plain
        // members of the deepest permitted struct are still accepted.
        if (cls != D3DXPC_STRUCT || members == 0)
            return true;
        // Type offsets come from the data and may lead back to a type already being read; the
        // depth limit ends such a loop.
        if (depth >= kMemberDepth)
            return false;
        uint32_t memberInfo = 0;
        if (members > 256 || members > memberBudget || !u32(at + 12, &memberInfo))
            return false;
        // Taken off before the members are read, so nested structs draw on what is left. The
        // budget is shared by all constants of the table.
        memberBudget -= members;
        for (uint32_t m = 0; m < members; ++m)
        {
            // A member record is 8 bytes: the offset of its name, then the offset of its type.
            uint32_t nameAt = 0, typeAt = 0;
            Constant member;
            if (!u32(memberInfo + 8 * m, &nameAt) || !u32(memberInfo + 8 * m + 4, &typeAt) ||
                !text(nameAt, &member.name) || !readType(typeAt, member, depth + 1))
                return false;
            k.members.push_back(std::move(member));
        }
        return true;
    };
    // The registers of a constant's type: a struct's members one after another, each from a
    // register of its own; an array's elements one after another.
    std::function<uint32_t(const Constant&)> span = [&](const Constant& k) -> uint32_t {
        const D3DXCONSTANT_DESC& d = k.desc;
        // A matrix takes one register per row or per column, depending on its class; other types
        // take one per element. A column matrix with 4 columns and 3 elements spans 12.
        uint32_t one = d.Class == D3DXPC_MATRIX_ROWS ? d.Rows : d.Class == D3DXPC_MATRIX_COLUMNS ? d.Columns : 1;
        if (d.Class == D3DXPC_STRUCT)
        {
            one = 0;
            for (const Constant& m : k.members)
                one = std::min<uint32_t>(one + span(m), 1u << 16);
        }
        // Capping each level at 65536 keeps the product within 32 bits: Elements comes from a
        // 16-bit field, and 65536 * 65535 still fits.
        return std::min<uint32_t>(one * d.Elements, 1u << 16);
    };
    // Members follow one another within the struct's count (an array's first element).
    std::function<void(Constant&)> placeMembers = [&](Constant& k) {
        // Reads the path, register set, index and count of k, so these must be set before the
        // call; for the same reason the recursion comes after a member's own fields are filled.
        uint32_t offset = 0;
        for (Constant& m : k.members)
        {
            const uint32_t regs = span(m);
            m.path = k.path + "." + m.name;
            m.desc.RegisterSet = k.desc.RegisterSet;
            m.desc.RegisterIndex = k.desc.RegisterIndex + offset;
            // Clips a member to what the struct really has. In a struct at register 10 with count
            // 3, a vector gets register 10 and a 4-register matrix starts at 11 with only 2.
            // Testing the offset first keeps the unsigned subtraction from wrapping.
            m.desc.RegisterCount = offset >= k.desc.RegisterCount ? 0 : std::min(regs, k.desc.RegisterCount - offset);
            offset += regs;
            placeMembers(m);
        }
    };
    uint32_t size, creatorOffset, ver, count, infoOffset;
    if (!u32(0, &size) || size != 28 || !u32(4, &creatorOffset) || !u32(8, &ver) || !u32(12, &count) ||
        !u32(16, &infoOffset))
        return D3DXERR_INVALIDDATA;
    std::string creator;
    // The result is ignored on purpose of leniency: a bad creator offset leaves the string empty
    // and the table is still accepted.
    text(creatorOffset, &creator);
    if (count > 4096)
        return D3DXERR_INVALIDDATA;
    std::vector<Constant> constants;
    for (uint32_t c = 0; c < count; ++c)
    {
        size_t at = infoOffset + static_cast<size_t>(c) * 20;
        uint32_t nameOffset, set, index, regCount, typeOffset;
        if (!u32(at, &nameOffset) || !u16(at + 4, &set) || !u16(at + 6, &index) || !u16(at + 8, &regCount) ||
            !u32(at + 12, &typeOffset))
            return D3DXERR_INVALIDDATA;
        Constant k;
        if (!text(nameOffset, &k.name))
            return D3DXERR_INVALIDDATA;
        // The set is range-checked before it is cast to the enum below.
        if (set > D3DXRS_SAMPLER || !readType(typeOffset, k, 0))
            return D3DXERR_INVALIDDATA;
        k.path = k.name;
        k.desc.RegisterSet = static_cast<D3DXREGISTER_SET>(set);
        k.desc.RegisterIndex = index;
        k.desc.RegisterCount = regCount;
        placeMembers(k);
        constants.push_back(std::move(k));
    }
    // The table keeps its own copy, so the caller may release the shader code. It is given the
    // shader's version token, whose high word SetFloatArray needs to choose the pixel or vertex
    // call.
    std::vector<uint8_t> bytes(ctab, ctab + ctabSize);
    *table = new ConstantTable(std::move(bytes), std::move(constants), version, creator);
    return D3D_OK;
}

const char* D3DXGetVertexShaderProfile(IDirect3DDevice9* device)
{
    D3DCAPS9 caps;
    if (!device || FAILED(device->GetDeviceCaps(&caps)))
        return nullptr;
    // The low word holds major and minor version, one byte each. Testing from the highest down
    // picks the best profile covered: 0x0300 gives vs_3_0, while 0x0201 falls to vs_2_0.
    DWORD v = caps.VertexShaderVersion & 0xFFFF;
    if (v >= 0x300)
        return "vs_3_0";
    if (v >= 0x200)
        return "vs_2_0";
    if (v >= 0x101)
        return "vs_1_1";
    return nullptr;
}

const char* D3DXGetPixelShaderProfile(IDirect3DDevice9* device)
{
    D3DCAPS9 caps;
    if (!device || FAILED(device->GetDeviceCaps(&caps)))
        return nullptr;
    DWORD v = caps.PixelShaderVersion & 0xFFFF;
    if (v >= 0x300)
        return "ps_3_0";
    if (v >= 0x200)
        return "ps_2_0";
    // Versions 1.2 and 1.3 (0x102, 0x103) miss this test and get ps_1_1 below.
    if (v >= 0x104)
        return "ps_1_4";
    if (v >= 0x101)
        return "ps_1_1";
    return nullptr;
}
