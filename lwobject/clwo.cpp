/*
 * Keeps one model instance's layers, surfaces and motions, works out the pose of a layer at a
 * given time and draws single meshes. Pose data lives either in the layers themselves or in a
 * bound CMatList, and the pose methods go through layer_matrix and bone_array to pick the right
 * one. PlayMotion selects a motion, UpdateLayerMotion then evaluates it into the matrix and
 * palette, and GetLayerMatrix and GetBonePalette hand these out. With several lists on one model,
 * bind the wanted list before any of these calls.
 */
#include "lwobject/clwo.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "platform/d3d8_res.h"

namespace {
// Exactly these three names match, in any letter case; "break2" does, "break3" and null do not.
// UpdateLayerMotion lets such a motion drive whatever layer it is asked about.
bool is_break_motion(const char* name)
{
    return name && (strcasecmp(name, "break1") == 0 || strcasecmp(name, "break2") == 0 ||
                    strcasecmp(name, "breakA") == 0);
}
}  // namespace

CLwo::CLwo() = default;

CLwo::~CLwo()
{
    log_indent();
    for (int i = 0; i < motion_count; ++i)
        if (motions && motions[i]) motions[i]->Release();
    delete[] motions;
    if (base_scene) base_scene->Release();
    delete[] folder;
    delete[] name;
    delete[] surfaces;
    delete[] layers;
    log_unindent();
    LogPrintf("---- Release Lwo(Omo)Model (0x%08x)\n", LogAddr(this));
}

// Layers, surfaces and the companion are duplicated, but motions, base scene and bound list are
// not. The copy therefore has motion_count 0, and PlayMotion finds nothing by name in it. The new
// instance is returned with a reference already taken for the caller.
CLwo* CLwo::CLwoCopy(const CLwo& src)
{
    auto* c = new CLwo();
    c->SetDevice(src.GetDevice());
    c->name = LwoDupText(src.name);
    c->folder = LwoDupText(src.folder);
    if (src.layer_count > 0) {
        c->layers = new CLwoLayers[size_t(src.layer_count)];
        c->layer_count = src.layer_count;
        for (int i = 0; i < src.layer_count; ++i) c->layers[i].Copy(src.layers[i]);
    }
    if (src.surface_count > 0) {
        c->surfaces = new CLwoSurface[size_t(src.surface_count)];
        c->surface_count = src.surface_count;
        for (int i = 0; i < src.surface_count; ++i) c->surfaces[i].Copy(src.surfaces[i]);
    }
    c->current_motion = src.current_motion;
    c->bbox_max = src.bbox_max;
    c->bbox_min = src.bbox_min;
    c->radius = src.radius;
    if (src.companion) c->companion = CLwoCopy(*src.companion);
    c->AddRef();
    return c;
}

int CLwo::GetMeshCount(int layer) const
{
    return layer >= 0 && layer < layer_count ? layers[layer].mesh_count : 0;
}

CMaterial* CLwo::GetMeshMaterial(int layer, int mesh) const
{
    if (mesh < 0 || mesh >= GetMeshCount(layer)) return nullptr;
    const int s = layers[layer].meshes[mesh].surface;
    return s < surface_count ? surfaces[s].material : nullptr;
}

CTex* CLwo::GetMeshTexture(int layer, int mesh) const
{
    if (mesh < 0 || mesh >= GetMeshCount(layer)) return nullptr;
    const int s = layers[layer].meshes[mesh].surface;
    return s < surface_count ? surfaces[s].texture : nullptr;
}

Vector3* CLwo::GetLayerPivot(Vector3* out, int layer) const
{
    if (layer >= 0 && layer < layer_count) *out = layers[layer].pivot;
    else out->Clear();
    return out;
}

// Bone names are compared case-sensitively, unlike motion names.
int CLwo::FindBone(int layer, const char* bone) const
{
    if (!bone || layer < 0 || layer >= layer_count) return -1;
    const CLwoLayers& l = layers[layer];
    for (int i = 0; i < l.bone_count; ++i)
        if (l.bone_names[i] && std::strcmp(l.bone_names[i], bone) == 0) return i;
    return -1;
}

int CLwo::GetBoneCount(int layer) const { return layer >= 0 && layer < layer_count ? layers[layer].bone_count : 0; }

