#pragma once
// The root node of a world model placed by the seamless world. The render layer finds it
// above a geometry (FindModelRootNode); its distance fade belongs to the world models.
#include "engine/main/NiNode.h"

class CModelRootNode : public NiNode
{
    NiDeclareRTTI;

public:
    CModelRootNode() = default;
};
NiSmartPointer(CModelRootNode);
