// Evaluation envelopes: an animated scalar built from one of the object's ENVL records.
#pragma once

#include "lwobject/lwo.h"

enum LwoEnvShape : int32_t { ENV_TCB = 0, ENV_HERM = 1, ENV_BEZI = 2, ENV_LINE = 3, ENV_STEP = 4, ENV_BEZ2 = 5 };
enum LwoEnvBehaviour : int32_t {
    ENV_RESET = 0, ENV_CONSTANT = 1, ENV_REPEAT = 2, ENV_OSCILLATE = 3, ENV_OFFSET = 4, ENV_LINEAR = 5
};

struct LwoEnvKeyRec {
    float value;
    float time;
    int32_t shape;
    float p[4];  // TCB: tension, continuity, bias; BEZ2: the span's four values
    float tan_in, tan_out;
    LwoEnvKeyRec* next;
    LwoEnvKeyRec* prev;
};

struct LwoEnv {
    LwoEnvKeyRec* cache;  // first key of the span found last
    LwoEnvKeyRec* last;
    LwoEnvKeyRec* keys;
    int32_t nkeys;
    int32_t pre, post;
    LwoEnv* next;  // next envelope of a chain of three
};

// The envelope at that position of the object's list, or null.
LwoEnv* EnvBuild(LwoObject* obj, int index);
// Builds from already parsed keys (times, values, shapes and span values).
LwoEnv* EnvFromKeys(int n, const float* times, const float* values, const int32_t* shapes,
                    const float (*params)[4], const int* nparams, int pre, int post);
float EnvEval(LwoEnv* env, float t);
void EnvFree(LwoEnv* env);
// Frees a whole chain.
void EnvFreeChain(LwoEnv* env);
