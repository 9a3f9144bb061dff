#include "client/tables/PcShape.h"

void SPcShape::SetDefault()
{
    tribe = 0;
    gender = 0;
    auxValue = -1;
    headType = hairType = eyeType = earType = 0;
    helmetEquip = bandEquip = eyeEquip = mouthEquip = earEquip = -1;
    upperEquip = underEquip = footEquip = handEquip = shoulderEquip = beltEquip = -1;
    weaponEquip = weaponGuardEquip = -1;
    showHelmet = 1;
    skinColorType = hairColorType = eyeBrowColorType = eyeColorType = 0;
}
