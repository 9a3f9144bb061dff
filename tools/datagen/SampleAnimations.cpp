#include "datagen/SampleAnimations.h"

#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace datagen
{
namespace
{
bool AnimNumber(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

bool AnimUnsigned(const std::string& text, unsigned int& value)
{
    char* end = nullptr;
    unsigned long parsed = std::strtoul(text.c_str(), &end, 10);
    value = static_cast<unsigned int>(parsed);
    return !text.empty() && end && *end == '\0' && parsed <= 0xFFFFFFFFul;
}

std::vector<std::string> AnimSplit(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

bool AnimTransitionType(const std::string& word, unsigned int& type)
{
    static const std::map<std::string, unsigned int> types = {
        {"blend", 0}, {"morph", 1}, {"crossfade", 2}, {"sync", 4}, {"nonsync", 5}};
    auto found = types.find(word);
    if (found == types.end())
        return false;
    type = found->second;
    return true;
}

bool ParseAnimLine(const std::vector<std::string>& f, AnimSource& source)
{
    const std::string& what = f[0];
    if (what == "model" && f.size() >= 3)
    {
        source.modelFile = f[1];
        source.modelRoot = f[2];
        source.bones.assign(f.begin() + 3, f.end());
        return true;
    }
    if (what == "sequence" && f.size() >= 6)
    {
        AnimSequence sequence;
        sequence.name = f[2];
        sequence.kfFile = f[3];
        sequence.clamp = f[5] == "clamp";
        if (!AnimUnsigned(f[1], sequence.id) || !AnimNumber(f[4], sequence.length) ||
            (!sequence.clamp && f[5] != "loop"))
            return false;
        for (size_t i = 6; i < f.size(); i++)
        {
            size_t at = f[i].rfind('@');
            AnimTextKey key;
            if (at == std::string::npos || !AnimNumber(f[i].substr(at + 1), key.time))
                return false;
            key.name = f[i].substr(0, at);
            sequence.keys.push_back(key);
        }
        source.sequences.push_back(sequence);
        return true;
    }
    if (what == "transition" && f.size() >= 4)
    {
        AnimTransition transition;
        if (!AnimUnsigned(f[1], transition.src) || !AnimUnsigned(f[2], transition.dst) ||
            !AnimTransitionType(f[3], transition.type))
            return false;
        size_t next = 4;
        if (transition.type < 4)
        {
            if (f.size() < 5 || !AnimNumber(f[4], transition.duration))
                return false;
            next = 5;
        }
        for (size_t i = next; i < f.size(); i++)
        {
            size_t arrow = f[i].find('>');
            if (arrow == std::string::npos || transition.type != 0)
                return false;
            transition.pairs.emplace_back(f[i].substr(0, arrow), f[i].substr(arrow + 1));
        }
        source.transitions.push_back(transition);
        return true;
    }
    if (what == "chain" && f.size() >= 4)
    {
        AnimTransition transition;
        transition.type = 3;
        if (!AnimUnsigned(f[1], transition.src) || !AnimUnsigned(f[2], transition.dst))
            return false;
        for (size_t i = 3; i < f.size(); i++)
        {
            std::vector<std::string> parts = AnimSplit(f[i], ':');
            unsigned int id = 0;
            float duration = 0.0f;
            if (parts.size() != 2 || !AnimUnsigned(parts[0], id) || !AnimNumber(parts[1], duration))
                return false;
            transition.chain.emplace_back(id, duration);
        }
        source.transitions.push_back(transition);
        return true;
    }
    if (what == "group" && f.size() >= 3)
    {
        AnimGroup group;
        group.name = f[2];
        if (!AnimUnsigned(f[1], group.id))
            return false;
        for (size_t i = 3; i < f.size(); i++)
        {
            std::vector<std::string> parts = AnimSplit(f[i], ':');
            AnimLayer layer;
            float priority = 0.0f;
            if (parts.size() != 5 || !AnimUnsigned(parts[0], layer.id) || !AnimNumber(parts[1], priority) ||
                !AnimNumber(parts[2], layer.weight) || !AnimNumber(parts[3], layer.easeIn) ||
                !AnimNumber(parts[4], layer.easeOut))
                return false;
            layer.priority = static_cast<int>(priority);
            group.layers.push_back(layer);
        }
        source.groups.push_back(group);
        return true;
    }
    return false;
}

// Little-endian KFM fields.
class KfmBytes
{
public:
    void U8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; i++)
            U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Str(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        bytes.append(text);
    }
    std::string bytes;
};

std::string KfmBackslashes(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A key array of the engine allocator's.
template <class KEY>
KEY* AnimNewKeys(NiAnimationKey::KeyContent content, unsigned int count)
{
    return static_cast<KEY*>(NiAnimationKey::NewKeys(content, NiAnimationKey::INTERP_LINEAR, count));
}

// A swing of the bone about z over the sequence, larger for later bones; the model root
// also moves forward.
NiTransformInterpolator* AnimBoneInterpolator(const AnimSequence& sequence, size_t boneIndex, bool root)
{
    NiTransformDataPtr data = new NiTransformData;
    const float amplitude = 0.1f + 0.05f * static_cast<float>(boneIndex) + 0.01f * static_cast<float>(sequence.id % 7);
    auto* rotations = AnimNewKeys<NiAnimationKey::KeyRot>(NiAnimationKey::KEY_ROTATION, 3);
    const float times[3] = {0.0f, sequence.length * 0.5f, sequence.length};
    const float angles[3] = {0.0f, amplitude, 0.0f};
    for (int i = 0; i < 3; i++)
        rotations[i] = {times[i], NiQuaternion(std::cos(angles[i] * 0.5f), 0.0f, 0.0f, std::sin(angles[i] * 0.5f))};
    data->SetRotKeys(rotations, 3, NiAnimationKey::INTERP_LINEAR);
    if (root)
    {
        auto* positions = AnimNewKeys<NiAnimationKey::KeyPos>(NiAnimationKey::KEY_POSITION, 2);
        positions[0] = {0.0f, NiPoint3(0.0f, 0.0f, 1.0f)};
        positions[1] = {sequence.length, NiPoint3(sequence.length, 0.0f, 1.0f)};
        data->SetPosKeys(positions, 2, NiAnimationKey::INTERP_LINEAR);
    }
    return new NiTransformInterpolator(data);
}

NiControllerSequencePtr AnimMakeSequence(const AnimSource& source, const AnimSequence& sequence)
{
    NiControllerSequencePtr result = new NiControllerSequence(NiFixedString(sequence.name.c_str()), 0, 4);
    result->SetBeginKeyTime(0.0f);
    result->SetEndKeyTime(sequence.length);
    result->SetCycleType(sequence.clamp ? NiTimeController::CLAMP : NiTimeController::LOOP);
    result->SetAccumRootName(NiFixedString(source.modelRoot.c_str()));
    std::vector<NiTextKey> keys;
    for (const AnimTextKey& key : sequence.keys)
        keys.emplace_back(key.time, NiFixedString(key.name.c_str()));
    if (!keys.empty())
        result->SetTextKeys(new NiTextKeyExtraData(keys.data(), static_cast<unsigned int>(keys.size())));
    std::vector<std::string> bones = {source.modelRoot};
    bones.insert(bones.end(), source.bones.begin(), source.bones.end());
    for (size_t i = 0; i < bones.size(); i++)
        result->AddInterpolator(AnimBoneInterpolator(sequence, i, i == 0),
                                NiControllerSequence::IDTag(NiFixedString(bones[i].c_str()), NiFixedString(),
                                                            NiFixedString("NiTransformController"), NiFixedString(),
                                                            NiFixedString()));
    return result;
}

NiNodePtr AnimMakeModel(const AnimSource& source)
{
    NiNodePtr scene = new NiNode;
    scene->SetName(NiFixedString("Scene Root"));
    NiNodePtr root = new NiNode;
    root->SetName(NiFixedString(source.modelRoot.c_str()));
    root->SetTranslate(0.0f, 0.0f, 1.0f);
    scene->AttachChild(root);
    float height = 0.0f;
    for (const std::string& bone : source.bones)
    {
        NiNodePtr node = new NiNode;
        node->SetName(NiFixedString(bone.c_str()));
        node->SetTranslate(0.0f, 0.0f, height);
        height += 0.3f;
        root->AttachChild(node);
    }
    return scene;
}

std::string AnimKfmBytes(const AnimSource& source, const std::map<unsigned int, unsigned int>& animIndex)
{
    KfmBytes k;
    k.bytes = ";Duvividi KFM File Version 2.2.0.0b\n";
    k.U8(1); // little endian
    k.Str(KfmBackslashes(source.modelFile));
    k.Str(source.modelRoot);
    k.U32(1);
    k.U32(2);
    k.F32(0.25f);
    k.F32(0.25f);
    k.U32(static_cast<uint32_t>(source.sequences.size()));
    for (const AnimSequence& sequence : source.sequences)
    {
        k.U32(sequence.id);
        k.Str(KfmBackslashes(sequence.kfFile));
        k.I32(static_cast<int32_t>(animIndex.at(sequence.id)));
        std::vector<const AnimTransition*> from;
        for (const AnimTransition& transition : source.transitions)
            if (transition.src == sequence.id)
                from.push_back(&transition);
        k.U32(static_cast<uint32_t>(from.size()));
        for (const AnimTransition* transition : from)
        {
            k.U32(transition->dst);
            k.U32(transition->type);
            if (transition->type >= 4)
                continue;
            k.F32(transition->duration);
            k.U32(static_cast<uint32_t>(transition->pairs.size()));
            for (const auto& pair : transition->pairs)
            {
                k.Str(pair.first);
                k.Str(pair.second);
            }
            k.U32(static_cast<uint32_t>(transition->chain.size()));
            for (const auto& link : transition->chain)
            {
                k.U32(link.first);
                k.F32(link.second);
            }
        }
    }
    k.U32(static_cast<uint32_t>(source.groups.size()));
    for (const AnimGroup& group : source.groups)
    {
        k.U32(group.id);
        k.Str(group.name);
        k.U32(static_cast<uint32_t>(group.layers.size()));
        for (const AnimLayer& layer : group.layers)
        {
            k.U32(layer.id);
            k.I32(layer.priority);
            k.F32(layer.weight);
            k.F32(layer.easeIn);
            k.F32(layer.easeOut);
            k.U32(0xFFFFFFFEu);
        }
    }
    return k.bytes;
}
} // namespace

bool ParseAnimSource(const std::string& text, AnimSource& source, std::string& error)
{
    source = AnimSource();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        number++;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
            fields.push_back(word);
        if (fields.empty())
            continue;
        if (!ParseAnimLine(fields, source))
        {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (source.modelFile.empty() || source.sequences.empty())
    {
        error = "no model or no sequence";
        return false;
    }
    return true;
}

bool WriteAnimationSet(const AnimSource& source, const std::string& outFolder, const std::string& kfmPath,
                       std::string& error)
{
    const std::filesystem::path kfm = std::filesystem::path(outFolder) / kfmPath;
    const std::filesystem::path folder = kfm.parent_path();
    std::error_code code;
    std::filesystem::create_directories(folder, code);

    NiNodePtr model = AnimMakeModel(source);
    NiStream modelStream;
    modelStream.InsertObject(model);
    if (!modelStream.Save((folder / source.modelFile).string().c_str()))
    {
        error = "cannot write " + (folder / source.modelFile).string();
        return false;
    }

    // Sequences that name one KF file share it, in the order they are listed.
    std::map<std::string, std::vector<const AnimSequence*>> files;
    std::map<unsigned int, unsigned int> animIndex;
    for (const AnimSequence& sequence : source.sequences)
    {
        animIndex[sequence.id] = static_cast<unsigned int>(files[sequence.kfFile].size());
        files[sequence.kfFile].push_back(&sequence);
    }
    for (const auto& file : files)
    {
        NiStream stream;
        for (const AnimSequence* sequence : file.second)
            stream.InsertObject(AnimMakeSequence(source, *sequence));
        if (!stream.Save((folder / file.first).string().c_str()))
        {
            error = "cannot write " + (folder / file.first).string();
            return false;
        }
    }

    std::ofstream out(kfm, std::ios::binary);
    out << AnimKfmBytes(source, animIndex);
    if (!out)
    {
        error = "cannot write " + kfm.string();
        return false;
    }
    return true;
}

int WriteSampleAnimations(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    std::vector<std::filesystem::path> sources;
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceFolder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".anim")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    int written = 0;
    for (const std::filesystem::path& path : sources)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        AnimSource source;
        if (!ParseAnimSource(text.str(), source, error))
        {
            error = path.string() + ": " + error;
            return -1;
        }
        std::filesystem::path relative = std::filesystem::relative(path, sourceFolder, code);
        relative.replace_extension(".kfm");
        if (!WriteAnimationSet(source, outFolder, relative.generic_string(), error))
            return -1;
        written++;
    }
    return written;
}
} // namespace datagen
