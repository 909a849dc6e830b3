/*
 * Fills a folder with pairs of equal files, then starts threads that overwrite the "b" files until
 * stopped. Each thread notes the text of its last successful write per pair, and lostTexts later
 * looks for those texts among the contents of the files in the folder. Call stop() before
 * lostTexts, since the notes are shared without a lock and are steady only once the threads have
 * been joined.
 */
#include "testing/vesmor/writers_in_place.h"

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
  // Equal lengths matter because writeOver does not truncate: a shorter text would leave the tail
  // of the old one behind.
  text.resize(kTextSize, '.');
  return text;
}

std::string pairText(int pair) { return sized("text of pair " + std::to_string(pair) + "\n"); }

std::string pairName(char which, int pair) {
  char name[32];
  // Pair 7 of the "b" files becomes "b0007.txt", from which mayDelete reads the 7 back.
  std::snprintf(name, sizeof name, "%c%04d.txt", which, pair);
  return name;
}

// Writes the bytes over the file's start in place (a file that is gone is
// made anew), putting its write time back when asked. False when the file
// could not be opened for writing (Windows refuses while Vesmor holds it).
bool writeOver(const std::filesystem::path& file, const std::string& bytes, bool restoreTime) {
  std::error_code error;
  const auto before = std::filesystem::last_write_time(file, error);
  const bool existed = !error;
  {
    // Opening with in and out together keeps the existing bytes and fails when the file is
    // missing. Only a file already missing at the time check above is then created; one that
    // vanishes in between makes the call return false.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!out && !existed) out.open(file, std::ios::binary | std::ios::out);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush()) {
      return false;
    }
  }
  // Comes after the block has closed the stream, so that closing it cannot change the time again.
  if (existed && restoreTime) std::filesystem::last_write_time(file, before, error);
  return true;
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
        // Gives each pair a single writer, so no two threads touch the same element of
        // lastWritten_. With 2 writers, pair 5 belongs to writer 1.
        if (pair % writers != writer) continue;
        const std::string text = random() % 2 ? pairText(pair)
                                              : sized("own text " + std::to_string(writer) + " " +
                                                      std::to_string(count++) + "\n");
        const std::filesystem::path file = folder_ / pairName('b', pair);
        const bool whole = writeOver(file, text, restoreTimes_);
        // A refused write leaves the earlier text as the one that must survive.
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
  // Names that are not "b" and a number, such as those of the "a" files, are allowed whatever they
  // hold.
  if (std::sscanf(name.c_str(), "b%d.txt", &pair) != 1) return true;
  return bytes == pairText(pair);
}

void WritersInPlace::stop() {
  stopping_ = true;
  for (auto& thread : threads_) {
    // The check lets stop() run twice, as it does when a test calls it before the destructor.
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
