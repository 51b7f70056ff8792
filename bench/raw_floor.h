// The raw floor that the file-reading benchmarks are measured against: a
// file read with one open and split into its lines, nothing converted.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// Reads `limit` bytes of a file (all when SIZE_MAX) and splits them into lines.
inline size_t ReadAndSplit(const std::string& path, size_t limit, std::vector<char>& buf,
                    std::vector<std::string_view>& lines) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  size_t total = 0;
  for (;;) {
    if (buf.size() < total + (1 << 16)) buf.resize(total + (1 << 16));
    const size_t want = std::min(buf.size() - total, limit - total);
    if (want == 0) break;
    const ssize_t n = ::read(fd, buf.data() + total, want);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  ::close(fd);
  lines.clear();
  const char* p = buf.data();
  const char* end = p + total;
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    lines.emplace_back(p, static_cast<size_t>(stop - p - (stop > p && stop[-1] == '\r')));
    p = stop + 1;
  }
  return lines.size();
}

}  // namespace bench
