#include "testing/vesmor/writers_in_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace vesmor {
namespace {

constexpr std::size_t kTextSize = 48;

std::string sized(std::string text) {
  text.resize(kTextSize, '.');
  return text;
}

std::string pairText(int pair) { return sized("text of pair " + std::to_string(pair) + "\n"); }

std::string pairName(char which, int pair) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%04d.txt", which, pair);
  return name;
}

}  // namespace

WritersInPlace::WritersInPlace(std::filesystem::path folder, int pairs, bool restoreTimes,
                               int writers)
    : folder_(std::move(folder)), pairs_(pairs), restoreTimes_(restoreTimes) {
  for (int pair = 0; pair < pairs_; ++pair) {
    for (const char which : {'a', 'b'}) {
      std::ofstream(folder_ / pairName(which, pair), std::ios::binary) << pairText(pair);
    }
    lastWritten_.push_back(pairText(pair));
  }
  for (int writer = 0; writer < writers; ++writer) {
    threads_.emplace_back([this, writer, writers] {
      std::mt19937 random(static_cast<unsigned>(writer) * 7919u + 1u);
      long count = 0;
      while (!stopping_) {
        const int pair = static_cast<int>(random() % static_cast<unsigned>(pairs_));
        if (pair % writers != writer) continue;
        const std::string text = random() % 2 ? pairText(pair)
                                              : sized("own text " + std::to_string(writer) + " " +
                                                      std::to_string(count++) + "\n");
        const std::string file = (folder_ / pairName('b', pair)).string();
        struct stat before {};
        int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
          ::fstat(fd, &before);
        } else {
          fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
          if (fd < 0) continue;
        }
        const bool whole =
            ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        if (whole && restoreTimes_ && before.st_ino != 0) {
          const struct timespec times[2] = {before.st_atim, before.st_mtim};
          ::futimens(fd, times);
        }
        ::close(fd);
        if (whole) {
          lastWritten_[static_cast<std::size_t>(pair)] = text;
          ++writes_;
        }
        // A pause now and then, so that copies are also found holding their
        // pair's text long enough to be deleted.
        if (random() % 4 == 0)
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
      }
    });
  }
}

WritersInPlace::~WritersInPlace() { stop(); }

bool WritersInPlace::mayDelete(const std::string& name, const std::string& bytes) {
  int pair = 0;
  if (std::sscanf(name.c_str(), "b%d.txt", &pair) != 1) return true;
  return bytes == pairText(pair);
}

void WritersInPlace::stop() {
  stopping_ = true;
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

std::vector<std::string> WritersInPlace::lostTexts() const {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    found.insert(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::vector<std::string> lost;
  for (const std::string& text : lastWritten_) {
    if (!found.count(text)) lost.push_back(text);
  }
  return lost;
}

}  // namespace vesmor