// A layer number past the end also yields the whole model's values, not an error. Either output
// pointer may be null.
float CLwo::GetPlacement(Vector3* max, Vector3* min, int layer) const
{
    if (layer < 0 || layer >= layer_count) {
        if (max) *max = bbox_max;
        if (min) *min = bbox_min;
        return radius;
    }
    if (max) *max = layers[layer].bbox_max;
    if (min) *min = layers[layer].bbox_min;
    return layers[layer].radius;
}

// The bound list's item wins; the layer's own matrix is the fallback when the list is too short or
// has no item there. With a list of 2 items, layer 2 of a 3-layer model uses its own matrix. Null
// means only that the layer number is out of range.
Matrix* CLwo::layer_matrix(int layer) const
{
    if (layer < 0 || layer >= layer_count) return nullptr;
    if (matlist && layer < matlist->count && matlist->items[layer]) return &matlist->items[layer]->matrix;
    return &layers[layer].matrix;
}

// Chooses its source as layer_matrix does, so matrix and palette come from the same place. An
// empty palette gives null with count 0.
Matrix* CLwo::bone_array(int layer, int32_t* count) const
{
    *count = 0;
    if (layer < 0 || layer >= layer_count) return nullptr;
    if (matlist && layer < matlist->count && matlist->items[layer]) {
        *count = matlist->items[layer]->count;
        return *count ? matlist->items[layer]->palette : nullptr;
    }
    *count = layers[layer].palette_count;
    return *count ? layers[layer].palette : nullptr;
}

Matrix* CLwo::GetLayerMatrix(Matrix* out, int layer) const
{
    if (Matrix* m = layer_matrix(layer)) *out = *m;
    else out->SetIdentity();
    return out;
}

Matrix* CLwo::GetBonePalette(int layer, int32_t* count) const
{
    int32_t n = 0;
    Matrix* p = bone_array(layer, &n);
    if (count) *count = p ? n : 0;
    return p;
}

// Resets only the pose now in effect: with a list item bound, the layer's own matrix and palette
// stay as they were.
void CLwo::ResetPose(int layer)
{
    if (layer < 0 || layer >= layer_count) return;
    if (matlist && layer < matlist->count && matlist->items[layer]) {
        matlist->items[layer]->Reset();
        return;
    }
    layers[layer].matrix.SetIdentity();
    for (int i = 0; i < layers[layer].palette_count; ++i) layers[layer].palette[i].SetIdentity();
}

// A running motion is not replaced: while "a" plays, asking for "b" changes nothing until "STOP"
// or a null name clears it. An unknown name is ignored as well.
void CLwo::PlayMotion(const char* motion, float start, int32_t loop)
{
    if (!motion || strcasecmp(motion, "STOP") == 0) {
        current_motion = nullptr;
        if (matlist) matlist->motion = nullptr;
        return;
    }
    // The list's motion is the authority, so another list's choice left in current_motion must not
    // block or allow the start.
    if (matlist) current_motion = matlist->motion;
    if (motion_count == 0 || current_motion) return;
    for (int i = 0; i < motion_count; ++i) {
        CLws* m = motions[i];
        if (!m || strcasecmp(m->GetName(), motion) != 0) continue;
        current_motion = m;
        if (matlist) {
            matlist->motion = m;
            matlist->play_start = start;
            matlist->play_loop = loop;
        }
        m->SetPlay(start, loop);
        return;
    }
}

// When nothing plays, the result is "STOP" and start is left unwritten.
const char* CLwo::GetMotionName(float* start) const
{
    CLws* m = matlist ? matlist->motion : current_motion;
    if (!m) return "STOP";
    if (start) {
        if (matlist) *start = matlist->play_start;
        else m->GetPlay(start, nullptr);
    }
    return m->GetName();
}

