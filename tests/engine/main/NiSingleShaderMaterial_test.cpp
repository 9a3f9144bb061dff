// Single-shader materials over a shader factory: creation by shader and by name, which shader
// is current for which implementation, unloading, and the library of every factory shader.
#include "NifTestSupport.h"
#include "support/PlainTestMaterial.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiShaderLibraryDesc.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTriShape.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// Converting -1 to unsigned gives the largest value, which stands for any implementation when a
// shader is asked for.
constexpr unsigned int SSM_DEFAULT = static_cast<unsigned int>(-1);

// A shader that counts its initialisation attempts and can be told to fail them, so tests can see
// when a material initialises it.
class TestShader : public NiShader
{
public:
    TestShader(const char* pcName, unsigned int uiImplementation, bool bInitialises = true)
        : m_bInitialises(bInitialises)
    {
        SetName(NiFixedString(pcName));
        SetImplementation(uiImplementation);
    }
    bool Initialize() override
    {
        // The count goes up before the result is known, so failed attempts are included. With
        // m_bInitialises false the base class is not called.
        m_uiInitialisations++;
        return m_bInitialises && NiShader::Initialize();
    }
    bool m_bInitialises;
    unsigned int m_uiInitialisations = 0;
};

// A library that holds nothing but shader names in a description. The tests use it to show what
// can be listed without any shader being loaded.
class DescLibrary : public NiShaderLibrary
{
public:
    DescLibrary(const char* pcName, std::vector<const char*> kShaders) : NiShaderLibrary(pcName)
    {
        // With no names the description stays null, so this library also stands for one that
        // offers no description at all.
        if (kShaders.empty())
            return;
        m_spDesc = new NiShaderLibraryDesc;
        for (const char* pcShader : kShaders)
        {
            NiShaderDescPtr spShader = new NiShaderDesc;
            spShader->SetName(pcShader);
            m_spDesc->AddShaderDesc(spShader);
        }
    }
    NiShaderLibraryDesc* GetShaderLibraryDesc() override { return m_spDesc; }
    void SetShaderLibraryDesc(NiShaderLibraryDesc* pkDesc) override { m_spDesc = pkDesc; }
    NiShaderLibraryDescPtr m_spDesc;
};

struct Retrieval
{
    std::string m_kName;
    unsigned int m_uiImplementation;
    bool m_bReport;
};

// Shaders by name and implementation (-1 takes any), libraries in order, and which shaders
// the factory's own flag marks; it records every retrieval and the library-lock depth.
class NamedShaderFactory : public NiShaderFactory
{
public:
    // The first shader that matches wins. A null name is recorded as an empty string and matches
    // nothing, which keeps it away from strcmp.
    NiShader* RetrieveShader(const char* pcName, unsigned int uiImplementation, bool bReport) override
    {
        // Recording comes before the search, so requests that find nothing are counted too.
        m_kRetrievals.push_back({pcName ? pcName : "", uiImplementation, bReport});
        for (const NiShaderPtr& spShader : m_kShaders)
        {
            if (pcName && std::strcmp(spShader->GetName().GetString(), pcName) == 0 &&
                (uiImplementation == SSM_DEFAULT || spShader->GetImplementation() == uiImplementation))
                return spShader;
        }
        return nullptr;
    }
    bool IsShaderFlagSet(NiShader* pkShader) override { return m_kFlagged.count(pkShader) != 0; }
    NiShaderLibrary* GetFirstLibrary() override
    {
        // The cursor is shared by both calls, so starting a new walk resets any walk in progress.
        m_stLibrary = 0;
        return GetNextLibrary();
    }
    NiShaderLibrary* GetNextLibrary() override
    {
        // The cursor is an index into the vector and stops at the end, so further calls keep
        // returning null. The cast gives both branches of the conditional one pointer type.
        return m_stLibrary < m_kLibraries.size() ? static_cast<NiShaderLibrary*>(m_kLibraries[m_stLibrary++]) : nullptr;
    }
    // Locks and unlocks only move a counter; a depth of 0 after a call shows that they were
    // balanced.
    void LockLibraries() override { m_iLockDepth++; }
    void UnlockLibraries() override { m_iLockDepth--; }

    std::vector<NiShaderPtr> m_kShaders;
    std::set<NiShader*> m_kFlagged;
    std::vector<NiShaderLibraryPtr> m_kLibraries;
    std::vector<Retrieval> m_kRetrievals;
    size_t m_stLibrary = 0;
    int m_iLockDepth = 0;
};

