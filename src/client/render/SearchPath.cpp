#include "client/render/SearchPath.h"

#include "client/util/Assert.h"

CSearchPath* CSearchPath::ms_pSearchPath = nullptr;

CSearchPath::~CSearchPath() = default;

void CSearchPath::Create()
{
    KASSERT(NULL == ms_pSearchPath);
    if (!ms_pSearchPath)
        ms_pSearchPath = new CSearchPath;
}

void CSearchPath::Destroy()
{
    KASSERT(ms_pSearchPath);
    delete ms_pSearchPath;
    ms_pSearchPath = nullptr;
}

CSearchPath* CSearchPath::Get()
{
    KASSERT(ms_pSearchPath);
    return ms_pSearchPath;
}
