// The desktop program's start of an import or album run, without its window: the output folder
// check, the two stored keys, the question, the run kept awake, and how its end is told.
#pragma once

#include <string>

#include "platform/HResult.h"
#include "run/SelectedRun.h"

namespace lumicrate {

class AppContext;
class DesktopNotifier;
class DesktopShell;
class Inifile_CL;

inline constexpr char kNoOutputFolderText[] = "出力先フォルダを指定してください。";
inline constexpr char kStartQuestionCaption[] = "写真＆動画の取り込みの開始";

enum class NoticeIcon { Information, Exclamation };

// What the flow asks of the window it runs in. Each call returns once the person has seen or
// answered it.
class StartImportWindow {
public:
  virtual ~StartImportWindow() = default;
  // A box with an OK button over the window.
  virtual void Inform(const std::string& text, const std::string& caption, NoticeIcon icon) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // RunSelectedImport for the context behind the progress window; its result and report once
  // the window has closed.
  virtual HRESULT RunWithProgress(SelectedRunReport& report) = 0;
  // Whether the program is the one the person works in now.
  virtual bool InFront() = 0;
  // Just before the program is ready for the next import again: whatever arrived meanwhile is
  // taken in, so that it starts nothing.
  virtual void BeforeReady() = 0;
};

struct StartImportSeams {
  StartImportWindow& window;
  Inifile_CL& settings;
  DesktopShell& shell;
  DesktopNotifier& notifier;
};

// Starts what Mode, SourceFolder and DeviceName of the context ask for, into the folder the
// output field gives (one trailing "/" removed), always in the year/month/day layout: stores
// both in the settings, asks before an import (not before an album), keeps the machine awake
// during the run and tells how it ended, with a notification too when the program is not in
// front; a finished album is opened. ReadyForImport is 0 from the start to the end. The run's
// result; E_FAIL when the field is empty or the person said no.
HRESULT StartImportFlow(AppContext& context, const std::string& outputField, const StartImportSeams& seams);

} // namespace lumicrate
