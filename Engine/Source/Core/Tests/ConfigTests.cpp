/*
 * Drives FConfigFile, FConfigSection and the global GConfig against real files in a project folder
 * made for the test, checking both the values read and the exact text on disk. The fixtures lay a
 * forwarding platform file over the real one, through which a test makes chosen renames fail or
 * locks look busy. Tests of the layered cache first write the ini files or set the command line,
 * then call InitProject so that GConfig loads them. Several tests fork a process or start threads
 * to check that sharers of one file or cache keep each other's changes.
 */
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Misc/StringUtils.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** Fails the rename that would replace a file the predicate picks, as a full disk or a held file does. */
class FRenameFailingPlatformFile : public FForwardingPlatformFile
{
public:
	// Forwards to the platform file in place at construction, so it must be made before it is
	// installed itself.
	FRenameFailingPlatformFile() : FForwardingPlatformFile(FPlatformFileManager::Get().GetPlatformFile()) {}

	bool MoveFile(const FString& To, const FString& From) override
	{
		// A picked target returns false before anything is moved, which leaves the temporary file
		// for the saver to clean up. With FailFor unset the move goes straight through.
		return !(FailFor && FailFor(To)) && FForwardingPlatformFile::MoveFile(To, From);
	}

	/** Records each lock taken; one BusyFor picks is held by someone else. */
	TUniquePtr<IFileLock> LockFile(const FString& LockFilename, double TimeoutSeconds, FFileLockError* OutError) override
	{
		// Answers at once instead of waiting out TimeoutSeconds, and leaves no entry in Locked.
		if (BusyFor && BusyFor(LockFilename))
		{
			if (OutError)
			{
				OutError->Kind = EFileLockError::Busy;
			}
			return nullptr;
		}
		// Noted before the real lock is tried, so Locked lists attempts, including those that then
		// fail.
		Locked.push_back(LockFilename);
		return FForwardingPlatformFile::LockFile(LockFilename, TimeoutSeconds, OutError);
	}

	TFunction<bool(const FString& Target)> FailFor;
	TFunction<bool(const FString& LockFilename)> BusyFor;
	TArray<FString> Locked;
};

/** A project of its own per test, removed afterwards; the command line, paths and config are put back. */
class FConfigTestBase : public ::testing::Test
{
protected:
	// ASSERT_TRUE returns from this helper only; the calling test carries on after a failure.
	void WriteText(const FString& RelativePath, const FString& Text)
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, Root + RelativePath));
	}

	FString ReadText(const FString& Path)
	{
		FString Text;
		EXPECT_TRUE(FFileHelper::LoadFileToString(Text, Path)) << Path;
		return Text;
	}

	// Gives bare file names without folders. Tests compare the whole list, which also shows that
	// no temporary file stayed behind.
	TArray<FString> FilesIn(const FString& Folder)
	{
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, FPaths::Combine(Folder, "*"), true, false);
		return Found;
	}

	// The order of these members matters: Root refers into Project and UseFaults into Faults.
	// Destruction runs backwards, so the former platform file is back before Faults goes and the
	// project is cleaned up last.
	FScopedTestProject Project;
	const FString& Root = Project.GetRoot();
	FRenameFailingPlatformFile Faults;
	FScopedPlatformFile UseFaults{Faults};
};

class FIniSyntaxTest : public FConfigTestBase
{
};

TArray<FString> Values(const FConfigFile& File, const char* Section, const char* Key)
{
	TArray<FString> Out;
	File.GetArray(Section, Key, Out);
	return Out;
}
} // namespace

TEST_F(FIniSyntaxTest, AwkwardValuesRoundTripThroughAFile)
{
	// Each entry strains one point of the syntax: blanks at the ends, quotes, backslashes,
	// characters that open a comment, section or array operation, line breaks, bytes that are not
	// UTF-8, and a value of 102,404 characters. The split literal keeps the letter e from being
	// read as part of the hex escape before it.
	const TArray<FString> Awkward = {
		"",
		" leading",
		"trailing ",
		"  both  ",
		"\ttab",
		"\"quoted\"",
		"\"",
		"\"\"",
		"say \"hi\"",
		"back\\slash",
		"C:\\Games\\",
		"\\\"",
		"\\n is not a line break",
		"a=b=c",
		"=starts with equals",
		"two\nlines",
		"cr\r\nlf",
		";not a comment",
		"#not a comment either",
		"[not a section]",
		"+not an op",
		"\"C:\\Games\\\" starts with a quote",
		" trailing backslash\\",
		"Gr\xC3\xBC\xC3\x9F" "e",
		"\xFF\xFE\x80 not utf-8 \xC3",
		FString(100 * 1024, 'x') + " end",
	};
	FConfigFile File;
	for (size_t I = 0; I < Awkward.size(); ++I)
	{
		File.SetString("Awkward Values/With.Dots", "Key" + std::to_string(I), Awkward[I]);
	}
	File.SetArray("Repeated", "List", {"b", "a", "b", " spaced ", ""});
	ASSERT_TRUE(File.Write(Root + "Awkward.ini"));
	// A successful write clears the mark that there are unsaved changes.
	EXPECT_FALSE(File.Dirty);

	FConfigFile Reread;
	ASSERT_TRUE(Reread.Read(Root + "Awkward.ini"));
	for (size_t I = 0; I < Awkward.size(); ++I)
	{
		FString Value;
		// Written as Key0, Key1 and so on but asked for in lower case, so the look-up must ignore
		// case.
		ASSERT_TRUE(Reread.GetString("Awkward Values/With.Dots", "key" + std::to_string(I), Value)) << I;
		EXPECT_EQ(Value, Awkward[I]) << "value " << I;
	}
	EXPECT_EQ(Values(Reread, "Repeated", "LIST"), (TArray<FString>{"b", "a", "b", " spaced ", ""}));

	// The writer's form: plain where plain reads back, quoted and escaped otherwise.
	const FString Text = ReadText(Root + "Awkward.ini");
	// The number in a key is the value's index in Awkward, and the leading line break ties the
	// match to the start of a line. Key8 contains quotes but does not begin with one, so it stays
	// plain; Key5 begins with one and must be quoted and escaped.
	EXPECT_NE(Text.find("\nKey1=\" leading\"\n"), FString::npos);
	EXPECT_NE(Text.find("\nKey5=\"\\\"quoted\\\"\"\n"), FString::npos);
	EXPECT_NE(Text.find("\nKey8=say \"hi\"\n"), FString::npos);
	EXPECT_NE(Text.find("\nKey9=back\\slash\n"), FString::npos);
	EXPECT_NE(Text.find("\nKey13=a=b=c\n"), FString::npos);
	EXPECT_NE(Text.find("\nKey15=\"two\\nlines\"\n"), FString::npos);
	// A value that reached the start of a line in this form would be read back as a section
	// header.
	EXPECT_EQ(Text.find("\n[not a section]"), FString::npos);
}

