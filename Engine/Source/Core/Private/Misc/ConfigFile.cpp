#include "Misc/ConfigTypes.h"

#include "ConfigIniSyntax.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/StringUtils.h"
#include "ParseNumbers.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

// A distinct C++ name so that it never clashes with an engine-wide LogConfig.
static FLogCategoryBase LogConfigFile("LogConfig", ELogVerbosity::Log);

namespace
{
using StringUtils::EqualsIgnoreCase;

bool IsIniBlank(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

/** A value that is one double-quoted string from its first to its last character. */
bool IsEntirelyQuoted(std::string_view Value)
{
	if (Value.size() < 2 || Value.front() != '"')
	{
		return false;
	}
	for (size_t I = 1; I < Value.size(); ++I)
	{
		if (Value[I] == '\\')
		{
			++I;
		}
		else if (Value[I] == '"')
		{
			return I == Value.size() - 1;
		}
	}
	return false;
}

FString Unquote(std::string_view Value)
{
	const std::string_view Inner = Value.substr(1, Value.size() - 2);
	FString Out;
	Out.reserve(Inner.size());
	for (size_t I = 0; I < Inner.size(); ++I)
	{
		const char C = Inner[I];
		if (C != '\\' || I + 1 >= Inner.size())
		{
			Out += C;
			continue;
		}
		const char Next = Inner[++I];
		switch (Next)
		{
		case '\\': Out += '\\'; break;
		case '"': Out += '"'; break;
		case 'n': Out += '\n'; break;
		case 'r': Out += '\r'; break;
		case 't': Out += '\t'; break;
		default:
			// Not an escape the writer makes: keep both characters, so
			// hand-written paths such as "C:\Games" survive.
			Out += '\\';
			Out += Next;
			break;
		}
	}
	return Out;
}

bool NeedsQuotes(std::string_view Value)
{
	if (Value.empty())
	{
		return false;
	}
	return IsIniBlank(Value.front()) || IsIniBlank(Value.back()) || Value.front() == '"'
		|| Value.find_first_of("\r\n") != std::string_view::npos;
}

void AppendQuoted(FString& Out, std::string_view Value)
{
	Out += '"';
	for (char C : Value)
	{
		switch (C)
		{
		case '\\': Out += "\\\\"; break;
		case '"': Out += "\\\""; break;
		case '\n': Out += "\\n"; break;
		case '\r': Out += "\\r"; break;
		default: Out += C; break;
		}
	}
	Out += '"';
}

bool IsArrayOp(char C) { return C == '+' || C == '-' || C == '.' || C == '!'; }

/** A key reads back as itself only when no reader rule would change it. */
bool IsWritableKey(std::string_view Key)
{
	if (Key.empty() || Key != StringUtils::TrimView(Key) || Key.find_first_of("=\r\n") != std::string_view::npos)
	{
		return false;
	}
	const char First = Key.front();
	return !IsArrayOp(First) && First != ';' && First != '#' && First != '[';
}

bool IsWritableSectionName(std::string_view Name) { return Name.find_first_of("\r\n") == std::string_view::npos; }

std::mutex GWriteFailureMutex;
TFunction<bool(const FString&)> GWriteFailurePredicate;
} // namespace

// ---------------------------------------------------------------------------
// Shared syntax

bool NorvaIni::AppendSectionHeader(FString& Out, std::string_view SectionName)
{
	if (!IsWritableSectionName(SectionName))
	{
		return false;
	}
	Out += '[';
	Out += SectionName;
	Out += "]\n";
	return true;
}

bool NorvaIni::AppendEntry(FString& Out, std::string_view Op, std::string_view Key, std::string_view Value)
{
	if (!IsWritableKey(Key))
	{
		return false;
	}
	Out += Op;
	Out += Key;
	Out += '=';
	if (NeedsQuotes(Value))
	{
		AppendQuoted(Out, Value);
	}
	else
	{
		Out += Value;
	}
	Out += '\n';
	return true;
}

void NorvaIni::ReportUnwritable(const FString& Filename, int32 Count)
{
	if (Count > 0)
	{
		UE_LOG(LogConfigFile, Warning,
			"%d entries of %s have a key or section name that an ini file cannot hold (line breaks, '=', or a leading "
			"';', '#', '[', '+', '-', '.', '!'); they were not written.",
			Count, Filename.c_str());
	}
}

bool NorvaConfig::ShouldFailWriteForTest(const FString& Filename)
{
	std::lock_guard Lock(GWriteFailureMutex);
	return GWriteFailurePredicate && GWriteFailurePredicate(Filename);
}

// ---------------------------------------------------------------------------
// FConfigSection

const FConfigValue* FConfigSection::Find(std::string_view Key) const
{
	for (const FPair& Pair : Pairs)
	{
		if (EqualsIgnoreCase(Pair.Key, Key))
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

void FConfigSection::MultiFind(std::string_view Key, TArray<FString>& OutValues, bool /*bMaintainOrder*/) const
{
	for (const FPair& Pair : Pairs)
	{
		if (EqualsIgnoreCase(Pair.Key, Key))
		{
			OutValues.push_back(Pair.Value.GetValue());
		}
	}
}

TArray<FString> FConfigSection::FindAll(std::string_view Key) const
{
	TArray<FString> Out;
	MultiFind(Key, Out);
	return Out;
}

void FConfigSection::Add(std::string_view Key, FString Value)
{
	// Keep the spelling the key already has in this section.
	FString Spelling(Key);
	for (const FPair& Pair : Pairs)
	{
		if (EqualsIgnoreCase(Pair.Key, Key))
		{
			Spelling = Pair.Key;
			break;
		}
	}
	Pairs.push_back({std::move(Spelling), FConfigValue(std::move(Value))});
}

bool FConfigSection::AddUnique(std::string_view Key, FString Value)
{
	for (const FPair& Pair : Pairs)
	{
		if (EqualsIgnoreCase(Pair.Key, Key) && Pair.Value.GetValue() == Value)
		{
			return false;
		}
	}
	Add(Key, std::move(Value));
	return true;
}

void FConfigSection::Set(std::string_view Key, FString Value)
{
	SetArray(Key, TArray<FString>{std::move(Value)});
}

void FConfigSection::SetArray(std::string_view Key, const TArray<FString>& Values)
{
	size_t First = Pairs.size();
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		if (EqualsIgnoreCase(Pairs[I].Key, Key))
		{
			First = I;
			break;
		}
	}
	if (First == Pairs.size())
	{
		for (const FString& Value : Values)
		{
			Pairs.push_back({FString(Key), FConfigValue(Value)});
		}
		return;
	}
	const FString Spelling = Pairs[First].Key;
	Pairs.erase(std::remove_if(Pairs.begin() + First, Pairs.end(), [&](const FPair& Pair) { return EqualsIgnoreCase(Pair.Key, Key); }),
		Pairs.end());
	TArray<FPair> NewPairs;
	NewPairs.reserve(Values.size());
	for (const FString& Value : Values)
	{
		NewPairs.push_back({Spelling, FConfigValue(Value)});
	}
	Pairs.insert(Pairs.begin() + First, NewPairs.begin(), NewPairs.end());
}

int32 FConfigSection::Remove(std::string_view Key)
{
	const size_t Before = Pairs.size();
	Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(), [&](const FPair& Pair) { return EqualsIgnoreCase(Pair.Key, Key); }), Pairs.end());
	return int32(Before - Pairs.size());
}

