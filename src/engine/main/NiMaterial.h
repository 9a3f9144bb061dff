#pragma once

#include "engine/main/NiFixedString.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

NiSmartPointer(NiMaterial);
NiSmartPointer(NiMaterialNodeLibrary);

// Base of the engine's materials: a named recipe for a geometry's shader.
class NiMaterial : public NiRefObject
{
public:
    explicit NiMaterial(const NiFixedString& kName) : m_kMaterialName(kName) {}
    ~NiMaterial() override {}

    const NiFixedString& GetName() const { return m_kMaterialName; }

protected:
    NiFixedString m_kMaterialName;
};

// The library of material fragments a standard material builds its shaders from.
class NiMaterialNodeLibrary : public NiRefObject
{
public:
    NiMaterialNodeLibrary() {}
    ~NiMaterialNodeLibrary() override {}
};

NiMaterialNodeLibrary* NiCreateStandardMaterialNodeLibrary();

NiSmartPointer(NiStandardMaterial);

// The descriptor-driven material over the standard node library.
class NiStandardMaterial : public NiMaterial
{
public:
    NiStandardMaterial(NiMaterialNodeLibrary* pkLibrary, bool bAutoCreateCaches);
    ~NiStandardMaterial() override;

    virtual void AddDefaultFallbacks();

    NiMaterialNodeLibrary* GetLibrary() const { return m_spLibrary; }
    unsigned int GetFallbackCount() const { return m_uiFallbacks; }

protected:
    NiMaterialNodeLibraryPtr m_spLibrary;
    bool m_bAutoCreateCaches;
    unsigned int m_uiFallbacks;
};
