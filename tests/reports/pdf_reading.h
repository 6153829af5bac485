// Reading back what was printed: a PDF's text with pdftotext -layout, its pixels with pdftoppm.
#pragma once
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace k8test {

// Standard output of a command.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
  pclose(pipe);
  return output;
}

// The pages of a PDF as pdftotext -layout lays them out (pages split at form feeds), each as its
// lines with trailing blanks removed and blank lines dropped.
inline std::vector<std::vector<std::string>> PdfPages(const std::string& pdf) {
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  std::vector<std::vector<std::string>> pages;
  std::stringstream all(text);
  std::string pageText;
  while (std::getline(all, pageText, '\f')) {
    std::vector<std::string> lines;
    std::stringstream page(pageText);
    for (std::string line; std::getline(page, line);) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    pages.push_back(std::move(lines));
  }
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// Words of a line, separated by runs of blanks.
inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::stringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One page of a PDF rendered to RGB pixels (pdftoppm at `dpi`).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  std::array<int, 3> At(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

inline Picture RenderPage(const std::string& pdf, int page, int dpi, const std::string& dir) {
  const std::string base = dir + "/page";
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" +
                              base + "' 2>/dev/null";
  Picture picture;
  if (std::system(command.c_str()) != 0) return picture;
  std::ifstream in(base + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> picture.width >> picture.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return Picture{};
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  return picture;
}

}  // namespace k8test
