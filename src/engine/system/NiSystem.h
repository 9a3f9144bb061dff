#pragma once
// Small runtime services of the engine: bounded text formatting and copying, case-insensitive
// comparison, and the replaceable message box and assertion report.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// The count of NiVsnprintf that means "as much as fits".
constexpr size_t NI_TRUNCATE = static_cast<size_t>(-1);

// Formats into the buffer, cutting text that does not fit; the buffer always ends with a
// terminator. Returns the characters written, or -1 when the text was cut; a buffer of size
// 0 is not touched and gives 0.
int NiSafeSprintf(char* pcBuffer, size_t stBufferSize, const char* pcFormat, ...) __attribute__((format(printf, 3, 4)));
int NiVsprintf(char* pcBuffer, size_t stBufferSize, const char* pcFormat, va_list kArgs)
    __attribute__((format(printf, 3, 0)));
// At most stCount characters (NI_TRUNCATE: as many as fit, at most stBufferSize - 1) and the
// terminator. A cut text gives -1 with NI_TRUNCATE, else the characters kept (stCount when
// it is below the buffer size).
int NiVsnprintf(char* pcBuffer, size_t stBufferSize, size_t stCount, const char* pcFormat, va_list kArgs)
    __attribute__((format(printf, 4, 0)));
// Appends pcText when it fits with its terminator; otherwise the buffer is left as it was.
char* NiStrcat(char* pcBuffer, size_t stBufferSize, const char* pcText);
// Copies at most stBufferSize - 1 characters and terminates.
char* NiStrcpy(char* pcBuffer, size_t stBufferSize, const char* pcText);
// Copies at most stCount characters (and at most stBufferSize - 1) and terminates.
char* NiStrncpy(char* pcBuffer, size_t stBufferSize, const char* pcText, size_t stCount);
// NiStrcpy under the name the game code uses.
char* NiSafeStrcpy(char* pcBuffer, size_t stBufferSize, const char* pcText);
void NiSafeMemcpy(void* pvDestination, const void* pvSource, size_t stSize);
// Copies stCount bytes when they fit in the destination; otherwise the destination is filled
// with zeros and false is returned (nothing is copied past its end).
bool NiMemcpy(void* pvDestination, size_t stDestinationSize, const void* pvSource, size_t stCount);
// The reentrant token splitter.
char* NiStrtok(char* pcText, const char* pcDelimiters, char** ppcContext);
float NiAbsolute(float fValue);
// Interlocked count changes; both return the new count.
int32_t NiAtomicIncrement(int32_t& iValue);
int32_t NiAtomicDecrement(int32_t& iValue);
// Reverses the byte order of each of the uiCount 32-bit values in place.
void ByteSwap32Array(uint32_t* puiValues, size_t stCount);
void SwapBytes(uint8_t& ucA, uint8_t& ucB);
int NiStricmp(const char* pcA, const char* pcB);
int NiStrnicmp(const char* pcA, const char* pcB, size_t stCount);

// The engine's message box: (text, caption, extra value) -> result.
typedef int (*NiMessageBoxFunction)(const char* pcText, const char* pcCaption, void* pvExtra);
int NiMessageBox(const char* pcText, const char* pcCaption, void* pvExtra = nullptr);
// Installs the message-box function; null restores the default.
void NiSetMessageBoxFunction(NiMessageBoxFunction pfnFunction);

// The engine's assertion report: (expression, source file, function, line) -> true to break.
typedef bool (*NiAssertFunction)(const char* pcExpression, const char* pcFile, const char* pcFunction, int iLine);
bool NiAssertFail(const char* pcExpression, const char* pcFile, const char* pcFunction, int iLine);
// Installs the assertion function; null restores the default.
void NiSetAssertFunction(NiAssertFunction pfnFunction);
