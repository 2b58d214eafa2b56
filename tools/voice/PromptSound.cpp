/*
 * Prepares mono 16-bit sound for storage and encodes it in memory as Ogg Opus or Ogg Vorbis.
 * Trimming and levelling rewrite the samples in place, while both encoders only read them, so
 * trimming has to come first to show in the output. The encoders append to the caller's string
 * without clearing it, so it should start empty. Both give their Ogg stream the same fixed serial
 * number instead of a random one.
 */
#include "PromptSound.h"

#include <ogg/ogg.h>
#include <opus/opusenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pq::prompts {

namespace {

// Returning 0 tells the encoder that the write succeeded.
int opusWrite(void* user, const unsigned char* data, opus_int32 len) {
  static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(data), std::size_t(len));
  return 0;
}
int opusClose(void*) { return 0; }

}  // namespace

// Finds the first and last samples above the threshold, keeps a pad on either side and scales the
// rest so its peak reaches kPeak. Sound with no such sample becomes empty.
void trimAndNormalise(Pcm& pcm) {
  auto& s = pcm.samples;
  const int threshold = int(kTrimThreshold * 32767);
  const auto loud = [&](std::int16_t v) { return std::abs(int(v)) > threshold; };
  const auto first = std::find_if(s.begin(), s.end(), loud);
  if (first == s.end()) {
    s.clear();
    return;
  }
  // base() points one past the last loud sample. With loud samples at 3 and 7 and a pad of 2,
  // first is 3 and last is 8, so indices 1 to 9 are kept, cut to the sound's ends.
  const auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
  const std::ptrdiff_t pad = std::ptrdiff_t(kTrimPadSeconds * pcm.rate);
  const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, (first - s.begin()) - pad);
  const std::ptrdiff_t to = std::min<std::ptrdiff_t>(std::ptrdiff_t(s.size()), (last - s.begin()) + pad);
  std::vector<std::int16_t> kept(s.begin() + from, s.begin() + to);
  // Starting at 1 keeps the division below defined; widening to int lets -32768 count as 32768.
  int peak = 1;
  for (auto v : kept) peak = std::max(peak, std::abs(int(v)));
  const double gain = kPeak * 32767.0 / peak;
  for (auto& v : kept) v = std::int16_t(std::clamp(std::lround(v * gain), -32768L, 32767L));
  s = std::move(kept);
}

bool encodeOpus(const Pcm& pcm, std::string& out) {
  const OpusEncCallbacks callbacks{opusWrite, opusClose};
  OggOpusComments* comments = ope_comments_create();
  int error = 0;
  OggOpusEnc* enc = ope_encoder_create_callbacks(&callbacks, &out, comments, pcm.rate, 1, 0, &error);
  ope_comments_destroy(comments);
  if (!enc) return false;
  // The serial number must be set before the stream's headers are fixed, and draining comes last
  // to push out buffered audio. The first failure skips the rest, but the encoder is still
  // destroyed.
  bool ok = ope_encoder_ctl(enc, OPE_SET_SERIALNO(kSerial)) == OPE_OK &&
            ope_encoder_ctl(enc, OPUS_SET_BITRATE(kOpusBitrate)) == OPE_OK &&
            ope_encoder_ctl(enc, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE)) == OPE_OK &&
            ope_encoder_ctl(enc, OPUS_SET_COMPLEXITY(kOpusComplexity)) == OPE_OK &&
            ope_encoder_write(enc, pcm.samples.data(), int(pcm.samples.size())) == OPE_OK &&
            ope_encoder_drain(enc) == OPE_OK;
  ope_encoder_destroy(enc);
  return ok;
}

bool encodeVorbis(const Pcm& pcm, std::string& out) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, pcm.rate, kVorbisQuality) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kSerial);
  ogg_page og;
  const auto append = [&] { out.append(reinterpret_cast<const char*>(og.header), std::size_t(og.header_len))
                                .append(reinterpret_cast<const char*>(og.body), std::size_t(og.body_len)); };
  ogg_packet header, comment, code;
  // The three headers are flushed onto pages of their own, because Vorbis audio must begin on a
  // fresh page.
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  while (ogg_stream_flush(&os, &og)) append();

  float** buffer = vorbis_analysis_buffer(&vd, int(pcm.samples.size()));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) buffer[0][i] = pcm.samples[i] / 32768.0f;
  vorbis_analysis_wrote(&vd, int(pcm.samples.size()));
  // Writing zero samples marks the end, so the loop below also gets the buffered tail.
  vorbis_analysis_wrote(&vd, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&vd, &vb) == 1) {
    vorbis_analysis(&vb, nullptr);
    vorbis_bitrate_addblock(&vb);
    while (vorbis_bitrate_flushpacket(&vd, &packet)) {
      ogg_stream_packetin(&os, &packet);
      while (ogg_stream_pageout(&os, &og)) append();
    }
  }
  while (ogg_stream_flush(&os, &og)) append();
  // The block and the analysis state go before vi, which the analysis state points to.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return !out.empty();
}

}  // namespace pq::prompts
