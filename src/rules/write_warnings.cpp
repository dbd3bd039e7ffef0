/*
 * Works out the warnings for writing a document over a radio, from the document's channels,
 * priority channel, range and completeness, and from the radio's memory when it is known.
 * RadioWarnings runs WriteWarnings with and without the radio and keeps only what the radio adds.
 * RadioWarningGate copies the document's image once, and each radio thread's Approve builds its
 * own documents from that copy and the radio's memory, keeping the result per port under a mutex
 * for Of to read later. WarningText turns a warning into its display text.
 */
#include "rules/write_warnings.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "lang/text_keys.h"
#include "rules/channel_rules.h"

namespace tq940 {
namespace {

bool HasNoChannels(const CCadrelDoc& doc) {
  for (int n = 1; n <= kChannelCount; ++n)
    if (!doc.IsChannelEmpty(n)) return false;
  return true;
}

// Groups of two or more used channels alike in receive frequency and both
// tones, each group in channel order, the groups by their first channel.
std::vector<std::vector<int>> ChannelsAlike(const CCadrelDoc& doc) {
  using Alike = std::tuple<FreqBytes, int, int>;
  // The map orders by key, not by channel, so `order` keeps each key's first channel order: with
  // channels 3 and 7 alike and 5 apart, the groups come out as {3, 7}.
  std::map<Alike, std::vector<int>> byKey;
  std::vector<Alike> order;  // keys by their first channel
  for (int n = 1; n <= kChannelCount; ++n) {
    if (doc.IsChannelEmpty(n)) continue;
    Alike k{doc.GetFrequencyBytes(n, FreqKind::Receive), doc.GetRxTone(n), doc.GetTxTone(n)};
    std::vector<int>& channels = byKey[k];
    // An empty list means this key has just been inserted, so this channel is its first.
    if (channels.empty()) order.push_back(k);
    channels.push_back(n);
  }
  std::vector<std::vector<int>> groups;
  for (const Alike& k : order)
    if (byKey[k].size() > 1) groups.push_back(byKey[k]);
  return groups;
}

}  // namespace

std::vector<WriteWarning> WriteWarnings(const CCadrelDoc& document, const CCadrelDoc* radio,
                                        bool incompleteFile) {
  std::vector<WriteWarning> warnings;
  // Only this warning depends on `radio`; every other one is computed from the document alone.
  if (radio && radio->GetRangeIndex() != document.GetRangeIndex())
    warnings.push_back({std::string(key::kWarnRange), {radio->GetRangeIndex(), document.GetRangeIndex()}});
  if (HasNoChannels(document)) warnings.push_back({std::string(key::kWarnNoChannels), {}});
  if (incompleteFile) warnings.push_back({std::string(key::kWarnIncompleteFile), {}});
  // 0 names no channel; a number beyond the last channel names none that exists.
  const int priority = document.GetPriorityChannel();
  // Priority 0 or below gives no warning; one above kChannelCount warns without looking at any
  // channel, since IsChannelEmpty is only asked for 1..kChannelCount.
  if (priority > kChannelCount || (priority >= 1 && document.IsChannelEmpty(priority)))
    warnings.push_back({std::string(key::kWarnPriorityEmpty), {priority}});
  for (std::vector<int>& group : ChannelsAlike(document))
    warnings.push_back({std::string(key::kWarnSameChannels), std::move(group)});
  return warnings;
}

std::vector<WriteWarning> RadioWarnings(const CCadrelDoc& document, const CCadrelDoc& radio, bool incompleteFile) {
  // Both calls give equal warnings for everything except the range, so `added` holds at most the
  // range warning.
  const std::vector<WriteWarning> own = WriteWarnings(document, nullptr, incompleteFile);
  std::vector<WriteWarning> added;
  for (WriteWarning& w : WriteWarnings(document, &radio, incompleteFile))
    if (std::find(own.begin(), own.end(), w) == own.end()) added.push_back(std::move(w));
  return added;
}

RadioWarningGate::RadioWarningGate(AppSettings& settings, const Image& document, bool incompleteFile)
    : settings_(settings), document_(document), incompleteFile_(incompleteFile) {}

bool RadioWarningGate::Approve(int port, const Image& memory) {
  // Answers Ok to every message, so building these documents never blocks a radio thread on a
  // question.
  struct Quiet : MessageService {
    MsgResult Show(const Message&) override { return MsgResult::Ok; }
  } quiet;
  // Documents of their own: the caller's may change while radios are written.
  CCadrelDoc file(settings_, quiet);
  file.ReplaceImage(document_);
  CCadrelDoc radio(settings_, quiet);
  radio.ReplaceImage(memory);
  std::vector<WriteWarning> added = RadioWarnings(file, radio, incompleteFile_);
  const bool none = added.empty();
  // Only the map needs the lock; the check above works on this call's own documents.
  std::lock_guard<std::mutex> lock(mutex_);
  byPort_[port] = std::move(added);
  return none;
}

std::vector<WriteWarning> RadioWarningGate::Of(int port) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = byPort_.find(port);
  return it == byPort_.end() ? std::vector<WriteWarning>{} : it->second;
}

std::string WarningText(const WriteWarning& warning, const Language& lang) {
  std::string values;
  if (warning.key == key::kWarnRange) {
    const std::vector<std::string> names = FrequencyRangeNames(lang.Settings());
    for (int index : warning.values) {
      if (!values.empty()) values += ", ";
      values += RangeName(names, index);
    }
  } else {
    // Channel values {3, 7} are appended to the text as "3, 7", with no separator before the
    // first.
    for (int n : warning.values) values += (values.empty() ? "" : ", ") + std::to_string(n);
  }
  return lang.GetText(warning.key) + values;
}

}  // namespace tq940
