/*
 * Turns line-based text descriptions of animations into a model file, KF files with the sequences
 * and a KFM file that ties them together. Parsing fills an AnimSource line by line, and later
 * lines lean on earlier ones, such as channels on their sequence. The writing side builds a node
 * tree from that source, makes one controller sequence per described sequence with swinging bones
 * and optional extra channels, groups sequences by KF file, and writes the KFM last. The position
 * of a sequence inside its KF file is the link between the two kinds of file, so grouping and KFM
 * output share one index map.
 */
#include "datagen/SampleAnimations.h"

#include "engine/animation/NiBSplineInterpolator.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiStream.h"

#include <initializer_list>
#include <algorithm>
#include <cctype>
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
// The whole text must be a number: strtof has to stop at the terminator, so "1.5x" is refused.
// Empty text needs its own test, because there strtof stops at the terminator without having read
// anything. The output is written even when the result is false.
bool AnimNumber(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Decimal only. The value is parsed as unsigned long, which is wider than 32 bits on some
// platforms, so the range is tested on the parsed value and not on the narrowed one.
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
    // getline does not report an empty part after a final separator, so it is added here: "1:2:"
    // gives "1", "2" and "". Callers compare the number of parts, and without this a trailing
    // colon would go unnoticed.
    if (!text.empty() && text.back() == separator)
        parts.push_back("");
    return parts;
}

bool AnimTransitionType(const std::string& word, unsigned int& type)
{
    // Value 3 has no word here because the "chain" line sets it directly. ParseAnimLine and
    // AnimKfmBytes both rely on the split between values below 4, which carry a duration, and 4
    // and 5, which do not. An unknown word leaves the output untouched.
    static const std::map<std::string, unsigned int> types = {
        {"blend", 0}, {"morph", 1}, {"crossfade", 2}, {"sync", 4}, {"nonsync", 5}};
    auto found = types.find(word);
    if (found == types.end())
        return false;
    type = found->second;
    return true;
}

