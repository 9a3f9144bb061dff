#pragma once
// Objects through a stream in memory: the bytes a save writes, and a save loaded back, for the
// engine tests that check what survives a file or patch a saved record before loading it.
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// The bytes a stream writes for the objects, inserted into it as top-level objects in their
// order; empty when the save fails.
inline std::string BytesSavedBy(NiStream& kSave, std::initializer_list<NiObject*> kObjects)
{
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

// The bytes a stream writes for the objects, inserted as top-level objects in their order;
// empty when the save fails.
inline std::string SavedStreamBytes(std::initializer_list<NiObject*> kObjects)
{
    NiStream kSave;
    return BytesSavedBy(kSave, kObjects);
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
    return BytesSavedBy(kSave, kObjects);
}

// Loads the bytes into the stream; false when the load is refused.
inline bool LoadStreamBytes(NiStream& kLoad, const std::string& kBytes)
{
    return kLoad.Load(kBytes.data(), static_cast<int>(kBytes.size()));
}

// Loads the bytes as the model loaders do, keeping the first top-level object alone past the
// stream: that object, or null when it is no node (as after a refused load). With a refusal
// named, the load must fail with a message that holds it; without one it must succeed.
inline NiNodePtr LoadKeepingTheFirst(const std::string& kBytes, const char* pcRefusal)
{
    NiStream kLoad;
    const bool bLoaded = LoadStreamBytes(kLoad, kBytes);
    if (pcRefusal)
    {
        EXPECT_FALSE(bLoaded);
        EXPECT_NE(std::string(kLoad.GetLastErrorMessage()).find(pcRefusal), std::string::npos)
            << kLoad.GetLastErrorMessage();
    }
    else
        EXPECT_TRUE(bLoaded) << kLoad.GetLastErrorMessage();
    return NiDynamicCast(NiNode, kLoad.GetObjectAt(0));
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
