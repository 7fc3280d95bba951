/*
 * Turns kvpack's argument list into PackOptions. parsePackOptions walks the arguments once: it
 * sets plain flags directly, passes each option that takes a value, with its value, through
 * takesValue and applyOption, and collects every other word as positional. parseNumber checks
 * numbers against the header's limits, and parseSetting splits and size-checks --set values. The
 * first positional word becomes the archive and the rest become the paths; with --help the
 * positional check is skipped. The first failure stops parsing and leaves its text in problem.
 */
#include "tools/kvpack/pack_options.h"

#include <charconv>
#include <string_view>

namespace kvpack {

namespace {

// Accepts only a whole, non-empty decimal text within [low, high]; "12x" fails because ptr stops
// before end. value may be written even when the check fails, so callers read it only after true.
bool parseNumber(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && value >= low && value <= high;
}

bool parseSetting(std::string_view text, Setting& setting, std::string& problem) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    problem = "--set needs NAME=VALUE: " + std::string(text);
    return false;
  }
  // Splits at the first '=', so "a=b=c" gives name "a" and value "b=c"; an empty value, as in
  // "a=", is allowed.
  setting = {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
  if (setting.name.empty() || setting.name.size() > kMaxSettingNameBytes) {
    problem = "setting names have 1 to 15 bytes: " + setting.name;
    return false;
  }
  if (setting.name == "...") {  // the name of a continuation record
    problem = "setting name not allowed: ...";
    return false;
  }
  if (setting.value.size() > kMaxSettingValueBytes) {
    problem = "setting values have at most 255 bytes: " + setting.name;
    return false;
  }
  return true;
}

// One option with its value; false with a problem text.
bool applyOption(std::string_view name, std::string_view value, PackOptions& options,
                 std::string& problem) {
  int64_t number = 0;
  if (name == "--method") {
    if (methodFromName(value, options.method)) return true;
    problem = "unknown method '" + std::string(value) + "' (stored, lzw1, lzw2 or deflate)";
  } else if (name == "--level") {
    // The comma expression stores the level and then returns true.
    if (parseNumber(value, 0, 9, number)) return options.level = int(number), true;
    problem = "--level takes a number from 0 to 9";
  } else if (name == "--block-size") {
    if (parseNumber(value, 1, kMaxBlockSize, number)) return options.blockSize = int(number), true;
    problem = "--block-size takes a number from 1 to 32767";
  } else if (name == "--segment-size") {
    if (parseNumber(value, kMinSegmentSize, kMaxSegmentSize, number)) {
      options.segmentSize = number;
      // Records that splitting was asked for, since segmentSize already defaults to the maximum
      // and cannot show this by itself.
      options.splitRequested = true;
      return true;
    }
    problem = "--segment-size takes a number from 1024 to 2147483647";
  } else if (name == "--set") {
    Setting setting;
    if (!parseSetting(value, setting, problem)) return false;
    options.settings.push_back(setting);
    return true;
  }
  // Reached after a failed check with problem set; an unknown name cannot get here because
  // parsePackOptions checks takesValue first.
  return false;
}

// Must list the same names as applyOption: a name missing here is reported as unknown, and one
// missing there fails with no problem text.
bool takesValue(std::string_view name) {
  return name == "--method" || name == "--level" || name == "--block-size" ||
         name == "--segment-size" || name == "--set";
}

}  // namespace

bool parsePackOptions(const std::vector<std::string>& args, PackOptions& options,
                      std::string& problem) {
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A lone "-" and any word after "--" are positional; options and positional words may be mixed
    // in any order.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--scramble") {
      options.scramble = true;
    } else {
      // With "--set=a=b" the name is "--set" and the value "a=b"; flags written with "=", such as
      // "--scramble=1", are rejected as unknown.
      size_t eq = arg.find('=');
      std::string_view name = arg.substr(0, eq);
      if (!takesValue(name)) {
        problem = "unknown option " + std::string(arg);
        return false;
      }
      std::string_view value;
      if (eq != std::string_view::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken as the value even when it starts with "-", so "--level
        // --help" fails as a bad level.
        value = args[++i];
      } else {
        problem = "option " + std::string(name) + " needs a value";
        return false;
      }
      if (!applyOption(name, value, options, problem)) return false;
    }
  }
  // Help needs no archive or files, but bad options given with it have already failed above.
  if (options.help) return true;
  if (positional.size() < 2) {
    problem = positional.empty() ? "no archive named" : "no files named";
    return false;
  }
  options.archive = positional[0];
  options.paths.assign(positional.begin() + 1, positional.end());
  return true;
}

std::string packUsage() {
  return "Usage: kvpack [options] ARCHIVE PATH...\n"
         "Writes the files and folders named by PATH into the archive ARCHIVE (.kvz).\n"
         "\n"
         "Options:\n"
         "  --method M          stored, lzw1, lzw2 or deflate (default deflate)\n"
         "  --level N           deflate level 0 to 9 (default 6)\n"
         "  --block-size N      data block size, 1 to 32767 bytes (default 32767)\n"
         "  --segment-size N    split into segment files of at most N bytes (1024 or more);\n"
         "                      the next segment's name is the previous one stepped on\n"
         "                      (out.kvz, out.kwa, out.kwb, ...)\n"
         "  --set NAME=VALUE    add a setting record (repeatable)\n"
         "  --scramble          scramble the archive body\n"
         "  -h, --help          show this text\n"
         "\n"
         "Exit codes: 0 success, 1 a file could not be read or written, 2 bad command line.\n";
}

}  // namespace kvpack
