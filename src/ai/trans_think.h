// The computer's transport planning at the end of every turn: troops and ammunition sent along
// fixed supply chains of its armies, one order per destination in the computer transport table.
#pragma once

#include <cstdint>

// One link of a supply chain: source, up to five destinations (-1 none), how many destination
// fields to look at, and the combat troops kept at the source.
struct trans_chain {
    int16_t src;
    int16_t dst[5];
    int16_t count;
    int16_t reserve;
};
static_assert(sizeof(trans_chain) == 16);

constexpr int TRANS_CHAIN_N = 40;   // entries per army

// The chain entries of an army 0-6 (a source of -1 ends them); null for another army.
const trans_chain* trans_chains(int army);

// The entry point the turn engine calls.
void trans_think_entry();
// Plans the transports of every computer army.
void trans_think();
// The first free computer transport slot, cleared and given the source; -1 when all are in use.
int trans_af_new(int src_bs);
// Empties a computer transport slot.
void trans_af_clear(int slot);
