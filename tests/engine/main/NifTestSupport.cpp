/*
 * Gives five of the test classes their run-time type information and makes the ones with a
 * CreateObject known to NiStream by class name. RegisterTestStreamables has to run before a test
 * loads a file that holds them.
 */
#include "NifTestSupport.h"

NiImplementRTTI(TestTimeController, NiTimeController);
NiImplementRTTI(TestCollisionObject, NiCollisionObject);
NiImplementRTTI(TestGeometry, NiGeometry);
NiImplementRTTI(TestProperty, NiProperty);
NiImplementRTTI(TestDynamicEffect, NiDynamicEffect);

NiObject* TestTimeController::CreateClone(NiCloningProcess& kCloning)
{
    TestTimeController* pkClone = new TestTimeController;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void TestTimeController::CopyMembers(TestTimeController* pkDest, NiCloningProcess& kCloning)
{
    NiTimeController::CopyMembers(pkDest, kCloning);
    // The recorded times are not copied, so a clone starts with an empty list.
    pkDest->m_bTransform = m_bTransform;
    pkDest->m_bStreamable = m_bStreamable;
}

void RegisterTestStreamables()
{
    NiStream::RegisterLoader("TestTimeController", TestTimeController::CreateObject);
    NiStream::RegisterLoader("TestCollisionObject", TestCollisionObject::CreateObject);
    NiStream::RegisterLoader("TestProperty", TestProperty::CreateObject);
    NiStream::RegisterLoader("TestDynamicEffect", TestDynamicEffect::CreateObject);
}
