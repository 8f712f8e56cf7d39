// The program's output files: a stream buffer on a file descriptor that
// keeps the system's reason for the first write that failed, so that a run
// whose output cannot be written ends with that reason ("No space left on
// device") rather than with success.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace bfx::app {

class FdOutput final : public std::streambuf {
 public:
  // Writes to `fd`, which it does not close.
  explicit FdOutput(int fd);
  // Opens `path` for writing, truncating it; error() tells when it could not.
  explicit FdOutput(const std::string& path);
  ~FdOutput() override;
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  // The errno of the open or of the first write that failed; 0 when none did.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Writes the buffered bytes; false once a write has failed.
  bool drain();

  int fd_ = -1;
  bool owned_ = false;
  int error_ = 0;
  std::array<char, 65536> buffer_{};
};

// Flushes `out` and throws std::runtime_error when it has failed:
// "NAME cannot be written: REASON", the reason from `out`'s FdOutput when it
// writes through one.
void check_written(std::ostream& out, const std::string& name);

}  // namespace bfx::app
