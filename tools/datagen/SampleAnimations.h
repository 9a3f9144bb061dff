#pragma once
// The sample characters' animation sets: every "*.anim" source below a folder becomes a KFM
// file (binary form 2.2.0.0, written here: the engine reads KFM files but writes none), a
// small skeleton as its model and one KF file per sequence, the last two saved with the
// engine's NIF writer. The sources' format is described in data/animations/README.md.
#include "engine/main/NiNode.h"

#include <string>
#include <vector>

namespace datagen
{
// The sample actors stand at the world's size: a character about 15 units tall, its root
// ("Bip01", the pelvis) 7.5 above its feet. Body meshes are drawn up in the proportions of a
// figure two units tall and built at this scale.
constexpr float SAMPLE_ACTOR_SCALE = 7.5f;
struct AnimSource;

// Reads one source; false with a message naming the line when it is malformed.
bool ParseAnimSource(const std::string& text, AnimSource& source, std::string& error);

// The model of a source: "Scene Root" over the model root and its bones, each placed as its
// "bone" line says (bones without one stand in a column under the root).
NiNodePtr MakeAnimModel(const AnimSource& source);

// Writes the set of one source below outFolder (the KFM at kfmPath, relative to outFolder,
// its model and KF files beside it). The engine must be started with its animation library.
bool WriteAnimationSet(const AnimSource& source, const std::string& outFolder, const std::string& kfmPath,
                       std::string& error);
// The same with the model given (a skeleton of the source's bones, with anything else the
// model shows).
bool WriteAnimationSet(const AnimSource& source, const std::string& outFolder, const std::string& kfmPath,
                       NiNode* model, std::string& error);

// Every "*.anim" file below sourceFolder, written below outFolder at the same relative path
// with the extension ".kfm"; the number of sets written, or -1 on the first failure.
int WriteSampleAnimations(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

// The channel kinds a "channels" line may name: "keys" (a channel for every registered key
// content and type), "bspline", "bspline-compact", "path", "lookat", "morph", "alpha",
// "material", "texture", "flip", "visibility", "light" and "extradata".
const std::vector<std::string>& AnimChannelKinds();

struct AnimTextKey
{
    std::string name;
    float time = 0.0f;
};

struct AnimSequence
{
    unsigned int id = 0;
    std::string name;
    std::string kfFile;
    float length = 1.0f;
    bool clamp = false;
    std::vector<AnimTextKey> keys;
    // Extra channel kinds carried by the sequence's KF file (see AnimChannelKinds).
    std::vector<std::string> channels;
};

struct AnimTransition
{
    unsigned int src = 0;
    unsigned int dst = 0;
    unsigned int type = 0; // 0 blend, 1 morph, 2 cross-fade, 3 chain, 4 default sync, 5 default non-sync
    float duration = 0.0f;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::pair<unsigned int, float>> chain;
};

struct AnimLayer
{
    unsigned int id = 0;
    int priority = 0;
    float weight = 1.0f;
    float easeIn = 0.0f;
    float easeOut = 0.0f;
};

struct AnimGroup
{
    unsigned int id = 0;
    std::string name;
    std::vector<AnimLayer> layers;
};

// Where a bone hangs in the model: its parent (the model root or a bone listed before it)
// and its place in the parent's frame.
struct AnimBone
{
    std::string name;
    std::string parent;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct AnimSource
{
    std::string modelFile;
    std::string modelRoot;
    std::vector<std::string> bones;
    std::vector<AnimBone> boneLayout;
    std::vector<AnimSequence> sequences;
    std::vector<AnimTransition> transitions;
    std::vector<AnimGroup> groups;
    // The model root keeps its place in every sequence instead of moving forward: the actors
    // the game shows are moved by the game, and their actor managers do not accumulate the
    // root's motion (a moving root would slide the body ahead and snap it back every loop).
    bool rootInPlace = false;
};
} // namespace datagen
