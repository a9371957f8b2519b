// The folder run on real card trees: candidates, counts, log lines and progress, repeat runs,
// the stop at a failed copy, the walker's rules, and two runs into one output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "ImportFixtures.h"
#include "app/Inifile_CL.h"
#include "app/Progress_CL.h"
#include "import/DestinationLayout.h"
#include "import/FolderImportRun.h"
#include "import/MyFindFile_CL.h"
#include "platform/WorkerPool.h"

namespace lumicrate {
namespace {

using test::ImportTest;

// Fixture for whole folder runs. It keeps a read position in the run log, so each test can check
// only the lines that one run wrote.
class FolderImportRunTest : public ImportTest {
protected:
  // The messages of the log lines written since the last call, without their time prefix.
  std::vector<std::string> NewLogLines() {
    const std::string text = LogText();
    std::vector<std::string> lines;
    // Each log line ends in "\r\n" and starts with a 26-byte time prefix, so the message is the
    // text between those two. The loop starts at logRead_, so lines that an earlier call returned
    // are not read again.
    for (size_t at = logRead_; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at + 26, end - at - 26));
      at = end + 2;
    }
    // Moving the mark to the end of the text makes the next call return only lines written after
    // this one.
    logRead_ = text.size();
    return lines;
  }

  HRESULT Run(const std::filesystem::path& source, const std::filesystem::path& output,
              test::RecordingProgress& progress, ImportReport& report) {
    // Throws away the lines already logged, so the NewLogLines call after the run returns only
    // this run's lines.
    NewLogLines();
    return FolderImportRun(context, progress, source, output, &report);
  }

  // Byte offset into LogText() where the unread lines begin; 0 means nothing has been read yet.
  size_t logRead_ = 0;
};

// The three count lines that a finished run logs, in this order: input files n, duplicates, then
// copied files. The padding keeps the "=" signs lined up, and the comparisons match it exactly.
std::vector<std::string> CountLines(int n, int duplicates, int copied) {
  return {"入力ファイルの数   = " + std::to_string(n), "重複ファイルの数   = " + std::to_string(duplicates),
          "コピーファイルの数 = " + std::to_string(copied)};
}

// The MOV has no EXIF, so its date folder comes from its modified time, which is set to
// 2015-06-22. The THM and XML files are not candidates, so the input count is 2 and not 4.
TEST_F(FolderImportRunTest, CardIsCopiedOnceThenFoundAgainAsDuplicates) {
  const auto card = dir / "card";
  const auto output = dir / "Photos";
  context.OutputFormatType = 13;
  test::MakePhoto(card / "DCIM/100CANON/IMG_0001.JPG", "2015:06:21 14:03:09", 1);
  test::WriteBytes(card / "DCIM/100CANON/MVI_0002.MOV", std::string(3000, 'v'));
  test::SetModified(card / "DCIM/100CANON/MVI_0002.MOV", 2015, 6, 22);
  test::WriteBytes(card / "DCIM/100CANON/MVI_0002.THM", "thumbnail");
  test::WriteBytes(card / "PRIVATE/INDEX.XML", "<x/>");

  // Both passes use the same output folder, so pass 2 finds the copies that pass 1 made.
  for (const int pass : {1, 2}) {
    SCOPED_TRACE(pass);
    test::RecordingProgress progress;
    ImportReport report;
    ASSERT_EQ(Run(card, output, progress, report), S_OK);
    // Pass 1 gives 2 inputs, 0 duplicates and 2 copied. Pass 2 finds both files again, so it gives
    // 2, 2 and 0.
    EXPECT_EQ(NewLogLines(), pass == 1 ? CountLines(2, 0, 2) : CountLines(2, 2, 0));
    EXPECT_EQ(report.inputFiles, 2);
    EXPECT_EQ(progress.GetTotal(), 2);
    EXPECT_EQ(progress.GetPosition(), 2);
    // Each candidate moves the progress on by one, and its text shows position / total.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"写真の取り込み中( 1 / 2 )", "写真の取り込み中( 2 / 2 )"}));
    // The listing is the same after both passes, so pass 2 adds no file.
    EXPECT_EQ(test::FilesUnder(output),
              (std::vector<std::string>{"2015年/06月/21日/IMG_0001.JPG", "2015年/06月/22日/MVI_0002.MOV"}));
  }
}

