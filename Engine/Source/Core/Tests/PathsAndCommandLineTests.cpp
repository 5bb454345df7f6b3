/*
 * Checks command-line parsing, path text, file access, environment variables, exit requests and
 * dates. Parsing is tested on literal text and also on a line built from an argument array, so
 * quoting and reading are held to the same rules. The command line, the project folders, the
 * working folder and the exit request are state shared by the whole process. Tests that change the
 * folders or the exit request put them back at their end, since later tests read the defaults.
 * File tests work below the root folder of a project object that their fixture owns.
 */
#include "CoreGlobals.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

// A switch needs a dash or slash at the start of a word and must end at a blank or the end of the
// text. That is why "-FooBar", "x-Foo" and "-Foo=1" do not match "Foo", and why a switch inside
// quotes is not seen.
TEST(FParseTest, ParamMatchesWholeSwitchesOnly)
{
	struct FCase
	{
		const char* Stream;
		const char* Param;
		bool bExpected;
	} Cases[] = {
		{"-Foo", "Foo", true},
		{"-foo", "FOO", true},
		{"/Foo", "Foo", true},
		{"Game.exe -A\t-Foo\n-B", "Foo", true},
		{"-FooBar", "Foo", false},
		{"-BarFoo", "Foo", false},
		{"-Foo=1", "Foo", false},
		{"Foo", "Foo", false},
		{"x-Foo", "Foo", false},
		{"-ExecCmds=\"a -Foo b\"", "Foo", false},
		{"\"-Foo\"", "Foo", false},
		{"", "Foo", false},
		{"-Foo", "", false},
		{nullptr, "Foo", false},
		{"-NorvaLabPlayAll -NorvaLabPlayAllReport=x.txt", "NorvaLabPlayAll", true},
		{"-NorvaLabPlayAllReport=x.txt", "NorvaLabPlayAll", false},
	};
	for (const FCase& Case : Cases)
	{
		// The null stream is replaced in the message, because streaming a null character pointer
		// is undefined.
		EXPECT_EQ(FParse::Param(Case.Stream, Case.Param), Case.bExpected)
			<< (Case.Stream ? Case.Stream : "(null)") << " / " << Case.Param;
	}
}

TEST(FParseTest, ValueReadsTheTextAfterAMatch)
{
	struct FCase
	{
		const char* Stream;
		const char* Match;
		// The key must be a whole one: in "-SubKey=1 -Key=2" the search for "Key=" passes over the
		// first and reads 2. A key with nothing after it, as in "-Key= spaced", still counts as
		// found and gives empty text.
		bool bFound;
		const char* Expected;
		// When true, an unquoted value also ends at a comma or closing bracket, so "a,b)c d" gives
		// "a". When false it runs on to the blank and gives "a,b)c".
		bool bStopOnSeparator = true;
	} Cases[] = {
		{"-Frames=3 -X", "Frames=", true, "3"},
		{"-frames=3", "FRAMES=", true, "3"},
		{"CULTURE=de-DE", "CULTURE=", true, "de-DE"},
		{"-ExecCmds=\"norva.settings.set A 1; quit\" -Frames=2", "ExecCmds=", true, "norva.settings.set A 1; quit"},
		{"-Path=\"/tmp/my dir/x.ini\"", "Path=", true, "/tmp/my dir/x.ini"},
		{"-Key=\"unterminated value", "Key=", true, "unterminated value"},
		{"-SubKey=1 -Key=2", "Key=", true, "2"},
		{"-MyKey=1", "Key=", false, ""},
		{"-My_Key=1", "Key=", false, ""},
		{"-A=\"Key=5\" -B", "Key=", false, ""},
		{"-List=a,b)c", "List=", true, "a"},
		{"-List=a,b)c d", "List=", true, "a,b)c", false},
		{"-Key= spaced", "Key=", true, ""},
		{"-Key=1 -Key=2", "Key=", true, "1"},
		{"", "Key=", false, ""},
		{nullptr, "Key=", false, ""},
	};
	for (const FCase& Case : Cases)
	{
		// The preset text shows that a failed search leaves the output alone, which lets callers
		// load a default first.
		FString Value = "unchanged";
		EXPECT_EQ(FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator), Case.bFound)
			<< (Case.Stream ? Case.Stream : "(null)");
		EXPECT_EQ(Value, Case.bFound ? FString(Case.Expected) : FString("unchanged")) << (Case.Stream ? Case.Stream : "(null)");
	}
}

