#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiTStringMap.h"
#include "engine/main/NiTexturePalette.h"
#include "engine/system/NiBinaryStream.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class NiBinaryStream;
class NiObjectGroup;
class NiSearchPath;

#define NI_STREAM_VERSION(a, b, c, d)                                                                                  \
    ((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(c) << 8) |           \
     static_cast<uint32_t>(d))

// Reads NIF files into live object graphs and writes object graphs into NIF
// files. A file is untrusted: every count, index, length and size it holds is
// checked against the data before use, and a bad file fails to load with an
// error code and text.
class NiStream : public NiMemObject
{
public:
    typedef NiObject* (*CreateFunction)();
    typedef void (*PostProcessFunction)(NiStream&, NiObject*);

    enum
    {
        STREAM_OKAY = 0,
        FILE_NOT_LOADED = 1,
        NOT_NIF_FILE = 2,
        OLDER_VERSION = 3,
        LATER_VERSION = 4,
        NO_CREATE_FUNCTION = 5,
        FILE_CORRUPT = 6,
        FILE_NOT_SAVED = 7
    };

    enum
    {
        NULL_LINKID = 0xFFFFFFFF,
        MAX_PATH_LENGTH = 260,
        MAX_CLASS_NAME_LENGTH = 235,
        MAX_SHARED_STRINGS = 65535,
        // Levels of nested nodes a loaded scene may have; no real scene comes near it, and
        // updating, saving and releasing a scene recurse once per level.
        MAX_SCENE_DEPTH = 4096,
        FILE_BUFFER_SIZE = 32768
    };

    static const uint32_t CURRENT_VERSION; // 20.3.0.9
    static const uint32_t OLDEST_VERSION;  // 10.1.0.0
    static const char* const HEADER_TEXT;

    NiStream();
    virtual ~NiStream();

    // Loading.
    virtual bool Load(NiBinaryStream* pkIstr);
    virtual bool Load(const char* pcBuffer, int iBufferSize);
    virtual bool Load(const char* pcName);

    // Saving.
    virtual bool Save(NiBinaryStream* pkOstr);
    virtual bool Save(char*& pcBuffer, int& iBufferSize);
    virtual bool Save(const char* pcName);

    virtual void ResetLastErrorInfo();
    virtual bool RegisterFixedString(const NiFixedString& kString);
    virtual bool RegisterSaveObject(NiObject* pkObject);
    virtual void SetCurrentObject(NiObject* pkObject);
    virtual uint32_t GetLinkIDFromObject(const NiObject* pkObject) const;
    virtual void SaveLinkID(const NiObject* pkObject);

    // Top-level objects.
    unsigned int GetObjectCount() const { return m_kTopObjects.GetSize(); }
    NiObject* GetObjectAt(unsigned int uiIndex) const;
    // Whether a scene object is one of the top-level objects or stands below one: those hold it
    // once the stream lets go of the objects it made. An object that some other object holds may
    // still die with the stream, when nothing outside the stream holds that one.
    bool SceneHolds(const class NiAVObject* pkObject) const { return SceneTopOf(pkObject) != nullptr; }
    // The top-level object that holds a scene object (the object itself when it is one); null when
    // none does.
    const class NiAVObject* SceneTopOf(const class NiAVObject* pkObject) const;
    // Whether a scene object stands in the scene of the owner (in any of the scenes without an
    // owner): what a plain pointer the owner's scene keeps may name, since a caller may keep that
    // scene alone.
    bool SceneHoldsBeside(const class NiAVObject* pkObject, const class NiAVObject* pkOwner) const;
    // The owner to ask SceneHoldsBeside for on behalf of an object: the object itself where a scene
    // of the stream holds it, null (any scene) where none does, as for an object that another
    // object holds outside the scenes (an emitter's mesh).
    const class NiAVObject* SceneOwner(const class NiAVObject* pkObject) const
    {
        return SceneHolds(pkObject) ? pkObject : nullptr;
    }
    // Whether a scene object of the stream's scenes (SceneHolds) holds the property in its list:
    // what a plain pointer to a property may name past the stream, where that scene is kept.
    bool SceneHoldsProperty(const class NiProperty* pkProperty) const;
    void InsertObject(NiObject* pkObject);
    void RemoveAllObjects();

    // Errors.
    unsigned int GetLastError() const { return m_uiLastError; }
    const char* GetLastErrorMessage() const { return m_acLastErrorMessage; }
    const char* GetFileName() const { return m_acFileName; }

