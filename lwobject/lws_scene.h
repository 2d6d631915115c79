// Scenes of the engine's own binary format (motions inside ".omo" files and stand-alone ".scn"
// files), their items with motion channels, reference-counted list nodes and matrix lists.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/cbase.h"
#include "engine/emath.h"

class CAni;
class CLwo;

// Intrusive reference-counted list node.
class CList {
public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() = default;
    // direction > 0 first releases the following nodes, < 0 the nodes the other way, 0 none.
    virtual int32_t Release(int direction);
    int32_t AddRef() { return ++refs; }

    CList* parent = nullptr;
    CList* link = nullptr;
    CList* next = nullptr;
    CList* other = nullptr;  // the other direction; not set by the scene code
    CList* first = nullptr;
    intptr_t spare = 0;
    int32_t refs = 1;
};

// With a node: appends it after the cursor and moves the cursor to it. Without: steps on.
void ListAppend(CList** cursor, CList* node);
void ListRewind(CList** cursor);

class CLwsItem : public CList {
public:
    ~CLwsItem() override;
    int32_t kind = 0;
    int32_t mode = 0;
    char name[16] = {};
    char parent_name[16] = {};
    CAni** channels = nullptr;
    int32_t nchannels = 0;
    Matrix base, rest, def_trans, def_rot;
    int32_t layer = 0;
};

class CLwsObj : public CLwsItem {
public:
    ~CLwsObj() override;
    CLwsObj* nested = nullptr;  // first nested item
    int32_t nnested = 0;
    Matrix* palette = nullptr;  // nnested + 1 matrices
    CLwsItem* spare_item = nullptr;
    int32_t spare_word = -1;
};

struct SceneItemResult {
    CLwo* target;
    float time;
    int32_t zero[5];
    Matrix* palette;
    int32_t count;
    float zf[2];
    int32_t zero2;
};

class CLws : public CBase {
public:
    void SetPlay(float start, int32_t loop);
    void GetPlay(float* start, int32_t* loop) const;
    void ResetItem();
    // The layer index the next object item drives, or -1 when the walk is over.
    int NextItem(float time, SceneItemResult* out, int32_t* finished);
    Matrix* GetItemMatrix(Matrix* out, float time, int n, int32_t* finished);
    float GetChannelValue(CLwsItem* item, int channel, float time);

    const char* GetName() const { return name_; }
    int GetObjectCount() const { return n1_; }
    int GetExtraCount() const { return n2_; }
    CLwsObj* GetObjectItem(int n) const;
    CLwsObj* GetExtraItem(int n) const;
    int32_t StartFrame() const { return start_frame_; }
    int32_t EndFrame() const { return end_frame_; }
    int32_t Rate() const { return rate_; }
    float RateFactor() const { return rate_factor_; }

protected:
    ~CLws() override;
    friend CLws* CreateScnModel(C3D*, FILE*, CLwo*);
    friend struct ScnReader;

private:
    CLws() = default;
    Matrix world_of(CLwsItem* item, float time, int depth);
    Matrix chain_without_base(CLwsItem* item, float time, int depth);
    Matrix srt(CLwsItem* item, float time);

    char name_[16] = {};
    int32_t total_ = 0;
    int32_t n1_ = 0;
    CLwsObj* objects_ = nullptr;
    int32_t n2_ = 0;
    CLwsObj* extras_ = nullptr;
    int32_t nested_flag_ = 0;
    CLwsObj* cur_ = nullptr;
    int32_t cur_index_ = 0;
    float play_start_ = 0;
    int32_t play_loop_ = 0;
    int32_t finished_ = 0;
    int32_t start_frame_ = 0, end_frame_ = 0, rate_ = 0;
    float rate_factor_ = 0;
    CLwo** targets_ = nullptr;
};

// Reads one scene at the file's position and leaves the position after it; null (with a log
// line) for a scene that does not fit the file.
CLws* CreateScnModel(C3D* device, FILE* file, CLwo* target);
CLws* LoadScnModel(C3D* device, const char* path, uint8_t share);
CLws* FindScnModel(const char* name);

// Per-user pose list of a model instance: one matrix and one bone palette per layer.
class CMatList : public CBase {
public:
    class Item : public CList {
    public:
        Item(int32_t bones, int32_t extra);
        ~Item() override;
        void Reset();
        Matrix matrix;
        int32_t count = 0;
        Matrix* palette = nullptr;
        int32_t capacity = 0;
    };
    CMatList() = default;

    CLwo* owner = nullptr;
    Item** items = nullptr;
    int32_t count = 0;
    float play_start = 0;
    int32_t play_loop = 0;
    CLws* motion = nullptr;

protected:
    ~CMatList() override;
};
