// A program built with a window (WIN32_EXECUTABLE) gets no console: typed in
// a console, it writes nowhere unless it attaches to that console itself.
// There it writes characters (WriteConsoleW), never bytes, which the console
// would read in its own code page (852 for Polish).
#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "toolkit/core/console.h"

namespace toolkit {
namespace {

// UTF-8 text to a console as characters, a whole line (or a full buffer) at
// a time; a character cut by the buffer's end waits for its other bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { write(pending_.size()); }  // a last piece without a line end
  bool hasConsole() const { return console_ != nullptr; }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<std::size_t>(count));
    if (pending_.find('\n') != std::string::npos || pending_.size() >= kLongest) sync();
    return count;
  }

  int sync() override { return write(wholeCharacters()) ? 0 : -1; }

 private:
  static constexpr std::size_t kLongest = 4096;

  // How many of the pending bytes end with a whole character.
  std::size_t wholeCharacters() const {
    const std::size_t size = pending_.size();
    // The last character begins at the last byte that continues none.
    std::size_t after = size;
    while (after > 0 && size - after < 4 && isContinuation(pending_[after - 1])) --after;
    if (after == 0) return size;  // no UTF-8: it goes as it is
    const auto lead = static_cast<unsigned char>(pending_[after - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return size - (after - 1) >= length ? size : after - 1;
  }

  static bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
  }

  bool write(std::size_t count) {
    if (count == 0 || !console_) return true;
    const int size = static_cast<int>(count);
    const int length = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), size, text.data(), length);
    pending_.erase(0, count);
    for (std::size_t written = 0; written < text.size();) {
      DWORD done = 0;
      if (!WriteConsoleW(console_, text.data() + written, static_cast<DWORD>(text.size() - written),
                         &done, nullptr) ||
          done == 0) {
        return false;
      }
      written += done;
    }
    return true;
  }

  HANDLE console_;
  std::string pending_;
};

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool isRedirected(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// The console the program was started from, attached once; nullptr when
// there is none (started from Explorer, say).
HANDLE parentConsole() {
  static const HANDLE console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) {
      return HANDLE{nullptr};  // ERROR_ACCESS_DENIED: attached already
    }
    const HANDLE output =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return output == INVALID_HANDLE_VALUE ? HANDLE{nullptr} : output;
  }();
  return console;
}

// The console a standard stream's text goes to as characters; nullptr when
// it goes through the C runtime as bytes: to its file or pipe, to a
// character device that is no console (NUL), or nowhere.
HANDLE consoleFor(HANDLE handle) {
  if (isRedirected(handle)) return nullptr;
  const bool given = handle != nullptr && handle != INVALID_HANDLE_VALUE;
  if (given && isConsole(handle)) return handle;
  const HANDLE parent = parentConsole();
  if (!parent || !given) return parent;
  // A handle that reads as a console only once attached was the parent's.
  return isConsole(handle) ? handle : nullptr;
}

}  // namespace

std::ostream& standardOutput() {
  static ConsoleBuffer buffer(consoleFor(GetStdHandle(STD_OUTPUT_HANDLE)));
  static std::ostream console(&buffer);
  return buffer.hasConsole() ? console : std::cout;
}

std::ostream& standardError() {
  static ConsoleBuffer buffer(consoleFor(GetStdHandle(STD_ERROR_HANDLE)));
  static std::ostream console(&buffer);
  return buffer.hasConsole() ? console : std::cerr;
}

}  // namespace toolkit
