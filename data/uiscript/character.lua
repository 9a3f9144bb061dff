-- The character window and the experience pop-ups.

-- Levels, jobs, points and statistics as the game state has them; the points handed out so far
-- start again from the points granted, so the confirmation hides.
function CharacterView()
  UIStaticText_name:SetText(GetPlayerFullName() or '')
  uiEquip_CharacterStatusView(Frame)
  InitCharacterStatus(Frame)
  pcInfo_max_SetPlayerJobLevel(UIStaticText_jobLevel)
  UIStaticText_hp:SetText(GetPlayerHp() .. ' / ' .. GetPlayerMaxHp())
  UIStaticText_mp:SetText(GetPlayerMp() .. ' / ' .. GetPlayerMaxMp())
  UIStaticText_lp:SetText(GetPlayerLp() .. ' / ' .. GetPlayerMaxLp())
  SetButtonMode(Frame, 0, false)
end

-- One life status point added to or taken back from a statistic; the confirmation shows while
-- something is to be sent.
function CharacterLifePoint(setPoint, value, plus)
  SetButtonMode(Frame, 0, setPoint(value, UIStaticText_statuslife, plus) == 1)
end

function CharacterSendLifePoints()
  SendLifeStatusPoint()
  SetButtonMode(Frame, 0, false)
end

-- A pop-up's level, experience and bar.
function ExpPopupShow(level, exp, maximum)
  local percent = 0
  if maximum > 0 then
    percent = math.floor(exp * 100 / maximum)
  end
  UIStaticText_level:SetText('Lv.' .. level)
  UIStaticText_exp:SetText(exp .. ' / ' .. maximum)
  UIStaticText_percent:SetText(percent .. '%')
  UIGage_expGage:SetPercent(percent)
end
