// The main window: builds the menu and the six tabs and routes their events.
// The Project tab, the status bar, the integration panel and the file
// handling are parts of their own; the handlers named after the menu items
// stay here and forward to the part that does the work. The Variables tab,
// the Edit menu's commands and the completion pop-up are in umainedit.cpp.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/integration/uintegration.h"
#include "shell/ubuild.h"
#include "shell/editing/ufind.h"
#include "common/ulog.h"
#include "shell/uproject.h"
#include "shell/window/uvartab.h"
#include "shell/window/usourcefiles.h"
#include "shell/window/uwincore.h"

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QWidget;
class QsciScintilla;
class TSynXBSyn;
class TCharTab;
class TScreenTab;
class TFindDialog;
class TProjectTab;
class TLiveCheck;
class TStatusPanels;
class TPostProcessingTrust;
class TIntegrationPanel;
class TSourceFiles;
class TLogView;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // `settingsFile` is the settings file to open, `arguments` the command-line
  // arguments after the program name, `programDir` the folder whose "LIB"
  // holds the extension packages.
  TForm1(const QString& settingsFile, const QStringList& arguments, const QString& programDir,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- State ----
  QString SXBFILE;
  uwincore::TSettingsFile PREFS;
  int32_t FONTSIZE = 14;
  QString DEFDEV = "DSK4";
  QString ASSPATH;
  bool VXRLOADED = false;
  // Where the next search starts (the search module keeps it).
  int32_t& FINDPOS = ufind::FINDPOS;
  std::array<uwincore::TDataDsk, 4> DATADSK;

  // ---- Logging and status ----
  void WRITELOGLINE(int32_t level, const std::string& message);
  ulog::LogWriter& logWriter() { return log_; }
  void UPDATESTATUSEDIT();
  void StatusBar1Resize();
  QString panelText(int panel) const;

  // ---- Project and source ----
  bool LOADFILE(const QString& path);
  void SAVEFILE();
  uproject::TProject projectFromFields() const;
  // The editor's text as lines (bytes as stored in the file).
  std::vector<std::string> editorLines() const;

  // ---- Commands ----
  void MenuNewClick();
  void MenuOpenClick();
  void MenuImportClick();
  void MenuSaveClick();
  void MenuSaveAsClick();
  // File / Recent Files.
  void openRecent(const QString& path);
  void rememberRecent(const QString& path);
  QStringList recentFiles() const;
  void MenuExitClick();
  void MenuUndoClick();
  void MenuPrefClick();
  void MnFindClick();
  void FindDialog1Find();
  void FindDialog1Close();
  // Shift+F3: the search text before the selection in the source.
  void MnFindPrevClick();
  void MnReplaceClick();
  void ReplaceDialog1Replace();
  void MnRepIdentClick();
  void MnHighlightClick();
  void MnBeautyClick();
  void MnCommentClick();
  void MnSpecialClick();
  void MnHexBinClick();
  void MnTiFilesEditClick();
  void MenuSXBtoXBClick();
  void MenuTokenizeClick();
  void MenuBuildClick();
  void MenuTIdBitClick();
  void MenuHelpManualClick();
  void MenuHelpWebsiteClick();
  void MenuHelpAboutClick();
  void MenuItemLogSaveClick();
  void MenuItemLogClearClick();
  // F8 / Shift+F8: the next or previous error or warning of the log.
  void MnNextProblemClick();
  void MnPrevProblemClick();
  void goToProblem(bool forward);
  // Shows the SXB tab with `line` (counted from 1) selected.
  void goToSourceLine(int line);
  // Gutter marks on the source lines the log's errors and warnings name.
  void markProblems();
  // Fold marks for the blocks and comment runs of the text.
  void updateFolding();
  void PageControl1Change(int index);
  void TrackBarVerboseChange(int position);
  void FilesDropped(const QStringList& files);
  // The integration buttons and the automatic run after a build.
  void BbIntLoadClick();
  void BbIntRunClick();
  void BbIntCompileClick();
  uintegration::Settings integrationSettings() const;

  // ---- Variables tab ----
  void TabSheet6Show();
  void TabSheet6Hide();
  // Checks a short name typed into data row `row` (1 = first row below the
  // titles); `newValue` becomes the value to keep (the old one when refused).
  void SGvarValidateEntry(int row, const QString& oldValue, QString& newValue);
  void BnPreScanClick();
  // The grid's data rows in their current order.
  std::vector<uvartab::VarRow> gridRows() const;

  // ---- Editor marks and completion ----
  // Marks every occurrence of `word` (letter case ignored); empty: no marks.
  void highlightWord(const QString& word);
  static constexpr int kHighlightIndicator = 9;
  void UPDATEAUTOCOMPLETE();
  // Ctrl+Space: opens the list for the word before the caret, or inserts the
  // only entry that matches it.
  void SynCompletion1Execute();
  // Replaces the word before the caret by what `entry` stands for.
  void SynCompletion1CodeCompletion(const QString& entry);
  const QStringList& completionEntries() const { return completion_; }
  // The entries the pop-up showed last.
  const QStringList& completionShown() const { return completionShown_; }

  // Runs a command the way a menu item does: an exception ends the command
  // and is shown in the "Error" box.
  template <typename F>
  void guarded(F&& command);

  // ---- Components ----
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet5, *TabSheet6, *TabSheet4;
  QsciScintilla* SynEdit1;
  TSynXBSyn* SynXBSyn1;
  QPlainTextEdit* xb;
  TLogView* Log;
  QMenu* PopupMenuLog;
  QAction *MenuItemLogSave, *MenuItemLogClear;
  TIntegrationPanel* PanelInt;
  TCharTab* CharTab;
  TScreenTab* ScreenTab;  // the Screen tab, after the Char tab
  QGroupBox* GBvar;
  QPushButton* BnPreScan;
  QTableWidget* SGvar;
  TFindDialog* FindDialog1;
  TFindDialog* ReplaceDialog1;
  QScrollArea* ScrollBoxProject;
  TProjectTab* ProjectTab;
  TLiveCheck* LiveCheck = nullptr;  // problems marked while typing
  QWidget* StatusBar1;
  TStatusPanels* Status;
  TSourceFiles* Files;
  std::unique_ptr<TPostProcessingTrust> PostTrust;
  // Menu
  QMenu *MenuFile, *MnEdit, *MnUtil, *MenuExport, *MenuHelp;
  QAction *MenuNew, *MenuOpen, *MenuImport, *MenuSave, *MenuSaveAs, *MenuExit;
  QAction *MnNextProblem, *MnPrevProblem;
  QAction *MnFindPrev, *MnShowWhitespace;
  QMenu* MnView;
  QMenu* MenuRecent;
  QAction *MnFind, *MnFindNext, *MnReplace, *MnRepIdent, *MnHighlight, *MnBeauty, *MnComment, *MenuUndo,
      *MenuPref, *MnSpecial;
  QAction *MnHexBin, *MnTiFilesEdit;
  QAction *MenuBuild, *MenuSXBtoXB, *MenuTokenize, *MenuTIdBit, *MnHTML;
  QAction *MenuHelpManual, *MenuHelpWebsite, *MenuHelpAbout;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenu();
  void buildTabs();
  void setUpEditor();
  void setUpParts();
  void fillRecentMenu();
  void applyFontSize();
  void FormShow();
  void fillContext(ubuild::BuildContext& ctx);
  void showXbFile(const std::string& path);
  void summarize(const ubuild::BuildSummary& summary);
  void pause(int milliseconds);
  // The status bar after SXB to XB, Tokenize or TIdBit: the files written,
  // or that the command failed.
  void reportExport(const QString& command, int errorsBefore, const QStringList& written);
  void runAutoScript(ubuild::AutoScript script);
  void integrationClick(uintegration::ScriptKind kind, QPlainTextEdit* memo);
  void setUpVarGrid();
  void setUpEditing();
  void VarGridResize();
  // Reads the cross-reference file into the grid; a missing file is shown
  // in a box (`boxForMissing`) or told in the log.
  void loadVarTable(bool boxForMissing);
  void addGridRow(const uvartab::VarRow& row);
  // The editor's lines, each without its line end, the last (possibly empty)
  // line included.
  std::vector<std::string> allEditorLines() const;
  // Puts back the lines that differ from `before`, as one undo step.
  void replaceEditorLines(const std::vector<std::string>& before, const std::vector<std::string>& after);
  // Start (0-based byte index) of the word being completed before the caret.
  int completionWordStart(const QByteArray& line, int caret) const;
  QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr);

  ulog::LogWriter log_;
  QString programDir_;
  bool shownOnce_ = false;
  bool closed_ = false;
  bool autoSaveFailed_ = false;
  bool foldingDue_ = false;
  int currentTab_ = 0;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  bool validating_ = false;
  QString highlighted_;
  // The XB text that TIdBit wrote last; replacing it again asks nothing.
  QString tidbitOutput_;
  QStringList completion_;
  QStringList completionShown_;
  void showCompletion(bool takeSingle);
};

extern TForm1* Form1;

// Shows an exception that ended a command, in the "Error" box.
void reportException(const char* what);

template <typename F>
void TForm1::guarded(F&& command) {
  try {
    command();
  } catch (const SaveCancelled&) {
  } catch (const std::exception& e) {
    reportException(e.what());
  }
}
