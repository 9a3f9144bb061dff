/*
 * Stores the camera from StartAccumulating until FinishAccumulating clears it; IsAccumulating
 * tests that pointer.
 */
#include "engine/main/NiAccumulator.h"

NiImplementRTTI(NiAccumulator, NiObject);

NiAccumulator::NiAccumulator() : m_pkCamera(nullptr)
{}

NiAccumulator::~NiAccumulator()
{}

void NiAccumulator::StartAccumulating(const NiCamera* pkCamera)
{
    m_pkCamera = pkCamera;
}

void NiAccumulator::FinishAccumulating()
{
    m_pkCamera = nullptr;
}
