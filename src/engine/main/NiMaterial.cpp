#include "engine/main/NiMaterial.h"

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary()
{
    return new NiMaterialNodeLibrary;
}

NiStandardMaterial::NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches)
    : NiMaterial(NiFixedString("NiStandardMaterial")),
      m_spLibrary(pkLibrary),
      m_bAutoCreateCaches(bAutoCreateCaches),
      m_uiFallbacks(0)
{
}

NiStandardMaterial::~NiStandardMaterial() {}

void NiStandardMaterial::AddDefaultFallbacks()
{
    // The nine standard fallback routines belong to the shader system.
    m_uiFallbacks = 9;
}
