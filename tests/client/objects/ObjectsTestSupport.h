#pragma once
// Assertion reports of the object tests are recorded (expression texts), never shown.
#include "client/util/Assert.h"
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ObjectsAssertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_reports.push_back(e); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        OsSetMessageBoxHook(nullptr);
    }
    // The reports since the last call, then forgotten.
    std::vector<std::string> TakeReports()
    {
        std::vector<std::string> taken;
        taken.swap(m_reports);
        return taken;
    }

    std::vector<std::string> m_reports;
};
