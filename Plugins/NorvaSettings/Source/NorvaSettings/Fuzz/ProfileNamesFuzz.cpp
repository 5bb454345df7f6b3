// Profile names and the profile list: a cleaned name is clean (cleaning it
// again changes nothing), holds no control character and keeps to the
// length; whatever the list section holds, the loaded list has canonical
// ids, clean names no two of which are the same, reads back the same after
// it is written, and a unique name made for it is free.

#include "NorvaFuzz.h"

#include "Misc/StringUtils.h"
#include "NorvaSettingsCorePlatform.h"
#include "Profiles/NorvaSettingsProfiles.h"
#include "Storage/NorvaSettingsStorage.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using NorvaFuzz::Printable;

void CheckCleaning(const FString& Text, int32 MaxLength)
{
	const FString Clean = NorvaSettings::CleanProfileName(Text, MaxLength);
	const FString Detail = Printable(Text) + " / " + FString::FromInt(MaxLength) + " -> " + Printable(Clean);
	FUZZ_CHECK(NorvaSettings::CleanProfileName(Clean, MaxLength) == Clean, Detail);
	FUZZ_CHECK(StringUtils::IsValidUtf8(Clean), Detail);
	FUZZ_CHECK(Clean.TrimStartAndEnd() == Clean, Detail);
	FUZZ_CHECK(MaxLength <= 0 || NorvaSettingsCore::CountCodePoints(Clean) <= MaxLength, Detail);
	for (size_t Pos = 0; Pos < size_t(Clean.Len());)
	{
		size_t Length = 0;
		const char32_t Character = StringUtils::DecodeCodePointAt(Clean, Pos, Length);
		FUZZ_CHECK(!NorvaSettings::IsForbiddenProfileNameCharacter(Character), Detail);
		Pos += Length;
	}
}

FString Describe(const FNorvaSettingsProfileNames& Names)
{
	FString Out;
	for (const FNorvaSettingsProfileNames::FRecord& Record : Names.GetProfiles())
	{
		Out += Record.Id.ToString() + "=" + Printable(Record.Name) + " ";
	}
	return Out + "LastId " + FString::FromInt(Names.GetLastId());
}

/** Ids are canonical positive numbers, names are clean and no two ids or names are the same. */
void CheckList(const FNorvaSettingsProfileNames& Names, const FString& Context)
{
	const TArray<FNorvaSettingsProfileNames::FRecord>& Profiles = Names.GetProfiles();
	FUZZ_CHECK(Profiles.Num() <= FMath::Max(Names.GetLimits().MaxProfiles, 0), Context + Describe(Names));
	for (int32 Index = 0; Index < Profiles.Num(); ++Index)
	{
		const FString Id = Profiles[Index].Id.ToString();
		const int32 Number = FCString::Atoi(*Id);
		FUZZ_CHECK(Number >= 1 && FString::FromInt(Number) == Id && Number <= Names.GetLastId(), Context + Describe(Names));
		FUZZ_CHECK(!Profiles[Index].Name.IsEmpty() && Names.CleanName(Profiles[Index].Name) == Profiles[Index].Name, Context + Describe(Names));
		for (int32 Other = 0; Other < Index; ++Other)
		{
			FUZZ_CHECK(Profiles[Other].Id != Profiles[Index].Id, Context + Describe(Names));
			FUZZ_CHECK(!NorvaSettings::AreProfileNamesEqual(Profiles[Other].Name, Profiles[Index].Name), Context + Describe(Names));
		}
	}
}

void CheckList(const TMap<FName, FString>& Section, const FNorvaSettingsProfileLimits& Limits, const FString& Pattern)
{
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage(NewObject<UNorvaSettingsMemoryStorage>());
	Storage->WriteSection(FNorvaSettingsProfileNames::ListKey(), Section);
	FNorvaSettingsProfileNames Names(Storage.Get(), Limits);
	Names.Load();
	CheckList(Names, "loaded ");

	// Written and read again, the list is the same.
	Names.WriteList();
	FNorvaSettingsProfileNames Again(Storage.Get(), Limits);
	Again.Load();
	FUZZ_CHECK(Describe(Again) == Describe(Names), Describe(Names) + " read back " + Describe(Again));

	// A unique name is free in the form it is stored, and adding it keeps the names apart.
	const FString Unique = Names.MakeUniqueName(Pattern, 1);
	FUZZ_CHECK(Unique.IsEmpty() || (Names.CleanName(Unique) == Unique && !Names.IsNameTaken(Unique)), Printable(Pattern) + " -> " + Printable(Unique));
	if (!Unique.IsEmpty() && Names.GetProfiles().Num() < Limits.MaxProfiles && !Names.Add(Unique).IsNone())
	{
		CheckList(Names, "added " + Printable(Unique) + ": ");
	}

	// The storage goes with the input: an object left to the collector would make every run look like a leak to the fuzzer.
	Storage.Reset();
	CollectGarbage();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Limits from two bytes, a name pattern, then "key=value" lines of the list section.
	NorvaFuzz::FInput Input(Data, Size);
	FNorvaSettingsProfileLimits Limits;
	Limits.MaxProfiles = Input.Byte() % 12;
	Limits.NameLength = int32(Input.Byte() % 34) - 2;
	const FString Pattern(Input.Until('\0'));
	const FString List(Input.Rest());
	CheckCleaning(Pattern, Limits.NameLength);
	CheckCleaning(List, Limits.NameLength);

	TMap<FName, FString> Section;
	TArray<FString> Lines;
	List.ParseIntoArray(Lines, TEXT("\n"), true);
	for (const FString& Line : Lines)
	{
		FString Key;
		FString Value;
		if (Line.Split(TEXT("="), &Key, &Value, ESearchCase::CaseSensitive))
		{
			Section.Add(FName(Key), Value);
		}
	}
	CheckList(Section, Limits, Pattern);
	return 0;
}
