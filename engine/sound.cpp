/*
 * Plays WAV files on a fixed set of channels, each with its own DirectSound buffer. sound_play
 * checks the header, fills the buffer from the file and starts it; a sound too long for the buffer
 * turns it into a ring, which streaming_thread refills half by half. A stream's thread and the
 * caller share the channel: the caller fills the stream record before the thread starts, and
 * sound_stop joins the thread before anything it uses is released. sound_init must have succeeded
 * before sound_play can do anything, and sound_uninit stops the channels before it lets the device
 * go.
 */
#include "engine/sound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/dlog.h"
#include "platform/win.h"
#include "engine/datapath.h"
#include "platform/dsound.h"
#include "platform/le.h"

namespace {

// CTRLVOLUME is what the SetVolume calls need; sound_play adds CTRLPOSITIONNOTIFY for streams
// alone.
constexpr uint32_t kBufferFlags =
    DSBCAPS_LOCDEFER | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME;

// What the refill needs to know about the file and the ring. No lock guards it: sound_play writes
// it before starting the thread, and from then on the thread alone uses it.
struct stream_rec {
    int ch = 0;
    char path[256] = "";
    int data_ofs = 0;
    int data_size = 0;
    int read_pos = 0;     // relative to the data start
    int buf_size = 0;
    bool wrap = false;    // music loops through the file
    uint8_t silence = 0;  // sample byte of silence: 0x80 for 8-bit data
    int bytes_per_sec = 0;
    int end_ofs = -1;     // where in the ring the data ends, once it has been read
};

// A non-null buf marks the channel as in use, even after its sound has ended. The notify object,
// events and thread are set for streams alone. The volume outlives the sound and applies to the
// next one.
struct channel {
    CDsBuffer* buf = nullptr;
    float volume = 1.0f;
    CDsNotify* notify = nullptr;
    DsEvent* notify_ev = nullptr;
    DsEvent* stop_ev = nullptr;
    std::thread thread;
    stream_rec rec;
};

CDsDevice* g_ds = nullptr;
CDsBuffer* g_primary = nullptr;
channel g_ch[SOUND_CH_N];


// Reads len bytes of the samples from the read position on; a short read wraps to the data
// start, or is filled with silence. Never reads past the data chunk. Returns the sample bytes
// placed in dst.
int ring_read(int len, const char* path, int data_ofs, int data_size, int* pos, uint8_t* dst,
              bool wrap, uint8_t silence)
{
    // The file is opened anew on each call, so the place reached is carried only by *pos.
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        LogPrintf("!ring_read: [%.99s] fopen error!\n", path);
        std::memset(dst, silence, len);
        return 0;
    }
    int got = 0;
    if (std::fseek(f, static_cast<long>(data_ofs) + *pos, SEEK_SET) != 0) {
        LogPrintf("!ring_read: [%.99s] %ld fseek error!\n", path, static_cast<long>(data_ofs) + *pos);
    } else {
        // Capping the read at the data size keeps chunks that follow the samples from being played
        // as sound.
        const int avail = data_size - *pos > 0 ? data_size - *pos : 0;
        const int want = len < avail ? len : avail;
        got = static_cast<int>(std::fread(dst, 1, want, f));
        if (got < want)
            LogPrintf("!ring_read: A [%.99s] fread %ld %ld %ld!\n", path, static_cast<long>(got),
                      static_cast<long>(want), static_cast<long>(*pos));
        *pos += got;
    }
    if (got < len && wrap && data_size > 0) {
        *pos = 0;
        // The loop lets data shorter than len repeat. With 30 data bytes, *pos 20 and len 50, the
        // first read gives 10, then the passes here give 30 and 10, and *pos ends at 10.
        while (got < len) {
            if (std::fseek(f, data_ofs, SEEK_SET) != 0) {
                LogPrintf("!ring_read: [%.99s] %ld fseek top error!\n", path, static_cast<long>(data_ofs));
                break;
            }
            const int want = len - got < data_size ? len - got : data_size;
            const int n = static_cast<int>(std::fread(dst + got, 1, want, f));
            if (n < want) {
                LogPrintf("!ring_read: B [%.99s] fread %ld %ld %ld!\n", path, static_cast<long>(n),
                          static_cast<long>(want), static_cast<long>(got));
                // A read that yields nothing would otherwise keep this loop running for ever.
                if (n == 0) break;
            }
            got += n;
            *pos = n;
        }
    }
    // The silence is not counted in the result, which is how callers notice that the data has
    // ended.
    if (got < len) std::memset(dst + got, silence, len - got);
    std::fclose(f);
    return got;
}

