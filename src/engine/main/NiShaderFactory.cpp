#include "engine/main/NiShaderFactory.h"

NiShaderFactory* NiShaderFactory::ms_pkShaderFactory = nullptr;

NiShaderFactory::NiShaderFactory()
{
    if (!ms_pkShaderFactory)
        ms_pkShaderFactory = this;
}

NiShaderFactory::~NiShaderFactory()
{
    if (ms_pkShaderFactory == this)
        ms_pkShaderFactory = nullptr;
}

void NiShaderFactory::ClearShaders()
{
    if (ms_pkShaderFactory)
        ms_pkShaderFactory->RemoveAllShaders();
}

void NiShaderFactory::ClearLibraries()
{
    if (ms_pkShaderFactory)
        ms_pkShaderFactory->RemoveAllLibraries();
}

bool NiShaderFactory::SetLibraryCreationCallback(NISHADERLIBRARY_CLASSCREATIONCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnClassCreate = pfnCallback;
    return true;
}

bool NiShaderFactory::SetParserCallback(NISHADERFACTORY_RUNPARSERCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnRunParser = pfnCallback;
    return true;
}
