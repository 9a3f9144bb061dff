#pragma once
// A test with the engine started (unless it already was) and the client's assertion reports
// recorded in m_reports instead of shown.
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EngineReportsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder({});
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    std::vector<std::string> m_reports;
};
