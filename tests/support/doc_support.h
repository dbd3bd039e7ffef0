// Bytes set straight into a document, as a file or a radio could hold them
// (the program itself only writes through the named accessors).
#pragma once

#include <cstdint>

#include "codeplug/document.h"

namespace tq940::test {

inline void Poke(CCadrelDoc& doc, int offset, std::uint8_t value) {
  Image image = doc.image();
  image[static_cast<std::size_t>(offset)] = value;
  doc.ReplaceImage(image);
}

inline void PokeHeader(CCadrelDoc& doc, int offset, std::uint8_t value) {
  CCadrelDoc::Header header = doc.header();
  header[static_cast<std::size_t>(offset)] = value;
  doc.ReplaceHeader(header);
}

}  // namespace tq940::test
