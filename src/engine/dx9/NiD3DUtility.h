#pragma once
// Operations the Direct3D shader code shares: file-path pieces, heap strings, counted blocks on
// an engine binary stream, and the shader libraries' diagnostic log (which keeps nothing).
// Texts and blocks handed out here are allocated with new[] and freed with delete[].
#include "platform/d3d9/D3D9.h"

class NiBinaryStream;

class NiD3DUtility
{
public:
    // Drive (3), directory with its last separator (260), file name (260) and extension with
    // its '.' (256); each out buffer may be null.
    static bool SplitPath(const char* pcPath, char* pcDrive, char* pcDir, char* pcFileName, char* pcExt);
    static bool GetFileExtension(const char* pcPath, char* pcExt, unsigned int uiExtSize);
    // False, writing nothing, when the name and its terminator do not fit.
    static bool GetFileName(const char* pcPath, char* pcName, unsigned int uiNameSize);
    // Answers the buffer size now held (0 with no text).
    static unsigned int SetString(char*& pcString, unsigned int uiBufferSize, const char* pcNewString);

    static bool WriteData(NiBinaryStream& kStream, const void* pvData, unsigned int uiSize,
                          unsigned int uiComponentSize = 1);
    // False when the stream ends before the counted bytes; nothing is handed out then.
    static bool ReadString(NiBinaryStream& kStream, char*& pcString, unsigned int& uiBufferSize);
    static bool ReadData(NiBinaryStream& kStream, void*& pvData, unsigned int& uiSize,
                         unsigned int uiComponentSize = 1);

    // Bytes of a shader token stream from its version token up to and including its end token,
    // or 0 when the bytes are not a vertex (pixel) program of shader model 1 to 3 whose
    // instructions and comments all end within uiSize bytes.
    static unsigned int GetShaderCodeSize(const void* pvCode, unsigned int uiSize, bool bPixel);

    static void Log(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
    static void CopyMatrix(const D3DMATRIX& kSource, D3DMATRIX& kDest);
    // One reference to pkDevice (null for none) held in pkHeld in place of the one held there.
    static void HoldDevice(IDirect3DDevice9*& pkHeld, IDirect3DDevice9* pkDevice);
};
