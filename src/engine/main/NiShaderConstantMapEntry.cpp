#include "engine/main/NiShaderConstantMapEntry.h"

#include <cstring>

NiShaderConstantMapEntry::NiShaderConstantMapEntry(const char* pcKey, unsigned int uiFlags, unsigned int uiExtra,
                                                   unsigned int uiShaderRegister, unsigned int uiRegisterCount,
                                                   const char* pcVariableName)
    : m_kKey(pcKey),
      m_uiFlags(uiFlags),
      m_uiExtra(uiExtra),
      m_uiShaderRegister(uiShaderRegister),
      m_uiRegisterCount(uiRegisterCount),
      m_kVariableName(pcVariableName)
{}

NiShaderConstantMapEntry::~NiShaderConstantMapEntry()
{
    FreeData();
}

void NiShaderConstantMapEntry::FreeData()
{
    if (m_bOwnData)
        NiMemFree(m_pvDataSource);
    m_pvDataSource = nullptr;
    m_bOwnData = false;
}

void NiShaderConstantMapEntry::SetData(unsigned int uiSize, unsigned int uiStride, const void* pvSource, bool bCopy)
{
    void* pvNew = const_cast<void*>(pvSource);
    if (bCopy && pvSource && uiSize)
    {
        pvNew = NiMemAlloc(uiSize);
        std::memcpy(pvNew, pvSource, uiSize);
    }
    FreeData();
    m_uiDataSize = uiSize;
    m_uiDataStride = uiStride;
    m_pvDataSource = pvNew;
    m_bOwnData = bCopy && pvSource && uiSize;
}
