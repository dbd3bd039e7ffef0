/*
 * Holds the in-memory codeplug behind CCadrelDoc and converts it to and from ".pgm" file bytes.
 * New clears the image, sets range 0, loads that range's band limits from the settings file and
 * lays down default contents. Open runs a silent New first, so a failed read leaves that default
 * document. Record and general fields go through ReadField and WriteField, which read or replace a
 * bit group inside one image byte. Multi-byte values (frequencies, names, FM values, text fields)
 * are copied whole.
 */
#include "codeplug/document.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "codeplug/tones.h"
#include "lang/ini_file.h"
#include "lang/safe_file.h"
#include "lang/text_keys.h"

namespace tq940 {
namespace {

// The range byte stores the range index plus this base: SetRangeIndex(2) writes 0xF2, and
// GetRangeIndex reads it back as 2.
constexpr std::uint8_t kRangeBase = 0xF0;
// Longest [ModelInfo] value read from the settings file.
constexpr std::size_t kModelInfoBuffer = 30;

// Settings bytes 0x0D00..0x0D0D of a new image.
constexpr std::uint8_t kDefaultSettings[] = {0x04, 0x48, 0x01, 0x01, 0x00, 0x00, 0x01,
                                             0x00, 0x00, 0x00, 0x00, 0x31, 0x31, 0x00};
// Record 0 and every channel record of a new image start as these bytes.
constexpr std::uint8_t kNewRecord[kRecordSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x00};

// Copies the four stored frequency bytes to an absolute image offset; callers add the record base
// themselves.
void WriteFrequency(Image& image, int offset, const FreqBytes& bytes) {
  std::memcpy(&image[static_cast<std::size_t>(offset)], bytes.data(), bytes.size());
}

// FM values are two bytes, low byte first. Anything negative, or at or above kFmEmpty, is stored
// as 0xFF 0xFF. Example: 300 is stored as 0x2C, 0x01.
void WriteFmValue(Image& image, int offset, int value) {
  bool empty = value < 0 || value >= kFmEmpty;
  image[static_cast<std::size_t>(offset)] = empty ? 0xFF : static_cast<std::uint8_t>(value & 0xFF);
  image[static_cast<std::size_t>(offset) + 1] = empty ? 0xFF : static_cast<std::uint8_t>(value >> 8);
}

int ReadFmValue(const Image& image, int offset) {
  int v = image[static_cast<std::size_t>(offset)] | image[static_cast<std::size_t>(offset) + 1] << 8;
  // Any value above kFmEmpty, such as 0xFFFF, reads back as kFmEmpty, so callers see a single
  // empty marker.
  return v > kFmEmpty ? kFmEmpty : v;
}

// The default contents over a cleared image whose range byte is set.
void WriteDefaults(Image& image, std::int32_t lower) {
  // The loop runs to kChannelCount inclusive, so record 0, the frequency-mode record, is reset
  // along with every channel.
  for (int rec = 0; rec <= kChannelCount; ++rec)
    std::memcpy(&image[static_cast<std::size_t>(rec * kRecordSize)], kNewRecord, kRecordSize);
  std::memset(&image[layout::kNames], 0xFF, kChannelCount * kNameLength);
  // Only preset 1 gets a frequency (0); presets 2 onward are stored empty.
  WriteFmValue(image, layout::kFmPresets, 0);
  for (int n = 2; n <= kFmPresetCount; ++n) WriteFmValue(image, layout::kFmPresets + 2 * (n - 1), kFmEmpty);
  WriteFmValue(image, layout::kCurrentFmFrequency, 0);
  // The record offsets are used without a base, so these land in record 0. Its receive frequency
  // becomes the lower band limit and its offset becomes zero.
  WriteFrequency(image, layout::record::kRxFrequency, StoreFrequency(FormatAmount(lower), true));
  WriteFrequency(image, layout::record::kTxOffset, StoreFrequency("000.00000", false));
  std::memcpy(&image[0x0D00], kDefaultSettings, sizeof kDefaultSettings);
  image[layout::kScanDelay.offset] = 5;
  // Text fields are filled with 0xFF rather than left at the cleared 0.
  std::memset(&image[layout::kMessageText], 0xFF, layout::kMessageTextLength);
  std::memset(&image[layout::kPttId], 0xFF, layout::kPttIdLength);
  std::memset(&image[layout::kAniCode], 0xFF, layout::kAniCodeLength);
}

// Digits at the start of a three-character group, as a number.
int GroupValue(std::string_view group, bool* any) {
  // Reads at most three characters and stops at the first non-digit; `any` tells whether a digit
  // was found. Example: "174x" gives 174, "1a" gives 1, and "x12" gives 0 with any false.
  int n = 0;
  *any = false;
  for (char c : group.substr(0, 3)) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    *any = true;
  }
  return n;
}

std::string FileName(const std::string& path) {
  // Only '/' separates folders here: "a/b/c.pgm" gives "c.pgm", and a path without '/' is returned
  // whole.
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <std::size_t N>
std::array<std::uint8_t, N> CopyOut(const Image& image, int offset) {
  std::array<std::uint8_t, N> out{};
  std::memcpy(out.data(), &image[static_cast<std::size_t>(offset)], N);
  return out;
}

}  // namespace

CCadrelDoc::CCadrelDoc(AppSettings& settings, MessageService& messages)
    : settings_(settings), messages_(messages) {
  // The header's bytes past the signature text stay zero from header_'s initializer.
  DeleteContents();
}

void CCadrelDoc::DeleteContents() {
  // Bumping the generation lets an edit tied to the old contents be told apart. Path and flags are
  // not touched here.
  ++generation_;
  // Copies the header text without its terminating NUL, so header bytes 30..47 keep what they
  // held.
  std::memcpy(header_.data(), kHeaderText, sizeof kHeaderText - 1);
  image_.fill(0);
}

bool CCadrelDoc::OnNewDocument() {
  // Open sets silentNew so that its internal New does not ask. The flag is consumed here, so the
  // next New from the user asks again.
  if (settings_.silentNew) {
    settings_.silentNew = false;
  } else {
    MsgResult answer = messages_.Show(
        {"IDS_WARN_CLEAR", "", "IDS_PROMPT", MsgIcon::Warning, MsgButtons::OkCancel});
    if (answer != MsgResult::Ok) return false;
  }
  // Order matters. The cleared image has a range byte of 0, so SetRangeIndex must write range 0
  // and load its band limits before ResetToDefaults puts the lower limit into record 0.
  DeleteContents();
  pathName_.clear();
  modified_ = false;
  missingBytes_ = 0;
  SetRangeIndex(0);
  ResetToDefaults();
  return true;
}

void CCadrelDoc::ResetToDefaults() { WriteDefaults(image_, lower_); }

Status CCadrelDoc::OpenDocumentFile(const std::string& path) {
  // The silent New resets path, flags and contents first, so every failure below leaves the
  // default document.
  settings_.silentNew = true;
  OnNewDocument();
  PgmContents contents;
  // Seeds the header so that a file shorter than 48 bytes keeps the current header for the bytes
  // it lacks.
  contents.header = header_;
  Status status = ReadPgmFile(path, contents);
  if (!status) {
    // A bad signature shows the window name as the title and no detail. Other failures show the
    // error title with the status detail.
    bool signature = status.messageKey == key::kWarnLoad;
    messages_.Show({status.messageKey, signature ? "" : status.detail,
                    std::string(signature ? key::kWindowName : key::kError), MsgIcon::Error, MsgButtons::Ok});
    return status;
  }
  header_ = contents.header;
  image_ = contents.image;
  // Band limits follow the range byte of the loaded image.
  LoadBandLimits();
  pathName_ = path;
  modified_ = false;
  missingBytes_ = contents.missingBytes;
  if (missingBytes_ > 0) {
    // The path, and how much of a whole file it has: " (4100/4144)".
    messages_.Show({std::string(key::kWarnShortFile),
                    path + " (" + std::to_string(contents.fileBytes) + "/" + std::to_string(kFileSize) + ")",
                    std::string(key::kPrompt), MsgIcon::Warning, MsgButtons::Ok});
  }
  return Status::Ok();
}

Status CCadrelDoc::SaveTo(const std::string& path) {
  Status status = WritePgmFile(path, header_, image_);
  // Band limits are reloaded whether or not the write succeeded. On failure, the path and the
  // modified flag stay as they were.
  LoadBandLimits();
  if (!status) {
    messages_.Show({status.messageKey, status.detail, "IDS_ERROR", MsgIcon::Error, MsgButtons::Ok});
    return status;
  }
  pathName_ = path;
  modified_ = false;
  return status;
}

bool CCadrelDoc::ConfirmSave() {
  // A document without a path is saved without asking.
  if (pathName_.empty()) return true;
  return messages_.Show({"IDS_WARN_SAVE", pathName_, "IDS_PROMPT", MsgIcon::Warning, MsgButtons::OkCancel}) ==
         MsgResult::Ok;
}

std::string CCadrelDoc::Title() const { return pathName_.empty() ? "Item" : FileName(pathName_); }

void CCadrelDoc::RefreshDerivedFields() {
  // Six bytes, with no terminator written.
  std::memcpy(&image_[layout::kModelId], "TQ 940", 6);
  image_[layout::kDerivedZero] = 0;
  WriteField(0, layout::kDerivedFlag, 0);
  int firstUsed = 0;
  for (int n = 1; n <= kChannelCount; ++n) {
    // Channel n uses bit (n-1)%8 of bitmap byte (n-1)/8; for example, channel 10 is mask 0x02 in
    // byte 1. Each bit is set or cleared, so the bitmap matches the records whatever it held
    // before.
    std::uint8_t& bits = image_[static_cast<std::size_t>(layout::kUsedChannelBitmap + (n - 1) / 8)];
    std::uint8_t bit = static_cast<std::uint8_t>(1u << ((n - 1) % 8));
    if (IsChannelEmpty(n)) {
      bits = static_cast<std::uint8_t>(bits & ~bit);
    } else {
      bits = static_cast<std::uint8_t>(bits | bit);
      if (firstUsed == 0) firstUsed = n;
    }
  }
  // A 1-based channel number, or 0 when every channel is empty.
  image_[layout::kFirstUsedChannel] = static_cast<std::uint8_t>(firstUsed);
  int firstPreset = 0;
  for (int n = 1; n <= kFmPresetCount; ++n) {
    if (GetFmPreset(n) < kFmEmpty) {
      // Unlike the channel, the preset is stored 0-based, so preset 1 and "no preset set" both
      // give 0.
      firstPreset = n - 1;
      break;
    }
  }
  image_[layout::kFirstFmPreset] = static_cast<std::uint8_t>(firstPreset);
  // Goes through the same read clamp and store, so an empty current frequency is copied as 0xFF
  // 0xFF.
  WriteFmValue(image_, layout::kFmFrequencyCopy, GetCurrentFmFrequency());
}

int CCadrelDoc::GetRangeIndex() const { return image_[layout::kRangeIndex] - kRangeBase; }

void CCadrelDoc::SetRangeIndex(int n) {
  image_[layout::kRangeIndex] = static_cast<std::uint8_t>((n + kRangeBase) & 0xFF);
  LoadBandLimits();
}

void CCadrelDoc::LoadBandLimits() {
  const std::string& path = settings_.SettingsPath();
  std::string value =
      ini::ReadString(path, "ModelInfo", "data" + std::to_string(GetRangeIndex()), "", kModelInfoBuffer);
  // Falls back to data0 when the range has no entry. With neither entry, both limits keep their
  // values.
  if (value.empty()) value = ini::ReadString(path, "ModelInfo", "data0", "", kModelInfoBuffer);
  if (value.empty()) return;
  bool anyLower = false, anyUpper = false;
  int lowerMHz = GroupValue(value, &anyLower);
  // The value holds two three-character groups: "136174" gives a lower limit of 13600000 and an
  // upper limit of 17400000 - 500 = 17399500. A value of three characters or fewer leaves the
  // upper limit unchanged.
  int upperMHz = value.size() > 3 ? GroupValue(std::string_view(value).substr(3), &anyUpper) : 0;
  lower_ = lowerMHz * 100000;
  // A value without an upper edge keeps the upper limit it had.
  if (anyUpper) upper_ = upperMHz * 100000 - 500;
}

int CCadrelDoc::ReadField(int base, const Field& f) const {
  assert(base + f.offset < kImageSize);
  // Example: shift 4 and width 2 on byte 0xB0 give (0xB0 >> 4) & 3 = 3. If f.max is 2, the field's
  // replacement is returned instead.
  int v = (image_[static_cast<std::size_t>(base + f.offset)] >> f.shift) & ((1 << f.width) - 1);
  return v > f.max ? f.replacement : v;
}

void CCadrelDoc::WriteField(int base, const Field& f, int value) {
  assert(base + f.offset < kImageSize);
  std::uint8_t& byte = image_[static_cast<std::size_t>(base + f.offset)];
  // Only the field's bits change, and value bits beyond its width are dropped: 5 written into a
  // 2-bit field stores 1.
  unsigned mask = ((1u << f.width) - 1) << f.shift;
  byte = static_cast<std::uint8_t>((byte & ~mask) | ((static_cast<unsigned>(value) << f.shift) & mask));
}

bool CCadrelDoc::IsChannelEmpty(int rec) const {
  // Only byte 3 of the receive frequency is checked; any value above 0x99 there marks the record
  // empty.
  return image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kRxFrequency + 3)] > 0x99;
}

