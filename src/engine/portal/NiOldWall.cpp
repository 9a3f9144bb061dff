/*
 * Reads the node part and then four floats, the plane's normal before its constant.
 */
#include "engine/portal/NiOldWall.h"

#include "engine/main/NiStream.h"

NiImplementRTTI(NiOldWall, NiNode);
NiImplementCreateObject(NiOldWall);

void NiOldWall::LoadBinary(NiStream& kStream)
{
    NiNode::LoadBinary(kStream);
    float afPlane[4];
    NiStreamLoadBinary(kStream, afPlane, 4);
    m_kPlane = NiPlane(NiPoint3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]);
}
