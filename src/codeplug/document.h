// The one document: the codeplug image, the 48-byte file header, the band
// limits of the selected frequency range and the modified flag. Every field
// of the image is reached through the named accessors below, which take
// their offsets from field_map.h; getters apply the read clamps, setters
// store what they are given.
//
// A ".pgm" file is the 48 header bytes followed by the 4096 image bytes:
//   0..29   "TQ940 Radio Program data v1.11" (the first 24 bytes are checked)
//   30..47  whatever the last opened file held, written back unchanged
//   48..    the image
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "codeplug/field_map.h"
#include "codeplug/frequency.h"
#include "codeplug/names.h"
#include "lang/status.h"
#include "lang/app_settings.h"
#include "lang/message_service.h"

namespace tq940 {

inline constexpr char kHeaderText[] = "TQ940 Radio Program data v1.11";
inline constexpr int kSignatureLength = 24;

enum class FreqKind { Receive, Offset };

class CCadrelDoc {
 public:
  using Header = std::array<std::uint8_t, kHeaderSize>;

  CCadrelDoc(AppSettings& settings, MessageService& messages);

  // --- document lifecycle -------------------------------------------------
  // Header text set, image cleared to 0; header bytes 30..47 untouched.
  // Starts a new generation of the document.
  void DeleteContents();
  // Changes whenever the document is cleared for new contents (New, Open,
  // a change of frequency range): an edit begun in one generation does not
  // belong in the next.
  std::uint64_t Generation() const { return generation_; }
  // New: asks "IDS_WARN_CLEAR" unless the settings' silentNew flag is set
  // (which it clears). False when the user cancelled; nothing changed then.
  bool OnNewDocument();
  // The default contents of a new image (range byte already set).
  void ResetToDefaults();
  // Opens a ".pgm" file after a silent New. On failure the user has been
  // told and the document is the fresh default document without a path.
  // A file shorter than a whole image opens, with a warning that its
  // missing part is empty.
  Status OpenDocumentFile(const std::string& path);
  // How many image bytes the file last opened lacked; 0 after New and for
  // a complete file.
  int MissingBytes() const { return missingBytes_; }
  // Writes header and image to `path`; the old file stays intact when the
  // write fails. On success the document takes the path and is unmodified.
  Status SaveTo(const std::string& path);
  // The Save command's question for a document with a path; true to go on.
  bool ConfirmSave();
  // Recomputes the derived fields (used-channel bitmap, first used channel,
  // first FM preset, model identification) before a save or a transfer.
  void RefreshDerivedFields();

  const std::string& PathName() const { return pathName_; }
  // "Item" for a document without a path, else the file name.
  std::string Title() const;
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // The bytes as they are; every change goes through the accessors below.
  const Image& image() const { return image_; }
  const Header& header() const { return header_; }
  // A whole new image (read from the radio, or restored by undo): a new
  // generation of the document. Band limits are not reloaded here.
  void ReplaceImage(const Image& image);
  void ReplaceHeader(const Header& header) { header_ = header; }

  // --- frequency range and band limits -----------------------------------
  int GetRangeIndex() const;
  void SetRangeIndex(int n);
  // Band limits of the range from [ModelInfo] "data%d" (index 0 as fallback).
  void LoadBandLimits();
  std::int32_t LowerLimit() const { return lower_; }
  std::int32_t UpperLimit() const { return upper_; }

  // --- channel records: 0 is the frequency-mode record, 1..128 channels ---
  bool IsChannelEmpty(int rec) const;
  bool IsOffsetEmpty(int rec) const;
  bool IsReceiveOnly(int rec) const;
  FreqBytes GetFrequencyBytes(int rec, FreqKind kind) const;
  void SetFrequencyBytes(int rec, FreqKind kind, const FreqBytes& bytes);
  std::string GetFrequencyText(int rec, FreqKind kind) const;
  // Receive texts are rounded to the channel steps, offsets are not.
  void SetFrequencyText(int rec, FreqKind kind, std::string_view text);
  // Receive frequency in 10 Hz units, 0 when empty.
  std::int32_t GetRxFrequencyValue(int rec) const;
  // The transmit frequency as the channel grid shows it.
  std::string GetTxFrequencyText(int rec) const;

