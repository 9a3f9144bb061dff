// Walks the control objects of the sample layouts in data/ui/uixml, for the tests that read the
// layouts as files (no interface is built).
#pragma once

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <functional>
#include <string>

// Every control object of every sample layout, with its class and "<file>: <name>"; the count of
// layouts read.
using SampleLayoutObjectVisit =
    std::function<void(const TiXmlElement& object, const std::string& cls, const std::string& where)>;

inline void VisitLayoutObjects(const TiXmlElement* element, const std::string& file,
                               const SampleLayoutObjectVisit& visit)
{
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const char* cls = child->Attribute("class");
        if (child->ValueStr() == "Object" && cls)
            visit(*child, cls, file + ": " + (child->Attribute("name") ? child->Attribute("name") : "?"));
        VisitLayoutObjects(child, file, visit);
    }
}

inline size_t VisitSampleLayoutObjects(const SampleLayoutObjectVisit& visit)
{
    const std::filesystem::path folder = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data/ui/uixml";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".xml")
            continue;
        TiXmlDocument document;
        if (!document.LoadFile(entry.path().string().c_str()))
        {
            ADD_FAILURE() << entry.path();
            continue;
        }
        VisitLayoutObjects(document.RootElement(), entry.path().filename().string(), visit);
        ++files;
    }
    return files;
}
