// Animation keys: every registered (content, type) row evaluated with the cached search
// forwards and backwards against a fresh search, the edge cases of search, clamping, derived
// values and Euler keys, and the stream forms of every row through a small key holder.
#include "../main/NifTestSupport.h"

#include "engine/animation/NiAnimationKey.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using K = NiAnimationKey;

namespace
{
// Keeps one key array of any kind in a stream: content, type, count, keys.
class TestKeyHolder : public NiObject
{
    // Pairs with NiImplementRTTI below the class. The fixtures register CreateObject under the
    // same class name so that the stream can build a holder on loading.
    NiDeclareRTTI;

public:
    TestKeyHolder() = default;
    // Takes ownership of pkKeys. The array must come from K::NewKeys or K::CopyKeys for the same
    // row, because the destructor releases it through K::DeleteKeys; a key on the stack has to be
    // copied first, as LoadsWith does.
    TestKeyHolder(K::KeyContent eContent, K::KeyType eType, void* pkKeys, unsigned int uiCount)
        : m_eContent(eContent), m_eType(eType), m_pkKeys(pkKeys), m_uiCount(uiCount)
    {}
    ~TestKeyHolder() override { K::DeleteKeys(m_eContent, m_eType, m_pkKeys); }
    static NiObject* CreateObject() { return new TestKeyHolder; }

    // Reads in the order SaveBinary writes: three 32-bit words, then the keys. The words go into
    // locals first, so a rejected record leaves the members at their defaults, with a null array
    // and a count of 0.
    void LoadBinary(NiStream& kStream) override
    {
        NiObject::LoadBinary(kStream);
        uint32_t uiContent = 0, uiType = 0, uiCount = 0;
        NiStreamLoadBinary(kStream, uiContent);
        NiStreamLoadBinary(kStream, uiType);
        NiStreamLoadBinary(kStream, uiCount);
        // Comes before the casts and LoadKeys, because the words may hold any number and the row
        // decides how the keys are read.
        if (!K::IsRegistered(uiContent, uiType))
        {
            kStream.SetCorrupt("unregistered key kind.");
            return;
        }
        m_eContent = static_cast<K::KeyContent>(uiContent);
        m_eType = static_cast<K::KeyType>(uiType);
        m_pkKeys = K::LoadKeys(m_eContent, m_eType, kStream, uiCount);
        // A null array gets a count of 0, so that FillDerivedValues and the loop in IsEqual have
        // no keys to visit.
        m_uiCount = m_pkKeys ? uiCount : 0;
        K::FillDerivedValues(m_eContent, m_eType, m_pkKeys, m_uiCount);
    }
    // The content, type and count words take 12 bytes ahead of the keys. LoadsWith patches them by
    // offset, so a change of layout here must be made there too.
    void SaveBinary(NiStream& kStream) override
    {
        NiObject::SaveBinary(kStream);
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_eContent));
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_eType));
        NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiCount));
        K::SaveKeys(m_eContent, m_eType, kStream, m_pkKeys, m_uiCount);
    }
    bool IsEqual(NiObject* pkObject) override
    {
        if (!NiObject::IsEqual(pkObject))
            return false;
        TestKeyHolder* pk = static_cast<TestKeyHolder*>(pkObject);
        // Row and count must agree before any key is read: the stride and the comparison come from
        // this holder's row and are applied to both arrays.
        if (pk->m_eContent != m_eContent || pk->m_eType != m_eType || pk->m_uiCount != m_uiCount)
            return false;
        uint8_t ucStride = K::KeySize(m_eContent, m_eType);
        for (unsigned int i = 0; i < m_uiCount; i++)
            if (!K::KeysEqual(m_eContent, m_eType, K::KeyAt(m_pkKeys, i, ucStride),
                              K::KeyAt(pk->m_pkKeys, i, ucStride)))
                return false;
        return true;
    }

    K::KeyContent m_eContent = K::KEY_FLOAT;
    K::KeyType m_eType = K::INTERP_NONE;
    void* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
};
NiImplementRTTI(TestKeyHolder, NiObject);