// The blank-separated fields of a line; a field in double quotes keeps its blanks
// ("Bip01 Spine"). False when a quote is not closed.
bool AnimFields(const std::string& line, std::vector<std::string>& fields)
{
    size_t i = 0;
    while (i < line.size())
    {
        // A carriage return counts as a blank, so text with CRLF line ends that was read in binary
        // mode splits the same way. The cast is needed because isspace is undefined for negative
        // char values.
        if (std::isspace(static_cast<unsigned char>(line[i])))
        {
            i++;
            continue;
        }
        // A quote opens a quoted field only where a field begins: a"b c" is read as the two fields
        // a"b and c". An empty pair of quotes gives an empty field, which still counts towards the
        // number of fields.
        if (line[i] == '"')
        {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos)
                return false;
            fields.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            end++;
        fields.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// Adds extra channel kinds to a sequence that an earlier line has declared; an id not seen yet is
// an error. Kinds are appended, so several such lines for one id add up. The caller has made sure
// that there are at least three fields, which makes f[1] valid.
bool ParseAnimChannels(const std::vector<std::string>& f, AnimSource& source)
{
    unsigned int id = 0;
    if (!AnimUnsigned(f[1], id))
        return false;
    auto sequence = std::find_if(source.sequences.begin(), source.sequences.end(),
                                 [id](const AnimSequence& s) { return s.id == id; });
    if (sequence == source.sequences.end())
        return false;
    const std::vector<std::string>& kinds = AnimChannelKinds();
    for (size_t i = 2; i < f.size(); i++)
    {
        if (std::find(kinds.begin(), kinds.end(), f[i]) == kinds.end())
            return false;
        sequence->channels.push_back(f[i]);
    }
    return true;
}

// Reads one line that has been split into at least one field. Each branch tests the keyword
// together with its number of fields, so a known word with too few fields falls through to the
// final false just like an unknown word. New records are filled in a local first and appended when
// the line has been read completely, so a bad line leaves no half-read record in those lists.
bool ParseAnimLine(const std::vector<std::string>& f, AnimSource& source)
{
    const std::string& what = f[0];
    if (what == "channels" && f.size() >= 3)
        return ParseAnimChannels(f, source);
    if (what == "model" && f.size() >= 3)
    {
        source.modelFile = f[1];
        source.modelRoot = f[2];
        // Fields after the root name are bone names, and there may be none. The list is replaced,
        // not extended.
        source.bones.assign(f.begin() + 3, f.end());
        return true;
    }
    if (what == "bone" && f.size() == 6 && !source.modelRoot.empty())
    {
        AnimBone bone;
        bone.name = f[1];
        bone.parent = f[2];
        // A parent has to be the root or a name already in the bone list, from the model line or
        // an earlier bone line. This is why the branch needs a root name first.
        const bool knownParent = bone.parent == source.modelRoot ||
                                 std::find(source.bones.begin(), source.bones.end(), bone.parent) != source.bones.end();
        if (!knownParent || bone.name == source.modelRoot || !AnimNumber(f[3], bone.x) || !AnimNumber(f[4], bone.y) ||
            !AnimNumber(f[5], bone.z))
            return false;
        // A bone can be placed once; a second place for the same name is an error.
        for (const AnimBone& placed : source.boneLayout)
            if (placed.name == bone.name)
                return false;
        // A bone that the model line did not list joins the list here, so a bone line alone is
        // enough to create it. One that was listed keeps its position, which matters because the
        // swing of a bone depends on its index.
        if (std::find(source.bones.begin(), source.bones.end(), bone.name) == source.bones.end())
            source.bones.push_back(bone.name);
        source.boneLayout.push_back(bone);
        return true;
    }
    if (what == "sequence" && f.size() >= 6)
    {
        AnimSequence sequence;
        sequence.name = f[2];
        sequence.kfFile = f[3];
        // Whatever is not "clamp" counts as looping at first; the test below then refuses words
        // other than "loop".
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
        // Blend, morph and crossfade must give a duration, and the pairs start after it. Sync and
        // nonsync have none, so a further field on their line is taken as a pair and refused
        // below.
        if (transition.type < 4)
        {
            if (f.size() < 5 || !AnimNumber(f[4], transition.duration))
                return false;
            next = 5;
        }
        for (size_t i = next; i < f.size(); i++)
        {
            // Text pairs are accepted for blend alone. "transition 1 2 blend 0.25 start>end" gives
            // duration 0.25 and the pair "start", "end"; the first > is the one that splits.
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
        // The chain type is implied by the keyword, and its durations belong to the links, not to
        // the transition: "chain 1 2 5:0.2 6:0.3" goes from 1 to 2 with the links (5, 0.2) and (6,
        // 0.3).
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
            // A layer is id:priority:weight:easeIn:easeOut, with no part left out.
            // "3:10:1:0.2:0.4" is sequence 3 at priority 10 with weight 1, easing in over 0.2 and
            // out over 0.4.
            std::vector<std::string> parts = AnimSplit(f[i], ':');
            AnimLayer layer;
            float priority = 0.0f;
            if (parts.size() != 5 || !AnimUnsigned(parts[0], layer.id) || !AnimNumber(parts[1], priority) ||
                !AnimNumber(parts[2], layer.weight) || !AnimNumber(parts[3], layer.easeIn) ||
                !AnimNumber(parts[4], layer.easeOut))
                return false;
            // The priority is read as a float so that a minus sign is accepted; a fraction is cut
            // towards zero, so 2.7 becomes 2.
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
        // Shifting takes the lowest byte first whatever the byte order of the host: 0x0A0B0C0D is
        // appended as 0D 0C 0B 0A.
        for (int i = 0; i < 4; i++)
            U8(static_cast<uint8_t>(value >> (8 * i)));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits = 0;
        // Copying the bits keeps the exact float pattern and avoids aliasing trouble; 1.0f is
        // 0x3F800000 and ends up as 00 00 80 3F.
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Str(const std::string& text)
    {
        // A string is its byte count followed by the bytes, with no terminator, so an empty one
        // takes four bytes.
        U32(static_cast<uint32_t>(text.size()));
        bytes.append(text);
    }
    std::string bytes;
};

// Converts paths for the text inside the KFM only: "npc/walk.kf" becomes "npc\walk.kf". The files
// themselves are saved under the path as given in the source.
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
    // The array is made for linear keys of the given content, so KEY has to be the linear key
    // struct of that content; the cast does not check it.
    return static_cast<KEY*>(NiAnimationKey::NewKeys(content, NiAnimationKey::INTERP_LINEAR, count));
}

// A swing of the bone about z over the sequence, larger for later bones; a moving root also
// moves forward, SAMPLE_ACTOR_SCALE units a second.
NiTransformInterpolator* AnimBoneInterpolator(const AnimSequence& sequence, size_t boneIndex, bool root)
{
    NiTransformDataPtr data = new NiTransformData;
    // The angle is in radians. Bone 2 in a sequence with id 10 swings by 0.1 + 0.1 + 0.03 = 0.23.
    // The remainder keeps the share of the id at or below 0.06, however large ids get.
    const float amplitude = 0.1f + 0.05f * static_cast<float>(boneIndex) + 0.01f * static_cast<float>(sequence.id % 7);
    auto* rotations = AnimNewKeys<NiAnimationKey::KeyRot>(NiAnimationKey::KEY_ROTATION, 3);
    const float times[3] = {0.0f, sequence.length * 0.5f, sequence.length};
    // First and last angle are equal, so a looping sequence has no jump in its rotation. The keys
    // hold half angles, as a quaternion about z is (cos(a/2), 0, 0, sin(a/2)).
    const float angles[3] = {0.0f, amplitude, 0.0f};
    for (int i = 0; i < 3; i++)
        rotations[i] = {times[i], NiQuaternion(std::cos(angles[i] * 0.5f), 0.0f, 0.0f, std::sin(angles[i] * 0.5f))};
    data->SetRotKeys(rotations, 3, NiAnimationKey::INTERP_LINEAR);
    if (root)
    {
        auto* positions = AnimNewKeys<NiAnimationKey::KeyPos>(NiAnimationKey::KEY_POSITION, 2);
        positions[0] = {0.0f, NiPoint3(0.0f, 0.0f, SAMPLE_ACTOR_SCALE)};
        // The height stays at SAMPLE_ACTOR_SCALE, the same as the root node in MakeAnimModel, so
        // playing the sequence does not drop the body. For a length of 2 the root moves from x = 0
        // to 2 * SAMPLE_ACTOR_SCALE.
        positions[1] = {sequence.length, NiPoint3(sequence.length * SAMPLE_ACTOR_SCALE, 0.0f, SAMPLE_ACTOR_SCALE)};
        data->SetPosKeys(positions, 2, NiAnimationKey::INTERP_LINEAR);
    }
    return new NiTransformInterpolator(data);
}

using AnimKey = NiAnimationKey;

// The object the extra channels name. The sample skeleton has none of that name, so the
// channels travel in the KF files without moving the bones.
const char* const ANIM_CHANNEL_TARGET = "Props";

// Builds the tag that names what a channel drives. Parts that are not given, as null or as an
// empty controller id, become empty fixed strings. Channels on the same controller type are told
// apart by the controller id or the interpolator id, so callers put their distinguishing name in
// one of these two.
NiControllerSequence::IDTag AnimChannelTag(const char* property, const char* controller, const std::string& ctlrId,
                                           const char* interpId = nullptr)
{
    return NiControllerSequence::IDTag(NiFixedString(ANIM_CHANNEL_TARGET),
                                       property ? NiFixedString(property) : NiFixedString(), NiFixedString(controller),
                                       ctlrId.empty() ? NiFixedString() : NiFixedString(ctlrId.c_str()),
                                       interpId ? NiFixedString(interpId) : NiFixedString());
}

// Three keys of one registered (content, type) row at 0, half the length and the length;
// an Euler key holds three linear float axes. Bezier tangents and TCB parameters stay at
// their initial values and the registry fills the derived fields.
void* AnimRowKeys(AnimKey::KeyContent content, AnimKey::KeyType type, float length, unsigned int& count)
{
    // An Euler row has one key, which carries whole curves for its axes; the other types get three
    // keys.
    count = type == AnimKey::INTERP_EULER ? 1 : 3;
    void* keys = AnimKey::NewKeys(content, type, count);
    // The size of a key depends on content and type, so the array is walked by this size in bytes
    // and not by indexing a struct.
    const uint8_t size = AnimKey::KeySize(content, type);
    for (unsigned int i = 0; keys && i < count; i++)
    {
        void* key = AnimKey::KeyAt(keys, i, size);
        // For a length of 2 the times are 0, 1 and 2 and the values 0, 0.25 and 0.5. The time is
        // stored through the start of the key, which relies on the time being the first float of
        // every key struct used here.
        const float time = length * 0.5f * static_cast<float>(i);
        const float value = 0.25f * static_cast<float>(i);
        *static_cast<float*>(key) = time;
        if (content == AnimKey::KEY_FLOAT)
            static_cast<AnimKey::KeyFloat*>(key)->m_fValue = value;
        else if (content == AnimKey::KEY_POSITION)
            static_cast<AnimKey::KeyPos*>(key)->m_kValue = NiPoint3(value, 2.0f * value, 0.0f);
        else if (content == AnimKey::KEY_ROTATION)
            static_cast<AnimKey::KeyRot*>(key)->m_kQuat =
                NiQuaternion(std::cos(value * 0.5f), 0.0f, 0.0f, std::sin(value * 0.5f));
        else if (content == AnimKey::KEY_COLOR)
            static_cast<AnimKey::KeyColor*>(key)->m_kColor = NiColorA(value, 0.5f, 1.0f - value, 1.0f);
        else if (content == AnimKey::KEY_BOOL)
            static_cast<AnimKey::KeyBool*>(key)->m_bValue = (i % 2) == 0;
    }
    // The axis curves come from this same function. The recursion ends after one level because it
    // asks for linear float keys, and each call sets axisCount to the same 3.
    if (keys && type == AnimKey::INTERP_EULER)
    {
        void* axes[3];
        unsigned int axisCount = 0;
        for (void*& axis : axes)
            axis = AnimRowKeys(AnimKey::KEY_FLOAT, AnimKey::INTERP_LINEAR, length, axisCount);
        static_cast<AnimKey::KeyRotEuler*>(keys)->SetAxes(axisCount, AnimKey::INTERP_LINEAR, axes[0], axisCount,
                                                          AnimKey::INTERP_LINEAR, axes[1], axisCount,
                                                          AnimKey::INTERP_LINEAR, axes[2]);
    }
    // Has to run after the values are in place, since the derived fields are computed from them.
    AnimKey::FillDerivedValues(content, type, keys, count);
    return keys;
}

const char* AnimTypeName(AnimKey::KeyType type)
{
    // Indexed by the numeric value of the type, so the order must follow the enum, and a new type
    // needs a name here. The names end up in the channel tags.
    static const char* const names[] = {"none", "linear", "bezier", "tcb", "euler", "step"};
    return names[type];
}

// One channel of every registered (content, type) row; a row of no interpolation is a
// channel without keys.
void AnimAddKeyChannels(NiControllerSequence& sequence, float length)
{
    for (uint32_t t = 0; t < AnimKey::INTERP_TYPE_COUNT; t++)
    {
        const auto type = static_cast<AnimKey::KeyType>(t);
        // The lambda below writes count through its reference. For the type without interpolation
        // it returns null and count stays 0, which is what makes a channel without keys.
        unsigned int count = 0;
        const std::string id = AnimTypeName(type);
        auto keys = [&](AnimKey::KeyContent content) {
            return type == AnimKey::INTERP_NONE ? nullptr : AnimRowKeys(content, type, length, count);
        };
        if (AnimKey::IsRegistered(AnimKey::KEY_FLOAT, type))
        {
            NiFloatDataPtr data = new NiFloatData;
            // The keys are made in a statement of their own because that call sets count. Inside
            // the SetKeys argument list the order of evaluation is not fixed, and the old count
            // could be passed.
            void* rowKeys = keys(AnimKey::KEY_FLOAT);
            data->SetKeys(rowKeys, count, type);
            sequence.AddInterpolator(new NiFloatInterpolator(data),
                                     AnimChannelTag(nullptr, "NiFloatExtraDataController", "float-" + id));
        }
        if (AnimKey::IsRegistered(AnimKey::KEY_POSITION, type))
        {
            NiPosDataPtr data = new NiPosData;
            void* rowKeys = keys(AnimKey::KEY_POSITION);
            data->SetKeys(rowKeys, count, type);
            sequence.AddInterpolator(new NiPoint3Interpolator(data),
                                     AnimChannelTag(nullptr, "NiFloatsExtraDataPoint3Controller", "point-" + id));
        }
        if (AnimKey::IsRegistered(AnimKey::KEY_ROTATION, type))
        {
            NiTransformDataPtr data = new NiTransformData;
            void* rowKeys = keys(AnimKey::KEY_ROTATION);
            data->SetRotKeys(rowKeys, count, type);
            // Transform and visibility channels carry the row name as interpolator id, while the
            // float, point and colour channels above and below use the controller id. Either way
            // the type name keeps the rows of one controller apart, such as "rotation-linear" and
            // "rotation-tcb".
            sequence.AddInterpolator(new NiTransformInterpolator(data),
                                     AnimChannelTag(nullptr, "NiTransformController", "", ("rotation-" + id).c_str()));
        }
        if (AnimKey::IsRegistered(AnimKey::KEY_COLOR, type))
        {
            NiColorDataPtr data = new NiColorData;
            void* rowKeys = keys(AnimKey::KEY_COLOR);
            data->SetKeys(rowKeys, count, type);
            sequence.AddInterpolator(new NiColorInterpolator(data),
                                     AnimChannelTag(nullptr, "NiColorExtraDataController", "color-" + id));
        }
        if (AnimKey::IsRegistered(AnimKey::KEY_BOOL, type))
        {
            NiBoolDataPtr data = new NiBoolData;
            void* rowKeys = keys(AnimKey::KEY_BOOL);
            data->SetKeys(rowKeys, count, type);
            sequence.AddInterpolator(new NiBoolInterpolator(data),
                                     AnimChannelTag(nullptr, "NiVisController", "", ("bool-" + id).c_str()));
        }
    }
}

// Control points of every B-spline channel, four per channel, at these offsets: position
// (3 values), rotation (4), scale (1), float (1), point (3), colour (4).
enum AnimSplineHandle : unsigned int
{
    // Each offset is the one before plus four times the number of values of that channel: 0 + 12 =
    // 12, 12 + 16 = 28, 28 + 4 = 32, 32 + 4 = 36, 36 + 12 = 48, 48 + 16 = 64. Changing the number
    // of points per channel moves all later offsets and the quantity of the basis.
    SPLINE_POSITION = 0,
    SPLINE_ROTATION = 12,
    SPLINE_SCALE = 28,
    SPLINE_FLOAT = 32,
    SPLINE_POINT = 36,
    SPLINE_COLOR = 48,
    SPLINE_POINT_COUNT = 64
};

// Makes one control point pool for all spline channels, in a full and a compact form of equal
// length, so the same offsets fit both. The full values ramp from 0 to 0.7 and start again every
// eight; slots 12 to 27 are then overwritten with (1, 0, 0, 0), the identity rotation.
NiBSplineDataPtr AnimSplineData()
{
    float points[SPLINE_POINT_COUNT];
    int16_t compact[SPLINE_POINT_COUNT];
    for (unsigned int i = 0; i < SPLINE_POINT_COUNT; i++)
    {
        points[i] = 0.1f * static_cast<float>(i % 8);
        // The values run from -16000 to 4000 * 7 - 16000 = 12000, within the range of int16_t.
        compact[i] = static_cast<int16_t>(4000 * static_cast<int>(i % 8) - 16000);
    }
    // The rotation channel holds unit quaternions.
    for (unsigned int i = SPLINE_ROTATION; i < SPLINE_SCALE; i++)
        points[i] = (i - SPLINE_ROTATION) % 4 == 0 ? 1.0f : 0.0f;
    NiBSplineDataPtr data = new NiBSplineData;
    data->SetControlPoints(points, SPLINE_POINT_COUNT);
    data->SetCompactControlPoints(compact, SPLINE_POINT_COUNT);
    return data;
}

// Adds a transform, a float, a point and a colour spline that share one pool of control points and
// one basis, and differ in their offsets into the pool.
void AnimAddSplineChannels(NiControllerSequence& sequence, float length, bool compact)
{
    NiBSplineDataPtr data = AnimSplineData();
    NiBSplineBasisDataPtr basis = new NiBSplineBasisData;
    // Must match the four control points per channel that the offsets in AnimSplineHandle are laid
    // out for.
    basis->SetQuantity(4);
    const std::string id = compact ? "compact" : "full";
    NiBSplineInterpolator* transform = nullptr;
    NiBSplineInterpolator* value = nullptr;
    NiBSplineInterpolator* point = nullptr;
    NiBSplineInterpolator* color = nullptr;
    if (compact)
    {
        // The compact classes are held in variables of their own type until their ranges are set,
        // because the common pointers used after the branch are of the base class.
        auto* compactTransform =
            new NiBSplineCompTransformInterpolator(data, SPLINE_POSITION, SPLINE_ROTATION, SPLINE_SCALE, basis);
        for (unsigned short channel = 0; channel < 3; channel++)
            compactTransform->SetCompactRange(channel, 0.0f, 1.0f);
        auto* compactFloat = new NiBSplineCompFloatInterpolator(data, SPLINE_FLOAT, basis);
        compactFloat->SetCompactRange(0.5f, 0.5f);
        auto* compactPoint = new NiBSplineCompPoint3Interpolator(data, SPLINE_POINT, basis);
        compactPoint->SetCompactRange(0.0f, 2.0f);
        auto* compactColor = new NiBSplineCompColorInterpolator(data, SPLINE_COLOR, basis);
        compactColor->SetCompactRange(0.5f, 0.5f);
        transform = compactTransform;
        value = compactFloat;
        point = compactPoint;
        color = compactColor;
    }
    else
    {
        transform = new NiBSplineTransformInterpolator(data, SPLINE_POSITION, SPLINE_ROTATION, SPLINE_SCALE, basis);
        value = new NiBSplineFloatInterpolator(data, SPLINE_FLOAT, basis);
        point = new NiBSplinePoint3Interpolator(data, SPLINE_POINT, basis);
        color = new NiBSplineColorInterpolator(data, SPLINE_COLOR, basis);
    }
    // The time range is set the same way for the full and the compact form, so it is done once
    // through the base class.
    for (NiBSplineInterpolator* spline : {transform, value, point, color})
        spline->SetTimeRange(0.0f, length);
    // The form is part of the tags, "spline-full" against "spline-compact", so a sequence may ask
    // for both kinds without two channels sharing a tag.
    sequence.AddInterpolator(transform, AnimChannelTag(nullptr, "NiTransformController", "", ("spline-" + id).c_str()));
    sequence.AddInterpolator(value, AnimChannelTag(nullptr, "NiFloatExtraDataController", "spline-float-" + id));
    sequence.AddInterpolator(point, AnimChannelTag(nullptr, "NiFloatsExtraDataPoint3Controller", "spline-point-" + id));
    sequence.AddInterpolator(color, AnimChannelTag(nullptr, "NiColorExtraDataController", "spline-color-" + id));
}

// A plain linear curve with the values 0, 0.25 and 0.5 at the start, middle and end. Several
// channel kinds reuse it, where the presence of the channel matters more than its motion.
NiFloatInterpolator* AnimFloatChannel(float length)
{
    unsigned int count = 0;
    NiFloatDataPtr data = new NiFloatData;
    void* keys = AnimRowKeys(AnimKey::KEY_FLOAT, AnimKey::INTERP_LINEAR, length, count);
    data->SetKeys(keys, count, AnimKey::INTERP_LINEAR);
    return new NiFloatInterpolator(data);
}

// Three linear positions, (0, 0, 0), (0.25, 0.5, 0) and (0.5, 1, 0), used both as the path of a
// path channel and as the keys of a point channel.
NiPosDataPtr AnimPathData(float length)
{
    unsigned int count = 0;
    NiPosDataPtr data = new NiPosData;
    void* keys = AnimRowKeys(AnimKey::KEY_POSITION, AnimKey::INTERP_LINEAR, length, count);
    data->SetKeys(keys, count, AnimKey::INTERP_LINEAR);
    return data;
}

NiPoint3Interpolator* AnimPointChannel(float length)
{
    return new NiPoint3Interpolator(AnimPathData(length));
}

// Adds the channels of one kind (one of AnimChannelKinds); a look-at channel looks at lookAt,
// which names it in the file.
void AnimAddChannels(NiControllerSequence& sequence, const std::string& kind, float length, NiAVObject* lookAt)
{
    // A kind that matches no branch adds nothing and reports nothing. The parser refuses unknown
    // words beforehand, so a new kind needs a branch here as well as an entry in AnimChannelKinds.
    if (kind == "keys")
        AnimAddKeyChannels(sequence, length);
    else if (kind == "bspline" || kind == "bspline-compact")
        AnimAddSplineChannels(sequence, length, kind == "bspline-compact");
    else if (kind == "path")
    {
        // The percent curve reuses the float keys 0, 0.25 and 0.5, so it ends at one half and not
        // at 1.
        NiFloatDataPtr percent = AnimFloatChannel(length)->GetData();
        sequence.AddInterpolator(new NiPathInterpolator(AnimPathData(length), percent),
                                 AnimChannelTag(nullptr, "NiPathController", ""));
    }
    else if (kind == "lookat")
    {
        // The interpolator is held by a smart pointer while its parts are filled in. Translation
        // takes a point channel, roll and scale take float channels.
        NiLookAtInterpolatorPtr interp = new NiLookAtInterpolator(lookAt, NiLookAtInterpolator::Y, false);
        interp->SetTranslateInterpolator(AnimPointChannel(length));
        interp->SetRollInterpolator(AnimFloatChannel(length));
        interp->SetScaleInterpolator(AnimFloatChannel(length));
        // The file names the bone the channel looks at; binding finds it again by that name.
        interp->SetUpDependencies();
        sequence.AddInterpolator(interp, AnimChannelTag(nullptr, "NiTransformController", "", "lookat"));
    }
    else if (kind == "morph")
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag(nullptr, "NiGeomMorpherController", "", "smile"));
    else if (kind == "alpha")
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag("NiMaterialProperty", "NiAlphaController", ""));
    else if (kind == "material")
        sequence.AddInterpolator(AnimPointChannel(length),
                                 AnimChannelTag("NiMaterialProperty", "NiMaterialColorController", ""));
    else if (kind == "texture")
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag("NiTexturingProperty", "NiTextureTransformController", ""));
    else if (kind == "flip")
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag("NiTexturingProperty", "NiFlipController", ""));
    else if (kind == "visibility")
    {
        // The keys alternate true, false, true. Step keys fit here because a bool has no values in
        // between.
        unsigned int count = 0;
        NiBoolDataPtr data = new NiBoolData;
        void* keys = AnimRowKeys(AnimKey::KEY_BOOL, AnimKey::INTERP_STEP, length, count);
        data->SetKeys(keys, count, AnimKey::INTERP_STEP);
        sequence.AddInterpolator(new NiBoolTimelineInterpolator(data), AnimChannelTag(nullptr, "NiVisController", ""));
    }
    else if (kind == "light")
    {
        sequence.AddInterpolator(AnimPointChannel(length), AnimChannelTag(nullptr, "NiLightColorController", ""));
        sequence.AddInterpolator(AnimFloatChannel(length), AnimChannelTag(nullptr, "NiLightDimmerController", ""));
    }
    else if (kind == "extradata")
    {
        // "Glow" appears twice below, once as a float and once as a point; the controller types
        // differ, so the tags do too.
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag(nullptr, "NiFloatExtraDataController", "Fade"));
        sequence.AddInterpolator(AnimFloatChannel(length),
                                 AnimChannelTag(nullptr, "NiFloatsExtraDataController", "Glow"));
        sequence.AddInterpolator(AnimPointChannel(length),
                                 AnimChannelTag(nullptr, "NiFloatsExtraDataPoint3Controller", "Glow"));
        // This channel has a constant colour and no key data, which covers an interpolator that
        // holds just a pose value.
        sequence.AddInterpolator(new NiColorInterpolator(NiColorA(1.0f, 0.5f, 0.25f, 1.0f)),
                                 AnimChannelTag(nullptr, "NiColorExtraDataController", "Tint"));
    }
}

