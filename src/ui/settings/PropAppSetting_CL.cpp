// Three check boxes in a group box, checked from the context's import switches; applying sets
// the switches and stores them.
#include "ui/settings/PropAppSetting_CL.h"

#include <algorithm>

#include "app/SettingsPages.h"
#include "ui/framework/Controls.h"

namespace lumicrate::ui {
namespace {

// How far the check boxes stand in from the group box's left edge; SizeNeeded keeps the same room
// on the right of the widest box.
constexpr int kIndent = 14;
constexpr int kGap = 4;
// The captions of the photo, movie and sound boxes, in that order; OnInitDialog creates the boxes
// from them and SizeNeeded measures the same texts.
const QString kBoxes[] = {QStringLiteral("写真を取り込む"), QStringLiteral("動画を取り込む"),
                          QStringLiteral("音声を取り込む")};
const QString kGroup = QStringLiteral("整理するファイル");

} // namespace

// Every command from the factory's controls, whichever box sent it, only marks the page changed;
// the boxes are read again only in Apply.
PropAppSetting_CL::PropAppSetting_CL(AppContext& context)
    : context_(context), factory_(ControlFactory_CL::kFirstId, [this](int) { Changed(); }) {}

void PropAppSetting_CL::OnInitDialog() {
  SetText(QStringLiteral("アプリ設定"));
  const Metrics metrics = LayoutMetrics();
  photo_ = factory_.CreateCheckBox(this, kBoxes[0], kIndent, 0, false);
  movie_ = factory_.CreateCheckBox(this, kBoxes[1], kIndent, 0, false);
  sound_ = factory_.CreateCheckBox(this, kBoxes[2], kIndent, 0, false);
  // The group box spans the page width and 6 ch from the top, drawn around the boxes that are
  // stacked from ch down.
  factory_.CreateGroupBox(this, kGroup, metrics.width, 6 * metrics.ch, 0, 0);

  const ImportSwitches switches = CurrentImportSwitches(context_);
  factory_.GetAs<CheckBox_CL>(photo_).SetCheck(switches.photos);
  factory_.GetAs<CheckBox_CL>(movie_).SetCheck(switches.movies);
  factory_.GetAs<CheckBox_CL>(sound_).SetCheck(switches.sounds);
  // Stacks the boxes from photo_ to sound_, the first at ch from the top and kGap between each.
  factory_.StackVertically(photo_, sound_, metrics.ch, kGap);
}

QSize PropAppSetting_CL::SizeNeeded(int /*cw*/, int ch) const {
  int widest = 0;
  // Starts one gap short of ch so that the loop's first added gap puts the first box at ch: with
  // ch 16 and boxes 20 high it ends at 12 + 3 × 24 = 84, and the group's 6 × 16 = 96 still wins.
  int bottom = ch - kGap;
  for (const QString& text : kBoxes) {
    const QSize box = CheckBox_CL::SizeFor(font(), text);
    widest = std::max(widest, box.width());
    bottom += kGap + box.height();
  }
  // The boxes stand as far in from the group's right edge as from its left one.
  return {std::max(kIndent + widest + kIndent, GroupBox_CL::MinimumWidth(font(), kGroup)), std::max(6 * ch, bottom)};
}

void PropAppSetting_CL::Apply(Inifile_CL::Edit_CL& edit) {
  // The fields are filled in the order photos, movies, sounds, the same order as the boxes.
  const ImportSwitches switches{factory_.GetAs<CheckBox_CL>(photo_).GetCheck(),
                                factory_.GetAs<CheckBox_CL>(movie_).GetCheck(),
                                factory_.GetAs<CheckBox_CL>(sound_).GetCheck()};
  ApplyImportSwitches(switches, context_, edit);
}

} // namespace lumicrate::ui
