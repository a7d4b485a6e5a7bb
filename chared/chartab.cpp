// The Char tab: widgets, painting and event routing of the pattern editor.
#include "chared/chartab.h"

#include <QApplication>

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "chared/charcanvas.h"
#include "chared/chargriddelegate.h"
#include "chared/ucharanim.h"
#include "chared/uchargrid.h"
#include "chared/uhexfield.h"
#include "chared/uticharset.h"

using namespace ucharedit;

namespace {

// `restartHexTimer` restarts the timer on each change, so write-back happens one second after the
// last edit, not one second after the first.
constexpr int kHexTimerInterval = 1000;
constexpr int kGridPanelWidth = 240;
constexpr int kGridRowHeight = 32;
constexpr int kTabStripHeight = 32;
constexpr int kCodeColumnWidth = 50;
constexpr int kPictureColumnWidth = 32;
constexpr int kPatternColumnWidth = 140;
constexpr int kAnimationSide = 85;
// The tab's width minus this amount is the width in which `RESIZECHARED` centres the canvas; the
// amount is also part of the tab's minimum width.
constexpr int kGridRoom = 300;  // the canvas is centred in the width left of the grid

const QColor kGrey(128, 128, 128);

// The index into this array is the radio button's id, which is the item number passed to
// `RadioGroup1Click`.
const char* const kItemCaptions[] = {"8 x 8 - Character", "16 x 16 - Sprite", "User - Row > Column",
                                     "User - Column > Row "};

QToolButton* speedButton(QWidget* parent, const char* name, const QString& glyph, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(glyph);
  b->setToolTip(hint);
  b->setFixedSize(30, 28);
  QFont f = b->font();
  f.setPointSize(f.pointSize() + 3);
  b->setFont(f);
  return b;
}

// A 20 x 14 pixmap filled with the colour and framed in black, used as the icon of a colour-list
// entry.
QIcon swatch(const QColor& colour) {
  QPixmap pm(20, 14);
  pm.fill(colour);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
  return QIcon(pm);
}

}  // namespace

