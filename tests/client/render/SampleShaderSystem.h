#pragma once
// The program's shader set-up for render tests: ShaderHelper over a copy of the build's shader
// folder (the NSF compiler writes its NSB files beside the texts), with the build's shader
// archive registered so that programs are read from it as in the program. What the shader
// factory and the engine's message box report is collected. The caller starts the engine with
// the NSB and effect libraries and has a renderer before SetUp.
#include "client/render/ShaderHelper.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiSystem.h"

#include <filesystem>
#include <string>
#include <vector>

class SampleShaderSystem
{
public:
    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> s_reports;
        return s_reports;
    }
    // The set-up under the scratch folder; false with the reason.
    bool SetUp(const std::filesystem::path& scratch, std::string& error)
    {
        const std::filesystem::path built = std::filesystem::path(KESTRAVA_BINARY_DIR) / "src" / "data";
        const std::filesystem::path samples = built / "Shaders";
        const std::filesystem::path archive = built / "ref" / "shaders.ref";
        if (!std::filesystem::is_directory(samples) || !std::filesystem::is_regular_file(archive))
        {
            error = "the build's shaders are missing: " + samples.string() + ", " + archive.string();
            return false;
        }
        std::filesystem::create_directories(scratch / "data");
        std::filesystem::copy(samples, scratch / "data" / "Shaders", std::filesystem::copy_options::recursive);
        m_data = (scratch / "data").string() + "/";
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(m_data.c_str());
        CDataPath::SetDataPath(m_data.c_str());
        CZipManager::Get()->RegisterZip(archive.string().c_str(), false);
        Reports().clear();
        m_previousReport = NiShaderFactory::GetInstance()->GetErrorCallback();
        NiShaderFactory::SetErrorCallback(&RecordReport);
        NiSetMessageBoxFunction(&RecordBox);
        m_bSetUp = true;
        const std::string shaders = m_data + "Shaders\\";
        const std::string dx9 = m_data + "Shaders\\DX9\\";
        const char* programFolders[] = {shaders.c_str(), dx9.c_str()};
        const char* shaderFolders[] = {shaders.c_str()};
        ShaderHelper helper;
        if (!helper.SetupShaderSystem(programFolders, 2, shaderFolders, 1))
        {
            error = "the shader system was not set up";
            return false;
        }
        return true;
    }
    // Every shader and library leaves the factory; the hooks and paths are restored.
    void TearDown()
    {
        if (!m_bSetUp)
            return;
        m_bSetUp = false;
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        factory->RemoveAllShaders();
        factory->RemoveAllLibraries();
        NiShaderFactory::SetErrorCallback(m_previousReport);
        NiSetMessageBoxFunction(nullptr);
        NSBShader::SetCreateNiBinaryShaderCallback(nullptr);
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        ClearShaderListNames();
        if (CZipManager::Exists())
            CZipManager::Destroy();
        CDataPath::SetDataPath("");
    }

private:
    static unsigned int RecordReport(const char* text, unsigned int, unsigned int)
    {
        Reports().emplace_back(text ? text : "");
        return 0;
    }
    static int RecordBox(const char* text, const char* caption, void*)
    {
        Reports().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
        return 0;
    }

    std::string m_data;
    bool m_bSetUp = false;
    NiShaderFactory::ErrorCallback m_previousReport = nullptr;
};
