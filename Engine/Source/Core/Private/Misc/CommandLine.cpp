#include "Misc/CommandLine.h"

#include "Misc/StringUtils.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

namespace
{
struct FCommandLineState
{
	std::mutex Mutex;
	// Every version stays allocated, so a pointer from Get never dangles.
	std::deque<std::string> Versions;
	std::string Original;
	bool bInitialized = false;
};

FCommandLineState& State()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FCommandLineState* const Instance = new FCommandLineState();
	return *Instance;
}

bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
} // namespace

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& S = State();
	std::lock_guard Lock(S.Mutex);
	S.Versions.emplace_back(NewCommandLine ? NewCommandLine : "");
	if (!S.bInitialized)
	{
		S.Original = S.Versions.back();
		S.bInitialized = true;
	}
	return true;
}

const TCHAR* FCommandLine::Get()
{
	FCommandLineState& S = State();
	std::lock_guard Lock(S.Mutex);
	return S.Versions.empty() ? "" : S.Versions.back().c_str();
}

const TCHAR* FCommandLine::GetOriginal()
{
	FCommandLineState& S = State();
	std::lock_guard Lock(S.Mutex);
	return S.Original.c_str();
}

bool FCommandLine::IsInitialized()
{
	FCommandLineState& S = State();
	std::lock_guard Lock(S.Mutex);
	return S.bInitialized;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	if (!AppendString || !*AppendString)
	{
		return;
	}
	FCommandLineState& S = State();
	std::lock_guard Lock(S.Mutex);
	std::string Next = S.Versions.empty() ? std::string() : S.Versions.back();
	// "-A" + "-B" would make one switch "-A-B".
	if (!Next.empty() && !IsBlank(Next.back()) && !IsBlank(AppendString[0]))
	{
		Next += ' ';
	}
	Next += AppendString;
	S.Versions.push_back(std::move(Next));
	if (!S.bInitialized)
	{
		S.Original = S.Versions.back();
		S.bInitialized = true;
	}
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, TCHAR** ArgV, const TCHAR* Suffix)
{
	FString Result = Prefix ? Prefix : "";
	const auto AppendPiece = [&Result](const FString& Piece) {
		if (Piece.empty())
		{
			return;
		}
		if (!Result.empty() && !IsBlank(Result.back()))
		{
			Result += ' ';
		}
		Result += Piece;
	};
	for (int32 Index = 1; Index < ArgC && ArgV; ++Index)
	{
		FString Arg = ArgV[Index] ? ArgV[Index] : "";
		// Any blank the parser splits at, line breaks included.
		const size_t Blank = size_t(std::find_if(Arg.begin(), Arg.end(), StringUtils::IsAsciiWhitespace) - Arg.begin());
		if (Blank != Arg.size() && Arg.find('"') == FString::npos)
		{
			// The shell took the quotes away; put them back where FParse expects them.
			const size_t Equals = Arg.find('=');
			if (Equals != FString::npos && Equals < Blank)
			{
				Arg = Arg.substr(0, Equals + 1) + "\"" + Arg.substr(Equals + 1) + "\"";
			}
			else
			{
				Arg = "\"" + Arg + "\"";
			}
		}
		AppendPiece(Arg);
	}
	AppendPiece(Suffix ? Suffix : "");
	return Result;
}
