/*
 * Asks the user where to put a picture and writes it there, with zenity or kdialog running as a
 * child process. Several offers lead to two dialogs in turn, a list of pictures and then a file
 * dialog; `_child` holds whichever is open and `_choosing` tells which one it is. poll() collects
 * each answer and moves to the next step, so the caller has to keep calling it while the state is
 * Open. When no file dialog can be started, the picture goes straight into the pictures folder
 * under a free name.
 */
#include "runtime/media/SaveDialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/display/Trace.h"
#include "runtime/media/ChildProcess.h"
#include "runtime/media/WholeFile.h"

namespace rt {

namespace {

// The helper programs end their answer with a line break, which would otherwise become part of a
// path or spoil the comparison with a label.
std::string trimLine(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Writes all of `bytes`; `exclusive` refuses an existing file. Returns "" or the error.
std::string writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool exclusive) {
  // With O_EXCL an existing file makes open() fail with EEXIST, and saveWithoutDialog() recognises
  // the text of that error to try another name.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
  if (fd < 0) return std::strerror(errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The error text is saved before the clean-up calls can change errno; the partly written
      // file is then removed.
      std::string err = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      return err;
    }
    done += static_cast<size_t>(n);
  }
  // close() can report a write error that the write() calls did not, so its result decides too.
  if (::close(fd) != 0) return std::strerror(errno);
  return "";
}

}  // namespace

// Blocks until xdg-user-dir has ended. If that program is not found, fails or names the home
// folder, the answer is "Pictures" under $HOME, or "./Pictures" when HOME is unset or empty. The
// folder is not created here.
std::string SaveDialog::picturesFolder() {
  const char* homeEnv = std::getenv("HOME");
  std::string home = homeEnv && *homeEnv ? homeEnv : ".";
  std::string xdg = ChildProcess::findProgram("xdg-user-dir");
  if (!xdg.empty()) {
    try {
      ChildProcess p(xdg, {"xdg-user-dir", "PICTURES"});
      p.wait();
      std::string dir = trimLine(p.output());
      // It answers the home folder for a folder the user never configured.
      if (p.exitCode() == 0 && !dir.empty() && std::filesystem::path(dir) != std::filesystem::path(home)) return dir;
    } catch (const std::exception& e) {
      trace("xdg-user-dir:", e.what());
    }
  }
  return home + "/Pictures";
}

// With "look.jpg" taken it tries "look-2.jpg", then "look-3.jpg". The name is free only at the
// moment of the check, so a caller that must not overwrite still has to open it exclusively.
std::string SaveDialog::freePath(const std::string& dir, const std::string& fileName) {
  std::filesystem::path name(fileName);
  const std::string stem = name.stem().string(), ext = name.extension().string();
  std::string candidate = dir + "/" + fileName;
  for (int n = 2; std::filesystem::exists(candidate); ++n) candidate = dir + "/" + stem + "-" + std::to_string(n) + ext;
  return candidate;
}

// Leaves `_offers` empty, which makes openFileDialog() keep the bytes and the name given here.
SaveDialog::SaveDialog(std::vector<uint8_t> bytes, std::string fileName)
    : _bytes(std::move(bytes)), _fileName(std::move(fileName)) {
  openFileDialog();
}

// A single offer needs no list. With several, a list that cannot be opened is skipped and the file
// dialog follows directly for the offer at `_chosen`.
SaveDialog::SaveDialog(std::vector<SaveOffer> offers) : _offers(std::move(offers)) {
  if (_offers.empty()) {
    failWith("nothing to save");
    return;
  }
  if (_offers.size() > 1 && openChoice()) return;
  openFileDialog();
}

// Returns whether a list is now open. A program that fails to start is logged and counts as no
// list.
bool SaveDialog::openChoice() {
  try {
    if (std::string zenity = ChildProcess::findProgram("zenity"); !zenity.empty()) {
      // Each row is a radio button and a label; --print-column=2 makes zenity answer with the
      // label.
      std::vector<std::string> args{
          "zenity",    "--list",           "--radiolist",     "--title=Save picture", "--text=Which picture?",
          "--column=", "--column=Picture", "--print-column=2"};
      for (size_t i = 0; i < _offers.size(); ++i) {
        args.push_back(i == 0 ? "TRUE" : "FALSE");
        args.push_back(_offers[i].label);
      }
      _child = std::make_unique<ChildProcess>(zenity, args);
    } else if (std::string kdialog = ChildProcess::findProgram("kdialog"); !kdialog.empty()) {
      std::vector<std::string> args{"kdialog", "--title", "Save picture", "--radiolist", "Which picture?"};
      for (size_t i = 0; i < _offers.size(); ++i) {
        // kdialog takes a tag, a label and an on/off state for each row and answers with the tag,
        // here the offer's index.
        args.push_back(std::to_string(i));
        args.push_back(_offers[i].label);
        args.push_back(i == 0 ? "on" : "off");
      }
      _child = std::make_unique<ChildProcess>(kdialog, args);
    }
  } catch (const std::exception& e) {
    trace("Save dialog:", e.what());
    _child.reset();
  }
  _choosing = _child != nullptr;
  return _choosing;
}

