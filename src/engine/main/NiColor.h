#pragma once

class NiStream;

// Colour without alpha.
class NiColor
{
public:
    float r, g, b;

    NiColor() : r(0.0f), g(0.0f), b(0.0f) {}
    NiColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}

    bool operator==(const NiColor& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const NiColor& c) const { return !(*this == c); }
};

// Colour with alpha.
class NiColorA
{
public:
    float r, g, b, a;

    NiColorA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    NiColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    bool operator==(const NiColorA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const NiColorA& c) const { return r != c.r || g != c.g || b != c.b || a != c.a; }

    // "label = (r,g,b,a)" with three decimals, allocated with NiMemAlloc; the caller frees it
    // with NiMemFree.
    char* GetViewerString(const char* pcLabel) const;

    // Four floats in the order r, g, b, a.
    void LoadBinary(NiStream& kStream);
    void SaveBinary(NiStream& kStream) const;
};
