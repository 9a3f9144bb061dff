#pragma once
// A whole NIF file around hand-written records, for tests of one class's
// record layout.
#include "NifTestSupport.h"

#include <string>
#include <vector>

struct NifRecord
{
    std::string m_kClass;
    NifBytes m_kBytes;
};

// Records of the given classes in order (one class entry per record); the
// first record is the top object.
inline NifBytes NifFileOf(uint32_t uiVersion, const std::vector<NifRecord>& kRecords)
{
    NifBytes k;
    k.Header(uiVersion, static_cast<uint32_t>(kRecords.size()));
    k.U16(static_cast<uint16_t>(kRecords.size()));
    for (const NifRecord& kRecord : kRecords)
        k.Str(kRecord.m_kClass);
    for (size_t i = 0; i < kRecords.size(); i++)
        k.U16(static_cast<uint16_t>(i));
    if (uiVersion >= NI_STREAM_VERSION(20, 2, 0, 5))
        for (const NifRecord& kRecord : kRecords)
            k.U32(static_cast<uint32_t>(kRecord.m_kBytes.Size()));
    if (uiVersion >= NI_STREAM_VERSION(20, 1, 0, 1))
        k.U32(0).U32(0);
    k.U32(0);
    for (const NifRecord& kRecord : kRecords)
    {
        const std::vector<uint8_t>& kBytes = const_cast<NifRecord&>(kRecord).m_kBytes.Bytes();
        k.Bytes().insert(k.Bytes().end(), kBytes.begin(), kBytes.end());
    }
    return k.U32(1).U32(0);
}

// The saved bytes of one object.
inline std::string NifSaved(NiObject* pkObject)
{
    NiStream kSave;
    kSave.InsertObject(pkObject);
    char* pcBuffer = nullptr;
    int iSize = 0;
    if (!kSave.Save(pcBuffer, iSize))
        return std::string();
    std::string k(pcBuffer, static_cast<size_t>(iSize));
    NiMemFree(pcBuffer);
    return k;
}

// Little-endian u32 values as bytes, to find a field sequence in saved data.
inline std::string NifU32s(std::initializer_list<uint32_t> kValues)
{
    NifBytes k;
    for (uint32_t ui : kValues)
        k.U32(ui);
    return std::string(k.Data(), static_cast<size_t>(k.Size()));
}
