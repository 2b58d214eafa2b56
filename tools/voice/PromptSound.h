#pragma once
// The sound of one prompt after the voice has spoken it: its quiet ends cut, its peak set, and its
// Ogg encodings, with the settings that shape them (they are part of make_prompts' recipe).

#include <cstdint>
#include <string>
#include <vector>

namespace pq::prompts {

inline constexpr double kTrimThreshold = 0.005;  // of full scale: quieter ends are cut
inline constexpr double kTrimPadSeconds = 0.05;  // quiet kept at each end, so no consonant is clipped
inline constexpr double kPeak = 0.708;           // -3 dB: every prompt equally loud
inline constexpr int kOpusBitrate = 24000;       // speech at 16 kHz: clear at this rate
inline constexpr int kOpusComplexity = 5;        // half the work of the highest, no audible loss for speech
inline constexpr float kVorbisQuality = -0.1f;   // lowest Vorbis quality that keeps speech clean
// A text of kSlowFromWords words or more is spoken no faster than kMostWordsPerSecond (over the
// whole prompt as played, its pads included): a four-year-old follows a question at that pace.
inline constexpr int kSlowFromWords = 4;
inline constexpr double kMostWordsPerSecond = 3.5;
inline constexpr int kSerial = 0x7071;           // fixed Ogg stream number: the same text, the same bytes

/// Mono 16-bit sound at rate samples a second.
struct Pcm {
  int rate = 0;
  std::vector<std::int16_t> samples;  // mono
};

/// Cuts the quiet ends (keeping a short pad) and scales the peak to kPeak; all quiet: empty.
void trimAndNormalise(Pcm& pcm);
/// The sound as an Ogg Opus file (kOpusBitrate, voice mode) or an Ogg Vorbis file, in out.
bool encodeOpus(const Pcm& pcm, std::string& out);
bool encodeVorbis(const Pcm& pcm, std::string& out);

}  // namespace pq::prompts
