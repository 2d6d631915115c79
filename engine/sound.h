// Sound output: eight channels of RIFF WAVE sounds, short ones loaded whole, long ones streamed
// through a two-second ring by a thread of their own.
#pragma once

#include <cstdint>

#include "platform/win.h"

class CDsBuffer;

constexpr int SOUND_CH_N = 8;
constexpr int WAV_HEADER_BYTES = 4096;      // the header must lie within these
constexpr int SOUND_STREAM_BYTES = 352800;  // two seconds of 16-bit stereo at 44.1 kHz

struct wave_info {
    uint16_t format_tag = 0;
    int loaded = 0;       // header bytes looked at
    int data_ofs = 0;     // offset of the samples within the file
    int data_size = 0;
    int bits = 0;
    int rate = 0;
    int channels = 0;
};

// 0, or 1 when there is no sound device.
int sound_init(HWND wnd);
void sound_uninit();
// 1 when playing, 0 on failure. Stops whatever the channel played. Channel 0 always loops.
int sound_play(int ch, const char* path, int no_stream);
void sound_stop(int ch);
// volume 0 to 1.
void sound_set_volume(int ch, float volume);
int sound_is_playing(int ch);

// The offset of the samples within the file, 0 when no data was found, -1 for a format that
// cannot be played.
int check_wav_header(int n, const uint8_t* bytes, wave_info* info, int* data_size);
// The first n bytes of the file (fewer when it is shorter) with a checked header, or null; free().
uint8_t* wavload(const char* path, int n, wave_info* info);

// Volume 0 to 1 as hundredths of a decibel: 2000 log10 v, truncated, not below -10000.
int sound_volume_db(float volume);
// The channel's buffer, or null (diagnostics).
CDsBuffer* sound_channel_buffer(int ch);
