#pragma once
// Printing a picture through CUPS.
// Does: lists the CUPS destinations (the server of $CUPS_SERVER or the client's default),
// lets the user pick one with zenity when there are several (else the default, else the
// only one), and sends a JPEG as a one-page job fitted to the page. The chooser is a child
// process followed by poll(), so the game keeps running while it is open. Does not: show
// printer options, follow the job after the server accepted it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class ChildProcess;

class PrintJob {
 public:
  enum class State : uint8_t { Choosing, Sent, Cancelled, Failed };
  struct Destination {
    std::string name;
    bool isDefault = false;
  };
  /// The printers CUPS knows; empty when there is none or no server answers.
  static std::vector<Destination> destinations();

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
