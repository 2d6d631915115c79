/*
 * Turns two recipe tables into mono 16-bit WAV files, one per entry of a fixed list of effect
 * numbers. Text is parsed and checked into effects that own their layers. Each layer is rendered
 * alone as doubles, then mixed at its start time, faded, scaled to the effect's peak and packed as
 * bytes. Randomness is seeded from the effect number and layer position alone, so the order of the
 * layer rows is part of the sound. Range checks happen during parsing, and the rendering code
 * relies on them to keep its divisions and powers finite.
 */
#include "se_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/dsound.h"
#include "src.h"

namespace sesynth {

namespace {

using databuild::build_error;
using databuild::row;
using databuild::table;

constexpr const char* kEffects = "se_effects.txt";
constexpr const char* kLayers = "se_layers.txt";
constexpr double kMaxSeconds = 10.0;
constexpr double kEdgeFade = 0.004;  // every file starts and ends at silence

// Ascending order matters: parse_recipes returns its effects in this order. Each number must stay
// below SE_COUNT, and adding one makes a recipe with at least one layer compulsory.
const int kSounding[] = {0, 1, 2, 3, 4, 5, 9, 10, 11, 14, 15, 19, 20, 22, 29, 30, 40, 41, 42, 43, 44};

const std::map<std::string, shape> kShapes = {
    {"noise", shape::noise}, {"rumble", shape::rumble}, {"sweep", shape::sweep},
    {"buzz", shape::buzz},   {"pulses", shape::pulses},
};

// A seconds field that must be above 0.
double length_field(const row& r, const char* col)
{
    // The wide range lets zero and negative lengths through to the clearer messages below.
    const double v = r.real(col, -1e9, 1e9);
    if (!(v > 0)) r.fail(std::string(col) + ": " + r.str(col) + " is not above 0");
    if (v > kMaxSeconds) r.fail(std::string(col) + ": " + r.str(col) + " is longer than 10 seconds");
    return v;
}

layer parse_layer(const row& r, int rate)
{
    layer l;
    l.line = r.line;
    const auto s = kShapes.find(r.str("shape"));
    if (s == kShapes.end()) r.fail("shape: '" + r.str("shape") + "' is not noise, rumble, sweep, buzz or pulses");
    l.kind = s->second;
    l.start = r.real("start", 0, kMaxSeconds);
    l.length = length_field(r, "length");
    if (l.start + l.length > kMaxSeconds) r.fail("the layer ends after 10 seconds");
    l.level = r.real("level", 0, 1);
    // Pitches and cutoffs must lie below half the rate; the bursts' f0 is a count a second.
    const double nyquist = rate / 2.0;
    // The floor of 0.1 keeps the ratio in glide and the burst period 1 / f0 finite. At a rate of
    // 44100 the ceiling is 22050, or 100 for pulses.
    l.f0 = r.real("f0", 0.1, l.kind == shape::pulses ? 100.0 : nyquist);
    l.f1 = r.real("f1", 0.1, nyquist);
    l.attack = r.real("attack", 0, l.length);
    l.release = r.real("release", 0, l.length);
    // Zero is a marker that envelope reads as no decay, so a given value must start at 0.001 and
    // can be divided by.
    l.decay = r.is_default("decay") ? 0.0 : r.real("decay", 0.001, 100);
    return l;
}

// A xorshift generator. A state of 0 would stay 0 for ever, so a seed of 0 becomes 1.
struct rng {
    uint32_t s;
    explicit rng(uint32_t seed) : s(seed ? seed : 1) {}
    // -1 to 1.
    double next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s) / 2147483648.0 - 1.0;
    }
};

// One-pole low-pass with a cutoff that may change per sample.
struct lowpass {
    // The last output is the filter's memory, so each stage needs its own object, kept for the
    // whole layer.
    double y = 0;
    double run(double x, double cutoff, int rate)
    {
        // The share of the gap to the input closed in one sample, between 0 and 1. A cutoff of
        // 1000 at 44100 gives about 0.133.
        const double a = 1.0 - std::exp(-2.0 * M_PI * cutoff / rate);
        y += a * (x - y);
        return y;
    }
};

// A frequency gliding exponentially from f0 to f1 over the layer.
double glide(const layer& l, double t) { return l.f0 * std::pow(l.f1 / l.f0, std::clamp(t / l.length, 0.0, 1.0)); }

