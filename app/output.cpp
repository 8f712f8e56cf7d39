/*
 * Buffers output for a file descriptor and remembers the first error, after which nothing more is
 * written. The stream functions all empty the buffer through drain, and check_written turns a
 * failure into an exception, so callers use it before the buffer is destroyed.
 */
#include "app/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

namespace bfx::app {

FdOutput::FdOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

FdOutput::FdOutput(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  // Nothing is thrown; the saved error makes each later drain fail.
  if (fd_ < 0) error_ = errno;
  owned_ = fd_ >= 0;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// A failure in this last write goes unreported.
FdOutput::~FdOutput() {
  drain();
  if (owned_) ::close(fd_);
}

bool FdOutput::drain() {
  const char* at = pbase();
  const char* end = pptr();
  // Reset even after an error, so the buffer has room again and its bytes are dropped.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (error_ != 0) return false;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped.
  while (at < end) {
    const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(end - at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    at += n;
  }
  return true;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // Called without a character, this is a plain flush.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

// 100000 bytes into an empty buffer go as 65536, a drain, then 34464 left buffered.
std::streamsize FdOutput::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    if (pptr() == epptr() && !drain()) return done;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize part = std::min(room, n - done);
    std::memcpy(pptr(), s + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int FdOutput::sync() { return drain() ? 0 : -1; }

void check_written(std::ostream& out, const std::string& name) {
  out.flush();
  if (out) return;
  const auto* fd = dynamic_cast<const FdOutput*>(out.rdbuf());
  const int e = fd == nullptr ? 0 : fd->error();
  throw std::runtime_error(e == 0 ? fmt::format("{} cannot be written", name)
                                  : fmt::format("{} cannot be written: {}", name, std::strerror(e)));
}

}  // namespace bfx::app
