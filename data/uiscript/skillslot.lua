-- The skill slot bar: the remembered page, the command buttons, the mail and the time icons.
function SkillSlotInit()
  SetSlotItem(Frame, GetSlotTab())
  uiSkillSlot_SetCommandMenu(Frame)
  uiSkillSlot_NewPostAni(Frame)
  uiSkillSlot_UpdateTime(Frame)
end
