/*
 * Tests the sound engine from the WAV header up to the samples it puts out. The header and loading
 * cases feed built files to check_wav_header and wavload and compare offsets and log text.
 * SoundChannels plays files and inspects the channel's DirectSound buffer, which shows whether a
 * sound was loaded whole or is streamed through a ring. SoundDisk has the audio output written to
 * a file instead and looks for known sample levels in it, which proves order, looping and silence.
 * Both fixtures call sound_init before the body, and scratch_dir supplies the files and the log.
 */
#include "engine/sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/dsound.h"
#include "sound_test_util.h"

using namespace wavt;
using namespace std::chrono_literals;

namespace {

// result is the offset of the sample data when positive, 0 when the file is broken or has no data,
// and -1 when its format is refused. data_size is compared for positive results only.
struct header_case {
    const char* name;
    bytes file;
    int result;
    int data_size;
    const char* log;  // expected line, or "" for none
};

bytes filled(size_t n, uint8_t v = 0) { return bytes(n, v); }

// Sets the length without touching the sizes written inside. It can also lengthen: the truncated
// case has 12 + 24 + 28 = 64 bytes and is set to 68, which adds four zeros, half a chunk header.
bytes cut(bytes b, size_t n)
{
    b.resize(n);
    return b;
}

}  // namespace

TEST(WavHeader, Table)
{
    // The sums follow the chunks: 12 bytes of RIFF header, 24 for fmt with its 8-byte header, 8
    // for the data header. A LIST of 5 bytes takes 8 + 5 + 1 pad byte = 14, so its samples start
    // at 58; one of 7 takes 16. A third value in a chunk is the size it claims, here 5000 for 10
    // bytes.
    const header_case cases[] = {
        {"canonical", wav(1, 44100, 16, filled(100)), 44, 100, ""},
        {"odd LIST before fmt is padded", riff({{"LIST", filled(5)}, fmt_chunk(2, 22050, 16), {"data", filled(8)}}),
         12 + 14 + 24 + 8, 8, ""},
        {"odd LIST between fmt and data", riff({fmt_chunk(1, 44100, 16), {"LIST", filled(7)}, {"data", filled(4)}}),
         12 + 24 + 16 + 8, 4, ""},
        {"8-bit stereo", wav(2, 22050, 8, filled(10, 0x80)), 44, 10, ""},
        {"truncated after a skipped chunk", cut(riff({fmt_chunk(1, 44100, 16), {"LIST", filled(20)}}), 12 + 24 + 28 + 4),
         0, 0, "!check_wav_header Trancated!\n"},
        {"no data chunk", riff({fmt_chunk(1, 44100, 16)}), 0, 0, "!check_wav_header No data!\n"},
        {"chunk runs past the bytes",
         riff({fmt_chunk(1, 44100, 16), {"LIST", filled(10), 5000}, {"data", filled(4)}}), 0, 0,
         "!check_wav_header No data!\n"},
        {"24-bit refused", wav(2, 44100, 24, filled(12)), -1, 0,
         "!check_wav_header RIFF-WAVE 0x0018-bits/sample not supported!\n"},
        {"ADPCM refused", riff({fmt_chunk(1, 22050, 4, 2), {"data", filled(4)}}), -1, 0,
         "!check_wav_header RIFF-WAVE format 0x0002 not supported!\n"},
        {"extensible refused", riff({fmt_chunk(2, 44100, 16, 0xFFFE), {"data", filled(4)}}), -1, 0,
         "!check_wav_header RIFF-WAVE format 0xfffe not supported!\n"},
        {"32-bit refused", wav(1, 44100, 32, filled(8)), -1, 0,
         "!check_wav_header RIFF-WAVE 0x0020-bits/sample not supported!\n"},
        {"three channels refused", wav(3, 44100, 16, filled(12)), -1, 0,
         "!check_wav_header RIFF-WAVE 3 channels 44100 Hz not supported!\n"},
        {"not RIFF", bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 0, ""},
        {"too short", bytes{'R', 'I', 'F', 'F'}, 0, 0, ""},
    };
    for (const header_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the log to that case's own lines, since the text is compared
        // as a whole.
        scratch_dir dir;
        wave_info wi;
        int size = -7;
        const int r = check_wav_header(static_cast<int>(c.file.size()), c.file.data(), &wi, &size);
        EXPECT_EQ(r, c.result);
        if (c.result > 0) {
            EXPECT_EQ(size, c.data_size);
            EXPECT_EQ(wi.data_ofs, c.result);
            EXPECT_EQ(wi.data_size, c.data_size);
            EXPECT_EQ(wi.loaded, static_cast<int>(c.file.size()));
        }
        EXPECT_EQ(dir.log(), c.log);
    }
    wave_info wi;
    const bytes b = wav(2, 22050, 8, filled(10));
    // The size pointer may be null; the size is still available in the wave_info.
    ASSERT_EQ(check_wav_header(static_cast<int>(b.size()), b.data(), &wi, nullptr), 44);
    EXPECT_EQ(wi.format_tag, 1);
    EXPECT_EQ(wi.channels, 2);
    EXPECT_EQ(wi.rate, 22050);
    EXPECT_EQ(wi.bits, 8);
}

