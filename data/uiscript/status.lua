-- The player status window: gauge, level, buttons and its place on the screen.
function StatusInit()
  LoadXmlFrameLocation(Frame, UIID_STATE)
  PlayerStatusView(Frame)
  CheckBrokenItem(Frame)
  LogConsole('hp ' .. GetPlayerHp() .. '/' .. GetPlayerMaxHp() .. ' gauge ' .. GetGage() .. '/' .. GetMaxGage())
end
