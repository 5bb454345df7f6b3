// Stored key mappings, the control preset they name and the key swaps: what
// a section of the settings file gives, written back the way the controls
// write it, reads as the same record, and a second write is the first one;
// the swap text reads back as the state it was written from.

#include "NorvaFuzz.h"

#include "Controls/NorvaSettingsControls.h"

namespace
{
using NorvaFuzz::Printable;

const FName KeysSavedKey("KeysSaved");
const FName ControlPresetKey("ControlPreset");
const FName KeysKey("Keys");
const FName KeySwapsKey("KeySwaps");

FString Describe(const TMap<FName, FString>& Section)
{
	FString Out;
	for (const auto& [Key, Value] : Section)
	{
		Out += Key.ToString() + "=" + Printable(Value) + " ";
	}
	return Out;
}

void CheckStoredMappings(const TMap<FName, FString>& Section)
{
	FNorvaSettingsStoredKeyMappings Record;
	if (!NorvaSettings::ReadStoredMappingsFromSection(Section, Record))
	{
		FUZZ_CHECK(Record == FNorvaSettingsStoredKeyMappings(), Describe(Section));
		return;
	}
	for (const FNorvaSettingsStoredKey& Key : Record.Keys)
	{
		FUZZ_CHECK(Key.Key.IsValid(), Describe(Section));
	}
	TMap<FName, FString> Written;
	NorvaSettings::WriteStoredMappingsToSection(Record, Written);
	FNorvaSettingsStoredKeyMappings Again;
	FUZZ_CHECK(NorvaSettings::ReadStoredMappingsFromSection(Written, Again), Describe(Section) + "wrote " + Describe(Written));
	FUZZ_CHECK(Again == Record, Describe(Section) + "wrote " + Describe(Written));
	FUZZ_CHECK(Again.ActiveProfileId == Record.ActiveProfileId, Describe(Written));
	TMap<FName, FString> WrittenAgain;
	NorvaSettings::WriteStoredMappingsToSection(Again, WrittenAgain);
	FUZZ_CHECK(WrittenAgain.OrderIndependentCompareEqual(Written), Describe(Written) + "then " + Describe(WrittenAgain));
}

void CheckSwapText(const FString& Text)
{
	FNorvaSettingsControls Controls(nullptr);
	Controls.ReadSwapText(Text);
	for (const auto& [ProfileId, State] : Controls.SwapState)
	{
		FUZZ_CHECK(State.SwapMask >= 1 && State.SwapMask <= 3, Printable(Text));
	}
	const FString Written = Controls.WriteSwapText();
	Controls.ReadSwapText(Written);
	FUZZ_CHECK(Controls.WriteSwapText() == Written, Printable(Text) + " wrote " + Printable(Written));
	for (const auto& [ProfileId, State] : Controls.SwapState)
	{
		FUZZ_CHECK(!ProfileId.IsEmpty(), Printable(Written));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// "KeysSaved", "ControlPreset", "Keys" and "KeySwaps", separated by NUL.
	NorvaFuzz::FInput Input(Data, Size);
	TMap<FName, FString> Section;
	Section.Add(KeysSavedKey, FString(Input.Until('\0')));
	Section.Add(ControlPresetKey, FString(Input.Until('\0')));
	Section.Add(KeysKey, FString(Input.Until('\0')));
	Section.Add(KeySwapsKey, FString(Input.Rest()));
	CheckStoredMappings(Section);
	// The flag as the controls write it: every input reaches the record reader.
	Section.Add(KeysSavedKey, TEXT("true"));
	CheckStoredMappings(Section);
	CheckSwapText(Section.FindChecked(KeySwapsKey));
	return 0;
}
