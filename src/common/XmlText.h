#pragma once
// TinyXML steps over a UTF-8 character by the count its lead byte gives, also where a terminator
// cuts the character short, and parses on from there: past the end of the text it was handed.
// Text parsed here has a run of terminators after it that no such step leaves.
#include <tinyxml.h>

#include <cstddef>
#include <string>

// Terminators after the text: the longest character a lead byte names is four bytes, and the
// parser looks at most two bytes past the one it stands on.
inline constexpr size_t XML_TEXT_PADDING = 8;

// Parses the text into the document (which keeps the text's error, if any); the text is the same
// afterwards.
void ParseXmlText(TiXmlDocument& document, std::string& text, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN);
