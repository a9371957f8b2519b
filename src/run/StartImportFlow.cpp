// The window only shows what this decides; tests drive it with a recording window, so every
// rule of the start of a run is reached without one.
#include "run/StartImportFlow.h"

#include "app/ActivityLog.h"
#include "app/AppContext.h"
#include "app/Inifile_CL.h"
#include "app/Product.h"
#include "device/NoticeSink.h"
#include "import/DestinationLayout.h"
#include "platform/DesktopSeams.h"
#include "platform/SleepInhibitor_CL.h"
#include "run/MainWindowRules.h"

namespace lumicrate {
namespace {

// The window's run state for the life of one flow: not ready from the start, ready again at
// every way out, once the window has taken in what arrived meanwhile.
class NotReadyWhileStarting {
public:
  NotReadyWhileStarting(AppContext& context, StartImportWindow& window) : context_(context), window_(window) {
    context_.ReadyForImport = 0;
  }
  ~NotReadyWhileStarting() {
    window_.BeforeReady();
    context_.ReadyForImport = 1;
  }
  NotReadyWhileStarting(const NotReadyWhileStarting&) = delete;
  NotReadyWhileStarting& operator=(const NotReadyWhileStarting&) = delete;

private:
  AppContext& context_;
  StartImportWindow& window_;
};

} // namespace

HRESULT StartImportFlow(AppContext& context, const std::string& outputField, const StartImportSeams& seams) {
  const NotReadyWhileStarting busy(context, seams.window);
  context.OutputFormatType = kNestedDayLayout;
  context.OutputFolder = RemoveOneTrailingSeparator(outputField);
  if (context.OutputFolder.empty()) {
    seams.window.Inform(kNoOutputFolderText, kNoticeCaption, NoticeIcon::Exclamation);
    Log().Write("%s", kNoOutputFolderText);
    return E_FAIL;
  }
  seams.settings.WriteString("APP_INFO", "OutputFolder", context.OutputFolder.string());
  seams.settings.WriteInt("APP_INFO", "OutputFormatType", kNestedDayLayout);

  if (context.Mode != ImportMode::Album &&
      !seams.window.AskYesNo(ImportConfirmationText(context.Mode, context.SourceFolder.string(), context.DeviceName),
                             kStartQuestionCaption)) {
    return E_FAIL;
  }

  SelectedRunReport report;
  HRESULT result = E_ABORT;
  {
    // A laptop closing its lid mid-run must not leave a card half imported.
    const SleepInhibitor_CL awake(kProgramTitle, "写真の取り込み中");
    result = seams.window.RunWithProgress(report);
  }

  const std::string done = RunEndText(context.Mode, result, report);
  // A person working in another program hears of the end too, not only from the box.
  if (!seams.window.InFront()) {
    seams.notifier.Notify(kProgramTitle, kNoticeCaption, done.substr(0, done.find("\r\n")));
  }
  seams.window.Inform(done, kNoticeCaption, Failed(result) ? NoticeIcon::Exclamation : NoticeIcon::Information);
  // A failed album run may have left the pages of an earlier run; they are not this run's.
  if (context.Mode == ImportMode::Album && Succeeded(result)) {
    seams.shell.OpenWithShell(AlbumIndexPath(context.OutputFolder.string()).string());
  }
  return result;
}

} // namespace lumicrate
