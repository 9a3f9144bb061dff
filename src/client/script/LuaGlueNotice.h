#pragma once
// The script functions of the windows that show themselves for a while: the logo scaled to the
// screen, the subtitle notice, the area notice with its fade and the object brief tooltip with
// the name, level and kind of the object the player attends to.
class UILuaObject;

namespace LuaGlue
{
void Logo_Init(UILuaObject* frame);
void notifySubtitles_Init();
void notifySubtitles_Update(UILuaObject* frame);
void objectBriefTooltip_Init(UILuaObject* frame);
void objectBriefTooltip_Update(UILuaObject* frame);
void objectBriefTooltip_ResetFadeTime(UILuaObject* frame);
void objectBriefTooltip_Refresh(UILuaObject* frame);
void notifyAreaInfo_Init(UILuaObject* frame);
void notifyAreaInfo_Update(UILuaObject* frame);
void notifyAreaInfo_Refresh(UILuaObject* frame);
// The alpha the area notice and the brief tooltip were given last (tests).
float NoticeAreaAlpha();
float NoticeBriefAlpha();
} // namespace LuaGlue
