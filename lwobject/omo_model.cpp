// The engine's own model files (".omo"): surfaces, layers of ready-made meshes, bone names and
// the motions of a skinned model.
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "lwobject/clwo.h"
#include "engine/cmaterial.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "lwobject/lwo_io.h"
#include "lwobject/lwo_model.h"
#include "lwobject/lws_scene.h"
#include "lwobject/omo_format.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"

namespace {
// Holds the models created with a non-zero share, which FindOmoModel searches.
Registry g_omo_registry;
// Set by each CreateOmoModel call that goes on to open a file; a call answered from the registry
// leaves it alone.
C3D* g_omo_device = nullptr;

// Copies 15 bytes and terminates them, so a field without a terminator is cut to 15 characters. An
// empty field gives null, which callers must expect.
char* name_copy(const char (&field)[16])
{
    char buf[16];
    std::memcpy(buf, field, 15);
    buf[15] = 0;
    return buf[0] ? LwoDupText(buf) : nullptr;
}

using OmoFile = BoundedFile;

// Four floats of a packed record, copied out (they may lie misaligned).
ColorF colour(const void* p)
{
    float c[4];
    std::memcpy(c, p, sizeof c);
    return ColorF{c[0], c[1], c[2], c[3]};
}

// Reads everything after the header; false for a file whose counts or indexes do not fit.
bool read_body(C3D* device, OmoFile& in, const OmoHeader& h, CLwo* model, const char* path)
{
    const bool skinned = (h.flags & 1) != 0;
    for (int i = 0; i < model->surface_count; ++i) {
        OmoSurface rec;
        if (!in.read(&rec, sizeof rec)) return false;
        CLwoSurface& s = model->surfaces[i];
        s.name = name_copy(rec.name);
        s.name2 = name_copy(rec.name2);
        s.material = CreateMaterial(device);
        // A surface whose material could not be created stays without one, and loading goes on.
        if (s.material) {
            s.material->SetDiffuse(colour(&rec.diffuse));
            s.material->SetSpecular(colour(&rec.specular));
            s.material->SetAmbient(colour(&rec.ambient));
            s.material->SetEmissive(colour(&rec.emissive));
            s.material->SetPower(rec.power);
        }
        // Texture names are relative to the model's folder, so CreateOmoModel must set folder
        // before it calls read_body.
        char* tex = name_copy(rec.texture);
        if (tex) {
            char tpath[300];
            if (model->folder) std::snprintf(tpath, sizeof tpath, "%s/%s", model->folder, tex);
            else std::snprintf(tpath, sizeof tpath, "%s", tex);
            s.texture_path = tex;
            s.texture = CreateTextureFromFile(device, tpath, 0, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT, D3DX_FILTER_POINT,
                                              ColorF{1, 0, 1, 1}, 0);
        }
    }
    for (int li = 0; li < model->layer_count; ++li) {
        OmoLayer rec;
        if (!in.read(&rec, sizeof rec)) return false;
        // Checked before the arrays are allocated, so a bad count cannot ask for huge memory.
        // Dividing the bytes left avoids overflow in a product: with 160 bytes left, at most 10
        // meshes or 10 bone names pass.
        if (rec.mesh_count < 0 || rec.bone_count < 0 || rec.mesh_count > in.left / int(sizeof(OmoMesh)) ||
            rec.bone_count > in.left / 16) {
            LogPrintf("!CreateOmoModel: layer %d counts %d/%d do not fit (%s)\n", li, rec.mesh_count, rec.bone_count,
                      path);
            return false;
        }
        CLwoLayers& l = model->layers[li];
        l.name = name_copy(rec.name);
        l.pivot.Set(rec.pivot[0], rec.pivot[1], rec.pivot[2]);
        l.bbox_max.Set(rec.bbox_max[0], rec.bbox_max[1], rec.bbox_max[2]);
        l.bbox_min.Set(rec.bbox_min[0], rec.bbox_min[1], rec.bbox_min[2]);
        l.radius = rec.radius;
        if (skinned) {
            // One matrix more than there are bones: 20 bones give 21 matrices, and the <= in the
            // loop sets the last one too.
            l.palette = new Matrix[size_t(rec.bone_count) + 1];
            l.palette_count = rec.bone_count + 1;
            for (int b = 0; b <= rec.bone_count; ++b) l.palette[b].SetIdentity();
        }
        // Allocates at least one element, so meshes is not null even for a layer without meshes;
        // mesh_count still says 0.
        l.meshes = new CLwoMesh[size_t(rec.mesh_count > 0 ? rec.mesh_count : 1)];
        l.mesh_count = rec.mesh_count;
        for (int mi = 0; mi < rec.mesh_count; ++mi) {
            OmoMesh mh;
            if (!in.read(&mh, sizeof mh)) return false;
            // Widened to long before multiplying. Negative counts give negative sizes, which the
            // test below refuses before the sizes are used.
            const long vbytes = long(mh.vertex_count) * long(sizeof(MeshVertex));
            const long ibytes = long(mh.index_count) * 2;
            // 65536 is the most vertices a 16-bit index can reach. The last test makes sure the
            // triangles have their three indices each: 12 indices allow up to 4 triangles.
            if (mh.vertex_count < 0 || mh.index_count < 0 || mh.vertex_count > 65536 ||
                vbytes + ibytes > in.left || mh.surface >= model->surface_count || mh.triangle_count < 0 ||
                long(mh.triangle_count) * 3 > mh.index_count) {
                LogPrintf("!CreateOmoModel: layer %d mesh %d does not fit (%s)\n", li, mi, path);
                return false;
            }
            CLwoMesh& m = l.meshes[mi];
            m.surface = mh.surface;
            m.skinned = mh.skinned;
            m.vertex_count = mh.vertex_count;
            m.index_count = mh.index_count;
            m.triangle_count = mh.triangle_count;
            // One buffer serves both the vertex and the index read, so it takes the larger size.
            // The extra byte keeps it non-empty for a mesh with no data.
            std::vector<uint8_t> tmp(size_t(vbytes > ibytes ? vbytes : ibytes) + 1);
            // Reading before the buffer is created keeps the file position right even when
            // creation or locking fails.
            if (!in.read(tmp.data(), vbytes)) return false;
            m.vb = CreateVerticesBuffer(device, uint32_t(mh.vertex_count), sizeof(MeshVertex), kFvfMesh,
                                        D3DPOOL_MANAGED, 0);
            void* p = nullptr;
            if (m.vb && m.vb->Lock(&p, 0) == 0) {
                std::memcpy(p, tmp.data(), size_t(vbytes));
                m.vb->Unlock();
            }
            if (!in.read(tmp.data(), ibytes)) return false;
            // Every index is checked before it reaches the index buffer, so drawing cannot fetch
            // past the vertices: with 100 vertices, 0 to 99 pass and 100 fails the whole load.
            for (int k = 0; k < mh.index_count; ++k) {
                uint16_t v;
                std::memcpy(&v, tmp.data() + 2 * k, 2);
                if (v >= mh.vertex_count) {
                    LogPrintf("!CreateOmoModel: layer %d mesh %d index %d out of range (%s)\n", li, mi, int(v), path);
                    return false;
                }
            }
            m.ib = CreateIndicesBuffer(device, uint32_t(mh.index_count), D3DPOOL_MANAGED, 0);
            if (m.ib && m.ib->Lock(&p, 0) == 0) {
                std::memcpy(p, tmp.data(), size_t(ibytes));
                m.ib->Unlock();
            }
        }
        // The trailing parentheses null the array, so names not yet read are null if a read fails
        // part way.
        l.bone_names = new char*[size_t(rec.bone_count > 0 ? rec.bone_count : 1)]();
        l.bone_count = rec.bone_count;
        for (int b = 0; b < rec.bone_count; ++b) {
            char nm[16];
            if (!in.read(nm, 16)) return false;
            char buf[16];
            std::memcpy(buf, nm, 15);
            buf[15] = 0;
            // An empty bone name also goes through LwoDupText here, where name_copy would give
            // null.
            l.bone_names[b] = LwoDupText(buf);
        }
    }
    if (skinned && h.motion_count > 0) {
        LogPrintf("---- Create MotionData\n");
        log_indent();
        model->motions = new CLws*[h.motion_count]();
        model->motion_count = h.motion_count;
        bool ok = true;
        for (int i = 0; i < h.motion_count && ok; ++i) {
            // The scene reader gets the bare FILE, so in.left no longer matches the file position
            // from here on.
            CLws* s = CreateScnModel(device, in.f, model);
            if (!s) {
                ok = false;
                break;
            }
            // A scene whose name matches goes to base_scene and its slot in motions stays null, so
            // users of motions must expect gaps. A second match releases the first and takes its
            // place.
            if (strcasecmp(s->GetName(), "") == 0) {
                if (model->base_scene) model->base_scene->Release();
                model->base_scene = s;
            } else {
                model->motions[i] = s;
            }
        }
        // Comes before the failure return so that the log indent is undone on both paths.
        log_unindent();
        if (!ok) {
            LogPrintf("!CreateOmoModel: motion data does not fit (%s)\n", path);
            return false;
        }
    }
    return true;
}
}  // namespace

