#pragma once
// One division of a section map, as far as its terrain asks it: the floor style of each
// terrain layer and the quad-tree of plain nodes ("_00", "_01", "_10", "_11") the division's
// content hangs in.
#include <cstdint>
#include <vector>

class NiAVObject;
class NiNode;
class NiPoint3;

class CSectionMapDivision
{
public:
    enum
    {
        TFS_SIZE = 10
    };

    // The floor style of a terrain layer; 0 for a layer the division names no style for.
    int32_t GetFloorStyle(int32_t layerIndex) const;
    void SetTerrainLayerFloorStyles(const std::vector<int32_t>& styles) { m_terrainLayerFloorStyles = styles; }

    // Levels of a quad-tree that holds n objects about four to a leaf.
    static int32_t GetQuadTreeDepth(int32_t n);
    // Hangs the object below node in the quad-tree cell of the point; square is x min, x max,
    // y min, y max.
    static void InsertIntoQuadTree(NiNode* node, NiAVObject* object, const NiPoint3& point, const float square[4],
                                   int32_t depth);

private:
    std::vector<int32_t> m_terrainLayerFloorStyles;
};