// Builds the pose in two steps: the base scene sets the layer matrix, then the motion is combined
// with it or fills the bones. The returned status is that of the last item read, so a motion that
// yields items overrides the base scene's status.
int CLwo::UpdateLayerMotion(float time, int layer)
{
    Matrix* lm = layer_matrix(layer);
    if (!lm) return 0;
    lm->SetIdentity();
    int32_t status = 0;
    SceneItemResult res{};
    if (base_scene) {
        base_scene->ResetItem();
        int idx;
        int32_t st = 0;
        while ((idx = base_scene->NextItem(time, &res, &st)) != -1) {
            status = st;
            if (idx == layer && res.palette) *lm = res.palette[0];
        }
    }
    CLws* m = current_motion;
    if (matlist) {
        m = matlist->motion;
        // The motion object is shared by all lists of this model, so this list's start and loop
        // must be loaded into it before evaluation.
        if (m) m->SetPlay(matlist->play_start, matlist->play_loop);
    }
    if (!m) return status;
    m->ResetItem();
    const bool any = is_break_motion(m->GetName());
    int idx;
    int32_t st = 0;
    bool found = false;
    while ((idx = m->NextItem(time, &res, &st)) != -1) {
        status = st;
        // A break motion stops at its first item, whichever layer that belongs to.
        if (any || idx == layer) {
            found = true;
            break;
        }
    }
    if (!found || !res.palette) return status;
    // One matrix moves the layer as a whole. Otherwise the matrices go to the bones, limited to
    // the smaller count: 20 supplied for 16 bones writes 16.
    if (res.count == 1) {
        Matrix out;
        lm->Multiply(&out, res.palette[0]);
        *lm = out;
    } else {
        int32_t n = 0;
        Matrix* bones = bone_array(layer, &n);
        for (int i = 0; bones && i < res.count && i < n; ++i) bones[i] = res.palette[i];
    }
    return status;
}

// Returns -1 without drawing when the mesh, device or a needed buffer is absent.
int CLwo::DrawMesh(int layer, int mesh, float tween)
{
    if (mesh < 0 || mesh >= GetMeshCount(layer)) return -1;
    C3D* d = GetDevice();
    if (!d) return -1;
    CLwoMesh& m = layers[layer].meshes[mesh];
    CVertices* vb = m.vb2 ? m.vb2 : m.vb;
    if (!vb || !m.ib) return -1;
    if (m.skinned) {
        d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
        // Three stored weights blend four matrices per vertex, the last weight being implied. Both
        // states are switched off after the draw so that unskinned meshes are not blended.
        d->SetRenderState(D3DRS_VERTEXBLEND, 3);
    }
    int r;
    CLwoMesh* other = nullptr;
    if (companion && layer < companion->layer_count && mesh < companion->layers[layer].mesh_count)
        other = &companion->layers[layer].meshes[mesh];
    // Tweening pairs this mesh with the companion's mesh at the same indices; stride, vertex count
    // and index buffer come from this one.
    if (other && other->vb) {
        IDirect3DVertexBuffer8* vbs[2] = {vb->GetBuffer(), other->vb->GetBuffer()};
        r = d->DrawIndexedTween(vbs, 2, vb->GetStride(), vb->GetCount(), tween, m.ib->GetBuffer(), D3DPT_TRIANGLELIST,
                                uint32_t(m.triangle_count));
    } else {
        r = d->DrawIndexed(vb->GetBuffer(), vb->GetStride(), vb->GetCount(), m.ib->GetBuffer(), D3DPT_TRIANGLELIST,
                           uint32_t(m.triangle_count), 0, 0);
    }
    if (m.skinned) {
        d->SetRenderState(D3DRS_VERTEXBLEND, 0);
        d->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    }
    return r;
}

// The list is returned with one reference and is not yet in use; BindSceneItem must select it.
CMatList* CLwo::CreateMatList(CMatList** out)
{
    auto* l = new CMatList();
    l->AddRef();
    l->owner = this;
    l->items = new CMatList::Item*[size_t(layer_count > 0 ? layer_count : 1)];
    for (int i = 0; i < layer_count; ++i) l->items[i] = new CMatList::Item(layers[i].palette_count, 0);
    l->count = layer_count;
    if (out) *out = l;
    return l;
}

void CLwo::BindSceneItem(CMatList* list)
{
    // Null or another model's list leaves the present binding in place. No reference is taken, so
    // the list must outlive its use here.
    if (list && list->owner == this) matlist = list;
}

const char* CLwo::GetFullPath() const
{
    // One buffer serves all instances: the next call overwrites the text, and paths over 511 bytes
    // are cut.
    static char buf[512];
    // Without a folder the name stands alone, as the registries compare it.
    if (folder && *folder) std::snprintf(buf, sizeof buf, "%s/%s", folder, name ? name : "");
    else std::snprintf(buf, sizeof buf, "%s", name ? name : "");
    return buf;
}