bool CCadrelDoc::IsOffsetEmpty(int rec) const {
  return image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kTxOffset + 3)] > 0x99;
}

bool CCadrelDoc::IsReceiveOnly(int rec) const {
  // A record is receive-only when it is empty, or when its offset bytes equal its receive bytes.
  return IsChannelEmpty(rec) ||
         GetFrequencyBytes(rec, FreqKind::Receive) == GetFrequencyBytes(rec, FreqKind::Offset);
}

FreqBytes CCadrelDoc::GetFrequencyBytes(int rec, FreqKind kind) const {
  assert(rec >= 0 && rec <= kChannelCount);
  int offset = rec * kRecordSize + (kind == FreqKind::Receive ? layout::record::kRxFrequency : layout::record::kTxOffset);
  return CopyOut<4>(image_, offset);
}

void CCadrelDoc::SetFrequencyBytes(int rec, FreqKind kind, const FreqBytes& bytes) {
  assert(rec >= 0 && rec <= kChannelCount);
  int offset = rec * kRecordSize + (kind == FreqKind::Receive ? layout::record::kRxFrequency : layout::record::kTxOffset);
  WriteFrequency(image_, offset, bytes);
}

std::string CCadrelDoc::GetFrequencyText(int rec, FreqKind kind) const {
  return FormatFrequency(GetFrequencyBytes(rec, kind));
}