TCharTab::TCharTab(QWidget* parent) : QWidget(parent) {
  setObjectName("TCharTab");

  // These three hooks can be replaced; the defaults open Qt dialogs. Their callers check for an
  // empty hook, so clearing one turns the dialog into a "No" or a cancel.
  askYesNo = [this](const QString& title, const QString& text) {
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  showMessage = [this](const QString& title, const QString& text) { QMessageBox::information(this, title, text); };
  choosePicture = [this] {
    return QFileDialog::getOpenFileName(this, "Open picture", QString(),
                                        "Pictures (*.png *.bmp *.jpg *.jpeg *.gif *.xpm *.ppm);;All files (*)");
  };

  setMinimumSize(kGridRoom + 60, 300);
  auto* mainLayout = new QHBoxLayout(this);
  mainLayout->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  mainLayout->addLayout(left, 1);

  canvasScroll_ = new QScrollArea(this);
  canvasScroll_->setObjectName("CharEdScroll");
  canvasScroll_->setFrameShape(QFrame::NoFrame);
  canvasScroll_->setWidgetResizable(false);
  // The scroll area does not resize this host widget. `RESIZECHARED` sets the host's size and
  // moves `CharEd` inside it to centre the canvas.
  canvasHost_ = new QWidget;
  CharEd = new TCharCanvas(canvasHost_);
  CharEd->setObjectName("CharEd");
  CharEd->setCursor(Qt::CrossCursor);
  connect(CharEd, &TCharCanvas::mouseDown, this, &TCharTab::CharEdMouseDown);
  connect(CharEd, &TCharCanvas::mouseMove, this, &TCharTab::CharEdMouseMove);
  // The release position and button are dropped; the editor only needs to know that drawing has
  // ended.
  connect(CharEd, &TCharCanvas::mouseUp, this, [this] { CharEdMouseUp(); });
  canvasScroll_->setWidget(canvasHost_);
  left->addWidget(canvasScroll_, 1);

  // The tools scroll sideways in a narrow window, so that the tab never
  // forces the main window wider than the canvas rule needs.
  auto* toolScroll = new QScrollArea(this);
  toolScroll->setObjectName("CharToolsScroll");
  toolScroll->setFrameShape(QFrame::NoFrame);
  toolScroll->setWidgetResizable(true);
  toolScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* tools = new QWidget;
  tools->setObjectName("CharTools");
  buildTools(tools);
  toolScroll->setWidget(tools);
  // The pointer is kept so that `fitToolArea` can size the scroll area to the tools.
  toolScroll_ = toolScroll;
  left->addWidget(toolScroll, 0);

  gridPanel_ = new QWidget(this);
  gridPanel_->setObjectName("CharGridPanel");
  buildGridPanel(gridPanel_);
  mainLayout->addWidget(gridPanel_, 0);

  // The write-back timer is created here but started only by `TabControl1Change` and
  // `TabSheet5Show`.
  TimerHex = new QTimer(this);
  TimerHex->setObjectName("TimerHex");
  TimerHex->setInterval(kHexTimerInterval);
  connect(TimerHex, &QTimer::timeout, this, &TCharTab::TimerHexTimer);
  TimerAnimation = new QTimer(this);
  TimerAnimation->setObjectName("TimerAnimation");
  TimerAnimation->setInterval(ucharanim::kDefaultInterval);
  connect(TimerAnimation, &QTimer::timeout, this, &TCharTab::TimerAnimationTimer);

  // Start-up: an empty matrix showing character 0 of the auxiliary set.
  ed_ = TCharEditor{};
  // The charset generation is recorded so that `TimerHexTimer` can tell whether the sets were
  // replaced after the matrix was filled.
  seenGeneration_ = uTICharset::modelGeneration();
  ed_.CPAGE = 2;
  ed_.CBASE = 0;
  // Passing the current item as the previous one means the animation is not stopped here.
  applyItemToControls(ed_.item);
  RESIZECHARED();
  // With signals blocked, `setCurrentIndex` does not call `TabControl1Change`; the explicit call
  // that follows runs it exactly once, even when index 2 is already current and no signal would
  // fire.
  TabControl1->blockSignals(true);
  TabControl1->setCurrentIndex(2);
  TabControl1->blockSignals(false);
  TabControl1Change(2);
}

void TCharTab::buildTools(QWidget* host) {
  auto* v = new QVBoxLayout(host);
  v->setContentsMargins(0, 4, 0, 0);

  // Grouping, user sizes, animation and preview.
  auto* row1 = new QHBoxLayout;
  v->addLayout(row1);
  rgCharSize = new QGroupBox("Size && Grouping ", host);  // "&&" shows one "&"
  rgCharSize->setObjectName("rgCharSize");
  // The button ids 0 to 3 are the item numbers, and `idClicked` passes the id to
  // `RadioGroup1Click`.
  rgCharSizeButtons = new QButtonGroup(rgCharSize);
  auto* rgLayout = new QVBoxLayout(rgCharSize);
  rgLayout->setSpacing(2);
  for (int i = 0; i < 4; ++i) {
    auto* rb = new QRadioButton(kItemCaptions[i], rgCharSize);
    rb->setObjectName(QString("rgCharSize%1").arg(i));
    rgCharSizeButtons->addButton(rb, i);
    rgLayout->addWidget(rb);
  }
  // `setChecked` does not emit `idClicked`, so the start-up choice does not run
  // `RadioGroup1Click`.
  rgCharSizeButtons->button(0)->setChecked(true);
  connect(rgCharSizeButtons, &QButtonGroup::idClicked, this, &TCharTab::RadioGroup1Click);
  row1->addWidget(rgCharSize);

  auto* lists = new QVBoxLayout;
  cbCol = new QComboBox(host);
  cbCol->setObjectName("cbCol");
  // Combo index i - 1 stands for i columns; the index itself is handed to `setColIndex`.
  for (int i = 1; i <= kCellCols; ++i) cbCol->addItem(i == 1 ? QString("1 Column") : QString("%1 Columns").arg(i));
  cbRow = new QComboBox(host);
  cbRow->setObjectName("cbRow");
  for (int i = 1; i <= kCellRows; ++i) cbRow->addItem(i == 1 ? QString("1 Row") : QString("%1 Rows").arg(i));
  // `currentIndexChanged` also fires when the index is set in code, which is why
  // `applyItemToControls` blocks these signals.
  connect(cbCol, &QComboBox::currentIndexChanged, this, &TCharTab::cbColChange);
  connect(cbRow, &QComboBox::currentIndexChanged, this, &TCharTab::cbRowChange);
  lists->addWidget(cbCol);
  lists->addWidget(cbRow);
  lists->addStretch(1);
  row1->addLayout(lists);

  gbAnimation = new QGroupBox("Animation", host);
  gbAnimation->setObjectName("gbAnimation");
  auto* aniLayout = new QHBoxLayout(gbAnimation);
  auto* aniControls = new QVBoxLayout;
  sbPlay = new QToolButton(gbAnimation);
  sbPlay->setObjectName("sbPlay");
  sbPlay->setToolTip("Play animation");
  sbPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  // The property records which icon is shown: 0 for play, 1 for pause.
  sbPlay->setProperty("imageIndex", 0);
  connect(sbPlay, &QToolButton::clicked, this, &TCharTab::sbPlayClick);
  TrackBarAni = new QSlider(Qt::Horizontal, gbAnimation);
  TrackBarAni->setObjectName("TrackBarAni");
  // The slider can still land between steps (when dragged, for example); `TrackBarAniChange` snaps
  // every value to the step.
  TrackBarAni->setRange(ucharanim::kMinInterval, ucharanim::kMaxInterval);
  TrackBarAni->setSingleStep(ucharanim::kIntervalStep);
  TrackBarAni->setPageStep(ucharanim::kIntervalStep);
  TrackBarAni->setTickInterval(ucharanim::kIntervalStep);
  TrackBarAni->setTickPosition(QSlider::TicksBelow);
  TrackBarAni->setValue(ucharanim::kDefaultInterval);
  TrackBarAni->setFixedWidth(110);
  connect(TrackBarAni, &QSlider::valueChanged, this, &TCharTab::TrackBarAniChange);
  lbAniSpeed = new QLabel(QString("%1 ms").arg(ucharanim::kDefaultInterval), gbAnimation);
  lbAniSpeed->setObjectName("lbAniSpeed");
  aniControls->addWidget(sbPlay);
  aniControls->addWidget(TrackBarAni);
  aniControls->addWidget(lbAniSpeed);
  aniLayout->addLayout(aniControls);
  ImageAni = new TCharCanvas(gbAnimation);
  ImageAni->setObjectName("ImageAni");
  ImageAni->setBitmapSize(kAnimationSide, kAnimationSide);
  aniLayout->addWidget(ImageAni);
  row1->addWidget(gbAnimation);

  ImPreview = new TCharCanvas(host);
  ImPreview->setObjectName("ImPreview");
  row1->addWidget(ImPreview, 0, Qt::AlignTop);
  row1->addStretch(1);

  // Hex definition of a character or sprite.
  GroupBox3 = new QGroupBox("Hex Definition", host);
  GroupBox3->setObjectName("GroupBox3");
  auto* hexLayout = new QHBoxLayout(GroupBox3);
  // `textEdited` fires only on typing, not on `setText`, so the field's updates from code do not
  // count as pending edits. The event filter turns focus in and out into `hexstrEnter` and
  // `hexstrExit`.
  hexstr = new QLineEdit("0000000000000000", GroupBox3);
  hexstr->setObjectName("hexstr");
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  hexstr->setFont(mono);
  hexstr->installEventFilter(this);
  connect(hexstr, &QLineEdit::textEdited, this, &TCharTab::hexstrChange);
  hexLayout->addWidget(hexstr);
  v->addWidget(GroupBox3);

  // Tool buttons and colours.
  auto* row3 = new QHBoxLayout;
  v->addLayout(row3);
  sbUp = speedButton(host, "sbUp", QString::fromUtf8("\u2191"), "Shift up");
  sbDown = speedButton(host, "sbDown", QString::fromUtf8("\u2193"), "Shift down");
  sbLeft = speedButton(host, "sbLeft", QString::fromUtf8("\u2190"), "Shift left");
  sbRight = speedButton(host, "sbRight", QString::fromUtf8("\u2192"), "Shift right");
  sbMirrorV = speedButton(host, "sbMirrorV", QString::fromUtf8("\u21C5"), "Flip vertical");
  sbMirrorH = speedButton(host, "sbMirrorH", QString::fromUtf8("\u21C6"), "Flip horizontal");
  sbRotLeft = speedButton(host, "sbRotLeft", QString::fromUtf8("\u21BA"), "Rotate left");
  sbRotRight = speedButton(host, "sbRotRight", QString::fromUtf8("\u21BB"), "Rotate right");
  sbInvert = speedButton(host, "sbInvert", QString::fromUtf8("\u25D0"), "Invert picture");
  connect(sbUp, &QToolButton::clicked, this, &TCharTab::sbUpClick);
  connect(sbDown, &QToolButton::clicked, this, &TCharTab::sbDownClick);
  connect(sbLeft, &QToolButton::clicked, this, &TCharTab::sbLeftClick);
  connect(sbRight, &QToolButton::clicked, this, &TCharTab::sbRightClick);
  connect(sbMirrorV, &QToolButton::clicked, this, &TCharTab::sbMirrorVClick);
  connect(sbMirrorH, &QToolButton::clicked, this, &TCharTab::sbMirrorHClick);
  connect(sbRotLeft, &QToolButton::clicked, this, &TCharTab::sbRotLeftClick);
  connect(sbRotRight, &QToolButton::clicked, this, &TCharTab::sbRotRightClick);
  connect(sbInvert, &QToolButton::clicked, this, &TCharTab::sbInvertClick);
  for (QToolButton* b : {sbUp, sbDown, sbLeft, sbRight}) row3->addWidget(b);
  row3->addSpacing(6);
  for (QToolButton* b : {sbMirrorV, sbMirrorH, sbRotLeft, sbRotRight, sbInvert}) row3->addWidget(b);
  row3->addSpacing(6);

  BtnErase = new QPushButton("Erase", host);
  BtnErase->setObjectName("BtnErase");
  connect(BtnErase, &QPushButton::clicked, this, &TCharTab::BtnEraseClick);
  tbGrid = new QToolButton(host);
  tbGrid->setObjectName("tbGrid");
  tbGrid->setText("Char Grid");
  tbGrid->setCheckable(true);
  connect(tbGrid, &QToolButton::clicked, this, &TCharTab::tbGridClick);
  bbBgImage = new QPushButton("Bg Image", host);
  bbBgImage->setObjectName("bbBgImage");
  bbBgImage->setToolTip("Load or remove a background picture to trace");
  connect(bbBgImage, &QPushButton::clicked, this, &TCharTab::bbBgImageClick);
  row3->addStretch(1);
  // The commands and colours in a row of their own: one row for everything
  // is wider than the tab at the window's usual size.
  auto* row4 = new QHBoxLayout;
  v->addLayout(row4);
  row4->addWidget(BtnErase);
  row4->addWidget(tbGrid);
  row4->addWidget(bbBgImage);
  row4->addStretch(1);

  auto* colours = new QVBoxLayout;
  ColorBoxFG = new QComboBox(host);
  ColorBoxFG->setObjectName("ColorBoxFG");
  // The tag chooses the colour list: 1 asks `colourList` for the background list.
  ColorBoxFG->setProperty("tag", 0);
  ColorBoxFG->setToolTip("Foreground: set pixels");
  ColorBoxBG = new QComboBox(host);
  ColorBoxBG->setObjectName("ColorBoxBG");
  ColorBoxBG->setProperty("tag", 1);
  ColorBoxBG->setToolTip("Background: clear pixels");
  ColorBoxFGGetColors(ColorBoxFG);
  ColorBoxFGGetColors(ColorBoxBG);
  ColorBoxFG->setCurrentIndex(0);  // black
  ColorBoxBG->setCurrentIndex(0);  // transparent
  // The cached colours are what `paintPixel` reads. The change handlers are connected only after
  // the lists are filled, so filling the lists does not trigger redraws.
  clfg_ = ColorBoxFG->currentData().value<QColor>();
  clbg_ = ColorBoxBG->currentData().value<QColor>();
  connect(ColorBoxFG, &QComboBox::currentIndexChanged, this, &TCharTab::ColorBoxFGChange);
  connect(ColorBoxBG, &QComboBox::currentIndexChanged, this, &TCharTab::ColorBoxBGChange);
  colours->addWidget(ColorBoxFG);
  colours->addWidget(ColorBoxBG);
  row4->addLayout(colours);
}

void TCharTab::buildGridPanel(QWidget* host) {
  host->setFixedWidth(kGridPanelWidth);
  auto* v = new QVBoxLayout(host);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  TabControl1 = new QTabBar(host);
  TabControl1->setObjectName("TabControl1");
  // The tab index is the set index that becomes `ed_.CPAGE`.
  for (const char* caption : uTICharset::kSetCaptions) TabControl1->addTab(caption);
  TabControl1->setExpanding(false);
  TabControl1->setDrawBase(true);
  connect(TabControl1, &QTabBar::currentChanged, this, &TCharTab::TabControl1Change);
  v->addWidget(TabControl1);

  ctab = new QTableWidget(host);
  ctab->setObjectName("ctab");
  ctab->setColumnCount(3);
  auto* codeTitle = new QTableWidgetItem("#");
  auto* pictureTitle = new QTableWidgetItem;
  pictureTitle->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  auto* patternTitle = new QTableWidgetItem("Pattern");
  ctab->setHorizontalHeaderItem(0, codeTitle);
  ctab->setHorizontalHeaderItem(1, pictureTitle);
  ctab->setHorizontalHeaderItem(2, patternTitle);
  ctab->verticalHeader()->hide();
  ctab->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ctab->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ctab->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ctab->setSelectionBehavior(QAbstractItemView::SelectRows);
  ctab->setSelectionMode(QAbstractItemView::SingleSelection);
  ctab->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  ctab->setShowGrid(false);
  ctab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  ctab->setFont(mono);

  // The delegate asks the tab for cell colours, pictures and pattern validation through these
  // hooks; the destructor clears them.
  ctabDelegate_ = new TCharGridDelegate(ctab);
  ctabDelegate_->cellPaint = [this](int row, int column) { return ctabPrepareCanvas(row, column); };
  ctabDelegate_->picture = [this](int row) { return ctabDrawCell(row); };
  ctabDelegate_->editorOpened = [this] { ctabSelectEditor(); };
  ctabDelegate_->editorClosed = [this] { ctabEditingDone(); };
  ctabDelegate_->validate = [this](int row, const QString& typed) { return ctabValidateEntry(row, typed); };
  ctab->setItemDelegate(ctabDelegate_);
  connect(ctab, &QTableWidget::currentCellChanged, this,
          [this](int row, int column, int previousRow, int previousColumn) {
            // The row is -1 when the table has no current cell. Moving within the same cell does
            // not reselect the character.
            if (row >= 0 && (row != previousRow || column != previousColumn)) ctabSelectCell(row, column);
          });
  v->addWidget(ctab, 1);
}

void TCharTab::ColorBoxFGGetColors(QComboBox* box) {
  box->clear();
  for (const uchargrid::TPaletteEntry& entry : uchargrid::colourList(box->property("tag").toInt() == 1)) {
    const QColor colour = QColor::fromRgb(entry.rgb);
    box->addItem(swatch(colour), entry.text, colour);
  }
}

// The pixel size is read back from the bitmap: a width of 240 with BTX 15 gives 240 / 16 = 15.
// This is right only after `RESIZECHARED` has sized the bitmap for the current BTX.
int TCharTab::pixelSize() const { return std::max(1, CharEd->bitmap().width() / (ed_.BTX + 1)); }

// ---------------------------------------------------------------- painting

void TCharTab::fitToolArea() {
  QWidget* tools = toolScroll_->widget();
  tools->adjustSize();
  const int bar = toolScroll_->horizontalScrollBar()->sizeHint().height();
  // The height is the tools' minimum height plus a horizontal scroll bar. With the vertical bar
  // off, this keeps the sideways bar from covering the tools.
  toolScroll_->setFixedHeight(tools->minimumSizeHint().height() + bar);
}

void TCharTab::RESIZECHARED() {
  fitToolArea();
  const int W = width();
  const int ps = pixelSizeFor(W, ed_.BTX);
  // For example, ps 20 and BTX 7 give a canvas 160 pixels wide.
  const int cw = ps * (ed_.BTX + 1);
  const int ch = ps * (ed_.BTY + 1);
  CharEd->setBitmapSize(cw, ch);
  // The canvas is centred in the width left of the grid room: W 800 and cw 160 give (800 - 300 -
  // 160) / 2 = 170. The host is at least as wide as the viewport.
  const int leftPos = std::max(0, (W - kGridRoom - cw) / 2);
  canvasHost_->setFixedSize(std::max(leftPos + cw, canvasScroll_->viewport()->width()), ch);
  CharEd->move(leftPos, 0);

  // Each matrix pixel is a 2 x 2 block starting at (2x + 1, 2y + 1), inside a black frame on the
  // preview-blue ground.
  ImPreview->setBitmapSize(2 * ed_.BTX + 5, 2 * ed_.BTY + 5);
  QPainter p(&ImPreview->bitmap());
  p.fillRect(ImPreview->bitmap().rect(), QColor::fromRgb(uchargrid::kPreviewBlue));
  p.setPen(Qt::black);
  p.drawRect(0, 0, 2 * ed_.BTX + 3, 2 * ed_.BTY + 3);
}

void TCharTab::DRAWPIXEL(int x, int y) { paintPixel(x, y, tbGrid->isChecked()); }

void TCharTab::paintPixel(int x, int y, bool cellBorder) {
  // The check is against both the current size and the matrix array's limits, so calls from loops
  // or the mouse outside the canvas do nothing.
  if (x < 0 || y < 0 || x > ed_.BTX || y > ed_.BTY || x >= kMatrixWidth || y >= kMatrixHeight) return;
  const int ps = pixelSize();
  const bool set = ed_.BT[x][y];
  const QColor colour = set ? clfg_ : clbg_;
  {
    QPainter p(&CharEd->bitmap());
    const QRect cell(x * ps, y * ps, ps, ps);
    if (ps < 4) {
      // Too small for an outline: the whole cell is the pixel.
      p.fillRect(cell, colour);
    } else {
      // Grey is filled over the cell minus its last row and column, and the colour over an inner
      // (ps - 3) square. With ps 10, that is grey 9 x 9 and colour 7 x 7 at offset 1, leaving a
      // grey outline.
      p.fillRect(cell.adjusted(0, 0, -1, -1), kGrey);
      const QRect inner(x * ps + 1, y * ps + 1, ps - 3, ps - 3);
      p.fillRect(inner, colour);
      // The tracing picture shows only when it is loaded (`bgTag_` 1), the pixel is clear, and the
      // background list is on its first entry.
      if (!set && bgTag_ == 1 && ColorBoxBG->currentIndex() == 0 && BGBMP.width() >= 1) {
        // The tracing picture shows through clear pixels.
        const double sx = double(BGBMP.width()) / (ed_.BTX + 1);
        const double sy = double(BGBMP.height()) / (ed_.BTY + 1);
        // Each matrix pixel maps to a slice of the picture: a 160-wide picture with BTX 15 gives
        // sx 10, so x 3 maps to l 30 and r 38, a source width of 8.
        const int l = int(std::lround(x * sx));
        const int t = int(std::lround(y * sy));
        const int r = int(std::lround((x + 1) * sx - 2));
        const int b = int(std::lround((y + 1) * sy - 2));
        p.drawImage(inner, BGBMP, QRect(l, t, std::max(1, r - l), std::max(1, b - t)));
      }
    }
    // Drawing the character's red frame after the pixel keeps the frame on top of the new fill.
    if (cellBorder) {
      const int cs = 8 * ps;
      p.setPen(QColor::fromRgb(uchargrid::kRed));
      p.setBrush(Qt::NoBrush);
      p.drawRect((x / 8) * cs, (y / 8) * cs, cs - 1, cs - 1);
    }
    // Only the 8 x 8 character holding the pixel is repainted, not the whole canvas.
    CharEd->update((x / 8) * 8 * ps, (y / 8) * 8 * ps, 8 * ps, 8 * ps);
  }
  {
    QPainter p(&ImPreview->bitmap());
    // The preview gets the same colour in the pixel's 2 x 2 block, but no tracing picture.
    p.fillRect(QRect(2 * x + 1, 2 * y + 1, 2, 2), colour);
    ImPreview->update(2 * x + 1, 2 * y + 1, 2, 2);
  }
}

void TCharTab::DRAWCHARED() {
  // The grey fill first covers any part of the bitmap outside the matrix cells.
  CharEd->bitmap().fill(kGrey);
  // The character borders are drawn once at the end, not around every pixel.
  for (int x = 0; x <= ed_.BTX && x < kMatrixWidth; ++x)
    for (int y = 0; y <= ed_.BTY && y < kMatrixHeight; ++y) paintPixel(x, y, false);
  if (tbGrid->isChecked()) {
    QPainter p(&CharEd->bitmap());
    const int cs = 8 * pixelSize();
    p.setPen(QColor::fromRgb(uchargrid::kRed));
    p.setBrush(Qt::NoBrush);
    // The frame count is (BTX - 7) / 8 + 1 across: BTX 15 gives cx 0 and 1; BTX 7 gives only cx 0.
    for (int cx = 0; cx <= (ed_.BTX - 7) / 8; ++cx)
      for (int cy = 0; cy <= (ed_.BTY - 7) / 8; ++cy) p.drawRect(cx * cs, cy * cs, cs - 1, cs - 1);
  }
  CharEd->update();
  ImPreview->update();
}

void TCharTab::CALCCHARINDEX() {
  // The editor state recomputes first, and the canvas is redrawn from the result.
  ed_.CALCCHARINDEX();
  DRAWCHARED();
}

void TCharTab::SETGRIDHEX(int c, int r) {
  const int code = ed_.SETGRIDHEX(c, r);
  // A negative code means that nothing was written, so the grid stays as it is.
  if (code < 0) return;
  // Set 0 has no rows for codes below 32 or above 159.
  const int row = uchargrid::gridRowForCode(ed_.CPAGE, code);
  if (row >= 0 && row < ctab->rowCount())
    if (QTableWidgetItem* item = ctab->item(row, 2))
      item->setText(QString::fromLatin1(uTICharset::CSET[ed_.CPAGE][code].Pattern));
  ctab->viewport()->update();
}

void TCharTab::GROUPCHAR() {
  ed_.GROUPCHAR();
  refreshGrid();
}

void TCharTab::refreshGrid() { ctab->viewport()->update(); }

// ---------------------------------------------------------- write-back timer

void TCharTab::restartHexTimer() {
  // Only a running timer is restarted. While it is stopped (tab hidden, grid editor open), edits
  // wait for `flushPendingEdits` or the next start.
  if (TimerHex->isActive()) TimerHex->start(kHexTimerInterval);
}

void TCharTab::matrixChanged() {
  pendingWrite_ = true;
  restartHexTimer();
}

void TCharTab::flushPendingEdits() {
  // This writes back at once. It is called before the set, item, code or grid editor changes, so
  // edits land on the character they were made for.
  if (pendingWrite_) TimerHexTimer();
}

void TCharTab::TimerHexTimer() {
  if (uTICharset::modelGeneration() != seenGeneration_) {
    // The sets were initialised or loaded since the matrix was filled: the
    // matrix is stale and must not overwrite the new patterns.
    reloadFromCharset();
    return;
  }
  // In typing mode the field is cut down to `hexDigitCount` upper-case hex digits, shown again,
  // and then applied to the matrix and canvas.
  if (ed_.HEXMANMODE) {
    const QString text = hexstr->text().toUpper();
    const int caret = hexstr->cursorPosition();
    const int selStart = hexstr->selectionStart();
    const int selLength = hexstr->selectedText().length();
    const std::string digits =
        uhexfield::extractHexDigits(text.toLatin1().toStdString(), static_cast<size_t>(ed_.hexDigitCount()));
    // `setText` moves the caret to the end, so the selection or caret saved above is put back.
    hexstr->setText(QString::fromLatin1(digits));
    if (selLength > 0)
      hexstr->setSelection(selStart, selLength);
    else
      hexstr->setCursorPosition(caret);
    ed_.applyHexDigits(digits);
    DRAWCHARED();
  } else if (ed_.hexBoxShown()) {
    // Outside typing mode, the field only mirrors the matrix.
    hexstr->setText(QString::fromLatin1(ed_.hexFieldText()));
  }
  // `writeBack` gives the codes whose patterns it stored; their Pattern cells are refreshed if the
  // set shows a row for them.
  for (const int code : ed_.writeBack()) {
    const int row = uchargrid::gridRowForCode(ed_.CPAGE, code);
    if (row >= 0 && row < ctab->rowCount())
      if (QTableWidgetItem* item = ctab->item(row, 2))
        item->setText(QString::fromLatin1(uTICharset::CSET[ed_.CPAGE][code].Pattern));
  }
  ctab->viewport()->update();
  // The flag is cleared last, after both the matrix and the grid agree with the model.
  pendingWrite_ = false;
}

// ------------------------------------------------------------------- mouse

void TCharTab::CharEdMouseDown(int x, int y, Qt::MouseButton button) {
  if (ed_.HEXMANMODE) {
    // The typed text takes effect before the drawing starts.
    TimerHexTimer();
    // Hex mode is switched off before focus leaves the field, so `hexstrExit` only resets the
    // palette and does not run the write-back again.
    setHexMode(false);
    ColorBoxFG->setFocus();
  }
  const TMouseButton b = button == Qt::LeftButton    ? TMouseButton::Left
                         : button == Qt::RightButton ? TMouseButton::Right
                                                     : TMouseButton::Other;
  // The editor reports a pixel only when the press changed one; only then is the pixel drawn and
  // the write-back scheduled.
  if (const auto change = ed_.mouseDown(x, y, pixelSize(), b)) {
    DRAWPIXEL(change->x, change->y);
    matrixChanged();
  }
}

void TCharTab::CharEdMouseMove(int x, int y) {
  // `kModeNone` means no press started a stroke, so moves without a button down are ignored.
  if (ed_.BTM == kModeNone) return;
  if (const auto change = ed_.mouseMove(x, y, pixelSize())) {
    DRAWPIXEL(change->x, change->y);
    pendingWrite_ = true;
  }
  // The timer is restarted on every move, changed pixel or not, so the write-back waits until the
  // stroke has paused for a second.
  restartHexTimer();
}

void TCharTab::CharEdMouseUp() { ed_.mouseUp(); }

// --------------------------------------------------------- tools and boxes

void TCharTab::sbUpClick() {
  // Each shift works on the whole matrix, then the canvas is redrawn and the write-back scheduled.
  uimageconvert::shiftUp(ed_.BT);
  DRAWCHARED();
  matrixChanged();
}

void TCharTab::sbDownClick() {
  uimageconvert::shiftDown(ed_.BT);
  DRAWCHARED();
  matrixChanged();
}

void TCharTab::sbLeftClick() {
  uimageconvert::shiftLeft(ed_.BT);
  DRAWCHARED();
  matrixChanged();
}

void TCharTab::sbRightClick() {
  uimageconvert::shiftRight(ed_.BT);
  DRAWCHARED();
  matrixChanged();
}

void TCharTab::imageConvert(int op) {
  // The current item and the column and row indexes are passed along with the matrix; the result
  // is redrawn and scheduled like the shifts.
  uimageconvert::IMAGECONVERT(ed_.BT, op, ed_.item, ed_.colIndex, ed_.rowIndex);
  DRAWCHARED();
  matrixChanged();
}

void TCharTab::sbMirrorVClick() { imageConvert(uimageconvert::kFlipVertical); }
void TCharTab::sbMirrorHClick() { imageConvert(uimageconvert::kFlipHorizontal); }
void TCharTab::sbRotLeftClick() { imageConvert(uimageconvert::kRotateLeft); }
void TCharTab::sbRotRightClick() { imageConvert(uimageconvert::kRotateRight); }
void TCharTab::sbInvertClick() { imageConvert(uimageconvert::kInvert); }

void TCharTab::BtnEraseClick() {
  // Without a hook, or on No, the matrix is left untouched.
  if (!askYesNo || !askYesNo("Erase", "Erase current pattern?")) return;
  ed_.clearMatrix();
  DRAWCHARED();
  matrixChanged();
}

// Character frames are drawn only by `DRAWCHARED` and `DRAWPIXEL`, so toggling the grid needs a
// full redraw.
void TCharTab::tbGridClick() { DRAWCHARED(); }

void TCharTab::ColorBoxFGChange() {
  // The cached colour must change before the redraw, because `paintPixel` reads the cache, not the
  // box.
  clfg_ = ColorBoxFG->currentData().value<QColor>();
  DRAWCHARED();
}

void TCharTab::ColorBoxBGChange() {
  clbg_ = ColorBoxBG->currentData().value<QColor>();
  DRAWCHARED();
}

void TCharTab::bbBgImageClick() {
  // The button toggles: with a picture loaded, a click removes it without asking.
  if (bgTag_ == 1) {
    BGBMP = QImage();
    bgTag_ = 0;
    DRAWCHARED();
    return;
  }
  const QString fileName = choosePicture ? choosePicture() : QString();
  // An empty name, from a cancelled dialog or a missing hook, leaves the old state and reports the
  // abort.
  if (fileName.isEmpty()) {
    if (showMessage) showMessage("Image", "Image loading aborted");
    return;
  }
  QImage picture(fileName);
  if (picture.isNull()) {
    if (showMessage) showMessage("Error", "Cannot load the picture " + fileName + ".");
    return;
  }
  // The picture is converted to RGB32, the same format as the canvas bitmap it is drawn into.
  BGBMP = picture.convertToFormat(QImage::Format_RGB32);
  bgTag_ = 1;
  DRAWCHARED();
}

// ------------------------------------------------------------- hex field

void TCharTab::setHexMode(bool on) {
  ed_.HEXMANMODE = on;
  // Typing: yellow with black text; otherwise the colours of the desktop's
  // scheme, so that the text stays readable under a dark one too.
  QPalette pal = QApplication::palette(hexstr);
  if (on) {
    pal.setColor(QPalette::Base, QColor::fromRgb(uchargrid::kYellow));
    pal.setColor(QPalette::Text, Qt::black);
  }
  hexstr->setPalette(pal);
}

void TCharTab::hexstrEnter() { setHexMode(true); }

void TCharTab::hexstrExit() {
  // Text typed in the last second is applied, not dropped, when the field is left.
  if (ed_.HEXMANMODE && pendingWrite_) TimerHexTimer();
  setHexMode(false);
}

void TCharTab::hexstrChange() {
  // Typing counts only in hex mode, which focus-in turns on; `textEdited` is not emitted for text
  // set in code.
  if (!ed_.HEXMANMODE) return;
  pendingWrite_ = true;
  restartHexTimer();
}

bool TCharTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == hexstr) {
    if (event->type() == QEvent::FocusIn) hexstrEnter();
    if (event->type() == QEvent::FocusOut) hexstrExit();
  }
  // Events are only watched, never consumed; every event goes on to the base filter.
  return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- groupings