    uint32_t GetFileVersion() const { return m_uiNifFileVersion; }
    uint32_t GetUserDefinedVersion() const { return m_uiNifFileUserDefinedVersion; }
    void SetFileVersion(uint32_t uiVersion) { m_uiNifFileVersion = uiVersion; }
    NiSearchPath* GetSearchPath() const { return m_pkSearchPath; }
    static uint32_t GetVersionFromString(const char* pcVersion);

    // Class registration (process-wide).
    static void CreateLoaderMap();
    static void DestroyLoaderMap();
    static void RegisterLoader(const char* pcClassName, CreateFunction pfnFunc);
    static void UnregisterLoader(const char* pcClassName);
    static CreateFunction GetLoader(const char* pcClassName);
    static void RegisterPostProcessFunction(PostProcessFunction pfnFunc);
    static void UnregisterPostProcessFunction(PostProcessFunction pfnFunc);

    // The stream lock, shared with the source-texture code.
    static void LockStream();
    static void UnlockStream();

    // Textures shared by file name while loading; a new stream has a palette of its own.
    void SetTexturePalette(NiTexturePalette* pkPalette);
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }
    NiTexture* GetTexture(const char* pcName, NiTexture* pkSelf);
    void SetTexture(const char* pcName, NiTexture* pkTexture);

    // Helpers for LoadBinary and LinkObject.
    void ReadLinkID();
    void ReadMultipleLinkIDs();
    void PushLinkIDCount(unsigned int uiCount);
    NiObject* ReadObjectLink();
    NiObject* GetObjectFromLinkID();
    // As above; a linked object that is not of the given class fails the load
    // and gives null.
    NiObject* GetObjectFromLinkID(const NiRTTI* pkRTTI);
    unsigned int GetNumberOfLinkIDs();
    void LoadFixedString(NiFixedString& kString);
    void LoadCStringAsFixedString(NiFixedString& kString);
    char* LoadCString();
    NiObjectGroup* GetGroupFromIndex(unsigned int uiIndex);

    // Helpers for SaveBinary.
    void SaveFixedString(const NiFixedString& kString);
    void SaveCString(const char* pcString);
    unsigned int GetGroupIndex(const NiObjectGroup* pkGroup) const;

    // Checked transfer of raw values. A read past the end of the data (or of
    // the current object's record) fails the load and fills with zeros.
    void ReadData(void* pvData, unsigned int uiBytes, unsigned int uiComponentSize);
    void WriteData(const void* pvData, unsigned int uiBytes, unsigned int uiComponentSize);

    // True when uiCount elements of uiElementSize bytes can still be read;
    // otherwise the load is failed. Call before allocating arrays from counts.
    bool CheckArraySize(unsigned int uiCount, unsigned int uiElementSize);
    // Reads a count of the given type and checks it as CheckArraySize does.
    template <class TCount>
    bool LoadArraySize(TCount& tCount, unsigned int uiElementSize);
    // Marks the load as failed with the given reason (the first one is kept).
    void SetCorrupt(const char* pcReason);
    bool HasFailed() const { return m_bFailed; }

