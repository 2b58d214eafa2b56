#include "core/FileBytes.h"

#include <cstdio>
#include <memory>

namespace pq {

std::optional<std::string> readFileBytes(const std::string& file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[1 << 14];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, in.get())) bytes.append(buffer, n);
  // fread stops at the end and at a failure alike; only the error flag tells them apart.
  if (std::ferror(in.get())) return std::nullopt;
  return bytes;
}

}  // namespace pq
