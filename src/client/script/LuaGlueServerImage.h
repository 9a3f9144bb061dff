#pragma once
// The script functions of the server's picture windows: the small one shown unchanged and the
// full-screen one that holds for a second and then fades, each closed when its time is up.
class UILuaObject;

namespace LuaGlue
{
void serverImage_Init(UILuaObject* frame);
void serverImage_Update(UILuaObject* frame);
void serverImageFull_Init(UILuaObject* frame);
void serverImageFull_Update(UILuaObject* frame);
// The alpha the full window was given last (tests).
float ServerImageFullAlpha();
} // namespace LuaGlue
