#pragma once
// What the NSF grammar's actions do: each builds into the shader of the parse context and
// reports what it cannot build. Strings passed in stay the caller's.
#include <cstdint>

char* NSFCutDescription(char* pcText);
// Appends the second text to the first (whose buffer is at least NSF_QUOTE_MINIMUM + 1 bytes)
// and frees the second; the result is cut to the longest description kept.
char* NSFJoinDescription(char* pcText, char* pcMore);

void NSFBeginShader(const char* pcName);
void NSFSetShaderDescription(const char* pcText);
void NSFEndShader();

void NSFPushFloat(float fValue);
// Empties the float list and both range lists.
void NSFClearLists();
void NSFPushLow(float fValue);
void NSFPushHigh(float fValue);
void NSFPushRange(float fLow, float fHigh);
void NSFSetRangePresent(bool bPresent);

void NSFBeginAttributeTable(bool bGlobal);
void NSFEndAttributeTable();
void NSFAddBool(const char* pcName, int32_t iArtist, uint8_t ucValue);
void NSFAddUnsignedInt(const char* pcName, int32_t iArtist, uint32_t uiValue);
// Float (4), point2-4 (5-7), 3x3 matrix (8) and transform (9) from the float list.
void NSFAddFloats(uint32_t uiType, const char* pcName, int32_t iMultiplicity, int32_t iArtist);
void NSFAddColor(const char* pcName, int32_t iArtist);
// iSlot -1: the next implicit slot.
void NSFAddTexture(const char* pcName, int32_t iArtist, int32_t iSlot, const char* pcFile);

void NSFBeginObjectTable();
void NSFEndObjectTable();
void NSFAddObject(const char* pcName, int32_t iType, int32_t iIndex);

// The block goes to the current pass, else the current implementation, else the shader.
void NSFBeginUserData(const char* pcName);
void NSFEndUserData();
void NSFAddUserDataInt(const char* pcKey, int32_t iValue);
void NSFAddUserDataBool(const char* pcKey, uint8_t ucValue);
void NSFAddUserDataFloats(const char* pcKey);
void NSFAddUserDataText(const char* pcKey, const char* pcText);

// ---- packing definitions ----
void NSFBeginPackingDef(const char* pcName);
void NSFEndPackingDef();
void NSFSetPackingStream(int32_t iStream);
void NSFSetPackingFixedFunction(uint8_t ucFixed);
// The tesselator, usage and usage index of the entry being read (defaults 0, 14, 0).
void NSFSetPackingUsage(uint32_t uiTesselator, uint32_t uiUsage, int32_t iUsageIndex);
void NSFResetPackingUsage();
void NSFAddPackingEntry(uint32_t uiInput, int32_t iRegister, uint32_t uiType);
void NSFReferencePackingDef(const char* pcName);

// ---- implementations and requirements ----
void NSFBeginImplementation(const char* pcName);
void NSFSetImplementationDescription(const char* pcText);
void NSFEndImplementation();
void NSFSetClassName(const char* pcName);
void NSFBeginRequirements();
void NSFEndRequirements();
// 0 vertex, 1 pixel (given as scanned), 3 user version.
void NSFSetRequiredVersion(unsigned int uiKind, int32_t iVersion);
void NSFSetRequiredPlatforms(uint32_t uiFlags);
void NSFSetRequiredFlag(const char* pcName, uint8_t ucValue);
void NSFSetBonesPerPartition(int32_t iBones);
void NSFSetBinormalTangentUVSource(int32_t iSource);
void NSFSetBinormalTangentMethod(uint32_t uiMethod);
void NSFReportDeprecatedTangentMethod();
// The platform flag of a platform name (case ignored); 0 for names of no platform.
uint32_t NSFPlatformFlag(const char* pcName);

// ---- render states and pending state entries ----
void NSFBeginRenderStates();
void NSFEndRenderStates();
void NSFRenderStateNamed(const char* pcState, const char* pcValue);
void NSFRenderStateValue(const char* pcState, uint32_t uiValue);
void NSFRenderStateAttribute(const char* pcState);
void NSFSetPendingState(uint32_t uiState, uint32_t uiValue, bool bUseMapValue);
void NSFInvalidatePendingState();
void NSFApplyPendingState(bool bSave);

// ---- passes and programs ----
void NSFBeginPass();
void NSFEndPass();
void NSFSetProgramKind(unsigned int uiKind);
void NSFSetPlatformMask(uint32_t uiMask);
// Short form: the file for every platform, then the entry point and target when given.
void NSFSetProgramShort(unsigned int uiKind, const char* pcFile, const char* pcEntry, const char* pcTarget);
// Block form, for the program kind of the open block.
void NSFSetProgramFile(const char* pcFile);
void NSFSetProgramEntryPoint(const char* pcEntry);
void NSFSetProgramTarget(const char* pcTarget);
void NSFSetSoftwareVP(uint8_t ucValue);

// ---- constant maps ----
// uiKind 0: a vertex map, 1: a pixel map, in the current pass or else the current implementation.
void NSFBeginConstantMap(unsigned int uiKind);
void NSFEndConstantMap();
void NSFBeginMapPlatformBlock(uint32_t uiPlatforms);
void NSFEndMapPlatformBlock();
// uiBone 0-3: "BoneMatrix3", "BoneMatrix4", "SkinBoneMatrix3", "SkinBoneMatrix4".
void NSFAddBoneMatrixEntry(unsigned int uiBone, const char* pcVariable, int32_t iRegister, int32_t iExtra,
                           int32_t iBones);
void NSFAddDefinedEntry(const char* pcKey, const char* pcVariable, int32_t iRegister, int32_t iExtra);
void NSFAddObjectEntry(const char* pcLocalName, const char* pcMapping, const char* pcVariable, int32_t iRegister);
void NSFAddAttributeEntry(const char* pcName, int32_t iRegister, int32_t iCount, int32_t iExtra, bool bGlobal);
// The values are the float list.
void NSFAddConstantEntry(const char* pcName, int32_t iRegister, int32_t iCount);
void NSFAddOperatorEntry(const char* pcKey, int32_t iRegister, int32_t iCount, const char* pcFirst, uint32_t uiOperator,
                         const char* pcSecond, bool bInverse, bool bTranspose);

// ---- texture stages, samplers and textures ----
void NSFBeginStage(int32_t iStage);
// iStage -1: the stage one past the highest in use.
void NSFBeginSampler(int32_t iStage, const char* pcName);
void NSFEndStage();
void NSFBeginTexture(int32_t iTexture, const char* pcName);
void NSFEndTexture();
// Texture sources of the current stage, or of the current texture.
void NSFSourceMap(uint32_t uiMap);
void NSFSourceDecal(int32_t iDecal);
void NSFSourceAttribute(const char* pcName);
void NSFSourceObject(const char* pcName);
void NSFSetStageState(uint32_t uiState, uint32_t uiValue);
void NSFReportDeprecatedStageConstant();
void NSFSetTexCoordIndex(uint32_t uiValue, bool bUseMapIndex);
void NSFSetTextureTransformFlags(uint32_t uiValue);
void NSFSetTransformGlobal(uint32_t uiKind, const char* pcName);
// The sixteen values are the float list.
void NSFSetTransformConstant(uint32_t uiKind);
// iValue -1: a deprecated value; -2: "USEMAPVALUE".
void NSFSetSamplerChoice(uint32_t uiState, int32_t iValue);
void NSFSetSamplerState(uint32_t uiState, uint32_t uiValue);
void NSFReportDeprecatedSamplerState(const char* pcName);
