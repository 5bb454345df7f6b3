/*
 * Converts a player's key changes and swap state to text and back, and replays a stored record
 * onto the Enhanced Input profiles. Writing collects the keys that differ from their defaults in
 * all profiles, sorts them and joins them into section values. Reading splits before it unescapes,
 * skips entries it cannot use, and hands the record to ApplyStoredMappings, which resets the
 * profiles before mapping the stored keys. Sorted output is what lets records and swap texts be
 * compared directly.
 */
#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "Definitions/NorvaSettingsValueText.h"

#include "Algo/Sort.h"

namespace
{
// The swap text's escaping, in this order.
FString EscapeSwapField(const FString& In)
{
	// The percent sign is escaped too, so a name that already looks escaped survives: A%2C becomes
	// A%252C and reads back as A%2C.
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

bool LessIgnoreCase(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

FString JoinTexts(const TArray<FString>& Parts, char Separator)
{
	FString Out;
	for (int32 I = 0; I < Parts.Num(); ++I)
	{
		if (I > 0)
		{
			Out += Separator;
		}
		Out += Parts[I];
	}
	return Out;
}
} // namespace

// Writes each profile as id, mask and covered names. A profile Pad with mask 3 covering Jump and
// Fire gives Pad:3:Fire,Jump. Names and entries are sorted, so equal states give equal texts
// whatever the map order; ReapplySwaps and the record comparison rely on that.
FString FNorvaSettingsControls::WriteSwapText() const
{
	TArray<FString> Entries;
	for (const auto& [ProfileId, State] : SwapState)
	{
		// A mask of 0 means the same as no entry, so it is not written.
		if (State.SwapMask == 0)
		{
			continue;
		}
		TArray<FString> Names;
		for (const FName& Name : State.CoveredMappings)
		{
			Names.Add(EscapeSwapField(Name.ToString()));
		}
		Algo::Sort(Names, LessIgnoreCase);
		Entries.Add(EscapeSwapField(ProfileId) + ":" + FString::FromInt(State.SwapMask) + ":" + JoinTexts(Names, ','));
	}
	Algo::Sort(Entries, LessIgnoreCase);
	return JoinTexts(Entries, '|');
}

namespace
{
// These names are the stored format: values saved under a name that is changed here would no
// longer be found.
const FName KeysSavedKey("KeysSaved");
const FName ControlPresetKey("ControlPreset");
const FName KeysKey("Keys");
const FName KeySwapsKey("KeySwaps");

FString UnescapeSwapField(const FString& In)
{
	// The percent sign must come last. If %25 were replaced first, A%252C would turn into A%2C and
	// then wrongly into a comma.
	return In.Replace(TEXT("%2C"), TEXT(","), ESearchCase::IgnoreCase)
		.Replace(TEXT("%3A"), TEXT(":"), ESearchCase::IgnoreCase)
		.Replace(TEXT("%7C"), TEXT("|"), ESearchCase::IgnoreCase)
		.Replace(TEXT("%25"), TEXT("%"), ESearchCase::IgnoreCase);
}

// The "Keys" text escapes only what separates its fields and entries.
FString EscapeKeyField(const FString& In)
{
	FString Out;
	for (const char C : In)
	{
		if (C == '%' || C == ':' || C == '|')
		{
			static const char Hex[] = "0123456789ABCDEF";
			Out += '%';
			// The high four bits give the first digit and the low four the second: a colon is 0x3A
			// and becomes %3A.
			Out += Hex[(unsigned char)C >> 4];
			Out += Hex[(unsigned char)C & 15];
		}
		else
		{
			Out += C;
		}
	}
	return Out;
}

int32 HexDigit(char C)
{
	if (C >= '0' && C <= '9') return C - '0';
	if (C >= 'a' && C <= 'f') return C - 'a' + 10;
	if (C >= 'A' && C <= 'F') return C - 'A' + 10;
	return -1;
}

// Decodes in a single pass and does not look at a decoded character again, so %253A gives %3A and
// not a colon.
FString DecodeKeyField(const FString& In)
{
	FString Out;
	for (int32 I = 0; I < In.Len(); ++I)
	{
		// A percent sign without two hex digits behind it is kept as ordinary text.
		if (In[I] == '%' && I + 2 < In.Len() && HexDigit(In[I + 1]) >= 0 && HexDigit(In[I + 2]) >= 0)
		{
			Out += char(HexDigit(In[I + 1]) * 16 + HexDigit(In[I + 2]));
			I += 2;
		}
		else
		{
			Out += In[I];
		}
	}
	return Out;
}

// A decimal number as the stored texts write it: leading blanks and a sign
// allowed, reading stops at the first other character, no overflow.
int64 ReadLeadingInteger(const FString& Text)
{
	int32 I = 0;
	while (I < Text.Len() && (Text[I] == ' ' || Text[I] == '\t'))
	{
		++I;
	}
	bool bNegative = false;
	if (I < Text.Len() && (Text[I] == '+' || Text[I] == '-'))
	{
		bNegative = Text[I++] == '-';
	}
	int64 Value = 0;
	for (; I < Text.Len() && Text[I] >= '0' && Text[I] <= '9'; ++I)
	{
		// Capping at every digit keeps the next multiplication by ten far inside 64 bits. The cap
		// lies well above the limits callers apply, so an overlong number still counts as too
		// large. Text without digits gives 0.
		Value = FMath::Min<int64>(Value * 10 + (Text[I] - '0'), int64(1) << 40);
	}
	return bNegative ? -Value : Value;
}

TArray<FString> Split(const FString& Text, const TCHAR* Delimiter, bool bCullEmpty)
{
	TArray<FString> Parts;
	Text.ParseIntoArray(Parts, Delimiter, bCullEmpty);
	return Parts;
}

bool SameKey(const FNorvaSettingsStoredKey& A, const FNorvaSettingsStoredKey& B)
{
	return A.ProfileId.Equals(B.ProfileId, ESearchCase::IgnoreCase) && A.MappingName == B.MappingName && A.Slot == B.Slot &&
		A.HardwareDeviceId == B.HardwareDeviceId && A.Key.GetFName() == B.Key.GetFName();
}
} // namespace

// Keys are compared position by position, so both records have to be sorted with SortKeys first.
bool FNorvaSettingsStoredKeyMappings::operator==(const FNorvaSettingsStoredKeyMappings& Other) const
{
	if (!ActiveProfileId.Equals(Other.ActiveProfileId, ESearchCase::IgnoreCase) || Keys.Num() != Other.Keys.Num() ||
		!SwapText.Equals(Other.SwapText, ESearchCase::IgnoreCase))
	{
		return false;
	}
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		if (!SameKey(Keys[Index], Other.Keys[Index]))
		{
			return false;
		}
	}
	return true;
}

// Orders by profile, mapping name and slot. Entries equal in all three, such as those for
// different devices, keep their relative order.
void FNorvaSettingsStoredKeyMappings::SortKeys()
{
	Algo::StableSort(Keys, [](const FNorvaSettingsStoredKey& A, const FNorvaSettingsStoredKey& B) {
		if (const int32 ById = A.ProfileId.Compare(B.ProfileId, ESearchCase::IgnoreCase))
		{
			return ById < 0;
		}
		if (const int32 ByName = A.MappingName.Compare(B.MappingName))
		{
			return ByName < 0;
		}
		return A.Slot < B.Slot;
	});
}

// Replaces the whole swap state, and unusable entries are skipped one by one. Fields are unescaped
// only after splitting, or an escaped separator inside a name would cut it apart.
void FNorvaSettingsControls::ReadSwapText(const FString& Text)
{
	SwapState.Empty();
	for (const FString& Part : Split(Text, "|", true))
	{
		const TArray<FString> Fields = Split(Part, ":", false);
		if (Fields.Num() != 3 || Fields[0].IsEmpty())
		{
			continue;
		}
		const int64 Mask = ReadLeadingInteger(Fields[1]);
		// Two swaps make two bits, so 1 to 3 are the only masks with meaning. Text that is no
		// number reads as 0 and is dropped here.
		if (Mask < 1 || Mask > 3)
		{
			continue;
		}
		FNorvaSettingsProfileSwapState& State = FindOrAddSwapState(UnescapeSwapField(Fields[0]));
		State.SwapMask = uint8(Mask);
		for (const FString& Name : Split(Fields[2], ",", true))
		{
			State.CoveredMappings.Add(FName(UnescapeSwapField(Name)));
		}
	}
}

// Sets only the remembered layout and swaps; no key is moved.
void NorvaSettings::ReadKeyMapText(FNorvaSettingsControls& Controls, const FString& KeyboardLayoutId, const FString& SwapText)
{
	Controls.StoredKeyboardLayout = KeyboardLayoutId;
	Controls.ReadSwapText(SwapText);
}

void NorvaSettings::WriteStoredMappingsToSection(const FNorvaSettingsStoredKeyMappings& Record, TMap<FName, FString>& Section)
{
	TArray<FString> Entries;
	for (const FNorvaSettingsStoredKey& Key : Record.Keys)
	{
		// A mapping without a device writes an empty field, so that an entry still has the five
		// fields the reader expects.
		const FString Device = Key.HardwareDeviceId.IsNone() ? FString() : Key.HardwareDeviceId.ToString();
		Entries.Add(JoinTexts({EscapeKeyField(Key.ProfileId), EscapeKeyField(Key.MappingName.ToString()), FString::FromInt(Key.Slot),
									EscapeKeyField(Device), EscapeKeyField(NorvaSettings::KeyToText(Key.Key))},
			':'));
	}
	// Tells a record with no changed keys, which means all defaults, from a section that holds no
	// record.
	Section.Add(KeysSavedKey, "true");
	Section.Add(ControlPresetKey, Record.ActiveProfileId);
	Section.Add(KeysKey, JoinTexts(Entries, '|'));
	Section.Add(KeySwapsKey, Record.SwapText);
}

// Returns false only if the section is not marked as holding a record. Missing values stay empty,
// and a bad entry is skipped without losing the others.
bool NorvaSettings::ReadStoredMappingsFromSection(const TMap<FName, FString>& Section, FNorvaSettingsStoredKeyMappings& OutRecord)
{
	OutRecord = FNorvaSettingsStoredKeyMappings();
	auto* Saved = Section.Find(KeysSavedKey);
	if (!Saved || !Saved->Equals(TEXT("true"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	if (auto* Preset = Section.Find(ControlPresetKey))
	{
		OutRecord.ActiveProfileId = *Preset;
	}
	if (auto* Swaps = Section.Find(KeySwapsKey))
	{
		OutRecord.SwapText = *Swaps;
	}
	auto* Keys = Section.Find(KeysKey);
	for (const FString& Entry : !Keys ? TArray<FString>() : Split(*Keys, "|", true))
	{
		TArray<FString> Fields = Split(Entry, ":", false);
		if (Fields.Num() != 5)
		{
			continue;
		}
		for (FString& Field : Fields)
		{
			Field = DecodeKeyField(Field);
		}
		FKey Key;
		if (!NorvaSettings::ParseKeyText(Fields[4], Key) || !Key.IsValid())
		{
			continue;
		}
		FNorvaSettingsStoredKey& Stored = OutRecord.Keys.AddDefaulted_GetRef();
		Stored.ProfileId = Fields[0];
		Stored.MappingName = FName(Fields[1]);
		// Clamped before the cast, which would otherwise wrap: 300 is stored as 255 and not as 44,
		// and -4 as 0.
		Stored.Slot = uint8(FMath::Clamp<int64>(ReadLeadingInteger(Fields[2]), 0, 255));
		Stored.HardwareDeviceId = Fields[3].IsEmpty() ? NAME_None : FName(Fields[3]);
		Stored.Key = Key;
	}
	return true;
}

// Covers all saved profiles, not just the active one. Without settings it returns false and leaves
// an empty record.
bool FNorvaSettingsControls::WriteStoredMappings(FNorvaSettingsStoredKeyMappings& OutRecord) const
{
	OutRecord = FNorvaSettingsStoredKeyMappings();
	const UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return false;
	}
	OutRecord.ActiveProfileId = Settings->GetActiveKeyProfileId();
	OutRecord.SwapText = WriteSwapText();
	for (const auto& [Id, Profile] : Settings->GetAllSavedKeyProfiles())
	{
		if (!Profile)
		{
			continue;
		}
		for (const auto& [Name, Row] : Profile->GetPlayerMappingRows())
		{
			for (const FPlayerKeyMapping& Mapping : Row.Mappings)
			{
				// Keys on their default are left out, which works because ApplyStoredMappings
				// resets the profiles before it maps anything.
				if (Mapping.GetCurrentKey() != Mapping.GetDefaultKey())
				{
					OutRecord.Keys.Add({Profile->GetProfileIdString(), Mapping.GetMappingName(), uint8(Mapping.GetSlot()),
						Mapping.GetHardwareDeviceId(), Mapping.GetCurrentKey()});
				}
			}
		}
	}
	OutRecord.SortKeys();
	return true;
}

// Makes the profiles match the record. Returns true whenever there are settings, even if nothing
// had to change or some keys were refused.
bool FNorvaSettingsControls::ApplyStoredMappings(const FNorvaSettingsStoredKeyMappings& Record)
{
	UEnhancedInputUserSettings* Settings = UserSettings.Get();
	if (!Settings)
	{
		return false;
	}
	FNorvaSettingsStoredKeyMappings Before;
	WriteStoredMappings(Before);
	SuspendSaves();

	// This copy is adjusted and sorted so it can be compared with Before. An unknown or empty
	// profile id falls back to the default preset.
	FNorvaSettingsStoredKeyMappings Wanted = Record;
	if (Wanted.ActiveProfileId.IsEmpty() || !Settings->GetKeyProfileWithId(Wanted.ActiveProfileId))
	{
		Wanted.ActiveProfileId = NorvaSettings::GetDefaultControlPresetId(Settings);
	}
	Wanted.SortKeys();
	if (Wanted != Before)
	{
		++BatchDepth;
		const bool bWasRefreshing = bRefreshing;
		// While this is set, SetKeySwap only stores its value and does not rewrite keys in the
		// middle of the replay. The earlier value is put back afterwards.
		bRefreshing = true;
		// The record lists only changed keys, so a key it does not mention has to return to its
		// default first.
		for (const auto& [Id, Profile] : Settings->GetAllSavedKeyProfiles())
		{
			FGameplayTagContainer Failure;
			Settings->ResetKeyProfileIdToDefault(Id, Failure);
		}
		// The stored keys already contain their swaps. The mask must say so before Refresh, or
		// ComputeSwapKeys would take them for unswapped.
		ReadSwapText(Record.SwapText);
		if (Settings->GetKeyProfileWithId(Wanted.ActiveProfileId) &&
			!Wanted.ActiveProfileId.Equals(Settings->GetActiveKeyProfileId(), ESearchCase::IgnoreCase))
		{
			Settings->SetActiveKeyProfile(Wanted.ActiveProfileId);
		}
		for (const FNorvaSettingsStoredKey& Stored : Record.Keys)
		{
			const UEnhancedPlayerMappableKeyProfile* Profile = Settings->GetKeyProfileWithId(Stored.ProfileId);
			if (!Profile)
			{
				continue;
			}
			FMapPlayerKeyArgs Args;
			Args.MappingName = Stored.MappingName;
			Args.Slot = EPlayerMappableKeySlot(Stored.Slot);
			Args.NewKey = Stored.Key;
			Args.HardwareDeviceId = Stored.HardwareDeviceId;
			Args.ProfileIdString = Profile->GetProfileIdString();
			FGameplayTagContainer Failure;
			Settings->MapPlayerKey(Args, Failure);
		}
		bRefreshing = bWasRefreshing;
		EndBatch();
		Refresh();
	}

	FNorvaSettingsStoredKeyMappings After;
	WriteStoredMappings(After);
	// The outcome is compared, not the request, so a record whose keys were all refused causes no
	// save or notification.
	if (After != Before)
	{
		NotifyStateChanged();
		NotifyChanged();
		SaveKeySettings();
	}
	ResumeSaves();
	return true;
}

bool FNorvaSettingsControls::WriteMappingsToSection(TMap<FName, FString>& Section)
{
	FNorvaSettingsStoredKeyMappings Record;
	if (!WriteStoredMappings(Record))
	{
		return false;
	}
	NorvaSettings::WriteStoredMappingsToSection(Record, Section);
	return true;
}

// True also if the section holds no record. False means that the controls were not ready or the
// settings are gone.
bool FNorvaSettingsControls::ApplyMappingsFromSection(const TMap<FName, FString>& Section)
{
	FNorvaSettingsStoredKeyMappings Record;
	// A section without a record leaves the keys as Enhanced Input has them.
	return IsReady() && (!NorvaSettings::ReadStoredMappingsFromSection(Section, Record) || ApplyStoredMappings(Record));
}