TEST(FParseTest, NumbersAndBoolsFromTheCommandLine)
{
	const char* Line = "-Frames=42 -Neg=-7 -Lead=12abc -Junk=abc -Scale=1.5 -Exp=2e3 -B1=True -B2=off -B3=1 -B4=yes -B5=junk";
	int32 Int = -1;
	EXPECT_TRUE(FParse::Value(Line, "Frames=", Int));
	EXPECT_EQ(Int, 42);
	EXPECT_TRUE(FParse::Value(Line, "Neg=", Int));
	EXPECT_EQ(Int, -7);
	EXPECT_TRUE(FParse::Value(Line, "Lead=", Int));
	EXPECT_EQ(Int, 12);
	// The result tells whether the key is present, not whether its value is a number. Junk
	// therefore returns true and overwrites the output with 0, whereas a missing key leaves it
	// unchanged.
	EXPECT_TRUE(FParse::Value(Line, "Junk=", Int));
	EXPECT_EQ(Int, 0);
	Int = 9;
	EXPECT_FALSE(FParse::Value(Line, "Missing=", Int));
	EXPECT_EQ(Int, 9);
	float Float = 0;
	EXPECT_TRUE(FParse::Value(Line, "Scale=", Float));
	EXPECT_EQ(Float, 1.5f);
	double Double = 0;
	EXPECT_TRUE(FParse::Value(Line, "Exp=", Double));
	EXPECT_EQ(Double, 2000.0);
	const std::pair<const char*, bool> Bools[] = {{"B1=", true}, {"B2=", false}, {"B3=", true}, {"B4=", true}, {"B5=", false}};
	for (const auto& [Match, bExpected] : Bools)
	{
		// Starting from the opposite value makes a call that writes nothing fail the check. This
		// matters for "B5=junk", which is found and must be written as false.
		bool bValue = !bExpected;
		EXPECT_TRUE(FParse::Bool(Line, Match, bValue));
		EXPECT_EQ(bValue, bExpected) << Match;
		bValue = !bExpected;
		EXPECT_TRUE(FParse::Value(Line, Match, bValue));
		EXPECT_EQ(bValue, bExpected) << Match;
	}
}

TEST(FParseTest, TokensRespectQuotes)
{
	const char* Stream = "  norva.settings.set \"Two Words\" -K=\"x y\" \"\" last";
	TArray<FString> Tokens;
	FString Token;
	// Each call moves the stream pointer past the token it read. The loop has to test the return
	// value and not the text, because a pair of empty quotes is a real token. Quotes round a whole
	// token are removed, but those after "-K=" stay.
	while (FParse::Token(Stream, Token, false))
	{
		Tokens.push_back(Token);
	}
	EXPECT_EQ(Tokens, (TArray<FString>{"norva.settings.set", "Two Words", "-K=\"x y\"", "", "last"}));

	const char* Escaped = "\"say \\\"hi\\\"\" rest";
	// With escapes on, a backslash before a quote puts the quote into the token instead of ending
	// it. The pointer then stands behind the closing quote, ready for "rest".
	EXPECT_EQ(FParse::Token(Escaped, true), "say \"hi\"");
	EXPECT_EQ(FParse::Token(Escaped, true), "rest");
	const char* Unescaped = "\"a\\\"b\"";
	// With escapes off the backslash is an ordinary character, so the quote right after it closes
	// the token.
	EXPECT_EQ(FParse::Token(Unescaped, false), "a\\");
}

