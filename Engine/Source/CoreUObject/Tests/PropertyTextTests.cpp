// Text export and import of property values, and what bad text does.
#include "CoreUObjectTestTypes.h"

#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Each test gets a fresh object with one property per supported kind of value. The helpers find a
// property by name and work directly on its storage inside that object, so tests can mix text
// access with plain member access.
class PropertyText : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Object = NewObject<UTestAllTypes>();
		Object->AddToRoot();
	}
	void TearDown() override
	{
		Object->RemoveFromRoot();
		CollectGarbage();
	}
	// Gives null for an unknown name, which Export and Import then dereference, so the names in
	// the tables must match the members of UTestAllTypes.
	const FProperty* Prop(const char* Name) const { return UTestAllTypes::StaticClass()->FindPropertyByName(Name); }
	FString Export(const char* Name) const { return Prop(Name)->ExportTextValue(Prop(Name)->ContainerPtrToValuePtr<void>(Object)); }
	bool Import(const char* Name, std::string_view Text, FOutputDevice* Errors = nullptr)
	{
		return Prop(Name)->ImportTextValue(Text, Prop(Name)->ContainerPtrToValuePtr<void>(Object), Object, PPF_None, Errors);
	}
	UTestAllTypes* Object = nullptr;
};
} // namespace

TEST_F(PropertyText, StructuresUseTheEngineFormAndSurviveQuotesAndCommas)
{
	Object->Row = {FName("XInputController"), false, ETestFamily::Xbox, FString()};
	EXPECT_EQ(Export("Row"), "(Name=\"XInputController\",bMatchPartOfName=False,Family=Xbox,Note=\"\")");

	Object->Row.Note = "say \"hi\", then (leave) \\ done\nnext\ttab";
	const FString Text = Export("Row");
	const FTestDeviceRow Before = Object->Row;
	// Resetting the row first means the import has to bring back every member; otherwise an import
	// that did nothing would pass the comparison.
	Object->Row = FTestDeviceRow();
	ASSERT_TRUE(Import("Row", Text));
	EXPECT_EQ(Object->Row, Before);

	// The engine's input forms: blanks, any order, names case-insensitive, members left out keep their value.
	Object->Row.Note = "kept";
	ASSERT_TRUE(Import("Row", "( family = PlayStation , Name=DualSense, bMatchPartOfName=true )"));
	EXPECT_EQ(Object->Row, (FTestDeviceRow{FName("DualSense"), true, ETestFamily::PlayStation, "kept"}));
}

