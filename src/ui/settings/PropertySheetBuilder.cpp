// Pages are built when their tab is first shown, so pages the user never opened store nothing.
// OK and 適用 collect every built page's keys in one edit of the settings file.
#include "ui/settings/PropertySheetBuilder.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "ui/settings/PropertyPage_CL.h"

namespace lumicrate::ui {

PropertySheetBuilder::PropertySheetBuilder(Inifile_CL& settings) : settings_(settings) {}

PropertySheetBuilder::~PropertySheetBuilder() {
  for (PropertyPage_CL* page : pages_) {
    page->sheet_ = nullptr;
    page->setParent(nullptr);
  }
}

void PropertySheetBuilder::AddPage(PropertyPage_CL& page, const QString& title) {
  page.sheet_ = this;
  pages_.push_back(&page);
  titles_.push_back(title);
  built_.push_back(false);
}

QSize PropertySheetBuilder::PageSize() const {
  const Metrics metrics = LayoutMetrics();
  QSize size;
  for (const PropertyPage_CL* page : pages_) {
    size = size.expandedTo(page->SizeNeeded(metrics.cw, metrics.ch));
  }
  // And at least as wide as the tabs, so that every tab's title reads whole.
  if (tabs_) {
    const QMargins margins = PageMargins();
    size.setWidth(std::max(size.width(), tabs_->tabBar()->sizeHint().width() - margins.left() - margins.right()));
  }
  return size;
}

QMargins PropertySheetBuilder::PageMargins() const {
  // Asked for a widget inside a window, which a tab page is: a window gets wider margins.
  QWidget window;
  const QWidget page(&window);
  const QStyle* style = this->style();
  return {style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &page),
          style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, &page),
          style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &page),
          style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &page)};
}

void PropertySheetBuilder::OnInitDialog() {
  tabs_ = new QTabWidget(this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
  apply_ = new QPushButton(QStringLiteral("適用"), this);
  ok_->setDefault(true);
  apply_->setEnabled(false);

  // Every page keeps its own places inside an area of the one size, with the style's margins
  // between it and the tab's frame.
  tabs_->setUsesScrollButtons(false);
  const QMargins margins = PageMargins();
  for (size_t i = 0; i < pages_.size(); ++i) {
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    box->setContentsMargins(margins);
    box->addWidget(pages_[i], 0, Qt::AlignLeft | Qt::AlignTop);
    tabs_->addTab(tab, titles_[i]);
  }
  const QSize pageSize = PageSize();
  for (PropertyPage_CL* page : pages_) {
    page->setFixedSize(pageSize);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {ok_, cancel_, apply_}) {
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok_, &QPushButton::clicked, this, [this] {
    Store(true);
    done(1);
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
  connect(apply_, &QPushButton::clicked, this, [this] { Store(false); });
  connect(tabs_, &QTabWidget::currentChanged, this, &PropertySheetBuilder::OpenPage);
  if (!pages_.empty()) {
    OpenPage(0);
  }
}

int PropertySheetBuilder::Show(QWidget* owner, const QString& caption) {
  SetText(caption);
  return DoModal(owner) == 1 ? 1 : 0;
}

void PropertySheetBuilder::showEvent(QShowEvent* event) {
  SubClassDialogBase_CL::showEvent(event);
  CentreOver(parentWidget(), false);
}

void PropertySheetBuilder::OpenPage(int index) {
  if (index < 0 || static_cast<size_t>(index) >= pages_.size() || built_[static_cast<size_t>(index)]) {
    return;
  }
  built_[static_cast<size_t>(index)] = true;
  pages_[static_cast<size_t>(index)]->Initialise();
}

void PropertySheetBuilder::PageChanged() {
  apply_->setEnabled(true);
}

void PropertySheetBuilder::Store(bool closing) {
  Inifile_CL::Edit_CL edit(settings_);
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (built_[i]) {
      pages_[i]->Apply(edit);
    }
  }
  if (closing && onOk_) {
    onOk_(edit);
  }
  stored_ = edit.Commit();
  apply_->setEnabled(false);
}

} // namespace lumicrate::ui
