#pragma once
// The names of the interface events (a window's handler of event n is "OnEvent" + the name)
// and the layout file of each frame type of the built-in windows.

// The event's name; "" after a report for an id outside the table.
const char* GetEventString(int eventId);
// The layout file name of a frame type (below "data\ui\uixml\"); "" for an unknown type.
const char* GetFrameXmlFileName(int frameType);
