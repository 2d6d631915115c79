// Display names of a ship for the lists and the ship windows.
#pragma once

// "通常" ... "未定" for 0-7, else "0x%02x" in one static buffer.
const char* sh_state_name(int state);
// The ship's kind name ("" for a kind without one); null when the ship does not exist.
const char* sh_kind_name(int side, int ship);
// The class type name (a submarine's by its class's type bit); null when the ship does not exist.
const char* sh_type_name(int side, int ship);
// The class name from the class display record; null when the ship does not exist.
const char* sh_class_name(int side, int ship);
