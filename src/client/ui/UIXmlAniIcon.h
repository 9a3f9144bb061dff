#pragma once
// A sprite-sheet animation from the ani-image table, played frame by frame on the icon's own
// surface: each frame lasts its time, may place the icon and shows one cell of the sheet. A new
// icon is hidden; scripts start, stop, pause and resume it.
#include "client/tables/MenuInfo.h"
#include "client/ui/core/UIControl.h"
#include "client/ui/core/UISpriteSheet.h"

#include <vector>

class UIXmlAniIcon : public UIControl
{
public:
    UIXmlAniIcon();
    ~UIXmlAniIcon() override;

    void CreateLuaObject() override;
    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override {}
    int Process(float elapsed) override;
    // "UIXmlAniIcon": "aniName" (required) and "defaultShow", before Create.
    void LoadWindowXml(TiXmlElement* element) override;
    void LoadClassXml(TiXmlElement* element) override { LoadClassXmlBase(element); }
    // Writes nothing of its own, as it reads its animation from the table.
    void SaveXml(TiXmlElement*) override {}
    void PreDraw() override {}
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;

    void StartAni();
    void StopAni();
    void PauseAni() { m_stopped = 1; }
    void ResumeAni() { m_stopped = 0; }
    void SetLoof(int loop) { m_loop = loop; }
    // False (after the report) when the table has no such record or its sheet does not load.
    bool LoadAniByName(const char* name);
    bool LoadAniById(int32_t typeId);
    // The record itself, for an icon whose animation does not come from the table.
    bool LoadAni(const SAniImageInfo& info);
    void MoveWithOffset(int x, int y);

    int GetFrameIndex() const { return m_frameIndex; }
    float GetFrameTime() const { return m_frameTime; }
    bool IsStopped() const { return m_stopped != 0; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    UISpriteSheet& GetSprite() { return m_sprite; }

private:
    int m_loop = 0;
    int m_stopped = 0;
    int m_frameIndex = 0;
    float m_frameTime = 0.0f;
    int m_offsetX = 0;
    int m_offsetY = 0;
    UISpriteSheet m_sprite;
    std::vector<SAniImageFrame> m_frames;
};
