// The icon button and the support button both open the support site; the check box is stored
// as "notify" in VERSION.
#include "ui/settings/PropAppVersion_CL.h"

#include <QApplication>
#include <algorithm>

#include "app/Product.h"
#include "app/SettingsPages.h"
#include "platform/DesktopSeams.h"
#include "ui/framework/Controls.h"

namespace lumicrate::ui {
namespace {

// The space between the stacked controls, used both when laying them out and when SizeNeeded
// measures them.
constexpr int kGap = 4;
constexpr int kIconSize = 36;
// The icon button's side, and how far it moves right of the column the other stacked controls
// keep.
constexpr int kIconShift = 8;
const QString kNotice = QStringLiteral("バージョンアップの通知をしない");
const QString kVersion = QStringLiteral("Version : ") + QStringLiteral(LUMICRATE_VERSION);
const QString kSpacer = QStringLiteral("\u3000");
const QString kSupportText = QStringLiteral("サポートサイトへ");
const QString kSupportButton = QStringLiteral("\u3000\u3000サポートサイトへ\u3000\u3000");
const QString kNoticeGroup = QStringLiteral("バージョンアップの通知");
const QString kInformationGroup = QStringLiteral("バージョン情報");

// With a tall font the stack below the icon reaches past 8 ch; the group box then grows to
// keep it inside.
int InformationHeight(int stackBottom, int ch) {
  // The information group box starts at 4 ch, so its height must reach the stack's bottom plus
  // half a ch: with ch 16 and stackBottom 150 this is 150 + 8 − 64 = 94, less than 8 × 16 = 128,
  // so 128 stays.
  return std::max(8 * ch, stackBottom + ch / 2 - 4 * ch);
}

} // namespace

// Every command of the factory's controls goes to OnCommand, which tells them apart by the
// controls' ids.
PropAppVersion_CL::PropAppVersion_CL(Inifile_CL& settings, DesktopShell& shell)
    : settings_(settings), shell_(shell), factory_(ControlFactory_CL::kFirstId, [this](int id) { OnCommand(id); }) {}

void PropAppVersion_CL::OnInitDialog() {
  SetText(QStringLiteral("バージョン表示"));
  const Metrics metrics = LayoutMetrics();
  const int cw = metrics.cw;
  const int ch = metrics.ch;
  // The check box sits ch down, inside the notice group box at the top of the page.
  notice_ = factory_.CreateCheckBox(this, kNotice, cw / 2, ch, false);
  icon_ = factory_.CreateButton(this, QStringLiteral("OK"), cw / 2, 0);
  factory_.CreateStatic(this, kVersion, cw / 2, 0);
  factory_.CreateStatic(this, kSpacer, 0, 0);
  factory_.CreateStatic(this, kSupportText, cw / 2, 0);
  support_ = factory_.CreateButton(this, kSupportButton, cw, 0);
  factory_.CreateGroupBox(this, kNoticeGroup, metrics.width, 3 * ch, 0, 0);
  // Created 8 ch high at 4 ch from the top; its height is set again once the stack's real bottom
  // is known.
  const int information = factory_.CreateGroupBox(this, kInformationGroup, metrics.width, 8 * ch, 0, 4 * ch);

  // An icon button: the program's icon alone, without a frame, its text only for accessibility.
  auto& icon = factory_.GetAs<Button_CL>(icon_);
  icon.Resize(kIconSize, kIconSize);
  icon.setFlat(true);
  // The caption "OK" given at creation becomes the accessible name before the visible text is
  // cleared.
  icon.setAccessibleName(icon.text());
  icon.setText(QString());
  icon.setIcon(QApplication::windowIcon());
  icon.setIconSize(QSize(32, 32));

  factory_.GetAs<CheckBox_CL>(notice_).SetCheck(UpdateNoticesOff(settings_));
  // Stacks the controls from the icon to the support button starting 5 ch down, below the
  // information group's title at 4 ch.
  factory_.StackVertically(icon_, support_, 5 * ch, kGap);
  // Shifted after stacking, so only the icon leaves the column the other stacked controls share.
  icon.MoveX(icon.GetRectInParent().x() + kIconShift);
  // bottom() is the last pixel row of the button, so adding 1 gives the first row below it.
  const int stackBottom = factory_.Get(support_).GetRectInParent().bottom() + 1;
  factory_.Get(information).Resize(metrics.width, InformationHeight(stackBottom, ch));
}

QSize PropAppVersion_CL::SizeNeeded(int cw, int ch) const {
  const QFont& font = this->font();
  const QSize texts[] = {StaticText_CL::SizeFor(font, kVersion), StaticText_CL::SizeFor(font, kSpacer),
                         StaticText_CL::SizeFor(font, kSupportText)};
  const QSize button = Button_CL::SizeFor(font, kSupportButton);
  // Mirrors the layout: the stack starts at 5 ch and holds the icon, three texts and the button,
  // five controls with four gaps between them.
  int stackBottom = 5 * ch + kIconSize + button.height() + 4 * kGap;
  for (const QSize& text : texts) {
    stackBottom += text.height();
  }
  // Whatever stands cw / 2 in from the left has as much room on its right.
  const int right = cw / 2;
  // The spacer, texts[1], stands at x 0 and gets no margins; the icon's width includes its shift
  // to the right.
  const int width =
      std::max({cw / 2 + CheckBox_CL::SizeFor(font, kNotice).width() + right, cw / 2 + kIconShift + kIconSize + right,
                cw / 2 + texts[0].width() + right, texts[1].width(), cw / 2 + texts[2].width() + right,
                cw + button.width() + right, GroupBox_CL::MinimumWidth(font, kNoticeGroup),
                GroupBox_CL::MinimumWidth(font, kInformationGroup)});
  // The information group box starts at 4 ch, so this sum is its bottom edge.
  return {width, 4 * ch + InformationHeight(stackBottom, ch)};
}

void PropAppVersion_CL::OnCommand(int id) {
  // A click on the check box only enables the sheet's 適用 button; its state is read in Apply.
  if (id == factory_.Get(notice_).Id()) {
    Changed();
  } else if (id == factory_.Get(icon_).Id() || id == factory_.Get(support_).Id()) {
    shell_.OpenWithShell(kSupportAddress);
  }
}

void PropAppVersion_CL::Apply(Inifile_CL::Edit_CL& edit) {
  ApplyUpdateNoticesOff(factory_.GetAs<CheckBox_CL>(notice_).GetCheck(), edit);
}

} // namespace lumicrate::ui
