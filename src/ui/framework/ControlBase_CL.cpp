// Sizes come from the text's bounding box in the control's font, the way the windows were
// designed, so a longer text or a larger font moves the neighbours instead of being cut off.
#include "ui/framework/ControlBase_CL.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace lumicrate::ui {

void ControlBase_CL::SetId(int id) {
  id_ = id;
  // id_ answers Id() without the widget. The property lets code that holds only the QWidget find
  // the same number.
  Widget().setProperty(kIdProperty, id);
}

QFont ControlBase_CL::ScaledFont(const QFont& base, double scale, int weight) {
  QFont font = base;
  // A pixel-sized font stays in pixels and a point-sized one in points; pixelSize() is -1 for the
  // latter. For example, 9.5 pt at scale 1.5 is 14.25, which truncates to 14 pt.
  if (base.pixelSize() > 0) {
    font.setPixelSize(static_cast<int>(base.pixelSize() * scale));
  } else {
    font.setPointSize(static_cast<int>(base.pointSizeF() * scale));
  }
  // The weight is cast straight to QFont::Weight, so it is expected on that enum's scale and not
  // checked.
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

QFont ControlBase_CL::ScreenFont() {
  return QApplication::font();
}

void ControlBase_CL::SetFont(double scale, int weight) {
  Widget().setFont(ScaledFont(QApplication::font(), scale, weight));
}

QSize ControlBase_CL::TextSize(const QFont& font, const QString& text) {
  // The 0x8000 square and the absence of a wrap flag let the text take its natural size. Each
  // explicit line break still adds a line of height.
  constexpr int kLimit = 0x8000;
  return QFontMetrics(font).boundingRect(QRect(0, 0, kLimit, kLimit), Qt::AlignLeft | Qt::AlignTop, text).size();
}

void ControlBase_CL::SetSizeInChars(int columns, int rows, int extraWidth, int extraHeight) {
  const QFont& font = Widget().font();
  // Both sizes are measured in the widget's current font, so SetFont must come first for a new
  // font to count. For example, 10 columns of a 16-pixel-wide W plus extraWidth 4 give 164.
  Resize(extraWidth + columns * TextSize(font, QStringLiteral("\uFF37")).width(),
         extraHeight + rows * TextSize(font, QStringLiteral("\uFF2D")).height());
}

QRect ControlBase_CL::GetRectInParent() const {
  return Widget().geometry();
}

int ControlBase_CL::Width() const {
  return Widget().width();
}

int ControlBase_CL::Height() const {
  return Widget().height();
}

void ControlBase_CL::MoveX(int x) {
  // MoveX and MoveY keep the other coordinate from the widget's present position.
  Widget().move(x, Widget().y());
}

void ControlBase_CL::MoveY(int y) {
  Widget().move(Widget().x(), y);
}

void ControlBase_CL::Move(int x, int y) {
  Widget().move(x, y);
}

void ControlBase_CL::Resize(int width, int height) {
  Widget().resize(width, height);
}

void ControlBase_CL::Hide() {
  Widget().hide();
}

void ControlBase_CL::Enable(bool enabled) {
  Widget().setEnabled(enabled);
}

} // namespace lumicrate::ui