// Three keys at 0, 1 and 2 s of any registered row, with values 0, 10, 40 (or their like).
void* MakeKeys(K::KeyContent eContent, K::KeyType eType, unsigned int& uiCount)
{
    uiCount = 3;
    void* pk = K::NewKeys(eContent, eType, 3);
    // The key struct differs in size from row to row, so keys are reached through KeyAt with this
    // stride rather than by indexing a typed array.
    uint8_t ucStride = K::KeySize(eContent, eType);
    const float afValue[3] = {0.0f, 10.0f, 40.0f};
    for (unsigned int i = 0; i < 3; i++)
    {
        // The key structs begin with their time as a float, so it can be written before the kind
        // is looked at. The times become 0, 1 and 2.
        void* pkKey = K::KeyAt(pk, i, ucStride);
        *static_cast<float*>(pkKey) = static_cast<float>(i);
        switch (eContent)
        {
        case K::KEY_FLOAT:
            static_cast<K::KeyFloat*>(pkKey)->m_fValue = afValue[i];
            // The chained assignment gives each key the same in and out tangent, 5, which differs
            // from the slopes between the keys (10 and 30).
            if (eType == K::INTERP_BEZIER)
                static_cast<K::KeyFloatBezier*>(pkKey)->m_fInTan = static_cast<K::KeyFloatBezier*>(pkKey)->m_fOutTan =
                    5.0f;
            if (eType == K::INTERP_TCB)
            {
                auto* pkT = static_cast<K::KeyFloatTCB*>(pkKey);
                pkT->m_fTension = pkT->m_fContinuity = pkT->m_fBias = 0.0f;
            }
            break;
        case K::KEY_POSITION:
            static_cast<K::KeyPos*>(pkKey)->m_kValue = NiPoint3(afValue[i], -afValue[i], 1.0f);
            if (eType == K::INTERP_BEZIER)
                static_cast<K::KeyPosBezier*>(pkKey)->m_kInTan = static_cast<K::KeyPosBezier*>(pkKey)->m_kOutTan =
                    NiPoint3(1, 1, 0);
            // With all three parameters at zero, the middle key's derived tangent is half the
            // difference of its neighbours: (40 - 0) / 2 = 20 in x and -20 in y.
            if (eType == K::INTERP_TCB)
            {
                auto* pkT = static_cast<K::KeyPosTCB*>(pkKey);
                pkT->m_fTension = pkT->m_fContinuity = pkT->m_fBias = 0.0f;
            }
            break;
        case K::KEY_ROTATION: {
            // These are half angles of 0, 0.2 and 0.8 radians, so the keys turn about Z by 0, 0.4
            // and 1.6. Each quaternion has unit length, and neighbours have a positive dot
            // product, so none needs its sign changed.
            float fAngle = afValue[i] * 0.02f;
            static_cast<K::KeyRot*>(pkKey)->m_kQuat = NiQuaternion(std::cos(fAngle), 0, 0, std::sin(fAngle));
            if (eType == K::INTERP_TCB)
            {
                auto* pkT = static_cast<K::KeyRotTCB*>(pkKey);
                pkT->m_fTension = pkT->m_fContinuity = pkT->m_fBias = 0.0f;
            }
            break;
        }
        // Red runs 0, 0.25, 1 while the other channels stay fixed.
        case K::KEY_COLOR: static_cast<K::KeyColor*>(pkKey)->m_kColor = NiColorA(afValue[i] / 40.0f, 0.5f, 0, 1); break;
        case K::KEY_BOOL: static_cast<K::KeyBool*>(pkKey)->m_bValue = i == 1; break;
        default: break;
        }
    }
    // Needs the finished array, since a key's derived values may use the keys before and after it.
    K::FillDerivedValues(eContent, eType, pk, 3);
    return pk;
}

