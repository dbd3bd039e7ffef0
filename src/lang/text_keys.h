// Every key the program looks up in a language file, in one place.
//
//   key::      [String] keys (messages, captions, values of the two-value lists)
//   rid::      dialog numbers and control ids, grouped by dialog; a [Resource]
//              key is the decimal number of one of them
//   section::  section names of the language files and of setting.ini
//
// The lists below (StringKeys, CaptionedResources, ListSections, ...) are
// what the language-file test walks; code that looks up a new key adds it
// here first, so that every shipped language file is checked for it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tq940 {

// ---------------------------------------------------------------------------
// [String] keys.
namespace key {
// Main window, tabs and tool tips ("IDS_TIP_%d" with the command id).
inline constexpr std::string_view kWindowName = "IDS_WINDOWNAME";
inline constexpr std::string_view kTipPrefix = "IDS_TIP_";
inline constexpr std::string_view kChannel = "IDS_CHANNEL";
inline constexpr std::string_view kFunction = "IDS_FUNCTION";
// Values of the two-value lists; kOff also heads the tone list and the
// time-limit, auto power-off and VOX lists.
inline constexpr std::string_view kOff = "IDS_OFF";
inline constexpr std::string_view kOn = "IDS_ON";
inline constexpr std::string_view kLow = "IDS_LOW";
inline constexpr std::string_view kHigh = "IDS_HIGH";
inline constexpr std::string_view kNarrow = "IDS_NARROW";
inline constexpr std::string_view kWide = "IDS_WIDE";
inline constexpr std::string_view kTx = "IDS_TX";
inline constexpr std::string_view kTxStop = "IDS_TXSTOP";
// Printed check boxes.
inline constexpr std::string_view kYes = "IDS_YES";
inline constexpr std::string_view kNo = "IDS_NO";
// The comparison of two documents: "%1" is a channel or preset number; an
// added or removed channel's receive frequency and name; the number of other
// bytes that differ and the offset of the first.
inline constexpr std::string_view kCompareNoDiff = "IDS_COMPARE_NODIFF";
inline constexpr std::string_view kCompareChannel = "IDS_COMPARE_CHANNEL";
inline constexpr std::string_view kCompareAdded = "IDS_COMPARE_ADDED";
inline constexpr std::string_view kCompareRemoved = "IDS_COMPARE_REMOVED";
inline constexpr std::string_view kCompareEmpty = "IDS_COMPARE_EMPTY";
inline constexpr std::string_view kCompareFmPreset = "IDS_COMPARE_FMPRESET";
inline constexpr std::string_view kCompareFmCurrent = "IDS_COMPARE_FMCURRENT";
inline constexpr std::string_view kCompareCalibration = "IDS_COMPARE_CALIBRATION";
inline constexpr std::string_view kCompareOtherBytes = "IDS_COMPARE_OTHERBYTES";
// Questions of the channel page and the document.
inline constexpr std::string_view kConfirm = "IDS_CONFIRM";            // caption
inline constexpr std::string_view kConfirmFreq = "IDS_CONFIRM_FREQ";   // change of range
inline constexpr std::string_view kPrompt = "IDS_PROMPT";              // caption
inline constexpr std::string_view kWarnClear = "IDS_WARN_CLEAR";       // File New
inline constexpr std::string_view kWarnLoad = "IDS_WARN_LOAD";         // wrong signature
inline constexpr std::string_view kWarnSave = "IDS_WARN_SAVE";         // + full path
// Offer to save a modified document before it is replaced or the program
// ends (Yes, No, Cancel); + the path, or the title of a document without one.
inline constexpr std::string_view kWarnModified = "IDS_WARN_MODIFIED";
// Transfer and test mode.
inline constexpr std::string_view kReadData = "IDS_READDATA";          // dialog caption
inline constexpr std::string_view kWriteData = "IDS_WRITEDATA";        // dialog caption
inline constexpr std::string_view kPromptRead = "IDS_PROMPT_READ";     // + " 45%"
inline constexpr std::string_view kPromptWrite = "IDS_PROMPT_WRITE";   // + " 45%"
inline constexpr std::string_view kPromptReadFail = "IDS_PROMPT_READFAIL";
inline constexpr std::string_view kPromptWriteFail = "IDS_PROMPT_WRITEFAIL";
inline constexpr std::string_view kPromptWriteSucc = "IDS_PROMPT_WRITESUCC";
inline constexpr std::string_view kSearchComPort = "IDS_SEARCHCOMPORT";  // + dots
inline constexpr std::string_view kError = "IDS_ERROR";                  // caption
inline constexpr std::string_view kErrorPortConn = "IDS_ERROR_PORTCONN";
inline constexpr std::string_view kErrorType = "IDS_ERROR_TYPE";
inline constexpr std::string_view kErrorPassword = "IDS_ERROR_PASSWORD";
// A failed connection other than no answer, each with its own advice; +
// the port and its device, "COM1 (/dev/ttyUSB0)": the device exists but
// this user may not open it, or another program holds it.
inline constexpr std::string_view kErrorPortPerm = "IDS_ERROR_PORTPERM";
inline constexpr std::string_view kErrorPortBusy = "IDS_ERROR_PORTBUSY";
// The cable doctor's report: its title, the column titles of its table,
// the access, skip and holder texts of a row ("%1" the group, the mode,
// the programs), the lines below the table ("%1" port ranges; the user
// line "%1" name, "%2" uid, "%3" groups), the problems ("%1", "%2", ... as
// ProblemKind says), and where diagnostics were saved (+ the path).
inline constexpr std::string_view kDoctorTitle = "IDS_DOCTOR_TITLE";
inline constexpr std::string_view kDoctorColPort = "IDS_DOCTOR_COLPORT";
inline constexpr std::string_view kDoctorColDevice = "IDS_DOCTOR_COLDEVICE";
inline constexpr std::string_view kDoctorColExists = "IDS_DOCTOR_COLEXISTS";
inline constexpr std::string_view kDoctorColAccess = "IDS_DOCTOR_COLACCESS";
inline constexpr std::string_view kDoctorColInUse = "IDS_DOCTOR_COLINUSE";
inline constexpr std::string_view kDoctorColDriver = "IDS_DOCTOR_COLDRIVER";
inline constexpr std::string_view kDoctorColUsb = "IDS_DOCTOR_COLUSB";
inline constexpr std::string_view kDoctorAccessGroup = "IDS_DOCTOR_ACCESSGROUP";
inline constexpr std::string_view kDoctorAccessLogin = "IDS_DOCTOR_ACCESSLOGIN";
inline constexpr std::string_view kDoctorAccessMode = "IDS_DOCTOR_ACCESSMODE";
inline constexpr std::string_view kDoctorAccessRefused = "IDS_DOCTOR_ACCESSREFUSED";
inline constexpr std::string_view kDoctorSkipConsole = "IDS_DOCTOR_SKIPCONSOLE";
inline constexpr std::string_view kDoctorSkipNoUart = "IDS_DOCTOR_SKIPNOUART";
inline constexpr std::string_view kDoctorOpenIn = "IDS_DOCTOR_OPENIN";
inline constexpr std::string_view kDoctorAbsent = "IDS_DOCTOR_ABSENT";
inline constexpr std::string_view kDoctorNoUarts = "IDS_DOCTOR_NOUARTS";
inline constexpr std::string_view kDoctorAdapters = "IDS_DOCTOR_ADAPTERS";
inline constexpr std::string_view kDoctorNoAdapter = "IDS_DOCTOR_NOADAPTER";
inline constexpr std::string_view kDoctorNoTty = "IDS_DOCTOR_NOTTY";
inline constexpr std::string_view kDoctorUser = "IDS_DOCTOR_USER";
inline constexpr std::string_view kDoctorProblems = "IDS_DOCTOR_PROBLEMS";
inline constexpr std::string_view kDoctorNoProblem = "IDS_DOCTOR_NOPROBLEM";
inline constexpr std::string_view kDoctorUsable = "IDS_DOCTOR_USABLE";
inline constexpr std::string_view kDoctorNoUsable = "IDS_DOCTOR_NOUSABLE";
inline constexpr std::string_view kDoctorNotInGroup = "IDS_DOCTOR_P_NOTINGROUP";
inline constexpr std::string_view kDoctorRelogin = "IDS_DOCTOR_P_RELOGIN";
inline constexpr std::string_view kDoctorOwnerOnly = "IDS_DOCTOR_P_OWNERONLY";
inline constexpr std::string_view kDoctorRefused = "IDS_DOCTOR_P_REFUSED";
inline constexpr std::string_view kDoctorHeldBy = "IDS_DOCTOR_P_HELDBY";
inline constexpr std::string_view kDoctorHeld = "IDS_DOCTOR_P_HELD";
inline constexpr std::string_view kDoctorBrltty = "IDS_DOCTOR_P_BRLTTY";
inline constexpr std::string_view kDoctorNoTtyProblem = "IDS_DOCTOR_P_NOTTY";
inline constexpr std::string_view kDoctorModemManager = "IDS_DOCTOR_P_MODEMMANAGER";
inline constexpr std::string_view kDoctorElsewhere = "IDS_DOCTOR_P_ELSEWHERE";
inline constexpr std::string_view kDoctorUnreached = "IDS_DOCTOR_P_UNREACHED";
inline constexpr std::string_view kDoctorSaved = "IDS_DOCTOR_SAVED";
inline constexpr std::string_view kDoctorFilter = "IDS_DOCTOR_FILTER";  // the save dialog's file type
// After a read that skipped blocks; + the number of skipped blocks.
inline constexpr std::string_view kWarnSkipBlock = "IDS_WARN_SKIPBLOCK";
// A safe write: the phases after the backup read ("+ 45%" like kPromptWrite),
// the backup kept (+ its path), a backup read that did not complete, and a
// read-back that differs (+ the first differing block).
inline constexpr std::string_view kPromptBackup = "IDS_PROMPT_BACKUP";
inline constexpr std::string_view kPromptVerify = "IDS_PROMPT_VERIFY";
inline constexpr std::string_view kPromptBackupKept = "IDS_PROMPT_BACKUPKEPT";
inline constexpr std::string_view kErrorBackupRead = "IDS_ERROR_BACKUPREAD";
inline constexpr std::string_view kErrorVerify = "IDS_ERROR_VERIFY";
// What a write would do that the user may not want: the radio's frequency
// range differs (+ both range names), the file has no channels, the file was
// incomplete when opened, the priority channel is empty (+ its number), and
// channels share receive frequency and tones (+ their numbers).
inline constexpr std::string_view kWarnRange = "IDS_WARN_RANGE";
inline constexpr std::string_view kWarnNoChannels = "IDS_WARN_NOCHANNELS";
inline constexpr std::string_view kWarnIncompleteFile = "IDS_WARN_INCOMPLETEFILE";
inline constexpr std::string_view kWarnPriorityEmpty = "IDS_WARN_PRIORITYEMPTY";
inline constexpr std::string_view kWarnSameChannels = "IDS_WARN_SAMECHANNELS";
// The file's own warnings asked about before a write that shows no
// preview (+ the warnings, then kWarnWriteAnyway), also the preview's
// heading of its warnings.
inline constexpr std::string_view kWarnBeforeWrite = "IDS_WARN_BEFOREWRITE";
inline constexpr std::string_view kWarnWriteAnyway = "IDS_WARN_WRITEANYWAY";
// The window's comparisons and the preview of a write: captions, the
// introductions, the list's column headings, the Copy button.
inline constexpr std::string_view kCompareFileTitle = "IDS_COMPARE_FILETITLE";
inline constexpr std::string_view kCompareRadioTitle = "IDS_COMPARE_RADIOTITLE";
inline constexpr std::string_view kCompareFileIntro = "IDS_COMPARE_FILEINTRO";
inline constexpr std::string_view kCompareRadioIntro = "IDS_COMPARE_RADIOINTRO";
inline constexpr std::string_view kCompareWhat = "IDS_COMPARE_WHAT";
inline constexpr std::string_view kCompareInFile = "IDS_COMPARE_INFILE";
inline constexpr std::string_view kCompareInRadio = "IDS_COMPARE_INRADIO";
inline constexpr std::string_view kCompareInDocument = "IDS_COMPARE_INDOCUMENT";
inline constexpr std::string_view kCompareCopy = "IDS_COMPARE_COPY";
inline constexpr std::string_view kPreviewIntro = "IDS_PREVIEW_INTRO";
inline constexpr std::string_view kButtonWrite = "IDS_BUTTON_WRITE";
inline constexpr std::string_view kButtonClose = "IDS_BUTTON_CLOSE";
// Settings > Safe writes: the three choices and where backups go (+ the
// folder); the backup folder could not be made (+ the folder).
inline constexpr std::string_view kSafeBackup = "IDS_SAFE_BACKUP";
inline constexpr std::string_view kSafeVerify = "IDS_SAFE_VERIFY";
inline constexpr std::string_view kSafePreview = "IDS_SAFE_PREVIEW";
inline constexpr std::string_view kBackupFolderIs = "IDS_BACKUPFOLDER";
inline constexpr std::string_view kErrorBackupFolder = "IDS_ERROR_BACKUPFOLDER";
// Writing to several radios: the introduction, no port to offer, the
// summary's columns, Cancel all, and each radio's result
// ("IDS_RESULT_DIFFERS" + the block).
inline constexpr std::string_view kFleetIntro = "IDS_FLEET_INTRO";
inline constexpr std::string_view kFleetNoPorts = "IDS_FLEET_NOPORTS";
inline constexpr std::string_view kFleetPort = "IDS_FLEET_PORT";
inline constexpr std::string_view kFleetDevice = "IDS_FLEET_DEVICE";
inline constexpr std::string_view kFleetProgress = "IDS_FLEET_PROGRESS";
inline constexpr std::string_view kFleetResult = "IDS_FLEET_RESULT";
inline constexpr std::string_view kFleetSeconds = "IDS_FLEET_SECONDS";
inline constexpr std::string_view kFleetBackup = "IDS_FLEET_BACKUP";
inline constexpr std::string_view kFleetCancelAll = "IDS_FLEET_CANCELALL";
inline constexpr std::string_view kResultOk = "IDS_RESULT_OK";
inline constexpr std::string_view kResultCancelled = "IDS_RESULT_CANCELLED";
inline constexpr std::string_view kResultNoConnection = "IDS_RESULT_NOCONNECTION";
inline constexpr std::string_view kResultIncompleteId = "IDS_RESULT_INCOMPLETEID";
inline constexpr std::string_view kResultBackupRead = "IDS_RESULT_BACKUPREAD";
inline constexpr std::string_view kResultBackupFile = "IDS_RESULT_BACKUPFILE";
inline constexpr std::string_view kResultWriteFailed = "IDS_RESULT_WRITEFAILED";
inline constexpr std::string_view kResultReadBackFailed = "IDS_RESULT_READBACKFAILED";
inline constexpr std::string_view kResultDiffers = "IDS_RESULT_DIFFERS";
inline constexpr std::string_view kResultWarnings = "IDS_RESULT_WARNINGS";
inline constexpr std::string_view kResultPermission = "IDS_RESULT_PERMISSION";
inline constexpr std::string_view kResultPortBusy = "IDS_RESULT_PORTBUSY";
// A ".pgm" file cannot be opened or read / written; + the path.
inline constexpr std::string_view kErrorFileOpen = "IDS_ERROR_FILEOPEN";
inline constexpr std::string_view kErrorFileSave = "IDS_ERROR_FILESAVE";
// A file shorter than a whole image was opened: its missing part is empty;
// + the path and how many of the file's bytes it has.
inline constexpr std::string_view kWarnShortFile = "IDS_WARN_SHORTFILE";
// Such a file is not written to a radio; + the number of image bytes missing.
inline constexpr std::string_view kErrorShortWrite = "IDS_ERROR_SHORTWRITE";
// A choice (port, search, language) could not be written; + the path.
inline constexpr std::string_view kErrorSettingSave = "IDS_ERROR_SETTINGSAVE";
// An Edit menu item with the name of the step it acts on: %1 the item's
// text, %2 the step's name ("Undo “Channel 5 RX frequency”").
inline constexpr std::string_view kMenuStep = "IDS_MENU_STEP";
// A print job could not be started; + the printer or file.
inline constexpr std::string_view kErrorPrint = "IDS_ERROR_PRINT";
// The toolbar's name, as assistive technology reads it.
inline constexpr std::string_view kToolbarName = "IDS_TOOLBAR";

// Names of the undo steps ("Undo Channel 5 RX frequency"); "%1", "%2" are
// arguments. A row operation on one channel takes the key with "_ONE",
// whose argument is the channel's number; on more, the plain key with
// their count.
inline constexpr std::string_view kStepCell = "IDS_STEP_CELL";        // channel, '@' column name
inline constexpr std::string_view kStepPaste = "IDS_STEP_PASTE";
inline constexpr std::string_view kStepPasteOne = "IDS_STEP_PASTE_ONE";
inline constexpr std::string_view kStepCut = "IDS_STEP_CUT";
inline constexpr std::string_view kStepCutOne = "IDS_STEP_CUT_ONE";
inline constexpr std::string_view kStepDelete = "IDS_STEP_DELETE";
inline constexpr std::string_view kStepDeleteOne = "IDS_STEP_DELETE_ONE";
inline constexpr std::string_view kStepInsert = "IDS_STEP_INSERT";    // channel
inline constexpr std::string_view kStepMoveUp = "IDS_STEP_MOVEUP";
inline constexpr std::string_view kStepMoveUpOne = "IDS_STEP_MOVEUP_ONE";
inline constexpr std::string_view kStepMoveDown = "IDS_STEP_MOVEDOWN";
inline constexpr std::string_view kStepMoveDownOne = "IDS_STEP_MOVEDOWN_ONE";
inline constexpr std::string_view kStepSort = "IDS_STEP_SORT";
inline constexpr std::string_view kStepApply = "IDS_STEP_APPLY";      // '@' column name, count
inline constexpr std::string_view kStepRange = "IDS_STEP_RANGE";
inline constexpr std::string_view kStepRead = "IDS_STEP_READ";
inline constexpr std::string_view kStepSetting = "IDS_STEP_SETTING";  // '#' label id
inline constexpr std::string_view kStepFmPreset = "IDS_STEP_FMPRESET";  // preset number
inline constexpr std::string_view kStepFmCurrent = "IDS_STEP_FMCURRENT";
inline constexpr std::string_view kStepCalibration = "IDS_STEP_CALIBRATION";  // '#' row label id
inline constexpr std::string_view kStepImport = "IDS_STEP_IMPORT";
inline constexpr std::string_view kStepImportOne = "IDS_STEP_IMPORT_ONE";
// The channel grid's columns 1..14 as step names use them: kStepColumns[c - 1].
inline constexpr std::string_view kStepColumns[] = {
    "IDS_STEP_COLUMN1",  "IDS_STEP_COLUMN2",  "IDS_STEP_COLUMN3",  "IDS_STEP_COLUMN4",  "IDS_STEP_COLUMN5",
    "IDS_STEP_COLUMN6",  "IDS_STEP_COLUMN7",  "IDS_STEP_COLUMN8",  "IDS_STEP_COLUMN9",  "IDS_STEP_COLUMN10",
    "IDS_STEP_COLUMN11", "IDS_STEP_COLUMN12", "IDS_STEP_COLUMN13", "IDS_STEP_COLUMN14"};
// Row operations refused; + the channel number that stands in the way.
inline constexpr std::string_view kErrorInsertFull = "IDS_ERROR_INSERTFULL";
inline constexpr std::string_view kErrorPasteFull = "IDS_ERROR_PASTEFULL";
// Cells a paste could not take: the heading (+ the list), one line per cell
// ("%1" channel, "%2" column name, "%3" the text, "%4" the reason) and the
// reasons.
inline constexpr std::string_view kPasteSkipped = "IDS_PASTE_SKIPPED";
inline constexpr std::string_view kPasteProblem = "IDS_PASTE_PROBLEM";
inline constexpr std::string_view kPasteMore = "IDS_PASTE_MORE";  // the number of cells not listed
inline constexpr std::string_view kPasteNotFreq = "IDS_PASTE_NOTFREQ";
inline constexpr std::string_view kPasteNotTone = "IDS_PASTE_NOTTONE";
inline constexpr std::string_view kPasteNotValue = "IDS_PASTE_NOTVALUE";
inline constexpr std::string_view kPasteNotName = "IDS_PASTE_NOTNAME";
inline constexpr std::string_view kPasteReadOnly = "IDS_PASTE_READONLY";
// Channel lists (CSV): refusals of a whole file ("IDS_CSV_QUOTE" + the line
// number), the reasons a row was changed or left out, and the report. Texts
// with "%1", "%2", ... take values of their own (FillArgs).
// refusals
inline constexpr std::string_view kCsvTooLarge = "IDS_CSV_TOOLARGE";
inline constexpr std::string_view kCsvBinary = "IDS_CSV_BINARY";
inline constexpr std::string_view kCsvEmpty = "IDS_CSV_EMPTY";
inline constexpr std::string_view kCsvNoFrequency = "IDS_CSV_NOFREQUENCY";
inline constexpr std::string_view kCsvQuote = "IDS_CSV_QUOTE";
// reasons a row is left out
inline constexpr std::string_view kCsvNoFreq = "IDS_CSV_NOFREQ";
inline constexpr std::string_view kCsvNotNumber = "IDS_CSV_NOTNUMBER";
inline constexpr std::string_view kCsvRxBand = "IDS_CSV_RXBAND";
inline constexpr std::string_view kCsvTxBand = "IDS_CSV_TXBAND";
inline constexpr std::string_view kCsvDuplex = "IDS_CSV_DUPLEX";
inline constexpr std::string_view kCsvMode = "IDS_CSV_MODE";
inline constexpr std::string_view kCsvPast128 = "IDS_CSV_PAST128";
inline constexpr std::string_view kCsvLocation = "IDS_CSV_LOCATION";
inline constexpr std::string_view kCsvTakenBy = "IDS_CSV_TAKENBY";
// reasons a row is changed
inline constexpr std::string_view kCsvRxRounded = "IDS_CSV_RXROUNDED";
inline constexpr std::string_view kCsvTxRounded = "IDS_CSV_TXROUNDED";
inline constexpr std::string_view kCsvName = "IDS_CSV_NAME";
inline constexpr std::string_view kCsvRxTone = "IDS_CSV_RXTONE";
inline constexpr std::string_view kCsvTxTone = "IDS_CSV_TXTONE";
inline constexpr std::string_view kCsvReverse = "IDS_CSV_REVERSE";
inline constexpr std::string_view kCsvToneMode = "IDS_CSV_TONEMODE";
inline constexpr std::string_view kCsvCrossMode = "IDS_CSV_CROSSMODE";
inline constexpr std::string_view kCsvPolarity = "IDS_CSV_POLARITY";
inline constexpr std::string_view kCsvPower = "IDS_CSV_POWER";
inline constexpr std::string_view kCsvRxOnlyTone = "IDS_CSV_RXONLYTONE";
inline constexpr std::string_view kCsvSwitch = "IDS_CSV_SWITCH";
// outcomes, report lines and the count
inline constexpr std::string_view kCsvTaken = "IDS_CSV_TAKEN";
inline constexpr std::string_view kCsvChanged = "IDS_CSV_CHANGED";
inline constexpr std::string_view kCsvLeftOut = "IDS_CSV_LEFTOUT";
inline constexpr std::string_view kCsvLine = "IDS_CSV_LINE";
inline constexpr std::string_view kCsvLineNoChannel = "IDS_CSV_LINE_NOCHANNEL";
inline constexpr std::string_view kCsvCount = "IDS_CSV_COUNT";
// The import preview and the file dialogs of channel lists: captions, the
// file filter, the placement choices, the preview's own column titles
// (the others are the grid's), and the channels in use that an import
// empties or overwrites ("%1" their number).
inline constexpr std::string_view kImportCaption = "IDS_IMPORT_CAPTION";
inline constexpr std::string_view kExportCaption = "IDS_EXPORT_CAPTION";
inline constexpr std::string_view kCsvFilter = "IDS_CSV_FILTER";
inline constexpr std::string_view kImportPlacement = "IDS_IMPORT_PLACEMENT";
inline constexpr std::string_view kImportReplace = "IDS_IMPORT_REPLACE";
inline constexpr std::string_view kImportAppend = "IDS_IMPORT_APPEND";
inline constexpr std::string_view kImportFrom = "IDS_IMPORT_FROM";
inline constexpr std::string_view kImportByLocation = "IDS_IMPORT_BYLOCATION";
inline constexpr std::string_view kImportLine = "IDS_IMPORT_LINE";
inline constexpr std::string_view kImportChannel = "IDS_IMPORT_CHANNEL";
inline constexpr std::string_view kImportStatus = "IDS_IMPORT_STATUS";
inline constexpr std::string_view kImportEmptied = "IDS_IMPORT_EMPTIED";
inline constexpr std::string_view kImportOverwritten = "IDS_IMPORT_OVERWRITTEN";

// Column titles: [ChText] "IDS_ChText%d", [RadiogramText] "IDS_RadiogramText%d".
inline constexpr std::string_view kChTextPrefix = "IDS_ChText";
inline constexpr std::string_view kRadiogramTextPrefix = "IDS_RadiogramText";
// [Face] name of the language.
inline constexpr std::string_view kFaceDisp = "disp";
// [Face] font families the language's script is drawn in where the desktop's
// font and the print font lack it (say "Noto Sans CJK SC", so that Chinese
// shows in Simplified Chinese forms and not in a Japanese face's); none
// for a language those fonts cover.
inline constexpr std::string_view kFaceFont = "font";
inline constexpr std::string_view kFacePrintFont = "printfont";
}  // namespace key