void TCharTab::applyItemToControls(int previousItem) {
  // The blockers keep the control updates below from re-entering the change handlers; they are
  // released at the end of the scope.
  const QSignalBlocker b1(cbCol);
  const QSignalBlocker b2(cbRow);
  const QSignalBlocker b3(rgCharSizeButtons);
  if (QAbstractButton* button = rgCharSizeButtons->button(ed_.item)) button->setChecked(true);
  cbCol->setCurrentIndex(ed_.colIndex);
  cbRow->setCurrentIndex(ed_.rowIndex);
  // The column and row lists apply only to the user groupings, the items from `kItemRowColumn` on.
  const bool user = ed_.item >= kItemRowColumn;
  cbCol->setEnabled(user);
  cbRow->setEnabled(user);
  GroupBox3->setVisible(ed_.hexBoxShown());
  updateAnimationBox();
  // The animation stops only when the grouping actually changed.
  if (previousItem != ed_.item) stopAnimation();
}

void TCharTab::updateAnimationBox() {
  // The box is shown only for user groupings whose size `animationShown` accepts.
  gbAnimation->setVisible(ed_.item >= kItemRowColumn && ucharanim::animationShown(ed_.BTX, ed_.BTY));
}

void TCharTab::RadioGroup1Click(int item) {
  // Pending edits are flushed first, so they go to the old grouping. `RESIZECHARED` must run
  // before `CALCCHARINDEX`, whose redraw takes the pixel size from the resized bitmap.
  flushPendingEdits();
  ed_.chooseItem(item);
  applyItemToControls(ed_.item);
  GROUPCHAR();
  RESIZECHARED();
  CALCCHARINDEX();
  stopAnimation();
}