TEST(WavLoad, HeaderMustFitTheFirstBytes)
{
    scratch_dir dir;
    write_file("dat/short.wav", wav(1, 8000, 8, filled(16, 0x80)));  // far shorter than 4096
    // The 5000-byte LIST pushes the data header to offset 12 + 24 + 5008 = 5044, beyond the bytes
    // that are read. The file itself is valid, yet it is refused.
    write_file("dat/late.wav", riff({fmt_chunk(1, 8000, 8), {"LIST", filled(5000)}, {"data", filled(16)}}));
    wave_info wi;
    uint8_t* b = wavload("short.wav", WAV_HEADER_BYTES, &wi);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(wi.data_ofs, 44);
    // The file is shorter than the request, so loaded is its real length, 44 + 16 = 60.
    EXPECT_EQ(wi.loaded, 60);
    // The caller owns the returned buffer and gives it back with free.
    std::free(b);
    EXPECT_EQ(dir.log(), "");
    EXPECT_EQ(wavload("late.wav", WAV_HEADER_BYTES, &wi), nullptr);
    EXPECT_EQ(dir.log(), "!check_wav_header No data!\n!wavload ofs <= 0!\n");
    EXPECT_EQ(wavload("none.wav", WAV_HEADER_BYTES, &wi), nullptr);
}

TEST(SoundVolume, HundredthsOfADecibel)
{
    // The value is 2000 * log10(v) cut towards zero: 0.3 gives -1045.76 and so -1045, where
    // rounding would give -1046. 1e-6 would be -12000 and stops at the floor of -10000, which zero
    // and negative volumes also get.
    const std::pair<float, int> cases[] = {{1.0f, 0},     {0.3f, -1045},  {0.5f, -602},  {0.25f, -1204},
                                           {0.0625f, -2408}, {1e-6f, -10000}, {0.0f, -10000}, {-1.0f, -10000}};
    for (auto [v, db] : cases) EXPECT_EQ(sound_volume_db(v), db) << v;
}

namespace {

struct SoundChannels : testing::Test {
    scratch_dir dir;
    void SetUp() override { ASSERT_EQ(sound_init(nullptr), 0); }
    void TearDown() override { sound_uninit(); }
};

// For a channel without a buffer the result is a default DsBufferCaps.
DsBufferCaps caps(int ch)
{
    DsBufferCaps c;
    CDsBuffer* b = sound_channel_buffer(ch);
    if (b) b->GetCaps(&c);
    return c;
}

}  // namespace