// The current factory for one test; the former one is put back afterwards.
class SingleShaderMaterialTest : public testing::Test
{
protected:
    // Gives null when the material is of another class, which the tests use as a check of the
    // class itself.
    NiSingleShaderMaterial* Single(NiMaterial* pkMaterial) { return NiDynamicCast(NiSingleShaderMaterial, pkMaterial); }
    NiShader* Current(NiMaterial* pkMaterial, unsigned int uiImplementation)
    {
        return pkMaterial->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, uiImplementation);
    }

    // Declared first and so destroyed last: the test's own factory is gone before the former one
    // is put back. No test installs m_kFactory by hand, so constructing it is what makes it
    // current.
    ShaderFactoryAside m_kAside;
    NamedShaderFactory m_kFactory;
};
} // namespace

TEST_F(SingleShaderMaterialTest, CreatedFromAShaderIsNamedAfterItOrIsTheRegisteredMaterialOfThatName)
{
    // The cast selects the overload that takes a shader, since a bare null could also mean a name.
    // No shader gives no material.
    EXPECT_EQ(NiSingleShaderMaterial::Create(static_cast<NiShader*>(nullptr), false), nullptr);
    NiPointer<TestShader> spShader = new TestShader("SSM.Bound", 0);
    // For a shader, the second argument says whether to keep it loaded; in the overload that takes
    // a name, it says whether to load now.
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(spShader, true);
    NiSingleShaderMaterial* pkSingle = Single(spMaterial);
    ASSERT_NE(pkSingle, nullptr);
    EXPECT_STREQ(pkSingle->GetName().GetString(), "SSM.Bound");
    EXPECT_TRUE(pkSingle->GetShaderName() == NiFixedString("SSM.Bound"));
    EXPECT_EQ(pkSingle->GetCachedShader(), spShader);
    EXPECT_TRUE(pkSingle->GetKeepLoaded());
    EXPECT_EQ(spShader->m_uiInitialisations, 1u); // an uninitialised shader is initialised
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("SSM.Bound")), spMaterial);

    // The name is taken: the registered material comes back and its shader stays.
    NiPointer<TestShader> spOther = new TestShader("SSM.Bound", 0);
    // The registered material decides the outcome, so the second shader is neither cached nor
    // initialised.
    EXPECT_EQ(NiSingleShaderMaterial::Create(spOther, false), spMaterial);
    EXPECT_EQ(pkSingle->GetCachedShader(), spShader);
    EXPECT_EQ(spOther->m_uiInitialisations, 0u);

    // A registered material of another class is answered as it is.
    NiMaterialPtr spPlain = new PlainTestMaterial(NiFixedString("SSM.Plain"));
    NiPointer<TestShader> spPlainShader = new TestShader("SSM.Plain", 0);
    EXPECT_EQ(NiSingleShaderMaterial::Create(spPlainShader, false), spPlain);
    // Even with loading requested the factory is not asked, because the name is found among the
    // registered materials first.
    EXPECT_EQ(NiSingleShaderMaterial::Create("SSM.Plain", true), spPlain);
    EXPECT_FALSE(NiIsKindOf(NiSingleShaderMaterial, static_cast<NiMaterial*>(spPlain)));
    EXPECT_TRUE(m_kFactory.m_kRetrievals.empty());
}

TEST_F(SingleShaderMaterialTest, CreatedByNameAsksTheFactoryOnlyWhenLoadingNow)
{
    // Without loading, the material only remembers the shader's name; the factory is first asked
    // when a shader is needed.
    NiMaterialPtr spLater = NiSingleShaderMaterial::Create("SSM.Later", false);
    ASSERT_NE(Single(spLater), nullptr);
    EXPECT_EQ(Single(spLater)->GetCachedShader(), nullptr);
    EXPECT_FALSE(Single(spLater)->GetKeepLoaded());
    EXPECT_TRUE(m_kFactory.m_kRetrievals.empty());

    NiMaterialPtr spNow = NiSingleShaderMaterial::Create("SSM.Now", true);
    // This must hold before element 0 is read below.
    ASSERT_EQ(m_kFactory.m_kRetrievals.size(), 1u);
    EXPECT_EQ(m_kFactory.m_kRetrievals[0].m_kName, "SSM.Now");
    EXPECT_EQ(m_kFactory.m_kRetrievals[0].m_uiImplementation, SSM_DEFAULT);
    EXPECT_FALSE(m_kFactory.m_kRetrievals[0].m_bReport);  // a missing shader is not reported here
    EXPECT_EQ(Single(spNow)->GetCachedShader(), nullptr); // the material keeps no reference
    // The second call finds the registered material and returns before any loading, so the count
    // stays at 1.
    EXPECT_EQ(NiSingleShaderMaterial::Create("SSM.Now", true), spNow);
    EXPECT_EQ(m_kFactory.m_kRetrievals.size(), 1u);
}