// A source that does not exist and an empty source are handled alike. Both give S_OK, zero counts,
// a total of 0 and no progress text.
TEST_F(FolderImportRunTest, NothingToImportLeavesTheTotalAtZero) {
  for (const char* source : {"missing", "empty"}) {
    std::filesystem::create_directories(dir / "empty");
    test::RecordingProgress progress;
    ImportReport report;
    EXPECT_EQ(Run(dir / source, dir / "out", progress, report), S_OK);
    EXPECT_EQ(NewLogLines(), CountLines(0, 0, 0)) << source;
    EXPECT_EQ(progress.GetTotal(), 0);
    EXPECT_TRUE(progress.texts.empty());
  }
}

// A and B hold the same bytes, so B is one duplicate. C has the same name but other content, so it
// is copied under the numbered name. That gives 3 inputs, 1 duplicate and 2 copied.
TEST_F(FolderImportRunTest, SameContentTwiceAndSameNameWithOtherContent) {
  const auto card = dir / "card";
  context.OutputFormatType = 3;
  test::MakePhoto(card / "A/IMG_0001.JPG", "2015:06:21 10:00:00", 1);
  std::filesystem::create_directories(card / "B");
  std::filesystem::copy_file(card / "A/IMG_0001.JPG", card / "B/IMG_0001.JPG");
  test::MakePhoto(card / "C/IMG_0001.JPG", "2015:06:21 11:00:00", 2);
  test::RecordingProgress progress;
  ImportReport report;
  ASSERT_EQ(Run(card, dir / "out", progress, report), S_OK);
  EXPECT_EQ(NewLogLines(), CountLines(3, 1, 2));
  // The listing is sorted, and "(" sorts before ".", so the numbered name comes first.
  EXPECT_EQ(test::FilesUnder(dir / "out"),
            (std::vector<std::string>{"2015-06/IMG_0001(1).JPG", "2015-06/IMG_0001.JPG"}));
}

