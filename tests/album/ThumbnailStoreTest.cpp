// A rebuild takes over the thumbnails of unchanged photos and makes the rest, and its album is
// byte for byte the album a build from nothing makes, however the photos changed.
#include <chrono>
#include <exiv2/exiv2.hpp>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

#include "AlbumFixture.h"
#include "album/BuildAlbum.h"
#include "album/ThumbnailStore_CL.h"

namespace lumicrate {
namespace {

namespace fs = std::filesystem;

class ThumbnailStoreTest : public test::AlbumTest {
protected:
  fs::path PhotoPath(const std::string& name) const { return Out() / "2015年" / name; }
  void Photo(const std::string& name, const std::string& date, int width = 400) {
    test::MakePhoto(PhotoPath(name),
                    {.width = width, .height = 300, .dateTimeOriginal = date, .red = test::Corner::TopLeft});
  }
  // Every file of the album with its bytes but the store, which names inodes and times.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Album())) {
      if (entry.is_regular_file() && entry.path().filename() != ThumbnailStore_CL::kStoreFileName) {
        files[fs::relative(entry.path(), Album()).string()] = test::ReadBytes(entry.path());
      }
    }
    return files;
  }
  std::set<ino_t> ThumbnailInodes() const {
    std::set<ino_t> inodes;
    for (const auto& entry : fs::recursive_directory_iterator(Album() / "thumb")) {
      struct stat info {};
      if (entry.is_regular_file() && ::stat(entry.path().c_str(), &info) == 0) {
        inodes.insert(info.st_ino);
      }
    }
    return inodes;
  }
  // The thumbnail a month page shows for the photo of that name.
  fs::path ThumbnailOf(const std::string& monthPage, const std::string& name) const {
    const std::string page = ReadPage(monthPage);
    std::smatch match;
    const std::regex link("/" + name + "'><img class='picture_item' src='\\.\\./([^']*)'");
    return std::regex_search(page, match, link) ? Album() / match[1].str() : fs::path();
  }
  ino_t Inode(const fs::path& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }
  fs::path StorePath() const { return Album() / ThumbnailStore_CL::kStoreFileName; }
  // Three photos whose thumbnails all differ, last changed well before the builds that follow,
  // and the album a build from nothing makes of them.
  std::map<std::string, std::string> ThreePhotosBuiltFromNothing() {
    Photo("a.jpg", "2015:03:21 10:00:00", 400);
    Photo("b.jpg", "2015:03:21 11:00:00", 480);
    Photo("c.jpg", "2015:04:02 10:00:00", 560);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(BuildAlbum(Options()), S_OK);
    return Snapshot();
  }
  size_t IgnoredStoreLines() const {
    const std::string log = test::ReadUtf16File(DataFolder() / "log.txt");
    const std::string line =
        " : サムネイル一覧が読めないため、サムネイルをすべて作り直します。 = " + StorePath().string() + "\r\n";
    size_t count = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
      ++count;
    }
    return count;
  }
};

// The inodes of the regular files below folder, and whether a symbolic link is among them.
std::set<ino_t> InodesBelow(const fs::path& folder, bool* link = nullptr) {
  std::set<ino_t> inodes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    if (::lstat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      inodes.insert(info.st_ino);
    }
    if (link && S_ISLNK(info.st_mode)) {
      *link = true;
    }
  }
  return inodes;
}

bool Shares(const std::set<ino_t>& a, const std::set<ino_t>& b) {
  return std::any_of(a.begin(), a.end(), [&](ino_t inode) { return b.contains(inode); });
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; in >> field;) {
    fields.push_back(field);
  }
  return fields;
}

std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    line += (line.empty() ? "" : " ") + field;
  }
  return line;
}

// Puts the fields from..to (0-based, to excluded) of the first two entries in each other's place.
std::string SwapFields(const std::string& store, size_t from, size_t to) {
  std::vector<std::string> lines = Lines(store);
  std::vector<std::string> first = Fields(lines.at(1));
  std::vector<std::string> second = Fields(lines.at(2));
  for (size_t i = from; i < to; ++i) {
    std::swap(first.at(i), second.at(i));
  }
  lines[1] = Line(first);
  lines[2] = Line(second);
  return Joined(lines);
}

