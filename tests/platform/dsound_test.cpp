/*
 * Checks the sound device, its buffers, position notifications and events. Level and pitch are
 * measured on real output: SDL's disk driver writes the mix to a temporary file, which is read
 * back after the device is released. The remaining tests look at return codes, cursor positions
 * and event states. The capture has to exist before its device is created, and each test releases
 * its buffers before the device.
 */
#include "platform/dsound.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// PCM samples of a sine tone.
std::vector<uint8_t> tone(uint32_t rate, int bits, int channels, double hz, double seconds, double amp)
{
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i) {
        const double v = amp * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // Eight-bit PCM is unsigned with silence at 128. An amplitude of 12000 becomes
                // about 47 steps, so samples run from 81 to 175.
                out.push_back(static_cast<uint8_t>(std::lrint(128 + v / 256)));
            } else {
                const int16_t s = static_cast<int16_t>(std::lrint(v));
                // Low byte first, as PCM data is laid out: -2 is stored as FE FF.
                out.push_back(static_cast<uint8_t>(s & 0xFF));
                out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
            }
        }
    }
    return out;
}

DsWaveFormat pcm(uint32_t rate, int bits, int channels)
{
    DsWaveFormat f;
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<uint16_t>(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = static_cast<uint16_t>(bits);
    // Bytes in one frame over all channels: 16 bits and 2 channels give 4.
    f.nBlockAlign = static_cast<uint16_t>(bits * channels / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Creates a buffer exactly as large as data and copies data into it. Returns nullptr if creation
// fails; otherwise the caller must release the buffer.
CDsBuffer* make_buffer(CDsDevice* dev, const DsWaveFormat& f, const std::vector<uint8_t>& data,
                       uint32_t extra_flags = 0)
{
    DsBufferDesc d;
    d.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | extra_flags;
    d.dwBufferBytes = static_cast<uint32_t>(data.size());
    d.lpwfxFormat = &f;
    CDsBuffer* b = nullptr;
    if (dev->CreateSoundBuffer(&d, &b, nullptr) != DS_OK) return nullptr;
    void *p1, *p2;
    uint32_t n1, n2;
    // Locking the whole buffer from offset 0 leaves nothing to wrap round, so the first region
    // takes all the data.
    if (b->Lock(0, d.dwBufferBytes, &p1, &n1, &p2, &n2, 0) == DS_OK) {
        std::memcpy(p1, data.data(), n1);
        b->Unlock(p1, n1, p2, n2);
    }
    return b;
}

// Polls the status every 5 ms and gives up after about max_ms: 2000 means at most 400 looks.
bool wait_stopped(CDsBuffer* b, int max_ms)
{
    for (int t = 0; t < max_ms; t += 5) {
        uint32_t st = 0;
        b->GetStatus(&st);
        if (!(st & DSBSTATUS_PLAYING)) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Output of the disk audio driver: 16-bit stereo frames at the device rate.
struct disk_capture {
    std::string file;
    disk_capture()
    {
        char name[] = "/tmp/kv_dsound_XXXXXX";
        // mkstemp fills in the X's in place, so name must be a writable array. Only the path is
        // needed, because SDL opens the file itself.
        const int fd = mkstemp(name);
        close(fd);
        file = name;
        // SDL reads these when audio starts, so setting them after the device is created would
        // have no effect on it.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~disk_capture()
    {
        std::remove(file.c_str());
        // Puts later tests back on the driver that discards its output.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::vector<int16_t> samples() const
    {
        std::vector<int16_t> v;
        if (FILE* f = std::fopen(file.c_str(), "rb")) {
            int16_t buf[4096];
            // Counts whole samples, not bytes.
            size_t n;
            while ((n = std::fread(buf, 2, 4096, f)) > 0) v.insert(v.end(), buf, buf + n);
            std::fclose(f);
        }
        return v;
    }
};

struct level_case {
    uint32_t rate;
    int bits;
    int channels;
    // In hundredths of a decibel: -602 is -6.02 dB, and 10^(-6.02/20) is about 0.5, the gain given
    // beside it.
    int32_t volume;
    double gain;
};

}  // namespace

// A 1 kHz tone of each format comes out at the level its volume gives, at 1 kHz, on both sides.
TEST(DsoundDisk, ToneLevelAndPitch)
{
    // Rates other than 44100 need resampling, the 8-bit case needs widening, and DSBVOLUME_MIN
    // must come out as silence.
    const level_case cases[] = {
        {44100, 16, 1, 0, 1.0},
        {44100, 16, 1, -602, 0.5},
        {22050, 8, 2, 0, 1.0},
        {11025, 16, 2, -1204, 0.25},
        {48000, 16, 1, DSBVOLUME_MIN, 0.0},
    };
    const double amp = 12000, seconds = 0.2;
    for (const level_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.bits << "-bit " << c.channels << " ch, "
                                        << c.volume);
        // Made anew for each case, ahead of the device, so that each measurement starts from an
        // empty file.
        disk_capture cap;
        CDsDevice* dev = nullptr;
        ASSERT_EQ(DirectSoundCreate8(nullptr, &dev, nullptr), DS_OK);
        // The frame counts below are worked out for this output rate.
        ASSERT_EQ(dev->output_rate(), 44100u);
        CDsBuffer* b = make_buffer(dev, pcm(c.rate, c.bits, c.channels),
                                   tone(c.rate, c.bits, c.channels, 1000, seconds, amp));
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
        EXPECT_TRUE(wait_stopped(b, 2000));
        // Leaves time for sound already mixed to reach the file before the device goes.
        std::this_thread::sleep_for(60ms);
        b->Release();
        dev->Release();

        const std::vector<int16_t> s = cap.samples();
        // Two samples a frame: 0.2 s at 44100 Hz is 8820 frames, so there must be more than 17640
        // samples.
        ASSERT_GT(s.size(), 2u * 44100 * seconds);
        double sum = 0;
        int crossings = 0, prev = 0;
        size_t first = 0, last = 0;
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            EXPECT_EQ(s[i], s[i + 1]) << "frame " << i / 2;
            // Skips the silence around the tone. A sample of exactly 0 inside it is skipped too,
            // so prev keeps the last real sign and a step from plus through 0 to minus still
            // counts as one crossing.
            if (s[i] == s[i + 1] && s[i] == 0) continue;
            if (!first) first = i / 2;
            last = i / 2;
            sum += static_cast<double>(s[i]) * s[i];
            const int sign = s[i] > 0 ? 1 : -1;
            if (prev && sign != prev) ++crossings;
            prev = sign;
        }
        const double frames = 44100 * seconds;
        // Divided by the length of the tone, not of the file, so that surrounding silence does not
        // lower the level.
        const double rms = std::sqrt(sum / frames);
        // The RMS of a sine is its peak over the square root of 2: 12000 gives about 8485, and
        // with a gain of 0.25 about 2121.
        const double want = amp / std::sqrt(2.0) * c.gain;
        EXPECT_NEAR(rms, want, amp * 0.02);
        if (c.gain > 0) {
            EXPECT_NEAR(static_cast<double>(last - first), frames, 30);
            // A 1 kHz tone crosses zero twice a period, 2000 times a second, which makes about 400
            // crossings in 0.2 s. Silence has none, hence the condition.
            EXPECT_NEAR(crossings / seconds, 2000, 40);
        }
    }
}

TEST(Dsound, RefusesWhatItCannotPlay)
{
    CDsDevice* dev = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &dev, nullptr), DS_OK);
    const std::vector<uint8_t> data(4000, 0);
    DsWaveFormat f24 = pcm(44100, 24, 2), adpcm = pcm(44100, 4, 1), three = pcm(44100, 16, 3);
    adpcm.wFormatTag = 2;
    DsWaveFormat bad_align = pcm(44100, 16, 2);
    // Two 16-bit channels need 4 bytes a frame, so 2 contradicts the other fields.
    bad_align.nBlockAlign = 2;
    for (const DsWaveFormat& f : {f24, adpcm, three, bad_align, pcm(50, 16, 1), pcm(400000, 16, 1)}) {
        DsBufferDesc d;
        d.dwFlags = DSBCAPS_CTRLVOLUME;
        d.dwBufferBytes = 4000;
        d.lpwfxFormat = &f;
        // Starts out non-null to show that a refused creation clears the pointer.
        CDsBuffer* b = reinterpret_cast<CDsBuffer*>(1);
        EXPECT_EQ(dev->CreateSoundBuffer(&d, &b, nullptr), DSERR_BADFORMAT);
        EXPECT_EQ(b, nullptr);
    }
    DsWaveFormat f = pcm(44100, 16, 1);
    DsBufferDesc d;
    // The format is good here, so the zero size must give a different error from the ones above.
    d.dwBufferBytes = 0;
    d.lpwfxFormat = &f;
    CDsBuffer* b = nullptr;
    EXPECT_EQ(dev->CreateSoundBuffer(&d, &b, nullptr), DSERR_INVALIDPARAM);

    b = make_buffer(dev, f, data);
    ASSERT_NE(b, nullptr);
    // The range is -10000 to 0, attenuation only; these two values lie just outside its ends.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    CDsNotify* n = nullptr;
    // The buffer was created without DSBCAPS_CTRLPOSITIONNOTIFY, so it has no notification
    // interface.
    EXPECT_EQ(b->QueryNotify(&n), DSERR_NOINTERFACE);
    b->Release();

    // Without the volume flag the volume cannot be set.
    DsBufferDesc plain;
    plain.dwBufferBytes = 4000;
    plain.lpwfxFormat = &f;
    ASSERT_EQ(dev->CreateSoundBuffer(&plain, &b, nullptr), DS_OK);
    EXPECT_EQ(b->SetVolume(0), DSERR_INVALIDCALL);
    b->Release();

    DsBufferDesc prim;
    // A primary buffer is accepted on its flags, with neither size nor format set here.
    prim.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    ASSERT_EQ(dev->CreateSoundBuffer(&prim, &b, nullptr), DS_OK);
    b->Release();
    dev->Release();
}

// Notifications fire as the cursor passes their offsets, again on every loop; a buffer that is
// not looping stops at its end, back at offset 0, and signals its stop notification.
TEST(Dsound, NotificationsAndEnd)
{
    CDsDevice* dev = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &dev, nullptr), DS_OK);
    const DsWaveFormat f = pcm(44100, 16, 1);
    const std::vector<uint8_t> data(8820, 0);  // 0.1 s
    CDsBuffer* b = make_buffer(dev, f, data, DSBCAPS_CTRLPOSITIONNOTIFY);
    ASSERT_NE(b, nullptr);
    CDsNotify* n = nullptr;
    ASSERT_EQ(b->QueryNotify(&n), DS_OK);
    // Auto-reset and unsignalled at first: a successful wait uses up the signal, so each wake
    // below stands for a new pass of the cursor.
    DsEvent* start = ds_create_event(false, false);
    DsEvent* mid = ds_create_event(false, false);
    DsEvent* stop = ds_create_event(false, false);
    const DsPositionNotify pos[3] = {{0, start}, {4410, mid}, {DSBPN_OFFSETSTOP, stop}};
    EXPECT_EQ(n->SetNotificationPositions(3, pos), DS_OK);
    // Valid offsets end at 8819. The refused call must also leave the three earlier positions in
    // place.
    const DsPositionNotify bad = {8820, mid};
    EXPECT_EQ(n->SetNotificationPositions(1, &bad), DSERR_INVALIDPARAM);
    ASSERT_EQ(b->GetNotificationPositions().size(), 3u);

    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Positions cannot be changed while the buffer plays.
    EXPECT_EQ(n->SetNotificationPositions(3, pos), DSERR_INVALIDCALL);
    // expect is an index into this array. If Play itself signalled start, index 0 would win the
    // first wait and the test would fail.
    DsEvent* both[2] = {start, mid};
    // Half, wrap, half, wrap: they alternate.
    uint32_t expect = 1;
    for (int i = 0; i < 4; ++i) {
        const uint32_t w = ds_wait_any(2, both, 1000);
        ASSERT_EQ(w, DS_WAIT_OBJECT_0 + expect) << "wake " << i;
        uint32_t play = 0;
        // The cursor must be in the half just entered: at 4410 or beyond after mid, below it after
        // the wrap.
        b->GetCurrentPosition(&play, nullptr);
        if (expect == 1) {
            EXPECT_GE(play, 4410u);
        } else {
            EXPECT_LT(play, 4410u);
        }
        expect ^= 1;
    }
    uint32_t st = 0;
    b->GetStatus(&st);
    EXPECT_EQ(st, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    // Stopping by hand signals the stop event too, and this wait uses that signal up before the
    // next run.
    EXPECT_EQ(ds_wait_any(1, &stop, 0), DS_WAIT_OBJECT_0);

    // Not looping: plays to the end once.
    ASSERT_EQ(b->SetCurrentPosition(0), DS_OK);
    // The loop may have signalled either event again after the last wait; clearing both leaves
    // only what the single pass does.
    ds_reset_event(start);
    ds_reset_event(mid);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(ds_wait_any(1, &stop, 1000), DS_WAIT_OBJECT_0);
    b->GetStatus(&st);
    EXPECT_EQ(st, 0u);
    uint32_t play = 1;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(ds_wait_any(1, &mid, 0), DS_WAIT_OBJECT_0);
    // Without looping there is no wrap, so offset 0 is not passed again.
    EXPECT_EQ(ds_wait_any(1, &start, 0), DS_WAIT_TIMEOUT);

    n->Release();
    b->Release();
    ds_close_event(start);
    ds_close_event(mid);
    ds_close_event(stop);
    dev->Release();
}

TEST(DsEvents, ResetModesAndWaitOnSeveral)
{
    // The first argument selects manual reset, the second the initial state: manual starts clear
    // and autor set.
    DsEvent* manual = ds_create_event(true, false);
    DsEvent* autor = ds_create_event(false, true);
    DsEvent* both[2] = {manual, autor};
    EXPECT_EQ(ds_wait_any(2, both, 0), DS_WAIT_OBJECT_0 + 1);
    EXPECT_EQ(ds_wait_any(2, both, 0), DS_WAIT_TIMEOUT);  // the auto-reset one was consumed
    ds_set_event(manual);
    ds_set_event(autor);
    EXPECT_EQ(ds_wait_any(2, both, 0), DS_WAIT_OBJECT_0);  // the lowest index wins
    EXPECT_EQ(ds_wait_any(2, both, 0), DS_WAIT_OBJECT_0);  // manual stays signalled
    ds_reset_event(manual);
    EXPECT_EQ(ds_wait_any(2, both, 0), DS_WAIT_OBJECT_0 + 1);

    // autor was used up by the wait above, so the endless wait can only end through this thread.
    std::thread t([&] {
        std::this_thread::sleep_for(20ms);
        ds_set_event(autor);
    });
    EXPECT_EQ(ds_wait_any(2, both, DS_INFINITE), DS_WAIT_OBJECT_0 + 1);
    t.join();
    // Waiting on no events is an error, not a timeout.
    EXPECT_EQ(ds_wait_any(0, both, 0), DS_WAIT_FAILED);
    ds_close_event(manual);
    ds_close_event(autor);
}