// A value of any content as four floats, for comparisons.
std::vector<float> Evaluate(K::KeyContent eContent, K::KeyType eType, float fTime, void* pk, unsigned int uiCount,
                            unsigned int& uiIdx)
{
    // The search index is the caller's, passed by reference: keeping it between calls uses the
    // cached search, and starting it at 0 gives a fresh one. The result has one, three or four
    // elements depending on the content, and a bool becomes 1 or 0.
    uint8_t s = K::KeySize(eContent, eType);
    switch (eContent)
    {
    case K::KEY_FLOAT: return {K::EvaluateKeys<float>(fTime, pk, eType, uiCount, uiIdx, s)};
    case K::KEY_POSITION: {
        NiPoint3 k = K::EvaluateKeys<NiPoint3>(fTime, pk, eType, uiCount, uiIdx, s);
        return {k.x, k.y, k.z};
    }
    case K::KEY_ROTATION: {
        NiQuaternion q = K::EvaluateKeys<NiQuaternion>(fTime, pk, eType, uiCount, uiIdx, s);
        return {q.GetW(), q.GetX(), q.GetY(), q.GetZ()};
    }
    case K::KEY_COLOR: {
        NiColorA c = K::EvaluateKeys<NiColorA>(fTime, pk, eType, uiCount, uiIdx, s);
        return {c.r, c.g, c.b, c.a};
    }
    default: return {K::EvaluateKeys<bool>(fTime, pk, eType, uiCount, uiIdx, s) ? 1.0f : 0.0f};
    }
}

struct Row
{
    K::KeyContent m_eContent;
    K::KeyType m_eType;
};

// Rotation Euler keys are left out because MakeKeys writes a quaternion into each rotation key;
// EulerKeys tests them. Text keys are left out because neither MakeKeys nor Evaluate has a case
// for them.
const Row g_akRows[] = {
    {K::KEY_FLOAT, K::INTERP_LINEAR},    {K::KEY_FLOAT, K::INTERP_BEZIER},    {K::KEY_FLOAT, K::INTERP_TCB},
    {K::KEY_FLOAT, K::INTERP_STEP},      {K::KEY_POSITION, K::INTERP_LINEAR}, {K::KEY_POSITION, K::INTERP_BEZIER},
    {K::KEY_POSITION, K::INTERP_TCB},    {K::KEY_POSITION, K::INTERP_STEP},   {K::KEY_ROTATION, K::INTERP_LINEAR},
    {K::KEY_ROTATION, K::INTERP_BEZIER}, {K::KEY_ROTATION, K::INTERP_TCB},    {K::KEY_ROTATION, K::INTERP_STEP},
    {K::KEY_COLOR, K::INTERP_LINEAR},    {K::KEY_COLOR, K::INTERP_STEP},      {K::KEY_BOOL, K::INTERP_STEP},
};

// The loader is registered once for the whole suite, as StreamForm needs it to rebuild a
// TestKeyHolder. It is removed afterwards so that the other fixtures can register the same name.
class KeyRows : public testing::TestWithParam<Row>
{
protected:
    static void SetUpTestSuite() { NiStream::RegisterLoader("TestKeyHolder", TestKeyHolder::CreateObject); }
    static void TearDownTestSuite() { NiStream::UnregisterLoader("TestKeyHolder"); }
};

