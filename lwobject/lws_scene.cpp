/*
 * Reads keyframed scenes into chains of items and works out the items' world matrices at a given
 * time. CreateScnModel uses ScnReader to read the two top-level chains and then the nested ones,
 * and resolves parents by name only once all of them are loaded. LoadScnModel adds opening the
 * file and an optional registry of shared scenes. GetItemMatrix and NextItem both evaluate
 * channels through srt and climb the parents through world_of; they share one cursor and one
 * finished_ counter, so a call to either affects the other.
 */
#include "lwobject/lws_scene.h"

#include <cstring>
#include <new>
#include <strings.h>
#include <vector>

#include "engine/cani.h"
#include "lwobject/clwo.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "lwobject/lwo_io.h"

// ---------------------------------------------------------------- list nodes

int32_t CList::Release(int direction)
{
    if (direction > 0) {
        // Iterative, so that a long chain does not nest one call per node.
        CList* n = next;
        next = nullptr;
        while (n) {
            CList* after = n->next;
            n->next = nullptr;
            n->Release(0);
            n = after;
        }
    } else if (direction < 0 && other) {
        CList* o = other;
        other = nullptr;
        o->Release(direction);
    }
    const int32_t left = --refs;
    if (left <= 0) delete this;
    return left;
}

// Inserts after the cursor, not at the end of the chain, and moves the cursor to the new node:
// with A, C and the cursor on A, adding B gives A, B, C. A null node only steps the cursor
// forward, which can leave it null. Each node copies `first` from its neighbour, which is what
// ListRewind relies on.
void ListAppend(CList** cursor, CList* node)
{
    if (!cursor) return;
    if (!node) {
        if (*cursor) *cursor = (*cursor)->next;
        return;
    }
    if (!*cursor) {
        node->first = node;
        *cursor = node;
        return;
    }
    node->first = (*cursor)->first;
    node->next = (*cursor)->next;
    (*cursor)->next = node;
    *cursor = node;
}

void ListRewind(CList** cursor)
{
    if (cursor && *cursor) *cursor = (*cursor)->first;
}

CLwsItem::~CLwsItem()
{
    // A channel without keys is stored as null, hence the test.
    for (int i = 0; i < nchannels; ++i)
        if (channels[i]) channels[i]->Release();
    delete[] channels;
}

CLwsObj::~CLwsObj()
{
    delete[] palette;
    if (nested) nested->Release(1);
}

// ---------------------------------------------------------------- reading

namespace {
Registry g_scn_registry;
C3D* g_scn_device = nullptr;

void ScnModelListLink(CBase* head, CBase* tail, int kind) { RegistryLink<g_scn_registry>(head, tail, kind); }

constexpr int kHeaderSize = 44;
constexpr int kItemSize = 172;
constexpr int kChannelHeader = 12;
// Keys are read straight into an array of AniKey, so this must match the size of that struct.
constexpr int kKeySize = 36;

// The stored field is 16 bytes. Only 15 are taken and the last is always a terminator, so dst
// needs room for 16.
void copy_name(char* dst, const uint8_t* src)
{
    std::memcpy(dst, src, 15);
    dst[15] = 0;
}
int32_t i32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
}  // namespace

