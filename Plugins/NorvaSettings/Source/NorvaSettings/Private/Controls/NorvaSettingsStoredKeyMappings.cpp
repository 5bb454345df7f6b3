#include "Controls/NorvaSettingsControls.h"

#include "Controls/NorvaSettingsControlsPrivate.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSettingsValueText.h"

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

FString JoinTexts(const TArray<FString>& Parts, char Separator)
{
	FString Out;
	for (size_t I = 0; I < Parts.size(); ++I)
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
		Entries.push_back(EscapeSwapField(ProfileId) + ":" + std::to_string(State.SwapMask) + ":" + JoinTexts(Names, ','));
	}
	std::sort(Entries.begin(), Entries.end(), LessIgnoreCase);
	return JoinTexts(Entries, '|');
}

namespace
{
const FName KeysSavedKey("KeysSaved");
const FName ControlPresetKey("ControlPreset");
const FName KeysKey("Keys");
const FName KeySwapsKey("KeySwaps");

FString ReplaceAllIgnoreCase(const FString& In, std::string_view From, std::string_view To)
{
	FString Out;
	size_t I = 0;
	while (I < In.size())
	{
		if (In.size() - I >= From.size() && StringUtils::EqualsIgnoreCase(std::string_view(In).substr(I, From.size()), From))
		{
			Out += To;
			I += From.size();
		}
		else
		{
			Out += In[I++];
		}
	}
	return Out;
}

FString UnescapeSwapField(const FString& In)
{
	FString Out = ReplaceAllIgnoreCase(In, "%2C", ",");
	Out = ReplaceAllIgnoreCase(Out, "%3A", ":");
	Out = ReplaceAllIgnoreCase(Out, "%7C", "|");
	return ReplaceAllIgnoreCase(Out, "%25", "%");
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

FString DecodeKeyField(const FString& In)
{
	FString Out;
	for (size_t I = 0; I < In.size(); ++I)
	{
		if (In[I] == '%' && I + 2 < In.size() && HexDigit(In[I + 1]) >= 0 && HexDigit(In[I + 2]) >= 0)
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
	size_t I = 0;
	while (I < Text.size() && (Text[I] == ' ' || Text[I] == '\t'))
	{
		++I;
	}
	bool bNegative = false;
	if (I < Text.size() && (Text[I] == '+' || Text[I] == '-'))
	{
		bNegative = Text[I++] == '-';
	}
	int64 Value = 0;
	for (; I < Text.size() && Text[I] >= '0' && Text[I] <= '9'; ++I)
	{
		Value = std::min<int64>(Value * 10 + (Text[I] - '0'), int64(1) << 40);
	}
	return bNegative ? -Value : Value;
}

TArray<FString> Split(const FString& Text, std::string_view Delimiter, bool bCullEmpty)
{
	TArray<FString> Parts;
	StringUtils::ParseIntoArray(Text, Parts, Delimiter, bCullEmpty);
	return Parts;
}

bool SameKey(const FNorvaSettingsStoredKey& A, const FNorvaSettingsStoredKey& B)
{
	return StringUtils::EqualsIgnoreCase(A.ProfileId, B.ProfileId) && A.MappingName == B.MappingName && A.Slot == B.Slot &&
		A.HardwareDeviceId == B.HardwareDeviceId && A.Key.GetFName() == B.Key.GetFName();
}
} // namespace

bool FNorvaSettingsStoredKeyMappings::operator==(const FNorvaSettingsStoredKeyMappings& Other) const
{
	return StringUtils::EqualsIgnoreCase(ActiveProfileId, Other.ActiveProfileId) && Keys.size() == Other.Keys.size() &&
		std::equal(Keys.begin(), Keys.end(), Other.Keys.begin(), SameKey) && StringUtils::EqualsIgnoreCase(SwapText, Other.SwapText);
}

void FNorvaSettingsStoredKeyMappings::SortKeys()
{
	std::stable_sort(Keys.begin(), Keys.end(), [](const FNorvaSettingsStoredKey& A, const FNorvaSettingsStoredKey& B) {
		if (const int32 ById = StringUtils::CompareIgnoreCase(A.ProfileId, B.ProfileId))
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

void FNorvaSettingsControls::ReadSwapText(const FString& Text)
{
	SwapState.Empty();
	for (const FString& Part : Split(Text, "|", true))
	{
		const TArray<FString> Fields = Split(Part, ":", false);
		if (Fields.size() != 3 || Fields[0].empty())
		{
			continue;
		}
		const int64 Mask = ReadLeadingInteger(Fields[1]);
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
		const FString Device = Key.HardwareDeviceId.IsNone() ? FString() : Key.HardwareDeviceId.ToString();
		Entries.push_back(JoinTexts({EscapeKeyField(Key.ProfileId), EscapeKeyField(Key.MappingName.ToString()), std::to_string(Key.Slot),
									EscapeKeyField(Device), EscapeKeyField(NorvaSettings::KeyToText(Key.Key))},
			':'));
	}
	Section.Add(KeysSavedKey, "true");
	Section.Add(ControlPresetKey, Record.ActiveProfileId);
	Section.Add(KeysKey, JoinTexts(Entries, '|'));
	Section.Add(KeySwapsKey, Record.SwapText);
}

bool NorvaSettings::ReadStoredMappingsFromSection(const TMap<FName, FString>& Section, FNorvaSettingsStoredKeyMappings& OutRecord)
{
	OutRecord = FNorvaSettingsStoredKeyMappings();
	auto* Saved = Section.Find(KeysSavedKey);
	if (!Saved || !StringUtils::EqualsIgnoreCase(*Saved, "true"))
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
		if (Fields.size() != 5)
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
		FNorvaSettingsStoredKey& Stored = OutRecord.Keys.emplace_back();
		Stored.ProfileId = Fields[0];
		Stored.MappingName = FName(Fields[1]);
		Stored.Slot = uint8(std::clamp<int64>(ReadLeadingInteger(Fields[2]), 0, 255));
		Stored.HardwareDeviceId = Fields[3].empty() ? NAME_None : FName(Fields[3]);
		Stored.Key = Key;
	}
	return true;
}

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
				if (Mapping.GetCurrentKey() != Mapping.GetDefaultKey())
				{
					OutRecord.Keys.push_back({Profile->GetProfileIdString(), Mapping.GetMappingName(), uint8(Mapping.GetSlot()),
						Mapping.GetHardwareDeviceId(), Mapping.GetCurrentKey()});
				}
			}
		}
	}
	OutRecord.SortKeys();
	return true;
}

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

	FNorvaSettingsStoredKeyMappings Wanted = Record;
	if (Wanted.ActiveProfileId.empty() || !Settings->GetKeyProfileWithId(Wanted.ActiveProfileId))
	{
		Wanted.ActiveProfileId = NorvaSettings::GetDefaultControlPresetId(Settings);
	}
	Wanted.SortKeys();
	if (Wanted != Before)
	{
		++BatchDepth;
		const bool bWasRefreshing = bRefreshing;
		bRefreshing = true;
		for (const auto& [Id, Profile] : Settings->GetAllSavedKeyProfiles())
		{
			FGameplayTagContainer Failure;
			Settings->ResetKeyProfileIdToDefault(Id, Failure);
		}
		ReadSwapText(Record.SwapText);
		if (Settings->GetKeyProfileWithId(Wanted.ActiveProfileId) &&
			!StringUtils::EqualsIgnoreCase(Wanted.ActiveProfileId, Settings->GetActiveKeyProfileId()))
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

bool FNorvaSettingsControls::ApplyMappingsFromSection(const TMap<FName, FString>& Section)
{
	FNorvaSettingsStoredKeyMappings Record;
	// A section without a record leaves the keys as Enhanced Input has them.
	return IsReady() && (!NorvaSettings::ReadStoredMappingsFromSection(Section, Record) || ApplyStoredMappings(Record));
}