void CCadrelDoc::SetFrequencyText(int rec, FreqKind kind, std::string_view text) {
  SetFrequencyBytes(rec, kind, StoreFrequency(text, kind == FreqKind::Receive));
}

std::int32_t CCadrelDoc::GetRxFrequencyValue(int rec) const {
  // An empty channel gives 0 without its bytes being parsed.
  return IsChannelEmpty(rec) ? 0 : ParseFrequency(GetFrequencyText(rec, FreqKind::Receive));
}

std::string CCadrelDoc::GetTxFrequencyText(int rec) const {
  return TransmitFrequencyText(GetFrequencyBytes(rec, FreqKind::Receive), GetFrequencyBytes(rec, FreqKind::Offset),
                               GetShiftDirection(rec));
}

int CCadrelDoc::GetRxTone(int rec) const {
  // A tone is a code byte plus a separate inverted field; ToneIndexFromStored combines both into
  // one index.
  return ToneIndexFromStored(image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kRxTone)],
                             Rec(rec, layout::record::kRxToneInverted) != 0);
}

void CCadrelDoc::SetRxTone(int rec, int index) {
  // Both the code byte and the inverted field are rewritten, so a tone never keeps the previous
  // inversion.
  StoredTone t = StoredFromToneIndex(index);
  image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kRxTone)] = t.code;
  SetRec(rec, layout::record::kRxToneInverted, t.inverted);
}

