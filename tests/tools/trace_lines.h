#pragma once
// Reading the trace files vardoke-sim writes: their lines, and one numeric field of a line.
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace vardoke {

inline std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of "key":N in the line, as text; empty when absent.
inline std::string field(const std::string& line, const std::string& key) {
  const std::regex re("\"" + key + "\":(-?[0-9]+)");
  std::smatch m;
  return std::regex_search(line, m, re) ? m[1].str() : "";
}

}  // namespace vardoke
