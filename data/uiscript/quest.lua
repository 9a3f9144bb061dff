-- The quest, talk and notice windows: the board's page and tracking from the quest window.
board_page = 0
function quest_track(frame, name)
  CheckQuestProcess(GetMyQuestEventIndex(), false)
end
