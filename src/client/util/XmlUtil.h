#pragma once
// Numbers and small vectors in XML attributes. A vector is one attribute whose value holds
// the numbers separated by blanks. The formats are those of the game's files; numbers are
// read and printed in the "C" locale whatever the user's locale.
//
// A reader returns the attribute's text, or null when there is no such attribute (the
// outputs are then left alone). A present attribute is scanned with its format: outputs
// whose numbers are missing or malformed keep their values, and scanning stops at the first
// one that fails. Texts stay code page 949 bytes: documents are parsed with
// TIXML_ENCODING_LEGACY so that no byte is converted.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tinyxml.h>

const char* ReadXmlText(const TiXmlElement* element, const char* name);
const char* ReadXmlInt(const TiXmlElement* element, const char* name, int32_t& value);
const char* ReadXmlInt2(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b);
const char* ReadXmlInt3(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c);
const char* ReadXmlInt4(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c, int32_t& d);
const char* ReadXmlFloat(const TiXmlElement* element, const char* name, float& value);
const char* ReadXmlFloat2(const TiXmlElement* element, const char* name, float& a, float& b);
const char* ReadXmlFloat3(const TiXmlElement* element, const char* name, float& a, float& b, float& c);
const char* ReadXmlFloat4(const TiXmlElement* element, const char* name, float& a, float& b, float& c, float& d);
const char* ReadXmlFloatInt3(const TiXmlElement* element, const char* name, float& f, int32_t& a, int32_t& b,
                             int32_t& c);

// The integer attributes of a record, each read as ReadXmlInt reads it, in the order given.
struct XmlIntField
{
    const char* name;
    int32_t* value;
};
void ReadXmlInts(const TiXmlElement* element, std::initializer_list<XmlIntField> fields);

// Writers set the attribute (replacing one of the same name) to the printed values: "%d"
// for integers, "%f" for floats (1.5 is "1.500000").
void WriteXmlText(TiXmlElement* element, const char* name, const char* text);
void WriteXmlInt(TiXmlElement* element, const char* name, int32_t value);
void WriteXmlInt2(TiXmlElement* element, const char* name, int32_t a, int32_t b);
void WriteXmlInt3(TiXmlElement* element, const char* name, int32_t a, int32_t b, int32_t c);
void WriteXmlInt4(TiXmlElement* element, const char* name, int32_t a, int32_t b, int32_t c, int32_t d);
void WriteXmlFloat(TiXmlElement* element, const char* name, float value);
void WriteXmlFloat2(TiXmlElement* element, const char* name, float a, float b);
void WriteXmlFloat3(TiXmlElement* element, const char* name, float a, float b, float c);
void WriteXmlFloat4(TiXmlElement* element, const char* name, float a, float b, float c, float d);
void WriteXmlFloatInt3(TiXmlElement* element, const char* name, float f, int32_t a, int32_t b, int32_t c);

// The integer attributes of a record, each written as WriteXmlInt writes it, in the order given.
struct XmlIntValue
{
    const char* name;
    int32_t value;
};
void WriteXmlInts(TiXmlElement* element, std::initializer_list<XmlIntValue> values);

// Writes the document next to the file first and renames it over the file only when the
// whole document was written; the old file is kept when anything fails. False on failure.
bool SaveDocumentReplacing(const TiXmlDocument& document, const std::string& path);
