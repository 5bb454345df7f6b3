/*
 * Splits console text with respect for double quotes: SplitExecCmds cuts a list into command
 * lines, and SplitArguments cuts one command's text into arguments.
 */
#include "HAL/IConsoleManager.h"

#include "HAL/ConsoleValueText.h"

TArray<FString> NorvaConsole::SplitExecCmds(std::string_view List)
{
	// Inner quotes survive for the later parse: r.A 1,say "x;y"; gives r.A 1 and say "x;y", and
	// the empty piece after the last semicolon is dropped.
	List = StringUtils::TrimView(List);
	// The command line may hand the value over with its quotes still on.
	if (List.size() >= 2 && List.front() == '"' && List.back() == '"'
		&& List.substr(1, List.size() - 2).find('"') == std::string_view::npos)
	{
		List = List.substr(1, List.size() - 2);
	}

	TArray<FString> Lines;
	auto Flush = [&Lines](std::string_view Segment) {
		Segment = StringUtils::TrimView(Segment);
		if (!Segment.empty())
		{
			Lines.emplace_back(Segment);
		}
	};
	bool bInQuotes = false;
	size_t Start = 0;
	for (size_t I = 0; I < List.size(); ++I)
	{
		const char C = List[I];
		if (C == '"')
		{
			bInQuotes = !bInQuotes;
		}
		else if (!bInQuotes && (C == ',' || C == ';'))
		{
			Flush(List.substr(Start, I - Start));
			Start = I + 1;
		}
	}
	Flush(List.substr(Start));
	return Lines;
}

TArray<FString> NorvaConsole::SplitArguments(std::string_view Text)
{
	TArray<FString> Args;
	FString Current;
	bool bInArgument = false; // true once a character or a quote started one, so "" is an empty argument
	bool bInQuotes = false;
	for (const char C : Text)
	{
		if (C == '"')
		{
			// A quote is removed but does not end the argument: a"b c"d becomes the single
			// argument ab cd. An unclosed quote runs to the end of the text.
			bInQuotes = !bInQuotes;
			bInArgument = true;
		}
		else if (!bInQuotes && IsBlank(C))
		{
			if (bInArgument)
			{
				Args.push_back(std::move(Current));
				Current.clear();
				bInArgument = false;
			}
		}
		else
		{
			Current.push_back(C);
			bInArgument = true;
		}
	}
	if (bInArgument)
	{
		Args.push_back(std::move(Current));
	}
	return Args;
}
