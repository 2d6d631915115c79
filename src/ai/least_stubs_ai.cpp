#include "ai/least_stubs_ai.h"

namespace {
std::vector<std::string> g_calls;

void rec(const char* name, int a, int b, int c = -1)
{
    std::string s = std::string(name) + " " + std::to_string(a) + " " + std::to_string(b);
    if (c >= 0) s += " " + std::to_string(c);
    g_calls.push_back(s);
}
}  // namespace

std::vector<std::string>& least_ai_calls() { return g_calls; }

int think_air_strike(int army, int group)
{
    rec("think_air_strike", army, group);
    return 0;
}
void think_air_ferry(int army, int group, int strike) { rec("think_air_ferry", army, group, strike); }