void SaveDialog::failWith(const std::string& why) {
  _state = State::Failed;
  _error = why;
  trace("Could not save the picture:", _error);
}

// Runs after the choice, so only the chosen offer's bytes are produced. An exception from
// producing them ends in Failed before any file dialog opens.
void SaveDialog::openFileDialog() {
  if (!_offers.empty()) {
    const SaveOffer& offer = _offers[_chosen];
    _fileName = offer.fileName;
    try {
      _bytes = offer.bytes ? offer.bytes() : std::vector<uint8_t>{};
    } catch (const std::exception& e) {
      return failWith(e.what());
    }
  }
  const std::string start = picturesFolder() + "/" + _fileName;
  try {
    if (std::string zenity = ChildProcess::findProgram("zenity"); !zenity.empty()) {
      _child = std::make_unique<ChildProcess>(
          zenity, std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                           "--title=Save picture", "--filename=" + start,
                                           "--file-filter=JPEG picture | *.jpg *.jpeg"});
    } else if (std::string kdialog = ChildProcess::findProgram("kdialog"); !kdialog.empty()) {
      _child = std::make_unique<ChildProcess>(
          kdialog, std::vector<std::string>{"kdialog", "--title", "Save picture", "--getsavefilename", start,
                                            "*.jpg *.jpeg|JPEG picture"});
    }
  } catch (const std::exception& e) {
    trace("Save dialog:", e.what());
    _child.reset();
  }
  // Reached without a child when neither program was found or the one found did not start; the
  // state is then settled before this returns.
  if (!_child) saveWithoutDialog();
}

// Needs the complete ChildProcess type; destroying a dialog that is still open ends it, and
// nothing is saved.
SaveDialog::~SaveDialog() = default;

void SaveDialog::saveWithoutDialog() {
  const std::string dir = picturesFolder();
  std::error_code ec;
  // The error is ignored here because a folder that could not be made shows up when finish() opens
  // the file.
  std::filesystem::create_directories(dir, ec);
  // O_EXCL in finish() keeps a file that appeared meanwhile; then take the next name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    finish(freePath(dir, _fileName), true);
    // Only a name taken between freePath() and the open is worth another try; success or a
    // different error ends the loop.
    if (_state != State::Failed || _error != std::strerror(EEXIST)) break;
  }
  if (_state == State::Saved) trace("No save dialog (zenity or kdialog) found; the picture was saved to", _path);
}

// `exclusive` is for names picked by this class, where an existing file must stay; a path from the
// dialog may replace one.
void SaveDialog::finish(const std::string& path, bool exclusive) {
  _path = path;
  // A file the user chose may be an old picture: it is replaced only by a complete new one,
  // so a full disk keeps the old picture instead of emptying it.
  _error = exclusive
               ? writeBytes(path, _bytes, true)
               : writeFileWhole(path, [this](const std::string& temp) { return writeBytes(temp, _bytes, false); });
  _state = _error.empty() ? State::Saved : State::Failed;
  if (_state == State::Saved)
    trace("Picture saved to", path);
  else
    trace("Could not save the picture to", path + ":", _error);
}

SaveDialog::State SaveDialog::poll() {
  if (_state != State::Open || !_child) return _state;
  if (!_child->poll()) return _state;
  const int code = _child->exitCode();
  std::string chosen = trimLine(_child->output());
  // Must happen before openFileDialog(), which takes an empty `_child` as the sign that no dialog
  // was started.
  _child.reset();
  if (_choosing) {
    _choosing = false;
    if (code != 0) {
      if (code == 1) {
        _state = State::Cancelled;
      } else {
        failWith("the list of pictures ended with status " + std::to_string(code));
      }
      return _state;
    }
    // Accepts both forms of answer, the label from zenity and the index from kdialog. If nothing
    // matches, `_chosen` stays as it was.
    for (size_t i = 0; i < _offers.size(); ++i)
      if (chosen == _offers[i].label || chosen == std::to_string(i)) _chosen = i;
    // Usually leaves the state Open with the file dialog as the new child, but it may already be
    // Saved or Failed.
    openFileDialog();
    return _state;
  }
  // Success with an empty path counts as cancelled. Statuses other than 0 and 1, including -1 for
  // a dialog ended by a signal, are failures.
  if (code == 0 && !chosen.empty()) {
    finish(chosen, false);
  } else if (code == 0 || code == 1) {
    _state = State::Cancelled;  // both dialogs answer 1 to Cancel and to closing the window
  } else {
    failWith("the save dialog ended with status " + std::to_string(code));
  }
  return _state;
}

}  // namespace rt
