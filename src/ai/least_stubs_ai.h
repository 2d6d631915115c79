// Least forms of the air and land planners the planning driver calls whose own modules are not
// built yet. Each call is recorded so that tests can see what was asked and in which order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Air strikes of an army's group; the result goes to the ferry planner.
int think_air_strike(int army, int group);
void think_air_ferry(int army, int group, int strike);


// The calls made so far, as "name army group [value]".
std::vector<std::string>& least_ai_calls();
