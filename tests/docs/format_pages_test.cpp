// The pages under docs/ show what the readers really do: the complete
// example reads as the example file, the annotated excerpt is the example
// file at the lines it names, and every link between the pages resolves.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "files/fuzzy_system_file.h"
#include "support/source_dir.h"
#include "support/temp_files.h"

namespace nevra {
namespace {

using testing::read_file;

std::string page(const std::string& name) { return read_file(source_dir() + "/docs/" + name); }

// The fenced blocks of a page that open with "```" + tag, in order.
std::vector<std::string> fenced_blocks(const std::string& text, const std::string& tag) {
  std::vector<std::string> blocks;
  std::istringstream lines(text);
  std::string line, block;
  bool inside = false, wanted = false;
  while (std::getline(lines, line)) {
    if (!inside && line.starts_with("```")) {
      inside = true;
      wanted = line == "```" + tag;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      if (wanted) blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FormatPages, CompleteExampleIsTheRoomFanFileAndReads) {
  const auto blocks = fenced_blocks(page("fuzzy-system-file.md"), "nvb");
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0], read_file(example_path("room_fan.nvb")));
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_text(blocks[0], kb, nullptr);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(kb.num_inputs, 1);
  EXPECT_EQ(kb.num_rules, 2);
}

// Each line of an excerpt is a value and a note; a note "line N: ..." puts
// the value at line N of the file, the next values follow it line by line,
// and "..." skips to the next note that names a line.
TEST(FormatPages, KnbExcerptShowsTheRoomFanFileAtTheLinesItNames) {
  const std::string text = page("knb-file.md");
  const auto excerpts = fenced_blocks(text.substr(text.find("## An annotated excerpt")), "");
  ASSERT_EQ(excerpts.size(), 3u);
  const auto file = lines_of(read_file(example_path("room_fan.knb")));
  ASSERT_EQ(file.size(), 437u);
  const std::regex anchor(R"(^\S+\s+line (\d+):)");
  for (const std::string& excerpt : excerpts) {
    int at = 0;  // the file line of the next value; 0: wait for a note naming one
    for (const std::string& line : lines_of(excerpt)) {
      std::smatch m;
      if (std::regex_search(line, m, anchor)) at = std::stoi(m[1]);
      if (line == "...") at = 0;
      if (at == 0) continue;
      const std::string value = line.substr(0, line.find(' '));
      ASSERT_LE(at, static_cast<int>(file.size())) << line;
      EXPECT_EQ(value, file[at - 1]) << "line " << at << " of room_fan.knb, shown as: " << line;
      ++at;
    }
  }
}

// The heading anchors a page offers: lower case, blanks as '-', other
// punctuation dropped.
std::vector<std::string> anchors_of(const std::string& text) {
  std::vector<std::string> anchors;
  for (const std::string& line : lines_of(text)) {
    if (!line.starts_with("#")) continue;
    std::string slug;
    for (char c : line.substr(line.find(' ') + 1)) {
      const auto b = static_cast<unsigned char>(c);
      if (std::isalnum(b) || b >= 0x80) slug += static_cast<char>(std::tolower(b));
      if (c == ' ' || c == '-') slug += '-';
    }
    anchors.push_back(slug);
  }
  return anchors;
}

TEST(FormatPages, EveryLinkOfTheReadmeAndTheDocsResolves) {
  namespace fs = std::filesystem;
  std::vector<fs::path> pages = {fs::path(source_dir()) / "README.md"};
  for (const auto& entry : fs::directory_iterator(fs::path(source_dir()) / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  ASSERT_GE(pages.size(), 4u);  // the README, the index and the two format pages

  const std::regex link(R"(\]\(([^)\s]+)\))");
  int checked = 0;
  for (const fs::path& from : pages) {
    const std::string text = read_file(from.string());
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1];
      if (target.starts_with("http:") || target.starts_with("https:")) continue;
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const fs::path path = file.empty() ? from : from.parent_path() / file;
      EXPECT_TRUE(fs::exists(path)) << from.filename() << " links to " << target;
      if (hash != std::string::npos && fs::exists(path)) {
        const auto anchors = anchors_of(read_file(path.string()));
        EXPECT_NE(std::find(anchors.begin(), anchors.end(), target.substr(hash + 1)), anchors.end())
            << from.filename() << " links to " << target;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace nevra
