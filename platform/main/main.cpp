// The program takes no command-line arguments.
#include "engine/app.h"

int main()
{
    return WinMain(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
}