protected:
    virtual bool LoadHeader();
    virtual void SaveHeader();
    virtual bool LoadStream();
    virtual bool SaveStream();
    virtual void RegisterSaveObjects();
    virtual void LoadTopLevelObjects();
    virtual void SaveTopLevelObjects();
    virtual void WriteObjectSizePlaceholder();
    virtual void WriteObjectSizes();
    virtual void LoadObjectSizes();

    // The steps of LoadStream, in the order of the file. CreateObjects is false when a block
    // type has no create function and cannot be skipped.
    void LoadTypeTable(std::vector<CreateFunction>& kCreate);
    bool CreateObjects(const std::vector<CreateFunction>& kCreate, std::vector<bool>& kSkipped);
    void LoadSharedStrings();
    void LoadGroups();
    void LoadObjectRecords(const std::vector<bool>& kSkipped);
    void LinkObjects();
    void PostProcessTopObjects();

    bool LoadFromStream(NiBinaryStream* pkIstr, uint64_t ullLimit);
    void SetError(unsigned int uiCode, const char* pcFormat, ...) __attribute__((format(printf, 3, 4)));
    uint64_t GetBytesLeft() const;
    void SkipBytes(uint64_t ullBytes);
    void ResetLinkLists();
    void ReleaseNodesOneByOne();
    void ReleaseGroups();
    void ReleaseObjectTable();

    uint32_t m_uiNifFileVersion;
    uint32_t m_uiNifFileUserDefinedVersion;
    char m_acFileName[MAX_PATH_LENGTH];
    bool m_bSaveLittleEndian;
    bool m_bSourceIsLittleEndian;
    bool m_bSwap;
    NiSearchPath* m_pkSearchPath;

    NiTLargeObjectArray<NiObjectPtr> m_kObjects;
    NiTLargePrimitiveArray<unsigned int> m_kObjectSizes;
    NiTLargeObjectArray<NiObjectPtr> m_kTopObjects;
    NiTLargeObjectArray<NiFixedString> m_kFixedStrings;
    NiTPrimitiveArray<NiObjectGroup*> m_kGroups;

    NiBinaryStream* m_pkIstr;
    NiBinaryStream* m_pkOstr;

    uint32_t* m_puiLinkIDs;
    unsigned int m_uiLinkIDCount;
    unsigned int m_uiLinkIDCapacity;
    unsigned int m_uiLinkIDIndex;
    uint32_t* m_puiLinkCounts;
    unsigned int m_uiLinkCountCount;
    unsigned int m_uiLinkCountCapacity;
    unsigned int m_uiLinkCountIndex;

    NiTPointerMap<const NiObject*, unsigned int> m_kRegisterMap;

    // Bounds of the data being read: bytes consumed so far, the end of the
    // data (UINT64_MAX when the stream's size is unknown) and the end of the
    // object record being read.
    uint64_t m_ullBytesRead;
    uint64_t m_ullReadLimit;
    uint64_t m_ullRecordEnd;
    uint64_t m_ullBytesWritten;
    unsigned int m_uiLoadIndex;
    bool m_bFailed;
    bool m_bWriteFailed;

    unsigned int m_uiLastError;
    char m_acLastErrorMessage[MAX_PATH_LENGTH];

    NiTexturePalettePtr m_spTexturePalette;

    static NiTStringPointerMap<CreateFunction>* ms_pkLoaders;
    static NiTPrimitiveArray<PostProcessFunction>* ms_pkPostProcessFunctions;

    NiStream(const NiStream&) = delete;
    NiStream& operator=(const NiStream&) = delete;
};

// Typed reads and writes of little-endian values (swapped for big-endian files).
void NiStreamLoadBinary(NiStream& kStream, uint8_t& ucValue);
void NiStreamLoadBinary(NiStream& kStream, int8_t& cValue);
void NiStreamLoadBinary(NiStream& kStream, uint16_t& usValue);
void NiStreamLoadBinary(NiStream& kStream, int16_t& sValue);
void NiStreamLoadBinary(NiStream& kStream, uint32_t& uiValue);
void NiStreamLoadBinary(NiStream& kStream, int32_t& iValue);
void NiStreamLoadBinary(NiStream& kStream, float& fValue);
void NiStreamLoadBinary(NiStream& kStream, bool& bValue);
void NiStreamLoadBinary(NiStream& kStream, float* pfValues, unsigned int uiCount);
void NiStreamLoadBinary(NiStream& kStream, int32_t* piValues, unsigned int uiCount);

void NiStreamSaveBinary(NiStream& kStream, uint8_t ucValue);
void NiStreamSaveBinary(NiStream& kStream, int8_t cValue);
void NiStreamSaveBinary(NiStream& kStream, uint16_t usValue);
void NiStreamSaveBinary(NiStream& kStream, int16_t sValue);
void NiStreamSaveBinary(NiStream& kStream, uint32_t uiValue);
void NiStreamSaveBinary(NiStream& kStream, int32_t iValue);
void NiStreamSaveBinary(NiStream& kStream, float fValue);
void NiStreamSaveBinary(NiStream& kStream, bool bValue);
void NiStreamSaveBinary(NiStream& kStream, const float* pfValues, unsigned int uiCount);
void NiStreamSaveBinary(NiStream& kStream, const int32_t* piValues, unsigned int uiCount);

template <class TCount>
bool NiStream::LoadArraySize(TCount& tCount, unsigned int uiElementSize)
{
    NiStreamLoadBinary(*this, tCount);
    return CheckArraySize(tCount, uiElementSize);
}

// A fixed-size array member, element by element.
template <class T, unsigned int N>
void NiStreamLoadBinary(NiStream& kStream, T (&aValues)[N])
{
    NiStreamLoadBinary(kStream, aValues, N);
}

template <class T, unsigned int N>
void NiStreamSaveBinary(NiStream& kStream, const T (&aValues)[N])
{
    NiStreamSaveBinary(kStream, aValues, N);
}
