#pragma once
// The process-wide program factory of the Direct3D shader side: the directories in which
// program files are searched (the one added last first), the registry of program creators
// by lower-case type name ("hlsl", "vsh", "pso", ...), which picks a creator from a file's
// extension or from a bare type name, and the programs made so far by name, so that a program
// asked for twice under one name is made once.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTStringMap.h"

#include "platform/d3d9/D3D9.h"

class NiD3DPixelShader;
class NiD3DShaderProgramCreator;
class NiD3DVertexShader;
class NiDX9RenderState;
class NiDX9Renderer;

class NiD3DShaderProgramFactory : public NiRefObject
{
public:
    // The factory, made when none exists (renderer initialisation); Shutdown deletes it.
    static NiD3DShaderProgramFactory* Create();
    static void Shutdown();
    static NiD3DShaderProgramFactory* GetInstance() { return ms_pkFactory; }
    // The factory keeps the renderer, a reference to its device and its render state; null
    // lets go of all three. Nothing without a factory.
    static void SetRenderer(NiDX9Renderer* pkRenderer);
    static NiDX9Renderer* GetRenderer() { return ms_pkFactory ? ms_pkFactory->m_pkD3DRenderer : nullptr; }

    // '/' becomes '\'; a directory already held (ignoring case) is not added twice.
    static void AddProgramDirectory(const char* pcDirectory);
    static void RemoveProgramDirectory(const char* pcDirectory);
    static void RemoveAllProgramDirectories();
    // The first directory (null when none); the position then names the next one.
    static const char* GetFirstProgramDirectory(NiTListIterator& kPos);
    static const char* GetNextProgramDirectory(NiTListIterator& kPos);
    // A name that opens as given is used as it stands; otherwise its base name and extension
    // are tried in each directory. The buffer receives the path found.
    static bool LocateProgramFile(const char* pcFileName, char* pcBuffer, unsigned int uiBufferLength);

    // Refused for a null name or one containing '.'; an earlier creator of the name is replaced.
    static bool RegisterProgramCreator(const char* pcTypeName, NiD3DShaderProgramCreator* pkCreator);
    // The creator for a file's extension, or for a bare type name.
    static NiD3DShaderProgramCreator* GetProgramCreator(const char* pcName);
    // Removes every registry entry of the creator.
    static void UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator);
    // Empties and deletes the registry (library shutdown, after the creators are removed).
    static void DestroyProgramCreatorRegistry();

    // The programs made so far, by name. The maps hold no reference: a program leaves its map
    // when it is destroyed.
    static NiD3DVertexShader* FindVertexShader(const char* pcName);
    static NiD3DPixelShader* FindPixelShader(const char* pcName);
    static void RegisterVertexShader(NiD3DVertexShader* pkShader);
    static void RegisterPixelShader(NiD3DPixelShader* pkShader);
    static void UnregisterVertexShader(NiD3DVertexShader* pkShader);
    static void UnregisterPixelShader(NiD3DPixelShader* pkShader);

    // A program held under the name is answered as it is; otherwise the creator for the file's
    // extension (buffer forms: for the type or file name given) makes it and it is registered.
    static NiD3DVertexShader* CreateVertexShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                         const char* pcEntryPoint, const char* pcShaderTarget,
                                                         IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                         bool bSoftwareVP, bool bRecoverable);
    static NiD3DVertexShader* CreateVertexShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                           const char* pcExtOrName, const char* pcShaderName,
                                                           const char* pcEntryPoint, const char* pcShaderTarget,
                                                           IDirect3DVertexDeclaration9* hDecl, unsigned int uiUsage,
                                                           bool bSoftwareVP, bool bRecoverable);
    static NiD3DPixelShader* CreatePixelShaderFromFile(const char* pcFileName, const char* pcShaderName,
                                                       const char* pcEntryPoint, const char* pcShaderTarget,
                                                       bool bRecoverable);
    static NiD3DPixelShader* CreatePixelShaderFromBuffer(const void* pvBuffer, unsigned int uiBufferSize,
                                                         const char* pcExtOrName, const char* pcShaderName,
                                                         const char* pcEntryPoint, const char* pcShaderTarget,
                                                         bool bRecoverable);
    // True when the program has its Direct3D shader or its creator made it again.
    static bool RecreateVertexShader(NiD3DVertexShader* pkShader);
    static bool RecreatePixelShader(NiD3DPixelShader* pkShader);

    enum
    {
        PROGRAM_MAP_SIZE = 59,
        DIRECTORY_LENGTH = 260,
        TYPE_NAME_LENGTH = 256
    };

protected:
    NiD3DShaderProgramFactory() = default;
    ~NiD3DShaderProgramFactory() override;

    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9RenderState* m_pkD3DRenderState = nullptr;
    NiTPointerList<char*> m_kProgramDirectories;
    // The keys are copies: a program that replaces another under its name must not leave the
    // map pointing at the text of the one replaced.
    NiTStringPointerMap<NiD3DVertexShader*> m_kVertexShaders{PROGRAM_MAP_SIZE, true};
    NiTStringPointerMap<NiD3DPixelShader*> m_kPixelShaders{PROGRAM_MAP_SIZE, true};

    static NiD3DShaderProgramFactory* ms_pkFactory;
    static NiTStringPointerMap<NiD3DShaderProgramCreator*>* ms_pkCreators;
};
