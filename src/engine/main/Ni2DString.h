#pragma once

#include "engine/main/NiFontString.h"
#include "engine/main/NiScreenElements.h"
#include "engine/main/NiTArray.h"

class NiRenderTargetGroup;

NiSmartPointer(Ni2DString);

// A font string drawn at a position on the screen: one screen-elements object per texture
// page of its font, rebuilt lazily when the text, colour, position or size changes.
class Ni2DString : public NiFontString
{
public:
    Ni2DString(NiFont* pkFont, unsigned int uiFlags, unsigned int uiMaxStringLen, const char* pcString,
               const NiColorA& kColor, short sX, short sY, unsigned char ucDirection = LEFT_TO_RIGHT,
               unsigned short usPointSize = 0, NiRenderTargetGroup* pkTarget = nullptr);
    ~Ni2DString() override;

    void Draw(NiRenderer* pkRenderer);
    void SetPosition(short sX, short sY);
    void SetPointSize(unsigned short usPointSize);
    void GetPosition(short& sX, short& sY) const
    {
        sX = m_sX;
        sY = m_sY;
    }
    unsigned short GetPointSize() const { return m_usPointSize; }
    NiRenderTargetGroup* GetRenderTarget() const { return m_pkRenderTarget; }
    // The screen elements of a texture page; null before the text has characters.
    NiScreenElements* GetScreenElements(unsigned int uiPage) const;

    void CreateScreenElements();
    // Lays the text out again when it changed; the renderer gives the default target.
    void UpdateStrings(NiRenderer* pkRenderer);

protected:
    void AddGlyphQuad(unsigned short usCode, short sX, short sY, unsigned short usWidth, unsigned short usHeight,
                      const float* pfUVs, float fScreenWidth, float fScreenHeight, const NiColorA& kColor);

    unsigned short m_usPointSize;
    short m_sX;
    short m_sY;
    NiTObjectArray<NiScreenElementsPtr> m_kScreenElements;
    NiRenderTargetGroup* m_pkRenderTarget;
};