// Builds the engine sequence for one described sequence: timing and cycle first, then text keys,
// one transform channel per bone, and the extra channels. The model is used only to find the root
// node as the target of look-at channels; bone channels are bound by name.
NiControllerSequencePtr AnimMakeSequence(const AnimSource& source, const AnimSequence& sequence, NiNode* model)
{
    NiControllerSequencePtr result = new NiControllerSequence(NiFixedString(sequence.name.c_str()), 0, 4);
    result->SetBeginKeyTime(0.0f);
    result->SetEndKeyTime(sequence.length);
    result->SetCycleType(sequence.clamp ? NiTimeController::CLAMP : NiTimeController::LOOP);
    // The accumulation root is the model root, the same node whose position keys carry the forward
    // motion.
    result->SetAccumRootName(NiFixedString(source.modelRoot.c_str()));
    std::vector<NiTextKey> keys;
    for (const AnimTextKey& key : sequence.keys)
        keys.emplace_back(key.time, NiFixedString(key.name.c_str()));
    // A sequence without text keys gets no text key object at all, so an empty one is not written.
    if (!keys.empty())
        result->SetTextKeys(new NiTextKeyExtraData(keys.data(), static_cast<unsigned int>(keys.size())));
    // The root goes first, so index 0 below means the root: it alone can get position keys, and it
    // has the smallest swing. With rootInPlace set it swings without moving forward.
    std::vector<std::string> bones = {source.modelRoot};
    bones.insert(bones.end(), source.bones.begin(), source.bones.end());
    for (size_t i = 0; i < bones.size(); i++)
        result->AddInterpolator(AnimBoneInterpolator(sequence, i, i == 0 && !source.rootInPlace),
                                NiControllerSequence::IDTag(NiFixedString(bones[i].c_str()), NiFixedString(),
                                                            NiFixedString("NiTransformController"), NiFixedString(),
                                                            NiFixedString()));
    for (const std::string& kind : sequence.channels)
        AnimAddChannels(*result, kind, sequence.length,
                        model->GetObjectByName(NiFixedString(source.modelRoot.c_str())));
    return result;
}

