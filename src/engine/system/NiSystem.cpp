#include "engine/system/NiSystem.h"

#include "platform/os/MessageBox.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
int DefaultMessageBox(const char* pcText, const char* pcCaption, void*)
{
    MessageBoxA(nullptr, pcText, pcCaption, MB_TOPMOST);
    return 0;
}

bool DefaultAssert(const char* pcExpression, const char* pcFile, const char* pcFunction, int iLine)
{
    char acText[512];
    NiSafeSprintf(acText, sizeof(acText), "\nAssert Failed: %s\n\nFile: %s\nLine: %d\nFunction: %s\n",
                  pcExpression ? pcExpression : "", pcFile ? pcFile : "", iLine, pcFunction ? pcFunction : "");
    // Without a display the box writes the text to standard error itself.
    if (!OsIsHeadless())
        std::fputs(acText, stderr);
    int iAnswer = MessageBoxA(nullptr, acText, "Assert Failed", MB_ABORTRETRYIGNORE);
    if (iAnswer == IDABORT)
        std::exit(1);
    return false;
}

NiMessageBoxFunction g_pfnMessageBox = DefaultMessageBox;
NiAssertFunction g_pfnAssert = DefaultAssert;
} // namespace

int NiSafeSprintf(char* pcBuffer, size_t stBufferSize, const char* pcFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, pcFormat);
    int iResult = NiVsprintf(pcBuffer, stBufferSize, pcFormat, kArgs);
    va_end(kArgs);
    return iResult;
}

int NiVsprintf(char* pcBuffer, size_t stBufferSize, const char* pcFormat, va_list kArgs)
{
    return NiVsnprintf(pcBuffer, stBufferSize, NI_TRUNCATE, pcFormat, kArgs);
}

int NiVsnprintf(char* pcBuffer, size_t stBufferSize, size_t stCount, const char* pcFormat, va_list kArgs)
{
    if (!pcBuffer || stBufferSize == 0)
        return 0;
    pcBuffer[0] = '\0';
    if (!pcFormat)
        return 0;
    size_t stLimit = stBufferSize;
    if (stCount != NI_TRUNCATE && stCount < stBufferSize - 1)
        stLimit = stCount + 1;
    const int iResult = std::vsnprintf(pcBuffer, stLimit, pcFormat, kArgs);
    if (iResult < 0)
    {
        pcBuffer[0] = '\0';
        return -1;
    }
    if (static_cast<size_t>(iResult) >= stLimit)
        return stCount == NI_TRUNCATE ? -1 : static_cast<int>(stLimit - 1);
    return iResult;
}

char* NiStrcat(char* pcBuffer, size_t stBufferSize, const char* pcText)
{
    if (!pcBuffer || !pcText)
        return pcBuffer;
    size_t stLength = strnlen(pcBuffer, stBufferSize);
    size_t stAdd = std::strlen(pcText);
    if (stLength + stAdd + 1 <= stBufferSize)
        std::memcpy(pcBuffer + stLength, pcText, stAdd + 1);
    return pcBuffer;
}

char* NiStrcpy(char* pcBuffer, size_t stBufferSize, const char* pcText)
{
    return NiStrncpy(pcBuffer, stBufferSize, pcText, stBufferSize);
}

char* NiStrncpy(char* pcBuffer, size_t stBufferSize, const char* pcText, size_t stCount)
{
    if (!pcBuffer || stBufferSize == 0)
        return pcBuffer;
    size_t stLength = pcText ? strnlen(pcText, stCount) : 0;
    if (stLength > stBufferSize - 1)
        stLength = stBufferSize - 1;
    if (stLength)
        std::memcpy(pcBuffer, pcText, stLength);
    pcBuffer[stLength] = '\0';
    return pcBuffer;
}

void NiSafeMemcpy(void* pvDestination, const void* pvSource, size_t stSize)
{
    if (stSize && pvDestination && pvSource)
        std::memmove(pvDestination, pvSource, stSize);
}

char* NiSafeStrcpy(char* pcBuffer, size_t stBufferSize, const char* pcText)
{
    return NiStrcpy(pcBuffer, stBufferSize, pcText);
}

bool NiMemcpy(void* pvDestination, size_t stDestinationSize, const void* pvSource, size_t stCount)
{
    if (!pvDestination)
        return false;
    if (stCount > stDestinationSize || (stCount && !pvSource))
    {
        std::memset(pvDestination, 0, stDestinationSize);
        return false;
    }
    if (stCount)
        std::memmove(pvDestination, pvSource, stCount);
    return true;
}

char* NiStrtok(char* pcText, const char* pcDelimiters, char** ppcContext)
{
    return strtok_r(pcText, pcDelimiters, ppcContext);
}

float NiAbsolute(float fValue)
{
    return std::fabs(fValue);
}

int32_t NiAtomicIncrement(int32_t& iValue)
{
    return __atomic_add_fetch(&iValue, 1, __ATOMIC_SEQ_CST);
}

int32_t NiAtomicDecrement(int32_t& iValue)
{
    return __atomic_sub_fetch(&iValue, 1, __ATOMIC_SEQ_CST);
}

void ByteSwap32Array(uint32_t* puiValues, size_t stCount)
{
    for (size_t i = 0; puiValues && i < stCount; i++)
        puiValues[i] = __builtin_bswap32(puiValues[i]);
}

void SwapBytes(uint8_t& ucA, uint8_t& ucB)
{
    const uint8_t ucT = ucA;
    ucA = ucB;
    ucB = ucT;
}

int NiStricmp(const char* pcA, const char* pcB)
{
    return strcasecmp(pcA, pcB);
}

int NiStrnicmp(const char* pcA, const char* pcB, size_t stCount)
{
    return strncasecmp(pcA, pcB, stCount);
}

int NiMessageBox(const char* pcText, const char* pcCaption, void* pvExtra)
{
    return g_pfnMessageBox(pcText, pcCaption, pvExtra);
}

void NiSetMessageBoxFunction(NiMessageBoxFunction pfnFunction)
{
    g_pfnMessageBox = pfnFunction ? pfnFunction : DefaultMessageBox;
}

bool NiAssertFail(const char* pcExpression, const char* pcFile, const char* pcFunction, int iLine)
{
    return g_pfnAssert(pcExpression, pcFile, pcFunction, iLine);
}

void NiSetAssertFunction(NiAssertFunction pfnFunction)
{
    g_pfnAssert = pfnFunction ? pfnFunction : DefaultAssert;
}