TEST_F(FIniSyntaxTest, ReaderToleratesHandWrittenFiles)
{
	FConfigFile File;
	// Mixes both kinds of line ending, starts with a UTF-8 byte order mark and has no line break
	// after the last value.
	File.ProcessInputFileContents(
		"\xEF\xBB\xBF"
		"orphan=before any section\r\n"
		"; a comment\r\n"
		"[/Script/Norva.Settings Section]\r\n"
		"  Spaced Key  =   value with blanks around   \r\n"
		"# another comment\r\n"
		"no equals sign here\r\n"
		"=no key\r\n"
		"Url=http://x/?a=1&b=2\r\n"
		"Repeat=1\r\n"
		"REPEAT=2\r\n"
		"Quoted=\"a \\\"b\\\" \\\\c\"\r\n"
		"NotWhole=\"a\" b \"c\"\r\n"
		"Unterminated=\"abc\r\n"
		"Unknown=\"C:\\Games\\x\"\r\n"
		"Empty=\r\n"
		"[broken header\r\n"
		"Lost=yes\r\n"
		"[Second]\n"
		"A=1");

	EXPECT_EQ(File.GetSectionNames(), (TArray<FString>{"/Script/Norva.Settings Section", "Second"}));
	const char* S = "/Script/Norva.Settings Section";
	FString Value;
	EXPECT_TRUE(File.GetString(S, "spaced key", Value));
	EXPECT_EQ(Value, "value with blanks around");
	EXPECT_TRUE(File.GetString(S, "url", Value));
	EXPECT_EQ(Value, "http://x/?a=1&b=2");
	// REPEAT adds a second value to Repeat, because keys ignore case and a repeated key makes an
	// array.
	EXPECT_EQ(Values(File, S, "Repeat"), (TArray<FString>{"1", "2"}));
	// Lists a key once, in its first spelling. The lines without an equals sign or without a key
	// leave nothing behind.
	EXPECT_EQ(File.FindSection(S)->GetKeys(), (TArray<FString>{"Spaced Key", "Url", "Repeat", "Quoted", "NotWhole", "Unterminated", "Unknown", "Empty"}));
	EXPECT_TRUE(File.GetString(S, "Quoted", Value));
	EXPECT_EQ(Value, "a \"b\" \\c");
	EXPECT_TRUE(File.GetString(S, "NotWhole", Value));
	// Begins and ends with a quote, but the first quote closes after a, so it is not one quoted
	// whole and stays as written.
	EXPECT_EQ(Value, "\"a\" b \"c\"");
	EXPECT_TRUE(File.GetString(S, "Unterminated", Value));
	EXPECT_EQ(Value, "\"abc");
	EXPECT_TRUE(File.GetString(S, "Unknown", Value));
	// The quotes come off, yet \G and \x are no known escapes and keep their backslashes.
	EXPECT_EQ(Value, "C:\\Games\\x");
	EXPECT_TRUE(File.GetString(S, "Empty", Value));
	EXPECT_EQ(Value, "");
	// After the broken header, lines belong to no section until [Second]: Lost joins neither the
	// section before nor one named after the header.
	EXPECT_FALSE(File.GetString(S, "Lost", Value));
	EXPECT_FALSE(File.GetString("broken header", "Lost", Value));
	EXPECT_TRUE(File.GetString("Second", "A", Value));
	EXPECT_EQ(Value, "1");

	// Section names match exactly unless asked otherwise.
	EXPECT_EQ(File.FindSection("second"), nullptr);
	// Compares pointers: the look-up must find the very same section, not an equal copy.
	EXPECT_EQ(File.FindSectionIgnoreCase("second"), File.FindSection("Second"));
}

TEST_F(FIniSyntaxTest, NumbersAndBoolsReadAsTheEngineReadsThem)
{
	FConfigFile File;
	File.ProcessInputFileContents("[N]\nInt=42\nLead=2abc\nNone=abc\nNeg=-7\nBig=99999999999\nF=1.5\nB1=True\nB2=yes\nB3=off\nB4=1\nB5=junk\n");
	int32 Int = 0;
	EXPECT_TRUE(File.GetInt("N", "Int", Int));
	EXPECT_EQ(Int, 42);
	EXPECT_TRUE(File.GetInt("N", "Lead", Int));
	// Reading stops at the first character that is no digit, so 2abc gives 2. Text without a
	// leading number gives 0 and still returns true, because the key exists.
	EXPECT_EQ(Int, 2);
	EXPECT_TRUE(File.GetInt("N", "None", Int));
	EXPECT_EQ(Int, 0);
	EXPECT_TRUE(File.GetInt("N", "Neg", Int));
	EXPECT_EQ(Int, -7);
	EXPECT_TRUE(File.GetInt("N", "Big", Int));
	// 99999999999 is above 2147483647 and is held at that limit instead of wrapping round.
	EXPECT_EQ(Int, INT32_MAX);
	Int = 5;
	// A missing key returns false and leaves the caller's variable alone, so a default set
	// beforehand survives.
	EXPECT_FALSE(File.GetInt("N", "Missing", Int));
	EXPECT_EQ(Int, 5);
	float Float = 0;
	EXPECT_TRUE(File.GetFloat("N", "F", Float));
	EXPECT_EQ(Float, 1.5f);
	const std::pair<const char*, bool> Bools[] = {{"B1", true}, {"B2", true}, {"B3", false}, {"B4", true}, {"B5", false}};
	for (const auto& [Key, Expected] : Bools)
	{
		// Starts as the opposite of what is expected, so a call that never writes the variable is
		// caught.
		bool Bool = !Expected;
		EXPECT_TRUE(File.GetBool("N", Key, Bool));
		EXPECT_EQ(Bool, Expected) << Key;
	}

	// Written numbers read back exactly; bools are written as True/False.
	File.SetFloat("W", "F", 0.1f);
	File.SetDouble("W", "D", 1.0 / 3.0);
	// Six fixed decimals would turn 1e-7 into 0; the written text must carry enough digits to give
	// back the same float.
	File.SetFloat("W", "Tiny", 1e-7f);
	File.SetBool("W", "B", false);
	float F = 0;
	double D = 0;
	EXPECT_TRUE(File.GetFloat("W", "F", F));
	EXPECT_EQ(F, 0.1f);
	EXPECT_TRUE(File.GetDouble("W", "D", D));
	EXPECT_EQ(D, 1.0 / 3.0);
	EXPECT_TRUE(File.GetFloat("W", "Tiny", F));
	EXPECT_EQ(F, 1e-7f);
	EXPECT_EQ(File.FindSection("W")->Find("B")->GetValue(), "False");
}

TEST(FNumberReaders, OutOfRangeDecimalsReadAsZeroOrInfinity)
{
	// With 400 zeros a number lies far outside the range of a double, which ends near 1e308 above
	// and 5e-324 below.
	const FString Zeros(400, '0');
	// The last case sits inside the range: 40 zeros and then 25 make 0.25e-40, and times 1e41 that
	// is 2.5. A reader that judged the digits before applying the exponent could get it wrong.
	const struct
	{
		FString Text;
		double Expected;
	} Cases[] = {
		{"0." + Zeros + "1", 0.0},
		{"-0." + Zeros + "1", -0.0},
		{"1e-400", 0.0},
		{"1" + Zeros, HUGE_VAL},
		{"-1" + Zeros + ".5", -HUGE_VAL},
		{"1e999", HUGE_VAL},
		{"0." + FString(40, '0') + "25e41", 2.5},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Text.substr(0, 12) + "... (" + std::to_string(Case.Text.size()) + " characters)");
		FConfigFile File;
		File.ProcessInputFileContents("[N]\nV=" + Case.Text + "\n");
		// None of the cases expects 1, so an output left untouched shows up as a failure.
		double Double = 1.0;
		float Float = 1.0f;
		EXPECT_TRUE(File.GetDouble("N", "V", Double));
		EXPECT_TRUE(File.GetFloat("N", "V", Float));
		const FString Line = "-V=" + Case.Text;
		double ParsedDouble = 1.0;
		float ParsedFloat = 1.0f;
		EXPECT_TRUE(FParse::Value(Line.c_str(), "V=", ParsedDouble));
		EXPECT_TRUE(FParse::Value(Line.c_str(), "V=", ParsedFloat));
		for (const double Read : {Double, double(Float), ParsedDouble, double(ParsedFloat)})
		{
			EXPECT_EQ(Read, Case.Expected);
			// 0.0 and -0.0 compare equal, so the sign needs a check of its own.
			EXPECT_EQ(std::signbit(Read), std::signbit(Case.Expected));
		}
	}
}

