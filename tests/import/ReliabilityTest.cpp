// What a run survives: being killed at any moment and run again, a full output disk, and a
// hostile source tree. Each ends with every file whole, once, under a final name.
#include <cstdio>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ImportFixtures.h"
#include "album/BuildAlbum.h"
#include "import/FolderImportRun.h"
#include "import/StagedCopy_CL.h"

namespace lumicrate {
namespace {

using test::ImportTest;

// Runs imports end to end under faults and checks what lands in the output. The faults are
// repeated SIGKILLs of the command-line tool, leftovers of a killed run, a source cut short
// mid-copy, and a full, read-only or split output file system. Others are file times past any
// calendar and a hostile source tree. File-scope helpers make random contents, count output files
// by their bytes, list dot-named leftovers, mount tmpfs folders, and start or reap the CLI in a
// child process. Tests needing a mount skip, or skip one case, without root, because Tmpfs::Mount
// fails unless the effective uid is 0. Tests that call FolderImportRun directly use the fixture's
// context and inspect only the log text written after a saved length.
class ReliabilityTest : public ImportTest {};

// Fills size bytes from the shared generator, one draw per byte, so a test with a fixed seed gets
// the same contents on every run.
std::string RandomBytes(size_t size, std::mt19937& random) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Only the low eight bits of each 32-bit draw survive the cast to char.
    c = static_cast<char>(random());
  }
  return bytes;
}

// How many times each content appears under folder, and whether any temporary is left.
std::map<std::string, int> ContentCounts(const std::filesystem::path& folder, bool& temporaryLeft) {
  // Keyed by whole file contents, so two output files with equal bytes raise one entry to 2 and a
  // partial copy shows up as a key no source has.
  std::map<std::string, int> counts;
  temporaryLeft = false;
  for (const auto& file : test::FilesUnder(folder)) {
    // Checked on the bare file name, so a temporary is found in any subfolder.
    temporaryLeft |= StagedCopy_CL::IsTemporaryName(std::filesystem::path(file).filename().native());
    ++counts[test::ReadBytes(folder / file)];
  }
  return counts;
}

// Every hidden entry under folder (lock files, staging folders, temporaries), as paths relative
// to it: once a run is over there must be none.
std::vector<std::string> HiddenEntriesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> hidden;
  std::error_code ec;
  // The error_code forms never throw; an unreadable folder ends the walk with what was gathered so
  // far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // What the album keeps inside itself (its list of thumbnails) is the album's, not a leftover.
    if (it.depth() == 0 && it->path().filename() == "PhotoAlbum") {
      // Only a PhotoAlbum folder directly under folder is skipped, and the folder itself is not
      // dot-named, so it is never reported.
      it.disable_recursion_pending();
    } else if (it->path().filename().native().starts_with(".")) {
      // A dot-named folder is reported and still entered, so a staging folder and each temporary
      // inside it both appear, e.g. ".lumicrate-staging" and
      // ".lumicrate-staging/.lumicrate-a1B2c3.tmp".
      hidden.push_back(std::filesystem::relative(it->path(), folder).string());
    }
  }
  return hidden;
}

// A tmpfs mounted for the test's duration; Mount is false without root.
class Tmpfs {
public:
  ~Tmpfs() {
    // path_ is set only after a successful mount, so a Tmpfs whose Mount failed unmounts nothing.
    if (!path_.empty()) {
      ::umount2(path_.c_str(), MNT_DETACH);
    }
  }
  bool Mount(const std::filesystem::path& path, unsigned long flags, const char* options) {
    // The euid check makes an unprivileged run fail fast instead of relying on mount's own
    // refusal.
    if (::geteuid() != 0 || ::mount("tmpfs", path.c_str(), "tmpfs", flags, options) != 0) {
      return false;
    }
    // Recorded so the destructor can detach the mount lazily, even if files on it are still open.
    path_ = path;
    return true;
  }

private:
  std::filesystem::path path_;
};

pid_t StartImport(const std::filesystem::path& source, const std::filesystem::path& output) {
  const std::string cli = std::string(LUMICRATE_BINARY_DIR) + "/lumicrate-cli";
  const pid_t pid = ::fork();
  // Child side: stdout goes to /dev/null so the tool's output does not mix with the test report.
  if (pid == 0) {
    ::freopen("/dev/null", "w", stdout);
    ::execl(cli.c_str(), cli.c_str(), "import", source.c_str(), "--output", output.c_str(), nullptr);
    ::_exit(127);
  }
  // Parent side: the child's pid, which the caller must pass to Wait to reap it.
  return pid;
}