// "IDS_TIP_<id>", "IDS_ChText<column>", "IDS_RadiogramText<column>".
std::string TipKey(int commandId);
std::string ChTextKey(int column);
std::string RadiogramTextKey(int column);

// Tool tips are cut to this many characters.
inline constexpr int kToolTipChars = 19;
// Longest values the lookups keep, in characters.
inline constexpr int kStringChars = 999;
inline constexpr int kResourceChars = 1023;
inline constexpr int kListEntryChars = 29;  // list entries and column titles
inline constexpr int kFaceDispChars = 99;

// ---------------------------------------------------------------------------
// Section names.
namespace section {
inline constexpr std::string_view kFace = "Face";
inline constexpr std::string_view kString = "String";
inline constexpr std::string_view kResource = "Resource";
inline constexpr std::string_view kScanType = "ScanType";
inline constexpr std::string_view kMsgMode = "MsgMode";
inline constexpr std::string_view kChShowed = "ChShowed";
inline constexpr std::string_view kRadioWorkMode = "RadioWorkMode";
inline constexpr std::string_view kLockMode = "LockMode";
inline constexpr std::string_view kKeyData = "KeyData";
inline constexpr std::string_view kKillType = "KillType";
inline constexpr std::string_view kStep = "Step";
inline constexpr std::string_view kChText = "ChText";
inline constexpr std::string_view kRadiogramText = "RadiogramText";
// setting.ini
inline constexpr std::string_view kSetup = "setup";
inline constexpr std::string_view kModelInfo = "ModelInfo";
inline constexpr std::string_view kPorts = "ports";
}  // namespace section

