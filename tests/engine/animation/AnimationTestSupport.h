#pragma once
// Small skeletons and sequences that the animation tests share: a root with named bones, and
// sequences whose transform channels make the sequence time readable on a bone (translation
// x follows the sequence time, y carries a tag of the sequence).
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKeyData.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTimeController.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace animtest
{
inline NiNodePtr MakeSkeleton(const char* pcRoot, std::initializer_list<const char*> kBones)
{
    NiNodePtr spRoot = new NiNode;
    spRoot->SetName(NiFixedString(pcRoot));
    for (const char* pcBone : kBones)
    {
        NiNodePtr spBone = new NiNode;
        spBone->SetName(NiFixedString(pcBone));
        spRoot->AttachChild(spBone);
    }
    return spRoot;
}

// Translation (t, fTag, 0) from t = fBegin to t = fEnd.
inline NiTransformInterpolator* RampInterpolator(float fBegin, float fEnd, float fTag)
{
    NiTransformDataPtr spData = new NiTransformData;
    auto* pkKeys = static_cast<NiAnimationKey::KeyPos*>(
        NiAnimationKey::NewKeys(NiAnimationKey::KEY_POSITION, NiAnimationKey::INTERP_LINEAR, 2));
    pkKeys[0] = {fBegin, NiPoint3(fBegin, fTag, 0)};
    pkKeys[1] = {fEnd, NiPoint3(fEnd, fTag, 0)};
    spData->SetPosKeys(pkKeys, 2, NiAnimationKey::INTERP_LINEAR);
    return new NiTransformInterpolator(spData);
}

struct TextKeyDef
{
    float m_fTime;
    const char* m_pcText;
};

// A sequence over [fBegin, fEnd] driving the given bones with ramps tagged fTag.
inline NiControllerSequencePtr MakeSequence(const char* pcName, float fBegin, float fEnd, uint32_t uiCycle,
                                            std::initializer_list<TextKeyDef> kKeys,
                                            std::initializer_list<const char*> kBones, float fTag = 0.0f)
{
    NiControllerSequencePtr sp = new NiControllerSequence(NiFixedString(pcName), 0, 4);
    sp->SetBeginKeyTime(fBegin);
    sp->SetEndKeyTime(fEnd);
    sp->SetCycleType(uiCycle);
    std::vector<NiTextKey> kTextKeys;
    for (const TextKeyDef& k : kKeys)
        kTextKeys.emplace_back(k.m_fTime, NiFixedString(k.m_pcText));
    if (!kTextKeys.empty())
        sp->SetTextKeys(new NiTextKeyExtraData(kTextKeys.data(), static_cast<unsigned int>(kTextKeys.size())));
    for (const char* pcBone : kBones)
        sp->AddInterpolator(RampInterpolator(fBegin, fEnd, fTag),
                            NiControllerSequence::IDTag(NiFixedString(pcBone), NiFixedString(),
                                                        NiFixedString("NiTransformController"), NiFixedString(),
                                                        NiFixedString()));
    return sp;
}

inline NiAVObject* Bone(NiNode* pkRoot, const char* pcName)
{
    return pkRoot->GetObjectByName(NiFixedString(pcName));
}

// A binary KFM file of the current form (2.2.0.0, little-endian) as the actor manager reads it:
// the header line and the byte order, then the numbers and strings given, in order.
struct KfmBytes
{
    std::string m_kBytes = std::string(";Duvividi KFM File Version 2.2.0.0b\n") + '\x01';

    KfmBytes& U32(uint32_t ui)
    {
        for (int i = 0; i < 4; i++)
            m_kBytes.push_back(static_cast<char>(ui >> (8 * i)));
        return *this;
    }
    KfmBytes& F32(float f)
    {
        uint32_t ui = 0;
        std::memcpy(&ui, &f, 4);
        return U32(ui);
    }
    KfmBytes& Str(const char* pc)
    {
        U32(static_cast<uint32_t>(std::strlen(pc)));
        m_kBytes.append(pc);
        return *this;
    }
};

// A file's path as the game writes paths, with backslashes.
inline std::string GamePath(std::string k)
{
    for (char& c : k)
        if (c == '/')
            c = '\\';
    return k;
}
} // namespace animtest