TEST_F(FIniSyntaxTest, ArrayOperationsAcrossTwoLayers)
{
	FConfigFile File;
	File.CombineFromBuffer(
		"[S]\n"
		"Arr=A\n"
		"Arr=B\n"
		"+Arr=C\n"
		"+Arr=B\n"
		".Arr=A\n"
		"Replace=1\n"
		"Replace=2\n"
		"Keep=K\n"
		"ToClear=X\n"
		"ToClear=Y\n");
	// Plain lines give A, B; +C appends; +B is skipped since B is there already; .A appends even a
	// duplicate, which ends in A, B, C, A.
	EXPECT_EQ(Values(File, "S", "Arr"), (TArray<FString>{"A", "B", "C", "A"}));

	File.CombineFromBuffer(
		"[S]\n"
		"+Arr=B\n"
		"+arr=D\n"
		"-Arr=A\n"
		".Arr=C\n"
		"-Arr=NotThere\n"
		"Replace=9\n"
		"Replace=10\n"
		"!ToClear=ClearArray\n"
		"[New]\n"
		"+Fresh=1\n");
	// From A, B, C, A: +B changes nothing, +arr=D appends, -A removes both copies and leaves B, C,
	// D, then .C appends a second C. Removing a value that is not there does nothing.
	EXPECT_EQ(Values(File, "S", "Arr"), (TArray<FString>{"B", "C", "D", "C"}));
	// The first plain line of a new layer drops the values of the layer below; the next plain line
	// in the same layer adds to it. So 1, 2 becomes 9, 10.
	EXPECT_EQ(Values(File, "S", "Replace"), (TArray<FString>{"9", "10"}));
	EXPECT_EQ(Values(File, "S", "Keep"), (TArray<FString>{"K"}));
	EXPECT_EQ(Values(File, "S", "ToClear"), TArray<FString>{});
	EXPECT_EQ(Values(File, "New", "Fresh"), (TArray<FString>{"1"}));
	// The key keeps the spelling it was first given.
	EXPECT_EQ(File.FindSection("S")->GetKeys().front(), "Arr");
}

TEST_F(FIniSyntaxTest, ForeignSectionKeptThroughARewrite)
{
	const FString Foreign =
		"[Other]\n"
		"Note=\" kept as is \"\n"
		"List=1\n"
		"List=1\n"
		"Path=C:\\x\\\n";
	// The shared section stands twice, in two spellings, to show that removal without regard to
	// case takes out both.
	WriteText("NorvaSettings.ini",
		"[NorvaSettings]\nFormatVersion=1\n\n" + Foreign + "\n[NorvaSettings.Shared]\nNorva.Settings.Audio.Master=0.5\n\n[norvasettings.shared]\nOdd=1\n");
	FConfigFile Original;
	ASSERT_TRUE(Original.Read(Root + "NorvaSettings.ini"));
	// A copy, taken from a separate read of the file, so that nothing done to File below can alter
	// it.
	const FConfigSection OtherBefore = *Original.FindSection("Other");

	FConfigFile File;
	ASSERT_TRUE(File.Read(Root + "NorvaSettings.ini"));
	EXPECT_EQ(File.RemoveSectionIgnoreCase("NorvaSettings.Shared"), 2);
	File.SetString("NorvaSettings.Shared", "Norva.Settings.Audio.Music", "0.25");
	ASSERT_TRUE(File.Write(Root + "NorvaSettings.ini"));

	FConfigFile Reread;
	ASSERT_TRUE(Reread.Read(Root + "NorvaSettings.ini"));
	ASSERT_NE(Reread.FindSection("Other"), nullptr);
	EXPECT_TRUE(*Reread.FindSection("Other") == OtherBefore);
	EXPECT_EQ(Values(Reread, "Other", "List"), (TArray<FString>{"1", "1"}));
	// The removed section comes back at the end, because setting a value in a missing section
	// appends a new one.
	EXPECT_EQ(Reread.GetSectionNames(), (TArray<FString>{"NorvaSettings", "Other", "NorvaSettings.Shared"}));
	EXPECT_EQ(Reread.FindSection("NorvaSettings.Shared")->GetKeys(), TArray<FString>{"Norva.Settings.Audio.Music"});
}

// The section's key index against the plain rules it stands for: entries in
// order, keys ignoring case and keeping their first spelling.
TEST(FConfigSectionIndex, AgreesWithAPlainListThroughMixedChanges)
{
	using FEntries = TArray<std::pair<FString, FString>>;
	const auto Same = [](std::string_view A, std::string_view B) { return StringUtils::EqualsIgnoreCase(A, B); };
	// The model is a flat list searched from the front. It is slow but plainly follows the rules,
	// and the section must match it after every step.
	FEntries Model;
	FConfigSection Section;
	// Six spellings of four keys, so changes often meet a key that is stored under another
	// spelling.
	const TArray<FString> Keys = {"Alpha", "ALPHA", "beta", "Gamma", "gamma", "Delta_2"};
	// The fixed seed repeats the same steps in every run, so the step number in a failure message
	// can be reproduced.
	std::mt19937 Random(7);
	for (int32 Step = 0; Step < 3000; ++Step)
	{
		const FString Key = Keys[Random() % Keys.size()];
		// With four possible values duplicates are common, and removing by value often has several
		// entries to take out.
		const FString Value = std::to_string(Random() % 4);
		switch (Random() % 6)
		{
		case 0:
		{
			// Add puts the entry last but under the key's first spelling: adding ALPHA after Alpha
			// stores Alpha.
			Section.Add(Key, Value);
			FString Spelling = Key;
			for (const auto& [K, V] : Model)
			{
				if (Same(K, Key))
				{
					Spelling = K;
					break;
				}
			}
			Model.push_back({Spelling, Value});
			break;
		}
		case 1:
		case 2:
		{
			// None, one or two copies of the value; none makes SetArray remove the key.
			const TArray<FString> Values(size_t(Random() % 3), Value);
			Section.SetArray(Key, Values);
			auto First = std::find_if(Model.begin(), Model.end(), [&](const auto& E) { return Same(E.first, Key); });
			if (First == Model.end())
			{
				for (const FString& V : Values)
				{
					Model.push_back({Key, V});
				}
				break;
			}
			const FString Spelling = First->first;
			// Kept as an index because the erase below invalidates the iterator. Nothing in front
			// of the first match is removed, so the index still marks the right place afterwards.
			const size_t At = size_t(First - Model.begin());
			std::erase_if(Model, [&](const auto& E) { return Same(E.first, Key); });
			for (size_t I = 0; I < Values.size(); ++I)
			{
				// The new values take the place of the first old one, so the key keeps its
				// position among the others.
				Model.insert(Model.begin() + At + I, {Spelling, Values[I]});
			}
			break;
		}
		case 3:
			Section.Set(Key, Value);
			{
				auto First = std::find_if(Model.begin(), Model.end(), [&](const auto& E) { return Same(E.first, Key); });
				const FString Spelling = First == Model.end() ? Key : First->first;
				// For a key that is absent this is the end of the list, and the insert below then
				// appends.
				const size_t At = size_t(First - Model.begin());
				std::erase_if(Model, [&](const auto& E) { return Same(E.first, Key); });
				Model.insert(Model.begin() + std::min(At, Model.size()), {Spelling, Value});
			}
			break;
		case 4:
			EXPECT_EQ(Section.Remove(Key, Value), int32(std::erase_if(Model, [&](const auto& E) { return Same(E.first, Key) && E.second == Value; })));
			break;
		default:
			// Removing a whole key is kept rare, about one step in 48 (1/6 * 1/8), so that the
			// list has time to grow.
			if (Random() % 8 == 0)
			{
				EXPECT_EQ(Section.Remove(Key), int32(std::erase_if(Model, [&](const auto& E) { return Same(E.first, Key); })));
			}
			break;
		}

		FEntries Seen;
		for (const auto& Pair : Section)
		{
			Seen.push_back({Pair.Key, Pair.Value.GetValue()});
		}
		// Compares order, spelling and values all at once. ASSERT stops at the first difference,
		// before later steps bury its cause.
		ASSERT_EQ(Seen, Model) << "after step " << Step;
		for (const FString& Probe : Keys)
		{
			TArray<FString> Expected;
			for (const auto& [K, V] : Model)
			{
				if (Same(K, Probe))
				{
					Expected.push_back(V);
				}
			}
			ASSERT_EQ(Section.FindAll(Probe), Expected) << Probe << " after step " << Step;
			// Find must be null exactly when the model has no value for the key, which catches
			// index entries left over after a removal.
			ASSERT_EQ(Section.Find(Probe) != nullptr, !Expected.empty());
		}
	}
}

