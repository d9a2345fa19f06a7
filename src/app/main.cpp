/*
 * Hands standard input and the arguments after the program's name to RunProgram.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/program.h"

int main(int Argc, char** Argv) {
  const std::vector<std::string> Arguments(Argv + 1, Argv + Argc);
  return cladovex::RunProgram(Arguments, std::cin);
}
