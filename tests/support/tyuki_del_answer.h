// The parked-aircraft deletion dialog answered at once for tests: by `answer` when set, else
// keeping the first sixteen types; `dialogs` counts the asks.
#pragma once

#include <functional>

#include "ac_load.h"
#include "command/tyuki.h"

struct tyuki_del_answerer {
    int dialogs = 0;
    std::function<void(const ac_load*, ac_load*)> answer;
    void answer_dialogs()
    {
        dialogs = 0;
        answer = nullptr;
        set_tyuki_del_answer([this](int, int, const ac_load* list, ac_load* out) {
            ++dialogs;
            if (answer) {
                answer(list, out);
                return;
            }
            int n = 0;
            for (int i = 0; i < 32 && n < AC_LOAD_N; ++i)
                if (list[i].type != -1) out[n++] = list[i];
        });
    }
};
