#pragma once
// The speech balloon over a speaking character: a nine-piece frame with a tail picture centred
// under it, the speaker's identity and the two talk times its scripts keep.
#include "client/ui/core/UIWallpaperTiled.h"

class UITalkBalloon : public UIWallpaperTiled
{
public:
    UI_DECLARE_WINDOW;
    // After the nine pieces, the "UITalkBalloon" element's "UIWallpaper" child is the tail.
    UI_DECLARE_LAYOUT(UIControl);

    void SetSpeaker(int a, int b)
    {
        m_speakerId[0] = a;
        m_speakerId[1] = b;
    }
    void GetSpeaker(int& a, int& b) const
    {
        a = m_speakerId[0];
        b = m_speakerId[1];
    }
    int GetTailHalfHeight() const { return m_tailHalfHeight; }
    // Half the height of the frame's pictures (the first corner's), the room its edge takes.
    int GetEdgeSize()
    {
        int w = 0;
        int h = 0;
        GetPiece(0).GetSize(w, h);
        return h / 2;
    }
    void SetTailPicture(const char* fileName);
    UIWallpaperImage& GetTailPicture() { return m_tailPicture; }
    void SetTalkStartTime(int t) { m_talkStartTime = t; }
    int GetTalkStartTime() const { return m_talkStartTime; }
    void SetTalkEndTime(int t) { m_talkEndTime = t; }
    int GetTalkEndTime() const { return m_talkEndTime; }

private:
    void UpdateTailHalfHeight();

    UIWallpaperImage m_tailPicture;
    int m_tailHalfHeight = 0;
    int m_speakerId[2] = {-1, -1};
    int m_talkStartTime = 0;
    int m_talkEndTime = 0;
};