// ---------------------------------------------------------------------------
// Dialog numbers and control ids. A [Resource] key is the decimal number.
namespace rid {
// Shared by every dialog.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
// The key that every static text without an id of its own shares. Shipped
// files leave it out: one value would replace all of them at once.
inline constexpr int kUnnumberedStatic = 65535;

namespace about {
inline constexpr int kDialog = 100;
inline constexpr int kTitleLine = 1015;  // first text line (the second has no id)
}  // namespace about

namespace main_view {
inline constexpr int kForm = 101;
inline constexpr int kTabs = 1016;
}  // namespace main_view

namespace port {
inline constexpr int kDialog = 130;
inline constexpr int kCom1 = 1001;  // radio buttons COM1..COM8: 1000 + n
inline constexpr int kCom8 = 1008;
constexpr int ComButton(int n) { return 1000 + n; }
inline constexpr int kGroup = 1011;
inline constexpr int kSearch = 1012;  // automatic search check box
// Runs the cable doctor; also the caption of the button that a failed
// connection's message offers for it.
inline constexpr int kDiagnose = 1181;
}  // namespace port

// A report in a box of text that can be copied (the cable doctor's); its
// caption is the report's title.
namespace report {
inline constexpr int kDialog = 157;
inline constexpr int kText = 1182;
inline constexpr int kCopy = 1183;
}  // namespace report

namespace language {
inline constexpr int kDialog = 131;
inline constexpr int kLabel = 1013;
inline constexpr int kList = 1014;
}  // namespace language

namespace transfer {
inline constexpr int kDialog = 132;
inline constexpr int kProgress = 1009;
inline constexpr int kStatus = 1010;
}  // namespace transfer

// The comparisons, the preview of a write, the write to several radios and
// the safe-write settings: their captions; their other texts are [String]s.
namespace compare {
inline constexpr int kDialog = 170;
}
namespace write_preview {
inline constexpr int kDialog = 171;
}
namespace several_radios {
inline constexpr int kDialog = 172;
}
namespace safe_writes {
inline constexpr int kDialog = 173;
}

namespace access_code {
inline constexpr int kDialog = 134;
inline constexpr int kLabel = 1121;
inline constexpr int kCode = 1122;  // masked edit
}  // namespace access_code

namespace channel_page {
inline constexpr int kForm = 150;
inline constexpr int kGrid = 1017;
inline constexpr int kModelLabel = 1018;
inline constexpr int kModelName = 1019;
inline constexpr int kRangeLabel = 1020;
inline constexpr int kRangeList = 1021;
inline constexpr int kFrequencyEditor = 1022;
inline constexpr int kTwoValueEditor = 1023;
inline constexpr int kNameEditor = 1024;
inline constexpr int kRxToneEditor = 1076;
inline constexpr int kTxToneEditor = 1077;
}  // namespace channel_page

namespace function_page {
inline constexpr int kForm = 151;
// Frequency mode (record 0).
inline constexpr int kVfoGroup = 1092;
inline constexpr int kRxFrequencyLabel = 1093;
inline constexpr int kRxFrequency = 1094;
inline constexpr int kTxFrequencyLabel = 1095;
inline constexpr int kTxFrequency = 1096;
inline constexpr int kRxToneLabel = 1097;
inline constexpr int kRxTone = 1098;
inline constexpr int kTxToneLabel = 1099;
inline constexpr int kTxTone = 1100;
inline constexpr int kPowerLabel = 1101;
inline constexpr int kPower = 1102;
inline constexpr int kBusyLockoutLabel = 1103;
inline constexpr int kBusyLockout = 1104;
inline constexpr int kBandwidthLabel = 1105;
inline constexpr int kBandwidth = 1106;
inline constexpr int kTxStopLabel = 1107;
inline constexpr int kTxStop = 1108;
inline constexpr int kStepLabel = 1109;
inline constexpr int kStep = 1110;
inline constexpr int kCompanderLabel = 1111;
inline constexpr int kCompander = 1112;
inline constexpr int kScramblerLabel = 1113;
inline constexpr int kScrambler = 1114;
inline constexpr int kDtmfSignallingLabel = 1115;
inline constexpr int kDtmfSignalling = 1116;
inline constexpr int kAniLabel = 1117;
inline constexpr int kAni = 1118;
inline constexpr int kReverseLabel = 1119;
inline constexpr int kReverse = 1120;
// Scan.
inline constexpr int kScanGroup = 1088;
inline constexpr int kPriorityScan = 1055;  // check box
inline constexpr int kScanTypeLabel = 1027;
inline constexpr int kScanType = 1028;
inline constexpr int kPriorityChannelLabel = 1035;
inline constexpr int kPriorityChannel = 1036;
inline constexpr int kScanDelayLabel = 1051;
inline constexpr int kScanDelay = 1052;
// PTT ID (its group box has no id).
inline constexpr int kPttIdLabel = 1066;
inline constexpr int kPttId = 1067;
// Kill and stun.
inline constexpr int kKillGroup = 1123;
inline constexpr int kAniCodeLabel = 1072;
inline constexpr int kAniCode = 1073;
inline constexpr int kKillTypeLabel = 1074;
inline constexpr int kKillType = 1075;
inline constexpr int kDtmfDecode = 1053;  // check box
inline constexpr int kKillActive = 1054;  // check box
// Side keys.
inline constexpr int kSideKey2Group = 1058;
inline constexpr int kSideKey3Group = 1059;
inline constexpr int kSideKey2ShortLabel = 1060;
inline constexpr int kSideKey2Short = 1061;
inline constexpr int kSideKey2LongLabel = 1062;
inline constexpr int kSideKey2Long = 1063;
inline constexpr int kSideKey3ShortLabel = 1068;
inline constexpr int kSideKey3Short = 1069;
inline constexpr int kSideKey3LongLabel = 1070;
inline constexpr int kSideKey3Long = 1071;
// Message (its group box has no id).
inline constexpr int kMessageModeLabel = 1033;
inline constexpr int kMessageMode = 1034;
inline constexpr int kMessageLabel = 1065;
inline constexpr int kMessage = 1064;
// Other functions.
inline constexpr int kOtherGroup = 1089;
inline constexpr int kChannelDisplayLabel = 1037;
inline constexpr int kChannelDisplay = 1038;
inline constexpr int kRadioWorkModeLabel = 1039;
inline constexpr int kRadioWorkMode = 1040;
inline constexpr int kLockModeLabel = 1041;
inline constexpr int kLockMode = 1042;
inline constexpr int kTxTimeLimitLabel = 1043;
inline constexpr int kTxTimeLimit = 1044;
inline constexpr int kAutoPowerOffLabel = 1045;
inline constexpr int kAutoPowerOff = 1046;
inline constexpr int kVoxLevelLabel = 1047;
inline constexpr int kVoxLevel = 1048;
inline constexpr int kVoxDelayLabel = 1049;
inline constexpr int kVoxDelay = 1050;
inline constexpr int kFmRadioModeLabel = 1056;  // hidden
inline constexpr int kFmRadioMode = 1057;       // hidden
inline constexpr int kSquelchLabel = 1025;
inline constexpr int kSquelch = 1026;
inline constexpr int kRogerTone = 1029;  // check box
inline constexpr int kBeep = 1030;       // check box
inline constexpr int kBacklight = 1031;  // check box, hidden
inline constexpr int kPowerSave = 1032;  // check box
}  // namespace function_page

namespace fm_radio {
inline constexpr int kDialog = 155;
inline constexpr int kCellList = 1078;  // in-place list of the preset cells
inline constexpr int kPresetGrid = 1079;
inline constexpr int kCurrentLabel = 1090;
inline constexpr int kCurrentList = 1091;
}  // namespace fm_radio

namespace calibration {
inline constexpr int kDialog = 156;
// Rows 0..5: low power low/middle/high point, high power low/middle/high point.
inline constexpr int kRowLabel[6] = {1171, 1177, 1180, 1172, 1126, 1130};
inline constexpr int kScrollBar[6] = {1163, 1164, 1165, 1166, 1167, 1168};
inline constexpr int kReadout[6] = {1175, 1179, 1125, 1176, 1129, 1133};
inline constexpr int kCurrentLabel[6] = {1174, 1178, 1124, 1173, 1128, 1132};
inline constexpr int kStartDebug = 1169;
inline constexpr int kWriteAll = 1170;
}  // namespace calibration
}  // namespace rid

