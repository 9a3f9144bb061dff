-- The skill slot bar: the remembered page, the command buttons, the mail and the time icons.
function SkillSlotInit()
  SetSlotItem(Frame, GetSlotTab())
  uiSkillSlot_SetCommandMenu(Frame)
  uiSkillSlot_NewPostAni(Frame)
  uiSkillSlot_UpdateTime(Frame)
end
-- Every frame: the running cool times on their slots, the skills that cannot be used now greyed
-- (every third frame), and the mini-map's symbols.
function SkillSlotProcess(Frame)
  UpdateCoolTime(Frame)
  uiSkillSlot_CheckDistance(Frame)
  uiSkillSlot_UpdateSkillSlotCheck(Frame)
  MiniMapUpdate(Frame)
end
-- The mini-map's symbols follow the player every frame.
function MiniMapUpdate(Frame)
  uiSkillSlot_UpdateMapQuestCheckNpcIcon(Frame)
  uiSkillSlot_UpdateMapQuestIcon(Frame)
  uiSkillSlot_UpdateMapTargetIcon(Frame)
  uiSkillSlot_UpdateMapPartyIcon(Frame)
  uiSkillSlot_SetMapName(Frame)
end
