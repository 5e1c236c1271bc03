#pragma once
// Saving a file through the desktop's save-file dialog.
// Does: runs zenity (or else kdialog) as a child process with an argument list, so the game
// keeps drawing while the dialog is open; writes the bytes where the user chose. With
// neither program on PATH, writes into the pictures folder under a name that overwrites
// nothing ("name.jpg", "name-2.jpg", ...) and logs where. Does not: offer formats, remember
// the last folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class ChildProcess;

class SaveDialog {
 public:
  enum class State : uint8_t { Open, Saved, Cancelled, Failed };

  /// Offers `bytes` under `fileName` (with its extension). Returns at once; without a
  /// dialog program the file is already written (or failed) when this returns.
  SaveDialog(std::vector<uint8_t> bytes, std::string fileName);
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

  /// `xdg-user-dir PICTURES` unless that answers the home folder itself; else $HOME/Pictures.
  static std::string picturesFolder();
  /// `dir/fileName`, else `dir/stem-2.ext`, `dir/stem-3.ext`, ...: the first that does not exist.
  static std::string freePath(const std::string& dir, const std::string& fileName);

 private:
  void finish(const std::string& path, bool exclusive);
  void saveWithoutDialog();

  std::vector<uint8_t> _bytes;
  std::string _fileName, _path, _error;
  State _state = State::Open;
  std::unique_ptr<ChildProcess> _child;
};

}  // namespace rt
