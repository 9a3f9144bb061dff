-- The player status window: gauge, level, buttons and its place on the screen.
function StatusInit()
  LoadXmlFrameLocation(Frame, UIID_STATE)
  PlayerStatusView(Frame)
  CheckBrokenItem(Frame)
  StatusJobGauge()
  LogConsole('hp ' .. GetPlayerHp() .. '/' .. GetPlayerMaxHp() .. ' gauge ' .. GetGage() .. '/' .. GetMaxGage())
  StatusOpenButtons()
end

-- The job gauge: its picture, icon and level by the job class, filled with the mana of the
-- combat job or the life points of the life job.
function StatusJobGauge()
  ChangeGage(UIGage_jobGage, UIIcon_jobIcon, UIStaticText_jobLevel)
  StatusJobPoints()
end

function StatusJobPoints()
  local percent = 0
  if GetMaxGage() > 0 then
    percent = math.floor(GetGage() * 100 / GetMaxGage())
  end
  UIGage_jobGage:SetPercent(percent)
end

-- The buttons the status puts up: the character window, the combat and the life skills. A
-- button already shown is left shown.
function StatusOpenButtons()
  for _, uiid in ipairs({UIID_STATUS_BUTTON, UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON}) do
    if not CheckButtonClose(uiid) then
      CheckButtonClose(uiid)
    end
  end
end
