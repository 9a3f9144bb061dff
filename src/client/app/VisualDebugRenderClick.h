#pragma once
// The application's debug render click: a developer aid drawn over the scene. It holds a camera
// frustum frozen where it was captured (so that the culling of that view can be watched from
// elsewhere), one line, one text and one textured screen rectangle, each built on first use with
// the render layer's debug-drawing helpers.
#include "engine/main/Ni2DString.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTriShape.h"

class CRenderer;
class NiCamera;
class NiTexture;

class VisualDebugRenderClick
{
public:
    VisualDebugRenderClick();
    ~VisualDebugRenderClick();
    VisualDebugRenderClick(const VisualDebugRenderClick&) = delete;
    VisualDebugRenderClick& operator=(const VisualDebugRenderClick&) = delete;

    // The eight corners of the camera's view frustum as it is now (near face 0 to 3: top left,
    // top right, bottom left, bottom right; far face 5, 4, 7, 6 in the same places).
    void CaptureFrustum(const NiCamera& camera);
    const NiPoint3& GetCapturedPosition() const { return m_capturedPosition; }
    void SetLine(const NiPoint3& start, const NiPoint3& end);
    // The text at a screen position; without the debug font no text is made.
    void SetText(CRenderer* renderer, const char* text, short x, short y);
    // The texture in the screen rectangle (x r0, width r1, y r2, height r3, normalised); a missing
    // texture is said on the console and hides the rectangle.
    void ShowTexture(NiTexture* texture, float r0, float r1, float r2, float r3);
    // The frustum and the line with the renderer's current camera, then the rectangle and the
    // text in screen space.
    void Render(CRenderer* renderer);

    NiTriShape* GetFrustum() const { return m_spFrustum; }
    NiLines* GetLine() const { return m_spLine; }
    NiScreenElements* GetQuad() const { return m_spQuad; }
    bool IsQuadShown() const { return m_bQuadShown; }
    Ni2DString* GetText() const { return m_spText; }

private:
    NiTriShapePtr m_spFrustum;
    NiLinesPtr m_spLine;
    NiScreenElementsPtr m_spQuad;
    bool m_bQuadShown = false;
    NiPointer<Ni2DString> m_spText;
    bool m_bTextTried = false;
    NiPoint3 m_capturedPosition{0.0f, 0.0f, 0.0f};
};