int Wait(pid_t pid) {
  // The raw wait status: 0 only when the child exited normally with code 0, so a killed run or a
  // failed exec (exit 127) compares unequal to 0.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(ReliabilityTest, RunKilledAtRandomMomentsEndsWithEveryFileOnceWhenRunAgain) {
  // A fixed seed gives the same file sizes, contents and kill moments on every run.
  std::mt19937 random(20150621);
  std::set<std::string> contents;
  for (int i = 0; i < 24; ++i) {
    const auto path = dir / "card" / ("DCIM/MVI_" + std::to_string(i) + ".MOV");
    std::filesystem::create_directories(path.parent_path());
    // Each movie is between 200000 and 1699999 bytes, so a kill can land in the middle of a copy.
    const std::string bytes = RandomBytes(200000 + random() % 1500000, random);
    test::WriteBytes(path, bytes);
    contents.insert(bytes);
    // Days 1 to 4 of June, spreading the files over several dates.
    test::SetModified(path, 2015, 6, 1 + i % 4);
  }
  // How long a whole run takes, so that kills land anywhere inside one.
  const auto start = std::chrono::steady_clock::now();
  // The timed run writes to its own folder so it leaves nothing in the folder the kills work on.
  ASSERT_EQ(Wait(StartImport(dir / "card", dir / "timing")), 0);
  const auto whole = std::chrono::steady_clock::now() - start;

  const auto output = dir / "out";
  // Twelve runs into the same output, each killed after a fraction n/1000 of a whole run, n in
  // 0..999. For example, a whole run of 2 s and n = 250 gives a kill after 0.5 s.
  for (int kill = 0; kill < 12; ++kill) {
    const pid_t pid = StartImport(dir / "card", output);
    std::this_thread::sleep_for(whole * (random() % 1000) / 1000);
    ::kill(pid, SIGKILL);
    // Reaps the killed child; its status is ignored since a kill is the point.
    Wait(pid);
  }
  // The last run must finish on its own over whatever the twelve killed runs left.
  ASSERT_EQ(Wait(StartImport(dir / "card", output)), 0);

  bool temporaryLeft = false;
  const auto counts = ContentCounts(output, temporaryLeft);
  EXPECT_FALSE(temporaryLeft);
  EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{}) << "nothing but media is left";
  // Together with the loop below, equal sizes mean each source content is present and nothing else
  // is.
  EXPECT_EQ(counts.size(), contents.size()) << "every file, and nothing partial";
  for (const auto& [bytes, count] : counts) {
    EXPECT_TRUE(contents.contains(bytes)) << "a partial or foreign file of " << bytes.size() << " bytes";
    // Exactly one copy: a re-run after a kill must not make a second file of content already
    // copied.
    EXPECT_EQ(count, 1);
  }
}

TEST_F(ReliabilityTest, LeftoversOfAKilledRunGoWithTheNextRunWhateverItDoes) {
  test::MakePhoto(dir / "card" / "IMG_0001.JPG", "2015:06:21 10:00:00", 1);
  const auto output = dir / "out";
  // What a run killed mid-copy leaves: its lock file and a staged copy that never got its name.
  const auto leave = [&] {
    std::filesystem::create_directories(output / ".lumicrate-staging");
    test::WriteBytes(output / ".lumicrate-import.lock", "");
    test::WriteBytes(output / ".lumicrate-staging" / ".lumicrate-a1B2c3.tmp", "half a photo");
  };
  leave();
  test::RecordingProgress progress;
  // The first run copies IMG_0001.JPG and must also remove the lock file, the staging folder and
  // the temporary.
  ASSERT_EQ(FolderImportRun(context, progress, dir / "card", output), S_OK);
  EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{}) << "an import of any date clears them";

  // An import that copies nothing (everything already there) clears them too, as does an album.
  leave();
  // The photo is already in the output, so this run copies nothing and still has to clear the
  // leftovers.
  ASSERT_EQ(FolderImportRun(context, progress, dir / "card", output), S_OK);
  EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{});
  leave();
  AlbumOptions album = MakeAlbumOptions(nullptr, output);
  album.TemplateFolder = std::filesystem::path(LUMICRATE_SOURCE_DIR) / "Template" / "0001";
  ASSERT_EQ(BuildAlbum(album), S_OK);
  // Only the one imported photo and what the album wrote under PhotoAlbum may be files in the
  // output.
  EXPECT_EQ(test::FilesUnder(output).size(), 1u + test::FilesUnder(output / "PhotoAlbum").size());
  EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{}) << "the album run clears them";
}