TEST_F(FIniSyntaxTest, FailedWriteLeavesTheOldFileWhole)
{
	const FString Path = Root + "Deep/Er/File.ini";
	FConfigFile File;
	File.SetString("S", "Value", "old");
	ASSERT_TRUE(File.Write(Path)); // creates the folders
	const FString Before = ReadText(Path);

	// Long enough that a half-written file would be plain to see.
	File.SetString("S", "Value", FString(50000, 'n'));
	Faults.FailFor = [](const FString&) { return true; };
	{
		FScopedOutputDeviceCapture Log;
		EXPECT_FALSE(File.Write(Path));
		EXPECT_EQ(Log.Count("Could not write"), 1);
	}
	// A failed write keeps the mark, so a later save knows that there is still something to write.
	EXPECT_TRUE(File.Dirty);
	// New text goes to a temporary file first and the rename comes last, so a failed rename leaves
	// the target untouched.
	EXPECT_EQ(ReadText(Path), Before);
	EXPECT_EQ(FilesIn(Root + "Deep/Er"), TArray<FString>{"File.ini"}) << "no temporary file is left behind";

	// Only the files the predicate picks fail.
	Faults.FailFor = [](const FString& Name) { return Name.find("File.ini") != FString::npos; };
	EXPECT_FALSE(File.Write(Path));
	EXPECT_TRUE(File.Write(Root + "Deep/Er/Other.ini"));
	Faults.FailFor = nullptr;
	EXPECT_TRUE(File.Write(Path));
	EXPECT_FALSE(File.Dirty);
	FConfigFile Reread;
	ASSERT_TRUE(Reread.Read(Path));
	// The long value set before the failures arrives in full once the rename works again.
	EXPECT_EQ(Reread.FindSection("S")->Find("Value")->GetValue().size(), 50000u);

	// A target that cannot be a file fails honestly.
	IFileManager::Get().MakeDirectory(Root + "IsAFolder.ini", true);
	EXPECT_FALSE(File.Write(Root + "IsAFolder.ini"));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("x", Root + "IsAFolder.ini"));

	// The same guarantee for plain saves.
	Faults.FailFor = [](const FString&) { return true; };
	EXPECT_FALSE(FFileHelper::SaveStringToFile("replacement", Path));
	Faults.FailFor = nullptr;
	EXPECT_FALSE(ReadText(Path).find("replacement") != FString::npos);
}

TEST_F(FIniSyntaxTest, SavesLeaveReadOnlyFilesAloneAndStepOverTakenTemporaryNames)
{
	const FString Path = Root + "Kept.ini";
	WriteText("Kept.ini", "[S]\nValue=mine\n");
	// A rename needs write permission on the folder and not on the file it replaces, so the saver
	// has to look at the file's own permission to leave it alone.
	std::filesystem::permissions(std::string_view(Path), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
	FConfigFile File;
	File.SetString("S", "Value", "replacement");
	EXPECT_FALSE(File.Write(Path));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("replacement", Path));
	EXPECT_EQ(ReadText(Path), "[S]\nValue=mine\n");
	EXPECT_EQ(FilesIn(Root), TArray<FString>{"Kept.ini"});
	// Adds the owner's permission back; without the add option the call would replace all the
	// permissions.
	std::filesystem::permissions(std::string_view(Path), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);

	// A temporary name left behind by a dead process with our id is skipped.
	struct FSquatted : FForwardingPlatformFile
	{
		using FForwardingPlatformFile::FForwardingPlatformFile;
		TUniquePtr<IFileHandle> OpenWriteNew(const FString& Name, uint32 Permissions) override
		{
			// For the first three calls the wrapper takes the name itself just before the saver
			// asks for it. The saver must then fail to create that file and try another name,
			// which succeeds on the fourth call.
			if (Squatters++ < 3)
			{
				GetLowerLevel().OpenWriteNew(Name, Permissions);
			}
			return GetLowerLevel().OpenWriteNew(Name, Permissions);
		}
		int32 Squatters = 0;
	} Squatted(FPlatformFileManager::Get().GetPlatformFile());
	FScopedPlatformFile UseSquatted(Squatted);
	EXPECT_TRUE(File.Write(Path));
	EXPECT_EQ(ReadText(Path), "[S]\nValue=replacement\n");
}

TEST_F(FIniSyntaxTest, SetReadOnlyTakesAndGivesBackWritePermission)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Path = Root + "Guarded.ini";
	WriteText("Guarded.ini", "[S]\nValue=mine\n");
	ASSERT_TRUE(PlatformFile.SetReadOnly(Path, true));
	EXPECT_TRUE(PlatformFile.GetStatData(Path).bIsReadOnly);
	EXPECT_FALSE(FFileHelper::SaveStringToFile("replacement", Path));
	ASSERT_TRUE(PlatformFile.SetReadOnly(Path, false));
	EXPECT_FALSE(PlatformFile.GetStatData(Path).bIsReadOnly);
	EXPECT_TRUE(FFileHelper::SaveStringToFile("replacement", Path));
	// A file that does not exist is reported as a failure and not passed over.
	EXPECT_FALSE(PlatformFile.SetReadOnly(Root + "Missing.ini", true));
}

