/*
 * Replaces the steps of a fragment material with results read from public members and optional
 * callbacks, and counts how often the main ones run. The material hands its log to each shader it
 * creates, and the shader hands it on to its constant maps, so one list holds the calls of all of
 * them in the order they came. The log is passed as a plain pointer: the material must outlive any
 * use of its shaders that logs.
 */
#pragma once
// A fragment material whose steps a test sets: the descriptor it derives, the passes it makes,
// the shaders it creates (recording fragment shaders by default) and how each attempt ends.
// The recording shader and constant map keep every configuration call as a line of text.
#include "engine/main/NiFragmentMaterial.h"
#include "engine/main/NiShaderConstantMap.h"

#include <functional>
#include <string>
#include <vector>

// Adds no real entries: each call becomes one line and returns m_uiResult. Parameters left unnamed
// below do not reach the log. The log is borrowed and may be null.
class RecordingConstantMap : public NiShaderConstantMap
{
public:
    explicit RecordingConstantMap(NiGPUProgram::ProgramType eType, std::vector<std::string>* pkLog)
        : NiShaderConstantMap(eType), m_pkLog(pkLog)
    {}

    unsigned int AddPredefinedEntry(const char* pcKey, unsigned int uiExtra, unsigned int,
                                    const char* pcVariable) override
    {
        return Record("predefined " + Text(pcKey) + " extra " + std::to_string(uiExtra) + " " + Text(pcVariable));
    }
    unsigned int AddAttributeEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra, unsigned int,
                                   unsigned int, const char*, unsigned int uiSize, unsigned int, const void* pvData,
                                   bool) override
    {
        // The flags are logged under the word "type". Of the data only its presence is kept, so a
        // test cannot check the values through the log.
        return Record("attribute " + Text(pcKey) + " type " + std::to_string(uiFlags) + " extra " +
                      std::to_string(uiExtra) + " size " + std::to_string(uiSize) + (pvData ? " data" : " nodata"));
    }
    unsigned int AddGlobalEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra, unsigned int,
                                unsigned int, const char*, unsigned int uiSize, unsigned int, const void* pvData,
                                bool) override
    {
        return Record("global " + Text(pcKey) + " type " + std::to_string(uiFlags) + " extra " +
                      std::to_string(uiExtra) + " size " + std::to_string(uiSize) + (pvData ? " data" : " nodata"));
    }
    unsigned int AddObjectEntry(const char* pcKey, unsigned int, const char* pcVariable, unsigned int uiExtra,
                                unsigned int uiObjectType) override
    {
        return Record("object " + Text(pcKey) + " " + Text(pcVariable) + " extra " + std::to_string(uiExtra) +
                      " type " + std::to_string(uiObjectType));
    }

    // Set to another code, it makes every later Add call return that code; the calls are still
    // logged.
    unsigned int m_uiResult = NISHADERERR_OK;

private:
    // Building a std::string from a null pointer is undefined, so null gets a visible text of its
    // own.
    static std::string Text(const char* pc) { return pc ? pc : "(null)"; }
    unsigned int Record(const std::string& kLine)
    {
        if (m_pkLog)
            m_pkLog->push_back(kLine);
        return m_uiResult;
    }
    std::vector<std::string>* m_pkLog;
};

// Accepts every step by default; the m_b switches let a test refuse some of them. It hands out
// pass and stage numbers from its own counters.
class RecordingFragmentShader : public NiShader
{
public:
    RecordingFragmentShader(const NiMaterialDescriptor& kDesc, std::vector<std::string>* pkLog)
        : m_kInstance(kDesc), m_pkLog(pkLog)
    {}

    bool IsFragmentShader() const override { return m_bFragment; }
    bool AppendRenderPass(unsigned int& uiPass) override
    {
        // A refused pass takes no number, leaves no line and does not touch uiPass.
        if (!m_bAcceptPasses)
            return false;
        uiPass = m_uiPasses++;
        Log("pass " + std::to_string(uiPass));
        return true;
    }
    bool SetAlphaOverride(unsigned int uiPass, bool bBlend, bool bKeepSource, unsigned int uiSource, bool bKeepDest,
                          unsigned int uiDest) override
    {
        // The line is written even when m_bAcceptAlpha makes the call fail. Pass 0 blending with
        // the source kept, source 6 and destination 7 reads "alpha 0 blend keep6 7".
        Log("alpha " + std::to_string(uiPass) + (bBlend ? " blend " : " noblend ") + (bKeepSource ? "keep" : "") +
            std::to_string(uiSource) + " " + (bKeepDest ? "keep" : "") + std::to_string(uiDest));
        return m_bAcceptAlpha;
    }
    bool SetUsesRenderState(bool bUses) override
    {
        // Kept in a member only; this call adds no line to the log.
        m_bUsesRenderState = bUses;
        return true;
    }
    bool SetGPUProgram(unsigned int uiPass, NiGPUProgram* pkProgram, unsigned int& uiType) override
    {
        // The program is read without a check, so it must not be null. Its type goes back to the
        // caller through uiType.
        uiType = pkProgram->GetProgramType();
        Log("program " + std::to_string(uiPass) + " type " + std::to_string(uiType));
        return true;
    }
    NiShaderConstantMap* GetConstantMap(unsigned int, unsigned int uiType, unsigned int) override
    {
        // There are slots for types 0 and 1 only, so this check also guards the array index below.
        if (!m_bGiveMaps || uiType > 1)
            return nullptr;
        // The map is made on first request and then kept. The pass number is ignored, so all
        // passes share one map for each type.
        if (!m_aspMaps[uiType])
            m_aspMaps[uiType] = new RecordingConstantMap(static_cast<NiGPUProgram::ProgramType>(uiType), m_pkLog);
        return m_aspMaps[uiType];
    }
    bool AppendTextureStage(unsigned int uiPass, unsigned int& uiStage, const NiFixedString& kSemantic,
                            const NiFixedString& kVariable, unsigned int uiExtra) override
    {
        // The counter runs on across passes: after two stages in pass 0, the first stage of pass 1
        // gets number 2.
        uiStage = m_uiStages++;
        // A null name is logged as empty text here, not as "(null)" as in the constant map.
        Log("stage " + std::to_string(uiPass) + " " + (kSemantic.GetString() ? kSemantic.GetString() : "") + " " +
            (kVariable.GetString() ? kVariable.GetString() : "") + " extra " + std::to_string(uiExtra));
        return true;
    }
    NiShaderInstanceDescriptor* GetShaderInstanceDescriptor() const override
    {
        // The method is const but must return a pointer that is not. It points into this shader
        // and is valid only as long as the shader is.
        return const_cast<NiFragmentShaderInstanceDescriptor*>(&m_kInstance);
    }

