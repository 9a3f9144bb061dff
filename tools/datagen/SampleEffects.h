#pragma once
// The sample effects: a timed model for every row of the effect table (xmls/effectInfo.xml)
// that shows a model (every motion but the trail and the decal), the three effects loaded at
// start-up, and the textures the scene draws with: trail and decal textures of the effect
// rows, the ground circles of decal.xml, the two foot marks and the glyphs of floating numbers.
// Models are saved with the engine's NIF writer below "<data folder>/models/eff", textures as
// DXT5 DDS files below "<data folder>/textures".
#include <string>
#include <vector>

namespace datagen
{
// A row of the effect table as the writer reads it.
struct SampleEffectRow
{
    int id = 0;
    std::string fileName;
    int motion = 0;
    bool loop = false;
};

// The "effect" rows of an effect table's text; false when an element lacks its typeId,
// fileName or motion.
bool ReadEffectRows(const std::string& xml, std::vector<SampleEffectRow>& rows, std::string& error);

// The effects loaded at start-up, below the effect folder.
const std::vector<std::string>& PreloadedEffectFiles();

// The length in seconds of the timed model of an effect row (its controllers end there).
float SampleEffectLength(const SampleEffectRow& row);

// The texture files written below "<data folder>/textures".
std::vector<std::string> SampleSceneTextureFiles(const std::vector<SampleEffectRow>& rows);

// Writes the effect models and scene textures from the effect table at effectTable; the
// number of files written, or -1 with a message. The engine must be started with its main and
// animation libraries.
int WriteSampleEffects(const std::string& dataFolder, const std::string& effectTable, std::string& error);
} // namespace datagen