// New pixels in the same number of bytes: every quantisation step of the JPEG doubled.
void ChangePixelsKeepingSize(const fs::path& photo) {
  std::string bytes = test::ReadBytes(photo);
  const size_t table = bytes.find("\xFF\xDB");
  ASSERT_NE(table, std::string::npos);
  for (size_t i = table + 5; i < table + 5 + 64; ++i) {
    bytes[i] = static_cast<char>(std::min(255, 2 * static_cast<unsigned char>(bytes[i])));
  }
  test::WriteBytes(photo, bytes);
}

TEST_F(ThumbnailStoreTest, ARebuildAfterPhotosWereAddedChangedTurnedAndRemovedEqualsAFullBuild) {
  for (int i = 0; i < 6; ++i) {
    Photo("kept" + std::to_string(i) + ".jpg", "2015:03:2" + std::to_string(i % 3) + " 10:00:00", 400 + 16 * i);
  }
  Photo("edited.jpg", "2015:03:20 11:00:00");
  Photo("turned.jpg", "2015:03:21 11:00:00");
  Photo("gone.jpg", "2015:03:20 09:00:00");
  // The store keeps only photos that were last changed a clock tick before the run began.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const std::set<ino_t> first = ThumbnailInodes();
  const ino_t editedBefore = Inode(ThumbnailOf("2015/201503.html", "edited.jpg"));

  // Same inode, size and modification time: only the change time tells this photo changed.
  struct stat before {};
  ASSERT_EQ(::stat(PhotoPath("edited.jpg").c_str(), &before), 0);
  ChangePixelsKeepingSize(PhotoPath("edited.jpg"));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, PhotoPath("edited.jpg").c_str(), times, 0), 0);
  struct stat after {};
  ASSERT_EQ(::stat(PhotoPath("edited.jpg").c_str(), &after), 0);
  ASSERT_EQ(std::tie(after.st_ino, after.st_size, after.st_mtim.tv_sec, after.st_mtim.tv_nsec),
            std::tie(before.st_ino, before.st_size, before.st_mtim.tv_sec, before.st_mtim.tv_nsec));

  auto image = Exiv2::ImageFactory::open(PhotoPath("turned.jpg").string());
  image->readMetadata();
  Exiv2::ExifData exif = image->exifData();
  exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(6);
  image->setExifData(exif);
  image->writeMetadata();

  fs::remove(PhotoPath("gone.jpg"));
  Photo("added.jpg", "2015:03:20 08:00:00");
  test::MakePhoto(Out() / "2016年" / "new-year.jpg", {.dateTimeOriginal = "2016:01:02 10:00:00"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const auto incremental = Snapshot();
  const std::set<ino_t> second = ThumbnailInodes();
  std::set<ino_t> reused;
  std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                        std::inserter(reused, reused.begin()));
  EXPECT_EQ(reused.size(), 6u) << "the six unchanged photos keep their thumbnails";
  EXPECT_NE(Inode(ThumbnailOf("2015/201503.html", "edited.jpg")), editedBefore);
  const vips::VImage turned = vips::VImage::new_from_file(ThumbnailOf("2015/201503.html", "turned.jpg").c_str());
  EXPECT_EQ(turned.width(), 180);

  // Nothing changed: every thumbnail is taken over, and the album stays as it was.
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  EXPECT_TRUE(Snapshot() == incremental);
  EXPECT_EQ(ThumbnailInodes().size(), 10u);
  EXPECT_EQ(ThumbnailInodes(), second);

  fs::remove_all(Album());
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const auto full = Snapshot();
  ASSERT_EQ(full.size(), incremental.size());
  for (const auto& [name, bytes] : full) {
    EXPECT_TRUE(incremental.contains(name) && incremental.at(name) == bytes) << name << " differs from a full build";
  }
}

TEST_F(ThumbnailStoreTest, APhotoChangedWithinAClockTickOfTheRunIsNotStored) {
  // A second change within the same tick would keep its change time, so the thumbnail of a
  // photo this fresh could go stale; it is made again next time instead.
  Photo("fresh.jpg", "2015:03:21 10:00:00");
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  EXPECT_FALSE(fs::exists(Album() / ThumbnailStore_CL::kStoreFileName));

  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const std::vector<std::string> store = Lines(test::ReadBytes(StorePath()));
  ASSERT_EQ(store.size(), 3u);
  EXPECT_TRUE(store[1].ends_with(" thumb/2015/20150321_0.jpg 2015年/fresh.jpg")) << store[1];
}

