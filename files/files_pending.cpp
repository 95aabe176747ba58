// Placeholder bodies until the readers and writers land; they keep the
// tree linking and report failure.
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "files/print_file.h"

namespace nevra {
int write_fuzzy_system_file(std::FILE* out, KnowledgeBase&) { std::fclose(out); return EOF; }
ReadResult read_fuzzy_system_file(std::FILE* in, KnowledgeBase&) {
  std::fclose(in);
  return ReadResult::failure("reader not built yet");
}
int write_knb_file(std::FILE* out, KnowledgeBase&) { std::fclose(out); return EOF; }
ReadResult read_knb_file(std::FILE* in, KnowledgeBase&) {
  std::fclose(in);
  return ReadResult::failure("reader not built yet", FileFormat::knb);
}
int write_print_file(std::FILE* out, const KnowledgeBase&) { std::fclose(out); return EOF; }
}  // namespace nevra
