/*
 * Declares a streamable polygon that owns its vertex, texture coordinate and colour arrays and
 * keeps its properties in a reference-counted property state.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiObject.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiPropertyState.h"

NiSmartPointer(NiScreenPolygon);

// An older screen-space polygon with its own property state, kept by screen-space cameras.
class NiScreenPolygon : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiScreenPolygon);

public:
    NiScreenPolygon();
    ~NiScreenPolygon() override;

    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    unsigned short GetVertexCount() const { return m_usVertices; }
    // The three array getters hand out the polygon's own memory, which lasts as long as the
    // polygon. An absent array is null, so test before indexing up to GetVertexCount().
    const NiPoint3* GetVertices() const { return m_pkVertex; }
    const NiPoint2* GetTextures() const { return m_pkTexture; }
    const NiColorA* GetColors() const { return m_pkColor; }

protected:
    NiPropertyStatePtr m_spPropertyState;
    unsigned short m_usVertices;
    NiPoint3* m_pkVertex;
    NiPoint2* m_pkTexture;
    NiColorA* m_pkColor;
};
