// Placeholder until the command-line verbs land.
#include <cstdio>

int main() {
  std::fputs("nevra-cli: not built yet\n", stderr);
  return 2;
}