// At each key time the value is that key's; between keys the cached search, run forwards
// and then backwards, answers what a fresh search answers.
TEST_P(KeyRows, CachedSearchForwardsAndBackwards)
{
    K::KeyContent eContent = GetParam().m_eContent;
    K::KeyType eType = GetParam().m_eType;
    ASSERT_TRUE(K::IsRegistered(eContent, eType));
    unsigned int uiCount = 0;
    void* pk = MakeKeys(eContent, eType, uiCount);
    // Times rise past the last key to 3, fall back below the first key to -0.5, then rise again.
    // This makes the cached index advance, reach the end, and start over when time runs backwards.
    const float afTimes[] = {0.0f, 0.25f, 1.0f, 1.5f, 2.0f, 3.0f, 1.75f, 0.5f, 0.0f, -0.5f, 1.0f};
    unsigned int uiCached = 0;
    for (float fTime : afTimes)
    {
        // Reset on each pass, unlike uiCached, which carries its position from one time to the
        // next.
        unsigned int uiFresh = 0;
        std::vector<float> kCached = Evaluate(eContent, eType, fTime, pk, uiCount, uiCached);
        std::vector<float> kFresh = Evaluate(eContent, eType, fTime, pk, uiCount, uiFresh);
        ASSERT_EQ(kCached.size(), kFresh.size());
        for (size_t i = 0; i < kCached.size(); i++)
            EXPECT_FLOAT_EQ(kCached[i], kFresh[i]) << "t=" << fTime;
        // Of the listed times only 3.0 gets here; beyond the last key the index must rest on that
        // key, number 2.
        if (fTime > 2.0f)
        {
            EXPECT_EQ(uiCached, 2u) << "t=" << fTime;
        }
    }
    for (unsigned int uiKey = 0; uiKey < 3; uiKey++)
    {
        unsigned int uiIdx = 0;
        std::vector<float> kAtKey = Evaluate(eContent, eType, static_cast<float>(uiKey), pk, uiCount, uiIdx);
        unsigned int uiOne = 0;
        // The value of a single key alone is the key's own value.
        std::vector<float> kOwn =
            Evaluate(eContent, eType, -9.0f, K::KeyAt(pk, uiKey, K::KeySize(eContent, eType)), 1, uiOne);
        // Rotations go through the engine's fast normalisation, good to a few 1e-4.
        float fTolerance = eContent == K::KEY_ROTATION ? 1e-3f : 1e-4f;
        for (size_t i = 0; i < kAtKey.size(); i++)
            EXPECT_NEAR(kAtKey[i], kOwn[i], fTolerance) << "key " << uiKey;
    }
    K::DeleteKeys(eContent, eType, pk);
}

// Every row survives the stream; derived values are made again on loading.
TEST_P(KeyRows, StreamForm)
{
    K::KeyContent eContent = GetParam().m_eContent;
    K::KeyType eType = GetParam().m_eType;
    unsigned int uiCount = 0;
    NiPointer<TestKeyHolder> spHolder = new TestKeyHolder(eContent, eType, MakeKeys(eContent, eType, uiCount), uiCount);
    NiObjectPtr spCopy = spHolder->CreateDeepCopy();
    ASSERT_TRUE(spCopy);
    EXPECT_TRUE(spHolder->IsEqual(spCopy));
}

// The enum values index the two tables, so their order must follow the enums. A position row with
// TCB keys gives "PositionTCB". Googletest requires names that are unique and free of spaces.
std::string RowName(const testing::TestParamInfo<Row>& k)
{
    const char* apcContent[] = {"Float", "Position", "Rotation", "Color", "Text", "Bool"};
    const char* apcType[] = {"None", "Linear", "Bezier", "TCB", "Euler", "Step"};
    return std::string(apcContent[k.param.m_eContent]) + apcType[k.param.m_eType];
}

// Runs each TEST_P once per row: two tests over 15 rows make 30.
INSTANTIATE_TEST_SUITE_P(Registered, KeyRows, testing::ValuesIn(g_akRows), RowName);

TEST(AnimationKeys, RegisteredRows)
{
    // Counts over the full grid, so a row added or dropped anywhere changes the total. g_akRows
    // holds 15 of the 21.
    unsigned int uiRegistered = 0;
    for (uint32_t c = 0; c < K::KEY_CONTENT_COUNT; c++)
        for (uint32_t t = 0; t < K::INTERP_TYPE_COUNT; t++)
            uiRegistered += K::IsRegistered(c, t) ? 1 : 0;
    EXPECT_EQ(uiRegistered, 21u);
    EXPECT_FALSE(K::IsRegistered(K::KEY_TEXT, K::INTERP_LINEAR));
    EXPECT_FALSE(K::IsRegistered(K::KEY_FLOAT, K::INTERP_EULER));
    EXPECT_FALSE(K::IsRegistered(K::KEY_COLOR, K::INTERP_BEZIER));
    // This call and the next use numbers past the named contents and types, so IsRegistered must
    // check the range before it looks up a row. LoadBinary depends on that for words read from a
    // file.
    EXPECT_FALSE(K::IsRegistered(7, 1));
    EXPECT_FALSE(K::IsRegistered(0, 6));
    EXPECT_EQ(K::KeySize(K::KEY_POSITION, K::INTERP_TCB), 76u);
    EXPECT_EQ(K::KeySize(K::KEY_ROTATION, K::INTERP_TCB), 64u);
    // A 4-byte time and a one-byte bool, padded to 8 for the alignment of the float.
    EXPECT_EQ(K::KeySize(K::KEY_BOOL, K::INTERP_STEP), 8u);
}

