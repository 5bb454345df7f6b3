#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "Misc/StringUtils.h"

#include <algorithm>

namespace
{
// The swap text's escaping, in this order.
FString EscapeSwapField(const FString& In)
{
	FString Out;
	for (const char C : In)
	{
		switch (C)
		{
		case '%': Out += "%25"; break;
		case '|': Out += "%7C"; break;
		case ':': Out += "%3A"; break;
		case ',': Out += "%2C"; break;
		default: Out += C; break;
		}
	}
	return Out;
}

bool LessIgnoreCase(const FString& A, const FString& B) { return StringUtils::CompareIgnoreCase(A, B) < 0; }
} // namespace

FString FNorvaSettingsControls::WriteSwapText() const
{
	TArray<FString> Entries;
	for (const auto& [ProfileId, State] : SwapState)
	{
		if (State.SwapMask == 0)
		{
			continue;
		}
		TArray<FString> Names;
		for (const FName& Name : State.CoveredMappings)
		{
			Names.push_back(EscapeSwapField(Name.ToString()));
		}
		std::sort(Names.begin(), Names.end(), LessIgnoreCase);
		FString Entry = EscapeSwapField(ProfileId) + ":" + std::to_string(State.SwapMask) + ":";
		for (size_t I = 0; I < Names.size(); ++I)
		{
			Entry += (I ? "," : "") + Names[I];
		}
		Entries.push_back(Entry);
	}
	std::sort(Entries.begin(), Entries.end(), LessIgnoreCase);
	FString Text;
	for (size_t I = 0; I < Entries.size(); ++I)
	{
		Text += (I ? "|" : "") + Entries[I];
	}
	return Text;
}