void TCharTab::cbColChange(int index) {
  // The index is -1 when the combo has no current item, and then there is nothing to apply.
  if (index < 0) return;
  flushPendingEdits();
  ed_.setColIndex(index);
  updateAnimationBox();
  RESIZECHARED();
  GROUPCHAR();
  CALCCHARINDEX();
}

void TCharTab::cbRowChange(int index) {
  if (index < 0) return;
  flushPendingEdits();
  ed_.setRowIndex(index);
  updateAnimationBox();
  RESIZECHARED();
  GROUPCHAR();
  CALCCHARINDEX();
}

// -------------------------------------------------------- set tabs and grid

void TCharTab::selectSetTab(int set) {
  if (set < 0 || set >= uTICharset::kSetCount) return;
  // When the tab is already current, `setCurrentIndex` would emit nothing, so the set is reloaded
  // by a direct call.
  if (TabControl1->currentIndex() == set)
    TabControl1Change(set);
  else
    TabControl1->setCurrentIndex(set);
}

void TCharTab::reloadFromCharset() {
  pendingWrite_ = false;  // what was drawn belongs to the model that was replaced
  seenGeneration_ = uTICharset::modelGeneration();
  // Reloading the current tab refills the matrix, grid and hex field from the new model.
  TabControl1Change(TabControl1->currentIndex());
}

