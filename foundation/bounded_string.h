// A byte string with its length limit in its type. Assigning or appending past the limit cuts
// the text at the limit, so the "a longer result is cut" rules hold by construction.
//
// Bytes are bytes: no encoding is assumed, and case changes touch a-z / A-Z only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/ascii_text.h"

namespace kv {

template <size_t Limit>
class BoundedString {
 public:
  static constexpr size_t kLimit = Limit;

  BoundedString() = default;
  BoundedString(std::string_view text) { assign(text); }    // NOLINT: implicit by design
  BoundedString(const char* text) { assign(text); }         // NOLINT
  BoundedString(const std::string& text) { assign(text); }  // NOLINT

  BoundedString& assign(std::string_view text) {
    text_.assign(text.substr(0, Limit));
    return *this;
  }
  BoundedString& append(std::string_view text) {
    size_t room = Limit - text_.size();
    text_.append(text.substr(0, room));
    return *this;
  }
  BoundedString& push_back(char c) {
    if (text_.size() < Limit) text_.push_back(c);
    return *this;
  }
  BoundedString& operator=(std::string_view text) { return assign(text); }
  BoundedString& operator=(const std::string& text) { return assign(text); }
  BoundedString& operator=(const char* text) { return assign(text); }
  BoundedString& operator+=(std::string_view text) { return append(text); }
  BoundedString& operator+=(char c) { return push_back(c); }

  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }
  void resize(size_t n) { text_.resize(std::min(n, Limit)); }
  char operator[](size_t i) const { return text_[i]; }
  char& operator[](size_t i) { return text_[i]; }
  // 1-based access, as the algorithms count positions.
  char at1(size_t pos) const { return text_[pos - 1]; }

  const std::string& str() const { return text_; }
  std::string_view view() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT
  const char* c_str() const { return text_.c_str(); }

  friend bool operator==(const BoundedString& a, const BoundedString& b) = default;
  friend bool operator==(const BoundedString& a, std::string_view b) { return a.text_ == b; }
  friend bool operator==(const BoundedString& a, const char* b) {
    return a.text_ == std::string_view(b);
  }
  friend bool operator==(const BoundedString& a, const std::string& b) { return a.text_ == b; }

 private:
  std::string text_;
};

using ShortString = BoundedString<255>;

// Case folding is the host layer's (host/ascii_text.h); these are the names used above it.
inline char upperAscii(char c) {
  return host::foldAscii(c);
}
inline char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
inline std::string upperAscii(std::string_view s) {
  return host::foldAscii(s);
}
inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return host::sameIgnoringCase(a, b);
}

}  // namespace kv
