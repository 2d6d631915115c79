// The sound output the game talks to: a device, secondary buffers of PCM samples that it mixes into
// one SDL audio device, volume in hundredths of a decibel, looping, and position notifications.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/dsound_event.h"
#include "platform/win.h"

using DSRESULT = int32_t;

constexpr DSRESULT DS_OK = 0;
constexpr DSRESULT DSERR_INVALIDPARAM = static_cast<DSRESULT>(0x80070057u);
constexpr DSRESULT DSERR_OUTOFMEMORY = static_cast<DSRESULT>(0x8007000Eu);
constexpr DSRESULT DSERR_NOINTERFACE = static_cast<DSRESULT>(0x80004002u);
constexpr DSRESULT DSERR_BADFORMAT = static_cast<DSRESULT>(0x88780064u);
constexpr DSRESULT DSERR_INVALIDCALL = static_cast<DSRESULT>(0x88780032u);
constexpr DSRESULT DSERR_NODRIVER = static_cast<DSRESULT>(0x88780078u);

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t DSBCAPS_STATIC = 0x00000002;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr uint32_t DSBCAPS_LOCDEFER = 0x00040000;

constexpr uint32_t DSBPLAY_LOOPING = 0x00000001;
constexpr uint32_t DSBSTATUS_PLAYING = 0x00000001;
constexpr uint32_t DSBSTATUS_LOOPING = 0x00000004;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr uint32_t DSBPN_OFFSETSTOP = 0xFFFFFFFFu;
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;
constexpr uint32_t DSBFREQUENCY_MIN = 100;
constexpr uint32_t DSBFREQUENCY_MAX = 200000;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Little-endian layout of a RIFF "fmt " chunk's first 18 bytes.
struct DsWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};

struct DsBufferDesc {
    uint32_t dwSize = sizeof(DsBufferDesc);
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
    uint32_t dwReserved = 0;
    const DsWaveFormat* lpwfxFormat = nullptr;
};

struct DsBufferCaps {
    uint32_t dwFlags = 0;
    uint32_t dwBufferBytes = 0;
};

struct DsPositionNotify {
    uint32_t dwOffset;  // byte offset, or DSBPN_OFFSETSTOP
    DsEvent* hEventNotify;
};

class CDsDevice;
class CDsBuffer;

// The position-notification side of a buffer; holds a reference to it.
class CDsNotify {
public:
    DSRESULT SetNotificationPositions(uint32_t count, const DsPositionNotify* positions);
    uint32_t AddRef();
    uint32_t Release();

private:
    friend class CDsBuffer;
    explicit CDsNotify(CDsBuffer* b);
    ~CDsNotify();
    CDsBuffer* buf_;
    uint32_t refs_ = 1;
};

class CDsBuffer {
public:
    DSRESULT GetCaps(DsBufferCaps* caps) const;
    DSRESULT GetFormat(DsWaveFormat* format) const;
    DSRESULT GetStatus(uint32_t* status) const;
    // Byte offsets of the play cursor and of the first byte that is safe to write.
    DSRESULT GetCurrentPosition(uint32_t* play, uint32_t* write) const;
    DSRESULT SetCurrentPosition(uint32_t offset);
    DSRESULT GetVolume(int32_t* volume) const;
    // Hundredths of a decibel, DSBVOLUME_MIN (silence) to DSBVOLUME_MAX.
    DSRESULT SetVolume(int32_t volume);
    // The mixer waits while a buffer is locked; every Lock needs its Unlock.
    DSRESULT Lock(uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1, void** p2, uint32_t* n2,
                  uint32_t flags);
    DSRESULT Unlock(void* p1, uint32_t n1, void* p2, uint32_t n2);
    DSRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    DSRESULT Stop();
    // Only for buffers made with DSBCAPS_CTRLPOSITIONNOTIFY.
    DSRESULT QueryNotify(CDsNotify** out);
    // The positions last set through the notify side (diagnostics).
    std::vector<DsPositionNotify> GetNotificationPositions() const;
    uint32_t AddRef();
    uint32_t Release();

private:
    friend class CDsDevice;
    friend class CDsNotify;
    friend struct DsMixer;
    CDsBuffer(CDsDevice* dev, const DsBufferDesc& desc);
    ~CDsBuffer();
    void signal_stop_locked();

    CDsDevice* dev_;
    uint32_t flags_;
    DsWaveFormat fmt_{};
    std::vector<uint8_t> data_;
    uint32_t frames_ = 0;
    uint64_t pos_ = 0;         // play position in frames, 32.32 fixed point
    uint64_t step_ = 0;        // source frames per device frame, 32.32
    float gain_ = 1.0f;
    int32_t volume_ = 0;
    bool playing_ = false;
    bool looping_ = false;
    std::vector<DsPositionNotify> notify_;
    uint32_t refs_ = 1;
};

class CDsDevice {
public:
    DSRESULT SetCooperativeLevel(HWND wnd, uint32_t level);
    DSRESULT CreateSoundBuffer(const DsBufferDesc* desc, CDsBuffer** out, void* outer);
    // The mixed output: rate in hertz, always 16-bit stereo.
    uint32_t output_rate() const;
    uint32_t AddRef();
    uint32_t Release();

private:
    friend DSRESULT DirectSoundCreate8(const void* guid, CDsDevice** out, void* outer);
    friend class CDsBuffer;
    friend class CDsNotify;
    friend struct DsMixer;
    CDsDevice() = default;
    ~CDsDevice();
    void lock() const;
    void unlock() const;

    uint32_t sdl_dev_ = 0;
    uint32_t rate_ = 44100;
    uint32_t period_ = 1024;  // device frames per mixing pass
    uint32_t level_ = 0;
    std::vector<CDsBuffer*> buffers_;
    std::vector<float> mix_;
    uint32_t refs_ = 1;
};

// guid: null for the default output. Opens the audio subsystem and one output device.
DSRESULT DirectSoundCreate8(const void* guid, CDsDevice** out, void* outer);
