/*
 * Decodes an Ogg Vorbis stream held in memory by giving libvorbisfile callbacks in place of a
 * file. The callbacks share one Reader, whose position moves with each read and seek and must stay
 * within the data.
 */
#include "ogg_reader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace cg {

namespace {
struct Reader {
  const Bytes& data;
  size_t pos = 0;
};

size_t ReadCb(void* ptr, size_t size, size_t n, void* src) {
  auto* r = static_cast<Reader*>(src);
  const size_t want = size * n;
  // SeekCb refuses positions outside the data, so this subtraction cannot wrap. At the end it
  // yields 0, which the library takes as end of file.
  const size_t got = std::min(want, r->data.size() - r->pos);
  std::memcpy(ptr, r->data.data() + r->pos, got);
  r->pos += got;
  return size ? got / size : 0;
}

int SeekCb(void* src, ogg_int64_t off, int whence) {
  auto* r = static_cast<Reader*>(src);
  const long long base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<long long>(r->pos)
                                              : static_cast<long long>(r->data.size());
  const long long to = base + off;
  if (to < 0 || to > static_cast<long long>(r->data.size())) return -1;
  r->pos = static_cast<size_t>(to);
  return 0;
}

long TellCb(void* src) { return static_cast<long>(static_cast<Reader*>(src)->pos); }
}  // namespace

std::vector<float> DecodeOggVorbis(const Bytes& ogg) {
  Reader reader{ogg};
  OggVorbis_File vf;
  // No close callback, since the bytes belong to the caller.
  const ov_callbacks cb{ReadCb, SeekCb, nullptr, TellCb};
  std::vector<float> out;
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) return out;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    // Zero is the end and a negative value an error; both keep the samples decoded so far.
    if (n <= 0) break;
    out.insert(out.end(), pcm[0], pcm[0] + n);
  }
  ov_clear(&vf);
  return out;
}

}  // namespace cg
