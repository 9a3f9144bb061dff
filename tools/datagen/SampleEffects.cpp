/*
 * Generates small animated effect models and the scene textures from the text of an effect table.
 * WriteSampleEffects reads the table, lets ReadEffectRows split it into rows, saves a growing and
 * rising quad for the rows that need a model and for the preloaded effects, and then draws the
 * textures. The textures come from coverage functions over a square from -1 to 1, which
 * EffectImage samples into alpha. EffectTextures is the one list behind both the reported file
 * names and the files written, so the two agree. The first error ends the run with -1 and leaves
 * earlier files in place.
 */
#include "datagen/SampleEffects.h"

#include "datagen/SampleParticles.h"
#include "datagen/SampleTextures.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace datagen
{
namespace
{
// The value of an attribute of one element's text, or false when it has none.
bool EffectAttribute(const std::string& element, const char* name, std::string& value)
{
    // The leading space makes the whole attribute name match, so a longer name that merely ends in
    // this one is not taken for it. An attribute must therefore follow a space, not a tab or line
    // break.
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = element.find(key);
    if (at == std::string::npos)
        return false;
    const size_t start = at + key.size();
    const size_t end = element.find('"', start);
    // A value without its closing quote counts as absent, and the caller's string is left
    // untouched.
    if (end == std::string::npos)
        return false;
    value = element.substr(start, end - start);
    return true;
}

// A flat quad facing up, in the effect's own colour, under a node of the effect's name.
NiTriShapePtr EffectQuad(const char* name, float half)
{
    // The arrays come from the engine's allocator because the shape takes them over and frees them
    // itself.
    NiPoint3* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    NiPoint3* normals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    NiPoint2* uvs = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 4));
    for (int i = 0; i < 4; i++)
    {
        // Bit 0 of the index picks the x side and bit 1 the y side, so vertex 1 is (half, -half)
        // and vertex 2 is (-half, half). The texture coordinates follow the same bits.
        vertices[i] = NiPoint3((i & 1) ? half : -half, (i & 2) ? half : -half, 0.0f);
        normals[i] = NiPoint3::UNIT_Z;
        uvs[i] = NiPoint2((i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f);
    }
    unsigned short* triangles = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 6));
    // Both triangles run counter-clockwise seen from above, in agreement with the upward normals.
    // They share the edge between vertices 1 and 2.
    const unsigned short faces[6] = {0, 1, 2, 1, 3, 2};
    std::copy(std::begin(faces), std::end(faces), triangles);
    NiTriShapePtr shape = new NiTriShape(4, vertices, normals, nullptr, uvs, 1, 0, 2, triangles);
    shape->SetName(NiFixedString(name));
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 0.8f, 0.4f));
    material->SetDiffuseColor(NiColor(1.0f, 0.8f, 0.4f));
    shape->AttachProperty(material);
    return shape;
}

// The model of a timed effect: it grows from half to one and a half times its size and rises
// over its length, so the effect lives as long as its transform keys run.
NiNodePtr EffectModel(const std::string& name, float length, bool loop)
{
    NiNodePtr root = new NiNode;
    root->SetName(NiFixedString(name.c_str()));
    // The keys drive this inner node, so the root's own transform stays free for placing the
    // effect.
    NiNodePtr spark = new NiNode;
    spark->SetName(NiFixedString((name + " spark").c_str()));
    spark->AttachChild(EffectQuad((name + " quad").c_str(), 0.5f));
    root->AttachChild(spark);

    NiTransformDataPtr data = new NiTransformData;
    // Linear keys: halfway through the length the scale is 1.0 and the height 0.6. The data object
    // takes over both key arrays.
    auto* scales = static_cast<NiAnimationKey::KeyFloat*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, 2));
    scales[0] = {0.0f, 0.5f};
    scales[1] = {length, 1.5f};
    data->SetScaleKeys(scales, 2, NiAnimationKey::INTERP_LINEAR);
    auto* positions = static_cast<NiAnimationKey::KeyPos*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
    positions[0] = {0.0f, NiPoint3(0.0f, 0.0f, 0.2f)};
    positions[1] = {length, NiPoint3(0.0f, 0.0f, 1.0f)};
    data->SetPosKeys(positions, 2, NiAnimationKey::INTERP_LINEAR);

    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetInterpolator(new NiTransformInterpolator(data));
    // A looping effect starts again at the first key, while the others hold the last one.
    controller->SetCycleType(loop ? NiTimeController::LOOP : NiTimeController::CLAMP);
    // Setting the target also hooks the controller into the node's controller list, which keeps it
    // alive after this function returns.
    controller->SetTarget(spark);
    // The controller takes its begin and end times from the interpolator's keys, so this must
    // follow SetInterpolator.
    controller->ResetTimeExtrema();
    return root;
}