// Reads within the bytes left in the file; every count is checked against them.
struct ScnReader : BoundedFile {
    // Reads one fixed record, then its channels with their keys. On failure the partly built item
    // is released and null returned, so its fields must be fit for the destructor at every exit.
    CLwsObj* item(C3D* device)
    {
        uint8_t rec[kItemSize];
        if (!read(rec, kItemSize)) return nullptr;
        auto* it = new CLwsObj();
        it->kind = rec[0];
        it->mode = rec[1] == 3 ? 0 : rec[1];
        copy_name(it->name, rec + 2);
        copy_name(it->parent_name, rec + 18);
        const int32_t nc = i32(rec + 36);
        std::memcpy(&it->base, rec + 40, 64);
        it->layer = rec[104];
        it->nnested = rec[105];
        std::memcpy(&it->rest, rec + 108, 64);
        // Default transforms: the inverse of the rest position, and the inverse rest rotation.
        Matrix t;
        Matrix::Translation(&t, it->rest._41, it->rest._42, it->rest._43);
        it->def_trans.SetIdentity();
        t.Inverse(&it->def_trans);
        Matrix r = it->rest;
        // Clearing the translation row leaves only the rotation part to invert; the position is
        // already covered by def_trans.
        r._41 = r._42 = r._43 = 0;
        it->def_rot.SetIdentity();
        r.Inverse(&it->def_rot);
        // Dividing the bytes left, rather than multiplying the count, cannot overflow: 100 bytes
        // left allow at most 8 channel headers.
        if (nc < 0 || nc > left / kChannelHeader) {
            it->Release(0);
            return nullptr;
        }
        // The trailing () sets every pointer to null, so releasing the item after a failed read
        // skips the channels not yet made.
        it->channels = new CAni*[size_t(nc > 0 ? nc : 1)]();
        it->nchannels = nc;
        for (int c = 0; c < nc; ++c) {
            uint8_t h[kChannelHeader];
            if (!read(h, kChannelHeader)) {
                it->Release(0);
                return nullptr;
            }
            const int32_t pre = i32(h), post = i32(h + 4), nk = i32(h + 8);
            if (nk < 0 || nk > left / kKeySize) {
                it->Release(0);
                return nullptr;
            }
            std::vector<AniKey> keys(static_cast<size_t>(nk));
            if (nk && !read(keys.data(), long(nk) * kKeySize)) {
                it->Release(0);
                return nullptr;
            }
            it->channels[c] = nk ? CreateAnimation(device, keys.data(), nk, pre, post) : nullptr;
        }
        // One slot more than the nested count, because NextItem keeps the item's own world matrix
        // in slot 0.
        it->palette = new Matrix[size_t(it->nnested) + 1];
        for (int i = 0; i <= it->nnested; ++i) it->palette[i].SetIdentity();
        return it;
    }

    // Reads n items into a chain; false when the file ends first.
    bool items(C3D* device, int n, CLwsObj** first)
    {
        CList* cursor = nullptr;
        for (int i = 0; i < n; ++i) {
            CLwsObj* it = item(device);
            if (!it) return false;
            ListAppend(&cursor, it);
            if (!*first) *first = it;
        }
        return true;
    }
};

namespace {
template <class F>
void each(CLwsObj* first, F f)
{
    for (CList* n = first; n; n = n->next) f(static_cast<CLwsObj*>(n));
}

// The first item with the wanted name wins, and an item is never its own parent. The parent
// pointer takes no reference. A match in a later pass over the same list replaces an earlier one.
void link_pass(CLwsObj* list, CLwsObj* search)
{
    each(list, [&](CLwsObj* it) {
        if (!it->parent_name[0]) return;
        for (CList* n = search; n; n = n->next)
            if (n != it && std::strcmp(static_cast<CLwsObj*>(n)->name, it->parent_name) == 0) {
                it->parent = n;
                break;
            }
    });
}
}  // namespace

CLws::~CLws()
{
    log_indent();
    if (objects_) objects_->Release(1);
    if (extras_) extras_->Release(1);
    delete[] targets_;
    log_unindent();
    LogPrintf("---- Release LwsModel (0x%08x)\n", LogAddr(this));
}

