/*
 * Builds small PNG, Ogg Vorbis and WAV files as byte vectors and puts such bytes on disk, either
 * as plain files or packed in a zip archive. The encoders work in memory and return their bytes,
 * which a test can hand on to WriteFile or WriteZip. Both writers create the parent folders first.
 * Library calls whose result is checked report a failure by throwing std::runtime_error.
 */
#include "support/asset_files.h"

#include <png.h>
#include <vorbis/vorbisenc.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tugbeat::test {

// libpng's simplified API runs twice over the same pixels: once without a buffer to learn the
// size, then into a buffer of that size.
Bytes MakePng(int width, int height, uint32_t rgba) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    // Shifts take the bytes from the top down, whatever the machine's byte order: 0xff0000ff
    // becomes ff 00 00 ff, opaque red.
    pixels[i] = rgba >> 24;
    pixels[i + 1] = (rgba >> 16) & 0xff;
    pixels[i + 2] = (rgba >> 8) & 0xff;
    pixels[i + 3] = rgba & 0xff;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("png size");
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("png write");
  // The second call sets size to the bytes really written, so any spare room is cut off.
  out.resize(size);
  return out;
}

// Samples pass through the encoder in stages: analysis buffer, blocks, packets, Ogg pages, and
// from there into out.
Bytes MakeOgg(int frames, int rate, int channels) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0)
    throw std::runtime_error("vorbis init");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  Bytes out;
  ogg_page og;
  auto put = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // The three header packets must open the stream in this order. The flush after them ends their
  // page, because Vorbis audio has to start on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og)) put(og);

  auto drain = [&] {
    ogg_packet op;
    // One write can complete several blocks or none, so everything that is ready is taken out
    // before more samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) put(og);
      }
    }
  };
  const int chunk = 1024;
  // The last chunk may be shorter: 2500 frames go in as 1024, 1024 and 452. The sine's phase uses
  // done + i, so the tone runs on unbroken across chunks.
  for (int done = 0; done < frames; done += chunk) {
    int n = std::min(chunk, frames - done);
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        buffer[c][i] = 0.3f * std::sin(2 * 3.14159265f * 440.0f * (done + i) / rate);
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  // Writing zero samples marks the end of the stream. The encoder then releases its last blocks,
  // which the drain and the final flush carry into out.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) put(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

Bytes MakeWav(const std::vector<int16_t>& samples, int rate, int channels) {
  Bytes out;
  // WAV numbers are little-endian, so both helpers emit the low byte first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(v & 0xff);
    out.push_back(v >> 8);
  };
  // Byte by byte: GCC 12 takes a four-byte insert from a literal for an overflow.
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  tag("RIFF");
  // This size leaves out the 8 bytes of the tag and the field itself: 4 samples are 8 data bytes,
  // giving 44 here for a file of 52.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(rate);
  // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4.
  u32(rate * channels * 2);
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

void WriteFile(const std::string& path, const Bytes& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers the open and
  // the write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteFile(const std::string& path, const std::string& text) { WriteFile(path, ToBytes(text)); }

void WriteZip(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& entries) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  int code = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za) throw std::runtime_error("zip open " + path);
  for (const auto& [name, data] : entries) {
    // The source only points at data, with no copy, and the 0 keeps libzip from freeing it. The
    // entries must therefore stay alive until zip_close.
    zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
    zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip add " + name);
    // These formats are compressed already, so deflating them again would gain next to nothing.
    bool packed = name.ends_with(".png") || name.ends_with(".ogg") || name.ends_with(".mp3");
    zip_set_file_compression(za, static_cast<zip_uint64_t>(index),
                             packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // libzip reads, compresses and writes the entries here, so most write errors show up only now.
  if (zip_close(za) != 0) throw std::runtime_error("zip close " + path);
}

}  // namespace tugbeat::test
