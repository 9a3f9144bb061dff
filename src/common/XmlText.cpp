/*
 * Pads the string before handing it to TinyXML, then cuts the padding off again.
 */
#include "common/XmlText.h"

void ParseXmlText(TiXmlDocument& document, std::string& text, TiXmlEncoding encoding)
{
    const size_t length = text.size();
    text.append(XML_TEXT_PADDING, '\0');
    document.Parse(text.c_str(), nullptr, encoding);
    text.resize(length);
}
