// What the machine itself needs for one frame of the game's screen: the device clears, draws one
// full-screen textured quad and presents at 1024 x 768, as the frame loop does. Every frame
// benchmark reports its time as a ratio to this floor, measured once in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/win.h"

class C3D;
class CTex;

namespace frame_floor {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// An offscreen 1024 x 768 window and its device, with the floor measured; null (the benchmark
// skipped with its reason) when either cannot be made.
C3D* open(benchmark::State& state, HWND* wnd);
// Seconds on the monotonic clock.
double now();
// A 1024 x 1024 picture, drawn texel for pixel by the floor.
CTex* make_texture(C3D* dev);
// One floor frame: clear, the picture over the whole screen without blending, present.
void draw(C3D* dev, CTex* tex);
// Draws the floor's picture without presenting and reads a few pixels back: true when they are
// the picture's, texel for pixel.
bool shows_picture(C3D* dev, CTex* tex);
// Presents the frame and waits until the device has drawn it.
void end_frame(C3D* dev);
// Seconds of one floor frame on this device; measured on the first call of the run. The floor
// leaves alpha blending, depth and lighting off and texture stage 0 empty.
double seconds(C3D* dev);
// Sets the counter floor_ratio: the wall time per iteration since start over the floor.
void report(benchmark::State& state, C3D* dev, double start);

}  // namespace frame_floor
