#pragma once
// Small runtime services of the engine: bounded text formatting and copying, case-insensitive
// comparison, and the replaceable message box and assertion report.
#include <cstddef>

// Formats into the buffer, cutting text that does not fit; the buffer always ends with a
// terminator. Returns the characters written, or -1 when the text was cut.
int NiSafeSprintf(char* pcBuffer, size_t stBufferSize, const char* pcFormat, ...) __attribute__((format(printf, 3, 4)));
// Appends pcText when it fits with its terminator; otherwise the buffer is left as it was.
char* NiStrcat(char* pcBuffer, size_t stBufferSize, const char* pcText);
// Copies at most stBufferSize - 1 characters and terminates.
char* NiStrcpy(char* pcBuffer, size_t stBufferSize, const char* pcText);
// Copies at most stCount characters (and at most stBufferSize - 1) and terminates.
char* NiStrncpy(char* pcBuffer, size_t stBufferSize, const char* pcText, size_t stCount);
void NiSafeMemcpy(void* pvDestination, const void* pvSource, size_t stSize);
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
