#pragma once
// Printing a picture through CUPS.
// Does: lists the CUPS destinations (the server of $CUPS_SERVER or the client's default),
// lets the user pick one with zenity when there are several (else the default, else the
// only one), and sends a JPEG as a one-page job fitted to the page. Everything runs inside
// the call: the choice dialog waits for the user. Does not: show printer options, follow
// the job after the server accepted it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

class PrintJob {
 public:
  struct Destination {
    std::string name;
    bool isDefault = false;
  };
  /// The printers CUPS knows; empty when there is none or no server answers.
  static std::vector<Destination> destinations();
  /// Starts a job: picks the printer. False (and `error()` says why) when there is no
  /// printer or the user cancelled the choice.
  bool start();
  /// The picture as the job's page; false when it cannot be put where CUPS reads it.
  bool addPage(const std::vector<uint8_t>& jpeg);
  /// Sends the job; false when the server refuses it.
  bool send(const std::string& title);
  ~PrintJob();

  const std::string& printer() const { return _printer; }
  int jobId() const { return _jobId; }
  const std::string& error() const { return _error; }

 private:
  std::string _printer, _file, _error;
  int _jobId = 0;
};

}  // namespace rt
