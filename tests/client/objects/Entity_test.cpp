// Kind tests and casts over a class tree of the same shape as the game's (objects beside scene
// objects and worlds), and the class factory with the game world's registration.
#include "client/objects/Entity.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/world/GameWorld.h"

#include "ObjectsTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Messages received by the test entities, in order: (class, id).
std::vector<std::pair<std::string, int32_t>>& EntityTestInbox()
{
    // Built on the first call and kept for the whole test run, so entries outlive a test unless
    // cleared. Handlers of the test classes append here, which lets a test read back which classes
    // saw a message and in what order.
    static std::vector<std::pair<std::string, int32_t>> inbox;
    return inbox;
}

// Each handler records its own class name before it calls the parent's, so one message leaves a
// trail from the most derived class down to the base. The closing semicolon comes from the place
// of use, since the last line of the macro has none.
#define ENTITY_TEST_CLASS(name, parent)                                                                                \
    class name : public parent                                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        ENTITY_DECLARE_RTTI;                                                                                           \
        static CEntity* CreateEntity() { return new name; }                                                            \
        intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override                             \
        {                                                                                                              \
            EntityTestInbox().emplace_back(#name, id);                                                                 \
            return parent::OnMessage(sender, id, a1, a2);                                                              \
        }                                                                                                              \
    };                                                                                                                 \
    ENTITY_IMPLEMENT_RTTI(name, parent)

// Two branches part at CEntity, game objects here and scene objects from TSceneBaseObject on, so
// casts can be tried across siblings as well as up and down. A parent must stand above its
// children.
ENTITY_TEST_CLASS(TGameBaseObject, CEntity);
ENTITY_TEST_CLASS(TGameObject, TGameBaseObject);
ENTITY_TEST_CLASS(TCharacter, TGameObject);
ENTITY_TEST_CLASS(TNpc, TCharacter);
ENTITY_TEST_CLASS(TPc, TCharacter);
ENTITY_TEST_CLASS(TPlayer, TPc);
ENTITY_TEST_CLASS(TEffectObject, TGameBaseObject);
ENTITY_TEST_CLASS(TSceneBaseObject, CEntity);
ENTITY_TEST_CLASS(TSceneObject, TSceneBaseObject);
ENTITY_TEST_CLASS(TSkinnedModel, TSceneObject);

// Stands in for a create function that fails, to reach the null path of CEntity::Create.
CEntity* EntityTestNoMemory()
{
    return nullptr;
}

// One row of the kind test: how to make an object, and the records it must match. Records in the
// test's full list that are missing from kinds are expected not to match.
struct KindCase
{
    const char* name;
    CEntity::CreateFunc create;
    std::vector<const CEntityRTTI*> kinds; // every record the object is of
};

// The class factory and the inbox are shared by the whole process, so each test starts with both
// empty.
class EntityTest : public ObjectsAssertTest
{
protected:
    void SetUp() override
    {
        ObjectsAssertTest::SetUp();
        CEntity::ClearClassFactory();
        EntityTestInbox().clear();
    }
    void TearDown() override
    {
        // Repeated here because a failed ASSERT leaves a test early, before it can undo its own
        // registrations.
        CEntity::ClearClassFactory();
        ObjectsAssertTest::TearDown();
    }
};

