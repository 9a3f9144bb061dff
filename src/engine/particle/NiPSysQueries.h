#pragma once
// Queries over the particle systems of a scene graph.
class NiAVObject;

// Lowers fStartTime to the earliest begin key time of the modifier controllers (the emitters'
// among them) of every particle system at or below the object; leaves it unchanged when there
// are none. The effects warm their particles up from it.
void GetEmitterStartTime(NiAVObject* pkObject, float& fStartTime);
