// The store is a text file in the album folder, one line per thumbnail, so it is replaced and
// removed together with the thumbnails it describes. A last line with the count of entries and
// a digest of all lines before it tells a whole store from a damaged or cut one.
#include "album/ThumbnailStore_CL.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vips/vips.h>

#include "album/OpenBeneath.h"
#include "album/PageWriter.h"
#include "app/ActivityLog.h"
#include "platform/ReadAt.h"
#include "platform/WholeFile.h"

namespace lumicrate {
namespace {

// Raised whenever the thumbnail code changes what it writes, or the store its lines.
constexpr int kThumbnailFormat = 2;

// Well above a tick of the coarse clock the kernel stamps files with (10 ms at 100 Hz, the
// slowest), and above any small step of the clock.
constexpr std::int64_t kClockTickNanoseconds = 100'000'000;

// No store of n photos is longer than this: an entry's numbers and thumbnail name take well
// under 256 bytes, and its photo path at most PATH_MAX.
constexpr std::int64_t kStoreBaseBytes = 64 * 1024;
constexpr std::int64_t kEntryBytes = 256 + PATH_MAX;

constexpr unsigned long kXfsMagic = 0x58465342;
constexpr unsigned long kF2fsMagic = 0xF2F52010;
constexpr unsigned long kZfsMagic = 0x2FC12FC1;

// Local file systems whose change time the kernel keeps and no program can set.
bool KeepsChangeTime(const std::filesystem::path& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) {
    return false;
  }
  const auto type = static_cast<unsigned long>(info.f_type);
  return type == EXT4_SUPER_MAGIC || type == BTRFS_SUPER_MAGIC || type == TMPFS_MAGIC ||
         type == OVERLAYFS_SUPER_MAGIC || type == kXfsMagic || type == kF2fsMagic || type == kZfsMagic;
}

std::int64_t Nanoseconds(std::int64_t seconds, long nanoseconds) {
  return seconds * 1'000'000'000 + nanoseconds;
}

ThumbnailStore_CL::Written WrittenOf(const struct stat& info) {
  return {info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// A store names only thumbnails inside its own album, whatever was written into it.
bool IsThumbnailPath(std::string_view path) {
  return path.starts_with("thumb/") && path.find("..") == std::string_view::npos &&
         path.find("//") == std::string_view::npos && !path.ends_with("/");
}

// 64-bit FNV-1a: enough to catch a disk error, a sync tool's merge or a hand edit.
std::uint64_t Digest(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  }
  return hash;
}

std::string LastLine(std::string_view body, size_t entries) {
  return FormatText("end %zu %016" PRIx64 "\n", entries, Digest(body));
}

std::string EntryLine(const ThumbnailStore_CL::Key& key, const std::string& thumbnail,
                      const ThumbnailStore_CL::Written& written) {
  char fields[300];
  std::snprintf(fields, sizeof fields, "%ju %ju %jd %" PRId64 " %ld %" PRId64 " %ld %d %ju %jd %" PRId64 " %ld ",
                static_cast<std::uintmax_t>(key.device), static_cast<std::uintmax_t>(key.inode),
                static_cast<std::intmax_t>(key.size), key.modifiedSeconds, key.modifiedNanoseconds, key.changedSeconds,
                key.changedNanoseconds, key.orientation, static_cast<std::uintmax_t>(written.inode),
                static_cast<std::intmax_t>(written.size), written.modifiedSeconds, written.modifiedNanoseconds);
  return fields + thumbnail + " " + key.photo + "\n";
}

// One entry line without its line end; false when it is not one.
bool ParseEntry(const std::string& line, ThumbnailStore_CL::Key& key, std::string& thumbnail,
                ThumbnailStore_CL::Written& written) {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  std::intmax_t size = 0;
  std::uintmax_t thumbnailInode = 0;
  std::intmax_t thumbnailSize = 0;
  int used = 0;
  if (std::sscanf(line.c_str(), "%ju %ju %jd %" SCNd64 " %ld %" SCNd64 " %ld %d %ju %jd %" SCNd64 " %ld %n", &device,
                  &inode, &size, &key.modifiedSeconds, &key.modifiedNanoseconds, &key.changedSeconds,
                  &key.changedNanoseconds, &key.orientation, &thumbnailInode, &thumbnailSize, &written.modifiedSeconds,
                  &written.modifiedNanoseconds, &used) != 12 ||
      used <= 0) {
    return false;
  }
  const size_t space = line.find(' ', static_cast<size_t>(used));
  if (space == std::string::npos || space + 1 == line.size()) {
    return false;
  }
  thumbnail = line.substr(static_cast<size_t>(used), space - static_cast<size_t>(used));
  key.photo = line.substr(space + 1);
  key.device = static_cast<dev_t>(device);
  key.inode = static_cast<ino_t>(inode);
  key.size = static_cast<off_t>(size);
  written.inode = static_cast<ino_t>(thumbnailInode);
  written.size = static_cast<off_t>(thumbnailSize);
  return IsThumbnailPath(thumbnail);
}

} // namespace

ThumbnailStore_CL::ThumbnailStore_CL(const AlbumOptions& options, const std::filesystem::path& oldAlbum)
    : outputFolder_(options.OutputFolder), oldAlbum_(oldAlbum), newAlbum_(options.AlbumFolder) {
  header_ = FormatText("lumicrate-thumbnails %d %dx%d Q%d %s", kThumbnailFormat, options.ThumbWidth,
                       options.ThumbHeight, options.ThumbQuality, vips_version_string());
  ::clock_gettime(CLOCK_REALTIME, &started_);
}

void ThumbnailStore_CL::Load(std::int32_t photos) {
  if (oldAlbum_.empty()) {
    return;
  }
  // The album folder itself may not be a link either: then it is not the album this run made.
  oldFolder_.Reset(::open(oldAlbum_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat folder {};
  if (!oldFolder_.Valid() || ::fstat(oldFolder_.Get(), &folder) != 0) {
    oldFolder_.Reset();
    return;
  }
  oldDevice_ = folder.st_dev;
  struct stat info {};
  const FileDescriptor file = OpenRegularBeneath(oldFolder_.Get(), kStoreFileName, info);
  if (!file.Valid() && errno == ENOENT) {
    return;
  }
  const std::int64_t bound = kStoreBaseBytes + std::max<std::int64_t>(photos, 0) * kEntryBytes;
  std::string text;
  if (file.Valid() && info.st_size <= bound) {
    // One byte more than the bound shows a store that grew while it was read.
    text.resize(static_cast<size_t>(info.st_size) + 1);
    const ssize_t n = ReadAt(file.Get(), text.data(), text.size(), 0);
    text.resize(n < 0 ? 0 : static_cast<size_t>(n));
    if (n >= 0 && n <= bound && Parse(text)) {
      return;
    }
  }
  old_.clear();
  Log().Write("サムネイル一覧が読めないため、サムネイルをすべて作り直します。 = %s",
              (oldAlbum_ / kStoreFileName).c_str());
}

bool ThumbnailStore_CL::Parse(const std::string& text) {
  const size_t headerEnd = text.find('\n');
  if (headerEnd == std::string::npos) {
    return false;
  }
  const std::string_view header(text.data(), headerEnd);
  if (header != header_) {
    // Another box, quality, libvips or version of the store: no thumbnail of it is reused.
    return header.starts_with("lumicrate-thumbnails ");
  }
  if (!text.ends_with('\n') || text.size() < headerEnd + 2) {
    return false;
  }
  const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
  if (lastStart <= headerEnd) {
    return false;
  }
  const std::string_view body(text.data(), lastStart);
  const size_t entries = static_cast<size_t>(std::count(body.begin(), body.end(), '\n')) - 1;
  if (std::string_view(text).substr(lastStart) != LastLine(body, entries)) {
    return false;
  }
  size_t start = headerEnd + 1;
  while (start < lastStart) {
    const size_t end = text.find('\n', start);
    Key key;
    Entry entry;
    // Each photo has at most one thumbnail; a second entry for it is no store of ours.
    if (!ParseEntry(text.substr(start, end - start), key, entry.thumbnail, entry.written) ||
        !old_.emplace(std::move(key), std::move(entry)).second) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<ThumbnailStore_CL::Key> ThumbnailStore_CL::KeyOf(const std::filesystem::path& photo,
                                                               int orientation) const {
  // The key binds the thumbnail to the photo's place too, so no entry serves another photo.
  const std::string relative = photo.lexically_relative(outputFolder_).generic_string();
  if (relative.empty() || relative.starts_with("..") || relative.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  struct stat info {};
  if (::stat(photo.c_str(), &info) != 0 || !KeepsChangeTime(photo)) {
    return std::nullopt;
  }
  return Key{relative,
             info.st_dev,
             info.st_ino,
             info.st_size,
             info.st_mtim.tv_sec,
             info.st_mtim.tv_nsec,
             info.st_ctim.tv_sec,
             info.st_ctim.tv_nsec,
             orientation};
}

HRESULT ThumbnailStore_CL::Reuse(const Key& key, const std::filesystem::path& thumbnail, bool& reused) const {
  reused = false;
  const auto it = old_.find(key);
  if (it == old_.end()) {
    return S_OK;
  }
  struct stat info {};
  const FileDescriptor stored = OpenRegularBeneath(oldFolder_.Get(), it->second.thumbnail, info);
  if (!stored.Valid() || info.st_dev != oldDevice_ || WrittenOf(info) != it->second.written) {
    return S_OK;
  }
  // A second name of the very file opened, not of whatever the path names by now.
  const std::string opened = FormatText("/proc/self/fd/%d", stored.Get());
  if (::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, thumbnail.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    reused = true;
    return S_OK;
  }
  if (errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EROFS) {
    return HResultFromErrno(errno);
  }
  // No second name here (a file system without links, too many of them, no /proc): a copy will do.
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  if (ReadAt(stored.Get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    return S_OK;
  }
  if (const HRESULT hr = WriteWholeFile(thumbnail, bytes); Failed(hr)) {
    return hr;
  }
  reused = true;
  return S_OK;
}

void ThumbnailStore_CL::Record(const Key& key, const std::filesystem::path& thumbnail) {
  if (Nanoseconds(key.changedSeconds, key.changedNanoseconds) >=
      Nanoseconds(started_.tv_sec, started_.tv_nsec) - kClockTickNanoseconds) {
    return;
  }
  struct stat info {};
  if (::lstat(thumbnail.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return;
  }
  std::lock_guard lock(mutex_);
  new_.emplace_back(key, Entry{thumbnail.lexically_relative(newAlbum_).generic_string(), WrittenOf(info)});
}

HRESULT ThumbnailStore_CL::Save() const {
  std::lock_guard lock(mutex_);
  if (new_.empty()) {
    return S_OK;
  }
  // In thumbnail order, so the same album always gets the same store.
  std::vector<const std::pair<Key, Entry>*> entries;
  for (const auto& entry : new_) {
    entries.push_back(&entry);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto* a, const auto* b) { return a->second.thumbnail < b->second.thumbnail; });
  std::string text = header_ + "\n";
  for (const auto* entry : entries) {
    text += EntryLine(entry->first, entry->second.thumbnail, entry->second.written);
  }
  text += LastLine(text, entries.size());
  return WriteWholeFile(newAlbum_ / kStoreFileName, text);
}

} // namespace lumicrate
