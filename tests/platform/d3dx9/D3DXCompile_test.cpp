// HLSL compilation answers "not available" with a text, distinct from a compile error.
#include <gtest/gtest.h>

#include <string>

#include "platform/d3dx9/D3DX9.h"

TEST(D3DXCompile, AnswersNotAvailableWithAnErrorText)
{
    const char source[] = "float4 main() : COLOR { return 1; }";
    for (bool fromFile : {false, true})
    {
        ID3DXBuffer* shader = reinterpret_cast<ID3DXBuffer*>(1);
        ID3DXBuffer* errors = nullptr;
        ID3DXConstantTable* constants = reinterpret_cast<ID3DXConstantTable*>(1);
        HRESULT hr = fromFile ? D3DXCompileShaderFromFileA("shader.hlsl", nullptr, nullptr, "main", "ps_2_0", 0,
                                                           &shader, &errors, &constants)
                              : D3DXCompileShader(source, sizeof source - 1, nullptr, nullptr, "main", "ps_2_0", 0,
                                                  &shader, &errors, &constants);
        EXPECT_EQ(hr, D3DERR_NOTAVAILABLE);
        EXPECT_NE(hr, D3DXERR_INVALIDDATA);
        EXPECT_EQ(shader, nullptr);
        EXPECT_EQ(constants, nullptr);
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(errors->GetBufferPointer())),
                  "HLSL compilation is not available");
        errors->Release();
    }
    // Without output pointers nothing is written.
    EXPECT_EQ(
        D3DXCompileShader(source, sizeof source - 1, nullptr, nullptr, "main", "ps_2_0", 0, nullptr, nullptr, nullptr),
        D3DERR_NOTAVAILABLE);
}
