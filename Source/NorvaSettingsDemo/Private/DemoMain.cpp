// NorvaSettingsDemo: the headless showcase (see DemoRun.cpp).

#include "DemoTerminal.h"

int main(int ArgC, char** ArgV) { return NorvaDemo::Run(ArgC, ArgV); }
