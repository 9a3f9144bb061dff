-- The world map: the symbols of the area shown are refreshed when the game state says so.
function WorldMapRefresh(Frame)
  uiWorldMap_UpdateNpcIcon(Frame)
  uiWorldMap_UpdateMapQuestCheckNpcIcon(Frame)
  uiWorldMap_UpdateMapTargetIcon(Frame)
  uiWorldMap_UpdateMapPartyIcon(Frame)
end
