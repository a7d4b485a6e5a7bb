// The Project tab: the fields that show and edit the open project (file
// names, numbering, libraries, post-processing and the integration scripts),
// read from and written to a uproject::TProject.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/uproject.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

class TProjectTab : public QWidget {
  Q_OBJECT
 public:
  explicit TProjectTab(QWidget* parent = nullptr);

  // What the fields hold, as the project file stores it.
  uproject::TProject projectFromFields() const;
  // Shows a project read from its file (the source and project names are set
  // apart, by `showSourceNames`).
  void fieldsFromProject(const uproject::TProject& project);
  // The source and project file names of `sourcePath`.
  void showSourceNames(const QString& sourcePath);
  // The five derived file names of `sourcePath`.
  void showDerivedNames(const QString& sourcePath);
  // A new, unnamed text: every file name, the user library and the command
  // empty, no package, the scripts empty.
  void clearForNewText();

  // The post-processing command as the project file gave it (empty for a new
  // text). A command in the field that differs was typed in this session.
  std::string loadedCommand;

  // The output names the user typed into the file fields since the project
  // was loaded or the new text started (what a field holds now counts once
  // it was edited): these are the user's own and may lie outside the
  // project's folder. A project opened later does not inherit them.
  std::set<std::string> typedPaths() const;

  // The extension packages found in the folder "LIB" of `programDir`.
  void listPackages(const QString& programDir);

  // The default script of one of the three script memos; `scriptDefaults`
  // supplies the device name and the assembler path.
  std::vector<std::string> defaultScript(const QPlainTextEdit* memo) const;
  // Fills an empty script memo with its default script.
  void fillDefaultScript(QPlainTextEdit* memo);
  void fillEmptyScripts();
  struct ScriptDefaults {
    QString device;
    QString assembler;
  };
  std::function<ScriptDefaults()> scriptDefaults;

  void TrackBarVerboseChange(int position);
  void showVerbosity(int position);

  QGroupBox *GroupBox1, *GroupBox4, *GroupBoxLibraries, *GroupBoxPostProcess, *GroupBoxIntegration;
  QLineEdit *EdFileSXB, *EdFileXBtxt, *EdFileXB, *EdFileXBM, *EdFilePrj, *EdFileVXR, *EdFileCSet;
  // Optional: the disk image a build also puts the program and MERGE file on.
  QLineEdit* EdFileDisk;
  // Optional: the assembly source a build assembles with Ovra, and its output form.
  QLineEdit* EdFileAsm;
  QComboBox* cbAsmForm;
  QCheckBox *cbtkn, *cbMrg;
  QLineEdit *MaskEdit1, *MaskEdit2, *MaskEdit3, *MaskEdit4;
  QSlider* TrackBarVerbose;
  QLabel* LabelVerbose;  // the slider's level
  QCheckBox *cbDebug, *cbTiBas;
  QCheckBox* cbCheck;  // the XB check of Build Project
  QComboBox* cbMemBase;
  QComboBox* cbExt;
  QLineEdit* EdFileLib;
  QCheckBox *cbStandardLib, *cbLcLink;
  QLineEdit* EdCommand;
  QCheckBox* cbCommand;
  QPlainTextEdit *MemoIntLoad, *MemoIntRun, *MemoIntCompile;
  QCheckBox *CBIntAutoLoad, *CBIntAutoRun, *CBIntAutoCompile;

 signals:
  // The slider moved to another verbosity level.
  void verbosityChanged(int level);
  // The package, the user library or the standard-library box changed.
  void librariesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFiles();
  void buildParameters();
  void buildLibraries();
  void buildPostProcessing();
  void buildIntegration();
  void layoutIntegration();
  void AutoBoxClick(QCheckBox* box);
  // Selects the package item of that name; a name not in the list gets an
  // item of its own.
  void selectPackage(const QString& name);
  // The output fields whose typed text is remembered.
  std::vector<QLineEdit*> outputFields() const;
  std::set<std::string> typed_;
};