TEST_F(SingleShaderMaterialTest, TheCachedShaderServesItsImplementationAndTheFlaggedDefault)
{
    // Both shaders share a name and differ only in implementation, 0 in the material's cache and 3
    // in the factory, so the result shows which source answered.
    NiPointer<TestShader> spCached = new TestShader("SSM.Choice", 0);
    NiPointer<TestShader> spFactoryOwn = new TestShader("SSM.Choice", 3);
    m_kFactory.m_kShaders.push_back(static_cast<NiShader*>(spFactoryOwn));
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(spCached, false);

    // The cached shader answers for its own implementation 0, and for the default only when the
    // factory flags it. Unflagged, the default goes to the factory, which returns implementation
    // 3. Asking for 3 ignores the flag, and 7 is requested once and found nowhere.
    const struct
    {
        const char* pcCase;
        unsigned int uiImplementation;
        bool bFlagged;
        NiShader* pkExpected;
        size_t stRetrievals;
    } akCases[] = {
        {"same implementation", 0, false, spCached, 0},
        {"default, flagged", SSM_DEFAULT, true, spCached, 0},
        {"default, not flagged", SSM_DEFAULT, false, spFactoryOwn, 1},
        {"another implementation", 3, true, spFactoryOwn, 1},
        {"one nobody has", 7, false, nullptr, 1},
    };
    for (const auto& k : akCases)
    {
        // The record is emptied for each row so that the count belongs to this lookup alone.
        m_kFactory.m_kRetrievals.clear();
        m_kFactory.m_kFlagged.clear();
        if (k.bFlagged)
            m_kFactory.m_kFlagged.insert(spCached);
        EXPECT_EQ(Current(spMaterial, k.uiImplementation), k.pkExpected) << k.pcCase;
        ASSERT_EQ(m_kFactory.m_kRetrievals.size(), k.stRetrievals) << k.pcCase;
        if (k.stRetrievals)
        {
            // A shader missing at the time of use is reported, unlike one missing while a material
            // is created by name.
            EXPECT_TRUE(m_kFactory.m_kRetrievals[0].m_bReport) << k.pcCase;
        }
        // What the factory gives is not cached.
        EXPECT_EQ(Single(spMaterial)->GetCachedShader(), spCached) << k.pcCase;
    }

    // Current means: a shader of the material's shader name.
    EXPECT_TRUE(spMaterial->IsShaderCurrent(spFactoryOwn, nullptr, nullptr, nullptr, nullptr, 5));
    // The check above passes implementation 5 for a shader of implementation 3, so the name alone
    // decides. A shader with another name, or none at all, is not current.
    NiPointer<TestShader> spStranger = new TestShader("SSM.Stranger", 0);
    EXPECT_FALSE(spMaterial->IsShaderCurrent(spStranger, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(spMaterial->IsShaderCurrent(nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(SingleShaderMaterialTest, AFactoryShaderThatCannotInitialiseIsNone)
{
    // The factory does find this shader, so a null result can only come from its failed
    // initialisation.
    NiPointer<TestShader> spBroken = new TestShader("SSM.Broken", 0, false);
    m_kFactory.m_kShaders.push_back(static_cast<NiShader*>(spBroken));
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create("SSM.Broken", false);
    EXPECT_EQ(Current(spMaterial, SSM_DEFAULT), nullptr);
    EXPECT_EQ(spBroken->m_uiInitialisations, 1u);
    NiShaderDeclaration::VertexInputEntry akInputs[NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE];
    // The entry is preset to a value other than the end marker, so the check below proves that the
    // call wrote it. Even on failure the list is terminated, and a caller can walk it without
    // checking the result first.
    akInputs[0].m_uiSemanticIndex = 5;
    EXPECT_FALSE(spMaterial->GetVertexInputSemantics(nullptr, SSM_DEFAULT, akInputs));
    EXPECT_EQ(akInputs[0].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_END);
}

TEST_F(SingleShaderMaterialTest, UnloadingDropsTheCacheUnlessKeptLoaded)
{
    NiPointer<TestShader> spKept = new TestShader("SSM.Kept", 0);
    NiPointer<TestShader> spDropped = new TestShader("SSM.Dropped", 0);
    // Only the shader to be dropped is known to the factory, which is where the material must get
    // it from after unloading.
    m_kFactory.m_kShaders.push_back(static_cast<NiShader*>(spDropped));
    NiMaterialPtr spKeep = NiSingleShaderMaterial::Create(spKept, true);
    NiMaterialPtr spDrop = NiSingleShaderMaterial::Create(spDropped, false);
    // This static call reaches every registered material, and each one's keep-loaded setting
    // decides whether its cache survives.
    NiMaterial::UnloadShadersForAllMaterials();
    EXPECT_EQ(Single(spKeep)->GetCachedShader(), spKept);
    EXPECT_EQ(Single(spDrop)->GetCachedShader(), nullptr);
    // The next use fetches the shader again.
    EXPECT_EQ(Current(spDrop, 0), spDropped);
    // Creating the materials from shaders asked the factory nothing, so the one retrieval is the
    // fetch after unloading.
    EXPECT_EQ(m_kFactory.m_kRetrievals.size(), 1u);
}

TEST_F(SingleShaderMaterialTest, WithoutAFactoryThereIsNoShader)
{
    NiPointer<TestShader> spShader = new TestShader("SSM.Alone", 0);
    NiMaterialPtr spMaterial = NiSingleShaderMaterial::Create(spShader, false);
    // This takes the fixture's factory away for the rest of the test. As a local it is destroyed
    // before the fixture's members, so the nested restores run in the right order.
    ShaderFactoryAside kNoFactory;
    EXPECT_EQ(Current(spMaterial, 0), spShader); // the cache needs no factory
    // The default needs the factory's flag before the cached shader may serve, so without a
    // factory it gives null although a shader is cached.
    EXPECT_EQ(Current(spMaterial, SSM_DEFAULT), nullptr);
    // Clearing the cache removes the last source, so even implementation 0 now has no shader to
    // take input semantics from.
    Single(spMaterial)->SetCachedShader(nullptr);
    NiShaderDeclaration::VertexInputEntry akInputs[NiShaderDeclaration::VERTEX_INPUT_LIST_SIZE];
    EXPECT_FALSE(spMaterial->GetVertexInputSemantics(nullptr, 0, akInputs));
    EXPECT_EQ(akInputs[0].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_END);
    NiSingleShaderMaterialLibrary* pkLibrary = NiSingleShaderMaterialLibrary::GetInstance();
    ASSERT_NE(pkLibrary, nullptr);
    // The library object exists without a factory but has nothing to list, so every query answers
    // with zero or null.
    EXPECT_EQ(pkLibrary->GetMaterialCount(), 0u);
    EXPECT_EQ(pkLibrary->GetMaterialName(0), nullptr);
    EXPECT_EQ(pkLibrary->GetFirstMaterialDesc(), nullptr);
}

TEST_F(SingleShaderMaterialTest, TheLibraryListsEveryFactoryShaderInOrder)
{
    // The library without a description stands in the middle, so a walk that stopped there would
    // miss SSM.C.
    m_kFactory.m_kLibraries = {new DescLibrary("First", {"SSM.A", "SSM.B"}), new DescLibrary("Empty", {}),
                               new DescLibrary("Last", {"SSM.C"})};
    NiSingleShaderMaterialLibrary* pkLibrary = NiSingleShaderMaterialLibrary::GetInstance();
    ASSERT_NE(pkLibrary, nullptr);
    EXPECT_STREQ(pkLibrary->GetName().GetString(), "NiSingleShaderMaterialLibrary");
    EXPECT_EQ(pkLibrary->GetMaterialCount(), 3u);
    const char* apcNames[] = {"SSM.A", "SSM.B", "SSM.C"};
    // Indices run on across libraries: First supplies 0 and 1, Empty adds none, and Last supplies
    // 2.
    for (unsigned int i = 0; i < 3; i++)
        EXPECT_STREQ(pkLibrary->GetMaterialName(i), apcNames[i]) << i;
    EXPECT_EQ(pkLibrary->GetMaterialName(3), nullptr);

    // Names are copied into strings, so the comparison does not depend on the descriptions staying
    // alive.
    std::vector<std::string> kWalked;
    for (NiShaderDesc* pkDesc = pkLibrary->GetFirstMaterialDesc(); pkDesc; pkDesc = pkLibrary->GetNextMaterialDesc())
        kWalked.push_back(pkDesc->GetName());
    EXPECT_EQ(kWalked, (std::vector<std::string>{"SSM.A", "SSM.B", "SSM.C"}));

    // A library removed between two calls ends the walk.
    ASSERT_NE(pkLibrary->GetFirstMaterialDesc(), nullptr);
    // The walk has just returned SSM.A from this library. Erasing the entry releases the vector's
    // reference to it, so the next step must not rely on the library still being there.
    m_kFactory.m_kLibraries.erase(m_kFactory.m_kLibraries.begin());
    EXPECT_EQ(pkLibrary->GetNextMaterialDesc(), nullptr);
    // The lock depth is back to 0 even though the last walk was broken off, so no lock is held
    // between calls.
    EXPECT_EQ(m_kFactory.m_iLockDepth, 0);

    // A name only a shader library knows becomes a registered single-shader material.
    NiMaterialPtr spMade = NiMaterialLibrary::CreateMaterialByName(NiFixedString("SSM.C"));
    // The factory holds no shader of this name, only a description of it, and that is enough for
    // the material to be made.
    ASSERT_NE(Single(spMade), nullptr);
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("SSM.C")), spMade);
    ASSERT_EQ(m_kFactory.m_kRetrievals.size(), 1u); // loaded now
    EXPECT_EQ(m_kFactory.m_kRetrievals[0].m_kName, "SSM.C");
    // A name that no library lists creates nothing, and the lock must be released on this path
    // too.
    EXPECT_EQ(NiMaterialLibrary::CreateMaterialByName(NiFixedString("SSM.Unknown")), nullptr);
    EXPECT_EQ(m_kFactory.m_iLockDepth, 0);
}

// Scene files older than 20.2.0.5 name a shader: the geometry gets the single-shader material
// of that name, whose shader the factory is asked to load at once.
TEST_F(SingleShaderMaterialTest, AnOldSceneFileNamesItsShadersMaterial)
{
    NifBytes kShape;
    kShape.U32(0).U32(0).U32(0xFFFFFFFF).U16(0); // name, extra data, controller, flags
    // Thirteen floats: a zero translation, the nine values of an identity rotation and a scale of
    // 1.
    kShape.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(1);
    kShape.U32(0).U32(0xFFFFFFFF);              // properties, collision
    // 0xFFFFFFFF means no link, so the shape loads without geometry data or a skin and the file
    // needs no second block.
    kShape.U32(0xFFFFFFFF).U32(0xFFFFFFFF);     // data, skin
    kShape.U8(1).Str("SSM.FromOldFile").U32(0); // a shader, its name, its extra data
    NifBytes kFile;
    // The file declares one object and one class name, and the object refers to that class by
    // index 0.
    kFile.Header(V20_0_0_3, 1).U16(1).Str("NiTriShape").U16(0).U32(0);
    kFile.Bytes().insert(kFile.Bytes().end(), kShape.Bytes().begin(), kShape.Bytes().end());
    // The footer names one root, block 0, which is the object GetObjectAt(0) returns below.
    kFile.U32(1).U32(0);

    NiStream kStream;
    ASSERT_TRUE(kStream.Load(kFile.Data(), kFile.Size())) << kStream.GetLastErrorMessage();
    NiTriShape* pkShape = NiDynamicCast(NiTriShape, kStream.GetObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    // Null here would mean that the shape's active material is of some other class, and the
    // assertion that follows stops the test.
    NiSingleShaderMaterial* pkMaterial = Single(pkShape->GetActiveMaterial());
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_STREQ(pkMaterial->GetShaderName().GetString(), "SSM.FromOldFile");
    EXPECT_EQ(NiMaterial::GetMaterial(NiFixedString("SSM.FromOldFile")), pkMaterial);
    ASSERT_EQ(m_kFactory.m_kRetrievals.size(), 1u);
    EXPECT_EQ(m_kFactory.m_kRetrievals[0].m_kName, "SSM.FromOldFile");
    // Loading from a file asks quietly, as creation by name does, so an old scene whose shader is
    // missing loads without a report.
    EXPECT_FALSE(m_kFactory.m_kRetrievals[0].m_bReport);
}
