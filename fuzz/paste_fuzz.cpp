// Any bytes on the clipboard, pasted both ways: as the exact form (taken
// only when it is one) and as text from a channel the first byte picks.
// Whatever a text paste left is pasted again unchanged from its own copy,
// and every cell it refused lies within the rows it wrote.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codeplug/document.h"
#include "lang/message_service.h"
#include "rules/clipboard_text.h"

namespace {

struct Silent : tq940::MessageService {
  tq940::MsgResult Show(const tq940::Message&) override { return tq940::MsgResult::Ok; }
};

const tq940::ChannelTexts kEnglish{"Off", "On", "Low", "High", "Narrow", "Wide", "Allowed", "Inhibited"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tq940::AppSettings settings("/nonexistent");
  Silent messages;
  tq940::CCadrelDoc doc(settings, messages);
  settings.silentNew = true;
  doc.OnNewDocument();

  if (const auto slots = tq940::ParseChannelRowsBytes(bytes)) {
    // Exact bytes can hold what no text shows (a hex digit in a frequency):
    // they go into a document of their own.
    tq940::CCadrelDoc exactDoc(settings, messages);
    const tq940::PasteResult exact = tq940::PasteRowsExact(exactDoc, 1, *slots);
    if (exact.status && exact.channels.size() != slots->size()) std::abort();
    for (std::size_t i = 0; i < exact.channels.size(); ++i)
      if (exactDoc.GetChannelSlot(exact.channels[i]) != (*slots)[i]) std::abort();
  }

  const int first = size == 0 ? 1 : 1 + data[0] % tq940::kChannelCount;
  const tq940::PasteResult pasted = tq940::PasteRowsText(doc, first, bytes, {kEnglish});
  if (!pasted.status) return 0;
  for (const tq940::PasteProblem& p : pasted.problems) {
    if (p.column < 1 || p.column > 14 || p.channel < first || p.channel >= first + static_cast<int>(pasted.channels.size()))
      std::abort();
  }
  const std::string copy = tq940::ChannelRowsText(doc, pasted.channels, kEnglish);
  const tq940::PasteResult again = tq940::PasteRowsText(doc, first, copy, {kEnglish});
  if (!again.problems.empty() || tq940::ChannelRowsText(doc, pasted.channels, kEnglish) != copy) std::abort();
  return 0;
}
