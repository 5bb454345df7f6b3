#include "Internationalization/TextLocalizationManager.h"

#include "Internationalization/Internationalization.h"

#include <array>

namespace
{
std::array<uint32, 256> MakeCrcTable()
{
	std::array<uint32, 256> Table{};
	for (uint32 I = 0; I < 256; ++I)
	{
		uint32 C = I;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			C = (C & 1) ? (0xEDB88320u ^ (C >> 1)) : (C >> 1);
		}
		Table[I] = C;
	}
	return Table;
}

/** The canonical name of a culture, or empty when the name is unknown. */
std::string CanonicalCultureName(std::string_view Culture, bool& bOutValid)
{
	const FCulturePtr Found = FInternationalization::Get().GetCultureByName(Culture);
	bOutValid = Found != nullptr;
	return Found ? Found->GetName() : std::string();
}
} // namespace

FTextLocalizationManager& FTextLocalizationManager::Get()
{
	static FTextLocalizationManager Instance;
	return Instance;
}

uint32 FTextLocalizationManager::HashSourceString(std::string_view Source)
{
	static const std::array<uint32, 256> Table = MakeCrcTable();
	uint32 Crc = 0xFFFFFFFFu;
	for (char C : Source)
	{
		Crc = Table[(Crc ^ uint8(C)) & 0xFF] ^ (Crc >> 8);
	}
	return Crc ^ 0xFFFFFFFFu;
}

bool FTextLocalizationManager::AddDisplayString(std::string_view Culture, std::string_view Namespace, std::string_view Key,
	std::string_view SourceString, std::string_view Translation)
{
	return AddDisplayStringWithHash(Culture, Namespace, Key, HashSourceString(SourceString), Translation);
}

bool FTextLocalizationManager::AddDisplayStringWithHash(std::string_view Culture, std::string_view Namespace, std::string_view Key,
	uint32 SourceStringHash, std::string_view Translation)
{
	bool bValid = false;
	const std::string Name = CanonicalCultureName(Culture, bValid);
	if (!bValid)
	{
		return false;
	}
	{
		std::lock_guard Lock(Mutex);
		FEntry& Entry = Tables[Name][{FString(Namespace), FString(Key)}];
		Entry.SourceHash = SourceStringHash;
		Entry.Translation = FString(Translation);
	}
	BumpTextRevision();
	return true;
}

void FTextLocalizationManager::ClearDisplayStrings(std::string_view Culture)
{
	{
		std::lock_guard Lock(Mutex);
		if (Culture.empty())
		{
			Tables.clear();
		}
		else
		{
			bool bValid = false;
			const std::string Name = CanonicalCultureName(Culture, bValid);
			if (!bValid)
			{
				return;
			}
			Tables.erase(Name);
		}
	}
	BumpTextRevision();
}

std::optional<FString> FTextLocalizationManager::FindDisplayString(std::string_view Namespace, std::string_view Key,
	std::string_view Source, std::string_view Culture) const
{
	std::string Name;
	if (Culture.empty())
	{
		Name = FInternationalization::Get().GetCurrentLanguage()->GetName();
	}
	else
	{
		bool bValid = false;
		Name = CanonicalCultureName(Culture, bValid);
		if (!bValid)
		{
			return std::nullopt;
		}
	}
	const uint32 SourceHash = HashSourceString(Source);
	const std::pair<FString, FString> EntryKey{FString(Namespace), FString(Key)};
	std::lock_guard Lock(Mutex);
	// "de-DE" falls back to "de": a translation for the language serves each of its regions.
	while (!Name.empty())
	{
		const auto Table = Tables.find(Name);
		if (Table != Tables.end())
		{
			const auto Entry = Table->second.find(EntryKey);
			if (Entry != Table->second.end() && Entry->second.SourceHash == SourceHash)
			{
				return Entry->second.Translation;
			}
		}
		const size_t Dash = Name.rfind('-');
		Name = Dash == std::string::npos ? std::string() : Name.substr(0, Dash);
	}
	return std::nullopt;
}