// A caller that cannot lock must tell a player whether another program is
// busy with the file or the folder cannot hold the lock file at all.
TEST_F(FIniSyntaxTest, LockFileSaysWhyThereIsNoLock)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	std::ofstream(Root + "AFile") << "not a folder";
	IFileManager::Get().MakeDirectory(Root + "AFolder.lock", true);
	// Held until the test ends, so the first case finds the lock taken in both of its rounds.
	const TUniquePtr<IFileLock> Held = PlatformFile.LockFile(Root + "Held.lock", 0.0);
	ASSERT_TRUE(Held);
	struct FCase
	{
		FString Path;
		EFileLockError Kind;
		FString Reason;
	};
	// The reasons are the system's own error texts. AFile is a plain file used as a folder, and
	// AFolder.lock is a folder where a file is needed.
	const FCase Cases[] = {
		{Root + "Held.lock", EFileLockError::Busy, ""},
		{Root + "AFile/Settings.ini.lock", EFileLockError::SystemError, "Not a directory"},
		{Root + "AFolder.lock", EFileLockError::SystemError, "Is a directory"},
		{Root + "Missing/Settings.ini.lock", EFileLockError::SystemError, "No such file or directory"},
		{"", EFileLockError::SystemError, "No such file or directory"},
		{Root + "Free.lock", EFileLockError::None, ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Path);
		// A lock file kept open answers as a fresh one does.
		const TUniquePtr<IFileLockFile> KeptOpen = PlatformFile.OpenLockFile(Case.Path);
		for (const bool bKeptOpen : {false, true})
		{
			// Filled with an old error so that each call has to overwrite it; in the free case
			// both fields must be cleared.
			FFileLockError Error{EFileLockError::Busy, "from before"};
			// The lock is dropped at the end of the round, so Free.lock is free again for the
			// second way of taking it.
			const TUniquePtr<IFileLock> Lock = bKeptOpen ? KeptOpen->Lock(0.02, &Error) : PlatformFile.LockFile(Case.Path, 0.02, &Error);
			EXPECT_EQ(Lock != nullptr, Case.Kind == EFileLockError::None) << bKeptOpen;
			EXPECT_EQ(Error.Kind, Case.Kind) << bKeptOpen;
			EXPECT_EQ(Error.Reason, Case.Reason) << bKeptOpen;
		}
	}
}

TEST_F(FIniSyntaxTest, AKeptOpenLockFileLocksAgainAndFollowsItsName)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Path = Root + "Kept.lock";
	// Two openings of one file in the same process still shut each other out, so the lock belongs
	// to the opening and not to the process.
	const TUniquePtr<IFileLockFile> Mine = PlatformFile.OpenLockFile(Path);
	const TUniquePtr<IFileLockFile> Theirs = PlatformFile.OpenLockFile(Path);
	for (int32 Round = 0; Round < 3; ++Round)
	{
		TUniquePtr<IFileLock> Held = Mine->Lock(0.0);
		ASSERT_TRUE(Held) << Round;
		FFileLockError Error;
		EXPECT_FALSE(Theirs->Lock(0.02, &Error)) << Round;
		EXPECT_EQ(Error.Kind, EFileLockError::Busy);
		// Releases the lock but not the file: Mine locks again in the next round without being
		// reopened.
		Held.Reset();
		EXPECT_TRUE(Theirs->Lock(0.0)) << "released, the file stays open for the next lock";
	}

	// Deleted while open: the next lock is on the file that has the name now, which others lock too.
	ASSERT_TRUE(IFileManager::Get().Delete(Path));
	// A lock on the deleted file would keep nobody out, since others open whatever has the name
	// now.
	const TUniquePtr<IFileLock> Held = Mine->Lock(0.0);
	ASSERT_TRUE(Held);
	EXPECT_TRUE(IFileManager::Get().FileExists(Path));
	FFileLockError Error;
	EXPECT_FALSE(PlatformFile.LockFile(Path, 0.02, &Error));
	EXPECT_EQ(Error.Kind, EFileLockError::Busy);
}

TEST_F(FIniSyntaxTest, ASaveThatKnowsItsTargetTrustsWhatItWasToldAndSaysWhatItWrote)
{
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	const FString Path = Root + "Known.ini";
	WriteText("Known.ini", "[S]\nValue=old\n");
	FFileStatData Target = PlatformFile.GetStatData(Path);
	// Changed in this record and not on the disk, so the check of 0600 below shows which of the
	// two the save went by.
	Target.Permissions = 0600;
	FFileStatData Written;
	ASSERT_TRUE(NorvaFile::SaveStringToFile("[S]\nValue=new\n", Path, Target, &Written));
	EXPECT_EQ(ReadText(Path), "[S]\nValue=new\n");
	const FFileStatData Now = PlatformFile.GetStatData(Path);
	EXPECT_TRUE(Written.IsSameVersion(Now));
	// The save replaced the file, so what was known about the target before it no longer describes
	// what is there.
	EXPECT_FALSE(Written.IsSameVersion(Target));
	EXPECT_EQ(Now.Permissions, 0600u) << "the permissions it was told, not looked up again";

	// A target said to be read-only is left alone, whatever the disk says.
	Target = Now;
	// The file itself is still writable; the record alone makes the save refuse.
	Target.bIsReadOnly = true;
	EXPECT_FALSE(NorvaFile::SaveStringToFile("[S]\nValue=newer\n", Path, Target, &Written));
	EXPECT_EQ(ReadText(Path), "[S]\nValue=new\n");
	EXPECT_EQ(FilesIn(Root), TArray<FString>{"Known.ini"});
}

TEST_F(FIniSyntaxTest, WriterLeavesOutWhatCannotBeReadBack)
{
	FConfigFile File;
	File.SetString("S", "Good", "1");
	// Written out, this line would read back as the key Bad with the value Key=2. In the same way
	// +Op would become an operation on Op, and the line breaks below would cut a key and a section
	// header in two.
	File.SetString("S", "Bad=Key", "2");
	File.SetString("S", "+Op", "3");
	File.SetString("S", "Line\nBreak", "4");
	File.SetString("Section\nWith Break", "K", "5");
	// A carriage return inside a key or section name is no line break for the reader: kept.
	File.SetString("S", "Carriage\rReturn", "6");
	File.SetString("Carriage\rReturn", "K", "7");
	FScopedOutputDeviceCapture Log;
	ASSERT_TRUE(File.Write(Root + "Odd.ini"));
	// One message covers all that was left out, and the write itself still succeeds.
	EXPECT_EQ(Log.Count("were not written"), 1);
	EXPECT_EQ(ReadText(Root + "Odd.ini"), "[S]\nGood=1\nCarriage\rReturn=6\n\n[Carriage\rReturn]\nK=7\n");
	FConfigFile Read;
	ASSERT_TRUE(Read.Read(Root + "Odd.ini"));
	FString Value;
	EXPECT_TRUE(Read.GetString("S", "Carriage\rReturn", Value));
	EXPECT_EQ(Value, "6");
	EXPECT_TRUE(Read.GetString("Carriage\rReturn", "K", Value));
	EXPECT_EQ(Value, "7");
}

