/*
 * Builds a few models, small computed textures, a text file and a font in memory and writes them
 * below a data folder. WriteSampleRenderData drives the work: the box and image helpers make the
 * content, the encoders turn images into bytes, and one helper saves models while another writes
 * plain bytes. Each save result passes through one counter, and the first failure ends the run
 * with -1, leaving the files already written in place. RunRenderCommand puts engine startup and
 * shutdown around this, since the models can only exist while the engine runs.
 */
#include "datagen/SampleRenderData.h"

#include "datagen/SampleFont.h"
#include "datagen/SampleTextures.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace datagen
{
namespace
{
// Takes raw memory from the engine's allocator and runs no constructors, so it suits plain element
// types that are filled before use. The arrays are handed to the geometry, and nothing here frees
// them.
template <class T>
T* SampleRenderArray(size_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

// A box of the given half size as 8 corners and 12 triangles, with texture coordinates.
NiTriShape* SampleRenderBox(float half)
{
    NiPoint3* vertices = SampleRenderArray<NiPoint3>(8);
    NiPoint2* uvs = SampleRenderArray<NiPoint2>(8);
    for (int i = 0; i < 8; i++)
    {
        // The three low bits of the index pick the signs of x, y and z: corner 5 (binary 101) is
        // (half, -half, half) and gets texture coordinate (1, 0).
        vertices[i] = NiPoint3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
        uvs[i] = NiPoint2(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
    }
    // Two triangles for each of the six faces, wound counter-clockwise seen from outside; swapping
    // two indices of a triangle would turn it inward.
    static const unsigned short kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                              2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* triangles = SampleRenderArray<unsigned short>(36);
    for (int i = 0; i < 36; i++)
        triangles[i] = kFaces[i];
    return new NiTriShape(8, vertices, nullptr, nullptr, uvs, 1, 0, 12, triangles);
}

// Creates no folder itself, unlike SampleRenderWrite, so the caller must make the target's folder
// first.
bool SampleRenderSaveModel(NiNode* root, const std::filesystem::path& path)
{
    NiStream stream;
    stream.InsertObject(root);
    return stream.Save(path.string().c_str());
}

bool SampleRenderWrite(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ec;
    // An error here is not reported on its own: without the folder the stream fails to open and
    // the function returns false.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

RgbaImage SampleRenderFill(unsigned int size, uint8_t r, uint8_t g, uint8_t b)
{
    RgbaImage image;
    image.width = image.height = size;
    for (unsigned int i = 0; i < size * size; i++)
        image.rgba.insert(image.rgba.end(), {r, g, b, 255});
    return image;
}

// Flare 0: a soft disc; 1: a ring; 2: a four-pointed star. The shape is in the colour as well as
// in alpha: the flares are added to the picture (one times source, one times destination), so
// their colour alone shapes them.
RgbaImage SampleRenderFlare(int kind)
{
    const unsigned int size = 32;
    RgbaImage image;
    image.width = image.height = size;
    for (unsigned int y = 0; y < size; y++)
    {
        for (unsigned int x = 0; x < size; x++)
        {
            // Takes the texel's centre and maps it to the range -1 to 1, which keeps the shapes
            // symmetric: column 0 gives -0.96875 and column 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = 0.0f;
            // The disc falls from the centre to nothing at r = 1. The ring peaks at r = 0.7 and is
            // gone a sixth away on either side. The star is bright where either coordinate is near
            // zero, so its arms lie along the axes and dim with distance.
            if (kind == 0)
                a = 1.0f - r;
            else if (kind == 1)
                a = 1.0f - std::fabs(r - 0.7f) * 6.0f;
            else
                a = 1.0f - std::min(std::fabs(dx), std::fabs(dy)) * 8.0f - r * 0.5f;
            // The formulas go below zero, as in the corners, so the value is clamped before it
            // becomes a byte. For the disc, texel (15, 15) has r of about 0.044, so a is about
            // 0.956 and the byte 244.
            a = std::max(0.0f, std::min(1.0f, a));
            const uint8_t value = static_cast<uint8_t>(a * 255.0f + 0.5f);
            image.rgba.insert(image.rgba.end(), {value, value, value, value});
        }
    }
    return image;
}
} // namespace

const std::vector<std::string>& SampleRenderFiles()
{
    static const std::vector<std::string> s_files = {
        "models/error.nif",       "textures/empty.bmp",      "textures/Flare0.dds",
        "textures/Flare1.dds",    "textures/Flare2.dds",     "textures/crate_a.dds",
        "textures/crate_red.dds", "models/sample/crate.nif", "models/sample/crate_red.xml",
        "CourierNew10.NFF",
    };
    return s_files;
}

int WriteSampleRenderData(const std::string& dataFolder)
{
    const std::filesystem::path data(dataFolder);
    int written = 0;
    // Counts a success and hands the result back, so that a step can be counted and tested in one
    // condition.
    auto count = [&written](bool ok) {
        written += ok ? 1 : 0;
        return ok;
    };

    // The fallback model: a magenta box that stands out wherever a model is missing.
    NiNodePtr error = new NiNode;
    error->SetName("error");
    NiTriShape* box = SampleRenderBox(0.5f);
    box->SetName("error_box");
    NiMaterialProperty* magenta = new NiMaterialProperty;
    magenta->SetDiffuseColor(NiColor(1.0f, 0.0f, 1.0f));
    // Emitting the colour as well keeps the box magenta where no light reaches it.
    magenta->SetEmittance(NiColor(1.0f, 0.0f, 1.0f));
    box->AttachProperty(magenta);
    error->AttachChild(box);
    std::error_code ec;
    // The nested path also creates the models folder that error.nif is saved in; the textures
    // folder is made by SampleRenderWrite.
    std::filesystem::create_directories(data / "models/sample", ec);
    if (!count(SampleRenderSaveModel(error, data / "models/error.nif")))
        return -1;

    if (!count(SampleRenderWrite(data / "textures/empty.bmp", EncodeBmp(SampleRenderFill(8, 255, 255, 255)))))
        return -1;
    for (int kind = 0; kind < 3; kind++)
    {
        const std::string name = "textures/Flare" + std::to_string(kind) + ".dds";
        if (!count(SampleRenderWrite(data / name, EncodeDxtDds(SampleRenderFlare(kind), true))))
            return -1;
    }
    if (!count(SampleRenderWrite(data / "textures/crate_a.dds",
                                 EncodeDxtDds(SampleRenderFill(16, 160, 120, 60), false))) ||
        !count(
            SampleRenderWrite(data / "textures/crate_red.dds", EncodeDxtDds(SampleRenderFill(16, 200, 30, 30), false))))
        return -1;

    // A crate whose base texture a texture-change file replaces.
    NiNodePtr crate = new NiNode;
    crate->SetName("crate");
    NiTriShape* body = SampleRenderBox(1.0f);
    body->SetName("crate_body");
    NiTexturingProperty* texturing = new NiTexturingProperty;
    // This name must stay equal to the name attribute in the XML below, or the change would no
    // longer refer to this texture.
    texturing->SetBaseTexture(NiSourceTexture::Create(NiFixedString("crate_a.dds")));
    body->AttachProperty(texturing);
    crate->AttachChild(body);
    if (!count(SampleRenderSaveModel(crate, data / "models/sample/crate.nif")))
        return -1;
    const std::string changes = "<?xml version=\"1.0\" ?>\n"
                                "<TextureChange>\n"
                                "    <Texture name=\"crate_a.dds\" changeName=\"crate_red.dds\" />\n"
                                "</TextureChange>\n";
    if (!count(SampleRenderWrite(data / "models/sample/crate_red.xml", changes)))
        return -1;

    // The debug font the render layer's screen texts are drawn with.
    const std::vector<uint8_t> font = EncodeSampleDebugFont();
    // An empty encoding counts as a failure before the file is opened, so no empty font is left
    // behind.
    if (font.empty() || !count(SampleRenderWrite(data / "CourierNew10.NFF", std::string(font.begin(), font.end()))))
        return -1;
    return written;
}

int RunRenderCommand(int argc, char** argv)
{
    // The folder is the third argument, after the program and the command word. Exit code 2 marks
    // wrong usage, 1 a failed write.
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: datagen render <data folder>\n");
        return 2;
    }
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    const int n = WriteSampleRenderData(argv[2]);
    // The models were held by local pointers of WriteSampleRenderData and are gone by now, so the
    // engine can stop before the result is reported, on failure too.
    NiShutDownEngine();
    if (n < 0)
    {
        std::fprintf(stderr, "datagen: cannot write the render layer's samples below \"%s\"\n", argv[2]);
        return 1;
    }
    std::printf("datagen: %d render-layer files written below %s\n", n, argv[2]);
    return 0;
}
} // namespace datagen
