// A file is a candidate when its extension is switched on and its capture date resolves;
// the date goes into the run's cache, so the later steps do not read the file for it again.
// Reading a file's EXIF data is most of the listing's time, so it is done on several threads.
#include "import/MyFindFile_CL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ActivityLog.h"
#include "import/ContentCompare.h"
#include "import/ImportContext.h"
#include "platform/FileDescriptor.h"
#include "platform/WorkerPool.h"

namespace lumicrate {
namespace {

// Reads ahead of the run: enough to keep every thread of the pool and the disk busy while the
// run decides, few enough that the files read ahead are still in memory when they are copied.
constexpr size_t kReadAhead = 256;

} // namespace

// One open for the EXIF date, the quick hash and the size: through the reader's own file access
// a photo would be opened four times.
FileFacts ReadFacts(const std::filesystem::path& path) {
  FileFacts facts;
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.Valid() && ::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
    facts.exif = ReadExifDateTimeOriginal(fd.Get(), info.st_size, path);
    facts.hash = QuickHash(fd.Get(), info.st_size);
    facts.size = info.st_size;
    facts.likely = ExifDate(facts.exif, facts.likelyDate) ||
                   (ModificationTime(info, facts.likelyDate) && IsPlausible(facts.likelyDate));
    return facts;
  }
  // What cannot be opened as a regular file has no date to read and no content to match; its
  // size still counts for the progress, and its copy fails with the reason.
  facts.hash = kUnreadableHash;
  if (::stat(path.c_str(), &info) == 0) {
    facts.size = info.st_size;
  }
  return facts;
}

void MyFindFile_CL::FileFound(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path path = folder / name;
  if (!context_.IsImportTarget(path)) {
    return;
  }
  CandidateFile candidate;
  candidate.path = std::move(path).native();
  candidates_.push_back(std::move(candidate));
}

CandidateReads::CandidateReads(const std::vector<CandidateFile>& candidates, WorkerPool& pool,
                               std::function<void(const CaptureDate&)> read)
    : candidates_(candidates), pool_(pool), read_(std::move(read)) {
  while (submitted_ < candidates_.size() && reads_.size() < kReadAhead) {
    Submit();
  }
}

CandidateReads::~CandidateReads() {
  for (std::future<FileFacts>& facts : reads_) {
    facts.wait();
  }
}

void CandidateReads::Submit() {
  reads_.push_back(pool_.Submit([this, path = candidates_[submitted_].path] {
    FileFacts facts = ReadFacts(path);
    if (read_ && facts.likely) {
      read_(facts.likelyDate);
    }
    return facts;
  }));
  ++submitted_;
}

bool CandidateReads::NextReady() const {
  return !reads_.empty() && reads_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

FileFacts CandidateReads::TakeNext() {
  FileFacts facts = reads_.front().get();
  reads_.pop_front();
  if (submitted_ < candidates_.size()) {
    Submit();
  }
  return facts;
}

void DateCandidate(ImportContext& context, const FileFacts& facts, CandidateFile& candidate) {
  candidate.dated = context.CaptureDates.Resolve(candidate.path, candidate.captureDate, &facts.exif) != 0;
  if (!candidate.dated) {
    ActivityLog::Trace("取得失敗しました。");
  }
  candidate.size = facts.size;
  candidate.quickHash = facts.hash;
}

void DateCandidates(ImportContext& context, std::vector<CandidateFile>& candidates, WorkerPool& pool) {
  size_t kept = 0;
  {
    CandidateReads reads(candidates, pool);
    for (size_t i = 0; i < candidates.size(); ++i) {
      DateCandidate(context, reads.TakeNext(), candidates[i]);
      if (!candidates[i].dated) {
        continue;
      }
      if (kept != i) {
        candidates[kept] = std::move(candidates[i]);
      }
      ++kept;
    }
  }
  candidates.resize(kept);
}

bool MarkDatable(CandidateFile& candidate) {
  struct stat info {};
  CaptureDate date;
  if (::stat(candidate.path.c_str(), &info) == 0 && ModificationTime(info, date) && IsPlausible(date)) {
    candidate.size = info.st_size;
    candidate.datable = true;
  } else {
    // Rare: a file that is gone, or whose time no calendar shows; its EXIF date decides.
    const FileFacts facts = ReadFacts(candidate.path);
    candidate.size = facts.size;
    candidate.datable = ExifDate(facts.exif, date);
  }
  return candidate.datable;
}

} // namespace lumicrate
