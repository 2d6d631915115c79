// The battle's sound effects, synthesised from readable recipes: one row per effect in
// se_effects.txt, its layers (noise bursts, filtered rumble, pitched sweeps, engines, bursts of
// fire) in se_layers.txt. Noise comes from a fixed generator per layer, so every run writes the
// same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sesynth {

constexpr int SE_COUNT = 45;
constexpr int SE_RATE = 44100;  // the mixer's own rate: played without resampling

// The effects the pool lets sound (start limit above 0); only these get a file.
bool se_sounds(int n);
// "se/qm5_%02d.wav".
std::string se_file(int n);

enum class shape { noise, rumble, sweep, buzz, pulses };

struct layer {
    int line = 0;
    shape kind = shape::noise;
    double start = 0, length = 0, level = 0;
    double f0 = 0, f1 = 0;  // meaning by shape (see se_layers.txt)
    double attack = 0, release = 0;
    double decay = 0;  // time constant of the fall in seconds, 0 for none
};

struct effect {
    int n = 0;
    int line = 0;
    int rate = SE_RATE;
    double peak = 0;  // the loudest sample as a share of full scale
    std::string what;
    std::vector<layer> layers;
};

// Every sounding effect in number order; a bad row throws databuild::build_error with its file
// and line, a sounding effect without a recipe names its file (line 0).
std::vector<effect> parse_recipes(const std::string& effects_text, const std::string& layers_text);
std::vector<effect> read_recipes(const std::string& src_dir);

// 16-bit mono samples, peak at the effect's share of full scale, first and last sample 0.
std::vector<int16_t> synth(const effect& e);
// 16-bit mono PCM RIFF WAVE.
std::vector<uint8_t> wav_bytes(const std::vector<int16_t>& samples, int rate);
// Writes every effect's file under dat_dir; throws std::runtime_error naming a file not written.
void write_effects(const std::vector<effect>& effects, const std::string& dat_dir);

}  // namespace sesynth
