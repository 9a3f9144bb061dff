-- Shared by the sample windows: run before each of their handlers.

-- The target's points on its gauge and beside it as a percentage; none while the maximum is
-- not known yet. The window is painted anew: a text paints over what its place held.
function TargetShowPoints(frame, gage, label, points, maximum)
  local percent = 0
  if maximum > 0 then
    percent = math.floor(points * 100 / maximum)
  end
  gage:SetPercent(percent)
  label:SetText(percent .. '%')
  frame:DoRefresh()
end