TEST_F(EntityTest, AnObjectIsOfItsOwnKindAndItsAncestorsOnly)
{
    // A record left out of this list is never compared with any object, even if a case names it
    // among its kinds. A new test class therefore belongs here too.
    const std::vector<const CEntityRTTI*> all = {&CEntity::ms_RTTI,
                                                 &TGameBaseObject::ms_RTTI,
                                                 &TGameObject::ms_RTTI,
                                                 &TCharacter::ms_RTTI,
                                                 &TNpc::ms_RTTI,
                                                 &TPc::ms_RTTI,
                                                 &TPlayer::ms_RTTI,
                                                 &TEffectObject::ms_RTTI,
                                                 &TSceneBaseObject::ms_RTTI,
                                                 &TSceneObject::ms_RTTI,
                                                 &TSkinnedModel::ms_RTTI,
                                                 &CGameWorld::ms_RTTI};
    const KindCase cases[] = {
        {"player",
         TPlayer::CreateEntity,
         {&CEntity::ms_RTTI, &TGameBaseObject::ms_RTTI, &TGameObject::ms_RTTI, &TCharacter::ms_RTTI, &TPc::ms_RTTI,
          &TPlayer::ms_RTTI}},
        {"npc",
         TNpc::CreateEntity,
         {&CEntity::ms_RTTI, &TGameBaseObject::ms_RTTI, &TGameObject::ms_RTTI, &TCharacter::ms_RTTI, &TNpc::ms_RTTI}},
        {"pc",
         TPc::CreateEntity,
         {&CEntity::ms_RTTI, &TGameBaseObject::ms_RTTI, &TGameObject::ms_RTTI, &TCharacter::ms_RTTI, &TPc::ms_RTTI}},
        {"effect",
         TEffectObject::CreateEntity,
         {&CEntity::ms_RTTI, &TGameBaseObject::ms_RTTI, &TEffectObject::ms_RTTI}},
        {"skinned model",
         TSkinnedModel::CreateEntity,
         {&CEntity::ms_RTTI, &TSceneBaseObject::ms_RTTI, &TSceneObject::ms_RTTI, &TSkinnedModel::ms_RTTI}},
        {"game world", CGameWorld::CreateEntity, {&CEntity::ms_RTTI, &CGameWorld::ms_RTTI}},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The create function is called directly, not through CEntity::Create, so the kind checks
        // depend on neither the factory nor message 0.
        std::unique_ptr<CEntity> entity(c.create());
        for (const CEntityRTTI* rtti : all)
        {
            // Records are matched by address. For the player, the TPc record is in kinds, so both
            // kind tests must say true and the cast must return the same pointer; the TNpc record
            // is not, so they must say false and the cast gives null.
            const bool expected = std::find(c.kinds.begin(), c.kinds.end(), rtti) != c.kinds.end();
            EXPECT_EQ(expected, entity->IsKindOf(rtti));
            EXPECT_EQ(expected, IsKindOf(rtti, entity.get()));
            EXPECT_EQ(expected ? entity.get() : nullptr, DynamicCast(rtti, entity.get()));
        }
    }
    // A null object is of no kind, not even the root's, and asking about it leaves no report.
    EXPECT_FALSE(IsKindOf(&CEntity::ms_RTTI, nullptr));
    EXPECT_EQ(nullptr, DynamicCast(&CEntity::ms_RTTI, nullptr));
    // Both records hold key 0, so a key cannot tell one class from another.
    EXPECT_EQ(0, CEntity::ms_RTTI.m_classKey);
    EXPECT_EQ(0, CGameWorld::ms_RTTI.m_classKey);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EntityTest, CreateSendsMessageZeroOnceAndANullResultNothing)
{
    std::unique_ptr<CEntity> player(CEntity::Create(TPlayer::CreateEntity));
    ASSERT_NE(nullptr, player);
    // The notice travels down the handlers of the class and its bases.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"TPlayer", 0}, {"TPc", 0}, {"TCharacter", 0}, {"TGameObject", 0}, {"TGameBaseObject", 0}};
    // CEntity adds no entry because it is not made by the macro, hence five entries for a player.
    // The exact comparison also proves the single send: a second one would make ten.
    EXPECT_EQ(expected, EntityTestInbox());

    EntityTestInbox().clear();
    // Two ways to get nothing: a create function that returns null, and no create function at all.
    EXPECT_EQ(nullptr, CEntity::Create(EntityTestNoMemory));
    EXPECT_EQ(nullptr, CEntity::Create(nullptr));
    EXPECT_TRUE(EntityTestInbox().empty());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(EntityTest, FactoryByKeyAndByName)
{
    // byName chooses which of key and className is used; the other is ignored for that row.
    struct Lookup
    {
        const char* name;
        bool byName;
        int32_t key;
        const char* className;
        const CEntityRTTI* made; // null: the lookup fails with the report "false"
    };
    // An ASSERT that fails in here leaves only the lambda, so the remaining rows still run.
    const auto run = [this](const Lookup& l) {
        SCOPED_TRACE(l.name);
        EntityTestInbox().clear();
        std::unique_ptr<CEntity> e(l.byName ? CEntity::CreateByName(l.className) : CEntity::CreateById(l.key));
        if (!l.made)
        {
            EXPECT_EQ(nullptr, e);
            // Exactly one report per failed lookup. Taking the reports also empties them, which
            // the next successful row relies on when it expects none.
            EXPECT_EQ(std::vector<std::string>{"false"}, TakeReports());
            return;
        }
        ASSERT_NE(nullptr, e);
        // Compares the object's own record, which is stricter than IsKindOf: an object of a
        // derived class would not pass.
        EXPECT_EQ(l.made, e->GetRTTI());
        EXPECT_TRUE(TakeReports().empty());
    };

    // Nothing registered yet.
    for (const Lookup& l :
         {Lookup{"key 0, empty", false, 0, nullptr, nullptr},
          Lookup{"world name, empty", true, 0, "CGameWorld", nullptr}, Lookup{"null name", true, 0, nullptr, nullptr}})
        run(l);

    // Enters the game world under both key 0 and its name. Names are matched with their case, as
    // the last row below shows.
    CEntity::RegisterClasses();
    for (const Lookup& l : {Lookup{"key 0", false, 0, nullptr, &CGameWorld::ms_RTTI},
                            Lookup{"world name", true, 0, "CGameWorld", &CGameWorld::ms_RTTI},
                            Lookup{"the old key 1", false, 1, nullptr, nullptr},
                            Lookup{"name with another case", true, 0, "cgameworld", nullptr}})
        run(l);

    // A second registration under a taken key or name keeps the first.
    CEntity::RegisterClassById(0, TNpc::CreateEntity);
    CEntity::RegisterClass("CGameWorld", TNpc::CreateEntity);
    // This name is still free, so the entry is taken, unlike the two above it.
    CEntity::RegisterClass("TNpc", TNpc::CreateEntity);
    for (const Lookup& l : {Lookup{"key 0 again", false, 0, nullptr, &CGameWorld::ms_RTTI},
                            Lookup{"world name again", true, 0, "CGameWorld", &CGameWorld::ms_RTTI},
                            Lookup{"npc name", true, 0, "TNpc", &TNpc::ms_RTTI}})
        run(l);

    // Removes the key and the name together but leaves TNpc. The refused registrations were not
    // kept in reserve: key 0 now finds nothing, not TNpc.
    CGameWorld::Unregister();
    // A report from this call would join the one of the first row below and break its exact
    // comparison.
    CEntity::UnregisterClass("not registered"); // silent
    for (const Lookup& l : {Lookup{"key 0 unregistered", false, 0, nullptr, nullptr},
                            Lookup{"world name unregistered", true, 0, "CGameWorld", nullptr},
                            Lookup{"npc name kept", true, 0, "TNpc", &TNpc::ms_RTTI}})
        run(l);

    CEntity::ClearClassFactory();
    run(Lookup{"npc name cleared", true, 0, "TNpc", nullptr});
}

TEST_F(EntityTest, TheFactorysWorldGetsMessageZeroAndAnswersZero)
{
    CEntity::RegisterClasses();
    std::unique_ptr<CEntity> world(CEntity::CreateById(0));
    ASSERT_NE(nullptr, world);
    EXPECT_NE(nullptr, DynamicCast(&CGameWorld::ms_RTTI, world.get()));
    // The world accepts a null sender and answers 0 to this id.
    EXPECT_EQ(0, world->OnMessage(nullptr, 74, 5, 6));
    // The factory's world is the caller's own, not the application's.
    EXPECT_FALSE(CGameWorld::Exists());
}

// The characters' own entries make characters of their class by name; their records carry the
// key 0 of every record, which stays the first registrant's.
TEST_F(EntityTest, TheCharacterClassesRegisterByName)
{
    // The order matters: both classes have key 0, so CPc, registered first, holds it, while the
    // differing names let both be found by name.
    CPc::Register();
    CNpc::Register();
    struct Case
    {
        const char* name;
        const CEntityRTTI* rtti;
    };
    for (const Case& c : {Case{CPc::CLASS_NAME, &CPc::ms_RTTI}, Case{CNpc::CLASS_NAME, &CNpc::ms_RTTI}})
    {
        std::unique_ptr<CEntity> byName(CEntity::CreateByName(c.name));
        ASSERT_NE(byName, nullptr) << c.name;
        EXPECT_TRUE(byName->IsKindOf(c.rtti));
    }
    // The key is read from CNpc's record, yet the object made is a CPc.
    std::unique_ptr<CEntity> byKey(CEntity::CreateById(CNpc::ms_RTTI.m_classKey));
    ASSERT_NE(byKey, nullptr);
    EXPECT_TRUE(byKey->IsKindOf(&CPc::ms_RTTI)) << "the first registrant keeps the key";
    CPc::Unregister();
    CNpc::Unregister();
    std::unique_ptr<CEntity> gone(CEntity::CreateByName(CNpc::CLASS_NAME));
    EXPECT_EQ(gone, nullptr);
    // Reports are taken only here in this test, so a count of one also shows that the clash over
    // key 0 and both Unregister calls were silent.
    EXPECT_EQ(TakeReports().size(), 1u) << "the unknown name is reported";
    CEntity::ClearClassFactory();
}
} // namespace
