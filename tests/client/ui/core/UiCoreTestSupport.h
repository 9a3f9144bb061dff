#pragma once
// What the interface tests share: a recording null device as the interface's device, a scratch
// folder as the current folder (so "data\ui\..." files can be written), the assertion reports
// and the console lines printed since the fixture began.
#include "client/ui/core/UIDeviceManager.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "platform/d3d9/D3D9Extras.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class UiCoreFixture : public testing::Test
{
protected:
    static IDirect3DDevice9*& TestDevice()
    {
        static IDirect3DDevice9* device = nullptr;
        return device;
    }
    void SetUp() override
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 1024;
        pp.BackBufferHeight = 768;
        pp.Windowed = TRUE;
        device = D3D9CreateNullDevice(pp);
        D3D9SetCallRecording(device, false);
        TestDevice() = device;
        UIDeviceManager::SetDeviceSource([]() { return TestDevice(); });
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        CDataPath::GetUIPath("", m_uiPath);
        CDataPath::SetUIPath("data\\ui\\");
        consoleStart = GetConsoleHistory().size();
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        if (UIDeviceManager::Exists())
            UIDeviceManager::Destroy();
        UIDeviceManager::SetDeviceSource(nullptr);
        TestDevice() = nullptr;
        CDataPath::SetUIPath(m_uiPath.c_str());
        std::filesystem::current_path(m_cwd);
        device->Release();
    }
    // Console lines printed since SetUp (the history keeps at most 2000).
    std::vector<std::string> ConsoleLines() const
    {
        const auto& history = GetConsoleHistory();
        size_t start = consoleStart < history.size() ? consoleStart : history.size();
        return std::vector<std::string>(history.begin() + static_cast<std::ptrdiff_t>(start), history.end());
    }
    // A 32-bit TGA of the given pixels (ARGB, top row first) written below the scratch folder.
    void WriteTga(const std::string& name, int w, int h, const std::vector<uint32_t>& topFirst)
    {
        std::string f(18, '\0');
        f[2] = 2;
        f[12] = static_cast<char>(w & 0xFF);
        f[13] = static_cast<char>(w >> 8);
        f[14] = static_cast<char>(h & 0xFF);
        f[15] = static_cast<char>(h >> 8);
        f[16] = 32;
        f[17] = 0x28; // 8 alpha bits, top-left origin
        for (uint32_t p : topFirst)
            for (int i = 0; i < 4; ++i)
                f.push_back(static_cast<char>(p >> (8 * i)));
        folder.Write(name, f);
    }

    IDirect3DDevice9* device = nullptr;
    TempDir folder;
    std::vector<std::string> reports;
    size_t consoleStart = 0;

private:
    std::filesystem::path m_cwd;
    std::string m_uiPath;
};
