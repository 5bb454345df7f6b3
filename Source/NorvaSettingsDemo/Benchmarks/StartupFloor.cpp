// The floor the showcase's start-up is measured against: a program that does
// nothing, linked with the same shared libraries, so that loading and
// relocating them is in both.

int main() { return 0; }
