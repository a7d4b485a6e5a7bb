// The Char tab: the character and sprite editor. An enlarged canvas of the
// pixel matrix with its tools (grouping, shifts, flips, rotations, colours,
// tracing picture), the hex definition field, the small preview and the
// animation box on the left; the set tabs and the character grid on the right.
//
// The rules live in the Qt-free TCharEditor (ucharedit.h) and the grid and
// animation helpers; this widget paints their state and routes the events.
// It edits the one character-set model uTICharset::CSET.
//
// The main window places one TCharTab into its tab sheet `TabSheet5`, calls
// selectSetTab(2) when it is first shown, reloadFromCharset() after the model
// was initialised or loaded, and flushPendingEdits() before the model is
// saved. Message boxes and the picture dialog go through the hooks below, so
// the window can route them through its dialog layer and tests can answer.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "chared/uchargrid.h"
#include "chared/ucharedit.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabBar;
class QTableWidget;
class QTimer;
class QToolButton;
class TCharCanvas;
class TCharGridDelegate;

class TCharTab : public QWidget {
  Q_OBJECT

 public:
  explicit TCharTab(QWidget* parent = nullptr);
  ~TCharTab() override;

  // Yes/No question with a question icon; true for Yes.
  std::function<bool(const QString& title, const QString& text)> askYesNo;
  // An information or error message.
  std::function<void(const QString& title, const QString& text)> showMessage;
  // The picture dialog: the chosen file, or empty when cancelled.
  std::function<QString()> choosePicture;

  ucharedit::TCharEditor& editor() { return ed_; }
  const ucharedit::TCharEditor& editor() const { return ed_; }
  // Pixel size of the canvas, screen pixels per pattern pixel.
  int pixelSize() const;
  QColor CLFG() const { return clfg_; }
  QColor CLBG() const { return clbg_; }
  bool hasBackgroundPicture() const { return bgTag_ == 1; }
  int animationFrame() const { return aniFrame_; }

 public slots:
  // Selects set tab 0 "XB", 1 "XB256" or 2 "Auxiliary" and rebuilds the grid
  // (also when it is already selected).
  void selectSetTab(int set);
  // The model changed behind the editor's back (initialised or loaded): the
  // grid and the canvas are rebuilt from it.
  void reloadFromCharset();
  // Writes what was drawn or typed since the last write-back into the model
  // at once, instead of at the next timer tick.
  void flushPendingEdits();

  // Editor procedures that touch the widgets.
  void DRAWPIXEL(int x, int y);
  void DRAWCHARED();
  void RESIZECHARED();
  void CALCCHARINDEX();
  void SETGRIDHEX(int c, int r);
  void GROUPCHAR();

  // Event handlers.
  void CharEdMouseDown(int x, int y, Qt::MouseButton button);
  void CharEdMouseMove(int x, int y);
  void CharEdMouseUp();
  void RadioGroup1Click(int item);
  void cbColChange(int index);
  void cbRowChange(int index);
  void hexstrEnter();
  void hexstrExit();
  void hexstrChange();
  void TimerHexTimer();
  void sbUpClick();
  void sbDownClick();
  void sbLeftClick();
  void sbRightClick();
  void sbMirrorHClick();
  void sbMirrorVClick();
  void sbRotLeftClick();
  void sbRotRightClick();
  void sbInvertClick();
  void BtnEraseClick();
  void tbGridClick();
  void ColorBoxFGChange();
  void ColorBoxBGChange();
  void bbBgImageClick();
  void TabSheet5Show();
  void TabSheet5Hide();
  void TabSheet5Resize();
  void TabControl1Change(int index);
  void fillGrid();
  void ctabSelectCell(int row, int column);
  // How the grid paints a cell, and the picture of a row (grid rows from 0).
  uchargrid::TCellPaint ctabPrepareCanvas(int row, int column) const;
  QImage ctabDrawCell(int row) const;
  void ctabSelectEditor();
  void ctabEditingDone();
  QString ctabValidateEntry(int row, const QString& text);
  void sbPlayClick();
  void TrackBarAniChange(int position);
  void TimerAnimationTimer();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTools(QWidget* host);
  void buildGridPanel(QWidget* host);
  void ColorBoxFGGetColors(QComboBox* box);
  // One pixel into the canvas and the preview; with the border of its
  // character cell when the grid is on (redrawing the cell covers it).
  void paintPixel(int x, int y, bool cellBorder);
  // Every change of the matrix restarts the one-second count.
  void matrixChanged();
  void restartHexTimer();
  void applyItemToControls(int previousItem);
  void stopAnimation();
  void updateAnimationBox();
  void refreshGrid();
  void setHexMode(bool on);
  void imageConvert(int op);
  // The tool area is as high as its rows need, including the sideways bar.
  void fitToolArea();

  ucharedit::TCharEditor ed_;
  QColor clfg_;
  QColor clbg_;
  QImage BGBMP;  // the tracing picture; bgTag_ is 1 while one is loaded
  int bgTag_ = 0;
  int aniFrame_ = 0;
  bool gridStale_ = false;  // the grid shows another set or model than the editor
  bool pendingWrite_ = false;  // the matrix or the typed text is ahead of the model
  uint32_t seenGeneration_ = 0;  // the model the matrix was loaded from

  QScrollArea* canvasScroll_ = nullptr;
  QScrollArea* toolScroll_ = nullptr;
  QWidget* canvasHost_ = nullptr;
  TCharCanvas* CharEd = nullptr;
  TCharCanvas* ImPreview = nullptr;
  TCharCanvas* ImageAni = nullptr;
  QGroupBox* rgCharSize = nullptr;
  QButtonGroup* rgCharSizeButtons = nullptr;
  QComboBox* cbCol = nullptr;
  QComboBox* cbRow = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* hexstr = nullptr;
  QToolButton* sbUp = nullptr;
  QToolButton* sbDown = nullptr;
  QToolButton* sbLeft = nullptr;
  QToolButton* sbRight = nullptr;
  QToolButton* sbMirrorV = nullptr;
  QToolButton* sbMirrorH = nullptr;
  QToolButton* sbRotLeft = nullptr;
  QToolButton* sbRotRight = nullptr;
  QToolButton* sbInvert = nullptr;
  QPushButton* BtnErase = nullptr;
  QToolButton* tbGrid = nullptr;
  QComboBox* ColorBoxFG = nullptr;
  QComboBox* ColorBoxBG = nullptr;
  QPushButton* bbBgImage = nullptr;
  QGroupBox* gbAnimation = nullptr;
  QToolButton* sbPlay = nullptr;
  QSlider* TrackBarAni = nullptr;
  QLabel* lbAniSpeed = nullptr;
  QTimer* TimerHex = nullptr;
  QTimer* TimerAnimation = nullptr;
  QWidget* gridPanel_ = nullptr;
  QTabBar* TabControl1 = nullptr;
  QTableWidget* ctab = nullptr;
  TCharGridDelegate* ctabDelegate_ = nullptr;
};
