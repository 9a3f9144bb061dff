#pragma once
// The picture of a click board (the board window "UIClickBoard.xml" shown over a map target):
// a wallpaper that switches between the numbered pictures of its layout and keeps the board's
// map-target record, which the board's scripts read.
#include "client/ui/core/UIWallpaper.h"

#include <cstdint>
#include <map>
#include <string>

// The board's record: the picture number shown, a second value, three texts (the second is
// the board's text) and seven values (the first the entry flag, the fourth and fifth the
// identity pair of the board's world object, the sixth and seventh a second pair).
struct SClickBoardInfo
{
    int32_t imageIndex = 0;
    int32_t value = 0;
    std::string texts[3];
    int32_t values[7] = {0, 0, 0, 0, 0, 0, 0};
};

class UIClickBoardControl : public UIWallpaper
{
public:
    // The wallpaper's, then the numbered pictures: each child of "UIClickBoardControl" with an
    // "imageName" takes the next number from 0.
    // The wallpaper's and the numbered pictures in their order, so they read back the same.
    UI_DECLARE_LAYOUT(UIControl);

    // True when the number has no picture (the picture then stays).
    bool ShowImage(int32_t n);
    void SetImageIndex(int32_t n);
    void SetBoard(const SClickBoardInfo* board);
    const SClickBoardInfo& GetBoard() const { return m_board; }
    void SetObjectId(int32_t a, int32_t b)
    {
        m_board.values[3] = a;
        m_board.values[4] = b;
    }
    void GetObjectId(int32_t& a, int32_t& b) const
    {
        a = m_board.values[3];
        b = m_board.values[4];
    }
    void SetSecondPair(int32_t a, int32_t b)
    {
        m_board.values[5] = a;
        m_board.values[6] = b;
    }
    void GetSecondPair(int32_t& a, int32_t& b) const
    {
        a = m_board.values[5];
        b = m_board.values[6];
    }
    const std::map<int32_t, std::string>& GetImages() const { return m_images; }

private:
    std::map<int32_t, std::string> m_images;
    SClickBoardInfo m_board;
};