TEST_F(FIniSyntaxTest, FuzzedBytesNeverBreakTheReader)
{
	std::mt19937 Random(20240611u);
	// Weighted towards characters with a meaning in the syntax, plus the bytes of the byte order
	// mark and one that never occurs in UTF-8.
	const char Alphabet[] = "[]=+-.!;#\"\\ \t\rabcAB01\xEF\xBB\xBF\xFF";
	const auto RandomText = [&](size_t MaxLength) {
		FString Text;
		for (size_t I = 0, N = Random() % (MaxLength + 1); I < N; ++I)
		{
			const uint32 Pick = Random();
			// One character in five is an arbitrary byte. The choice uses bits above the lowest
			// eight, and the -1 leaves out the literal's terminating zero.
			Text += (Pick % 5 == 0) ? char(Pick >> 8) : Alphabet[(Pick >> 8) % (sizeof(Alphabet) - 1)];
		}
		return Text;
	};
	// Mostly lines of the ini's own shapes with random insides, some pure noise.
	const auto RandomIni = [&] {
		FString Text;
		for (uint32 Line = 0, Lines = Random() % 24; Line < Lines; ++Line)
		{
			// Of six lines, one on average is a header, one is noise and four are key lines, which
			// start with an array operator, a blank or a plain letter.
			switch (Random() % 6)
			{
			case 0: Text += "[" + RandomText(8) + "]"; break;
			case 1: Text += RandomText(40); break;
			default: Text += FString(1, "+-.! k"[Random() % 6]) + RandomText(6) + "=" + RandomText(16); break;
			}
			Text += (Random() % 3 == 0) ? "\r\n" : "\n";
		}
		return Text;
	};
	for (int Iteration = 0; Iteration < 3000; ++Iteration)
	{
		const FString Bytes = RandomIni();
		FConfigFile File;
		File.ProcessInputFileContents(Bytes);
		// Applies a second random text as a layer over the first, so the array operations run on
		// content that is already there.
		File.CombineFromBuffer(RandomIni());

		// What the writer writes, the reader reads back to the same content.
		FString First;
		File.WriteToString(First);
		FConfigFile Again;
		Again.ProcessInputFileContents(First);
		FString Second;
		Again.WriteToString(Second);
		// The first output is compared with the second and not with the input, because reading
		// drops malformed lines. One pass through the writer must give a form that no longer
		// changes.
		ASSERT_EQ(First, Second) << "iteration " << Iteration;
		// Every key that was written came back with all its values, in order.
		for (const FConfigFile::FSectionPair& Section : Again)
		{
			const FConfigSection* Before = File.FindSection(Section.Key);
			ASSERT_NE(Before, nullptr) << "iteration " << Iteration;
			for (const FString& Key : Section.Value.GetKeys())
			{
				ASSERT_EQ(Section.Value.FindAll(Key), Before->FindAll(Key)) << "iteration " << Iteration << " key " << Key;
			}
		}
	}
}

// ---------------------------------------------------------------------------
// GConfig

namespace
{
class FConfigCacheTest : public FConfigTestBase
{
protected:
	// Reads the config anew. Call it after writing the ini files or changing the command line,
	// because GConfig and the names of the global files are set up here.
	void InitProject() { Project.ReloadConfig(); }
	FString SavedIni(const char* Base) { return Root + "Saved/Config/Windows/" + Base + ".ini"; }
};
} // namespace

TEST_F(FConfigCacheTest, DestinationOfAPlayerFile)
{
	EXPECT_EQ(FConfigCacheIni::GetDestIniFilename("NorvaSettings"), Root + "Saved/Config/Windows/NorvaSettings.ini");
	EXPECT_EQ(FPaths::GeneratedConfigDir(), Root + "Saved/Config/");

	// Covers a path with blanks in quotes, one with .. and a backslash that comes out as b/x.ini,
	// a relative one placed under the base folder, and a longer switch that merely ends in the
	// same name. A switch inside another switch's quoted value does not count either.
	struct FCase
	{
		FString CommandLine;
		FString Expected;
	} Cases[] = {
		{"-NorvaSettingsINI=" + Root + "elsewhere/x.ini", Root + "elsewhere/x.ini"},
		{"-Foo -norvasettingsini=\"" + Root + "with space/x.ini\" -Bar", Root + "with space/x.ini"},
		{"-NorvaSettingsINI=" + Root + "a/../b\\x.ini", Root + "b/x.ini"},
		{"-NorvaSettingsINI=" + Root + "Mine,(2)/x.ini -Next", Root + "Mine,(2)/x.ini"},
		{"-NorvaSettingsINI=relative/x.ini", FPaths::BaseDir() + "relative/x.ini"},
		{"-OtherNorvaSettingsINI=/nowhere/x.ini", Root + "Saved/Config/Windows/NorvaSettings.ini"},
		{"-NorvaSettingsINI=", Root + "Saved/Config/Windows/NorvaSettings.ini"},
		{"-ExecCmds=\"-NorvaSettingsINI=/nowhere/x.ini\"", Root + "Saved/Config/Windows/NorvaSettings.ini"},
	};
	for (const FCase& Case : Cases)
	{
		FCommandLine::Set(Case.CommandLine.c_str());
		EXPECT_EQ(FConfigCacheIni::GetDestIniFilename("NorvaSettings"), Case.Expected) << Case.CommandLine;
	}

	// The global files follow the same rule.
	FCommandLine::Set(("-GameINI=" + Root + "custom/Game.ini").c_str());
	// The file names are worked out while loading, so the new command line takes effect through
	// this call.
	InitProject();
	EXPECT_EQ(GGameIni, Root + "custom/Game.ini");
	EXPECT_EQ(GEngineIni, SavedIni("Engine"));
	EXPECT_EQ(GGameUserSettingsIni, SavedIni("GameUserSettings"));
}

TEST_F(FConfigCacheTest, LayersProjectDefaultsUnderThePlayersFile)
{
	WriteText("Project/Config/DefaultGame.ini",
		"[/Script/NorvaLab.Settings]\n"
		"Title=Default Title\n"
		"Volume=0.8\n"
		"bEnabled=True\n"
		"+Maps=/Game/A\n"
		"+Maps=/Game/B\n"
		"Untouched=same\n"
		"[Events]\n"
		"+Background=Clock\n");
	WriteText("Saved/Config/Windows/Game.ini",
		"[/Script/NorvaLab.Settings]\n"
		"Title=Player Title\n"
		"-Maps=/Game/A\n"
		"+Maps=/Game/C\n"
		"[PlayerOnly]\n"
		"Key=Value\n");
	InitProject();
	ASSERT_NE(GConfig, nullptr);
	EXPECT_EQ(GGameIni, SavedIni("Game"));

	const char* S = "/Script/NorvaLab.Settings";
	EXPECT_EQ(GConfig->GetStr(S, "Title", GGameIni), "Player Title");
	float Volume = 0;
	EXPECT_TRUE(GConfig->GetFloat(S, "volume", Volume, GGameIni));
	EXPECT_EQ(Volume, 0.8f);
	bool bEnabled = false;
	EXPECT_TRUE(GConfig->GetBool(S, "bEnabled", bEnabled, "Game")) << "a base name finds its file";
	EXPECT_TRUE(bEnabled);
	TArray<FString> Maps;
	// The defaults give A, B; the player's file removes A and adds C, which leaves B, C.
	EXPECT_EQ(GConfig->GetArray(S, "Maps", Maps, GGameIni), 2);
	EXPECT_EQ(Maps, (TArray<FString>{"/Game/B", "/Game/C"}));
	EXPECT_EQ(GConfig->GetStr("PlayerOnly", "Key", GGameIni), "Value");
	FString Unused;
	EXPECT_FALSE(GConfig->GetString(S, "Title", Unused, GEngineIni)) << "other files are apart";

	// Changing nothing writes nothing (a write would fail here).
	GConfig->SetString(S, "Title", "Player Title", GGameIni);
	// A flush that tried to write would now fail, so success proves that setting an equal value
	// left nothing to save.
	Faults.FailFor = [](const FString&) { return true; };
	EXPECT_TRUE(GConfig->Flush(false, GGameIni));
	Faults.FailFor = nullptr;

	// The player's file gets the changed keys as they differ from the
	// defaults, at the end of their sections; its other lines stay as they are.
	GConfig->SetString(S, "Volume", "0.3", GGameIni);
	// Equal to the default, so no line for it appears in the player's file below.
	GConfig->SetString(S, "Untouched", "same", GGameIni);
	// Leaving the line out of the player's file would bring the default back at the next load. The
	// removal is therefore written as !bEnabled=ClearArray.
	EXPECT_TRUE(GConfig->RemoveKey(S, "bEnabled", GGameIni));
	GConfig->EmptySection("Events", GGameIni);
	EXPECT_TRUE(GConfig->Flush(false, GGameIni));
	const FString Written = ReadText(SavedIni("Game"));
	// The player's lines for Title and Maps stay as typed, the changed keys follow at the end of
	// their section, and Events, unknown to this file so far, is added last.
	EXPECT_EQ(Written,
		"[/Script/NorvaLab.Settings]\n"
		"Title=Player Title\n"
		"-Maps=/Game/A\n"
		"+Maps=/Game/C\n"
		"Volume=0.3\n"
		"!bEnabled=ClearArray\n"
		"[PlayerOnly]\n"
		"Key=Value\n"
		"\n[Events]\n"
		"!Background=ClearArray\n");

	// Loaded again, the layers give back what the player had.
	InitProject();
	EXPECT_EQ(GConfig->GetStr(S, "Volume", GGameIni), "0.3");
	EXPECT_EQ(GConfig->GetStr(S, "Untouched", GGameIni), "same");
	EXPECT_FALSE(GConfig->GetBool(S, "bEnabled", bEnabled, GGameIni));
	EXPECT_EQ(GConfig->GetArray(S, "Maps", Maps, GGameIni), 2);
	EXPECT_EQ(Maps, (TArray<FString>{"/Game/B", "/Game/C"}));
	EXPECT_EQ(GConfig->GetArray("Events", "Background", Maps, GGameIni), 0);
	// Combining the layers while loading does not count as a change to save.
	EXPECT_FALSE(GConfig->FindConfigFile(GGameIni)->Dirty);
}

