#pragma once
// The render layer's camera.

class CCamera
{
public:
    virtual ~CCamera() = default;

    void SetOrthographic(bool orthographic) { m_bOrthographic = orthographic; }
    bool IsOrthographic() const { return m_bOrthographic; }

private:
    bool m_bOrthographic = false;
};