TEST(FCommandLineTest, SetAppendAndBuild)
{
	FCommandLine::Set("-A");
	// Held across the next append to show that changing the command line does not invalidate text
	// handed out before.
	const char* Old = FCommandLine::Get();
	FCommandLine::Append("-B");
	EXPECT_STREQ(FCommandLine::Get(), "-A -B");
	// The text brings its own blank, so no second one is put in; "-B" above had none and got one.
	FCommandLine::Append(" -C");
	EXPECT_STREQ(FCommandLine::Get(), "-A -B -C");
	EXPECT_STREQ(Old, "-A") << "an earlier pointer stays readable";
	EXPECT_TRUE(FCommandLine::IsInitialized());
	FCommandLine::Set(nullptr);
	// Clearing with null leaves an empty string to read, not a null pointer.
	EXPECT_STREQ(FCommandLine::Get(), "");

	// The arguments are writable arrays because the argument vector holds non-const pointers, to
	// which string literals do not convert.
	char Arg0[] = "NorvaSettingsDemo";
	char Arg1[] = "-ExecCmds=norva.settings.set A 1; quit";
	char Arg2[] = "-Frames=3";
	char Arg3[] = "two words";
	char Arg4[] = "-Quoted=\"already quoted\"";
	char Arg5[] = "-Note=line\nbreak";
	char* ArgV[] = {Arg0, Arg1, Arg2, Arg3, Arg4, Arg5};
	// The program name is left out. An argument with a blank gets quotes, and in the key=value
	// form they go round the value alone, so that the parser still sees the key at the start of
	// the word. An argument that already has its quotes is not quoted again, and the suffix comes
	// last after a blank.
	const FString Built = FCommandLine::BuildFromArgV(nullptr, 6, ArgV, "-Suffix");
	EXPECT_EQ(Built,
		"-ExecCmds=\"norva.settings.set A 1; quit\" -Frames=3 \"two words\" -Quoted=\"already quoted\" -Note=\"line\nbreak\" -Suffix");
	FString Cmds;
	// Reads the value back from the built line; without the added quotes it would end at the first
	// blank.
	EXPECT_TRUE(FParse::Value(Built.c_str(), "ExecCmds=", Cmds));
	EXPECT_EQ(Cmds, "norva.settings.set A 1; quit");
	FString Note;
	EXPECT_TRUE(FParse::Value(Built.c_str(), "Note=", Note, false));
	EXPECT_EQ(Note, "line\nbreak") << "any blank the parser splits at is quoted";
}