TEST(AnimationKeys, SearchEdgeCases)
{
    K::KeyFloat akLinear[] = {{0, 0}, {1, 10}};
    unsigned int uiIdx = 0;
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(0.5f, akLinear, K::INTERP_LINEAR, 2, uiIdx, 8), 5.0f);
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(1.0f, akLinear, K::INTERP_LINEAR, 2, uiIdx, 8), 10.0f);
    // The unclamped call extends the first segment backwards: -0.5 * 10 = -5. The clamped call
    // below stops at the first key and gives 0.
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(-0.5f, akLinear, K::INTERP_LINEAR, 2, uiIdx, 8), -5.0f);
    EXPECT_FLOAT_EQ(K::EvaluateKeysClamped<float>(-0.5f, akLinear, K::INTERP_LINEAR, 2, 8), 0.0f);
    EXPECT_FLOAT_EQ(K::EvaluateKeysClamped<float>(4.0f, akLinear, K::INTERP_LINEAR, 2, 8), 10.0f);
    // With no keys the clamped form gives a default and must not touch the null array: 0 for a
    // float, the identity for a quaternion, and black with alpha 1 for a colour.
    EXPECT_FLOAT_EQ(K::EvaluateKeysClamped<float>(0.0f, nullptr, K::INTERP_LINEAR, 0, 8), 0.0f);
    NiQuaternion q = K::EvaluateKeysClamped<NiQuaternion>(0.0f, nullptr, K::INTERP_LINEAR, 0, 20);
    EXPECT_EQ(q, NiQuaternion(1, 0, 0, 0));
    NiColorA c = K::EvaluateKeysClamped<NiColorA>(0.0f, nullptr, K::INTERP_LINEAR, 0, 20);
    EXPECT_EQ(c, NiColorA(0, 0, 0, 1));

    K::KeyFloat akStep[] = {{0, 1}, {1, 2}};
    // A step key holds its value up to the next key's time and gives way exactly at it: still 1 at
    // 0.999 s, 2 at 1 s.
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(0.999f, akStep, K::INTERP_STEP, 2, uiIdx, 8), 1.0f);
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(1.0f, akStep, K::INTERP_STEP, 2, uiIdx, 8), 2.0f);

    K::KeyFloat akThree[] = {{0, 0}, {1, 10}, {2, 20}};
    uiIdx = 0;
    // Past the end of three keys the last value, 20, is held rather than extended, and the index
    // stays at 2. The following call goes back in time and must not search onward from there.
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(5.0f, akThree, K::INTERP_LINEAR, 3, uiIdx, 8), 20.0f);
    EXPECT_EQ(uiIdx, 2u);
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(0.5f, akThree, K::INTERP_LINEAR, 3, uiIdx, 8), 5.0f); // restarts at 0
    EXPECT_EQ(uiIdx, 0u);
    uiIdx = 77; // an index from elsewhere is not trusted
    // Using 77 as it stands would read far outside the three keys. The search has to find the
    // segment from 1 to 2 s again: 10 + 0.5 * 10 = 15.
    EXPECT_FLOAT_EQ(K::EvaluateKeys<float>(1.5f, akThree, K::INTERP_LINEAR, 3, uiIdx, 8), 15.0f);

    // Keys at the same time: no division by zero.
    K::KeyFloat akSame[] = {{0, 0}, {1, 5}, {1, 7}, {2, 9}};
    // The times hit the doubled key and fall just to either side of it. At exactly 1 s both 5 and
    // 7 are key values, so the test asks only for a finite number.
    for (float fTime : {1.0f, 0.9999f, 1.0001f})
    {
        uiIdx = 0;
        float f = K::EvaluateKeys<float>(fTime, akSame, K::INTERP_LINEAR, 4, uiIdx, 8);
        EXPECT_TRUE(std::isfinite(f)) << fTime;
    }
}

