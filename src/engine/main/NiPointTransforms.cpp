/*
 * Transforms and rotates arrays of points through two function pointers shared by the whole
 * process. They start at the plain loops, so NiTransformPoints and NiRotatePoints work before any
 * selection. NiSelectTransformRoutines classifies the processor on its first call and then
 * installs a matching pair. The pointers are plain variables without a lock, so selection has to
 * be finished before other threads transform points.
 */
#include "engine/main/NiPointTransforms.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace
{
NiTransformPointsFunction g_pfnTransformPoints = &NiTransformPointsLoop;
NiRotatePointsFunction g_pfnRotatePoints = &NiRotatePointsLoop;
NiProcessorClass g_eProcessor = NI_PROCESSOR_UNKNOWN;
// Kept apart from g_eProcessor because NI_PROCESSOR_UNKNOWN is also a valid result of
// classification and could not show that it has already run.
bool g_bClassified = false;

NiProcessorClass Classify()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int a, b, c, d;
    // __get_cpuid checks that the function exists before running it.
    bool b3DNow = false;
    // The first query returns in a the highest extended function, which must reach 0x80000001
    // before that function's bits mean anything. The answer is saved in b3DNow because the next
    // query overwrites d.
    if (__get_cpuid(0x80000000u, &a, &b, &c, &d) && a >= 0x80000001u && __get_cpuid(0x80000001u, &a, &b, &c, &d))
        b3DNow = (d & (1u << 31)) != 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return NI_PROCESSOR_UNKNOWN;
    const bool bMMX = (d & (1u << 23)) != 0;
    const bool bCMOV = (d & (1u << 15)) != 0;
    const bool bSSE = (d & (1u << 25)) != 0;
    // SSE is tested first, so NI_PROCESSOR_3DNOW means 3DNow without SSE. CMOV counts only
    // together with MMX; a processor with CMOV alone is classed as NI_PROCESSOR_X86.
    if (bSSE)
        return b3DNow ? NI_PROCESSOR_SSE_3DNOW : NI_PROCESSOR_SSE;
    if (b3DNow)
        return NI_PROCESSOR_3DNOW;
    if (bMMX)
        return bCMOV ? NI_PROCESSOR_MMX_CMOV : NI_PROCESSOR_MMX;
    return NI_PROCESSOR_X86;
#else
    return NI_PROCESSOR_UNKNOWN;
#endif
}
} // namespace

void NiTransformPointsLoop(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiTransform& kXform)
{
    const float(&m)[3][3] = kXform.m_Rotate.m_pEntry;
    const NiPoint3& t = kXform.m_Translate;
    const float s = kXform.m_fScale;
    for (unsigned short i = 0; i < usCount; i++)
    {
        // With no rotation, scale 2 and translation (1,0,0), the point (3,4,5) becomes (7,8,10).
        // The input is read again for each coordinate, so with pkOut equal to pkIn the y line
        // would already see the new x.
        pkOut[i].x = t.x + s * (m[0][0] * pkIn[i].x + m[0][1] * pkIn[i].y + m[0][2] * pkIn[i].z);
        pkOut[i].y = t.y + s * (m[1][0] * pkIn[i].x + m[1][1] * pkIn[i].y + m[1][2] * pkIn[i].z);
        pkOut[i].z = t.z + s * (m[2][0] * pkIn[i].x + m[2][1] * pkIn[i].y + m[2][2] * pkIn[i].z);
    }
}

void NiTransformPointsUnrolled(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiTransform& kXform)
{
    // The scale goes into the rotation once.
    const float(&m)[3][3] = kXform.m_Rotate.m_pEntry;
    const float s = kXform.m_fScale;
    // Nine products before the loop replace three per point. The different order of multiplication
    // can change the last bits of a result compared with the plain loop.
    const float m00 = m[0][0] * s, m01 = m[0][1] * s, m02 = m[0][2] * s;
    const float m10 = m[1][0] * s, m11 = m[1][1] * s, m12 = m[1][2] * s;
    const float m20 = m[2][0] * s, m21 = m[2][1] * s, m22 = m[2][2] * s;
    const float tx = kXform.m_Translate.x, ty = kXform.m_Translate.y, tz = kXform.m_Translate.z;
    for (unsigned short i = 0; i < usCount; i++)
    {
        // Local copies of the point and matrix spare the compiler from reloading them after each
        // write through pkOut. Callers still may not overlap the arrays, since the plain loop may
        // be the installed routine.
        const float x = pkIn[i].x, y = pkIn[i].y, z = pkIn[i].z;
        pkOut[i].x = tx + (m00 * x + m01 * y + m02 * z);
        pkOut[i].y = ty + (m10 * x + m11 * y + m12 * z);
        pkOut[i].z = tz + (m20 * x + m21 * y + m22 * z);
    }
}

void NiRotatePointsLoop(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot)
{
    const float(&m)[3][3] = kRot.m_pEntry;
    for (unsigned short i = 0; i < usCount; i++)
    {
        pkOut[i].x = m[0][0] * pkIn[i].x + m[0][1] * pkIn[i].y + m[0][2] * pkIn[i].z;
        pkOut[i].y = m[1][0] * pkIn[i].x + m[1][1] * pkIn[i].y + m[1][2] * pkIn[i].z;
        pkOut[i].z = m[2][0] * pkIn[i].x + m[2][1] * pkIn[i].y + m[2][2] * pkIn[i].z;
    }
}

void NiRotatePointsUnrolled(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot)
{
    const float(&m)[3][3] = kRot.m_pEntry;
    // The matrix is copied out so that writes to pkOut cannot force it to be read again for each
    // point.
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    for (unsigned short i = 0; i < usCount; i++)
    {
        const float x = pkIn[i].x, y = pkIn[i].y, z = pkIn[i].z;
        pkOut[i].x = m00 * x + m01 * y + m02 * z;
        pkOut[i].y = m10 * x + m11 * y + m12 * z;
        pkOut[i].z = m20 * x + m21 * y + m22 * z;
    }
}

void NiTransformPoints(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiTransform& kXform)
{
    g_pfnTransformPoints(usCount, pkIn, pkOut, kXform);
}

void NiRotatePoints(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot)
{
    g_pfnRotatePoints(usCount, pkIn, pkOut, kRot);
}

void NiSelectTransformRoutines()
{
    if (!g_bClassified)
    {
        g_eProcessor = Classify();
        g_bClassified = true;
    }
    // Both pointers go back to the plain loops first, so an unknown processor ends with a matching
    // pair.
    g_pfnTransformPoints = &NiTransformPointsLoop;
    g_pfnRotatePoints = &NiRotatePointsLoop;
    // The known classes all take the same unrolled pair; only NI_PROCESSOR_UNKNOWN falls outside
    // the range.
    if (g_eProcessor >= NI_PROCESSOR_X86 && g_eProcessor <= NI_PROCESSOR_SSE_3DNOW)
    {
        g_pfnTransformPoints = &NiTransformPointsUnrolled;
        g_pfnRotatePoints = &NiRotatePointsUnrolled;
    }
}

NiProcessorClass NiGetProcessorClass()
{
    return g_eProcessor;
}

NiTransformPointsFunction NiGetTransformPointsFunction()
{
    // A caller that keeps this pointer will not follow a later selection.
    return g_pfnTransformPoints;
}

NiRotatePointsFunction NiGetRotatePointsFunction()
{
    return g_pfnRotatePoints;
}
