#include "runtime/media/PrintJob.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/display/Trace.h"
#include "runtime/media/ChildProcess.h"

namespace rt {

std::vector<PrintJob::Destination> PrintJob::destinations() {
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<Destination> out;
  for (int i = 0; i < n; ++i) {
    Destination d;
    d.name = dests[i].name;
    if (dests[i].instance) d.name += std::string("/") + dests[i].instance;
    d.isDefault = dests[i].is_default != 0;
    out.push_back(std::move(d));
  }
  cupsFreeDests(n, dests);
  return out;
}

bool PrintJob::start() {
  const auto dests = destinations();
  if (dests.empty()) {
    _error = "no printer";
    return false;
  }
  std::string zenity = dests.size() > 1 ? ChildProcess::findProgram("zenity") : "";
  if (!zenity.empty()) {
    std::vector<std::string> args{"zenity", "--list", "--title=Print", "--text=Choose a printer", "--column=Printer"};
    for (const auto& d : dests) args.push_back(d.name);
    try {
      ChildProcess dialog(zenity, args);
      dialog.wait();
      std::string chosen = dialog.output();
      while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
      if (dialog.exitCode() != 0 || chosen.empty()) {
        _error = "the printer choice was cancelled";
        return false;
      }
      _printer = chosen;
      return true;
    } catch (const std::exception& e) {
      trace("Print dialog:", e.what());  // fall back to the default printer
    }
  }
  _printer = dests.front().name;
  for (const auto& d : dests)
    if (d.isDefault) _printer = d.name;
  return true;
}

bool PrintJob::addPage(const std::vector<uint8_t>& jpeg) {
  std::error_code ec;
  std::string dir = std::filesystem::temp_directory_path(ec).string();
  if (ec) dir = "/tmp";
  std::string pattern = dir + "/snip-and-style-print-XXXXXX.jpg";
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) {
    _error = std::string("no temporary file: ") + std::strerror(errno);
    return false;
  }
  _file = pattern;
  size_t done = 0;
  while (done < jpeg.size()) {
    ssize_t n = ::write(fd, jpeg.data() + done, jpeg.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      _error = std::string("cannot write the page: ") + std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return true;
}

bool PrintJob::send(const std::string& title) {
  if (_printer.empty() || _file.empty()) {
    _error = "no printer or no page";
    return false;
  }
  std::string name = _printer, instance;
  if (auto slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  cups_option_t* options = nullptr;
  int n = 0;
  n = cupsAddOption("fit-to-page", "true", n, &options);
  n = cupsAddOption("copies", "1", n, &options);
  _jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), _file.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  if (_jobId == 0) {
    _error = cupsLastErrorString() ? cupsLastErrorString() : "the print server refused the job";
    return false;
  }
  trace("Print job", _jobId, "sent to", _printer);
  return true;
}

PrintJob::~PrintJob() {
  // CUPS has its own copy of the page once the job is sent.
  if (!_file.empty()) ::unlink(_file.c_str());
}

}  // namespace rt