// Up to 352800 bytes of data the sound is loaded whole; one byte more and it is streamed through
// a ring of exactly that size with notifications at its start and middle.
TEST_F(SoundChannels, WholeOrStreamedBySize)
{
    write_file("dat/whole.wav", wav(2, 44100, 16, filled(352800)));
    write_file("dat/long.wav", wav(1, 44100, 8, filled(352801, 0x80)));

    // The volume is set before the channel has a buffer, and must reach the one that sound_play
    // creates.
    sound_set_volume(1, 0.3f);
    ASSERT_EQ(sound_play(1, "whole.wav", 0), 1);
    EXPECT_EQ(caps(1).dwFlags, 0x58080u);
    EXPECT_EQ(caps(1).dwBufferBytes, 352800u);
    EXPECT_TRUE(sound_channel_buffer(1)->GetNotificationPositions().empty());
    int32_t vol = 0;
    sound_channel_buffer(1)->GetVolume(&vol);
    EXPECT_EQ(vol, -1045);
    EXPECT_EQ(sound_is_playing(1), 1);
    uint32_t st = 0;
    sound_channel_buffer(1)->GetStatus(&st);
    EXPECT_EQ(st, DSBSTATUS_PLAYING);

    // Playing on a busy channel replaces its buffer. The flags gain 0x100, DirectSound's position
    // notification, which the streaming ring needs.
    ASSERT_EQ(sound_play(1, "long.wav", 0), 1);
    EXPECT_EQ(caps(1).dwFlags, 0x58180u);
    EXPECT_EQ(caps(1).dwBufferBytes, 352800u);
    const auto pos = sound_channel_buffer(1)->GetNotificationPositions();
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_EQ(pos[0].dwOffset, 0u);
    EXPECT_EQ(pos[1].dwOffset, 176400u);
    // One event serves both positions, so the handle alone does not tell which half was reached.
    EXPECT_EQ(pos[0].hEventNotify, pos[1].hEventNotify);
    sound_channel_buffer(1)->GetStatus(&st);
    // The ring has to loop to be refilled, so LOOPING is set although the sound itself plays once.
    EXPECT_EQ(st, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    // A last argument of 1 loads the sound whole even above the limit: the buffer has all 352801
    // bytes and no notifications flag.
    ASSERT_EQ(sound_play(1, "long.wav", 1), 1);
    EXPECT_EQ(caps(1).dwFlags, 0x58080u);
    EXPECT_EQ(caps(1).dwBufferBytes, 352801u);

    // Channel 0 always loops.
    ASSERT_EQ(sound_play(0, "whole.wav", 0), 1);
    sound_channel_buffer(0)->GetStatus(&st);
    EXPECT_EQ(st, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);

    sound_stop(1);
    EXPECT_EQ(sound_channel_buffer(1), nullptr);
    EXPECT_EQ(sound_is_playing(1), 0);
    EXPECT_EQ(dir.log(), "");
}

TEST_F(SoundChannels, RefusedFilesReturnZero)
{
    write_file("dat/deep.wav", wav(2, 44100, 24, filled(600)));
    EXPECT_EQ(sound_play(2, "deep.wav", 0), 0);
    EXPECT_EQ(sound_play(2, "missing.wav", 0), 0);
    // The channel number is rejected before the file is looked at, so the log has no header line
    // for this call.
    EXPECT_EQ(sound_play(8, "deep.wav", 0), 0);
    EXPECT_EQ(sound_channel_buffer(2), nullptr);
    EXPECT_EQ(dir.log(),
              "!check_wav_header RIFF-WAVE 0x0018-bits/sample not supported!\n!wavload ofs <= 0!\n"
              "!wavload [missing.wav] not loaded!\n!sound_play channel 8!\n");
}

namespace {

// Sample data of plateaus: segment k holds the level 300 (k + 1) on both sides.
constexpr int kRate = 192000;
// 9600 frames at 192000 Hz last 50 ms and take 38400 bytes in 16-bit stereo. The high rate passes
// the ring size quickly, which keeps the tests short.
constexpr int kSegFrames = 9600;

// Each segment has its own level, so a lost, repeated or swapped piece shows in the list of
// levels. The level must fit 16 signed bits, which allows up to 109 segments: 300 * 109 = 32700.
bytes plateaus(int segments)
{
    bytes b;
    for (int k = 0; k < segments; ++k)
        for (int i = 0; i < kSegFrames; ++i) {
            put16(b, static_cast<uint32_t>(300 * (k + 1)));
            put16(b, static_cast<uint32_t>(300 * (k + 1)));
        }
    return b;
}

// The levels of the plateaus found in the left channel, in order.
std::vector<int> plateau_levels(const std::vector<int16_t>& s)
{
    // A level counts once 201 left samples in a row are equal. Testing for exactly 200 records a
    // plateau a single time however long it lasts, shorter runs at the edges are passed over, and
    // silence is left out. Two neighbouring plateaus of the same level would merge into one.
    std::vector<int> out;
    size_t run = 0;
    for (size_t i = 2; i < s.size(); i += 2) {
        run = s[i] == s[i - 2] ? run + 1 : 0;
        if (run == 200 && s[i] != 0) out.push_back(s[i]);
    }
    return out;
}

// Uses SDL's disk driver, which writes the output to a raw file. TearDown only puts the dummy
// driver back; output() is what shuts the sound down, so a test calls it after its last playback
// check.
struct SoundDisk : testing::Test {
    scratch_dir dir;
    std::string raw;
    void SetUp() override
    {
        raw = dir.path("out.raw");
        // Both variables must be set before sound_init, which opens the audio device.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        ASSERT_EQ(sound_init(nullptr), 0);
    }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    std::vector<int16_t> output()
    {
        // Shutting down first closes the output, so the file is complete when it is read.
        sound_uninit();
        const std::string t = read_text(raw);
        std::vector<int16_t> v(t.size() / 2);
        std::memcpy(v.data(), t.data(), v.size() * 2);
        return v;
    }
};

}  // namespace

// A streamed effect longer than the ring plays every half once, in order, then stops counting as
// playing; the loud chunk after the data is not played.
TEST_F(SoundDisk, StreamLongerThanTheRingPlaysThrough)
{
    // The ring takes 352800 bytes at the start, leaving 530400: three full halves of 176400 and a
    // last piece of 1200 bytes that must be followed by silence.
    constexpr int segs = 23;  // 883200 bytes: the ring is refilled four times
    bytes trailer;
    // 0x7F00 lies above the 0x7000 limit checked at the end, while the loudest plateau is 23 * 300
    // = 6900, so any trailer sample that was played would stand out.
    for (int i = 0; i < 4000; ++i) put16(trailer, 0x7F00);
    write_file("dat/long.wav", riff({fmt_chunk(2, kRate, 16), {"data", plateaus(segs)}, {"junk", trailer}}));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(sound_play(1, "long.wav", 0), 1);
    while (sound_is_playing(1) && std::chrono::steady_clock::now() - t0 < 5s) std::this_thread::sleep_for(5ms);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(sound_is_playing(1), 0);
    // 23 * 9600 / 192000 = 1.15 s, so the sound may stop between 1.05 s and 2.15 s after the
    // start.
    const double length = segs * kSegFrames / static_cast<double>(kRate);
    EXPECT_GT(secs, length - 0.1);
    EXPECT_LT(secs, length + 1.0);  // it ends, and not only at the timeout
    // Records a little more output, so that anything played after the end would be seen.
    std::this_thread::sleep_for(50ms);

    std::vector<int> want;
    for (int k = 0; k < segs; ++k) want.push_back(300 * (k + 1));
    const std::vector<int16_t> s = output();
    EXPECT_EQ(plateau_levels(s), want);
    for (int16_t v : s) ASSERT_LT(v, 0x7000);
    EXPECT_EQ(dir.log(), "");
}

// Music streamed on channel 0 comes round to its start without a gap.
TEST_F(SoundDisk, StreamedMusicLoops)
{
    constexpr int segs = 10;  // 384000 bytes, just over the ring
    write_file("dat/music.wav", wav(2, kRate, 16, plateaus(segs)));
    ASSERT_EQ(sound_play(0, "music.wav", 0), 1);
    // One pass lasts 0.5 s, so 1.3 s covers two passes and part of a third; at least 20 plateaus
    // must be found.
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(sound_is_playing(0), 1);
    const std::vector<int16_t> s = output();
    const std::vector<int> got = plateau_levels(s);
    ASSERT_GE(got.size(), 2u * segs);
    // The modulo carries the pattern over the seam: with 10 segments, plateau 10 must be at 300
    // again.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], 300 * (static_cast<int>(i % segs) + 1)) << i;
    // No silence between the last segment and the first again.
    size_t first = 0;
    while (first < s.size() && s[first] == 0) first += 2;
    // Covers one second of output at 44100 Hz, left channel only, which includes the return to the
    // start after 0.5 s.
    for (size_t i = first; i + 2 < s.size() && i < first + 2 * 44100; i += 2) ASSERT_NE(s[i], 0) << i / 2;
    EXPECT_EQ(dir.log(), "");
}

// Samples missing from a cut-off 8-bit file play as silence (0x80), not as full negative swing.
TEST_F(SoundDisk, MissingEightBitSamplesAreSilent)
{
    bytes data;
    for (int i = 0; i < 2205; ++i) data.push_back(i % 22 < 11 ? 0xC0 : 0x40);  // 0.1 s square wave
    // The chunk claims 6615 bytes but holds 2205, so 0.1 s of sound is followed by 0.2 s of
    // missing samples.
    bytes file = riff({fmt_chunk(1, 22050, 8), {"data", data, 6615}});
    write_file("dat/cut.wav", file);
    // Loaded whole, so the gap is filled in the buffer itself and not during streaming.
    ASSERT_EQ(sound_play(2, "cut.wav", 1), 1);
    while (sound_is_playing(2)) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    const std::vector<int16_t> s = output();
    size_t first = 0;
    while (first < s.size() && s[first] == 0) ++first;
    // Makes sure that 0.2 s of output follow the first sound, so the loops below stay inside the
    // recording.
    ASSERT_LT(first + 2 * 44100 / 5, s.size());
    int loud = 0;
    // 0.1 s is 4410 stereo frames or 8820 values; more than 8000 must be non-zero, which leaves
    // room for zero crossings.
    for (size_t i = first; i < first + 2 * 4410; ++i) loud += s[i] != 0;
    EXPECT_GT(loud, 8000);
    // Starts 90 frames after the nominal end of the tone, which leaves a margin for its edge.
    // Samples filled with 0 instead of 0x80 would show here as a large negative level.
    for (size_t i = first + 2 * 4500; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

TEST(SoundInit, NoDeviceIsReportedAndPlayingFails)
{
    scratch_dir dir;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(sound_init(nullptr), 1);
    // Puts the driver back for later tests. Playing still has to fail, because sound_init is not
    // called again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A valid file, so the refusal below comes from the absent device and not from the header.
    write_file("dat/a.wav", wav(1, 8000, 8, bytes(80, 0x80)));
    EXPECT_EQ(sound_play(1, "a.wav", 0), 0);
    EXPECT_EQ(sound_is_playing(1), 0);
    // Stopping and shutting down must also work after a failed start. The log then holds the line
    // from sound_init alone, so the refused play adds none.
    sound_stop(1);
    sound_uninit();
    EXPECT_EQ(dir.log(), "!sound_init directSoundCreate -2005401480!\n");
}
