#pragma once
// What the program-cache fuzzer does with one input, shared with the test that replays its
// corpus: the bytes become the cache file of a vertex cache, the cache loads it, every program
// it kept is looked up and the cache is saved and loaded again.
#include "engine/dx9/NiD3DGPUProgramCache.h"
#include "platform/d3dx9/D3DX9.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace programcachefuzz
{
// A program whose code is the bytes it was read from.
class CodeProgram : public NiGPUProgram
{
public:
    CodeProgram(ProgramType eType, const void* pvCode, unsigned int uiSize)
        : NiGPUProgram(eType),
          m_kCode(static_cast<const uint8_t*>(pvCode), static_cast<const uint8_t*>(pvCode) + uiSize)
    {}
    std::vector<uint8_t> m_kCode;
};

class Cache : public NiD3DGPUProgramCache
{
public:
    explicit Cache(const std::string& kFolder)
        : NiD3DGPUProgramCache(1, kFolder.c_str(), 0, NiFixedString("vs_2_0"), "Fuzz", false, false, false, false)
    {}

protected:
    NiGPUProgram* CreateProgramFromCode(bool bVertex, ID3DXBuffer* pkCode, unsigned int uiSize,
                                        const NiFixedString&) override
    {
        return new CodeProgram(bVertex ? NiGPUProgram::PROGRAM_VERTEX : NiGPUProgram::PROGRAM_PIXEL,
                               pkCode->GetBufferPointer(), uiSize);
    }
    bool GetProgramCode(NiGPUProgram* pkProgram, const void*& pvCode, unsigned int& uiSize) override
    {
        CodeProgram* pkCode = dynamic_cast<CodeProgram*>(pkProgram);
        if (!pkCode)
            return false;
        pvCode = pkCode->m_kCode.data();
        uiSize = static_cast<unsigned int>(pkCode->m_kCode.size());
        return true;
    }
};

inline std::string CacheFileName()
{
    return "Fuzz_vs_2_0_DX9.cache";
}

// True when the file loaded; a file that did not load leaves the cache empty.
inline bool LoadCacheFile(const std::string& kFolder, const uint8_t* pucData, size_t stSize, bool& bEmptyOnFailure)
{
    {
        std::ofstream kOut(kFolder + "/" + CacheFileName(), std::ios::binary | std::ios::trunc);
        kOut.write(reinterpret_cast<const char*>(pucData), static_cast<std::streamsize>(stSize));
    }
    NiPointer<Cache> spCache = new Cache(kFolder);
    const bool bLoaded = spCache->Load();
    bEmptyOnFailure = bLoaded || (spCache->GetProgramCount() == 0 && spCache->GetFailureCount() == 0);
    if (!bLoaded)
        return false;
    const unsigned int uiPrograms = spCache->GetProgramCount();
    spCache->Save();
    NiPointer<Cache> spAgain = new Cache(kFolder);
    // What was saved reads back whole.
    if (!spAgain->Load() || spAgain->GetProgramCount() != uiPrograms)
        bEmptyOnFailure = false;
    return true;
}
} // namespace programcachefuzz
