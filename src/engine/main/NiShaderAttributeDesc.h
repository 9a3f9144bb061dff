#pragma once
// The types of the values that shader attributes and shader constants carry.
class NiShaderAttributeDesc
{
public:
    enum AttributeType
    {
        ATTRIB_TYPE_UNDEFINED = 0,
        ATTRIB_TYPE_BOOL = 1,
        ATTRIB_TYPE_STRING = 2,
        ATTRIB_TYPE_UNSIGNEDINT = 3,
        ATTRIB_TYPE_FLOAT = 4,
        ATTRIB_TYPE_POINT2 = 5,
        ATTRIB_TYPE_POINT3 = 6,
        ATTRIB_TYPE_POINT4 = 7,
        ATTRIB_TYPE_MATRIX3 = 8,
        ATTRIB_TYPE_MATRIX4 = 9,
        ATTRIB_TYPE_COLOR = 10,
        ATTRIB_TYPE_TEXTURE = 11,
        ATTRIB_TYPE_SAMPLER = 12,
        ATTRIB_TYPE_MATRIX3X4 = 13,
        ATTRIB_TYPE_ARRAY = 14,
        ATTRIB_TYPE_COUNT
    };
};
