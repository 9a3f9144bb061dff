#pragma once
// Objects through a stream in memory: the bytes a save writes, and a save loaded back, for the
// engine tests that check what survives a file or patch a saved record before loading it.
#include "engine/main/NiStream.h"
#include "engine/system/NiMemObject.h"

#include <initializer_list>
#include <string>
#include <vector>

// The bytes a stream writes for the objects, inserted as top-level objects in their order;
// empty when the save fails.
inline std::string SavedStreamBytes(std::initializer_list<NiObject*> kObjects)
{
    NiStream kSave;
    for (NiObject* pkObject : kObjects)
        kSave.InsertObject(pkObject);
    char* pcBuffer = nullptr;
    int iSize = 0;
    if (!kSave.Save(pcBuffer, iSize))
        return std::string();
    std::string kBytes(pcBuffer, static_cast<size_t>(iSize));
    NiMemFree(pcBuffer);
    return kBytes;
}

// As SavedStreamBytes, with the strays written into the file as well but neither made top-level
// objects nor held by one: the objects a damaged file links to that die with the stream.
inline std::string SavedStreamBytesWithStrays(std::initializer_list<NiObject*> kObjects,
                                              std::initializer_list<NiObject*> kStrays)
{
    class StraySave : public NiStream
    {
    public:
        explicit StraySave(std::initializer_list<NiObject*> kStrays) : m_kStrays(kStrays) {}

    protected:
        void RegisterSaveObjects() override
        {
            NiStream::RegisterSaveObjects();
            for (NiObject* pkStray : m_kStrays)
                pkStray->RegisterStreamables(*this);
        }

    private:
        std::vector<NiObject*> m_kStrays;
    };
    StraySave kSave(kStrays);
    for (NiObject* pkObject : kObjects)
        kSave.InsertObject(pkObject);
    char* pcBuffer = nullptr;
    int iSize = 0;
    if (!kSave.Save(pcBuffer, iSize))
        return std::string();
    std::string kBytes(pcBuffer, static_cast<size_t>(iSize));
    NiMemFree(pcBuffer);
    return kBytes;
}

// Loads the bytes into the stream; false when the load is refused.
inline bool LoadStreamBytes(NiStream& kLoad, const std::string& kBytes)
{
    return kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()));
}

// Saves the objects and loads what was written into kLoad; false when the save or the load
// fails (the load's reason in kLoad.GetLastErrorMessage()).
inline bool SaveAndLoadInto(NiStream& kLoad, std::initializer_list<NiObject*> kObjects)
{
    const std::string kBytes = SavedStreamBytes(kObjects);
    return !kBytes.empty() && LoadStreamBytes(kLoad, kBytes);
}

// One object saved and loaded back: the object loaded, or null when the save or the load fails
// or the file does not give back exactly one object. The load's last error message goes to
// *pkError when it is given.
inline NiObjectPtr SaveAndLoad(NiObject* pkObject, std::string* pkError = nullptr)
{
    NiStream kLoad;
    const bool bLoaded = SaveAndLoadInto(kLoad, {pkObject});
    if (pkError)
        *pkError = kLoad.GetLastErrorMessage();
    if (!bLoaded || kLoad.GetObjectCount() != 1)
        return nullptr;
    return kLoad.GetObjectAt(0);
}
