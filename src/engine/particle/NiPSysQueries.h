#pragma once
// Queries over the particle systems of a scene graph.
class NiAVObject;

// Lowers fStartTime to the smallest begin key time of the emitter controllers of every particle
// system at or below the object; leaves it unchanged when there are none.
void GetEmitterStartTime(NiAVObject* pkObject, float& fStartTime);
