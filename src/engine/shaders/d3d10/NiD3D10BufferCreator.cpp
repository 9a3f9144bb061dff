/*
 * Wraps the device's buffer creation so that a failure is reported once here and the caller only
 * has to test for null.
 */
#include "engine/shaders/d3d10/NiD3D10BufferCreator.h"

#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"

ID3D10Buffer* NiD3D10BufferCreator::CreateBuffer(unsigned int uiByteWidth, unsigned int uiBindFlags, D3D10_USAGE eUsage,
                                                 unsigned int uiCPUAccessFlags, unsigned int uiMiscFlags,
                                                 const D3D10_SUBRESOURCE_DATA* pkInitialData) const
{
    // Without a device this returns null with no report, unlike the failures below.
    if (!m_pkDevice)
        return nullptr;
    const D3D10_BUFFER_DESC kDesc{uiByteWidth, eUsage, uiBindFlags, uiCPUAccessFlags, uiMiscFlags};
    ID3D10Buffer* pkBuffer = nullptr;
    const HRESULT hr = m_pkDevice->CreateBuffer(&kDesc, pkInitialData, &pkBuffer);
    if (FAILED(hr))
    {
        NiD3D10Renderer::ReportError(NiD3D10Error::NID3D10ERROR_BUFFER_CREATION_FAILED, "Error HRESULT = 0x%08X.",
                                     static_cast<unsigned int>(hr));
        if (pkBuffer)
            pkBuffer->Release();
        return nullptr;
    }
    // A success code with no buffer is also reported. The null still goes back to the caller, who
    // owns the one reference on any buffer returned.
    if (!pkBuffer)
        NiD3D10Renderer::ReportError(NiD3D10Error::NID3D10ERROR_BUFFER_CREATION_FAILED,
                                     "No error message from D3D10, but buffer is NULL.");
    return pkBuffer;
}
