// The walk that collects the photos, and the start page and month pages. Pages come out in
// a fixed order (years and months ascending, the start page last) whatever the walk found first.
#include "album/AlbumCatalog.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

#include "album/FolderTree.h"
#include "album/PageWriter.h"
#include "album/Thumbnail.h"
#include "album/ThumbnailMaker_CL.h"
#include "album/ThumbnailStore_CL.h"
#include "app/ActivityLog.h"
#include "import/FindFile_CL.h"
#include "platform/CleanPath.h"
#include "platform/Utf.h"

namespace lumicrate {
namespace {

// The extension is compared without regard to case, so "IMG_01.JPG" and "a.jpeg" pass and "a.jpe"
// does not; content is checked later in AddPhoto.
bool IsJpegName(const std::filesystem::path& path) {
  const std::string extension = GetExtension(path);
  return AsciiEqualsIgnoreCase(extension, ".jpg") || AsciiEqualsIgnoreCase(extension, ".jpeg");
}

// The import's walker: listing order, each folder entered where it is met, links to folders
// never entered.
class PhotoFinder_CL : public FindFile_CL {
public:
  // Keeps a reference only, so the catalog must outlive the finder; CollectFolder makes both on
  // its own stack.
  explicit PhotoFinder_CL(AlbumCatalog& catalog) : catalog_(catalog) {}

protected:
  // Only the name is tested here, so a file that merely ends in .jpg still reaches AddPhoto's
  // content check.
  void FileFound(const std::filesystem::path& folder, const std::string& name) override {
    const std::filesystem::path path = folder / name;
    if (IsJpegName(path)) {
      catalog_.AddPhoto(path);
    }
  }

private:
  AlbumCatalog& catalog_;
};

} // namespace

// Pre-fills all 12 months with 31 numbered days, so AddPhoto can index straight by date; days a
// month lacks just stay empty.
AlbumYear::AlbumYear(std::int32_t year) : Year(year) {
  for (std::int32_t m = 1; m <= 12; ++m) {
    AlbumMonth& month = Months[static_cast<size_t>(m - 1)];
    month.Month = m;
    for (std::int32_t d = 1; d <= 31; ++d) {
      month.Days[static_cast<size_t>(d - 1)].Day = d;
    }
  }
}

std::int32_t AlbumMonth::CountPhotos() const {
  std::int32_t count = 0;
  for (const AlbumDay& day : Days) {
    count += static_cast<std::int32_t>(day.Photos.size());
  }
  return count;
}

std::int32_t AlbumYear::CountPhotos() const {
  std::int32_t count = 0;
  for (const AlbumMonth& month : Months) {
    count += month.CountPhotos();
  }
  return count;
}

std::int32_t AlbumCatalog::CountPhotos() const {
  std::int32_t count = 0;
  for (const AlbumYear& year : years_) {
    count += year.CountPhotos();
  }
  return count;
}

// The excluded folders go to the walker as ExcludedFolders before Walk starts.
void AlbumCatalog::CollectFolder(const std::filesystem::path& folder,
                                 const std::vector<std::filesystem::path>& excluded) {
  PhotoFinder_CL finder(*this);
  finder.ExcludedFolders = excluded;
  finder.Walk(folder, true);
}

// A photo is skipped without error when libvips cannot read it, reads it as SVG or PDF, or gives
// no capture date.
void AlbumCatalog::AddPhoto(const std::filesystem::path& path) {
  if (!IsRasterImage(path)) {
    return;
  }
  CaptureDate date;
  if (ResolveCaptureDate(path, date) == 0) {
    ActivityLog::Trace("取得失敗しました。");
    return;
  }
  // Years are appended in the order the walk meets them: photos from 2021 then 2019 give [2021,
  // 2019] until SortYears runs.
  auto year = std::find_if(years_.begin(), years_.end(), [&](const AlbumYear& y) { return y.Year == date.year; });
  if (year == years_.end()) {
    year = years_.insert(years_.end(), AlbumYear(date.year));
  }
  // Zero-based slots: 2020-03-05 lands in Months[2].Days[4]. This relies on ResolveCaptureDate
  // giving a month of 1 to 12 and a day of 1 to 31.
  year->Months[date.month - 1u].Days[date.day - 1u].Photos.push_back(AlbumPhoto{date, path});
}

// Must run before Generate for the start page to list years ascending; months and days are already
// ordered by their slots.
void AlbumCatalog::SortYears() {
  std::sort(years_.begin(), years_.end(), [](const AlbumYear& a, const AlbumYear& b) { return a.Year < b.Year; });
}

HRESULT AlbumCatalog::Generate(const AlbumOptions& options) const {
  ThumbnailStore_CL store(options);
  return Generate(options, store);
}

HRESULT AlbumCatalog::Generate(const AlbumOptions& options, ThumbnailStore_CL& store) const {
  // The same count sizes the store's Load and the progress total.
  const std::int32_t count = CountPhotos();
  Log().Write("写真の枚数         = %d", count);
  store.Load(count);
  if (options.Progress) {
    options.Progress->SetText(options.ProgressText);
    options.Progress->AddTotal(count);
  }
  // Only the last level is made, so the album folder's parent must exist; a folder that already
  // exists is accepted.
  for (const std::filesystem::path& folder : {options.AlbumFolder, options.AlbumFolder / "thumb"}) {
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      return HResultFromErrno(errno);
    }
  }
  struct stat info {};
  // With no template folder the copy is skipped here, leaving the pages without the viewer's
  // files.
  if (::stat(options.TemplateFolder.c_str(), &info) == 0) {
    const HRESULT copied = CopyFolderTree(options.TemplateFolder, options.AlbumFolder);
    // A template with its own "thumb" folder stops the copy there, as it always has.
    if (copied != S_OK && copied != HResultFromErrno(EEXIST)) {
      return copied;
    }
  }
  // Creates picture.html empty if the template did not supply one.
  MarkLocalZone(options.AlbumFolder / "picture.html", 0);

