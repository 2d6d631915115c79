// The program takes no command-line arguments.
#include "platform/win_main.h"

int main()
{
    return WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
}