int32 FConfigSection::Remove(std::string_view Key, std::string_view Value)
{
	const size_t Before = Pairs.size();
	Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(),
					[&](const FPair& Pair) { return EqualsIgnoreCase(Pair.Key, Key) && Pair.Value.GetValue() == Value; }),
		Pairs.end());
	return int32(Before - Pairs.size());
}

TArray<FString> FConfigSection::GetKeys() const
{
	TArray<FString> Keys;
	for (const FPair& Pair : Pairs)
	{
		const bool bSeen = std::any_of(Keys.begin(), Keys.end(), [&](const FString& Key) { return EqualsIgnoreCase(Key, Pair.Key); });
		if (!bSeen)
		{
			Keys.push_back(Pair.Key);
		}
	}
	return Keys;
}

bool FConfigSection::operator==(const FConfigSection& Other) const
{
	if (Pairs.size() != Other.Pairs.size())
	{
		return false;
	}
	for (size_t I = 0; I < Pairs.size(); ++I)
	{
		if (!EqualsIgnoreCase(Pairs[I].Key, Other.Pairs[I].Key) || !(Pairs[I].Value == Other.Pairs[I].Value))
		{
			return false;
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// FConfigFile: sections

const FConfigSection* FConfigFile::FindSection(std::string_view SectionName) const
{
	for (const FSectionPair& Pair : Sections)
	{
		if (Pair.Key == SectionName)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigSection* FConfigFile::FindSectionMutable(std::string_view SectionName)
{
	return const_cast<FConfigSection*>(FindSection(SectionName));
}

const FConfigSection* FConfigFile::FindSectionIgnoreCase(std::string_view SectionName) const
{
	for (const FSectionPair& Pair : Sections)
	{
		if (EqualsIgnoreCase(Pair.Key, SectionName))
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigSection* FConfigFile::FindOrAddSection(std::string_view SectionName)
{
	if (FConfigSection* Found = FindSectionMutable(SectionName))
	{
		return Found;
	}
	Sections.push_back({FString(SectionName), FConfigSection()});
	return &Sections.back().Value;
}

bool FConfigFile::RemoveSection(std::string_view SectionName)
{
	for (auto It = Sections.begin(); It != Sections.end(); ++It)
	{
		if (It->Key == SectionName)
		{
			Sections.erase(It);
			Dirty = true;
			return true;
		}
	}
	return false;
}

int32 FConfigFile::RemoveSectionIgnoreCase(std::string_view SectionName)
{
	const size_t Before = Sections.size();
	Sections.erase(std::remove_if(Sections.begin(), Sections.end(),
					   [&](const FSectionPair& Pair) { return EqualsIgnoreCase(Pair.Key, SectionName); }),
		Sections.end());
	const int32 Removed = int32(Before - Sections.size());
	Dirty = Dirty || Removed > 0;
	return Removed;
}

TArray<FString> FConfigFile::GetSectionNames() const
{
	TArray<FString> Names;
	Names.reserve(Sections.size());
	for (const FSectionPair& Pair : Sections)
	{
		Names.push_back(Pair.Key);
	}
	return Names;
}

void FConfigFile::Empty()
{
	Dirty = Dirty || !Sections.empty();
	Sections.clear();
}

// ---------------------------------------------------------------------------
// FConfigFile: values

bool FConfigFile::GetString(std::string_view Section, std::string_view Key, FString& Value) const
{
	const FConfigSection* Found = FindSection(Section);
	const FConfigValue* Entry = Found ? Found->Find(Key) : nullptr;
	if (!Entry)
	{
		return false;
	}
	Value = Entry->GetValue();
	return true;
}

bool FConfigFile::GetInt(std::string_view Section, std::string_view Key, int32& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtoiLeading32(Text);
	return true;
}

bool FConfigFile::GetInt64(std::string_view Section, std::string_view Key, int64& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtoiLeading(Text);
	return true;
}

bool FConfigFile::GetFloat(std::string_view Section, std::string_view Key, float& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeadingFloat(Text);
	return true;
}

bool FConfigFile::GetDouble(std::string_view Section, std::string_view Key, double& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::AtofLeading(Text);
	return true;
}

bool FConfigFile::GetBool(std::string_view Section, std::string_view Key, bool& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = NorvaParse::ToBool(Text);
	return true;
}

int32 FConfigFile::GetArray(std::string_view Section, std::string_view Key, TArray<FString>& Out) const
{
	Out.clear();
	if (const FConfigSection* Found = FindSection(Section))
	{
		Found->MultiFind(Key, Out);
	}
	return int32(Out.size());
}

void FConfigFile::SetString(std::string_view Section, std::string_view Key, std::string_view Value)
{
	SetArray(Section, Key, TArray<FString>{FString(Value)});
}

void FConfigFile::SetInt(std::string_view Section, std::string_view Key, int32 Value)
{
	SetString(Section, Key, std::to_string(Value));
}

void FConfigFile::SetInt64(std::string_view Section, std::string_view Key, int64 Value)
{
	SetString(Section, Key, std::to_string(Value));
}

void FConfigFile::SetFloat(std::string_view Section, std::string_view Key, float Value)
{
	SetString(Section, Key, NorvaParse::ShortestText(Value));
}

void FConfigFile::SetDouble(std::string_view Section, std::string_view Key, double Value)
{
	SetString(Section, Key, NorvaParse::ShortestText(Value));
}

void FConfigFile::SetBool(std::string_view Section, std::string_view Key, bool Value)
{
	SetString(Section, Key, Value ? "True" : "False");
}

void FConfigFile::SetArray(std::string_view Section, std::string_view Key, const TArray<FString>& Values)
{
	const FConfigSection* Existing = FindSection(Section);
	if (Existing && Existing->FindAll(Key) == Values)
	{
		return; // unchanged: the file stays clean
	}
	FindOrAddSection(Section)->SetArray(Key, Values);
	Dirty = true;
}

bool FConfigFile::RemoveKey(std::string_view Section, std::string_view Key)
{
	FConfigSection* Found = FindSectionMutable(Section);
	if (!Found || Found->Remove(Key) == 0)
	{
		return false;
	}
	Dirty = true;
	return true;
}

// ---------------------------------------------------------------------------
// FConfigFile: text and files

void FConfigFile::ProcessInputFileContents(std::string_view Contents)
{
	Sections.clear();
	CombineFromBuffer(Contents);
}

void FConfigFile::CombineFromBuffer(std::string_view Contents)
{
	if (Contents.substr(0, 3) == "\xEF\xBB\xBF")
	{
		Contents.remove_prefix(3);
	}

	// Keys given a plain Key=V in this layer, so that the first one replaces
	// what lower layers gave and the later ones add to it.
	std::unordered_set<std::string> ReplacedInThisLayer;
	FString CurrentName;
	FConfigSection* Current = nullptr;

	size_t Pos = 0;
	while (Pos <= Contents.size())
	{
		size_t End = Contents.find('\n', Pos);
		if (End == std::string_view::npos)
		{
			End = Contents.size();
		}
		const std::string_view Line = StringUtils::TrimView(Contents.substr(Pos, End - Pos));
		Pos = End + 1;

		if (Line.empty() || Line.front() == ';' || Line.front() == '#')
		{
			continue;
		}
		if (Line.front() == '[')
		{
			if (Line.size() >= 2 && Line.back() == ']')
			{
				CurrentName.assign(Line.substr(1, Line.size() - 2));
				Current = FindOrAddSection(CurrentName);
			}
			else
			{
				Current = nullptr; // a broken header: its lines belong nowhere
			}
			continue;
		}
		const size_t Equals = Line.find('=');
		if (!Current || Equals == std::string_view::npos)
		{
			continue;
		}
		std::string_view Key = StringUtils::TrimView(Line.substr(0, Equals));
		const std::string_view RawValue = StringUtils::TrimView(Line.substr(Equals + 1));
		char Op = 0;
		if (!Key.empty() && IsArrayOp(Key.front()))
		{
			Op = Key.front();
			Key = StringUtils::TrimView(Key.substr(1));
		}
		if (Key.empty())
		{
			continue;
		}
		FString Value = IsEntirelyQuoted(RawValue) ? Unquote(RawValue) : FString(RawValue);

		switch (Op)
		{
		case '+': Current->AddUnique(Key, std::move(Value)); break;
		case '.': Current->Add(Key, std::move(Value)); break;
		case '-': Current->Remove(Key, Value); break;
		case '!': Current->Remove(Key); break;
		default:
		{
			std::string Id = std::to_string(CurrentName.size()) + ':' + CurrentName;
			for (char C : Key)
			{
				Id += StringUtils::FoldAscii(C);
			}
			if (ReplacedInThisLayer.insert(std::move(Id)).second)
			{
				Current->Set(Key, std::move(Value));
			}
			else
			{
				Current->Add(Key, std::move(Value));
			}
			break;
		}
		}
	}
}

bool FConfigFile::Read(const FString& Filename)
{
	Sections.clear();
	Dirty = false;
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, Filename))
	{
		return false;
	}
	CombineFromBuffer(Text);
	return true;
}

bool FConfigFile::Combine(const FString& Filename)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, Filename))
	{
		return false;
	}
	CombineFromBuffer(Text);
	return true;
}

namespace
{
int32 AppendFileText(const TArray<FConfigFile::FSectionPair>& Sections, FString& Out)
{
	int32 Skipped = 0;
	bool bFirst = true;
	for (const FConfigFile::FSectionPair& Section : Sections)
	{
		FString Block;
		if (!NorvaIni::AppendSectionHeader(Block, Section.Key))
		{
			Skipped += std::max(1, Section.Value.Num());
			continue;
		}
		for (const FConfigSection::FPair& Pair : Section.Value)
		{
			Skipped += NorvaIni::AppendEntry(Block, "", Pair.Key, Pair.Value.GetValue()) ? 0 : 1;
		}
		if (!bFirst)
		{
			Out += '\n';
		}
		bFirst = false;
		Out += Block;
	}
	return Skipped;
}
} // namespace

void FConfigFile::WriteToString(FString& OutText, const FString& InitialText) const
{
	OutText = InitialText;
	if (!OutText.empty() && OutText.back() != '\n')
	{
		OutText += '\n';
	}
	AppendFileText(Sections, OutText);
}

bool FConfigFile::Write(const FString& Filename, const FString& InitialText)
{
	FString Text = InitialText;
	if (!Text.empty() && Text.back() != '\n')
	{
		Text += '\n';
	}
	NorvaIni::ReportUnwritable(Filename, AppendFileText(Sections, Text));
	if (!NorvaFile::SaveBytesAtomically(Text, Filename, NorvaConfig::ShouldFailWriteForTest(Filename)))
	{
		UE_LOG(LogConfigFile, Warning, "Could not write %s; the file on disk is unchanged.", Filename.c_str());
		return false;
	}
	Dirty = false;
	return true;
}

void FConfigFile::SetWriteFailureForTest(bool bFail)
{
	if (bFail)
	{
		SetWriteFailurePredicateForTest([](const FString&) { return true; });
	}
	else
	{
		SetWriteFailurePredicateForTest(TFunction<bool(const FString&)>());
	}
}

void FConfigFile::SetWriteFailurePredicateForTest(TFunction<bool(const FString& Filename)> ShouldFail)
{
	std::lock_guard Lock(GWriteFailureMutex);
	GWriteFailurePredicate = std::move(ShouldFail);
}
