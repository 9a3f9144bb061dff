#include "client/streaming/StreamingServices.h"

SWorldPassDistances g_worldPassDistances;
SSectionMapSwitches g_sectionMapSwitches;

// No loader threads are started before the world streaming is built.
void CThreadLoader::WaitingForThreadExit()
{}
