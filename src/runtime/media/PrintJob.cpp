/*
 * Sends a JPEG held in memory to a CUPS queue, after a choice of printer where one is needed. Both
 * constructors end in begin(), which either starts a zenity list and leaves the state at Choosing,
 * or picks the usual printer and prints at once. In the first case poll() collects the answer and
 * goes on to print(). Once the state has left Choosing, poll() only reports it. Printers travel as
 * "queue" or "queue/instance" strings, joined in destinations() and split again in pageOf() and
 * print().
 */
#include "runtime/media/PrintJob.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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
    // A queue "office" with a saved instance "draft" becomes "office/draft"; the two parts must be
    // separated again before CUPS is asked about them.
    if (dests[i].instance) d.name += std::string("/") + dests[i].instance;
    d.isDefault = dests[i].is_default != 0;
    out.push_back(std::move(d));
  }
  cupsFreeDests(n, dests);
  return out;
}

// Both sides must be above zero, since the aspect divides by the height. For a 2:1 picture on the
// A4 fallback at 300 dpi, upright gives 8.27 inches and turned 11.69, so the result is 3508 × 1754
// pixels. The size is that of the picture itself, not of the turned page.
std::pair<int, int> PrintPage::pictureSize(double width, double height) const {
  const double d = std::clamp(dpi, MIN_DPI, MAX_DPI);
  const double aspect = width / height;
  // The widest the picture can be upright and turned, in inches.
  const double upright = std::min(widthInches, heightInches * aspect);
  // Turned, the picture's width runs along the page's height and its height along the page's
  // width, hence the swapped limits.
  const double turned = std::min(heightInches, widthInches * aspect);
  const double w = std::max(upright, turned) * d;
  return {int(std::ceil(w)), int(std::ceil(w / aspect))};
}

std::string PrintJob::usualPrinter(const std::vector<Destination>& printers) {
  if (printers.empty()) return "";
  for (const auto& d : printers)
    if (d.isDefault) return d.name;
  return printers.front().name;
}

// Starts from the fallback page and overwrites only what the queue answers; paper and resolution
// are taken independently, so one may be the queue's and the other the fallback.
PrintPage PrintJob::pageOf(const std::string& printer) {
  PrintPage page;
  if (printer.empty()) return page;
  std::string name = printer, instance;
  if (auto slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), instance.empty() ? nullptr : instance.c_str());
  if (!dest) return page;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    cups_size_t size;
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size)) {
      // Hundredths of a millimetre.
      const double w = (size.width - size.left - size.right) / 2540.0;
      const double h = (size.length - size.top - size.bottom) / 2540.0;
      // Margins that leave no area keep the A4 fallback, and with it the empty media name, for
      // which print() sets no paper option.
      if (w > 0 && h > 0) {
        page.media = size.media;
        page.widthInches = w;
        page.heightInches = h;
      }
    }
    if (ipp_attribute_t* res = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
      int yres = 0;
      ipp_res_t units = IPP_RES_PER_INCH;
      const int xres = ippGetResolution(res, 0, &yres, &units);
      // The coarser axis counts: 600 × 1200 per inch gives 600. Per centimetre values are
      // converted, so 118 becomes 299.72 and rounds to 300.
      const int dpi = units == IPP_RES_PER_CM ? int(std::lround(std::min(xres, yres) * 2.54)) : std::min(xres, yres);
      if (dpi > 0) page.dpi = dpi;
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return page;
}

PrintJob::PrintJob(std::vector<uint8_t> jpeg, std::string title) : _jpeg(std::move(jpeg)), _title(std::move(title)) {
  begin(destinations());
}

PrintJob::PrintJob(std::vector<uint8_t> jpeg, std::string title, std::vector<Destination> printers)
    : _jpeg(std::move(jpeg)), _title(std::move(title)) {
  begin(std::move(printers));
}

// Defined here because the unique_ptr needs the complete ChildProcess type, whose destructor ends
// and reaps a chooser that is still running.
PrintJob::~PrintJob() = default;

void PrintJob::fail(std::string why, State state) {
  _error = std::move(why);
  _state = state;
}

void PrintJob::begin(std::vector<Destination> printers) {
  if (printers.empty()) return fail("no printer");
  // zenity is looked up only when there is something to choose; an empty result leads to the usual
  // printer below.
  std::string zenity = printers.size() > 1 ? ChildProcess::findProgram("zenity") : "";
  if (!zenity.empty()) {
    std::vector<std::string> args{"zenity", "--list", "--title=Print", "--text=Choose a printer", "--column=Printer"};
    for (const auto& d : printers) args.push_back(d.name);
    try {
      _chooser = std::make_unique<ChildProcess>(zenity, args);
      // The state is still Choosing here, and the job continues in poll().
      return;
    } catch (const std::exception& e) {
      trace("Print dialog:", e.what());  // fall back to the default printer
    }
  }
  _printer = usualPrinter(printers);
  print();
}

PrintJob::State PrintJob::poll() {
  if (_state != State::Choosing || !_chooser) return _state;
  if (!_chooser->poll()) return _state;
  // The answer and the exit status are copied out before reset() destroys the child that holds
  // them.
  std::string chosen = _chooser->output();
  const int code = _chooser->exitCode();
  _chooser.reset();
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  // Cancelling, closing the list, confirming without a row and a chooser ended by a signal (status
  // -1) all count as cancelled.
  if (code != 0 || chosen.empty()) {
    fail("the printer choice was cancelled", State::Cancelled);
    return _state;
  }
  _printer = chosen;
  print();
  return _state;
}

void PrintJob::print() {
  // CUPS reads the page from a file; it has its own copy once the job is sent.
  std::error_code ec;
  std::string dir = std::filesystem::temp_directory_path(ec).string();
  if (ec) dir = "/tmp";
  std::string file = dir + "/snip-and-style-print-XXXXXX.jpg";
  // mkstemps() replaces the six X's in place, so `file` holds the real name afterwards; 4 is the
  // length of the ".jpg" suffix it must leave alone.
  int fd = ::mkstemps(file.data(), 4);
  if (fd < 0) return fail(std::string("no temporary file: ") + std::strerror(errno));
  size_t done = 0;
  // write() may take fewer bytes than it was given, so the loop goes on from `done` until the
  // whole page is written.
  while (done < _jpeg.size()) {
    ssize_t n = ::write(fd, _jpeg.data() + done, _jpeg.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The text is taken before close() and unlink(), which may change errno.
      const std::string why = std::string("cannot write the page: ") + std::strerror(errno);
      ::close(fd);
      ::unlink(file.c_str());
      return fail(why);
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);

  std::string name = _printer, instance;
  if (auto slash = name.find('/'); slash != std::string::npos) {
    instance = name.substr(slash + 1);
    name.resize(slash);
  }
  cups_option_t* options = nullptr;
  int n = 0;
  n = cupsAddOption("fit-to-page", "true", n, &options);
  n = cupsAddOption("copies", "1", n, &options);
  // The paper the picture was drawn for: a queue whose filters would take another default
  // would print it smaller than its resolution.
  if (const PrintPage page = pageOf(_printer); !page.media.empty())
    n = cupsAddOption("media", page.media.c_str(), n, &options);
  _jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.c_str(), file.c_str(), _title.c_str(), n, options);
  cupsFreeOptions(n, options);
  ::unlink(file.c_str());
  // CUPS reports a failed submission as job id 0.
  if (_jobId == 0) return fail(cupsLastErrorString() ? cupsLastErrorString() : "the print server refused the job");
  _state = State::Sent;
  trace("Print job", _jobId, "sent to", _printer);
}

}  // namespace rt
