#pragma once
// The process-wide program factory of the Direct3D shader side: the directories in which
// program files are searched (the one added last first) and the registry of program creators
// by lower-case type name ("hlsl", "vsh", "pso", ...), which picks a creator from a file's
// extension or from a bare type name.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTStringMap.h"

class NiD3DShaderProgramCreator;

class NiD3DShaderProgramFactory : public NiRefObject
{
public:
    // The factory, made when none exists (renderer initialisation); Shutdown deletes it.
    static NiD3DShaderProgramFactory* Create();
    static void Shutdown();
    static NiD3DShaderProgramFactory* GetInstance() { return ms_pkFactory; }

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

    enum
    {
        DIRECTORY_LENGTH = 260,
        TYPE_NAME_LENGTH = 256
    };

protected:
    NiD3DShaderProgramFactory() = default;
    ~NiD3DShaderProgramFactory() override;

    NiTPointerList<char*> m_kProgramDirectories;

    static NiD3DShaderProgramFactory* ms_pkFactory;
    static NiTStringPointerMap<NiD3DShaderProgramCreator*>* ms_pkCreators;
};