TEST_F(ThumbnailStoreTest, AStoreThatNamesFilesOutsideItsAlbumIsNotFollowed) {
  Photo("photo.jpg", "2015:03:21 10:00:00");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  test::WriteBytes(Out() / "private.txt", "not a thumbnail");
  const fs::path store = Album() / ThumbnailStore_CL::kStoreFileName;
  const std::string text = test::ReadBytes(store);
  const size_t path = text.rfind(" thumb/");
  ASSERT_NE(path, std::string::npos) << text;
  test::WriteBytes(store, text.substr(0, path) + " thumb/../../private.txt\n");

  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const fs::path thumbnail = Album() / "thumb" / "2015" / "20150321_0.jpg";
  EXPECT_NE(test::ReadBytes(thumbnail), "not a thumbnail");
  EXPECT_EQ(vips::VImage::new_from_file(thumbnail.c_str()).width(), 320);
}

TEST_F(ThumbnailStoreTest, ADamagedOrCutStoreIsIgnoredWholeAndTheRebuildEqualsAFullBuild) {
  const auto full = ThreePhotosBuiltFromNothing();
  // Entry fields: photo device, inode, size, two times, orientation; thumbnail inode, size,
  // time, name; photo path.
  std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> damages = {
      {"thumbnails of two entries swapped", [](const std::string& store) { return SwapFields(store, 8, 13); }},
      {"photos of two entries swapped", [](const std::string& store) { return SwapFields(store, 13, 14); }},
      {"keys of two entries swapped", [](const std::string& store) { return SwapFields(store, 0, 8); }},
      {"an entry copied over another",
       [](const std::string& store) {
         std::vector<std::string> lines = Lines(store);
         std::vector<std::string> copy = Fields(lines.at(1));
         copy.back() = Fields(lines.at(2)).back();
         lines[2] = Line(copy);
         return Joined(lines);
       }},
      {"one byte changed",
       [](const std::string& store) {
         std::string damaged = store;
         damaged[damaged.find('\n') + 3] ^= 1;
         return damaged;
       }},
      {"the last line gone", [](const std::string& store) { return store.substr(0, store.rfind("end ")); }},
      {"the last line end gone", [](const std::string& store) { return store.substr(0, store.size() - 1); }},
      {"empty", [](const std::string&) { return std::string(); }},
  };
  std::mt19937 random(22);
  for (int i = 0; i < 6; ++i) {
    damages.emplace_back("cut short at random", [&random](const std::string& store) {
      return store.substr(0, std::uniform_int_distribution<size_t>(1, store.size() - 2)(random));
    });
  }
  for (const auto& [name, damage] : damages) {
    ASSERT_EQ(BuildAlbum(Options()), S_OK);
    const std::set<ino_t> before = ThumbnailInodes();
    const std::string store = damage(test::ReadBytes(StorePath()));
    const size_t logged = IgnoredStoreLines();
    test::WriteBytes(StorePath(), store);

    ASSERT_EQ(BuildAlbum(Options()), S_OK) << name;
    EXPECT_TRUE(Snapshot() == full) << name << ": the rebuild differs from a full build";
    EXPECT_FALSE(Shares(ThumbnailInodes(), before)) << name << ": a thumbnail was taken from a damaged store";
    EXPECT_EQ(IgnoredStoreLines(), logged + 1) << name << ": " << store;
  }
}

TEST_F(ThumbnailStoreTest, ThumbnailsSwappedOnDiskAreNotTakenForEachOther) {
  const auto full = ThreePhotosBuiltFromNothing();
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  // A rename keeps each file's inode, size and times: only the names changed places.
  const fs::path a = Album() / "thumb/2015/20150321_0.jpg";
  const fs::path b = Album() / "thumb/2015/20150321_1.jpg";
  const fs::path aside = Album() / "thumb/2015/aside.jpg";
  fs::rename(a, aside);
  fs::rename(b, a);
  fs::rename(aside, b);
  const size_t logged = IgnoredStoreLines();

  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  EXPECT_TRUE(Snapshot() == full) << "two photos show each other's thumbnails";
  EXPECT_EQ(IgnoredStoreLines(), logged) << "the store itself was whole";
}

