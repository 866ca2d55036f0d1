#include <cstdio>
int main() { std::puts("Slotwright 2: the window comes later."); return 0; }