int CCadrelDoc::GetTxTone(int rec) const {
  return ToneIndexFromStored(image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kTxTone)],
                             Rec(rec, layout::record::kTxToneInverted) != 0);
}

void CCadrelDoc::SetTxTone(int rec, int index) {
  StoredTone t = StoredFromToneIndex(index);
  image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kTxTone)] = t.code;
  SetRec(rec, layout::record::kTxToneInverted, t.inverted);
}

void CCadrelDoc::ReplaceImage(const Image& image) {
  // The header and the band limits are left as they were.
  ++generation_;
  image_ = image;
}

void CCadrelDoc::ResetChannelOptions(int rec) {
  assert(rec >= 0 && rec <= kChannelCount);
  // Only the bytes covered by kDeletedOptions are replaced; the rest of the record, frequencies
  // included, stays.
  std::memcpy(&image_[static_cast<std::size_t>(rec * kRecordSize + layout::record::kOptions)],
              layout::record::kDeletedOptions, sizeof layout::record::kDeletedOptions);
}

ChannelSlot CCadrelDoc::GetChannelSlot(int channel) const {
  assert(channel >= 1 && channel <= kChannelCount);
  // Channel n's record sits at n * kRecordSize because record 0 comes first, while its name is
  // entry n - 1 of the name table.
  return {CopyOut<kRecordSize>(image_, channel * kRecordSize), GetNameBytes(channel)};
}

