/*
 * Holds four edges of a type T and derives width, height and a printable form from them.
 */
#pragma once
// A rectangle by its four edges; the camera's viewport uses normalised
// render-target units with y upwards (top > bottom).
#include "engine/main/NiViewerStrings.h"

#include <cstring>

template <class T>
class NiRect
{
public:
    // The order is left, right, top, bottom, so a unit viewport with y upwards is (0, 1, 1, 0).
    NiRect(T left = T(0), T right = T(0), T top = T(0), T bottom = T(0))
        : m_left(left), m_right(right), m_top(top), m_bottom(bottom)
    {}

    bool operator==(const NiRect& k) const
    {
        return m_left == k.m_left && m_right == k.m_right && m_top == k.m_top && m_bottom == k.m_bottom;
    }
    bool operator!=(const NiRect& k) const { return !(*this == k); }

    T GetWidth() const { return m_right - m_left; }
    // Positive only while top exceeds bottom: edges of 1 and 0 give 1, but a y-down rectangle with
    // top 0 and bottom 480 gives -480 in a signed T.
    T GetHeight() const { return m_top - m_bottom; }

    char* GetViewerString(const char* pcPrefix) const
    {
        return NiViewerStringFormat(static_cast<unsigned int>(strlen(pcPrefix) + 64), "%s = (L=%g,R=%g,T=%g,B=%g)",
                                    pcPrefix, static_cast<double>(m_left), static_cast<double>(m_right),
                                    static_cast<double>(m_top), static_cast<double>(m_bottom));
    }

    T m_left;
    T m_right;
    T m_top;
    T m_bottom;
};
