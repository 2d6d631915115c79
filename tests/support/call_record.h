// Names of the screens and steps the fakes of a test were asked for, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The turn engine's screens and steps (with their arguments where they matter).
inline std::vector<std::string>& turn_calls()
{
    static std::vector<std::string> calls;
    return calls;
}
// Called with each recorded name after it is recorded; tests act here (null: nothing).
inline std::function<void(const std::string&)> turn_call_hook;

// The screens the map's menus and toolbar opened.
inline std::vector<std::string>& mapui_calls()
{
    static std::vector<std::string> calls;
    return calls;
}
