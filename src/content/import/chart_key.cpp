/*
 * Hashes bytes to fixed-width hex, and makes a chart's key by hashing a text built from its notes
 * alone.
 */
#include "content/import/chart_key.h"

#include <cmath>
#include <cstdint>

namespace Core::Import {

std::string HashHex(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* hex = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the last digit back, so leading zeros stay: 0x2f ends in "002f".
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<size_t>(i)] = hex[h & 15];
  return out;
}

std::string ChartKey(const ImportedChart& chart) {
  std::string text;
  text.reserve(chart.notes.size() * 20);
  for (const ImportedNote& n : chart.notes) {
    // A note from 1.5 s to 2 s in lane 2 becomes "1500,2,2000".
    text += std::to_string(std::llround(n.time * 1000)) + "," + std::to_string(n.lane) + "," +
            std::to_string(std::llround(n.end * 1000)) + "\n";
  }
  return HashHex(text);
}

}  // namespace Core::Import