TEST_F(FConfigCacheTest, FailedFlushKeepsTheChangeForTheNextOne)
{
	InitProject();
	GConfig->SetInt("/Script/Engine.GameUserSettings", "ResolutionSizeX", 1920, GGameUserSettingsIni);
	// Puts a good file on disk first, so there is something for the failed flush to spare.
	ASSERT_TRUE(GConfig->Flush(false));
	const FString Before = ReadText(SavedIni("GameUserSettings"));

	GConfig->SetInt("/Script/Engine.GameUserSettings", "ResolutionSizeX", 1280, GGameUserSettingsIni);
	GConfig->SetString("Other", "Key", "Value", GEngineIni);
	Faults.FailFor = [](const FString& Name) { return Name.find("GameUserSettings") != FString::npos; };
	// One failed file makes the whole flush report false, but the others are still written.
	EXPECT_FALSE(GConfig->Flush(false));
	EXPECT_EQ(ReadText(SavedIni("GameUserSettings")), Before);
	EXPECT_EQ(GConfig->GetStr("Other", "Key", SavedIni("Engine")), "Value");
	EXPECT_TRUE(FPaths::FileExists(SavedIni("Engine"))) << "the other file was written";

	Faults.FailFor = nullptr;
	// No value is set again in between: the change must have been kept from the failed flush.
	EXPECT_TRUE(GConfig->Flush(false));
	EXPECT_NE(ReadText(SavedIni("GameUserSettings")).find("ResolutionSizeX=1280"), FString::npos);
}

// A save killed between making its temporary file and the rename leaves that
// file; the next run's first save of the file clears those whose process is
// gone, and keeps those a running process may still be writing.
TEST_F(FConfigCacheTest, FirstSaveClearsTemporaryFilesOfEndedProcesses)
{
	InitProject();
	const pid_t Ended = ::fork();
	ASSERT_GE(Ended, 0);
	// The child leaves at once by _exit, which skips the parent's cleanup and so does not remove
	// the project folder.
	if (Ended == 0)
	{
		::_exit(0);
	}
	// Collecting the child frees its id; until then the ended process would still count as
	// existing.
	ASSERT_EQ(::waitpid(Ended, nullptr, 0), Ended);
	// The parent of the test process serves as one that is sure to be running.
	const FString Running = std::to_string(::getppid());
	const FString Self = std::to_string(FPlatformProcess::GetCurrentProcessId());
	const FString Folder = Root + "Saved/Config/Windows/";
	const FString Stem = "GameUserSettings.ini.tmp";
	struct FLeftover
	{
		FString Name;
		bool bStays;
	};
	// A leftover's name ends in a process id, an underscore and a number. Names without that full
	// form, such as those ending in note or in a bare underscore, are not touched.
	const TArray<FLeftover> Leftovers = {
		{Stem + std::to_string(Ended) + "_3", false},
		{Stem + Self + "_900000", false}, // an earlier run with this id: no save of ours has it open
		{Stem + "99999999999999999999_1", false}, // no process can have that id
		{Stem + Running + "_0", true},
		{Stem + "note", true},
		{Stem + std::to_string(Ended) + "_", true},
		{"Engine.ini.tmp" + std::to_string(Ended) + "_1", true}, // another file's, swept by its own save
	};
	IFileManager::Get().MakeDirectory(Folder, true);
	for (const FLeftover& Leftover : Leftovers)
	{
		std::ofstream(Folder + Leftover.Name) << "partial";
	}
	// Only files go: a folder with a leftover's name stays; a link goes as the file it points to would.
	const FString LeftoverFolder = Stem + std::to_string(Ended) + "_4";
	IFileManager::Get().MakeDirectory(Folder + LeftoverFolder, true);
	const FString LinkedLeftover = Stem + std::to_string(Ended) + "_5";
	// The link points at a file that stays, so what disappears below is the link alone.
	ASSERT_EQ(::symlink((Folder + Stem + "note").c_str(), (Folder + LinkedLeftover).c_str()), 0);

	GConfig->SetInt("/Script/Engine.GameUserSettings", "ResolutionSizeX", 1920, GGameUserSettingsIni);
	ASSERT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(Folder + LeftoverFolder));
	EXPECT_FALSE(FPaths::FileExists(Folder + LinkedLeftover)) << "a link to a file is swept as a file";
	// The lock file remains after the save, ready for the next one.
	TArray<FString> Expected = {"GameUserSettings.ini", "GameUserSettings.ini.lock"};
	for (const FLeftover& Leftover : Leftovers)
	{
		if (Leftover.bStays)
		{
			Expected.push_back(Leftover.Name);
		}
	}
	std::sort(Expected.begin(), Expected.end());
	EXPECT_EQ(FilesIn(Folder), Expected);

	// Holding a lock that keeps other saves out, every leftover of the file goes.
	EXPECT_EQ(NorvaFile::RemoveStaleTemporaryFiles(Folder + "GameUserSettings.ini", NorvaFile::EStaleTemporaryFiles::All), 1);
	EXPECT_EQ(FilesIn(Folder), (TArray<FString>{"Engine.ini.tmp" + std::to_string(Ended) + "_1", "GameUserSettings.ini",
								   "GameUserSettings.ini.lock", Stem + std::to_string(Ended) + "_", Stem + "note"}));
	EXPECT_TRUE(IFileManager::Get().DirectoryExists(Folder + LeftoverFolder));

	// A sweep of every leftover before a file's first save stands for that save's own sweep.
	const FString Engine = SavedIni("Engine");
	EXPECT_EQ(NorvaFile::RemoveStaleTemporaryFiles(Engine, NorvaFile::EStaleTemporaryFiles::All), 1);
	const FString Later = "Engine.ini.tmp" + std::to_string(Ended) + "_2";
	// Made after the sweep, so it would vanish only if the save looked through the folder again.
	std::ofstream(Folder + Later) << "partial";
	ASSERT_TRUE(FFileHelper::SaveStringToFile("[Other]\nKey=Value\n", Engine));
	EXPECT_TRUE(FPaths::FileExists(Folder + Later)) << "the folder was listed again";
}