bool write_sb(CDsBuffer* buf, uint32_t ofs, const uint8_t* src, uint32_t len)
{
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (buf->Lock(ofs, len, &p1, &n1, &p2, &n2, 0) != DS_OK) {
        LogPrintf("!write_sb Lock error!\n");
        return false;
    }
    std::memcpy(p1, src, n1);
    // A locked range that runs over the end of the buffer comes back in two pieces; the second
    // goes on in src where the first stopped.
    if (p2 && n2) std::memcpy(p2, src + n1, n2);
    buf->Unlock(p1, n1, p2, n2);
    return true;
}

uint32_t play_cursor(CDsBuffer* buf)
{
    uint32_t play = 0;
    buf->GetCurrentPosition(&play, nullptr);
    return play;
}

// Waits until the play cursor has passed the end of the data, then stops the buffer, so that
// the channel no longer counts as playing. Returns early when the channel is stopped.
void stream_finish(channel& c, int half)
{
    stream_rec& r = c.rec;
    // Positions are measured from the start of the half that holds the end, so the ring's wrap
    // does not matter. With half 176400 and end_ofs 200000, base is 176400 and into_end 23600, and
    // the first half is the one silenced.
    const int end_half = r.end_ofs >= half ? 1 : 0;
    const uint32_t base = static_cast<uint32_t>(end_half * half);
    const uint32_t into_end = static_cast<uint32_t>(r.end_ofs) - base;
    // Whatever follows the end in the ring is silence by now.
    const int other = (1 - end_half) * half;
    if (uint8_t* z = static_cast<uint8_t*>(std::malloc(half))) {
        std::memset(z, r.silence, half);
        write_sb(c.buf, other, z, half);
        std::free(z);
    }
    for (;;) {
        const uint32_t into = (play_cursor(c.buf) + r.buf_size - base) % r.buf_size;
        if (into >= into_end) break;
        // The added 1 makes up for the truncation, so the wait is never zero. With 20000 bytes
        // left at 176400 bytes a second this gives 114 ms. The cursor is read again after each
        // wait, since the time is only an estimate.
        uint32_t ms = static_cast<uint32_t>((static_cast<uint64_t>(into_end - into) * 1000) /
                                            (r.bytes_per_sec > 0 ? r.bytes_per_sec : 1)) + 1;
        // sound_stop has already stopped the buffer when it sets this event, so there is nothing
        // left to do.
        if (ds_wait_any(1, &c.stop_ev, ms) == DS_WAIT_OBJECT_0) return;
    }
    c.buf->Stop();
}

void streaming_thread(channel* cp)
{
    channel& c = *cp;
    stream_rec& r = c.rec;
    const int half = r.buf_size / 2;
    // The order gives the wait results below their meaning: DS_WAIT_OBJECT_0 is a passed mark, one
    // more is the request to stop.
    DsEvent* ev[2] = {c.notify_ev, c.stop_ev};
    // The data ended within the first half already.
    if (r.end_ofs >= 0 && r.end_ofs < half) {
        stream_finish(c, half);
        return;
    }
    for (;;) {
        const uint32_t w = ds_wait_any(2, ev, DS_INFINITE);
        if (w == DS_WAIT_OBJECT_0 + 1) return;
        if (w != DS_WAIT_OBJECT_0) {
            LogPrintf("StreamingThread: [%x]\n", w);
            // A wait that cannot work would spin at the highest priority.
            if (w == DS_WAIT_FAILED) return;
        }
        // The reset comes before the refill, so a mark passed while the file is being read still
        // wakes the next wait. A reset after the refill would wipe that signal out.
        ds_reset_event(c.notify_ev);

        // Refill the half the cursor has just left, never the one it plays.
        const int playing = play_cursor(c.buf) >= static_cast<uint32_t>(half) ? 1 : 0;
        // The end was found on an earlier refill, and the cursor has since moved on into the half
        // that holds it.
        if (r.end_ofs >= 0) {
            stream_finish(c, half);
            return;
        }
        const int finished = 1 - playing;
        auto* tmp = static_cast<uint8_t*>(std::malloc(half));
        if (!tmp) {
            LogPrintf("stfile_read: malloc error!\n");
            continue;
        }
        const int got = ring_read(half, r.path, r.data_ofs, r.data_size, &r.read_pos, tmp, r.wrap,
                                  r.silence);
        // A short read fixes where the data ends within the ring: 50000 bytes placed in the second
        // half of a 352800-byte ring give 226400. When the data ends exactly with a half, the next
        // refill reads 0 bytes and sets the end at the start of its half.
        if (got < half && !r.wrap) r.end_ofs = finished * half + got;
        write_sb(c.buf, static_cast<uint32_t>(finished * half), tmp, half);
        std::free(tmp);
    }
}