TEST_F(ThumbnailStoreTest, AStoreLargerThanAnyStoreOfThePhotosPresentIsNotRead) {
  const auto full = ThreePhotosBuiltFromNothing();
  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  const std::set<ino_t> before = ThumbnailInodes();
  // Whole and valid up to its end, then a hole of 64 GiB: reading it would take the memory.
  fs::resize_file(StorePath(), std::uintmax_t{64} << 30);
  const size_t logged = IgnoredStoreLines();

  ASSERT_EQ(BuildAlbum(Options()), S_OK);
  EXPECT_TRUE(Snapshot() == full);
  EXPECT_FALSE(Shares(ThumbnailInodes(), before));
  EXPECT_EQ(IgnoredStoreLines(), logged + 1);
}

TEST_F(ThumbnailStoreTest, LinksPlantedInTheAlbumLeadNowhereOutsideIt) {
  const auto full = ThreePhotosBuiltFromNothing();
  // Each moves a part of the album elsewhere, where only its owner may read it, and leaves a
  // link to it in its place: the files keep their inodes, sizes and times.
  struct Case {
    const char* name;
    fs::path moved; // below the album
    bool logged;
  };
  const Case cases[] = {
      {"a folder of thumbnails", "thumb/2015", false},
      {"one thumbnail", "thumb/2015/20150321_1.jpg", false},
      {"the store", ThumbnailStore_CL::kStoreFileName, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(BuildAlbum(Options()), S_OK);
    const test::TempDir elsewhere;
    const fs::path target = elsewhere / "moved";
    fs::rename(Album() / c.moved, target);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                (fs::is_directory(target) ? fs::perms::owner_exec : fs::perms::none));
    if (fs::is_directory(target)) {
      for (const auto& entry : fs::directory_iterator(target)) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
      }
    }
    fs::create_symlink(target, Album() / c.moved);
    const std::set<ino_t> outside = InodesBelow(elsewhere.Path());
    const size_t logged = IgnoredStoreLines();

    ASSERT_EQ(BuildAlbum(Options()), S_OK) << c.name;
    bool link = false;
    EXPECT_FALSE(Shares(InodesBelow(Album(), &link), outside)) << c.name << ": a file from outside is in the album";
    EXPECT_FALSE(link) << c.name;
    EXPECT_TRUE(Snapshot() == full) << c.name << ": the rebuild differs from a full build";
    EXPECT_EQ(InodesBelow(elsewhere.Path()), outside) << c.name;
    EXPECT_EQ(IgnoredStoreLines(), logged + (c.logged ? 1 : 0)) << c.name;
  }
}

TEST_F(ThumbnailStoreTest, AStoreOrThumbnailThatIsNoRegularFileNeverBlocksTheRebuild) {
  const auto full = ThreePhotosBuiltFromNothing();
  struct Case {
    const char* name;
    fs::path replaced; // below the album
    mode_t type;
    bool logged;
  };
  const Case cases[] = {
      {"the store as a FIFO", ThumbnailStore_CL::kStoreFileName, S_IFIFO, true},
      {"a thumbnail as a FIFO", "thumb/2015/20150321_0.jpg", S_IFIFO, false},
      {"the store as a device", ThumbnailStore_CL::kStoreFileName, S_IFCHR, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(BuildAlbum(Options()), S_OK);
    const fs::path path = Album() / c.replaced;
    fs::remove(path);
    // The device is a second /dev/null, which only root may make.
    if (::mknod(path.c_str(), c.type | 0600, c.type == S_IFCHR ? makedev(1, 3) : 0) != 0) {
      ASSERT_EQ(c.type, S_IFCHR) << c.name;
      std::cout << c.name << ": skipped, mknod needs root\n";
      continue;
    }
    const size_t logged = IgnoredStoreLines();

    auto run = std::async(std::launch::async, [this] { return BuildAlbum(Options()); });
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      // A writer that comes and goes lets a reader blocked on the FIFO go on: the test fails
      // rather than hangs.
      ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << c.name << ": the rebuild blocked";
    }
    ASSERT_EQ(run.get(), S_OK) << c.name;
    EXPECT_TRUE(Snapshot() == full) << c.name << ": the rebuild differs from a full build";
    EXPECT_EQ(IgnoredStoreLines(), logged + (c.logged ? 1 : 0)) << c.name;
  }
}

} // namespace
} // namespace lumicrate