// ---------------------------------------------------------------------------
// The lists.

// A [Resource] key that every shipped language file gives a caption.
struct ResourceId {
  int id;
  const char* what;
};

// A list section and the number of entries its field can hold; [ChText] and
// [RadiogramText] are listed with their number of columns.
struct ListSection {
  std::string_view name;
  int count;
};

// The built-in English text of a key added after the first language files
// were made, shown when a language file does not have it yet; empty for
// every other key.
std::string_view EnglishFallback(std::string_view key);

// Every [String] text key the program looks up (the menu texts and tool
// tips are listed with the commands of the main window).
std::span<const std::string_view> StringKeys();

// Every dialog, form and captioned control (labels, group boxes, check and
// radio boxes, buttons) whose caption comes from [Resource].
std::span<const ResourceId> CaptionedResources();
// Ids that must have no [Resource] key: the lookup would write the text into
// an edit, a list, a grid, a progress bar or a status line, and
// kUnnumberedStatic would rename every unnumbered static text at once.
std::span<const ResourceId> UncaptionedResources();

// List sections with their entry counts, and the two column-title sections.
std::span<const ListSection> ListSections();
// The key of entry n of a list section: "n", or "IDS_ChText<n>" in [ChText]
// and "IDS_RadiogramText<n>" in [RadiogramText].
std::string ListEntryKey(std::string_view sectionName, int n);

// Texts that the program continues with a value of its own (a path, a
// count): they end in a line break, a blank or a full-width colon.
std::span<const std::string_view> KeysFollowedByValue();

// [Step]: the entries whose channels lie on the 6.25 kHz grid; every other
// step is rounded to the 5 kHz grid.
inline constexpr int kStepsOn6k25Grid[] = {1, 3};

}  // namespace tq940