void CCadrelDoc::SetChannelSlot(int channel, const ChannelSlot& slot) {
  assert(channel >= 1 && channel <= kChannelCount);
  std::memcpy(&image_[static_cast<std::size_t>(channel * kRecordSize)], slot.record.data(), kRecordSize);
  std::memcpy(&image_[static_cast<std::size_t>(layout::kNames + (channel - 1) * kNameLength)], slot.name.data(),
              kNameLength);
}

NameBytes CCadrelDoc::GetNameBytes(int channel) const {
  assert(channel >= 1 && channel <= kChannelCount);
  return CopyOut<kNameLength>(image_, layout::kNames + (channel - 1) * kNameLength);
}

CalibrationBlock CCadrelDoc::GetCalibrationBlock() const {
  return CopyOut<kBlockSize>(image_, layout::kCalibrationBlock);
}

void CCadrelDoc::SetCalibrationBlock(const CalibrationBlock& block) {
  std::memcpy(&image_[layout::kCalibrationBlock], block.data(), block.size());
}

void CCadrelDoc::ClearRecord(int rec) {
  assert(rec >= 0 && rec <= kChannelCount);
  // Accepts record 0 as well as the channels.
  std::memcpy(&image_[static_cast<std::size_t>(rec * kRecordSize)], kNewRecord, kRecordSize);
}

std::string CCadrelDoc::GetName(int channel) const { return DecodeName(GetNameBytes(channel)); }

void CCadrelDoc::SetName(int channel, std::string_view text) {
  assert(channel >= 1 && channel <= kChannelCount);
  NameBytes bytes = EncodeName(text);
  std::memcpy(&image_[static_cast<std::size_t>(layout::kNames + (channel - 1) * kNameLength)], bytes.data(),
              bytes.size());
}

int CCadrelDoc::GetFmPreset(int n) const {
  assert(n >= 1 && n <= kFmPresetCount);
  // Preset n is the byte pair at 2*(n-1) in the preset table, so preset 3 starts 4 bytes in.
  return ReadFmValue(image_, layout::kFmPresets + 2 * (n - 1));
}

void CCadrelDoc::SetFmPreset(int n, int value) {
  assert(n >= 1 && n <= kFmPresetCount);
  WriteFmValue(image_, layout::kFmPresets + 2 * (n - 1), value);
}

