// An object's properties from what libgphoto2 knows of it, and its data into a local file
// stamped with the device's date.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ActivityLog.h"
#include "device/PortableDeviceManager_CL.h"
#include "platform/FileDescriptor.h"

namespace lumicrate {
namespace {

constexpr std::int32_t kHandleEof = 38;

// The error both ReadProperties and SaveToFile return when the owning device has no open camera.
HRESULT NotOpen() {
  return gphoto::ToHResult(GP_ERROR_BAD_PARAMETERS);
}

// Prints to stdout and flushes at once; hr is cut to its 32 bits for %lx.
void PrintCopyFailure(const char* format, std::uint64_t bytes, HRESULT hr) {
  std::printf(format, static_cast<int>(bytes), static_cast<unsigned long>(static_cast<std::uint32_t>(hr)));
  std::fflush(stdout);
}

} // namespace

// owner_ is dereferenced by ReadProperties and SaveToFile to reach its camera and context, so the
// device must outlive its objects.
DeviceObject::DeviceObject(PortableDeviceManager_CL::Device_CL* owner, Kind kind, std::string objectId,
                           std::string parentId, std::string folder, std::string leaf)
    : owner_(owner), kind_(kind), objectId_(std::move(objectId)), parentId_(std::move(parentId)),
      folder_(std::move(folder)), leaf_(std::move(leaf)) {}

// Folders, roots and storages get their properties without asking the device. A file asks
// libgphoto2, and each field is filled only when the driver flags it as known.
HRESULT DeviceObject::ReadProperties() {
  Properties properties;
  properties.name = leaf_;
  properties.parentId = parentId_;
  properties.persistentUniqueId = objectId_;
  // Folder gets the folder content type; Root and Storage get the functional-object type.
  if (kind_ != Kind::File) {
    properties.contentType = kind_ == Kind::Folder ? content_type::kFolder : content_type::kFunctionalObject;
    properties.format = object_format::kPropertiesOnly;
    properties_ = std::move(properties);
    return S_OK;
  }
  if (!owner_->IsOpen()) {
    return NotOpen();
  }
  CameraFileInfo info{};
  const int result =
      gp_camera_file_get_info(owner_->camera_.get(), folder_.c_str(), leaf_.c_str(), &info, owner_->context_.get());
  if (result < GP_OK) {
    return gphoto::ToHResult(result);
  }
  // Only files get a fileName; the others keep it empty.
  properties.fileName = leaf_;
  if (info.file.fields & GP_FILE_INFO_TYPE) {
    properties.mimeType = info.file.type;
  }
  // The driver gives one time, so it serves as both created and modified date; SaveToFile stamps
  // it on the saved file.
  if (info.file.fields & GP_FILE_INFO_MTIME) {
    properties.dateCreated = info.file.mtime;
    properties.dateModified = info.file.mtime;
  }
  if (info.file.fields & GP_FILE_INFO_SIZE) {
    properties.size = info.file.size;
  }
  // With no type reported the MIME type stays empty, and these get whatever the mappings give for
  // it.
  properties.contentType = ContentTypeForMime(properties.mimeType);
  properties.format = FormatForMime(properties.mimeType);
  properties_ = std::move(properties);
  return S_OK;
}

// Removes any file at path, creates it anew, lets libgphoto2 write the object through a duplicate
// descriptor, then checks the size and stamps the device's date on the descriptor kept here.
HRESULT DeviceObject::SaveToFile(const std::filesystem::path& path) const {
  if (kind_ != Kind::File) {
    return gphoto::ToHResult(GP_ERROR_NOT_SUPPORTED);
  }
  if (!owner_->IsOpen()) {
    return NotOpen();
  }
  // A file left at this path by an earlier object of the same name is removed so the exclusive
  // create below succeeds; no file there is fine.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return HResultFromErrno(errno);
  }
  // O_EXCL fails rather than writing into anything that appeared at the path after the unlink.
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!fd.Valid()) {
    return HResultFromErrno(errno);
  }
  // libgphoto2 writes through a file of its own and closes it; this one stays for the checks.
  const int libraryFd = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0);
  CameraFile* raw = nullptr;
  // A failed dup becomes GP_ERROR_IO. When gp_file_new_from_fd fails the library never took the
  // duplicate, so it is closed here.
  int result = libraryFd < 0 ? GP_ERROR_IO : gp_file_new_from_fd(&raw, libraryFd);
  if (result < GP_OK && libraryFd >= 0) {
    ::close(libraryFd);
  }
  gphoto::FilePtr file(raw);
  if (result >= GP_OK) {
    result = gp_camera_file_get(owner_->camera_.get(), folder_.c_str(), leaf_.c_str(), GP_FILE_TYPE_NORMAL, file.get(),
                                owner_->context_.get());
  }
  // Frees the CameraFile and with it the library's descriptor before the size is read through the
  // one kept here.
  file.reset();

  // An unannounced size gives 0, which any length passes. Announced 5000 with 4096 written fails,
  // printing 904.
  const std::uint64_t expected = properties_.size.value_or(0);
  HRESULT hr = S_OK;
  struct stat written {};
  // GP_ERROR_IO_WRITE picks the write message; every other library failure is reported as a read.
  if (result < GP_OK) {
    hr = gphoto::ToHResult(result);
    PrintCopyFailure(result == GP_ERROR_IO_WRITE
                         ? "! Failed to write %d bytes of object data to the destination stream, hr = 0x%lx\n"
                         : "! Failed to read %d bytes from the source stream, hr = 0x%lx\n",
                     expected, hr);
  } else if (::fstat(fd.Get(), &written) != 0) {
    hr = HResultFromErrno(errno);
  } else if (static_cast<std::uint64_t>(written.st_size) < expected) {
    // Some drivers stop at a read or write error and still report success: fewer bytes than the
    // device announced is a failed copy, never a photo to import.
    hr = HResultFromWin32(kHandleEof);
    PrintCopyFailure("! Failed to read %d bytes from the source stream, hr = 0x%lx\n",
                     expected - static_cast<std::uint64_t>(written.st_size), hr);
  }
  // Sets access and modification time to the device's time in whole seconds, only after a complete
  // copy; a failure logs the path and fails the save.
  if (Succeeded(hr) && properties_.dateModified) {
    const timespec times[2] = {{*properties_.dateModified, 0}, {*properties_.dateModified, 0}};
    if (::futimens(fd.Get(), times) != 0) {
      hr = HResultFromErrno(errno);
      Log().Write("%s", path.c_str());
      Log().Write("SetFileTime失敗 = 0x%08x", static_cast<unsigned>(hr));
    }
  }
  // A failed close becomes the result only when nothing failed before it.
  if (fd.Close() != 0 && Succeeded(hr)) {
    hr = HResultFromErrno(errno);
  }
  return hr;
}

} // namespace lumicrate
