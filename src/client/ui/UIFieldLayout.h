#pragma once
// The numbers the two column controls (the grid and the field view) share in their layout
// element: row height, item width and offset, field count and the field width range.
class TiXmlElement;

// Reads "lineheight", "itemwidth", "itemoffsetx" and "fieldcount" where the element has them.
void ReadFieldLayout(const TiXmlElement* own, int& lineHeight, int& itemWidth, int& itemOffsetX, int& fieldCount);
// Raises the divisors to 1 with a report and bounds the field count (at least 1).
void BoundFieldLayout(const char* owner, int& lineHeight, int& fieldCount);
// Writes the four numbers and "fieldsize".
void WriteFieldLayout(TiXmlElement* own, int lineHeight, int itemWidth, int itemOffsetX, int fieldCount,
                      int minFieldWidth, int maxFieldWidth);