TEST(FPathsTest, PathText)
{
	EXPECT_EQ(FPaths::Combine("a", "b", "c.ini"), "a/b/c.ini");
	// One slash is left at each join and empty parts add none, so "a/" and "/b" meet as "a/b".
	EXPECT_EQ(FPaths::Combine("a/", "/b", "", FString("c")), "a/b/c");
	EXPECT_EQ(FPaths::Combine("", "b"), "b");
	EXPECT_EQ(FPaths::Combine("/root", std::string_view("x")), "/root/x");

	// The extension starts after the last dot of the last path part: "Norva.tar.gz" splits into
	// "Norva.tar" and "gz", while the dot in "dir.v2/NoExtension" belongs to the folder and is
	// ignored. Both kinds of slash separate parts. A path that ends in a slash has a folder but no
	// file name.
	struct FCase
	{
		const char* Path;
		const char* Clean;
		const char* Base;
		const char* Extension;
		const char* Folder;
	} Cases[] = {
		{"/Saved/Config/Windows/Game.ini", "Game.ini", "Game", "ini", "/Saved/Config/Windows"},
		{"C:\\Games\\Norva.tar.gz", "Norva.tar.gz", "Norva.tar", "gz", "C:\\Games"},
		{"dir.v2/NoExtension", "NoExtension", "NoExtension", "", "dir.v2"},
		{"Plain", "Plain", "Plain", "", ""},
		{"folder/", "", "", "", "folder"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPaths::GetCleanFilename(Case.Path), Case.Clean) << Case.Path;
		EXPECT_EQ(FPaths::GetBaseFilename(Case.Path), Case.Base) << Case.Path;
		EXPECT_EQ(FPaths::GetExtension(Case.Path), Case.Extension) << Case.Path;
		EXPECT_EQ(FPaths::GetPath(Case.Path), Case.Folder) << Case.Path;
	}
	EXPECT_EQ(FPaths::GetExtension("a/b.ini", true), ".ini");
	EXPECT_EQ(FPaths::GetBaseFilename("a/b.ini", false), "a/b");
	// A dot in a folder name is not taken for an extension. The new extension may come with or
	// without its dot, and is added if the file had none.
	EXPECT_EQ(FPaths::ChangeExtension("a.v1/b.txt", "ini"), "a.v1/b.ini");
	EXPECT_EQ(FPaths::ChangeExtension("a.v1/b", ".ini"), "a.v1/b.ini");

	struct FCollapse
	{
		const char* In;
		// False when a ".." would climb above the start of the path or its root. The path then
		// keeps its text, as "C:/x/../.." does, and is not left half collapsed.
		bool bOk;
		const char* Out;
	} Collapses[] = {
		{"/a/b/../c/./d", true, "/a/c/d"},
		{"a/b/../../c/", true, "c/"},
		{"/a/..", true, "/"},
		{"../a", false, "../a"},
		{"/..", false, "/.."},
		{"C:/x/../..", false, "C:/x/../.."},
		{"a\\b\\..\\c", true, "a/c"},
	};
	for (const FCollapse& Case : Collapses)
	{
		// A copy is needed because the call edits the path in place.
		FString Path = Case.In;
		EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bOk) << Case.In;
		EXPECT_EQ(Path, Case.Out) << Case.In;
	}
	EXPECT_FALSE(FPaths::IsRelative("/x"));
	EXPECT_FALSE(FPaths::IsRelative("C:/x"));
	EXPECT_TRUE(FPaths::IsRelative("x/y"));
	// The relative path is joined to the base and then collapsed: "/base/../x/./y.ini" becomes
	// "/x/y.ini".
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base/", "../x/./y.ini"), "/x/y.ini");
	// An absolute path ignores the base, but its backslashes are still turned into slashes.
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("/base", "/abs\\y.ini"), "/abs/y.ini");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull("rel.ini"), FPaths::BaseDir() + "rel.ini");
	EXPECT_EQ(FPaths::BaseDir().back(), '/');
	// The folder the program was started in, kept when the current folder changes later.
	const FString Launch = FPaths::LaunchDir();
	// Holds only while nothing has changed the working folder since the start, so a test that
	// moves it must move it back.
	EXPECT_EQ(Launch, FString(std::filesystem::current_path().string()) + "/");
	std::error_code Ignored;
	const std::filesystem::path Before = std::filesystem::current_path();
	// The overload with an error code does not throw on a failed change, so the line that restores
	// the folder is still reached.
	std::filesystem::current_path("/", Ignored);
	EXPECT_EQ(FPaths::LaunchDir(), Launch);
	// Later tests compare the default project folder with the working folder, so it has to be
	// restored here.
	std::filesystem::current_path(Before, Ignored);
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(FPaths::LaunchDir(), "shots/a.png"), Launch + "shots/a.png");
}