void TCharTab::TabControl1Change(int index) {
  if (index < 0 || index >= uTICharset::kSetCount) return;
  // The flush happens while CPAGE is still the old set. The timer is stopped and typing mode ended
  // so that no write-back runs partway through the switch.
  flushPendingEdits();
  TimerHex->stop();
  setHexMode(false);
  ed_.CPAGE = index;
  seenGeneration_ = uTICharset::modelGeneration();

  // The column, row and strip sizes are applied again on every switch.
  ctab->setColumnWidth(0, kCodeColumnWidth);
  ctab->setColumnWidth(1, kPictureColumnWidth);
  ctab->setColumnWidth(2, kPatternColumnWidth);
  ctab->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  TabControl1->setFixedHeight(kTabStripHeight);
  gridPanel_->setFixedWidth(kGridPanelWidth);
  // The grid of a tab nobody sees is filled when it is shown: three
  // thousand cells cost the window's start-up time for nothing.
  gridStale_ = true;
  // A hidden tab leaves the flag set, and `showEvent` fills the grid later.
  if (isVisible()) fillGrid();

  CALCCHARINDEX();
  if (ed_.hexBoxShown()) hexstr->setText(QString::fromLatin1(ed_.hexFieldText()));
  // The timer starts here whether or not the tab is visible.
  TimerHex->start(kHexTimerInterval);
  if (isVisible()) {
    // Focus on a grid without a current cell would pick the first row.
    const QSignalBlocker block(ctab);
    ctab->setFocus();
  }
}