    NiFragmentShaderInstanceDescriptor m_kInstance;
    NiPointer<RecordingConstantMap> m_aspMaps[2];
    unsigned int m_uiPasses = 0;
    unsigned int m_uiStages = 0;
    bool m_bUsesRenderState = false;
    bool m_bFragment = true;
    bool m_bAcceptPasses = true;
    bool m_bAcceptAlpha = true;
    bool m_bGiveMaps = true;

private:
    void Log(const std::string& kLine)
    {
        if (m_pkLog)
            m_pkLog->push_back(kLine);
    }
    std::vector<std::string>* m_pkLog;
};

// Left at its defaults, every step succeeds and one pass is reported. A test changes the public
// members before it runs the material.
class TestFragmentMaterial : public NiFragmentMaterial
{
public:
    explicit TestFragmentMaterial(const char* pcName, NiMaterialNodeLibrary* pkLibrary = nullptr, uint16_t usVertex = 3,
                                  uint16_t usGeometry = 5, uint16_t usPixel = 4)
        : NiFragmentMaterial(pkLibrary, NiFixedString(pcName), usVertex, usGeometry, usPixel, false)
    {}

    bool GenerateDescriptor(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                            NiMaterialDescriptor& kDesc) override
    {
        // The descriptor is copied out even when the result says the step failed.
        kDesc = m_kDescriptor;
        return m_bDescriptorOk;
    }
    ReturnCode GenerateShaderDescArray(const NiMaterialDescriptor&, RenderPassDescriptor* pkPasses,
                                       unsigned int uiMaxPasses, unsigned int& uiPassCount) override
    {
        m_uiGenerations++;
        // The count is set before the callback, which receives it by reference and may change it.
        // Without a callback the pass descriptors are left as the caller gave them.
        uiPassCount = m_uiPassCount;
        if (m_pfnPasses)
            m_pfnPasses(pkPasses, uiMaxPasses, uiPassCount);
        return m_eGenerate;
    }
    // Success unless the test names a code for an attempt (attempts counted from 0).
    ReturnCode CheckProgramSet(NiGPUProgram*, NiGPUProgram*, NiGPUProgram*) override
    {
        // The number is taken before the callback is asked, so a callback that fails only for 0
        // rejects the first attempt and lets the second through.
        const unsigned int uiCheck = m_uiChecks++;
        if (m_pfnCheck)
            return m_pfnCheck(uiCheck);
        return RC_SUCCESS;
    }
    NiShader* CreateShader(const NiMaterialDescriptor& kDesc) override
    {
        // Refused creations count too, so this is the number of attempts, not of shaders.
        m_uiCreates++;
        if (!m_bCreate)
            return nullptr;
        RecordingFragmentShader* pkShader = new RecordingFragmentShader(kDesc, &m_kLog);
        // The callback runs before the caller sees the shader, so switches such as m_bAcceptPasses
        // already hold for its first call.
        if (m_pfnShader)
            m_pfnShader(*pkShader);
        return pkShader;
    }
    bool InitializeShader(NiShader*, const NiMaterialDescriptor&, RenderPassDescriptor*, unsigned int) override
    {
        return m_bInitialize;
    }
    void UnloadShaders() override
    {
        // The call is only counted here; the base class still does the unloading.
        m_uiUnloads++;
        NiFragmentMaterial::UnloadShaders();
    }

    NiMaterialDescriptor m_kDescriptor;
    bool m_bDescriptorOk = true;
    ReturnCode m_eGenerate = RC_SUCCESS;
    unsigned int m_uiPassCount = 1;
    std::function<void(RenderPassDescriptor*, unsigned int, unsigned int&)> m_pfnPasses;
    std::function<ReturnCode(unsigned int)> m_pfnCheck;
    std::function<void(RecordingFragmentShader&)> m_pfnShader;
    bool m_bCreate = true;
    bool m_bInitialize = true;
    unsigned int m_uiGenerations = 0;
    unsigned int m_uiChecks = 0;
    unsigned int m_uiCreates = 0;
    unsigned int m_uiUnloads = 0;
    std::vector<std::string> m_kLog;
};
