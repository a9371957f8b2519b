// Win32's in-memory templates and dialog procedures have no counterpart here: a dialog is a
// QDialog whose controls are made in OnInitDialog, just before it first shows.
#include "ui/framework/SubClassDialogBase_CL.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/framework/ControlBase_CL.h"
#include "ui/framework/HighDpiHelper_CL.h"

namespace lumicrate::ui {

SubClassDialogBase_CL::SubClassDialogBase_CL(QWidget* owner) : QDialog(owner) {
  // Dialogs start with a close box; a later UseDialogFrame(false) takes it away.
  UseDialogFrame(true);
}

void SubClassDialogBase_CL::UseDialogFrame(bool closeBox) {
  // CustomizeWindowHint with only the title hint leaves no minimise or maximise buttons. The
  // system menu and close button are added only when closeBox is set.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  }
  setWindowFlags(flags);
}

void SubClassDialogBase_CL::Initialise() {
  // The flag makes OnInitDialog run once, so a second DoModal does not make the controls again.
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
}

int SubClassDialogBase_CL::DoModal(QWidget* owner) {
  // The current window flags are passed so that reparenting keeps the dialog a window of its own.
  if (owner != parentWidget()) {
    setParent(owner, windowFlags());
  }
  Initialise();
  return exec();
}

SubClassDialogBase_CL::Metrics SubClassDialogBase_CL::LayoutMetrics() const {
  Metrics metrics;
  metrics.client = ClientRect();
  metrics.width = metrics.client.width();
  metrics.height = metrics.client.height();
  // cw and ch come from the fullwidth W in the screen font, not the dialog's own font, so layouts
  // follow the desktop's default font.
  const QSize w = ControlBase_CL::TextSize(ControlBase_CL::ScreenFont(), QStringLiteral("\uFF37"));
  metrics.cw = w.width();
  metrics.ch = w.height();
  return metrics;
}

QRect SubClassDialogBase_CL::ClientRect() const {
  return ClientArea().rect();
}

int SubClassDialogBase_CL::TextHeight(const QString& text) const {
  return ControlBase_CL::TextSize(font(), text).height();
}

void SubClassDialogBase_CL::CentreOver(QWidget* owner, bool onScreen) {
  QRect area;
  // A minimised owner's frame gives no useful place, so the screen's available area is used
  // instead. Without a screen the area is empty and the dialog goes to the top-left corner.
  if (onScreen || !owner || owner->isMinimized()) {
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    area = screen ? screen->availableGeometry() : QRect();
  } else {
    area = owner->frameGeometry();
  }
  // For example, an area at x 0 that is 1920 wide and a 600-wide dialog give x 660.
  move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void SubClassDialogBase_CL::MoveOuter(int x, int y, int width, int height, bool fixed) {
  // The outer size is kept so that OnFrameChanged can apply it again once the frame's size is
  // known.
  outerSize_ = QSize(width, height);
  fixedSize_ = fixed;
  HighDpiHelper_CL().MoveScaled(*this, x, y, width, height);
  if (fixed) {
    setFixedSize(size());
  }
}

void SubClassDialogBase_CL::OnFrameChanged() {
  // Without an earlier MoveOuter there is no outer size, so a frame change does nothing.
  if (!outerSize_) {
    return;
  }
  const QSize outer = *outerSize_;
  if (fixedSize_) {
    // A fixed dialog's client size is the outer size less the frame. outerSize_ stays set, so
    // every later frame change applies it again.
    setFixedSize(outer - frame_);
  } else if (!frame_.isNull()) {
    // The size waits for the first real frame: an X window manager frames the window a moment
    // after it shows, and until then the frame reads as nothing.
    outerSize_.reset();
  }
  HighDpiHelper_CL::ResizeOuter(*this, outer.width(), outer.height());
}

void SubClassDialogBase_CL::CheckFrame() {
  // The frame is what the window manager adds around the client area. For example, an 820×640
  // frame geometry around an 800×600 dialog gives 20×40.
  const QSize frame = frameGeometry().size() - size();
  if (frame != frame_) {
    frame_ = frame;
    OnFrameChanged();
  }
}

void SubClassDialogBase_CL::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Both a show and a move are checked because the window manager may add or change the frame
  // after either one.
  CheckFrame();
}

void SubClassDialogBase_CL::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  CheckFrame();
}

} // namespace lumicrate::ui
