#pragma once

#include "engine/main/NiObjectNET.h"

NiSmartPointer(NiProperty);

// Base of the render-state objects of the scene graph. The kind of a
// property is also its slot in a property state.
class NiProperty : public NiObjectNET
{
    NiDeclareRTTI;
    NiDeclareAbstractStream;
    NiDeclareViewerStrings;

public:
    enum
    {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        REND_SPEC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12
    };

    NiProperty();
    ~NiProperty() override;

    virtual int Type() const = 0;
    virtual void Update(float fTime);

protected:
    void CopyMembers(NiProperty* pkDest, NiCloningProcess& kCloning);
};