TEST_F(FolderImportRunTest, LongNamesThatCollideGetANumberedNameThatFits) {
  const auto card = dir / "card";
  context.OutputFormatType = 3;
  std::string name;
  for (int i = 0; i < 83; ++i) {
    name += "写";
  }
  // Each character is 3 bytes, so 83 × 3 + 4 = 253 bytes. The colliding copy is cut to 82
  // characters: 246 + 7 bytes for "(1).JPG" makes 253.
  name += ".JPG"; // 253 bytes: "(1)" would pass the limit
  test::MakePhoto(card / "A" / name, "2015:06:21 10:00:00", 1);
  test::MakePhoto(card / "B" / name, "2015:06:21 11:00:00", 2);
  test::MakePhoto(card / "C/IMG_0003.JPG", "2015:06:22 11:00:00", 3);
  test::RecordingProgress progress;
  ImportReport report;
  ASSERT_EQ(Run(card, dir / "out", progress, report), S_OK);
  // Layout 3 files day 22 into the same 2015-06 folder, so all three end up side by side.
  EXPECT_EQ(report.copiedFiles, 3) << "the files after the long one are not held up";
  std::vector<std::string> expected{"2015-06/IMG_0003.JPG", "2015-06/" + name,
                                    "2015-06/" + name.substr(0, 82 * 3) + "(1).JPG"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(test::FilesUnder(dir / "out"), expected);
}

TEST_F(FolderImportRunTest, ThreadsChangeNoNameCountOrLogLine) {
  const auto card = dir / "card";
  context.OutputFormatType = kNestedDayLayout;
  // Same names with other content (numbered names), same content under other names and in
  // other folders (duplicates), content already in the output, and a file without EXIF.
  for (int k = 0; k < 12; ++k) {
    // Twelve photos with distinct content. Even k gets 2015:06:20 and odd k gets 2015:06:21.
    test::MakePhoto(dir / "photos" / (std::to_string(k) + ".jpg"), "2015:06:2" + std::to_string(k % 2) + " 10:00:00",
                    k);
  }
  // 40 card files spread over F0..F4, eight names each, with content i % 12. For example, i = 0,
  // 12, 24 and 36 all carry photo 0, and each folder reuses the names IMG_0000..IMG_0007.
  for (int i = 0; i < 40; ++i) {
    const auto path = card / ("F" + std::to_string(i / 8)) / ("IMG_000" + std::to_string(i % 8) + ".JPG");
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(dir / "photos" / (std::to_string(i % 12) + ".jpg"), path);
  }
  // An empty date string gives the file without EXIF.
  test::MakePhoto(card / "F9" / "IMG_0001.JPG", "", 1);
  // The template already holds photo 0, so every card copy of it is a duplicate.
  std::filesystem::create_directories(dir / "template" / "2015年/06月/20日");
  std::filesystem::copy_file(dir / "photos" / "0.jpg", dir / "template" / "2015年/06月/20日/IMG_0000.JPG");
  // Card files named IMG_0001 are i = 1, 9, 17, 25 and 33, which carry photos 1, 9, 5, 1 and 9.
  // All of these are odd, so they fall on June 21. There they meet this IMG_0001 with other
  // content, which forces a numbered name.
  test::MakePhoto(dir / "template" / "2015年/06月/21日/IMG_0001.JPG", "2015:06:21 10:00:00", 999);

  struct Outcome {
    HRESULT result;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> texts;
    ImportReport report;
  };
  const auto run = [&](int threads) {
    const auto output = dir / ("out" + std::to_string(threads));
    // Each run starts from its own copy of the template, so both runs see the same output before
    // they begin.
    std::filesystem::copy(dir / "template", output, std::filesystem::copy_options::recursive);
    context.ImportThreads = threads;
    Outcome outcome;
    test::RecordingProgress progress;
    outcome.result = Run(card, output, progress, outcome.report);
    outcome.log = NewLogLines();
    for (const auto& file : test::FilesUnder(output)) {
      outcome.files.emplace_back(file, test::ReadBytes(output / file));
    }
    outcome.texts = progress.texts;
    return outcome;
  };
  // The single-thread run is the reference. The four-thread run must match its result, log, files
  // with their bytes, progress texts and counts.
  const Outcome serial = run(1);
  const Outcome threaded = run(4);
  ASSERT_EQ(serial.result, S_OK);
  EXPECT_EQ(threaded.result, serial.result);
  EXPECT_EQ(threaded.log, serial.log);
  EXPECT_EQ(threaded.files, serial.files);
  EXPECT_EQ(threaded.texts, serial.texts);
  EXPECT_EQ(threaded.report.copiedFiles, serial.report.copiedFiles);
  EXPECT_EQ(threaded.report.duplicates, serial.report.duplicates);
  EXPECT_GT(serial.report.duplicates, 10);
  // The two template files plus every copy the run made.
  EXPECT_EQ(serial.files.size(), 2u + static_cast<size_t>(serial.report.copiedFiles));
  EXPECT_TRUE(std::any_of(serial.files.begin(), serial.files.end(),
                          [](const auto& file) { return file.first.find("(1).JPG") != std::string::npos; }));
}

// Layout 4 makes one day folder per file, named 2015-06-01 to 2015-06-05.
TEST_F(FolderImportRunTest, AFailedCopyEndsTheRunAtThatFile) {
  const auto card = dir / "card";
  const auto output = dir / "out";
  context.OutputFormatType = 4;
  for (int i = 1; i <= 5; ++i) {
    test::MakePhoto(card / ("IMG_000" + std::to_string(i) + ".JPG"), "2015:06:0" + std::to_string(i) + " 10:00:00", i);
  }
  // The third candidate in listing order finds its date folder's name taken by a file.
  std::vector<CandidateFile> order;
  // The walk and DateCandidates are run here only to learn which path the run will handle third,
  // and what its day is.
  MyFindFile_CL finder(context, order);
  finder.Walk(card, true);
  WorkerPool pool(0);
  DateCandidates(context, order, pool);
  ASSERT_EQ(order.size(), 5u);
  std::filesystem::create_directories(output);
  // Writing a file where that day folder should go makes its creation fail with 267.
  const auto blocked = output / ("2015-06-0" + std::to_string(order[2].captureDate.day));
  test::WriteBytes(blocked, "a file where the folder should be");

  test::RecordingProgress progress;
  ImportReport report;
  EXPECT_EQ(Run(card, output, progress, report), HResultFromWin32(267));
  // 267 is 0x10B, so the HRESULT is logged as 0x8007010b. The run logs the input count, then the
  // failure with its source and destination. No duplicate or copied count follows, because the run
  // stops there.
  EXPECT_EQ(NewLogLines(),
            (std::vector<std::string>{
                "入力ファイルの数   = 5", "ファイルのコピーに失敗しました。 0x8007010b", "コピー元 = " + order[2].path,
                "コピー先 = " + (blocked / std::filesystem::path(order[2].path).filename()).string()}));
  // Only the two files before the blocked one were copied, so the position is 2. The output holds
  // those two copies and the blocking file.
  EXPECT_EQ(report.copiedFiles, 2);
  EXPECT_EQ(report.failedSource, order[2].path);
  EXPECT_EQ(progress.GetPosition(), 2);
  EXPECT_EQ(test::FilesUnder(output).size(), 3u) << "two copies and the blocking file";
}

// The files of a card in the order the walker lists them.
std::vector<std::string> ListingOrder(AppContext& context, const std::filesystem::path& card) {
  std::vector<CandidateFile> found;
  MyFindFile_CL finder(context, found);
  finder.Walk(card, true);
  std::vector<std::string> paths;
  for (const CandidateFile& file : found) {
    paths.push_back(file.path);
  }
  return paths;
}

// The failure at the second file must still come after the date lines of the four files behind it.
// Both threads values must give the same log.
TEST_F(FolderImportRunTest, AFailureWhileLaterFilesAreUndatedStillLogsTheirDateLinesBeforeTheCount) {
  const auto card = dir / "card";
  context.OutputFormatType = 4;
  for (int i = 1; i <= 6; ++i) {
    test::MakePhoto(card / ("IMG_000" + std::to_string(i) + ".JPG"), "2015:06:01 10:00:00", i);
  }
  const std::vector<std::string> order = ListingOrder(context, card);
  ASSERT_EQ(order.size(), 6u);
  // The second file cannot be placed; the four after it have an EXIF date no calendar has.
  test::MakePhoto(order[1], "2015:06:02 10:00:00", 2);
  std::vector<std::string> expected;
  for (size_t i = 2; i < order.size(); ++i) {
    // Month 13 is not a valid date, so each of these files takes its date from its modified time,
    // set to 2016-01-i. Each also logs a line quoting the bad EXIF value and the path.
    test::MakePhoto(order[i], "2015:13:01 10:00:00", static_cast<int>(i) + 1);
    test::SetModified(order[i], 2016, 1, static_cast<int>(i));
    expected.push_back("Exif撮影日時エラーの為ファイルの更新日付から取得する = 2015/13/01:10:00:00.000, " + order[i]);
  }
  expected.push_back("入力ファイルの数   = 6");
  for (const int threads : {1, 0}) {
    SCOPED_TRACE(threads);
    const auto output = dir / ("out" + std::to_string(threads));
    const auto blocked = output / "2015-06-02";
    std::filesystem::create_directories(output);
    test::WriteBytes(blocked, "a file where the folder should be");
    context.ImportThreads = threads;
    test::RecordingProgress progress;
    ImportReport report;
    EXPECT_EQ(Run(card, output, progress, report), HResultFromWin32(267));
    std::vector<std::string> lines = expected;
    lines.insert(lines.end(), {"ファイルのコピーに失敗しました。 0x8007010b", "コピー元 = " + order[1],
                               "コピー先 = " + (blocked / std::filesystem::path(order[1]).filename()).string()});
    EXPECT_EQ(NewLogLines(), lines);
    // Only order[0] is placed before order[1] fails.
    EXPECT_EQ(report.copiedFiles, 1);
  }
}

// Removes a file of the card once the run has counted the card.
class RemoveWhenCounted : public test::RecordingProgress {
public:
  explicit RemoveWhenCounted(std::filesystem::path file) : file_(std::move(file)) {}
  // The run calls AddTotal once it has counted the card. Removing the file at that point means it
  // was listed, but is gone when its copy starts.
  void AddTotal(std::int64_t n) override {
    RecordingProgress::AddTotal(n);
    std::filesystem::remove(file_);
  }

private:
  std::filesystem::path file_;
};

// Removing the second file in listing order leaves exactly one copy made before the failure.
TEST_F(FolderImportRunTest, AFileRemovedAfterTheCardWasCountedFailsItsCopy) {
  const auto card = dir / "card";
  context.OutputFormatType = 3;
  for (int i = 1; i <= 3; ++i) {
    test::MakePhoto(card / ("IMG_000" + std::to_string(i) + ".JPG"), "2015:06:21 10:00:00", i);
  }
  const std::vector<std::string> order = ListingOrder(context, card);
  for (const int threads : {1, 0}) {
    SCOPED_TRACE(threads);
    const auto output = dir / ("out" + std::to_string(threads));
    // Its date folder is there already, so nothing is staged before the file goes.
    std::filesystem::create_directories(output / "2015-06");
    const std::string removed = test::ReadBytes(order[1]);
    context.ImportThreads = threads;
    RemoveWhenCounted progress(order[1]);
    ImportReport report;
    // ENOENT is 2, so the log shows the same 0x80070002 that Win32 error 2 gives.
    EXPECT_EQ(Run(card, output, progress, report), HResultFromErrno(ENOENT));
    const std::vector<std::string> lines = NewLogLines();
    // The four lines are the count, the failure, the source and the destination. The destination's
    // text is not checked.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "入力ファイルの数   = 3");
    EXPECT_EQ(lines[1], "ファイルのコピーに失敗しました。 0x80070002");
    EXPECT_EQ(lines[2], "コピー元 = " + order[1]);
    EXPECT_EQ(report.copiedFiles, 1);
    EXPECT_EQ(progress.GetTotal(), 3);
    // Puts the removed file back, so the next threads value finds the card whole.
    test::WriteBytes(order[1], removed);
  }
}

TEST_F(FolderImportRunTest, WalkerKeepsListingOrderHiddenFilesAndStaysInsideTheSource) {
  const auto card = dir / "card";
  const auto elsewhere = dir / "elsewhere";
  context.OutputFormatType = 3;
  test::MakePhoto(card / "a.jpg", "2015:06:21 10:00:00", 1);
  test::MakePhoto(card / ".hidden.jpg", "2015:06:21 10:00:00", 2);
  test::MakePhoto(card / "sub/b.jpg", "2015:06:21 10:00:00", 3);
  test::MakePhoto(card / "sub/deeper/c.jpg", "2015:06:21 10:00:00", 4);
  test::MakePhoto(card / "z.jpg", "2015:06:21 10:00:00", 5);
  test::MakePhoto(elsewhere / "outside.jpg", "2015:06:21 10:00:00", 6);
  std::filesystem::create_directory_symlink(elsewhere, card / "linked-folder");
  std::filesystem::create_directory_symlink(card, card / "sub/loop");
  std::filesystem::create_symlink(elsewhere / "outside.jpg", card / "linked.jpg");
  // A FIFO is neither a folder nor a regular file, so the walker must not list it.
  ASSERT_EQ(::mkfifo((card / "fifo.jpg").c_str(), 0644), 0);

  // Expected: depth first, each folder's entries in the order the file system lists them.
  std::vector<std::filesystem::path> expected;
  const std::function<void(const std::filesystem::path&)> list = [&](const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      // is_directory follows the link, so this skips the links to elsewhere and to the card
      // itself. That keeps the walk inside the source and out of the loop.
      if (entry.is_symlink() && entry.is_directory()) {
        continue;
      }
      if (entry.is_directory()) {
        list(entry.path());
      } else if (entry.is_regular_file()) {
        expected.push_back(entry.path());
      }
    }
  };
  list(card);
  std::vector<CandidateFile> found;
  MyFindFile_CL finder(context, found);
  finder.Walk(card, true);
  std::vector<std::filesystem::path> paths;
  for (const auto& candidate : found) {
    paths.push_back(candidate.path);
  }
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(paths.size(), 6u) << "five photos and the link to a file";

  // The output folder inside the source is never imported from.
  test::RecordingProgress progress;
  ImportReport report;
  ASSERT_EQ(Run(card, card / "out", progress, report), S_OK);
  // The second run's log is the only one left when NewLogLines is called. It shows 6 inputs and 6
  // duplicates, so the copies under card/out were neither walked nor copied again.
  ASSERT_EQ(Run(card, card / "out", progress, report), S_OK);
  EXPECT_EQ(NewLogLines(), CountLines(6, 6, 0));
}

