/*
 * Reads, bounds and writes the layout values of a list divided into fields. The values stay with
 * the caller, who should bound them after reading and before dividing by them.
 */
#include "client/ui/UIFieldLayout.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

#include <algorithm>

void ReadFieldLayout(const TiXmlElement* own, int& lineHeight, int& itemWidth, int& itemOffsetX, int& fieldCount)
{
    ReadXmlInts(own, {{"lineheight", &lineHeight},
                      {"itemwidth", &itemWidth},
                      {"itemoffsetx", &itemOffsetX},
                      {"fieldcount", &fieldCount}});
}

void BoundFieldLayout(const char* owner, int& lineHeight, int& fieldCount)
{
    RaiseLayoutDivisor(owner, lineHeight, "lineheight");
    RaiseLayoutDivisor(owner, fieldCount, "fieldcount");
    bool reported = false;
    // The outer max guarantees at least one field, whatever the count was bounded to.
    fieldCount = std::max(1, BoundLayoutCount(fieldCount, "fieldcount", reported));
}

void WriteFieldLayout(TiXmlElement* own, int lineHeight, int itemWidth, int itemOffsetX, int fieldCount,
                      int minFieldWidth, int maxFieldWidth)
{
    // The names must match those in ReadFieldLayout. The field size below is only written here;
    // ReadFieldLayout doesn't read it.
    WriteXmlInts(own, {{"lineheight", lineHeight},
                       {"itemwidth", itemWidth},
                       {"itemoffsetx", itemOffsetX},
                       {"fieldcount", fieldCount}});
    WriteXmlInt2(own, "fieldsize", minFieldWidth, maxFieldWidth);
}
