// The walker of the folder run: collects every file that is to be imported, in the order the
// walker finds them; each is then read, a window ahead of the run, and dated in that order.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "import/CaptureDate.h"
#include "import/FindFile_CL.h"

namespace lumicrate {

class ImportContext;

class WorkerPool;

struct CandidateFile {
  std::int32_t duplicate = 0;
  CaptureDate captureDate;
  // Whether captureDate was resolved (by DateCandidate).
  bool dated = false;
  // Whether the file gets a date, as told before its contents are read (by MarkDatable).
  bool datable = false;
  // Its text alone: a card holds many files, and a path object holds each of its folders' names
  // again.
  std::string path;
  std::int64_t size = 0;
  std::uint64_t quickHash = 0;
};

class MyFindFile_CL : public FindFile_CL {
public:
  MyFindFile_CL(ImportContext& context, std::vector<CandidateFile>& candidates)
      : context_(context), candidates_(candidates) {}

protected:
  void FileFound(const std::filesystem::path& folder, const std::string& name) override;

private:
  ImportContext& context_;
  std::vector<CandidateFile>& candidates_;
};

// What one open of a file tells: its EXIF date text, its quick hash and size, and the date it
// will most likely be filed under (for work started ahead of its turn; likely is false when
// neither its EXIF data nor its time give one).
struct FileFacts {
  std::string exif;
  std::uint64_t hash = 0;
  std::int64_t size = 0;
  bool likely = false;
  CaptureDate likelyDate;
};

// Opens the file once for its EXIF date text, quick hash and size; a file that cannot be opened
// as a regular file gets the unreadable hash and no date text.
FileFacts ReadFacts(const std::filesystem::path& path);

// The facts of the candidates, read on a pool a window ahead of the run that takes them in
// order, so the disk always has the next reads while the run decides on the file before.
class CandidateReads {
public:
  // read, when given, hears the likely date of each file as soon as the file is read, on the
  // pool's thread.
  CandidateReads(const std::vector<CandidateFile>& candidates, WorkerPool& pool,
                 std::function<void(const CaptureDate&)> read = {});
  // Waits for the reads in flight, which may still call read.
  ~CandidateReads();
  CandidateReads(const CandidateReads&) = delete;
  CandidateReads& operator=(const CandidateReads&) = delete;

  // Whether the facts of the next candidate to take are read already.
  bool NextReady() const;
  // The facts of the next candidate, in the candidates' order, waiting for them if need be.
  FileFacts TakeNext();

private:
  void Submit();

  const std::vector<CandidateFile>& candidates_;
  WorkerPool& pool_;
  std::function<void(const CaptureDate&)> read_;
  std::deque<std::future<FileFacts>> reads_;
  size_t submitted_ = 0;
};

// Resolves the candidate's capture date from its facts through the run's date cache, writing the
// date's log lines, and takes its size and quick hash; a candidate without a date is traced and
// left undated.
void DateCandidate(ImportContext& context, const FileFacts& facts, CandidateFile& candidate);

// Resolves each candidate's capture date and quick hash and drops those without a date, keeping
// the order. The files are read on the pool; the dates are resolved, and their log lines
// written, in the candidates' order, as a serial run writes them.
void DateCandidates(ImportContext& context, std::vector<CandidateFile>& candidates, WorkerPool& pool);

// Whether the candidate gets a date, told from its times before its contents are read: a file
// whose modification time is a plausible date gets one (its EXIF date, if any, comes first);
// only a file without one is read for its EXIF date now. Sets the candidate's datable and size.
bool MarkDatable(CandidateFile& candidate);

} // namespace lumicrate
