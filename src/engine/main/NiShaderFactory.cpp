#include "engine/main/NiShaderFactory.h"

#include <cstdarg>
#include <cstdio>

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

bool NiShaderFactory::SetErrorCallback(NISHADERFACTORY_ERRORCALLBACK pfnCallback)
{
    if (!ms_pkShaderFactory)
        return false;
    ms_pkShaderFactory->m_pfnErrorCallback = pfnCallback;
    return true;
}

void NiShaderFactory::ReportError(unsigned int uiErrorCode, bool bRecoverable, const char* pcFormat, ...)
{
    if (!ms_pkShaderFactory || !ms_pkShaderFactory->m_pfnErrorCallback || !pcFormat)
        return;
    char acText[1024];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acText, sizeof(acText), pcFormat, kArgs);
    va_end(kArgs);
    ms_pkShaderFactory->m_pfnErrorCallback(acText, uiErrorCode, bRecoverable);
}
