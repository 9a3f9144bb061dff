#include "datagen/SampleBinaryShaders.h"

#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiMemStream.h"

#include <filesystem>
#include <fstream>

namespace datagen
{
namespace
{
// "SampleAdditive": one pass that adds the base texture to the diffuse colour and adds the
// result to what is drawn (blending one and one), for glowing parts of a model.
NSBShaderPtr MakeAdditiveShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("SampleAdditive");
    shader->SetDescription("base texture plus diffuse colour, blended additively");
    NSBImplementation* impl = shader->GetImplementation("FixedFunction", true, 0);
    NSBPass* pass = impl->GetPass(0, true);
    // Engine render-state indices: 13 ALPHABLENDENABLE, 6 SRCBLEND, 7 DESTBLEND; blend factor 1 ONE.
    pass->GetRenderStateGroup()->SetState(13, 1, true);
    pass->GetRenderStateGroup()->SetState(6, 1, false);
    pass->GetRenderStateGroup()->SetState(7, 1, false);
    NSBTextureStage* stage = pass->GetStage(0, true);
    // The base map of the geometry's texturing property.
    stage->m_uiTextureFlags = 0x00200000;
    // Colour operation ADD of the texture and the diffuse colour.
    stage->GetTextureStageGroup()->SetState(0, 6, false);
    stage->GetTextureStageGroup()->SetState(2, 5, false);
    stage->GetTextureStageGroup()->SetState(3, 1, false);
    // Filters taken from the base map.
    stage->GetSamplerStageGroup()->SetState(5, 0, false, true);
    stage->GetSamplerStageGroup()->SetState(4, 0, false, true);
    return shader;
}
} // namespace

int WriteSampleBinaryShaders(const std::string& outFolder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outFolder, ec);
    NSBShaderPtr shader = MakeAdditiveShader();
    NiMemStream stream;
    if (!shader->SaveBinary(stream))
    {
        error = "the sample binary shader does not save";
        return -1;
    }
    const fs::path target = fs::path(outFolder) / (std::string(shader->GetName()) + ".nsb");
    std::ofstream out(target, std::ios::binary);
    out.write(static_cast<const char*>(stream.GetBuffer()), static_cast<std::streamsize>(stream.GetSize()));
    if (!out)
    {
        error = "cannot write \"" + target.string() + "\"";
        return -1;
    }
    return 1;
}
} // namespace datagen
