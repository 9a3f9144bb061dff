#pragma once
// The appearance of one player character (the fields the configuration fills).
#include <cstdint>

struct SPcShape
{
    int32_t tribe;
    int32_t gender;
    int32_t auxValue;
    int32_t headType;
    int32_t hairType;
    int32_t eyeType;
    int32_t earType;
    int32_t helmetEquip;
    int32_t bandEquip;
    int32_t eyeEquip;
    int32_t mouthEquip;
    int32_t earEquip;
    int32_t upperEquip;
    int32_t underEquip;
    int32_t footEquip;
    int32_t handEquip;
    int32_t shoulderEquip;
    int32_t beltEquip;
    int32_t weaponEquip;
    int32_t weaponGuardEquip;
    uint8_t showHelmet;
    int32_t skinColorType;
    int32_t hairColorType;
    int32_t eyeBrowColorType;
    int32_t eyeColorType;

    void SetDefault();
};
