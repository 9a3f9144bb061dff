#pragma once
// Shared by the texture-change fuzzer and its corpus replay: any bytes are parsed as a
// texture-change file, its pairs read and applied to a fixed two-shape model through the
// texture palette twice, with identifiers 3 and 4. Nothing may crash, and every changed
// shape carries one "mtc" holding the identifier of its latest change.
#include "client/render/TexturePalette.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace texchangefuzz
{
inline NiTriShape* Shape(const char* texture, NiNode* parent)
{
    NiTriShape* shape = new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr));
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString(texture)));
    shape->AttachProperty(texturing);
    parent->AttachChild(shape);
    return shape;
}

// Null when the model came out as it must, else what went wrong. The palette must exist and
// texture pre-loading be off.
inline const char* Drive(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return nullptr;
    TiXmlDocument document;
    std::map<std::string, std::string> changes;
    if (ParseXmlFromMemory(document, reinterpret_cast<const char*>(data), static_cast<int32_t>(size)))
        ReadTextureChanges(document.RootElement(), changes);
    NiNodePtr root = new NiNode;
    NiTriShape* shapes[] = {Shape("C:\\data\\textures\\body_a.dds", root), Shape("face.dds", root)};
    ApplyTextureChanges(root, changes, 3);
    ApplyTextureChanges(root, changes, 4);
    const NiFixedString mtc("mtc");
    for (NiTriShape* shape : shapes)
    {
        unsigned int count = 0;
        for (unsigned int i = 0; i < shape->GetExtraDataSize(); i++)
            count += shape->GetExtraDataAt(i) && shape->GetExtraDataAt(i)->GetName() == mtc ? 1 : 0;
        if (count > 1)
            return "more than one mtc";
        NiIntegerExtraData* id = NiDynamicCast(NiIntegerExtraData, shape->GetExtraData(mtc));
        // The second pass matches only when a change name is itself a name of the file.
        if (count == 1 && (!id || (id->GetValue() != 3 && id->GetValue() != 4)))
            return "mtc is not an identifier given";
    }
    return nullptr;
}
} // namespace texchangefuzz