TEST(FPathsTest, ProjectFoldersFollowTheProjectDir)
{
	// The setter's path comes back collapsed and with a slash at its end, and the Config, Saved
	// and Content folders are derived from it.
	FPaths::SetProjectDir("/tmp/NorvaProject/../NorvaGame");
	FPaths::SetProjectSavedDir(FString());
	EXPECT_EQ(FPaths::ProjectDir(), "/tmp/NorvaGame/");
	EXPECT_EQ(FPaths::ProjectConfigDir(), "/tmp/NorvaGame/Config/");
	EXPECT_EQ(FPaths::ProjectSavedDir(), "/tmp/NorvaGame/Saved/");
	EXPECT_EQ(FPaths::GeneratedConfigDir(), "/tmp/NorvaGame/Saved/Config/");
	EXPECT_EQ(FPaths::ProjectContentDir(), "/tmp/NorvaGame/Content/");
	// The generated config folder hangs below the saved folder, so it follows this override even
	// though the project folder stays the same.
	FPaths::SetProjectSavedDir("/tmp/ElsewhereSaved");
	EXPECT_EQ(FPaths::GeneratedConfigDir(), "/tmp/ElsewhereSaved/Config/");
	// An empty text removes an override. Without one the project folder is the working folder
	// again.
	FPaths::SetProjectDir(FString());
	FPaths::SetProjectSavedDir(FString());
	EXPECT_EQ(FPaths::ProjectDir(), std::filesystem::current_path().string() + "/");
}

TEST(FPathsTest, SavedDirSuffixGivesARunASavedFolderOfItsOwn)
{
	FPaths::SetProjectDir("/tmp/NorvaGame");
	FPaths::SetProjectSavedDir(FString());
	FCommandLine::Set("-NorvaLabPlayAll -saveddirsuffix=_Tour -Other");
	// The suffix is joined straight onto "Saved" with no separator of its own, so "_Tour" gives
	// "Saved_Tour" and "2" gives "Saved2". A new command line takes effect without setting the
	// folders again.
	EXPECT_EQ(FPaths::ProjectSavedDir(), "/tmp/NorvaGame/Saved_Tour/");
	EXPECT_EQ(FPaths::GeneratedConfigDir(), "/tmp/NorvaGame/Saved_Tour/Config/");
	FCommandLine::Set("-SavedDirSuffix=2");
	EXPECT_EQ(FPaths::ProjectSavedDir(), "/tmp/NorvaGame/Saved2/") << "the switch is read without regard to case";
	// A folder set in code wins over the suffix.
	FPaths::SetProjectSavedDir("/tmp/ElsewhereSaved");
	EXPECT_EQ(FPaths::ProjectSavedDir(), "/tmp/ElsewhereSaved/");
	// The suffix and the override both have to go before the plain "Saved" folder is seen again.
	FCommandLine::Set("");
	FPaths::SetProjectSavedDir(FString());
	EXPECT_EQ(FPaths::ProjectSavedDir(), "/tmp/NorvaGame/Saved/");
	FCommandLine::Set(nullptr);
	FPaths::SetProjectDir(FString());
}

namespace
{
// GoogleTest builds a new fixture object for each test, so each one has a project object of its
// own.
class FFileTest : public ::testing::Test
{
protected:
	FScopedTestProject Project;
	// Refers into the project above, so it must stay declared after it: members are initialised in
	// the order of declaration. The tests add names directly to this text and so rely on it ending
	// in a slash.
	const FString& Root = Project.GetRoot();
};
} // namespace

