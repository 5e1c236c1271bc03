#pragma once
// Saving a file through the desktop's save-file dialog.
// Does: runs zenity (or else kdialog) as a child process with an argument list, so the game
// keeps drawing while the dialog is open; writes the bytes where the user chose. Offered
// several pictures, it first asks which one in a list of the same program (the first
// picked beforehand), and makes only that one's bytes. With neither program on PATH, writes
// the first into the pictures folder under a name that overwrites nothing ("name.jpg",
// "name-2.jpg", ...) and logs where. Does not: offer formats, remember the last folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class ChildProcess;

/// One picture a save dialog offers: its line in the list, the file name it is offered
/// under (with its extension), and what makes its bytes, called only when it is chosen (it
/// may throw std::exception, which fails the save).
struct SaveOffer {
  std::string label;
  std::string fileName;
  std::function<std::vector<uint8_t>()> bytes;
};

class SaveDialog {
 public:
  enum class State : uint8_t { Open, Saved, Cancelled, Failed };

  /// Offers `bytes` under `fileName` (with its extension). Returns at once; without a
  /// dialog program the file is already written (or failed) when this returns.
  SaveDialog(std::vector<uint8_t> bytes, std::string fileName);
  /// Offers a choice of `offers` (at least one; one alone is offered as above). The answer
  /// of the list picks the offer whose label it is, and the first for any other answer.
  explicit SaveDialog(std::vector<SaveOffer> offers);
  /// A dialog still open is closed; nothing is written then.
  ~SaveDialog();
  SaveDialog(const SaveDialog&) = delete;
  SaveDialog& operator=(const SaveDialog&) = delete;

  /// Follows the dialog without waiting; when it has just ended, writes the file.
  State poll();
  State state() const { return _state; }
  /// Where the file was written (Saved) or was to be written (Failed); "" otherwise.
  const std::string& path() const { return _path; }
  /// What went wrong (Failed), for the log.
  const std::string& error() const { return _error; }

  /// The offer chosen (0 until a list has been answered).
  size_t chosen() const { return _chosen; }

  /// `xdg-user-dir PICTURES` unless that answers the home folder itself; else $HOME/Pictures.
  static std::string picturesFolder();
  /// `dir/fileName`, else `dir/stem-2.ext`, `dir/stem-3.ext`, ...: the first that does not exist.
  static std::string freePath(const std::string& dir, const std::string& fileName);

 private:
  void finish(const std::string& path, bool exclusive);
  void saveWithoutDialog();
  /// Opens the list of offers; false when no dialog program could be started.
  bool openChoice();
  /// Takes the chosen offer's bytes and opens the file dialog (or saves without one).
  void openFileDialog();
  void failWith(const std::string& why);

  std::vector<SaveOffer> _offers;
  size_t _chosen = 0;
  std::vector<uint8_t> _bytes;
  std::string _fileName, _path, _error;
  State _state = State::Open;
  bool _choosing = false;  // the child is the list of offers, not the file dialog
  std::unique_ptr<ChildProcess> _child;
};

}  // namespace rt
