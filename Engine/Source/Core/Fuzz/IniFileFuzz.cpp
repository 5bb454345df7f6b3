// Ini text: whatever the reader makes of the input, writing it and reading
// that back gives the same sections and values (bar the keys and section
// names an ini file cannot hold, which the writer leaves out), layering the
// written text over the first reading changes no key's values, and the
// number readers read back what the number writers write.

#include "NorvaFuzz.h"

#include "Misc/ConfigTypes.h"
#include "Misc/StringUtils.h"

#include <cmath>
#include <type_traits>


namespace
{
using NorvaFuzz::Printable;

using NorvaFuzz::IsWritableIniKey;
using NorvaFuzz::IsWritableIniSectionName;

FString Describe(const FConfigSection& Section)
{
	FString Out;
	for (const FConfigSection::FPair& Pair : Section)
	{
		Out += "\n  " + Printable(Pair.Key) + " = " + Printable(Pair.Value.GetValue());
	}
	return Out;
}

/** The value a getter reads from the source, written by the matching setter, reads back the same. */
template <class T>
void CheckReadsBack(const FConfigFile& Source, const FString& Section, const FString& Key,
	bool (FConfigFile::*Get)(std::string_view, std::string_view, T&) const, void (FConfigFile::*Set)(std::string_view, std::string_view, T))
{
	T Value{};
	(Source.*Get)(Section, Key, Value);
	FConfigFile File;
	(File.*Set)("S", "K", Value);
	T Again{};
	(File.*Get)("S", "K", Again);
	bool bBothNaN = false;
	if constexpr (std::is_floating_point_v<T>)
	{
		bBothNaN = std::isnan(Value) && std::isnan(Again);
	}
	FUZZ_CHECK(Value == Again || bBothNaN, Printable(Source.FindSection(Section)->Find(Key)->GetValue()) + " written as "
		+ Printable(File.FindSection("S")->Find("K")->GetValue()));
}

void CheckNumbersReadBack(const FConfigFile& Source, const FString& Section, const FString& Key)
{
	CheckReadsBack<double>(Source, Section, Key, &FConfigFile::GetDouble, &FConfigFile::SetDouble);
	CheckReadsBack<float>(Source, Section, Key, &FConfigFile::GetFloat, &FConfigFile::SetFloat);
	CheckReadsBack<int64>(Source, Section, Key, &FConfigFile::GetInt64, &FConfigFile::SetInt64);
	CheckReadsBack<bool>(Source, Section, Key, &FConfigFile::GetBool, &FConfigFile::SetBool);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string_view Input(reinterpret_cast<const char*>(Data), Size);
	FConfigFile First;
	First.ProcessInputFileContents(Input);

	FString Written;
	First.WriteToString(Written);
	FConfigFile Second;
	Second.ProcessInputFileContents(Written);
	FString WrittenAgain;
	Second.WriteToString(WrittenAgain);
	FUZZ_CHECK(Written == WrittenAgain, "written:\n" + Printable(Written) + "\nthen:\n" + Printable(WrittenAgain));

	// Section by section, in order: what the writer could hold came back unchanged.
	auto Read = Second.begin();
	for (const FConfigFile::FSectionPair& Section : First)
	{
		if (!IsWritableIniSectionName(Section.Key))
		{
			continue;
		}
		FUZZ_CHECK(Read != Second.end() && Read->Key == Section.Key, "section [" + Printable(Section.Key) + "] lost");
		FConfigSection Expected;
		for (const FConfigSection::FPair& Pair : Section.Value)
		{
			if (IsWritableIniKey(Pair.Key))
			{
				Expected.Add(Pair.Key, Pair.Value.GetValue());
				CheckNumbersReadBack(First, Section.Key, Pair.Key);
			}
		}
		FUZZ_CHECK(Read->Value == Expected,
			"section [" + Printable(Section.Key) + "] read back as" + Describe(Read->Value) + "\nnot as" + Describe(Expected));
		++Read;
	}
	FUZZ_CHECK(Read == Second.end(), "section [" + Printable(Read->Key) + "] appeared");

	// The written text layered over the first reading gives every key the values it had.
	FConfigFile Layered;
	Layered.ProcessInputFileContents(Input);
	Layered.CombineFromBuffer(Written);
	for (const FConfigFile::FSectionPair& Section : First)
	{
		const FConfigSection* After = Layered.FindSection(Section.Key);
		FUZZ_CHECK(After != nullptr, "section [" + Printable(Section.Key) + "] lost by layering");
		for (const FString& Key : Section.Value.GetKeys())
		{
			FUZZ_CHECK(After->FindAll(Key) == Section.Value.FindAll(Key), "key " + Printable(Key) + " changed by layering");
		}
	}
	return 0;
}
