// The base economy of a new turn: raw materials, the factories that turn them into steel,
// aluminium, fuel and ammunition, food for the troops, crew promotion and training, and the
// growth of troop units.
#pragma once

// Every turn under the supply rule (not in variant 2): resource output and the computer's
// ammunition.
void bs_resource_proc();
// Every turn under the supply rule: the plants of every base.
void factory_proc();
// Every turn under the supply rule: the player's troops eat; a shortfall costs troop units.
void food_proc();
// Every 60 turns: crew promotion (crew rule), pilot training and the computer's crew deliveries.
void crew_train_proc();
// Every turn: troop growth at its periods of 5, 15 and 20 turns.
void troop_proc();
// One computer troop table 1-6.
void produce_unit_af(int table);
