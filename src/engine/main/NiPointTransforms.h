#pragma once
// The process-wide routines that transform arrays of points, chosen once by the processor
// at library start-up. Input and output must not overlap.
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTransform.h"

typedef void (*NiTransformPointsFunction)(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                                          const NiTransform& kXform);
typedef void (*NiRotatePointsFunction)(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                                       const NiMatrix3& kRot);

// pkOut[i] = t + s * (R * pkIn[i])
void NiTransformPoints(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiTransform& kXform);
// pkOut[i] = R * pkIn[i]
void NiRotatePoints(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot);

// Classifies the processor (once) and installs the routines for it.
void NiSelectTransformRoutines();

// What the processor was found to be: 0 before classification or when it could not be told,
// otherwise one of the values below.
enum NiProcessorClass
{
    NI_PROCESSOR_UNKNOWN = 0,
    NI_PROCESSOR_X86 = 1,
    NI_PROCESSOR_MMX = 2,
    NI_PROCESSOR_MMX_CMOV = 3,
    NI_PROCESSOR_SSE = 4,
    NI_PROCESSOR_3DNOW = 5,
    NI_PROCESSOR_SSE_3DNOW = 6
};
NiProcessorClass NiGetProcessorClass();

// The plain loop forms and the unrolled forms, and the ones installed now.
void NiTransformPointsLoop(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiTransform& kXform);
void NiTransformPointsUnrolled(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut,
                               const NiTransform& kXform);
void NiRotatePointsLoop(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot);
void NiRotatePointsUnrolled(unsigned short usCount, const NiPoint3* pkIn, NiPoint3* pkOut, const NiMatrix3& kRot);
NiTransformPointsFunction NiGetTransformPointsFunction();
NiRotatePointsFunction NiGetRotatePointsFunction();