  std::string page;
  WritePageHeader(options, page, options.Title, ".");
  HRESULT hr = S_OK;
  {
    // The maker lives only in this block, so it is finished and gone before the start page is
    // written and the store is saved.
    ThumbnailMaker_CL thumbnails(options, store);
    for (const AlbumYear& year : years_) {
      page += "<div class='month_list'>\n<div class='year_item'>" + IntToText(year.Year) + "年</div>\n";
      hr = year.WriteMonthItems(options, page, thumbnails);
      if (hr != S_OK) {
        break;
      }
      page += "</div>\n";
    }
    // Finish runs even after a failure, but the first error is kept: a month failing with E and
    // Finish giving S_OK still returns E.
    const HRESULT made = thumbnails.Finish();
    hr = hr != S_OK ? hr : made;
  }
  if (hr != S_OK) {
    return hr;
  }
  WritePageFooter(page);
  // The start page is written only after every month page and thumbnail succeeded, and the store
  // is saved last.
  if (const HRESULT written = WriteTextFile(options.AlbumFolder / options.IndexFileName, WideToUtf8(page));
      Failed(written)) {
    return written;
  }
  return store.Save();
}

HRESULT AlbumYear::WriteMonthItems(const AlbumOptions& options, std::string& page,
                                   ThumbnailMaker_CL& thumbnails) const {
  // Emits all twelve month cells for a year, empty months included, so each year row has the same
  // width.
  if (IsEmpty()) {
    return S_OK;
  }
  for (const AlbumMonth& month : Months) {
    const std::int32_t count = month.CountPhotos();
    if (count > 0) {
      // The month page is written while its link is built; 2023 and month 4 give
      // "./2023/202304.html".
      page += "<a href='" + FormatText("./%04d/%04d%02d.html", Year, Year, month.Month) + "'>";
      const HRESULT hr = month.WriteMonthPage(options, Year, thumbnails);
      if (hr != S_OK) {
        return hr;
      }
    }
    page += "<div class='month_item'>" + IntToText(month.Month) + "月<br/>";
    // An empty month gets a non-breaking space so its cell keeps its height; seven photos show
    // "(7)".
    page += count == 0 ? std::string("&nbsp;") : "(" + IntToText(count) + ")";
    page += "</div>";
    if (count > 0) {
      page += "</a>";
    }
    page += "\n";
  }
  return S_OK;
}

HRESULT AlbumMonth::WriteMonthPage(const AlbumOptions& options, std::int32_t year,
                                   ThumbnailMaker_CL& thumbnails) const {
  const std::string title = options.Title + FormatText(" - %04d年%02d月", year, Month);
  std::string page;
  WritePageHeader(options, page, title, "..");
  // Days come in slot order, so photos are listed by day; thumbnail failures here surface through
  // thumbnails.Result below.
  for (const AlbumDay& day : Days) {
    if (!day.Photos.empty()) {
      day.WritePhotoList(options, page, thumbnails);
    }
  }
  WritePageFooter(page);
  const std::filesystem::path yearFolder = options.AlbumFolder / FormatText("%04d", year);
  ::mkdir(yearFolder.c_str(), 0777);
  // The file name matches the link made in WriteMonthItems: 2023 and 4 give 2023/202304.html.
  if (const HRESULT written = WriteTextFile(yearFolder / FormatText("%04d%02d.html", year, Month), WideToUtf8(page));
      Failed(written)) {
    return written;
  }
  // Returns the maker's result, so a thumbnail failure on this page stops the month loop in
  // WriteMonthItems.
  return thumbnails.Result();
}

} // namespace lumicrate
