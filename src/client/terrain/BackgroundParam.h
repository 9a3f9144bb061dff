#pragma once
// A section map's background parameters: its sky, fog and global lights at the four times of day
// (Noon, Dusk, MidNight, Dawn), the music of each time, and the current values blended between
// two of them by the sky's time-of-day band.
#include "client/terrain/BackgroundRecords.h"

#include <cstdint>

class NiFogProperty;
class NiLight;
class TiXmlElement;

class CRenderer;

class CBackGroundParam
{
public:
    enum
    {
        TIME_NOON = 0,
        TIME_DUSK = 1,
        TIME_MIDNIGHT = 2,
        TIME_DAWN = 3,
        TIME_IDX_COUNT = 4
    };

    // The times a band (0 to 4) blends from and to.
    static void GetBandTimes(int32_t band, int32_t& from, int32_t& to);

    // Loader thread.
    void ReadBackGroundRoot(const TiXmlElement* parent, int32_t revision);
    void ReadFogParam(const TiXmlElement* parent, int32_t revision, NiFogProperty* fog);
    void ResetLights();
    void SetCharacterAmbient(int32_t time, float r, float g, float b);
    void SetCharacterDiffuse(int32_t time, float r, float g, float b);
    // The steps of global light k from its "Light" element; source gives the character light's
    // colours where the element has none.
    void ReadLightSteps(const TiXmlElement* light, int32_t revision, int32_t k, const NiLight* source);
    void ReadBgmTimes(const TiXmlElement* root, int32_t revision);
    // The music file beside a section-map file: its name with "bgm" for its last three characters.
    void ReadBgmFile(const char* sectionMapFileName, int32_t revision);

    // Main thread, every frame.
    void BlendBackground(float x, int32_t from, int32_t to);
    // The developer overlay's line of the current fog colour, one row below the counter.
    void DrawFogStats(CRenderer* renderer, int32_t& row) const;
    void BlendFog(float x, int32_t from, int32_t to);
    void BlendLights(float x, int32_t from, int32_t to);
    void ApplyLight0(NiLight* light, bool update) const;
    void ApplyLight1(NiLight* light) const;
    void ApplyLight2(NiLight* light) const;
    void ApplyLight3(NiLight* light) const;
    void ApplyLight4(NiLight* light, bool update) const;
    void ApplyLight5(NiLight* light, bool update) const;
    void ApplyLight6(NiLight* light, bool update) const;
    void ApplyLight7(NiLight* light, bool update) const;
    void ApplyLight8(NiLight* light) const;

    // The current (blended) values and the steps.
    SBackGroundParamRecord m_background;
    SBackGroundParamRecord m_backgroundSteps[TIME_IDX_COUNT];
    SCharacterLightRecord m_character;
    SCharacterLightRecord m_characterSteps[TIME_IDX_COUNT];
    SFogRecord m_fog;
    SFogRecord m_fogSteps[TIME_IDX_COUNT];
    SStepLightRecord m_light0;
    SStepLightRecord m_light0Steps[TIME_IDX_COUNT];
    SAmbientLightRecord m_light1;
    SAmbientLightRecord m_light1Steps[TIME_IDX_COUNT];
    SAmbientLightRecord m_light3;
    SAmbientLightRecord m_light3Steps[TIME_IDX_COUNT];
    SStepLightRecord m_light4;
    SStepLightRecord m_light5;
    SStepLightRecord m_light6;
    SStepLightRecord m_light6Steps[TIME_IDX_COUNT];
    SStepLightRecord m_light7;
    SStepLightRecord m_light7Steps[TIME_IDX_COUNT];
    SAmbientLightRecord m_light8;
    SAmbientLightRecord m_light8Steps[TIME_IDX_COUNT];
    bool m_bFog = true;
};

// The sky's per-frame blend of a map's parameters: band and factor choose the times, then the
// background, the fog and the lights are blended.
void ApplyBackgroundParamByTime(CBackGroundParam& param, int32_t band, float x);
