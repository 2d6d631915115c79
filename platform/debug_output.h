// Debugger output: goes to standard error.
#pragma once

void OutputDebugStringA(const char* text);