// The grid's rows for the current set, with the base character's row
// selected.
void TCharTab::fillGrid() {
  gridStale_ = false;
  const int index = ed_.CPAGE;
  // The blocker keeps `setCurrentCell` below from reaching `ctabSelectCell` and reselecting the
  // character.
  const QSignalBlocker block(ctab);
  ctab->clearContents();
  const int rows = uchargrid::gridRowCount(index);
  ctab->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    const int code = uchargrid::codeForGridRow(index, row);
    auto* codeItem = new QTableWidgetItem(QString::fromLatin1(uchargrid::codeCaption(code)));
    codeItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* pictureItem = new QTableWidgetItem;
    pictureItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    auto* patternItem = new QTableWidgetItem(QString::fromLatin1(uTICharset::CSET[index][code].Pattern));
    // Only the Pattern column is editable; the code and picture cells can be selected but not
    // edited.
    patternItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    ctab->setItem(row, 0, codeItem);
    ctab->setItem(row, 1, pictureItem);
    ctab->setItem(row, 2, patternItem);
  }
  const int baseRow = uchargrid::gridRowForCode(index, ed_.CBASE);
  // The row is -1 when the base code has no row in this set; the grid then shows no selection.
  if (baseRow >= 0) {
    ctab->setCurrentCell(baseRow, 0);
    ctab->scrollToItem(ctab->item(baseRow, 0), QAbstractItemView::PositionAtCenter);
  } else {
    ctab->clearSelection();
  }
}