TEST(AnimationKeys, DerivedValues)
{
    // Zero tension, continuity and bias at evenly spaced keys: (P(i+1) - P(i-1)) / 2.
    K::KeyPosTCB* pk = static_cast<K::KeyPosTCB*>(K::NewKeys(K::KEY_POSITION, K::INTERP_TCB, 3));
    NiPoint3 akP[] = {{0, 0, 0}, {2, 1, 0}, {6, 5, 2}};
    for (unsigned int i = 0; i < 3; i++)
    {
        pk[i].m_fTime = static_cast<float>(i);
        pk[i].m_kValue = akP[i];
        pk[i].m_fTension = pk[i].m_fContinuity = pk[i].m_fBias = 0;
    }
    K::FillDerivedValues(K::KEY_POSITION, K::INTERP_TCB, pk, 3);
    // Half of (6,5,2) - (0,0,0) is (3, 2.5, 1). Both tangents are equal because the keys are
    // evenly spaced and the parameters are zero.
    EXPECT_EQ(pk[1].m_kDS, (akP[2] - akP[0]) * 0.5f);
    EXPECT_EQ(pk[1].m_kDD, (akP[2] - akP[0]) * 0.5f);
    // The cubic meets the next key at u = 1.
    unsigned int uiIdx = 0;
    // Just short of 1 s the time still falls in the first segment, so this evaluates the end of
    // its cubic rather than the start of the next one. Key 1 has x = 2.
    NiPoint3 kAtOne = K::EvaluateKeys<NiPoint3>(0.99999f, pk, K::INTERP_TCB, 3, uiIdx, 76);
    EXPECT_NEAR(kAtOne.x, 2.0f, 1e-3f);
    K::DeleteKeys(K::KEY_POSITION, K::INTERP_TCB, pk);

    // q and -q in a row: the second is stored negated.
    K::KeyRot akRot[] = {{0, NiQuaternion(1, 0, 0, 0)}, {1, NiQuaternion(-0.8f, 0, -0.6f, 0)}};
    // The dot product of the two is -0.8. Negating the second leaves the rotation unchanged but
    // makes the product positive, so interpolation takes the shorter way round.
    K::FillDerivedValues(K::KEY_ROTATION, K::INTERP_LINEAR, akRot, 2);
    EXPECT_EQ(akRot[1].m_kQuat, NiQuaternion(0.8f, 0, 0.6f, 0));

    // Position derivatives of a linear segment, and the step rule kept as it is.
    K::KeyPos akPos[] = {{0, NiPoint3(0, 0, 0)}, {1, NiPoint3(2, 0, 0)}};
    NiPoint3 kD;
    K::FirstDerivative(K::INTERP_LINEAR, 0.5f, &akPos[0], &akPos[1], kD);
    EXPECT_EQ(kD, NiPoint3(2, 0, 0));
    K::FirstDerivative(K::INTERP_STEP, 0.5f, &akPos[0], &akPos[1], kD);
    EXPECT_EQ(kD, NiPoint3(-2, 0, 0));
    K::SecondDerivative(K::INTERP_LINEAR, 0.5f, &akPos[0], &akPos[1], kD);
    EXPECT_EQ(kD, NiPoint3(0, 0, 0));
    // A position row without derivatives (Euler is not registered for positions) leaves the
    // result alone, as does interpolation on an unregistered row.
    kD = NiPoint3(7, 7, 7);
    // The value 7 is a marker: if any of these three calls wrote a result, even zero, the
    // comparison below would fail.
    K::FirstDerivative(K::INTERP_EULER, 0.5f, &akPos[0], &akPos[1], kD);
    K::SecondDerivative(K::INTERP_EULER, 0.5f, &akPos[0], &akPos[1], kD);
    K::InterpolateKeys(K::KEY_POSITION, K::INTERP_EULER, 0.5f, &akPos[0], &akPos[1], &kD);
    EXPECT_EQ(kD, NiPoint3(7, 7, 7));
    // A quarter of the way from 0 to 2 is 0.5. The parameter is the fraction of the segment, not a
    // time.
    K::InterpolateKeys(K::KEY_POSITION, K::INTERP_LINEAR, 0.25f, &akPos[0], &akPos[1], &kD);
    EXPECT_EQ(kD, NiPoint3(0.5f, 0, 0));
}

