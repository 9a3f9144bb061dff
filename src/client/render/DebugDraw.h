#pragma once
// Developer drawing: lines, a frustum, screen text and textured screen rectangles built for the
// debug render click, and the lines the renderer draws over the horizon buffer and the two-quad
// boxes while their developer switches are on.
#include "engine/main/Ni2DString.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTriShape.h"

class NiRenderer;

// Two vertices at the origin, lit by their emissive colour (alpha 1).
NiLines* MakeDebugLine(const NiColor& color);
// Vertex 0 = start, vertex 1 = end; the object is brought up to date.
void SetDebugLine(NiLines* pLine, const NiPoint3& start, const NiPoint3& end);
// "FrustumGeom": 8 vertices for the caller to place, 12 triangles, translucent red.
NiTriShape* MakeFrustumGeometry();
// An empty text on the debug font "CourierNew10.NFF" of the data folder, black, at (400, 50);
// null (and a report) without the font.
Ni2DString* MakeDebugText(NiRenderer* pkRenderer);
// A white textured rectangle at x r0, y r2, r1 wide and r3 high (normalised screen units).
NiScreenElements* MakeScreenQuad(float r0, float r1, float r2, float r3);

// The renderer's developer lines: the horizon buffer's outline and the two-quad boxes, under one
// node lit by a white ambient light; each made on first use.
struct SDebugLines
{
    NiNodePtr spNode;
    NiAmbientLightPtr spLight; // after the node: it leaves the node before the node goes
    NiLinesPtr spHorizon;
    unsigned short horizonVertices = 0;
    NiLinesPtr spTwoQuad;

    // The lines object of the count of vertices (vertex colours; depth test and write as
    // given), made again when the count changes.
    NiLines* Lines(NiLinesPtr& spLines, unsigned short vertices, bool depth);
};