void TCharTab::ctabSelectCell(int row, int column) {
  Q_UNUSED(column);
  // Rows outside the set's row count are ignored.
  if (row < 0 || row >= uchargrid::gridRowCount(ed_.CPAGE)) return;
  flushPendingEdits();
  const int previousItem = ed_.item;
  // Selecting a code may change the grouping; the old item is passed on so the animation stops
  // only on a real change.
  ed_.selectCode(uchargrid::codeForGridRow(ed_.CPAGE, row));
  applyItemToControls(previousItem);
  RESIZECHARED();
  CALCCHARINDEX();
  // The hex field is not overwritten while the user is typing in it.
  if (ed_.hexBoxShown() && !ed_.HEXMANMODE) hexstr->setText(QString::fromLatin1(ed_.hexFieldText()));
  refreshGrid();
}

uchargrid::TCellPaint TCharTab::ctabPrepareCanvas(int row, int column) const {
  // `uchargrid` decides the background and bold for each cell from the set, the base code, the
  // row's code and the column.
  return uchargrid::cellPaint(ed_.CPAGE, ed_.CBASE, uchargrid::codeForGridRow(ed_.CPAGE, row), column);
}

QImage TCharTab::ctabDrawCell(int row) const {
  // The character's 8 x 8 area of the preview bitmap.
  QImage image(8, 8, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  const int code = uchargrid::codeForGridRow(ed_.CPAGE, row);
  if (code < 0 || code >= uTICharset::kCodeCount || ed_.CPAGE < 0 || ed_.CPAGE >= uTICharset::kSetCount)
    return image;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) image.scanLine(j)[i] = uTICharset::CSPREV.at(8 * ed_.CPAGE + i, 8 * code + j);
  return image;
}

