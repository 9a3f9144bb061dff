#pragma once
// Controls by class name and type id, and frames by frame type.
class UIControl;
class UIFrame;

// The control type id of a class name (exact, case-sensitive); 0 for an unknown name.
int GetControlTypeId(const char* className);
// A new control of the id's class, owned by the caller; null (after the console line
// "CONTROL_TYPE_UNKNOWN") for an id without a class or a class not built here.
UIControl* CreateControlByTypeId(int controlTypeId);
// A new frame for a built-in window of the frame type, owned by the caller.
UIFrame* CreateFrameByTypeId(int frameType);
