#pragma once
// Shared by the shader-list fuzzer and its corpus replay: any bytes are parsed as the shader
// list and read into the effect-file and NSB-file names. Nothing may crash; every name read
// starts with the list's folder name, there are no more names than child elements, and a list
// that is not active gives none.
#include "client/render/ShaderHelper.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace shaderlistfuzz
{
// Null when the names came out as they must, else what went wrong.
inline const char* Drive(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return nullptr;
    ClearShaderListNames();
    TiXmlDocument document;
    if (!ParseXmlFromMemory(document, reinterpret_cast<const char*>(data), static_cast<int32_t>(size)))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    ReadShaderListInfo(root);
    const size_t names = GetFxoNames().size() + GetNSBNames().size();
    if (!root)
        return names ? "names without a list" : nullptr;
    int active = 0;
    root->QueryIntAttribute("active", &active);
    if (active == 0 && names)
        return "names from a list that is not active";
    size_t children = 0;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        children++;
    if (names > children)
        return "more names than entries";
    const char* folder = root->Attribute("foldername");
    const std::string prefix = folder ? folder : "";
    for (const auto* list : {&GetFxoNames(), &GetNSBNames()})
        for (const std::string& name : *list)
            if (name.compare(0, prefix.size(), prefix) != 0)
                return "a name without the folder name";
    return nullptr;
}
} // namespace shaderlistfuzz
