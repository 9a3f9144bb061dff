#pragma once
// The script functions of the stuff-making window: the recipe tree of the learned processing
// skills, the material list, the five processing slots with their up, down and all buttons,
// the product, and the requests that prepare, fill, start and cancel a processing.
#include <cstdint>

class UILuaObject;
class UITreeControl;

namespace LuaGlue
{
void StuffMake_Init(UILuaObject* frame);
void StuffMake_RefreshStuffMake(UILuaObject* frame);
void StuffMake_SelectStuffMaking(UILuaObject* frame);
void StuffMake_Drop(UILuaObject* frame);
void StuffMake_DragStart(UILuaObject* item, UILuaObject* frame);
void StuffMake_ItemDragStart(UILuaObject* item);
void StuffMake_StuffMakeClose();
void StuffMake_UpStuffItem(UILuaObject* frame, int32_t index);
void StuffMake_DownStuffItem(UILuaObject* frame, int32_t index);
void StuffMake_AllStuffItem(UILuaObject* frame, int32_t index);
void StuffMake_StuffMakingStart(UILuaObject* frame);
void StuffMake_ItemClick(UILuaObject* item);
void StuffMake_ItemDrop(UILuaObject* frame);
void StuffMake_StuffItemRClick(UILuaObject* item);
void StuffMake_SelectAble(UILuaObject* frame);
void StuffMake_SelectUnable(UILuaObject* frame);

// The recipe tree of the making windows: the learned skills whose skill record has the status
// type, grouped under their making group's title in ascending group id, each with its skill id
// as the item's value. Skills the making table does not list are reported once and left out.
void MakingFillRecipeTree(UITreeControl* tree, int32_t statusType);
// Whether closing the stuff-making window cancels a prepared recipe (tests).
bool StuffMakeIsRefreshed();
} // namespace LuaGlue
