// The input semantics shader byte code declares, from assembled programs of each model and
// from hand-made tokens of model 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DXEffect.h"

namespace
{

// Asks twice: with no output array the first call only counts, the second fills a vector of that
// size and must report the same count. A refused shader comes back as the single entry {999, 999},
// which no expected list here holds, so a failure cannot pass for a shader without inputs.
std::vector<D3DXSEMANTIC> Semantics(const DWORD* code)
{
    UINT count = 0;
    if (FAILED(D3DXGetShaderInputSemantics(code, nullptr, &count)))
        return {{999, 999}};
    std::vector<D3DXSEMANTIC> out(count);
    UINT again = 0;
    // EXPECT and not ASSERT, which returns without a value and cannot be used in a function that
    // returns a vector.
    EXPECT_EQ(D3DXGetShaderInputSemantics(code, out.data(), &again), D3D_OK);
    EXPECT_EQ(again, count);
    return out;
}

// Copies the assembled words so that the buffer can be released here. Failure gives an empty
// vector, which the caller has to check first.
std::vector<DWORD> Assemble(const std::string& source)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr =
        D3DXAssembleShader(source.c_str(), static_cast<UINT>(source.size()), nullptr, nullptr, 0, &code, &errors);
    if (errors)
        errors->Release();
    if (FAILED(hr) || !code)
        return {};
    const DWORD* words = static_cast<const DWORD*>(code->GetBufferPointer());
    std::vector<DWORD> out(words, words + code->GetBufferSize() / 4);
    code->Release();
    return out;
}

// Order counts: entry i must match pair i, usage first and usage index second.
bool Same(const std::vector<D3DXSEMANTIC>& got, const std::vector<std::pair<UINT, UINT>>& want)
{
    if (got.size() != want.size())
        return false;
    for (size_t i = 0; i < got.size(); i++)
        if (got[i].Usage != want[i].first || got[i].UsageIndex != want[i].second)
            return false;
    return true;
}

TEST(D3DXShaderSemantics, DeclaredInputsInOrder)
{
    struct Row
    {
        const char* source;
        std::vector<std::pair<UINT, UINT>> semantics;
    };
    // The o0 output of the vs_3_0 row and the s0 sampler of the ps_2_0 row are declared too but
    // must not be listed. In ps_2_0, t0 counts as usage 5 and v0 as usage 10.
    const Row rows[] = {
        {"vs_2_0\ndcl_position v0\ndcl_texcoord1 v1\ndcl_normal v2\nmov oPos, v0\n", {{0, 0}, {5, 1}, {3, 0}}},
        {"vs_3_0\ndcl_position v0\ndcl_blendweight v1\ndcl_blendindices v2\ndcl_position o0\nmov o0, v0\n",
         {{0, 0}, {1, 0}, {2, 0}}},
        {"ps_2_0\ndcl t0\ndcl v0\ndcl_2d s0\ntexld r0, t0, s0\nmov oC0, r0\n", {{5, 0}, {10, 0}}},
        {"vs_2_0\ndef c0, 1, 0, 0, 1\nmov oPos, c0\n", {}},
    };
    for (const Row& row : rows)
    {
        const std::vector<DWORD> code = Assemble(row.source);
        ASSERT_FALSE(code.empty()) << row.source;
        const std::vector<D3DXSEMANTIC> got = Semantics(code.data());
        std::string text;
        for (const D3DXSEMANTIC& s : got)
            text += std::to_string(s.Usage) + "/" + std::to_string(s.UsageIndex) + " ";
        EXPECT_TRUE(Same(got, row.semantics)) << row.source << "got " << text;
    }
}

TEST(D3DXShaderSemantics, ModelOneTokensAndRefusals)
{
    // vs_1_1: a comment, dcl_position v0, dcl_color v1, a constant, mov oPos, v0, end.
    const DWORD code[] = {0xFFFE0101, 0x0001FFFE, 0x12345678, 0x0000001F, 0x80000000, 0x900F0000, 0x0000001F,
                          0x8000000A, 0x900F0001, 0x00000051, 0xA00F0000, 0x3F800000, 0,          0,
                          0x3F800000, 0x00000001, 0xC00F0000, 0x90E40000, 0x0000FFFF};
    // Opcode tokens here, such as 0x0000001F, carry no length, so the walk has to know the operand
    // count of an instruction.
    EXPECT_TRUE(Same(Semantics(code), {{0, 0}, {10, 0}}));
    // ps_3_0: dcl_texcoord2 v0, dcl_color1 v1 (instruction lengths in the opcode tokens), end.
    const DWORD pixel3[] = {0xFFFF0300, 0x0200001F, 0x80020005, 0x900F0000,
                            0x0200001F, 0x8001000A, 0x900F0001, 0x0000FFFF};
    // 0x80020005 gives both numbers of the first pair: 5 in the low bits, index 2 from bit 16 up.
    EXPECT_TRUE(Same(Semantics(pixel3), {{5, 2}, {10, 1}}));
    const DWORD notShader[] = {0x12340000, 0x0000FFFF};
    UINT count = 7;
    EXPECT_EQ(D3DXGetShaderInputSemantics(notShader, nullptr, &count), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetShaderInputSemantics(nullptr, nullptr, &count), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetShaderInputSemantics(code, nullptr, nullptr), D3DERR_INVALIDCALL);
}

} // namespace