TEST_F(PropertyText, ValuesRoundTripThroughText)
{
	struct FCase
	{
		const char* Property;
		const char* Text;
		// Null marks text that is already in the form the export writes. Rows with a value here
		// show input that is accepted but written differently, such as "+65535" coming back as
		// "65535".
		const char* Expected; // the export after importing Text (null: Text itself)
	};
	// Maps and sets are expected in sorted order whatever the input order. A float too small to
	// represent becomes zero, so 1e-50 gives "0.0", whereas a too large one is refused in the bad
	// text table. Strings get quotes only when needed, for instance for leading blanks but not for
	// trailing ones.
	const FCase Cases[] = {
		{"bBool", "True", nullptr},
		{"bBool", "no", "False"},
		{"I8", "-128", nullptr},
		{"I16", "32767", nullptr},
		{"I32", "-2147483648", nullptr},
		{"I64", "9223372036854775807", nullptr},
		{"I64", "-9223372036854775808", nullptr},
		{"U8", "255", nullptr},
		{"U16", "+65535", "65535"},
		{"U32", "4294967295", nullptr},
		{"U64", "18446744073709551615", nullptr},
		{"F", "0.1", nullptr},
		{"F", "1", "1.0"},
		{"F", "-2.5e-08", nullptr},
		{"D", "0.30000000000000004", nullptr},
		{"D", "1e+300", nullptr},
		{"D", "nan", nullptr},
		{"F", "-inf", nullptr},
		{"F", "INF", "inf"},
		{"F", "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001", "0.0"},
		{"D", "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000012", "1.2e-99"},
		{"F", "1e-50", "0.0"},
		{"F", "3.4028235e+38", nullptr},
		{"Str", "plain text, with comma", nullptr},
		{"Str", "\"quoted \\\"inner\\\"\"", "quoted \"inner\""},
		{"Str", "\"\\\"starts with a quote\"", nullptr},
		{"Str", "\"  Indented\"", nullptr},
		{"Str", "\" \\\"quoted\\\" title\"", nullptr},
		{"Str", "trailing blanks  ", nullptr},
		{"Name", "\" Spaced\"", nullptr},
		{"Name", "Button_2", nullptr},
		{"Text", "NSLOCTEXT(\"Menu\", \"Play\", \"Play Game\")", nullptr},
		{"Text", "INVTEXT(\"as is\")", nullptr},
		{"Family", "Switch", nullptr},
		{"Family", "ETestFamily::Xbox", "Xbox"},
		{"Family", "2", "PlayStation"},
		{"Numbers", "(1, 2 ,3)", "(1,2,3)"},
		{"Numbers", "()", nullptr},
		{"Strings", "(\"a,b\",\"c)d\",\"\")", nullptr},
		{"Rows", "((Name=\"A\",bMatchPartOfName=True,Family=Switch,Note=\"x\"),(Name=\"B\",bMatchPartOfName=False,Family=Generic,Note=\"\"))", nullptr},
		{"Map", "((\"b\",2),(\"a\",1))", "((\"a\",1),(\"b\",2))"},
		{"NameSet", "(Two,One)", "(\"One\",\"Two\")"},
		{"Nested", "((1,2),(),(3))", nullptr},
		{"Object", "None", nullptr},
		{"Object", "/Script/CoreUObjectTests.TestNode", nullptr},
		{"Object", "Class'/Script/CoreUObjectTests.TestNode'", "/Script/CoreUObjectTests.TestNode"},
		{"Class", "/Script/CoreUObjectTests.TestDerivedB", nullptr},
		{"Soft", "/Game/Maps/Level.Level", nullptr},
		{"Soft", "/Game/Maps/Level", "/Game/Maps/Level.Level"},
		{"Soft", "TestNode'/Game/A,B (1)/\"Odd\".Odd'", "\"/Game/A,B (1)/\\\"Odd\\\".Odd\""},
		{"SoftClass", "/Script/CoreUObjectTests.TestDerivedA", nullptr},
		{"Path", "/Game/Path/Asset.Asset:Sub", nullptr},
		{"Path", "None", nullptr},
		{"Color", "(R=1.0,G=0.5,B=0.25,A=1.0)", nullptr},
		{"Points", "((X=1.0,Y=-2.5),(X=0.0,Y=0.0))", nullptr},
		{"Margin", "(Left=4,Top=2)", "(Left=4.0,Top=2.0,Right=0.0,Bottom=0.0)"},
		{"Key", "Gamepad_FaceButton_Bottom", nullptr},
		{"Keys", "(SpaceBar, Enter)", "(SpaceBar,Enter)"},
		{"Key", "(KeyName=\"LeftShift\")", "LeftShift"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Property) + " <- " + Case.Text);
		FRecordingOutputDevice Errors;
		ASSERT_TRUE(Import(Case.Property, Case.Text, &Errors)) << (Errors.GetLines().empty() ? "" : Errors.GetLines()[0].Text);
		const FString Exported = Export(Case.Property);
		EXPECT_EQ(Exported, Case.Expected ? Case.Expected : Case.Text);
		// And the export reads back to the same value.
		ASSERT_TRUE(Import(Case.Property, Exported));
		// Texts are compared and not values, which lets the nan case pass, since nan does not
		// equal itself.
		EXPECT_EQ(Export(Case.Property), Exported);
	}
	// This depends on the order of the table: the last Text row is the INVTEXT one, which has no
	// namespace, so the "Menu" set by the row before it must be gone.
	EXPECT_EQ(FTextInspector::GetNamespace(Object->Text), std::nullopt);
}