// Two copies of the game on one saved folder: a flush writes the keys its own
// process changed over the file as the other copy left it, under the file's lock.
TEST_F(FConfigCacheTest, TwoProcessesChangingDifferentKeysOfOneFileKeepBoth)
{
	WriteText("Saved/Config/Windows/GameUserSettings.ini",
		"; by hand\n"
		"[ScalabilityGroups]\n"
		"sg.ShadowQuality=3\n"
		"sg.TextureQuality=3\n"
		"\n"
		"[/Script/Engine.GameUserSettings]\n"
		"bUseVSync=False\n");
	InitProject();
	const char* Groups = "ScalabilityGroups";
	// Both copies have read the file; the other one saves first.
	const pid_t Other = ::fork();
	ASSERT_GE(Other, 0);
	if (Other == 0)
	{
		// Runs in the child, on its own copy of the cache loaded before the fork, so the parent
		// does not see these changes in memory.
		GConfig->SetInt(Groups, "sg.TextureQuality", 1, GGameUserSettingsIni);
		GConfig->SetBool("/Script/Engine.GameUserSettings", "bUseVSync", true, GGameUserSettingsIni);
		::_exit(GConfig->Flush(false, GGameUserSettingsIni) ? 0 : 1);
	}
	int Status = -1;
	ASSERT_EQ(::waitpid(Other, &Status, 0), Other);
	// The child reports its flush through its exit code, since a failed check inside it would not
	// reach this process.
	ASSERT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);

	GConfig->SetInt(Groups, "sg.ShadowQuality", 0, GGameUserSettingsIni);
	// What this copy still has of the other key is no change of its own: the other copy's value stays.
	GConfig->SetInt(Groups, "sg.TextureQuality", 3, GGameUserSettingsIni);
	ASSERT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	// Texture quality 1 and vertical sync come from the other copy and shadow quality 0 from this
	// one. The changed key moves to the end of its section, and the handwritten comment is kept.
	EXPECT_EQ(ReadText(SavedIni("GameUserSettings")),
		"; by hand\n"
		"[ScalabilityGroups]\n"
		"sg.TextureQuality=1\n"
		"sg.ShadowQuality=0\n"
		"\n"
		"[/Script/Engine.GameUserSettings]\n"
		"bUseVSync=True\n");
	// Exactly one lock, taken by the flush above; the child noted its own in its own memory.
	EXPECT_EQ(Faults.Locked, TArray<FString>{SavedIni("GameUserSettings") + ".lock"});

	// A lock another program holds for the whole wait: nothing is written, the change waits for the next flush.
	GConfig->SetInt(Groups, "sg.ShadowQuality", 2, GGameUserSettingsIni);
	// The wrapper refuses the lock at once, standing in for a wait that runs out.
	Faults.BusyFor = [](const FString&) { return true; };
	EXPECT_FALSE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_EQ(ReadText(SavedIni("GameUserSettings")).find("sg.ShadowQuality=2"), FString::npos);
	Faults.BusyFor = nullptr;
	EXPECT_TRUE(GConfig->Flush(false, GGameUserSettingsIni));
	EXPECT_NE(ReadText(SavedIni("GameUserSettings")).find("sg.ShadowQuality=2\n"), FString::npos);
}

TEST_F(FConfigCacheTest, FilesByPathAreReadAndWrittenWhole)
{
	InitProject();
	WriteText("Loose/Plugin.ini", "[A]\nKey=1\n+List=x\n");
	const FString Path = Root + "Loose/Plugin.ini";
	// Asking for the file does not load it; reading a value from it does.
	EXPECT_EQ(GConfig->FindConfigFile(Path), nullptr);
	EXPECT_EQ(GConfig->GetStr("A", "Key", Path), "1") << "read from disk on first use";
	ASSERT_NE(GConfig->FindConfigFile(Path), nullptr);

	GConfig->SetArray("A", "List", {"x", "y"}, Path);
	const FString NewPath = Root + "Loose/New.ini";
	GConfig->SetBool("B", "bFlag", true, NewPath);
	EXPECT_TRUE(GConfig->Flush(true));
	// A file given by its path has no defaults beneath it, so it is written in full with plain
	// List lines in place of the +List it was read with.
	EXPECT_EQ(ReadText(Path), "[A]\nKey=1\nList=x\nList=y\n");
	EXPECT_EQ(ReadText(NewPath), "[B]\nbFlag=True\n");
	EXPECT_EQ(GConfig->FindConfigFile(Path), nullptr) << "written files left the cache";
	EXPECT_NE(GConfig->FindConfigFile(GGameIni), nullptr) << "layered files stay";
	EXPECT_EQ(GConfig->GetStr("A", "Key", Root + "Loose/Missing.ini"), "");
	EXPECT_EQ(GConfig->FindConfigFile(Root + "Loose/Missing.ini"), nullptr) << "a look-up creates no file";
}

TEST_F(FConfigCacheTest, OneLockForEveryone)
{
	InitProject();
	FConfigLock& Lock = FConfigCacheIni::GetConfigLock();
	{
		// GConfig nests inside a caller's exclusive hold.
		FConfigWriteScopeLock Outer(Lock);
		// GConfig takes the same lock inside this call; were the lock not open to its holder
		// again, this would hang.
		GConfig->SetString("S", "K", "V", GGameIni);
		EXPECT_EQ(GConfig->GetStr("S", "K", GGameIni), "V");
		FConfigReadScopeLock Inner(Lock);
		EXPECT_TRUE(Lock.IsWriteHeldByCurrentThread());
	}
	// Both scopes are over, and the nested holds must have been given back in full.
	EXPECT_FALSE(Lock.IsHeldByCurrentThread());
	WriteText("Loose/Late.ini", "[S]\nK=1\n");
	{
		// Under a caller's shared hold, cached files read; nothing is loaded.
		FConfigReadScopeLock Outer(Lock);
		EXPECT_EQ(GConfig->GetStr("S", "K", GGameIni), "V");
		// Loading would change the cache, which a shared hold does not permit, so the file looks
		// empty until the hold ends.
		EXPECT_EQ(GConfig->GetStr("S", "K", Root + "Loose/Late.ini"), "");
	}
	EXPECT_EQ(GConfig->GetStr("S", "K", Root + "Loose/Late.ini"), "1");

	// Readers and writers on several threads at once.
	std::atomic<int32> Mismatches{0};
	TArray<std::thread> Threads;
	for (int32 T = 0; T < 4; ++T)
	{
		Threads.emplace_back([T, &Mismatches] {
			for (int32 I = 0; I < 200; ++I)
			{
				// The thread number in the key keeps the threads off each other's entries, so a
				// value just written must read back unchanged. Each thread goes round its 20 keys
				// ten times.
				const FString Key = "K" + std::to_string(T) + "_" + std::to_string(I % 20);
				GConfig->SetInt("Threads", Key, I, GGameIni);
				int32 Read = -1;
				if (!GConfig->GetInt("Threads", Key, Read, GGameIni) || Read != I)
				{
					++Mismatches;
				}
				TArray<FString> Lines;
				// Walks the whole section while other threads add to it, which would break if
				// readers and writers could overlap.
				GConfig->GetSection("Threads", Lines, GGameIni);
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		// Joined before the count is read, and before the test's cleanup takes the config away
		// from under them.
		Thread.join();
	}
	EXPECT_EQ(Mismatches.load(), 0);
}
