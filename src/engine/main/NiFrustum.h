/*
 * Holds the seven values that describe a view volume in camera terms, with exact comparison and a
 * text form for viewers. The fields are public and nothing checks them, so left below right and
 * near below far is for the caller to keep.
 */
#pragma once
#include "engine/main/NiViewerStrings.h"

#include <cstring>

// A camera's view volume: the side planes at distance 1 along the view direction (or the
// side distances of an orthographic volume), near and far distances.
class NiFrustum
{
public:
    // Every extent and distance starts at zero, so the volume is empty until the caller fills the
    // fields in.
    explicit NiFrustum(bool bOrtho)
        : m_fLeft(0.0f), m_fRight(0.0f), m_fTop(0.0f), m_fBottom(0.0f), m_fNear(0.0f), m_fFar(0.0f), m_bOrtho(bOrtho)
    {}
    // A symmetric perspective volume: sides at 0.5 for distance 1 give an opening of 2 *
    // atan(0.5), about 53 degrees, both ways.
    NiFrustum()
        : m_fLeft(-0.5f), m_fRight(0.5f), m_fTop(0.5f), m_fBottom(-0.5f), m_fNear(1.0f), m_fFar(2.0f), m_bOrtho(false)
    {}
    NiFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear, float fFar, bool bOrtho = false)
        : m_fLeft(fLeft),
          m_fRight(fRight),
          m_fTop(fTop),
          m_fBottom(fBottom),
          m_fNear(fNear),
          m_fFar(fFar),
          m_bOrtho(bOrtho)
    {}

    bool operator==(const NiFrustum& k) const
    {
        // Exact float comparison without tolerance: a recomputed frustum may differ in its last
        // bit, and one holding a NaN is unequal even to itself.
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop && m_fBottom == k.m_fBottom &&
               m_fNear == k.m_fNear && m_fFar == k.m_fFar && m_bOrtho == k.m_bOrtho;
    }
    bool operator!=(const NiFrustum& k) const { return !(*this == k); }

    char* GetViewerString(const char* pcPrefix) const
    {
        return NiViewerStringFormat(static_cast<unsigned int>(strlen(pcPrefix) + 80),
                                    "%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g,O=%u)", pcPrefix, static_cast<double>(m_fNear),
                                    static_cast<double>(m_fFar), static_cast<double>(m_fLeft),
                                    static_cast<double>(m_fRight), static_cast<double>(m_fTop),
                                    static_cast<double>(m_fBottom), m_bOrtho ? 1u : 0u);
    }

    float m_fLeft;
    float m_fRight;
    float m_fTop;
    float m_fBottom;
    float m_fNear;
    float m_fFar;
    bool m_bOrtho;
};
