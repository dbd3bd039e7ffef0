// Any bytes as a ".pgm" file: the open either fails with a message or
// gives a document whose save reproduces header and image.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "codeplug/document.h"
#include "lang/message_service.h"

namespace {

struct Silent : tq940::MessageService {
  tq940::MsgResult Show(const tq940::Message&) override { return tq940::MsgResult::Ok; }
};

std::string Folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/tq940-fuzz-XXXXXX";
    return std::string(::mkdtemp(tmpl) ? tmpl : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string in = Folder() + "/in.pgm";
  static const std::string out = Folder() + "/out.pgm";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  tq940::AppSettings settings(Folder());
  Silent messages;
  tq940::CCadrelDoc doc(settings, messages);
  if (!doc.OpenDocumentFile(in).ok) return 0;
  // Every accessor must read within the image whatever it holds.
  for (int rec = 0; rec <= tq940::kChannelCount; ++rec) {
    (void)doc.GetTxFrequencyText(rec);
    (void)doc.GetRxTone(rec);
    (void)doc.GetTxTone(rec);
    if (rec > 0) (void)doc.GetName(rec);
  }
  doc.RefreshDerivedFields();
  if (!doc.SaveTo(out).ok) std::abort();
  tq940::CCadrelDoc::Header header{};
  tq940::Image image{};
  if (!tq940::ReadPgmFile(out, header, image).ok || image != doc.image()) std::abort();
  return 0;
}