TEST_F(ReliabilityTest, ASourceThatShrinksDuringItsCopyIsAFailedCopy) {
  // A large sparse file, cut down by another program while the run copies it: from a card on
  // the output's own file system (copied by copy_file_range) and from one on a file system of
  // its own, as a real card is (copied by sendfile).
  for (const bool otherFileSystem : {false, true}) {
    // Labels any failure with the case it happened in.
    SCOPED_TRACE(otherFileSystem ? "card on another file system" : "card on the output's file system");
    const auto card = dir / (otherFileSystem ? "other-card" : "card");
    std::filesystem::create_directories(card);
    Tmpfs tmpfs;
    // Only the other-file-system case needs root; without it just that case is skipped and the
    // same-file-system case still runs.
    if (otherFileSystem && !tmpfs.Mount(card, 0, "size=2g")) {
      std::printf("skipped: a card on a file system of its own needs root to mount a tmpfs\n");
      continue;
    }
    const auto movie = card / "MVI_0001.MOV";
    test::WriteBytes(movie, "movie");
    // Extending a five-byte file to 1 GiB (1 << 30 = 1073741824 bytes) makes it sparse, so it
    // costs little disk yet takes long enough to copy for the cut to land mid-copy.
    std::filesystem::resize_file(movie, std::uintmax_t{1} << 30);
    test::SetModified(movie, 2015, 6, 21);
    const auto output = dir / (otherFileSystem ? "other-out" : "out");
    // Lets the main thread end the polling loop when the run finishes before any staged data is
    // seen.
    std::atomic<bool> stop = false;
    std::thread cutter([&] {
      // As soon as the staged copy has some of the data, the source is cut to a tenth.
      while (!stop) {
        std::error_code ec;
        // While the staging folder does not exist yet, the error_code form gives an empty
        // iteration and the loop just polls again.
        for (const auto& entry : std::filesystem::directory_iterator(output / ".lumicrate-staging", ec)) {
          if (entry.file_size(ec) > 0) {
            // Cut to 100 MiB (100 << 20 = 104857600 bytes), about a tenth of the 1 GiB the run
            // started copying.
            std::filesystem::resize_file(movie, std::uintmax_t{100} << 20);
            return;
          }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    test::RecordingProgress progress;
    ImportReport report;
    const std::string logBefore = LogText();
    const HRESULT hr = FolderImportRun(context, progress, card, output, &report);
    stop = true;
    // Joined before any check, so the cutter can no longer touch the movie when the output is
    // inspected.
    cutter.join();
    // A source that ends early must fail with EIO, the errno whose HRESULT is 0x8007001f, the code
    // looked for in the log below.
    EXPECT_EQ(hr, HResultFromErrno(EIO));
    EXPECT_EQ(report.copiedFiles, 0);
    // Only the log lines this run wrote, so the earlier case's lines cannot satisfy the checks.
    const std::string log = LogText().substr(logBefore.size());
    EXPECT_NE(log.find(" : ファイルのコピーに失敗しました。 0x8007001f\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" : コピー元 = " + movie.string() + "\r\n"), std::string::npos) << log;
    EXPECT_EQ(test::FilesUnder(output), std::vector<std::string>{}) << "nothing partial under a final name";
    EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{});
  }
}

TEST_F(ReliabilityTest, FullOutputDiskEndsTheRunAndKeepsWhatWasCopied) {
  const auto disk = dir / "disk";
  std::filesystem::create_directories(disk);
  Tmpfs tmpfs;
  // 2 MiB holds at most three of the six 600 KiB movies (4 × 600 = 2400 KiB > 2048 KiB), so the
  // disk fills partway.
  if (!tmpfs.Mount(disk, 0, "size=2m")) {
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  }

  std::mt19937 random(112);
  std::map<std::string, std::string> sources; // path -> bytes
  for (int i = 0; i < 6; ++i) {
    const auto path = dir / "card" / ("MVI_" + std::to_string(i) + ".MOV");
    std::filesystem::create_directories(path.parent_path());
    sources[path.string()] = RandomBytes(600 * 1024, random);
    test::WriteBytes(path, sources[path.string()]);
  }
  test::RecordingProgress progress;
  ImportReport report;
  const std::string logBefore = LogText();
  // 112 is 0x70, so the expected result is 0x80070070, the same code the ENOSPC errno maps to and
  // the one looked for in the log.
  EXPECT_EQ(FolderImportRun(context, progress, dir / "card", disk, &report), HResultFromWin32(112));
  const std::string log = LogText().substr(logBefore.size());
  EXPECT_NE(log.find(" : ファイルのコピーに失敗しました。 0x80070070\r\n"), std::string::npos) << log;
  // The report names the file that failed, and the log must name the same source and destination.
  EXPECT_NE(log.find(" : コピー元 = " + report.failedSource.string() + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" : コピー先 = " + report.failedDestination.string() + "\r\n"), std::string::npos) << log;
  // The log must not hold this text at all when the run ends on a full disk.
  EXPECT_EQ(log.find("コピーファイルの数"), std::string::npos);

  EXPECT_GT(report.copiedFiles, 0);
  EXPECT_LT(report.copiedFiles, 6);
  const auto files = test::FilesUnder(disk);
  // Every file on the disk is a finished copy, so the count must equal what the report says was
  // copied.
  EXPECT_EQ(files.size(), static_cast<size_t>(report.copiedFiles)) << "no partial or temporary file";
  for (const auto& file : files) {
    const std::string copied = test::ReadBytes(disk / file);
    // Maps each output file back to its source by file name alone, so a copy must keep its
    // source's name in whatever date folder it lands.
    EXPECT_EQ(copied, sources[(dir / "card" / std::filesystem::path(file).filename()).string()]) << file;
  }
}

TEST_F(ReliabilityTest, ADateFolderOnAnotherDiskStillGetsItsFiles) {
  const auto output = dir / "out";
  const auto month = output / "2015-06";
  std::filesystem::create_directories(month);
  Tmpfs tmpfs;
  // Mounting over the month folder puts 2015-06 on a file system different from the output's root.
  if (!tmpfs.Mount(month, 0, "size=1m")) {
    GTEST_SKIP() << "mounting a tmpfs as a date folder needs root";
  }
  // With this format the expected paths are year-month folders such as 2015-06.
  context.OutputFormatType = 3;
  test::MakePhoto(dir / "card" / "IMG_0001.JPG", "2015:06:21 10:00:00", 1);
  test::MakePhoto(dir / "card" / "IMG_0002.JPG", "2015:07:21 10:00:00", 2);
  test::RecordingProgress progress;
  ASSERT_EQ(FolderImportRun(context, progress, dir / "card", output), S_OK);
  // The June photo lands on the tmpfs, the July photo on the output's own file system, and both
  // arrive.
  EXPECT_EQ(test::FilesUnder(output), (std::vector<std::string>{"2015-06/IMG_0001.JPG", "2015-07/IMG_0002.JPG"}));
  EXPECT_EQ(test::ReadBytes(month / "IMG_0001.JPG"), test::ReadBytes(dir / "card" / "IMG_0001.JPG"));
  // No staging folder or temporary may be left, neither at the output root nor inside the mounted
  // month folder.
  EXPECT_EQ(HiddenEntriesUnder(output), std::vector<std::string>{});
}

TEST_F(ReliabilityTest, AFileWhoseTimeNoCalendarShowsIsCountedOnlyByItsExifDate) {
  const auto card = dir / "card";
  std::filesystem::create_directories(card);
  Tmpfs tmpfs;
  if (!tmpfs.Mount(card, 0, "size=1m")) {
    GTEST_SKIP() << "a modification time beyond every calendar needs a tmpfs, which needs root";
  }
  context.OutputFormatType = 3;
  test::MakePhoto(card / "dated.jpg", "2015:06:21 10:00:00", 1);
  // An empty date string gives a photo that has no EXIF date to fall back on.
  test::MakePhoto(card / "undated.jpg", "", 2);
  // Some hundred million years on: no local time has a year that large.
  const timespec beyond[2] = {{100000000000000000, 0}, {100000000000000000, 0}};
  for (const char* name : {"dated.jpg", "undated.jpg"}) {
    // Sets both access and modification time to the same far-off second; the assertion stops the
    // test if the file system refuses.
    ASSERT_EQ(::utimensat(AT_FDCWD, (card / name).c_str(), beyond, 0), 0);
  }
  // Runs once with ImportThreads 1 and once with 0, each into its own folder, out1 or out0, so the
  // two runs share no output.
  for (const int threads : {1, 0}) {
    context.ImportThreads = threads;
    test::RecordingProgress progress;
    ImportReport report;
    const auto output = dir / ("out" + std::to_string(threads));
    ASSERT_EQ(FolderImportRun(context, progress, card, output, &report), S_OK);
    // The undated photo is dropped before counting: one input file and a progress total of 1.
    EXPECT_EQ(report.inputFiles, 1);
    EXPECT_EQ(progress.GetTotal(), 1);
    EXPECT_EQ(test::FilesUnder(output), std::vector<std::string>{"2015-06/dated.jpg"});
  }
}

TEST_F(ReliabilityTest, ReadOnlyOutputDiskFailsWithItsOwnReason) {
  const auto disk = dir / "readonly";
  std::filesystem::create_directories(disk);
  Tmpfs tmpfs;
  // MS_RDONLY mounts the tmpfs read-only, so every write under it fails with EROFS.
  if (!tmpfs.Mount(disk, MS_RDONLY, "size=1m")) {
    GTEST_SKIP() << "mounting a read-only tmpfs needs root";
  }
  test::MakePhoto(dir / "card" / "a.jpg", "2015:06:21 10:00:00", 1);

  test::RecordingProgress progress;
  const std::string logBefore = LogText();
  // EROFS maps to 0x80070013, the code the log line must carry; a null report is accepted.
  EXPECT_EQ(FolderImportRun(context, progress, dir / "card", disk, nullptr), HResultFromErrno(EROFS));
  EXPECT_NE(LogText().substr(logBefore.size()).find(" : ファイルのコピーに失敗しました。 0x80070013\r\n"),
            std::string::npos);
}

TEST_F(ReliabilityTest, HostileSourceImportsWithoutACrash) {
  const auto card = dir / "card";
  std::filesystem::create_directories(card);
  test::MakePhoto(card / "good.jpg", "2015:06:21 10:00:00", 1);
  test::MakePhoto(card / "truncated.jpg", "2015:06:21 10:00:00", 2);
  // Cut to its first 100 bytes, so the photo ends partway through.
  std::filesystem::resize_file(card / "truncated.jpg", 100);
  // The length 20 is passed because the literal holds NUL bytes, which would end a plain C-string
  // constructor early; 64 bytes of 0xFF follow.
  test::WriteBytes(card / "corrupt.jpg", std::string("\xFF\xD8\xFF\xE1\x00\x10"
                                                     "Exif\0\0II*\0\xFF\xFF\xFF\x7F",
                                                     20) +
                                             std::string(64, '\xFF'));
  test::WriteBytes(card / "header-only.JPG", "\xFF\xD8\xFF");
  test::WriteBytes(card / "empty1.jpg", "");
  test::WriteBytes(card / "empty2.mov", "");
  test::MakePhoto(card / "it's \"quoted\".jpg", "2015:06:22 10:00:00", 3);
  test::MakePhoto(card / "new\nline.jpg", "2015:06:22 10:00:00", 4);
  test::MakePhoto(card / "bad-\xFF\xFE-utf8.jpg", "2015:06:22 10:00:00", 5);
  // A directory link back to the card itself: following it would walk the tree endlessly.
  std::filesystem::create_directory_symlink(card, card / "loop");
  // A link that points at itself, so resolving it can never reach a file.
  std::filesystem::create_symlink("self.jpg", card / "self.jpg");
  std::filesystem::path deep = card;
  // Fifty nested folders, d0 to d49, with one photo at the bottom.
  for (int level = 0; level < 50; ++level) {
    deep /= "d" + std::to_string(level);
  }
  test::MakePhoto(deep / "bottom.jpg", "2015:06:23 10:00:00", 6);

  test::RecordingProgress progress;
  ImportReport report;
  ASSERT_EQ(FolderImportRun(context, progress, card, dir / "out", &report), S_OK);
  // Ten files, the self-referencing link being none; the two empty ones share a date folder
  // when their times fall on one day, and are then one content.
  EXPECT_EQ(report.inputFiles, 10);
  // Each of the ten files is either copied or counted as a duplicate of content already in the
  // output.
  EXPECT_EQ(report.copiedFiles + report.duplicates, 10);
  bool temporaryLeft = false;
  const auto counts = ContentCounts(dir / "out", temporaryLeft);
  EXPECT_FALSE(temporaryLeft);
  // The unusual names must still produce exactly one copy each, found by content since their
  // output names are not checked.
  for (const char* name : {"good.jpg", "it's \"quoted\".jpg", "new\nline.jpg", "bad-\xFF\xFE-utf8.jpg"}) {
    EXPECT_EQ(counts.count(test::ReadBytes(card / name)), 1u) << name;
  }
  EXPECT_EQ(counts.count(test::ReadBytes(deep / "bottom.jpg")), 1u);
}

} // namespace
} // namespace lumicrate
