/*
 * Holds the static storage for both sides' unit records and tables, and releases the heap arrays
 * of aircraft-unit entries that belong to some of them. Those pointers start null, and oad_free is
 * the one place here that frees them, called by af_reset_startup and by the release at exit.
 */
#include "data/unit_arrays.h"

#include <cstdlib>
#include <cstring>

#include "officer.h"

ship ship_data[2][SHIP_N];
j_list j_list_data[2][SHIP_N];
tf tf_data[2][TF_N];
sl sl_data[2][SL_N];
sf sf_data[2][SF_N];
namespace {
// An air group as the program starts: not in use, position and waypoints -1, landing number 255.
constexpr af af_start()
{
    af a{};
    a.x = -1;
    a.y = -1;
    for (int i = 0; i < ROUTE_PT_N; ++i) a.wp[i] = route_pt{-1, -1};
    a.landing_val = 255;
    return a;
}
constexpr af k_af_start = af_start();
// The macros below write out exactly 64 copies. With a larger AF_N the remaining groups would
// start zeroed, at position 0 instead of -1.
static_assert(ROUTE_PT_N == 10 && AF_N == 64);
}  // namespace
#define KV_AF4 k_af_start, k_af_start, k_af_start, k_af_start
#define KV_AF16 KV_AF4, KV_AF4, KV_AF4, KV_AF4
#define KV_AF64 KV_AF16, KV_AF16, KV_AF16, KV_AF16
// constinit makes the compiler fill the array, so constructors of other static objects already
// find the start values.
constinit af af_data[2][AF_N] = {{KV_AF64}, {KV_AF64}};
#undef KV_AF64
#undef KV_AF16
#undef KV_AF4
cu cu_data[2][CU_N];
loss loss_data;

shipclas shipclas_data[2][SHIPCLAS_N];
submclas submclas_data[2][SUBMCLAS_N];
actype actype_data[2][ACTYPE_N];
acdd acdd_data[2][ACTYPE_N];
scdd scdd_data[2][SHIPCLAS_N];
sbcdd sbcdd_data[2][SUBMCLAS_N];
int32_t scdd_num[2];
int32_t sbcdd_num[2];

officer_blk officer;

oad* af_oad[2][AF_N];
oad* tf_srch_oad[2][TF_N][SRCH_SLOT_N];
oad* bs_srch_oad[BS_N][SRCH_SLOT_N];

// These sizes cover one side's block; a change to a record's layout or count that alters them
// stops the build.
static_assert(sizeof(ship_data[0]) == 388800);
static_assert(sizeof(j_list_data[0]) == 6000);
static_assert(sizeof(tf_data[0]) == 11700);
static_assert(sizeof(sl_data[0]) == 660);
static_assert(sizeof(sf_data[0]) == 1290);
static_assert(sizeof(af_data[0]) == 6720);
static_assert(sizeof(cu_data[0]) == 216);

void oad_free(oad** live)
{
    // Freeing a null entry does nothing, and the pointer is nulled afterwards, so a repeated call
    // is harmless.
    if (!live) return;
    std::free(*live);
    *live = nullptr;
}

void af_reset_startup(af* a, oad** live)
{
    // live must be the entry of the same air group as a. The values written below have to match
    // af_start.
    oad_free(live);
    std::memset(a, 0, sizeof *a);
    a->x = -1;
    a->y = -1;
    for (route_pt& p : a->wp) p = {-1, -1};
    a->landing_val = 255;
}

namespace {
// The exit release of the live unit arrays.
struct af_array_life {
    // Runs at program exit. The arrays hold plain pointers without destructors, so they can still
    // be read at that point.
    ~af_array_life()
    {
        for (auto& side : af_oad)
            for (oad*& p : side) oad_free(&p);
        for (auto& side : tf_srch_oad)
            for (auto& t : side)
                for (oad*& p : t) oad_free(&p);
        for (auto& b : bs_srch_oad)
            for (oad*& p : b) oad_free(&p);
    }
} g_af_array_life;
}  // namespace
