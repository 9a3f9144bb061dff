#pragma once
// Test scaffolding for the data tables: a data folder of its own, the archive manager, and a
// record of every assertion report.
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct SReport
{
    std::string expression;
    std::string text;
};

class TableTest : public testing::Test
{
protected:
    TempDir m_dir;
    std::vector<SReport> m_reports;

    void SetUp() override
    {
        CZipManager::Create();
        CDataPath::SetDataPath((m_dir.Path().string() + "/").c_str());
        ResetAssertionReportCount();
        SetAssertionRecorder([this](const char* e, const char* t, const char*, int32_t) {
            m_reports.push_back({e ? e : "", t ? t : ""});
        });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
    }

    // Writes data folder + "xmls/" + name.
    void WriteXml(const std::string& name, const std::string& body)
    {
        m_dir.Write("xmls/" + name, "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n" + body);
    }

    std::vector<std::string> Expressions() const
    {
        std::vector<std::string> out;
        for (const SReport& r : m_reports)
            out.push_back(r.expression);
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const SReport& r : m_reports)
            out.push_back(r.text);
        return out;
    }
    void ClearReports() { m_reports.clear(); }
};

// The sample data folder of the source tree ("data/" with the tables under "data/xmls/").
inline std::string SampleDataFolder()
{
    // From the source folder the build names, not from __FILE__: a compiler cache may make
    // source paths relative to the build folder.
    return (std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data").lexically_normal().string() + "/";
}
