// Any bytes as a ".pgm" file: the parse either fails with the signature
// message or gives a document that every accessor reads within the image
// and whose file bytes parse back to the same header and image.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codeplug/document.h"
#include "lang/message_service.h"

namespace {

struct Silent : tq940::MessageService {
  tq940::MsgResult Show(const tq940::Message&) override { return tq940::MsgResult::Ok; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq940;
  static AppSettings settings("/nonexistent");  // no file is read
  static Silent messages;
  CCadrelDoc doc(settings, messages);

  PgmContents contents;
  contents.header = doc.header();
  Status status = ParsePgm({data, size}, contents);
  if (!status) {
    if (status.messageKey != "IDS_WARN_LOAD") std::abort();
    return 0;
  }
  const std::size_t imageBytes = size > kHeaderSize ? std::min<std::size_t>(size - kHeaderSize, kImageSize) : 0;
  if (contents.missingBytes != kImageSize - static_cast<int>(imageBytes)) std::abort();
  doc.ReplaceHeader(contents.header);
  doc.ReplaceImage(contents.image);

  // Every accessor must read within the image whatever it holds. Decoding
  // all 128 channels per input would be the same code 128 times over; the
  // header bytes 30..47, which nothing reads, choose which ones instead, so
  // that the fuzzer can reach each of them.
  const CCadrelDoc::Header& h = contents.header;
  for (int i = 30; i < 46; i += 2) {
    const int rec = h[static_cast<std::size_t>(i)] % (kChannelCount + 1);
    (void)doc.GetTxFrequencyText(rec);
    (void)doc.GetRxFrequencyValue(rec);
    (void)doc.GetRxTone(rec);
    (void)doc.GetTxTone(rec);
    (void)doc.GetStep(rec);
    (void)doc.GetName(h[static_cast<std::size_t>(i) + 1] % kChannelCount + 1);
    (void)doc.GetFmPreset(h[static_cast<std::size_t>(i) + 1] % kFmPresetCount + 1);
  }
  (void)doc.GetRangeIndex();
  doc.RefreshDerivedFields();

  const std::string bytes = PgmBytes(doc.header(), doc.image());
  PgmContents back;
  if (!ParsePgm({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, back).ok ||
      back.missingBytes != 0 || back.header != doc.header() || back.image != doc.image())
    std::abort();
  return 0;
}
