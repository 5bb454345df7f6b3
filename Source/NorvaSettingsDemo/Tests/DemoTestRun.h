#pragma once
// Runs the showcase in the test program as its main() does, with the given
// arguments after the program's name; its exit code.

#include "DemoTerminal.h"

#include <cstdio>
#include <unistd.h>

namespace DemoTest
{
inline int RunDemo(const TArray<FString>& Arguments)
{
	// A run with a frame limit reads a terminal's lines too; these runs are told everything by their arguments.
	if (isatty(STDIN_FILENO) && !std::freopen("/dev/null", "r", stdin))
	{
		return -1;
	}
	// The program's own argument vector: one writable, terminated buffer per argument.
	TArray<FString> All = {"NorvaSettingsDemo"};
	All += Arguments;
	TArray<TArray<char>> Storage;
	for (const FString& Argument : All)
	{
		TArray<char>& Bytes = Storage.AddDefaulted_GetRef();
		Bytes.Append(*Argument, Argument.Len());
		Bytes.Add('\0');
	}
	TArray<char*> Argv;
	for (TArray<char>& Each : Storage)
	{
		Argv.Add(Each.GetData());
	}
	Argv.Add(nullptr);
	return NorvaDemo::Run(Argv.Num() - 1, Argv.GetData());
}
} // namespace DemoTest
