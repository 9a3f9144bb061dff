-- The player status window: gauge, level, buttons and its place on the screen.
function StatusInit()
  LoadXmlFrameLocation(Frame, UIID_STATE)
  PlayerStatusView(Frame)
  CheckBrokenItem(Frame)
  LogConsole('hp ' .. GetPlayerHp() .. '/' .. GetPlayerMaxHp() .. ' gauge ' .. GetGage() .. '/' .. GetMaxGage())
  StatusOpenButtons()
end

-- The buttons beside the status: the character window, the combat and the life skills. A
-- button already shown is left shown.
function StatusOpenButtons()
  for _, uiid in ipairs({UIID_STATUS_BUTTON, UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON}) do
    if not CheckButtonClose(uiid) then
      CheckButtonClose(uiid)
    end
  end
end
