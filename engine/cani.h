// Animation curve: keys in time with the shape of the span ending at each, and behaviours
// before the first and after the last key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/cbase.h"

#pragma pack(push, 1)
struct __attribute__((packed)) AniKey {
    float value;
    float time;
    int32_t shape;  // of the span ending here: 0 TCB, 1 Hermite, 2 linear, 3 stepped, 4 Bezier
    float p[6];
};
#pragma pack(pop)
static_assert(sizeof(AniKey) == 36 && offsetof(AniKey, p) == 12);

enum AniShape : int32_t { ANI_TCB = 0, ANI_HERMITE = 1, ANI_LINEAR = 2, ANI_STEP = 3, ANI_BEZIER = 4 };
enum AniBehaviour : int32_t {
    ANI_RESET = 0, ANI_CONSTANT = 1, ANI_REPEAT = 2, ANI_OSCILLATE = 3, ANI_OFFSET_REPEAT = 4, ANI_LINEAR_EXT = 5
};

class CAni : public CBase {
public:
    void SetStartTime(float t) { start_ = t; }
    // 0: the last key's time.
    void SetTimeScale(float s) { scale_ = s == 0.0f ? last_time_ : s; }
    void SetUserValue(int32_t v) { user_ = v; }
    int32_t GetUserValue() const { return user_; }
    float GetTimeScale() const { return scale_; }
    float GetStartTime() const { return start_; }
    int32_t GetKeyCount() const { return count_; }
    const AniKey* GetKeys() const { return keys_; }
    // side: -1 before, +1 after the curve under reset, constant and linear; else 0.
    float Evaluate(float time, int32_t* side, int32_t* segment);
    // -1 before the first key, else the last key below x (0 to count - 2).
    int FindKey(float x) const;
    float OutTangent(int i) const;
    float InTangent(int i) const;
    float EvalHermite(float u, int i) const;
    float EvalBezier(float x, int i) const;

protected:
    ~CAni() override;
    friend CAni* CreateAnimation(C3D*, const AniKey*, int32_t, int32_t, int32_t);

private:
    CAni() = default;
    float scale_ = 0, start_ = 0, last_time_ = 0;
    int32_t pre_ = 0, post_ = 0, user_ = 0;
    AniKey* keys_ = nullptr;
    int32_t count_ = 0;
};

// Null without a device in application mode, or for fewer than one key.
CAni* CreateAnimation(C3D* device, const AniKey* keys, int32_t count, int32_t pre, int32_t post);
