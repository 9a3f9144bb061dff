/*
 * Saves one quad that carries two named materials, without needing a real shader for either.
 * WriteSampleShadedModel builds the geometry, attaches two placeholder materials that exist only
 * for their names, puts the quad under a root node and streams it to disk. The engine must be
 * running, since names, nodes and arrays come from it.
 */
#include "datagen/SampleShadedModel.h"

#include "engine/main/NiMaterial.h"
#include "engine/system/NiMemObject.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"

#include <filesystem>

namespace
{
// Only the name of a material is written; this one stands for it while the model is saved.
class ShadedModelName : public NiMaterial
{
public:
    explicit ShadedModelName(const char* pcName) : NiMaterial(NiFixedString(pcName)) {}
    bool IsShaderCurrent(NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        // No shader is ever current, and GetCurrentShader has none to give, so this material
        // cannot draw anything.
        return false;
    }
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                               uint32_t) override
    {
        return nullptr;
    }
    bool GetVertexInputSemantics(NiGeometry*, uint32_t, NiShaderDeclaration::VertexInputEntry* pkInputs) override
    {
        // Puts the end marker in the first entry, so a caller that reads the list finds it empty;
        // a null list is accepted.
        if (pkInputs)
            pkInputs[0].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
        return false;
    }
    void UnloadShaders() override {}
};

// The memory comes from the engine's allocator because the geometry takes the arrays over; nothing
// here frees them.
template <class T>
T* ShadedModelArray(std::initializer_list<T> kValues)
{
    T* pkArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& kValue : kValues)
        pkArray[i++] = kValue;
    return pkArray;
}
} // namespace

namespace datagen
{
const char* SampleShadedModelFile()
{
    return "models/world/shaded.nif";
}
const char* SampleShadedModelShaderName()
{
    return "SampleGlow";
}
const char* SampleShadedModelMaterialName()
{
    return "NiStandardMaterial";
}

bool WriteSampleShadedModel(const std::string& dataFolder)
{
    // A lit, textured quad.
    auto* pkData = new NiTriShapeData(4, ShadedModelArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}),
                                      ShadedModelArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr,
                                      ShadedModelArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), 1, 0, 2,
                                      ShadedModelArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    NiTriShape* pkQuad = new NiTriShape(pkData);
    pkQuad->SetName("shaded");
    NiMaterialPtr spShader = new ShadedModelName(SampleShadedModelShaderName());
    NiMaterialPtr spMaterial = new ShadedModelName(SampleShadedModelMaterialName());
    // Added without being made active, so the quad holds both names while the material added next
    // is the active one.
    pkQuad->AddMaterial(spShader, 0);
    pkQuad->AddAndActivateMaterial(spMaterial, 0);
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName("shaded");
    spRoot->AttachChild(pkQuad);

    const std::filesystem::path kPath = std::filesystem::path(dataFolder) / SampleShadedModelFile();
    std::error_code kError;
    std::filesystem::create_directories(kPath.parent_path(), kError);
    NiStream kStream;
    kStream.InsertObject(spRoot);
    const bool bSaved = kStream.Save(kPath.string().c_str());
    // The result is already stored, so this reference to the tree can go while the two material
    // pointers still hold theirs.
    spRoot = nullptr;
    return bSaved;
}
} // namespace datagen