  int GetRxTone(int rec) const;
  void SetRxTone(int rec, int index);
  int GetTxTone(int rec) const;
  void SetTxTone(int rec, int index);
  int GetShiftDirection(int rec) const { return Rec(rec, layout::record::kShiftDirection); }
  void SetShiftDirection(int rec, int v) { SetRec(rec, layout::record::kShiftDirection, v); }
  int GetHighPower(int rec) const { return Rec(rec, layout::record::kHighPower); }
  void SetHighPower(int rec, int v) { SetRec(rec, layout::record::kHighPower, v); }
  int GetBusyLockout(int rec) const { return Rec(rec, layout::record::kBusyLockout); }
  void SetBusyLockout(int rec, int v) { SetRec(rec, layout::record::kBusyLockout, v); }
  int GetWideBand(int rec) const { return Rec(rec, layout::record::kWideBand); }
  void SetWideBand(int rec, int v) { SetRec(rec, layout::record::kWideBand, v); }
  int GetTxStop(int rec) const { return Rec(rec, layout::record::kTxStop); }
  void SetTxStop(int rec, int v) { SetRec(rec, layout::record::kTxStop, v); }
  int GetReverse(int rec) const { return Rec(rec, layout::record::kReverse); }
  void SetReverse(int rec, int v) { SetRec(rec, layout::record::kReverse, v); }
  int GetStep(int rec) const { return Rec(rec, layout::record::kStep); }
  void SetStep(int rec, int v) { SetRec(rec, layout::record::kStep, v); }
  int GetScrambler(int rec) const { return Rec(rec, layout::record::kScrambler); }
  void SetScrambler(int rec, int v) { SetRec(rec, layout::record::kScrambler, v); }
  int GetCompander(int rec) const { return Rec(rec, layout::record::kCompander); }
  void SetCompander(int rec, int v) { SetRec(rec, layout::record::kCompander, v); }
  int GetDtmfSignalling(int rec) const { return Rec(rec, layout::record::kDtmfSignalling); }
  void SetDtmfSignalling(int rec, int v) { SetRec(rec, layout::record::kDtmfSignalling, v); }
  int GetAni(int rec) const { return Rec(rec, layout::record::kAni); }
  void SetAni(int rec, int v) { SetRec(rec, layout::record::kAni, v); }
  // Writes a fresh record (FF x 8, 0, 0, 0, 0x28, 0 x 4).
  void ClearRecord(int rec);
  // Bytes 8..12 of a deleted channel: tone codes off with both inverted bits
  // clear, simplex, high power, wide, every flag of byte 11 off, step 0.
  // Byte 13 keeps its bits.
  void ResetChannelOptions(int rec);
  // A channel's whole record and its name, as they move between rows.
  ChannelSlot GetChannelSlot(int channel) const;
  void SetChannelSlot(int channel, const ChannelSlot& slot);

  // --- channel names, 1..128 ---------------------------------------------
  std::string GetName(int channel) const;
  void SetName(int channel, std::string_view text);
  NameBytes GetNameBytes(int channel) const;

  // --- FM radio: presets 1..32 and the current frequency, 0..320 or 321 ----
  int GetFmPreset(int n) const;
  void SetFmPreset(int n, int value);
  int GetCurrentFmFrequency() const;
  void SetCurrentFmFrequency(int value);

  // --- general settings ---------------------------------------------------
  int GetSquelchLevel() const { return Gen(layout::kSquelchLevel); }
  void SetSquelchLevel(int v) { SetGen(layout::kSquelchLevel, v); }
  int GetScanType() const { return Gen(layout::kScanType); }
  void SetScanType(int v) { SetGen(layout::kScanType, v); }
  int GetRogerTone() const { return Gen(layout::kRogerTone); }
  void SetRogerTone(int v) { SetGen(layout::kRogerTone, v); }
  // 1 when the beep is on; the radio stores the inverse.
  int GetBeep() const { return 1 - Gen(layout::kBeepOff); }
  void SetBeep(int on) { SetGen(layout::kBeepOff, on ? 0 : 1); }
  int GetBacklight() const { return Gen(layout::kBacklight); }
  void SetBacklight(int v) { SetGen(layout::kBacklight, v); }
  int GetPowerSave() const { return Gen(layout::kPowerSave); }
  void SetPowerSave(int v) { SetGen(layout::kPowerSave, v); }
  int GetPriorityScan() const { return Gen(layout::kPriorityScan); }
  void SetPriorityScan(int v) { SetGen(layout::kPriorityScan, v); }
  int GetMessageMode() const { return Gen(layout::kMessageMode); }
  void SetMessageMode(int v) { SetGen(layout::kMessageMode, v); }
  int GetFmRadioMode() const { return Gen(layout::kFmRadioMode); }
  void SetFmRadioMode(int v) { SetGen(layout::kFmRadioMode, v); }
  int GetChannelDisplay() const { return Gen(layout::kChannelDisplay); }
  void SetChannelDisplay(int v) { SetGen(layout::kChannelDisplay, v); }
  int GetRadioWorkMode() const { return Gen(layout::kRadioWorkMode); }
  void SetRadioWorkMode(int v) { SetGen(layout::kRadioWorkMode, v); }
  int GetLockMode() const { return Gen(layout::kLockMode); }
  void SetLockMode(int v) { SetGen(layout::kLockMode, v); }
  int GetTxTimeLimit() const { return Gen(layout::kTxTimeLimit); }
  void SetTxTimeLimit(int v) { SetGen(layout::kTxTimeLimit, v); }
  int GetAutoPowerOff() const { return Gen(layout::kAutoPowerOff); }
  void SetAutoPowerOff(int v) { SetGen(layout::kAutoPowerOff, v); }
  int GetVoxLevel() const { return Gen(layout::kVoxLevel); }
  void SetVoxLevel(int v) { SetGen(layout::kVoxLevel, v); }
  int GetVoxDelay() const { return Gen(layout::kVoxDelay); }
  void SetVoxDelay(int v) { SetGen(layout::kVoxDelay, v); }
  int GetSideKey2Short() const { return Gen(layout::kSideKey2Short); }
  void SetSideKey2Short(int v) { SetGen(layout::kSideKey2Short, v); }
  int GetSideKey2Long() const { return Gen(layout::kSideKey2Long); }
  void SetSideKey2Long(int v) { SetGen(layout::kSideKey2Long, v); }
  int GetSideKey3Short() const { return Gen(layout::kSideKey3Short); }
  void SetSideKey3Short(int v) { SetGen(layout::kSideKey3Short, v); }
  int GetSideKey3Long() const { return Gen(layout::kSideKey3Long); }
  void SetSideKey3Long(int v) { SetGen(layout::kSideKey3Long, v); }
  int GetPriorityChannel() const { return Gen(layout::kPriorityChannel); }
  void SetPriorityChannel(int v) { SetGen(layout::kPriorityChannel, v); }
  int GetScanDelay() const { return Gen(layout::kScanDelay); }
  void SetScanDelay(int v) { SetGen(layout::kScanDelay, v); }
  int GetDtmfDecode() const { return Gen(layout::kDtmfDecode); }
  void SetDtmfDecode(int v) { SetGen(layout::kDtmfDecode, v); }
  int GetKillActive() const { return Gen(layout::kKillActive); }
  void SetKillActive(int v) { SetGen(layout::kKillActive, v); }
  int GetKillType() const { return Gen(layout::kKillType); }
  void SetKillType(int v) { SetGen(layout::kKillType, v); }

