#pragma once
// Files older than 10.1.0.104 animate objects with roll, look-at and path controllers that hold
// their own data. After such a file loads, this conversion turns them into transform
// controllers with look-at and path interpolators and removes them. The animation library
// registers it as a post-load step of the stream.
class NiObject;
class NiObjectNET;
class NiStream;

// Post-load step: called with the stream and each loaded top-level object.
void NiConvertLegacyControllers(NiStream& kStream, NiObject* pkObject);
// The conversion of one object and, for a node, of its whole subtree.
void NiConvertLegacyControllers(NiObjectNET* pkObject);
