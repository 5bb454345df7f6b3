/*
 * Reads and writes translations as text: a header line, then one entry per line with namespace,
 * key, source hash and translation separated by tabs. Loading goes from LoadFromFile to
 * LoadFromString, which cuts lines with NextLine, parses them with ParseEntryLine and stores them
 * through AddEntry, where the priority settles duplicates. SaveToString goes the other way with
 * AppendEscaped. A wrong header rejects the whole content, while a broken line costs only that
 * line and a warning.
 */
#include "Internationalization/TextLocalizationResource.h"

#include "Internationalization/TextLocalizationManager.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"

#include <charconv>
#include <cstdio>

DEFINE_LOG_CATEGORY_STATIC(LogTextLocalizationResource, Log, All);

namespace
{
constexpr std::string_view Header = "NorvaLocRes\t1";

// Tabs and line ends separate fields and entries, so inside a field they are written as escapes.
// The backslash is escaped too, or a literal backslash followed by "t" would come back as a tab.
void AppendEscaped(FString& Out, std::string_view Field)
{
	for (const char C : Field)
	{
		switch (C)
		{
		case '\\': Out += "\\\\"; break;
		case '\t': Out += "\\t"; break;
		case '\n': Out += "\\n"; break;
		case '\r': Out += "\\r"; break;
		default: Out.push_back(C); break;
		}
	}
}

/** Undoes AppendEscaped; false for an unknown escape, a lone backslash or a raw carriage return. */
bool Unescape(std::string_view Field, FString& Out)
{
	Out.clear();
	Out.reserve(Field.size());
	for (size_t I = 0; I < Field.size(); ++I)
	{
		const char C = Field[I];
		// NextLine has already removed the one that belongs to the line end, so any left here is
		// stray.
		if (C == '\r')
		{
			return false;
		}
		if (C != '\\')
		{
			Out.push_back(C);
			continue;
		}
		// Steps on to the character after the backslash; a field that ends here has an incomplete
		// escape.
		if (++I == Field.size())
		{
			return false;
		}
		switch (Field[I])
		{
		case '\\': Out.push_back('\\'); break;
		case 't': Out.push_back('\t'); break;
		case 'n': Out.push_back('\n'); break;
		case 'r': Out.push_back('\r'); break;
		default: return false;
		}
	}
	return true;
}

bool ParseHash(std::string_view Text, uint32& Out)
{
	// Exactly eight hex digits; from_chars takes no sign or prefix for an unsigned value.
	const char* End = Text.data() + Text.size();
	// The end check catches a parse that stops early: "12G45678" has eight characters but ends at
	// the G.
	return Text.size() == 8 && std::from_chars(Text.data(), End, Out, 16).ptr == End;
}

/** The next line of Content from Pos (without its line end); false at the end. */
bool NextLine(std::string_view Content, size_t& Pos, std::string_view& OutLine)
{
	if (Pos >= Content.size())
	{
		return false;
	}
	// A last line without a line end still counts. "a\r\nb" gives "a" and moves Pos to 3, then "b"
	// with Pos at 4, and the next call returns false.
	const size_t End = Content.find('\n', Pos);
	OutLine = Content.substr(Pos, End == std::string_view::npos ? std::string_view::npos : End - Pos);
	Pos = End == std::string_view::npos ? Content.size() : End + 1;
	if (!OutLine.empty() && OutLine.back() == '\r')
	{
		OutLine.remove_suffix(1);
	}
	return true;
}

/** Why a line is broken, or null when it parsed into the four outputs. */
const char* ParseEntryLine(std::string_view Line, FString& OutNamespace, FString& OutKey, uint32& OutHash, FString& OutTranslation)
{
	std::string_view Fields[4];
	size_t Start = 0;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// The split comes before unescaping, so an escaped tab inside a field is not taken for a
		// separator.
		const size_t Tab = Line.find('\t', Start);
		if (Index < 3 && Tab == std::string_view::npos)
		{
			return "fewer than four fields";
		}
		if (Index == 3 && Tab != std::string_view::npos)
		{
			return "more than four fields";
		}
		Fields[Index] = Line.substr(Start, Index < 3 ? Tab - Start : std::string_view::npos);
		Start = Tab + 1;
	}
	if (!Unescape(Fields[0], OutNamespace) || !Unescape(Fields[1], OutKey) || !Unescape(Fields[3], OutTranslation))
	{
		return "a bad escape";
	}
	// The namespace may be empty, the key may not; AddEntry would drop such an entry without a
	// word.
	if (OutKey.empty())
	{
		return "an empty key";
	}
	if (!ParseHash(Fields[2], OutHash))
	{
		return "a source hash that is not eight hexadecimal digits";
	}
	return nullptr;
}
} // namespace