bool valid_ch(int ch) { return ch >= 0 && ch < SOUND_CH_N; }

}  // namespace

// The logarithm has no value at zero, so silence is handled first. A volume of 0.5 gives -602, and
// 1 gives 0.
int sound_volume_db(float volume)
{
    if (volume <= 0.0f) return DSBVOLUME_MIN;
    const int db = static_cast<int>(2000.0 * std::log10(static_cast<double>(volume)));
    return db < DSBVOLUME_MIN ? DSBVOLUME_MIN : db;
}

int sound_init(HWND wnd)
{
    // A second call starts afresh instead of leaking the first device.
    if (g_ds) sound_uninit();
    DSRESULT hr = DirectSoundCreate8(nullptr, &g_ds, nullptr);
    if (hr != DS_OK) {
        LogPrintf("!sound_init directSoundCreate %d!\n", hr);
        g_ds = nullptr;
        return 1;
    }
    hr = g_ds->SetCooperativeLevel(wnd, DSSCL_PRIORITY);
    if (hr != DS_OK) {
        LogPrintf("!sound_init SetCooperativeLevel %d!\n", hr);
        // g_ds must be null after a failure, because sound_play takes a non-null one as ready for
        // use.
        g_ds->Release();
        g_ds = nullptr;
        return 1;
    }
    DsBufferDesc desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    g_ds->CreateSoundBuffer(&desc, &g_primary, nullptr);
    for (channel& c : g_ch) c.volume = 1.0f;
    return 0;
}

void sound_uninit()
{
    for (int ch = 0; ch < SOUND_CH_N; ++ch) sound_stop(ch);
    if (g_primary) g_primary->Release();
    g_primary = nullptr;
    if (g_ds) g_ds->Release();
    g_ds = nullptr;
}

// Also cleans up a channel that sound_play has set up only in part, which is why each handle is
// tested. The thread waits on the events and reads the buffer, so it is joined before these are
// released. A stream that ended by itself still has a joinable thread, and its join returns at
// once.
void sound_stop(int ch)
{
    if (!valid_ch(ch)) return;
    channel& c = g_ch[ch];
    if (!c.buf) return;
    c.buf->Stop();
    if (c.notify) c.notify->Release();
    c.notify = nullptr;
    if (c.thread.joinable()) {
        ds_set_event(c.stop_ev);
        c.thread.join();
    }
    if (c.notify_ev) ds_close_event(c.notify_ev);
    if (c.stop_ev) ds_close_event(c.stop_ev);
    c.notify_ev = c.stop_ev = nullptr;
    c.buf->Release();
    c.buf = nullptr;
}

void sound_set_volume(int ch, float volume)
{
    if (!valid_ch(ch)) return;
    // Kept even when nothing is playing; sound_play applies it to the next buffer.
    g_ch[ch].volume = volume;
    if (g_ch[ch].buf) g_ch[ch].buf->SetVolume(sound_volume_db(volume));
}

