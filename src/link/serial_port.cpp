#include "link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "link/port_info.h"
#include "link/port_map.h"

namespace tq940 {
namespace {

long long NowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;  // the radio's rate; every caller passes it
  }
}

OpenError ErrorOf(int err) {
  switch (err) {
    case ENOENT: case ENXIO: case ENODEV: case ENOTDIR: return OpenError::NoDevice;
    case EACCES: case EPERM: return OpenError::Permission;
    case EBUSY: case EWOULDBLOCK: return OpenError::Busy;
    default: return OpenError::Other;
  }
}

// Raw 8N1, no flow control, modem lines ignored, reads non-blocking.
void ConfigureLine(int fd, int baud) {
  termios t;
  if (tcgetattr(fd, &t) != 0) return;  // not a terminal: nothing to configure
  cfmakeraw(&t);
  t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // VMIN 1: with O_NONBLOCK an idle line gives EAGAIN and only a hung-up
  // one reads 0 bytes.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, SpeedOf(baud));
  cfsetospeed(&t, SpeedOf(baud));
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

// Holds the descriptor for the length of one call; Close waits until every
// Use has gone before it closes the descriptor.
class SerialPort::Use {
 public:
  explicit Use(SerialPort& port) : port_(port) {
    std::lock_guard<std::mutex> lock(port.mutex_);
    if (port.fd_ < 0 || port.closing_ || port.hungUp_) return;
    fd = port.fd_;
    wakeFd = port.wakeFd_;
    ++port.users_;
  }
  ~Use() {
    if (fd < 0) return;
    std::lock_guard<std::mutex> lock(port_.mutex_);
    if (--port_.users_ == 0) port_.idle_.notify_all();
  }
  explicit operator bool() const { return fd >= 0; }

  int fd = -1;
  int wakeFd = -1;

 private:
  SerialPort& port_;
};

SerialPort::SerialPort(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(int port, int baud) {
  std::string device = PortDevice(port, settingsPath_);
  if (device.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastError_ = OpenError::NoDevice;
    lastDevice_ = PortName(port);
    return false;
  }
  return OpenDevice(UnderRoot(systemRoot_, device), baud);
}

bool SerialPort::OpenDevice(const std::string& device, int baud) {
  auto fail = [&](OpenError error, int fd) {
    if (fd >= 0) ::close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    lastError_ = error;
    lastDevice_ = device;
    return false;
  };
  if (IsOpen()) return fail(OpenError::Busy, -1);

  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(ErrorOf(errno), -1);
  // The lock keeps out every program that takes it too; TIOCEXCL keeps
  // out those that do not, except root.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(OpenError::Busy, fd);
  ioctl(fd, TIOCEXCL);

  ConfigureLine(fd, baud);
  // DTR, then RTS. A pseudo-terminal answers ENOTTY; like every result of
  // the line set-up it is not examined.
  int bits = TIOCM_DTR;
  ioctl(fd, TIOCMBIS, &bits);
  bits = TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &bits);
  tcdrain(fd);

  int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd < 0) return fail(OpenError::Other, fd);

  std::lock_guard<std::mutex> lock(mutex_);
  fd_ = fd;
  wakeFd_ = wakeFd;
  hungUp_ = false;
  lastError_ = OpenError::None;
  lastDevice_ = device;
  return true;
}

void SerialPort::Close() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closing_) {  // another thread is closing: wait until it is done
    idle_.wait(lock, [this] { return fd_ < 0; });
    return;
  }
  if (fd_ < 0) return;
  closing_ = true;
  std::uint64_t one = 1;
  (void)::write(wakeFd_, &one, sizeof one);  // wakes every call waiting in poll
  idle_.wait(lock, [this] { return users_ == 0; });
  // The exclusive flag belongs to the terminal, not to this descriptor: it
  // would outlive us where another process keeps the device open.
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  ::close(wakeFd_);
  fd_ = wakeFd_ = -1;
  closing_ = false;
  hungUp_ = false;
  idle_.notify_all();
}

bool SerialPort::IsOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0 && !closing_;
}

bool SerialPort::IsHungUp() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fd_ >= 0 && hungUp_;
}

OpenError SerialPort::LastOpenError() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastError_;
}

std::string SerialPort::LastDevice() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastDevice_;
}

void SerialPort::SetTrace(LineTrace trace) { trace_ = std::move(trace); }

