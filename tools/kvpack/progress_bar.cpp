/*
 * Draws and clears a terminal progress line. update redraws through write_ only when the whole
 * percent changes or nothing is drawn yet, and line builds the text.
 */
#include "tools/kvpack/progress_bar.h"

namespace kvpack {

namespace {

constexpr int kBarWidth = 40;

int permilleOf(uint64_t done, uint64_t total) {
  // A zero total or an overshoot counts as complete, which also avoids dividing by zero.
  if (total == 0 || done >= total) return 1000;
  return static_cast<int>(done * 1000 / total);
}

}  // namespace

std::string ProgressBar::line(uint64_t done, uint64_t total) {
  int permille = permilleOf(done, total);
  // Example: 537 permille fills 21 of 40 cells and shows " 53%".
  int filled = permille * kBarWidth / 1000;
  std::string text = std::to_string(permille / 10);
  text.insert(0, 3 - std::min<size_t>(3, text.size()), ' ');
  text += "% [" + std::string(size_t(filled), '#') + std::string(size_t(kBarWidth - filled), ' ') +
          "] " + std::to_string(done >> 10) + " KiB";
  return text;
}

void ProgressBar::update(uint64_t done, uint64_t total) {
  int permille = permilleOf(done, total);
  if (permille / 10 == shownPermille_ / 10 && drawn_) return;
  shownPermille_ = permille;
  write_("\r" + line(done, total));
  drawn_ = true;
}

void ProgressBar::finish() {
  if (!drawn_) return;
  // The 12 extra spaces cover KiB counts longer than the one in line(0, 1).
  write_("\r" + std::string(line(0, 1).size() + 12, ' ') + "\r");
  drawn_ = false;
}

}  // namespace kvpack
