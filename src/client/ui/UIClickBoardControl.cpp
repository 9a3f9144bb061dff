/*
 * Maps picture numbers to image names read from the layout and swaps the wallpaper when another
 * number is asked for. The board record is stored beside the map, and its imageIndex may name a
 * number that has no picture.
 */
#include "client/ui/UIClickBoardControl.h"

#include "client/ui/core/UIXmlLayout.h"
#include "client/util/XmlUtil.h"

#include <tinyxml.h>

int UIClickBoardControl::Create(int x, int y, int width, int height, UIWindow* parent)
{
    const int result = UIWallpaper::Create(x, y, width, height, parent);
    SetClassName("UIClickBoardControl");
    return result;
}

void UIClickBoardControl::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlOf<UIWallpaper>(element, "UIClickBoardControl");
    if (!own)
        return;
    int32_t next = 0;
    for (TiXmlElement* child = own->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // Layouts are data: the pictures a board may number are bounded.
        if (next >= kUILayoutMaxBuiltControls)
            break;
        // A child without a name uses up no number: with names on the first and third child, those
        // become 0 and 1.
        if (const char* name = ReadXmlText(child, "imageName"))
            m_images[next++] = name;
    }
}

void UIClickBoardControl::SaveXml(TiXmlElement* element)
{
    UIWallpaper::SaveXml(element);
    TiXmlElement own("UIClickBoardControl");
    // The map runs in ascending number order, which is what lets the load count them again from 0.
    for (const auto& image : m_images)
    {
        TiXmlElement picture("Image");
        WriteXmlText(&picture, "imageName", image.second.c_str());
        own.InsertEndChild(picture);
    }
    element->InsertEndChild(own);
}

bool UIClickBoardControl::ShowImage(int32_t n)
{
    // Looked up with find, since operator[] would add an empty picture for an unknown number.
    auto found = m_images.find(n);
    if (found == m_images.end())
        return true;
    SetWallpaper(found->second.c_str(), m_x, m_y, m_wallpaper.m_tile);
    return false;
}

void UIClickBoardControl::SetImageIndex(int32_t n)
{
    m_board.imageIndex = n;
    ShowImage(n);
}

void UIClickBoardControl::SetBoard(const SClickBoardInfo* board)
{
    if (!board)
        return;
    // Compare before the copy below overwrites the old number; an unchanged number leaves the
    // wallpaper alone.
    if (board->imageIndex != m_board.imageIndex)
        ShowImage(board->imageIndex);
    m_board = *board;
}
