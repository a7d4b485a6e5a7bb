// Helpers for the tests that run the real ovra executable in a scratch folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ovra::testing {

namespace fs = std::filesystem;

// Where ovra was built: VELMORA_BIN_DIR, else bin/ beside this test's own folder.
inline std::string binDir() {
  const char* d = std::getenv("VELMORA_BIN_DIR");
  if (d && *d) return d;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "bin").string();
}

inline std::string sourceDir() {
  const char* d = std::getenv("VELMORA_SOURCE_DIR");
  return d ? d : "..";
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
}

struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// A scratch folder per test, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("ovra-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  fs::path operator/(const std::string& name) const { return dir_ / name; }
  void write(const std::string& name, const std::string& text) const { writeFile(dir_ / name, text); }
  std::string read(const std::string& name) const { return readFile(dir_ / name); }

  // Runs ovra (or the given executable) with the arguments, in the scratch folder.
  RunResult run(const std::string& args, const std::string& exe = binDir() + "/ovra") const {
    std::string cmd = "cd '" + dir_.string() + "' && '" + exe + "' " + args + " >'" + (dir_ / ".out").string() +
                      "' 2>'" + (dir_ / ".err").string() + "'";
    int status = std::system(cmd.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir_ / ".out");
    r.err = readFile(dir_ / ".err");
    return r;
  }

  // A private copy of ovra, so a test can give it its own ovra.ini.
  std::string privateOvra(const std::string& ini) const {
    fs::path exe = dir_ / "tool" / "ovra";
    fs::create_directories(exe.parent_path());
    fs::copy_file(binDir() + "/ovra", exe, fs::copy_options::overwrite_existing);
    writeFile(dir_ / "tool" / "ovra.ini", ini);
    return exe.string();
  }

 private:
  fs::path dir_;
};

// Source lines joined with line ends.
inline std::string lines(std::initializer_list<const char*> l) {
  std::string s;
  for (const char* x : l) s += std::string(x) + "\n";
  return s;
}

// The items of an object file's records (without checksum, end tag and sequence).
struct ObjectItem {
  char tag;
  std::string fields;
};

// Splits the records of an object file into items; checks every checksum and
// sequence number on the way.
inline std::vector<ObjectItem> parseObject(const std::string& text) {
  std::vector<ObjectItem> items;
  std::istringstream in(text);
  std::string line;
  int expectedSeq = 1;
  while (std::getline(in, line)) {
    EXPECT_EQ(line.size(), 80u) << line;
    EXPECT_EQ(std::stoi(line.substr(76, 4)), expectedSeq) << line;
    ++expectedSeq;
    if (line[0] == ':') break;
    uint16_t sum = 0;
    size_t i = 0;
    bool closed = false;
    auto width = [](char tag) -> size_t {
      switch (tag) {
        case '0': return 12;
        case 'M': return 14;
        case 'P': case 'N': return 8;
        case '5': case '6': case '3': case '4': return 10;
        case 'W': case 'X': return 14;
        case 'F': return 0;
        default: return 4;
      }
    };
    while (i < 76 && !closed) {
      char tag = line[i];
      if (tag == '7') {
        sum = static_cast<uint16_t>(sum + '7');
        uint16_t check = static_cast<uint16_t>(std::stoul(line.substr(i + 1, 4), nullptr, 16));
        EXPECT_EQ(static_cast<uint16_t>(sum + check), 0) << "checksum of " << line;
        EXPECT_EQ(line[i + 5], 'F') << line;
        closed = true;
        break;
      }
      size_t w = width(tag);
      for (size_t k = i; k <= i + w; ++k) sum = static_cast<uint16_t>(sum + static_cast<unsigned char>(line[k]));
      items.push_back({tag, line.substr(i + 1, w)});
      i += w + 1;
    }
    EXPECT_TRUE(closed) << line;
  }
  return items;
}

// The data words of an object file, as "XXXX" with their tags (B, C, ...).
inline std::vector<std::string> dataWords(const std::string& objectText) {
  std::vector<std::string> words;
  for (const ObjectItem& it : parseObject(objectText))
    if (it.tag == 'B' || it.tag == 'C' || it.tag == 'T' || it.tag == 'N') words.push_back(it.fields.substr(0, 4));
  return words;
}

}  // namespace ovra::testing
