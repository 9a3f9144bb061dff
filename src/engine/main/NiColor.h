#pragma once
// Colour with alpha.
class NiColorA
{
public:
    float r, g, b, a;

    NiColorA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    NiColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    bool operator==(const NiColorA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const NiColorA& c) const { return r != c.r || g != c.g || b != c.b || a != c.a; }
};