// Saves the root with everything reachable from it, making the parent folder first. The folder's
// error code is not looked at; a folder that could not be made shows up as a failed save.
bool EffectSave(NiNode* root, const std::filesystem::path& path, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(path.parent_path(), code);
    NiStream stream;
    stream.InsertObject(root);
    if (!stream.Save(path.string().c_str()))
    {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// Pictures of the scene textures, 32 x 32 with alpha.
RgbaImage EffectImage(const std::function<float(float x, float y)>& coverage, uint32_t rgb)
{
    RgbaImage image;
    image.width = 32;
    image.height = 32;
    image.rgba.resize(32 * 32 * 4);
    for (unsigned int y = 0; y < 32; y++)
        for (unsigned int x = 0; x < 32; x++)
        {
            // Samples at texel centres, so x = 0 gives -0.96875 and x = 31 gives 0.96875,
            // symmetric about the middle.
            const float u = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            // The clamp lets the coverage functions return values below 0 or above 1, which
            // several of them do.
            const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
            uint8_t* pixel = &image.rgba[(y * 32 + x) * 4];
            // Every texel gets the full colour, even where alpha is 0, so filtering at the edge of
            // a shape does not blend in another colour.
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            pixel[3] = static_cast<uint8_t>(a * 255.0f);
        }
    return image;
}

// A cone of coverage: 1 at the centre, 0 at distance 1 and negative in the corners, where the
// caller's clamp cuts it off.
float EffectDisc(float u, float v)
{
    return 1.0f - std::sqrt(u * u + v * v);
}

float EffectRing(float u, float v)
{
    return 1.0f - std::fabs(std::sqrt(u * u + v * v) - 0.8f) * 8.0f;
}

// A band across the texture, brightest along its middle (trails).
float EffectStripe(float, float v)
{
    return 1.0f - v * v;
}

// A foot print: a sole and a heel, mirrored for the left foot.
float EffectFoot(float u, float v, bool left)
{
    // Flipping u is enough to mirror the print, since only the sole lies off the middle line.
    const float x = left ? -u : u;
    const float sole = 1.0f - std::sqrt((x - 0.1f) * (x - 0.1f) * 9.0f + (v + 0.3f) * (v + 0.3f) * 3.0f);
    const float heel = 1.0f - std::sqrt(x * x * 12.0f + (v - 0.55f) * (v - 0.55f) * 12.0f);
    // The factor of 3 makes coverage solid wherever the larger shape reaches a third, leaving a
    // soft rim only at the outline.
    return std::max(sole, heel) * 3.0f;
}

// Glyphs of floating numbers on a 3 x 5 grid: digits, signs and the three word letters.
const std::map<char, const char*>& EffectGlyphs()
{
    // Each string holds 15 cells, row by row from the top, three to a row: '7' reads 111, 001,
    // 010, 010, 010.
    static const std::map<char, const char*> glyphs = {
        {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
        {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001010010010"},
        {'8', "111101111101111"}, {'9', "111101111001111"}, {'+', "000010111010000"}, {'-', "000000111000000"},
        {'m', "000111111101101"}, {'a', "000011101101011"}, {'g', "011101011001110"},
    };
    return glyphs;
}

// Divides the picture into 5 by 7 cells and keeps the outermost ones empty, so the 3 by 5 glyph
// has a margin. At u = 0 the product is 2.5, which gives column 1, the middle one.
float EffectGlyph(float u, float v, const char* bits)
{
    const int column = static_cast<int>((u + 1.0f) * 0.5f * 5.0f) - 1;
    const int row = static_cast<int>((v + 1.0f) * 0.5f * 7.0f) - 1;
    if (column < 0 || column > 2 || row < 0 || row > 4)
        return 0.0f;
    return bits[row * 3 + column] == '1' ? 1.0f : 0.0f;
}

// A texture held in memory with its file name relative to the textures folder.
struct EffectTexture
{
    std::string file;
    RgbaImage image;
};

// Draws all textures, the fixed ones first, then the glyphs, then those named by rows. Rows that
// share a file name give repeated entries, and the writer then saves and counts that file each
// time.
std::vector<EffectTexture> EffectTextures(const std::vector<SampleEffectRow>& rows)
{
    std::vector<EffectTexture> textures = {
        {"shadow.dds", EffectImage([](float u, float v) { return EffectDisc(u, v) * 1.5f; }, 0x000000)},
        {"select.dds", EffectImage(EffectRing, 0xFFFFFF)},
        {"ground_select.dds", EffectImage(EffectRing, 0x80FF80)},
        {"move_dest.dds",
         EffectImage([](float u, float v) { return std::max(EffectRing(u, v), EffectDisc(u * 4, v * 4)); }, 0xFFFF80)},
        {"footMark_L.dds", EffectImage([](float u, float v) { return EffectFoot(u, v, true); }, 0x403020)},
        {"footMark_R.dds", EffectImage([](float u, float v) { return EffectFoot(u, v, false); }, 0x403020)},
    };
    for (const auto& [c, bits] : EffectGlyphs())
    {
        // The lambda needs a plain variable, since C++17 does not allow capturing a structured
        // binding.
        const char* glyph = bits;
        auto draw = [glyph](float u, float v) { return EffectGlyph(u, v, glyph); };
        textures.push_back({std::string("number_") + c + ".dds", EffectImage(draw, 0xFFFFFF)});
        // Digits get a second file in another colour: '7' yields number_7.dds and number_c7.dds.
        // Signs and letters have only the first.
        if (c >= '0' && c <= '9')
            textures.push_back({std::string("number_c") + c + ".dds", EffectImage(draw, 0xFFD040)});
    }
    // The trail and decal rows name their textures.
    for (const SampleEffectRow& row : rows)
        if (row.motion == 8 || row.motion == 9)
            textures.push_back({row.fileName, EffectImage(row.motion == 8 ? EffectStripe : EffectRing, 0xA0C0FF)});
    return textures;
}
} // namespace

bool ReadEffectRows(const std::string& xml, std::vector<SampleEffectRow>& rows, std::string& error)
{
    rows.clear();
    size_t at = 0;
    // The space after the tag name keeps an enclosing "<effects>" element from matching.
    while ((at = xml.find("<effect ", at)) != std::string::npos)
    {
        const size_t end = xml.find('>', at);
        const std::string element = xml.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Steps over the 8 characters of the search text, so the next search finds the following
        // row.
        at += 8;
        SampleEffectRow row;
        std::string id, motion, loop;
        // The name goes straight into the row, and an empty one is refused like a missing one. On
        // failure the rows read so far remain in the caller's list.
        if (!EffectAttribute(element, "typeId", id) || !EffectAttribute(element, "fileName", row.fileName) ||
            !EffectAttribute(element, "motion", motion) || row.fileName.empty())
        {
            error = "an effect row lacks its typeId, fileName or motion: " + element;
            return false;
        }
        // A text that does not start with a number becomes 0 here instead of an error.
        row.id = std::atoi(id.c_str());
        row.motion = std::atoi(motion.c_str());
        // The loop attribute is optional, and only the exact value "1" turns it on.
        row.loop = EffectAttribute(element, "loop", loop) && loop == "1";
        rows.push_back(row);
    }
    return true;
}

const std::vector<std::string>& PreloadedEffectFiles()
{
    static const std::vector<std::string> files = {"eff_hit_general_00.nif", "eff_hit_magician_lightningSpark_00.nif",
                                                   "eff_etc_del.nif"};
    return files;
}

float SampleEffectLength(const SampleEffectRow& row)
{
    // Spreads the lengths over six steps from 0.5 to 1.0 seconds: id 7 leaves remainder 1 and
    // lasts 0.6. The absolute value keeps negative ids within that range.
    return 0.5f + 0.1f * static_cast<float>(std::abs(row.id) % 6);
}

std::vector<std::string> SampleSceneTextureFiles(const std::vector<SampleEffectRow>& rows)
{
    std::vector<std::string> files;
    for (const EffectTexture& texture : EffectTextures(rows))
        files.push_back(texture.file);
    return files;
}

int WriteSampleEffects(const std::string& dataFolder, const std::string& effectTable, std::string& error)
{
    std::ifstream in(effectTable, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + effectTable;
        return -1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SampleEffectRow> rows;
    if (!ReadEffectRows(text.str(), rows, error))
        return -1;

    const std::filesystem::path effects = std::filesystem::path(dataFolder) / "models" / "eff";
    int written = 0;
    for (const SampleEffectRow& row : rows)
    {
        // Decals and trails have no model; the particle effects are the particle writer's.
        if (row.motion == 8 || row.motion == 9 || IsSampleParticleFile(row.fileName))
            continue;
        const std::string name = std::filesystem::path(row.fileName).stem().string();
        if (!EffectSave(EffectModel(name, SampleEffectLength(row), row.loop), effects / row.fileName, error))
            return -1;
        written++;
    }
    // These come after the table's rows, so a row with the same file name is overwritten by this
    // 0.6 second version that plays once.
    for (const std::string& file : PreloadedEffectFiles())
    {
        const std::string name = std::filesystem::path(file).stem().string();
        if (!EffectSave(EffectModel(name, 0.6f, false), effects / file, error))
            return -1;
        written++;
    }

    const std::filesystem::path textures = std::filesystem::path(dataFolder) / "textures";
    std::error_code code;
    std::filesystem::create_directories(textures, code);
    for (const EffectTexture& texture : EffectTextures(rows))
    {
        std::ofstream out(textures / texture.file, std::ios::binary);
        out << EncodeDxtDds(texture.image, true);
        // Checked after the write, so one test catches both a file that did not open and a failed
        // insertion.
        if (!out)
        {
            error = "cannot write " + (textures / texture.file).string();
            return -1;
        }
        written++;
    }
    return written;
}
} // namespace datagen
