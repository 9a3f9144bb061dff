#pragma once
// The script functions of the post windows: the mail list with its pages, the opened mail with
// its attachments and money, and the mail being written with its ten item slots and money.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void Post_Init(UILuaObject* frame);
// Ten mails a page: rows "SendSubject_0" to "SendSubject_9".
void Post_View(UILuaObject* frame);
void Post_PreviousPage(UILuaObject* frame);
void Post_NextPage(UILuaObject* frame);
void Post_PostPageCount(UILuaObject* frame);
void Post_DetailSend(int32_t mailId);
void Post_MakeMail(UILuaObject* frame);
void PostDetail_Init(UILuaObject* frame);
void PostDetail_View(UILuaObject* frame);
void PostDetail_ClickedMailDelect();
void PostDetail_ItemDoubleClick(UILuaObject* item);
void PostDetail_DelectItem(UILuaObject* frame);
void PostDetail_ItemDragStart(UILuaObject* item);
void PostDetail_clickedMoney();
void SendPost_Init(UILuaObject* frame);
// Sends the mail written: recipient, subject, body, the ten slots and the money typed.
void SendPost_SendMail(UILuaObject* frame);
void SendPost_ItemDrop(UILuaObject* item, UILuaObject* frame);
void SendPost_ItemDoubleClick(UILuaObject* item);
void SendPost_ItemDragStart(UILuaObject* item);
void SendPost_DelectItem(UILuaObject* frame);
void SendPost_AddItem(UILuaObject* frame);
// The shown page of the mail list (tests).
int32_t PostShownPage();
} // namespace LuaGlue
