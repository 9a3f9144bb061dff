/*
 * Walks a shader's tokens and collects the usage and index of each declared input register.
 * Comments and the operands of other instructions are stepped over by their length, which is found
 * differently before version 2. Only reaching the end token stores the count and reports success.
 */
#include "platform/d3dx9/D3DXEffect.h"

namespace
{
constexpr unsigned int kSemanticMaxTokens = 65536;
constexpr DWORD kSemanticDcl = 0x1F;
constexpr DWORD kSemanticDef = 0x51;
constexpr DWORD kSemanticComment = 0xFFFE;
constexpr DWORD kSemanticEnd = 0x0000FFFF;

DWORD SemanticRegisterType(DWORD token)
{
    // The type is split in the token: bits 28 to 30 are its low three bits, bits 11 and 12 its
    // high two. 0x90000000 gives 1, an input register.
    return ((token >> 28) & 0x7) | ((token >> 8) & 0x18);
}
} // namespace

HRESULT D3DXGetShaderInputSemantics(const DWORD* function, D3DXSEMANTIC* semantics, UINT* count)
{
    if (!function || !count)
        return D3DERR_INVALIDCALL;
    const DWORD version = function[0];
    const DWORD kind = version & 0xFFFF0000u;
    if (kind != 0xFFFE0000u && kind != 0xFFFF0000u)
        return D3DERR_INVALIDCALL;
    const bool pixel = kind == 0xFFFF0000u;
    const DWORD major = (version >> 8) & 0xFF;
    UINT found = 0;
    unsigned int i = 1;
    while (i < kSemanticMaxTokens)
    {
        const DWORD token = function[i];
        if (token == kSemanticEnd)
        {
            *count = found;
            return D3D_OK;
        }
        const DWORD opcode = token & 0xFFFF;
        if (opcode == kSemanticComment)
        {
            i += 1 + ((token >> 16) & 0x7FFF);
            continue;
        }
        unsigned int next = i + 1;
        // From version 2 on the token carries its operand count. Before that, operands are
        // recognised by their set top bit, except for def, whose four float values may have it
        // clear; its length is fixed.
        if (major >= 2)
            next = i + 1 + ((token >> 24) & 0x0F);
        else if (opcode == kSemanticDef)
            next = i + 6;
        else
            while (next < kSemanticMaxTokens && (function[next] & 0x80000000u))
                ++next;
        if (opcode == kSemanticDcl && next >= i + 3)
        {
            const DWORD usage = function[i + 1];
            const DWORD reg = function[i + 2];
            const DWORD type = SemanticRegisterType(reg);
            D3DXSEMANTIC semantic{usage & 0x1F, (usage >> 16) & 0x0F};
            bool input = type == 1;
            if (pixel && major < 3)
            {
                // Older pixel inputs: colours in v#, texture coordinates in t#.
                input = type == 1 || type == 3;
                semantic = {type == 3 ? 5u : 10u, reg & 0x7FF};
            }
            if (input)
            {
                // A null array just counts, so a caller can size the array first; it needs room
                // for every input.
                if (semantics)
                    semantics[found] = semantic;
                ++found;
            }
        }
        i = next;
    }
    return D3DERR_INVALIDCALL;
}