template <class T>
T* AnimArray(std::initializer_list<T> values)
{
    // The memory is raw and is filled by assignment, so T must be a plain type that needs no
    // constructor. NiMemAlloc is used because the array is handed to engine objects.
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * values.size()));
    size_t i = 0;
    for (const T& v : values)
        p[i++] = v;
    return p;
}

// The body's skin: one vertex per bone, 0.1 along the bone's x axis from its bind position and
// wholly bound to it, in triangles of three bones.
void AnimAddSkinnedBody(NiNode* scene, const std::vector<NiNode*>& bones)
{
    const unsigned short count = static_cast<unsigned short>(bones.size());
    NiPoint3* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * count));
    NiPoint3* normals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * count));
    // The arrays run in parallel: index i is the same bone in boneData and skinBones, and also the
    // number of the one vertex bound to it.
    NiSkinData::BoneRecord* boneData = new NiSkinData::BoneRecord[count];
    NiAVObject** skinBones = new NiAVObject*[count];
    // World transforms are computed by the update; without it the bind positions read below would
    // not include the parents.
    scene->Update(0.0f);
    for (unsigned short i = 0; i < count; i++)
    {
        const NiTransform& bind = bones[i]->GetWorldTransform();
        vertices[i] = bind * NiPoint3(0.1f, 0.0f, 0.0f);
        normals[i] = NiPoint3(0.0f, -1.0f, 0.0f);
        // The inverse of the bind transform takes the vertex back into the space of its bone.
        // There it is (0.1, 0, 0) again, which is why the bound below is centred on that point.
        bind.Invert(boneData[i].m_kSkinToBone);
        boneData[i].m_usVerts = 1;
        boneData[i].m_pkBoneVertData = AnimArray<NiSkinData::VertexWeight>({{i, 1.0f}});
        boneData[i].m_kBound.SetCenterAndRadius(NiPoint3(0.1f, 0.0f, 0.0f), 0.1f);
        skinBones[i] = bones[i];
    }
    // Whole triangles only: seven bones give two triangles, and the seventh vertex belongs to
    // none. The indices simply count up, so triangle 0 uses vertices 0, 1 and 2.
    const unsigned short triangles = static_cast<unsigned short>(count / 3);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3u * triangles));
    for (unsigned short i = 0; i < 3u * triangles; i++)
        indices[i] = i;
    NiTriShape* body = new NiTriShape(count, vertices, normals, nullptr, nullptr, 0, 0, triangles, indices);
    body->SetName(NiFixedString("Body"));
    body->SetSkinInstance(new NiSkinInstance(new NiSkinData(count, boneData, NiTransform()), scene, skinBones));
    scene->AttachChild(body);
}