uint32 FTextLocalizationResource::HashString(std::string_view String) { return FTextLocalizationManager::HashSourceString(String); }

void FTextLocalizationResource::AddEntry(std::string_view Namespace, std::string_view Key, uint32 SourceStringHash,
	std::string_view LocalizedString, int32 Priority)
{
	if (Key.empty())
	{
		return;
	}
	const auto [It, bAdded] = Entries.try_emplace(FTextId(Namespace, Key));
	// The smaller number wins and a tie keeps the first entry. With "Hallo" stored at priority 0,
	// "Guten Tag" at priority 1 is ignored, and so is a repeated line in the same file.
	if (bAdded || Priority < It->second.Priority)
	{
		It->second.LocalizedString = FString(LocalizedString);
		It->second.SourceStringHash = SourceStringHash;
		It->second.Priority = Priority;
	}
}

const FTextLocalizationResource::FEntry* FTextLocalizationResource::FindEntry(const FTextId& Id) const
{
	const auto It = Entries.find(Id);
	// The pointer leads into Entries, so it must not be kept beyond the life of the entry.
	return It == Entries.end() ? nullptr : &It->second;
}

bool FTextLocalizationResource::LoadFromFile(const FString& FilePath, int32 Priority)
{
	FString Content;
	if (!FFileHelper::LoadFileToString(Content, FilePath))
	{
		return false;
	}
	return LoadFromString(Content, Priority, FilePath);
}

bool FTextLocalizationResource::LoadFromString(std::string_view Content, int32 Priority, std::string_view SourceName)
{
	// A UTF-8 byte order mark, as some editors write it, would make the header comparison fail.
	if (Content.substr(0, 3) == "\xEF\xBB\xBF")
	{
		Content.remove_prefix(3);
	}
	size_t Pos = 0;
	std::string_view Line;
	if (!NextLine(Content, Pos, Line) || Line != Header)
	{
		UE_LOG(LogTextLocalizationResource, Warning, "%.*s is not a localisation resource (no \"NorvaLocRes 1\" header); ignored.",
			int(SourceName.size()), SourceName.data());
		return false;
	}
	int32 LineNumber = 1;
	FString Namespace, Key, Translation;
	while (NextLine(Content, Pos, Line))
	{
		++LineNumber;
		if (Line.empty() || Line.front() == '#')
		{
			continue;
		}
		uint32 Hash = 0;
		if (const char* Problem = ParseEntryLine(Line, Namespace, Key, Hash, Translation))
		{
			UE_LOG(LogTextLocalizationResource, Warning, "%.*s(%d): line skipped, it has %s.", int(SourceName.size()), SourceName.data(),
				LineNumber, Problem);
			continue;
		}
		AddEntry(Namespace, Key, Hash, Translation, Priority);
	}
	// True means the header was right; single lines may still have been skipped.
	return true;
}

FString FTextLocalizationResource::SaveToString() const
{
	FString Out(Header);
	Out += '\n';
	for (const auto& [Id, Entry] : Entries)
	{
		AppendEscaped(Out, Id.GetNamespace());
		Out += '\t';
		AppendEscaped(Out, Id.GetKey());
		char Hash[16];
		// Padded to eight digits because ParseHash accepts no other length: 0x1F becomes 0000001F.
		// Two tabs, eight digits and the terminator take 11 of the 16 bytes.
		std::snprintf(Hash, sizeof(Hash), "\t%08X\t", unsigned(Entry.SourceStringHash));
		Out += Hash;
		AppendEscaped(Out, Entry.LocalizedString);
		Out += '\n';
	}
	return Out;
}

bool FTextLocalizationResource::SaveToFile(const FString& FilePath) const
{
	return FFileHelper::SaveStringToFile(SaveToString(), FilePath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}