TEST_F(FFileTest, LoadAndSaveText)
{
	// The literal is split after the mark because a hex escape takes in as many hex digits as
	// follow, and the "f" of "first" is one. The folders "a/b" do not exist yet and are made by
	// the save.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("\xEF\xBB\xBF" "first\r\n\r\nsecond\nthird", Root + "a/b/Lines.txt"));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Root + "a/b/Lines.txt"));
	EXPECT_EQ(Text, "first\r\n\r\nsecond\nthird") << "the byte-order mark is dropped";
	TArray<FString> Lines;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, Root + "a/b/Lines.txt"));
	// Both kinds of line end are accepted, and the empty second line is left out of the array.
	EXPECT_EQ(Lines, (TArray<FString>{"first", "second", "third"}));

	// UTF-16 text with a byte-order mark, as Windows editors save it.
	const char Utf16[] = "\xFF\xFE" "A\0\xFC\0=\0" "\x3D\xD8\x00\xDE";
	// The text contains zero bytes, so its length is passed explicitly, less the literal's own
	// terminator. A plain character pointer would end the text at the first zero.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(std::string_view(Utf16, sizeof(Utf16) - 1), Root + "Wide.ini"));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Root + "Wide.ini"));
	// The last two units, D83D and DE00, are a surrogate pair. They join to U+1F600, which takes
	// four bytes in UTF-8.
	EXPECT_EQ(Text, "A\xC3\xBC=\xF0\x9F\x98\x80");

	ASSERT_TRUE(FFileHelper::SaveStringToFile("x", Root + "Marked.txt", FFileHelper::EEncodingOptions::ForceUTF8));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Root + "Marked.txt"));
	// Loading as bytes keeps the mark that loading as text drops.
	EXPECT_EQ(Bytes, (TArray<uint8>{0xEF, 0xBB, 0xBF, 'x'}));

	Text = "unchanged";
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Root + "Missing.txt"));
	// "a" is a folder made by the first save, and reading it as a file fails just as a missing
	// file does. Neither failure touches the output text.
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, Root + "a"));
	EXPECT_EQ(Text, "unchanged");
	EXPECT_FALSE(FFileHelper::SaveStringToFile("x", ""));
}

TEST_F(FFileTest, AppendingSavesAddToTheEndAndCreateTheFile)
{
	const FString Path = Root + "Report/Run.txt";
	ASSERT_TRUE(FFileHelper::SaveStringToFile("first\r\n", Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_Append))
		<< "file and folder are made";
	ASSERT_TRUE(FFileHelper::SaveStringToFile("second\r\n", Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_Append));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Path));
	EXPECT_EQ(Text, "first\r\nsecond\r\n");

	// Without the flag the save replaces the file as before.
	ASSERT_TRUE(FFileHelper::SaveStringToFile("only", Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, &IFileManager::Get(), FILEWRITE_None));
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, Path));
	EXPECT_EQ(Text, "only");

	// A byte-order mark goes only at the start of an empty file.
	const FString Marked = Root + "Marked.txt";
	ASSERT_TRUE(FFileHelper::SaveStringToFile("a", Marked, FFileHelper::EEncodingOptions::ForceUTF8, nullptr, FILEWRITE_Append));
	ASSERT_TRUE(FFileHelper::SaveStringToFile("b", Marked, FFileHelper::EEncodingOptions::ForceUTF8, nullptr, FILEWRITE_Append));
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Marked));
	// The second save finds a file with content and writes no mark: three bytes of mark and two
	// letters make five.
	EXPECT_EQ(Bytes, (TArray<uint8>{0xEF, 0xBB, 0xBF, 'a', 'b'}));

	// A folder, a read-only file or no name is not appended to.
	EXPECT_FALSE(FFileHelper::SaveStringToFile("x", Root + "Report", FFileHelper::EEncodingOptions::AutoDetect, nullptr, FILEWRITE_Append));
	EXPECT_FALSE(FFileHelper::SaveStringToFile("x", "", FFileHelper::EEncodingOptions::AutoDetect, nullptr, FILEWRITE_Append));
	// Without an option argument this replaces the whole permission set, leaving only read access
	// for the owner. The later call passes "add" so that the read bit is kept.
	std::filesystem::permissions(std::string_view(Marked), std::filesystem::perms::owner_read);
	EXPECT_FALSE(FFileHelper::SaveStringToFile("c", Marked, FFileHelper::EEncodingOptions::AutoDetect, nullptr, FILEWRITE_Append));
	std::filesystem::permissions(std::string_view(Marked), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Marked));
	// Still the five bytes from before, so the refused append wrote nothing.
	EXPECT_EQ(Bytes.Num(), 5);
}