// Reads from the current file position and leaves the file open for the caller to close. The scene
// returned carries the reference taken by AddRef.
CLws* CreateScnModel(C3D* device, FILE* file, CLwo* target)
{
    if (!file) return nullptr;
    g_scn_device = device;
    const long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    ScnReader r{{file, end - here}};
    uint8_t h[kHeaderSize];
    if (!r.read(h, kHeaderSize)) {
        LogPrintf("!CreateScnModel: scene header beyond the end of the file\n");
        return nullptr;
    }
    auto* s = new CLws();
    s->SetDevice(device);
    s->AddRef();
    copy_name(s->name_, h);
    const int32_t n1 = i32(h + 16), n2 = i32(h + 20);
    s->nested_flag_ = i32(h + 24);
    s->start_frame_ = i32(h + 28);
    s->end_frame_ = i32(h + 32);
    s->rate_ = i32(h + 36);
    std::memcpy(&s->rate_factor_, h + 40, 4);
    // n2 is held against what n1 leaves over, so the two are never summed before they are known to
    // fit: 1720 bytes hold 10 items, and with n1 at 7, n2 may be at most 3.
    if (n1 < 0 || n2 < 0 || n1 > r.left / kItemSize || n2 > (r.left / kItemSize) - n1) {
        LogPrintf("!CreateScnModel: item counts %d/%d do not fit the file\n", n1, n2);
        s->Release();
        return nullptr;
    }
    s->n1_ = n1;
    s->n2_ = n2;
    s->total_ = n1 + n2;
    s->targets_ = new CLwo*[size_t(n1 > 0 ? n1 : 1)];
    for (int i = 0; i < n1; ++i) s->targets_[i] = target;
    bool ok = r.items(device, n1, &s->objects_) && r.items(device, n2, &s->extras_);
    // Nested chains follow both top-level chains in the file, in the same item order, so they
    // cannot be read while the top-level items are still being read.
    if (ok && s->nested_flag_) {
        for (CLwsObj* list : {s->objects_, s->extras_})
            for (CList* n = list; n && ok; n = n->next) {
                auto* it = static_cast<CLwsObj*>(n);
                if (it->nnested > 0) ok = r.items(device, it->nnested, &it->nested);
            }
    }
    if (!ok) {
        LogPrintf("!CreateScnModel: scene items beyond the end of the file\n");
        s->Release();
        return nullptr;
    }
    link_pass(s->objects_, s->objects_);
    link_pass(s->objects_, s->extras_);
    link_pass(s->extras_, s->objects_);
    link_pass(s->extras_, s->extras_);
    if (s->objects_)
        each(s->objects_->nested, [&](CLwsObj* it) {
            if (!it->parent_name[0]) return;
            for (CList* n = s->objects_->nested; n; n = n->next) {
                auto* o = static_cast<CLwsObj*>(n);
                // The last test leaves an item without a parent when its parent name equals its
                // own name.
                if (o != it && std::strcmp(o->name, it->parent_name) == 0 && std::strcmp(o->name, it->name) != 0) {
                    it->parent = o;
                    break;
                }
            }
        });
    LogPrintf("---- Create ScnModel (0x%08x) [0x%08x / 0x%08x]\n", LogAddr(s), LogAddr(device), LogAddr(file));
    return s;
}

// Ignores case and takes no reference; a caller that keeps the scene must call AddRef, as
// LoadScnModel does.
CLws* FindScnModel(const char* name)
{
    for (CBase* b = g_scn_registry.tail; b; b = b->Prev())
        if (strcasecmp(static_cast<CLws*>(b)->GetName(), name) == 0) return static_cast<CLws*>(b);
    return nullptr;
}

// Sharing goes by the name stored in the file, not by the path, so two files with the same stored
// name give the scene loaded first.
CLws* LoadScnModel(C3D* device, const char* path, uint8_t share)
{
    if (!path) return nullptr;
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        LogPrintf("!!シーンファイル読み込みに失敗 (%s)\n", path);
        return nullptr;
    }
    CLws* s = nullptr;
    if (share) {
        // A shared scene is found by its stored name.
        uint8_t h[16] = {};
        char name[16] = {};
        if (std::fread(h, 1, 16, f) == 16) copy_name(name, h);
        // CreateScnModel reads from the current position, so the name bytes must be given back.
        std::fseek(f, 0, SEEK_SET);
        if (CLws* found = FindScnModel(name)) {
            found->AddRef();
            std::fclose(f);
            return found;
        }
    }
    s = CreateScnModel(device, f, nullptr);
    std::fclose(f);
    if (s) {
        s->SetPlay(0, 0);
        if (share) {
            // Linked only after a complete load, so the registry never holds a scene that failed
            // to read.
            s->Link(&g_scn_registry.head, &g_scn_registry.tail);
            s->SetRegistryCallback(&ScnModelListLink);
        }
    }
    return s;
}

