#pragma once
// The command words a typed chat line may begin with ("/w", "/p", "/g", ...): each picks a
// chat channel or an action, told apart by its chat command type.
#include <cstdint>

// The type of the command word (a zero-terminated code page 949 string: the first word of the
// line); 0 when it is no command word. The match is exact and case-sensitive.
int32_t GetChatCommandType(const char* word);
