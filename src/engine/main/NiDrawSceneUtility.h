#pragma once
// Drawing of culled geometry through the renderer's sorter.
class NiAVObject;
class NiCamera;
class NiCullingProcess;
class NiVisibleArray;

// Hands the array to the renderer's sorter, or draws every entry at once when
// there is none. Returns the array's size (0 without a renderer).
unsigned int NiSubmitVisibleSet(NiVisibleArray& kArray);
// One accumulation of the array for the camera. Returns the array's size
// (0 without a renderer or camera).
unsigned int NiDrawVisibleSet(NiCamera* pkCamera, NiVisibleArray& kArray);
// Culls the scene into the array (the culler's own array when null) and draws
// it. Returns the array's size.
unsigned int NiCullAndDrawScene(NiCamera* pkCamera, NiAVObject* pkScene, NiCullingProcess& kCuller,
                                NiVisibleArray* pkArray);