// The same context copies the file into A and then into B. The copy in A does not make it a
// duplicate for B.
TEST_F(FolderImportRunTest, EachRunKnowsOnlyItsOwnOutputFolder) {
  test::MakePhoto(dir / "card/IMG_0001.JPG", "2015:06:21 10:00:00", 1);
  for (const char* output : {"A", "B"}) {
    test::RecordingProgress progress;
    ImportReport report;
    ASSERT_EQ(Run(dir / "card", dir / output, progress, report), S_OK);
    EXPECT_EQ(report.copiedFiles, 1) << output;
  }
}

TEST_F(FolderImportRunTest, TwoRunsIntoOneOutputFolderCopyEachFileOnce) {
  const int files = 12;
  for (int i = 0; i < files; ++i) {
    test::MakePhoto(dir / "card" / ("IMG_" + std::to_string(i) + ".JPG"), "2015:06:21 10:00:00", i);
  }
  // A second AppContext with the same settings runs at the same time as the first, into the same
  // output folder.
  AppContext other;
  other.LoadSettings(Settings());
  ImportReport first;
  ImportReport second;
  std::thread thread([&] {
    test::RecordingProgress progress;
    FolderImportRun(other, progress, dir / "card", dir / "out", &second);
  });
  test::RecordingProgress progress;
  FolderImportRun(context, progress, dir / "card", dir / "out", &first);
  thread.join();
  // Each of the 12 files is copied by one run and found as a duplicate by the other, so the output
  // holds exactly 12 files.
  EXPECT_EQ(first.copiedFiles + second.copiedFiles, files);
  EXPECT_EQ(first.duplicates + second.duplicates, files);
  EXPECT_EQ(test::FilesUnder(dir / "out").size(), static_cast<size_t>(files));
}

} // namespace
} // namespace lumicrate
