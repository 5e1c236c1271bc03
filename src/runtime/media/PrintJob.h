#pragma once
// Printing a picture through CUPS.
// Does: lists the CUPS destinations (the server of $CUPS_SERVER or the client's default),
// reads a queue's resolution and the printable area of its default paper, lets the user pick
// a printer with zenity when there are several (else the default, else the only one), and
// sends a JPEG as a one-page job fitted to the page. The chooser is a child process followed
// by poll(), so the game keeps running while it is open. Does not: show printer options,
// follow the job after the server accepted it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class ChildProcess;

/// The printable area of a queue's default paper and the resolution a picture is drawn at.
struct PrintPage {
  /// What a picture is drawn at when the queue tells nothing: 300 dots per inch over A4.
  static constexpr int FALLBACK_DPI = 300;
  static constexpr double A4_WIDTH = 210 / 25.4, A4_HEIGHT = 297 / 25.4;
  /// Resolutions below and above these are drawn at these: sharper than a print of a look
  /// needs would only cost memory (an A4 page at 600 dpi is already 35 million pixels).
  static constexpr int MIN_DPI = 300, MAX_DPI = 600;

  /// The paper's name as CUPS calls it ("iso_a4_210x297mm"); "" for the fallback.
  std::string media;
  double widthInches = A4_WIDTH, heightInches = A4_HEIGHT;
  int dpi = FALLBACK_DPI;

  /// The pixel size of a `width` × `height` picture drawn at `dpi` (kept in MIN_DPI..MAX_DPI)
  /// to fill the printable area as far as its proportions allow, turned a quarter when the
  /// page holds it larger that way, as a print fitted to the page is.
  std::pair<int, int> pictureSize(double width, double height) const;
};

class PrintJob {
 public:
  enum class State : uint8_t { Choosing, Sent, Cancelled, Failed };
  struct Destination {
    std::string name;
    bool isDefault = false;
  };
  /// The printers CUPS knows; empty when there is none or no server answers.
  static std::vector<Destination> destinations();
  /// The printer a job on `printers` goes to without a choice: the default, else the first;
  /// "" when there is none.
  static std::string usualPrinter(const std::vector<Destination>& printers);
  /// The printable area of `printer`'s default paper and its default resolution, as its CUPS
  /// queue tells them; what it does not tell (or no such queue, or "") is PrintPage's fallback.
  static PrintPage pageOf(const std::string& printer);

  /// Starts printing `jpeg` as one page titled `title` on one of `printers` (CUPS's when
  /// not given): with several and zenity on PATH the chooser opens and this returns at once;
  /// otherwise the job is sent (or has failed) when this returns.
  PrintJob(std::vector<uint8_t> jpeg, std::string title);
  PrintJob(std::vector<uint8_t> jpeg, std::string title, std::vector<Destination> printers);
  /// A chooser still open is closed; nothing is printed then.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  /// Follows the chooser without waiting; when the user has just chosen, sends the job.
  State poll();
  State state() const { return _state; }
  const std::string& printer() const { return _printer; }
  int jobId() const { return _jobId; }
  /// Why it was cancelled or failed, for the log.
  const std::string& error() const { return _error; }

 private:
  void begin(std::vector<Destination> printers);
  void print();
  void fail(std::string why, State state = State::Failed);

  std::vector<uint8_t> _jpeg;
  std::string _title, _printer, _error;
  int _jobId = 0;
  State _state = State::Choosing;
  std::unique_ptr<ChildProcess> _chooser;
};

}  // namespace rt
