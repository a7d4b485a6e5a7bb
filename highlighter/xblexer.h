// The source editor's colouring: a QScintilla lexer that runs the XB scanner
// over every line the editor asks for and gives each token the style of its
// attribute. Lines are independent, so any range can be restyled alone.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <QColor>
#include <QFont>

class TSynXBSyn : public QsciLexerCustom {
  Q_OBJECT
 public:
  explicit TSynXBSyn(QObject* parent = nullptr);

  const char* language() const override;
  QString description(int style) const override;
  void styleText(int start, int end) override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  QColor defaultPaper(int style) const override;
  const char* wordCharacters() const override;

  // Gives every style the family and size of `font`, keeping each style's
  // bold and italic.
  void setBaseFont(const QFont& font);

  // The style of each attribute equals the attribute's number
  // (uSynHighlighterXB::Attribute): comment 0 ... symbol 6.
  static constexpr int kStyleCount = 7;

 private:
  QFont base_;
};
