// The start of a run as the desktop program makes it, with a recording window in place of the
// real one: the output folder check, the stored keys, the question, the run kept awake, the
// end told in a box and, away from the program, a notification, and the finished album opened.
#include <deque>
#include <functional>
#include <gtest/gtest.h>

#include "app/Inifile_CL.h"
#include "import/ImportFixtures.h"
#include "platform/DesktopSeams.h"
#include "run/StartImportFlow.h"
#include "support/DeviceFixture.h"
#include "support/TestBus.h"

namespace lumicrate {
namespace {

// Win32 code 5 in HRESULT form, used as the result of a failed run.
constexpr HRESULT kAccessDenied = HResultFromWin32(5);

constexpr char kQuestionEnd[] = "写真、動画ファイルの取り込みを開始しますか？\r\n\r\n"
                                "(iPhoneの場合は、「このコンピュータを信頼しますか？」とiPhoneに表示されていますので、"
                                "「信頼」を選択しておいてください。)\r\n";

// Records what the flow shows, answers its questions from a queue (none left: "no"), and runs
// what the test gives in place of the progress window.
class RecordingWindow : public StartImportWindow {
public:
  // Keeps the context by reference, so each recorded call also records ReadyForImport at that
  // moment.
  explicit RecordingWindow(const AppContext& context) : context_(context) {}

  void Inform(const std::string& text, const std::string& caption, NoticeIcon icon) override {
    Note(std::string(icon == NoticeIcon::Exclamation ? "exclamation " : "information ") + caption + ": " + text);
  }
  // Takes the next answer off the queue; an empty queue answers no without failing.
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    Note("ask " + caption + ": " + text);
    const bool yes = !answers.empty() && answers.front();
    if (!answers.empty()) {
      answers.pop_front();
    }
    return yes;
  }
  HRESULT RunWithProgress(SelectedRunReport& report) override {
    Note("run");
    return run ? run(report) : S_OK;
  }
  bool InFront() override { return inFront; }
  void BeforeReady() override { Note("before ready"); }

  std::deque<bool> answers;
  std::function<HRESULT(SelectedRunReport&)> run;
  bool inFront = true;
  std::vector<std::string> shown;
  // ReadyForImport at each of the calls above, in order.
  std::vector<int> readyAt;

private:
  void Note(const std::string& what) {
    shown.push_back(what);
    readyAt.push_back(context_.ReadyForImport);
  }
  const AppContext& context_;
};

// Each notification is kept as one string: app name, summary and body joined by spaces.
class RecordingNotifier : public DesktopNotifier {
public:
  void Notify(const std::string& appName, const std::string& summary, const std::string& body) override {
    shown.push_back(appName + " " + summary + " " + body);
  }
  std::vector<std::string> shown;
};

class RecordingShell : public DesktopShell {
public:
  void OpenWithShell(const std::string& fileOrAddress) override { opened.push_back(fileOrAddress); }
  std::vector<std::string> opened;
};

class StartImportFlowTest : public test::ImportTest {
protected:
  // The layout starts at 3, so the tests can see the flow store and set 13 itself.
  void SetUp() override {
    ImportTest::SetUp();
    context.OutputFormatType = 3;
    context.TempFolder = DataFolder() / "tmp";
  }

  // The field text is the output folder as typed; the seams are bundled anew on each call.
  HRESULT Start(const std::string& field) {
    return StartImportFlow(context, field, {window, Settings(), shell, notifier});
  }
  // The defaults "(none)" and -1 show whether the flow wrote the keys at all.
  std::string StoredFolder() const { return Settings().GetString("APP_INFO", "OutputFolder", "(none)"); }
  std::int32_t StoredLayout() const { return Settings().GetInt("APP_INFO", "OutputFormatType", -1); }

