// FKey as a reflected structure: keys and lists of keys as config and edit
// properties, in the text form the engine's config files use.
#include "InputCoreTypes.h"
#include "KeyPropertyTestTypes.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/OutputDevice.h"
#include "TestSupport/ScopedTestProject.h"

#include <gtest/gtest.h>


namespace
{
// The tests reach the holder's fields by name through reflection, so a value passes through the
// property's own text conversion, while the expected result is set or read directly on Holder.
class KeyPropertyTest : public ::testing::Test
{
protected:
	void SetUp() override { Holder = NewObject<UTestKeyHolder>(); }

	const FProperty* Prop(const char* Name) const { return UTestKeyHolder::StaticClass()->FindPropertyByName(Name); }
	// Name has to be a property of UTestKeyHolder, since the lookup result is used here without a
	// null check.
	FString Export(const char* Name) const { return Prop(Name)->ExportTextValue(Prop(Name)->ContainerPtrToValuePtr<void>(Holder)); }
	bool Import(const char* Name, const FString& Text, FOutputDevice* Errors = nullptr)
	{
		// The text is written straight into Holder, and the result tells whether it was accepted.
		// Errors may stay null when a test does not look at the messages.
		return Prop(Name)->ImportTextValue(Text, Prop(Name)->ContainerPtrToValuePtr<void>(Holder), Holder, PPF_None, Errors);
	}

	UTestKeyHolder* Holder = nullptr;
};

TEST_F(KeyPropertyTest, KeysAreStructuresWrittenAsTheirName)
{
	ASSERT_TRUE(Prop("DefaultKey"));
	const FStructProperty* AsStruct = CastField<FStructProperty>(Prop("DefaultKey"));
	// An assertion rather than an expectation, because the next line dereferences the cast result.
	ASSERT_TRUE(AsStruct);
	EXPECT_EQ(AsStruct->Struct, FKey::StaticStruct());
	EXPECT_EQ(FKey::StaticStruct()->GetPathName(), "/Script/InputCore.Key");

	Holder->DefaultKey = EKeys::Gamepad_FaceButton_Bottom;
	Holder->ReservedKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
	Holder->Row = FTestKeyRow{FName("Jump"), EKeys::SpaceBar};
	EXPECT_EQ(Export("DefaultKey"), "Gamepad_FaceButton_Bottom");
	EXPECT_EQ(Export("ReservedKeys"), "(Escape,Gamepad_Special_Right)");
	EXPECT_EQ(Export("Row"), "(Action=\"Jump\",Key=SpaceBar)");
	// A default-made key has to export as a readable word, the same "None" that the import test
	// reads back as FKey().
	Holder->DefaultKey = FKey();
	EXPECT_EQ(Export("DefaultKey"), "None");
}

TEST_F(KeyPropertyTest, ImportTakesBareQuotedAndMemberForms)
{
	struct FCase
	{
		const char* Text;
		FKey Expected;
	} Cases[] = {
		{"Gamepad_FaceButton_Bottom", EKeys::Gamepad_FaceButton_Bottom},
		{"\"SpaceBar\"", EKeys::SpaceBar},
		{"(KeyName=\"Escape\")", EKeys::Escape},
		{"None", FKey()},
	};
	for (const FCase& Case : Cases)
	{
		// Starting each case from a key that no case expects shows that the import really wrote
		// the field, above all for "None".
		Holder->DefaultKey = EKeys::A;
		EXPECT_TRUE(Import("DefaultKey", Case.Text)) << Case.Text;
		EXPECT_EQ(Holder->DefaultKey, Case.Expected) << Case.Text;
	}

	// One list mixes all three spellings and a space after a comma, so each element is parsed by
	// itself.
	EXPECT_TRUE(Import("ReservedKeys", "(Escape, \"F1\",(KeyName=\"Gamepad_Special_Right\"))"));
	EXPECT_EQ(Holder->ReservedKeys, (TArray<FKey>{EKeys::Escape, EKeys::F1, EKeys::Gamepad_Special_Right}));
	// The members stand in the reverse of the order Export writes them, so they must be matched by
	// name and not by position.
	EXPECT_TRUE(Import("Row", "(Key=Gamepad_LeftX,Action=\"Look\")"));
	EXPECT_EQ(Holder->Row.Key, EKeys::Gamepad_LeftX);
	EXPECT_EQ(Holder->Row.Action, FName("Look"));

	// A key the table does not know is kept by name, as the engine does.
	EXPECT_TRUE(Import("DefaultKey", "NotAKey"));
	EXPECT_EQ(Holder->DefaultKey.GetFName(), FName("NotAKey"));
	EXPECT_FALSE(Holder->DefaultKey.IsValid());

	FRecordingOutputDevice Errors;
	// Both refused texts run against the same known key, so the single comparison after them
	// covers both.
	Holder->DefaultKey = EKeys::A;
	EXPECT_FALSE(Import("DefaultKey", "\"Unclosed", &Errors));
	EXPECT_FALSE(Import("DefaultKey", "", &Errors));
	EXPECT_EQ(Holder->DefaultKey, EKeys::A) << "a refused text leaves the key";
}

TEST(KeyConfigTest, KeysLoadFromTheConfigFile)
{
	// The section is named by the class path. Each "+" line adds one element to the list, and the
	// second uses the member form, so config lines accept the same texts as Import.
	const FScopedTestProject Project({{"Project/Config/DefaultGame.ini", "[/Script/InputCoreTests.TestKeyHolder]\n"
																		"DefaultKey=Gamepad_FaceButton_Bottom\n"
																		"+ReservedKeys=Escape\n"
																		"+ReservedKeys=(KeyName=\"F1\")\n"}});

	UTestKeyHolder* Loaded = NewObject<UTestKeyHolder>();
	Loaded->LoadConfig();
	EXPECT_EQ(Loaded->DefaultKey, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_EQ(Loaded->ReservedKeys, (TArray<FKey>{EKeys::Escape, EKeys::F1}));
}
} // namespace