double envelope(const layer& l, double t)
{
    double e = 1.0;
    if (l.attack > 0) e *= std::min(1.0, t / l.attack);
    if (l.release > 0) e *= std::min(1.0, (l.length - t) / l.release);
    if (l.decay > 0) e *= std::exp(-t / l.decay);
    return std::max(0.0, e);
}

// The layer alone, peak 1 before its envelope.
std::vector<double> render(const layer& l, int rate, uint32_t seed)
{
    // Rounds down, so a layer shorter than one sample comes out empty.
    const size_t n = size_t(l.length * rate);
    std::vector<double> out(n, 0.0);
    rng noise(seed);
    lowpass lp1, lp2, hp;
    double phase = 0, next_burst = 0, burst_at = -1;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        switch (l.kind) {
        case shape::noise: {  // white noise between a high-pass at f0 and a low-pass at f1
            const double x = noise.next();
            // hp is itself a low-pass; taking its output away from the input leaves what lies
            // above f0.
            const double high = x - hp.run(x, l.f0, rate);
            // Two stages in a row cut more steeply than one.
            v = lp2.run(lp1.run(high, l.f1, rate), l.f1, rate);
            break;
        }
        case shape::rumble: {  // white noise under a low-pass gliding from f0 to f1
            const double f = glide(l, t);
            v = lp2.run(lp1.run(noise.next(), f, rate), f, rate);
            break;
        }
        case shape::sweep:  // a tone gliding from f0 to f1, with two soft overtones
            // Summing the phase step by step keeps the wave continuous while its frequency moves.
            phase += 2.0 * M_PI * glide(l, t) / rate;
            v = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
            break;
        case shape::buzz: {  // an engine: a saw of up to 16 harmonics with a slight waver
            const double f = glide(l, t) * (1.0 + 0.01 * std::sin(2.0 * M_PI * 5.5 * t));
            phase += 2.0 * M_PI * f / rate;
            // Harmonics stop short of half the rate, where they would fold back as false tones.
            // With f = 2000 at 44100 the limit is 19845, so k ends at 9.
            for (int k = 1; k <= 16 && k * f < 0.45 * rate; ++k) v += std::sin(k * phase) / k;
            break;
        }
        case shape::pulses: {  // f0 noise bursts a second, slightly uneven, under a low-pass at f1
            const double period = 1.0 / l.f0;
            if (t >= next_burst) {
                burst_at = t;
                // The random factor runs from 0.85 to 1.15: at f0 = 10 the bursts come about 0.085
                // to 0.115 seconds apart. This draw shares the generator with the samples, so
                // moving it changes the noise after it.
                next_burst = t + period * (0.85 + 0.15 * (noise.next() + 1.0));
            }
            // Each burst fades with a time constant of a quarter period, leaving about 2% after
            // one full period.
            const double burst = burst_at < 0 ? 0.0 : std::exp(-(t - burst_at) / (period * 0.25));
            v = lp2.run(lp1.run(noise.next() * burst, l.f1, rate), l.f1, rate);
            break;
        }
        }
        out[i] = v;
    }
    double peak = 0;
    for (double v : out) peak = std::max(peak, std::abs(v));
    // Scaling comes before the envelope, so level means the same for a heavily filtered layer as
    // for a loud one. A silent layer stays at zero instead of dividing by its peak.
    for (size_t i = 0; i < n; ++i) out[i] = peak > 0 ? out[i] / peak * envelope(l, double(i) / rate) : 0.0;
    return out;
}

// Low byte first, as RIFF needs: 0x1234 is stored as 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

}  // namespace

bool se_sounds(int n) { return std::find(std::begin(kSounding), std::end(kSounding), n) != std::end(kSounding); }

std::string se_file(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "se/qm5_%02d.wav", n);
    return name;
}