// Builds the linear float keys of one Euler axis. The array goes to SetAxes and is not freed
// separately by the test.
void* FloatAxis(std::initializer_list<K::KeyFloat> k)
{
    K::KeyFloat* pk =
        static_cast<K::KeyFloat*>(K::NewKeys(K::KEY_FLOAT, K::INTERP_LINEAR, static_cast<unsigned int>(k.size())));
    unsigned int i = 0;
    for (const K::KeyFloat& kKey : k)
        pk[i++] = kKey;
    return pk;
}

class EulerKeys : public testing::Test
{
protected:
    static void SetUpTestSuite() { NiStream::RegisterLoader("TestKeyHolder", TestKeyHolder::CreateObject); }
    static void TearDownTestSuite() { NiStream::UnregisterLoader("TestKeyHolder"); }
};

TEST_F(EulerKeys, AxesAndStreamForm)
{
    // An Euler rotation is a single key that holds a float key array for each axis, hence the
    // count of 1 here and in the calls below.
    K::KeyRotEuler* pk = static_cast<K::KeyRotEuler*>(K::NewKeys(K::KEY_ROTATION, K::INTERP_EULER, 1));
    ASSERT_NE(pk, nullptr);
    // A new key must start with null axis arrays, so that setting or deleting its axes never
    // follows a stray pointer.
    EXPECT_EQ(pk->m_apkKeys[0], nullptr);
    const float fHalfPi = 1.5707963f;
    // Arguments come in groups of count, type and keys for X, Y and Z. X turns from 0 to 90
    // degrees over 1 s, Y has no keys, and Z has one key and so stays at 90 degrees.
    pk->SetAxes(2, K::INTERP_LINEAR, FloatAxis({{0, 0}, {1, fHalfPi}}), 0, 0, nullptr, 1, K::INTERP_LINEAR,
                FloatAxis({{0, fHalfPi}}));
    EXPECT_EQ(pk->m_aucKeySize[0], 8u);
    // An axis without keys has a key size of 0, while a linear float key takes 8 bytes.
    EXPECT_EQ(pk->m_aucKeySize[1], 0u);
    unsigned int uiIdx = 0;
    // At 1 s: 90 degrees about X, then 90 about Z; no Y rotation.
    NiQuaternion q = K::EvaluateKeys<NiQuaternion>(1.0f, pk, K::INTERP_EULER, 1, uiIdx,
                                                   K::KeySize(K::KEY_ROTATION, K::INTERP_EULER));
    NiQuaternion kX(std::cos(fHalfPi / 2), std::sin(fHalfPi / 2), 0, 0);
    NiQuaternion kZ(std::cos(fHalfPi / 2), 0, 0, std::sin(fHalfPi / 2));
    // The right-hand factor is applied first, so this is X and then Z. Each half angle is 45
    // degrees, and all four components come to 0.5. The reverse order would give y the opposite
    // sign.
    NiQuaternion kExpected = kZ * kX;
    EXPECT_NEAR(q.GetW(), kExpected.GetW(), 1e-5f);
    EXPECT_NEAR(q.GetX(), kExpected.GetX(), 1e-5f);
    EXPECT_NEAR(q.GetY(), kExpected.GetY(), 1e-5f);
    EXPECT_NEAR(q.GetZ(), kExpected.GetZ(), 1e-5f);

    // Deep copy and the stream form.
    void* pkCopy = K::CopyKeys(K::KEY_ROTATION, K::INTERP_EULER, pk, 1);
    ASSERT_NE(pkCopy, nullptr);
    // The copy must own its axis arrays. If it shared them, deleting pk and destroying the holder
    // would free the same memory twice.
    EXPECT_NE(static_cast<K::KeyRotEuler*>(pkCopy)->m_apkKeys[0], pk->m_apkKeys[0]);
    EXPECT_TRUE(K::KeysEqual(K::KEY_ROTATION, K::INTERP_EULER, pk, pkCopy));
    // The holder takes over pkCopy, which leaves pk for the test to delete at the end.
    NiPointer<TestKeyHolder> spHolder = new TestKeyHolder(K::KEY_ROTATION, K::INTERP_EULER, pkCopy, 1);
    NiObjectPtr spLoaded = spHolder->CreateDeepCopy();
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spHolder->IsEqual(spLoaded));
    K::DeleteKeys(K::KEY_ROTATION, K::INTERP_EULER, pk);
}

