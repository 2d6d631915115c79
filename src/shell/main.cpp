// The one start option: --developer sets the developer switch (the panel on the key M).
#include <cstring>

#include "platform/win_main.h"
#include "shell/wndproc.h"

int main(int argc, char** argv)
{
    g_developer_switch = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--developer") == 0) g_developer_switch = 1;
    return WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
}
