#include "HeaderModel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// NorvaHeaderTool --module <Name> --output <dir> <header>
// Writes <dir>/<Stem>.generated.h and <dir>/<Stem>.gen.cpp; a file whose
// content is unchanged is left alone, so that nothing recompiles for it.
// A fault is reported as "<header>:<line>: error: ..." with exit code 1.

namespace
{
bool ReadFile(const std::string& Path, std::string& Out)
{
	std::ifstream In(Path, std::ios::binary);
	if (!In)
	{
		return false;
	}
	std::ostringstream S;
	S << In.rdbuf();
	Out = S.str();
	return true;
}

/**
 * The header as the generated files name it: relative to the folder they are
 * written to, so that they read the same in every checkout and a compiler
 * cache can share their objects between checkouts.
 */
std::string PathFromOutput(const std::string& HeaderPath, const std::string& OutputDir)
{
	std::error_code Error;
	const std::filesystem::path Relative = std::filesystem::relative(HeaderPath, OutputDir, Error);
	return Error || Relative.empty() ? HeaderPath : Relative.generic_string();
}

bool WriteIfChanged(const std::string& Path, const std::string& Content)
{
	std::string Existing;
	if (ReadFile(Path, Existing) && Existing == Content)
	{
		return true;
	}
	const std::string Temp = Path + ".tmp";
	{
		std::ofstream Out(Temp, std::ios::binary | std::ios::trunc);
		if (!Out || !(Out << Content) || !Out.flush())
		{
			return false;
		}
	}
	return std::rename(Temp.c_str(), Path.c_str()) == 0;
}
} // namespace

int main(int Argc, char** Argv)
{
	std::string Module;
	std::string OutputDir;
	std::string HeaderPath;
	for (int I = 1; I < Argc; ++I)
	{
		const std::string Arg = Argv[I];
		if (Arg == "--module" && I + 1 < Argc)
		{
			Module = Argv[++I];
		}
		else if (Arg == "--output" && I + 1 < Argc)
		{
			OutputDir = Argv[++I];
		}
		else if (HeaderPath.empty() && !Arg.empty() && Arg[0] != '-')
		{
			HeaderPath = Arg;
		}
		else
		{
			std::cerr << "NorvaHeaderTool: unexpected argument '" << Arg << "'\n";
			return 2;
		}
	}
	if (Module.empty() || OutputDir.empty() || HeaderPath.empty())
	{
		std::cerr << "usage: NorvaHeaderTool --module <Name> --output <dir> <header>\n";
		return 2;
	}
	std::string Text;
	if (!ReadFile(HeaderPath, Text))
	{
		std::cerr << HeaderPath << ": error: cannot read the header\n";
		return 1;
	}
	try
	{
		const NorvaHeaderTool::FHeader Header = NorvaHeaderTool::ParseHeader(PathFromOutput(HeaderPath, OutputDir), Text);
		const NorvaHeaderTool::FGeneratedFiles Files = NorvaHeaderTool::GenerateCode(Header, Module);
		const std::string Base = OutputDir + "/" + Header.Stem;
		if (!WriteIfChanged(Base + ".generated.h", Files.Header) || !WriteIfChanged(Base + ".gen.cpp", Files.Source))
		{
			std::cerr << HeaderPath << ": error: cannot write the generated files to " << OutputDir << "\n";
			return 1;
		}
	}
	catch (const NorvaHeaderTool::FHeaderError& Error)
	{
		std::cerr << HeaderPath << ":" << Error.Line << ": error: " << Error.what() << "\n";
		return 1;
	}
	return 0;
}
