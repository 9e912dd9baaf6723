// Program entry: hands the command line to the start-up sequence.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("Quelmora");
  return 0;
}
