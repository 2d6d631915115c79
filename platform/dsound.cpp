/*
 * Mixes PCM buffers into one SDL output stream on SDL's audio thread, while callers control the
 * buffers from other threads. The device lock separates the two: SDL holds it around the callback,
 * and the methods here take it before touching the play state, the notify list or the device's
 * buffer list. A playing buffer moves at its own rate through a 32.32 fixed-point position. Each
 * buffer holds a reference to its device and each notify object one to its buffer, while the
 * device's list owns nothing.
 */
#include "platform/dsound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kOutputRate = 44100;
constexpr uint16_t kOutputPeriod = 1024;

bool format_playable(const DsWaveFormat& f)
{
    if (f.wFormatTag != WAVE_FORMAT_PCM) return false;
    if (f.nChannels < 1 || f.nChannels > 2) return false;
    if (f.wBitsPerSample != 8 && f.wBitsPerSample != 16) return false;
    if (f.nSamplesPerSec < DSBFREQUENCY_MIN || f.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
    return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Turns hundredths of a decibel into a linear factor: -2000 is -20 dB and gives 0.1. The minimum
// gives exact zero instead of a very small gain.
float volume_gain(int32_t volume)
{
    if (volume <= DSBVOLUME_MIN) return 0.0f;
    return std::pow(10.0f, static_cast<float>(volume) / 2000.0f);
}

}  // namespace

// The mixing pass, run on SDL's audio thread with the device locked.
struct DsMixer {
    static void callback(void* user, Uint8* stream, int len)
    {
        auto* dev = static_cast<CDsDevice*>(user);
        const uint32_t frames = static_cast<uint32_t>(len) / 4;
        dev->mix_.assign(frames * 2, 0.0f);
        for (CDsBuffer* b : dev->buffers_)
            if (b->playing_) mix_one(*b, dev->mix_.data(), frames);
        auto* out = reinterpret_cast<int16_t*>(stream);
        for (uint32_t i = 0; i < frames * 2; ++i) {
            // Sums stay in float until here, so loud buffers can add up past the 16-bit range:
            // 30000 + 30000 is cut to 32767 rather than wrapping.
            float v = std::clamp(dev->mix_[i], -32768.0f, 32767.0f);
            out[i] = static_cast<int16_t>(std::lrint(v));
        }
    }

    // Reads one sample on the 16-bit scale. 8-bit data is unsigned with 128 as silence, so 0 gives
    // -32768 and 255 gives 32512. Mono data serves both output channels.
    static float sample(const CDsBuffer& b, uint32_t frame, int ch)
    {
        const uint8_t* p = b.data_.data() + static_cast<size_t>(frame) * b.fmt_.nBlockAlign;
        if (b.fmt_.nChannels == 1) ch = 0;
        if (b.fmt_.wBitsPerSample == 8) return (static_cast<int>(p[ch]) - 128) * 256.0f;
        int16_t s;
        std::memcpy(&s, p + 2 * ch, 2);
        return static_cast<float>(s);
    }

    static void mix_one(CDsBuffer& b, float* mix, uint32_t frames)
    {
        if (b.frames_ == 0) {
            b.playing_ = false;
            return;
        }
        const uint64_t end = static_cast<uint64_t>(b.frames_) << 32;
        const uint32_t old_byte = static_cast<uint32_t>(b.pos_ >> 32) * b.fmt_.nBlockAlign;
        uint64_t advanced = 0;  // source frames passed, 32.32
        bool ended = false;
        for (uint32_t i = 0; i < frames; ++i) {
            if (b.pos_ >= end) {
                if (!b.looping_) {
                    ended = true;
                    break;
                }
                b.pos_ -= end;
            }
            const uint32_t f0 = static_cast<uint32_t>(b.pos_ >> 32);
            uint32_t f1 = f0 + 1;
            if (f1 >= b.frames_) f1 = b.looping_ ? 0 : f0;
            // The low 32 bits are the fraction between the two frames. A 22050 Hz buffer on a
            // 44100 Hz device steps by 0.5, so neighbouring samples 100 and 200 come out as 100,
            // 150, 200.
            const float t = static_cast<float>(b.pos_ & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
            for (int ch = 0; ch < 2; ++ch) {
                const float s0 = sample(b, f0, ch);
                const float s1 = sample(b, f1, ch);
                mix[2 * i + ch] += (s0 + (s1 - s0) * t) * b.gain_;
            }
            b.pos_ += b.step_;
            advanced += b.step_;
        }
        // Catches a buffer whose data runs out exactly on the last output frame, so that it stops
        // in this pass and not in the next.
        if (!ended && !b.looping_ && b.pos_ >= end) ended = true;

        // Notifications for every offset the play cursor passed in this pass.
        const uint32_t size = b.frames_ * b.fmt_.nBlockAlign;
        const uint64_t passed = (advanced >> 32) * b.fmt_.nBlockAlign;
        for (const DsPositionNotify& n : b.notify_) {
            if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
            if (ended) {
                // The end of a buffer that does not loop is not its start again.
                if (n.dwOffset > old_byte) ds_set_event(n.hEventNotify);
                continue;
            }
            // Forward distance from the old cursor, across the wrap: with size 8000, old_byte 7000
            // and offset 500 it is 1500, which a pass of 4096 bytes covers. Distance 0 counts only
            // when the pass goes round the whole buffer.
            const uint32_t rel = (n.dwOffset + size - old_byte) % size;
            if (rel > 0 && rel <= passed) ds_set_event(n.hEventNotify);
            else if (passed >= size) ds_set_event(n.hEventNotify);
        }
        if (ended) {
            // Rewound, so that the next Play starts from the beginning.
            b.pos_ = 0;
            b.playing_ = false;
            b.signal_stop_locked();
        }
    }
};

// ---- device

DSRESULT DirectSoundCreate8(const void* guid, CDsDevice** out, void* outer)
{
    if (!out || outer || guid) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return DSERR_NODRIVER;
    auto* dev = new CDsDevice();
    SDL_AudioSpec want{}, have{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputPeriod;
    want.callback = &DsMixer::callback;
    want.userdata = dev;
    // SDL converts to whatever the hardware takes; the mixer always works at this format.
    dev->sdl_dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->sdl_dev_ == 0) {
        delete dev;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return DSERR_NODRIVER;
    }
    dev->rate_ = have.freq;
    dev->period_ = have.samples;
    SDL_PauseAudioDevice(dev->sdl_dev_, 0);
    *out = dev;
    return DS_OK;
}

CDsDevice::~CDsDevice()
{
    // Closing first ends the callback, which uses buffers_ and mix_, before those members are
    // destroyed.
    SDL_CloseAudioDevice(sdl_dev_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CDsDevice::lock() const { SDL_LockAudioDevice(sdl_dev_); }
void CDsDevice::unlock() const { SDL_UnlockAudioDevice(sdl_dev_); }

uint32_t CDsDevice::output_rate() const { return rate_; }

uint32_t CDsDevice::AddRef() { return ++refs_; }

uint32_t CDsDevice::Release()
{
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
}

DSRESULT CDsDevice::SetCooperativeLevel(HWND, uint32_t level)
{
    if (level < DSSCL_NORMAL || level > 4) return DSERR_INVALIDPARAM;
    level_ = level;
    return DS_OK;
}

DSRESULT CDsDevice::CreateSoundBuffer(const DsBufferDesc* desc, CDsBuffer** out, void* outer)
{
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!desc || outer || desc->dwSize != sizeof(DsBufferDesc)) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    } else {
        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        if (!format_playable(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
    }
    auto* b = new CDsBuffer(this, *desc);
    lock();
    // The lock is needed because the callback walks this list and push_back may move its storage.
    // The entry is a plain pointer; the caller owns the first reference.
    buffers_.push_back(b);
    unlock();
    *out = b;
    return DS_OK;
}

// ---- buffer

CDsBuffer::CDsBuffer(CDsDevice* dev, const DsBufferDesc& desc) : dev_(dev), flags_(desc.dwFlags)
{
    dev_->AddRef();
    if (flags_ & DSBCAPS_PRIMARYBUFFER) return;
    fmt_ = *desc.lpwfxFormat;
    fmt_.nAvgBytesPerSec = fmt_.nSamplesPerSec * fmt_.nBlockAlign;
    data_.assign(desc.dwBufferBytes, fmt_.wBitsPerSample == 8 ? 0x80 : 0);
    // A partial frame at the end is left out: 10 bytes at 4 per frame give 2 frames.
    frames_ = desc.dwBufferBytes / fmt_.nBlockAlign;
    step_ = (static_cast<uint64_t>(fmt_.nSamplesPerSec) << 32) / dev_->rate_;
}

CDsBuffer::~CDsBuffer()
{
    // The buffer leaves the list under the lock first, so the callback cannot reach it while it is
    // destroyed. The device is released last, as that may delete it.
    dev_->lock();
    auto& v = dev_->buffers_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    dev_->unlock();
    dev_->Release();
}

uint32_t CDsBuffer::AddRef() { return ++refs_; }

uint32_t CDsBuffer::Release()
{
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
}

DSRESULT CDsBuffer::GetCaps(DsBufferCaps* caps) const
{
    if (!caps) return DSERR_INVALIDPARAM;
    caps->dwFlags = flags_;
    caps->dwBufferBytes = static_cast<uint32_t>(data_.size());
    return DS_OK;
}

DSRESULT CDsBuffer::GetFormat(DsWaveFormat* format) const
{
    if (!format) return DSERR_INVALIDPARAM;
    *format = fmt_;
    return DS_OK;
}

DSRESULT CDsBuffer::GetStatus(uint32_t* status) const
{
    if (!status) return DSERR_INVALIDPARAM;
    dev_->lock();
    *status = playing_ ? (DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0)) : 0;
    dev_->unlock();
    return DS_OK;
}

DSRESULT CDsBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const
{
    if (flags_ & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
    dev_->lock();
    const uint32_t size = static_cast<uint32_t>(data_.size());
    const uint32_t p = static_cast<uint32_t>(pos_ >> 32) * fmt_.nBlockAlign;
    // One mixing pass ahead of the play cursor is already taken by the mixer.
    const uint64_t ahead = (step_ * dev_->period_) >> 32;
    // At 44100 Hz and 4 bytes a frame, a 1024-frame pass puts the write cursor 4096 bytes past the
    // play cursor, wrapped at the buffer's end.
    const uint32_t w = static_cast<uint32_t>((p + ahead * fmt_.nBlockAlign) % (size ? size : 1));
    dev_->unlock();
    if (play) *play = p;
    if (write) *write = w;
    return DS_OK;
}

DSRESULT CDsBuffer::SetCurrentPosition(uint32_t offset)
{
    if (flags_ & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
    if (offset >= data_.size()) return DSERR_INVALIDPARAM;
    dev_->lock();
    pos_ = static_cast<uint64_t>(offset / fmt_.nBlockAlign) << 32;
    dev_->unlock();
    return DS_OK;
}

DSRESULT CDsBuffer::GetVolume(int32_t* volume) const
{
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = volume_;
    return DS_OK;
}

DSRESULT CDsBuffer::SetVolume(int32_t volume)
{
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    dev_->lock();
    volume_ = volume;
    gain_ = volume_gain(volume);
    dev_->unlock();
    return DS_OK;
}

DSRESULT CDsBuffer::Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2,
                         uint32_t* n2, uint32_t flags)
{
    if (flags_ & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDCALL;
    const uint32_t size = static_cast<uint32_t>(data_.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    if (!p1 || !n1 || offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    // The lock stays held on return and is the whole device's, so all its buffers stop mixing
    // until Unlock. The checks come before it: after a failed Lock, Unlock must not be called.
    dev_->lock();
    *p1 = data_.data() + offset;
    const uint32_t first = std::min(bytes, size - offset);
    *n1 = first;
    // A range past the end goes on at the start: size 1000, offset 900 and 300 bytes give 100
    // bytes at p1 and 200 at p2. With p2 null the caller gets only the first part.
    const uint32_t rest = bytes - first;
    if (p2) *p2 = rest ? data_.data() : nullptr;
    if (n2) *n2 = p2 ? rest : 0;
    return DS_OK;
}

DSRESULT CDsBuffer::Unlock(void*, uint32_t, void*, uint32_t)
{
    dev_->unlock();
    return DS_OK;
}

DSRESULT CDsBuffer::Play(uint32_t, uint32_t, uint32_t flags)
{
    if (flags_ & DSBCAPS_PRIMARYBUFFER) return DS_OK;
    dev_->lock();
    // The position is left alone, so playing goes on from where Stop left it; on a buffer already
    // playing, just the loop flag can change.
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    playing_ = true;
    dev_->unlock();
    return DS_OK;
}

DSRESULT CDsBuffer::Stop()
{
    dev_->lock();
    // Stop events fire only on a real change, so a second Stop signals nothing.
    if (playing_) {
        playing_ = false;
        signal_stop_locked();
    }
    dev_->unlock();
    return DS_OK;
}

// The caller must hold the device lock, since notify_ is read here. Stop takes it, and the audio
// callback already has it.
void CDsBuffer::signal_stop_locked()
{
    for (const DsPositionNotify& n : notify_)
        if (n.dwOffset == DSBPN_OFFSETSTOP) ds_set_event(n.hEventNotify);
}

// Each successful call makes a new object with one reference for the caller. The positions live in
// the buffer, so they survive that object's release.
DSRESULT CDsBuffer::QueryNotify(CDsNotify** out)
{
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!(flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_NOINTERFACE;
    *out = new CDsNotify(this);
    return DS_OK;
}

std::vector<DsPositionNotify> CDsBuffer::GetNotificationPositions() const
{
    dev_->lock();
    auto v = notify_;
    dev_->unlock();
    return v;
}

// ---- notify

CDsNotify::CDsNotify(CDsBuffer* b) : buf_(b) { buf_->AddRef(); }
CDsNotify::~CDsNotify() { buf_->Release(); }

uint32_t CDsNotify::AddRef() { return ++refs_; }

uint32_t CDsNotify::Release()
{
    const uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
}

// All entries are checked before the list is replaced, so a rejected call leaves the old one in
// place. A count of 0 clears it. Events are stored as plain pointers, so they must outlive their
// entries.
DSRESULT CDsNotify::SetNotificationPositions(uint32_t count, const DsPositionNotify* positions)
{
    if (count && !positions) return DSERR_INVALIDPARAM;
    const uint32_t size = static_cast<uint32_t>(buf_->data_.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (!positions[i].hEventNotify) return DSERR_INVALIDPARAM;
        if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= size)
            return DSERR_INVALIDPARAM;
    }
    buf_->dev_->lock();
    if (buf_->playing_) {
        buf_->dev_->unlock();
        return DSERR_INVALIDCALL;
    }
    buf_->notify_.assign(positions, positions + count);
    buf_->dev_->unlock();
    return DS_OK;
}
