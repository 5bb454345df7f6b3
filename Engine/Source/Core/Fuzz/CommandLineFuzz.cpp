// The command line: any text scans to its end token by token, a value read
// to the end is never shorter than the same value cut at separators, and a
// command line built from arguments gives each switch's value back whole.

#include "NorvaFuzz.h"

#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/StringUtils.h"

#include <algorithm>

namespace
{
using NorvaFuzz::Printable;

void CheckScanning(const FString& Stream)
{
	for (const bool bUseEscape : {false, true})
	{
		const TCHAR* Cursor = Stream.c_str();
		FString Token;
		size_t Tokens = 0;
		while (FParse::Token(Cursor, Token, bUseEscape))
		{
			FUZZ_CHECK(++Tokens <= Stream.size(), "no progress: " + Printable(Stream));
		}
		FUZZ_CHECK(Cursor >= Stream.c_str() && Cursor <= Stream.c_str() + Stream.size(), Printable(Stream));
	}
	for (const char* Match : {"Key=", "-SavedDir=", "a"})
	{
		FString Whole;
		FString Cut;
		const bool bFound = FParse::Value(Stream.c_str(), Match, Whole, false);
		FUZZ_CHECK(FParse::Value(Stream.c_str(), Match, Cut, true) == bFound, Printable(Stream));
		FUZZ_CHECK(!bFound || Whole.starts_with(Cut), Printable(Stream) + ": " + Printable(Whole) + " / " + Printable(Cut));
		FUZZ_CHECK(!bFound || Stream.find(Whole) != FString::npos, Printable(Stream));
	}
	FParse::Param(Stream.c_str(), "Key");
}

/** Each piece becomes -Arg<N>=<piece> beside a flag -Flag<N>, as a shell hands them to main. */
void CheckBuiltCommandLine(const TArray<FString>& Pieces)
{
	TArray<FString> Arguments = {"Program"};
	for (size_t Index = 0; Index < Pieces.size(); ++Index)
	{
		Arguments.push_back("-Arg" + std::to_string(Index) + "=" + Pieces[Index]);
		Arguments.push_back("-Flag" + std::to_string(Index));
	}
	TArray<TCHAR*> ArgV;
	for (FString& Argument : Arguments)
	{
		ArgV.push_back(Argument.data());
	}
	const FString CommandLine = FCommandLine::BuildFromArgV(nullptr, int32(ArgV.size()), ArgV.data(), nullptr);

	FString Earlier;
	for (size_t Index = 0; Index < Pieces.size(); ++Index)
	{
		const FString Key = "Arg" + std::to_string(Index) + "=";
		FUZZ_CHECK(FParse::Param(CommandLine.c_str(), ("Flag" + std::to_string(Index)).c_str()), Printable(CommandLine));
		// The first match wins: a piece that spells a later switch's name hides it, as on the engine.
		if (StringUtils::FindIgnoreCase(Earlier, Key) == std::string_view::npos)
		{
			FString Value;
			FUZZ_CHECK(FParse::Value(CommandLine.c_str(), Key.c_str(), Value, false), Printable(CommandLine));
			FUZZ_CHECK(Value == Pieces[Index], Key + " of " + Printable(CommandLine) + " read " + Printable(Value) + ", not "
				+ Printable(Pieces[Index]));
		}
		Earlier += Pieces[Index];
	}
	size_t Tokens = 0;
	const TCHAR* Cursor = CommandLine.c_str();
	FString Token;
	while (FParse::Token(Cursor, Token, false))
	{
		++Tokens;
	}
	FUZZ_CHECK(Tokens == 2 * Pieces.size(), "one token per argument: " + Printable(CommandLine));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	// The first piece is scanned as a command line; every piece is an argument.
	TArray<FString> Pieces;
	while (!Input.Empty() && Pieces.size() < 16)
	{
		FString Piece(Input.Until('\0'));
		// The builder quotes arguments that hold no quotes; one that does is the caller's own.
		std::erase(Piece, '"');
		Pieces.push_back(std::move(Piece));
	}
	CheckScanning(FString(reinterpret_cast<const char*>(Data), std::find(Data, Data + Size, uint8_t(0)) - Data));
	CheckBuiltCommandLine(Pieces);
	return 0;
}
