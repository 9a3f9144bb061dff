-- The equipment window: the combat page first, statistics and both sets.
function EquipInit()
  uiEquip_CheckJobEquip(Frame, GetEquipTabMode())
  uiEquip_CharacterStatusView(Frame)
  uiEquip_SetButtonMode(Frame, 0, false)
  EquipListView(Frame)
end

-- One life status point added to or taken back from a statistic; the confirmation shows
-- while something is to be sent.
function EquipLifePoint(setPoint, value, plus)
  uiEquip_SetButtonMode(Frame, 0, setPoint(value, UIStaticText_statuslife, plus) == 1)
end