  RecordingWindow window{context};
  RecordingNotifier notifier;
  RecordingShell shell;
};

TEST_F(StartImportFlowTest, AnEmptyOutputFieldSaysSoStoresNothingAndRunsNothing) {
  context.SelectFolder(dir / "card");
  EXPECT_EQ(Start(""), E_FAIL);
  EXPECT_EQ(window.shown,
            (std::vector<std::string>{"exclamation お知らせ: 出力先フォルダを指定してください。", "before ready"}));
  // ReadyForImport is 0 from the first box through BeforeReady and set back to 1 only after, so
  // nothing can start meanwhile.
  EXPECT_EQ(window.readyAt, (std::vector<int>{0, 0}));
  EXPECT_EQ(context.ReadyForImport, 1);
  EXPECT_EQ(StoredFolder(), "(none)");
  EXPECT_EQ(StoredLayout(), -1);
  EXPECT_NE(LogText().find("出力先フォルダを指定してください。"), std::string::npos);
}

TEST_F(StartImportFlowTest, TheQuestionNamesTheFolderOrTheDeviceAndNoRunsNothingAfterStoringBothKeys) {
  const struct {
    ImportMode mode;
    std::string firstLine;
  } cases[] = {
      {ImportMode::Folder, "フォルダ\"/media/card\"が選択されました。\r\n"},
      {ImportMode::Drive, "デバイス\"Card Reader(/media/card)\"が接続されました。\r\n"},
      {ImportMode::Device, "デバイス\"Apple iPhone\"が接続されました。\r\n"},
  };
  for (const auto& c : cases) {
    context.Mode = c.mode;
    context.SourceFolder = "/media/card";
    context.DeviceName = c.mode == ImportMode::Device ? "Apple iPhone" : "Card Reader(/media/card)";
    window.shown.clear();
    window.readyAt.clear();
    // The field ends in two separators; with no queued answer the question is declined, so the
    // flow returns E_FAIL after the keys are already stored.
    EXPECT_EQ(Start((dir / "out//").string()), E_FAIL);
    EXPECT_EQ(window.shown, (std::vector<std::string>{"ask 写真＆動画の取り込みの開始: " + c.firstLine + kQuestionEnd,
                                                      "before ready"}));
    EXPECT_EQ(window.readyAt, (std::vector<int>{0, 0})) << "an arrival while the question is open starts nothing";
    EXPECT_EQ(context.ReadyForImport, 1);
    // One trailing separator goes; the layout is always year, month and day.
    EXPECT_EQ(StoredFolder(), (dir / "out/").string());
    EXPECT_EQ(context.OutputFolder, dir / "out/");
    EXPECT_EQ(StoredLayout(), 13);
    EXPECT_EQ(context.OutputFormatType, 13);
  }
  EXPECT_TRUE(notifier.shown.empty());
  // A declined run notifies nothing and never creates the output folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

TEST_F(StartImportFlowTest, AYesRunsTheImportTheWindowShowsAndTellsHowItEnded) {
  test::MakePhoto(dir / "card/DCIM/100/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  context.SelectFolder(dir / "card");
  EXPECT_EQ(context.DeviceName, "フォルダ指定");
  window.answers = {true};
  test::RecordingNotices notices;
  // The run is the real selected import, so the end box reflects a real report.
  window.run = [&](SelectedRunReport& report) {
    test::RecordingProgress progress;
    return RunSelectedImport(context, progress, notices, {}, &report);
  };
  EXPECT_EQ(Start((dir / "out").string()), S_OK);
  // The order is question, run, end box, then BeforeReady, all with ReadyForImport at 0.
  ASSERT_EQ(window.shown.size(), 4u);
  EXPECT_EQ(window.shown[0].rfind("ask 写真＆動画の取り込みの開始: フォルダ\"" + (dir / "card").string() + "\"", 0),
            0u);
  EXPECT_EQ(window.shown[1], "run");
  EXPECT_EQ(window.shown[2], "information お知らせ: 写真の取り込みが完了しました。");
  EXPECT_EQ(window.shown[3], "before ready");
  EXPECT_EQ(window.readyAt, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(context.ReadyForImport, 1);
  EXPECT_EQ(test::FilesUnder(dir / "out"), (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG"}));
  EXPECT_TRUE(shell.opened.empty()) << "only an album is opened";
}

TEST_F(StartImportFlowTest, AnAlbumIsStartedWithoutAQuestionAndOpenedOnlyWhenItWasBuilt) {
  const struct {
    HRESULT result;
    std::string box;
    bool opened;
  } cases[] = {
      {S_OK, "information お知らせ: 写真一覧の生成が完了しました。", true},
      {kAccessDenied, "exclamation お知らせ: 写真一覧の生成に失敗しました。", false},
  };
  for (const auto& c : cases) {
    context.Mode = ImportMode::Album;
    window.shown.clear();
    shell.opened.clear();
    // Album mode asks nothing: the run comes first, and Start returns the run's result unchanged.
    // Only success opens PhotoAlbum/index.html under the output folder.
    window.run = [&](SelectedRunReport&) { return c.result; };
    EXPECT_EQ(Start((dir / "out/").string()), c.result);
    ASSERT_EQ(window.shown.size(), 3u);
    EXPECT_EQ(window.shown[0], "run");
    EXPECT_EQ(window.shown[1].rfind(c.box, 0), 0u) << window.shown[1];
    EXPECT_EQ(shell.opened, c.opened ? std::vector<std::string>{(dir / "out/PhotoAlbum/index.html").string()}
                                     : std::vector<std::string>{});
  }
}

// A notification is sent only when the window is not in front; its body is the end text's first
// line, so a failure's code is left out.
TEST_F(StartImportFlowTest, AwayFromTheProgramTheEndIsAlsoNotifiedWithItsFirstLine) {
  const struct {
    bool inFront;
    HRESULT result;
    std::vector<std::string> notified;
  } cases[] = {
      {true, S_OK, {}},
      {true, kAccessDenied, {}},
      {false, S_OK, {"ルミクレート お知らせ 写真の取り込みが完了しました。"}},
      {false, kAccessDenied, {"ルミクレート お知らせ 写真の取り込みに失敗しました。"}},
  };
  for (const auto& c : cases) {
    context.SelectFolder(dir / "card");
    window.answers = {true};
    window.inFront = c.inFront;
    window.run = [&](SelectedRunReport&) { return c.result; };
    notifier.shown.clear();
    EXPECT_EQ(Start((dir / "out").string()), c.result);
    EXPECT_EQ(notifier.shown, c.notified);
  }
}

TEST_F(StartImportFlowTest, TheMachineIsKeptAwakeForTheRunAlone) {
  const test::TestBus bus;
  if (bus.Address().empty()) {
    GTEST_SKIP() << "dbus-daemon could not be started (package dbus)";
  }
  const test::LogindStandIn logind(bus.Address());
  ASSERT_TRUE(logind.Ready());
  const test::ScopedBusAddress address(bus.Address());
  context.SelectFolder(dir / "card");
  // A declined question ends the flow before any inhibit call.
  window.answers = {false};
  EXPECT_EQ(Start((dir / "out").string()), E_FAIL);
  EXPECT_TRUE(logind.Calls().empty()) << "no lock for a run that was declined";

  bool heldDuringRun = false;
  window.answers = {true};
  // Looked at from inside the run, the lock must already be held.
  window.run = [&](SelectedRunReport&) {
    heldDuringRun = logind.Held();
    return S_OK;
  };
  EXPECT_EQ(Start((dir / "out").string()), S_OK);
  EXPECT_TRUE(heldDuringRun);
  // Exactly one inhibit call, for sleep, blocking, with the app name and the reason; afterwards
  // the lock is let go.
  EXPECT_EQ(logind.Calls(), std::vector<std::string>{"sleep ルミクレート 写真の取り込み中 block"});
  EXPECT_TRUE(logind.Released()) << "the lock goes with the run";
}

} // namespace
} // namespace lumicrate