TEST_F(FFileTest, FileManagerBasics)
{
	IFileManager& Files = IFileManager::Get();
	EXPECT_TRUE(Files.MakeDirectory(Root + "x/y/z", true));
	EXPECT_TRUE(Files.DirectoryExists(Root + "x/y/z"));
	EXPECT_FALSE(Files.MakeDirectory(Root + "p/q", false)) << "no tree without Tree";
	// Each file holds its own name as content, which is why "c.txt" has a size of 5 further down.
	for (const char* Name : {"b.ini", "a.INI", "c.txt"})
	{
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Name, Root + "x/" + Name));
	}
	TArray<FString> Found;
	Files.FindFiles(Found, Root + "x/*.ini", true, false);
	// The results are bare names without their folder, and the extension matches without regard to
	// case.
	EXPECT_EQ(Found, (TArray<FString>{"a.INI", "b.ini"}));
	Found.clear();
	Files.FindFiles(Found, Root + "x", "txt");
	EXPECT_EQ(Found, TArray<FString>{"c.txt"});
	Found.clear();
	Files.FindFiles(Found, Root + "x/*", false, true);
	// Only direct children are listed: "y" is found but not the "z" inside it.
	EXPECT_EQ(Found, TArray<FString>{"y"});

	EXPECT_EQ(Files.FileSize(Root + "x/c.txt"), 5);
	// A missing file gives -1, so that it can be told from an empty one. Its time stamp is the
	// lowest possible value.
	EXPECT_EQ(Files.FileSize(Root + "x/none"), -1);
	EXPECT_GT(Files.GetTimeStamp(Root + "x/c.txt"), IFileManager::FTimestamp::min());
	EXPECT_EQ(Files.GetTimeStamp(Root + "x/none"), IFileManager::FTimestamp::min());

	// The destination comes first and the source second. The "moved" folder is made on the way.
	EXPECT_TRUE(Files.Move(Root + "moved/c2.txt", Root + "x/c.txt"));
	EXPECT_FALSE(Files.FileExists(Root + "x/c.txt"));
	EXPECT_TRUE(FPaths::FileExists(Root + "moved/c2.txt"));
	EXPECT_FALSE(Files.Move(Root + "moved/c2.txt", Root + "x/b.ini", false)) << "no replace when asked not to";
	// The refused move leaves its source in place.
	EXPECT_TRUE(FPaths::FileExists(Root + "x/b.ini"));

	EXPECT_TRUE(Files.Delete(Root + "x/b.ini"));
	// Deleting a file that is already gone counts as success unless the second argument asks for
	// it to exist, as the next call does.
	EXPECT_TRUE(Files.Delete(Root + "x/b.ini"));
	EXPECT_FALSE(Files.Delete(Root + "x/b.ini", true));
	EXPECT_FALSE(Files.Delete(Root + "x")) << "Delete removes files, not folders";
	EXPECT_FALSE(Files.DeleteDirectory(Root + "x")) << "not empty";
	// The folder still holds "a.INI" and the "y/z" tree, so the last flag is needed to remove it
	// with its contents.
	EXPECT_TRUE(Files.DeleteDirectory(Root + "x", true, true));
	EXPECT_FALSE(FPaths::DirectoryExists(Root + "x"));
}

TEST(FPlatformMiscTest, EnvironmentVariables)
{
	FPlatformMisc::SetEnvironmentVar("NORVA_H4_TEST_VAR", "value with = sign");
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable("NORVA_H4_TEST_VAR"), "value with = sign");
	FPlatformMisc::SetEnvironmentVar("NORVA_H4_TEST_VAR", "");
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable("NORVA_H4_TEST_VAR"), "");
	// Setting an empty value removes the variable from the environment, so the C library returns
	// null while the engine's reader gives empty text. It also leaves nothing behind for other
	// tests.
	EXPECT_EQ(std::getenv("NORVA_H4_TEST_VAR"), nullptr);
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(nullptr), "");
}

