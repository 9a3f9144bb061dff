/*
 * Drive sends one input to the driver for its kind, and each driver runs a reader, then questions
 * what the reader kept. A null answer means that the checks held or that the input was refused as
 * XML, and any other answer is a fixed text naming the broken rule. The two XML kinds pass through
 * ParseXml and its size limit, while the two binary kinds hand Parse a copy of the bytes with no
 * limit here. The drivers build their objects afresh for each call and keep nothing themselves
 * between inputs.
 */
#pragma once
// Shared by the streaming's fuzzers and their corpus replay: any bytes as a world-information
// file, a section-map description, a model-instance info file or a model vertex-colours file,
// each read from memory. Nothing may crash, and what is kept must hold the readers' bounds.
#include "client/streaming/FileReport.h"
#include "client/streaming/ModelInstanceDivision.h"
#include "client/streaming/ModelInstanceInfo.h"
#include "client/streaming/ModelVertexColors.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/WorldInfo.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace streamingfuzz
{
// STREAMING_FUZZ_KIND is passed to Drive as one of these values, so renumbering them changes which
// reader a build that gives a plain number exercises.
enum
{
    KIND_WORLD_INFO = 0,
    KIND_DESCRIPTION = 1,
    KIND_MDI = 2,
    KIND_MVC = 3,
};

inline bool ParseXml(TiXmlDocument& document, const uint8_t* data, size_t size)
{
    // The size test comes first, so the cast to int32_t only sees values up to 1048576 and cannot
    // overflow.
    return size <= (1u << 20) &&
           ParseXmlFromMemory(document, reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
}

inline const char* DriveWorldInfo(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!ParseXml(document, data, size) || !document.RootElement())
        return nullptr;
    CFileReport report("World information", "fuzz");
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Area"); e;
         e = e->NextSiblingElement("Area"))
    {
        CAreaInfo area;
        area.Read(e, &report);
        // Checked before Init, so the divisions below are only built from sides within
        // 0..MAX_SIDE.
        if (area.GetWidth() < 0 || area.GetWidth() > CAreaInfo::MAX_SIDE || area.GetHeight() < 0 ||
            area.GetHeight() > CAreaInfo::MAX_SIDE)
            return "an area outside the bounded sides";
        CDivisionAreaInfo divisions;
        divisions.Init(area);
        // Runs one index past each end on purpose: with 4 divisions it asks for -1 to 4, and even
        // the two outside indices must give a quadrant in 0..3.
        for (int32_t i = -1; i <= divisions.GetNumDivisions(); ++i)
        {
            divisions.GetWedName(i);
            const int32_t quadrant = divisions.GetQuadrant(i);
            if (quadrant < 0 || quadrant > 3)
                return "a division quadrant outside 0..3";
        }
    }
    return nullptr;
}

// The description over a division of quadrant 0; every answer of a query is of its kind.
inline const char* DriveDescription(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!ParseXml(document, data, size))
        return nullptr;
    CSectionMapDivision division;
    division.BuildScene();
    {
        CFileReport report("Section map", "fuzz");
        division.ReadDescriptionRoot(document.RootElement(), report);
    }
    division.FinalUpdateScene();
    division.FinishLoad();
    // Every model instance keeps its slot and index, and shader setting ends.
    for (size_t i = 0; i < division.GetModelCount(); ++i)
        if (!division.GetModelInstance(i) || division.GetModelInstance(i)->GetModelIndex() != static_cast<int32_t>(i))
            return "a model instance out of its slot";
    // Each true answer asks for another call, so the count guards against an endless loop. With 2
    // models, three true answers are tolerated and the fourth is a failure.
    for (size_t calls = 0; division.ProcessApplyShaders(); ++calls)
        if (calls > division.GetModelCount())
            return "shader setting did not end";
    NiCameraPtr camera = new NiCamera;
    const NiPoint3 points[] = {NiPoint3(0, 0, 0), NiPoint3(-200, -200, 0), NiPoint3(-1000, -50, 10),
                               NiPoint3(-2559, -2559, -100)};
    for (const NiPoint3& point : points)
    {
        CSectionMapDivision::TriggerList lights;
        division.QueryLights(point, camera, lights);
        for (const STriggerInfo* record : lights)
            if (record->m_type != STriggerInfo::TYPE_LIGHT)
                return "a light query answered another kind";
        CSectionMapDivision::TriggerList volumes;
        division.QueryVolumes(point, camera, volumes);
        // Starting at the lowest kind allowed lets one comparison check both the lower bound and
        // the order; records of equal kind may follow each other.
        int32_t last = STriggerInfo::TYPE_FOG_VOLUME;
        for (const STriggerInfo* record : volumes)
        {
            if (record->m_type < last || record->m_type > STriggerInfo::TYPE_AREA_INFO)
                return "volumes out of kind order";
            last = record->m_type;
        }
    }
    return nullptr;
}

inline const char* DriveMdi(const uint8_t* data, size_t size)
{
    CModelInstanceInfos infos;
    infos.Parse(std::vector<uint8_t>(data, data + size), "fuzz");
    for (const SModelInstanceInfo& record : infos.m_modelInstanceInfos)
        if (record.name.size() > 127 || record.resName.size() > 127 || record.relativeDir.size() > 127 ||
            record.textureChangeInfoFile.size() > 127)
            return "a text longer than 127 bytes";
    // A record must cost at least one byte of input, so an empty input may give no records at all.
    if (infos.m_modelInstanceInfos.size() > size)
        return "more records than bytes";
    return nullptr;
}

// The colours applied to a model of two small shapes under every key the file may hold.
inline const char* DriveMvc(const uint8_t* data, size_t size)
{
    CModelVertexColors colors;
    colors.Parse(std::vector<uint8_t>(data, data + size), "fuzz");
    NiNodePtr model = new NiNode;
    // Two different vertex counts, so the colours in a file cannot fit both shapes by a single
    // count.
    for (unsigned short vertices : {3, 1})
    {
        NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
        for (unsigned short i = 0; i < vertices; ++i)
            points[i] = NiPoint3(static_cast<float>(i), 0, 0);
        model->AttachChild(
            new NiTriShape(new NiTriShapeData(vertices, points, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)));
    }
    // The keys are applied in turn to the same model, so each one after the first works on shapes
    // the earlier keys may already have coloured.
    for (int32_t key = -1; key < 4; ++key)
        colors.ApplyVertexColors(key, model);
    return nullptr;
}

inline const char* Drive(int32_t kind, const uint8_t* data, size_t size)
{
    switch (kind)
    {
    case KIND_WORLD_INFO: return DriveWorldInfo(data, size);
    case KIND_DESCRIPTION: return DriveDescription(data, size);
    case KIND_MDI: return DriveMdi(data, size);
    // Any number other than 0, 1 or 2 lands here, so an unknown kind is run as vertex colours and
    // not refused.
    default: return DriveMvc(data, size);
    }
}
} // namespace streamingfuzz
