// sw2_make_fake_home <home> steam|wine|none: builds a home folder with the game installed
// that way (see fake_home.h) and prints the game folder. For tests that start the editor
// with HOME pointing at a scratch folder.
#include <exception>
#include <iostream>

#include "fake_home.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: sw2_make_fake_home <home> steam|wine|none\n";
    return 2;
  }
  try {
    std::cout << sw2::fake::MakeHome(argv[1], argv[2]) << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sw2_make_fake_home: " << e.what() << "\n";
    return 1;
  }
}
