/*
 * Builds and reads gzip-compressed ustar archives held wholly in memory. TarGz has Tar lay out
 * each file as a 512-byte Header block and its contents padded to whole blocks, adds two zero
 * blocks, and deflates the result in one call. ReadTarGz inflates in chunks and walks the headers
 * back into name and contents pairs.
 */
#include "link/archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tq940 {
namespace {

constexpr std::size_t kBlock = 512;

// `value` as `width` - 1 octal digits and a NUL.
void Octal(char* field, std::size_t width, unsigned long long value) {
  // Writes NUL-terminated octal with leading zeros: a 1000-byte size in the 12-byte field becomes
  // "00000001750".
  std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1), value);
}

std::string Header(const ArchiveFile& file, std::time_t when) {
  std::string h(kBlock, '\0');
  char* b = h.data();
  // Names longer than 99 bytes are cut to 99, so byte 99 keeps the zero the block was filled with.
  std::memcpy(b, file.name.data(), std::min<std::size_t>(file.name.size(), 99));
  Octal(b + 100, 8, 0644);
  Octal(b + 108, 8, 0);
  Octal(b + 116, 8, 0);
  Octal(b + 124, 12, file.contents.size());
  Octal(b + 136, 12, static_cast<unsigned long long>(when));
  b[156] = '0';  // a regular file
  std::memcpy(b + 257, "ustar", 6);
  std::memcpy(b + 263, "00", 2);
  std::memcpy(b + 265, "root", 4);
  std::memcpy(b + 297, "root", 4);
  // The checksum counts its own field as eight blanks.
  std::memset(b + 148, ' ', 8);
  unsigned sum = 0;
  for (char c : h) sum += static_cast<unsigned char>(c);
  std::snprintf(b + 148, 8, "%06o", sum);  // six digits, NUL, and the blank left from above
  return h;
}

std::string Tar(const std::vector<ArchiveFile>& files, std::time_t when) {
  std::string tar;
  for (const ArchiveFile& f : files) {
    tar += Header(f, when);
    tar += f.contents;
    // Pads to the next block boundary: 1000 bytes get (512 - 488) % 512 = 24 zeros, and an exact
    // multiple of 512 gets none.
    tar.append((kBlock - f.contents.size() % kBlock) % kBlock, '\0');
  }
  tar.append(2 * kBlock, '\0');
  return tar;
}

}  // namespace

std::string TarGz(const std::vector<ArchiveFile>& files, std::time_t when) {
  const std::string tar = Tar(files, when);
  z_stream z{};
  // 15 + 16: a gzip wrapper around the deflate stream.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // Deflate runs once with Z_FINISH, so all output must fit this buffer; any result other than
  // Z_STREAM_END returns an empty string.
  std::string out(deflateBound(&z, tar.size()) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(tar.data()));
  z.avail_in = static_cast<uInt>(tar.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::string();
}

std::vector<ArchiveFile> ReadTarGz(const std::string& bytes) {
  std::string tar;
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return {};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  char chunk[16384];
  int rc = Z_OK;
  // Loops while inflate returns Z_OK; a truncated or corrupt stream ends with another code, and
  // the whole result is then empty.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    tar.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) return {};

  std::vector<ArchiveFile> files;
  for (std::size_t at = 0; at + kBlock <= tar.size();) {
    const char* h = tar.data() + at;
    if (h[0] == '\0') break;  // the end blocks
    // A size running past the inflated data returns no files at all; otherwise the position moves
    // on by whole blocks, so 1000 bytes advance 1024.
    const std::size_t size = std::strtoull(std::string(h + 124, 12).c_str(), nullptr, 8);
    at += kBlock;
    if (at + size > tar.size()) return {};
    files.push_back({std::string(h, strnlen(h, 100)), tar.substr(at, size)});
    at += (size + kBlock - 1) / kBlock * kBlock;
  }
  return files;
}

}  // namespace tq940