TEST_F(PropertyText, BadTextIsReportedAndLeavesTheValue)
{
	// The starting values differ from the defaults, so an import that fails but resets the value
	// is caught too.
	Object->Row = {FName("Keep"), true, ETestFamily::Switch, "note"};
	Object->I32 = 17;
	Object->Numbers = {4, 5};
	const struct
	{
		const char* Property;
		const char* Text;
		const char* Reason; // a fragment of the report
	} Cases[] = {
		{"Row", "(Name=\"unterminated", "unterminated"},
		{"Row", "(Family=Nintendo64)", "Nintendo64"},
		{"Row", "(bMatchPartOfName=Maybe)", "Maybe"},
		{"Row", "(Name=\"a\" junk)", "expected ','"},
		{"Row", "Name=\"a\"", "expected '('"},
		{"Row", "(Name=\"a\")trailing", "unexpected text"},
		{"I32", "12abc", "unexpected text"},
		{"I32", "99999999999", "out of range"},
		{"I32", "", "whole number"},
		{"U8", "-1", "non-negative"},
		{"U8", "256", "out of range"},
		{"F", "1.5.5", "not a number"},
		{"F", "1e99", "out of range"},
		{"F", "infinity", "not a number"},
		{"D", "1e999", "out of range"},
		{"F", "1.5e", "not a number"},
		{"Numbers", "(1,2", "expected ','"},
		{"Numbers", "1,2)", "expected '('"},
		{"Object", "/Script/CoreUObjectTests.NoSuchThing", "no object"},
		{"Class", "/Script/CoreUObjectTests.TestNode", "not a class derived from"},
		{"Soft", "NotAPath", "not an object path"},
		{"Soft", "\"/Game/It's\"", "apostrophe"},
		{"Text", "NSLOCTEXT(\"only one\")", "three"},
		{"Text", "LOCTABLE(\"/Game/Strings.Strings\", \"Key\")", "LOCTABLE texts (string table entries) are not supported"},
		{"Family", "Nintendo", "not a value"},
		{"Family", "9", "not a value"},
		{"Key", "+", "expected a key name"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Property) + " <- " + Case.Text);
		const FString Before = Export(Case.Property);
		FRecordingOutputDevice Errors;
		EXPECT_FALSE(Import(Case.Property, Case.Text, &Errors));
		// The checks below index the first report, so an empty list has to stop the test here.
		ASSERT_FALSE(Errors.GetLines().empty());
		EXPECT_NE(Errors.GetLines()[0].Text.find(Case.Reason), FString::npos) << Errors.GetLines()[0].Text;
		EXPECT_NE(Errors.GetLines()[0].Text.find(Case.Property), FString::npos) << "reports name the property";
		// Text that goes wrong late must not leave a half-read value. "(1,2" has two good elements
		// before the missing end, yet Numbers must still export the 4 and 5 it started with.
		EXPECT_EQ(Export(Case.Property), Before);
	}

	// An unknown member is reported and skipped; the rest is read.
	FRecordingOutputDevice Warnings;
	// The skipped value contains a nested parenthesis and a quoted string with a comma and a
	// closing parenthesis. Skipping has to respect both, or it would stop too early and Note would
	// not be read.
	EXPECT_TRUE(Import("Row", "(Removed=(1,\"x,)\"),Note=\"new\")", &Warnings));
	EXPECT_EQ(Object->Row.Note, "new");
	EXPECT_EQ(Warnings.Count("no member Removed"), 1);
}

