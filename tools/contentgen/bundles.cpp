/*
 * Packs named byte blocks into a zip archive held in memory and returns its bytes. MakeBundle
 * queues the entries, lets zip_close write the archive into a buffer source, then reads that
 * buffer back. Errors come out as std::runtime_error, so a caller gets a whole archive or an
 * exception.
 */
#include "bundles.h"

#include <zip.h>

#include <stdexcept>

namespace cg {

namespace {

// Matches the end of the name, case included: "a.png" is stored, "a.PNG" is deflated. The size
// test keeps the subtraction from wrapping on names shorter than the extension.
bool Compressed(const std::string& name) {
  for (const char* ext : {".png", ".ogg", ".mp3"}) {
    const std::string e(ext);
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

[[noreturn]] void Fail(const std::string& what, zip_error_t* err) {
  // The text belongs to `err`, so it is copied before zip_error_fini releases it.
  const std::string msg = what + ": " + zip_error_strerror(err);
  zip_error_fini(err);
  throw std::runtime_error(msg);
}

}  // namespace

Bytes MakeBundle(const std::vector<BundleEntry>& entries) {
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!buffer) Fail("cannot make a zip buffer", &err);
  zip_source_keep(buffer);  // it must outlive the archive, which writes into it
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
  if (!za) {
    zip_source_free(buffer);
    Fail("cannot open a zip archive", &err);
  }
  // 2026-12-23 00:00 in DOS fields; set directly so the machine's time zone does not matter.
  const zip_uint16_t dosDate = static_cast<zip_uint16_t>(((2026 - 1980) << 9) | (12 << 5) | 23);
  for (const auto& e : entries) {
    // The final 0 leaves the memory with the caller and nothing is copied, so `entries` must stay
    // alive until zip_close has read it.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    // On success the archive owns `src`; on failure it is still ours to free. A repeated entry
    // name fails here, since overwriting is not requested.
    const zip_int64_t idx = src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      const std::string msg = "cannot add " + e.name + ": " + zip_strerror(za);
      zip_discard(za);
      zip_source_free(buffer);
      throw std::runtime_error(msg);
    }
    const auto i = static_cast<zip_uint64_t>(idx);
    zip_set_file_compression(za, i, Compressed(e.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    zip_file_set_dostime(za, i, 0, dosDate, 0);
  }
  // Compression and writing happen here. A failed close leaves `za` open, so it has to be
  // discarded.
  if (zip_close(za) != 0) {
    const std::string msg = std::string("cannot finish a zip archive: ") + zip_strerror(za);
    zip_discard(za);
    zip_source_free(buffer);
    throw std::runtime_error(msg);
  }

  Bytes out;
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      if (zip_source_read(buffer, out.data(), out.size()) != size) out.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  // A failed open, a short read and an empty `entries` list all end here, as libzip writes no
  // archive without files.
  if (out.empty()) throw std::runtime_error("zip archive came out empty");
  return out;
}

}  // namespace cg