// ---------------------------------------------------------------- evaluation

void CLws::SetPlay(float start, int32_t loop)
{
    play_start_ = start;
    play_loop_ = loop;
}

void CLws::GetPlay(float* start, int32_t* loop) const
{
    if (start) *start = play_start_;
    if (loop) *loop = play_loop_;
}

void CLws::ResetItem()
{
    cur_ = nullptr;
    cur_index_ = 0;
}

CLwsObj* CLws::GetObjectItem(int n) const
{
    if (n < 0) return nullptr;
    CList* p = objects_;
    for (; p && n > 0; --n) p = p->next;
    return static_cast<CLwsObj*>(p);
}

CLwsObj* CLws::GetExtraItem(int n) const
{
    if (n < 0) return nullptr;
    CList* p = extras_;
    for (; p && n > 0; --n) p = p->next;
    return static_cast<CLwsObj*>(p);
}

// The scale is the frame span over rate times factor: frames 0 to 60 at rate 30 and factor 1 give
// 2. It is set before each evaluation, and a zero divisor gives 0. finished_ counts evaluations,
// including those made for parents, so one channel can add to it several times.
float CLws::GetChannelValue(CLwsItem* item, int channel, float time)
{
    if (channel >= item->nchannels || !item->channels[channel]) return 0.0f;
    CAni* a = item->channels[channel];
    if (play_start_ != 0) a->SetStartTime(play_start_);
    const float denom = float(rate_) * rate_factor_;
    a->SetTimeScale(denom != 0 ? float(end_frame_ - start_frame_) / denom : 0.0f);
    int32_t side = 0;
    const float v = a->Evaluate(time, &side, nullptr);
    if (side > 0) ++finished_;
    return v;
}

// Channels come in threes: position, yaw/pitch/roll, scale. A group counts only when complete, so
// 5 channels animate the position and take the rotation from def_rot. Scale is applied first, then
// rotation, then translation.
Matrix CLws::srt(CLwsItem* it, float time)
{
    Matrix t, r, s;
    if (it->nchannels >= 3)
        Matrix::Translation(&t, GetChannelValue(it, 0, time), GetChannelValue(it, 1, time), GetChannelValue(it, 2, time));
    else
        t = it->def_trans;
    if (it->nchannels >= 6) {
        Quat q;
        Quat::SetYawPitchRoll(&q, GetChannelValue(it, 3, time), GetChannelValue(it, 4, time),
                              GetChannelValue(it, 5, time));
        Matrix::FromQuat(&r, q);
    } else {
        r = it->def_rot;
    }
    if (it->nchannels >= 9)
        Matrix::Scaling(&s, GetChannelValue(it, 6, time), GetChannelValue(it, 7, time), GetChannelValue(it, 8, time));
    else
        s.SetIdentity();
    Matrix sr, srt;
    s.Multiply(&sr, r);
    sr.Multiply(&srt, t);
    return srt;
}

// P(item): the parent chain with base matrices. A parent loop in a bad file ends at the
// item count.
Matrix CLws::world_of(CLwsItem* it, float time, int depth)
{
    Matrix p;
    p.SetIdentity();
    auto* parent = static_cast<CLwsItem*>(it->parent);
    if (!parent || depth > total_ + 1) return p;
    Matrix m = srt(parent, time), bm, out;
    parent->base.Multiply(&bm, m);
    Matrix up = world_of(parent, time, depth + 1);
    bm.Multiply(&out, up);
    return out;
}

// The same climb for nested items, without the base matrices. Nested counts come from a single
// byte, so a chain without a loop stays below the depth limit.
Matrix CLws::chain_without_base(CLwsItem* it, float time, int depth)
{
    Matrix q;
    q.SetIdentity();
    auto* parent = static_cast<CLwsItem*>(it->parent);
    if (!parent || depth > 256 + 1) return q;
    Matrix m = srt(parent, time), out;
    Matrix up = chain_without_base(parent, time, depth + 1);
    m.Multiply(&out, up);
    return out;
}