std::vector<effect> parse_recipes(const std::string& effects_text, const std::string& layers_text)
{
    // Effects are read before layers because a layer's frequency limits depend on its effect's
    // rate.
    std::map<int, effect> by_n;
    const table et = table::parse(kEffects, effects_text);
    for (const row& r : et.rows) {
        effect e;
        e.line = r.line;
        e.n = int(r.num("effect", 0, SE_COUNT - 1));
        if (!se_sounds(e.n)) r.fail("effect " + r.str("effect") + " never sounds (its start limit is 0)");
        if (by_n.count(e.n)) r.fail("effect " + r.str("effect") + " has a row already");
        // The rates the game's header check takes.
        e.rate = int(r.num("rate", DSBFREQUENCY_MIN, DSBFREQUENCY_MAX, SE_RATE));
        e.peak = r.real("peak", 0.05, 0.99);
        e.what = r.str("what");
        by_n[e.n] = e;
    }
    const table lt = table::parse(kLayers, layers_text);
    for (const row& r : lt.rows) {
        const long n = r.num("effect", 0, SE_COUNT - 1);
        const auto e = by_n.find(int(n));
        if (e == by_n.end()) r.fail("effect " + r.str("effect") + " has no row in " + kEffects);
        e->second.layers.push_back(parse_layer(r, e->second.rate));
    }
    std::vector<effect> out;
    for (int n : kSounding) {
        const auto e = by_n.find(n);
        if (e == by_n.end()) throw build_error(kEffects, 0, se_file(n) + ": no recipe for sounding effect " + std::to_string(n));
        if (e->second.layers.empty())
            throw build_error(kEffects, e->second.line, "effect " + std::to_string(n) + " has no layers in " + kLayers);
        out.push_back(e->second);
    }
    return out;
}

std::vector<effect> read_recipes(const std::string& src_dir)
{
    auto text = [&](const char* name) {
        std::ifstream in(src_dir + "/" + name, std::ios::binary);
        if (!in) throw build_error(name, 0, "cannot open the file");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return parse_recipes(text(kEffects), text(kLayers));
}

std::vector<int16_t> synth(const effect& e)
{
    double seconds = 0;
    for (const layer& l : e.layers) seconds = std::max(seconds, l.start + l.length);
    // The extra sample keeps the mix from ever being empty, even for an effect without layers.
    std::vector<double> mix(size_t(seconds * e.rate) + 1, 0.0);
    for (size_t k = 0; k < e.layers.size(); ++k) {
        const layer& l = e.layers[k];
        // Effect 2, layer 1 gets seed 15838 + 104729 + 1 = 120568. Unsigned arithmetic lets large
        // values wrap harmlessly.
        const std::vector<double> v = render(l, e.rate, uint32_t(e.n) * 7919u + uint32_t(k) * 104729u + 1u);
        const size_t at = size_t(l.start * e.rate);
        for (size_t i = 0; i < v.size() && at + i < mix.size(); ++i) mix[at + i] += v[i] * l.level;
    }
    // 177 samples at 44100. The gain is 0 at i = 0, which silences both the first and the last
    // sample; in a very short mix the two fades overlap and multiply.
    const size_t fade = size_t(kEdgeFade * e.rate) + 1;
    for (size_t i = 0; i < fade && i < mix.size(); ++i) {
        const double g = double(i) / double(fade);
        mix[i] *= g;
        mix[mix.size() - 1 - i] *= g;
    }
    // Measured after the fades, so the loudest sample that remains is the one brought to e.peak.
    double peak = 0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? e.peak * 32767.0 / peak : 0.0;
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::lrint(std::clamp(mix[i] * gain, -32767.0, 32767.0)));
    return out;
}

std::vector<uint8_t> wav_bytes(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t data = uint32_t(samples.size() * 2);
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 1000 samples give 2000 data bytes, a size of
    // 2036 and a file of 2044.
    put32(b, 36 + data);
    for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, uint32_t(rate));
    // Bytes a second, then bytes per sample frame, then bits per sample; all three follow from
    // mono 16-bit and must change together.
    put32(b, uint32_t(rate * 2));
    put16(b, 2);
    put16(b, 16);
    for (char c : std::string("data")) b.push_back(uint8_t(c));
    put32(b, data);
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

void write_effects(const std::vector<effect>& effects, const std::string& dat_dir)
{
    std::filesystem::create_directories(dat_dir + "/se");
    for (const effect& e : effects) {
        const std::string path = dat_dir + "/" + se_file(e.n);
        const std::vector<uint8_t> b = wav_bytes(synth(e), e.rate);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        // Flushing here brings out a failed write while it can still be reported; the stream's
        // destructor would swallow it.
        if (!f.flush()) throw std::runtime_error("cannot write " + path);
    }
    // Goes by the fixed list rather than the effects passed in, so a shorter list is caught when a
    // file is absent.
    for (int n : kSounding)
        if (!std::filesystem::is_regular_file(dat_dir + "/" + se_file(n)))
            throw std::runtime_error(se_file(n) + " was not written");
}

}  // namespace sesynth
