/*
 * Holds the tables that tie the program's texts and dialog controls to the language file: [String]
 * keys, English texts for keys a language file lacks, the ids that take a [Resource] caption and
 * those that take none, list sections with their entry counts, and the keys whose texts have a
 * value appended. Every table is a constexpr array in the unnamed namespace, reachable only
 * through an accessor that returns a std::span over it, so nothing is built or freed at run time
 * and the order is the order written. EnglishFallback searches the English table by key, and
 * Language::GetText uses it when the language file has no value. The key builders form prefixed
 * numbered keys, and ListEntryKey reuses two of them for the column-title sections.
 */
#include "lang/text_keys.h"

#include <array>
#include <iterator>

namespace tq940 {

// Each builder appends the number in decimal to its prefix, with no padding or range check. Column
// 3 gives the prefix followed by "3", and -1 gives the prefix followed by "-1". Any int forms a
// key; whether the language file has it decides the lookup.
std::string TipKey(int commandId) { return std::string(key::kTipPrefix) + std::to_string(commandId); }
// ListEntryKey uses this to name the [ChText] entries.
std::string ChTextKey(int column) { return std::string(key::kChTextPrefix) + std::to_string(column); }
// ListEntryKey uses this to name the [RadiogramText] entries.
std::string RadiogramTextKey(int column) {
  return std::string(key::kRadiogramTextPrefix) + std::to_string(column);
}

namespace {

// The texts.
constexpr std::string_view kTextKeys[] = {
    key::kCompareNoDiff,  key::kCompareChannel,  key::kCompareAdded,     key::kCompareRemoved,
    key::kCompareEmpty,   key::kCompareFmPreset, key::kCompareFmCurrent, key::kCompareCalibration,
    key::kCompareOtherBytes,
    key::kWindowName,     key::kChannel,         key::kFunction,         key::kOff,
    key::kOn,             key::kLow,             key::kHigh,             key::kNarrow,
    key::kWide,           key::kTx,              key::kTxStop,           key::kYes,
    key::kNo,             key::kConfirm,         key::kConfirmFreq,      key::kPrompt,
    key::kWarnClear,      key::kWarnLoad,        key::kWarnSave,         key::kReadData,
    key::kWriteData,      key::kPromptRead,      key::kPromptWrite,      key::kPromptReadFail,
    key::kPromptWriteFail, key::kPromptWriteSucc, key::kSearchComPort,   key::kError,
    key::kErrorPortConn,  key::kErrorType,       key::kErrorPassword,    key::kErrorPortPerm,
    key::kWarnSkipBlock,  key::kErrorFileOpen,   key::kErrorFileSave,    key::kWarnModified,
    key::kWarnShortFile,  key::kErrorSettingSave, key::kErrorPrint,     key::kMenuStep,
    key::kStepCell,       key::kStepPaste,       key::kStepPasteOne,     key::kStepCut,
    key::kStepCutOne,     key::kStepDelete,      key::kStepDeleteOne,    key::kStepInsert,
    key::kStepMoveUp,     key::kStepMoveUpOne,   key::kStepMoveDown,     key::kStepMoveDownOne,
    key::kStepSort,       key::kStepApply,       key::kStepRange,        key::kStepRead,
    key::kStepSetting,    key::kStepFmPreset,    key::kStepFmCurrent,    key::kStepCalibration,
    key::kStepImport,     key::kStepImportOne,
    key::kStepColumns[0], key::kStepColumns[1],  key::kStepColumns[2],   key::kStepColumns[3],
    key::kStepColumns[4], key::kStepColumns[5],  key::kStepColumns[6],   key::kStepColumns[7],
    key::kStepColumns[8], key::kStepColumns[9],  key::kStepColumns[10],  key::kStepColumns[11],
    key::kStepColumns[12], key::kStepColumns[13],
    key::kErrorInsertFull, key::kErrorPasteFull,
    key::kPasteSkipped,   key::kPasteProblem,    key::kPasteMore,        key::kPasteNotFreq,     key::kPasteNotTone,
    key::kPasteNotValue,  key::kPasteNotName,    key::kPasteReadOnly,
    key::kPromptBackup,
    key::kPromptVerify,   key::kPromptBackupKept, key::kErrorBackupRead, key::kErrorVerify,
    key::kWarnRange,      key::kWarnNoChannels,  key::kWarnIncompleteFile, key::kWarnPriorityEmpty,
    key::kWarnSameChannels,
    key::kCsvTooLarge,       key::kCsvBinary,         key::kCsvEmpty,          key::kCsvNoFrequency,
    key::kCsvQuote,          key::kCsvNoFreq,         key::kCsvNotNumber,      key::kCsvRxBand,
    key::kCsvTxBand,         key::kCsvDuplex,         key::kCsvMode,           key::kCsvPast128,
    key::kCsvLocation,       key::kCsvTakenBy,        key::kCsvRxRounded,      key::kCsvTxRounded,
    key::kCsvName,           key::kCsvRxTone,         key::kCsvTxTone,         key::kCsvReverse,
    key::kCsvToneMode,       key::kCsvCrossMode,      key::kCsvPolarity,       key::kCsvPower,
    key::kCsvRxOnlyTone,     key::kCsvSwitch,         key::kCsvTaken,          key::kCsvChanged,
    key::kCsvLeftOut,        key::kCsvLine,           key::kCsvLineNoChannel,  key::kCsvCount,
    key::kErrorShortWrite,
    key::kErrorPortBusy,
    key::kDoctorTitle,
    key::kDoctorColPort,
    key::kDoctorColDevice,
    key::kDoctorColExists,
    key::kDoctorColAccess,
    key::kDoctorColInUse,
    key::kDoctorColDriver,
    key::kDoctorColUsb,
    key::kDoctorAccessGroup,
    key::kDoctorAccessLogin,
    key::kDoctorAccessMode,
    key::kDoctorAccessRefused,
    key::kDoctorSkipConsole,
    key::kDoctorSkipNoUart,
    key::kDoctorOpenIn,
    key::kDoctorAbsent,
    key::kDoctorNoUarts,
    key::kDoctorAdapters,
    key::kDoctorNoAdapter,
    key::kDoctorNoTty,
    key::kDoctorUser,
    key::kDoctorProblems,
    key::kDoctorNoProblem,
    key::kDoctorUsable,
    key::kDoctorNoUsable,
    key::kDoctorNotInGroup,
    key::kDoctorRelogin,
    key::kDoctorOwnerOnly,
    key::kDoctorRefused,
    key::kDoctorHeldBy,
    key::kDoctorHeld,
    key::kDoctorBrltty,
    key::kDoctorNoTtyProblem,
    key::kDoctorModemManager,
    key::kDoctorElsewhere,
    key::kDoctorUnreached,
    key::kDoctorSaved,
};

// One row of the English table: a [String] key and the text used when the language file has no
// value for that key.
struct Fallback {
  std::string_view key;
  std::string_view text;
};

// Texts may hold %1 to %9, which FillArgs fills, in any order; kCsvNotNumber names %2 before %1,
// and kDoctorOwnerOnly %3 before %1. Line breaks here are real characters, so GetText's escape
// expansion leaves them as they are. A text for a key in kFollowedByValue ends in a colon, blank
// or line break before the appended value. Keys of kTextKeys that have no row here, such as
// kWindowName, have no English text: GetText gives "Not Found" unless the language file supplies
// them. The search returns the first row whose key matches.
constexpr Fallback kFallbacks[] = {
    {key::kCompareNoDiff, "No differences."},
    {key::kCompareChannel, "Channel %1"},
    {key::kCompareAdded, "added (%1)"},
    {key::kCompareRemoved, "removed (%1)"},
    {key::kCompareEmpty, "(empty)"},
    {key::kCompareFmPreset, "FM preset %1"},
    {key::kCompareFmCurrent, "FM radio frequency"},
    {key::kCompareCalibration, "Power calibration"},
    {key::kCompareOtherBytes, "Other bytes: %1 differ (first at %2)"},
    {key::kWarnShortFile,
     "The file is incomplete: it ends before the radio's whole memory, and the missing part is empty. Check "
     "every setting before writing it to a radio.\n"},
    {key::kErrorSettingSave, "This choice could not be stored and will be forgotten when the program ends:\n"},
    {key::kErrorPrint, "The printout could not be started:\n"},
    {key::kMenuStep, "%1 \u201c%2\u201d"},
    {key::kStepCell, "Channel %1 %2"},
    {key::kStepPaste, "Paste %1 channels"},
    {key::kStepPasteOne, "Paste channel %1"},
    {key::kStepCut, "Cut %1 channels"},
    {key::kStepCutOne, "Cut channel %1"},
    {key::kStepDelete, "Delete %1 channels"},
    {key::kStepDeleteOne, "Delete channel %1"},
    {key::kStepInsert, "Insert channel %1"},
    {key::kStepMoveUp, "Move %1 channels up"},
    {key::kStepMoveUpOne, "Move channel %1 up"},
    {key::kStepMoveDown, "Move %1 channels down"},
    {key::kStepMoveDownOne, "Move channel %1 down"},
    {key::kStepSort, "Sort channels"},
    {key::kStepApply, "%1 of %2 channels"},
    {key::kStepRange, "Frequency range"},
    {key::kStepRead, "Read from radio"},
    {key::kStepSetting, "%1"},
    {key::kStepFmPreset, "FM preset %1"},
    {key::kStepFmCurrent, "FM radio frequency"},
    {key::kStepCalibration, "%1"},
    {key::kStepImport, "Import %1 channels"},
    {key::kStepImportOne, "Import channel %1"},
    {key::kStepColumns[0], "RX frequency"},
    {key::kStepColumns[1], "RX tone"},
    {key::kStepColumns[2], "TX frequency"},
    {key::kStepColumns[3], "TX tone"},
    {key::kStepColumns[4], "Power"},
    {key::kStepColumns[5], "Busy lockout"},
    {key::kStepColumns[6], "Bandwidth"},
    {key::kStepColumns[7], "TX stop"},
    {key::kStepColumns[8], "Scrambler"},
    {key::kStepColumns[9], "Compander"},
    {key::kStepColumns[10], "DTMF"},
    {key::kStepColumns[11], "ANI"},
    {key::kStepColumns[12], "Reverse"},
    {key::kStepColumns[13], "Name"},
    {key::kErrorInsertFull,
     "Nothing was inserted: the last channel is in use and would be pushed off the list. Empty or move channel "},
    {key::kErrorPasteFull,
     "Nothing was pasted: the rows do not fit below this channel. They would need the channels up to "},
    {key::kPasteSkipped, "These cells were not pasted; everything else was:\n"},
    {key::kPasteProblem, "Channel %1, %2, \"%3\": %4"},
    {key::kPasteMore, "... and %1 more cells"},
    {key::kPasteNotFreq, "not a frequency"},
    {key::kPasteNotTone, "not a tone of this radio"},
    {key::kPasteNotValue, "not one of the values of this column"},
    {key::kPasteNotName, "not a channel name (at most 5 letters, digits, blanks and - _ + *)"},
    {key::kPasteReadOnly, "this cell cannot be set on this channel"},
    {key::kPromptBackup, "Reading the radio's memory for a backup..."},
    {key::kPromptVerify, "Reading the radio back and comparing..."},
    {key::kPromptBackupKept, "What the radio held before is kept in the backup file:\n"},
    {key::kErrorBackupRead,
     "The radio's memory could not be read completely for the backup, so nothing was written. Check the "
     "cable and the radio, then try again."},
    {key::kErrorVerify,
     "The radio does not hold what was written: reading it back found a difference. First differing block: "},
    {key::kWarnRange, "The radio is set for another frequency range than the file (radio, file): "},
    {key::kWarnNoChannels, "The file has no channels: the radio would be left without any."},
    {key::kWarnIncompleteFile, "The file was incomplete when it was opened: its missing part is empty."},
    {key::kWarnPriorityEmpty, "The priority channel is an empty channel: "},
    {key::kWarnSameChannels, "These channels share receive frequency and tones: "},
    {key::kCsvTooLarge, "This file is too large to be a channel list (more than 2 MB). Nothing was imported."},
    {key::kCsvBinary,
     "This file is not text: it holds control or binary bytes, so it is no channel list. Nothing was "
     "imported."},
    {key::kCsvEmpty, "This file is empty: it has no first line naming the columns. Nothing was imported."},
    {key::kCsvNoFrequency,
     "This file is not a channel list: its first line names no \"Frequency\" column. Nothing was "
     "imported."},
    {key::kCsvQuote,
     "A quoted field is never closed, so the file cannot be read. Nothing was imported. The quote "
     "opens on line "},
    {key::kCsvNoFreq, "no receive frequency"},
    {key::kCsvNotNumber, "%2 \"%1\" is not a number"},
    {key::kCsvRxBand, "receive frequency %1 MHz lies outside the band %2 to %3 MHz"},
    {key::kCsvTxBand, "transmit frequency %1 MHz lies outside the band %2 to %3 MHz"},
    {key::kCsvDuplex, "duplex \"%1\" is unknown"},
    {key::kCsvMode, "mode %1 cannot be used by this FM radio"},
    {key::kCsvPast128, "it would land past channel 128"},
    {key::kCsvLocation, "Location \"%1\" is not a channel of this radio (1 to 128)"},
    {key::kCsvTakenBy, "channel %1 already comes from line %2"},
    {key::kCsvRxRounded, "receive frequency %1 became %2"},
    {key::kCsvTxRounded, "transmit frequency %1 became %2"},
    {key::kCsvName, "name \"%1\" became \"%2\""},
    {key::kCsvRxTone, "receive tone %1 is not in the radio's tables: the receiver stays open"},
    {key::kCsvTxTone, "transmit tone %1 is not in the radio's tables: it transmits without tone"},
    {key::kCsvReverse, "reverse squelch (%1) does not exist on this radio: taken without tone"},
    {key::kCsvToneMode, "tone mode \"%1\" is unknown: taken without tone"},
    {key::kCsvCrossMode, "cross mode \"%1\" is unknown: taken without tone"},
    {key::kCsvPolarity, "DCS polarity \"%1\" is unknown: normal taken both ways"},
    {key::kCsvPower, "power \"%1\" is not understood: high power taken"},
    {key::kCsvRxOnlyTone, "receive only: transmit tone %1 dropped"},
    {key::kCsvSwitch, "%1 \"%2\" is not understood: left at its default"},
    {key::kCsvTaken, "taken"},
    {key::kCsvChanged, "changed: %1"},
    {key::kCsvLeftOut, "left out: %1"},
    {key::kCsvLine, "Line %1, channel %2: %3"},
    {key::kCsvLineNoChannel, "Line %1: %2"},
    {key::kCsvCount, "%1 rows: %2 taken as they are, %3 changed, %4 left out."},
    {key::kErrorShortWrite,
     "The file does not hold the radio's whole memory, so it was not written to the radio. Bytes missing: "},
    {key::kErrorPortPerm,
     "You may not open the radio's port, so the radio could not be reached. Join the group that owns it "
     "(on Debian \"dialout\": sudo usermod -aG dialout $USER), then log out and log in again. Diagnose "
     "(tq940-cli ports on the command line) names the group and the exact command.\n\nPort: "},
    {key::kErrorPortBusy,
     "Another program holds the radio's port, so the radio could not be reached. Close the program that "
     "uses it (a terminal program, another copy of this program); if it is ModemManager, stop it: sudo "
     "systemctl stop ModemManager. Diagnose (tq940-cli ports on the command line) shows which program "
     "holds it.\n\nPort: "},
    {key::kDoctorTitle, "Cable doctor"},
    {key::kDoctorColPort, "Port"},
    {key::kDoctorColDevice, "Device"},
    {key::kDoctorColExists, "Exists"},
    {key::kDoctorColAccess, "Access"},
    {key::kDoctorColInUse, "In use"},
    {key::kDoctorColDriver, "Driver"},
    {key::kDoctorColUsb, "USB adapter"},
    {key::kDoctorAccessGroup, "no: not in group %1"},
    {key::kDoctorAccessLogin, "no: log in again for %1"},
    {key::kDoctorAccessMode, "no: %1"},
    {key::kDoctorAccessRefused, "no: refused by the system"},
    {key::kDoctorSkipConsole, "skipped: the system console, never opened"},
    {key::kDoctorSkipNoUart, "skipped: no UART behind this port, never opened"},
    {key::kDoctorOpenIn, "open in: %1"},
    {key::kDoctorAbsent, "No device: %1"},
    {key::kDoctorNoUarts, "Skipped, no UART behind the port: %1"},
    {key::kDoctorAdapters, "USB-serial adapters plugged in:"},
    {key::kDoctorNoAdapter, "No USB-serial adapter is plugged in."},
    {key::kDoctorNoTty, "no serial device"},
    {key::kDoctorUser, "User: %1 (uid %2); groups in force: %3"},
    {key::kDoctorProblems, "Problems and what fixes them:"},
    {key::kDoctorNoProblem, "No problem found."},
    {key::kDoctorUsable, "Usable ports: %1"},
    {key::kDoctorNoUsable, "No usable port: fix a problem above or plug in the cable."},
    {key::kDoctorNotInGroup,
     "%1 (%2) belongs to the group \"%3\", and you are not a member, so you may not open it. Join the "
     "group, then log out and log in again:"},
    {key::kDoctorRelogin,
     "You were added to the group \"%1\", but your login is older than that: log out and log in again (or "
     "restart the computer) before the port can be opened."},
    {key::kDoctorOwnerOnly, "Only its owner (%3) may open %1 (%2). Allow everyone until the cable is unplugged:"},
    {key::kDoctorRefused,
     "%1 (%2) looks open to you, but the system refused to open it (a security policy may forbid it)."},
    {key::kDoctorHeldBy, "Another program holds %1 (%2): %3. Close it, or end it:"},
    {key::kDoctorHeld, "Another program holds %1 (%2). This shows which one:"},
    {key::kDoctorBrltty,
     "A USB-serial adapter (%1) is plugged in but has no serial device: brltty, the braille display "
     "service, has taken it. Without a braille display remove brltty, otherwise keep it from taking such "
     "adapters; then unplug the cable and plug it in again:"},
    {key::kDoctorNoTtyProblem,
     "A USB-serial adapter (%1) is plugged in but has no serial device. Load its driver, then unplug the "
     "cable and plug it in again:"},
    {key::kDoctorModemManager,
     "ModemManager is running: it opens new serial devices to look for a modem, which can hold the port "
     "or confuse the radio just after the cable is plugged in. Stop it (the second command keeps it "
     "stopped after a restart):"},
    {key::kDoctorElsewhere,
     "The port in use, %1, has no device (%2), but a cable is on %3 (%4). Choose %3 under Settings, "
     "Communication Port, or in setting.ini:"},
    {key::kDoctorUnreached,
     "%1 is a serial device that no port number reaches. Point a port at it in setting.ini:"},
    {key::kDoctorSaved, "The diagnostics were saved. Attach this file to your bug report:\n"},
};

namespace fp = rid::function_page;
namespace cal = rid::calibration;

// Pairs of a dialog or control id and a description of where the id appears. These are the ids
// whose [Resource] caption, looked up by decimal id through Language::ResourceText, gives the text
// shown. Most ids come from the rid namespaces, but the eight port buttons are given by their
// numbers directly. The shared OK and Cancel ids cover the buttons of every dialog, and the
// transfer dialog's caption is later replaced by a [String] text.
constexpr ResourceId kCaptioned[] = {
    {rid::kOk, "OK button of every dialog"},
    {rid::kCancel, "Cancel button of every dialog"},
    // About box
    {rid::about::kDialog, "About box: caption"},
    {rid::about::kTitleLine, "About box: program name line"},
    // Port dialog
    {rid::port::kDialog, "port dialog: caption"},
    {rid::port::kGroup, "port dialog: group box of the port buttons"},
    {1001, "port dialog: COM1 button"},
    {1002, "port dialog: COM2 button"},
    {1003, "port dialog: COM3 button"},
    {1004, "port dialog: COM4 button"},
    {1005, "port dialog: COM5 button"},
    {1006, "port dialog: COM6 button"},
    {1007, "port dialog: COM7 button"},
    {1008, "port dialog: COM8 button"},
    {rid::port::kSearch, "port dialog: automatic search check box"},
    {rid::port::kDiagnose, "port dialog: Diagnose button (also in a failed connection's message)"},
    // Report dialog
    {rid::report::kCopy, "report dialog: Copy button"},
    // Language dialog
    {rid::language::kDialog, "language dialog: caption"},
    {rid::language::kLabel, "language dialog: label of the list"},
    // Transfer dialog (its caption is replaced by IDS_READDATA / IDS_WRITEDATA)
    {rid::transfer::kDialog, "transfer dialog: caption"},
    // Access-code dialog
    {rid::access_code::kDialog, "access-code dialog: caption"},
    {rid::access_code::kLabel, "access-code dialog: label of the code"},
    // Channel page
    {rid::channel_page::kForm, "channel page: caption"},
    {rid::channel_page::kModelLabel, "channel page: model label"},
    {rid::channel_page::kModelName, "channel page: model name"},
    {rid::channel_page::kRangeLabel, "channel page: frequency range label"},
    // Function page
    {fp::kForm, "function page: caption"},
    {fp::kVfoGroup, "function page: frequency mode group"},
    {fp::kRxFrequencyLabel, "function page: receive frequency label"},
    {fp::kTxFrequencyLabel, "function page: transmit frequency label"},
    {fp::kRxToneLabel, "function page: decode tone label"},
    {fp::kTxToneLabel, "function page: encode tone label"},
    {fp::kPowerLabel, "function page: power label"},
    {fp::kBusyLockoutLabel, "function page: busy lockout label"},
    {fp::kBandwidthLabel, "function page: wide/narrow label"},
    {fp::kTxStopLabel, "function page: transmit stop label"},
    {fp::kStepLabel, "function page: step label"},
    {fp::kCompanderLabel, "function page: compander label"},
    {fp::kScramblerLabel, "function page: scrambler label"},
    {fp::kDtmfSignallingLabel, "function page: DTMF signalling label"},
    {fp::kAniLabel, "function page: ANI label"},
    {fp::kReverseLabel, "function page: reverse label"},
    {fp::kScanGroup, "function page: scan group"},
    {fp::kPriorityScan, "function page: priority scan check box"},
    {fp::kScanTypeLabel, "function page: scan mode label"},
    {fp::kPriorityChannelLabel, "function page: priority channel label"},
    {fp::kScanDelayLabel, "function page: scan delay label"},
    {fp::kPttIdLabel, "function page: PTT ID label"},
    {fp::kKillGroup, "function page: kill and stun group"},
    {fp::kAniCodeLabel, "function page: ANI code label"},
    {fp::kKillTypeLabel, "function page: kill type label"},
    {fp::kDtmfDecode, "function page: DTMF decode check box"},
    {fp::kKillActive, "function page: kill active check box"},
    {fp::kSideKey2Group, "function page: side key 2 group"},
    {fp::kSideKey3Group, "function page: side key 3 group"},
    {fp::kSideKey2ShortLabel, "function page: side key 2 short press label"},
    {fp::kSideKey2LongLabel, "function page: side key 2 long press label"},
    {fp::kSideKey3ShortLabel, "function page: side key 3 short press label"},
    {fp::kSideKey3LongLabel, "function page: side key 3 long press label"},
    {fp::kMessageModeLabel, "function page: message mode label"},
    {fp::kMessageLabel, "function page: message text label"},
    {fp::kOtherGroup, "function page: other functions group"},
    {fp::kChannelDisplayLabel, "function page: channel display label"},
    {fp::kRadioWorkModeLabel, "function page: work mode label"},
    {fp::kLockModeLabel, "function page: lock mode label"},
    {fp::kTxTimeLimitLabel, "function page: transmit time limit label"},
    {fp::kAutoPowerOffLabel, "function page: auto power-off label"},
    {fp::kVoxLevelLabel, "function page: VOX level label"},
    {fp::kVoxDelayLabel, "function page: VOX delay label"},
    {fp::kFmRadioModeLabel, "function page: FM radio work mode label"},
    {fp::kSquelchLabel, "function page: squelch label"},
    {fp::kRogerTone, "function page: roger tone check box"},
    {fp::kBeep, "function page: beep check box"},
    {fp::kBacklight, "function page: backlight check box"},
    {fp::kPowerSave, "function page: power save check box"},
    // FM radio dialog
    {rid::fm_radio::kDialog, "FM radio dialog: caption"},
    {rid::fm_radio::kCurrentLabel, "FM radio dialog: current frequency label"},
    // Calibration dialog
    {cal::kDialog, "calibration dialog: caption"},
    {cal::kRowLabel[0], "calibration dialog: row 0 label (low power, low point)"},
    {cal::kRowLabel[1], "calibration dialog: row 1 label (low power, middle point)"},
    {cal::kRowLabel[2], "calibration dialog: row 2 label (low power, high point)"},
    {cal::kRowLabel[3], "calibration dialog: row 3 label (high power, low point)"},
    {cal::kRowLabel[4], "calibration dialog: row 4 label (high power, middle point)"},
    {cal::kRowLabel[5], "calibration dialog: row 5 label (high power, high point)"},
    {cal::kCurrentLabel[0], "calibration dialog: row 0 current-value label"},
    {cal::kCurrentLabel[1], "calibration dialog: row 1 current-value label"},
    {cal::kCurrentLabel[2], "calibration dialog: row 2 current-value label"},
    {cal::kCurrentLabel[3], "calibration dialog: row 3 current-value label"},
    {cal::kCurrentLabel[4], "calibration dialog: row 4 current-value label"},
    {cal::kCurrentLabel[5], "calibration dialog: row 5 current-value label"},
    {cal::kStartDebug, "calibration dialog: start debug mode button"},
    {cal::kWriteAll, "calibration dialog: write all button"},
};

// Pairs of an id and a description, in the same form as kCaptioned, for controls that show data
// rather than a caption: grids, lists, edits, progress bars and read-outs. The id for static texts
// without an id of their own is listed here as well, as are the report dialog's caption, which
// carries the report's title, and the calibration rows' scroll bars and read-outs.
constexpr ResourceId kUncaptioned[] = {
    {rid::kUnnumberedStatic, "every static text without an id"},
    {rid::main_view::kTabs, "main view: tab control"},
    {rid::language::kList, "language dialog: list"},
    {rid::transfer::kProgress, "transfer dialog: progress bar"},
    {rid::transfer::kStatus, "transfer dialog: status text"},
    {rid::report::kDialog, "report dialog: caption (the report's title)"},
    {rid::report::kText, "report dialog: the report"},
    {rid::access_code::kCode, "access-code dialog: code edit"},
    {rid::channel_page::kGrid, "channel page: grid"},
    {rid::channel_page::kRangeList, "channel page: frequency range list"},
    {rid::channel_page::kFrequencyEditor, "channel page: frequency cell editor"},
    {rid::channel_page::kTwoValueEditor, "channel page: two-value cell list"},
    {rid::channel_page::kNameEditor, "channel page: name cell editor"},
    {rid::channel_page::kRxToneEditor, "channel page: decode tone cell list"},
    {rid::channel_page::kTxToneEditor, "channel page: encode tone cell list"},
    {fp::kRxFrequency, "function page: receive frequency edit"},
    {fp::kTxFrequency, "function page: transmit frequency edit"},
    {fp::kRxTone, "function page: decode tone list"},
    {fp::kTxTone, "function page: encode tone list"},
    {fp::kPower, "function page: power list"},
    {fp::kBusyLockout, "function page: busy lockout list"},
    {fp::kBandwidth, "function page: wide/narrow list"},
    {fp::kTxStop, "function page: transmit stop list"},
    {fp::kStep, "function page: step list"},
    {fp::kCompander, "function page: compander list"},
    {fp::kScrambler, "function page: scrambler list"},
    {fp::kDtmfSignalling, "function page: DTMF signalling list"},
    {fp::kAni, "function page: ANI list"},
    {fp::kReverse, "function page: reverse list"},
    {fp::kScanType, "function page: scan mode list"},
    {fp::kPriorityChannel, "function page: priority channel list"},
    {fp::kScanDelay, "function page: scan delay list"},
    {fp::kPttId, "function page: PTT ID edit"},
    {fp::kAniCode, "function page: ANI code edit"},
    {fp::kKillType, "function page: kill type list"},
    {fp::kSideKey2Short, "function page: side key 2 short press list"},
    {fp::kSideKey2Long, "function page: side key 2 long press list"},
    {fp::kSideKey3Short, "function page: side key 3 short press list"},
    {fp::kSideKey3Long, "function page: side key 3 long press list"},
    {fp::kMessageMode, "function page: message mode list"},
    {fp::kMessage, "function page: message edit"},
    {fp::kChannelDisplay, "function page: channel display list"},
    {fp::kRadioWorkMode, "function page: work mode list"},
    {fp::kLockMode, "function page: lock mode list"},
    {fp::kTxTimeLimit, "function page: transmit time limit list"},
    {fp::kAutoPowerOff, "function page: auto power-off list"},
    {fp::kVoxLevel, "function page: VOX level list"},
    {fp::kVoxDelay, "function page: VOX delay list"},
    {fp::kFmRadioMode, "function page: FM radio work mode list"},
    {fp::kSquelch, "function page: squelch list"},
    {rid::fm_radio::kCellList, "FM radio dialog: preset cell list"},
    {rid::fm_radio::kPresetGrid, "FM radio dialog: preset grid"},
    {rid::fm_radio::kCurrentList, "FM radio dialog: current frequency list"},
    {cal::kScrollBar[0], "calibration dialog: row 0 scroll bar"},
    {cal::kScrollBar[1], "calibration dialog: row 1 scroll bar"},
    {cal::kScrollBar[2], "calibration dialog: row 2 scroll bar"},
    {cal::kScrollBar[3], "calibration dialog: row 3 scroll bar"},
    {cal::kScrollBar[4], "calibration dialog: row 4 scroll bar"},
    {cal::kScrollBar[5], "calibration dialog: row 5 scroll bar"},
    {cal::kReadout[0], "calibration dialog: row 0 read-out"},
    {cal::kReadout[1], "calibration dialog: row 1 read-out"},
    {cal::kReadout[2], "calibration dialog: row 2 read-out"},
    {cal::kReadout[3], "calibration dialog: row 3 read-out"},
    {cal::kReadout[4], "calibration dialog: row 4 read-out"},
    {cal::kReadout[5], "calibration dialog: row 5 read-out"},
};

// Each list section with the number of entries it must hold, keys 0 up to count - 1 as
// ListEntryKey names them. The count follows from the radio field the list shows. A 2-bit field
// has four raw values, but 3 reads as 2, so three entries 0, 1 and 2 cover it. A nibble above 6
// reads as 0, giving seven entries. Language::FillFromSection stops at the first missing or empty
// key, so a language file must number these entries without gaps to reach the count.
constexpr ListSection kListSections[] = {
    {section::kScanType, 3},      // 2-bit field, 3 reads as 2
    {section::kMsgMode, 3},       // 2-bit field, 3 reads as 2
    {section::kChShowed, 3},      // 2-bit field, 3 reads as 2
    {section::kRadioWorkMode, 2}, // 1 bit (also the FM radio work mode)
    {section::kLockMode, 2},      // 1 bit
    {section::kKeyData, 7},       // nibble, above 6 reads as 0
    {section::kKillType, 2},      // 1 bit
    {section::kStep, 6},          // byte, above 5 reads as 0
    {section::kChText, 15},       // channel grid columns 0..14
    {section::kRadiogramText, 2}, // FM preset grid columns 0..1
};

// Keys of texts that a value such as a path, count, port or line number follows. Every key here
// that has an English text ends it with a separator: "Port: " in kErrorPortPerm, "channel " in
// kErrorInsertFull, a colon and line break in kPasteSkipped. Five of them, from kWarnSave to
// kWarnSkipBlock, have no English text, so their separator must come from the language file
// itself.
constexpr std::string_view kFollowedByValue[] = {
    key::kWarnSave,     key::kWarnModified,     key::kErrorFileOpen, key::kErrorFileSave,
    key::kWarnSkipBlock, key::kWarnShortFile,   key::kErrorSettingSave, key::kErrorPrint,
    key::kErrorInsertFull, key::kErrorPasteFull, key::kPasteSkipped,
    key::kPromptBackupKept, key::kErrorVerify,  key::kWarnRange,     key::kWarnPriorityEmpty,
    key::kWarnSameChannels, key::kCsvQuote, key::kErrorShortWrite, key::kErrorPortPerm,
    key::kErrorPortBusy,    key::kDoctorSaved};

}  // namespace

// The [String] keys in the order of the table. The span stays valid for the whole program, since
// it views a static array.
std::span<const std::string_view> StringKeys() { return kTextKeys; }

// A linear search of the English table, where the first row whose key equals the given one byte
// for byte wins, with no case folding. The result views a string literal, so it stays valid for
// the whole program.
std::string_view EnglishFallback(std::string_view key) {
  for (const Fallback& f : kFallbacks)
    if (f.key == key) return f.text;
  // An empty view means no English text. GetText treats it that way and returns "Not Found", so an
  // English text must never be empty.
  return {};
}
// Ids with a [Resource] caption, in table order.
std::span<const ResourceId> CaptionedResources() { return kCaptioned; }
// Ids without a caption, in table order.
std::span<const ResourceId> UncaptionedResources() { return kUncaptioned; }
// List sections with their entry counts, in table order.
std::span<const ListSection> ListSections() { return kListSections; }

// The key of entry n in a list section. The two column-title sections use prefixed keys, and every
// other section uses the bare number, so ScanType entry 2 is "2" while ChText entry 2 is the
// ChText prefix followed by "2". The section name is compared exactly, case included, although INI
// lookups match section names ignoring case, so a differently cased column-title name falls
// through to bare numbers.
std::string ListEntryKey(std::string_view sectionName, int n) {
  if (sectionName == section::kChText) return ChTextKey(n);
  if (sectionName == section::kRadiogramText) return RadiogramTextKey(n);
  // Bare decimal numbers cover every section other than the two column-title ones, including names
  // that are not list sections at all.
  return std::to_string(n);
}
// The keys whose texts a value is appended to, in table order. The span views a static array, so
// it stays valid for the whole program.
std::span<const std::string_view> KeysFollowedByValue() { return kFollowedByValue; }

}  // namespace tq940
