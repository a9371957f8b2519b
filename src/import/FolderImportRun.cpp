// A run stops at the first failed copy: a full disk or a lost output drive would fail every
// file after it too. What was copied before stays copied, and is flushed to disk either way.
#include "import/FolderImportRun.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "app/ActivityLog.h"
#include "app/Progress_CL.h"
#include "import/CopyBatch_CL.h"
#include "import/DestinationLayout.h"
#include "import/DuplicateDetection.h"
#include "import/ImportContext.h"
#include "import/ImportSteps.h"
#include "import/MyFindFile_CL.h"
#include "import/OutputFolderLock.h"
#include "platform/WorkerPool.h"

namespace lumicrate {

HRESULT FolderImportRun(ImportContext& context, Progress_CL& progress, const std::filesystem::path& source,
                        const std::filesystem::path& output, ImportReport* report) {
  ImportReport local;
  ImportReport& count = report ? *report : local;
  count = {};

  OutputFolderLock lock;
  LockOutputFolder(lock, output, progress);
  context.BeginRun();

  // Copies run one at a time and in order, so that a disk that fills up fails the same file as
  // a run without threads; reading ahead runs on several threads.
  const bool serial = context.ImportThreads == 1;
  WorkerPool pool(serial                      ? 0
                  : context.ImportThreads > 0 ? static_cast<unsigned>(context.ImportThreads)
                                              : WorkerPool::DefaultThreads());
  WorkerPool copier(serial ? 0 : 1);
  WorkerPool scanner(serial ? 0 : 1);
  std::vector<CandidateFile> candidates;
  MyFindFile_CL finder(context, candidates);
  finder.ExcludedFolders.push_back(output);
  finder.Walk(source, true);

  // Each date folder is scanned as soon as a file of its date has been read, ahead of the run.
  DateFolderScans scans(scanner);
  CandidateReads reads(candidates, pool, [&](const CaptureDate& date) { scans.Start(context, output, date); });
  CopyBatch_CL batch(context, output, progress, count, 0, copier, true);
  // Files are dated in order as their reads come in; the date lines of every file come before
  // the count line, also when a failure ends the run early.
  size_t dated = 0;
  const auto dateNext = [&] { DateCandidate(reads.TakeNext(), candidates[dated++]); };

  // While the card is still being counted, the files read so far are dated and, when nothing of
  // their date is in the output yet, staged already. Only files from the start of the list, and
  // none that looks like one staged before: copies still run in file order, and a card imported
  // before is not copied ahead for nothing.
  bool ahead = true;
  std::set<std::array<std::uint16_t, 3>> newDates;
  std::set<std::pair<std::uint64_t, std::int64_t>> stagedAhead;
  const auto stageAhead = [&](const CandidateFile& file) {
    if (!ahead || !file.dated) {
      return;
    }
    const auto date = LayoutDate(file.captureDate, context.OutputFormatType);
    if (!newDates.contains(date)) {
      std::error_code ec;
      if (std::filesystem::exists(output / DateFolderName(file.captureDate, context.OutputFormatType), ec) || ec) {
        ahead = false;
        return;
      }
      newDates.insert(date);
    }
    ahead = stagedAhead.emplace(file.quickHash, file.size).second && batch.Prestage(file.path, file.size);
  };

  // Which files get a date is told by their times, so the count and the progress's total are
  // known before the files are read, and the run goes on while the card is still being read.
  int n = 0;
  std::int64_t bytes = 0;
  for (CandidateFile& candidate : candidates) {
    if (MarkDatable(candidate)) {
      ++n;
      bytes += candidate.size;
    }
    while (ahead && dated < candidates.size() && reads.NextReady()) {
      dateNext();
      stageAhead(candidates[dated - 1]);
    }
  }
  count.inputFiles = n;
  progress.AddTotal(n);
  progress.AddByteTotal(bytes);
  // The count line follows the last date line: the files not yet dated are dated first.
  bool countLogged = false;
  const auto logCountAfterDates = [&] {
    while (dated < candidates.size()) {
      dateNext();
    }
    if (!countLogged) {
      Log().Write("入力ファイルの数   = %d", n);
      countLogged = true;
    }
  };

  batch.SetTotal(n);
  batch.BeforeFailureLines(logCountAfterDates);
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i == dated) {
      dateNext();
    }
    CandidateFile& candidate = candidates[i];
    // A file that gained a date since it was counted is left out as it was counted; one that
    // lost it (removed meanwhile) fails its copy with the reason.
    if (!candidate.datable) {
      continue;
    }
    if (const HRESULT hr = ImportFile(context, output, batch, candidate, &scans); Failed(hr)) {
      return hr;
    }
  }
  logCountAfterDates();
  if (const HRESULT hr = batch.Commit(); Failed(hr)) {
    return FlushThenFail(output, hr);
  }
  return FinishRun(count, output);
}

} // namespace lumicrate