class KeyStreams : public testing::Test
{
protected:
    static void SetUpTestSuite() { NiStream::RegisterLoader("TestKeyHolder", TestKeyHolder::CreateObject); }
    static void TearDownTestSuite() { NiStream::UnregisterLoader("TestKeyHolder"); }

    // The saved file of a holder with one float linear key, with the content, type and count
    // words of its record replaced.
    static bool LoadsWith(uint32_t uiContent, uint32_t uiType, uint32_t uiCount)
    {
        // Lives on the stack, so the holder is given a copy made by K::CopyKeys that it can
        // delete.
        K::KeyFloat kKey{0.5f, 3.0f};
        NiPointer<TestKeyHolder> spHolder =
            new TestKeyHolder(K::KEY_FLOAT, K::INTERP_LINEAR, K::CopyKeys(K::KEY_FLOAT, K::INTERP_LINEAR, &kKey, 1), 1);
        std::string kBytes = SavedStreamBytes({spHolder});
        // An empty string means the save failed. It gives false just as a rejected load does.
        if (kBytes.empty())
            return false;
        // Record: content, type, count, time, value; then the top-level list (count, link).
        size_t stRecord = kBytes.size() - 8 - 20;
        memcpy(&kBytes[stRecord], &uiContent, 4);
        memcpy(&kBytes[stRecord + 4], &uiType, 4);
        memcpy(&kBytes[stRecord + 8], &uiCount, 4);
        NiStream kLoad;
        return kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()));
    }
};

TEST_F(KeyStreams, UnregisteredRowsAndLongCountsFail)
{
    // Writes back the original words. It must load, which shows that the offsets are right and
    // that the failures below come from the changed words.
    EXPECT_TRUE(LoadsWith(K::KEY_FLOAT, K::INTERP_LINEAR, 1));
    EXPECT_FALSE(LoadsWith(K::KEY_FLOAT, K::INTERP_EULER, 1));
    EXPECT_FALSE(LoadsWith(K::KEY_TEXT, K::INTERP_LINEAR, 1));
    EXPECT_FALSE(LoadsWith(9, 1, 1));
    // The file holds one key. A second would take the 8 bytes of the top-level list, leaving
    // nothing for the list itself.
    EXPECT_FALSE(LoadsWith(K::KEY_FLOAT, K::INTERP_LINEAR, 2));
    // At 8 bytes a key this asks for 2^33 bytes, a product that wraps to 0 in 32 bits. The load
    // must fail on the count and not accept a small or empty array.
    EXPECT_FALSE(LoadsWith(K::KEY_FLOAT, K::INTERP_LINEAR, 0x40000000));
}
} // namespace
