// Runs the inputs named on the command line (files, or folders of files)
// through one of the module's fuzz targets once each, in name order: how the
// test tree checks every seed corpus without libFuzzer. The first argument
// names the target. A failing check aborts the program.

#include "FuzzReplayTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int ArgC, char** ArgV)
{
	const FNorvaFuzzReplayTarget* Target = GNorvaFuzzReplayTargets;
	while (Target->Name && (ArgC < 2 || std::strcmp(Target->Name, ArgV[1]) != 0))
	{
		++Target;
	}
	if (!Target->Name)
	{
		std::fprintf(stderr, "usage: %s <target> <corpus folder or input file>...; the targets:", ArgV[0]);
		for (const FNorvaFuzzReplayTarget* Known = GNorvaFuzzReplayTargets; Known->Name; ++Known)
		{
			std::fprintf(stderr, " %s", Known->Name);
		}
		std::fprintf(stderr, "\n");
		return 2;
	}
	std::vector<std::filesystem::path> Inputs;
	for (int Index = 2; Index < ArgC; ++Index)
	{
		const std::filesystem::path Path(ArgV[Index]);
		if (std::filesystem::is_directory(Path))
		{
			for (const auto& Entry : std::filesystem::directory_iterator(Path))
			{
				if (Entry.is_regular_file())
				{
					Inputs.push_back(Entry.path());
				}
			}
		}
		else if (std::filesystem::is_regular_file(Path))
		{
			Inputs.push_back(Path);
		}
		else
		{
			std::fprintf(stderr, "no input at %s\n", Path.c_str());
			return 2;
		}
	}
	if (Inputs.empty())
	{
		std::fprintf(stderr, "usage: %s <target> <corpus folder or input file>... (no inputs found)\n", ArgV[0]);
		return 2;
	}
	std::sort(Inputs.begin(), Inputs.end());
	for (const std::filesystem::path& Path : Inputs)
	{
		std::ifstream File(Path, std::ios::binary);
		const std::vector<char> Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
		std::fprintf(stderr, "replaying %s\n", Path.filename().c_str());
		Target->TestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
	}
	std::printf("%zu inputs replayed\n", Inputs.size());
	return 0;
}