TEST(FPlatformMiscTest, ExitWithStatusIsRecordedAndStopsTheLoop)
{
	// The exit request belongs to the process, so the test starts from a cleared state and clears
	// it again at the end.
	NorvaCore::ResetEngineExitRequest();
	EXPECT_FALSE(NorvaCore::GetRequestedExit().IsSet());

	FPlatformMisc::RequestExitWithStatus(true, 2, TEXT("Tester"));
	// Comes second and is ignored: neither its status 0 nor its call site replaces what the first
	// request recorded.
	FPlatformMisc::RequestExitWithStatus(false, 0, TEXT("Later"));
	EXPECT_TRUE(IsEngineExitRequested());
	const TOptional<NorvaCore::FRequestedExit> Exit = NorvaCore::GetRequestedExit();
	// An assertion, because the lines below read through the optional and must not run when it is
	// empty.
	ASSERT_TRUE(Exit.IsSet());
	EXPECT_EQ(Exit->ReturnCode, 2) << "the first status asked for is the one the process ends with";
	EXPECT_TRUE(Exit->bForce);
	EXPECT_EQ(Exit->CallSite, "Tester");

	NorvaCore::ResetEngineExitRequest();
	EXPECT_FALSE(IsEngineExitRequested());
	EXPECT_FALSE(NorvaCore::GetRequestedExit().IsSet());
	RequestEngineExit(TEXT("plain"));
	EXPECT_FALSE(NorvaCore::GetRequestedExit().IsSet()) << "a plain exit request carries no status";
	NorvaCore::ResetEngineExitRequest();
}

TEST(FDateTimeTest, CalendarPartsAndFormats)
{
	struct FCase
	{
		FDateTime Date;
		const char* Format;
		const char* Expected;
	};
	const FCase Cases[] = {
		{FDateTime(2026, 12, 27, 9, 5, 7, 42), "%Y-%m-%d %H:%M:%S", "2026-12-27 09:05:07"},
		{FDateTime(2024, 2, 29, 23, 59, 59, 999), "%y/%j %s%%", "24/060 999%"},
		{FDateTime(1, 1, 1), "%Y.%m.%d %q", "0001.01.01 q"},
		{FDateTime(2023, 2, 29), "%Y", "0001"}, // no such day: the zero date
		{FDateTime(1970, 1, 1), "%Y-%m-%d", "1970-01-01"},
	};
	// The cases show the padding and the fallbacks. February 29 is day 31 + 29 = 60 and prints as
	// "060", year 1 prints as "0001", a doubled percent sign gives one, and an unknown letter such
	// as q is printed as it is.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Date.ToString(Case.Format), Case.Expected) << Case.Format;
	}
	// Ticks are 100 nanoseconds long and count from the start of year 1. The 719162 days up to
	// 1970 times 864000000000 ticks a day give this number.
	EXPECT_EQ(FDateTime(1970, 1, 1).GetTicks(), 621355968000000000LL);
	EXPECT_EQ(FDateTime(2000, 3, 1, 12).ToString(), "2000.03.01-12.00.00");

	const FDateTime Now = FDateTime::Now();
	const FDateTime Utc = FDateTime::UtcNow();
	EXPECT_GE(Now.GetYear(), 2024);
	EXPECT_LE(std::llabs(Now.GetTicks() - Utc.GetTicks()), FDateTime::TicksPerDay) << "local time lies within a day of universal time";
	// The parts read from a real clock value must be ones that the validator accepts.
	EXPECT_TRUE(FDateTime::Validate(Now.GetYear(), Now.GetMonth(), Now.GetDay(), Now.GetHour(), Now.GetMinute(), Now.GetSecond(), Now.GetMillisecond()));
}