TEST_F(PropertyText, GarbageNeverCrashes)
{
	// Fixed seed: random text and damaged valid text into every property.
	std::mt19937 Random(20240611u);
	const std::string Alphabet = "()\",=\\' :./_-+eE0123456789aZxNone\t\nTrue";
	const TArray<std::string> Seeds = {
		"((Name=\"A\",bMatchPartOfName=True,Family=Switch,Note=\"x\"),(Name=\"B\"))",
		"((\"b\",2),(\"a\",1))", "NSLOCTEXT(\"Menu\", \"Play\", \"Play Game\")", "((1,2),(),(3))", "Class'/Script/CoreUObjectTests.TestNode'",
		"(Name=\"q\\\"\",Family=Xbox)", "-9223372036854775808", "1e+300"};
	TArray<const FProperty*> Properties;
	// Walking the class's reflected properties means a property added to the test type is covered
	// here without a change.
	for (TFieldIterator<FProperty> It(UTestAllTypes::StaticClass()); It; ++It)
	{
		Properties.push_back(*It);
	}
	FRecordingOutputDevice Errors;
	int32 Accepted = 0;
	for (int32 Round = 0; Round < 1500; ++Round)
	{
		std::string Text;
		if (Round % 2 == 0)
		{
			// The standard fixes the sequence mt19937 produces, and reducing it with % avoids the
			// library-dependent distributions, so a failing round can be repeated elsewhere.
			// Lengths run from 0 to 47, which includes empty text.
			const size_t Length = Random() % 48;
			for (size_t I = 0; I < Length; ++I)
			{
				Text += Alphabet[Random() % Alphabet.size()];
			}
		}
		else
		{
			Text = Seeds[Random() % Seeds.size()];
			// Makes one to four edits. The loop also stops once the text is empty, because the
			// next line would otherwise take a remainder by zero.
			for (int32 Edits = 1 + int32(Random() % 4); Edits > 0 && !Text.empty(); --Edits)
			{
				const size_t At = Random() % Text.size();
				switch (Random() % 3)
				{
				// The erase may ask for more characters than are left after At; std::string cuts
				// the count off at the end.
				case 0: Text.erase(At, 1 + Random() % 3); break;
				case 1: Text.insert(At, 1, Alphabet[Random() % Alphabet.size()]); break;
				// Cuts the text off at a random point, which imitates input that ends in the
				// middle of a value; a cut at 0 leaves nothing.
				default: Text.resize(At); break;
				}
			}
		}
		for (const FProperty* P : Properties)
		{
			// Failure is an ordinary outcome here, so it is only counted. The object is not reset
			// between rounds, so later texts meet whatever values earlier ones left behind.
			Accepted += P->ImportTextValue(Text, P->ContainerPtrToValuePtr<void>(Object), Object, PPF_None, &Errors) ? 1 : 0;
			// The C-string entry point reads one value and says where it stopped.
			const TCHAR* Rest = P->ImportText_Direct(Text.c_str(), P->ContainerPtrToValuePtr<void>(Object), Object, PPF_Delimited, &Errors);
			// Null means nothing could be read. Otherwise the pointer must lie within the text,
			// where the terminator just past the last character is a legal place to stop.
			if (Rest)
			{
				EXPECT_TRUE(Rest >= Text.c_str() && Rest <= Text.c_str() + Text.size());
			}
		}
		Errors.Clear();
	}
	// Guards the test itself: if every text were refused, the rounds would exercise little more
	// than the error paths.
	EXPECT_GT(Accepted, 0);
	// Everything exported afterwards still reads back.
	for (const FProperty* P : Properties)
	{
		// Whatever values the random imports left behind, the export must write them in a form the
		// import accepts.
		const FString Text = P->ExportTextValue(P->ContainerPtrToValuePtr<void>(Object));
		EXPECT_TRUE(P->ImportTextValue(Text, P->ContainerPtrToValuePtr<void>(Object), Object)) << P->GetName() << ": " << Text;
	}
}

TEST_F(PropertyText, StructuresCompareAndCopyThroughReflection)
{
	const UScriptStruct* Struct = FTestDeviceRow::StaticStruct();
	FTestDeviceRow A{FName("A"), true, ETestFamily::Xbox, "n"};
	FTestDeviceRow B;
	EXPECT_FALSE(Struct->CompareScriptStruct(&A, &B));
	// The destination comes first and the source second; swapped, A would be overwritten by the
	// defaults and the later comparison with C would prove little.
	Struct->CopyScriptStruct(&B, &A);
	EXPECT_TRUE(Struct->CompareScriptStruct(&A, &B));
	FString Text;
	Struct->ExportText(Text, &A, nullptr, nullptr, PPF_None, nullptr);
	FTestDeviceRow C;
	// Success is a non-null position in the text. C starts with default values, so its equality
	// with A below has to come from the text.
	EXPECT_NE(Struct->ImportText(Text.c_str(), &C, nullptr, PPF_None, nullptr, "Row"), nullptr);
	EXPECT_EQ(C, A);
	EXPECT_TRUE(Prop("Rows")->Identical(&Object->Rows, &Object->Rows));
}
