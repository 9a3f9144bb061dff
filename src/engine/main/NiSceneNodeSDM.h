#pragma once
// Start-up of the sorting, group-node and texture-effect classes of the main
// library: their class-factory registration, the default render-list
// processor and the shared texture-effect names.
void NiSceneNodeClassesInit();
void NiSceneNodeClassesShutdown();