// Lays out the KFM in memory. The fields have no names or markers, so their order and width are
// the format, and lists are preceded by their count. The index map must have an entry for every
// sequence id, as at throws for a missing one.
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
        // The place of the sequence among those in its KF file, counted from 0.
        k.I32(static_cast<int32_t>(animIndex.at(sequence.id)));
        // Transitions are stored below the sequence they start from, so they are gathered first to
        // know their count. One whose source id belongs to no sequence is not written.
        std::vector<const AnimTransition*> from;
        for (const AnimTransition& transition : source.transitions)
            if (transition.src == sequence.id)
                from.push_back(&transition);
        k.U32(static_cast<uint32_t>(from.size()));
        for (const AnimTransition* transition : from)
        {
            k.U32(transition->dst);
            k.U32(transition->type);
            // Sync and nonsync end after the type. Writing a duration or counts for them would
            // shift every field that follows.
            if (transition->type >= 4)
                continue;
            k.F32(transition->duration);
            // Both counts are written for the remaining types, even as 0. From parsed text, pairs
            // are present for blend alone and links for chains alone.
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

// Builds the node tree that the sequences drive: a scene node, the model root below it, and the
// bones below the root or their placed parent. Names are what connects the tree to the channels,
// so they are taken unchanged from the source.
NiNodePtr MakeAnimModel(const AnimSource& source)
{
    NiNodePtr scene = new NiNode;
    scene->SetName(NiFixedString("Scene Root"));
    NiNodePtr root = new NiNode;
    root->SetName(NiFixedString(source.modelRoot.c_str()));
    root->SetTranslate(0.0f, 0.0f, SAMPLE_ACTOR_SCALE);
    scene->AttachChild(root);
    // Parents are looked up by name here. The raw pointers stay valid because each node is
    // attached to the tree, which keeps it alive, before the smart pointer in the loop goes away.
    std::map<std::string, NiNode*> nodes = {{source.modelRoot, root}};
    float height = 0.0f;
    for (const std::string& bone : source.bones)
    {
        NiNodePtr node = new NiNode;
        node->SetName(NiFixedString(bone.c_str()));
        auto placed = std::find_if(source.boneLayout.begin(), source.boneLayout.end(),
                                   [&bone](const AnimBone& b) { return b.name == bone; });
        NiNode* parent = root;
        if (placed != source.boneLayout.end())
        {
            node->SetTranslate(placed->x, placed->y, placed->z);
            // Bones must come after their parent in the list, since at throws for a name that has
            // no node yet.
            parent = nodes.at(placed->parent);
        }
        else
        {
            // Bones the model line lists without a place stand in a column above the root.
            node->SetTranslate(0.0f, 0.0f, height);
            // The first bone without a place sits at the root itself, the next ones 0.3, 0.6 and
            // so on times SAMPLE_ACTOR_SCALE above it. Placed bones do not raise the column.
            height += 0.3f * SAMPLE_ACTOR_SCALE;
        }
        parent->AttachChild(node);
        nodes[bone] = node;
    }
    return scene;
}

const std::vector<std::string>& AnimChannelKinds()
{
    // Built on first use and shared by reference. The parser checks channel words against this
    // list, and AnimAddChannels has the matching branches.
    static const std::vector<std::string> kinds = {"keys",       "bspline", "bspline-compact", "path",    "lookat",
                                                   "morph",      "alpha",   "material",        "texture", "flip",
                                                   "visibility", "light",   "extradata"};
    return kinds;
}

// Reads the whole text or stops at the first bad line with its number in the error. The source is
// reset first, so nothing from an earlier parse is left, and after a failure it holds what was
// read up to that point. The error is left alone on success.
bool ParseAnimSource(const std::string& text, AnimSource& source, std::string& error)
{
    source = AnimSource();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        number++;
        // The comment is cut before quotes are looked at, so a # inside quotes also starts one:
        // "a#b" in quotes leaves an unclosed quote and fails.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        std::vector<std::string> fields;
        if (!AnimFields(line, fields))
        {
            error = "line " + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (fields.empty())
            continue;
        if (!ParseAnimLine(fields, source))
        {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    // Tested after the last line because the model line may stand below the sequences.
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
    // The sample sets' body also carries a skinned shape over its bones.
    NiNodePtr model = MakeAnimModel(source);
    // The root comes first and the bones follow in source order, which also sets the order of
    // vertices and skin bones in the body.
    std::vector<NiNode*> bones;
    if (NiNode* root = NiDynamicCast(NiNode, model->GetObjectByName(NiFixedString(source.modelRoot.c_str()))))
        bones.push_back(root);
    for (const std::string& bone : source.bones)
        if (NiNode* node = NiDynamicCast(NiNode, model->GetObjectByName(NiFixedString(bone.c_str()))))
            bones.push_back(node);
    // With fewer than three bones there is no full triangle, so the model is written without a
    // body.
    if (bones.size() >= 3)
        AnimAddSkinnedBody(model, bones);
    return WriteAnimationSet(source, outFolder, kfmPath, model, error);
}

// Writes the model, then the KF files, then the KFM, and stops at the first failure; files written
// before that stay on disk. The given model is saved as it is, so it may be another than the one
// MakeAnimModel builds.
bool WriteAnimationSet(const AnimSource& source, const std::string& outFolder, const std::string& kfmPath,
                       NiNode* model, std::string& error)
{
    const std::filesystem::path kfm = std::filesystem::path(outFolder) / kfmPath;
    // Model and KF names are taken relative to the folder of the KFM, so the set stays together. A
    // folder that could not be created is not reported here but shows up when the model is saved.
    const std::filesystem::path folder = kfm.parent_path();
    std::error_code code;
    std::filesystem::create_directories(folder, code);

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
        // The size before the push is the index of this sequence. With sequences 1 and 2 in
        // walk.kf and 3 in idle.kf the map holds 1 to 0, 2 to 1 and 3 to 0.
        animIndex[sequence.id] = static_cast<unsigned int>(files[sequence.kfFile].size());
        files[sequence.kfFile].push_back(&sequence);
    }
    for (const auto& file : files)
    {
        NiStream stream;
        // Objects go in by the same order that gave the indices; sorting or skipping here would
        // make the KFM point at the wrong sequence.
        for (const AnimSequence* sequence : file.second)
            stream.InsertObject(AnimMakeSequence(source, *sequence, model));
        if (!stream.Save((folder / file.first).string().c_str()))
        {
            error = "cannot write " + (folder / file.first).string();
            return false;
        }
    }

    // Comes last, so the KFM is not written unless the model and the KF files it names were saved.
    std::ofstream out(kfm, std::ios::binary);
    out << AnimKfmBytes(source, animIndex);
    // A stream that could not be opened also fails on output, so this one test covers both cases.
    if (!out)
    {
        error = "cannot write " + kfm.string();
        return false;
    }
    return true;
}

// Converts each .anim file below the source folder and returns how many sets were written, or -1
// with the error set at the first failure. A source folder that cannot be opened gives no sources
// and thus 0.
int WriteSampleAnimations(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    std::vector<std::filesystem::path> sources;
    std::error_code code;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceFolder, code))
        if (entry.is_regular_file() && entry.path().extension() == ".anim")
            sources.push_back(entry.path());
    // Sorting makes the order of work, and so which error is met first, independent of the file
    // system.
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
            // The parser knows only the line number, so the file is put in front of its message.
            error = path.string() + ": " + error;
            return -1;
        }
        // The folder layout is kept: npc/wolf.anim below the source folder becomes npc/wolf.kfm
        // below the output folder.
        std::filesystem::path relative = std::filesystem::relative(path, sourceFolder, code);
        relative.replace_extension(".kfm");
        if (!WriteAnimationSet(source, outFolder, relative.generic_string(), error))
            return -1;
        written++;
    }
    return written;
}
} // namespace datagen
