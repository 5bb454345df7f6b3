// Console lines: arguments split from a line, quoted and joined again, split
// the same; a command receives exactly those arguments; what a variable
// reports after any console line, typed again, sets it to the same value;
// an -ExecCmds= list joined again splits into the same commands.

#include "NorvaFuzz.h"

#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "Misc/StringUtils.h"

#include <algorithm>

namespace
{
using NorvaFuzz::Printable;

struct FConsoleObjects
{
	IConsoleVariable* Int = nullptr;
	IConsoleVariable* Float = nullptr;
	IConsoleVariable* Bool = nullptr;
	IConsoleVariable* String = nullptr;
	TArray<FString> LastArguments;

	FConsoleObjects()
	{
		IConsoleManager& Console = IConsoleManager::Get();
		Int = Console.RegisterConsoleVariable(TEXT("fuzz.Int"), 0, TEXT(""));
		Float = Console.RegisterConsoleVariable(TEXT("fuzz.Float"), 0.0f, TEXT(""));
		Bool = Console.RegisterConsoleVariable(TEXT("fuzz.Bool"), false, TEXT(""));
		String = Console.RegisterConsoleVariable(TEXT("fuzz.String"), TEXT(""), TEXT(""));
		Console.RegisterConsoleCommand(TEXT("fuzz.Command"), TEXT(""),
			FConsoleCommandWithArgsDelegate::CreateLambda([this](const TArray<FString>& Args) { LastArguments = Args; }));
	}
};

FConsoleObjects& Objects()
{
	static FConsoleObjects Instance;
	return Instance;
}

bool Run(const FString& Line)
{
	FRecordingOutputDevice Output;
	return IConsoleManager::Get().ProcessUserConsoleInput(Line.c_str(), Output, nullptr);
}

FString Joined(const TArray<FString>& Parts, const char* Before, const char* After)
{
	FString Out;
	for (const FString& Part : Parts)
	{
		Out += Before + Part + After;
	}
	return Out;
}

void CheckArguments(const FString& Text)
{
	const TArray<FString> Args = NorvaConsole::SplitArguments(Text);
	for (const FString& Arg : Args)
	{
		FUZZ_CHECK(Arg.find('"') == FString::npos, "quotes only group: " + Printable(Text));
	}
	FUZZ_CHECK(NorvaConsole::SplitArguments(Joined(Args, " \"", "\"")) == Args, Printable(Text));

	// The console trims the line first, even blanks an unclosed quote would have kept.
	Objects().LastArguments = {"not called"};
	FUZZ_CHECK(Run("fuzz.Command " + Text), Printable(Text));
	FUZZ_CHECK(Objects().LastArguments == NorvaConsole::SplitArguments(StringUtils::TrimView(Text)),
		"the command's arguments: " + Printable(Text));
}

void CheckVariable(IConsoleVariable* Variable, const char* Name, const FString& Text)
{
	Variable->Set(TEXT("0"), ECVF_SetByConsole);
	Run(FString(Name) + " " + Text);
	const FString Shown = Variable->GetString();
	const float Float = Variable->GetFloat();
	const bool bString = Variable == Objects().String;
	Run(FString(Name) + " " + (bString ? "\"" + Shown + "\"" : Shown));
	FUZZ_CHECK(Variable->GetString() == Shown, FString(Name) + " " + Printable(Text) + " showed " + Printable(Shown) + ", then "
		+ Printable(Variable->GetString()));
	FUZZ_CHECK(bString || Variable->GetFloat() == Float, FString(Name) + " " + Printable(Text));
}

void CheckExecCmds(const FString& Text)
{
	const TArray<FString> Lines = NorvaConsole::SplitExecCmds(Text);
	size_t Quotes = 0;
	for (const FString& Line : Lines)
	{
		FUZZ_CHECK(!Line.empty() && Line == FString(StringUtils::TrimView(Line)), Printable(Text));
		Quotes += size_t(std::count(Line.begin(), Line.end(), '"'));
	}
	// An open quote runs to the end of the list, so only balanced lists can be joined again.
	if (Quotes % 2 == 0)
	{
		FUZZ_CHECK(NorvaConsole::SplitExecCmds(Joined(Lines, "", "; ")) == Lines, Printable(Text));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	const uint8_t Choice = Input.Byte();
	// Console lines are C strings: the text ends at the first null.
	const FString Text(Input.Until('\0'));
	switch (Choice % 6)
	{
	case 0: CheckArguments(Text); break;
	case 1: CheckVariable(Objects().Int, "fuzz.Int", Text); break;
	case 2: CheckVariable(Objects().Float, "fuzz.Float", Text); break;
	case 3: CheckVariable(Objects().Bool, "fuzz.Bool", Text); break;
	case 4: CheckVariable(Objects().String, "fuzz.String", Text); break;
	default: CheckExecCmds(Text); break;
	}
	// Any line at all: unknown names, queries and help never break the console.
	Run(Text);
	return 0;
}
