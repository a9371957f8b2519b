// The creation sizes of each kind of control. Texts are plain: a "<" in a folder name is shown,
// never read as markup.
#include "ui/framework/Controls.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace lumicrate::ui {
namespace {

constexpr QChar kWordJoiner(0x2060);

QSize TextSizeOf(const QWidget& widget, const QString& text) {
  return ControlBase_CL::TextSize(widget.font(), text);
}

// Draws each cell as the style does, selected or not, then its right and bottom edge; a style
// sheet on the items would replace the style's own drawing of a selected row.
class GridLineDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QRect cell = option.rect;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
  }
};

} // namespace

StaticText_CL::StaticText_CL(QWidget* parent, const QString& text) : Control_CL(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetText(text);
  resize(SizeFor(font(), this->text()));
}

QSize StaticText_CL::SizeFor(const QFont& font, const QString& text) {
  return TextSize(font, text);
}

void StaticText_CL::SetText(const QString& text) {
  // The window texts end lines with CR LF; the label breaks at LF alone.
  setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString StaticText_CL::GetText() const {
  return QString(text()).remove(kWordJoiner);
}

void StaticText_CL::SetPhrases(const QStringList& phrases) {
  // A word joiner between two letters forbids a break there and draws nothing.
  QString shown;
  for (const QString& phrase : phrases) {
    for (qsizetype i = 0; i < phrase.size(); ++i) {
      if (i > 0) {
        shown += kWordJoiner;
      }
      shown += phrase[i];
    }
  }
  setText(shown);
  setAccessibleName(phrases.join(QString()));
  setWordWrap(true);
}

Button_CL::Button_CL(QWidget* parent, const QString& text) : Control_CL(parent) {
  setText(text);
  setAutoDefault(false);
  resize(SizeFor(font(), text));
}

QSize Button_CL::SizeFor(const QFont& font, const QString& text) {
  return TextSize(font, text) + QSize(8, 8);
}

CheckBox_CL::CheckBox_CL(QWidget* parent, const QString& text, bool checked) : Control_CL(parent) {
  setText(text);
  setChecked(checked);
  resize(SizeFor(font(), text));
}

QSize CheckBox_CL::SizeFor(const QFont& font, const QString& text) {
  const QSize size = TextSize(font, text);
  return {size.width() + 32, size.height()};
}

Edit_CL::Edit_CL(QWidget* parent, int columns, int rows) : Control_CL(parent) {
  resize(columns * TextSizeOf(*this, QStringLiteral("W")).width() + 6,
         rows * TextSizeOf(*this, QStringLiteral("M")).height() + 6);
}

ListView_CL::ListView_CL(QWidget* parent, int width, int height) : Control_CL(parent) {
  setColumnCount(0);
  setRootIsDecorated(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  resize(width, height);
}

int ListView_CL::InsertColumn(const QString& text, int width) {
  const int column = columnCount();
  setColumnCount(column + 1);
  headerItem()->setText(column, text);
  setColumnWidth(column, width);
  return column;
}

void ListView_CL::InsertItem(int row, const QString& text) {
  auto* item = new QTreeWidgetItem(QStringList{text});
  insertTopLevelItem(row, item);
}

void ListView_CL::ShowGridLines() {
  setItemDelegate(new GridLineDelegate(this));
}

void ListView_CL::SetItem(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) {
    item->setText(column, text);
  }
}

GroupBox_CL::GroupBox_CL(QWidget* parent, const QString& text, int width, int height) : Control_CL(parent) {
  setTitle(text);
  // The title sits on the frame's top line, as on the desktop the windows were laid out for: a
  // control placed a line below the group's top then stands inside the frame, not on its edge.
  setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: %1px; }"
                               "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }")
                    .arg(fontMetrics().height() / 2));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  lower();
  resize(width, height);
}

int GroupBox_CL::MinimumWidth(const QFont& font, const QString& text) {
  QGroupBox probe(text);
  probe.setFont(font);
  return probe.minimumSizeHint().width();
}

ProgressBar_CL::ProgressBar_CL(QWidget* parent, int width, int height) : Control_CL(parent) {
  setTextVisible(false);
  resize(width, height);
}

void ProgressBar_CL::SetPos(int value) {
  setValue(std::clamp(value, minimum(), maximum()));
}

TreeView_CL::TreeView_CL(QWidget* parent, int width, int height) : Control_CL(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  resize(width, height);
}

QTreeWidgetItem* TreeView_CL::InsertTreeItem(QTreeWidgetItem* parent, const QString& text) {
  auto* item = new QTreeWidgetItem(QStringList{text});
  if (parent) {
    parent->addChild(item);
  } else {
    addTopLevelItem(item);
  }
  return item;
}

} // namespace lumicrate::ui
