#pragma once
// A source texture of six faces.
#include "engine/main/NiSourceTexture.h"

class NiRenderer;

NiSmartPointer(NiSourceCubeMap);

class NiSourceCubeMap : public NiSourceTexture
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;

public:
    enum FaceID
    {
        FACE_POS_X = 0,
        FACE_NEG_X = 1,
        FACE_POS_Y = 2,
        FACE_NEG_Y = 3,
        FACE_POS_Z = 4,
        FACE_NEG_Z = 5,
        FACE_NUM = 6
    };

    NiSourceCubeMap();
    ~NiSourceCubeMap() override;

    static NiSourceCubeMap* Create(const NiFixedString& kFilename, NiRenderer* pkRenderer,
                                   const FormatPrefs& kPrefs = ms_kDefaultPrefs);

    void LoadPixelDataFromFile() override;
    bool CreateRendererData() override;

    // One image of six faces from six single-face images; a face whose format, size or level
    // count differs from the first face's is left empty. Null without a first face.
    static NiPixelData* AssembleFaces(NiPixelData* const* ppkFaces);

protected:
    void LoadLegacyBinary(NiStream& kStream);
};