// An n of zero or more moves the cursor and clears finished_; a negative n evaluates the current
// item again and lets finished_ go on adding up. With no such item the result is identity.
Matrix* CLws::GetItemMatrix(Matrix* out, float time, int n, int32_t* finished)
{
    if (n >= 0) {
        cur_ = nullptr;
        cur_index_ = 0;
        finished_ = 0;
        CList* p = objects_;
        for (int i = 0; p && i < n; ++i) p = p->next;
        cur_ = static_cast<CLwsObj*>(p);
        cur_index_ = p ? n : 0;
    }
    if (!cur_) {
        out->SetIdentity();
    } else {
        Matrix m = srt(cur_, time), bm, w;
        cur_->base.Multiply(&bm, m);
        Matrix p = world_of(cur_, time, 0);
        bm.Multiply(&w, p);
        *out = w;
    }
    if (finished) *finished = finished_;
    return out;
}

// Returns the layer to draw, or -1 past the last object with out and finished left unset. The
// cursor is then null, so the following call starts again at the first object. An item without a
// target returns 0 with a zero count.
int CLws::NextItem(float time, SceneItemResult* out, int32_t* finished)
{
    finished_ = 0;
    if (!cur_) {
        cur_ = objects_;
        cur_index_ = 0;
    } else {
        cur_ = static_cast<CLwsObj*>(cur_->next);
        ++cur_index_;
    }
    if (!cur_) return -1;
    CLwo* target = cur_index_ < n1_ ? targets_[cur_index_] : nullptr;
    if (out) std::memset(out, 0, sizeof *out);
    if (!target) {
        if (out) out->time = time;
        if (finished) *finished = finished_;
        return 0;
    }
    Matrix m = srt(cur_, time), bm, w;
    cur_->base.Multiply(&bm, m);
    Matrix p = world_of(cur_, time, 0);
    bm.Multiply(&w, p);
    const int layer = cur_->layer < target->GetLayerCount() ? cur_->layer : 0;
    cur_->palette[0] = w;
    int k = 0;
    for (CList* n = cur_->nested; n && k < cur_->nnested; n = n->next, ++k) {
        auto* nb = static_cast<CLwsObj*>(n);
        Matrix s = srt(nb, time), rs, q = chain_without_base(nb, time, 0), rsq, mm;
        nb->rest.Multiply(&rs, s);
        rs.Multiply(&rsq, q);
        rsq.Multiply(&mm, w);
        const int bone = target->FindBone(layer, nb->name);
        // A nested item with no matching bone, or one beyond the palette, is skipped, and nothing
        // is written for it.
        if (bone < 0 || bone >= cur_->nnested + 1) continue;
        cur_->palette[bone] = mm;
    }
    if (out) {
        out->target = target;
        out->time = time;
        // Points into the item's own palette, which the next evaluation of that item overwrites.
        out->palette = cur_->palette;
        out->count = cur_->nnested + 1;
    }
    if (finished) *finished = finished_;
    return layer;
}

// ---------------------------------------------------------------- matrix lists

CMatList::Item::Item(int32_t bones, int32_t extra)
{
    matrix.SetIdentity();
    count = bones;
    capacity = bones + extra;
    palette = new Matrix[size_t(capacity > 0 ? capacity : 1)];
    for (int i = 0; i < capacity; ++i) palette[i].SetIdentity();
}

CMatList::Item::~Item() { delete[] palette; }

// Covers the first count matrices only; the extra ones up to capacity keep their values.
void CMatList::Item::Reset()
{
    matrix.SetIdentity();
    for (int i = 0; i < count; ++i) palette[i].SetIdentity();
}

CMatList::~CMatList()
{
    for (int i = 0; i < count; ++i)
        if (items[i]) items[i]->Release(0);
    delete[] items;
}