int sound_is_playing(int ch)
{
    if (!valid_ch(ch) || !g_ch[ch].buf) return 0;
    uint32_t status = 0;
    if (g_ch[ch].buf->GetStatus(&status) != DS_OK) return 0;
    return (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

CDsBuffer* sound_channel_buffer(int ch) { return valid_ch(ch) ? g_ch[ch].buf : nullptr; }

// Walks the chunks to "fmt ", checks the format, then walks on to "data". In a plain file "fmt "
// stands at 12 with 16 bytes, "data" follows at 36, and the result is 44. An offset found is
// always positive, so a caller can test for both kinds of failure with <= 0.
int check_wav_header(int n, const uint8_t* bytes, wave_info* info, int* data_size)
{
    if (!bytes || n < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return 0;
    // Chunks are padded to an even size.
    auto next = [](int ofs, uint32_t size) -> int64_t { return ofs + 8 + static_cast<int64_t>(size) + (size & 1); };
    int ofs = 12;
    for (;;) {
        if (ofs + 8 > n) return 0;
        const uint32_t size = le32(bytes + ofs + 4);
        if (std::memcmp(bytes + ofs, "fmt ", 4) == 0) {
            if (size < 16 || ofs + 8 + 16 > n) {
                LogPrintf("!check_wav_header No data!\n");
                return 0;
            }
            break;
        }
        const int64_t nx = next(ofs, size);
        if (nx > n) {
            LogPrintf("!check_wav_header No data!\n");
            return 0;
        }
        ofs = static_cast<int>(nx);
    }
    const uint8_t* fmt = bytes + ofs + 8;
    const uint16_t tag = le16(fmt);
    const uint16_t chans = le16(fmt + 2);
    const uint32_t rate = le32(fmt + 4);
    const uint16_t bits = le16(fmt + 14);
    // Only PCM can be mixed; everything else is refused rather than played as noise.
    if (tag != WAVE_FORMAT_PCM) {
        LogPrintf("!check_wav_header RIFF-WAVE format 0x%04x not supported!\n", tag);
        return -1;
    }
    if (bits != 8 && bits != 16) {
        LogPrintf("!check_wav_header RIFF-WAVE 0x%04x-bits/sample not supported!\n", bits);
        return -1;
    }
    if (chans < 1 || chans > 2 || rate < DSBFREQUENCY_MIN || rate > DSBFREQUENCY_MAX) {
        LogPrintf("!check_wav_header RIFF-WAVE %u channels %u Hz not supported!\n", chans, rate);
        return -1;
    }
    ofs = static_cast<int>(next(ofs, le32(bytes + ofs + 4)));
    int skipped = 0;
    for (;;) {
        if (ofs + 8 > n) {
            LogPrintf(skipped ? "!check_wav_header Trancated!\n" : "!check_wav_header No data!\n");
            return 0;
        }
        const uint32_t size = le32(bytes + ofs + 4);
        if (std::memcmp(bytes + ofs, "data", 4) == 0) {
            // Keeps data_ofs + data_size within an int. The size is as the header states it and
            // may reach far beyond the n bytes at hand, since the samples are read later.
            if (size > 0x7FFFFFFFu - static_cast<uint32_t>(ofs + 8)) {
                LogPrintf("!check_wav_header No data!\n");
                return 0;
            }
            if (info) {
                info->format_tag = tag;
                info->loaded = n;
                info->data_ofs = ofs + 8;
                info->data_size = static_cast<int>(size);
                info->bits = bits;
                info->rate = static_cast<int>(rate);
                info->channels = chans;
            }
            if (data_size) *data_size = static_cast<int>(size);
            return ofs + 8;
        }
        const int64_t nx = next(ofs, size);
        if (nx > n) {
            LogPrintf("!check_wav_header No data!\n");
            return 0;
        }
        ofs = static_cast<int>(nx);
        ++skipped;
    }
}

uint8_t* wavload(const char* path, int n, wave_info* info)
{
    long size = 0;
    // Quiet, so that a file shorter than n is read too; its real length bounds the header walk.
    auto* bytes = static_cast<uint8_t*>(loaddatafile(path, &size, n, 1));
    if (!bytes) {
        LogPrintf("!wavload [%.99s] not loaded!\n", path ? path : "");
        return nullptr;
    }
    const int len = size < n ? static_cast<int>(size) : n;
    wave_info wi;
    int data_size = 0;
    // Both failures end here: the bytes are freed and info is left untouched.
    if (check_wav_header(len, bytes, &wi, &data_size) <= 0) {
        LogPrintf("!wavload ofs <= 0!\n");
        std::free(bytes);
        return nullptr;
    }
    if (info) *info = wi;
    return bytes;
}

int sound_play(int ch, const char* path, int no_stream)
{
    if (!valid_ch(ch)) {
        LogPrintf("!sound_play channel %d!\n", ch);
        return 0;
    }
    // Done before the file is looked at, so a failed call leaves the channel silent, and the old
    // thread is gone before its record is overwritten.
    sound_stop(ch);
    if (!g_ds) return 0;
    wave_info wi;
    uint8_t* head = wavload(path, WAV_HEADER_BYTES, &wi);
    if (!head) return 0;
    std::free(head);

    channel& c = g_ch[ch];
    // Data of exactly 352800 bytes still fits and is loaded whole; a non-zero no_stream loads
    // longer data whole too.
    const bool streamed = wi.data_size > SOUND_STREAM_BYTES && !no_stream;
    DsWaveFormat fmt;
    fmt.wFormatTag = wi.format_tag;
    fmt.nChannels = static_cast<uint16_t>(wi.channels);
    fmt.nSamplesPerSec = static_cast<uint32_t>(wi.rate);
    fmt.wBitsPerSample = static_cast<uint16_t>(wi.bits);
    // One sample for all channels: 16 bits and 2 channels give 4 bytes, so 44100 Hz needs 176400
    // bytes a second. At 8-bit mono and 22050 Hz the same ring lasts 16 seconds.
    fmt.nBlockAlign = static_cast<uint16_t>(wi.bits * wi.channels / 8);
    fmt.nAvgBytesPerSec = fmt.nSamplesPerSec * fmt.nBlockAlign;
    DsBufferDesc desc;
    desc.dwFlags = kBufferFlags | (streamed ? DSBCAPS_CTRLPOSITIONNOTIFY : 0);
    desc.dwBufferBytes = static_cast<uint32_t>(streamed ? SOUND_STREAM_BYTES : wi.data_size);
    desc.lpwfxFormat = &fmt;
    DSRESULT hr = g_ds->CreateSoundBuffer(&desc, &c.buf, nullptr);
    if (hr != DS_OK) {
        LogPrintf("!sound_play CreateSoundBuffer [%.99s] %d!\n", path, hr);
        c.buf = nullptr;
        return 0;
    }
    const int buf_size = static_cast<int>(desc.dwBufferBytes);

    DataPath full("%s", path);
    stream_rec& r = c.rec;
    r = stream_rec{};
    r.ch = ch;
    // The thread opens the file again long after this call, so the path is copied into the record.
    std::snprintf(r.path, sizeof r.path, "%s", full.get() ? full.get() : "");
    r.data_ofs = wi.data_ofs;
    r.data_size = wi.data_size;
    r.buf_size = buf_size;
    r.wrap = ch == 0;
    r.silence = wi.bits == 8 ? 0x80 : 0;
    r.bytes_per_sec = static_cast<int>(fmt.nAvgBytesPerSec);

    // The whole ring is filled before playing; the thread then refills each half it has left.
    auto* first = static_cast<uint8_t*>(std::malloc(buf_size));
    if (!first) {
        LogPrintf("!sound_play: %.99s first read malloc error!\n", path);
        sound_stop(ch);
        return 0;
    }
    // The file is wrapped for streams alone. Music loaded whole is repeated by the buffer itself,
    // and a shortfall there becomes silence.
    const int got = ring_read(buf_size, r.path, r.data_ofs, r.data_size, &r.read_pos, first,
                              streamed && r.wrap, r.silence);
    write_sb(c.buf, 0, first, buf_size);
    std::free(first);

    if (streamed) {
        // The data is longer than the ring by its header, so a short read here means that the file
        // holds less than it states.
        if (got < buf_size && !r.wrap) r.end_ofs = got;
        if (c.buf->QueryNotify(&c.notify) != DS_OK) {
            LogPrintf("!sound_play QueryInterface error!\n");
            sound_stop(ch);
            return 0;
        }
        c.notify_ev = ds_create_event(true, false);
        c.stop_ev = ds_create_event(false, false);
        // The marks lie at the start of each half and share one event; the thread reads the cursor
        // to learn which half it has entered.
        const DsPositionNotify pos[2] = {{0, c.notify_ev}, {static_cast<uint32_t>(buf_size / 2), c.notify_ev}};
        if (c.notify->SetNotificationPositions(2, pos) != DS_OK) {
            LogPrintf("!sound_play SetNotificationPositions error!\n");
            sound_stop(ch);
            return 0;
        }
        ds_reset_event(c.notify_ev);
        // Started once the record, events and marks are in place. The channel is an element of a
        // static array, so the pointer stays valid for the thread's whole life.
        c.thread = std::thread(streaming_thread, &c);
        if (!ds_set_thread_time_critical(c.thread)) LogPrintf("!sound_play: SetThreadPriority error!\n");
    }
    c.buf->SetVolume(sound_volume_db(c.volume));
    // A stream loops because its buffer is a ring, and its thread stops it at the end of the data.
    // Loaded whole, channel 0 loops and the others play once.
    c.buf->Play(0, 0, (streamed || ch == 0) ? DSBPLAY_LOOPING : 0);
    return 1;
}
