/*
 * Creates the single search path instance; a repeated Create asserts and keeps the existing one,
 * as its users may hold it.
 */
#include "client/render/SearchPath.h"

#include "client/util/Assert.h"
#include "client/util/Singleton.h"

CSearchPath* CSearchPath::ms_pSearchPath = nullptr;

CSearchPath::~CSearchPath() = default;

void CSearchPath::Create()
{
    KASSERT(NULL == ms_pSearchPath);
    if (!ms_pSearchPath)
        ms_pSearchPath = new CSearchPath;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CSearchPath, ms_pSearchPath)
