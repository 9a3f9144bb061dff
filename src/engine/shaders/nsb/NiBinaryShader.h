#pragma once
// The pass-based Direct3D shader that the shader libraries build from a binary shader
// description: the passes are set from outside, and initialising the shader loads the vertex,
// geometry and pixel programs that each pass names. Subclasses may load programs their own
// way and fall back on the loaders here.
#include "engine/dx9/NiD3DShader.h"

NiSmartPointer(NiBinaryShader);

class NiBinaryShader : public NiD3DShader
{
    NiDeclareRTTI;

public:
    NiBinaryShader();
    ~NiBinaryShader() override;

    // Binds the renderer and loads each pass's programs; later calls answer the first result.
    bool Initialize() override;
    void SetShaderDecl(NiShaderDeclaration* pkDecl) override { m_spShaderDecl = pkDecl; }

    // Stores the pass at the index (the array grows as needed); false for a null pass.
    bool SetPass(unsigned int uiIndex, NiD3DPass* pkPass);

protected:
    // The loaders of the programs a pass names through the engine's program factory: true
    // when the pass names none or the program was made (and kept by the pass).
    virtual bool LoadVertexShaderProgram(NiD3DPass& kPass);
    virtual bool LoadGeometryShaderProgram(NiD3DPass& kPass);
    virtual bool LoadPixelShaderProgram(NiD3DPass& kPass);
    // Loads the programs of every pass; false when one failed.
    bool LoadPrograms();

    bool m_bInitializeResult = false;
};
