-- The equipment window: the combat page first, statistics and both sets.
function EquipInit()
  uiEquip_CheckJobEquip(Frame, GetEquipTabMode())
  uiEquip_CharacterStatusView(Frame)
  EquipListView(Frame)
end
