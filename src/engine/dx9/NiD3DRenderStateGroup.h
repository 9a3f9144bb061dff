#pragma once
// The frame-buffer states of a pass or shader: Direct3D render states, each either set only or
// set with the previous value saved and later restored. Applied through the render state's
// cache, so only changed values reach the device. Groups and their nodes are pooled.
#include "engine/system/NiMemObject.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer;
class NiDX9RenderState;
template <class T>
class NiD3DObjectPool;

class NiD3DRenderStateGroup : public NiMemObject
{
public:
    NiD3DRenderStateGroup() = default;
    ~NiD3DRenderStateGroup();
    NiD3DRenderStateGroup(const NiD3DRenderStateGroup&) = delete;
    NiD3DRenderStateGroup& operator=(const NiD3DRenderStateGroup&) = delete;

    // A group from the pool (made when the pool is empty).
    static NiD3DRenderStateGroup* GetFreeRenderStateGroup();
    // Pooled groups give their nodes back and return to the pool; others are deleted.
    static void ReleaseRenderStateGroup(NiD3DRenderStateGroup* pkGroup);

    void SetRenderState(unsigned int uiState, unsigned int uiValue, bool bSave);
    void RemoveRenderState(unsigned int uiState);
    bool GetRenderState(unsigned int uiState, unsigned int& uiValue, bool& bSave) const;
    unsigned int GetStateCount() const { return m_uiSetOnlyCount + m_uiSaveCount; }
    unsigned int GetSavedStateCount() const { return m_uiSaveCount; }

    // Sets every state; the saved ones keep the value they replace for RestoreRenderStates.
    void SetRenderStates() const;
    void RestoreRenderStates() const;

    // The renderer whose render state the groups apply through; null unbinds it.
    static void SetD3DRenderer(NiDX9Renderer* pkRenderer);
    static void CreatePools();
    static void DestroyPools();

    struct Node
    {
        unsigned int m_uiState = 0;
        unsigned int m_uiValue = 0;
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
    };

protected:
    Node* Find(unsigned int uiState, bool& bSave) const;
    static void Unlink(Node*& pkHead, Node* pkNode);
    static void PushHead(Node*& pkHead, Node* pkNode);
    void ReleaseNodes();

    bool m_bPooled = false;
    unsigned int m_uiSetOnlyCount = 0;
    Node* m_pkSetOnly = nullptr;
    unsigned int m_uiSaveCount = 0;
    Node* m_pkSave = nullptr;

    static NiDX9Renderer* ms_pkRenderer;
    static IDirect3DDevice9* ms_pkD3DDevice;
    static NiDX9RenderState* ms_pkRenderState;
    static NiD3DObjectPool<NiD3DRenderStateGroup>* ms_pkGroupPool;
    static NiD3DObjectPool<Node>* ms_pkNodePool;
};