void SerialPort::SetBaudRate(int baud) {
  Use use(*this);
  if (!use) return;
  termios t;
  if (tcgetattr(use.fd, &t) != 0) return;
  cfsetispeed(&t, SpeedOf(baud));
  cfsetospeed(&t, SpeedOf(baud));
  tcsetattr(use.fd, TCSANOW, &t);
}

void SerialPort::MarkHungUp() {
  std::lock_guard<std::mutex> lock(mutex_);
  hungUp_ = true;
}

SerialPort::Wait SerialPort::WaitFor(int fd, int wakeFd, short events, long long ns) {
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {fd, events, 0}};
  timespec limit{static_cast<time_t>(ns / 1'000'000'000LL), static_cast<long>(ns % 1'000'000'000LL)};
  int n = ppoll(fds, fd >= 0 ? 2 : 1, &limit, nullptr);
  if (n == 0) return Wait::TimedOut;
  if (n < 0) return Wait::Ready;  // EINTR: the caller tries again
  if (fds[0].revents) return Wait::Woken;
  if (fds[1].revents & events) return Wait::Ready;
  return Wait::HungUp;  // POLLHUP, POLLERR or POLLNVAL alone
}

bool SerialPort::Pause(int wakeFd, int ms) {
  if (ms <= 0) return true;
  const long long end = NowNs() + ms * 1'000'000LL;
  for (long long left = end - NowNs(); left > 0; left = end - NowNs()) {
    if (WaitFor(-1, wakeFd, 0, left) == Wait::Woken) return false;
  }
  return true;
}

int SerialPort::WriteAll(const Use& use, const std::uint8_t* bytes, int count) {
  int done = 0;
  while (done < count) {
    ssize_t n = ::write(use.fd, bytes + done, count - done);
    if (n > 0) {
      if (trace_) trace_(LineDirection::ToRadio, bytes + done, static_cast<std::size_t>(n));
      done += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Output queue full: wait for room. No write time-out, but Close or
      // a hang-up ends the wait.
      Wait w = WaitFor(use.fd, use.wakeFd, POLLOUT, 1'000'000'000LL);
      if (w == Wait::Woken) break;
      if (w == Wait::HungUp) {
        MarkHungUp();
        break;
      }
      continue;
    }
    MarkHungUp();  // EIO and the like: the line is gone
    break;
  }
  return done;
}

int SerialPort::Write(const std::uint8_t* bytes, int count, int delayMs, bool perByte) {
  if (count <= 0) return 0;
  Use use(*this);
  if (!use) return 0;
  if (!perByte) return Pause(use.wakeFd, delayMs) ? WriteAll(use, bytes, count) : 0;
  int written = 0;
  while (written < count && Pause(use.wakeFd, delayMs) && WriteAll(use, bytes + written, 1) == 1) {
    ++written;
  }
  return written;
}

int SerialPort::WriteByte(std::uint8_t value, int delayMs) { return Write(&value, 1, delayMs); }

int SerialPort::Read(std::uint8_t* buffer, int count, int timeoutMs) {
  if (count <= 0) return 0;
  Use use(*this);
  if (!use) return 0;
  const long long deadline = NowNs() + timeoutMs * 1'000'000LL;
  int got = 0;
  Wait last = Wait::TimedOut;  // what the previous wait reported
  for (;;) {
    ssize_t n = ::read(use.fd, buffer + got, count - got);
    if (n > 0) {
      if (trace_) trace_(LineDirection::FromRadio, buffer + got, static_cast<std::size_t>(n));
      got += static_cast<int>(n);
      if (got == count) return got;
      last = Wait::TimedOut;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const bool idle = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    // Hung up: an error other than "nothing yet", a read of 0 bytes after
    // poll reported readiness, or poll reporting only a hang-up.
    if ((!idle && (n < 0 || last == Wait::Ready)) || last == Wait::HungUp) {
      MarkHungUp();
      return got;
    }
    const long long left = deadline - NowNs();
    if (left <= 0) return got;
    last = WaitFor(use.fd, use.wakeFd, POLLIN, left);
    if (last == Wait::Woken) return got;
  }
}

int SerialPort::ReadByte(int timeoutMs) {
  std::uint8_t b;
  return Read(&b, 1, timeoutMs) == 1 ? b : -1;
}

void SerialPort::DrainInput() {
  // Bounded, so that a line that never stops talking cannot hold us here.
  for (int i = 0; i < 65536 && ReadByte(0) != -1; ++i) {
  }
}

}  // namespace tq940