// Gives the registry's link function a plain address that CreateOmoModel can hand to each listed
// model as its callback.
void OmoModelListLink(CBase* head, CBase* tail, int kind) { RegistryLink<g_omo_registry>(head, tail, kind); }

// Rebuilds folder/name for each listed model and compares without regard to case, starting at the
// tail. The result carries no new reference; the caller adds one if it keeps the model.
CLwo* FindOmoModel(const char* path)
{
    if (!path) return nullptr;
    char full[520];
    for (CBase* b = g_omo_registry.tail; b; b = b->Prev()) {
        auto* m = static_cast<CLwo*>(b);
        if (m->folder) std::snprintf(full, sizeof full, "%s/%s", m->folder, m->name ? m->name : "");
        else std::snprintf(full, sizeof full, "%s", m->name ? m->name : "");
        if (strcasecmp(full, path) == 0) return m;
    }
    return nullptr;
}

// share 0 loads a new unlisted model. A positive share returns the listed model with one more
// reference, a negative one a copy of it; if none is listed, both load the file and list the
// result.
CLwo* CreateOmoModel(C3D* device, const char* path, int share)
{
    if (!device || !path) return nullptr;
    if (share) {
        if (CLwo* found = FindOmoModel(path)) {
            if (share > 0) {
                found->AddRef();
                return found;
            }
            CLwo* copy = CLwo::CLwoCopy(*found);
            copy->SetDevice3D(device);
            return copy;
        }
    }
    auto* model = new CLwo();
    model->SetDevice3D(device);
    g_omo_device = device;
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        LogPrintf("!!モデルファイル読み込みに失敗 (%s)\n", path);
        // The model is in no registry until the very end, so each failure path destroys it with
        // DestroyUnlinked.
        DestroyUnlinked(model);
        return nullptr;
    }
    // The file's length becomes the limit against which read_body tests counts, so it is measured
    // before the first read.
    std::fseek(f, 0, SEEK_END);
    OmoFile in{f, std::ftell(f)};
    std::fseek(f, 0, SEEK_SET);
    log_indent();
    OmoHeader h;
    const bool whole = in.read(&h, sizeof h);
    if (!whole || h.magic[0] != 'O' || h.magic[1] != 'M') {
        // A wrong magic is refused silently; a file shorter than its header is reported.
        if (!whole) LogPrintf("!CreateOmoModel: file shorter than its header (%s)\n", path);
        std::fclose(f);
        log_unindent();
        DestroyUnlinked(model);
        return nullptr;
    }
    // The counts and arrays must be in place before read_body, which loops over them and fills
    // their elements.
    model->layer_count = h.layer_count;
    model->surface_count = h.surface_count;
    model->bbox_max.Set(h.bbox_max[0], h.bbox_max[1], h.bbox_max[2]);
    model->bbox_min.Set(h.bbox_min[0], h.bbox_min[1], h.bbox_min[2]);
    model->radius = h.radius;
    char folder[256], file[256];
    SplitModelPath(path, folder, file);
    model->name = LwoDupText(file);
    if (folder[0]) model->folder = LwoDupText(folder);
    if (model->surface_count) model->surfaces = new CLwoSurface[size_t(model->surface_count)];
    if (model->layer_count) model->layers = new CLwoLayers[size_t(model->layer_count)];
    const bool ok = read_body(device, in, h, model, path);
    std::fclose(f);
    if (!ok) {
        LogPrintf("!CreateOmoModel: bad model file (%s)\n", path);
        log_unindent();
        DestroyUnlinked(model);
        return nullptr;
    }
    model->AddRef();
    if (share) {
        // Linked only once the load has succeeded, so FindOmoModel cannot hand out a half-read
        // model.
        model->Link(&g_omo_registry.head, &g_omo_registry.tail);
        model->SetRegistryCallback(&OmoModelListLink);
    }
    log_unindent();
    LogPrintf("---- Create OmoModel (0x%08x) [0x%08x / %s]\n", LogAddr(model), LogAddr(device), path);
    return model;
}
