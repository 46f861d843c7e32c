/*
 * Encodes mono samples in memory with libvorbis and libogg. Three header packets go out first;
 * then samples are fed in chunks, analysed into blocks, turned into packets and gathered into
 * pages, which Append adds to the result. A write of zero samples marks the end and releases what
 * the encoder still holds.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace cg {

namespace {
void Append(Bytes& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

Bytes EncodeOggVorbis(const std::vector<float>& samples, float quality, uint32_t serial) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis encoder refused its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tugbeat contentgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The mask clears the top bit so that the serial is a non-negative int; 0x80000001 becomes 1.
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

  Bytes out;
  ogg_page og;
  ogg_packet op;
  {
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    // The headers get pages of their own, as players expect.
    while (ogg_stream_flush(&os, &og) != 0) Append(out, og);
  }

  constexpr size_t kChunk = 4096;
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // 10000 samples go in as 4096, 4096 and 1808, and a fourth pass with n = 0 ends the stream.
    // Empty input goes straight to that last pass.
    const size_t n = std::min(kChunk, samples.size() - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(samples.begin() + static_cast<long>(pos),
                samples.begin() + static_cast<long>(pos + n), buf[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    // Blocks do not line up with chunks: one write may complete none or several, so all that are
    // ready are drained before more samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          Append(out, og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      // Everything is written; push out whatever the stream still holds.
      while (ogg_stream_flush(&os, &og) != 0) {
        Append(out, og);
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  // The block and the analysis state refer to vi, so vi is cleared last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace cg