TCharTab::~TCharTab() {
  // The grid and an editor open in it outlive this object's own members: while
  // QWidget closes them, the editor commits its text and the grid moves its
  // current cell. Neither may call back into the half-destroyed tab.
  if (ctabDelegate_) {
    ctabDelegate_->cellPaint = nullptr;
    ctabDelegate_->picture = nullptr;
    ctabDelegate_->editorOpened = nullptr;
    ctabDelegate_->editorClosed = nullptr;
    ctabDelegate_->validate = nullptr;
  }
  // This removes every connection from the grid to the tab, including the `currentCellChanged`
  // lambda.
  if (ctab) ctab->disconnect(this);
}

void TCharTab::ctabSelectEditor() {
  // Pending edits are written before the grid editor opens, and the timer stays stopped while it
  // is open, so no write-back rewrites the Pattern cells underneath it. Closing the editor starts
  // the timer again.
  flushPendingEdits();
  TimerHex->stop();
}

void TCharTab::ctabEditingDone() { TimerHex->start(kHexTimerInterval); }

QString TCharTab::ctabValidateEntry(int row, const QString& text) {
  // Rows outside the set keep the typed text and change nothing in the model.
  if (row < 0 || row >= uchargrid::gridRowCount(ed_.CPAGE)) return text;
  const int code = uchargrid::codeForGridRow(ed_.CPAGE, row);
  // The validated pattern is stored in the charset, the matrix and canvas are refreshed from it,
  // and the returned text is what `setModelData` puts in the cell.
  const std::string pattern = uchargrid::validatePattern(code, text.toLatin1().toStdString());
  uTICharset::setPattern(ed_.CPAGE, code, pattern);
  CALCCHARINDEX();
  refreshGrid();
  return QString::fromLatin1(pattern);
}

// -------------------------------------------------------------- animation

void TCharTab::stopAnimation() {
  TimerAnimation->stop();
  sbPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  sbPlay->setProperty("imageIndex", 0);
  // The next play starts from the first frame.
  aniFrame_ = 0;
}

void TCharTab::sbPlayClick() {
  if (TimerAnimation->isActive()) {
    stopAnimation();
  } else {
    // The timer runs at the interval last accepted from the slider.
    TimerAnimation->start();
    sbPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    sbPlay->setProperty("imageIndex", 1);
  }
}

void TCharTab::TrackBarAniChange(int position) {
  // The slider moves in steps of 50 ms.
  const int step = ucharanim::kIntervalStep;
  // With a step of 50, position 130 gives (130 + 25) / 50 * 50 = 150. `setValue` calls this method
  // again with 150, which is applied; the return keeps 130 from being applied.
  const int snapped = (position + step / 2) / step * step;
  if (snapped != position) {
    TrackBarAni->setValue(snapped);
    return;
  }
  TimerAnimation->setInterval(position);
  lbAniSpeed->setText(QString("%1 ms").arg(position));
}

void TCharTab::TimerAnimationTimer() {
  // The size can change between ticks, so the stored frame number is first made valid for the
  // current BTX and BTY.
  const int frame = ucharanim::validFrame(aniFrame_, ed_.BTX, ed_.BTY);
  const ucharanim::TFrameRect r = ucharanim::frameSource(frame, ed_.BTY);
  // Frames are cut from the preview bitmap, so the animation shows what is drawn now, scaled to 85
  // x 85 without keeping the aspect ratio.
  const QImage source = ImPreview->bitmap().copy(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  ImageAni->bitmap() =
      source.scaled(kAnimationSide, kAnimationSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  ImageAni->update();
  aniFrame_ = ucharanim::nextFrame(frame, ed_.BTX, ed_.BTY);
}

// ------------------------------------------------------------ tab sheet

void TCharTab::TabSheet5Show() { TimerHex->start(kHexTimerInterval); }

void TCharTab::TabSheet5Hide() {
  // What was drawn reaches the model before the editor sleeps.
  flushPendingEdits();
  // While the tab is hidden the timer stays stopped; `TabSheet5Show` starts it again.
  TimerHex->stop();
}

void TCharTab::TabSheet5Resize() {
  // Resizing makes a new canvas bitmap, so the matrix has to be drawn again.
  RESIZECHARED();
  DRAWCHARED();
}

void TCharTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // This fills the grid that `TabControl1Change` skipped while the tab was hidden.
  if (gridStale_) fillGrid();
  TabSheet5Show();
}

void TCharTab::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  TabSheet5Hide();
}

void TCharTab::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TabSheet5Resize();
}
