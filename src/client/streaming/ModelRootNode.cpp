#include "client/streaming/ModelRootNode.h"

NiImplementRTTI(CModelRootNode, NiNode);
