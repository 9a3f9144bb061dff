/*
 * Keeps one heap record of the last error code behind static functions, plus a fixed table of
 * texts that works without the record. Create has to run before SetLastError has an effect, and
 * Destroy discards the stored code.
 */
#include "engine/shaders/d3d10/NiD3D10Error.h"

#include <memory>

namespace
{
struct NiD3D10ErrorRecord
{
    uint32_t m_uiLastError = 0;
};

std::unique_ptr<NiD3D10ErrorRecord>& D3D10ErrorRecord()
{
    static std::unique_ptr<NiD3D10ErrorRecord> spRecord;
    return spRecord;
}

// Indexed directly by ErrorCode, so the order must match the enum and a new code needs its text at
// the same position. Code 8 gives "Error creating buffer resource."; 18 is past the end and gets
// the fallback text.
const char* const g_apcD3D10ErrorTexts[] = {
    "No error.",
    "Error with the NiD3D10Error system.",
    "Error loading D3D10 library.",
    "Error loading DXGI library.",
    "Error creating D3D10 device.",
    "Error creating DXGI factory.",
    "Error creating swap chain resource.",
    "Error creating 2D texture resource.",
    "Error creating buffer resource.",
    "Error creating render target view.",
    "Error creating depth stencil view.",
    "Error creating blend state object.",
    "Error creating depth stencil state object.",
    "Error creating rasterizer state object.",
    "Error creating sampler object.",
    "Error creating input layout object.",
    "Error displaying swap chain.",
    "Error obtaining buffer from swap chain.",
};
} // namespace

void NiD3D10Error::Create()
{
    // A second Create keeps the existing record and its code.
    if (!D3D10ErrorRecord())
        D3D10ErrorRecord() = std::make_unique<NiD3D10ErrorRecord>();
}

void NiD3D10Error::Destroy()
{
    D3D10ErrorRecord().reset();
}

bool NiD3D10Error::Exists()
{
    return D3D10ErrorRecord() != nullptr;
}

const char* NiD3D10Error::GetErrorText(uint32_t uiCode)
{
    constexpr uint32_t uiCount = sizeof(g_apcD3D10ErrorTexts) / sizeof(g_apcD3D10ErrorTexts[0]);
    return uiCode < uiCount ? g_apcD3D10ErrorTexts[uiCode] : "Missing error text.";
}

uint32_t NiD3D10Error::GetLastError()
{
    return D3D10ErrorRecord() ? D3D10ErrorRecord()->m_uiLastError : 0;
}

void NiD3D10Error::SetLastError(uint32_t uiCode)
{
    if (D3D10ErrorRecord())
        D3D10ErrorRecord()->m_uiLastError = uiCode;
}
