// A fresh running game for the tests that need one.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "data/unit_arrays.h"
#include "gmdata.h"

// The arrays zeroed in SetUp are globals that outlive gm, so without this a test would still see
// ships and task forces left by an earlier one.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gm = new gmdata;
        std::memset(static_cast<void*>(ship_data), 0, sizeof ship_data);
        std::memset(static_cast<void*>(j_list_data), 0, sizeof j_list_data);
        std::memset(static_cast<void*>(tf_data), 0, sizeof tf_data);
        std::memset(static_cast<void*>(sf_data), 0, sizeof sf_data);
        std::memset(static_cast<void*>(cu_data), 0, sizeof cu_data);
        std::memset(static_cast<void*>(shipclas_data), 0, sizeof shipclas_data);
    }
    void TearDown() override
    {
        delete gm;
        // Null marks that no game is running once the record is gone.
        gm = nullptr;
    }
};