  // Raw text fields; their character codes belong to the editors.
  std::array<std::uint8_t, layout::kMessageTextLength> GetMessageText() const;
  void SetMessageText(const std::array<std::uint8_t, layout::kMessageTextLength>& bytes);
  std::array<std::uint8_t, layout::kPttIdLength> GetPttId() const;
  void SetPttId(const std::array<std::uint8_t, layout::kPttIdLength>& bytes);
  std::array<std::uint8_t, layout::kAniCodeLength> GetAniCode() const;
  void SetAniCode(const std::array<std::uint8_t, layout::kAniCodeLength>& bytes);

  // Test-mode calibration bytes 0..6 at 0xFF0.
  int GetCalibration(int i) const { return image_[layout::kCalibration + i]; }
  void SetCalibration(int i, int v) { image_[layout::kCalibration + i] = static_cast<std::uint8_t>(v); }
  // The whole calibration block, 0xFF0..0xFFF, as the radio sends it.
  CalibrationBlock GetCalibrationBlock() const;
  void SetCalibrationBlock(const CalibrationBlock& block);

  // Generic field access over the image, used by the accessors above.
  int ReadField(int base, const Field& f) const;
  void WriteField(int base, const Field& f, int value);

 private:
  int Rec(int rec, const Field& f) const { return ReadField(rec * kRecordSize, f); }
  void SetRec(int rec, const Field& f, int v) { WriteField(rec * kRecordSize, f, v); }
  int Gen(const Field& f) const { return ReadField(0, f); }
  void SetGen(const Field& f, int v) { WriteField(0, f, v); }
  int ReadFm(int offset) const;
  void WriteFm(int offset, int value);

  AppSettings& settings_;
  MessageService& messages_;
  Header header_{};
  Image image_{};
  std::int32_t lower_ = 13600000;  // until a [ModelInfo] lookup succeeds
  std::int32_t upper_ = 17399500;
  bool modified_ = false;
  std::uint64_t generation_ = 0;
  std::string pathName_;
  int missingBytes_ = 0;
};

// The image of a new document of frequency range 0 whose lower band limit
// is `lowerLimit` (what New leaves in the document).
Image DefaultImage(std::int32_t lowerLimit = 13600000);

// What a ".pgm" file holds.
struct PgmContents {
  CCadrelDoc::Header header{};  // in: what header bytes the file lacks keep
  Image image{};
  int missingBytes = 0;  // image bytes the file lacked; they are 0 in `image`
  int fileBytes = 0;     // the bytes read, at most a whole file
};
// Header and image from the bytes of a ".pgm" file; a wrong signature gives
// "IDS_WARN_LOAD" (without detail). Bytes past a whole file are ignored.
Status ParsePgm(std::span<const std::uint8_t> bytes, PgmContents& contents);
// ParsePgm of a file; one that cannot be read gives "IDS_ERROR_FILEOPEN".
// Both failures carry the path as detail.
Status ReadPgmFile(const std::string& path, PgmContents& contents);
// The bytes of a ".pgm" file: header, then image.
std::string PgmBytes(const CCadrelDoc::Header& header, const Image& image);
// Writes header and image to `path` with ReplaceFile (safe_file.h);
// "IDS_ERROR_FILESAVE" with the path when that fails.
Status WritePgmFile(const std::string& path, const CCadrelDoc::Header& header, const Image& image);

}  // namespace tq940
