// A device the program cannot find or cannot have is explained in a sentence, since the log's
// result code alone does not tell a person what to do.
#include "cli/DeviceImport.h"

#include <cstdio>

#include "device/PortableDeviceManager_CL.h"

namespace lumicrate::cli {
namespace {

// This description is used only when folders come from --port and no description is given.
constexpr char kDirectoryDescription[] = "Directory Browse";

} // namespace

// An explicit description wins even when ports are given. For example, "--port disk:/x" alone asks
// for the directory driver's description, while "--device Foo --port disk:/x" asks for "Foo".
DeviceQuery DeviceArguments::Query() const {
  DeviceQuery query;
  query.extraDevices = ports;
  if (description) {
    query.description = *description;
  } else if (!ports.empty()) {
    query.description = kDirectoryDescription;
  }
  return query;
}

std::string DeviceArguments::SourceText() const {
  // SourceText goes through Query, so a --port run is named by the directory description too.
  const std::string wanted = Query().description;
  return wanted.empty() ? "デバイス（iPhone、なければ最初のカメラ・スマートフォン）" : "デバイス「" + wanted + "」";
}

bool ParseDeviceOption(const std::vector<std::string>& args, size_t& i, DeviceArguments& device, std::string& error) {
  const std::string& arg = args[i];
  if (arg == "--device") {
    device.requested = true;
    // The next argument is the description only when it does not start with "--". For example,
    // "--device --output d" leaves the description unset, so Query picks the default device.
    if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
      device.description = args[++i];
    }
    return true;
  }
  // Returning true with error set means the option was recognised but its value is bad; the caller
  // reports the error.
  if (arg == "--port") {
    device.requested = true;
    constexpr std::string_view kDisk = "disk:";
    // "disk:" with nothing after it is refused like a missing value.
    if (i + 1 == args.size() || !std::string_view(args[i + 1]).starts_with(kDisk) ||
        args[i + 1].size() == kDisk.size()) {
      error = "--port には disk:フォルダ を指定します";
      return true;
    }
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(args[++i].substr(kDisk.size()), ec).lexically_normal();
    // For example, "/a/b/" normalises to a path with a trailing separator and no filename, so it
    // becomes "/a/b". The root "/" has no relative part and is kept.
    if (folder.has_relative_path() && !folder.has_filename()) {
      folder = folder.parent_path();
    }
    if (!std::filesystem::is_directory(folder, ec)) {
      error = "--port のフォルダがありません: " + folder.string();
      return true;
    }
    // Each --port adds a folder, so several may be given.
    device.ports.push_back(DirectoryCamera(folder));
    return true;
  }
  return false;
}

HRESULT CliDeviceImport::Run(AppContext& context, Progress_CL& progress, const DeviceArguments& arguments,
                             SelectedRunReport& report) {
  const DeviceQuery query = arguments.Query();
  // The description is kept so that PrintOutcome can name the device that was not found.
  description_ = query.description;
  // This object is passed as the NoticeSink, so the run's notices collect in notices_ instead of
  // breaking the progress line.
  const HRESULT hr = RunSelectedImport(context, progress, *this, query, &report);
  // The report is kept only for a device run that started, which is what lets PrintOutcome stay
  // silent for folder runs.
  if (context.Mode == ImportMode::Device && report.started) {
    report_ = report;
  }
  return hr;
}

void CliDeviceImport::ShowNotice(const std::string& caption, const std::string& text) {
  notices_.push_back(caption + ": " + text);
}

void CliDeviceImport::PrintOutcome(HRESULT result) const {
  for (const std::string& notice : notices_) {
    std::printf("%s\n", notice.c_str());
  }
  std::fflush(stdout);
  // The notices are always printed, but device advice is given only for a failed run that kept a
  // report.
  if (!report_ || !Failed(result)) {
    return;
  }
  if (!report_->deviceFound) {
    const std::string device = description_.empty() ? "カメラ・スマートフォン" : "デバイス「" + description_ + "」";
    std::fprintf(stderr, "%sが見つかりません。接続中のデバイスは「lumicrate-cli devices」で確かめられます。\n",
                 device.c_str());
  }
}

} // namespace lumicrate::cli