int CCadrelDoc::GetCurrentFmFrequency() const { return ReadFmValue(image_, layout::kCurrentFmFrequency); }

void CCadrelDoc::SetCurrentFmFrequency(int value) { WriteFmValue(image_, layout::kCurrentFmFrequency, value); }

std::array<std::uint8_t, layout::kMessageTextLength> CCadrelDoc::GetMessageText() const {
  return CopyOut<layout::kMessageTextLength>(image_, layout::kMessageText);
}
void CCadrelDoc::SetMessageText(const std::array<std::uint8_t, layout::kMessageTextLength>& bytes) {
  std::memcpy(&image_[layout::kMessageText], bytes.data(), bytes.size());
}
std::array<std::uint8_t, layout::kPttIdLength> CCadrelDoc::GetPttId() const {
  return CopyOut<layout::kPttIdLength>(image_, layout::kPttId);
}
void CCadrelDoc::SetPttId(const std::array<std::uint8_t, layout::kPttIdLength>& bytes) {
  std::memcpy(&image_[layout::kPttId], bytes.data(), bytes.size());
}
std::array<std::uint8_t, layout::kAniCodeLength> CCadrelDoc::GetAniCode() const {
  return CopyOut<layout::kAniCodeLength>(image_, layout::kAniCode);
}
void CCadrelDoc::SetAniCode(const std::array<std::uint8_t, layout::kAniCodeLength>& bytes) {
  std::memcpy(&image_[layout::kAniCode], bytes.data(), bytes.size());
}

Image DefaultImage(std::int32_t lowerLimit) {
  Image image{};
  // Sets the range byte to range 0 before the defaults, as New does through SetRangeIndex(0).
  image[layout::kRangeIndex] = kRangeBase;
  WriteDefaults(image, lowerLimit);
  return image;
}

Status ParsePgm(std::span<const std::uint8_t> bytes, PgmContents& contents) {
  // Only the first kSignatureLength bytes are compared, so the version text after them may differ.
  if (bytes.size() < static_cast<std::size_t>(kSignatureLength) ||
      std::memcmp(bytes.data(), kHeaderText, kSignatureLength) != 0)
    return Status::Fail(std::string(key::kWarnLoad));
  // Example: a 4100-byte file gives 48 header bytes and 4052 image bytes, so missingBytes is 44
  // and the rest of the image is 0. A file cut inside the header copies only what it has and
  // reports the whole image missing.
  bytes = bytes.first(std::min<std::size_t>(bytes.size(), kFileSize));
  const std::size_t headerBytes = std::min<std::size_t>(bytes.size(), kHeaderSize);
  std::memcpy(contents.header.data(), bytes.data(), headerBytes);
  const std::size_t imageBytes = bytes.size() - headerBytes;
  contents.image.fill(0);
  std::memcpy(contents.image.data(), bytes.data() + headerBytes, imageBytes);
  contents.missingBytes = kImageSize - static_cast<int>(imageBytes);
  contents.fileBytes = static_cast<int>(bytes.size());
  return Status::Ok();
}

Status ReadPgmFile(const std::string& path, PgmContents& contents) {
  // Never more than one header and one image, whatever the file's length.
  std::string bytes;
  if (!ReadFileBytes(path, bytes, kFileSize)) return Status::Fail(std::string(key::kErrorFileOpen), path);
  Status status = ParsePgm({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, contents);
  // Parse failures get the path as detail too, matching the open failure.
  if (!status) status.detail = path;
  return status;
}

std::string PgmBytes(const CCadrelDoc::Header& header, const Image& image) {
  std::string bytes(reinterpret_cast<const char*>(header.data()), header.size());
  bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
  return bytes;
}

Status WritePgmFile(const std::string& path, const CCadrelDoc::Header& header, const Image& image) {
  if (!ReplaceFile(path, PgmBytes(header, image))) return Status::Fail(std::string(key::kErrorFileSave), path);
  return Status::Ok();
}

}  // namespace tq940
