// The static unit arrays and the unit tables, addressed by side (0 Japan, 1 Allies) and index.
#pragma once

#include "af.h"
#include "base.h"
#include "cu.h"
#include "loss.h"
#include "ship.h"
#include "sf.h"
#include "tf.h"
#include "unitclas.h"

extern ship ship_data[2][SHIP_N];
extern j_list j_list_data[2][SHIP_N];
extern tf tf_data[2][TF_N];
extern sl sl_data[2][SL_N];
extern sf sf_data[2][SF_N];
extern af af_data[2][AF_N];
extern cu cu_data[2][CU_N];
extern loss loss_data;

extern shipclas shipclas_data[2][SHIPCLAS_N];
extern submclas submclas_data[2][SUBMCLAS_N];
extern actype actype_data[2][ACTYPE_N];
extern acdd acdd_data[2][ACTYPE_N];
extern scdd scdd_data[2][SHIPCLAS_N];
extern sbcdd sbcdd_data[2][SUBMCLAS_N];
extern int32_t scdd_num[2];    // used warship class display entries per side
extern int32_t sbcdd_num[2];   // used submarine class display entries per side

// Live arrays of the pointer fields (the 32-bit fields in the records stay 0): aircraft-unit entries
// of each air group and of each search slot of task forces and bases. Each is std::malloc'd and
// owned by its record; the counts are the record's oad_num fields.
extern oad* af_oad[2][AF_N];
extern oad* tf_srch_oad[2][TF_N][SRCH_SLOT_N];
extern oad* bs_srch_oad[BS_N][SRCH_SLOT_N];

// Start-up state of one air group: not in use, position and waypoints -1, values 0, landing number
// 255; frees its unit entries.
void af_reset_startup(af* a, oad** live);
// Frees and clears a live entry array.
void oad_free(oad** live);
