#pragma once
// A horizontal slider: an indicator along a track standing for a position from 0 to a
// maximum, dragged or stepped by a tenth of the range with clicks beside it. Every change by
// the user goes to the parent (message 30) and runs "OnEvent".
#include "client/ui/core/UIControl.h"

constexpr int32_t UIMSG_SLIDER_POS = 30;

class UISlider : public UIControl
{
public:
    UI_DECLARE_WINDOW;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonDblClk(int x, int y) override { OnLButtonDown(x, y); }
    void OnLButtonUp(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    // The "UISlider" element (read after the slider is placed).
    // The track is as long as the slider less 10 pixels.
    UI_DECLARE_LAYOUT(UIControl);

    // Position as given (not clamped); maximum count - 1, or 0 for a count of 0 or less.
    void SetRange(int32_t position, int32_t count);
    int32_t GetPos() const { return m_position; }
    int32_t GetMax() const { return m_maximum; }
    void SetIndicatorImage(const char* fileName) { m_indicatorImage.SetImage(fileName, false); }
    void SetIndicator(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height, int32_t range);
    void SetWallpaper(const char* fileName, int x, int y, bool tile);
    // Where the indicator's left edge stands, in the slider's coordinates.
    int32_t GetIndicatorX() const;
    bool IsDragging() const { return m_bDragging; }

private:
    void ChangePosition(int32_t position);

    UIWallpaperImage m_wallpaper;
    UIImage m_indicatorImage;
    int32_t m_offsetX = 2;
    int32_t m_offsetY = 2;
    int32_t m_range = 10;
    int32_t m_indicatorWidth = 10;
    int32_t m_indicatorHeight = 15;
    int32_t m_position = 0;
    int32_t m_maximum = 0;
    bool m_bDragging = false;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    int32_t m_pressPosition = 0;
    // The "dummypos" a layout gave (0 and 0 when none): written back as read.
    int32_t m_layoutPosition = 0;
    int32_t m_layoutCount = 0;
};
