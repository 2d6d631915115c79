// The battle's sample scene files load as scenes with the kind's items, moving over 50 seconds.
#include <string>

#include "engine/datapath.h"
#include "lwobject/lws_scene.h"
#include "model_device_fixture.h"

namespace {

class BattleScenes : public ModelDevice {};

}  // namespace

TEST_F(BattleScenes, SampleFilesHoldTheKindsItems)
{
    const struct {
        const char* file;
        int items;
    } rows[] = {{"scene/sea00.scn", 5}, {"scene/air06.scn", 4}, {"scene/airb37.scn", 4},
                {"scene/geo03.scn", 17}, {"scene/sub33.scn", 5}};
    for (const auto& r : rows) {
        DataPath path("%s", r.file);
        CLws* s = LoadScnModel(c3d, path, 0);
        ASSERT_NE(s, nullptr) << r.file;
        EXPECT_EQ(s->GetObjectCount(), r.items) << r.file;
        Matrix m0, m1;
        s->GetItemMatrix(&m0, 0.0f, 0, nullptr);
        int32_t finished = -1;
        s->GetItemMatrix(&m1, 50.0f, 0, &finished);
        // Every command moves its units on (sea00: straight ahead by 600).
        if (std::string(r.file) == "scene/sea00.scn") {
            EXPECT_FLOAT_EQ(m1._43 - m0._43, 600.0f);
        }
        EXPECT_NE(m1._43, m0._43) << r.file;
        s->Release();
    }
}
