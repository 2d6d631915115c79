// The scenario image file: a new game's header, ships, fleets, docks, technology and plants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gmdata.h"
#include "sf.h"
#include "ship.h"
#include "tf.h"

constexpr long SCN_FILE_SIZE = 821011;    // bytes of one image, exactly
#define SCN_FILE_FMT "scenario/sc%02d_t.bin"
constexpr int SCN_HEAD_SIZE = 36;         // game record bytes 486-521
constexpr int SCN_DESC_SIZE = 512;
constexpr int SCN_NAME_N = 6;
constexpr int SCN_NAME_SIZE = 25;

#pragma pack(push, 1)
// The file image, little-endian, packed.
struct __attribute__((packed)) scn_image {
    char name[31];                        // scenario name
    uint8_t r31;
    uint8_t head[SCN_HEAD_SIZE];          // i16 start turn, phase, year after 1925, month, day, 30 more
    char desc[SCN_DESC_SIZE];             // description; only the replacement table touches it
    diplo_blk diplo;
    char names[SCN_NAME_N][SCN_NAME_SIZE];  // names 3-5 go into the game record, 0-2 are only logged
    char base_file[25];                   // only logged
    int16_t mc_no[2][2];                  // per side: merchant hull counter, merchant count
    int16_t mc_off[2];                    // per side: first merchant class
    ship ships[2][SHIP_N];
    tf tfs[2][TF_N];
    sf sfs[2][SF_N];
    ship_doc doc_jap[DOC_JAP_N];
    ship_doc doc_af[DOC_AF_N];
    tec_data tec;
    ac_dev acdev[19 + 12 + 16 + 13 + 11 + 5];  // the six armies' records, as in the game record
    acplant ac_pnt[ACPLANT_N];
    pilot_edu pilot[2];
    think_flg tf_think_flg[THINK_FLG_N];
    think_flg sf_think_flg[THINK_FLG_N];
};
#pragma pack(pop)

static_assert(sizeof(scn_image) == SCN_FILE_SIZE);
static_assert(offsetof(scn_image, head) == 32);
static_assert(offsetof(scn_image, desc) == 68);
static_assert(offsetof(scn_image, diplo) == 580);
static_assert(offsetof(scn_image, names) == 2909);
static_assert(offsetof(scn_image, base_file) == 3059);
static_assert(offsetof(scn_image, mc_no) == 3084);
static_assert(offsetof(scn_image, mc_off) == 3092);
static_assert(offsetof(scn_image, ships) == 3096);
static_assert(offsetof(scn_image, ships) + sizeof(ship) * SHIP_N == 391896);
static_assert(offsetof(scn_image, tfs) == 780696);
static_assert(offsetof(scn_image, sfs) == 804096);
static_assert(offsetof(scn_image, doc_jap) == 806676);
static_assert(offsetof(scn_image, tec) == 807516);
static_assert(offsetof(scn_image, acdev) == 807558);
static_assert(offsetof(scn_image, ac_pnt) == 810370);
static_assert(offsetof(scn_image, pilot) == 820873);
static_assert(offsetof(scn_image, tf_think_flg) == 820921);
static_assert(offsetof(scn_image, sf_think_flg) == 820966);
static_assert(offsetof(gmdata, acdev_ussr) + sizeof(gmdata::acdev_ussr) - offsetof(gmdata, acdev_jnavy) ==
              sizeof(scn_image::acdev));
